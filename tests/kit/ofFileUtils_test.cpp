#include "kit/ofFileUtils.h"

#include "test_kit_helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DataRootTest : public ::testing::Test
{
protected:
    void TearDown() override { ofSetDataPathRoot(mSavedRoot); }

private:
    std::string mSavedRoot = ofGetDataPathRoot();
};

std::vector<std::string> listNames(ofDirectory& dir)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < dir.size(); ++i) {
        names.push_back(dir.getName(i));
    }
    return names;
}

} // namespace

TEST_F(DataRootTest, RelativePathsJoinTheRootAndAbsoluteOnesPassUnchanged)
{
    ofSetDataPathRoot("/opt/verandel/data/");
    EXPECT_EQ("/opt/verandel/data/fonts/Questrial-Regular.ttf", ofToDataPath("fonts/Questrial-Regular.ttf"));
    EXPECT_EQ("/opt/verandel/data/examples", ofToDataPath("examples"));
    EXPECT_EQ("/home/user/Pictures/a.vrd", ofToDataPath("/home/user/Pictures/a.vrd"));
    EXPECT_EQ("/opt/verandel/data", ofToDataPath(""));

    ofSetDataPathRoot("relative/data");
    EXPECT_EQ("relative/data/x.png", ofToDataPath("x.png"));
    EXPECT_EQ((fs::current_path() / "relative/data/x.png").string(), ofToDataPath("x.png", true));
}

TEST(ofDirectoryTest, ListsVisibleEntriesSortedByName)
{
    const fs::path folder = freshTestFolder();
    for (const char* name : {"b.vrd", "a.vrd", ".hidden", "C_upper.vrd", "a.vrd~"}) {
        writeText(folder / name, "x");
    }
    fs::create_directory(folder / "sub");
    fs::create_directory(folder / ".hiddenDir");

    ofDirectory dir(folder.string());
    ASSERT_TRUE(dir.exists());
    EXPECT_EQ(5u, dir.listDir());
    const std::vector<std::string> expected = {"C_upper.vrd", "a.vrd", "a.vrd~", "b.vrd", "sub"};
    EXPECT_EQ(expected, listNames(dir));
    EXPECT_EQ((folder / "a.vrd").string(), dir.getPath(1));

    EXPECT_FALSE(dir.listingFailed());

    ofDirectory missing((folder / "nothing").string());
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(0u, missing.listDir());
    EXPECT_TRUE(missing.listingFailed()) << "a folder that cannot be read is no empty folder";
}

TEST(ofDirectoryTest, CreatesFoldersRecursivelyOnlyWhenAsked)
{
    const fs::path folder = freshTestFolder();
    const std::string deep = (folder / "a" / "b" / "c").string();
    EXPECT_FALSE(ofDirectory::createDirectory(deep, false, false)) << "parent missing";
    EXPECT_FALSE(fs::exists(deep));
    EXPECT_TRUE(ofDirectory::createDirectory(deep, false, true));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(ofDirectory::createDirectory(deep, false, true)) << "an existing folder is fine";

    writeText(folder / "file", "x");
    EXPECT_FALSE(ofDirectory::createDirectory((folder / "file").string(), false, true));
}

TEST(ofFileTest, CopyNeverReplacesAnExistingTargetUnlessAsked)
{
    const fs::path folder = freshTestFolder();
    const std::string source = (folder / "source.vrd").string();
    const std::string target = (folder / "target.vrd").string();
    writeText(source, "new");

    EXPECT_TRUE(ofFile::copyFromTo(source, target, false, false));
    EXPECT_EQ("new", readText(target));

    writeText(target, "kept");
    EXPECT_FALSE(ofFile::copyFromTo(source, target, false, false));
    EXPECT_EQ("kept", readText(target));

    EXPECT_TRUE(ofFile::copyFromTo(source, target, false, true));
    EXPECT_EQ("new", readText(target));

    EXPECT_FALSE(ofFile::copyFromTo((folder / "none").string(), (folder / "other").string(), false));
    EXPECT_FALSE(fs::exists(folder / "other"));

    // A link to nothing looks free to the check, but the copy cannot create the name: the link
    // is someone else's and stays.
    const fs::path link = folder / "link";
    fs::create_symlink(folder / "nowhere", link);
    EXPECT_FALSE(ofFile::copyFromTo(source, link.string(), false, false));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
}

