// The field transfer and the keyboard interface, on a small window with a
// template of its own.
#include "Dialog.h"
#include "FieldTransferRules.h"
#include "ModalHelpers.h"
#include "WinApp.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr UINT kFixtureTemplate = 900;
constexpr int kDouble = 901, kInt = 902, kRadioA = 903, kText = 904, kRadioB = 905, kRadioC = 906,
              kRadioD = 907, kRadioE = 908, kGo = 910;

constexpr std::uint32_t kNumberBox = WS_BORDER | ES_RIGHT | WS_TABSTOP | ES_NUMBER;

const DialogItemTemplate kItems[] = {
    {kDouble, ControlKind::Edit, nullptr, 10, 10, 40, 14, kNumberBox},
    {kInt, ControlKind::Edit, nullptr, 60, 10, 13, 14, kNumberBox},
    {kRadioA, ControlKind::RadioButton, "A", 10, 30, 30, 14, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    // A box inside the radio group's run: the walk passes over it.
    {kText, ControlKind::Edit, nullptr, 50, 30, 60, 14, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {kRadioB, ControlKind::RadioButton, "B", 10, 50, 30, 14, BS_AUTORADIOBUTTON},
    {kRadioC, ControlKind::RadioButton, "C", 50, 50, 30, 14, BS_AUTORADIOBUTTON},
    {-1, ControlKind::Static, "ends the group", 10, 70, 60, 14, SS_CENTERIMAGE | WS_GROUP},
    {kRadioD, ControlKind::RadioButton, "D", 10, 90, 30, 14, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {kRadioE, ControlKind::RadioButton, "E", 50, 90, 30, 14, BS_AUTORADIOBUTTON},
    {kGo, ControlKind::PushButton, "Go", 10, 110, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, "Close", 60, 110, 40, 14, WS_TABSTOP},
};

const DialogTemplate kTemplate{"Fixture", 0, 0, 140, 130, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0,
                               "MS Sans Serif", 8, kItems};

class FixtureDlg : public CDialog {
public:
    FixtureDlg() : CDialog(kFixtureTemplate) { RegisterDialogTemplate(kFixtureTemplate, &kTemplate); }

    // The list that TransferFields runs; each test sets its own.
    std::function<void(CFieldTransfer&)> list;
    void TransferFields(CFieldTransfer& fx) override
    {
        if (list)
            list(fx);
    }

    double d = 0.0;
    int n = 0;
    int group1 = 0;
    int group2 = 0;
    std::string text;

    std::vector<std::string> log;
    std::vector<bool> goResults;

    void OnGo() { goResults.push_back(UpdateFields(true)); }
    void OnDoubleChanged() { log.push_back("change double"); }
    void OnIntChanged() { log.push_back("change int"); }
    void OnTextChanged() { log.push_back("change text"); }
    void OnRadioClicked() { log.push_back("click radio"); }
    void OnDoubleFocus() { log.push_back("focus double"); }
    void OnSysCmd(UINT id, LPARAM param)
    {
        log.push_back("syscommand " + std::to_string(id));
        CDialog::OnSysCommand(id, param);
    }

    QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(GetDlgItem(id)->GetSafeHwnd()); }
    QRadioButton* Radio(int id) { return static_cast<QRadioButton*>(GetDlgItem(id)->GetSafeHwnd()); }

protected:
    const MessageMap* GetMessageMap() const override { return &messageMap; }
    static const MessageMap messageMap;
};

const MessageMapEntry kFixtureEntries[] = {
    OnCommandEntry(BN_CLICKED, kGo, &FixtureDlg::OnGo),
    OnCommandEntry(EN_CHANGE, kDouble, &FixtureDlg::OnDoubleChanged),
    OnCommandEntry(EN_CHANGE, kInt, &FixtureDlg::OnIntChanged),
    OnCommandEntry(EN_CHANGE, kText, &FixtureDlg::OnTextChanged),
    OnCommandEntry(BN_CLICKED, kRadioA, &FixtureDlg::OnRadioClicked),
    OnCommandEntry(BN_CLICKED, kRadioB, &FixtureDlg::OnRadioClicked),
    OnCommandEntry(EN_SETFOCUS, kDouble, &FixtureDlg::OnDoubleFocus),
    OnSysCommandEntry(&FixtureDlg::OnSysCmd),
    kEndOfMessageMap,
};
const MessageMap FixtureDlg::messageMap{&CDialog::messageMap, kFixtureEntries};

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
    dlg.n = -7;  // out of range: written without complaint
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
    bool fieldKeepsOld;  // a refused text leaves the field; a refused range stores it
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
        {{kRadioB}, 1},  // the box between A and B does not count
        {{kRadioA, kRadioC}, 2},  // the last checked wins
        {{kRadioD}, -1},  // beyond the group's end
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
        EXPECT_EQ(box->text().size(), 25);  // not cut

        box->setText(QString(20, QLatin1Char('a')));
        EXPECT_TRUE(dlg.UpdateFields(true));
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, "bcd");
        EXPECT_EQ(box->text(), QString(20, QLatin1Char('a')));
    });
}

