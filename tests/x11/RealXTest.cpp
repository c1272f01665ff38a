// The program on a real X server, bare and under a window manager, driven
// from a thread of its own with key and button events that go through the
// server as a keyboard's and a mouse's do. The offscreen tests cannot show
// what a server adds: the keyboard focus it gives, the context-menu event
// that the Menu key and a right-click raise, the window manager's own keys,
// close requests from other programs, and the desktop's opener. The state is
// read back from the program's own objects on its own thread.
//
// Run through run-under-x.sh, which starts the server (and openbox when
// OSTRAVEN_TEST_WM=openbox) and installs this test as <prefix>/bin/ostraven,
// so that the manual it looks for is the test's own.
#include "app/AzimuthCalApp.h"
#include "engine/Sun.h"
#include "platform/ResourceIds.h"
#include "platform/Resources.h"
#include "support/ChildProcess.h"
#include "ui/desktop/AzimuthCalDlg.h"
#include "ui/desktop/PointingDlg.h"
#include "ui/model/ResourceIds.h"
#include "x11/XDriver.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using xdriver::kAlt;
using xdriver::kShift;

const bool kManaged = qEnvironmentVariable("OSTRAVEN_TEST_WM") == QLatin1String("openbox");

constexpr int kHelpTopicBase = 0x20000;
// The result a window gets when the test had to close it itself.
constexpr int kForced = -99;
// A window that does not answer the driver for this long is frozen.
constexpr auto kFrozen = 20s;

// A program the test starts writes where the test writes.
const ChildProcess::Options kForwarded{.stdoutFd = STDOUT_FILENO, .stderrFd = STDERR_FILENO};

/// An X window id as wmctrl takes it.
std::string WindowIdText(xdriver::Window window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

// ---------------------------------------------------------------------------
// Reaching the program's own thread from the driver's.

/// Runs `f` on the program's thread, inside whatever loop runs there now,
/// and returns its result. A program that does not answer is frozen: that
/// ends the test at once, with a message.
template <typename F> auto OnGui(F&& f) -> decltype(f())
{
    using R = decltype(f());
    auto promise = std::make_shared<std::promise<R>>();
    auto future = promise->get_future();
    QMetaObject::invokeMethod(
        qApp,
        [promise, &f] {
            if constexpr (std::is_void_v<R>) {
                f();
                promise->set_value();
            } else {
                promise->set_value(f());
            }
        },
        Qt::QueuedConnection);
    if (future.wait_for(kFrozen) != std::future_status::ready) {
        std::fprintf(stderr,
                     "FAILED: the program did not answer for %lld s: its windows are frozen\n",
                     static_cast<long long>(std::chrono::seconds(kFrozen).count()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    return future.get();
}

/// Polls `condition` on the program's thread until it holds.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!OnGui(condition)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

/// Polls `condition` on the driver's own thread until it holds.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

/// Lets the program take in everything sent so far, when there is no
/// sign to wait for.
void Settle(xdriver::XDriver& x, std::chrono::milliseconds time = 1000ms)
{
    x.Sync();
    std::this_thread::sleep_for(time);
    OnGui([] {});
}

// ---------------------------------------------------------------------------
// What the operator sees, read on the program's thread.

int FocusedId()
{
    CDialog* dialog = CDialog::FromFocus();
    if (dialog == nullptr)
        return 0;
    for (const auto& control : dialog->GetControls()) {
        if (control->GetSafeHwnd() == QApplication::focusWidget())
            return control->GetDlgCtrlID();
    }
    return -1;
}

struct Seen {
    bool any = false;     // a modal window is up
    bool message = false; // it is a message box
    std::string title, text;
    int focusId = 0;
    xdriver::Window window = 0;
    bool qtActive = false; // Qt gives it the keyboard
    int messageBoxes = 0;  // message boxes up
    bool formVisible = false;

    std::string Describe() const
    {
        std::ostringstream out;
        out << (any ? (message ? "message box \"" + title + "\": \"" + text + "\""
                               : "window \"" + title + "\"")
                    : std::string("nothing modal"))
            << ", focus " << focusId << (qtActive ? ", active" : ", not active") << ", "
            << messageBoxes << " message boxes, form " << (formVisible ? "shown" : "closed");
        return out.str();
    }
};

/// The innermost modal window, on the program's thread.
Seen TopNow(CDialog& form)
{
    Seen seen;
    seen.formVisible = form.GetSafeHwnd() && form.GetSafeHwnd()->isVisible();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(w) && w->isVisible())
            ++seen.messageBoxes;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible())
        return seen;
    seen.any = true;
    seen.title = modal->windowTitle().toStdString();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        seen.message = true;
        seen.text = box->text().toStdString();
    }
    seen.focusId = FocusedId();
    seen.window = modal->winId();
    seen.qtActive =
        modal->windowHandle() && QGuiApplication::focusWindow() == modal->windowHandle();
    return seen;
}

enum class Popup { None, WindowMenu, EditMenu, Other };

const char* Name(Popup p)
{
    switch (p) {
    case Popup::None:
        return "no menu";
    case Popup::WindowMenu:
        return "the window menu";
    case Popup::EditMenu:
        return "the box's edit menu";
    case Popup::Other:
        break;
    }
    return "another menu";
}

/// Which of the program's menus is open, on the program's thread.
Popup PopupNow()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible())
        return Popup::None;
    for (QAction* a : menu->actions()) {
        if (a->text().startsWith(QLatin1String("&Close")))
            return Popup::WindowMenu;
        if (a->text().startsWith(QLatin1String("&Copy")))
            return Popup::EditMenu;
    }
    return Popup::Other;
}

QStringList PopupEntriesNow()
{
    QStringList entries;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions())
            entries << a->text();
    }
    return entries;
}

std::string BoxText(CDialog& dialog, int id)
{
    return static_cast<QLineEdit*>(dialog.GetDlgItem(id)->GetSafeHwnd())->text().toStdString();
}

/// Closes menus and modal windows the driver left open, innermost first.
void CloseEverythingNow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    for (int i = 0; i < 20; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(kForced);
        else
            modal->hide();
    }
}

// ---------------------------------------------------------------------------
// The driver's side.

struct Script {
    CAzimuthCalDlg& form;
    xdriver::XDriver x;

    Seen Top()
    {
        return OnGui([this] { return TopNow(form); });
    }
    Popup Menu()
    {
        return OnGui([] { return PopupNow(); });
    }

