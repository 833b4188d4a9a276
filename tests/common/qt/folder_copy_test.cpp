/*
 * Tests cpDir(source, target, overwrite). The expected results show that it copies the whole tree,
 * hidden files and empty folders included, and creates the target. Existing files are replaced
 * only when overwrite is set. A target that overlaps the source, even through ".." or a link, is
 * refused, and links to folders are not followed. A failed entry makes the result false while the
 * other entries are still copied. The fixture builds a small source tree in a temporary folder,
 * and tree() turns a folder into sorted text for comparison.
 */
#include "common/qt/folder_copy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace {

class CpDir : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir deletes the whole tree when the fixture ends.
        ASSERT_TRUE(mRoot.isValid());
        mSource = mRoot.filePath("source");
        mTarget = mRoot.filePath("target");
        write("source/a.txt", "alpha");
        write("source/.hidden", "dot");
        write("source/sub/b.txt", "beta");
        write("source/sub/deeper/c.txt", "gamma");
        ASSERT_TRUE(QDir(mRoot.path()).mkpath("source/empty"));
    }

    // Parent folders are created first. An ASSERT failure here returns only from this helper, not
    // from the test.
    void write(const QString& relativePath, const QByteArray& content)
    {
        const QString path = mRoot.filePath(relativePath);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
    }

    // Every entry below a folder, sorted: folders end in "/", files show their content.
    QStringList tree(const QString& folder) const
    {
        QStringList entries;
        // Hidden is needed for ".hidden". Links are not followed, since FollowSymlinks is not
        // given.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            const QString relative = QDir(folder).relativeFilePath(path);
            // The link check comes first because isDir follows links and would show a folder link
            // as a folder.
            if (info.isSymLink())
                entries << relative + " -> link";
            else if (info.isDir())
                entries << relative + "/";
            else {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                entries << relative + "=" + QString::fromUtf8(file.readAll());
            }
        }
        entries.sort();
        return entries;
    }

    static std::string text(const QStringList& entries) { return entries.join(", ").toStdString(); }

    QTemporaryDir mRoot;
    QString mSource;
    QString mTarget;
};

} // namespace

TEST_F(CpDir, CopiesTheWholeTree)
{
    ASSERT_TRUE(cpDir(mSource, mTarget, false));
    const QStringList expected = {".hidden=dot", "a.txt=alpha",           "empty/", "sub/", "sub/b.txt=beta",
                                  "sub/deeper/", "sub/deeper/c.txt=gamma"};
    EXPECT_EQ(tree(mTarget), expected) << "got " << text(tree(mTarget));
}

TEST_F(CpDir, ExistingFilesAreKeptUnlessOverwriting)
{
    const struct
    {
        bool overwrite;
        const char* expectedA;
        const char* expectedB;
    } cases[] = {{false, "a.txt=old", "sub/b.txt=old"}, {true, "a.txt=alpha", "sub/b.txt=beta"}};
    for (const auto& c : cases) {
        // removeRecursively also returns true when the folder does not exist, as in the first
        // case.
        ASSERT_TRUE(QDir(mTarget).removeRecursively());
        write("target/a.txt", "old");
        write("target/sub/b.txt", "old");
        // own.txt is not in the source and must survive in both cases.
        write("target/own.txt", "mine");
        EXPECT_TRUE(cpDir(mSource, mTarget, c.overwrite)) << "overwrite " << c.overwrite;
        const QStringList got = tree(mTarget);
        EXPECT_TRUE(got.contains(c.expectedA) && got.contains(c.expectedB) && got.contains("own.txt=mine") &&
                    got.contains("sub/deeper/c.txt=gamma"))
            << "overwrite " << c.overwrite << ": expected " << c.expectedA << " and " << c.expectedB
            << ", got " << text(got);
    }
}

TEST_F(CpDir, EmptySourceCreatesTheTarget)
{
    const QString target = mRoot.filePath("new/nested/target");
    // Both missing parent folders of the target must be created.
    EXPECT_TRUE(cpDir(mRoot.filePath("source/empty"), target, false));
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_TRUE(tree(target).isEmpty()) << text(tree(target));
}

