// The dialog layer's keyboard interface, system menu and help command, on a
// small window with a template of its own.
#include "platform/Dialog.h"
#include "platform/FieldTransfer.h"
#include "platform/WinApp.h"
#include "support/FixtureDialog.h"
#include "support/HelpFixture.h"
#include "support/ModalHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace fixture;

// The fixture's opening write without the program's transfer rules: the
// number boxes show 0, the text box nothing, the first group starts on A and
// the second on `second`.
void ShowZerosAndCheck(CFieldTransfer& fx, int second)
{
    // In the read direction nothing is taken back from the controls, so only the opening write
    // sets them.
    if (fx.m_bRead)
        return;
    // Both number boxes start as "0", which the keyboard tests later expect to find selected when
    // focus arrives.
    for (int id : {kDouble, kInt})
        fx.PrepareEditControl(id)->SetWindowText("0");
    fx.PrepareEditControl(kText)->SetWindowText("");
    // SetCheck gets true only for kRadioA and `second`, and every other radio is explicitly
    // unchecked, so each test starts from a known check state.
    for (int id : {kRadioA, kRadioB, kRadioC, kRadioD, kRadioE})
        fx.PrepareControl(id)->SetCheck(id == kRadioA || id == second);
}

std::string Title()
{
    // This name is the caption that message boxes are expected to carry.
    return AfxGetApp()->m_pszAppName;
}

TEST(Keyboard, TabVisitsTabStopsInTemplateOrderAndLandsOnACheckedRadio)
{
    FixtureDlg dlg;
    // Checking kRadioE makes E the checked button of its group, so that is where Tab and Shift+Tab
    // enter that group.
    dlg.list = [&](CFieldTransfer& fx) { ShowZerosAndCheck(fx, kRadioE); };
    RunModal(dlg, [&] {
        // Opening: the first tab stop, its text selected.
        ASSERT_EQ(Focused(), dlg.Edit(kDouble));
        EXPECT_EQ(dlg.Edit(kDouble)->selectedText(), "0");

        // The focus expected after each Tab, starting from kDouble. Only the checked radios, A and
        // E, appear; B, C and D are never visited. The last step wraps back to kDouble.
        const std::vector<QWidget*> forward = {
            dlg.Edit(kInt),
            dlg.Radio(kRadioA),
            dlg.Edit(kText),
            dlg.Radio(kRadioE),
            dlg.GetDlgItem(kGo)->GetSafeHwnd(),
            dlg.GetDlgItem(IDCANCEL)->GetSafeHwnd(),
            dlg.Edit(kDouble),
        };
        for (QWidget* expected : forward) {
            // Focused() is read again on each step, so every key goes to whichever widget holds
            // focus at that moment.
            QTest::keyClick(Focused(), Qt::Key_Tab);
            EXPECT_EQ(Focused(), expected);
        }
        // Coming back to the box by Tab selects its whole text again.
        EXPECT_EQ(dlg.Edit(kDouble)->selectedText(), "0");

        // Backwards, a group is entered at its checked button and left as a whole.
        dlg.Radio(kRadioE)->setFocus();
        const std::vector<QWidget*> backward = {dlg.Edit(kText), dlg.Radio(kRadioA),
                                                dlg.Edit(kInt)};
        for (QWidget* expected : backward) {
            // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
            QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(Focused(), expected);
        }
        // Arriving by Shift+Tab selects the text too.
        EXPECT_EQ(dlg.Edit(kInt)->selectedText(), "0");
    });
}

TEST(Keyboard, ArrowsMoveWithinTheRadioGroupAndCheckAsTheyGo)
{
    FixtureDlg dlg;
    // Checking kRadioD gives the neighbouring group a known state, so the test can show that
    // arrows never touch it.
    dlg.list = [&](CFieldTransfer& fx) { ShowZerosAndCheck(fx, kRadioD); };
    RunModal(dlg, [&] {
        dlg.Radio(kRadioA)->setFocus();
        const std::vector<int> down = {kRadioB, kRadioC, kRadioA}; // wraps, never leaves the run
        // From A, Down visits B, then C, then wraps back to A, and the check follows the focus
        // each time.
        for (int id : down) {
            QTest::keyClick(Focused(), Qt::Key_Down);
            EXPECT_EQ(Focused(), dlg.Radio(id));
            // Of A, B and C, only the radio just reached is checked.
            for (int other : {kRadioA, kRadioB, kRadioC})
                EXPECT_EQ(dlg.Radio(other)->isChecked(), other == id);
        }
        // Up from A wraps back to C.
        QTest::keyClick(Focused(), Qt::Key_Up);
        EXPECT_EQ(Focused(), dlg.Radio(kRadioC));
        EXPECT_TRUE(dlg.Radio(kRadioD)->isChecked()); // the next group is untouched
        EXPECT_TRUE(dlg.Radio(kRadioC)->isChecked());
    });
}

TEST(Keyboard, EnterRunsTheDefaultButtonAndEscapeCancels)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { ShowZerosAndCheck(fx, kRadioD); };
    const int result = RunModal(dlg, [&] {
        // Return in a box and keypad Enter on a radio both run the default button. Each run adds
        // one entry to goResults, so two entries show that both presses reached it.
        QTest::keyClick(dlg.Edit(kInt), Qt::Key_Return);
        QTest::keyClick(dlg.Radio(kRadioA), Qt::Key_Enter);
        EXPECT_EQ(dlg.goResults.size(), 2u);
        QTest::keyClick(Focused(), Qt::Key_Escape);
    });
    // RunModal returns the code the dialog ended with; here it comes from Escape.
    EXPECT_EQ(result, IDCANCEL);
}

