/*
 * Exercises the kit's file layer on real folders made by freshTestFolder: data-path joining,
 * folder listing and creation, copying, removing, replacing a file in place, staged writes guarded
 * by a file stamp, reading only regular files within a size limit, and the byte buffer. Each test
 * builds its fixtures on disk, calls the kit, then checks both the return value and what is left
 * on disk, because most cases are about what must stay untouched. DataRootTest captures the global
 * data-path root and restores it afterwards. Two tests fork a child or watch a pipe, so that a
 * privilege or a blocking open cannot skew or hang the run.
 */
#include "kit/ofFileUtils.h"

#include "support/pipe_watchdog.h"
#include "test_kit_helpers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fs = std::filesystem;

namespace {

class DataRootTest : public ::testing::Test
{
protected:
    // Restores the root captured when the fixture was built, so a test that changes the global
    // root cannot affect later tests, even after a failed assertion.
    void TearDown() override { ofSetDataPathRoot(mSavedRoot); }

private:
    // Initialised when the fixture is constructed, before the test body calls ofSetDataPathRoot;
    // that order is what lets TearDown put the previous root back.
    std::string mSavedRoot = ofGetDataPathRoot();
};

// Collects the entry names by index, in the order listDir left them, so a whole listing can be
// compared in one expectation.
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
    // The root ends in a slash, yet the results show a single separator, and an empty path gives
    // the root with no trailing slash.
    ofSetDataPathRoot("/opt/verandel/data/");
    EXPECT_EQ("/opt/verandel/data/fonts/Questrial-Regular.ttf", ofToDataPath("fonts/Questrial-Regular.ttf"));
    EXPECT_EQ("/opt/verandel/data/examples", ofToDataPath("examples"));
    EXPECT_EQ("/home/user/Pictures/a.vrd", ofToDataPath("/home/user/Pictures/a.vrd"));
    EXPECT_EQ("/opt/verandel/data", ofToDataPath(""));

    ofSetDataPathRoot("relative/data");
    EXPECT_EQ("relative/data/x.png", ofToDataPath("x.png"));
    // With true as the second argument, the relative root is resolved against the working
    // directory: "relative/data/x.png" becomes current_path()/relative/data/x.png.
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
    // Five entries: the four visible files plus "sub". Names starting with a dot, ".hidden" and
    // ".hiddenDir", are left out, while the backup name "a.vrd~" is kept.
    EXPECT_EQ(5u, dir.listDir());
    // The order is by byte value: 'C' comes before any lowercase letter, and "a.vrd" comes before
    // "a.vrd~" because a prefix sorts first. Folders are listed alongside files.
    const std::vector<std::string> expected = {"C_upper.vrd", "a.vrd", "a.vrd~", "b.vrd", "sub"};
    EXPECT_EQ(expected, listNames(dir));
    // getPath(1) is the second sorted entry, "a.vrd", joined to the folder path given to the
    // constructor.
    EXPECT_EQ((folder / "a.vrd").string(), dir.getPath(1));

    EXPECT_FALSE(dir.listingFailed());

    // A missing folder lists zero entries, just as an empty one does, so listingFailed is the only
    // way to tell the two apart.
    ofDirectory missing((folder / "nothing").string());
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(0u, missing.listDir());
    EXPECT_TRUE(missing.listingFailed()) << "a folder that cannot be read is no empty folder";
}

TEST(ofDirectoryTest, CreatesFoldersRecursivelyOnlyWhenAsked)
{
    const fs::path folder = freshTestFolder();
    const std::string deep = (folder / "a" / "b" / "c").string();
    // With the third argument false, the missing parents "a" and "b" make creation fail, and
    // nothing is created.
    EXPECT_FALSE(ofDirectory::createDirectory(deep, false, false)) << "parent missing";
    EXPECT_FALSE(fs::exists(deep));
    EXPECT_TRUE(ofDirectory::createDirectory(deep, false, true));
    EXPECT_TRUE(fs::is_directory(deep));
    // Creating a folder that already exists counts as success, so callers need not check first.
    EXPECT_TRUE(ofDirectory::createDirectory(deep, false, true)) << "an existing folder is fine";

    writeText(folder / "file", "x");
    // A regular file at the path is not a folder, so creation fails even in recursive mode.
    EXPECT_FALSE(ofDirectory::createDirectory((folder / "file").string(), false, true));
}

