// The input form, the Solution window and the About window, driven with
// the keyboard as an operator drives them.
#include "app/AzimuthCalApp.h"
#include "support/FormBoxes.h"
#include "support/HelpFixture.h"
#include "support/ModalHelpers.h"
#include "ui/desktop/AzimuthCalDlg.h"
#include "ui/desktop/SolutionDlg.h"
#include "ui/model/ResourceIds.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Owns one form and makes it the application's main window for the test's lifetime; the destructor
// clears the pointer again, so a later test never finds a destroyed dialog there.
struct Form {
    CAzimuthCalDlg dlg;
    Form() { theApp.m_pMainWnd = &dlg; }
    ~Form() { theApp.m_pMainWnd = nullptr; }
    // Runs the form modally with body executed inside its modal loop, and returns the dialog's
    // result code, which the Escape test compares with IDCANCEL.
    int Run(const std::function<void()>& body) { return RunModal(dlg, body); }
};

// What a watcher read from a Solution window: the caption, the three result boxes' raw texts with
// their padding kept, and whether Cancel held the focus when the window opened.
struct SolutionSeen {
    std::string caption, scale, offset, constant;
    bool closeHadFocus = false;
};

/// Arms a watcher that reads the next Solution window and closes it with
/// the given key.
[[nodiscard]] ModalWatch
ReadNextSolution(CDialog& form, SolutionSeen& seen, Qt::Key closeKey = Qt::Key_Return,
                 std::source_location armedAt = std::source_location::current())
{
    // The callback runs when the next modal window over the form appears. It reads everything
    // before it sends closeKey, so the Solution window's modal loop ends and the caller's key
    // press or click returns. The number and armedAt are passed on to WhenNextModal with the
    // callback.
    return WhenNextModal(
        form.GetSafeHwnd(),
        [&seen, closeKey](QWidget* window) {
            seen.caption = window->windowTitle().toStdString();
            // The CDialog is found through the focused control. The template id check makes sure
            // the window being read is the Solution window and not some other modal.
            auto* dlg = CDialog::FromFocus();
            ASSERT_NE(dlg, nullptr);
            ASSERT_EQ(dlg->GetTemplateId(), IDD_SOLUTION);
            seen.scale = Box(*dlg, IDC_AZ_SCALE_FACTOR)->text().toStdString();
            seen.offset = Box(*dlg, IDC_AZ_OFFSET)->text().toStdString();
            seen.constant = Box(*dlg, IDC_AZ_CONSTANT)->text().toStdString();
            // True only when Cancel is the focused control, so that the Enter or Escape sent next
            // goes to it.
            seen.closeHadFocus = Focused() == dlg->GetDlgItem(IDCANCEL)->GetSafeHwnd();
            QTest::keyClick(Focused(), closeKey);
        },
        5000, armedAt);
}

TEST(Form, OpensWithZerosTheFirstButtonsAndTheFocusInTheLatitude)
{
    Form form;
    form.Run([&] {
        for (int id : {IDC_SITE_LAT_DEG, IDC_SITE_LAT_MIN, IDC_SITE_LON_DEG, IDC_SITE_LON_MIN,
                       IDC_SAT1_LON_DEG, IDC_SAT1_LON_MIN, IDC_SAT1_AZ_COUNT, IDC_SAT2_LON_DEG,
                       IDC_SAT2_LON_MIN, IDC_SAT2_AZ_COUNT})
            EXPECT_EQ(Box(form.dlg, id)->text(), "0") << id;
        for (int id : {IDC_SITE_NORTH, IDC_SITE_EAST, IDC_SAT1_EAST, IDC_SAT2_EAST})
            EXPECT_TRUE(Radio(form.dlg, id)->isChecked()) << id;
        for (int id : {IDC_SITE_SOUTH, IDC_SITE_WEST, IDC_SAT1_WEST, IDC_SAT2_WEST})
            EXPECT_FALSE(Radio(form.dlg, id)->isChecked()) << id;
        EXPECT_EQ(Focused(), Box(form.dlg, IDC_SITE_LAT_DEG));
        // The whole initial "0" is selected, so the first digit typed replaces it instead of being
        // added to it; that is why typing "40" leaves "40".
        EXPECT_EQ(Box(form.dlg, IDC_SITE_LAT_DEG)->selectedText(), "0");
        EXPECT_EQ(form.dlg.GetSafeHwnd()->windowTitle(), "Ostraven");
        // One icon handle serves both sizes.
        EXPECT_NE(form.dlg.m_hIcon, nullptr);
        EXPECT_EQ(form.dlg.GetIcon(true), form.dlg.m_hIcon);
        EXPECT_EQ(form.dlg.GetIcon(false), form.dlg.m_hIcon);
    });
}

