// A random operator at the input form: keys, typed and pasted texts and
// clicks from a seeded generator, thousands of them, while a dismisser that
// keeps polling inside nested loops closes every window they open. After
// each action the form must still be whole: no second window over it, only
// the program's own messages under its own title, and the form active with
// the keyboard in it, unless the action was one that closes it.
//
// OSTRAVEN_SOAK_SEED replays a run, OSTRAVEN_SOAK_ACTIONS cuts it short and
// OSTRAVEN_SOAK_TRACE=1 prints each action as it starts and the boxes after
// it, to find where a crash or a difference begins.
#include "app/AzimuthCalApp.h"
#include "platform/ResourceIds.h"
#include "platform/Resources.h"
#include "support/HelpFixture.h"
#include "support/ModalHelpers.h"
#include "ui/desktop/AzimuthCalDlg.h"
#include "ui/desktop/FieldTransferRules.h"
#include "ui/model/Messages.h"
#include "ui/model/ResourceIds.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define OSTRAVEN_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define OSTRAVEN_SOAK_SANITIZED 1
#endif
#endif

constexpr unsigned kDefaultSeed = 5271009;
#ifdef OSTRAVEN_SOAK_SANITIZED
// The sanitizers make each action about twice as slow.
constexpr int kDefaultActions = 5000;
#else
constexpr int kDefaultActions = 10000;
#endif
// Well inside the suite's 60 s per test, start-up included.
constexpr qint64 kTimeBoundMs = 30000;
// A window that has not taken the keyboard this long after it opened never
// will; one still up this long after it opened did not close when told to.
constexpr qint64 kSettleMs = 200;
constexpr qint64 kStuckMs = 2000;
// Past the time bound: only a hang that the dismisser cannot end reaches it.
constexpr int kWatchdogSeconds = 50;

const std::vector<int> kBoxes = {
    IDC_SITE_LAT_DEG, IDC_SITE_LAT_MIN,  IDC_SITE_LON_DEG, IDC_SITE_LON_MIN, IDC_SAT1_LON_DEG,
    IDC_SAT1_LON_MIN, IDC_SAT1_AZ_COUNT, IDC_SAT2_LON_DEG, IDC_SAT2_LON_MIN, IDC_SAT2_AZ_COUNT};
// In pairs, the first of each pair the one a fresh form checks.
const std::vector<int> kRadios = {IDC_SITE_NORTH, IDC_SITE_SOUTH, IDC_SITE_EAST, IDC_SITE_WEST,
                                  IDC_SAT1_EAST,  IDC_SAT1_WEST,  IDC_SAT2_EAST, IDC_SAT2_WEST};

/// Joins texts; GCC 12 warns falsely on a literal + std::string.
template <typename... Parts> std::string Cat(const Parts&... parts)
{
    std::string out;
    ((out += parts), ...);
    return out;
}

/// What operators type and paste: every case of the number rules, texts no
/// rule accepts, and sizes and characters no box expects.
QStringList FieldTexts()
{
    return {
        "",
        " 45 ",
        "+0",
        "-0",
        "59.5",
        "60",
        ".5",
        ".0",
        "0.",
        "12,5",
        "4.55e1",
        "1d1",
        "1e",
        "1e+",
        "-5",
        "1e999",
        "-1e999",
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "045.50",
        "07",
        "00",
        "0",
        "40",
        "90",
        "101",
        "72",
        "30000",
        "34000",
        "39",
        "65000",
        "65001",
        "59",
        "91",
        "180",
        "181",
        "90.0000000001",
        "1E5",
        "1D-1",
        "0e0",
        "1e-400",
        "0.1e-320",
        "nan",
        "inf",
        "0x10",
        "  ",
        "\t40\t",
        "4 0",
        "45,5\u00b0",
        "\u0664\u0665",
        "\uff14\uff15",
        "\U0001F6F0",
        "45\U0001F6F0",
        "e",
        ".",
        "+",
        "-",
        "1..2",
        "1e1e1",
        "1e-",
        "+-1",
        "+45",
        "45 ",
        "\t7",
        "7\t",
        "1 2",
        "0.5e",
        "5.e1",
        "e5",
        "d",
        "1d",
        "40" + QString(29, ' ') + "x",
        "0000000000000000000000000000000045",
        "4\n0",
        "\r\n",
        "\x01\x02\x1b\x7f",
        QString(QChar(0)) + "5",
        "5" + QString(QChar(0)),
        "<b>40</b>",
        "%1 %2 %s %n",
        QString(10000, '9'),
        QString(10000, QChar(0x00b0)),
        QString(5000, QChar(0xd83d)),
    };
}

