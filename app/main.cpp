#include "app/Version.h"
#include "platform/WinApp.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "Usage: ostraven [--help | --version]\n"
    "Calibrates the azimuth axis of a satellite-tracking antenna from two\n"
    "geostationary satellites. It opens its window and ignores any other\n"
    "argument; press F1 in any window for the operator's manual.\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "For scripts and whole fleets, see ostraven-cli(1).\n";

} // namespace

int main(int argc, char** argv)
{
    // Answered before the toolkit starts, so that they need no display. The
    // program reads no command line: anything else a launcher, a file
    // manager's "Open with" or a script hands over is ignored, and the
    // toolkit is never given any of it (some of its options name files to
    // load).
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("ostraven %s\n", OSTRAVEN_VERSION_TEXT);
            return 0;
        }
    }
    // Lets Wayland desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ostraven.Ostraven"));
    return AfxWinMain(argc, argv);
}
