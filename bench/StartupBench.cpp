// How much Ostraven's start-up costs beyond the toolkit's own: the program
// and two bare QDialogs are started in turn, in one run, on the X server
// that DISPLAY names (bench/run-startup-bench.sh starts Xvfb with openbox).
// Each run is timed from its start until its window is mapped and viewable,
// then asked to close as a window manager's close button does, and its peak
// resident memory is read from the kernel when it has ended.
//
//   ostraven_startup_bench [rounds [program]]   the comparison (another
//                                               build's program, if named)
//   ostraven_startup_bench --bare-dialog [--text]   a bare QDialog itself
//
// The figures to quote are the medians of the rounds' ratios, time and peak
// RSS, of the program over the bare QDialog that shows one line of text. A
// dialog that never draws a letter never loads the toolkit's text stack
// (fontconfig's configuration and cache, FreeType, HarfBuzz, a font file):
// here that alone is about a tenth of the memory and a quarter of the time,
// which no window with words in it can avoid. The ratios over the empty
// dialog are printed too. The CPU time, less shaken by a busy machine than
// the time to the window, is printed as well. A shared machine's speed
// drifts; a ratio taken within one round falls on all alike.
#include <QApplication>
#include <QDialog>
#include <QLabel>

#include "bench/Rounds.h"
#include "support/XWindowTitle.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kBareTitle = "Bare dialog";

int RunBareDialog(int argc, char** argv, bool withText)
{
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QString::fromLatin1(kBareTitle));
    dialog.resize(380, 360);
    if (withText)
        (new QLabel(QStringLiteral("Antenna latitude"), &dialog))->move(12, 12);
    dialog.show();
    return dialog.exec() == QDialog::Rejected ? 0 : 1;
}

/// A viewable window with this title, searched from `window` down.
Window FindViewable(Display* display, Window window, const std::string& title)
{
    if (ReadWindowTitle(display, window) == title) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    const std::vector<Window> list(children, children + count);
    if (children)
        XFree(children);
    for (Window child : list) {
        if (Window found = FindViewable(display, child, title))
            return found;
    }
    return 0;
}

struct Run {
    double milliseconds = 0;    ///< from the start until the window is viewable
    double cpuMilliseconds = 0; ///< user and system time of the whole run
    long peakKilobytes = 0;
};

double Milliseconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

/// Starts `argv`, waits for its window titled `title`, closes it politely
/// and collects the process. Nothing when it showed no window or failed.
std::optional<Run> TimeOne(Display* display, std::vector<std::string> args,
                           const std::string& title)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    Window window = 0;
    const Clock::time_point end = start + std::chrono::seconds(20);
    // The tree is searched when the root's children change (a window, or
    // its manager's frame, is mapped), and every 2 ms besides: searching
    // it without pause would load the X server that both programs need.
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!window && Clock::now() < end) {
        window = FindViewable(display, DefaultRootWindow(display), title);
        if (window)
            break;
        if (XPending(display) == 0)
            poll(&connection, 1, 2);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (window) {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = window;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &close);
        XFlush(display);
    } else {
        kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !window || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Run{ms, Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime), usage.ru_maxrss};
}

std::string SelfPath()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

struct Subject {
    const char* name;
    std::vector<std::string> command;
    const char* title;
    std::vector<Run> runs;
};

void PrintRatios(const Subject& program, const Subject& bare)
{
    std::vector<double> time, cpu, rss;
    for (std::size_t i = 0; i < program.runs.size(); ++i) {
        const Run& p = program.runs[i];
        const Run& b = bare.runs[i];
        time.push_back(p.milliseconds / b.milliseconds);
        cpu.push_back(p.cpuMilliseconds / b.cpuMilliseconds);
        rss.push_back(static_cast<double>(p.peakKilobytes) / static_cast<double>(b.peakKilobytes));
    }
    std::printf("over the %s (medians of the rounds' ratios):\n", bare.name);
    std::printf("  CPU time of the whole run ratio: %.3f\n", Median(cpu));
    std::printf("  time ratio: %.3f\n", Median(time));
    std::printf("  peak RSS ratio: %.3f\n", Median(rss));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare-dialog") == 0)
        return RunBareDialog(argc, argv, argc > 2 && std::strcmp(argv[2], "--text") == 0);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    // Windows come and go while the tree is walked; a vanished one is no error.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "ostraven_startup_bench: no X display; run it through "
                             "bench/run-startup-bench.sh\n");
        return 1;
    }
    // Told of every window mapped on the root, a manager's frames included.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    Subject subjects[] = {
        {"ostraven", {argc > 2 ? argv[2] : OSTRAVEN_PROGRAM}, "Ostraven", {}},
        {"bare QDialog with a line of text",
         {SelfPath(), "--bare-dialog", "--text"},
         kBareTitle,
         {}},
        {"empty bare QDialog", {SelfPath(), "--bare-dialog"}, kBareTitle, {}},
    };
    constexpr std::size_t kCount = std::size(subjects);
    // One of each first, unmeasured: the disk cache and the font cache.
    for (Subject& subject : subjects)
        TimeOne(display, subject.command, subject.title);

    for (int round = 0; round < rounds; ++round) {
        // Each round starts with the next one, so that none always follows
        // the same other.
        std::optional<Run> runs[kCount];
        bool failed = false;
        for (std::size_t k = 0; k < kCount; ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(round)) % kCount;
            runs[i] = TimeOne(display, subjects[i].command, subjects[i].title);
            failed = failed || !runs[i];
        }
        if (failed) {
            std::fprintf(stderr, "round %d: a run showed no window or failed\n", round);
            continue;
        }
        for (std::size_t i = 0; i < kCount; ++i)
            subjects[i].runs.push_back(*runs[i]);
    }
    XCloseDisplay(display);
    if (subjects[0].runs.empty())
        return 1;
    std::printf("rounds: %zu\n", subjects[0].runs.size());
    for (const Subject& subject : subjects) {
        std::vector<double> ms, kb;
        for (const Run& run : subject.runs) {
            ms.push_back(run.milliseconds);
            kb.push_back(static_cast<double>(run.peakKilobytes));
        }
        std::printf("%s, median: %.1f ms to a shown window, peak RSS %.0f KiB\n", subject.name,
                    Median(ms), Median(kb));
    }
    PrintRatios(subjects[0], subjects[2]);
    PrintRatios(subjects[0], subjects[1]);
    return 0;
}
