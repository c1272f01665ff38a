// Where F1 finds help and how the desktop's opener is run: the real
// default opener, against a stand-in xdg-open first on PATH that records
// its arguments, so that no desktop is needed and no shell could hide.
#include "platform/Help.h"
#include "platform/WinApp.h"
#include "support/FixtureDialog.h"
#include "support/HelpFixture.h"
#include "support/ModalHelpers.h"

#include <QAbstractEventDispatcher>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace fixture;

constexpr unsigned kTopic = 0x20000u + kFixtureTemplate;

/// Puts a stand-in xdg-open first on PATH for the guard's life. It appends
/// its argument count and then each argument, one per line, to the log,
/// sleeps `seconds` and exits with `status`.
class StandInOpener {
  public:
    explicit StandInOpener(int status = 0, double seconds = 0, bool present = true)
    {
        const std::filesystem::path bin = m_dir.path().toStdString();
        log = bin / "argv.log";
        if (present) {
            std::ofstream script(bin / "xdg-open");
            script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << log.native() << "'\nsleep "
                   << seconds << "\nexit " << status << "\n";
            script.close();
            std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        }
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(bin.native()) +
                            (present ? ":" + m_oldPath : QByteArray()));
    }
    ~StandInOpener() { qputenv("PATH", m_oldPath); }

    /// Every run's arguments, in order.
    std::vector<std::vector<std::string>> Runs() const
    {
        std::vector<std::vector<std::string>> runs;
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> args(static_cast<std::size_t>(std::stoi(line)));
            for (std::string& arg : args)
                std::getline(in, arg);
            runs.push_back(args);
        }
        return runs;
    }

    std::filesystem::path log;

  private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

/// A file:// URL's path, percent-decoded back to bytes.
std::string DecodedPath(const std::string& url)
{
    std::string path = url.substr(std::string("file://").size());
    path = path.substr(0, path.find('#'));
    std::string bytes;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size()) {
            bytes += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            bytes += path[i];
        }
    }
    return bytes;
}

TEST(HelpPlaces, TheFileBesideTheExecutableComesFirstThenTheManualByItsTopicsPage)
{
    enum Found { kNothing, kBeside, kManual, kTopicPage };
    struct Case {
        const char* name;
        bool manual;
        bool beside;
        bool topicPage; ///< the topic's page beside the manual
        Found found;
    };
    for (const Case c : {
             Case{"manual only", true, false, false, kManual},
             Case{"manual and its topic's page", true, false, true, kTopicPage},
             Case{"both", true, true, true, kBeside},
             Case{"beside only", false, true, false, kBeside},
             // The page alone is no manual to open.
             Case{"topic's page without the manual", false, false, true, kNothing},
             Case{"neither", false, false, false, kNothing},
         }) {
        SCOPED_TRACE(c.name);
        const ScopedHelpInstall install("calib", c.manual, c.beside);
        const auto page = install.manual.parent_path() / "topic-131972.html";
        if (c.topicPage) {
            std::filesystem::create_directories(page.parent_path());
            std::ofstream(page) << "<!DOCTYPE html><title>topic</title>\n";
        }
        // Another topic's page is never taken.
        std::ofstream(install.manual.parent_path() / "topic-131073.html") << "";
        const auto target = ResolveHelpTarget(AfxGetApp()->GetHelpPlaces(), kTopic);
        const std::filesystem::path expected[] = {{}, install.beside, install.manual, page};
        const std::string fragment[] = {"", "", "topic-131972", ""};
        EXPECT_EQ(target.has_value(), c.found != kNothing);
        EXPECT_EQ(target.value_or(HelpTarget{}).file, expected[c.found]);
        EXPECT_EQ(target.value_or(HelpTarget{}).fragment, fragment[c.found]);
    }
}

