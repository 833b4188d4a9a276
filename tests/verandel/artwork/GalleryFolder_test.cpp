#include "kit/ofFileUtils.h"
#include "scoped_user_home.h"
#include "test_artwork_support.h"
#include "verandel/artwork/ArtworkSerializer.h"
#include "verandel/artwork/GalleryFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Failures print paths as text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// The program's working folder for the length of a test, empty at the start, so anything
// written beside the program shows up in it.
class ScopedWorkingFolder
{
public:
    ScopedWorkingFolder() : mPrevious(QDir::currentPath()) { QDir::setCurrent(mFolder.path()); }
    ~ScopedWorkingFolder() { QDir::setCurrent(mPrevious); }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

    QStringList entries() const
    {
        return QDir(mFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir mFolder;
    QString mPrevious;
};

// Every entry below the folder, as paths relative to it.
QStringList tree(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(folder).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What the trash convention asks of an info file, with the original path URL-encoded.
void expectTrashInfo(const QString& infoPath, const QString& original)
{
    const QString expected =
        "^\\[Trash Info\\]\nPath=" + QRegularExpression::escape(QUrl::toPercentEncoding(original, "/")) +
        "\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$";
    const QString info = readAll(infoPath);
    EXPECT_TRUE(QRegularExpression(expected).match(info).hasMatch()) << infoPath.toStdString() << ":\n"
                                                                     << info.toStdString() << "expected:\n"
                                                                     << expected.toStdString();
}

// Sets the file's modification time this many seconds back.
void ageBy(const std::string& path, int seconds)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

} // namespace

TEST(GalleryFolder, CopyNameTakesTheFirstFreeNumberOfTheBaseName)
{
    struct Case
    {
        std::string path;
        std::vector<std::string> names;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/g/tree.vrd", {"tree.vrd", "tree_2.vrd"}, "tree_3.vrd"},
        {"/g/tree_3.vrd", {"tree.vrd", "tree_2.vrd", "tree_3.vrd"}, "tree_4.vrd"},
        {"/g/flower_2.vrd", {"flower.vrd", "flower_2.vrd"}, "flower_3.vrd"},
        {"/g/tree.vrd", {"tree.vrd"}, "tree_2.vrd"},
        // A gap is filled; names compare without regard to case.
        {"/g/tree.vrd", {"tree.vrd", "TREE_2.vrd", "tree_4.vrd"}, "tree_3.vrd"},
        // Blanks around the number belong to it; dots inside the base name stay; the bare
        // base name is taken when it is free.
        {"/g/my.tree _7 .vrd", {"my.tree _7 .vrd"}, "my.tree.vrd"},
        {"/g/my.tree _7 .vrd", {"my.tree _7 .vrd", "my.tree.vrd"}, "my.tree_2.vrd"},
        {"/g/20261210-172559.vrd", {"20261210-172559.vrd"}, "20261210-172559_2.vrd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(copy_artwork_name(c.path, c.names), c.expected) << c.path;
}

TEST(GalleryFolder, NewArtworkClaimsANameNoOneElseUses)
{
    QTemporaryDir folder;
    const std::string dir = folder.path().toStdString();
    const std::string stamp = "20261210-172559";

    // Two artworks started in the same second, in one copy of the program or two, each get a
    // file of their own at once.
    const std::string first = claim_new_artwork_path(dir, stamp);
    EXPECT_EQ(first, dir + "/20261210-172559.vrd");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(first))) << "claimed before the first save";
    EXPECT_EQ(claim_new_artwork_path(dir, stamp), dir + "/20261210-172559_2.vrd");

    // Any entry of that name counts, a folder or another letter case too.
    touch(folder.path() + "/20261210-172559_3.VRD");
    QDir(folder.path()).mkdir("20261210-172559_4.vrd");
    EXPECT_EQ(claim_new_artwork_path(dir, stamp), dir + "/20261210-172559_5.vrd");

    // Where nothing can be created, no name is handed out.
    EXPECT_EQ(claim_new_artwork_path(dir + "/missing", stamp), "");

    // The claimed file takes the artwork's first save.
    ASSERT_TRUE(ArtworkSerializer().saveArtworkFile(artwork_test::noisePixels(16, 9),
                                                    artwork_test::noisePixels(9, 9),
                                                    artwork_test::sampleInfo(), first));
    EXPECT_EQ(artwork_test::zipEntryNames(first),
              (std::vector<std::string>{"artwork.xml", "canvas.png", "scene_thumb.png"}));
}

// A gallery folder that can be written but not read (mode 0311; any failing readdir alike) is
// no empty gallery: the examples are not copied over the user's files, and a new artwork claims
// a name of its own and is saved there.
TEST(GalleryFolder, AFolderThatCannotBeListedLosesNothing)
{
    // Root reads any folder: the child becomes an ordinary user, whose gallery this is.
    const bool asOtherUser = geteuid() == 0;
    const artwork_test::Folder root;
    const std::string gallery = root.path("Gallery");
    const std::string examples = root.path("examples");
    ASSERT_EQ(mkdir(gallery.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(examples.c_str(), 0755), 0);
    const std::string stamp = "20261213-081500";
    const std::map<std::string, std::vector<char>> users = {{"11-ink-garden.vrd", {'m', 'i', 'n', 'e'}},
                                                            {stamp + ".vrd", {'p', 'a', 'i', 'n', 't'}}};
    artwork_test::writeFile(examples + "/11-ink-garden.vrd", {'s', 't', 'o', 'c', 'k'});
    for (const auto& [name, bytes] : users) {
        artwork_test::writeFile(gallery + "/" + name, bytes);
        if (asOtherUser) {
            ASSERT_EQ(chown((gallery + "/" + name).c_str(), 65534, 65534), 0);
        }
    }
    if (asOtherUser) {
        ASSERT_EQ(chown(gallery.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(gallery.c_str(), 0311), 0);

    enum Outcome
    {
        Kept,
        Listed,
        ClaimedTakenName,
        NotClaimed,
        NotSaved,
        NoOtherUser,
    };
    const pid_t child = fork();
    if (child == 0) {
        if (asOtherUser && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(NoOtherUser);
        if (!list_gallery(gallery, examples).empty())
            _exit(Listed);
        const std::string claimed = claim_new_artwork_path(gallery, stamp);
        if (claimed.empty())
            _exit(NotClaimed);
        if (claimed != gallery + "/" + stamp + "_2.vrd")
            _exit(ClaimedTakenName);
        _exit(ArtworkSerializer().saveArtworkFile(artwork_test::noisePixels(16, 9),
                                                  artwork_test::noisePixels(9, 9), artwork_test::sampleInfo(),
                                                  claimed)
                  ? Kept
                  : NotSaved);
    }
    int status = -1;
    waitpid(child, &status, 0);
    chmod(gallery.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Kept) << "outcome: 0 kept, 1 listed, 2 claimed a taken name, 3 nothing "
                                            "claimed, 4 not saved, 5 no other user";
    for (const auto& [name, bytes] : users) {
        EXPECT_EQ(artwork_test::readFile(gallery + "/" + name), bytes) << name;
    }
    EXPECT_EQ(tree(QString::fromStdString(gallery)),
              (QStringList{"11-ink-garden.vrd", QString::fromStdString(stamp + ".vrd"),
                           QString::fromStdString(stamp + "_2.vrd")}));
}

TEST(GalleryFolder, CopyGoesUnderTheNextNumberAndNeverOverwrites)
{
    QTemporaryDir folder;
    const std::string dir = folder.path().toStdString();
    touch(folder.path() + "/tree.vrd");
    touch(folder.path() + "/tree_2.vrd");
    EXPECT_EQ(copy_artwork_file(dir + "/tree.vrd", dir), dir + "/tree_3.vrd");
    EXPECT_EQ(copy_artwork_file(dir + "/tree_3.vrd", dir), dir + "/tree_4.vrd");
    // Every entry holds its name: a folder, a link to nothing, a file of another letter case.
    QDir(folder.path()).mkdir("tree_5.vrd");
    ASSERT_EQ(symlink((dir + "/nowhere").c_str(), (dir + "/tree_6.vrd").c_str()), 0);
    touch(folder.path() + "/TREE_7.vrd");
    EXPECT_EQ(copy_artwork_file(dir + "/tree.vrd", dir), dir + "/tree_8.vrd");
    EXPECT_TRUE(QFileInfo(folder.path() + "/tree_5.vrd").isDir());
    EXPECT_TRUE(QFileInfo(folder.path() + "/tree_6.vrd").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/nowhere"));
    EXPECT_EQ(copy_artwork_file(dir + "/missing.vrd", dir), "");
    EXPECT_EQ(tree(folder.path()), (QStringList{"TREE_7.vrd", "tree.vrd", "tree_2.vrd", "tree_3.vrd",
                                                "tree_4.vrd", "tree_5.vrd", "tree_6.vrd", "tree_8.vrd"}))
        << "no temporary left";
}

TEST(GalleryFolder, DeletedArtworkGoesToTheTrashAndStaysWhereTheTrashCannotTakeIt)
{
    const QString name = QString::fromUtf8("Baum #1 100% grün.vrd");
    const QString trash = ".local/share/Trash";
    const struct
    {
        const char* what;
        QString blocker; // a plain file where a folder of the trash would go
        bool hasHome;
        bool kept; // in the gallery, where the trash cannot take it
        QStringList home;
    } cases[] = {
        {"trash possible",
         "",
         true,
         false,
         {".local", ".local/share", trash, trash + "/files", trash + "/files/" + name, trash + "/info",
          trash + "/info/" + name + ".trashinfo"}},
        {"data folder is a file", ".local/share", true, true, {".local", ".local/share"}},
        {"trash is a file", trash, true, true, {".local", ".local/share", trash}},
        {"info is a file",
         trash + "/info",
         true,
         true,
         {".local", ".local/share", trash, trash + "/files", trash + "/info"}},
        // Removed for good: the one case without a trash.
        {"no home", "", false, false, {}},
    };
    for (const auto& c : cases) {
        ScopedUserHome home;
        ScopedWorkingFolder workingFolder;
        if (!c.hasHome) {
            qunsetenv("HOME");
            qunsetenv("XDG_DATA_HOME");
        }
        if (!c.blocker.isEmpty()) {
            QDir(home.path()).mkpath(QFileInfo(c.blocker).path());
            touch(home.path() + "/" + c.blocker);
        }
        QTemporaryDir folder;
        const QString artwork = QDir(folder.path()).canonicalPath() + "/" + name;
        touch(artwork);
        EXPECT_EQ(move_to_trash(artwork.toStdString()), !c.kept) << c.what;
        EXPECT_EQ(QFile::exists(artwork), c.kept) << c.what;
        EXPECT_EQ(workingFolder.entries(), QStringList()) << c.what << ": written beside the program";
        EXPECT_EQ(tree(home.path()), c.home) << c.what;
        EXPECT_EQ(tree(folder.path()), c.kept ? QStringList{name} : QStringList()) << c.what;
        if (c.blocker.isEmpty() && c.hasHome)
            expectTrashInfo(home.path() + "/" + trash + "/info/" + name + ".trashinfo", artwork);
    }
    EXPECT_FALSE(move_to_trash("/nonexistent/folder/tree.vrd"));
}

TEST(GalleryFolder, SameNamesInTheTrashGetTheirOwnEntries)
{
    ScopedUserHome home;
    ScopedWorkingFolder workingFolder;
    const QString trash = home.path() + "/.local/share/Trash";
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    QStringList originals;
    for (int i = 0; i < 3; ++i) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        originals.append(QDir(folders.back()->path()).canonicalPath() + "/tree.vrd");
        touch(originals.back());
        ASSERT_TRUE(move_to_trash(originals.back().toStdString())) << i;
    }
    // A file in "files" without its info holds its name too.
    touch(trash + "/files/tree.4.vrd");
    folders.push_back(std::make_unique<QTemporaryDir>());
    originals.append(QDir(folders.back()->path()).canonicalPath() + "/tree.vrd");
    touch(originals.back());
    ASSERT_TRUE(move_to_trash(originals.back().toStdString()));

    EXPECT_EQ(tree(trash + "/files"),
              (QStringList{"tree.2.vrd", "tree.3.vrd", "tree.4.vrd", "tree.5.vrd", "tree.vrd"}));
    const QStringList trashed = {"tree.vrd", "tree.2.vrd", "tree.3.vrd", "tree.5.vrd"};
    for (int i = 0; i < trashed.size(); ++i)
        expectTrashInfo(trash + "/info/" + trashed[i] + ".trashinfo", originals[i]);
    EXPECT_EQ(workingFolder.entries(), QStringList());
}

// A file on another device than the home trash goes to its volume's own trash.
TEST(GalleryFolder, DeletedArtworkOnAnotherDeviceGoesToTheTrashOfItsVolume)
{
    const QString volume = "/dev/shm";
    struct stat volumeStat = {};
    struct stat tempStat = {};
    if (::stat(volume.toUtf8().constData(), &volumeStat) != 0 ||
        ::stat(QDir::tempPath().toUtf8().constData(), &tempStat) != 0 ||
        volumeStat.st_dev == tempStat.st_dev || ::access(volume.toUtf8().constData(), W_OK) != 0)
        GTEST_SKIP() << volume.toStdString() << " is no other writable volume here";
    ScopedUserHome home;
    ScopedWorkingFolder workingFolder;
    const QString trash = volume + "/.Trash-" + QString::number(::getuid());
    const bool trashWasThere = QFileInfo::exists(trash);

    QTemporaryDir folder(volume + "/gallery-XXXXXX");
    const QString artwork = folder.path() + "/tree.vrd";
    touch(artwork);
    ASSERT_TRUE(move_to_trash(artwork.toStdString()));
    EXPECT_FALSE(QFile::exists(artwork));
    EXPECT_EQ(workingFolder.entries(), QStringList());
    EXPECT_EQ(tree(home.path()), QStringList()) << "nothing in the home trash";

    // The volume's trash is shared with others: find this test's entry by its info.
    QString trashedName;
    for (const QString& info : QDir(trash + "/info").entryList({"tree*.vrd.trashinfo"}, QDir::Files)) {
        if (readAll(trash + "/info/" + info).contains(QUrl::toPercentEncoding(artwork, "/"))) {
            trashedName = info.chopped(QString(".trashinfo").size());
            expectTrashInfo(trash + "/info/" + info, artwork);
        }
    }
    ASSERT_FALSE(trashedName.isEmpty()) << "no info in " << trash.toStdString();
    EXPECT_TRUE(QFile::exists(trash + "/files/" + trashedName));
    QFile::remove(trash + "/files/" + trashedName);
    QFile::remove(trash + "/info/" + trashedName + ".trashinfo");
    if (!trashWasThere)
        QDir(trash).removeRecursively();
}

TEST(GalleryFolder, GalleryOrderTakesCopyNumbersByValue)
{
    const std::vector<std::string> expected = {
        "20261212-230751.vrd",
        "20261212-230751_2.vrd",
        "20261212-230752.vrd",
        "tree b.vrd",
        "tree.vrd",
        "tree_2.vrd",
        "tree _3 .vrd",
        "tree_010.vrd",
        "tree_10.vrd",
        "tree_99999999999999999999.vrd",
        "treehouse.vrd",
    };
    std::vector<std::string> names = expected;
    std::reverse(names.begin(), names.end());
    std::sort(names.begin(), names.end(), gallery_name_less);
    EXPECT_EQ(names, expected);
    for (const std::string& name : expected)
        EXPECT_FALSE(gallery_name_less(name, name)) << name;
}

// The listing runs whenever the gallery shows: beside a save that a crash cut off it finds the
// user's look-alike files and the saves of another copy of the program, which it must leave.
TEST(GalleryFolder, ListingRemovesOnlyItsOwnSavesThatACrashCutOff)
{
    artwork_test::Folder folder;
    // A save that dies while it writes: the file size limit stops the process half-way.
    const int status = artwork_test::runInChild([&] {
        const rlimit limit = {16384, 16384};
        setrlimit(RLIMIT_FSIZE, &limit);
        return ArtworkSerializer().saveArtworkFile(artwork_test::noisePixels(192, 108),
                                                   artwork_test::noisePixels(300, 300),
                                                   artwork_test::sampleInfo(), folder.path("art.vrd"));
    });
    ASSERT_EQ(status, 128 + SIGXFSZ);
    const std::vector<std::string> leftover = folder.names();
    ASSERT_EQ(leftover.size(), 1u);
    ASSERT_EQ(leftover[0].rfind("art.vrd~", 0), 0u) << leftover[0];
    ASSERT_TRUE(ofIsReplacementTemporary(leftover[0])) << leftover[0];
    ASSERT_TRUE(ArtworkSerializer().saveArtworkFile(artwork_test::noisePixels(16, 9),
                                                    artwork_test::noisePixels(9, 9),
                                                    artwork_test::sampleInfo(), folder.path("tree.vrd")));
    const std::vector<char> artwork = artwork_test::readFile(folder.path("tree.vrd"));

    constexpr int kHours = 3600;
    enum Made
    {
        Copy,      // of the artwork, a complete archive
        Bytes,     // some other bytes
        Locked,    // bytes that a writer still holds
        OtherUser, // bytes of another user
        Link,      // a link to an old file outside
        Real,      // the cut-off save above
    };
    const struct
    {
        std::string name;
        Made made;
        int age; // seconds since the last change
        bool kept;
    } cases[] = {
        {"tree.vrd", Copy, 2 * kHours, true},
        {"tree.vrd.backup", Copy, 2 * kHours, true},
        {"tree.vrd.240115", Copy, 2 * kHours, true},
        {".tree.vrd.k3x9q2", Copy, 2 * kHours, true},
        {"tree.vrd.k3x9q2", Bytes, 2 * kHours, true},
        {"notes.txt", Bytes, 2 * kHours, true},
        {"tree.vrd~0123456789ABCDEF.replacing", Bytes, 2 * kHours, true},
        {"tree.vrd~0123456789abcdef.replacing.txt", Bytes, 2 * kHours, true},
        {"tree.vrd~0123456789abcde.replacing", Bytes, 2 * kHours, true},
        // Another copy's save, still writing, or just begun.
        {"tree_2.vrd~0123456789abcdef.replacing", Locked, 2 * kHours, true},
        {"tree_3.vrd~0123456789abcdef.replacing", Bytes, 10 * 60, true},
        {"tree_4.vrd~0123456789abcdef.replacing", OtherUser, 2 * kHours, true},
        {"tree_5.vrd~0123456789abcdef.replacing", Link, 2 * kHours, true},
        {leftover[0], Real, 2 * kHours, false},
        {"tree_6.vrd~fedcba9876543210.replacing", Bytes, 2 * kHours, false},
    };
    const QTemporaryDir outside;
    const std::string linkTarget = outside.path().toStdString() + "/old";
    std::vector<std::unique_ptr<QFile>> writers;
    std::map<std::string, std::vector<char>> before;
    for (const auto& c : cases) {
        const std::string path = folder.path(c.name);
        if (c.made == Copy) {
            artwork_test::writeFile(path, artwork);
        } else if (c.made == Link) {
            artwork_test::writeFile(linkTarget, {'o', 'l', 'd'});
            ageBy(linkTarget, c.age);
            ASSERT_EQ(symlink(linkTarget.c_str(), path.c_str()), 0);
        } else if (c.made != Real) {
            artwork_test::writeFile(path, std::vector<char>(c.name.begin(), c.name.end()));
        }
        if (c.made == OtherUser && chown(path.c_str(), 65534, 65534) != 0)
            GTEST_SKIP() << "cannot give a file to another user here";
        if (c.made == Locked) {
            writers.push_back(std::make_unique<QFile>(QString::fromStdString(path)));
            ASSERT_TRUE(writers.back()->open(QIODevice::ReadWrite));
            ASSERT_EQ(flock(writers.back()->handle(), LOCK_EX), 0);
        }
        ageBy(path, c.age);
        before[c.name] = artwork_test::readFile(path);
    }

    settle_abandoned_saves(folder.root());
    for (const auto& c : cases) {
        const std::string path = folder.path(c.name);
        struct stat st = {};
        EXPECT_EQ(lstat(path.c_str(), &st) == 0, c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(artwork_test::readFile(path), before[c.name]) << c.name;
        }
    }
    EXPECT_EQ(artwork_test::readFile(linkTarget), (std::vector<char>{'o', 'l', 'd'}));
}

// A whole leftover beside its artwork goes to the trash; where there is none (no home), it stays.
TEST(GalleryFolder, AWholeLeftoverThatNoTrashCanTakeStaysInTheGallery)
{
    ScopedUserHome home;
    qunsetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    artwork_test::Folder folder;
    const std::string artwork = folder.path("tree.vrd");
    const std::string leftover = folder.path("tree.vrd~0123456789abcdef.replacing");
    for (const std::string& path : {artwork, leftover}) {
        ASSERT_TRUE(ArtworkSerializer().saveArtworkFile(artwork_test::noisePixels(16, 9, path.size()),
                                                        artwork_test::noisePixels(9, 9, path.size()),
                                                        artwork_test::sampleInfo(), path));
    }
    ageBy(leftover, 2 * 3600);
    const std::vector<char> saved = artwork_test::readFile(artwork);
    const std::vector<char> leftoverBytes = artwork_test::readFile(leftover);

    settle_abandoned_saves(folder.root());
    EXPECT_EQ(artwork_test::readFile(artwork), saved);
    EXPECT_EQ(artwork_test::readFile(leftover), leftoverBytes);
}

// The empty file a new artwork claimed holds no painting once no program has that artwork open:
// the listing removes it. Nothing with content, no other name, no link and no held claim goes.
TEST(GalleryFolder, ListingRemovesTheEmptyClaimsThatNoOpenArtworkHolds)
{
    artwork_test::Folder folder;
    const QTemporaryDir outside;
    const std::string linkTarget = outside.path().toStdString() + "/empty";
    artwork_test::writeFile(linkTarget, {});
    enum Made
    {
        Empty,     // a claim of a start cut off before the first save
        Held,      // a claim whose artwork is open
        Painting,  // a saved artwork
        Link,      // a link to an empty file outside
        Directory, // a folder of that name
    };
    const struct
    {
        std::string name;
        Made made;
        bool kept;
    } cases[] = {
        {"20261213-132331.vrd", Empty, false},
        {"20261213-132331_2.vrd", Empty, false},
        {"20261213-132332.vrd", Held, true},
        {"20261213-132333.vrd", Painting, true},
        {"20261213-132334.vrd", Link, true},
        {"20261213-132335.vrd", Directory, true},
        {"tree.vrd", Empty, true},
        {"20261213-132336.vrd.bak", Empty, true},
        {"20261213-1323.vrd", Empty, true},
        {"x20261213-132337.vrd", Empty, true},
    };
    std::vector<ArtworkFileHold> holds;
    for (const auto& c : cases) {
        const std::string path = folder.path(c.name);
        if (c.made == Painting) {
            ASSERT_TRUE(ArtworkSerializer().saveArtworkFile(artwork_test::noisePixels(16, 9),
                                                            artwork_test::noisePixels(9, 9),
                                                            artwork_test::sampleInfo(), path));
        } else if (c.made == Link) {
            ASSERT_EQ(symlink(linkTarget.c_str(), path.c_str()), 0);
        } else if (c.made == Directory) {
            ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
        } else {
            artwork_test::writeFile(path, {});
        }
        if (c.made == Held) {
            holds.emplace_back(path);
        }
    }

    const std::vector<std::string> listed = list_gallery(folder.root(), folder.path("no examples"));
    for (const auto& c : cases) {
        struct stat st = {};
        EXPECT_EQ(lstat(folder.path(c.name).c_str(), &st) == 0, c.kept) << c.name;
        EXPECT_EQ(std::count(listed.begin(), listed.end(), folder.path(c.name)), c.kept ? 1 : 0) << c.name;
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(linkTarget)));

    // Once its artwork has ended, the held claim goes too.
    holds.clear();
    list_gallery(folder.root(), folder.path("no examples"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.path("20261213-132332.vrd"))));
}

TEST(GalleryFolder, SizeCaption)
{
    EXPECT_EQ(size_caption(1920, 1080), "1920 x 1080 px");
    EXPECT_EQ(size_caption(-1, 0), "-1 x 0 px");
}
