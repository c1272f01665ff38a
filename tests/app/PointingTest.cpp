// The Pointing window, opened from the form's window menu as an operator
// opens it: its values against GeographicLib computed here, the form's
// refusals, the check's texts and what a screen reader is told.
#include "engine/Pointing.h"
#include "app/AzimuthCalApp.h"
#include "engine/AzimuthCalibration.h"
#include "engine/Magnetic.h"
#include "engine/Sun.h"
#include "support/FormBoxes.h"
#include "support/HelpFixture.h"
#include "support/ModalHelpers.h"
#include "ui/desktop/AzimuthCalDlg.h"
#include "ui/desktop/PointingDlg.h"
#include "ui/model/ResourceIds.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/MagneticModel.hpp>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

std::string Shown(CDialog& dlg, int id)
{
    return dlg.GetDlgItem(id)->GetWindowText();
}

/// Each line of a label's text fits its box, where a verdict's two lines
/// must stand whole.
void ExpectEachLineFits(CDialog& dlg, int id)
{
    auto* label = static_cast<QLabel*>(dlg.GetDlgItem(id)->GetSafeHwnd());
    for (const QString& line : label->text().split('\n'))
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
            << line.toStdString();
}

/// The number at the start of a shown value ("196.84°" gives 196.84).
double Number(const std::string& text)
{
    return std::stod(text);
}

struct Form {
    CAzimuthCalDlg dlg;
    Form()
    {
        theApp.m_pMainWnd = &dlg;
        CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    }
    ~Form() { theApp.m_pMainWnd = nullptr; }
    int Run(const std::function<void()>& body) { return RunModal(dlg, body); }

    /// The first worked case's angles (and, when given, its counts).
    void EnterFirstCase(bool withCounts)
    {
        TypeInto(dlg, IDC_SITE_LAT_DEG, "40");
        TypeInto(dlg, IDC_SITE_LON_DEG, "90");
        QTest::mouseClick(dlg.GetDlgItem(IDC_SITE_WEST)->GetSafeHwnd(), Qt::LeftButton);
        TypeInto(dlg, IDC_SAT1_LON_DEG, "101");
        QTest::mouseClick(dlg.GetDlgItem(IDC_SAT1_WEST)->GetSafeHwnd(), Qt::LeftButton);
        TypeInto(dlg, IDC_SAT2_LON_DEG, "72");
        QTest::mouseClick(dlg.GetDlgItem(IDC_SAT2_WEST)->GetSafeHwnd(), Qt::LeftButton);
        if (withCounts) {
            TypeInto(dlg, IDC_SAT1_AZ_COUNT, "30000");
            TypeInto(dlg, IDC_SAT2_AZ_COUNT, "34000");
        }
    }

    /// Opens the Pointing window from the window menu and runs `body` in it.
    bool OpenPointing(const std::function<void(CDialog&)>& body)
    {
        bool opened = false;
        const ModalWatch pointing = WhenNextModal(dlg.GetSafeHwnd(), [&](QWidget*) {
            CDialog* window = CDialog::FromFocus();
            ASSERT_NE(window, nullptr);
            opened = true;
            body(*window);
            if (CDialog::FromFocus() == window)
                QTest::keyClick(Focused(), Qt::Key_Escape);
        });
        ChooseFromSystemMenu("&Pointing and check...");
        return opened;
    }
};

/// The look of a satellite worked out apart from the engine's way (a local
/// frame's Forward and atan2): Earth-centred positions of the site and the
/// satellite, and the line between them against the site's up, north and
/// east unit vectors, written out from the geodetic latitude and longitude.
struct Look {
    double azimuth, elevation, rangeKm;
};

/// The geostationary radius from its definition, not from the engine: one
/// sidereal day's circular orbit under the Earth's GM.
double OrbitRadiusM()
{
    constexpr double gm = 398600.4418e9;     // m^3/s^2
    constexpr double siderealDay = 86164.09; // s
    return std::cbrt(gm * siderealDay * siderealDay / (4.0 * std::numbers::pi * std::numbers::pi));
}

Look IndependentLook(double lat, double lon, double heightM, double satLon)
{
    const GeographicLib::Geocentric& earth = GeographicLib::Geocentric::WGS84();
    double sx = 0, sy = 0, sz = 0;
    earth.Forward(lat, lon, heightM, sx, sy, sz);
    const double rad = std::numbers::pi / 180.0;
    const double r = OrbitRadiusM();
    const double line[3] = {r * std::cos(satLon * rad) - sx, r * std::sin(satLon * rad) - sy, -sz};
    const double phi = lat * rad;
    const double lambda = lon * rad;
    const double up[3] = {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda),
                          std::sin(phi)};
    const double north[3] = {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda),
                             std::cos(phi)};
    const double east[3] = {-std::sin(lambda), std::cos(lambda), 0.0};
    const auto dot = [](const double* a, const double* b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const double length = std::sqrt(dot(line, line));
    double az = std::atan2(dot(line, east), dot(line, north)) / rad;
    if (az < 0)
        az += 360.0;
    return {az, std::asin(dot(line, up) / length) / rad, length / 1000.0};
}

// Published: Soler and Eisemann (1994), from 45 N 0 E, the satellite at
// 10 E: azimuth 165.9883, elevation 37.2629 at their radius of 42241.6 km;
// the azimuth hardly depends on the radius. The formulation above agrees.
TEST(Pointing, TheIndependentLookAgreesWithAPublishedAzimuth)
{
    EXPECT_NEAR(IndependentLook(45.0, 0.0, 0.0, 10.0).azimuth, 165.9883, 0.001);
    EXPECT_NEAR(OrbitRadiusM(), 42164.17e3, 10.0);
}

// The first worked case's site and satellites, set straight into the
// window as the form hands them over.
void PlaceAtFirstSite(CPointingDlg& w)
{
    w.m_dSiteLatitude = 40.0;
    w.m_dSiteLongitude = -90.0;
    w.m_dSat1Longitude = -101.0;
    w.m_dSat2Longitude = -72.0;
}