TEST(ofFileTest, CopyNeverReplacesAnExistingTargetUnlessAsked)
{
    const fs::path folder = freshTestFolder();
    const std::string source = (folder / "source.vrd").string();
    const std::string target = (folder / "target.vrd").string();
    writeText(source, "new");

    // The fourth argument allows overwriting. With it false, the copy succeeds only while the
    // target name is free.
    EXPECT_TRUE(ofFile::copyFromTo(source, target, false, false));
    EXPECT_EQ("new", readText(target));

    writeText(target, "kept");
    EXPECT_FALSE(ofFile::copyFromTo(source, target, false, false));
    EXPECT_EQ("kept", readText(target));

    EXPECT_TRUE(ofFile::copyFromTo(source, target, false, true));
    EXPECT_EQ("new", readText(target));

    // A missing source fails without creating the target name.
    EXPECT_FALSE(ofFile::copyFromTo((folder / "none").string(), (folder / "other").string(), false));
    EXPECT_FALSE(fs::exists(folder / "other"));

    // A link to nothing looks free to the check, but the copy cannot create the name: the link
    // is someone else's and stays.
    const fs::path link = folder / "link";
    fs::create_symlink(folder / "nowhere", link);
    EXPECT_FALSE(ofFile::copyFromTo(source, link.string(), false, false));
    // symlink_status looks at the link itself rather than through it. This confirms the dangling
    // link was neither replaced nor followed.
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
    // An uncommon mode, owner read and write plus group read, so the check below can tell whether
    // the replacement carried the bits over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // After the replace, the test checks the contents, the mode, and that the folder holds only
    // the file and the user's ".tmp" file with its text unchanged. So any temporary used on the
    // way is gone.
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
    // Each case names an action another writer takes between the stamp and the replace, the text
    // expected in the file afterwards, and whether replaceIfUnchanged must succeed.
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
             // Writing a fresh file and renaming it over the path leaves the same name with
             // different contents than the stamped version.
             writeText(path.string() + ".other", "theirs");
             fs::rename(path.string() + ".other", path);
         },
         "theirs", false},
        {"written in place", [](const fs::path& path) { writeText(path, "their"); }, "their", false},
        {"removed", [](const fs::path& path) { fs::remove(path); }, nullptr, false},
    };
    for (const auto& c : cases) {
        // Every case gets a fresh folder, so the file one case leaves behind cannot affect the
        // next.
        const fs::path folder = freshTestFolder();
        const fs::path path = folder / "art.vrd";
        writeText(path, "old");
        // The stamp of the "old" version is taken before the case's action, as if at the time of
        // reading. replaceIfUnchanged compares against this stamp.
        struct stat read = {};
        ASSERT_EQ(stat(path.c_str(), &read), 0);
        c.act(path);
        // The bytes are staged after the other writer acted, so staging succeeds while the target
        // may already differ from the stamp.
        ofStagedFile staged(path.string(), "ours");
        ASSERT_TRUE(staged.isWritten()) << c.what;
        // errno is cleared, so the ESTALE checked below can only come from replaceIfUnchanged.
        errno = 0;
        EXPECT_EQ(staged.replaceIfUnchanged(path.string(), ofFileStamp::of(read)), c.replaced) << c.what;
        if (c.replaced) {
            struct stat now = {};
            ASSERT_EQ(stat(path.c_str(), &now), 0);
            // After a successful replace, stamp() equals the stamp of the file now at the path,
            // which a caller can use for the next guarded replace.
            EXPECT_EQ(staged.stamp(), ofFileStamp::of(now)) << c.what << ": the new version's stamp";
            continue;
        }
        // Every refused case sets ESTALE, the removed file included.
        EXPECT_EQ(errno, ESTALE) << c.what;
        if (c.left)
            EXPECT_EQ(readText(path), c.left) << c.what;
        else
            EXPECT_FALSE(fs::exists(path)) << c.what;
        // After a refusal the staged bytes are still held and can be placed under a new name.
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
    // mkdtemp fills in the XXXXXX in place, so afterwards pattern holds the path of the created
    // folder.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const fs::path path = folder / "settings.xml";
    writeText(path, "old");
    if (asOtherUser) {
        // When running as root, the folder and file are handed to the same user and group ids the
        // child switches to below, so the folder's owner bits apply to the child.
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), 0311), 0);

    // These values are the child's exit status; their order, 0 to 3, matches the message at the
    // status check.
    enum Outcome
    {
        Saved,
        SaveFailed,
        Listed,
        NoOtherUser
    };
    // setuid runs only in the child, so the parent keeps its own ids for the checks and cleanup.
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, because once the user id is dropped from root the process
        // may no longer change its group.
        if (asOtherUser && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(NoOtherUser);
        ofDirectory listing(folder.string());
        listing.listDir();
        // The listing must fail here; if it succeeds, the write-only condition did not hold and
        // the save would prove nothing.
        if (!listing.listingFailed())
            _exit(Listed);
        // _exit ends the child without running atexit handlers or flushing stdio buffers inherited
        // from the parent.
        _exit(ofWriteFileReplacing(path.string(), "new") ? Saved : SaveFailed);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // A readable mode is restored before the listing and removal below, both of which must read
    // the folder.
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
    // Removing a name that is already gone reports failure.
    EXPECT_FALSE(ofFile::removeFile((folder / "a.vrd").string(), false)) << "already gone";
    // removeFile refuses a folder and leaves it in place.
    EXPECT_FALSE(ofFile::removeFile((folder / "sub").string(), false));
    EXPECT_TRUE(fs::is_directory(folder / "sub"));
}

