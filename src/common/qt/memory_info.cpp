/*
 * Turns the platform's optional memory readings into byte counts, giving 0 for an unknown total or
 * resident size and 200,000,000 for unknown available memory.
 */
#include "common/qt/memory_info.h"

#include "platform/memory_status.h"

std::uint64_t get_total_physical_memory()
{
    return installed_physical_memory().value_or(0);
}

std::uint64_t get_available_physical_memory()
{
    constexpr std::uint64_t kUnknownAvailableMemory = 200000000;
    return available_physical_memory().value_or(kUnknownAvailableMemory);
}

std::uint64_t get_process_working_set()
{
    return process_resident_memory().value_or(0);
}