    /// Waits until the window with this title is the innermost modal one and
    /// has the keyboard, in Qt and on the server alike, and for the window
    /// manager too where one runs (its keys act on the window it calls
    /// active): keys typed now reach it.
    std::optional<Seen> WaitTop(const std::string& title, std::chrono::milliseconds limit = 5000ms)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        Seen seen;
        for (;;) {
            seen = Top();
            if (seen.any && seen.title == title && seen.qtActive &&
                x.FocusedWindow() == seen.window && (!kManaged || x.ActiveWindow() == seen.window))
                return seen;
            if (std::chrono::steady_clock::now() > end)
                break;
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "\"" << title
                      << "\" never had the keyboard; last seen: " << seen.Describe()
                      << (seen.any && x.FocusedWindow() != seen.window
                              ? " (the server's focus is elsewhere)"
                              : "")
                      << (seen.any && kManaged && x.ActiveWindow() != seen.window
                              ? " (the window manager calls another window active)"
                              : "");
        return std::nullopt;
    }
    std::optional<Seen> WaitForm() { return WaitTop("Ostraven"); }

    bool WaitMenu(Popup want)
    {
        if (WaitUntil([want] { return PopupNow() == want; }, 3000ms))
            return true;
        ADD_FAILURE() << "expected " << Name(want) << ", got " << Name(Menu());
        return false;
    }

    /// The root position of a point of a control (0: the form itself).
    std::pair<int, int> Where(int id, std::optional<QPoint> at = std::nullopt)
    {
        return OnGui([&] {
            QWidget* w = id ? form.GetDlgItem(id)->GetSafeHwnd() : form.GetSafeHwnd();
            const QPoint p = w->mapToGlobal(at.value_or(w->rect().center()));
            return std::pair{p.x(), p.y()};
        });
    }
    void RightClick(int id, std::optional<QPoint> at = std::nullopt)
    {
        const auto [rx, ry] = Where(id, at);
        x.Click(rx, ry, 3);
    }
    /// A point of the form's own background, clear of every control.
    void RightClickBackground() { RightClick(0, QPoint(3, 3)); }

    /// Puts the focus on a control as the program does, without a click
    /// that would press a button.
    void FocusOn(int id)
    {
        OnGui([&] { form.GetDlgItem(id)->SetFocus(); });
        ASSERT_TRUE(WaitUntil([&] { return FocusedId() == id; })) << id;
    }

    std::string Caption()
    {
        return OnGui([] { return theApp.m_pszAppName; });
    }
    xdriver::Window FormWindow()
    {
        return OnGui([this] { return static_cast<xdriver::Window>(form.GetSafeHwnd()->winId()); });
    }
    bool FormClosed()
    {
        return WaitUntil(
            [this] { return !form.GetSafeHwnd() || !form.GetSafeHwnd()->isVisible(); });
    }
};

/// Runs a fresh form modally on this thread while `drive` works it from a
/// thread of its own. Whatever the script leaves open is closed after it,
/// with kForced as its result. Returns the form's result.
int RunForm(const std::function<void(Script&)>& drive)
{
    CAzimuthCalDlg dlg;
    theApp.m_pMainWnd = &dlg;
    std::atomic<bool> done{false};
    std::thread driver;
    QTimer::singleShot(0, [&] {
        driver = std::thread([&] {
            {
                Script s{dlg, {}};
                if (s.x.Ok())
                    drive(s);
                else
                    ADD_FAILURE() << "cannot open the X display \""
                                  << qgetenv("DISPLAY").toStdString() << "\" with XTest";
            }
            OnGui(CloseEverythingNow);
            done = true;
        });
    });
    const int result = dlg.DoModal();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    driver.join();
    theApp.m_pMainWnd = nullptr;
    return result;
}

/// The first worked case, typed into a fresh form: 40 N, 90 W; satellite 1
/// at 101 W read 30000; satellite 2 at 72 W read 34000. With sat1West
/// false, satellite 1's East button stays, the operator's commonest slip.
void TypeFirstWorkedCase(Script& s, bool sat1West = true)
{
    auto& x = s.x;
    x.Type("40");
    x.Key("Tab");
    x.Type("0");
    x.Key("Tab"); // North stays
    x.Key("Tab");
    x.Type("90");
    x.Key("Tab");
    x.Type("0");
    x.Key("Tab");
    x.Key("Down"); // West
    x.Key("Tab");
    x.Type("101");
    x.Key("Tab");
    x.Type("0");
    x.Key("Tab");
    if (sat1West)
        x.Key("Down");
    x.Key("Tab");
    x.Type("30000");
    x.Key("Tab");
    x.Type("72");
    x.Key("Tab");
    x.Type("0");
    x.Key("Tab");
    x.Key("Down");
    x.Key("Tab");
    x.Type("34000");
}

enum class Modal { Solution, About, Message, Pointing };

std::string TitleOf(Modal m, Script& s)
{
    switch (m) {
    case Modal::Solution:
        return "Solution";
    case Modal::About:
        return "About Ostraven";
    case Modal::Pointing:
        return "Pointing and check";
    case Modal::Message:
        break;
    }
    return s.Caption();
}

/// Opens a modal window over a fresh form as an operator does: the worked
/// case and Enter; the window menu's About entry; Enter on the empty form,
/// whose satellite 1 count is refused; the window menu's Pointing entry.
std::optional<Seen> Open(Script& s, Modal m)
{
    if (!s.WaitForm())
        return std::nullopt;
    switch (m) {
    case Modal::Solution:
        TypeFirstWorkedCase(s);
        s.x.Key("Return");
        break;
    case Modal::About:
        s.RightClickBackground();
        if (!s.WaitMenu(Popup::WindowMenu))
            return std::nullopt;
        s.x.Key("a");
        break;
    case Modal::Message:
        s.x.Key("Return");
        break;
    case Modal::Pointing:
        s.RightClickBackground();
        if (!s.WaitMenu(Popup::WindowMenu))
            return std::nullopt;
        s.x.Key("p");
        break;
    }
    return s.WaitTop(TitleOf(m, s));
}

/// Asks a window to close from outside: wmctrl under a window manager (it
/// asks the manager, which sends WM_DELETE_WINDOW), the message itself
/// without one.
void CloseFromOutside(Script& s, xdriver::Window window)
{
    if (kManaged) {
        const ChildRun wmctrl = RunChild({"wmctrl", "-i", "-c", WindowIdText(window)});
        EXPECT_EQ(wmctrl.status, 0) << "wmctrl: " << wmctrl.err;
    } else {
        s.x.RequestClose(window);
    }
}