// Only a regular file is read, a link to one included; everything else is refused at once,
// counts as no file, and stays as it was.
TEST(ofRegularFileTest, ReadsRegularFilesOnlyAndNeverWaits)
{
    const fs::path folder = freshTestFolder();
    writeText(folder / "regular", "bytes\n");
    fs::create_symlink(folder / "regular", folder / "link to regular");
    writeText(folder / "empty", "");
    // A FIFO with no writer is the case where an open for reading could block. The watchdog around
    // each case reports such a wait.
    ASSERT_EQ(0, ::mkfifo((folder / "pipe").c_str(), 0600));
    fs::create_symlink(folder / "pipe", folder / "link to pipe");
    fs::create_directory(folder / "folder");
    // A link to a character device; it must be refused even though it could be read forever.
    fs::create_symlink("/dev/zero", folder / "link to dev-zero");
    fs::create_symlink(folder / "nowhere", folder / "dangling link");
    writeText(folder / "unreadable", "secret");
    // Mode none denies reading to any user except root, which the root flag below allows for.
    fs::permissions(folder / "unreadable", fs::perms::none);
    // No permission keeps root out; this one still refuses every read.
    const bool root = ::geteuid() == 0;

    // name is taken relative to the fixture folder unless it starts with '/'. error is 0 when both
    // the open and the read succeed. /proc/self/mem opens as a regular file, but reading from its
    // start fails with EIO.
    const struct
    {
        std::string name;
        bool opens;
        int error; // of the open, or of the read where it opens
        std::string bytes;
    } cases[] = {
        {"regular", true, 0, "bytes\n"},
        {"link to regular", true, 0, "bytes\n"},
        {"empty", true, 0, ""},
        {"pipe", false, ENOTSUP, ""},
        {"link to pipe", false, ENOTSUP, ""},
        {"folder", false, ENOTSUP, ""},
        {"link to dev-zero", false, ENOTSUP, ""},
        {"missing", false, ENOENT, ""},
        {"dangling link", false, ENOENT, ""},
        {"regular/below a file", false, ENOTDIR, ""},
        {"unreadable", root, root ? 0 : EACCES, root ? "secret" : ""},
        {"/proc/self/mem", true, EIO, ""},
    };
    for (const auto& c : cases) {
        const fs::path path = c.name.front() == '/' ? fs::path(c.name) : folder / c.name;
        // A new watchdog per case on the fixture's pipe. If finish() returns true, the open waited
        // for a writer, which fails the test.
        PipeWatchdog watchdog((folder / "pipe").string());
        ofRegularFile file(path.string());
        std::string bytes;
        // readRest runs only on an opened file; the && stops it otherwise.
        const bool read = file.isOpen() && file.readRest(bytes);
        // errno is read only when the open succeeded and the read failed. Otherwise the file's own
        // recorded error is used, which is 0 after a successful open.
        const int readError = file.isOpen() && !read ? errno : file.error();
        ASSERT_FALSE(watchdog.finish()) << c.name << ": the open waited for a writer to the pipe";
        EXPECT_EQ(file.isOpen(), c.opens) << c.name;
        EXPECT_EQ(readError, c.error) << c.name << ": " << std::strerror(readError);
        EXPECT_EQ(bytes, c.bytes) << c.name;
        // Every refusal counts as missing except EACCES: a file that exists but cannot be read is
        // not missing, while pipes, folders and devices count as no file.
        EXPECT_EQ(file.isMissing(), !c.opens && c.error != EACCES) << c.name;
        // status() holds the S_IFREG type for an opened file and no type bits for a refused one.
        EXPECT_EQ(file.isOpen() ? S_IFREG : 0, file.status().st_mode & S_IFMT) << c.name;

        // Filled beforehand so the check shows ofReadFile replaces the text: with the file's bytes
        // on success, and with nothing on failure.
        std::string whole = "left over";
        EXPECT_EQ(ofReadFile(path.string(), whole), c.error == 0) << c.name;
        EXPECT_EQ(whole, c.bytes) << c.name;
    }
    // Opening it must not have consumed, replaced or reopened the pipe.
    EXPECT_TRUE(fs::is_fifo(folder / "pipe")) << "the pipe is left as it was";
}

