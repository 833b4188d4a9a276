/*
 * Prints a MeanRecord as its mean, sum and count on one line.
 */
#include "common/qt/stats_record.h"

std::ostream& operator<<(std::ostream& out, const MeanRecord& record)
{
    // A count of 0 skips the division, which would otherwise give NaN.
    const double mean = record.count == 0 ? 0.0 : record.sum / static_cast<double>(record.count);
    return out << "avg:" << mean << " sum: " << record.sum << " count: " << record.count;
}