// ---------------------------------------------------------------------------

TEST(RealX, TheFirstWorkedCaseTypedGivesItsResults)
{
    const int result = RunForm([](Script& s) {
        const auto form = s.WaitForm();
        ASSERT_TRUE(form);
        // The form took the keyboard itself, with or without a manager.
        EXPECT_EQ(form->focusId, IDC_SITE_LAT_DEG);
        TypeFirstWorkedCase(s);
        s.x.Key("Return");
        const auto solution = s.WaitTop("Solution");
        ASSERT_TRUE(solution);
        EXPECT_EQ(solution->focusId, IDCANCEL);
        const auto texts = OnGui([] {
            CDialog* dlg = CDialog::FromFocus();
            return std::vector<std::string>{BoxText(*dlg, IDC_AZ_SCALE_FACTOR),
                                            BoxText(*dlg, IDC_AZ_OFFSET),
                                            BoxText(*dlg, IDC_AZ_CONSTANT)};
        });
        EXPECT_EQ(texts, (std::vector<std::string>{"   1230", "  31519", "   7047"}));

        s.x.Key("Return");
        const auto back = s.WaitForm();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->focusId, IDC_SITE_LAT_DEG);
        // Every key reached its box: the operator's texts stand as typed.
        const auto typed = OnGui([&] {
            std::vector<std::string> t;
            for (int id : {IDC_SITE_LAT_DEG, IDC_SITE_LON_DEG, IDC_SAT1_LON_DEG, IDC_SAT1_AZ_COUNT,
                           IDC_SAT2_LON_DEG, IDC_SAT2_AZ_COUNT})
                t.push_back(BoxText(s.form, id));
            for (int id : {IDC_SITE_WEST, IDC_SAT1_WEST, IDC_SAT2_WEST})
                t.push_back(
                    static_cast<QRadioButton*>(s.form.GetDlgItem(id)->GetSafeHwnd())->isChecked()
                        ? "W"
                        : "E");
            return t;
        });
        EXPECT_EQ(typed, (std::vector<std::string>{"40", "90", "101", "30000", "72", "34000", "W",
                                                   "W", "W"}));
        s.x.Key("Escape");
        EXPECT_TRUE(s.FormClosed());
    });
    EXPECT_EQ(result, IDCANCEL);
}

