/*
 * Builds the inputs and harnesses the artwork tests share: a sample record with field-by-field
 * comparison, noise pixels from a seed, zip archives written and read through libzip with a
 * byte-level patch of recorded sizes, and hand-made PNG headers. It also runs a function in a
 * forked child, either plainly or under ptrace with a stop at each system call it enters and
 * leaves. Folder wraps a temporary directory whose path is cached once and prefixed to every name
 * it hands out. The archive helpers report an archive that cannot be opened as false or an empty
 * result rather than throwing.
 */
#include "test_artwork_support.h"

#include "kit/ofImageCodec.h"
#include "verandel/SymmetryType.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace artwork_test {
namespace {

// The traced child's status when it cannot ask to be traced.
constexpr int kNotTraceableChild = 125;

} // namespace

// The doubles mix large, tiny, negative and fractional values (12345.678, 1e6, 1e-5, -0.25), so a
// writer that drops digits or a sign would change at least one of them on a round trip.
ArtworkInfo sampleInfo()
{
    ArtworkInfo info;
    info.canvasFilename = "canvas.png";
    info.sceneThumb = "scene_thumb.png";
    info.width = 1920;
    info.height = 1080;
    info.symmetryType = KALEIDO_SQUARE;
    info.ang2 = 12345.678;
    info.ang3 = -0.25;
    info.glowIntensity = 1.4;
    info.scaleeCounter = 1e6;
    info.scaleeTopLine = 1e-5;
    info.scaleeWaveRange = 0.25;
    info.scalee = 1.0;
    info.minScalee = 0.47;
    info.maxScalee = 1.5;
    info.isPaused = true;
    info.bgColor = ofColor(10, 20, 30, 255);
    info.version = 0;
    return info;
}

// EXPECT_DOUBLE_EQ allows four units in the last place, so a text round trip must keep nearly
// every digit of each double, while strings, sides, flag and colour must match exactly.
void expectSameInfo(const ArtworkInfo& actual, const ArtworkInfo& expected)
{
    EXPECT_EQ(actual.canvasFilename, expected.canvasFilename);
    EXPECT_EQ(actual.sceneThumb, expected.sceneThumb);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.symmetryType, expected.symmetryType);
    EXPECT_DOUBLE_EQ(actual.ang2, expected.ang2);
    EXPECT_DOUBLE_EQ(actual.ang3, expected.ang3);
    EXPECT_DOUBLE_EQ(actual.glowIntensity, expected.glowIntensity);
    EXPECT_DOUBLE_EQ(actual.scaleeCounter, expected.scaleeCounter);
    EXPECT_DOUBLE_EQ(actual.scaleeTopLine, expected.scaleeTopLine);
    EXPECT_DOUBLE_EQ(actual.scaleeWaveRange, expected.scaleeWaveRange);
    EXPECT_DOUBLE_EQ(actual.scalee, expected.scalee);
    EXPECT_DOUBLE_EQ(actual.minScalee, expected.minScalee);
    EXPECT_DOUBLE_EQ(actual.maxScalee, expected.maxScalee);
    EXPECT_EQ(actual.isPaused, expected.isPaused);
    EXPECT_EQ(actual.bgColor, expected.bgColor);
    EXPECT_EQ(actual.version, expected.version);
}

// The buffer has three channels, so size() is width*height*3 and each byte, not each pixel, gets
// its own step of the sequence; equal seeds give equal images.
ofPixels noisePixels(int width, int height, std::uint32_t seed)
{
    ofPixels pixels;
    pixels.allocate(width, height, 3);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // One multiply-add per byte on a 32-bit state that wraps modulo 2^32; only the top eight
        // bits are kept, because the low bits of this kind of step repeat with short periods.
        state = state * 1664525u + 1013904223u;
        pixels[i] = static_cast<unsigned char>(state >> 24);
    }
    return pixels;
}

std::vector<char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives an empty vector, since the stream starts failed and the
    // two iterators are equal at once.
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE drops any entries already at path, so the archive holds only the entries given
    // here.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        return false;
    }
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        // ZIP_FL_OVERWRITE lets a repeated name replace the earlier entry instead of making the
        // add fail.
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            zip_discard(archive);
            return false;
        }
    }
    // zip_close frees the archive only when it succeeds; on failure the handle stays open and has
    // to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

