// The program end to end: a fresh user's first window, 'q', the signals that end it, and
// missing data. Each run gets
// an X display and a home of its own, whatever the caller's environment holds.
#include "kit/ofxXmlSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace {

// Generous for a loaded two-core machine with a software renderer.
constexpr int kPatienceMs = 120000;
// How often a wait looks again; an exit ends any wait at once.
constexpr int kPollMs = 100;

struct ProgramRun
{
    QString out;
    QString err;
    bool exited = false;
    bool crashed = false;
    // The exit status, or the signal that ended it when crashed.
    int status = -1;

    bool exitedWith(int expected) const { return exited && !crashed && status == expected; }
};

std::ostream& operator<<(std::ostream& stream, const ProgramRun& run)
{
    if (!run.exited) {
        stream << "the program still runs";
    } else if (run.crashed) {
        stream << "the program was killed by signal " << run.status;
    } else {
        stream << "the program exited with status " << run.status;
    }
    return stream << "; stdout:\n" << run.out.toStdString() << "\nstderr:\n" << run.err.toStdString();
}

// A program run from a thread of its own, which reads its output as it comes, so that a full
// pipe never stops it, and learns of its exit at once, whatever the test's thread is doing.
class WatchedProgram
{
public:
    WatchedProgram(const QString& path, const QProcessEnvironment& environment, const QString& workingFolder)
        : mThread([this, path, environment, workingFolder] { watch(path, environment, workingFolder); })
    {}
    ~WatchedProgram()
    {
        kill();
        mThread.join();
    }
    WatchedProgram(const WatchedProgram&) = delete;
    WatchedProgram& operator=(const WatchedProgram&) = delete;

    // True once the program has ended, waiting at most this long for it.
    bool waitForExit(int milliseconds)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mEnded.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return mRun.exited; });
    }

    void kill() { mKillRequested = true; }
    // Sent from the watching thread, which knows the process.
    void sendSignal(int signal) { mSignalRequested = signal; }

    ProgramRun run() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        ProgramRun run = mRun;
        run.out = QString::fromUtf8(mOut);
        run.err = QString::fromUtf8(mErr);
        return run;
    }

