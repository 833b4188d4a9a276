#pragma once
// Physical memory of the machine and of this process, in bytes.

#include <cstdint>

// The installed memory, 0 when the system cannot tell. Kept at 64 bits: machines
// with 4 GiB or more must not read as a fraction of their memory.
std::uint64_t get_total_physical_memory();
// The memory available to new work; 200,000,000 when the system cannot tell.
std::uint64_t get_available_physical_memory();
// The resident memory of this process, 0 when the system cannot tell.
std::uint64_t get_process_working_set();