// The size limit holds before anything is allocated, and for a file that tells no size.
TEST(ofRegularFileTest, AFileBeyondTheLimitIsRefused)
{
    const fs::path folder = freshTestFolder();
    writeText(folder / "ten", "0123456789");
    // The ten-byte file shows the limit is inclusive: a limit of 10 passes and 9 is refused. Files
    // under /proc report no size, so the limit must also hold for the bytes actually read: 8 is
    // refused, 1 << 20 is enough.
    const struct
    {
        std::string path;
        std::size_t maxBytes;
        bool read;
    } cases[] = {
        {(folder / "ten").string(), 10, true},
        {(folder / "ten").string(), 9, false},
        {"/proc/self/status", 1 << 20, true},
        {"/proc/self/status", 8, false},
    };
    for (const auto& c : cases) {
        std::string bytes;
        const bool read = ofReadFile(c.path, bytes, nullptr, c.maxBytes);
        // errno is saved at once, before any assertion macro can change it.
        const int error = errno;
        EXPECT_EQ(read, c.read) << c.path << " within " << c.maxBytes;
        if (!c.read) {
            EXPECT_EQ(error, EFBIG) << c.path << " within " << c.maxBytes;
            // A refused read leaves the output empty rather than holding a partial prefix.
            EXPECT_TRUE(bytes.empty()) << c.path << " within " << c.maxBytes;
        } else {
            EXPECT_FALSE(bytes.empty()) << c.path << " within " << c.maxBytes;
        }
    }
}

// Only a regular file is replaced: a pipe, a folder or a device link there stays as it was.
TEST(ofFileTest, ReplacingLeavesWhatIsNoRegularFile)
{
    const fs::path folder = freshTestFolder();
    ASSERT_EQ(0, ::mkfifo((folder / "pipe").c_str(), 0600));
    fs::create_directory(folder / "folder");
    fs::create_symlink("/dev/null", folder / "link to dev-null");
    writeText(folder / "regular", "old");
    fs::create_symlink(folder / "regular", folder / "link to regular");

    // Each entry that is not a regular file is refused with EEXIST. Its type, looked up without
    // following links, stays as it was.
    for (const char* name : {"pipe", "folder", "link to dev-null"}) {
        const fs::file_status before = fs::symlink_status(folder / name);
        EXPECT_FALSE(ofWriteFileReplacing((folder / name).string(), "new")) << name;
        EXPECT_EQ(EEXIST, errno) << name;
        EXPECT_EQ(before.type(), fs::symlink_status(folder / name).type()) << name;
    }
    // A link to a regular file is written through: reading the link gives the new text, and the
    // link's name stays.
    EXPECT_TRUE(ofWriteFileReplacing((folder / "link to regular").string(), "new"));
    EXPECT_EQ("new", readText(folder / "link to regular"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"folder", "link to dev-null", "link to regular", "pipe", "regular"}))
        << "no temporary file is left";
}

TEST(ofBufferTest, HoldsBytesWithoutCountingTheTerminator)
{
    ofBuffer buffer;
    EXPECT_EQ(0u, buffer.size());
    EXPECT_EQ("", buffer.getText());
    // Even an empty buffer has a terminator at getData()[0].
    EXPECT_EQ('\0', buffer.getData()[0]);

    const char bytes[] = {'a', '\0', 'b'};
    // The embedded NUL is counted as data: 3 bytes, plus 2 appended, gives a size of 5.
    buffer.set(bytes, sizeof bytes);
    buffer.append("cd");
    EXPECT_EQ(5u, buffer.size());
    EXPECT_EQ(std::string("a\0bcd", 5), buffer.getText());
    EXPECT_EQ('\0', buffer.getData()[5]) << "terminated for C text readers";

    buffer.clear();
    EXPECT_EQ(0u, buffer.size());
    // 16384 bytes and then 10 more give 16394. Building a new buffer from that text must copy all
    // of it, embedded bytes and length alike.
    buffer.append(std::string(16384, 'z'));
    buffer.append(std::string(10, 'y'));
    EXPECT_EQ(16394u, buffer.size());
    EXPECT_EQ(std::string(16384, 'z') + std::string(10, 'y'), ofBuffer(buffer.getText()).getText());
}