TEST(Form, FirstWorkedCaseTypedWithTabAndArrows)
{
    Form form;
    SolutionSeen seen;
    form.Run([&] {
        // Both helpers always act on whatever has the focus, so the sequence below depends on the
        // form's tab order: each Tab moves to the next box or to the next radio pair.
        const auto type = [](const char* text) { QTest::keyClicks(Focused(), text); };
        const auto key = [](Qt::Key k) { QTest::keyClick(Focused(), k); };
        type("40");
        key(Qt::Key_Tab);
        type("0");
        key(Qt::Key_Tab); // North stays
        key(Qt::Key_Tab);
        type("90");
        key(Qt::Key_Tab);
        type("0");
        key(Qt::Key_Tab);
        // Down inside a radio pair moves to the second button and checks it.
        key(Qt::Key_Down); // West
        key(Qt::Key_Tab);
        type("101");
        key(Qt::Key_Tab);
        type("0");
        key(Qt::Key_Tab);
        key(Qt::Key_Right); // West
        key(Qt::Key_Tab);
        type("30000");
        key(Qt::Key_Tab);
        type("72");
        key(Qt::Key_Tab);
        type("0");
        key(Qt::Key_Tab);
        // Satellite 2 is moved to West as well, as the later check on IDC_SAT2_WEST confirms.
        key(Qt::Key_Down);
        key(Qt::Key_Tab);
        type("34000");
        // Confirms that the tab sequence ended in the last box before Enter is pressed.
        ASSERT_EQ(Focused(), Box(form.dlg, IDC_SAT2_AZ_COUNT));

        // Armed before the key, so the watcher is ready when Enter opens the Solution window. It
        // is kept in a named variable because the returned ModalWatch must not be discarded.
        const ModalWatch solution = ReadNextSolution(form.dlg, seen);
        // Enter in a box runs Calculate. The Solution window's modal loop runs inside this key
        // press, so seen is filled by the time the next line runs.
        key(Qt::Key_Return);

        EXPECT_EQ(seen.caption, "Solution");
        // Each result is right-aligned in seven characters, so the leading spaces are part of the
        // expected text: "   1230" is three spaces and four digits.
        EXPECT_EQ(seen.scale, "   1230");
        EXPECT_EQ(seen.offset, "  31519");
        EXPECT_EQ(seen.constant, "   7047");
        EXPECT_TRUE(seen.closeHadFocus);
        // After the Solution window: the focus in the latitude box and the
        // operator's own texts untouched.
        EXPECT_EQ(Focused(), Box(form.dlg, IDC_SITE_LAT_DEG));
        EXPECT_EQ(Box(form.dlg, IDC_SITE_LON_DEG)->text(), "90");
        EXPECT_EQ(Box(form.dlg, IDC_SAT1_AZ_COUNT)->text(), "30000");
        EXPECT_TRUE(Radio(form.dlg, IDC_SAT2_WEST)->isChecked());
    });
}

// The texts typed into the form's boxes. The longitude minutes have no field and keep the form's
// initial 0.
struct Case {
    const char* latDeg;
    const char* latMin;
    const char* lonDeg;
    const char* sat1Deg;
    const char* sat1Count;
    const char* sat2Deg;
    const char* sat2Count;
};

/// Enters a case west of Greenwich with both satellites west, the latitude
/// typed or pasted, and reads the Solution window that Calculate opens.
SolutionSeen RunCase(const Case& c, bool pasteLatitude)
{
    // Each case runs on a fresh form, so no entry from an earlier case carries over.
    Form form;
    SolutionSeen seen;
    form.Run([&] {
        QLineEdit* latitude = Box(form.dlg, IDC_SITE_LAT_DEG);
        // When pasting, nothing is typed here; the decimal arrives through the clipboard below.
        TypeInto(form.dlg, IDC_SITE_LAT_DEG, pasteLatitude ? "" : c.latDeg);
        if (pasteLatitude) {
            // Typing takes digits only; a decimal comes by paste.
            latitude->selectAll();
            QGuiApplication::clipboard()->setText(c.latDeg);
            QTest::keyClick(latitude, Qt::Key_V, Qt::ControlModifier);
        }
        // Checks that the box took the text whole either way; for a pasted decimal this shows the
        // paste was accepted.
        EXPECT_EQ(latitude->text(), c.latDeg);
        TypeInto(form.dlg, IDC_SITE_LAT_MIN, c.latMin);
        TypeInto(form.dlg, IDC_SITE_LON_DEG, c.lonDeg);
        // Each click checks the West button of its pair, whatever was checked before.
        QTest::mouseClick(Radio(form.dlg, IDC_SITE_WEST), Qt::LeftButton);
        TypeInto(form.dlg, IDC_SAT1_LON_DEG, c.sat1Deg);
        QTest::mouseClick(Radio(form.dlg, IDC_SAT1_WEST), Qt::LeftButton);
        TypeInto(form.dlg, IDC_SAT1_AZ_COUNT, c.sat1Count);
        TypeInto(form.dlg, IDC_SAT2_LON_DEG, c.sat2Deg);
        QTest::mouseClick(Radio(form.dlg, IDC_SAT2_WEST), Qt::LeftButton);
        TypeInto(form.dlg, IDC_SAT2_AZ_COUNT, c.sat2Count);
        // This watcher closes the Solution window with Escape instead of the default Enter.
        const ModalWatch solution = ReadNextSolution(form.dlg, seen, Qt::Key_Escape);
        // A click on Calculate instead of Enter; the Solution window's modal loop runs inside this
        // click.
        QTest::mouseClick(form.dlg.GetDlgItem(IDC_CALCULATE)->GetSafeHwnd(), Qt::LeftButton);
    });
    // If no Solution window opened, the watcher never ran and every field of seen is still empty.
    return seen;
}