/// The date that the tests evaluate the magnetic model at, inside its years.
void PinModelDate(CDialog& w)
{
    auto& pointing = static_cast<CPointingDlg&>(w);
    pointing.m_nModelYear = 2026;
    pointing.m_nModelMonth = 6;
    pointing.m_nModelDay = 1;
}

TEST(Pointing, TheWindowMenuOpensItBeforeTheAboutEntry)
{
    Form form;
    form.Run([&] {
        form.EnterFirstCase(false);
        QStringList entries;
        bool opened = false;
        const ModalWatch pointing = WhenNextModal(form.dlg.GetSafeHwnd(), [&](QWidget* window) {
            opened = true;
            EXPECT_EQ(window->windowTitle(), "Pointing and check");
            EXPECT_TRUE(window->isModal());
            CDialog* dlg = CDialog::FromFocus();
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->GetTemplateId(), IDD_POINTING);
            // The focus starts in the height box.
            EXPECT_EQ(Focused(), dlg->GetDlgItem(IDC_PT_HEIGHT)->GetSafeHwnd());
            QTest::keyClick(Focused(), Qt::Key_Escape);
        });
        ChooseFromSystemMenu("&Pointing and check...", &entries);
        EXPECT_TRUE(opened);
        ASSERT_GE(entries.size(), 5);
        EXPECT_EQ(entries.back(), "&About Ostraven...");
        EXPECT_EQ(entries[entries.size() - 2], "");
        EXPECT_EQ(entries[entries.size() - 3], "Ca&librate from more satellites...");
        EXPECT_EQ(entries[entries.size() - 4], "&Pointing and check...");
        EXPECT_EQ(QApplication::activeModalWidget(), form.dlg.GetSafeHwnd());
    });
}

TEST(Pointing, ShowsTheLookOfEachSatelliteAsAnIndependentFormulationGivesIt)
{
    Form form;
    form.Run([&] {
        form.EnterFirstCase(false);
        EXPECT_TRUE(form.OpenPointing([&](CDialog& w) {
            TypeInto(w, IDC_PT_HEIGHT, "250");
            TypeInto(w, IDC_PT_SAT3_LON_DEG, "87");
            QTest::mouseClick(w.GetDlgItem(IDC_PT_SAT3_WEST)->GetSafeHwnd(), Qt::LeftButton);
            PinModelDate(w);
            QTest::keyClick(Focused(), Qt::Key_Return); // Calculate is the default button

            const double satLons[] = {-101.0, -72.0, -87.0};
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(::testing::Message() << "satellite " << i + 1);
                const Look look = IndependentLook(40.0, -90.0, 250.0, satLons[i]);
                EXPECT_NEAR(Number(Shown(w, PointingValueId(i, kPtTrueAzimuth))), look.azimuth,
                            0.0051);
                EXPECT_NEAR(Number(Shown(w, PointingValueId(i, kPtElevation))), look.elevation,
                            0.0051);
                EXPECT_NEAR(Number(Shown(w, PointingValueId(i, kPtRange))), look.rangeKm, 0.051);
                EXPECT_NEAR(Number(Shown(w, PointingValueId(i, kPtSkew))),
                            ComputePolarisationSkew(40.0, -90.0, 250.0, satLons[i]), 0.0051);
                // At a height other than 0 the row says which it is for.
                EXPECT_EQ(Shown(w, PointingValueId(i, kPtHorizon)), "above the horizon at 250 m");
            }
            EXPECT_EQ(Shown(w, PointingValueId(0, kPtLongitude)), "101.00\xC2\xB0 W");
            // North of the equator, the satellite east of the site turns the feed negative.
            EXPECT_EQ(Shown(w, PointingValueId(1, kPtSkew))[0], '-');
            EXPECT_EQ(Shown(w, PointingValueId(0, kPtSkew))[0], '+');

            // The declination for the pinned date, as the model itself gives it.
            GeographicLib::MagneticModel wmm("wmm2025", OSTRAVEN_MAGNETIC_MODEL_DIR);
            const double year = DecimalYear(2026, 6, 1);
            double x = 0, y = 0, z = 0, h = 0, f = 0, d = 0, in = 0;
            wmm(year, 40.0, -90.0, 250.0, x, y, z);
            GeographicLib::MagneticModel::FieldComponents(x, y, z, h, f, d, in);
            const std::string declination = Shown(w, IDC_PT_DECLINATION);
            EXPECT_NEAR(Number(declination), d, 0.0051) << declination;
            EXPECT_NE(declination.find("WMM2025 for 2026-06-01"), std::string::npos);
            const double magnetic = Number(Shown(w, PointingValueId(0, kPtMagneticAzimuth)));
            EXPECT_NEAR(
                std::remainder(magnetic - (Number(Shown(w, PointingValueId(0, kPtTrueAzimuth))) -
                                           Number(declination)),
                               360.0),
                0.0, 0.011);
            EXPECT_NEAR(Number(Shown(w, IDC_PT_SEPARATION)),
                        std::fabs(IndependentLook(40, -90, 250, -101).azimuth -
                                  IndependentLook(40, -90, 250, -72).azimuth),
                        0.0051);
            // Counts were not entered on the form: the check says what it needs.
            EXPECT_EQ(Shown(w, IDC_PT_PREDICTED), "");
            EXPECT_NE(Shown(w, IDC_PT_CHECK_TEXT).find("needs the counts"), std::string::npos);
        }));
    });
}

