// The form and ostraven-cli on the same entries give the same integers:
// both read the numbers by the same rules, compose the angles the same way
// and call the same solver.
#include "app/AzimuthCalApp.h"
#include "cli/Cli.h"
#include "support/ModalHelpers.h"
#include "support/WorkedCases.h"
#include "ui/desktop/AzimuthCalDlg.h"
#include "ui/desktop/PointingDlg.h"
#include "ui/model/ResourceIds.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Angle = FormAngle;

// One case as the form and the command line both take it: a name that becomes the test's suffix,
// four angles as degree and minute texts with a hemisphere letter, and the two counts as text.
struct Entries {
    std::string name;
    Angle siteLat, siteLon, sat1, sat2;
    std::string count1;
    std::string count2;
};

// Turns a WorkedCase's numbers into the texts an operator would enter, using FormLatitude,
// FormLongitude and std::to_string for the counts.
Entries EntriesOf(const WorkedCase& c)
{
    return {c.name,
            FormLatitude(c.siteLat),
            FormLongitude(c.siteLon),
            FormLongitude(c.sat1Lon),
            FormLongitude(c.sat2Lon),
            std::to_string(c.count1),
            std::to_string(c.count2)};
}

// Cases whose minutes or decimals test the composition's last bit.
const Entries kLastBitEntries[] = {
    {"MinutesInTheLastBit",
     {"51", "23", 'N'},
     {"0", "31", 'W'},
     {"19", "46", 'E'},
     {"28", "23", 'W'},
     "21000",
     "44000"},
    {"DecimalsAndMinutes",
     {"10.5", "30", 'S'},
     {"45.25", "7", 'E'},
     {"60.125", "59", 'E'},
     {"30.5", "1", 'E'},
     "40",
     "65000"},
    {"PastThePole",
     {"90", "59", 'N'},
     {"180", "59", 'W'},
     {"179", "0", 'E'},
     {"170", "0", 'W'},
     "65000",
     "40"},
};

// The worked cases, then the last-bit cases.
std::vector<Entries> AllEntries()
{
    // The worked cases come first, in their own order, and the last-bit cases follow.
    std::vector<Entries> all;
    for (const WorkedCase& c : kWorkedCases)
        all.push_back(EntriesOf(c));
    all.insert(all.end(), std::begin(kLastBitEntries), std::end(kLastBitEntries));
    return all;
}

// Each parameter is one Entries; its name is used as the instance's suffix.
class FrontEndsTest : public ::testing::TestWithParam<Entries> {};

/// What the form's Solution window shows, trimmed as the command line
/// prints it; or the too-close message.
std::string ThroughTheForm(const Entries& e)
{
    // Uses its own dialog, sets it as the main window for the run and clears the pointer
    // afterwards.
    CAzimuthCalDlg dlg;
    theApp.m_pMainWnd = &dlg;
    std::string seen;
    RunModal(dlg, [&] {
        const auto type = [&](int id, const std::string& text) {
            // setText puts the whole text in at once, so decimals get in the same way digits do.
            auto* box = static_cast<QLineEdit*>(dlg.GetDlgItem(id)->GetSafeHwnd());
            // Pasted, as a decimal must be; digits could be typed alike.
            box->setText(QString::fromStdString(text));
        };
        const auto choose = [&](int first, int second, char hemisphere) {
            // 'S' or 'W' picks the second button of the pair; any other letter picks the first.
            const int id = (hemisphere == 'S' || hemisphere == 'W') ? second : first;
            QTest::mouseClick(dlg.GetDlgItem(id)->GetSafeHwnd(), Qt::LeftButton);
        };
        type(IDC_SITE_LAT_DEG, e.siteLat.degrees);
        type(IDC_SITE_LAT_MIN, e.siteLat.minutes);
        choose(IDC_SITE_NORTH, IDC_SITE_SOUTH, e.siteLat.hemisphere);
        type(IDC_SITE_LON_DEG, e.siteLon.degrees);
        type(IDC_SITE_LON_MIN, e.siteLon.minutes);
        choose(IDC_SITE_EAST, IDC_SITE_WEST, e.siteLon.hemisphere);
        type(IDC_SAT1_LON_DEG, e.sat1.degrees);
        type(IDC_SAT1_LON_MIN, e.sat1.minutes);
        choose(IDC_SAT1_EAST, IDC_SAT1_WEST, e.sat1.hemisphere);
        type(IDC_SAT1_AZ_COUNT, e.count1);
        type(IDC_SAT2_LON_DEG, e.sat2.degrees);
        type(IDC_SAT2_LON_MIN, e.sat2.minutes);
        choose(IDC_SAT2_EAST, IDC_SAT2_WEST, e.sat2.hemisphere);
        type(IDC_SAT2_AZ_COUNT, e.count2);

        // One watcher reads whichever opens, the Solution window or a
        // message box: two watchers would race for the box.
        const ModalWatch watch = WhenNextModal(
            dlg.GetSafeHwnd(),
            [&](QWidget* window) {
                // A message box means the solver was not reached: its text is the result, and OK
                // closes it.
                if (auto* box = qobject_cast<QMessageBox*>(window)) {
                    seen = box->text().toStdString();
                    ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
                    box->button(QMessageBox::Ok)->click();
                    return;
                }
                CDialog* solution = CDialog::FromFocus();
                ASSERT_NE(solution, nullptr);
                const auto text = [&](int id) {
                    return static_cast<QLineEdit*>(solution->GetDlgItem(id)->GetSafeHwnd())
                        ->text()
                        .trimmed()
                        .toStdString();
                };
                // Builds the same lines the command line prints from the trimmed boxes, so the two
                // strings can be compared directly.
                seen = "Azimuth Scale Factor: " + text(IDC_AZ_SCALE_FACTOR) +
                       "\nAzimuth Offset: " + text(IDC_AZ_OFFSET) +
                       "\nAzimuth Constant: " + text(IDC_AZ_CONSTANT) + "\n";
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            },
            1000);
        // The watcher runs inside this click and fills seen before it returns.
        QTest::mouseClick(dlg.GetDlgItem(IDC_CALCULATE)->GetSafeHwnd(), Qt::LeftButton);
    });
    theApp.m_pMainWnd = nullptr;
    return seen;
}