private:
    void watch(const QString& path, const QProcessEnvironment& environment, const QString& workingFolder)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder);
        process.start(path, QStringList());
        const bool started = process.waitForStarted(kPatienceMs);
        // Waiting reads both pipes and returns as soon as the program ends.
        while (started && !process.waitForFinished(kPollMs)) {
            takeOutput(process);
            if (mKillRequested) {
                process.kill();
            }
            if (const int signal = mSignalRequested.exchange(0)) {
                ::kill(pid_t(process.processId()), signal);
            }
        }
        takeOutput(process);
        const std::lock_guard<std::mutex> lock(mMutex);
        if (!started) {
            mErr += ("could not start " + path + ": " + process.errorString()).toUtf8();
        }
        mRun.crashed = started && process.exitStatus() == QProcess::CrashExit;
        mRun.status = started ? process.exitCode() : -1;
        mRun.exited = true;
        mEnded.notify_all();
    }

    void takeOutput(QProcess& process)
    {
        const QByteArray out = process.readAllStandardOutput();
        const QByteArray err = process.readAllStandardError();
        const std::lock_guard<std::mutex> lock(mMutex);
        mOut += out;
        mErr += err;
    }

    mutable std::mutex mMutex;
    std::condition_variable mEnded;
    // The output as bytes, since a read may end within a character.
    QByteArray mOut;
    QByteArray mErr;
    ProgramRun mRun;
    std::atomic<bool> mKillRequested{false};
    std::atomic<int> mSignalRequested{0};
    // Last, so that it starts once the rest is there.
    std::thread mThread;
};

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        holdKeys();
        startDisplay();
    }
    void TearDown() override
    {
        mProgram.reset();
        mXvfb.terminate();
        mXvfb.waitForFinished(kPatienceMs);
    }

    // xdotool as a loaded machine runs it, first on PATH: each key is held half a second, so a
    // key that quits has done so before its release is sent.
    static void holdKeys()
    {
        const QByteArray folder = VERANDEL_HELD_KEYS_FOLDER;
        const QByteArray path = qgetenv("PATH");
        if (!path.startsWith(folder + ":"))
            qputenv("PATH", folder + ":" + path);
    }

    // An Xvfb of the test's own, so tests need not run alone. It picks a free display number
    // and writes it out once it accepts connections; the socket file shows up before that. It
    // never resets: a server resets when its last client leaves and refuses a client that comes
    // meanwhile, such as the program starting while a short xdotool call ends.
    void startDisplay()
    {
        const QString log = mRuntime.path() + "/Xvfb.log";
        mXvfb.setStandardErrorFile(log);
        mXvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-dpi", "96", "-nolisten",
                             "tcp", "-noreset"});
        QElapsedTimer waited;
        waited.start();
        while (!mXvfb.canReadLine() && mXvfb.state() != QProcess::NotRunning &&
               waited.elapsed() < kPatienceMs) {
            mXvfb.waitForReadyRead(kPollMs);
        }
        const QString number = QString::fromUtf8(mXvfb.readLine()).trimmed();
        if (number.isEmpty()) {
            const QString what = mXvfb.state() != QProcess::NotRunning
                                     ? QString("Xvfb was not ready after %1 s").arg(kPatienceMs / 1000)
                                 : mXvfb.error() == QProcess::FailedToStart
                                     ? "Xvfb did not start: " + mXvfb.errorString()
                                     : QString("Xvfb ended with status %1").arg(mXvfb.exitCode());
            QFile messages(log);
            messages.open(QIODevice::ReadOnly);
            FAIL() << what.toStdString() << "; it said:\n" << messages.readAll().toStdString();
        }
        mDisplay = ":" + number;
    }

    // The caller's environment without its X display, XDG folders or Qt settings: this test's
    // display and a home below the temporary folder.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env;
        const QProcessEnvironment caller = QProcessEnvironment::systemEnvironment();
        for (const QString& name : caller.keys()) {
            if (!name.startsWith("XDG_") && !name.startsWith("QT_") && !name.startsWith("VERANDEL_")) {
                env.insert(name, caller.value(name));
            }
        }
        env.insert("DISPLAY", mDisplay);
        env.insert("HOME", mHome.path());
        env.insert("XDG_DATA_HOME", mHome.path() + "/.local/share");
        env.insert("XDG_CONFIG_HOME", mHome.path() + "/.config");
        env.insert("XDG_CACHE_HOME", mHome.path() + "/.cache");
        env.insert("XDG_RUNTIME_DIR", mRuntime.path());
        return env;
    }

    QString dataFolder() const { return mHome.path() + "/.local/share/Brimwell/Verandel"; }
    QString settingsPath() const { return dataFolder() + "/Data/settings.xml"; }

    void writeSettings(const QByteArray& xml)
    {
        ASSERT_TRUE(QDir().mkpath(dataFolder() + "/Data"));
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }

    // Runs in a working folder of the test's own, so that whatever a relative path would put
    // there shows.
    void start(const QString& program)
    {
        QProcessEnvironment env = environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("VERANDEL_NONMODAL_ALERTS", "1");
        mProgram.reset();
        mProgram = std::make_unique<WatchedProgram>(program, env, mWorkingFolder.path());
    }

    // Looks until `reached` holds. Fails at once, with the program's output, when the program
    // ends first.
    ::testing::AssertionResult waitFor(const std::function<bool()>& reached, const std::string& what)
    {
        QElapsedTimer waited;
        waited.start();
        while (!reached()) {
            if (mProgram->waitForExit(kPollMs)) {
                return ::testing::AssertionFailure()
                       << "while waiting for " << what << ", " << mProgram->run();
            }
            if (waited.elapsed() > kPatienceMs) {
                return ::testing::AssertionFailure() << "gave up after " << kPatienceMs / 1000
                                                     << " s waiting for " << what << "; " << mProgram->run();
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The run once the program has ended by itself, or else once it is killed.
    ProgramRun finish()
    {
        if (!mProgram->waitForExit(kPatienceMs)) {
            mProgram->kill();
            mProgram->waitForExit(kPatienceMs);
        }
        return mProgram->run();
    }

    // The standard output of an X client run on the test's display.
    QString runOnDisplay(const QString& tool, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(tool, arguments);
        process.waitForFinished(kPatienceMs);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // A key pressed and let go with the window focused. Its release goes to the server, not to
    // the window: a key that quits takes the window with it, and a release sent to the window
    // would fail and leave the key held down, repeating into the next window that takes the focus.
    void pressKey(const QString& window, const QString& key) const
    {
        runOnDisplay("xdotool", {"windowfocus", "--sync", window, "keydown", key});
        runOnDisplay("xdotool", {"keyup", key});
    }

    // The id of the window with this title and geometry ("1300x900+310+90", any when empty) once it
    // shows; an empty string before.
    QString shownWindow(const QString& geometry, const QString& title = "Verandel") const
    {
        const QString place = geometry.isEmpty() ? "\\S+" : QRegularExpression::escape(geometry);
        const QRegularExpression line("^\\s*(0x[0-9a-f]+) .*\\)\\s+" + place + "\\s");
        for (const QString& text : runOnDisplay("xwininfo", {"-root", "-children"}).split('\n')) {
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch() && text.contains("\"" + title + "\": (") &&
                runOnDisplay("xwininfo", {"-id", match.captured(1)}).contains("Map State: IsViewable")) {
                return match.captured(1);
            }
        }
        return {};
    }

    QTemporaryDir mHome;
    QTemporaryDir mRuntime;
    QTemporaryDir mWorkingFolder;
    QString mDisplay;
    QProcess mXvfb;
    std::unique_ptr<WatchedProgram> mProgram;
};

TEST_F(ProgramTest, OpensCentredAndQuitsOnQ)
{
    writeSettings("<gallery_path>" + mHome.path().toUtf8() + "/Projects</gallery_path>\n");
    start(VERANDEL_PROGRAM);
    QString window;
    ASSERT_TRUE(waitFor(
        [&] {
            window = shownWindow("1300x900+310+90");
            return !window.isEmpty();
        },
        "a 1300 x 900 window at (310, 90)"));

    // The program makes them a few frames after its window shows.
    const QStringList folders = {mHome.path() + "/Projects", mHome.path() + "/Projects/Gallery",
                                 mHome.path() + "/Projects/Pictures", dataFolder() + "/prefs"};
    EXPECT_TRUE(waitFor(
        [&] {
            return std::all_of(folders.begin(), folders.end(),
                               [](const QString& folder) { return QFileInfo(folder).isDir(); });
        },
        "the folders " + folders.join(", ").toStdString()));

    pressKey(window, "q");
    const ProgramRun run = finish();
    EXPECT_TRUE(run.exitedWith(0)) << run;
    EXPECT_TRUE(run.err.contains("blurX ok:1")) << run;
    EXPECT_TRUE(run.err.contains("blurY ok:1")) << run;

    ofxXmlSettings settings;
    ASSERT_TRUE(settings.loadFile(settingsPath().toStdString()));
    EXPECT_EQ(settings.getValue("gallery_path", ""), (mHome.path() + "/Projects").toStdString());
    EXPECT_EQ(settings.getValue("window:windowMode", -1), 0);
    EXPECT_EQ(settings.getValue("window:width", 0), 1300);
    EXPECT_EQ(settings.getValue("window:height", 0), 900);
    EXPECT_EQ(settings.getValue("window:x", -1), 310);
    EXPECT_EQ(settings.getValue("window:y", -1), 90);
}

// A logout, a shutdown or a kill ends the program through its exit, as 'q' does: the window
// settings are written only there.
TEST_F(ProgramTest, EndSignalsLeaveThroughTheExit)
{
    const std::pair<int, const char*> endSignals[] = {
        {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto& [number, name] : endSignals) {
        SCOPED_TRACE(name);
        writeSettings("<gallery_path>" + mHome.path().toUtf8() + "/Projects</gallery_path>\n");
        start(VERANDEL_PROGRAM);
        // The state folder comes with set-up, once the loop is about to run.
        ASSERT_TRUE(waitFor([&] { return !shownWindow("1300x900+310+90").isEmpty(); }, "the window"));
        ASSERT_TRUE(waitFor([&] { return QFileInfo(dataFolder() + "/prefs").isDir(); }, "the state folder"));
        mProgram->sendSignal(number);
        const ProgramRun run = finish();
        EXPECT_TRUE(run.exitedWith(0)) << run;
        ofxXmlSettings settings;
        ASSERT_TRUE(settings.loadFile(settingsPath().toStdString()));
        EXPECT_EQ(settings.getValue("window:width", 0), 1300) << "the exit did not save the window settings";
    }
}

TEST_F(ProgramTest, StoredGeometryTooLargeForTheScreenIsCutDown)
{
    writeSettings(
        "<gallery_path>" + mHome.path().toUtf8() +
        "/P</gallery_path><window><width>5000</width><height>300</height><x>-9000</x><y>40</y></window>");
    start(VERANDEL_PROGRAM);
    // 1920 wide, centred on the 1920 x 1080 screen because (-9000, 40) is off it.
    EXPECT_TRUE(
        waitFor([&] { return !shownWindow("1920x300+0+390").isEmpty(); }, "a 1920 x 300 window at (0, 390)"));
}

// Every file and folder below a folder, by its path from there, sorted and joined by ", ".
std::string entries_below(const QString& folder)
{
    QStringList paths;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        paths.append(QDir(folder).relativeFilePath(it.next()));
    }
    paths.sort();
    return paths.join(", ").toStdString();
}

// A hand-edited projects folder is used exactly as written, or the program asks for one before it
// creates anything: in the working folder, the data folders or the home. Ok keeps the edited
// settings file whole beside the new one.
TEST_F(ProgramTest, StoredProjectsFolderIsUsedAsWrittenOrAskedFor)
{
    const QByteArray home = mHome.path().toUtf8();
    struct Case
    {
        const char* name;
        QByteArray element;
        QString used; // empty: asked for
    };
    const Case cases[] = {
        {"relative", "<gallery_path>rel/dir</gallery_path>", ""},
        {"a line end first", "<gallery_path>\n" + home + "/Art</gallery_path>", ""},
        {"a NUL in the percent form", "<gallery_path encoding=\"percent\">" + home + "/A%00rt</gallery_path>",
         ""},
        {"a comment inside", "<gallery_path><!-- mine -->" + home + "/Art</gallery_path>", ""},
        {"absolute, a tab in the percent form",
         "<gallery_path encoding=\"percent\">" + home + "/My%09Art</gallery_path>",
         mHome.path() + "/My\tArt"},
    };
    const QString programData = QFileInfo(VERANDEL_PROGRAM).absolutePath() + "/data";
    const std::string programDataBefore = entries_below(programData);
    const std::string settingsOnly =
        ".local, .local/share, .local/share/Brimwell, .local/share/Brimwell/Verandel, "
        ".local/share/Brimwell/Verandel/Data, "
        ".local/share/Brimwell/Verandel/Data/settings.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty home and working folder.
        for (const QString& folder : {mHome.path(), mWorkingFolder.path()}) {
            ASSERT_TRUE(QDir(folder).removeRecursively() && QDir().mkpath(folder)) << folder.toStdString();
        }
        const QByteArray written = c.element + "\n";
        writeSettings(written);
        start(VERANDEL_PROGRAM);
        // The dialog or, without it, the painting window; whichever comes first.
        QString dialog;
        QString window;
        ASSERT_TRUE(waitFor(
            [&] {
                dialog = shownWindow("", "Verandel Projects Path");
                window = dialog.isEmpty() ? shownWindow("1300x900+310+90") : QString();
                return !dialog.isEmpty() || !window.isEmpty();
            },
            "the projects-folder dialog or the painting window"));
        if (dialog.isEmpty() != !c.used.isEmpty()) {
            ADD_FAILURE() << (dialog.isEmpty() ? "no dialog" : "a dialog") << "; the home holds "
                          << entries_below(mHome.path()) << "; the working folder holds "
                          << entries_below(mWorkingFolder.path());
            mProgram->kill();
            finish();
            continue;
        }
        QString projects = c.used;
        if (!dialog.isEmpty()) {
            EXPECT_EQ(entries_below(mHome.path()), settingsOnly);
            EXPECT_EQ(entries_below(mWorkingFolder.path()), "");
            EXPECT_EQ(entries_below(programData), programDataBefore);
            // Ok takes the default the dialog shows.
            pressKey(dialog, "Return");
            projects = mHome.path() + "/Pictures/Verandel";
            ASSERT_TRUE(waitFor(
                [&] {
                    window = shownWindow("1300x900+310+90");
                    return !window.isEmpty();
                },
                "the painting window"));
        }
        // The gallery lists the folder it was created at: the examples fill it.
        EXPECT_TRUE(waitFor([&] { return QDir(projects + "/Gallery").entryList(QDir::Files).size() >= 4; },
                            "the examples in " + projects.toStdString() + "/Gallery"));
        EXPECT_TRUE(QFileInfo(projects + "/Pictures").isDir());
        pressKey(window, "q");
        const ProgramRun run = finish();
        EXPECT_TRUE(run.exitedWith(0)) << run;
        EXPECT_EQ(entries_below(mWorkingFolder.path()), "");
        ofxXmlSettings settings;
        ASSERT_TRUE(settings.loadFile(settingsPath().toStdString()));
        EXPECT_EQ(settings.getValue("gallery_path", ""), projects.toStdString());
        QFile aside(settingsPath() + ".broken");
        EXPECT_EQ(aside.open(QIODevice::ReadOnly) ? aside.readAll() : QByteArray(),
                  c.used.isEmpty() ? written : QByteArray());
    }
}

TEST_F(ProgramTest, MissingDataIsFatalAndSaysWhatIsMissing)
{
    // Copies of the program beside a data folder that lacks one shader, or no data folder at all.
    struct Case
    {
        const char* name;
        bool hasDataFolder;
        const char* expectedInStderr;
    };
    const Case cases[] = {
        {"one shader missing", true, "blurY ok:0"},
        {"no data folder", false, "data folder %1/data is missing"},
    };
    const QString shaders = QFileInfo(VERANDEL_PROGRAM).absolutePath() + "/data/shadersGL3/";
    writeSettings("<gallery_path>" + mHome.path().toUtf8() + "/Projects</gallery_path>\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bin = mHome.path() + "/bin-" + QString(c.name).replace(' ', '-');
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(QFile::copy(VERANDEL_PROGRAM, bin + "/verandel"));
        if (c.hasDataFolder) {
            ASSERT_TRUE(QDir().mkpath(bin + "/data/shadersGL3"));
            for (const char* file : {"blurX.vert", "blurX.frag", "blurY.vert"}) {
                ASSERT_TRUE(QFile::copy(shaders + file, bin + "/data/shadersGL3/" + file)) << file;
            }
        }
        start(bin + "/verandel");
        const ProgramRun run = finish();
        EXPECT_TRUE(run.exitedWith(1)) << run;
        EXPECT_TRUE(run.err.contains(QString(c.expectedInStderr).replace("%1", bin))) << run;
        // The alert's text is the same whatever is missing.
        EXPECT_TRUE(run.err.contains(
            "Verandel wasn't able to initialize OpenGL shaders. Please, try to update your "
            "graphics card driver. Minimum required OpenGL version is 3.0.\n\nFor more info, "
            "please contact us at "))
            << run;
    }
}

} // namespace
