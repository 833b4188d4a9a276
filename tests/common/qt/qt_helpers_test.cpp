/*
 * Tests the general Qt helpers one by one: thread detection, prefix and suffix stripping with
 * cursor tracking, file copying, hex dumps, image reading and greying, layout clearing, parent
 * chains, angle wrapping, table column fitting and BGR colour builders. Files are written into
 * QTemporaryDir folders, which are deleted when each test ends. Most cases are tables whose
 * expected values are traced in the comments next to them.
 */
#include "common/qt/qt_helpers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(QtHelpers, IsMainThreadOnlyInTheApplicationThread)
{
    EXPECT_TRUE(is_main_thread());
    bool inWorker = true;
    // inWorker starts true, so only a false answer computed inside the new thread can make the
    // final check pass.
    QThread* worker = QThread::create([&inWorker] { inWorker = is_main_thread(); });
    worker->start();
    // wait() must return before the thread object is deleted and before inWorker is read.
    worker->wait();
    delete worker;
    EXPECT_FALSE(inWorker);
}

namespace {

// One row of the stripping table: the affixes to remove, the input text with its cursor, and the
// text and cursor expected afterwards.
struct StripCase
{
    const char* prefix;
    const char* suffix;
    const char* text;
    int cursor;
    const char* expectedText;
    int expectedCursor;
};

} // namespace

TEST(QtHelpers, StripPrefixSuffixMovesTheCursorByWhatWasRemovedBeforeIt)
{
    // First case traced: from "$ 12 kg" with the cursor at 3, the "$" and the blank before the
    // cursor are removed, 2 characters in all, so the cursor moves to 1 and " kg" after it changes
    // nothing. An affix that does not lead or trail leaves the text as it was.
    const StripCase cases[] = {
        {"$", " kg", "$ 12 kg", 3, "12", 1}, {"", "", "  42  ", 4, "42", 2}, // only trims
        {"", "", "  42  ", 1, "42", 0},                                      // inside the leading blanks
        {"", "", "42   ", 2, "42", 2},  // trailing blanks lie after the cursor
        {"", "", "42   ", 5, "42", 2},  // cursor at the end stays at the end
        {"$", "", "$ 7", 0, "7", 0},    // cursor before the prefix never goes below 0
        {"abc", "", "abc5", 1, "5", 0}, // cursor inside the prefix
        {"", " %", "50 %", 4, "50", 2}, // suffix only
        {"", " %", "50 %", 1, "50", 1},      {"x", "y", "x 3 y", 5, "3", 1},
        {"<", ">", "<>", 2, "", 0},          {"px", "", "5 px", 4, "5 px", 4}, // prefix must lead
        {"", "px", "px 5", 1, "px 5", 1},                                      // suffix must trail
    };
    for (const auto& c : cases) {
        QString text = c.text;
        int cursor = c.cursor;
        // The cursor is passed by pointer and updated in place.
        strip_prefix_suffix(c.prefix, c.suffix, text, &cursor);
        EXPECT_EQ(text.toStdString(), c.expectedText)
            << "prefix '" << c.prefix << "' suffix '" << c.suffix << "' text '" << c.text << "'";
        EXPECT_EQ(cursor, c.expectedCursor) << "prefix '" << c.prefix << "' suffix '" << c.suffix
                                            << "' text '" << c.text << "' cursor " << c.cursor;
    }
}

TEST(QtHelpers, StripPrefixSuffixWithoutCursor)
{
    QString text = "$ 12 kg";
    // A null cursor pointer is accepted, and then only the text is stripped.
    strip_prefix_suffix("$", " kg", text, nullptr);
    EXPECT_EQ(text, "12");
}

