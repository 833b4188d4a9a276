#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <cstdint>

// The common layer's settings store: the INI file "/Data/settings.ini" of the
// per-user data folder, with a built-in table of defaults. Objects are
// short-lived; each thread uses its own.
class Settings : public QSettings
{
public:
    Settings();

    // The group "general", in any letter case, is the top level of the file.
    void BeginGroup(const QString& group);

    // The stored value of the key in the current group; when it is not stored,
    // the built-in default, and only for keys without one the fallback.
    QVariant Value(const QString& key, const QVariant& fallback = QVariant()) const;
};

namespace detail {

// The default memory budget in bytes for the given available physical memory:
// about 6.27 GB at 8 GB available, 0.77 GB less for every GB less.
std::uint64_t memory_budget(std::uint64_t availableBytes);

} // namespace detail