// Satellite 1 East by mistake lies below the horizon: one message under the
// program's caption, then the focus in its longitude degrees, selected, and
// no Solution window.
TEST(RealX, ASatelliteBelowTheHorizonIsRefusedWithTheFocusInItsLongitude)
{
    const int result = RunForm([](Script& s) {
        ASSERT_TRUE(s.WaitForm());
        TypeFirstWorkedCase(s, false);
        s.x.Key("Return");
        const auto message = s.WaitTop(s.Caption());
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->message) << message->Describe();
        EXPECT_EQ(message->text, "Satellite 1 is below the horizon at this site. Check its "
                                 "longitude and its East/West choice.");
        EXPECT_EQ(message->messageBoxes, 1);
        s.x.Key("Return");
        const auto back = s.WaitForm();
        ASSERT_TRUE(back) << s.Top().Describe();
        EXPECT_EQ(back->focusId, IDC_SAT1_LON_DEG);
        EXPECT_EQ(back->messageBoxes, 0);
        const auto selected = OnGui([&] {
            auto* box = static_cast<QLineEdit*>(s.form.GetDlgItem(IDC_SAT1_LON_DEG)->GetSafeHwnd());
            return box->selectedText().toStdString();
        });
        EXPECT_EQ(selected, "101");
        s.x.Key("Escape");
        EXPECT_TRUE(s.FormClosed());
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(RealX, TabAndShiftTabVisitTheTabStopsInOrder)
{
    const std::vector<int> stops = {
        IDC_SITE_LAT_DEG, IDC_SITE_LAT_MIN, IDC_SITE_NORTH,   IDC_SITE_LON_DEG,  IDC_SITE_LON_MIN,
        IDC_SITE_EAST,    IDC_SAT1_LON_DEG, IDC_SAT1_LON_MIN, IDC_SAT1_EAST,     IDC_SAT1_AZ_COUNT,
        IDC_SAT2_LON_DEG, IDC_SAT2_LON_MIN, IDC_SAT2_EAST,    IDC_SAT2_AZ_COUNT, IDC_CALCULATE};
    RunForm([&](Script& s) {
        ASSERT_TRUE(s.WaitForm());
        const auto walk = [&](bool forward) {
            std::vector<int> want, got;
            const int n = static_cast<int>(stops.size());
            for (int i = 1; i <= n; ++i) {
                want.push_back(stops[static_cast<std::size_t>(((forward ? i : -i) % n + n) % n)]);
                const int expected = want.back();
                s.x.Key("Tab", forward ? 0u : kShift);
                WaitUntil([expected] { return FocusedId() == expected; }, 2000ms);
                got.push_back(OnGui(FocusedId));
                // A box reached from the keyboard has its whole text selected.
                if (got.back() == expected && expected != IDC_CALCULATE) {
                    const bool selected = OnGui([&] {
                        auto* box =
                            qobject_cast<QLineEdit*>(s.form.GetDlgItem(expected)->GetSafeHwnd());
                        return box == nullptr || box->selectedText() == box->text();
                    });
                    EXPECT_TRUE(selected) << expected;
                }
            }
            EXPECT_EQ(got, want) << (forward ? "Tab" : "Shift+Tab");
        };
        walk(true);
        walk(false);
    });
}

enum class Trigger { MenuKey, ShiftF10, RightClick };

struct MenuCase {
    const char* name;
    Trigger trigger;
    int where; // the focused control, or the one clicked; 0 for the background
    Popup expected;
};

TEST(RealX, MenuKeyShiftF10AndRightClickOpenTheMenuOfTheSpot)
{
    // In a box, its own edit menu, the same for the keys as for a click;
    // anywhere else the window menu. The keys go by the focus, never by
    // the pointer: it is left over the other kind of spot.
    const MenuCase cases[] = {
        {"Menu key in a box", Trigger::MenuKey, IDC_SITE_LON_DEG, Popup::EditMenu},
        {"Shift+F10 in a box", Trigger::ShiftF10, IDC_SAT1_AZ_COUNT, Popup::EditMenu},
        {"right-click in a box", Trigger::RightClick, IDC_SITE_LAT_MIN, Popup::EditMenu},
        {"Menu key on a radio button", Trigger::MenuKey, IDC_SITE_NORTH, Popup::WindowMenu},
        {"Shift+F10 on Calculate", Trigger::ShiftF10, IDC_CALCULATE, Popup::WindowMenu},
        {"right-click on the background", Trigger::RightClick, 0, Popup::WindowMenu},
    };
    RunForm([&](Script& s) {
        for (const MenuCase& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(s.WaitForm());
            if (c.trigger != Trigger::RightClick) {
                const bool inBox = c.expected == Popup::EditMenu;
                const auto [px, py] = inBox ? s.Where(0, QPoint(3, 3)) : s.Where(IDC_SITE_LAT_DEG);
                s.x.MoveTo(px, py);
            }
            switch (c.trigger) {
            case Trigger::MenuKey:
                s.FocusOn(c.where);
                s.x.Key("Menu");
                break;
            case Trigger::ShiftF10:
                s.FocusOn(c.where);
                s.x.Key("F10", kShift);
                break;
            case Trigger::RightClick:
                if (c.where)
                    s.RightClick(c.where);
                else
                    s.RightClickBackground();
                break;
            }
            WaitUntil([] { return PopupNow() != Popup::None; }, 3000ms);
            const Popup seen = s.Menu();
            EXPECT_EQ(seen, c.expected)
                << "opened " << Name(seen) << ", wanted " << Name(c.expected);
            if (seen != Popup::None) {
                s.x.Key("Escape");
                EXPECT_TRUE(WaitUntil([] { return PopupNow() == Popup::None; }))
                    << "Escape left the menu open";
            }
            const auto back = s.WaitForm();
            ASSERT_TRUE(back);
            if (c.trigger != Trigger::RightClick) {
                EXPECT_EQ(back->focusId, c.where) << "the focus did not come back";
            }
        }
    });
}

TEST(RealX, AltSpaceOpensAWindowMenu)
{
    RunForm([](Script& s) {
        ASSERT_TRUE(s.WaitForm());
        s.x.Key("space", kAlt);
        if (kManaged) {
            // The manager takes Alt+Space for its own window menu, which
            // holds the keyboard; the program's does not open. The probe
            // grabs the keyboard when nobody holds it, so it waits until the
            // manager has had time to take it first.
            Settle(s.x, 500ms);
            EXPECT_TRUE(Eventually([&] { return s.x.KeyboardGrabbed(); }, 3000ms))
                << "no menu holds the keyboard after Alt+Space";
            EXPECT_EQ(s.Menu(), Popup::None);
            s.x.Key("Escape");
            EXPECT_TRUE(Eventually([&] { return !s.x.KeyboardGrabbed(); }))
                << "the manager's menu stayed open";
        } else {
            ASSERT_TRUE(s.WaitMenu(Popup::WindowMenu));
            const QStringList entries = OnGui(PopupEntriesNow);
            ASSERT_FALSE(entries.isEmpty());
            EXPECT_EQ(entries.back().toStdString(), "&About Ostraven...");
            s.x.Key("Escape");
            EXPECT_TRUE(WaitUntil([] { return PopupNow() == Popup::None; }));
        }
        const auto back = s.WaitForm();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->focusId, IDC_SITE_LAT_DEG);
        // The keyboard works again.
        s.x.Type("7");
        EXPECT_TRUE(WaitUntil([&] { return BoxText(s.form, IDC_SITE_LAT_DEG) == "7"; }));
    });
}

TEST(RealX, ThePointingWindowOpensFromTheWindowMenu)
{
    // The Sun section's clock: 13:00 at UTC-05:00 on 2026-06-21.
    CPointingDlg::SetClock([] { return DaysFromCivil(2026, 6, 21) * 86400 + 18 * 3600; },
                           [](std::int64_t) { return -5 * 3600; });
    RunForm([](Script& s) {
        ASSERT_TRUE(s.WaitForm());
        TypeFirstWorkedCase(s);
        s.RightClickBackground();
        ASSERT_TRUE(s.WaitMenu(Popup::WindowMenu));
        s.x.Key("p"); // "&Pointing and check..."
        const auto pointing = s.WaitTop("Pointing and check");
        ASSERT_TRUE(pointing);
        EXPECT_EQ(pointing->focusId, IDC_PT_HEIGHT);
        const auto shown = [](int id) {
            return OnGui([id] {
                CDialog* w = CDialog::FromFocus();
                return w ? w->GetDlgItem(id)->GetWindowText() : std::string();
            });
        };
        EXPECT_EQ(shown(PointingValueId(0, kPtTrueAzimuth)), "196.84\xC2\xB0");
        EXPECT_EQ(shown(PointingValueId(1, kPtElevation)), "40.15\xC2\xB0");
        EXPECT_EQ(shown(IDC_PT_SUN_AZIMUTH), "178.49\xC2\xB0");
        EXPECT_EQ(shown(SunTimesId(0)),
                  "13:23:16 (18:23:16 UTC), Sun 72.83\xC2\xB0 high\nshadow toward 16.84\xC2\xB0");
        // Satellite 3 at 87 W, typed, then Enter: the default button's Calculate.
        s.x.Key("Tab");
        s.x.Type("87");
        s.x.Key("Tab");
        s.x.Key("Tab");
        s.x.Key("Down"); // West
        s.x.Key("Return");
        EXPECT_TRUE(Eventually([&] { return shown(IDC_PT_PREDICTED) == "31934"; }))
            << shown(IDC_PT_PREDICTED);
        EXPECT_EQ(shown(SunTimesId(2)),
                  "12:56:04 (17:56:04 UTC), Sun 73.39\xC2\xB0 high\nshadow toward 355.34\xC2\xB0");
        s.x.Key("Escape");
        const auto back = s.WaitForm();
        ASSERT_TRUE(back);
    });
    CPointingDlg::SetClock({}, {});
}

// ---------------------------------------------------------------------------
// Help through the desktop's opener.

struct OpenerRun {
    std::vector<std::string> args;
};

/// The runs a recording stand-in logged: "run N" and then its N arguments,
/// one a line.
std::vector<OpenerRun> ReadRuns(const fs::path& log)
{
    std::vector<OpenerRun> runs;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() <= 4 || line.rfind("run ", 0) != 0)
            continue;
        OpenerRun run;
        const auto n = static_cast<std::size_t>(std::stoi(line.substr(4)));
        while (run.args.size() < n && std::getline(in, line))
            run.args.push_back(line);
        // A run still being written counts once it is whole.
        if (run.args.size() == n)
            runs.push_back(run);
    }
    return runs;
}