TEST(Pointing, ARefusedAngleGetsTheFormsMessageAndTheWindowStaysShut)
{
    struct Case {
        int box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {IDC_SITE_LAT_DEG, "91", "Please enter a number between 0 and 90."},
        {IDC_SAT2_LON_DEG, "x", "Please enter a number."},
        {IDC_SAT1_LON_MIN, "60", "Please enter an integer between 0 and 59."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Form form;
        form.Run([&] {
            form.EnterFirstCase(false);
            // As pasted: the digits-only boxes filter typing only.
            Box(form.dlg, c.box)->setText(c.text);
            MessageCatcher catcher;
            ChooseFromSystemMenu("&Pointing and check...");
            ASSERT_EQ(catcher.messages.size(), 1u);
            EXPECT_EQ(catcher.messages[0].text, c.message);
            EXPECT_EQ(Focused(), form.dlg.GetDlgItem(c.box)->GetSafeHwnd());
            EXPECT_EQ(Box(form.dlg, c.box)->selectedText(), QString(c.text));
            EXPECT_EQ(QApplication::activeModalWidget(), form.dlg.GetSafeHwnd());
        });
    }
}

TEST(Pointing, ASitePastThePoleIsRefusedForPointing)
{
    Form form;
    form.Run([&] {
        form.EnterFirstCase(false);
        TypeInto(form.dlg, IDC_SITE_LAT_DEG, "90");
        TypeInto(form.dlg, IDC_SITE_LAT_MIN, "30");
        MessageCatcher catcher;
        ChooseFromSystemMenu("&Pointing and check...");
        ASSERT_EQ(catcher.messages.size(), 1u);
        EXPECT_EQ(catcher.messages[0].text,
                  "A site for pointing lies at most 90 degrees from the equator.");
        EXPECT_EQ(Focused(), form.dlg.GetDlgItem(IDC_SITE_LAT_DEG)->GetSafeHwnd());
    });
}

TEST(Pointing, TheCheckPredictsTheCountAndTellsTheDifference)
{
    const AzimuthCalibrationInput firstCase{40.0, -90.0, -101.0, -72.0, 30000, 34000};
    const ThirdSatelliteCheck check = PredictThirdSatelliteCount(firstCase, -87.0);
    const std::int32_t predicted = RoundToInt32(check.dPredictedCount);
    Form form;
    form.Run([&] {
        form.EnterFirstCase(true);
        EXPECT_TRUE(form.OpenPointing([&](CDialog& w) {
            EXPECT_NE(Shown(w, IDC_PT_CHECK_TEXT).find("third satellite's longitude"),
                      std::string::npos);
            TypeInto(w, IDC_PT_SAT3_LON_DEG, "87");
            QTest::mouseClick(w.GetDlgItem(IDC_PT_SAT3_WEST)->GetSafeHwnd(), Qt::LeftButton);
            QTest::mouseClick(w.GetDlgItem(IDC_PT_CALCULATE)->GetSafeHwnd(), Qt::LeftButton);
            EXPECT_EQ(Shown(w, IDC_PT_PREDICTED), std::to_string(predicted));
            EXPECT_EQ(Shown(w, IDC_PT_DIFFERENCE), "");
            EXPECT_NE(Shown(w, IDC_PT_CHECK_TEXT).find("enter the count"), std::string::npos);

            // A count read close to the prediction, and one a degree and more off.
            TypeInto(w, IDC_PT_SAT3_AZ_COUNT, QString::number(predicted + 20));
            QTest::keyClick(Focused(), Qt::Key_Return);
            const double near = CheckDifferenceDegrees(check, predicted + 20);
            EXPECT_EQ(QString::fromStdString(Shown(w, IDC_PT_DIFFERENCE)),
                      QString::asprintf("+%ld counts, +%.2f\u00b0", 20L, near));
            EXPECT_NE(Shown(w, IDC_PT_CHECK_TEXT).find("the calibration holds"), std::string::npos);

            TypeInto(w, IDC_PT_SAT3_AZ_COUNT, QString::number(predicted - 300));
            QTest::keyClick(Focused(), Qt::Key_Return);
            EXPECT_EQ(Shown(w, IDC_PT_DIFFERENCE)[0], '-');
            EXPECT_NE(Shown(w, IDC_PT_CHECK_TEXT).find("More than 0.5"), std::string::npos);

            // Its own entries are read with the form's rules: a bad count is
            // refused, with the focus back in its box.
            TypeInto(w, IDC_PT_SAT3_AZ_COUNT, "39");
            MessageCatcher catcher;
            QTest::keyClick(Focused(), Qt::Key_Return);
            ASSERT_EQ(catcher.messages.size(), 1u);
            EXPECT_EQ(catcher.messages[0].text, "Please enter an integer between 40 and 65000.");
            EXPECT_EQ(Focused(), w.GetDlgItem(IDC_PT_SAT3_AZ_COUNT)->GetSafeHwnd());
        }));
    });
}

TEST(Pointing, EveryValueHasANameAndThePlotADescription)
{
    Form form;
    form.Run([&] {
        form.EnterFirstCase(true);
        EXPECT_TRUE(form.OpenPointing([&](CDialog& w) {
            TypeInto(w, IDC_PT_SAT3_LON_DEG, "87");
            QTest::mouseClick(w.GetDlgItem(IDC_PT_SAT3_WEST)->GetSafeHwnd(), Qt::LeftButton);
            QTest::keyClick(Focused(), Qt::Key_Return);
            std::set<QString> names;
            for (const auto& control : w.GetControls()) {
                if (control->GetDlgCtrlID() < 0 || control->GetKind() == ControlKind::PushButton ||
                    control->GetKind() == ControlKind::RadioButton)
                    continue;
                const QString name = control->GetSafeHwnd()->accessibleName();
                EXPECT_FALSE(name.isEmpty()) << "control " << control->GetDlgCtrlID();
                EXPECT_TRUE(names.insert(name).second) << name.toStdString();
            }
            QWidget* plot = w.GetDlgItem(IDC_PT_SKY_PLOT)->GetSafeHwnd();
            const QString description = plot->accessibleDescription();
            EXPECT_TRUE(description.startsWith("The geostationary arc is above the horizon"))
                << description.toStdString();
            EXPECT_TRUE(description.contains("Satellite 3 at azimuth"))
                << description.toStdString();

            // The plot paints, and more than a blank box.
            QImage image(w.GetSafeHwnd()->size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            w.GetSafeHwnd()->render(&image);
            const QRect area = plot->geometry();
            std::set<QRgb> colours;
            for (int y = area.top(); y < area.bottom(); y += 3)
                for (int x = area.left(); x < area.right(); x += 3)
                    colours.insert(image.pixel(x, y));
            EXPECT_GT(colours.size(), 3u);
            if (const QByteArray shot = qgetenv("OSTRAVEN_POINTING_SCREENSHOT"); !shot.isEmpty())
                image.save(QString::fromLocal8Bit(shot));
        }));
    });
}

TEST(Pointing, OutsideTheModelsYearsTheMagneticValuesSaySo)
{
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    CPointingDlg w;
    PlaceAtFirstSite(w);
    w.m_nModelYear = 2031;
    w.m_nModelMonth = 1;
    w.m_nModelDay = 1;
    RunModal(w, [&] {
        EXPECT_EQ(Shown(w, IDC_PT_DECLINATION),
                  "None: 2031-01-01 lies outside WMM2025's years, 2025.0 to 2030.0");
        EXPECT_EQ(Shown(w, PointingValueId(0, kPtMagneticAzimuth)), "none");
        EXPECT_NE(Shown(w, PointingValueId(0, kPtTrueAzimuth)), "");
    });
}

// Where the horizontal field is weak the window says so, in the World
// Magnetic Model's zones: a caution from 2000 to 6000 nT, no magnetic
// azimuth below 2000 nT.
TEST(Pointing, AWeakFieldMarksTheCompass)
{
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    const struct {
        const char* name;
        double lat, lon;
        const char* declination;
        bool caution;
    } rows[] = {
        {"Resolute", 74.70, -94.83, ", weak field: compass caution", true},
        {"by the south magnetic pole", -64.0, 136.0, ", compass unreliable here", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CPointingDlg w;
        w.m_dSiteLatitude = row.lat;
        w.m_dSiteLongitude = row.lon;
        w.m_dSat1Longitude = row.lon;
        w.m_dSat2Longitude = row.lon + 20.0;
        w.m_nModelYear = 2026;
        w.m_nModelMonth = 6;
        w.m_nModelDay = 1;
        RunModal(w, [&] {
            EXPECT_TRUE(Shown(w, IDC_PT_DECLINATION).ends_with(row.declination))
                << Shown(w, IDC_PT_DECLINATION);
            const std::string magnetic = Shown(w, PointingValueId(0, kPtMagneticAzimuth));
            if (row.caution)
                EXPECT_TRUE(magnetic.ends_with("\xC2\xB0 caution")) << magnetic;
            else
                EXPECT_EQ(magnetic, "unreliable");
            // The longest texts still fit their boxes.
            for (const int id : {IDC_PT_DECLINATION, PointingValueId(0, kPtMagneticAzimuth)}) {
                auto* box = static_cast<QLineEdit*>(w.GetDlgItem(id)->GetSafeHwnd());
                EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                          box->contentsRect().width())
                    << box->text().toStdString();
            }
        });
    }
}

// A line that predicts beyond the sensor's counts cannot hold there: no
// prediction, no difference, and never "the calibration holds".
TEST(Pointing, APredictionOutOfRangeIsNoCheck)
{
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    CPointingDlg w;
    PlaceAtFirstSite(w);
    w.m_bCountsRead = true;
    w.m_nSat1AzCount = 1000;
    w.m_nSat2AzCount = 65000;
    w.m_strSat3LonDeg = "50";
    w.m_dSat3LonDeg = 50.0;
    w.m_nSat3LonSide = 1;
    w.m_strSat3AzCount = "30000";
    w.m_nSat3AzCount = 30000;
    RunModal(w, [&] {
        EXPECT_EQ(Shown(w, IDC_PT_PREDICTED), "");
        EXPECT_EQ(Shown(w, IDC_PT_DIFFERENCE), "");
        EXPECT_EQ(Shown(w, IDC_PT_CHECK_TEXT),
                  "The line predicts 112565 here, outside\n0 to 65535: it cannot hold there.");
    });
    // Beyond 32 bits, in full, and still on the verdict's two lines: two
    // satellites a hair either side of the meridian make a line so steep
    // that far round the arc it passes -2^31.
    w.m_dSat1Longitude = -90.00006;
    w.m_dSat2Longitude = -89.99994;
    w.m_nSat1AzCount = 30000;
    w.m_nSat2AzCount = 35000;
    w.m_dSat3LonDeg = 165.0;
    w.m_nSat3AzCount = 100;
    RunModal(w, [&] {
        EXPECT_EQ(Shown(w, IDC_PT_PREDICTED), "");
        EXPECT_EQ(Shown(w, IDC_PT_CHECK_TEXT),
                  "The line predicts -2959985094 here, outside\n0 to 65535: it cannot hold there.");
        ExpectEachLineFits(w, IDC_PT_CHECK_TEXT);
    });
}

// A calibration that the controller cannot take has no check, however well
// satellite 3's count fits its line: the window says why in the words of
// check and batch, and never that the calibration holds.
TEST(Pointing, ACalibrationTheControllerCannotTakeHasNoCheck)
{
    constexpr const char* kNoCheck = "\nNo check: the controller cannot take this calibration.";
    // As an operator meets it: the form shows ERROR for the offset, and the
    // third satellite's count lies within 0.5 degrees of the line.
    Form form;
    form.Run([&] {
        TypeInto(form.dlg, IDC_SITE_LAT_DEG, "40");
        TypeInto(form.dlg, IDC_SITE_LON_DEG, "90");
        QTest::mouseClick(form.dlg.GetDlgItem(IDC_SITE_WEST)->GetSafeHwnd(), Qt::LeftButton);
        TypeInto(form.dlg, IDC_SAT1_LON_DEG, "100");
        QTest::mouseClick(form.dlg.GetDlgItem(IDC_SAT1_WEST)->GetSafeHwnd(), Qt::LeftButton);
        TypeInto(form.dlg, IDC_SAT2_LON_DEG, "101");
        QTest::mouseClick(form.dlg.GetDlgItem(IDC_SAT2_WEST)->GetSafeHwnd(), Qt::LeftButton);
        TypeInto(form.dlg, IDC_SAT1_AZ_COUNT, "1000");
        TypeInto(form.dlg, IDC_SAT2_AZ_COUNT, "40000");
        EXPECT_TRUE(form.OpenPointing([&](CDialog& w) {
            TypeInto(w, IDC_PT_SAT3_LON_DEG, "100");
            TypeInto(w, IDC_PT_SAT3_LON_MIN, "30");
            QTest::mouseClick(w.GetDlgItem(IDC_PT_SAT3_WEST)->GetSafeHwnd(), Qt::LeftButton);
            TypeInto(w, IDC_PT_SAT3_AZ_COUNT, "20503");
            QTest::keyClick(Focused(), Qt::Key_Return);
            EXPECT_EQ(Shown(w, IDC_PT_CHECK_TEXT),
                      std::string("The Azimuth Offset is out of range (ERROR).") + kNoCheck);
            EXPECT_EQ(Shown(w, IDC_PT_PREDICTED), "");
            EXPECT_EQ(Shown(w, IDC_PT_DIFFERENCE), "");
        }));
    });

    // Each kind, set straight into the window as the form hands it over.
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    const struct {
        const char* what;
        double lat, lon, sat1, sat2;
        int count1, count2;
        double sat3;
        int count3;
        const char* why;
    } rows[] = {
        {"offset out of range at London", 51.5, -0.13, 28.2, 28.5, 1000, 40000, 28.35, 20500,
         "The Azimuth Offset is out of range (ERROR)."},
        {"negative value and offset", 31.402048, -101.000366, -101.0, -101.0005, 65000, 41569,
         -72.0, 100,
         "Negative values signify calculation errors. Also, the Azimuth Offset is out of range "
         "(ERROR)."},
        {"too close", 40.0, -90.0, -101.0, -101.0, 30000, 34000, -87.0, 31950,
         "Please choose two satellites with more seperation!"},
        {"counts equal", 40.0, -90.0, -101.0, -72.0, 32000, 32000, -87.0, 32000,
         "The two azimuth counts are equal: the sensor did not move between the satellites."},
        {"satellite 1 on the wrong side of the sky", 40.0, -90.0, 101.0, -72.0, 30000, 34000, -87.0,
         31950,
         "Satellite 1 is below the horizon at this site. Check its longitude and its East/West "
         "choice."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CPointingDlg w;
        w.m_dSiteLatitude = row.lat;
        w.m_dSiteLongitude = row.lon;
        w.m_dSat1Longitude = row.sat1;
        w.m_dSat2Longitude = row.sat2;
        w.m_bCountsRead = true;
        w.m_nSat1AzCount = row.count1;
        w.m_nSat2AzCount = row.count2;
        // Assigned a character: GCC 12 warns of a false overlap in the
        // string's copy of a literal here.
        w.m_strSat3LonDeg.assign(1, '3');
        w.m_dSat3LonDeg = std::fabs(row.sat3);
        w.m_nSat3LonSide = row.sat3 < 0.0 ? 1 : 0;
        w.m_strSat3AzCount = std::to_string(row.count3);
        w.m_nSat3AzCount = row.count3;
        RunModal(w, [&] {
            EXPECT_EQ(Shown(w, IDC_PT_CHECK_TEXT), std::string(row.why) + kNoCheck);
            EXPECT_EQ(Shown(w, IDC_PT_PREDICTED), "");
            EXPECT_EQ(Shown(w, IDC_PT_DIFFERENCE), "");
            ExpectEachLineFits(w, IDC_PT_CHECK_TEXT);
        });
    }
}

// The calibration's verdicts are the form's, at height 0, at any height in
// the window; the satellite's own row is for the window's height and says
// so. From 40 N 90 W, 168 38' W stands 0.00 high at 0 m and -0.01 at 2000 m:
// the form calibrates on it, and the window does not call it unseen.
TEST(Pointing, AtAnyHeightTheWindowJudgesTheCalibrationAsTheFormDoes)
{
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    const struct {
        double height;
        const char* elevation;
        const char* horizon;
    } rows[] = {
        {0.0, "0.00\xC2\xB0", "on the horizon"},
        {2000.0, "-0.01\xC2\xB0", "below the horizon at 2000 m"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.height);
        CPointingDlg w;
        PlaceAtFirstSite(w);
        w.m_dSat1Longitude = -(168.0 + 38.0 / 60.0);
        w.m_dSiteHeightM = row.height;
        w.m_bCountsRead = true;
        w.m_nSat1AzCount = 34000;
        w.m_nSat2AzCount = 30000;
        RunModal(w, [&] {
            EXPECT_EQ(Shown(w, PointingValueId(0, kPtElevation)), row.elevation);
            EXPECT_EQ(Shown(w, PointingValueId(0, kPtHorizon)), row.horizon);
            auto* box = static_cast<QLineEdit*>(
                w.GetDlgItem(PointingValueId(0, kPtHorizon))->GetSafeHwnd());
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                      box->contentsRect().width())
                << box->text().toStdString();
            EXPECT_EQ(Shown(w, IDC_PT_SEPARATION_HINT),
                      "Satellite 1 stands under 5\xC2\xB0:\nobstacles may hide it.");
            EXPECT_EQ(Shown(w, IDC_PT_CHECK_TEXT),
                      "Enter a third satellite's longitude to see\nthe count the calibration "
                      "predicts there.");
        });
    }
}

// One rule for the horizon, judged on the shown elevation, as look judges
// it: from 0 N 0 E, 81.302483 E stands 0.003 degrees below the horizon and
// shows 0.00, on the horizon; 81.3047 E stands 0.0052 below and shows -0.01.
TEST(Pointing, TheHorizonIsJudgedOnTheShownElevation)
{
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    const struct {
        double satLon;
        const char* elevation;
        const char* horizon;
        const char* pair;
        const char* check;
    } rows[] = {
        {81.302483, "0.00\xC2\xB0", "on the horizon",
         "Satellite 1 stands under 5\xC2\xB0:\nobstacles may hide it.",
         "Point at satellite 3 and enter the count\nthe sensor reads there."},
        // A calibration on a satellite below the horizon has no check.
        {81.3047, "-0.01\xC2\xB0", "below the horizon",
         "Satellite 1 is below the horizon:\nchoose another.",
         "Satellite 1 is below the horizon at this site. Check its longitude and its East/West "
         "choice.\nNo check: the controller cannot take this calibration."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.satLon);
        CPointingDlg w;
        w.m_dSat1Longitude = row.satLon;
        w.m_dSat2Longitude = -20.0;
        w.m_bCountsRead = true;
        // Counts that the controller can take: 30000 and 34000 here put
        // the offset out of range.
        w.m_nSat1AzCount = 34000;
        w.m_nSat2AzCount = 30000;
        w.m_strSat3LonDeg = "81.3";
        w.m_dSat3LonDeg = row.satLon;
        RunModal(w, [&] {
            for (int i : {0, 2}) {
                EXPECT_EQ(Shown(w, PointingValueId(i, kPtElevation)), row.elevation);
                EXPECT_EQ(Shown(w, PointingValueId(i, kPtHorizon)), row.horizon);
            }
            EXPECT_EQ(Shown(w, IDC_PT_SEPARATION_HINT), row.pair);
            EXPECT_EQ(Shown(w, IDC_PT_CHECK_TEXT), row.check);
        });
    }
}

// Straight overhead (on the equator, under the satellite) azimuth has no
// meaning: the window gives none, says so of the pair, and plots the
// satellite in the middle of the sky, where the arc's top is.
TEST(Pointing, AnOverheadSatelliteHasNoAzimuth)
{
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    CPointingDlg w;
    w.m_dSat1Longitude = 0.0;
    w.m_dSat2Longitude = 30.0;
    RunModal(w, [&] {
        EXPECT_EQ(Shown(w, PointingValueId(0, kPtElevation)), "90.00\xC2\xB0");
        EXPECT_EQ(Shown(w, PointingValueId(0, kPtTrueAzimuth)), "none (overhead)");
        EXPECT_EQ(Shown(w, PointingValueId(0, kPtMagneticAzimuth)), "none (overhead)");
        EXPECT_EQ(Shown(w, PointingValueId(0, kPtSkew)), "none (overhead)");
        EXPECT_EQ(Shown(w, IDC_PT_SEPARATION), "none (overhead)");
        EXPECT_EQ(Shown(w, IDC_PT_SEPARATION_HINT),
                  "Satellite 1 stands overhead: it has\nno azimuth, choose another.");
        ExpectEachLineFits(w, IDC_PT_SEPARATION_HINT);
    });

    // Satellite 2 below the horizon, so that the plot shows satellite 1 alone.
    CPointingDlg alone;
    alone.m_dSat1Longitude = 0.0;
    alone.m_dSat2Longitude = 180.0;
    RunModal(alone, [&] {
        // Only the satellite's dot in red: it stands in the plot's middle,
        // not at its left edge.
        QWidget* plot = alone.GetDlgItem(IDC_PT_SKY_PLOT)->GetSafeHwnd();
        QPalette palette = plot->palette();
        for (const auto role :
             {QPalette::Base, QPalette::Mid, QPalette::Midlight, QPalette::PlaceholderText})
            palette.setColor(role, Qt::white);
        palette.setColor(QPalette::Text, Qt::blue);
        palette.setColor(QPalette::Highlight, Qt::red);
        plot->setPalette(palette);
        QImage image(plot->size(), QImage::Format_RGB32);
        plot->render(&image);
        double sumX = 0;
        int reds = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() - c.green() > 60 && c.red() - c.blue() > 60) {
                    sumX += x;
                    ++reds;
                }
            }
        ASSERT_GT(reds, 0);
        const double across = sumX / reds / image.width();
        EXPECT_NEAR(across, 0.5, 0.1);
    });
}