/// The messages the form can give, from the string tables: the number rules
/// filled with the form's own ranges, the too-close warning, help's, and the
/// dialog layer's own reports; and the horizon's, from the messages.
std::set<std::string> ProgramMessages()
{
    std::set<std::string> texts;
    for (UINT id : {AFX_IDP_PARSE_INT, AFX_IDP_PARSE_REAL, IDS_SATELLITES_TOO_CLOSE,
                    IDS_POINTING_PAST_POLE, AFX_IDP_FAILED_TO_LAUNCH_HELP, AFX_IDP_INTERNAL_FAILURE,
                    AFX_IDP_FAILED_MEMORY_ALLOC, AFX_IDP_COMMAND_FAILURE})
        texts.insert(LoadStringResource(id));
    for (auto [low, high] : {std::pair{0, 90}, std::pair{0, 180}})
        texts.insert(FillMessage(LoadStringResource(AFX_IDP_PARSE_REAL_RANGE), std::to_string(low),
                                 std::to_string(high)));
    for (auto [low, high] : {std::pair{0, 59}, std::pair{40, 65000}})
        texts.insert(FillMessage(LoadStringResource(AFX_IDP_PARSE_INT_RANGE), std::to_string(low),
                                 std::to_string(high)));
    for (const char* satellite : {"1", "2"})
        texts.insert(FillMessage(kMsgSatelliteBelowHorizon, satellite));
    return texts;
}

std::optional<unsigned long> EnvNumber(const char* name)
{
    bool ok = false;
    const unsigned long value = qEnvironmentVariable(name).toULong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

/// Printable, short: for the log.
std::string Shown(const QString& text)
{
    QString out;
    for (const QChar c : text.left(24))
        out += c.isPrint() ? QString(c)
                           : QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    if (text.size() > 24)
        out += QStringLiteral("...(%1 chars)").arg(text.size());
    return Cat("\"", out.toStdString(), "\"");
}

struct Soak;

struct Action {
    const char* name;
    int weight;
    void (*run)(Soak&);
};

struct Soak {
    Soak(unsigned seedValue, int limitValue);
    ~Soak();
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    /// A manual for F1 to find, so that every press reaches the opener.
    ScopedHelpInstall helpInstall;

    void Run();
    void Drive();
    void Step();
    void CheckAfter();
    bool Done() const { return failed || actions >= limit || clock.elapsed() >= kTimeBoundMs; }

    // The dismisser.
    void Poll();
    bool ReadyToDismiss(QWidget* window);
    void DismissMessage(QMessageBox* box);
    void DismissWindow(QDialog* window);
    void DismissMenu(QMenu* menu);

    void Note(std::string detail);
    void Log(std::string line);
    void Fail(const std::string& what);

    QWidget* Form() const { return form ? form->GetSafeHwnd() : nullptr; }
    /// Where a key goes: the focused control, else the form itself.
    QWidget* Target() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : Form();
    }
    QWidget* Control(int id) const { return form->GetDlgItem(id)->GetSafeHwnd(); }
    std::vector<QWidget*> ModalsOverForm() const;
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Type(const QString& text);
    template <typename Container> const auto& Pick(const Container& from)
    {
        return *std::next(std::begin(from), std::uniform_int_distribution<std::ptrdiff_t>(
                                                0, std::ssize(from) - 1)(rng));
    }
    bool Chance(int percent) { return std::uniform_int_distribution(1, 100)(rng) <= percent; }

    const unsigned seed;
    const int limit;
    std::mt19937 rng;
    std::mt19937 dismissRng; // apart, so that how windows close never shifts the actions
    QElapsedTimer clock;
    QTimer dismisser;
    const bool trace = qEnvironmentVariableIntValue("OSTRAVEN_SOAK_TRACE") != 0;
    const std::set<std::string> allowed = ProgramMessages();
    const QStringList texts = FieldTexts();
    QStringList shortTexts;

    CAzimuthCalDlg* form = nullptr;
    bool failed = false;
    int actions = 0;
    std::string current; // the action under way, with its detail
    std::deque<std::string> recent;

    // Set by an action; read after it.
    bool closes = false;                  // the action must close the form
    std::string menuChoice;               // the system menu's entry chosen, "" for none
    std::vector<std::string> messagesNow; // messages this action raised
    std::optional<bool> helpAnswer;       // what the help opener said

    // Tallies for the closing line.
    int forms = 0, solutions = 0, abouts = 0, menus = 0, helps = 0;
    std::map<std::string, int> messageTally;
};

