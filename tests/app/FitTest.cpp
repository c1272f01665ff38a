// The window "Calibrate from more satellites...", opened from the form's
// window menu and worked by keyboard as an operator works it: its rows from
// the form, a third and fourth satellite typed in, Enter for Calculate, and
// the same integers and differences as the fit's report; a refusal's focus;
// F1 and the Help button on its own topic.
#include "app/AzimuthCalApp.h"
#include "support/FormBoxes.h"
#include "support/HelpFixture.h"
#include "support/ModalHelpers.h"
#include "ui/desktop/AzimuthCalDlg.h"
#include "ui/model/FitReport.h"
#include "ui/model/Messages.h"
#include "ui/model/ResourceIds.h"
#include "ui/model/SolutionModel.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string Shown(CDialog& dlg, int id)
{
    return dlg.GetDlgItem(id)->GetWindowText();
}

int FocusedId(CDialog& w)
{
    for (const auto& control : w.GetControls())
        if (control->GetSafeHwnd() == Focused())
            return control->GetDlgCtrlID();
    return 0;
}

void TabTo(CDialog& w, int id)
{
    for (int i = 0; i < 200 && FocusedId(w) != id; ++i)
        QTest::keyClick(Focused(), Qt::Key_Tab);
    ASSERT_EQ(FocusedId(w), id);
}

struct Form {
    CAzimuthCalDlg dlg;
    Form() { theApp.m_pMainWnd = &dlg; }
    ~Form() { theApp.m_pMainWnd = nullptr; }
    int Run(const std::function<void()>& body) { return RunModal(dlg, body); }

    void EnterFirstCase()
    {
        TypeInto(dlg, IDC_SITE_LAT_DEG, "40");
        TypeInto(dlg, IDC_SITE_LON_DEG, "90");
        QTest::mouseClick(dlg.GetDlgItem(IDC_SITE_WEST)->GetSafeHwnd(), Qt::LeftButton);
        TypeInto(dlg, IDC_SAT1_LON_DEG, "101");
        QTest::mouseClick(dlg.GetDlgItem(IDC_SAT1_WEST)->GetSafeHwnd(), Qt::LeftButton);
        TypeInto(dlg, IDC_SAT2_LON_DEG, "72");
        QTest::mouseClick(dlg.GetDlgItem(IDC_SAT2_WEST)->GetSafeHwnd(), Qt::LeftButton);
        TypeInto(dlg, IDC_SAT1_AZ_COUNT, "30000");
        TypeInto(dlg, IDC_SAT2_AZ_COUNT, "34000");
    }

    bool OpenFit(const std::function<void(CDialog&)>& body)
    {
        bool opened = false;
        const ModalWatch fit = WhenNextModal(dlg.GetSafeHwnd(), [&](QWidget*) {
            CDialog* window = CDialog::FromFocus();
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->GetTemplateId(), IDD_FIT);
            opened = true;
            body(*window);
            if (CDialog::FromFocus() == window)
                QTest::keyClick(Focused(), Qt::Key_Escape);
        });
        ChooseFromSystemMenu("Ca&librate from more satellites...");
        return opened;
    }
};

// Types a row by keyboard: Tab to its degrees, then each box in turn, the
// pair by the arrow keys.
void TypeRow(CDialog& w, int row, const char* deg, bool west, const char* count)
{
    TabTo(w, FitRowId(row, kFitLonDeg));
    QTest::keyClicks(Focused(), deg);
    QTest::keyClick(Focused(), Qt::Key_Tab); // minutes, 0
    QTest::keyClick(Focused(), Qt::Key_Tab); // the pair
    if (west)
        QTest::keyClick(Focused(), Qt::Key_Right);
    QTest::keyClick(Focused(), Qt::Key_Tab);
    ASSERT_EQ(FocusedId(w), FitRowId(row, kFitCount));
    QTest::keyClicks(Focused(), count);
}

TEST(FitWindow, ShowsTheFitsIntegersAndDifferencesForTheRowsTyped)
{
    Form form;
    form.Run([&] {
        form.EnterFirstCase();
        EXPECT_TRUE(form.OpenFit([&](CDialog& w) {
            EXPECT_EQ(Shown(w, FitRowId(0, kFitLonDeg)), "101");
            EXPECT_EQ(Shown(w, FitRowId(1, kFitCount)), "34000");
            TypeRow(w, 2, "87", true, "31560");
            TypeRow(w, 4, "97", true, "30500");
            QTest::keyClick(Focused(), Qt::Key_Return);

            const FitReport report = MakeFitReport(
                {40.0, -90.0, {{-101.0, 30000}, {-72.0, 34000}, {-87.0, 31560}, {-97.0, 30500}}});
            EXPECT_EQ(Shown(w, IDC_FIT_SCALE_FACTOR), FormatResultText(report.result.nScaleFactor));
            EXPECT_EQ(Shown(w, IDC_FIT_CONSTANT), FormatResultText(report.result.nConstant));
            const int rows[] = {0, 1, 2, 4};
            for (std::size_t i = 0; i < std::size(rows); ++i) {
                EXPECT_EQ(Shown(w, FitRowId(rows[i], kFitOffLine)),
                          report.satellites[i].strResidual);
                EXPECT_EQ(Shown(w, FitRowId(rows[i], kFitOffOthers)),
                          report.satellites[i].strOthersDifference);
            }
            EXPECT_EQ(Shown(w, FitRowId(3, kFitOffLine)), "");
            EXPECT_FALSE(Shown(w, IDC_FIT_VERDICT).empty());
            // What a screen reader hears of the verdict is its text.
            EXPECT_NE(w.GetDlgItem(IDC_FIT_VERDICT)
                          ->GetSafeHwnd()
                          ->accessibleName()
                          .toStdString()
                          .find(Shown(w, IDC_FIT_VERDICT)),
                      std::string::npos);
        }));
    });
}

TEST(FitWindow, ARefusedCountGetsItsMessageAndTheFocus)
{
    Form form;
    form.Run([&] {
        form.EnterFirstCase();
        EXPECT_TRUE(form.OpenFit([&](CDialog& w) {
            TypeRow(w, 2, "87", true, "39");
            MessageCatcher catcher;
            QTest::keyClick(Focused(), Qt::Key_Return);
            ASSERT_EQ(catcher.messages.size(), 1u);
            EXPECT_EQ(catcher.messages[0].text, FillMessage(kMsgParseIntRange, "40", "65000"));
            EXPECT_EQ(FocusedId(w), FitRowId(2, kFitCount));
            EXPECT_EQ(Shown(w, IDC_FIT_SCALE_FACTOR), "");
        }));
    });
}

TEST(FitWindow, F1AndHelpOpenItsOwnTopic)
{
    const ScopedHelpInstall install;
    std::vector<std::string> fragments;
    const ScopedHelpOpener opener([&](const HelpTarget& target, unsigned) {
        fragments.push_back(target.fragment);
        return true;
    });
    Form form;
    form.Run([&] {
        form.EnterFirstCase();
        EXPECT_TRUE(form.OpenFit([&](CDialog& w) {
            QTest::keyClick(Focused(), Qt::Key_F1);
            TabTo(w, IDC_FIT_HELP);
            QTest::keyClick(Focused(), Qt::Key_Space);
        }));
    });
    const std::string topic = "topic-" + std::to_string(0x20000u + IDD_FIT);
    ASSERT_FALSE(fragments.empty());
    for (const std::string& fragment : fragments)
        EXPECT_EQ(fragment, topic);
}

} // namespace
