#include "platform/Help.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// Every byte but the unreserved ones (letters, digits, - . _ ~) and those in
// keep, percent-encoded in upper-case hex.
std::string PercentEncoded(std::string_view bytes, const QByteArray& keep = {})
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))
        .toPercentEncoding(keep)
        .toStdString();
}

// The manual's anchor of a topic: "topic-" and the topic in decimal.
std::string HelpTopicFragment(unsigned topic)
{
    return "topic-" + std::to_string(topic);
}

bool IsRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

std::string HelpTarget::Url() const
{
    std::string url = "file://" + PercentEncoded(file.native(), "/");
    if (!fragment.empty())
        url += '#' + PercentEncoded(fragment);
    return url;
}

std::optional<HelpTarget> ResolveHelpTarget(const HelpPlaces& places, unsigned topic)
{
    if (IsRegularFile(places.besideExecutable))
        return HelpTarget{places.besideExecutable, {}};
    if (IsRegularFile(places.manual)) {
        // The topic's own page beside the manual keeps the topic in the
        // file's name, for openers that drop the fragment.
        const std::string fragment = HelpTopicFragment(topic);
        const auto page = places.manual.parent_path() / (fragment + ".html");
        if (IsRegularFile(page))
            return HelpTarget{page, {}};
        return HelpTarget{places.manual, fragment};
    }
    return std::nullopt;
}

namespace {

int OpenPidfd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    static_cast<void>(pid);
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

DesktopHelpOpener::DesktopHelpOpener(std::chrono::milliseconds launchWindow, QObject* parent)
    : QObject(parent), m_launchWindow(launchWindow)
{
}

DesktopHelpOpener::~DesktopHelpOpener()
{
    // Openers still running (a browser in the foreground) go on; only our
    // watch on them ends.
    for (auto& [pid, running] : m_running) {
        delete running.notifier;
        close(running.pidfd);
    }
}

bool DesktopHelpOpener::Start(const HelpTarget& target, std::function<void()> failed)
{
    std::string program = "xdg-open";
    std::string url = target.Url();
    char* argv[] = {program.data(), url.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH itself; a missing opener is ENOENT here.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // A pidfd turns readable when its process ends, a zombie's at once.
    // Every kernel we support has pidfd_open (Linux 5.3 and later).
    const int pidfd = OpenPidfd(pid);
    if (pidfd < 0) {
        // Out of descriptors: unwatched, its exit could not be told and it
        // would stay a zombie. It is stopped before it has done anything
        // much, and help counts as not launched.
        kill(pid, SIGKILL);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    Running running{pidfd, nullptr, std::chrono::steady_clock::now(), std::move(failed)};
    running.notifier = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
    QObject::connect(running.notifier, &QSocketNotifier::activated, this, [this] { Reap(); });
    m_running.emplace(pid, std::move(running));
    return true;
}

void DesktopHelpOpener::Reap()
{
    // Collected first and told afterwards: telling may show a message box,
    // whose own event loop runs this again.
    std::vector<std::function<void()>> failures;
    const auto now = std::chrono::steady_clock::now();
    for (auto it = m_running.begin(); it != m_running.end();) {
        int status = 0;
        const pid_t done = waitpid(it->first, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++it;
            continue;
        }
        Running& running = it->second;
        if (running.notifier) {
            running.notifier->setEnabled(false);
            running.notifier->deleteLater();
        }
        close(running.pidfd);
        // Gone without a status we can read counts as a failure.
        const bool ok = done == it->first && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok && now - running.started <= m_launchWindow && running.failed)
            failures.push_back(std::move(running.failed));
        it = m_running.erase(it);
    }
    for (auto& failed : failures)
        failed();
}
