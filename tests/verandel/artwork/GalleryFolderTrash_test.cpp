// Where an artwork's bytes are after a delete, with trashes and folders crafted as a user's
// machine may have them: long or non-UTF-8 names, crowded, full, read-only or foreign
// trashes, and folders on other devices.
#include "scoped_user_home.h"
#include "test_artwork_support.h"
#include "verandel/artwork/GalleryFolder.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kHomeTrash = "home/.local/share/Trash";
const std::string kVolumeTrash = "volume/.Trash-" + std::to_string(getuid());

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file system mounted for one case, detached when the case ends.
class ScopedMount
{
public:
    ScopedMount(const std::string& source, const std::string& target, const char* type, unsigned long flags,
                const char* options)
        : mTarget(target), mMounted(mount(source.c_str(), target.c_str(), type, flags, options) == 0)
    {}
    ~ScopedMount()
    {
        if (mMounted)
            umount2(mTarget.c_str(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    bool mounted() const { return mMounted; }

private:
    std::string mTarget;
    bool mMounted;
};

// One case's ground: a home of its own and, below one root, the gallery ("gallery", or
// "volume/gallery" on a volume of its own) and whatever the case adds.
struct Layout
{
    ScopedUserHome home;
    QTemporaryDir rootDir;
    std::string root = fs::canonical(rootDir.path().toStdString()).string();
    std::vector<std::unique_ptr<ScopedMount>> mounts;
    std::string gallery;
    std::string deletePath; // where the delete is asked for: the artwork, or the same file by another path

    // Qt cannot remove names that are not UTF-8; the mounts go first.
    ~Layout()
    {
        mounts.clear();
        std::error_code error;
        fs::remove_all(root, error);
        fs::remove_all(home.path().toStdString(), error);
    }

    std::string path(const std::string& relative) const
    {
        return relative.rfind("home/", 0) == 0 ? home.path().toStdString() + relative.substr(4)
                                               : root + "/" + relative;
    }
    bool mountTmpfs(const std::string& relative, const char* options, unsigned long flags = 0)
    {
        fs::create_directories(path(relative));
        mounts.push_back(std::make_unique<ScopedMount>("none", path(relative), "tmpfs", flags, options));
        return mounts.back()->mounted();
    }
    bool bind(const std::string& from, const std::string& to)
    {
        fs::create_directories(path(to));
        mounts.push_back(std::make_unique<ScopedMount>(path(from), path(to), nullptr, MS_BIND, nullptr));
        return mounts.back()->mounted();
    }
    void makeFolders(const std::string& relative, fs::perms perms = fs::perms::owner_all)
    {
        fs::create_directories(path(relative));
        fs::permissions(path(relative), perms);
    }
    // Writes until the file system is full.
    void fill(const std::string& relative)
    {
        std::ofstream out(path(relative), std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), block.size()) && out.flush()) {
        }
    }
};

// Where files holding exactly these bytes are, as "home/..." or root-relative paths.
std::vector<std::string> whereBytesAre(const Layout& layout, const std::string& bytes)
{
    std::vector<std::string> found;
    for (const auto& [label, base] :
         {std::pair<std::string, std::string>{"home", layout.home.path().toStdString()}, {"", layout.root}}) {
        std::error_code error;
        for (fs::recursive_directory_iterator it(base, fs::directory_options::skip_permission_denied, error),
             end;
             !error && it != end; it.increment(error)) {
            if (it->is_regular_file() && !it->is_symlink() && readAll(it->path().string()) == bytes) {
                const std::string relative = fs::relative(it->path(), base).string();
                found.push_back(label.empty() ? relative : label + "/" + relative);
            }
        }
    }
    return found;
}

struct DeleteCase
{
    const char* what;
    std::string name;
    bool onVolume; // the gallery on a file system of its own
    // Crafts the ground after the artwork is written; false when it cannot.
    std::function<bool(Layout&)> craft;
    std::string bytesAt; // where the artwork's bytes must be afterwards
    std::string infoAt;  // its info file, or empty when it stays in the gallery
};

// Runs each case on fresh ground and checks where the artwork's bytes went.
void runDeleteCases(const std::vector<DeleteCase>& cases)
{
    for (const DeleteCase& c : cases) {
        Layout layout;
        if (c.onVolume && !layout.mountTmpfs("volume", "size=1m,mode=0755")) {
            ADD_FAILURE() << c.what << ": cannot mount the volume";
            continue;
        }
        layout.gallery = layout.path(c.onVolume ? "volume/gallery" : "gallery");
        fs::create_directories(layout.gallery);
        layout.deletePath = layout.gallery + "/" + c.name;
        const std::string bytes = std::string("artwork: ") + c.what;
        writeAll(layout.deletePath, bytes);
        if (c.craft && !c.craft(layout)) {
            ADD_FAILURE() << c.what << ": cannot craft the case";
            continue;
        }

        const bool gone = move_to_trash(layout.deletePath);
        const bool stays = c.infoAt.empty();
        EXPECT_EQ(gone, !stays) << c.what;
        EXPECT_EQ(whereBytesAre(layout, bytes), std::vector<std::string>{c.bytesAt}) << c.what;
        if (stays)
            continue;
        const std::string info = readAll(layout.path(c.infoAt));
        const QByteArray path = QByteArray::fromStdString(layout.deletePath).toPercentEncoding("/");
        EXPECT_NE(info.find("\nPath=" + path.toStdString() + "\n"), std::string::npos)
            << c.what << ": " << c.infoAt << " holds:\n"
            << info;
    }
}

} // namespace

