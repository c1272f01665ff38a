#include "platform/WinApp.h"

#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/ResourceIds.h"
#include "platform/Resources.h"
#include "platform/SessionBus.h"
#include "platform/StylePixmaps.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {
CWinApp* g_app = nullptr;
constexpr unsigned kHelpTopicBase = 0x20000;

/// The window the operator works in: the innermost modal one, else the
/// active one.
QWidget* WindowInUse()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}
} // namespace

CWinApp::CWinApp()
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

void CWinApp::SetInstalledManual(std::string relativeToExecutable, std::string absolute)
{
    m_manualRelative = std::move(relativeToExecutable);
    m_manualAbsolute = std::move(absolute);
    m_helpPlaces.reset();
}

void CWinApp::SetExecutablePath(std::string_view executablePath, std::string_view argv0)
{
    m_helpPlaces.reset();
    m_executablePath = executablePath;
    // Without the executable's path nothing is relative: whoever controls
    // the current folder must not choose the file that F1 opens.
    m_pszAppName = ProgramTitleFromPath(executablePath.empty() ? argv0 : executablePath);
    m_pszHelpFilePath = executablePath.empty() ? std::string() : HelpFileFromPath(executablePath);
}

const HelpPlaces& CWinApp::GetHelpPlaces() const
{
    if (m_helpPlaces)
        return *m_helpPlaces;
    HelpPlaces places;
    if (m_executablePath.empty()) {
        if (const std::filesystem::path absolute(m_manualAbsolute); absolute.is_absolute())
            places.manual = absolute;
    } else {
        places.besideExecutable = m_pszHelpFilePath;
        if (!m_manualRelative.empty()) {
            const std::filesystem::path folder =
                std::filesystem::path(m_executablePath).parent_path();
            places.manual = (folder / m_manualRelative).lexically_normal();
        }
    }
    return *(m_helpPlaces = std::move(places));
}

void CWinApp::SetHelpOpener(HelpOpener opener)
{
    m_helpOpener = std::move(opener);
}

bool CWinApp::WinHelp(unsigned topic)
{
    const std::optional<HelpTarget> target = ResolveHelpTarget(GetHelpPlaces(), topic);
    if (!target)
        return false;
    if (m_helpOpener)
        return m_helpOpener(*target, topic);
    // A storm of presses is one request: each press within the gap of the
    // one before it is taken as that one.
    const auto now = std::chrono::steady_clock::now();
    const QPointer<QWidget> asking = WindowInUse();
    HelpRequest request{target->Url(), asking, now};
    if (asking && request.url == m_lastHelpRequest.url && asking == m_lastHelpRequest.window &&
        now - m_lastHelpRequest.at < kHelpRepeatGap) {
        m_lastHelpRequest.at = now;
        return true;
    }
    if (!m_desktopOpener)
        m_desktopOpener = new DesktopHelpOpener(DesktopHelpOpener::kLaunchWindow, qApp);
    const bool fromAWindow = asking != nullptr;
    const bool started = m_desktopOpener->Start(*target, [this, asking, fromAWindow] {
        // Only as the answer to the press: over the window it came from,
        // while that window is still the one in use.
        if (fromAWindow == (asking != nullptr) && asking.data() == WindowInUse())
            ReportHelpFailure();
    });
    // A press that could start nothing leaves the next one free to try.
    m_lastHelpRequest = started ? std::move(request) : HelpRequest{};
    return started;
}

void CWinApp::OnHelp()
{
    if (m_helpFailureShown)
        return;
    const CDialog* inUse = CDialog::FromFocus();
    if (inUse == nullptr)
        inUse = m_pMainWnd;
    const unsigned topic = kHelpTopicBase + (inUse ? inUse->GetTemplateId() : 0u);
    if (!WinHelp(topic))
        ReportHelpFailure();
}

void CWinApp::ReportHelpFailure()
{
    // One at a time: F1 inside this box must not stack another on it.
    if (m_helpFailureShown)
        return;
    m_helpFailureShown = true;
    ShowMessage(LoadStringResource(AFX_IDP_FAILED_TO_LAUNCH_HELP));
    m_helpFailureShown = false;
}