TEST(HelpPlaces, WithoutTheExecutablesPathNothingRelativeIsLookedAt)
{
    // A folder that offers every file a relative lookup could fall for.
    QTemporaryDir cwd;
    const std::filesystem::path here = cwd.path().toStdString();
    for (const char* name : {".HLP", "calib.HLP", "share/ostraven/help/index.html",
                             "../share/ostraven/help/index.html"}) {
        std::filesystem::create_directories((here / name).parent_path());
        std::ofstream(here / name) << "x";
    }
    const auto oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(here);

    AfxGetApp()->SetExecutablePath("", "/opt/tools/calib.bin");
    EXPECT_EQ(AfxGetApp()->m_pszAppName, "calib");
    EXPECT_EQ(AfxGetApp()->m_pszHelpFilePath, "");
    EXPECT_TRUE(AfxGetApp()->GetHelpPlaces().besideExecutable.empty());
    // Only the installed manual's absolute place, which this test's
    // application sets where nothing is.
    EXPECT_TRUE(AfxGetApp()->GetHelpPlaces().manual.is_absolute());

    bool opened = false;
    {
        const ScopedHelpOpener opener([&](const HelpTarget&, unsigned) { return opened = true; });
        FixtureDlg dlg;
        RunModal(dlg, [&] {
            MessageCatcher catcher;
            QTest::keyClick(Focused(), Qt::Key_F1);
            ASSERT_EQ(catcher.messages.size(), 1u);
            EXPECT_EQ(catcher.messages[0].text, "Failed to launch help.");
            EXPECT_EQ(catcher.messages[0].caption, "calib");
        });
    }
    EXPECT_FALSE(opened);
    std::filesystem::current_path(oldCwd);
    AfxGetApp()->SetExecutablePath(AfxGetExecutablePath());
}

TEST(DesktopOpener, GetsTheFilesBytesAsOneArgumentWithTheTopic)
{
    // Names a shell would split, expand or take for options, and bytes
    // that are not UTF-8.
    for (const std::string& name :
         {std::string("-calib; rm -rf x $(id) `id` 'q'"), std::string("caf\xe9"),
          std::string("two\nlines"), std::string("plain")}) {
        SCOPED_TRACE(name);
        const ScopedHelpInstall install(name);
        const StandInOpener opener;
        FixtureDlg dlg;
        RunModal(dlg, [&] {
            MessageCatcher catcher;
            QTest::keyClick(Focused(), Qt::Key_F1);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !opener.Runs().empty(); }, 5000));
            QTest::qWait(300); // its exit is seen, and reported if it failed
            EXPECT_TRUE(catcher.messages.empty());
        });
        const auto runs = opener.Runs();
        ASSERT_EQ(runs.size(), 1u);
        ASSERT_EQ(runs[0].size(), 1u);
        const std::string& url = runs[0][0];
        EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
        EXPECT_EQ(url.substr(url.find('#')), "#topic-131972");
        // Decoded, the argument names the installed manual byte for byte.
        EXPECT_EQ(DecodedPath(url), install.manual.native());
        EXPECT_TRUE(std::filesystem::is_regular_file(DecodedPath(url)));
    }
}

TEST(DesktopOpener, AFailingOrMissingOpenerIsReported)
{
    struct Case {
        const char* name;
        int status;
        bool present;
    };
    for (const Case c : {Case{"exits 3", 3, true}, Case{"not on PATH", 0, false}}) {
        SCOPED_TRACE(c.name);
        const ScopedHelpInstall install;
        const StandInOpener opener(c.status, 0, c.present);
        FixtureDlg dlg;
        RunModal(dlg, [&] {
            MessageCatcher catcher;
            QTest::keyClick(Focused(), Qt::Key_F1);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !catcher.messages.empty(); }, 5000));
            ASSERT_EQ(catcher.messages.size(), 1u);
            EXPECT_EQ(catcher.messages[0].text, "Failed to launch help.");
        });
    }
}

/// The help opener that the application made, or null before the first F1.
QObject* TheDesktopOpener()
{
    for (QObject* child : qApp->children()) {
        if (dynamic_cast<DesktopHelpOpener*>(child))
            return child;
    }
    return nullptr;
}

/// What of ours could wake the program while it waits: an active QTimer in
/// the window or the opener, or any timer the opener has registered.
std::vector<std::string> TimersOfOurs(QWidget* window)
{
    std::vector<std::string> found;
    std::vector<QObject*> roots{window};
    if (QObject* opener = TheDesktopOpener())
        roots.push_back(opener);
    for (QObject* root : roots) {
        QList<QObject*> objects = root->findChildren<QObject*>();
        objects.prepend(root);
        for (QObject* object : objects) {
            if (auto* timer = qobject_cast<QTimer*>(object); timer && timer->isActive())
                found.push_back("an active QTimer in " +
                                std::string(root->metaObject()->className()));
            if (root != window &&
                !QAbstractEventDispatcher::instance()->registeredTimers(object).isEmpty())
                found.push_back("a timer registered by the opener");
        }
    }
    return found;
}