TEST(Pointing, WithoutTheMagneticModelTheWindowNamesThePackageToInstall)
{
    CPointingDlg::SetMagneticModelFolder("/nonexistent/ostraven/magnetic");
    CPointingDlg w;
    PlaceAtFirstSite(w);
    RunModal(w, [&] {
        EXPECT_EQ(Shown(w, IDC_PT_DECLINATION),
                  "None: the magnetic model is not installed; install the package ostraven-data");
        EXPECT_EQ(Shown(w, PointingValueId(0, kPtMagneticAzimuth)), "none");
    });
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
}

/// The plot's pixels painted in the longitude labels' red, and those where
/// that red meets the blue of the arc or a satellite's name.
struct PlotPixels {
    int labels = 0;
    int labelsOnTheArc = 0;
};

PlotPixels CountPlotPixels(const QImage& image)
{
    PlotPixels count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool red = c.red() - c.green() > 60;
            count.labels += red;
            count.labelsOnTheArc += red && c.blue() - c.green() > 60;
        }
    return count;
}

TEST(Pointing, TheLongitudesLabelsKeepClearOfTheArcAndTheSatellites)
{
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    struct Site {
        double latitude, longitude, sat1, sat2;
    };
    // North and south of the equator, on it, and far north where the arc is
    // low; and sites at whole degrees and between them.
    for (const Site& site : {Site{40.0, -90.0, -101.0, -72.0}, Site{-33.9, 151.2, 140.0, 166.0},
                             Site{0.5, 10.0, 0.0, 20.0}, Site{71.0, 25.0, 5.0, 40.0}}) {
        SCOPED_TRACE(site.latitude);
        CPointingDlg w;
        w.m_dSiteLatitude = site.latitude;
        w.m_dSiteLongitude = site.longitude;
        w.m_dSat1Longitude = site.sat1;
        w.m_dSat2Longitude = site.sat2;
        RunModal(w, [&] {
            QWidget* plot = w.GetDlgItem(IDC_PT_SKY_PLOT)->GetSafeHwnd();
            QPalette palette = plot->palette();
            for (const auto role : {QPalette::Base, QPalette::Mid, QPalette::Midlight})
                palette.setColor(role, Qt::white);
            palette.setColor(QPalette::Text, Qt::blue);
            palette.setColor(QPalette::PlaceholderText, Qt::red);
            palette.setColor(QPalette::Highlight, Qt::white);
            plot->setPalette(palette);
            QImage image(plot->size(), QImage::Format_RGB32);
            plot->render(&image);
            const PlotPixels pixels = CountPlotPixels(image);
            EXPECT_GT(pixels.labels, 0);
            EXPECT_EQ(pixels.labelsOnTheArc, 0);
            if (const QByteArray shot = qgetenv("OSTRAVEN_SKY_PLOT_SCREENSHOT"); !shot.isEmpty())
                image.save(QString::fromLocal8Bit(shot) + QString::number(site.latitude) + ".png");
        });
    }
}

