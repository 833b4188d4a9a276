// Saves and copies of artworks killed at each point of their write, and what the next listing
// of the gallery makes of what they left: every painting whose bytes once reached the disk
// whole is whole afterwards, in the gallery or in the trash.
#include "scoped_user_home.h"
#include "test_artwork_support.h"
#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkSerializer.h"
#include "verandel/artwork/GalleryFolder.h"

#include "kit/ofFileUtils.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using artwork_test::SystemCall;
using artwork_test::TraceAction;

enum class Operation
{
    SaveNew,   // the first save of a new artwork onto its empty claimed file
    SaveOver,  // a save over the artwork's earlier save
    Duplicate, // a copy of the artwork beside it
};

enum class KillPoint
{
    MidWrite,     // the file size limit stops the write half-way (for a copy: mid-copy)
    BeforeRename, // the bytes are flushed, their rename into place never runs
    AfterRename,  // the rename has run, the folder is not flushed yet
};

const char* const kArtwork = "a.vrd";

// A painting as the writer saves it from noise of this seed, kept in a scratch folder.
struct Painting
{
    explicit Painting(std::uint32_t seed)
        : path(scratch.path("painting.vrd")),
          saved(ArtworkSerializer().saveArtworkFile(scene(seed), canvas(seed), artwork_test::sampleInfo(),
                                                    path)),
          bytes(artwork_test::readFile(path)), canvasPng(artwork_test::zipEntry(path, "canvas.png"))
    {}
    static ofPixels scene(std::uint32_t seed) { return artwork_test::noisePixels(192, 108, seed); }
    static ofPixels canvas(std::uint32_t seed) { return artwork_test::noisePixels(300, 300, seed); }

    artwork_test::Folder scratch;
    std::string path;
    bool saved;
    std::vector<char> bytes;
    // A save's archive differs by its time stamps; its canvas tells which painting it holds.
    std::string canvasPng;
};

bool isRename(long number)
{
    return number == SYS_rename || number == SYS_renameat || number == SYS_renameat2 || number == SYS_link ||
           number == SYS_linkat;
}