TEST(Form, ResultsReachTheSolutionWindowAsTheOperatorSeesThem)
{
    // In the second case the offset box shows ERROR, while the scale and constant still carry
    // numbers; 1993902 fills all seven places.
    const struct {
        const char* name;
        Case entries;
        std::string scale, offset, constant;
    } cases[] = {
        {"the first worked case",
         {"40", "0", "90", "101", "30000", "72", "34000"},
         "   1230",
         "  31519",
         "   7047"},
        {"an offset out of range shows ERROR",
         {"40", "0", "90", "100", "1000", "101", "40000"},
         " 348002",
         "ERROR",
         "1993902"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case is typed, never pasted.
        const SolutionSeen seen = RunCase(c.entries, false);
        EXPECT_EQ(seen.caption, "Solution");
        EXPECT_EQ(seen.scale, c.scale);
        EXPECT_EQ(seen.offset, c.offset);
        EXPECT_EQ(seen.constant, c.constant);
    }
}

TEST(Form, DegreesAndMinutesAgreeWithAPastedDecimal)
{
    // 40 degrees 30 minutes north is 40.5.
    const SolutionSeen typed = RunCase({"40", "30", "90", "101", "30000", "72", "34000"}, false);
    // "040.50" keeps its leading and trailing zeros in the box, as the text check inside RunCase
    // requires.
    const SolutionSeen pasted = RunCase({"040.50", "0", "90", "101", "30000", "72", "34000"}, true);
    // Guards against both runs failing the same way, since two empty results would compare equal.
    EXPECT_NE(typed.scale, "");
    EXPECT_EQ(typed.scale, pasted.scale);
    EXPECT_EQ(typed.offset, pasted.offset);
    EXPECT_EQ(typed.constant, pasted.constant);
}

TEST(Form, SatellitesTooCloseClearsTheSatellitesAndRewritesTheSite)
{
    Form form;
    form.Run([&] {
        TypeInto(form.dlg, IDC_SITE_LAT_DEG, "045");
        // Typed digits only; the full stop comes by paste.
        Box(form.dlg, IDC_SITE_LAT_DEG)->setText("045.50");
        // Typed as "07"; after the refusal the box reads "7", because the form rewrites the site
        // boxes.
        TypeInto(form.dlg, IDC_SITE_LAT_MIN, "07");
        TypeInto(form.dlg, IDC_SITE_LON_DEG, "90");
        QTest::mouseClick(Radio(form.dlg, IDC_SITE_SOUTH), Qt::LeftButton);
        // West, so that the site sees the satellites.
        QTest::mouseClick(Radio(form.dlg, IDC_SITE_WEST), Qt::LeftButton);
        TypeInto(form.dlg, IDC_SAT1_LON_DEG, "101");
        TypeInto(form.dlg, IDC_SAT1_LON_MIN, "5");
        TypeInto(form.dlg, IDC_SAT1_AZ_COUNT, "30000");
        TypeInto(form.dlg, IDC_SAT2_LON_DEG, "101");
        TypeInto(form.dlg, IDC_SAT2_LON_MIN, "5");
        TypeInto(form.dlg, IDC_SAT2_AZ_COUNT, "34000");
        QTest::mouseClick(Radio(form.dlg, IDC_SAT1_WEST), Qt::LeftButton);
        QTest::mouseClick(Radio(form.dlg, IDC_SAT2_WEST), Qt::LeftButton);

        // Collects each message box shown while it lives, with its text and caption, so the test
        // can inspect them.
        MessageCatcher catcher;
        QTest::keyClick(Focused(), Qt::Key_Return);
        // Exactly one message: the too-close refusal does not go on to open the Solution window.
        ASSERT_EQ(catcher.messages.size(), 1u);
        EXPECT_EQ(catcher.messages[0].text, "Please choose two satellites with more seperation!");
        EXPECT_EQ(catcher.messages[0].caption, theApp.m_pszAppName);

        // Every satellite box is reset to 0: degrees, minutes and counts of both satellites.
        for (int id : {IDC_SAT1_LON_DEG, IDC_SAT1_LON_MIN, IDC_SAT1_AZ_COUNT, IDC_SAT2_LON_DEG,
                       IDC_SAT2_LON_MIN, IDC_SAT2_AZ_COUNT})
            EXPECT_EQ(Box(form.dlg, id)->text(), "0") << id;
        // The site boxes come back rewritten, "045.50" as "45.5" and "07" as "7", while all four
        // radio choices stay as they were.
        EXPECT_EQ(Box(form.dlg, IDC_SITE_LAT_DEG)->text(), "45.5");
        EXPECT_EQ(Box(form.dlg, IDC_SITE_LAT_MIN)->text(), "7");
        EXPECT_TRUE(Radio(form.dlg, IDC_SITE_SOUTH)->isChecked());
        EXPECT_TRUE(Radio(form.dlg, IDC_SITE_WEST)->isChecked());
        EXPECT_TRUE(Radio(form.dlg, IDC_SAT1_WEST)->isChecked());
        EXPECT_TRUE(Radio(form.dlg, IDC_SAT2_WEST)->isChecked());
        // The focus goes to satellite 1's longitude degrees, the first of the cleared boxes.
        EXPECT_EQ(Focused(), Box(form.dlg, IDC_SAT1_LON_DEG));

        // Calculate again: the cleared count is the first complaint.
        QTest::keyClick(Focused(), Qt::Key_Return);
        ASSERT_EQ(catcher.messages.size(), 2u);
        // The cleared count 0 is below 40, so the count's range message comes before anything
        // about separation.
        EXPECT_EQ(catcher.messages[1].text, "Please enter an integer between 40 and 65000.");
        EXPECT_EQ(Focused(), Box(form.dlg, IDC_SAT1_AZ_COUNT));
    });
}

// The boxes to fill before Calculate, the box that must be reported, and the message expected for
// it.
struct BadBoxes {
    std::vector<std::pair<int, const char*>> entries;
    int reported;
    std::string message;
};

TEST(Form, TheFirstBadBoxInTransferOrderIsReported)
{
    const BadBoxes cases[] = {
        // Freshly opened: every angle passes at 0, satellite 1's count does not.
        {{}, IDC_SAT1_AZ_COUNT, "Please enter an integer between 40 and 65000."},
        // Satellite 2's degrees come before satellite 1's ...
        {{{IDC_SAT1_LON_DEG, "181"}, {IDC_SAT2_LON_DEG, "200"}},
         IDC_SAT2_LON_DEG,
         "Please enter a number between 0 and 180."},
        // ... while satellite 1's minutes come before satellite 2's.
        {{{IDC_SAT1_LON_MIN, "60"}, {IDC_SAT2_LON_MIN, "61"}},
         IDC_SAT1_LON_MIN,
         "Please enter an integer between 0 and 59."},
        // A count is reported only once every angle passes.
        {{{IDC_SAT2_AZ_COUNT, "1"}, {IDC_SITE_LON_MIN, "99"}},
         IDC_SITE_LON_MIN,
         "Please enter an integer between 0 and 59."},
        {{{IDC_SITE_LAT_DEG, "91"}}, IDC_SITE_LAT_DEG, "Please enter a number between 0 and 90."},
        {{{IDC_SITE_LAT_MIN, ""}}, IDC_SITE_LAT_MIN, "Please enter an integer."},
    };
    // Each case gets a fresh form, so the boxes of one case never carry into the next.
    for (const BadBoxes& c : cases) {
        SCOPED_TRACE(c.message + " at " + std::to_string(c.reported));
        Form form;
        form.Run([&] {
            for (const auto& [id, text] : c.entries)
                TypeInto(form.dlg, id, text);
            // Created after the entries are made, so only Calculate's message is counted.
            MessageCatcher catcher;
            QTest::mouseClick(form.dlg.GetDlgItem(IDC_CALCULATE)->GetSafeHwnd(), Qt::LeftButton);
            ASSERT_EQ(catcher.messages.size(), 1u);
            EXPECT_EQ(catcher.messages[0].text, c.message);
            EXPECT_EQ(Focused(), Box(form.dlg, c.reported));
            // The reported box's whole text is selected, so the operator's next keystroke replaces
            // it.
            EXPECT_EQ(Box(form.dlg, c.reported)->selectedText(), Box(form.dlg, c.reported)->text());
        });
    }
}

// A satellite the site cannot see: once every entry is accepted, one
// message like the other refusals, the focus in that satellite's longitude
// degrees with its text selected, no Solution window and nothing cleared.
TEST(Form, ASatelliteBelowTheHorizonIsRefusedBeforeTheSolver)
{
    // Each case lists boxes to override, extra radio buttons to click, the box that must be
    // reported, and the message expected for it.
    const struct {
        const char* what;
        std::vector<std::pair<int, const char*>> entries;
        std::vector<int> clicks;
        int reported;
        std::string message;
    } cases[] = {
        {"satellite 1 East by mistake",
         {},
         {IDC_SAT2_WEST},
         IDC_SAT1_LON_DEG,
         "Satellite 1 is below the horizon at this site. Check its longitude and its East/West "
         "choice."},
        {"satellite 2 East by mistake",
         {},
         {IDC_SAT1_WEST},
         IDC_SAT2_LON_DEG,
         "Satellite 2 is below the horizon at this site. Check its longitude and its East/West "
         "choice."},
        // Too close together as well: the horizon is the one told.
        {"both at 101 East",
         {{IDC_SAT2_LON_DEG, "101"}},
         {},
         IDC_SAT1_LON_DEG,
         "Satellite 1 is below the horizon at this site. Check its longitude and its East/West "
         "choice."},
        // 90 degrees 59 minutes passes the boxes' checks; past the pole no
        // satellite is seen.
        {"a site past the pole",
         {{IDC_SITE_LAT_DEG, "90"}, {IDC_SITE_LAT_MIN, "59"}},
         {IDC_SAT1_WEST, IDC_SAT2_WEST},
         IDC_SAT1_LON_DEG,
         "Satellite 1 is below the horizon at this site. Check its longitude and its East/West "
         "choice."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form form;
        form.Run([&] {
            // The first worked case's entries. The site is set to West below, and each case then
            // overrides boxes or clicks buttons. The satellites start East, so a satellite whose
            // West button is not clicked stays East.
            const std::pair<int, const char*> worked[] = {
                {IDC_SITE_LAT_DEG, "40"},  {IDC_SITE_LON_DEG, "90"},
                {IDC_SAT1_LON_DEG, "101"}, {IDC_SAT1_AZ_COUNT, "30000"},
                {IDC_SAT2_LON_DEG, "72"},  {IDC_SAT2_AZ_COUNT, "34000"},
            };
            for (const auto& [id, text] : worked)
                TypeInto(form.dlg, id, text);
            for (const auto& [id, text] : c.entries)
                TypeInto(form.dlg, id, text);
            QTest::mouseClick(Radio(form.dlg, IDC_SITE_WEST), Qt::LeftButton);
            for (const int id : c.clicks)
                QTest::mouseClick(Radio(form.dlg, id), Qt::LeftButton);

            // Polls every 5 ms during the key press for a Solution window. If one appears it is
            // recorded and closed, so the test fails on the flag instead of hanging in its modal
            // loop.
            bool solutionOpened = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (QWidget* modal = QApplication::activeModalWidget();
                    modal != nullptr && modal->windowTitle() == "Solution") {
                    solutionOpened = true;
                    modal->close();
                }
            });
            watch.start(5);
            MessageCatcher catcher;
            QTest::keyClick(Focused(), Qt::Key_Return);
            // Stopped as soon as the key press has returned, so the timer never fires outside this
            // case.
            watch.stop();
            ASSERT_EQ(catcher.messages.size(), 1u);
            EXPECT_EQ(catcher.messages[0].text, c.message);
            EXPECT_EQ(catcher.messages[0].caption, theApp.m_pszAppName);
            // A warning icon with a single button, like the other refusals.
            EXPECT_EQ(catcher.messages[0].icon, QMessageBox::Warning);
            EXPECT_EQ(catcher.messages[0].buttonCount, 1);
            EXPECT_FALSE(solutionOpened);
            EXPECT_EQ(Focused(), Box(form.dlg, c.reported));
            EXPECT_EQ(Box(form.dlg, c.reported)->selectedText(), Box(form.dlg, c.reported)->text());
            // Both counts are unchanged, so nothing was cleared, unlike the too-close refusal.
            EXPECT_EQ(Box(form.dlg, IDC_SAT1_AZ_COUNT)->text(), "30000");
            EXPECT_EQ(Box(form.dlg, IDC_SAT2_AZ_COUNT)->text(), "34000");
        });
    }
}

