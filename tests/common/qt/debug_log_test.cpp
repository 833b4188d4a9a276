/*
 * Tests the debug log written by DBG and QDBG. Each standard-error line is "[seconds] thr#N
 * file:line> message", with the file left-justified in 40 characters and the line right-justified
 * in 5. StderrCapture redirects descriptor 2 into a temporary file so the exact bytes can be
 * checked, and #line directives at the end give the writing functions known file names and lines.
 * Further tests cover thread numbering by first line, whole lines from concurrent threads, the Qt
 * message form, and the log's behaviour while the process exits.
 */
#include "common/qt/debug_log.h"

#include <QRegularExpression>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/qt_printers.h"

namespace {

// Sends file descriptor 2 to a temporary file for its lifetime, so a test sees the
// bytes exactly as they reach standard error.
class StderrCapture
{
public:
    // Both the C++ and C streams are flushed first, so output buffered earlier reaches the real
    // stderr rather than the capture.
    StderrCapture() : mFile(std::tmpfile())
    {
        std::cerr.flush();
        std::fflush(stderr);
        // The duplicate keeps the real stderr open, so restore can put it back.
        mSaved = dup(STDERR_FILENO);
        dup2(fileno(mFile), STDERR_FILENO);
    }

    ~StderrCapture()
    {
        restore();
        std::fclose(mFile);
    }

    // Restoring first flushes all buffered output into the file before reading. Any later output
    // goes to the real stderr.
    std::string text()
    {
        restore();
        std::string bytes;
        std::rewind(mFile);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, mFile)) > 0;)
            bytes.append(buffer, n);
        return bytes;
    }

private:
    // mSaved at -1 marks stderr as restored, so calling text and then the destructor restores only
    // once.
    void restore()
    {
        if (mSaved < 0)
            return;
        std::cerr.flush();
        std::fflush(stderr);
        dup2(mSaved, STDERR_FILENO);
        close(mSaved);
        mSaved = -1;
    }

    std::FILE* mFile;
    int mSaved = -1;
};

// Text ending in a newline splits into a final empty entry, which is checked and dropped. Empty
// text gives an empty list.
QStringList lines_of(const std::string& text)
{
    QStringList lines = QString::fromStdString(text).split('\n');
    EXPECT_TRUE(lines.last().isEmpty()) << "the output ends with a line end: " << text;
    lines.removeLast();
    return lines;
}

// "[" + the seconds, fixed, two decimals, right-aligned in eight characters + "] "
constexpr char kTimePart[] = R"(\[ *\d+\.\d\d\] )";

// Splits "[    3.25] rest" into the time field and the rest, checking the time's form.
std::string after_time(const std::string& line)
{
    // The time field is 11 characters: "[", 8 for the seconds, then "] ".
    EXPECT_GE(line.size(), 11u) << line;
    const QString field = QString::fromStdString(line.substr(0, 11));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[[ \\d]{4}\\d\\.\\d\\d\\] $")).match(field).hasMatch())
        << "time part \"" << field.toStdString() << "\" of line " << line;
    return line.size() >= 11 ? line.substr(11) : std::string();
}

int thread_number_of(const QString& line)
{
    // Returns 0 after recording a failure when the line has no thread part.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral(" thr#(\\d+) ")).match(line);
    EXPECT_TRUE(match.hasMatch()) << line.toStdString();
    return match.captured(1).toInt();
}

// One DBG call, compiled under a known #line, and the exact text it should write.
struct PositionCase
{
    const char* description;
    void (*write)();
    std::string expectedHead; // everything after the time and the thread part
};

// Written at the end of this file, under #line directives that set their file names
// and line numbers.
std::vector<PositionCase> position_cases();
void write_line_from_late_code();

// Holds "category|message" for each message Qt routes to capture_qt_message. A null category is
// written as empty text.
std::vector<std::string> captured_qt_messages;
void capture_qt_message(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    captured_qt_messages.push_back(std::string(context.category ? context.category : "") + "|" +
                                   message.toStdString());
}

} // namespace

