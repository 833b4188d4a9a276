#include "common/qt/qt_helpers.h"

#include <QThread>
#include <gtest/gtest.h>

TEST(QtHelpers, IsMainThreadOnlyInTheApplicationThread)
{
    EXPECT_TRUE(is_main_thread());
    bool inWorker = true;
    QThread* worker = QThread::create([&inWorker] { inWorker = is_main_thread(); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_FALSE(inWorker);
}

namespace {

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
    strip_prefix_suffix("$", " kg", text, nullptr);
    EXPECT_EQ(text, "12");
}