TEST(FieldTransfer, NoNotificationReachesTheWindowDuringATransfer)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { StandardList(dlg, fx); };
    dlg.d = 5.0;
    RunModal(dlg, [&] {
        dlg.log.clear();
        // Unchanged values: the boxes are not touched at all.
        const QString before = dlg.Edit(kDouble)->text();
        ASSERT_TRUE(dlg.UpdateFields(false));
        EXPECT_TRUE(dlg.log.empty());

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

TEST(Keyboard, TabVisitsTabStopsInTemplateOrderAndLandsOnACheckedRadio)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { StandardList(dlg, fx); };
    dlg.group1 = 0;
    dlg.group2 = 1;
    RunModal(dlg, [&] {
        // Opening: the first tab stop, its text selected.
        ASSERT_EQ(Focused(), dlg.Edit(kDouble));
        EXPECT_EQ(dlg.Edit(kDouble)->selectedText(), "0");

        const std::vector<QWidget*> forward = {
            dlg.Edit(kInt), dlg.Radio(kRadioA), dlg.Edit(kText), dlg.Radio(kRadioE),
            dlg.GetDlgItem(kGo)->GetSafeHwnd(), dlg.GetDlgItem(IDCANCEL)->GetSafeHwnd(), dlg.Edit(kDouble),
        };
        for (QWidget* expected : forward) {
            QTest::keyClick(Focused(), Qt::Key_Tab);
            EXPECT_EQ(Focused(), expected);
        }
        EXPECT_EQ(dlg.Edit(kDouble)->selectedText(), "0");

        // Backwards, a group is entered at its checked button and left as a whole.
        dlg.Radio(kRadioE)->setFocus();
        const std::vector<QWidget*> backward = {dlg.Edit(kText), dlg.Radio(kRadioA), dlg.Edit(kInt)};
        for (QWidget* expected : backward) {
            QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(Focused(), expected);
        }
        EXPECT_EQ(dlg.Edit(kInt)->selectedText(), "0");
    });
}

TEST(Keyboard, ArrowsMoveWithinTheRadioGroupAndCheckAsTheyGo)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { StandardList(dlg, fx); };
    RunModal(dlg, [&] {
        dlg.Radio(kRadioA)->setFocus();
        const std::vector<int> down = {kRadioB, kRadioC, kRadioA};  // wraps, never leaves the run
        for (int id : down) {
            QTest::keyClick(Focused(), Qt::Key_Down);
            EXPECT_EQ(Focused(), dlg.Radio(id));
            for (int other : {kRadioA, kRadioB, kRadioC})
                EXPECT_EQ(dlg.Radio(other)->isChecked(), other == id);
        }
        QTest::keyClick(Focused(), Qt::Key_Up);
        EXPECT_EQ(Focused(), dlg.Radio(kRadioC));
        EXPECT_TRUE(dlg.Radio(kRadioD)->isChecked());  // the next group is untouched
        ASSERT_TRUE(dlg.UpdateFields(true));
        EXPECT_EQ(dlg.group1, 2);
    });
}