TEST(Form, DigitsOnlyBoxesIgnoreTypedSignsAndPoints)
{
    Form form;
    form.Run([&] {
        QLineEdit* box = Box(form.dlg, IDC_SITE_LON_DEG);
        // Clicking the box gives it the focus; selecting everything then makes the typed text
        // replace the initial 0.
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, "-1.5");
        // Of "-1.5" only the digits 1 and 5 are kept.
        EXPECT_EQ(box->text(), "15");
    });
}

TEST(Form, EveryBoxTakesItsLongestValidEntryWhenTyped)
{
    Form form;
    form.Run([&] {
        const std::pair<int, const char*> longest[] = {
            {IDC_SITE_LAT_MIN, "59"}, {IDC_SITE_LON_DEG, "180"},    {IDC_SAT1_AZ_COUNT, "65000"},
            {IDC_SAT2_LON_MIN, "59"}, {IDC_SAT2_AZ_COUNT, "65000"},
        };
        for (const auto& [id, text] : longest) {
            // The longest valid text in each box must arrive whole: three digits for degrees, two
            // for minutes, five for counts.
            TypeInto(form.dlg, id, text);
            EXPECT_EQ(Box(form.dlg, id)->text(), text) << id;
        }
    });
}

TEST(Form, EnterNeverClosesTheFormAndEscapeDoes)
{
    Form form;
    const int result = form.Run([&] {
        MessageCatcher catcher;
        // Enter is pressed in a box, on a radio button and in the last box; each time Calculate
        // runs instead of the form closing.
        for (int id : {IDC_SITE_LAT_DEG, IDC_SITE_NORTH, IDC_SAT2_AZ_COUNT}) {
            form.dlg.GetDlgItem(id)->SetFocus();
            QTest::keyClick(Focused(), Qt::Key_Return);
        }
        // Each Enter ran Calculate, which reported the missing count.
        EXPECT_EQ(catcher.messages.size(), 3u);
        // The OK command is ignored.
        form.dlg.SendMessage(WM_COMMAND, IDOK, 0);
        // The form is still shown after the OK command.
        EXPECT_TRUE(form.dlg.GetSafeHwnd()->isVisible());
        // Escape closes the form without any message, so RunModal ends with IDCANCEL.
        QTest::keyClick(Focused(), Qt::Key_Escape);
        EXPECT_EQ(catcher.messages.size(), 3u);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(About, OpensFromTheSystemMenuAndClosesEachWay)
{
    // The five ways of closing About, each tried on a fresh form.
    enum class Close { OkClick, Enter, Escape, CloseBox, SystemMenuClose };
    for (Close how :
         {Close::OkClick, Close::Enter, Close::Escape, Close::CloseBox, Close::SystemMenuClose}) {
        Form form;
        form.Run([&] {
            bool opened = false;
            // Runs when About opens, checks its caption, template and focus, then closes it in the
            // way under test.
            const ModalWatch watch = WhenNextModal(form.dlg.GetSafeHwnd(), [&](QWidget* window) {
                opened = true;
                EXPECT_EQ(window->windowTitle(), "About Ostraven");
                CDialog* about = CDialog::FromFocus();
                ASSERT_NE(about, nullptr);
                EXPECT_EQ(about->GetTemplateId(), IDD_ABOUT);
                // OK holds the focus when About opens, so Enter and Escape both reach it.
                EXPECT_EQ(Focused(), about->GetDlgItem(IDOK)->GetSafeHwnd());
                switch (how) {
                case Close::OkClick:
                    QTest::mouseClick(about->GetDlgItem(IDOK)->GetSafeHwnd(), Qt::LeftButton);
                    break;
                case Close::Enter:
                    QTest::keyClick(Focused(), Qt::Key_Return);
                    break;
                case Close::Escape:
                    QTest::keyClick(Focused(), Qt::Key_Escape);
                    break;
                case Close::CloseBox:
                    window->close();
                    break;
                case Close::SystemMenuClose:
                    // The menu entry is chosen by its exact text, with the ampersand and the tab
                    // before the accelerator.
                    ChooseFromSystemMenu("&Close\tAlt+F4");
                    break;
                }
            });
            QStringList entries;
            // Chooses About from the form's system menu and fills entries with the menu's texts;
            // About's modal loop runs inside this call.
            ChooseFromSystemMenu("&About Ostraven...", &entries);
            EXPECT_TRUE(opened);
            ASSERT_GE(entries.size(), 2);
            // About is the last entry of the menu.
            EXPECT_EQ(entries.back(), "&About Ostraven...");
            EXPECT_EQ(entries[entries.size() - 2], ""); // the separator
            // The form is usable again.
            EXPECT_EQ(QApplication::activeModalWidget(), form.dlg.GetSafeHwnd());
            EXPECT_TRUE(form.dlg.GetSafeHwnd()->isVisible());
        });
    }
}

TEST(About, AnySystemCommandWhoseLowBitsAreMaskedTo16OpensIt)
{
    Form form;
    form.Run([&] {
        // 16 to 31 are the ids that become 16 when the low four bits are dropped: 25 gives 16,
        // while 15 gives 0 and 32 stays 32, so the two ends are the cases that must not open
        // About.
        for (UINT id : {16u, 17u, 25u, 31u, 32u, 15u}) {
            bool opened = false;
            QTimer probe;
            // Polls every 5 ms for any modal other than the form and rejects it, which ends
            // About's modal loop so SendMessage can return.
            QObject::connect(&probe, &QTimer::timeout, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != form.dlg.GetSafeHwnd()) {
                    opened = true;
                    static_cast<QDialog*>(modal)->reject();
                }
            });
            probe.start(5);
            form.dlg.SendMessage(WM_SYSCOMMAND, id, 0);
            probe.stop();
            // opened must be true only inside 16 to 31.
            EXPECT_EQ(opened, id >= 16 && id <= 31) << id;
        }
    });
}

TEST(Help, F1OpensTheManualAtTheTopicOfEachWindow)
{
    // Installs a manual whose path is install.manual; the opener records each request instead of
    // opening anything and reports success by returning true.
    const ScopedHelpInstall install;
    std::vector<std::pair<std::filesystem::path, std::string>> opened;
    const ScopedHelpOpener opener([&](const HelpTarget& target, unsigned) {
        opened.emplace_back(target.file, target.fragment);
        return true;
    });
    Form form;
    form.Run([&] {
        // F1 in the form itself makes the first request.
        QTest::keyClick(Focused(), Qt::Key_F1);
        // In a message box too: the form's topic.
        MessageCatcher catcher([&](const SeenMessage&) {
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_F1);
        });
        // Enter on a fresh form brings the count message, and F1 is pressed inside it.
        QTest::keyClick(Focused(), Qt::Key_Return);
        EXPECT_EQ(catcher.messages.size(), 1u);
        // F1 inside About, then Escape to close it.
        const ModalWatch about = WhenNextModal(form.dlg.GetSafeHwnd(), [&](QWidget*) {
            QTest::keyClick(Focused(), Qt::Key_F1);
            QTest::keyClick(Focused(), Qt::Key_Escape);
        });
        form.dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUT, 0);
        // The Solution window: the first worked case, then F1 in it.
        for (auto [id, text] :
             {std::pair{IDC_SITE_LAT_DEG, "40"}, std::pair{IDC_SITE_LON_DEG, "90"},
              std::pair{IDC_SAT1_LON_DEG, "101"}, std::pair{IDC_SAT1_AZ_COUNT, "30000"},
              std::pair{IDC_SAT2_LON_DEG, "72"}, std::pair{IDC_SAT2_AZ_COUNT, "34000"}})
            TypeInto(form.dlg, id, text);
        // F1 inside the Solution window, then Escape to close it.
        const ModalWatch solution = WhenNextModal(form.dlg.GetSafeHwnd(), [&](QWidget*) {
            QTest::keyClick(Focused(), Qt::Key_F1);
            QTest::keyClick(Focused(), Qt::Key_Escape);
        });
        QTest::keyClick(Focused(), Qt::Key_Return);
    });
    // Each expected request is the manual with the fragment "topic-" followed by the decimal value
    // of 0x20000 plus the window's template id.
    const auto at = [&](unsigned templateId) {
        return std::pair{install.manual, "topic-" + std::to_string(0x20000u + templateId)};
    };
    // The order is fixed: the form, the message box with the form's topic, About, then Solution.
    EXPECT_EQ(opened,
              (std::vector{at(IDD_CAL_FORM), at(IDD_CAL_FORM), at(IDD_ABOUT), at(IDD_SOLUTION)}));
}