// The operation in a child that the kill point ends.
int runKilled(Operation operation, KillPoint point, const std::string& folder, std::uint32_t seed,
              std::size_t sizeLimit)
{
    const auto operate = [=] {
        if (operation == Operation::Duplicate) {
            return !copy_artwork_file(folder + "/" + kArtwork, folder).empty();
        }
        return ArtworkSerializer().saveArtworkFile(Painting::scene(seed), Painting::canvas(seed),
                                                   artwork_test::sampleInfo(), folder + "/" + kArtwork);
    };
    if (point == KillPoint::MidWrite) {
        return artwork_test::runInChild([&] {
            const rlimit limit = {sizeLimit, sizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
            return operate();
        });
    }
    const bool afterRename = point == KillPoint::AfterRename;
    return artwork_test::runInTracedChild(operate, [afterRename](pid_t, const SystemCall& call) {
        return isRename(call.number) && call.returning == afterRename ? TraceAction::Kill
                                                                      : TraceAction::Continue;
    });
}

// Where the painting is whole, as the gallery reads artworks: names in the gallery, and
// "trash/<name>" in the home trash.
std::vector<std::string> placesOf(const std::string& folder, const std::string& trash,
                                  const Painting& painting)
{
    const ArtworkSerializer serializer;
    std::vector<std::string> places;
    for (const auto& [base, label] :
         {std::pair<std::string, std::string>{folder, ""}, {trash + "/files", "trash/"}}) {
        std::error_code error;
        for (fs::directory_iterator it(base, error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            const std::string path = it->path().string();
            if (ArtworkFile(serializer, path, ARTWORK_LOAD_CANVAS | ARTWORK_LOAD_THUMBNAIL).loaded &&
                artwork_test::zipEntry(path, "canvas.png") == painting.canvasPng) {
                places.push_back(label + it->path().filename().string());
            }
        }
    }
    std::sort(places.begin(), places.end());
    return places;
}

std::vector<std::string> sortedNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(GalleryKillPoints, EveryPaintingThatReachedTheDiskWholeIsWholeAfterTheNextListing)
{
    const Painting earlier(1);
    const Painting saved(2);
    ASSERT_TRUE(earlier.saved && saved.saved);
    const std::vector<std::string> none;
    const std::vector<std::string> atArtwork = {kArtwork};
    const struct
    {
        const char* what;
        Operation operation;
        KillPoint point;
        std::vector<std::string> gallery;       // the folder's names afterwards
        std::vector<std::string> earlierPlaces; // where the earlier save's bytes are
        std::vector<std::string> savedPlaces;   // where the new save's bytes are
    } cases[] = {
        // The claim stays empty and gets no tile; the cut-off bytes were never a painting.
        {"new artwork, save killed mid-write", Operation::SaveNew, KillPoint::MidWrite, atArtwork, none,
         none},
        {"new artwork, save killed before its rename", Operation::SaveNew, KillPoint::BeforeRename, atArtwork,
         none, atArtwork},
        {"new artwork, save killed after its rename", Operation::SaveNew, KillPoint::AfterRename, atArtwork,
         none, atArtwork},
        {"save killed mid-write", Operation::SaveOver, KillPoint::MidWrite, atArtwork, atArtwork, none},
        // The newer bytes never replaced the earlier save: both stay, the newer in the trash under
        // the artwork's name, where a restore brings it back.
        {"save killed before its rename",
         Operation::SaveOver,
         KillPoint::BeforeRename,
         atArtwork,
         atArtwork,
         {"trash/a.vrd"}},
        {"save killed after its rename", Operation::SaveOver, KillPoint::AfterRename, atArtwork, none,
         atArtwork},
        {"copy killed mid-copy", Operation::Duplicate, KillPoint::MidWrite, atArtwork, atArtwork, none},
        {"copy killed before it is put in place",
         Operation::Duplicate,
         KillPoint::BeforeRename,
         {kArtwork, "a_2.vrd"},
         {kArtwork, "a_2.vrd"},
         none},
        {"copy killed after it is put in place",
         Operation::Duplicate,
         KillPoint::AfterRename,
         {kArtwork, "a_2.vrd"},
         {kArtwork, "a_2.vrd"},
         none},
    };
    for (const auto& c : cases) {
        ScopedUserHome home;
        const std::string trash = home.path().toStdString() + "/.local/share/Trash";
        const artwork_test::Folder folder;
        const std::string artwork = folder.path(kArtwork);
        if (c.operation == Operation::SaveNew) {
            ASSERT_EQ(claim_new_artwork_path(folder.root(), "a"), artwork);
        } else {
            artwork_test::writeFile(artwork, earlier.bytes);
        }
        const int status = runKilled(c.operation, c.point, folder.root(), 2, saved.bytes.size() / 2);
        if (status == artwork_test::kNotTraceable)
            GTEST_SKIP() << "processes cannot be traced here";
        ASSERT_EQ(status, 128 + (c.point == KillPoint::MidWrite ? SIGXFSZ : SIGKILL)) << c.what;
        // Found only after the hour in which a leftover may still be a write under way.
        for (const std::string& name : sortedNames(folder.root())) {
            const timespec hoursAgo[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 2 * 3600, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, folder.path(name).c_str(), hoursAgo, AT_SYMLINK_NOFOLLOW), 0);
        }

        const std::vector<std::string> listed = list_gallery(folder.root(), folder.path("no examples"));
        EXPECT_EQ(sortedNames(folder.root()), c.gallery) << c.what;
        EXPECT_EQ(listed.size(), c.gallery.size()) << c.what;
        EXPECT_EQ(placesOf(folder.root(), trash, earlier), c.earlierPlaces) << c.what;
        EXPECT_EQ(placesOf(folder.root(), trash, saved), c.savedPlaces) << c.what;
    }
}