TEST(Keyboard, EnterRunsTheDefaultButtonAndEscapeCancels)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { StandardList(dlg, fx); };
    const int result = RunModal(dlg, [&] {
        QTest::keyClick(dlg.Edit(kInt), Qt::Key_Return);
        QTest::keyClick(dlg.Radio(kRadioA), Qt::Key_Enter);
        EXPECT_EQ(dlg.goResults.size(), 2u);
        QTest::keyClick(Focused(), Qt::Key_Escape);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(Keyboard, DigitsOnlyBoxFiltersTypingButNotPaste)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { StandardList(dlg, fx); };
    RunModal(dlg, [&] {
        QLineEdit* box = dlg.Edit(kDouble);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, "4-5.a6");
        EXPECT_EQ(box->text(), "456");

        box->clear();
        QGuiApplication::clipboard()->setText("45.5");
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), "45.5");
        ASSERT_TRUE(dlg.UpdateFields(true));
        EXPECT_EQ(dlg.d, 45.5);
    });
}

TEST(Keyboard, ABoxWithoutAutoScrollStopsTakingTypingWhenFull)
{
    FixtureDlg dlg;
    dlg.list = [&](CFieldTransfer& fx) { StandardList(dlg, fx); };
    RunModal(dlg, [&] {
        QLineEdit* box = dlg.Edit(kInt);  // 13 units wide, like a minutes box
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, "59");
        EXPECT_EQ(box->text(), "59");
        QTest::keyClicks(box, "123456789");
        EXPECT_LT(box->text().size(), 11);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width());

        // A box with auto-scroll takes any amount.
        dlg.GetDlgItem(kText)->LimitText(0);
        QLineEdit* wide = dlg.Edit(kText);
        wide->setFocus();
        QTest::keyClicks(wide, QString(60, QLatin1Char('w')));
        EXPECT_EQ(wide->text().size(), 60);
    });
}

TEST(SystemMenu, AChoiceReachesTheWindowsSysCommandHandler)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& c : {Case{Qt::Key_Space, Qt::AltModifier}, Case{Qt::Key_Menu, Qt::NoModifier},
                          Case{Qt::Key_F10, Qt::ShiftModifier}}) {
        FixtureDlg dlg;
        RunModal(dlg, [&] {
            QStringList entries;
            QTimer::singleShot(50, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                for (QAction* a : menu->actions())
                    entries << a->text();
                for (QAction* a : menu->actions()) {
                    if (a->text() == "&Move")
                        menu->setActiveAction(a);
                }
                QTest::keyClick(menu, Qt::Key_Return);
            });
            QTest::keyClick(Focused(), c.key, c.modifiers);
            EXPECT_EQ(entries, (QStringList{"&Restore", "&Move", "", "&Close\tAlt+F4"}));
            EXPECT_NE(std::find(dlg.log.begin(), dlg.log.end(), "syscommand " + std::to_string(SC_MOVE)),
                      dlg.log.end());
        });
    }
}

TEST(Help, F1AsksForTheTopicOfTheWindowInUse)
{
    std::vector<std::pair<std::string, unsigned>> asked;
    AfxGetApp()->SetHelpOpener([&](const std::string& file, unsigned topic) {
        asked.emplace_back(file, topic);
        return true;
    });
    FixtureDlg dlg;
    RunModal(dlg, [&] {
        QTest::keyClick(Focused(), Qt::Key_F1);
        QTest::keyClick(Focused(), Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(Focused(), Qt::Key_F1, Qt::ControlModifier);
        QTest::keyClick(Focused(), Qt::Key_F1, Qt::AltModifier);
    });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, AfxGetApp()->m_pszHelpFilePath);
    EXPECT_EQ(asked[0].second, 0x20000u + kFixtureTemplate);

    // An opener that cannot start says so.
    AfxGetApp()->SetHelpOpener([](const std::string&, unsigned) { return false; });
    FixtureDlg again;
    RunModal(again, [&] {
        MessageCatcher catcher;
        QTest::keyClick(Focused(), Qt::Key_F1);
        ASSERT_EQ(catcher.messages.size(), 1u);
        EXPECT_EQ(catcher.messages[0].text, "Failed to launch help.");
        EXPECT_EQ(catcher.messages[0].caption, Title());
    });
    AfxGetApp()->SetHelpOpener({});
}

}  // namespace
