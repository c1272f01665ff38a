#pragma once
// Where a window's help is found and how the desktop is asked to open it.
//
// Paths stay the file system's bytes from the executable's path to the
// opener's argument; only the caption is ever decoded for display.

#include <QObject>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

class QTimer;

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
/// topic's anchor; the file beside the executable, which has none, at its
/// start. Nothing when neither exists.
std::optional<HelpTarget> ResolveHelpTarget(const HelpPlaces& places, unsigned topic);

/// The desktop's opener (xdg-open, found on PATH) run with the target's URL
/// as its one argument: an argument list, never a shell. Its exit status is
/// watched from the event loop, so the windows stay responsive while it
/// runs, and one topic has at most one opener running at a time.
class DesktopHelpOpener : public QObject {
  public:
    DesktopHelpOpener();
    ~DesktopHelpOpener() override;

    /// False when the opener could not be started. Otherwise `finished`
    /// runs once it has exited, with true for exit status 0.
    bool Start(const HelpTarget& target, unsigned topic, std::function<void(bool ok)> finished);
    /// An opener for this topic has been started and not yet exited.
    bool IsRunning(unsigned topic) const;

  private:
    void Reap();

    struct Running {
        unsigned topic;
        std::function<void(bool)> finished;
    };
    std::map<pid_t, Running> m_running;
    QTimer* m_poll;
};