std::string AfxGetExecutablePath()
{
    // readlink itself: the file-system library's copy costs its pages at
    // every start-up.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

const char* g_programName = "ostraven";

// The program's name as its messages show it: a control character of the
// path (a line break in a directory's name) is written as \xHH, so that
// each message stays one line.
std::string EscapedProgramName(std::string_view argv0)
{
    std::string name;
    for (const char c : argv0) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
            name.append(escape);
        } else {
            name.push_back(c);
        }
    }
    return name;
}
QtMessageHandler g_previousHandler = nullptr;
bool g_pluginMissing = false;
bool g_waylandPluginMissing = false;

/// What is missing when the toolkit finds no platform it can start on.
const char* MissingDisplayHint()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool wayland = IsSet("QT_QPA_PLATFORM")
                             ? std::string_view(platform).starts_with("wayland")
                             : !IsSet("DISPLAY") && IsSet("WAYLAND_DISPLAY");
    if (wayland && (g_pluginMissing || g_waylandPluginMissing))
        return "cannot open the Wayland display: Qt's Wayland support is missing: apt-get install "
               "qt6-wayland";
    if (wayland)
        return "cannot connect to the Wayland display named by WAYLAND_DISPLAY; check that the "
               "compositor runs";
    if (g_pluginMissing)
        return "the display platform named by QT_QPA_PLATFORM is not installed; unset it, or "
               "install its "
               "Qt plugin (qt6-wayland for wayland)";
    if (IsSet("DISPLAY"))
        return "cannot open the X display named by DISPLAY; check that the X server runs and "
               "allows this user";
    return "no display could be opened; start it from a desktop session, or under a virtual X "
           "server: xvfb-run -a";
}

// The toolkit ends the process with abort() when no platform plugin starts.
// Say in one line what is missing instead, and exit like any failure.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message)
{
    if (type == QtFatalMsg) {
        // The toolkit ends with the list of the platforms it has.
        const qsizetype listed = message.indexOf(QLatin1String("Available platform plugins are:"));
        if (listed >= 0 && !message.mid(listed).contains(QLatin1String("wayland")))
            g_waylandPluginMissing = true;
        std::fprintf(stderr, "%s: %s\n", g_programName, MissingDisplayHint());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The toolkit's own account of the failure would bury the one line.
    if (context.category && std::string_view(context.category).starts_with("qt.qpa")) {
        if (message.contains(QLatin1String("Could not find the Qt platform plugin")))
            g_pluginMissing = true;
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

int AfxWinMain(int argc, char** argv)
{
    const std::string_view argv0 = argc > 0 && argv[0] ? argv[0] : "ostraven";
    static const std::string programName = EscapedProgramName(argv0);
    g_programName = programName.c_str();
    if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        std::fprintf(
            stderr,
            "%s: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a "
            "desktop session, or under a virtual X server: xvfb-run -a %s\n",
            g_programName, g_programName);
        return 1;
    }
    if (SessionBusIsSilent(2000)) {
        std::fprintf(
            stderr,
            "%s: the session bus does not answer; going on without it, so no screen reader "
            "can reach this run\n",
            g_programName);
        // Unset, the bus library would autolaunch a private bus of its own
        // (dbus-launch) on every run; an address that names no transport
        // fails at once instead, and "disabled:" is the one that says so.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
    // The program takes no toolkit options, and the toolkit must not read
    // any either (some of its own name files to load).
    int toolkitArgc = argc > 0 ? 1 : 0;
    g_previousHandler = qInstallMessageHandler(StartupMessageHandler);
    QApplication application(toolkitArgc, argv);
    qInstallMessageHandler(g_previousHandler);
    PrimeStylePixmaps();

    // Without a single font every text is drawn as empty boxes; say why,
    // and go on: the form still works for one who knows it by heart.
    if (QFontDatabase::families().isEmpty())
        std::fprintf(
            stderr,
            "%s: no fonts found; install one, for example: apt-get install fonts-dejavu-core\n",
            g_programName);

    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    app->SetExecutablePath(AfxGetExecutablePath(), argv0);
    // The program's main window runs modally inside InitInstance; when it
    // returns false there is no further message loop.
    if (app->InitInstance())
        QApplication::exec();
    return 0;
}
