// libFuzzer target: any bytes as "preferences.txt" or "stats.txt" read without harm, and
// every item the state reader hands on lies within its range.
#include "verandel/artwork/AppStateFile.h"
#include "verandel/artwork/UsageStats.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool inRange(const std::optional<int>& value, int low, int high)
{
    return !value || (*value >= low && *value <= high);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream stateText(bytes);
    const AppStateItems items = app_state_from_text(stateText);
    // Line 1, glow, palette, option, two colours, four indices, four doubles, sixty values.
    check(items.errors >= 0 && items.errors <= 74);
    check(!items.glowIntensity || (*items.glowIntensity >= 0.0 && *items.glowIntensity <= 2.0));
    check(!items.palette || items.palette->size() == APP_STATE_PALETTE_COLORS);
    if (items.palette) {
        for (const MultipleColorPicker::HSV& hsv : *items.palette)
            check(hsv.hue >= 0 && hsv.hue <= 255 && hsv.saturation >= 0 && hsv.saturation <= 255 &&
                  hsv.value >= 0 && hsv.value <= 255);
    }
    check(inRange(items.colorIndex, 0, 6) && inRange(items.brushOption, 0, 4) &&
          inRange(items.symmetryOption, 0, 3) && inRange(items.pauseIndex, 0, 1) &&
          inRange(items.colorModeIndex, 0, 1));
    for (const auto& value : {items.ang2, items.ang3, items.scaleeCounter, items.scaleeTopLine})
        check(!value || std::isfinite(*value));
    for (const auto& row : items.presets)
        for (const auto& value : row)
            check(!value || std::isfinite(*value));

    std::istringstream statsText(bytes);
    const StatsItems stats = stats_from_text(statsText);
    check(!stats.counter || *stats.counter >= 0);
    // Counting one more use of what was read stays in range (the sanitizer traps an overflow).
    check(!stats.counter || stats_counter_after_use(*stats.counter) >= *stats.counter);
    return 0;
}
