// libFuzzer target: any bytes, as an artwork file and as its description, must open or
// fail cleanly, and what opens must keep within the limits the reader promises.
#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkSerializer.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The largest side the reader is allowed to accept; the checks on a loaded file hold the scene
// sides and canvas sides to it.
constexpr int kMaxSide = 2048;

// Aborts instead of throwing, so libFuzzer records the input as a crash whatever the build's
// assert settings.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Every double in the record must be finite, whether it was parsed or left at its default; a NaN
// or infinity taken from the input fails here.
void checkDoubles(const ArtworkInfo& info)
{
    for (const double value :
         {info.ang2, info.ang3, info.glowIntensity, info.scaleeCounter, info.scaleeTopLine,
          info.scaleeWaveRange, info.scalee, info.minScalee, info.maxScalee})
        check(std::isfinite(value));
}

// Built once per process and named by pid, so parallel fuzzing jobs that share TMPDIR each write
// their own scratch file.
const std::string& scratchPath()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir ? dir : "/tmp") + "/artwork_read_fuzzer." + std::to_string(getpid()) + ".vrd";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ArtworkSerializer serializer;

    // The same bytes serve first as description text, and the record returned is checked whatever
    // the input was.
    const ArtworkInfo described = serializer.artworkFromXml(bytes);
    checkDoubles(described);
    check(described.symmetryType >= 0 && described.symmetryType < 5);
    // What was read writes back and reads again the same.
    const ArtworkInfo again = serializer.artworkFromXml(serializer.artworkToXml(described));
    check(again.width == described.width && again.height == described.height &&
          again.version == described.version && again.bgColor == described.bgColor &&
          again.isPaused == described.isPaused);

    {
        // Scoped so that the stream is flushed and closed before ArtworkFile opens the same path.
        std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const ArtworkFile file(serializer, scratchPath(), ARTWORK_LOAD_CANVAS | ARTWORK_LOAD_THUMBNAIL, kMaxSide);
    checkDoubles(file.info);
    if (file.loaded) {
        check(file.info.width >= 1 && file.info.width <= kMaxSide);
        check(file.info.height >= 1 && file.info.height <= kMaxSide);
        check(file.canvas && file.thumbnail);
        check(file.canvas->getWidth() <= kMaxSide && file.canvas->getHeight() <= kMaxSide);
        check(file.thumbnail->getWidth() <= ARTWORK_MAX_THUMBNAIL_SIDE &&
              file.thumbnail->getHeight() <= ARTWORK_MAX_THUMBNAIL_SIDE);
        // The pixel buffer must be exactly width times height times channels, so a 4 x 3 RGB
        // canvas holds 36 bytes.
        check(file.canvas->size() == std::size_t(file.canvas->getWidth()) * file.canvas->getHeight() *
                                         file.canvas->getNumChannels());
    } else {
        // A failed load may leave one image set, but never both.
        check(!file.canvas || !file.thumbnail);
    }
    return 0;
}