TEST(Application, InitInstanceRunsTheFormAndEndsWhenItCloses)
{
    // There is no owner yet, so the watcher waits for the form itself as the first modal and
    // closes it with Escape.
    const ModalWatch form = WhenNextModal(nullptr, [](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), "Ostraven");
        EXPECT_NE(theApp.m_pMainWnd, nullptr);
        QTest::keyClick(Focused(), Qt::Key_Escape);
    });
    // InitInstance returns false once the form has closed, so the application ends instead of
    // going on.
    EXPECT_FALSE(theApp.InitInstance());
    // The main window pointer is cleared once the form has gone.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
}

TEST(Form, ShiftTabVisitsEveryTabStopBackwards)
{
    Form form;
    form.Run([&] {
        // Starts at Calculate, so the first Shift+Tab goes to the last box.
        form.dlg.GetDlgItem(IDC_CALCULATE)->SetFocus();
        // A pair is entered at its checked button: the first, on a fresh form.
        const int backwards[] = {IDC_SAT2_AZ_COUNT, IDC_SAT2_EAST,     IDC_SAT2_LON_MIN,
                                 IDC_SAT2_LON_DEG,  IDC_SAT1_AZ_COUNT, IDC_SAT1_EAST,
                                 IDC_SAT1_LON_MIN,  IDC_SAT1_LON_DEG,  IDC_SITE_EAST,
                                 IDC_SITE_LON_MIN,  IDC_SITE_LON_DEG,  IDC_SITE_NORTH,
                                 IDC_SITE_LAT_MIN,  IDC_SITE_LAT_DEG,  IDC_CALCULATE};
        // Each Shift+Tab must land on the next control in the list, and the last step wraps back
        // to Calculate.
        for (int id : backwards) {
            QTest::keyClick(Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(Focused(), form.dlg.GetDlgItem(id)->GetSafeHwnd())
                << "expected control " << id;
        }
    });
}

TEST(Form, MinutesAreMultipliedByTheDoubleNearestASixtieth)
{
    // For these the product and the quotient by 60 differ in the last bit.
    struct Row {
        const char* minutes;
        double degrees;
    };
    // For 23 minutes, dividing by 60 and multiplying by the double nearest a sixtieth give doubles
    // that differ in the last bit; the expected values are the product's.
    for (const Row row : {Row{"23", 0.3833333333333333}, Row{"31", 0.5166666666666666},
                          Row{"46", 0.7666666666666666}}) {
        SCOPED_TRACE(row.minutes);
        Form form;
        form.Run([&] {
            for (int id : {IDC_SITE_LAT_MIN, IDC_SITE_LON_MIN, IDC_SAT1_LON_MIN, IDC_SAT2_LON_MIN})
                TypeInto(form.dlg, id, row.minutes);
            // The counts are still 0 and refused; every angle is read first.
            MessageCatcher catcher;
            // The catcher absorbs the count message, so the refusal does not block the test.
            EXPECT_FALSE(form.dlg.UpdateFields(true));
            const AzimuthCalibrationInput input = form.dlg.MakeInput();
            // All four angles must come out as the product's double.
            EXPECT_EQ(input.dSiteLatitude, row.degrees);
            EXPECT_EQ(input.dSiteLongitude, row.degrees);
            EXPECT_EQ(input.dSat1Longitude, row.degrees);
            EXPECT_EQ(input.dSat2Longitude, row.degrees);
            // Proves that each row is a case where division would have given a different double.
            EXPECT_NE(row.degrees, std::stoi(row.minutes) / 60.0);
        });
    }
}

/// The window that the next modal run opens over the form: its frame, and
/// the work area it must stay inside.
struct Placement {
    // frame is the modal's frame, owner the form's frame just before the modal opened, and
    // available the screen's work area.
    QRect frame, owner, available;
};

/// How far apart the centres of two rectangles are, in pixels per axis; a
/// pixel and a half comes from halving odd sizes twice.
double CentreOffset(const QRect& a, const QRect& b)
{
    // The larger of the horizontal and vertical gaps; with QRectF a 31-pixel width puts the centre
    // at x + 15.5.
    const QPointF d = QRectF(a).center() - QRectF(b).center();
    return std::max(std::abs(d.x()), std::abs(d.y()));
}

Placement PlaceNextModal(Form& form, const std::function<void()>& open)
{
    Placement seen;
    // Records the modal's frame and its screen's work area, then closes it with Escape so that
    // open returns.
    const ModalWatch watch = WhenNextModal(form.dlg.GetSafeHwnd(), [&](QWidget* window) {
        seen.frame = window->frameGeometry();
        seen.available = window->screen()->availableGeometry();
        QTest::keyClick(Focused(), Qt::Key_Escape);
    });
    // Taken before open runs, so it is the frame the modal was placed against.
    seen.owner = form.dlg.GetSafeHwnd()->frameGeometry();
    open();
    return seen;
}

void OpenAbout(Form& form)
{
    // Opens About through the system command, the same way the system menu does.
    form.dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUT, 0);
}