TEST_F(CpDir, MissingSourceFailsAndCreatesNothing)
{
    EXPECT_FALSE(cpDir(mRoot.filePath("no-such-folder"), mTarget, true));
    EXPECT_FALSE(QFileInfo::exists(mTarget));
    // A file as source fails the same way.
    EXPECT_FALSE(cpDir(mRoot.filePath("source/a.txt"), mTarget, true)) << "a file is no folder to copy";
    EXPECT_FALSE(QFileInfo::exists(mTarget));
}

TEST_F(CpDir, RefusesATargetInsideOrEqualToTheSource)
{
    const QStringList before = tree(mSource);
    const QString insideThroughLink = mRoot.filePath("link-to-sub");
    ASSERT_TRUE(QFile::link(mRoot.filePath("source/sub"), insideThroughLink));
    // Each of these equals the source or lies inside it: a trailing slash, a ".." that resolves to
    // source/copy, and a path through a link into the source.
    const QString targets[] = {
        mSource + "/copy", mSource + "/sub/deeper/copy",         mSource,
        mSource + "/",     mRoot.filePath("source/sub/../copy"), insideThroughLink + "/copy"};
    for (const QString& target : targets) {
        EXPECT_FALSE(cpDir(mSource, target, true)) << "target " << target.toStdString();
        EXPECT_EQ(tree(mSource), before)
            << "target " << target.toStdString() << " changed the source to " << text(tree(mSource));
    }
    // "source-copy" begins like "source" but is a sibling, so it must be allowed.
    EXPECT_TRUE(cpDir(mSource, mRoot.filePath("source-copy"), true)) << "a sibling whose name starts alike";
}

// Copying outer/inner into outer would write inner/inner/a.txt over inner/a.txt.
TEST_F(CpDir, RefusesATargetThatHoldsTheSource)
{
    write("outer/inner/a.txt", "own");
    write("outer/inner/inner/a.txt", "deep");
    const QString source = mRoot.filePath("outer/inner");
    const QString holdingThroughLink = mRoot.filePath("link-to-outer");
    ASSERT_TRUE(QFile::link(mRoot.filePath("outer"), holdingThroughLink));
    const QStringList before = tree(mRoot.filePath("outer"));
    // Each of these equals outer or holds it, reached directly, with a trailing slash, through
    // "..", or through a link.
    const QString targets[] = {mRoot.filePath("outer"), mRoot.filePath("outer/"), mRoot.path(),
                               mRoot.filePath("outer/inner/.."), holdingThroughLink};
    for (const QString& target : targets) {
        EXPECT_FALSE(cpDir(source, target, true)) << "target " << target.toStdString();
        EXPECT_EQ(tree(mRoot.filePath("outer")), before)
            << "target " << target.toStdString() << " changed the source to " << text(tree(source));
    }
}

TEST_F(CpDir, LinksToFoldersAreNotFollowed)
{
    // A link back to the source would recurse without end if it were followed.
    ASSERT_TRUE(QFile::link(mSource, mRoot.filePath("source/sub/up")));
    ASSERT_TRUE(QFile::link(mRoot.filePath("source/sub/deeper/c.txt"), mRoot.filePath("source/c-link.txt")));
    EXPECT_TRUE(cpDir(mSource, mTarget, false));
    const QStringList got = tree(mTarget);
    // exists follows links, so false shows that neither a folder nor a link to one was made here.
    EXPECT_FALSE(QFileInfo::exists(mTarget + "/sub/up")) << text(got);
    EXPECT_TRUE(got.contains("sub/deeper/c.txt=gamma")) << text(got);
    EXPECT_TRUE(got.contains("c-link.txt=gamma")) << "a link to a file is copied as the file: " << text(got);
}

TEST_F(CpDir, AFailedEntryFailsTheCopyButTheRestIsCopied)
{
    // A folder where the copy of a.txt should go cannot be replaced by the file.
    ASSERT_TRUE(QDir(mRoot.path()).mkpath("target/a.txt/inside"));
    // The copy fails even with overwrite set.
    EXPECT_FALSE(cpDir(mSource, mTarget, true));
    const QStringList got = tree(mTarget);
    // Entries after the failure are still copied.
    EXPECT_TRUE(got.contains("sub/deeper/c.txt=gamma") && got.contains(".hidden=dot")) << text(got);
}