TEST(GalleryTrash, DeletedArtworkIsInTheTrashUnderItsOwnInfoOrStaysInPlace)
{
    const std::string long246 = std::string(242, 'a') + ".vrd";
    std::string umlauts;
    for (int i = 0; i < 125; ++i)
        umlauts += "\xC3\xBC"; // ü
    const std::string clashing = "tree.vrd";
    const std::vector<DeleteCase> cases = {
        {"plain", "tree.vrd", false, nullptr, kHomeTrash + "/files/tree.vrd",
         kHomeTrash + "/info/tree.vrd.trashinfo"},
        // The info file's name would pass 255 bytes: the name is cut in the trash only.
        {"246 bytes", long246, false, nullptr, kHomeTrash + "/files/" + std::string(241, 'a') + ".vrd",
         kHomeTrash + "/info/" + std::string(241, 'a') + ".vrd.trashinfo"},
        {"254 bytes of UTF-8, cut between characters", umlauts + ".vrd", false, nullptr,
         kHomeTrash + "/files/" + umlauts.substr(0, 240) + ".vrd",
         kHomeTrash + "/info/" + umlauts.substr(0, 240) + ".vrd.trashinfo"},
        {"not UTF-8", "x\xFF.vrd", false, nullptr, kHomeTrash + "/files/x\xFF.vrd",
         kHomeTrash + "/info/x\xFF.vrd.trashinfo"},
        // An earlier trashed file whose name has another byte that is not UTF-8.
        {"not UTF-8 beside another", "x\xFE.vrd", false,
         [](Layout& layout) {
             layout.makeFolders("home/.local/share/Trash/files");
             layout.makeFolders("home/.local/share/Trash/info");
             writeAll(layout.path(kHomeTrash + "/files/x\xFF.vrd"), "earlier");
             writeAll(layout.path(kHomeTrash + "/info/x\xFF.vrd.trashinfo"), "[Trash Info]\n");
             writeAll(layout.path(kHomeTrash + "/info/x\xEF\xBF\xBD.vrd.trashinfo"), "[Trash Info]\n");
             return true;
         },
         kHomeTrash + "/files/x\xFE.vrd", kHomeTrash + "/info/x\xFE.vrd.trashinfo"},
        {"1000 names taken", clashing, false,
         [](Layout& layout) {
             layout.makeFolders("home/.local/share/Trash/files");
             layout.makeFolders("home/.local/share/Trash/info");
             writeAll(layout.path(kHomeTrash + "/info/tree.vrd.trashinfo"), "");
             for (int number = 2; number <= 1000; ++number)
                 writeAll(layout.path(kHomeTrash + "/info/tree." + std::to_string(number) + ".vrd.trashinfo"),
                          "");
             return true;
         },
         "gallery/tree.vrd", ""},
    };
    runDeleteCases(cases);
}

