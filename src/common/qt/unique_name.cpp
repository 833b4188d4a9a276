/*
 * Picks a name that no entry in a list uses. Each name is split by the pattern into a base and a
 * trailing number, and the numbers already taken by entries with the same base are collected.
 * Candidates built from the format are then tried from the first free number upward.
 * make_unique_file_name reduces paths to their complete base names, runs the same search without
 * regard to case, and appends the suffix.
 */
#include "common/qt/unique_name.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

// A name split at the suffix the pattern matched; when nothing matched, base is the whole name and
// number is 0.
struct NumberedName
{
    bool matched = false;
    QString base;
    // Wide, so a suffix of 2147483647 still has a next number.
    long long number = 0;
};

// The base is the name with the whole match cut out, and the number is the first run of digits
// inside the match, or 0 if it has none. Example: "flower_2" with " *_\d+ *$" gives base "flower"
// and number 2.
NumberedName split_number(const QString& name, const QRegularExpression& suffixPattern)
{
    // Compiled once and shared by every call.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch match = suffixPattern.match(name);
    if (!match.hasMatch())
        return {false, name, 0};
    QString base = name;
    base.remove(match.capturedStart(), match.capturedLength());
    const QRegularExpressionMatch number = digits.match(match.captured());
    return {true, base, number.hasMatch() ? number.captured().toLongLong() : 0};
}

} // namespace

QString make_unique_name(const QString& name, const QStringList& existing, const QString& pattern,
                         const QString& format, int firstNumber, Qt::CaseSensitivity cs,
                         const QString& ignored)
{
    // Without a second marker every candidate would be the same name.
    if (format.arg(QString(), QStringLiteral("1")) == format.arg(QString(), QStringLiteral("2")))
        throw std::invalid_argument("make_unique_name: the format " + format.toStdString() +
                                    " has no place for the number");
    const QRegularExpression suffixPattern(pattern);
    // A copy, so the entries equal to ignored can be dropped without touching the caller's list.
    QStringList inUse = existing;
    inUse.erase(std::remove_if(inUse.begin(), inUse.end(),
                               [&](const QString& entry) { return entry.compare(ignored, cs) == 0; }),
                inUse.end());

    // A name without a suffix counts as number 0 of its own base.
    const NumberedName own = split_number(name, suffixPattern);
    bool nameTaken = false;
    std::set<long long> usedNumbers;
    long long highestUsed = 0;
    for (const QString& entry : inUse) {
        if (entry.compare(name, cs) == 0)
            nameTaken = true;
        const NumberedName other = split_number(entry, suffixPattern);
        if (other.matched && other.base.compare(own.base, cs) == 0) {
            usedNumbers.insert(other.number);
            highestUsed = std::max(highestUsed, other.number);
        }
    }
    // The name is kept only if no entry equals it and no same-base entry carries its number. So
    // "flower" is renumbered when "flower_0" exists.
    if (!nameTaken && usedNumbers.count(own.number) == 0)
        return name;

    // Skips the numbers taken in a row from firstNumber; past highestUsed + 1 none can be taken.
    // Example: used {2, 3} with firstNumber 2 gives 4.
    long long n = firstNumber;
    while (n <= highestUsed + 1 && usedNumbers.count(n) != 0)
        ++n;
    // A candidate can still equal an entry the pattern did not split the same way, so it is
    // checked against the whole list and the number raised until nothing equals it.
    for (;; ++n) {
        // Both markers in one call: a "%1" or "%2" inside the base name stays as it is.
        const QString candidate = format.arg(own.base, QString::number(n));
        if (!inUse.contains(candidate, cs))
            return candidate;
    }
}

QString make_unique_file_name(const QString& name, const QStringList& paths, const QString& pattern,
                              const QString& format, int firstNumber, const QString& suffix,
                              const QString& ignoredPath)
{
    QStringList names;
    names.reserve(paths.size());
    for (const QString& path : paths)
        names.append(QFileInfo(path).completeBaseName());
    // The ignored path is reduced the same way, so it frees every entry with that complete base
    // name, whatever its directory or suffix.
    const QString ignored = ignoredPath.isEmpty() ? QString() : QFileInfo(ignoredPath).completeBaseName();
    // The suffix is added after the search, so candidates are compared without it.
    return make_unique_name(name, names, pattern, format, firstNumber, Qt::CaseInsensitive, ignored) + suffix;
}
