// The Pointing window, opened from the form's window menu as an operator
// opens it: its values against GeographicLib computed here, the form's
// refusals, the check's texts and what a screen reader is told.
#include "engine/Pointing.h"
#include "app/AzimuthCalApp.h"
#include "engine/AzimuthCalibration.h"
#include "engine/Magnetic.h"
#include "support/FormBoxes.h"
#include "support/HelpFixture.h"
#include "support/ModalHelpers.h"
#include "ui/AzimuthCalDlg.h"
#include "ui/PointingDlg.h"
#include "ui/ResourceIds.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/LocalCartesian.hpp>
#include <GeographicLib/MagneticModel.hpp>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace {

std::string Shown(CDialog& dlg, int id)
{
    return dlg.GetDlgItem(id)->GetWindowText();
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
        WhenNextModal(dlg.GetSafeHwnd(), [&](QWidget*) {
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

/// Azimuth and elevation as GeographicLib gives them, written out here.
struct Look {
    double azimuth, elevation, rangeKm;
};

Look GeographicLibLook(double lat, double lon, double heightM, double satLon)
{
    const GeographicLib::LocalCartesian site(lat, lon, heightM, GeographicLib::Geocentric::WGS84());
    double e = 0, n = 0, u = 0;
    site.Forward(0.0, satLon, 42164000.0 - GeographicLib::Constants::WGS84_a(), e, n, u);
    const double deg = 180.0 / std::numbers::pi;
    double az = std::atan2(e, n) * deg;
    if (az < 0)
        az += 360.0;
    return {az, std::atan2(u, std::hypot(e, n)) * deg, std::hypot(e, n, u) / 1000.0};
}

TEST(Pointing, TheWindowMenuOpensItBeforeTheAboutEntry)
{
    Form form;
    form.Run([&] {
        form.EnterFirstCase(false);
        QStringList entries;
        bool opened = false;
        WhenNextModal(form.dlg.GetSafeHwnd(), [&](QWidget* window) {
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
        ASSERT_GE(entries.size(), 4);
        EXPECT_EQ(entries.back(), "&About Ostraven...");
        EXPECT_EQ(entries[entries.size() - 2], "");
        EXPECT_EQ(entries[entries.size() - 3], "&Pointing and check...");
        EXPECT_EQ(QApplication::activeModalWidget(), form.dlg.GetSafeHwnd());
    });
}

TEST(Pointing, ShowsTheLookOfEachSatelliteAsGeographicLibGivesIt)
{
    Form form;
    form.Run([&] {
        form.EnterFirstCase(false);
        EXPECT_TRUE(form.OpenPointing([&](CDialog& w) {
            TypeInto(w, IDC_PT_HEIGHT, "250");
            TypeInto(w, IDC_PT_SAT3_LON_DEG, "87");
            QTest::mouseClick(w.GetDlgItem(IDC_PT_SAT3_WEST)->GetSafeHwnd(), Qt::LeftButton);
            QTest::keyClick(Focused(), Qt::Key_Return); // Calculate is the default button

            GeographicLib::MagneticModel wmm("wmm2025", OSTRAVEN_MAGNETIC_MODEL_DIR);
            auto& pointing = static_cast<CPointingDlg&>(w);
            const double year =
                DecimalYear(pointing.m_nModelYear, pointing.m_nModelMonth, pointing.m_nModelDay);
            const double satLons[] = {-101.0, -72.0, -87.0};
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(::testing::Message() << "satellite " << i + 1);
                const Look look = GeographicLibLook(40.0, -90.0, 250.0, satLons[i]);
                EXPECT_NEAR(Number(Shown(w, PointingValueId(i, kPtTrueAzimuth))), look.azimuth,
                            0.0051);
                EXPECT_NEAR(Number(Shown(w, PointingValueId(i, kPtElevation))), look.elevation,
                            0.0051);
                EXPECT_NEAR(Number(Shown(w, PointingValueId(i, kPtRange))), look.rangeKm, 0.051);
                EXPECT_NEAR(Number(Shown(w, PointingValueId(i, kPtSkew))),
                            ComputePolarisationSkew(40.0, -90.0, 250.0, satLons[i]), 0.0051);
                EXPECT_EQ(Shown(w, PointingValueId(i, kPtHorizon)), "above the horizon");
            }
            EXPECT_EQ(Shown(w, PointingValueId(0, kPtLongitude)), "101.00\xC2\xB0 W");
            // North of the equator, the satellite east of the site turns the feed negative.
            EXPECT_EQ(Shown(w, PointingValueId(1, kPtSkew))[0], '-');
            EXPECT_EQ(Shown(w, PointingValueId(0, kPtSkew))[0], '+');

            const std::string declination = Shown(w, IDC_PT_DECLINATION);
            if (year >= 2025 && year < 2030) {
                double x = 0, y = 0, z = 0, h = 0, f = 0, d = 0, in = 0;
                wmm(year, 40.0, -90.0, 250.0, x, y, z);
                GeographicLib::MagneticModel::FieldComponents(x, y, z, h, f, d, in);
                EXPECT_NEAR(Number(declination), d, 0.02) << declination;
                EXPECT_NE(declination.find("WMM2025 for "), std::string::npos);
                const double magnetic = Number(Shown(w, PointingValueId(0, kPtMagneticAzimuth)));
                EXPECT_NEAR(std::remainder(
                                magnetic - (Number(Shown(w, PointingValueId(0, kPtTrueAzimuth))) -
                                            Number(declination)),
                                360.0),
                            0.0, 0.011);
            } else {
                EXPECT_EQ(declination.rfind("None: ", 0), 0u) << declination;
            }
            EXPECT_NEAR(Number(Shown(w, IDC_PT_SEPARATION)),
                        std::fabs(GeographicLibLook(40, -90, 250, -101).azimuth -
                                  GeographicLibLook(40, -90, 250, -72).azimuth),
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
    w.m_dSiteLatitude = 40.0;
    w.m_dSiteLongitude = -90.0;
    w.m_dSat1Longitude = -101.0;
    w.m_dSat2Longitude = -72.0;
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

TEST(Pointing, WithoutTheMagneticModelTheWindowNamesThePackageToInstall)
{
    CPointingDlg::SetMagneticModelFolder("/nonexistent/ostraven/magnetic");
    CPointingDlg w;
    w.m_dSiteLatitude = 40.0;
    w.m_dSiteLongitude = -90.0;
    w.m_dSat1Longitude = -101.0;
    w.m_dSat2Longitude = -72.0;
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