TEST(GalleryTrash, DeletedArtworkOnOtherDevicesOrInAFullOrReadOnlyTrashIsNeverLost)
{
    {
        Layout probe;
        if (!probe.mountTmpfs("probe", "size=64k"))
            GTEST_SKIP() << "file systems cannot be mounted here";
    }
    const auto homeTrashReady = [](Layout& layout) {
        layout.makeFolders("home/.local/share/Trash/files");
        layout.makeFolders("home/.local/share/Trash/info");
    };
    const auto volumeTrash = [](Layout& layout, fs::perms trashPerms, fs::perms filesPerms) {
        layout.makeFolders(kVolumeTrash, trashPerms);
        layout.makeFolders(kVolumeTrash + "/files", filesPerms);
        layout.makeFolders(kVolumeTrash + "/info");
    };
    const fs::perms shared = fs::perms::all;
    const fs::perms own = fs::perms::owner_all;
    const std::vector<DeleteCase> cases = {
        {"home trash's files on another device", "tree.vrd", false,
         [&](Layout& layout) {
             homeTrashReady(layout);
             fs::remove(layout.path(kHomeTrash + "/files"));
             fs::create_symlink(layout.path("other"), layout.path(kHomeTrash + "/files"));
             return layout.mountTmpfs("other", "size=1m");
         },
         "other/tree.vrd", kHomeTrash + "/info/tree.vrd.trashinfo"},
        {"gallery on a bind mount", "tree.vrd", false,
         [](Layout& layout) {
             layout.deletePath = layout.path("bound/tree.vrd");
             return layout.bind("gallery", "bound");
         },
         kHomeTrash + "/files/tree.vrd", kHomeTrash + "/info/tree.vrd.trashinfo"},
        {"full disk", "tree.vrd", true,
         [&](Layout& layout) {
             qputenv("XDG_DATA_HOME", QByteArray::fromStdString(layout.path("volume/data")));
             layout.makeFolders("volume/data/Trash/files");
             layout.makeFolders("volume/data/Trash/info");
             layout.fill("volume/filler");
             return true;
         },
         "volume/gallery/tree.vrd", ""},
        {"read-only info", "tree.vrd", false,
         [&](Layout& layout) {
             homeTrashReady(layout);
             return layout.mountTmpfs("home/.local/share/Trash/info", "size=64k", MS_RDONLY);
         },
         "gallery/tree.vrd", ""},
        {"read-only files", "tree.vrd", false,
         [&](Layout& layout) {
             homeTrashReady(layout);
             return layout.mountTmpfs("home/.local/share/Trash/files", "size=64k", MS_RDONLY);
         },
         "gallery/tree.vrd", ""},
        {"volume's trash", "tree.vrd", true, nullptr, kVolumeTrash + "/files/tree.vrd",
         kVolumeTrash + "/info/tree.vrd.trashinfo"},
        // A volume trash that is not safe or cannot be made: the home trash takes a copy.
        {"volume's trash writable by others", "tree.vrd", true,
         [&](Layout& layout) {
             volumeTrash(layout, shared, own);
             return true;
         },
         kHomeTrash + "/files/tree.vrd", kHomeTrash + "/info/tree.vrd.trashinfo"},
        {"volume's trash files writable by others", "tree.vrd", true,
         [&](Layout& layout) {
             volumeTrash(layout, own, shared);
             return true;
         },
         kHomeTrash + "/files/tree.vrd", kHomeTrash + "/info/tree.vrd.trashinfo"},
        {"volume's trash of another user", "tree.vrd", true,
         [&](Layout& layout) {
             volumeTrash(layout, own, own);
             return chown(layout.path(kVolumeTrash).c_str(), 65534, 65534) == 0 || getuid() == 65534;
         },
         kHomeTrash + "/files/tree.vrd", kHomeTrash + "/info/tree.vrd.trashinfo"},
        {"volume's trash a link to another folder", "tree.vrd", true,
         [&](Layout& layout) {
             layout.makeFolders("elsewhere/files");
             layout.makeFolders("elsewhere/info");
             fs::create_symlink(layout.path("elsewhere"), layout.path(kVolumeTrash));
             return true;
         },
         kHomeTrash + "/files/tree.vrd", kHomeTrash + "/info/tree.vrd.trashinfo"},
        {"volume's trash cannot be made", "tree.vrd", true,
         [&](Layout& layout) {
             writeAll(layout.path(kVolumeTrash), "a file");
             return true;
         },
         kHomeTrash + "/files/tree.vrd", kHomeTrash + "/info/tree.vrd.trashinfo"},
        {"full volume", "tree.vrd", true,
         [&](Layout& layout) {
             volumeTrash(layout, own, own);
             layout.fill("volume/filler");
             return true;
         },
         kHomeTrash + "/files/tree.vrd", kHomeTrash + "/info/tree.vrd.trashinfo"},
    };
    runDeleteCases(cases);
}

