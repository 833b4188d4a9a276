#pragma once
// Linux sources of the memory figures: sysinfo for the installed memory,
// /proc/meminfo for the available memory, /proc/self/statm for the resident pages.

#include <cstdint>
#include <optional>
#include <string>

// Installed physical memory in bytes.
std::optional<std::uint64_t> installed_physical_memory();
// Memory that can be given to new work without swapping, in bytes (MemAvailable).
std::optional<std::uint64_t> available_physical_memory();
// Bytes of the calling process that are resident in physical memory.
std::optional<std::uint64_t> process_resident_memory();

// The MemAvailable figure of a /proc/meminfo text, in bytes.
std::optional<std::uint64_t> parse_meminfo_available(const std::string& meminfo);
// The resident page count (second field) of a /proc/self/statm text.
std::optional<std::uint64_t> parse_statm_resident_pages(const std::string& statm);
