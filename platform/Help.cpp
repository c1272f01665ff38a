#include "platform/Help.h"

#include <QByteArray>
#include <QTimer>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// Often enough that a failure is reported before the operator wonders,
// rarely enough to cost nothing while a viewer stays open.
constexpr int kPollMilliseconds = 100;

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
    if (IsRegularFile(places.manual))
        return HelpTarget{places.manual, HelpTopicFragment(topic)};
    return std::nullopt;
}

DesktopHelpOpener::DesktopHelpOpener() : m_poll(new QTimer(this))
{
    m_poll->setInterval(kPollMilliseconds);
    QObject::connect(m_poll, &QTimer::timeout, this, [this] { Reap(); });
}

DesktopHelpOpener::~DesktopHelpOpener() = default;

bool DesktopHelpOpener::Start(const HelpTarget& target, unsigned topic,
                              std::function<void(bool ok)> finished)
{
    std::string program = "xdg-open";
    std::string url = target.Url();
    char* argv[] = {program.data(), url.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH itself; a missing opener is ENOENT here.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    m_running.emplace(pid, Running{topic, std::move(finished)});
    m_poll->start();
    return true;
}

bool DesktopHelpOpener::IsRunning(unsigned topic) const
{
    for (const auto& [pid, running] : m_running) {
        if (running.topic == topic)
            return true;
    }
    return false;
}

void DesktopHelpOpener::Reap()
{
    // Collected first and told afterwards: telling may show a message box,
    // whose own event loop runs this again.
    std::vector<std::pair<std::function<void(bool)>, bool>> exited;
    for (auto it = m_running.begin(); it != m_running.end();) {
        int status = 0;
        const pid_t done = waitpid(it->first, &status, WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++it;
            continue;
        }
        // Gone without a status we can read counts as a failure.
        const bool ok = done == it->first && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        exited.emplace_back(std::move(it->second.finished), ok);
        it = m_running.erase(it);
    }
    if (m_running.empty())
        m_poll->stop();
    for (auto& [finished, ok] : exited) {
        if (finished)
            finished(ok);
    }
}
