#pragma once
// Records of a measured quantity and their one-line text form.

#include <cstdint>
#include <ostream>

template <typename T> struct StatsRecord
{
    T min{};
    T max{};
    T sum{};
    float avg = 0.0f;
    int count = 0;
};

// Writes "avg: ", " min: ", " max: ", " sum: " and " count: ", each followed by its
// value in a field of width 12, with 6 significant digits (the precision stays set).
template <typename T> std::ostream& operator<<(std::ostream& out, const StatsRecord<T>& record)
{
    out.precision(6);
    out << "avg: ";
    out.width(12);
    out << record.avg << " min: ";
    out.width(12);
    out << record.min << " max: ";
    out.width(12);
    out << record.max << " sum: ";
    out.width(12);
    out << record.sum << " count: ";
    out.width(12);
    out << record.count;
    return out;
}

struct MeanRecord
{
    double sum = 0.0;
    std::uint64_t count = 0;
};

// Writes "avg:" directly followed by the mean, then " sum: " and " count: ".
// An empty record has the mean 0.
std::ostream& operator<<(std::ostream& out, const MeanRecord& record);