// Edits the raw bytes, so it can record a size that libzip would never write for the entry, for
// example 4294967295 for a few bytes of data.
bool setRecordedSize(const std::string& path, const std::string& name, std::uint32_t size)
{
    std::vector<char> bytes = readFile(path);
    // Local header: signature, then the size at 22 and the name at 30; central directory
    // entry: the size at 24 and the name at 46.
    const struct
    {
        std::string signature;
        std::size_t sizeAt, nameAt;
    } headers[] = {{std::string("PK\x03\x04", 4), 22, 30}, {std::string("PK\x01\x02", 4), 24, 46}};
    int patched = 0;
    for (const auto& header : headers) {
        // The bound keeps both comparisons inside the buffer: nameAt lies past the four signature
        // bytes, so i + nameAt + name.size() covers the signature and the name.
        for (std::size_t i = 0; i + header.nameAt + name.size() <= bytes.size(); ++i) {
            if (std::equal(header.signature.begin(), header.signature.end(), bytes.begin() + i) &&
                std::equal(name.begin(), name.end(), bytes.begin() + i + header.nameAt)) {
                // Written little-endian as zip stores it: 0x01020304 becomes the bytes 04 03 02
                // 01.
                for (int k = 0; k < 4; ++k)
                    bytes[i + header.sizeAt + k] = static_cast<char>((size >> (8 * k)) & 0xFF);
                ++patched;
            }
        }
    }
    // The file is written back even when the count is not two; a name that is the prefix of
    // another entry's name, or that occurs twice, raises the count and makes the result false.
    writeFile(path, bytes);
    return patched == 2;
}

std::vector<std::string> zipEntryNames(const std::string& path)
{
    std::vector<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        return names;
    }
    // A negative count from libzip leaves the loop unrun and gives no names.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        names.emplace_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    }
    // Discarded rather than closed: the archive was opened read-only, so nothing has to be written
    // back.
    zip_discard(archive);
    return names;
}

std::string zipEntry(const std::string& path, const std::string& name)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        return {};
    }
    std::string data;
    zip_stat_t stat;
    zip_file_t* file = zip_fopen(archive, name.c_str(), 0);
    // A read that yields fewer bytes than the size zip_stat reports leaves an empty string, so the
    // result is either the whole entry as read or nothing.
    if (file && zip_stat(archive, name.c_str(), 0, &stat) == 0) {
        data.resize(stat.size);
        if (zip_fread(file, data.data(), data.size()) != static_cast<zip_int64_t>(data.size())) {
            data.clear();
        }
    }
    if (file) {
        zip_fclose(file);
    }
    zip_discard(archive);
    return data;
}

std::string pngBytes(const ofPixels& pixels)
{
    std::vector<unsigned char> png;
    std::string error;
    detail::encodeImage(pixels, detail::ImageFileFormat::Png, true, png, error);
    return std::string(png.begin(), png.end());
}

std::string pngHeader(std::uint32_t width, std::uint32_t height, int bitDepth, std::size_t filler)
{
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string("\0\0\0\x0dIHDR", 8);
    // Each side is written big-endian as PNG stores it: width 300 becomes 00 00 01 2C.
    for (const std::uint32_t side : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            png += static_cast<char>((side >> shift) & 0xFF);
        }
    }
    png += static_cast<char>(bitDepth);
    png += std::string("\x02\0\0\0", 4); // RGB, deflate, adaptive filters, no interlace
    // A true CRC, so that a decoder would believe the sides.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int shift = 24; shift >= 0; shift -= 8) {
        png += static_cast<char>((crc >> shift) & 0xFF);
    }
    // Only zero bytes follow the header, with no further chunk structure.
    png += std::string(filler, '\0');
    return png;
}

