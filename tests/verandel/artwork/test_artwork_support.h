#pragma once
// Helpers for the artwork tests: pixels, archives made by hand and files compared whole.
#include "kit/ofPixels.h"
#include "verandel/artwork/ArtworkInfo.h"

#include <QTemporaryDir>

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace artwork_test {

// A record with every field set, its doubles in each of the written number forms.
ArtworkInfo sampleInfo();
// Every field equal, reported by name.
void expectSameInfo(const ArtworkInfo& actual, const ArtworkInfo& expected);

// RGB noise from a fixed seed: compresses badly, so the images make real-sized PNGs.
ofPixels noisePixels(int width, int height, std::uint32_t seed = 1);
std::vector<char> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<char>& bytes);
// Writes a zip archive with these entries in this order.
bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries);
// Rewrites the uncompressed size that both headers of an entry record.
bool setRecordedSize(const std::string& path, const std::string& name, std::uint32_t size);
// The entry names of an archive in their order.
std::vector<std::string> zipEntryNames(const std::string& path);
std::string zipEntry(const std::string& path, const std::string& name);
// A PNG of these pixels (RGB), as the kit encodes it.
std::string pngBytes(const ofPixels& pixels);
// The start of a PNG that declares these sides, followed by filler bytes.
std::string pngHeader(std::uint32_t width, std::uint32_t height, int bitDepth, std::size_t filler);
// Runs fn in a child process (for limits and identities that must not touch the test
// itself); the child's exit status is 0 when fn returned true, 1 when false, 2 when it
// threw.
int runInChild(const std::function<bool()>& fn);

// What can stand where a file belongs without being a regular file: make() puts one at a path.
struct NoRegularFile
{
    const char* what;
    std::function<bool(const std::string& path)> make;
};
// A named pipe, a folder and a link to /dev/zero.
std::vector<NoRegularFile> noRegularFiles();

// A system call of a traced child, stopped as it enters or as it returns.
struct SystemCall
{
    long number;                      // SYS_...
    std::array<std::uint64_t, 6> arg; // the arguments it entered with
    bool returning;
};
enum class TraceAction
{
    Continue,
    Kill, // SIGKILL at this stop: on entry the call never runs, on return it has run
};
// The exit status a traced child gives when it cannot be traced here.
constexpr int kNotTraceable = -1;
// Runs fn in a child as runInChild does, stopping it at every system call it enters and
// returns from: `onCall` sees each, may change files meanwhile and may kill the child there,
// for a crash at an exact point of a write. kNotTraceable where tracing is not allowed.
int runInTracedChild(const std::function<bool()>& fn,
                     const std::function<TraceAction(pid_t child, const SystemCall& call)>& onCall);
// The path an open descriptor of the child names.
std::string descriptorPath(pid_t child, std::uint64_t descriptor);

// A folder that survives no test and that another user can enter.
class Folder
{
public:
    Folder();
    std::string path(const std::string& name) const;
    std::vector<std::string> names() const;
    const std::string& root() const { return mRoot; }

private:
    QTemporaryDir mDir;
    std::string mRoot;
};

} // namespace artwork_test
