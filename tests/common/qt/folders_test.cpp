/*
 * Checks the folder helpers in a sandboxed environment. The TemporaryHome fixture saves HOME,
 * TMPDIR and the three XDG base variables, clears them, and points HOME at a fresh temporary
 * folder. That folder holds only a tmp subfolder, which becomes TMPDIR. The fixture also sets
 * fixed organization and application names, and TearDown restores every saved variable and both
 * names. The tests compare each helper's result with a path built from that home, check that
 * XDG_DATA_HOME wins when set, and check that asking for paths creates nothing on disk.
 */
#include "common/qt/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace {

// Points HOME and TMPDIR at a temporary folder, so nothing here reads or touches the
// user's real folders, and puts everything back afterwards.
class TemporaryHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mHome.isValid());
        // The canonical form resolves any symlinks in the temporary location's path, and expected
        // paths are built from it so they compare equal with resolved results.
        mHomePath = QFileInfo(mHome.path()).canonicalFilePath();
        // Every variable is saved before any is cleared, so mSaved lines up index by index with
        // kVariables for TearDown.
        for (const char* name : kVariables)
            mSaved.append(qgetenv(name));
        // With the XDG variables cleared, HOME and TMPDIR are the only inputs, so the defaults
        // checked below derive from the temporary home.
        for (const char* name : kVariables)
            qunsetenv(name);
        qputenv("HOME", mHomePath.toUtf8());
        // This tmp folder must be made here, and AskingCreatesNoFolder expects it to be the home's
        // only entry.
        ASSERT_TRUE(QDir(mHomePath).mkdir("tmp"));
        qputenv("TMPDIR", QDir(mHomePath).filePath("tmp").toUtf8());
        mOrganization = QCoreApplication::organizationName();
        mApplication = QCoreApplication::applicationName();
        QCoreApplication::setOrganizationName("Brimwell");
        QCoreApplication::setApplicationName("Verandel");
    }

    void TearDown() override
    {
        QCoreApplication::setOrganizationName(mOrganization);
        QCoreApplication::setApplicationName(mApplication);
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            // A null saved value marks a variable that was unset, so it is unset again rather than
            // set to an empty string.
            if (mSaved[int(i)].isNull())
                qunsetenv(kVariables[i]);
            else
                qputenv(kVariables[i], mSaved[int(i)]);
        }
    }

    static constexpr std::array<const char*, 5> kVariables = {"HOME", "TMPDIR", "XDG_DATA_HOME",
                                                              "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
    QTemporaryDir mHome;
    QString mHomePath;
    QList<QByteArray> mSaved;
    QString mOrganization;
    QString mApplication;
};

} // namespace

TEST_F(TemporaryHome, StandardFoldersLieUnderHome)
{
    const struct
    {
        const char* what;
        QString got;
        QString expected;
    } cases[] = {
        {"data", get_data_path(), mHomePath + "/.local/share/Brimwell/Verandel"},
        {"pictures", get_pictures_path(), mHomePath + "/Pictures"},
        {"pictures location", writable_pictures_location(), mHomePath + "/Pictures"},
        {"home", get_home_path(), mHomePath},
        {"documents", writable_documents_location(), mHomePath + "/Documents"},
        {"temp", get_temp_path(), mHomePath + "/tmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(TemporaryHome, DataFolderFollowsXdgDataHome)
{
    qputenv("XDG_DATA_HOME", QDir(mHomePath).filePath("xdg-data").toUtf8());
    EXPECT_EQ(get_data_path(), mHomePath + "/xdg-data/Brimwell/Verandel");
}

TEST_F(TemporaryHome, AskingCreatesNoFolder)
{
    get_data_path();
    get_pictures_path();
    writable_documents_location();
    get_temp_path();
    const QStringList entries =
        QDir(mHomePath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Hidden entries are listed too, so a created dot-folder such as .local would show up here.
    EXPECT_EQ(entries, QStringList{"tmp"}) << entries.join(", ").toStdString();
}

TEST(Folders, ApplicationFolderHoldsTheExecutable)
{
    // The kernel's link to the running executable, resolved to a real path, gives the folder the
    // helpers must report.
    const QString executable = QFileInfo("/proc/self/exe").canonicalFilePath();
    EXPECT_EQ(get_application_dir_path(), QFileInfo(executable).absolutePath());
    EXPECT_EQ(application_dir_path(), get_application_dir_path());
    EXPECT_FALSE(get_application_dir_path().endsWith('/'));
}