// Between the copy into a trash on another device and the removal of the original, another copy
// of the program may save the artwork: the file then under its name is not the one copied, and
// both stay.
TEST(GalleryTrash, AnArtworkSavedAgainWhileItIsCopiedIntoTheTrashStaysBesideTheCopy)
{
    Layout layout;
    if (!layout.mountTmpfs("volume", "size=1m,mode=0755"))
        GTEST_SKIP() << "file systems cannot be mounted here";
    layout.gallery = layout.path("volume/gallery");
    fs::create_directories(layout.gallery);
    const std::string artwork = layout.gallery + "/tree.vrd";
    writeAll(artwork, "the earlier save");
    // The volume's own trash is not safe, so the artwork goes across devices to the home trash.
    layout.makeFolders(kVolumeTrash, fs::perms::all);
    const std::string copyTail = "/Trash/files/tree.vrd";

    bool savedAgain = false;
    const int status = artwork_test::runInTracedChild(
        [&] { return move_to_trash(artwork); },
        [&](pid_t child, const artwork_test::SystemCall& call) {
            // The save lands as the copy in the trash is flushed.
            const std::string flushed = call.number == SYS_fsync && !call.returning
                                            ? artwork_test::descriptorPath(child, call.arg[0])
                                            : "";
            if (!savedAgain && flushed.size() > copyTail.size() &&
                flushed.compare(flushed.size() - copyTail.size(), copyTail.size(), copyTail) == 0) {
                writeAll(artwork + ".saving", "the later save");
                savedAgain = std::rename((artwork + ".saving").c_str(), artwork.c_str()) == 0;
            }
            return artwork_test::TraceAction::Continue;
        });
    if (status == artwork_test::kNotTraceable)
        GTEST_SKIP() << "processes cannot be traced here";
    ASSERT_TRUE(savedAgain) << "the copy was never flushed";
    EXPECT_EQ(status, 1) << "the artwork is still in its folder";
    EXPECT_EQ(whereBytesAre(layout, "the later save"), std::vector<std::string>{"volume/gallery/tree.vrd"});
    EXPECT_EQ(whereBytesAre(layout, "the earlier save"),
              std::vector<std::string>{kHomeTrash + "/files/tree.vrd"});
    EXPECT_TRUE(fs::exists(layout.path(kHomeTrash + "/info/tree.vrd.trashinfo")));
}