/// The Sun section's clock pinned for a test, the system's again after it.
struct PinnedClock {
    std::int64_t now;
    int offset;
    PinnedClock(std::int64_t utcSeconds, int offsetSeconds) : now(utcSeconds), offset(offsetSeconds)
    {
        CPointingDlg::SetClock([this] { return now; }, [this](std::int64_t) { return offset; });
    }
    ~PinnedClock() { CPointingDlg::SetClock({}, {}); }
};

// 40 N 90 W at 13:00 local (UTC-05:00) on 2026-06-21, from the worked
// case's form: the Sun as an independent ephemeris gives it (azimuth
// 178.493882, elevation 73.431980) and the shadow times its data hold
// (tests/engine/data/sun-shadow-times.csv); each second the figures move
// on, with no one pressing a key.
TEST(Pointing, TheSunSectionShowsTheSunNowAndTheShadowTimesAndKeepsUpWithTheClock)
{
    PinnedClock clock(DaysFromCivil(2026, 6, 21) * 86400 + 18 * 3600, -5 * 3600);
    Form form;
    form.Run([&] {
        form.EnterFirstCase(true);
        EXPECT_TRUE(form.OpenPointing([&](CDialog& w) {
            EXPECT_EQ(Shown(w, IDC_PT_SUN_NOW), "2026-06-21 13:00:00 local, 18:00:00 UTC");
            EXPECT_EQ(Shown(w, IDC_PT_SUN_AZIMUTH), "178.49\xC2\xB0");
            EXPECT_EQ(Shown(w, IDC_PT_SUN_ELEVATION), "73.43\xC2\xB0 (geometric, no refraction)");
            EXPECT_EQ(Shown(w, IDC_PT_SUN_TIMES_HEADING),
                      "Shadow times today, 2026-06-21 (UTC-05:00):");
            EXPECT_EQ(
                Shown(w, SunTimesId(0)),
                "13:23:16 (18:23:16 UTC), Sun 72.83\xC2\xB0 high\nshadow toward 16.84\xC2\xB0");
            EXPECT_EQ(
                Shown(w, SunTimesId(1)),
                "12:26:35 (17:26:35 UTC), Sun 71.84\xC2\xB0 high\nshadow toward 333.17\xC2\xB0");
            EXPECT_EQ(Shown(w, SunTimesId(2)), "");
            QWidget* plot = w.GetDlgItem(IDC_PT_SKY_PLOT)->GetSafeHwnd();
            EXPECT_TRUE(plot->accessibleDescription().contains(
                "The Sun now at azimuth 178.49\xC2\xB0, elevation 73.43\xC2\xB0."))
                << plot->accessibleDescription().toStdString();

            // A third satellite, and its time, on Calculate: as `ostraven-cli sun
            // 40N 90W 87W --date 2026-06-21` gives it, 2026-06-21T17:56:04Z.
            TypeInto(w, IDC_PT_SAT3_LON_DEG, "87");
            QTest::mouseClick(w.GetDlgItem(IDC_PT_SAT3_WEST)->GetSafeHwnd(), Qt::LeftButton);
            QTest::keyClick(Focused(), Qt::Key_Return);
            EXPECT_EQ(
                Shown(w, SunTimesId(2)),
                "12:56:04 (17:56:04 UTC), Sun 73.39\xC2\xB0 high\nshadow toward 355.34\xC2\xB0");

            // The second's timer, due at the next second of the clock.
            auto* timer = w.GetSafeHwnd()->findChild<QTimer*>("sunSecond");
            ASSERT_NE(timer, nullptr);
            EXPECT_TRUE(timer->isActive());
            EXPECT_EQ(timer->interval(), 1000);
            // Each second the figures are the second's, as `ostraven-cli sun
            // 40N 90W --time 2026-06-21T18:00:01Z` gives them; the operator's
            // place kept.
            QWidget* focused = Focused();
            for (const auto& [seconds, now, azimuth] :
                 {std::tuple{1, "2026-06-21 13:00:01 local, 18:00:01 UTC", "178.51\xC2\xB0"},
                  std::tuple{2, "2026-06-21 13:00:02 local, 18:00:02 UTC", "178.52\xC2\xB0"}}) {
                clock.now += 1;
                timer->start(0);
                EXPECT_TRUE(QTest::qWaitFor([&, now = now] {
                    return Shown(w, IDC_PT_SUN_NOW) == now;
                })) << seconds;
                EXPECT_EQ(Shown(w, IDC_PT_SUN_AZIMUTH), azimuth) << seconds;
                EXPECT_EQ(
                    Shown(w, SunTimesId(0)),
                    "13:23:16 (18:23:16 UTC), Sun 72.83\xC2\xB0 high\nshadow toward 16.84\xC2\xB0");
                EXPECT_TRUE(timer->isActive());
                EXPECT_EQ(timer->interval(), 1000);
                EXPECT_EQ(Focused(), focused);
            }
        }));
    });
}

