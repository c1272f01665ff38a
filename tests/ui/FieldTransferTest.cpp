// The field transfer on a small window with a template of its own.
#include "platform/Dialog.h"
#include "platform/WinApp.h"
#include "support/FixtureDialog.h"
#include "support/ModalHelpers.h"
#include "ui/desktop/FieldTransferRules.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace fixture;

// The list the window tests use: every kind, each number with its check.
void StandardList(FixtureDlg& dlg, CFieldTransfer& fx)
{
    TransferDouble(fx, kDouble, dlg.d);
    CheckDoubleRange(fx, dlg.d, 0.0, 90.0);
    TransferInt(fx, kInt, dlg.n);
    CheckIntRange(fx, dlg.n, 0, 59);
    TransferRadio(fx, kRadioA, dlg.group1);
    TransferRadio(fx, kRadioD, dlg.group2);
    TransferText(fx, kText, dlg.text);
    CheckMaxChars(fx, dlg.text, 20);
}

std::string Title()
{
    return AfxGetApp()->m_pszAppName;
}

void SetBox(QLineEdit* box, const char* text)
{
    box->setText(QString::fromUtf8(text));
}

TEST(FieldTransfer, WritesFieldsIntoControlsAndReadsThemBack)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { StandardList(dlg, fx); };
    dlg.d = 1e-5;
    dlg.n = -7; // out of range: written without complaint
    dlg.group1 = 2;
    dlg.group2 = -1;
    dlg.text = "abc";
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.Edit(kDouble)->text(), "1e-005");
        EXPECT_EQ(dlg.Edit(kInt)->text(), "-7");
        EXPECT_FALSE(dlg.Radio(kRadioA)->isChecked());
        EXPECT_FALSE(dlg.Radio(kRadioB)->isChecked());
        EXPECT_TRUE(dlg.Radio(kRadioC)->isChecked());
        EXPECT_FALSE(dlg.Radio(kRadioD)->isChecked());
        EXPECT_FALSE(dlg.Radio(kRadioE)->isChecked());
        EXPECT_EQ(dlg.Edit(kText)->text(), "abc");

        SetBox(dlg.Edit(kDouble), "045.50");
        SetBox(dlg.Edit(kInt), "07");
        dlg.Radio(kRadioE)->click();
        SetBox(dlg.Edit(kText), "xyz");
        ASSERT_TRUE(dlg.UpdateFields(true));
        EXPECT_EQ(dlg.d, 45.5);
        EXPECT_EQ(dlg.n, 7);
        EXPECT_EQ(dlg.group1, 2);
        EXPECT_EQ(dlg.group2, 1);
        EXPECT_EQ(dlg.text, "xyz");

        // Written back in their own form.
        ASSERT_TRUE(dlg.UpdateFields(false));
        EXPECT_EQ(dlg.Edit(kDouble)->text(), "45.5");
        EXPECT_EQ(dlg.Edit(kInt)->text(), "7");
    });
}

struct Refusal {
    int box;
    const char* text;
    std::string message;
    bool fieldKeepsOld; // a refused text leaves the field; a refused range stores it
};

TEST(FieldTransfer, RefusesOnceWithFocusAndSelectionInTheBox)
{
    const Refusal cases[] = {
        {kDouble, "12,5", "Please enter a number.", true},
        {kDouble, ".0", "Please enter a number.", true},
        {kDouble, "1e", "Please enter a number.", true},
        {kDouble, "-5", "Please enter a number between 0 and 90.", false},
        {kDouble, "1e999", "Please enter a number between 0 and 90.", false},
        {kInt, "+0", "Please enter an integer.", true},
        {kInt, "59.5", "Please enter an integer.", true},
        {kInt, "", "Please enter an integer.", true},
        {kInt, "60", "Please enter an integer between 0 and 59.", false},
        {kText, "abcdefghijklmnopqrstu", "Please enter no more than 20 characters.", false},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in box " + std::to_string(c.box));
        FixtureDlg dlg;
        dlg.list = [&](CFieldTransfer& fx) { StandardList(dlg, fx); };
        dlg.d = 3.0;
        dlg.n = 4;
        dlg.text = "old";
        RunModal(dlg, [&] {
            SetBox(dlg.Edit(kDouble), "10");
            SetBox(dlg.Edit(kInt), "20");
            SetBox(dlg.Edit(c.box), c.text);
            dlg.GetDlgItem(kGo)->SetFocus();
            MessageCatcher catcher;
            EXPECT_FALSE(dlg.UpdateFields(true));
            ASSERT_EQ(catcher.messages.size(), 1u);
            EXPECT_EQ(catcher.messages[0].text, c.message);
            EXPECT_EQ(catcher.messages[0].caption, Title());
            EXPECT_EQ(catcher.messages[0].icon, QMessageBox::Warning);
            EXPECT_EQ(catcher.messages[0].buttonCount, 1);

            EXPECT_EQ(Focused(), dlg.Edit(c.box));
            EXPECT_EQ(dlg.Edit(c.box)->selectedText(), QString::fromUtf8(c.text));

            // Fields before the refused one hold what was read; after it, untouched.
            if (c.box == kDouble) {
                EXPECT_EQ(dlg.n, 4);
                if (c.fieldKeepsOld)
                    EXPECT_EQ(dlg.d, 3.0);
                else
                    EXPECT_NE(dlg.d, 3.0);
            } else if (c.box == kInt) {
                EXPECT_EQ(dlg.d, 10.0);
                if (c.fieldKeepsOld)
                    EXPECT_EQ(dlg.n, 4);
                else
                    EXPECT_EQ(dlg.n, 60);
            } else {
                EXPECT_EQ(dlg.n, 20);
                EXPECT_EQ(dlg.text, c.text);
            }
        });
    }
}