bool WaitForRuns(const fs::path& log, std::size_t n)
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (ReadRuns(log).size() < n) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

/// The test's own prefix (the wrapper's), a manual in it or not, and a
/// stand-in for xdg-open first on PATH that records how it was run. With a
/// gate, each run waits until the test opens the gate.
class HelpSetup {
  public:
    HelpSetup(bool withManual, bool gated)
    {
        prefix = qEnvironmentVariable("OSTRAVEN_TEST_PREFIX").toStdString();
        if (prefix.empty())
            return;
        manual = prefix / "share/ostraven/help/index.html";
        std::error_code ignored;
        fs::remove(manual, ignored);
        if (withManual) {
            fs::create_directories(manual.parent_path());
            std::ofstream(manual) << "<!doctype html><title>Ostraven</title>\n";
        }
        const fs::path bin = prefix / "opener";
        fs::create_directories(bin);
        log = prefix / "opener.log";
        gate = prefix / "opener.gate";
        fs::remove(log, ignored);
        fs::remove(gate, ignored);
        const fs::path opener = bin / "xdg-open";
        std::ofstream(opener)
            << "#!/bin/sh\n"
               "# Records how it was run, one argument a line, in one write; then\n"
               "# waits at the gate if there is one.\n"
               "record=\"run $#\"\n"
               "for a in \"$@\"; do record=\"$record\n$a\"; done\n"
               "printf '%s\\n' \"$record\" >>\"$OSTRAVEN_TEST_OPENER_LOG\"\n"
               "if [ -n \"$OSTRAVEN_TEST_OPENER_GATE\" ]; then\n"
               "  i=0\n"
               "  while [ ! -e \"$OSTRAVEN_TEST_OPENER_GATE\" ] && [ $i -lt 300 ]; do\n"
               "    sleep 0.1; i=$((i + 1))\n"
               "  done\n"
               "fi\n"
               "echo exit >>\"$OSTRAVEN_TEST_OPENER_LOG\"\n";
        fs::permissions(opener, fs::perms::owner_all);
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(bin.string()) + ':' + m_oldPath);
        qputenv("OSTRAVEN_TEST_OPENER_LOG", QByteArray::fromStdString(log.string()));
        if (gated)
            qputenv("OSTRAVEN_TEST_OPENER_GATE", QByteArray::fromStdString(gate.string()));
        else
            qunsetenv("OSTRAVEN_TEST_OPENER_GATE");
    }
    ~HelpSetup()
    {
        if (prefix.empty())
            return;
        OpenGate();
        qputenv("PATH", m_oldPath);
        std::error_code ignored;
        fs::remove(manual, ignored);
    }
    HelpSetup(const HelpSetup&) = delete;
    HelpSetup& operator=(const HelpSetup&) = delete;

    bool Ok() const { return !prefix.empty(); }
    void OpenGate() const { std::ofstream(gate) << ""; }

    std::vector<OpenerRun> Runs() const { return ReadRuns(log); }
    int Exits() const
    {
        std::ifstream in(log);
        std::string line;
        int exits = 0;
        while (std::getline(in, line))
            exits += line == "exit";
        return exits;
    }
    bool WaitRuns(std::size_t n) const
    {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (Runs().size() < n) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    /// Empty when `arg` opens the manual at the topic, else what is wrong.
    std::string CheckTarget(const std::string& arg, int topic) const
    {
        const std::string fragment = "#topic-" + std::to_string(topic);
        if (arg.size() <= fragment.size() ||
            arg.compare(arg.size() - fragment.size(), fragment.size(), fragment))
            return "does not end with " + fragment;
        std::string file = arg.substr(0, arg.size() - fragment.size());
        if (file.rfind("file://", 0) == 0)
            file = QUrl(QString::fromStdString(file)).toLocalFile().toStdString();
        std::error_code error;
        if (!fs::equivalent(file, manual, error))
            return "is not the manual " + manual.string();
        return {};
    }

    fs::path prefix, manual, log, gate;

  private:
    QByteArray m_oldPath;
};

struct HelpCase {
    const char* name;
    std::optional<Modal> window; // none: the form itself
    int templateId;
};

TEST(RealX, F1OpensTheManualAtTheTopicOfEachWindow)
{
    const HelpCase cases[] = {
        {"the form", std::nullopt, IDD_CAL_FORM},
        {"a message box", Modal::Message, IDD_CAL_FORM},
        {"the Solution window", Modal::Solution, IDD_SOLUTION},
        {"the About window", Modal::About, IDD_ABOUT},
        {"the Pointing window", Modal::Pointing, IDD_POINTING},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        HelpSetup help(true, false);
        ASSERT_TRUE(help.Ok()) << "run this test through run-under-x.sh --install-as";
        RunForm([&](Script& s) {
            std::string title = "Ostraven";
            if (c.window) {
                const auto up = Open(s, *c.window);
                ASSERT_TRUE(up);
                title = up->title;
            } else {
                ASSERT_TRUE(s.WaitForm());
            }
            s.x.Key("F1");
            ASSERT_TRUE(help.WaitRuns(1)) << "F1 started no opener";
            const auto runs = help.Runs();
            ASSERT_EQ(runs[0].args.size(), 1u);
            EXPECT_EQ(help.CheckTarget(runs[0].args[0], kHelpTopicBase + c.templateId), "")
                << runs[0].args[0];
            // The opener succeeded: no complaint, the window keeps the keyboard.
            Settle(s.x, 500ms);
            const auto after = s.WaitTop(title);
            ASSERT_TRUE(after);
            EXPECT_EQ(after->messageBoxes, c.window == Modal::Message ? 1 : 0);
            EXPECT_EQ(help.Runs().size(), 1u);
        });
    }
}