TEST(Dbg, LineOnStandardErrorByteForByte)
{
    const int thread = Dbg::Instance().ThreadNumber();
    for (const PositionCase& c : position_cases()) {
        // A fresh capture per case means each text holds exactly one line.
        StderrCapture capture;
        c.write();
        const std::string text = capture.text();
        EXPECT_EQ(after_time(text), "thr#" + std::to_string(thread) + " " + c.expectedHead)
            << c.description << ", whole line: " << text;
    }
}

TEST(Dbg, StreamsAnyValueAndLeavesFixedNotationOnStderr)
{
    StderrCapture capture;
    DBG("int " << 42 << " double " << 1.5 << " text " << std::string("s") << ' ' << 'c');
    std::cerr << 0.5;
    const std::string text = capture.text();
    // The time is written with two decimals, then the stream's own precision comes back.
    EXPECT_NE(text.find("> int 42 double 1.500000 text s c\n0.500000"), std::string::npos) << text;
    // The log leaves standard error in fixed notation, which is why 0.5 printed afterwards reads
    // 0.500000.
    EXPECT_EQ(std::cerr.flags() & std::ios::floatfield, std::ios::fixed);
    // Clears the fixed flag so it does not carry into later tests in this process.
    std::cerr.unsetf(std::ios::floatfield);
}

TEST(Dbg, ElapsedTextIsPaddedWithZeros)
{
    const QString text = Dbg::Instance().ElapsedText();
    // At least three digits before the point, so small times are zero-padded.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{3,}\\.\\d\\d$")).match(text).hasMatch())
        << text.toStdString();
}

TEST(Dbg, ThreadsAreNumberedInTheOrderOfTheirFirstLine)
{
    const int mainNumber = Dbg::Instance().ThreadNumber();
    StderrCapture capture;
    std::promise<void> firstWritten;
    std::promise<void> secondEnded;
    std::thread first([&] {
        DBG("first");
        firstWritten.set_value();
        // The first thread's second line waits until the second thread has written and ended,
        // which fixes the order of the four lines.
        secondEnded.get_future().wait();
        DBG("first again");
    });
    firstWritten.get_future().wait();
    std::thread([] { DBG("second"); }).join();
    secondEnded.set_value();
    first.join();
    // Started after the second has ended, so the system may give it the second's identifier.
    std::thread([] { DBG("third"); }).join();

    const QStringList lines = lines_of(capture.text());
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    const int base = thread_number_of(lines[0]);
    const struct
    {
        const char* message;
        int expectedNumber;
    } expected[] = {{"first", base}, {"second", base + 1}, {"first again", base}, {"third", base + 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(lines[i].endsWith(QString("> ") + expected[i].message)) << lines[i].toStdString();
        EXPECT_EQ(thread_number_of(lines[i]), expected[i].expectedNumber) << lines[i].toStdString();
    }
    EXPECT_GT(base, mainNumber) << "the main thread was numbered before the workers";
    // The main thread keeps the number it got at the start of this test.
    EXPECT_EQ(Dbg::Instance().ThreadNumber(), mainNumber);
}

TEST(Dbg, LinesOfTwoThreadsNeverInterleave)
{
    constexpr int kLinesPerThread = 400;
    StderrCapture capture;
    std::promise<void> go;
    // The shared future releases both writers together, so their lines compete for stderr.
    const std::shared_future<void> start = go.get_future().share();
    auto writer = [&](char mark) {
        const std::string payload(60, mark);
        start.wait();
        for (int i = 0; i < kLinesPerThread; ++i)
            DBG(mark << ' ' << i << ' ' << payload << ' ' << 2.5 << ' ' << payload);
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    go.set_value();
    a.join();
    b.join();

    const QStringList lines = lines_of(capture.text());
    ASSERT_EQ(lines.size(), 2 * kLinesPerThread);
    // A line passes only if it is whole, so a piece of one thread's line inside another's fails
    // the match. The file part is at least 40 characters before the colon.
    const QRegularExpression whole(
        QStringLiteral("^%1thr#\\d+ .{40,}: *\\d+> ([ab]) (\\d+) (a{60}|b{60}) 2\\.500000 "
                       "(a{60}|b{60})$")
            .arg(kTimePart));
    // Per-writer counters check that each thread's lines keep their order 0 to 399.
    int next[2] = {0, 0};
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = whole.match(line);
        ASSERT_TRUE(match.hasMatch()) << "mixed line: " << line.toStdString();
        const int writer = match.captured(1) == "a" ? 0 : 1;
        const QString payload(60, match.captured(1)[0]);
        EXPECT_EQ(match.captured(3), payload) << line.toStdString();
        EXPECT_EQ(match.captured(4), payload) << line.toStdString();
        EXPECT_EQ(match.captured(2).toInt(), next[writer]++) << line.toStdString();
    }
}

TEST(Dbg, QtFormWritesTheTimeAndTheLineAsTwoMessages)
{
    const int thread = Dbg::Instance().ThreadNumber();
    captured_qt_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture_qt_message);
    // The line number of the QDBG call below.
    const int line = __LINE__ + 1;
    QDBG("value " << 42 << " " << QString("text"));
    qInstallMessageHandler(previous);

    // Two messages, both in the "default" category: the time first, then the rest of the line.
    ASSERT_EQ(captured_qt_messages.size(), 2u);
    const std::string time = captured_qt_messages[0];
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^default\\|%1$").arg(kTimePart))
                    .match(QString::fromStdString(time))
                    .hasMatch())
        << time;
    const std::string expected = "default|thr#" + std::to_string(thread) + " " +
                                 QString(__FILE__).leftJustified(40).toStdString() + ":" +
                                 QString::number(line).rightJustified(5).toStdString() + "> value 42 text";
    EXPECT_EQ(captured_qt_messages[1], expected);
}