std::string Arg(const Angle& a)
{
    // Degrees, a colon, minutes, then the hemisphere letter: {"40", "0", 'N'} gives "40:0N".
    return a.degrees + ":" + a.minutes + a.hemisphere;
}

TEST_P(FrontEndsTest, GiveTheSameIntegers)
{
    const Entries& e = GetParam();
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // The solve arguments follow the form's order: site latitude and longitude, then each
    // satellite followed by its count.
    const int status = RunCli(
        {"solve", Arg(e.siteLat), Arg(e.siteLon), Arg(e.sat1), e.count1, Arg(e.sat2), e.count2}, in,
        out, err);
    // The results, or else the one complaint without the program's name.
    std::string cli = out.str();
    // With no output, the error stream holds the complaint; everything up to the first ": " and
    // from the first newline on is dropped.
    if (cli.empty()) {
        cli = err.str();
        cli = cli.substr(cli.find(": ") + 2);
        cli = cli.substr(0, cli.find('\n'));
    }
    EXPECT_EQ(cli, ThroughTheForm(e));
    // Status 0 only when results were printed and none of them is ERROR; a complaint or an ERROR
    // field gives 1.
    EXPECT_EQ(status, cli.starts_with("Azimuth") && cli.find("ERROR") == std::string::npos ? 0 : 1);
}

// Each instance is named after its entries' name.
INSTANTIATE_TEST_SUITE_P(SameEntries, FrontEndsTest, ::testing::ValuesIn(AllEntries()),
                         [](const ::testing::TestParamInfo<Entries>& row) {
                             return row.param.name;
                         });

// The Pointing window and ostraven-cli on the same entries: look's
// azimuth, elevation and skew, and check's prediction and difference.

struct CheckEntries {
    // The form's entries for a case, plus a third satellite and its count for the Pointing window
    // and check.
    const char* name;
    Entries form;
    Angle sat3;
    std::string count3;
};

// Three worked cases, each paired with a third satellite and count.
const CheckEntries kCheckEntries[] = {
    {"FirstWorkedCase", EntriesOf(FirstWorkedCase()), {"87", "0", 'W'}, "31950"},
    {"SouthernSite", EntriesOf(WorkedCaseNamed("SouthernSite")), {"148", "30", 'E'}, "31000"},
    {"NegativeOffset", EntriesOf(WorkedCaseNamed("NegativeOffset")), {"110", "0", 'W'}, "2500"},
};

// The window's texts for each of the three satellites, indexed by value row, plus the predicted
// count and the difference.
struct PointingSeen {
    std::string values[3][kPtValueRows];
    std::string predicted, difference;
};

