#include "scoped_user_home.h"
#include "verandel/artwork/GalleryFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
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

TEST(GalleryFolder, NewArtworkNeverTakesANameInUse)
{
    QTemporaryDir folder;
    const std::string dir = folder.path().toStdString();
    const std::string stamp = "20261210-172559";

    const std::string first = new_artwork_path(dir, stamp);
    EXPECT_EQ(first, dir + "/20261210-172559.vrd");
    EXPECT_EQ(new_artwork_path(dir, stamp), first) << "nothing written yet, nothing taken";

    // The first one saved: a second artwork in the same second gets its own name.
    touch(QString::fromStdString(first));
    EXPECT_EQ(new_artwork_path(dir, stamp), dir + "/20261210-172559_2.vrd");

    // Any entry of that name counts, a folder or another letter case too.
    touch(folder.path() + "/20261210-172559_2.VRD");
    QDir(folder.path()).mkdir("20261210-172559_3.vrd");
    EXPECT_EQ(new_artwork_path(dir, stamp), dir + "/20261210-172559_4.vrd");
}

TEST(GalleryFolder, CopyGoesUnderTheNextNumberAndNeverOverwrites)
{
    QTemporaryDir folder;
    const std::string dir = folder.path().toStdString();
    touch(folder.path() + "/tree.vrd");
    touch(folder.path() + "/tree_2.vrd");
    EXPECT_EQ(copy_artwork_file(dir + "/tree.vrd", dir), dir + "/tree_3.vrd");
    EXPECT_EQ(copy_artwork_file(dir + "/tree_3.vrd", dir), dir + "/tree_4.vrd");
    // Only ".vrd" files are counted: a folder named like the next copy makes the copy fail.
    QDir(folder.path()).mkdir("tree_5.vrd");
    EXPECT_EQ(copy_artwork_file(dir + "/tree.vrd", dir), "");
    EXPECT_EQ(copy_artwork_file(dir + "/missing.vrd", dir), "");
}

TEST(GalleryFolder, DeletedArtworkGoesToTheTrashAndOnlyWithoutATrashIsRemoved)
{
    for (const bool trashPossible : {true, false}) {
        ScopedUserHome home;
        if (!trashPossible) {
            // The data folder is a file: no trash can be made below it.
            QDir(home.path()).mkpath(".local");
            touch(home.path() + "/.local/share");
        }
        QTemporaryDir folder;
        const QString artwork = folder.path() + "/tree.vrd";
        touch(artwork);
        EXPECT_TRUE(move_to_trash(artwork.toStdString())) << "trash possible: " << trashPossible;
        EXPECT_FALSE(QFile::exists(artwork));
        EXPECT_EQ(QFile::exists(home.path() + "/.local/share/Trash/files/tree.vrd"), trashPossible);
    }
    EXPECT_FALSE(move_to_trash("/nonexistent/folder/tree.vrd"));
}

TEST(GalleryFolder, SizeCaption)
{
    EXPECT_EQ(size_caption(1920, 1080), "1920 x 1080 px");
    EXPECT_EQ(size_caption(-1, 0), "-1 x 0 px");
}
