// The program end to end: a fresh user's first window, 'q', and missing data. Each run gets
// an X display and a home of its own, whatever the caller's environment holds.
#include "kit/ofxXmlSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct ProgramRun
{
    QString out;
    QString err;
    int status = -1;
};

// Generous for a loaded two-core machine with a software renderer.
constexpr int kPatienceMs = 120000;

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { startDisplay(); }
    void TearDown() override
    {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished(kPatienceMs);
        }
        mXvfb.terminate();
        mXvfb.waitForFinished(kPatienceMs);
    }

    // An Xvfb of the test's own on a free display number, so tests need not run alone.
    void startDisplay()
    {
        for (int attempt = 0; attempt < 50 && mDisplay.isEmpty(); ++attempt) {
            const QString number = QString::number(300 + QRandomGenerator::global()->bounded(5000));
            if (QFile::exists("/tmp/.X" + number + "-lock")) {
                continue;
            }
            mXvfb.start("Xvfb",
                        {":" + number, "-screen", "0", "1920x1080x24", "-dpi", "96", "-nolisten", "tcp"});
            QElapsedTimer waited;
            waited.start();
            while (mXvfb.state() != QProcess::NotRunning && !QFile::exists("/tmp/.X11-unix/X" + number) &&
                   waited.elapsed() < kPatienceMs) {
                mXvfb.waitForFinished(50);
            }
            if (mXvfb.state() == QProcess::Running && QFile::exists("/tmp/.X11-unix/X" + number)) {
                mDisplay = ":" + number;
            } else {
                mXvfb.kill();
                mXvfb.waitForFinished(kPatienceMs);
            }
        }
        ASSERT_FALSE(mDisplay.isEmpty()) << "no Xvfb started";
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

    void start(const QString& program)
    {
        QProcessEnvironment env = environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("VERANDEL_NONMODAL_ALERTS", "1");
        mProcess.setProcessEnvironment(env);
        mProcess.start(program, QStringList());
        ASSERT_TRUE(mProcess.waitForStarted(kPatienceMs)) << program.toStdString();
    }

    ProgramRun finish(int milliseconds)
    {
        ProgramRun run;
        if (!mProcess.waitForFinished(milliseconds)) {
            mProcess.kill();
            mProcess.waitForFinished(kPatienceMs);
        } else {
            run.status = mProcess.exitCode();
        }
        run.out = QString::fromUtf8(mProcess.readAllStandardOutput());
        run.err = QString::fromUtf8(mProcess.readAllStandardError());
        return run;
    }

    // The id of the painting window, titled "Verandel", with this geometry ("1300x900+310+90"),
    // once it shows.
    QString waitForWindow(const QString& geometry)
    {
        const QRegularExpression line("^\\s*(0x[0-9a-f]+) .*\\)\\s+" + QRegularExpression::escape(geometry) +
                                      "\\s");
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kPatienceMs && mProcess.state() == QProcess::Running) {
            QProcess tree;
            tree.setProcessEnvironment(environment());
            tree.start("xwininfo", {"-root", "-children"});
            tree.waitForFinished(kPatienceMs);
            for (const QString& text : QString::fromUtf8(tree.readAllStandardOutput()).split('\n')) {
                const QRegularExpressionMatch match = line.match(text);
                if (match.hasMatch() && text.contains("\"Verandel\": (")) {
                    return match.captured(1);
                }
            }
            QThread::msleep(100);
        }
        return {};
    }

    QTemporaryDir mHome;
    QTemporaryDir mRuntime;
    QString mDisplay;
    QProcess mXvfb;
    QProcess mProcess;
};

TEST_F(ProgramTest, OpensCentredAndQuitsOnQ)
{
    writeSettings("<gallery_path>" + mHome.path().toUtf8() + "/Projects</gallery_path>\n");
    start(VERANDEL_PROGRAM);
    const QString window = waitForWindow("1300x900+310+90");
    ASSERT_FALSE(window.isEmpty()) << "no 1300 x 900 window at (310, 90); stderr:\n"
                                   << mProcess.readAllStandardError().toStdString();

    for (const char* folder : {"/Projects", "/Projects/Gallery", "/Projects/Pictures"}) {
        EXPECT_TRUE(QFileInfo(mHome.path() + folder).isDir()) << folder;
    }
    EXPECT_TRUE(QFileInfo(dataFolder() + "/prefs").isDir());

    QProcess key;
    key.setProcessEnvironment(environment());
    key.start("xdotool", {"windowfocus", "--sync", window, "key", "q"});
    key.waitForFinished(kPatienceMs);
    const ProgramRun run = finish(kPatienceMs);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("blurX ok:1")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("blurY ok:1")) << run.err.toStdString();

    ofxXmlSettings settings;
    ASSERT_TRUE(settings.loadFile(settingsPath().toStdString()));
    EXPECT_EQ(settings.getValue("gallery_path", ""), (mHome.path() + "/Projects").toStdString());
    EXPECT_EQ(settings.getValue("window:windowMode", -1), 0);
    EXPECT_EQ(settings.getValue("window:width", 0), 1300);
    EXPECT_EQ(settings.getValue("window:height", 0), 900);
    EXPECT_EQ(settings.getValue("window:x", -1), 310);
    EXPECT_EQ(settings.getValue("window:y", -1), 90);
}

TEST_F(ProgramTest, StoredGeometryTooLargeForTheScreenIsCutDown)
{
    writeSettings(
        "<gallery_path>" + mHome.path().toUtf8() +
        "/P</gallery_path><window><width>5000</width><height>300</height><x>-9000</x><y>40</y></window>");
    start(VERANDEL_PROGRAM);
    // 1920 wide, centred on the 1920 x 1080 screen because (-9000, 40) is off it.
    EXPECT_FALSE(waitForWindow("1920x300+0+390").isEmpty()) << mProcess.readAllStandardError().toStdString();
    mProcess.kill();
    finish(kPatienceMs);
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
        const ProgramRun run = finish(kPatienceMs);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString(c.expectedInStderr).replace("%1", bin)))
            << run.err.toStdString();
        // The alert's text is the same whatever is missing.
        EXPECT_TRUE(run.err.contains(
            "Verandel wasn't able to initialize OpenGL shaders. Please, try to update your "
            "graphics card driver. Minimum required OpenGL version is 3.0.\n\nFor more info, "
            "please contact us at "))
            << run.err.toStdString();
    }
}

} // namespace