TEST(Placement, ModalsOpenCentredOverTheFormAndStayOnTheWorkArea)
{
    Form form;
    form.Run([&] {
        QWidget* window = form.dlg.GetSafeHwnd();
        const QRect area = window->screen()->availableGeometry();

        // Centres the form on the work area first, so About fits without being pushed and the
        // offset check measures only the centring.
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
        const Placement centred = PlaceNextModal(form, [&] { OpenAbout(form); });
        // 2.0 leaves room for the pixel and a half that halving odd sizes brings.
        EXPECT_LE(CentreOffset(centred.frame, centred.owner), 2.0);

        // Against the bottom-right corner, the About window (wider than the
        // form) is pushed back inside.
        window->move(area.right() - window->width() / 4, area.bottom() - window->height() / 4);
        const Placement clamped = PlaceNextModal(form, [&] { OpenAbout(form); });
        EXPECT_TRUE(clamped.available.contains(clamped.frame))
            << "frame " << clamped.frame.x() << "," << clamped.frame.y() << " "
            << clamped.frame.width() << "x" << clamped.frame.height() << " area "
            << clamped.available.width() << "x" << clamped.available.height();

        // Minimised, the form is no reference: the work area's centre is.
        form.dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // The minimised state must hold before the modal is opened.
        ASSERT_TRUE(form.dlg.IsIconic());
        const Placement onArea = PlaceNextModal(form, [&] { OpenAbout(form); });
        EXPECT_LE(CentreOffset(onArea.frame, onArea.available), 2.0);
        // Restores the form before its modal loop ends.
        form.dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    });
}