// A satellite below the horizon (100 W from 40 N 0 E, the commonest mistake
// a wrong East or West) or overhead gets no shadow time in the window, in
// sun's words.
TEST(Pointing, TheSunSectionGivesNoTimeBelowTheHorizonOrOverhead)
{
    PinnedClock clock(DaysFromCivil(2026, 6, 21) * 86400 + 12 * 3600, 0);
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    const struct {
        const char* name;
        double lat, lon, sat1, sat2;
        const char* first;
    } cases[] = {
        {"below", 40.0, 0.0, -100.0, 10.0, "below the horizon at this site, so no shadow time."},
        {"overhead", 0.0, 0.0, 0.0, 20.0, "overhead, so no shadow time."},
    };
    for (const auto& c : cases) {
        CPointingDlg w;
        w.m_dSiteLatitude = c.lat;
        w.m_dSiteLongitude = c.lon;
        w.m_dSat1Longitude = c.sat1;
        w.m_dSat2Longitude = c.sat2;
        RunModal(w, [&] {
            EXPECT_EQ(Shown(w, SunTimesId(0)), c.first) << c.name;
            EXPECT_EQ(Shown(w, SunTimesId(1)).find("no shadow time"), std::string::npos) << c.name;
        });
    }
}

// The Sun's path and its mark are painted in the plot, in a colour of their
// own; at night there is no mark, and the path stays.
TEST(Pointing, TheSkyPlotShowsTheSunsPathAndWhereItIsNow)
{
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    const auto golden = [](CDialog& w) {
        QWidget* plot = w.GetDlgItem(IDC_PT_SKY_PLOT)->GetSafeHwnd();
        QPalette palette = plot->palette();
        for (const auto role : {QPalette::Base, QPalette::Mid, QPalette::Midlight,
                                QPalette::PlaceholderText, QPalette::Text, QPalette::Highlight})
            palette.setColor(role, Qt::white);
        plot->setPalette(palette);
        QImage image(plot->size(), QImage::Format_RGB32);
        plot->render(&image);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 150 && c.green() > 90 && c.blue() < 60;
            }
        return count;
    };
    const std::int64_t day = DaysFromCivil(2026, 6, 21) * 86400;
    int byDay = 0;
    int atNight = 0;
    for (const auto& [hour, shown] : {std::pair{18, &byDay}, std::pair{4, &atNight}}) {
        PinnedClock clock(day + hour * 3600, -5 * 3600);
        CPointingDlg w;
        PlaceAtFirstSite(w);
        RunModal(w, [&] { *shown = golden(w); });
    }
    EXPECT_GT(atNight, 0);
    // The disc adds a good many.
    EXPECT_GT(byDay, atNight + 50);
}