/// The built manual in the test's prefix, opened by Debian's own xdg-open
/// on its generic path (no desktop it knows, as under openbox alone), which
/// hands the file to the HTML handler without the address's #fragment. The
/// handler is a stand-in browser, the only one the test's XDG folders
/// offer, that records what it is given.
class GenericOpenerSetup {
  public:
    GenericOpenerSetup()
    {
        const fs::path prefix = qEnvironmentVariable("OSTRAVEN_TEST_PREFIX").toStdString();
        if (prefix.empty())
            return;
        help = prefix / "share/ostraven/help";
        fs::create_directories(help.parent_path());
        fs::copy(OSTRAVEN_HELP_DIR, help, fs::copy_options::recursive);
        const fs::path xdg = prefix / "xdg";
        fs::create_directories(xdg / "data/applications");
        fs::create_directories(xdg / "config");
        log = prefix / "browser.log";
        std::error_code ignored;
        fs::remove(log, ignored);
        const fs::path browser = prefix / "browser";
        std::ofstream(browser) << "#!/bin/sh\n"
                                  "record=\"run $#\"\n"
                                  "for a in \"$@\"; do record=\"$record\n$a\"; done\n"
                                  "printf '%s\\n' \"$record\" >>'"
                               << log.string() << "'\n";
        fs::permissions(browser, fs::perms::owner_all);
        std::ofstream(xdg / "data/applications/ostraven-test-browser.desktop")
            << "[Desktop Entry]\nType=Application\nName=Recording browser\nExec="
            << browser.string() << " %u\nMimeType=text/html;\n";
        std::ofstream(xdg / "config/mimeapps.list")
            << "[Default Applications]\ntext/html=ostraven-test-browser.desktop\n";
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                 "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION", "BROWSER", "PATH"})
            m_saved.emplace_back(name, qgetenv(name));
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((xdg / "data").string()));
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString((xdg / "data").string()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((xdg / "config").string()));
        qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString((xdg / "config").string()));
        qputenv("PATH", "/usr/bin:/bin");
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION", "BROWSER"})
            qunsetenv(name);
    }
    ~GenericOpenerSetup()
    {
        for (const auto& [name, value] : m_saved) {
            if (value.isNull())
                qunsetenv(name.c_str());
            else
                qputenv(name.c_str(), value);
        }
        std::error_code ignored;
        if (!help.empty())
            fs::remove_all(help, ignored);
    }
    GenericOpenerSetup(const GenericOpenerSetup&) = delete;
    GenericOpenerSetup& operator=(const GenericOpenerSetup&) = delete;

    bool Ok() const { return !help.empty(); }

    /// Empty when what the browser was given opens the manual at the
    /// topic, else what is wrong.
    std::string CheckOpened(const std::string& arg, int topic) const
    {
        std::string file = arg;
        if (file.rfind("file://", 0) == 0)
            file = QUrl(QString::fromStdString(file)).toLocalFile().toStdString();
        const std::string anchor = "topic-" + std::to_string(topic);
        std::error_code error;
        if (!fs::equivalent(file, help / (anchor + ".html"), error))
            return "is not the topic's page " + (help / (anchor + ".html")).string();
        std::ifstream page(file);
        const std::string text{std::istreambuf_iterator<char>(page), {}};
        if (text.find("http-equiv=\"refresh\" content=\"0; url=index.html#" + anchor + "\"") ==
            std::string::npos)
            return "does not open index.html#" + anchor;
        std::ifstream manual(help / "index.html");
        const std::string body{std::istreambuf_iterator<char>(manual), {}};
        if (body.find("id=\"" + anchor + "\"") == std::string::npos)
            return "the manual has no " + anchor;
        return {};
    }

    fs::path help, log;

  private:
    std::vector<std::pair<std::string, QByteArray>> m_saved;
};

TEST(RealX, F1ThroughDebiansXdgOpenOnItsGenericPathReachesEachTopic)
{
    if (!fs::exists("/usr/bin/xdg-open") || !fs::exists("/usr/bin/file")) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "xdg-open (xdg-utils) or file is missing; CI needs them";
        GTEST_SKIP() << "xdg-open (xdg-utils) or file is missing";
    }
    const HelpCase cases[] = {
        {"the form", std::nullopt, IDD_CAL_FORM},
        {"the Solution window", Modal::Solution, IDD_SOLUTION},
        {"the Pointing window", Modal::Pointing, IDD_POINTING},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.name);
        GenericOpenerSetup help;
        ASSERT_TRUE(help.Ok()) << "run this test through run-under-x.sh --install-as";
        RunForm([&](Script& s) {
            if (c.window) {
                ASSERT_TRUE(Open(s, *c.window));
            } else {
                ASSERT_TRUE(s.WaitForm());
            }
            s.x.Key("F1");
            ASSERT_TRUE(WaitForRuns(help.log, 1)) << "F1 reached no browser";
            const auto runs = ReadRuns(help.log);
            ASSERT_EQ(runs[0].args.size(), 1u);
            EXPECT_EQ(help.CheckOpened(runs[0].args[0], kHelpTopicBase + c.templateId), "")
                << runs[0].args[0];
            Settle(s.x, 300ms);
            EXPECT_EQ(s.Top().messageBoxes, 0) << s.Top().Describe();
        });
    }
}

TEST(RealX, TwentyF1PressesWithoutAManualGiveOneMessage)
{
    HelpSetup help(false, false);
    ASSERT_TRUE(help.Ok()) << "run this test through run-under-x.sh --install-as";
    RunForm([&](Script& s) {
        ASSERT_TRUE(s.WaitForm());
        for (int i = 0; i < 20; ++i)
            s.x.Key("F1");
        const auto box = s.WaitTop(s.Caption());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, "Failed to launch help.");
        // And twenty more once the message has the keyboard.
        for (int i = 0; i < 20; ++i)
            s.x.Key("F1");
        Settle(s.x, 1500ms);
        EXPECT_EQ(s.Top().messageBoxes, 1) << s.Top().Describe();
        // Dismissed, it stays dismissed: no press was left waiting.
        s.x.Key("Return");
        ASSERT_TRUE(s.WaitForm());
        Settle(s.x, 1000ms);
        const Seen after = s.Top();
        EXPECT_EQ(after.messageBoxes, 0) << after.Describe();
        EXPECT_EQ(after.title, "Ostraven");
    });
}

TEST(RealX, TwentyF1PressesWhileTheOpenerRunsStartOneRun)
{
    HelpSetup help(true, true);
    ASSERT_TRUE(help.Ok()) << "run this test through run-under-x.sh --install-as";
    RunForm([&](Script& s) {
        ASSERT_TRUE(s.WaitForm());
        for (int i = 0; i < 20; ++i)
            s.x.Key("F1");
        ASSERT_TRUE(help.WaitRuns(1)) << "F1 started no opener";
        Settle(s.x, 1500ms);
        EXPECT_EQ(help.Runs().size(), 1u);
        // While the opener runs the form answers and keeps the keyboard.
        const auto form = s.WaitForm();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->messageBoxes, 0) << form->Describe();
        s.x.Type("5");
        EXPECT_TRUE(WaitUntil([&] { return BoxText(s.form, IDC_SITE_LAT_DEG) == "5"; }));

        // Once it has ended, F1 opens the manual again.
        help.OpenGate();
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (help.Exits() < 1 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(help.Exits(), 1);
        Settle(s.x, 500ms);
        s.x.Key("F1");
        EXPECT_TRUE(help.WaitRuns(2)) << "F1 after the opener ended started none";
        Settle(s.x, 500ms);
        EXPECT_EQ(s.Top().messageBoxes, 0);
    });
}