TEST(DbgDeathTest, LineAfterTheLogIsGoneHasNoTimeAndNoThread)
{
    // The threadsafe style runs the child as a fresh run of the test binary, so the log is first
    // created inside the statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected late line keeps the file and line number, "late_code.cpp" padded by 27 spaces
    // to 40, but shows a zero time and no thread part.
    EXPECT_EXIT(
        {
            // Registered before the log exists, so it runs after the log's destructor.
            std::atexit(write_line_from_late_code);
            DBG("alive");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0),
        "> alive\nDbg destructor\n\\[    0\\.00\\] late_code\\.cpp {27}:   12> after the log\n$");
}

TEST(DbgDeathTest, DestructorLetsALineOfAnotherThreadFinish)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected "begin-end" before "Dbg destructor" shows that exit waits for the worker's open
    // line to finish.
    EXPECT_EXIT(
        {
            Dbg::Instance();
            std::promise<void> lineStarted;
            std::thread([&] {
                // The line is open from here until this object leaves scope after "end".
                const DbgLine line("worker.cpp", 1);
                std::cerr << "begin-";
                lineStarted.set_value();
                // Give the exiting main thread time to reach the destructor.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                std::cerr << "end";
            }).detach();
            lineStarted.get_future().wait();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "begin-end\nDbg destructor\n$");
}

namespace {

// Each #line names the line that follows it.
// clang-format off
#line 7 "src/verandel/ofApp.cpp"
void write_at_line_7() { DBG("blurX ok:" << 1); }
#line 265 "a/path/of/exactly/forty/characters/x.cpp"
// The name is exactly 40 characters, so no padding comes before the colon.
void write_forty_characters() { DBG("forty"); }
#line 12345 "a/path/of/forty-one/characters/so/lng.cpp"
// A 41-character name is not cut: the colon moves one place right, and 12345 fills the 5-character
// field.
void write_forty_one_characters() { DBG(""); }
#line 12 "late_code.cpp"
void write_line_from_late_code() { DBG("after the log"); }
// clang-format on
#line 1 "debug_log_test_cases"

std::vector<PositionCase> position_cases()
{
    // The file name is padded to 40, then a colon, the line right-justified in 5, "> ", the
    // message and a newline.
    return {
        {"short file, line 7", write_at_line_7,
         "src/verandel/ofApp.cpp                  :    7> blurX ok:1\n"},
        {"file of 40 characters, line 265", write_forty_characters,
         "a/path/of/exactly/forty/characters/x.cpp:  265> forty\n"},
        {"file of 41 characters, empty message", write_forty_one_characters,
         "a/path/of/forty-one/characters/so/lng.cpp:12345> \n"},
    };
}

} // namespace