TEST(SolutionWindow, HasItsOwnSystemMenuWithoutMinimize)
{
    Form form;
    form.Run([&] {
        for (auto [id, text] :
             {std::pair{IDC_SITE_LAT_DEG, "40"}, std::pair{IDC_SITE_LON_DEG, "90"},
              std::pair{IDC_SAT1_LON_DEG, "101"}, std::pair{IDC_SAT1_AZ_COUNT, "30000"},
              std::pair{IDC_SAT2_LON_DEG, "72"}, std::pair{IDC_SAT2_AZ_COUNT, "34000"}})
            TypeInto(form.dlg, id, text);
        QStringList entries;
        bool closedByMenu = false;
        const ModalWatch watch = WhenNextModal(form.dlg.GetSafeHwnd(), [&](QWidget* solution) {
            // Chooses Close from the Solution window's own system menu and records its entries.
            ChooseFromSystemMenu("&Close\tAlt+F4", &entries);
            // Invisible right after the menu choice means that Close did close the Solution
            // window.
            closedByMenu = !solution->isVisible();
        });
        QTest::keyClick(Focused(), Qt::Key_Return);
        // Only Restore, Move, a separator and Close; there is no Minimize entry.
        EXPECT_EQ(entries, (QStringList{"&Restore", "&Move", "", "&Close\tAlt+F4"}));
        EXPECT_TRUE(closedByMenu);
    });
}

