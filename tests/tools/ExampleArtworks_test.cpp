// The example artworks in data/examples hold what paint_examples paints them with.
#include "example_artworks.h"

#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The gallery copies every example into an empty folder; each stays small.
constexpr std::uintmax_t kMaxExampleBytes = 1024 * 1024;

TEST(ExampleArtworks, EachFileCarriesTheViewItWasPaintedWith)
{
    const ArtworkSerializer serializer;
    for (const ExampleArtwork& example : example_artworks({650, 450})) {
        const std::string path = VERANDEL_SOURCE_DATA_DIR "/examples/" + example.name + ".vrd";
        const ArtworkFile file(serializer, path, 0);
        ASSERT_TRUE(file.loaded) << path;
        EXPECT_NEAR(file.info.glowIntensity, example.glowIntensity, 1e-6) << example.name;
        EXPECT_EQ(file.info.symmetryType, example.symmetryType) << example.name;
        EXPECT_EQ(file.info.bgColor, example.background) << example.name;
        EXPECT_EQ(file.info.width, example.size.width) << example.name;
        EXPECT_EQ(file.info.height, example.size.height) << example.name;
        EXPECT_LE(std::filesystem::file_size(path), kMaxExampleBytes) << example.name;
    }
}

} // namespace