namespace {

// The "<unreadable>" marker makes a missing file fail the comparison with a visible value, instead
// of matching an expected empty string.
QString read_all(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return QString::fromUtf8(file.readAll());
}

// ASSERT_TRUE here leaves only this helper, not the calling test, which goes on to its own checks.
void write_all(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

} // namespace

TEST(QtHelpers, CopyFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("source.txt");
    const QString destination = dir.filePath("new/deeper/copy.txt");
    write_all(source, "first");

    // The missing folders new/deeper are created before the copy.
    EXPECT_TRUE(copy_file(source, destination, false)); // creates the folders
    EXPECT_EQ(read_all(destination), "first");

    write_all(source, "second");
    // Without overwrite, an existing destination counts as success and keeps its old contents.
    EXPECT_TRUE(copy_file(source, destination, false)); // kept without overwrite
    EXPECT_EQ(read_all(destination), "first");
    EXPECT_TRUE(copy_file(source, destination, true));
    EXPECT_EQ(read_all(destination), "second");

    // A missing source fails, whether its folder is missing or just the file, and no destination
    // file is created.
    EXPECT_FALSE(copy_file(dir.filePath("missing/source.txt"), dir.filePath("a.txt"), true));
    EXPECT_FALSE(copy_file(dir.filePath("missing.txt"), dir.filePath("b.txt"), true));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.txt")));
}

TEST(QtHelpers, HexDump)
{
    struct Case
    {
        std::string bytes;
        std::string dump;
    };
    // Bytes are written as upper-case hex pairs separated by spaces, followed by the count in
    // parentheses; empty input gives only "(0)".
    const Case cases[] = {
        {"abc", "61 62 63 (3)"},
        {"", "(0)"},
        {std::string("\0\xff\n", 3), "00 FF 0A (3)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex_dump(c.bytes), c.dump) << "bytes of length " << c.bytes.size();
    EXPECT_EQ(hex_dump(QString("abc")), "61 62 63 (3)");
    // The two UTF-8 bytes decode to a single character, so the QString overload dumps one byte
    // with a count of 1.
    EXPECT_EQ(hex_dump(QString::fromUtf8("\xc3\xa9")), "E9 (1)"); // é in Latin-1
}

TEST(QtHelpers, ReadImageFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 255));
    picture.setPixelColor(2, 1, QColor(200, 100, 50, 255));
    // The content decides the format, not the name.
    const QString misnamed = dir.filePath("picture.jpg");
    // Saving as PNG under a .jpg name checks that detection goes by the bytes.
    ASSERT_TRUE(picture.save(misnamed, "PNG"));

    QImage loaded;
    read_image_file(loaded, misnamed);
    ASSERT_EQ(loaded.size(), QSize(3, 2));
    EXPECT_EQ(loaded.pixelColor(2, 1), QColor(200, 100, 50));
    EXPECT_EQ(loaded.pixelColor(0, 0), QColor(10, 20, 30));

    // An image of the same size and format is read in place.
    loaded.fill(Qt::black);
    read_image_file(loaded, misnamed);
    EXPECT_EQ(loaded.pixelColor(2, 1), QColor(200, 100, 50));
}

TEST(QtHelpers, ReadImageFileFailures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notAnImage = dir.filePath("notes.png");
    write_all(notAnImage, "just some text");
    // A valid PNG header that promises pixels the file does not hold.
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString truncated = dir.filePath("truncated.png");
    // Cutting the last 20 bytes keeps a valid header but loses the end of the data, so the file is
    // recognised as PNG but cannot be decoded.
    write_all(truncated, png.left(png.size() - 20));

    // Both a missing file and a file that is not an image give the short "Invalid image" message.
    for (const QString& path : {dir.filePath("missing.png"), notAnImage}) {
        QImage image;
        try {
            read_image_file(image, path);
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Invalid image") << path.toStdString();
        }
    }

    QImage image;
    try {
        read_image_file(image, truncated);
        ADD_FAILURE() << "no error for the truncated file";
    } catch (const std::runtime_error& e) {
        // A recognised but undecodable file gives a longer message with the absolute path,
        // followed by the reader's own error after "Error: ".
        const std::string expected = "Unable to load the image '" +
                                     QFileInfo(truncated).absoluteFilePath().toStdString() + "'.\n\nError: ";
        EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << "got: " << e.what();
        EXPECT_GT(std::string(e.what()).size(), expected.size()) << "the reader's error is missing";
    }
}

TEST(QtHelpers, ImageToGrey)
{
    struct Case
    {
        QRgb pixel;
        float factor;
        int grey, alpha;
    };
    // Grey is the integer channel mean scaled by the factor, and alpha is scaled the same way: 255
    // / 3 = 85, and 85 x 0.5 = 42.5 gives 42 while 255 x 0.5 = 127.5 gives 127. With factor 2, 200
    // x 2 = 400 keeps only its low byte, 144.
    const Case cases[] = {
        {qRgba(255, 0, 0, 255), 0.75f, 63, 191}, // (255 / 3) * 0.75 = 63.75
        {qRgba(255, 0, 0, 255), 0.5f, 42, 127},
        {qRgba(10, 20, 31, 100), 1.0f, 20, 100},                   // integer mean: 61 / 3 = 20
        {qRgba(200, 200, 200, 200), 2.0f, 400 & 0xFF, 400 & 0xFF}, // factors above 1 wrap
        {qRgba(0, 0, 0, 0), 0.75f, 0, 0},
    };
    for (const auto& c : cases) {
        QImage source(1, 1, QImage::Format_ARGB32);
        source.setPixel(0, 0, c.pixel);
        // The 2 x 2 destination is cleared to 0, so pixel (1, 1) outside the 1 x 1 source must
        // stay untouched.
        QImage destination(2, 2, QImage::Format_ARGB32);
        destination.fill(0);
        image_to_grey(source, destination, c.factor);
        const QRgb got = destination.pixel(0, 0);
        EXPECT_EQ(got, qRgba(c.grey, c.grey, c.grey, c.alpha))
            << std::hex << "pixel 0x" << c.pixel << std::dec << " factor " << c.factor << " got 0x"
            << std::hex << got;
        EXPECT_EQ(destination.pixel(1, 1), 0u) << "outside the source";
    }
}

TEST(QtHelpers, ImageToGreyRefusesImagesItCannotWrite)
{
    const QImage source(4, 4, QImage::Format_ARGB32);
    QImage small(3, 4, QImage::Format_ARGB32);
    QImage oneChannel(4, 4, QImage::Format_Grayscale8);
    // A destination smaller than the source, a destination without four channels and a source
    // without them are each refused with runtime_error.
    EXPECT_THROW(image_to_grey(source, small, 0.5f), std::runtime_error);
    EXPECT_THROW(image_to_grey(source, oneChannel, 0.5f), std::runtime_error);
    QImage destination(4, 4, QImage::Format_ARGB32);
    EXPECT_THROW(image_to_grey(QImage(4, 4, QImage::Format_Grayscale8), destination, 0.5f),
                 std::runtime_error);
}

TEST(QtHelpers, ClearLayoutHidesWidgetsAndKeepsThem)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // QPointer turns null if its label is deleted, so the checks below can tell a hidden label
    // from a destroyed one.
    QPointer<QLabel> labels[] = {new QLabel("a"), new QLabel("b"), new QLabel("c")};
    for (QLabel* label : labels)
        layout->addWidget(label);
    // The stretch is a layout item but not a widget, and it must be removed too for the count to
    // reach 0.
    layout->addStretch();
    window.show();