// ---------------------------------------------------------------------------
// The operator's actions, weighted by how often an operator does each.

const Action kActions[] = {
    {"digit", 16,
     [](Soak& s) {
         const QString digit(QChar('0' + std::uniform_int_distribution(0, 9)(s.rng)));
         s.Note(digit.toStdString());
         s.Type(digit);
     }},
    {"letter or sign", 5,
     [](Soak& s) {
         static const std::vector<QString> keys = {"a", "e", "E", "d",      "D",      "x",
                                                   "Z", "+", "-", ".",      ",",      " ",
                                                   ";", "/", "*", "\u00b0", "\u00e9", "\u0664"};
         const QString key = s.Pick(keys);
         s.Note(Shown(key));
         s.Type(key);
     }},
    {"type text", 8,
     [](Soak& s) {
         const QString text = s.Pick(s.shortTexts);
         s.Note(Shown(text));
         s.Type(text);
     }},
    {"paste", 7,
     [](Soak& s) {
         const QString text = s.Pick(s.texts);
         const bool all = s.Chance(50);
         s.Note(Shown(text) + (all ? " over all" : " at the cursor"));
         QGuiApplication::clipboard()->setText(text);
         if (all)
             s.Key(Qt::Key_A, Qt::ControlModifier);
         s.Key(Qt::Key_V, Qt::ControlModifier);
     }},
    {"set text", 3,
     [](Soak& s) {
         const QString text = s.Pick(s.texts);
         s.Note(Shown(text));
         if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
             box->setText(text);
     }},
    {"Tab", 10, [](Soak& s) { s.Key(Qt::Key_Tab); }},
    {"Shift+Tab", 5, [](Soak& s) { s.Key(Qt::Key_Backtab, Qt::ShiftModifier); }},
    {"arrow", 8,
     [](Soak& s) {
         static const std::vector<std::pair<Qt::Key, const char*>> arrows = {
             {Qt::Key_Up, "Up"},
             {Qt::Key_Down, "Down"},
             {Qt::Key_Left, "Left"},
             {Qt::Key_Right, "Right"}};
         const auto& [key, name] = s.Pick(arrows);
         s.Note(name);
         s.Key(key);
     }},
    {"editing key", 8,
     [](Soak& s) {
         struct Chord {
             Qt::Key key;
             Qt::KeyboardModifiers mods;
             const char* name;
         };
         static const std::vector<Chord> chords = {
             {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
             {Qt::Key_Delete, Qt::NoModifier, "Delete"},
             {Qt::Key_Home, Qt::NoModifier, "Home"},
             {Qt::Key_End, Qt::NoModifier, "End"},
             {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
             {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
             {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
             {Qt::Key_Right, Qt::ControlModifier, "Ctrl+Right"},
             {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
             {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
             {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
             {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
             {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
             {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
             {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
             {Qt::Key_C, Qt::AltModifier, "Alt+C"},
             {Qt::Key_Space, Qt::NoModifier, "Space"},
             {Qt::Key_Insert, Qt::NoModifier, "Insert"},
             {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
             {Qt::Key_F10, Qt::NoModifier, "F10"},
             {Qt::Key_Escape, Qt::ShiftModifier, "Shift+Escape"},
             {Qt::Key_F1, Qt::ControlModifier, "Ctrl+F1"},
         };
         const Chord& chord = s.Pick(chords);
         s.Note(chord.name);
         s.Key(chord.key, chord.mods);
     }},
    {"Enter", 5,
     [](Soak& s) {
         const bool keypad = s.Chance(30);
         s.Note(keypad ? "keypad" : "main");
         s.Key(keypad ? Qt::Key_Enter : Qt::Key_Return,
               keypad ? Qt::KeypadModifier : Qt::NoModifier);
     }},
    {"Escape", 1,
     [](Soak& s) {
         s.closes = true;
         s.Key(Qt::Key_Escape);
     }},
    {"close box", 1,
     [](Soak& s) {
         s.closes = true;
         s.Form()->close();
     }},
    {"system menu", 3,
     [](Soak& s) {
         static const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> openers = {
             {Qt::Key_Space, Qt::AltModifier},
             {Qt::Key_Menu, Qt::NoModifier},
             {Qt::Key_F10, Qt::ShiftModifier}};
         const auto& [key, mods] = s.Pick(openers);
         s.Key(key, mods);
         s.closes = s.menuChoice == "&Close\tAlt+F4";
     }},
    {"F1", 2,
     [](Soak& s) {
         s.Key(Qt::Key_F1);
         if (!s.helpAnswer)
             s.Fail("F1 asked for no help");
         else if (s.messagesNow != (*s.helpAnswer ? std::vector<std::string>{}
                                                  : std::vector<std::string>{LoadStringResource(
                                                        AFX_IDP_FAILED_TO_LAUNCH_HELP)}))
             s.Fail("help's outcome and its messages disagree");
     }},
    {"click Calculate", 4,
     [](Soak& s) { QTest::mouseClick(s.Control(IDC_CALCULATE), Qt::LeftButton); }},
    {"click radio", 5,
     [](Soak& s) {
         const int id = s.Pick(kRadios);
         s.Note(std::to_string(id));
         QTest::mouseClick(s.Control(id), Qt::LeftButton);
     }},
    {"click box", 4,
     [](Soak& s) {
         const int id = s.Pick(kBoxes);
         s.Note(std::to_string(id));
         QTest::mouseClick(s.Control(id), Qt::LeftButton);
     }},
    {"right-click", 3,
     [](Soak& s) {
         // On a box its own edit menu; on the form's background the form's
         // system menu.
         const bool background = s.Chance(40);
         const int id = background ? 0 : s.Pick(kBoxes);
         s.Note(background ? "background" : std::to_string(id));
         QWidget* where = background ? s.Form() : s.Control(id);
         const QPoint at = background ? QPoint(2, 2) : where->rect().center();
         QTest::mouseClick(where, Qt::RightButton, Qt::NoModifier, at);
         // The test's clicks make no context menu request: send the one the
         // window system would.
         QContextMenuEvent request(QContextMenuEvent::Mouse, at, where->mapToGlobal(at));
         QApplication::sendEvent(where, &request);
         s.closes = s.menuChoice == "&Close\tAlt+F4";
     }},
    {"worked case", 2,
     [](Soak& s) {
         // A whole valid case now and then, so that the solver, the Solution
         // window and the too-close path run too; satellites often repeat.
         static const std::map<int, std::vector<QString>> values = {
             {IDC_SITE_LAT_DEG, {"40", "0", "45", "90", "12"}},
             {IDC_SITE_LAT_MIN, {"0", "30", "59", "7"}},
             {IDC_SITE_LON_DEG, {"90", "0", "180", "101"}},
             {IDC_SITE_LON_MIN, {"0", "15", "59"}},
             {IDC_SAT1_LON_DEG, {"101", "72", "100", "0"}},
             {IDC_SAT1_LON_MIN, {"0", "5", "59"}},
             {IDC_SAT1_AZ_COUNT, {"30000", "34000", "1000", "40000", "40", "65000"}},
             {IDC_SAT2_LON_DEG, {"101", "72", "100", "180"}},
             {IDC_SAT2_LON_MIN, {"0", "5", "59"}},
             {IDC_SAT2_AZ_COUNT, {"30000", "34000", "1000", "40000", "40", "65000"}},
         };
         std::string typed;
         for (int id : kBoxes) {
             const QString value = s.Pick(values.at(id));
             typed += value.toStdString() + ' ';
             auto* box = static_cast<QLineEdit*>(s.Control(id));
             QTest::mouseClick(box, Qt::LeftButton);
             box->selectAll();
             QTest::keyClicks(box, value);
         }
         for (std::size_t i = 0; i < kRadios.size(); i += 2) {
             const int id = kRadios[i + (s.Chance(50) ? 1 : 0)];
             typed += std::to_string(id) + ' ';
             QTest::mouseClick(s.Control(id), Qt::LeftButton);
         }
         s.Note(typed);
         if (s.Chance(70))
             QTest::mouseClick(s.Control(IDC_CALCULATE), Qt::LeftButton);
     }},
};

// ---------------------------------------------------------------------------

Soak::Soak(unsigned seedValue, int limitValue)
    : seed(seedValue), limit(limitValue), rng(seedValue), dismissRng(seedValue ^ 0x9e3779b9u)
{
    for (const QString& text : texts) {
        if (text.size() <= 40)
            shortTexts.push_back(text);
    }
    theApp.SetHelpOpener([this](const HelpTarget&, unsigned topic) {
        ++helps;
        if (topic != 0x20000u + IDD_CAL_FORM)
            Fail(Cat("help asked for topic ", std::to_string(topic)));
        helpAnswer = Chance(50);
        return *helpAnswer;
    });
    dismisser.setInterval(2);
    QObject::connect(&dismisser, &QTimer::timeout, [this] { Poll(); });
    dismisser.start();
    clock.start();
}

Soak::~Soak()
{
    dismisser.stop();
    theApp.SetHelpOpener({});
}

void Soak::Run()
{
    while (!Done()) {
        CAzimuthCalDlg dlg;
        theApp.m_pMainWnd = &dlg;
        form = &dlg;
        ++forms;
        const int result = RunModal(
            dlg, [this] { Drive(); }, kWatchdogSeconds);
        form = nullptr;
        theApp.m_pMainWnd = nullptr;
        if (result != IDCANCEL)
            Fail(Cat("the form ended with ", std::to_string(result)));
    }
}

void Soak::Drive()
{
    // A fresh form is ready for typing at once.
    current = Cat("opening form ", std::to_string(forms));
    if (QApplication::activeModalWidget() != Form() ||
        Control(IDC_SITE_LAT_DEG) != QApplication::focusWidget())
        Fail("a fresh form is not ready for typing");
    while (!Done() && Form()->isVisible())
        Step();
}

void Soak::Step()
{
    static std::discrete_distribution<std::size_t> pick = [] {
        std::vector<int> weights;
        for (const Action& a : kActions)
            weights.push_back(a.weight);
        return std::discrete_distribution<std::size_t>(weights.begin(), weights.end());
    }();
    const Action& action = kActions[pick(rng)];
    ++actions;
    closes = false;
    menuChoice.clear();
    messagesNow.clear();
    helpAnswer.reset();
    current = Cat("#", std::to_string(actions), " ", action.name);
    Log(current);
    if (trace)
        std::printf("%s\n", current.c_str());
    action.run(*this);
    // Some menus open without a loop of their own: wait for the dismisser.
    static_cast<void>(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; },
                                      static_cast<int>(kStuckMs)));
    // Let whatever the action posted run before looking.
    QCoreApplication::processEvents();
    if (!failed)
        CheckAfter();
    if (trace && Form()->isVisible()) {
        std::string boxes;
        for (int id : kBoxes)
            boxes += Cat(" ", Shown(static_cast<QLineEdit*>(Control(id))->text()));
        std::printf("  =%s\n", boxes.c_str());
    }
}

void Soak::CheckAfter()
{
    for (QWidget* left : ModalsOverForm())
        Fail(Cat("\"", left->windowTitle().toStdString(), "\" is still open"));
    if (QApplication::activePopupWidget())
        Fail("a menu is still open");
    QWidget* window = Form();
    if (!window->isVisible()) {
        if (!closes)
            Fail("the form closed");
        return;
    }
    if (closes)
        Fail("the form stayed open");
    else if (QApplication::activeModalWidget() != window)
        Fail("the form is not the active modal window");
    else if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != window)
        Fail("the keyboard focus is not in the form");
}

std::vector<QWidget*> Soak::ModalsOverForm() const
{
    std::vector<QWidget*> modals;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal() && w != Form())
            modals.push_back(w);
    }
    return modals;
}

void Soak::Key(Qt::Key key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(Target(), key, mods);
}

void Soak::Type(const QString& text)
{
    // One key per character, whatever it is, so that emoji and control
    // characters reach the box as typed text, not as Latin-1 guesses.
    for (const char32_t c : text.toUcs4()) {
        Qt::Key key = Qt::Key_unknown;
        if (c >= 'a' && c <= 'z')
            key = static_cast<Qt::Key>(c - 'a' + 'A');
        else if (c >= 0x20 && c < 0x7f)
            key = static_cast<Qt::Key>(c);
        QTest::sendKeyEvent(QTest::Click, Target(), key, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

// ---------------------------------------------------------------------------
// The dismisser: polls inside every nested loop and closes what it finds.

void Soak::Poll()
{
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        DismissMenu(menu);
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == Form() || !modal->isVisible())
        return;
    if (const auto modals = ModalsOverForm(); modals.size() > 1) {
        std::string titles;
        for (QWidget* w : modals)
            titles += Cat(" \"", w->windowTitle().toStdString(), "\"");
        Fail(Cat("more than one window over the form:", titles));
    }
    if (!ReadyToDismiss(modal))
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        DismissMessage(box);
    else if (auto* window = qobject_cast<QDialog*>(modal))
        DismissWindow(window);
    else
        Fail("an unknown modal widget");
}

bool Soak::ReadyToDismiss(QWidget* window)
{
    // Windows live on the stack and reuse addresses: mark the one seen.
    const qint64 now = clock.elapsed();
    const QVariant seenAt = window->property("soak.seenAt");
    if (!seenAt.isValid())
        window->setProperty("soak.seenAt", now);
    const qint64 age = seenAt.isValid() ? now - seenAt.toLongLong() : 0;
    if (!window->property("soak.handled").toBool()) {
        // An operator answers a window once it has the keyboard. Sooner would
        // race the window system's own activation, as real input never does.
        // On an X server a menu never becomes the focus window: it has the
        // keyboard through its grab from the moment it is the active popup.
        static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
        const bool focused =
            QGuiApplication::focusWindow() == window->windowHandle() ||
            (x11 && qobject_cast<QMenu*>(window) && QApplication::activePopupWidget() == window);
        if (!focused && age < kSettleMs)
            return false;
        if (!focused)
            Fail(Cat("\"", window->windowTitle().toStdString(), "\" never got the keyboard"));
        window->setProperty("soak.handled", true);
        return true;
    }
    if (age > kStuckMs) {
        Fail(Cat("\"", window->windowTitle().toStdString(), "\" stayed open when dismissed"));
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->done(-99);
        else
            window->hide();
    }
    return false;
}

void Soak::DismissMessage(QMessageBox* box)
{
    const std::string text = box->text().toStdString();
    messagesNow.push_back(text);
    ++messageTally[text];
    Log(Cat("  message ", Shown(box->text())));
    if (!allowed.contains(text))
        Fail(Cat("a message that is not the program's own: ", Shown(box->text())));
    if (box->windowTitle().toStdString() != theApp.m_pszAppName)
        Fail(Cat("a message captioned \"", box->windowTitle().toStdString(), "\""));
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    if (ok == nullptr || box->buttons().size() != 1) {
        Fail("a message without its one OK button");
        box->done(QMessageBox::Ok);
    } else if (dismissRng() % 2) {
        ok->click();
    } else {
        QTest::keyClick(box, Qt::Key_Return);
    }
}

void Soak::DismissWindow(QDialog* window)
{
    const QString title = window->windowTitle();
    if (title == "Solution") {
        ++solutions;
        static const QRegularExpression result(QStringLiteral("^ *-?[0-9]+$|^ERROR$"));
        const auto boxes = window->findChildren<QLineEdit*>();
        std::string shown;
        for (QLineEdit* box : boxes) {
            shown += Cat(Shown(box->text()), " ");
            if (!result.match(box->text()).hasMatch())
                Fail(Cat("a Solution box shows ", Shown(box->text())));
        }
        if (boxes.size() != 3)
            Fail(Cat("the Solution window has ", std::to_string(boxes.size()), " boxes"));
        Log(Cat("  Solution ", shown));
    } else if (title == "About Ostraven") {
        ++abouts;
        Log("  About");
    } else if (title == "Pointing and check" || title == "Calibrate from more satellites") {
        // Opened from the window menu; their own entries are not soaked here.
        // Enter is their Calculate, so they close by Escape or the close box.
        Log(title == "Pointing and check" ? "  Pointing" : "  Fit");
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
        if (dismissRng() % 2)
            QTest::keyClick(focus, Qt::Key_Escape);
        else
            window->close();
        return;
    } else {
        Fail(Cat("an unknown window ", Shown(title)));
        window->done(-99);
        return;
    }
    // Each way an operator closes it.
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    switch (dismissRng() % 4) {
    case 0:
        QTest::keyClick(focus, Qt::Key_Escape);
        break;
    case 1:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    case 2:
        if (auto* button = window->findChild<QPushButton*>())
            QTest::mouseClick(button, Qt::LeftButton);
        break;
    default:
        window->close();
        break;
    }
}

void Soak::DismissMenu(QMenu* menu)
{
    if (!ReadyToDismiss(menu))
        return;
    ++menus;
    std::vector<QAction*> entries;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator() && a->isEnabled())
            entries.push_back(a);
    }
    const std::size_t choice = dismissRng() % (entries.size() + 1);
    if (choice == entries.size()) {
        Log("  menu dismissed");
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
    }
    menuChoice = entries[choice]->text().toStdString();
    Log(Cat("  menu ", Shown(entries[choice]->text())));
    menu->setActiveAction(entries[choice]);
    QTest::keyClick(menu, Qt::Key_Return);
}

// ---------------------------------------------------------------------------

void Soak::Note(std::string detail)
{
    current += Cat(" ", detail);
    recent.back() = current;
    if (trace)
        std::printf("  %s\n", detail.c_str());
}

void Soak::Log(std::string line)
{
    if (trace && line.starts_with("  "))
        std::printf("%s\n", line.c_str());
    recent.push_back(std::move(line));
    if (recent.size() > 40)
        recent.pop_front();
}

void Soak::Fail(const std::string& what)
{
    if (failed)
        return;
    failed = true;
    std::string history;
    for (const std::string& line : recent)
        history += Cat("    ", line, "\n");
    std::printf("[  SOAK    ] FAILED at action %d with seed %u: replay with OSTRAVEN_SOAK_SEED=%u "
                "OSTRAVEN_SOAK_ACTIONS=%d\n",
                actions, seed, seed, actions);
    ADD_FAILURE() << "seed " << seed << ", action " << current << ": " << what << "\nlately:\n"
                  << history;
}

TEST(Soak, RandomOperatorNeverBreaksTheForm)
{
    const unsigned seed =
        static_cast<unsigned>(EnvNumber("OSTRAVEN_SOAK_SEED").value_or(kDefaultSeed));
    const int limit =
        static_cast<int>(EnvNumber("OSTRAVEN_SOAK_ACTIONS").value_or(kDefaultActions));
    std::printf("[  SOAK    ] seed %u, up to %d actions or %lld s\n", seed, limit,
                static_cast<long long>(kTimeBoundMs / 1000));
    std::fflush(stdout);

    Soak soak(seed, limit);
    soak.Run();

    const double seconds = static_cast<double>(soak.clock.elapsed()) / 1000.0;
    std::printf("[  SOAK    ] %d actions in %.1f s with seed %u: %d forms, %d Solution and %d "
                "About windows, "
                "%d menus, %d help requests\n",
                soak.actions, seconds, seed, soak.forms, soak.solutions, soak.abouts, soak.menus,
                soak.helps);
    for (const auto& [text, count] : soak.messageTally)
        std::printf("[  SOAK    ] %6d x %s\n", count, text.c_str());
    RecordProperty("seed", std::to_string(seed));
    RecordProperty("actions", soak.actions);
    // Far fewer than asked means actions have become slow: worth a look.
    EXPECT_TRUE(soak.actions >= limit || soak.actions >= 1000)
        << soak.actions << " actions in " << seconds << " s";
}

} // namespace