TEST(DesktopOpener, F1AgainLaterOpensHelpAgainWhileTheViewerStillRunsAndNothingPolls)
{
    // The viewer in the foreground: the opener runs for as long as it is open.
    const ScopedHelpInstall install;
    const StandInOpener opener(0, 3);
    FixtureDlg dlg;
    RunModal(dlg, [&] {
        QWidget* window = dlg.GetSafeHwnd();
        EXPECT_EQ(TimersOfOurs(window), std::vector<std::string>{}) << "idle, before F1";
        QTest::keyClick(Focused(), Qt::Key_F1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return opener.Runs().size() == 1; }, 5000));
        // Pressed again at once: the same request.
        QTest::keyClick(Focused(), Qt::Key_F1);
        EXPECT_EQ(TimersOfOurs(window), std::vector<std::string>{}) << "while the opener runs";
        QTest::qWait(static_cast<int>(CWinApp::kHelpRepeatGap.count()) + 300);
        EXPECT_EQ(opener.Runs().size(), 1u);
        // Later, with the first still open: the operator wants the manual again.
        QTest::keyClick(Focused(), Qt::Key_F1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opener.Runs().size() == 2; }, 5000));
        auto* watcher = dynamic_cast<DesktopHelpOpener*>(TheDesktopOpener());
        ASSERT_NE(watcher, nullptr);
        // Both exits are seen without polling, and afterwards nothing is left running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher->RunningCount() == 0; }, 10000));
        EXPECT_EQ(TimersOfOurs(window), std::vector<std::string>{}) << "idle, after the openers";
    });
}

TEST(DesktopOpener, AFailureIsToldOnlySoonAfterThePress)
{
    struct Case {
        const char* name;
        double seconds; // how long the opener runs before it fails
        bool told;
    };
    const ScopedHelpInstall install;
    const HelpTarget target{install.manual, "topic-1"};
    for (const Case c : {Case{"at once", 0, true}, Case{"after the launch window", 0.8, false}}) {
        SCOPED_TRACE(c.name);
        const StandInOpener opener(3, c.seconds);
        DesktopHelpOpener watcher(std::chrono::milliseconds(400));
        int told = 0;
        ASSERT_TRUE(watcher.Start(target, [&] { ++told; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.RunningCount() == 0; }, 5000));
        EXPECT_EQ(told, c.told ? 1 : 0);
    }
}

TEST(DesktopOpener, AFailureIsNotShownOverAWindowOpenedSince)
{
    const ScopedHelpInstall install;
    const StandInOpener opener(3, 0.5);
    FixtureDlg dlg;
    RunModal(dlg, [&] {
        MessageCatcher catcher;
        QTest::keyClick(Focused(), Qt::Key_F1);
        // The operator has moved on to another window when the opener fails.
        FixtureDlg other;
        RunModal(other, [&] { QTest::qWait(1500); });
        QTest::qWait(200);
        EXPECT_TRUE(catcher.messages.empty());
    });
}

TEST(HelpStorm, TwentyPressesGiveOneMessageOrOneOpener)
{
    {
        // No help file: the first press tells, the next nineteen land in
        // that message box and do nothing more.
        const ScopedHelpInstall install("calib", false, false);
        FixtureDlg dlg;
        RunModal(dlg, [&] {
            int pressedInside = 0;
            MessageCatcher catcher([&](const SeenMessage&) {
                for (; pressedInside < 19; ++pressedInside)
                    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_F1);
            });
            QTest::keyClick(Focused(), Qt::Key_F1);
            EXPECT_EQ(pressedInside, 19);
            EXPECT_EQ(catcher.messages.size(), 1u);
        });
    }
    {
        // A viewer slow to start: the presses while it runs start no other.
        const ScopedHelpInstall install;
        const StandInOpener opener(0, 1.5);
        FixtureDlg dlg;
        RunModal(dlg, [&] {
            for (int i = 0; i < 20; ++i)
                QTest::keyClick(Focused(), Qt::Key_F1);
            QTest::qWait(200);
            EXPECT_EQ(opener.Runs().size(), 1u);
        });
    }
}

} // namespace