TEST(Keyboard, AltF4IsTheWindowMenusClose)
{
    // Where no window manager takes Alt+F4 for itself, the window does.
    FixtureDlg dlg;
    const int result =
        RunModal(dlg, [&] { QTest::keyClick(Focused(), Qt::Key_F4, Qt::AltModifier); });
    EXPECT_EQ(result, IDCANCEL);
    // The whole log is searched for the system-command entry carrying SC_CLOSE.
    EXPECT_NE(std::find(dlg.log.begin(), dlg.log.end(), "syscommand " + std::to_string(SC_CLOSE)),
              dlg.log.end());
}

TEST(Keyboard, DigitsOnlyBoxFiltersTypingButNotPaste)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { ShowZerosAndCheck(fx, kRadioD); };
    RunModal(dlg, [&] {
        QLineEdit* box = dlg.Edit(kDouble);
        box->setFocus();
        box->clear();
        // Typing filters out '-', '.' and 'a', which leaves "456".
        QTest::keyClicks(box, "4-5.a6");
        EXPECT_EQ(box->text(), "456");

        box->clear();
        // A paste goes around the typing filter, so "45.5" stays whole.
        QGuiApplication::clipboard()->setText("45.5");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "45.5");
    });
}

TEST(Keyboard, ABoxWithoutAutoScrollStopsTakingTypingWhenFull)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { ShowZerosAndCheck(fx, kRadioD); };
    RunModal(dlg, [&] {
        QLineEdit* box = dlg.Edit(kInt); // 13 units wide, like a minutes box
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, "59");
        EXPECT_EQ(box->text(), "59");
        // More digits are typed than fit in the box. It stops taking them once the text fills its
        // width, so fewer than 11 characters end up in it.
        QTest::keyClicks(box, "123456789");
        EXPECT_LT(box->text().size(), 11);
        // The check is on pixel width, not on a character count, which shows it is the box's width
        // that stops the typing.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width());

        // A box with auto-scroll takes any amount.
        dlg.GetDlgItem(kText)->LimitText(0);
        QLineEdit* wide = dlg.Edit(kText);
        wide->setFocus();
        // 60 characters are well past the box's width, yet all of them are kept.
        QTest::keyClicks(wide, QString(60, QLatin1Char('w')));
        EXPECT_EQ(wide->text().size(), 60);
    });
}

TEST(SystemMenu, AChoiceReachesTheWindowsSysCommandHandler)
{
    // Alt+Space anywhere; the context-menu keys where a right-click would
    // open the window menu too, on a control that has no menu of its own.
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focus;
    };
    for (const Case& c : {Case{"Alt+Space in a box", Qt::Key_Space, Qt::AltModifier, kDouble},
                          Case{"Menu on a button", Qt::Key_Menu, Qt::NoModifier, kGo},
                          Case{"Shift+F10 on a button", Qt::Key_F10, Qt::ShiftModifier, kGo}}) {
        SCOPED_TRACE(c.name);
        FixtureDlg dlg;
        RunModal(dlg, [&] {
            // Focus is set first, because the Menu key and Shift+F10 act on the focused control.
            dlg.GetDlgItem(c.focus)->SetFocus();
            QStringList entries;
            // The menu is opened with the case's key, its entries are recorded, and "&Move" is
            // chosen.
            ChooseFromSystemMenu("&Move", &entries, c.key, c.modifiers);
            EXPECT_EQ(entries, (QStringList{"&Restore", "&Move", "", "&Close\tAlt+F4"}));
            EXPECT_NE(
                std::find(dlg.log.begin(), dlg.log.end(), "syscommand " + std::to_string(SC_MOVE)),
                dlg.log.end());
        });
    }
}

TEST(Help, F1AsksForTheTopicOfTheWindowInUse)
{
    // The install puts help in place under the name "platform_tests".
    const ScopedHelpInstall install("platform_tests");
    std::vector<std::pair<HelpTarget, unsigned>> asked;
    {
        // This opener records every request and reports success, so no message box appears.
        const ScopedHelpOpener opener([&](const HelpTarget& target, unsigned topic) {
            asked.emplace_back(target, topic);
            return true;
        });
        FixtureDlg dlg;
        RunModal(dlg, [&] {
            // Of the four presses, only plain F1 asks for help, which is why exactly one request
            // is expected.
            QTest::keyClick(Focused(), Qt::Key_F1);
            QTest::keyClick(Focused(), Qt::Key_F1, Qt::ShiftModifier);
            QTest::keyClick(Focused(), Qt::Key_F1, Qt::ControlModifier);
            QTest::keyClick(Focused(), Qt::Key_F1, Qt::AltModifier);
        });
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first.file, install.manual);
    // The topic is 0x20000 plus the template's id, and the fragment is "topic-" followed by that
    // number in decimal. HelpTest's "topic-131972" is 131072 + 900.
    EXPECT_EQ(asked[0].first.fragment, "topic-" + std::to_string(0x20000u + kFixtureTemplate));
    EXPECT_EQ(asked[0].second, 0x20000u + kFixtureTemplate);

    // An opener that cannot start says so.
    const ScopedHelpOpener failing([](const HelpTarget&, unsigned) { return false; });
    // With an opener that returns false, a press gives exactly one message box.
    FixtureDlg again;
    RunModal(again, [&] {
        // The catcher is created before the press so that the message box it causes is caught.
        MessageCatcher catcher;
        QTest::keyClick(Focused(), Qt::Key_F1);
        ASSERT_EQ(catcher.messages.size(), 1u);
        EXPECT_EQ(catcher.messages[0].text, "Failed to launch help.");
        EXPECT_EQ(catcher.messages[0].caption, Title());
    });
}

} // namespace