PointingSeen ThroughThePointingWindow(const CheckEntries& c)
{
    const Entries& e = c.form;
    CAzimuthCalDlg dlg;
    theApp.m_pMainWnd = &dlg;
    PointingSeen seen;
    RunModal(dlg, [&] {
        const auto type = [](CDialog& w, int id, const std::string& text) {
            static_cast<QLineEdit*>(w.GetDlgItem(id)->GetSafeHwnd())
                ->setText(QString::fromStdString(text));
        };
        const auto choose = [](CDialog& w, int first, int second, char hemisphere) {
            const int id = (hemisphere == 'S' || hemisphere == 'W') ? second : first;
            QTest::mouseClick(w.GetDlgItem(id)->GetSafeHwnd(), Qt::LeftButton);
        };
        type(dlg, IDC_SITE_LAT_DEG, e.siteLat.degrees);
        type(dlg, IDC_SITE_LAT_MIN, e.siteLat.minutes);
        choose(dlg, IDC_SITE_NORTH, IDC_SITE_SOUTH, e.siteLat.hemisphere);
        type(dlg, IDC_SITE_LON_DEG, e.siteLon.degrees);
        type(dlg, IDC_SITE_LON_MIN, e.siteLon.minutes);
        choose(dlg, IDC_SITE_EAST, IDC_SITE_WEST, e.siteLon.hemisphere);
        type(dlg, IDC_SAT1_LON_DEG, e.sat1.degrees);
        type(dlg, IDC_SAT1_LON_MIN, e.sat1.minutes);
        choose(dlg, IDC_SAT1_EAST, IDC_SAT1_WEST, e.sat1.hemisphere);
        type(dlg, IDC_SAT1_AZ_COUNT, e.count1);
        type(dlg, IDC_SAT2_LON_DEG, e.sat2.degrees);
        type(dlg, IDC_SAT2_LON_MIN, e.sat2.minutes);
        choose(dlg, IDC_SAT2_EAST, IDC_SAT2_WEST, e.sat2.hemisphere);
        type(dlg, IDC_SAT2_AZ_COUNT, e.count2);
        // The Pointing window is filled and calculated inside its own modal run, read, and then
        // closed with Escape.
        const ModalWatch watch = WhenNextModal(dlg.GetSafeHwnd(), [&](QWidget*) {
            CDialog* w = CDialog::FromFocus();
            ASSERT_NE(w, nullptr);
            type(*w, IDC_PT_SAT3_LON_DEG, c.sat3.degrees);
            type(*w, IDC_PT_SAT3_LON_MIN, c.sat3.minutes);
            choose(*w, IDC_PT_SAT3_EAST, IDC_PT_SAT3_WEST, c.sat3.hemisphere);
            type(*w, IDC_PT_SAT3_AZ_COUNT, c.count3);
            QTest::mouseClick(w->GetDlgItem(IDC_PT_CALCULATE)->GetSafeHwnd(), Qt::LeftButton);
            for (int i = 0; i < 3; ++i)
                for (int row = 0; row < kPtValueRows; ++row)
                    seen.values[i][row] = w->GetDlgItem(PointingValueId(i, row))->GetWindowText();
            seen.predicted = w->GetDlgItem(IDC_PT_PREDICTED)->GetWindowText();
            seen.difference = w->GetDlgItem(IDC_PT_DIFFERENCE)->GetWindowText();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // IDM_POINTING sent as a system command opens the Pointing window, and the watcher runs
        // inside this call.
        dlg.SendMessage(WM_SYSCOMMAND, IDM_POINTING, 0);
    });
    theApp.m_pMainWnd = nullptr;
    return seen;
}

class PointingFrontEndsTest : public ::testing::TestWithParam<CheckEntries> {};

TEST_P(PointingFrontEndsTest, LookAndCheckShowWhatTheWindowShows)
{
    const CheckEntries& c = GetParam();
    const Entries& e = c.form;
    const PointingSeen window = ThroughThePointingWindow(c);

    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // look is asked for JSON for the three satellites, with a date given on the command line.
    RunCli({"look", "--json", Arg(e.siteLat), Arg(e.siteLon), Arg(e.sat1), Arg(e.sat2), Arg(c.sat3),
            "--date", "2026-06-01"},
           in, out, err);
    const nlohmann::json looks = nlohmann::json::parse(out.str());
    // One record per satellite, in the order the satellites were given.
    ASSERT_EQ(looks.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(::testing::Message() << "satellite " << i + 1);
        // The window's "196.84°" and look's 196.84: the same figure.
        EXPECT_NEAR(std::stod(window.values[i][kPtTrueAzimuth]), looks[i]["azimuth"].get<double>(),
                    0.0051);
        EXPECT_NEAR(std::stod(window.values[i][kPtElevation]), looks[i]["elevation"].get<double>(),
                    0.0051);
        EXPECT_NEAR(std::stod(window.values[i][kPtSkew]), looks[i]["skew"].get<double>(), 0.0051);
    }

    std::ostringstream checkOut;
    // check takes the two calibration satellites with their counts, then the third satellite and
    // its count.
    RunCli({"check", Arg(e.siteLat), Arg(e.siteLon), Arg(e.sat1), e.count1, Arg(e.sat2), e.count2,
            Arg(c.sat3), c.count3},
           in, checkOut, err);
    // "Difference: +16 counts, +0.13 degrees" against "+16 counts, +0.13°".
    std::string difference = window.difference;
    // The first occurrence of the two bytes that follow the figure in the window's text is
    // replaced with " degrees", as check writes it.
    difference.replace(difference.find("\xC2\xB0"), 2, " degrees");
    // check's whole output must be exactly these two lines built from the window's texts.
    EXPECT_EQ(checkOut.str(),
              "Predicted count: " + window.predicted + "\nDifference: " + difference + "\n");
}

INSTANTIATE_TEST_SUITE_P(SameEntries, PointingFrontEndsTest, ::testing::ValuesIn(kCheckEntries),
                         [](const ::testing::TestParamInfo<CheckEntries>& row) {
                             // The name is copied into a std::string for the instance's suffix.
                             return std::string(row.param.name);
                         });

} // namespace