TEST(ofFileTest, ReplacingKeepsThePermissionBitsAndLeavesOnlyTheFile)
{
    const fs::path folder = freshTestFolder();
    const fs::path path = folder / "settings.xml";
    // A name a user may give a file of theirs stays untouched.
    writeText(folder / "settings.xml.tmp", "the user's");
    writeText(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(ofWriteFileReplacing(path.string(), "new"));
    EXPECT_EQ("new", readText(path));
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ("the user's", readText(folder / "settings.xml.tmp"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.xml", "settings.xml.tmp"}));
}

// A staged file replaces only the version of the stamp taken when it was read or written; what
// another writer did since is left as it stands, and the staged bytes can still go elsewhere.
TEST(ofFileTest, ReplacingIfUnchangedLeavesAnotherWritersVersion)
{
    const struct
    {
        const char* what;
        void (*act)(const fs::path& path);
        const char* left; // the file's text afterwards; null for none
        bool replaced;
    } cases[] = {
        {"unchanged", [](const fs::path&) {}, "ours", true},
        {"replaced by rename",
         [](const fs::path& path) {
             writeText(path.string() + ".other", "theirs");
             fs::rename(path.string() + ".other", path);
         },
         "theirs", false},
        {"written in place", [](const fs::path& path) { writeText(path, "their"); }, "their", false},
        {"removed", [](const fs::path& path) { fs::remove(path); }, nullptr, false},
    };
    for (const auto& c : cases) {
        const fs::path folder = freshTestFolder();
        const fs::path path = folder / "art.vrd";
        writeText(path, "old");
        struct stat read = {};
        ASSERT_EQ(stat(path.c_str(), &read), 0);
        c.act(path);
        ofStagedFile staged(path.string(), "ours");
        ASSERT_TRUE(staged.isWritten()) << c.what;
        errno = 0;
        EXPECT_EQ(staged.replaceIfUnchanged(path.string(), ofFileStamp::of(read)), c.replaced) << c.what;
        if (c.replaced) {
            struct stat now = {};
            ASSERT_EQ(stat(path.c_str(), &now), 0);
            EXPECT_EQ(staged.stamp(), ofFileStamp::of(now)) << c.what << ": the new version's stamp";
            continue;
        }
        EXPECT_EQ(errno, ESTALE) << c.what;
        if (c.left)
            EXPECT_EQ(readText(path), c.left) << c.what;
        else
            EXPECT_FALSE(fs::exists(path)) << c.what;
        ASSERT_TRUE(staged.placeAsNew((folder / "art_2.vrd").string())) << c.what;
        EXPECT_EQ(readText(folder / "art_2.vrd"), "ours") << c.what;
    }
}

// A folder that can be written but not read (mode 0311): its listing fails, and a save into it
// lands and is a save, though the folder cannot be opened to flush it.
TEST(ofFileTest, AFolderThatCanBeWrittenButNotReadFailsItsListingAndTakesASave)
{
    // Root reads any folder: the child becomes an ordinary user, whose folder this is.
    const bool asOtherUser = geteuid() == 0;
    char pattern[] = "/tmp/kit-write-only-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const fs::path path = folder / "settings.xml";
    writeText(path, "old");
    if (asOtherUser) {
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), 0311), 0);

    enum Outcome
    {
        Saved,
        SaveFailed,
        Listed,
        NoOtherUser
    };
    const pid_t child = fork();
    if (child == 0) {
        if (asOtherUser && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(NoOtherUser);
        ofDirectory listing(folder.string());
        listing.listDir();
        if (!listing.listingFailed())
            _exit(Listed);
        _exit(ofWriteFileReplacing(path.string(), "new") ? Saved : SaveFailed);
    }
    int status = -1;
    waitpid(child, &status, 0);
    chmod(folder.c_str(), 0700);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Saved) << "outcome: 0 saved, 1 save failed, 2 listed, 3 no other user";
    EXPECT_EQ("new", readText(path));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.xml"}) << "no temporary left";
    fs::remove_all(folder);
}

TEST(ofFileTest, RemovesFilesButNeverFolders)
{
    const fs::path folder = freshTestFolder();
    writeText(folder / "a.vrd", "x");
    fs::create_directory(folder / "sub");

    EXPECT_TRUE(ofFile::doesFileExist((folder / "a.vrd").string(), false));
    EXPECT_TRUE(ofFile::removeFile((folder / "a.vrd").string(), false));
    EXPECT_FALSE(fs::exists(folder / "a.vrd"));
    EXPECT_FALSE(ofFile::removeFile((folder / "a.vrd").string(), false)) << "already gone";
    EXPECT_FALSE(ofFile::removeFile((folder / "sub").string(), false));
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
}

TEST(ofBufferTest, HoldsBytesWithoutCountingTheTerminator)
{
    ofBuffer buffer;
    EXPECT_EQ(0u, buffer.size());
    EXPECT_EQ("", buffer.getText());
    EXPECT_EQ('\0', buffer.getData()[0]);

    const char bytes[] = {'a', '\0', 'b'};
    buffer.set(bytes, sizeof bytes);
    buffer.append("cd");
    EXPECT_EQ(5u, buffer.size());
    EXPECT_EQ(std::string("a\0bcd", 5), buffer.getText());
    EXPECT_EQ('\0', buffer.getData()[5]) << "terminated for C text readers";

    buffer.clear();
    EXPECT_EQ(0u, buffer.size());
    buffer.append(std::string(16384, 'z'));
    buffer.append(std::string(10, 'y'));
    EXPECT_EQ(16394u, buffer.size());
    EXPECT_EQ(std::string(16384, 'z') + std::string(10, 'y'), ofBuffer(buffer.getText()).getText());
}