// ---------------------------------------------------------------------------
// Closing from outside and with Alt+F4.

struct CloseCase {
    const char* name;
    std::optional<Modal> up; // the modal window over the form, if any
    bool closeForm;          // the request goes to the form, else to the modal
};

TEST(RealX, APoliteCloseFromOutsideClosesJustThatWindow)
{
    const CloseCase cases[] = {
        {"the Solution window", Modal::Solution, false},
        {"the About window", Modal::About, false},
        {"a message box", Modal::Message, false},
        // The form under a modal waits for the modal's answer: the request
        // is refused and nothing is lost.
        {"the form under the Solution window", Modal::Solution, true},
        {"the form under a message box", Modal::Message, true},
        {"the form with nothing over it", std::nullopt, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int result = RunForm([&](Script& s) {
            std::optional<Seen> up;
            if (c.up) {
                up = Open(s, *c.up);
                ASSERT_TRUE(up);
            } else {
                ASSERT_TRUE(s.WaitForm());
            }
            CloseFromOutside(s, c.closeForm ? s.FormWindow() : up->window);
            if (!c.up) {
                EXPECT_TRUE(s.FormClosed());
                return;
            }
            if (!c.closeForm) {
                ASSERT_TRUE(s.WaitForm());
                EXPECT_EQ(s.Top().messageBoxes, 0);
            } else {
                Settle(s.x, 1000ms);
                const auto still = s.WaitTop(up->title);
                ASSERT_TRUE(still);
                EXPECT_TRUE(still->formVisible);
                s.x.Key(c.up == Modal::Message ? "Return" : "Escape");
                ASSERT_TRUE(s.WaitForm());
            }
            s.x.Key("Escape");
            EXPECT_TRUE(s.FormClosed());
        });
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST(RealX, AltF4ClosesTheWindowWithTheKeyboard)
{
    const std::optional<Modal> cases[] = {Modal::Solution, Modal::About, Modal::Message,
                                          std::nullopt};
    for (const auto& up : cases) {
        SCOPED_TRACE(up ? (up == Modal::Solution ? "Solution"
                           : up == Modal::About  ? "About"
                                                 : "message box")
                        : "the form");
        const int result = RunForm([&](Script& s) {
            if (up)
                ASSERT_TRUE(Open(s, *up));
            else
                ASSERT_TRUE(s.WaitForm());
            s.x.Key("F4", kAlt);
            if (!up) {
                EXPECT_TRUE(s.FormClosed());
                return;
            }
            const auto back = s.WaitForm();
            ASSERT_TRUE(back);
            EXPECT_EQ(back->messageBoxes, 0);
            s.x.Key("Escape");
            EXPECT_TRUE(s.FormClosed());
        });
        EXPECT_EQ(result, IDCANCEL);
    }
}

// ---------------------------------------------------------------------------
// Where the windows open, and what their window menu offers.

/// The frame's centre minus the reference's, the larger of the two axes,
/// in pixels (doubled to stay whole).
int CentreOffsetTwice(const xdriver::XDriver::Rect& frame, const xdriver::XDriver::Rect& around)
{
    const int dx = (2 * frame.x + frame.width) - (2 * around.x + around.width);
    const int dy = (2 * frame.y + frame.height) - (2 * around.y + around.height);
    return std::max(std::abs(dx), std::abs(dy));
}

/// The frame of a window once it has stopped moving: the window manager
/// frames and places it a little after it is shown.
xdriver::XDriver::Rect SettledFrame(Script& s, xdriver::Window window)
{
    xdriver::XDriver::Rect last = s.x.FrameOnRoot(window);
    for (int stable = 0, i = 0; stable < 5 && i < 200; ++i) {
        std::this_thread::sleep_for(20ms);
        s.x.Sync();
        const xdriver::XDriver::Rect now = s.x.FrameOnRoot(window);
        stable = (now.x == last.x && now.y == last.y && now.width == last.width &&
                  now.height == last.height)
                     ? stable + 1
                     : 0;
        last = now;
    }
    return last;
}

TEST(RealX, TheFormsFrameIsCentredOnTheWorkAreaAndEachWindowsFrameOverTheForm)
{
    RunForm([](Script& s) {
        ASSERT_TRUE(s.WaitForm());
        const auto area = s.x.WorkArea();
        const auto form = SettledFrame(s, s.FormWindow());
        // Within a pixel: the halves of an odd size round.
        EXPECT_LE(CentreOffsetTwice(form, area), 2)
            << "form frame " << form.x << "," << form.y << " " << form.width << "x" << form.height
            << " on " << area.width << "x" << area.height;
        for (const Modal m : {Modal::Solution, Modal::About}) {
            SCOPED_TRACE(TitleOf(m, s));
            const auto up = Open(s, m);
            ASSERT_TRUE(up);
            const auto frame = SettledFrame(s, up->window);
            EXPECT_LE(CentreOffsetTwice(frame, form), 2)
                << "frame " << frame.x << "," << frame.y << " " << frame.width << "x"
                << frame.height << " over the form's " << form.x << "," << form.y << " "
                << form.width << "x" << form.height;
            s.x.Key("Escape");
            ASSERT_TRUE(s.WaitForm());
            // Open reopens the form's worked case from scratch: clear it.
            OnGui([&] {
                for (const auto& control : s.form.GetControls()) {
                    if (auto* box = qobject_cast<QLineEdit*>(control->GetSafeHwnd()))
                        box->setText(QStringLiteral("0"));
                }
                s.form.GetDlgItem(IDC_SITE_LAT_DEG)->SetFocus();
            });
        }
    });
}

TEST(RealX, TheWindowMenuOffersMoveAndMinimizeOnlyWhereTheyCanHappen)
{
    RunForm([](Script& s) {
        ASSERT_TRUE(s.WaitForm());
        s.RightClickBackground();
        ASSERT_TRUE(s.WaitMenu(Popup::WindowMenu));
        const auto enabled = OnGui([] {
            std::map<std::string, bool> state;
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions()) {
                    if (!a->isSeparator())
                        state[a->text().toStdString()] = a->isEnabled();
                }
            }
            return state;
        });
        s.x.Key("Escape");
        EXPECT_TRUE(WaitUntil([] { return PopupNow() == Popup::None; }));
        // Nothing but a window manager moves or iconifies a window.
        EXPECT_EQ(enabled.at("&Move"), kManaged);
        EXPECT_EQ(enabled.at("Mi&nimize"), kManaged);
        EXPECT_FALSE(enabled.at("&Restore"));
        EXPECT_TRUE(enabled.at("&Close\tAlt+F4"));
    });
}

// ---------------------------------------------------------------------------
// The program itself, as its own process.

/// The program's form once it is shown and holds the keyboard, or the
/// form (or 0) as it is after ten seconds.
xdriver::Window WaitForTheFormWithTheKeyboard(xdriver::XDriver& x)
{
    xdriver::Window window = 0;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
        window = x.FindWindowByTitle("Ostraven");
        if (window && x.FocusedWindow() == window)
            break;
        std::this_thread::sleep_for(20ms);
    }
    return window;
}

