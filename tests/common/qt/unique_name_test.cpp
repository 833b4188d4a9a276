#include "common/qt/unique_name.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/qt_printers.h"

namespace {

// The arguments the gallery passes when it copies an artwork.
const QString kPattern = QStringLiteral(" *_\\d+ *$");
const QString kFormat = QStringLiteral("%1_%2");
constexpr int kFirstNumber = 2;
const QString kSuffix = QStringLiteral(".vrd");

} // namespace

TEST(MakeUniqueFileName, GalleryCopies)
{
    const struct
    {
        const char* name;
        QStringList paths;
        const char* expected;
    } cases[] = {
        {"flower", {"/g/flower.vrd", "/g/flower_2.vrd"}, "flower_3.vrd"},
        {"flower_2", {"/g/flower.vrd", "/g/flower_2.vrd"}, "flower_3.vrd"},
        {"tree", {"/g/flower.vrd", "/g/flower_2.vrd"}, "tree.vrd"},
        {"tree", {}, "tree.vrd"},
        // 2 is free although 3 is taken.
        {"flower", {"/g/flower.vrd", "/g/flower_3.vrd"}, "flower_2.vrd"},
        {"flower", {"/g/flower.vrd", "/g/flower_2.vrd", "/g/flower_3.vrd"}, "flower_4.vrd"},
        // tree's own number is 0, and tree_0 takes it.
        {"tree", {"/g/tree_0.vrd"}, "tree_2.vrd"},
        // Names differ only in case: still the same file.
        {"flower", {"/g/Flower.vrd"}, "flower_2.vrd"},
        {"flower", {"/g/FLOWER.VRD", "/g/Flower_2.vrd"}, "flower_3.vrd"},
        {"Flower_2", {"/g/flower.vrd", "/g/flower_2.vrd"}, "Flower_3.vrd"},
        // Only the last extension goes; files in other folders count alike.
        {"flower.old", {"/g/flower.old.vrd", "/h/other/flower.old_2.vrd"}, "flower.old_3.vrd"},
        {"flower", {"/g/flower.old.vrd"}, "flower.vrd"},
        // A '%' or a marker in the name comes out as it went in.
        {"50%", {"/g/50%.vrd"}, "50%_2.vrd"},
        {"%1 art", {"/g/%1 art.vrd"}, "%1 art_2.vrd"},
        {"a%2b", {"/g/a%2b.vrd", "/g/a%2b_2.vrd"}, "a%2b_3.vrd"},
        {"%2", {"/g/%2.vrd"}, "%2_2.vrd"},
        {"%1_%2", {"/g/%1_%2.vrd"}, "%1_%2_2.vrd"},
    };
    for (const auto& c : cases) {
        const QString got = make_unique_file_name(c.name, c.paths, kPattern, kFormat, kFirstNumber, kSuffix);
        EXPECT_EQ(got, c.expected) << "name " << c.name << " among " << c.paths.join(", ").toStdString();
    }
}

TEST(MakeUniqueFileName, IgnoredPathDoesNotCountAsTaken)
{
    const QStringList paths = {"/g/flower.vrd", "/g/flower_2.vrd"};
    EXPECT_EQ(
        make_unique_file_name("flower", paths, kPattern, kFormat, kFirstNumber, kSuffix, "/g/FLOWER.vrd"),
        "flower.vrd");
    EXPECT_EQ(
        make_unique_file_name("flower_2", paths, kPattern, kFormat, kFirstNumber, kSuffix, "/g/flower_2.vrd"),
        "flower_2.vrd");
    EXPECT_EQ(make_unique_file_name("flower", paths, kPattern, kFormat, kFirstNumber, kSuffix, "/g/tree.vrd"),
              "flower_3.vrd");
}

TEST(MakeUniqueName, NumbersAndComparisons)
{
    const struct
    {
        const char* name;
        QStringList existing;
        const char* format;
        int firstNumber;
        Qt::CaseSensitivity cs;
        const char* expected;
    } cases[] = {
        {"flower", {}, "%1_%2", 2, Qt::CaseSensitive, "flower"},
        {"flower", {"Flower"}, "%1_%2", 2, Qt::CaseSensitive, "flower"},
        {"flower", {"Flower"}, "%1_%2", 2, Qt::CaseInsensitive, "flower_2"},
        // A first number above the highest used one plus one is taken as it is.
        {"a", {"a", "a_2"}, "%1_%2", 7, Qt::CaseSensitive, "a_7"},
        {"a", {"a", "a_2", "a_3"}, "%1_%2", 3, Qt::CaseSensitive, "a_4"},
        // A candidate the pattern does not recognise may still be taken: try the next number.
        {"a", {"a", "a-2", "a-3"}, "%1-%2", 2, Qt::CaseSensitive, "a-4"},
        // A number past the 32-bit range still has a successor.
        {"a", {"a", "a_2147483647"}, "%1_%2", 2147483647, Qt::CaseSensitive, "a_2147483648"},
        {"report", {"report"}, "%1 (%2)", 2, Qt::CaseSensitive, "report (2)"},
    };
    for (const auto& c : cases) {
        const QString got = make_unique_name(c.name, c.existing, kPattern, c.format, c.firstNumber, c.cs);
        EXPECT_EQ(got, c.expected) << "name " << c.name << " among " << c.existing.join(", ").toStdString()
                                   << " format " << c.format << " first " << c.firstNumber;
    }
}

TEST(MakeUniqueName, IgnoredEntryIsComparedWithTheGivenCase)
{
    const QStringList existing = {"flower", "Flower"};
    EXPECT_EQ(make_unique_name("flower", existing, kPattern, kFormat, 2, Qt::CaseSensitive, "FLOWER"),
              "flower_2");
    EXPECT_EQ(make_unique_name("flower", existing, kPattern, kFormat, 2, Qt::CaseInsensitive, "FLOWER"),
              "flower");
}

// A format that cannot show the number would propose the same taken name forever.
TEST(MakeUniqueName, RefusesAFormatWithoutAPlaceForTheNumber)
{
    for (const char* format : {"%1", "copy", "%2", "%1%1", ""}) {
        EXPECT_THROW(make_unique_name("a", {"a", "a_2"}, kPattern, format, 2, Qt::CaseSensitive),
                     std::invalid_argument)
            << "format " << format;
    }
    EXPECT_EQ(make_unique_name("a", {"a"}, kPattern, "%2-%1", 2, Qt::CaseSensitive), "2-a");
    EXPECT_EQ(make_unique_name("a", {"a"}, kPattern, "%1_%3", 2, Qt::CaseSensitive), "a_2");
}
