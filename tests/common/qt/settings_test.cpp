/*
 * Checks how Settings finds a value. Its built-in table beats the caller's fallback, and a stored
 * value beats the table. The group "general", spelled in any letter case, maps to the top level of
 * the ini file. The memory entry is computed from the available memory. Each test opens a
 * ScopedDataFolder first, so it starts from an empty folder and sees no settings file left by
 * another test.
 */
#include "common/qt/settings.h"

#include "common/qt/folders.h"
#include "support/qt_printers.h"
#include "test_data_folder.h"

#include <QColor>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString settings_file()
{
    return get_data_path() + "/Data/settings.ini";
}

// One lookup: the group to open, the key, the fallback passed to Value() and the value expected
// back.
struct DefaultCase
{
    const char* group; // null: no group opened
    const char* key;
    QVariant fallback;
    QVariant expected;
};

} // namespace

TEST(Settings, TableDefaultsBeatTheCallersFallback)
{
    const ScopedDataFolder folder;
    // Values found in the table come back as strings, or as a QColor for resize_color, whatever
    // type the fallback has. An empty table entry, as for current_stencils, still beats the
    // fallback. A null group finds jpeg_quality in the same way as the general group does.
    const DefaultCase cases[] = {
        {"general", "dpi_multiplier", 5, QString("1")},
        {"general", "spinbox_mouse_sensitivity", 10, QString("82")},
        {"GENERAL", "spinbox_tablet_sensitivity", 10, QString("89")},
        {nullptr, "jpeg_quality", 10, QString("99")},
        {"new", "canvas_width", 10, QString("2000")},
        {"new", "canvas_height", 10, QString("1500")},
        {"tools", "resize_color", QColor(Qt::blue), QColor(200, 0, 0, 255)},
        {"stencils", "current_stencils", QString("fallback"), QString("")},
        {"wacom", "checked_BrushFlameParameterIds::OPACITY", 0, QString("1")},
        {"wacom", "val_StringsEngineParameterIds::MASS_1", 0, QString("70")},
        {"tablet", "pen_pressure_sensitivity_idx", 0, QString("4")},
        // Keys the table lacks, and a group spelled in other letters, fall back.
        {"general", "no_such_key", 5, 5},
        {"general", "no_such_key", QVariant(), QVariant()},
        {"Tools", "selected_tool_id", QString("3"), QString("3")},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh Settings, so a group opened for one case does not carry over to
        // the next.
        Settings settings;
        if (c.group)
            settings.BeginGroup(c.group);
        const QVariant value = settings.Value(c.key, c.fallback);
        EXPECT_EQ(value, c.expected) << (c.group ? c.group : "(no group)") << "/" << c.key << ": got "
                                     << value.toString().toStdString() << ", expected "
                                     << c.expected.toString().toStdString();
    }
}

TEST(Settings, StoredValueBeatsTheDefault)
{
    const ScopedDataFolder folder;
    {
        // This object is destroyed before the read below, so the value has to come back through a
        // second Settings object.
        Settings settings;
        settings.BeginGroup("palette");
        settings.setValue("tracing_size", "7");
    }
    Settings settings;
    settings.BeginGroup("palette");
    EXPECT_EQ(settings.Value("tracing_size", "1").toString(), "7");
}

TEST(Settings, GeneralInAnyCaseIsTheTopLevelOfTheFile)
{
    const ScopedDataFolder folder;
    {
        Settings settings;
        settings.BeginGroup("GeNeRaL");
        settings.setValue("answer", 42);
        settings.endGroup();
        settings.BeginGroup("palette");
        settings.setValue("answer", 7);
    }
    // The file must exist once the writing object has gone.
    ASSERT_TRUE(QFile::exists(settings_file()));

    // A plain QSettings shows the raw layout: the answer written under "GeNeRaL" sits at the top
    // level with no prefix, and "palette" is the only group in the file.
    QSettings plain(settings_file(), QSettings::IniFormat);
    EXPECT_EQ(plain.value("answer").toInt(), 42);
    EXPECT_EQ(plain.value("palette/answer").toInt(), 7);
    EXPECT_EQ(plain.childGroups(), QStringList{"palette"});

    Settings settings;
    settings.BeginGroup("general");
    EXPECT_EQ(settings.Value("answer").toInt(), 42);
}

TEST(Settings, MemoryBudgetFollowsTheAvailableMemory)
{
    struct Case
    {
        std::uint64_t available;
        std::uint64_t budget; // ((G - 4) * 0.76666665 + 3.2) * 1e9 in single precision
    };
    // Worked case: 8e9 bytes gives G = 8, so (8 − 4) × 0.76666665 + 3.2 ≈ 6.2667, which is
    // 6'266'666'496 after single-precision rounding. With 2e8 bytes, G = 0.2 gives about 0.2867,
    // which is still positive.
    const Case cases[] = {
        {8'000'000'000ull, 6'266'666'496ull},
        {16'000'000'000ull, 12'400'000'000ull},
        {200'000'000ull, 286'666'880ull}, // what the system reports when it cannot tell
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::memory_budget(c.available), c.budget) << "available " << c.available;

    // The memory entry must be a positive quint64, and it comes back unchanged while the animation
    // group is open.
    const ScopedDataFolder folder;
    Settings settings;
    settings.BeginGroup("general");
    const QVariant general = settings.Value("memory");
    settings.endGroup();
    settings.BeginGroup("animation");
    EXPECT_EQ(general.userType(), qMetaTypeId<quint64>());
    EXPECT_GT(general.toULongLong(), 0u);
    EXPECT_EQ(settings.Value("memory"), general);
}
