#pragma once
// The one application object: start-up, the main window, the program's
// title, and help.

#include "platform/CmdTarget.h"
#include "platform/Help.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CDialog;
class QWidget;

class CWinApp : public CCmdTarget {
  public:
    /// Registers this object as the application. There is exactly one; it
    /// must be constructed before AfxWinMain runs.
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    /// The program's start-up work. Returning false ends the program
    /// without a message loop of its own.
    virtual bool InitInstance() = 0;

    /// Forms the title and the help places from the executable's path.
    /// When that path is unknown (empty), the title is the last component
    /// of `argv0` and nothing is looked for beside the executable, or in
    /// the current folder: only the installed manual's absolute place.
    void SetExecutablePath(std::string_view executablePath, std::string_view argv0 = {});

    /// Where the program's HTML manual is installed: relative to the
    /// executable's folder, and the absolute place used when the
    /// executable's path is unknown.
    void SetInstalledManual(std::string relativeToExecutable, std::string absolute);

    /// Asks for topic 0x20000 + the template number of the window in use
    /// (the one with the keyboard focus, else the main window). While
    /// "Failed to launch help." is up, F1 does nothing more.
    void OnHelp();
    /// Opens help at a topic. False when it could not be opened; the
    /// operator is then told "Failed to launch help.". An opener that
    /// starts but then fails is reported when it exits, if that is soon
    /// and the window that asked is still the one in use; otherwise the
    /// message would come unasked, over whatever the operator does now.
    /// A request for the same place from the same window within
    /// kHelpRepeatGap of the one before is taken as that one (F1 held
    /// down, or pressed again while the viewer starts); later, or from
    /// another window, help is opened again.
    bool WinHelp(unsigned topic);
    static constexpr std::chrono::milliseconds kHelpRepeatGap{1000};

    /// Opens a help target at a topic; returns false when it could not.
    using HelpOpener = std::function<bool(const HelpTarget& target, unsigned topic)>;
    /// Replaces how help is opened (tests see the request without starting
    /// anything). An empty opener restores the desktop's.
    void SetHelpOpener(HelpOpener opener);
    /// Where help is looked for now. Worked out at the first request
    /// rather than at start-up, which then needs no path arithmetic.
    const HelpPlaces& GetHelpPlaces() const;

    /// Routes a command no window took: the application's own map.
    bool RouteCommand(UINT id, UINT code) { return OnCmdMsg(id, code); }

    /// The main window while it runs; cleared when its window is destroyed.
    CDialog* m_pMainWnd = nullptr;
    std::string m_pszAppName;      ///< the program's title
    std::string m_pszHelpFilePath; ///< the help file beside the executable; empty when unknown

  private:
    void ReportHelpFailure();

    HelpOpener m_helpOpener;
    QPointer<DesktopHelpOpener> m_desktopOpener; ///< the toolkit's application owns it
    struct HelpRequest {
        std::string url;
        QPointer<QWidget> window;
        std::chrono::steady_clock::time_point at;
    };
    HelpRequest m_lastHelpRequest;
    std::string m_manualRelative;
    std::string m_manualAbsolute;
    std::string m_executablePath; ///< empty when unknown
    mutable std::optional<HelpPlaces> m_helpPlaces;
    bool m_helpFailureShown = false;
};

/// The application object, or null before it is constructed.
CWinApp* AfxGetApp();

/// The full path of the running executable, symbolic links resolved, as
/// the file system's bytes; empty when it cannot be read.
std::string AfxGetExecutablePath();

/// The platform's entry point: creates the toolkit (reading none of its
/// command-line options), forms the program's title, runs InitInstance and
/// returns the exit status. Without a usable display it prints one line
/// saying what is missing and returns 1.
int AfxWinMain(int argc, char** argv);