    clear_layout(layout);
    EXPECT_EQ(layout->count(), 0);
    for (const auto& label : labels) {
        ASSERT_FALSE(label.isNull());
        EXPECT_TRUE(label->isHidden());
        // Cleared widgets stay children of the window, so the window still owns and deletes them.
        EXPECT_EQ(label->parentWidget(), &window);
    }
}

TEST(QtHelpers, ObjectParentChain)
{
    // A null object gives an empty chain.
    EXPECT_EQ(object_parent_chain(nullptr), "");
    QObject root;
    root.setObjectName("root");
    QTimer middle(&root);
    QObject leaf(&middle);
    leaf.setObjectName("leaf");
    const QString chain = object_parent_chain(&leaf);
    // Each link is the class name and hex address, plus the object name when one is set, joined
    // from the leaf up with " <- ". The unnamed QTimer shows only its address.
    const QRegularExpression expected("^QObject\\(0x[0-9a-f]+, name = leaf\\) <- QTimer\\(0x[0-9a-f]+\\) <- "
                                      "QObject\\(0x[0-9a-f]+, name = root\\)$");
    EXPECT_TRUE(expected.match(chain).hasMatch()) << chain.toStdString();
}

TEST(QtHelpers, WrapAngle)
{
    struct Case
    {
        double degrees, wrapped;
    };
    // Results stay within -180 to 180 with the sign kept at the ends: 540 gives 180, -540 gives
    // -180 and 190 gives 190 - 360 = -170. For 1e6, 1e6 - 2777 x 360 = 280, and 280 - 360 = -80.
    const Case cases[] = {
        {540, 180}, {-540, -180}, {190, -170}, {-190, 170}, {180, 180},   {-180, -180}, {0, 0},
        {360, 0},   {-360, 0},    {730, 10},   {-370, -10}, {90.5, 90.5}, {1e6, -80},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(wrap_angle(c.degrees), c.wrapped) << "degrees " << c.degrees;
}

TEST(QtHelpers, FitTableColumnFillsTheViewWidth)
{
    // Two rows fit without a vertical scroll bar, while 200 rows need one, so both widths of the
    // remaining space are tested.
    for (const int rows : {2, 200}) {
        QStandardItemModel model(rows, 3);
        QTableView view;
        view.setModel(&model);
        view.resize(400, 200);
        view.show();
        // Events are delivered so the view is laid out before its sections are sized and measured.
        QCoreApplication::processEvents();
        view.horizontalHeader()->resizeSection(0, 50);
        view.horizontalHeader()->resizeSection(2, 70);

        fit_table_column(&view, 1);
        const int bar = view.verticalScrollBar()->isVisible() ? view.verticalScrollBar()->width() : 0;
        EXPECT_EQ(bar > 0, rows == 200) << "the scroll bar shows only for many rows";
        // Column 1 must take exactly the width left over after 50 + 70 and any scroll bar, so the
        // sections fill the contents rectangle with no gap or overflow.
        EXPECT_EQ(50 + view.horizontalHeader()->sectionSize(1) + 70 + bar, view.contentsRect().width())
            << rows << " rows";
    }
}

TEST(QtHelpers, ColoursWithoutAlphaAreOpaque)
{
    // Arguments come in blue, green, red order, and a colour given without alpha is opaque; with
    // the alpha at 255, the premultiplied builder gives the same colour.
    EXPECT_EQ(color_from_bgr(10, 20, 30), QColor(30, 20, 10, 255));
    EXPECT_EQ(color_from_premultiplied_bgr(10, 20, 30), QColor(30, 20, 10, 255));
    // The float builders take channels from 0 to 1 in the same blue, green, red order.
    EXPECT_EQ(color_from_bgr_float(0.0f, 0.5f, 1.0f), QColor::fromRgbF(1.0, 0.5, 0.0, 1.0));
    EXPECT_EQ(color_from_premultiplied_bgr_float(0.0f, 0.5f, 1.0f), QColor::fromRgbF(1.0, 0.5, 0.0, 1.0));
}