// Tab visits the window's own entries and buttons in template order, round
// to the first again, and never stops in a figure's box, the Sun's included.
// The figures are tab stops after the entries and Calculate, in the order
// they are read, so that a keyboard and a screen reader reach each one;
// Close comes last.
TEST(Pointing, TabVisitsTheEntriesAndButtonsThenEveryFigure)
{
    PinnedClock clock(DaysFromCivil(2026, 6, 21) * 86400 + 18 * 3600, -5 * 3600);
    CPointingDlg::SetMagneticModelFolder(OSTRAVEN_MAGNETIC_MODEL_DIR);
    CPointingDlg w;
    PlaceAtFirstSite(w);
    std::vector<int> expected{IDC_PT_HEIGHT,     IDC_PT_SAT3_LON_DEG,  IDC_PT_SAT3_LON_MIN,
                              IDC_PT_SAT3_EAST,  IDC_PT_SAT3_AZ_COUNT, IDC_PT_CALCULATE,
                              IDC_PT_DECLINATION};
    for (int row = 0; row < kPtValueRows; ++row)
        for (int satellite = 0; satellite < 3; ++satellite)
            expected.push_back(PointingValueId(satellite, row));
    for (const int id : {IDC_PT_SEPARATION, IDC_PT_PREDICTED, IDC_PT_DIFFERENCE, IDC_PT_SUN_NOW,
                         IDC_PT_SUN_AZIMUTH, IDC_PT_SUN_ELEVATION, IDCANCEL, IDC_PT_HEIGHT})
        expected.push_back(id);
    RunModal(w, [&] {
        const auto focusedId = [&] {
            for (const auto& control : w.GetControls())
                if (control->GetSafeHwnd() == Focused())
                    return control->GetDlgCtrlID();
            return 0;
        };
        std::vector<int> visited{focusedId()};
        for (std::size_t i = 1; i < expected.size(); ++i) {
            QTest::keyClick(Focused(), Qt::Key_Tab);
            visited.push_back(focusedId());
        }
        EXPECT_EQ(visited, expected);
    });
}

TEST(Pointing, F1OpensItsOwnTopic)
{
    const ScopedHelpInstall install;
    std::vector<std::string> fragments;
    const ScopedHelpOpener opener([&](const HelpTarget& target, unsigned) {
        fragments.push_back(target.fragment);
        return true;
    });
    Form form;
    form.Run([&] {
        form.EnterFirstCase(false);
        EXPECT_TRUE(form.OpenPointing([&](CDialog&) { QTest::keyClick(Focused(), Qt::Key_F1); }));
    });
    EXPECT_EQ(fragments,
              std::vector<std::string>{"topic-" + std::to_string(0x20000u + IDD_POINTING)});
}

} // namespace