TEST(Program, ClosedFromOutsideOrWithAltF4ItEndsWithStatusZero)
{
    const std::string program = OSTRAVEN_PROGRAM;
    for (const bool altF4 : {false, true}) {
        SCOPED_TRACE(altF4 ? "Alt+F4" : "closed from outside");
        xdriver::XDriver x;
        ASSERT_TRUE(x.Ok());
        ChildProcess process({program}, kForwarded);
        ASSERT_TRUE(process.Spawned());
        const xdriver::Window window = WaitForTheFormWithTheKeyboard(x);
        ASSERT_NE(window, 0u) << "the program showed no window";
        EXPECT_EQ(x.FocusedWindow(), window) << "the program's window does not have the keyboard";
        if (altF4) {
            x.Key("F4", kAlt);
        } else if (kManaged) {
            EXPECT_EQ(RunChild({"wmctrl", "-i", "-c", WindowIdText(window)}).status, 0);
        } else {
            x.RequestClose(window);
        }
        process.Finish({}, 10s);
        ASSERT_FALSE(process.TimedOut()) << "the program did not end";
        EXPECT_TRUE(process.Exited());
        EXPECT_EQ(process.ExitCode(), 0);
    }
}

TEST(Program, ShowsAndPaintsItsFormWithoutLoadingAnImagePlugin)
{
    // Each plugin is a library load at start-up, and asking for one by
    // guesswork loads them all (SVG, JPEG, GIF and their libraries): the
    // form's icon and the style's group-box frame are read without them.
    xdriver::XDriver x;
    ASSERT_TRUE(x.Ok());
    ChildProcess process({OSTRAVEN_PROGRAM}, kForwarded);
    ASSERT_TRUE(process.Spawned());
    const xdriver::Window window = WaitForTheFormWithTheKeyboard(x);
    ASSERT_NE(window, 0u) << "the program showed no window";
    // Shown is not yet painted: give the first paint its time.
    std::this_thread::sleep_for(500ms);
    std::ifstream maps("/proc/" + std::to_string(process.Pid()) + "/maps");
    ASSERT_TRUE(maps);
    std::vector<std::string> plugins;
    for (std::string line; std::getline(maps, line);) {
        if (line.find("/imageformats/") != std::string::npos)
            plugins.push_back(line.substr(line.rfind('/') + 1));
    }
    x.RequestClose(window);
    process.Finish({}, 10s);
    std::sort(plugins.begin(), plugins.end());
    plugins.erase(std::unique(plugins.begin(), plugins.end()), plugins.end());
    EXPECT_TRUE(plugins.empty()) << "loaded: " << ::testing::PrintToString(plugins);
}

TEST(Program, OpensItsFormWhateverArgumentsItIsGiven)
{
    // A file from "Open with", the toolkit's own options, anything: the
    // program reads no command line, and the toolkit is never handed any.
    xdriver::XDriver x;
    ASSERT_TRUE(x.Ok());
    ChildProcess process({OSTRAVEN_PROGRAM, "foo", "/tmp/fleet.csv", "-platform", "offscreen",
                          "-style=windows", "--", "--version"},
                         {.stderrFd = STDERR_FILENO});
    ASSERT_TRUE(process.Spawned());
    xdriver::Window window = 0;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!window && std::chrono::steady_clock::now() < end) {
        window = x.FindWindowByTitle("Ostraven");
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_NE(window, 0u) << "the program showed no window on this X server";
    if (window)
        x.RequestClose(window);
    process.Finish({}, 10s);
    EXPECT_TRUE(process.Exited());
    EXPECT_EQ(process.ExitCode(), 0);
    EXPECT_EQ(process.Output(), "") << "--version after -- was answered";
}

TEST(Program, ASilentSessionBusIsPassedOverWithOneLineAndNoPrivateBus)
{
    // A bus that takes connections and never answers: a socket that
    // listens and never accepts.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string socketPath = (dir.path() + QStringLiteral("/bus")).toStdString();
    const int bus = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(bus, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
    ASSERT_EQ(bind(bus, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(bus, 16), 0);
    // A stand-in for the bus library's autolaunch helper, first on PATH.
    const QString launched = dir.path() + QStringLiteral("/launched");
    {
        std::ofstream helper((dir.path() + QStringLiteral("/dbus-launch")).toStdString());
        helper << "#!/bin/sh\necho \"$@\" >> '" << launched.toStdString() << "'\nexit 1\n";
    }
    fs::permissions((dir.path() + QStringLiteral("/dbus-launch")).toStdString(),
                    fs::perms::owner_all);

    xdriver::XDriver x;
    ASSERT_TRUE(x.Ok());
    const char* path = std::getenv("PATH");
    ChildProcess process(
        {OSTRAVEN_PROGRAM},
        {.environment = {"DBUS_SESSION_BUS_ADDRESS=unix:path=" + socketPath,
                         "PATH=" + dir.path().toStdString() + ':' + (path ? path : "")}});
    ASSERT_TRUE(process.Spawned());
    xdriver::Window window = 0;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!window && std::chrono::steady_clock::now() < end) {
        window = x.FindWindowByTitle("Ostraven");
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_NE(window, 0u) << "the program showed no window";
    if (window)
        x.RequestClose(window);
    process.Finish({}, 10s);
    close(bus);
    const QStringList lines = QString::fromStdString(process.Errors())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .filter(QStringLiteral("session bus"));
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("does not answer")));
    EXPECT_FALSE(QFile::exists(launched)) << "a private bus was autolaunched";
}

} // namespace