namespace {

// The child never returns into the test runner, whatever fn does: 0 when fn says true, 1 when
// false, 2 when it throws.
[[noreturn]] void finishChild(const std::function<bool()>& fn)
{
    int status = 1;
    try {
        status = fn() ? 0 : 1;
    } catch (...) {
        status = 2;
    }
    // _exit skips atexit handlers and the flushing of stdio buffers inherited from the test
    // runner, so the child cannot run the parent's cleanup or print its pending output a second
    // time.
    _exit(status);
}

} // namespace

// Each make returns true only when its system call succeeded, so it gives false when something
// already stands at the path.
std::vector<NoRegularFile> noRegularFiles()
{
    return {
        {"a named pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
        {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }},
        {"a link to /dev/zero",
         [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }},
    };
}

int runInChild(const std::function<bool()>& fn)
{
    const pid_t child = fork();
    if (child == 0) {
        finishChild(fn);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // A child killed by a signal reports 128 plus the signal number, as shells do, so SIGKILL
    // gives 137, apart from the 0, 1 and 2 of finishChild.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int runInTracedChild(const std::function<bool()>& fn,
                     const std::function<TraceAction(pid_t child, const SystemCall& call)>& onCall)
{
    const pid_t child = fork();
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(kNotTraceableChild);
        }
        // Stopping itself lets the parent set the trace options before fn makes any system call.
        raise(SIGSTOP);
        finishChild(fn);
    }
    int status = -1;
    waitpid(child, &status, 0);
    if (!WIFSTOPPED(status)) {
        // A child that exited with kNotTraceableChild, because it could not ask to be traced, is
        // reported as kNotTraceable.
        return WIFEXITED(status) && WEXITSTATUS(status) == kNotTraceableChild ? kNotTraceable : -1;
    }
    // The child goes with the test runner, should that end first.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    SystemCall call = {};
    int signal = 0;
    // Each round resumes the child to its next system call stop, delivering any signal it held,
    // and ends once the child exits, dies or can no longer be traced.
    while (ptrace(PTRACE_SYSCALL, child, nullptr, signal) == 0 && waitpid(child, &status, 0) == child &&
           WIFSTOPPED(status)) {
        signal = 0;
        // With PTRACE_O_TRACESYSGOOD a system call stop reports SIGTRAP with bit 0x80 set, which
        // tells it apart from a real SIGTRAP the child receives.
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status); // the child's own signal, passed on
            continue;
        }
        __ptrace_syscall_info info = {};
        // A stop whose details cannot be read is skipped without calling onCall.
        if (ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) {
            continue;
        }
        // The number and arguments are kept from the entry stop, so at the return stop onCall
        // still sees which call is returning.
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            call.number = static_cast<long>(info.entry.nr);
            std::copy(std::begin(info.entry.args), std::end(info.entry.args), call.arg.begin());
            call.returning = false;
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
            call.returning = true;
        } else {
            continue;
        }
        if (onCall(child, call) == TraceAction::Kill) {
            // After the kill the next resume or wait fails or reports the death, and the loop
            // ends.
            kill(child, SIGKILL);
        }
    }
    // Waits on until the child has exited or died, so the status returned is its last one and not
    // a stop.
    while (!WIFEXITED(status) && !WIFSIGNALED(status) && waitpid(child, &status, 0) == child) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads the /proc/<pid>/fd/<n> link of the child; any error gives an empty string.
std::string descriptorPath(pid_t child, std::uint64_t descriptor)
{
    std::error_code error;
    return std::filesystem::read_symlink(
               "/proc/" + std::to_string(child) + "/fd/" + std::to_string(descriptor), error)
        .string();
}

// mRoot is built after mDir because members are initialised in declaration order, so the temporary
// directory exists when its path is read.
Folder::Folder() : mRoot(mDir.path().toStdString())
{
    // Readable by the unprivileged user that the write-protection test becomes.
    QFile::setPermissions(mDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther);
}

std::string Folder::path(const std::string& name) const
{
    return mRoot + "/" + name;
}

std::vector<std::string> Folder::names() const
{
    std::vector<std::string> names;
    // Lists regular files, hidden ones included; folders inside the root are left out.
    for (const QString& name : QDir(QString::fromStdString(mRoot)).entryList(QDir::Files | QDir::Hidden))
        names.push_back(name.toStdString());
    return names;
}

} // namespace artwork_test