TEST(FieldTransfer, ReportsOnlyTheFirstOfSeveralBadBoxes)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { StandardList(dlg, fx); };
    RunModal(dlg, [&] {
        SetBox(dlg.Edit(kDouble), "x");
        SetBox(dlg.Edit(kInt), "99");
        MessageCatcher catcher;
        EXPECT_FALSE(dlg.UpdateFields(true));
        ASSERT_EQ(catcher.messages.size(), 1u);
        EXPECT_EQ(catcher.messages[0].text, "Please enter a number.");
    });
}

TEST(FieldTransfer, UnknownControlNumberIsReportedAndEndsTheTransfer)
{
    FixtureDlg dlg;
    bool after = false;
    dlg.list = [&](CFieldTransfer& fx) {
        if (fx.m_bRead)
            TransferInt(fx, 4242, dlg.n);
        after = true;
    };
    RunModal(dlg, [&] {
        after = false;
        MessageCatcher catcher;
        EXPECT_FALSE(dlg.UpdateFields(true));
        ASSERT_EQ(catcher.messages.size(), 1u);
        EXPECT_EQ(catcher.messages[0].text, "An unsupported operation was attempted.");
        EXPECT_FALSE(after);
    });

    // The same failure while opening closes the window at once with -1.
    FixtureDlg broken;
    broken.list = [&](CFieldTransfer& fx) { TransferInt(fx, 4242, broken.n); };
    MessageCatcher catcher;
    EXPECT_EQ(broken.DoModal(), -1);
    EXPECT_EQ(catcher.messages.size(), 1u);
}

TEST(FieldTransfer, RadioWalk)
{
    struct Case {
        std::vector<int> checked;
        int expected;
    };
    const Case cases[] = {
        {{}, -1},
        {{kRadioA}, 0},
        {{kRadioB}, 1},          // the box between A and B does not count
        {{kRadioA, kRadioC}, 2}, // the last checked wins
        {{kRadioD}, -1},         // beyond the group's end
    };
    for (const Case& c : cases) {
        FixtureDlg dlg;
        dlg.group1 = -1;
        dlg.list = [&](CFieldTransfer& fx) { TransferRadio(fx, kRadioA, dlg.group1); };
        RunModal(dlg, [&] {
            for (int id : {kRadioA, kRadioB, kRadioC, kRadioD, kRadioE})
                dlg.GetDlgItem(id)->SetCheck(false);
            for (int id : c.checked)
                dlg.GetDlgItem(id)->SetCheck(true);
            ASSERT_TRUE(dlg.UpdateFields(true));
            EXPECT_EQ(dlg.group1, c.expected);
        });
    }
}

TEST(FieldTransfer, LengthCheckLimitsTypingButNotTheProgramsText)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) {
        TransferText(fx, kText, dlg.text);
        CheckMaxChars(fx, dlg.text, 20);
    };
    dlg.text = std::string(25, 'p');
    RunModal(dlg, [&] {
        QLineEdit* box = dlg.Edit(kText);
        EXPECT_EQ(box->text().size(), 25); // not cut

        box->setText(QString(20, QLatin1Char('a')));
        EXPECT_TRUE(dlg.UpdateFields(true));
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, "bcd");
        EXPECT_EQ(box->text(), QString(20, QLatin1Char('a')));
    });
}

TEST(FieldTransfer, AWriteAloneLimitsTyping)
{
    // The opening write sets the limit, before any read has run.
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) {
        TransferText(fx, kText, dlg.text);
        CheckMaxChars(fx, dlg.text, 5);
    };
    RunModal(dlg, [&] {
        QLineEdit* box = dlg.Edit(kText);
        box->setFocus();
        QTest::keyClicks(box, "abcdefgh");
        EXPECT_EQ(box->text(), "abcde");
    });
}

TEST(FieldTransfer, NoNotificationReachesTheWindowDuringATransfer)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { StandardList(dlg, fx); };
    dlg.d = 5.0;
    RunModal(dlg, [&] {
        dlg.log.clear();
        // Unchanged values: the boxes are not touched at all, so the
        // operator's cursor and selection in them survive a write.
        QLineEdit* box = dlg.Edit(kDouble);
        box->setFocus();
        box->setSelection(0, 1);
        QLineEdit* other = dlg.Edit(kInt);
        other->setCursorPosition(0);
        ASSERT_TRUE(dlg.UpdateFields(false));
        EXPECT_TRUE(dlg.log.empty());
        EXPECT_EQ(box->selectionStart(), 0);
        EXPECT_EQ(box->selectedText(), "5");
        EXPECT_EQ(other->cursorPosition(), 0);

        // Changed values are written, but their notifications are held back.
        dlg.d = 6.0;
        ASSERT_TRUE(dlg.UpdateFields(false));
        EXPECT_EQ(dlg.Edit(kDouble)->text(), "6");
        EXPECT_TRUE(dlg.log.empty());

        // A refused read, with changes made while its message is up.
        SetBox(dlg.Edit(kInt), "bad");
        dlg.log.clear();
        MessageCatcher catcher([&](const SeenMessage&) {
            SetBox(dlg.Edit(kText), "typed meanwhile");
            dlg.Radio(kRadioB)->click();
        });
        EXPECT_FALSE(dlg.UpdateFields(true));
        EXPECT_EQ(catcher.messages.size(), 1u);
        EXPECT_TRUE(dlg.log.empty()) << dlg.log.front();

        // Once the transfer is over they flow again.
        SetBox(dlg.Edit(kText), "after");
        EXPECT_EQ(dlg.log, std::vector<std::string>{"change text"});
    });
}

} // namespace
