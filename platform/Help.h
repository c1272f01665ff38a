#pragma once
// Where a window's help is found and how the desktop is asked to open it.
//
// Paths stay the file system's bytes from the executable's path to the
// opener's argument; only the caption is ever decoded for display.

#include <QObject>

#include <chrono>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

class QSocketNotifier;

/// A help file and the place in it: what the desktop's opener is handed.
struct HelpTarget {
    std::filesystem::path file;
    std::string fragment; ///< empty: the file's start

    /// A file:// URL with every byte outside the unreserved set (and '/')
    /// percent-encoded: plain ASCII whatever bytes the path holds, so it
    /// reaches the opener byte for byte.
    std::string Url() const;
};

/// Where help is looked for, in this order.
struct HelpPlaces {
    /// The file named after the program's title beside the executable;
    /// empty when the executable's path is unknown.
    std::filesystem::path besideExecutable;
    /// The installed HTML manual; empty when there is none.
    std::filesystem::path manual;
};

/// The first place that holds a regular file. The manual is opened at the
/// topic: by the topic's own page beside it (topic-N.html, which opens the
/// manual there) where that exists, else at the topic's anchor. The file
/// beside the executable, which has none, opens at its start. Nothing when
/// neither exists.
std::optional<HelpTarget> ResolveHelpTarget(const HelpPlaces& places, unsigned topic);

/// The desktop's opener (xdg-open, found on PATH) run with the target's URL
/// as its one argument: an argument list, never a shell. Its exit is
/// watched from the event loop without a timer (a pidfd on a socket
/// notifier), so the windows stay responsive while it runs and nothing wakes the program
/// meanwhile.
class DesktopHelpOpener : public QObject {
  public:
    /// An opener that fails later than `launchWindow` after its start has
    /// launched a viewer that ran in the foreground (xdg-open waits for
    /// some browsers): its status is the viewer's, not the launch's.
    explicit DesktopHelpOpener(std::chrono::milliseconds launchWindow = kLaunchWindow,
                               QObject* parent = nullptr);
    ~DesktopHelpOpener() override;

    static constexpr std::chrono::milliseconds kLaunchWindow{5000};

    /// False when the opener could not be started. Otherwise `failed` runs
    /// if it exits with a failure (a status other than 0, or a signal)
    /// within the launch window; a later exit is not reported.
    bool Start(const HelpTarget& target, std::function<void()> failed);
    /// Openers started and not yet exited.
    std::size_t RunningCount() const { return m_running.size(); }

  private:
    struct Running {
        int pidfd;
        QSocketNotifier* notifier;
        std::chrono::steady_clock::time_point started;
        std::function<void()> failed;
    };
    /// Collects every opener that has exited and tells of the failures.
    void Reap();

    std::chrono::milliseconds m_launchWindow;
    std::map<pid_t, Running> m_running;
};
