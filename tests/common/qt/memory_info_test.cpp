#include "common/qt/memory_info.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sys/sysinfo.h>

TEST(MemoryInfo, TotalMemoryKeepsAllSixtyFourBits)
{
    struct sysinfo info = {};
    ASSERT_EQ(sysinfo(&info), 0);
    const std::uint64_t installed = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    // On a machine with 4 GiB or more, a 32-bit result would differ from the byte count.
    EXPECT_EQ(get_total_physical_memory(), installed);
}

TEST(MemoryInfo, AvailableAndWorkingSetLieWithinTheInstalledMemory)
{
    const std::uint64_t total = get_total_physical_memory();
    const std::uint64_t available = get_available_physical_memory();
    const std::uint64_t workingSet = get_process_working_set();
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, total);
    EXPECT_NE(available, 200000000u) << "the query of /proc/meminfo failed";
    EXPECT_GT(workingSet, 0u);
    EXPECT_LT(workingSet, total);
}