TEST(MinimisedForm, DrawsItsIconCentredOnAnErasedBackground)
{
    Form form;
    form.Run(
        [&] {
            QWidget* window = form.dlg.GetSafeHwnd();
            // The test works on the minimised form.
            form.dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
            ASSERT_TRUE(form.dlg.IsIconic());
            // Only what the form paints itself, on a colour no window has: no
            // background from the toolkit and no children, since a minimised
            // window shows no controls.
            QImage painted(window->size(), QImage::Format_RGB32);
            painted.fill(Qt::magenta);
            window->render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());

            // The icon's expected origin, from IconOffset and the system icon size on each axis.
            const int x = IconOffset(window->width(), GetSystemMetrics(SM_CXICON));
            const int y = IconOffset(window->height(), GetSystemMetrics(SM_CYICON));
            QImage expected(window->size(), QImage::Format_RGB32);
            // The expected image has the palette's window colour everywhere, with the form's icon
            // drawn as a 32 by 32 pixmap at that origin.
            expected.fill(window->palette().window().color());
            QPainter(&expected).drawPixmap(x, y, form.dlg.m_hIcon->pixmap(32, 32));
            // Nothing of the form's controls, only the icon on the background.
            ASSERT_EQ(painted.size(), expected.size());
            const QImage a = painted.convertToFormat(QImage::Format_RGB32);
            const QImage b = expected.convertToFormat(QImage::Format_RGB32);
            // Every differing pixel is counted, so a failure shows how much differs.
            int differing = 0;
            for (int py = 0; py < a.height(); ++py)
                for (int px = 0; px < a.width(); ++px)
                    differing += a.pixel(px, py) != b.pixel(px, py);
            EXPECT_EQ(differing, 0)
                << "pixels unlike the icon on the background; first row/col check at " << x << ","
                << y << " painted " << std::hex << a.pixel(x + 16, y + 16) << " expected "
                << b.pixel(x + 16, y + 16) << " corner " << a.pixel(1, 1) << " vs "
                << b.pixel(1, 1);

            // The drag icon is the same icon.
            EXPECT_EQ(reinterpret_cast<HICON>(form.dlg.SendMessage(WM_QUERYDRAGICON, 0, 0)),
                      form.dlg.m_hIcon);
            // Restored so the form ends the run in its normal state.
            form.dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
            EXPECT_FALSE(form.dlg.IsIconic());
        });
}

TEST(MinimisedForm, IconIsCentredWithTruncatingArithmetic)
{
    // 36 against 32 gives (36 - 32) / 2 = 2. The two narrower windows pin the rounding: 2 pixels
    // short gives 0 and 3 short gives -1.
    EXPECT_EQ(IconOffset(36, 32), 2);
    EXPECT_EQ(IconOffset(30, 32), 0);
    EXPECT_EQ(IconOffset(29, 32), -1);
}

} // namespace
