/*
 * Backs the Settings store with a table of defaults that is built on first use and keyed by
 * "group/key" as a std::string. Value looks up the current group and key in that table and passes
 * any default it finds, or else the caller's fallback, to QSettings::value, so stored values still
 * take precedence. In the table the top level is spelt "general", but in the file it is the root;
 * BeginGroup and Value both translate between the two. The memory default is detail::memory_budget
 * applied to the available physical memory when the table is built.
 */
#include "common/qt/settings.h"

#include "common/qt/application_info.h"
#include "common/qt/folders.h"
#include "common/qt/memory_info.h"

#include <QColor>

#include <cmath>
#include <string>
#include <unordered_map>

namespace {

using DefaultsTable = std::unordered_map<std::string, QVariant>;

const QString top_level_group_name = QStringLiteral("general");

// The table is shared with the maker's other products, so it holds keys that
// nothing here reads.
DefaultsTable build_defaults()
{
    // The lambdas capture group by reference, so each add files its key under the group assigned
    // most recently above it.
    DefaultsTable table;
    QString group;
    const auto add = [&](const char* key, const QVariant& value) {
        // emplace keeps the first value stored for a key, so adding a key a second time would not
        // change its default.
        table.emplace((group + "/" + key).toStdString(), value);
    };
    const auto addText = [&](const char* key, const char* value) { add(key, QString::fromUtf8(value)); };

    // Read once, when the table is built; later changes in free memory do not change this default.
    const QVariant memory =
        QVariant::fromValue<quint64>(detail::memory_budget(get_available_physical_memory()));
    const QSize canvas = application_info().GetDefaultCanvasSize();
    const QString pictures = writable_pictures_location();

    group = "general";
    addText("dpi_multiplier", "1");
    addText("zoom_at_cursor", "0");
    addText("autosave", "1");
    addText("autosave_interval", "5");
    addText("show_new_artwork", "1");
    addText("jpeg_quality", "99");
    addText("spinbox_mouse_sensitivity", "82");
    addText("spinbox_tablet_sensitivity", "89");
    addText("languages_auto_update", "1");
    add("memory", memory);
    addText("is_running", "0");

    group = "new";
    add("canvas_width", QString::number(canvas.width()));
    add("canvas_height", QString::number(canvas.height()));
    addText("dpi", "72");
    addText("units", "0");
    addText("custom_bg_color", "#ff9900");
    addText("background_index", "0");
    addText("bg_paper_filename", ":images/papers/Aquarelle.png");
    addText("bg_paper_color", "#FFFFFF");
    addText("paper_texture_strength", "0.50");
    addText("paint_structure_strength", "0.00150");
    addText("paper_scale", "1.0");
    addText("render_paper_on_strokes", "1");

    group = "tools";
    addText("automatic_brush_selection", "1");
    addText("auto_show_water", "1");
    addText("lazy_mouse_strength", "1");
    addText("selected_tool_id", "7");
    // This group and the stencils group hold QColor values, while the other colour entries hold
    // text such as "#ff9900".
    add("resize_color", QColor(200, 0, 0, 255));
    addText("locking_angle_idx", "5");

    group = "palette";
    addText("tracing_size", "1");
    addText("mixmode_sensitivity", "31");
    addText("button_color_order", "0");
    addText("switch_color_selector", "0");
    addText("button_rgb_hsl", "0");
    addText("radio_button_mode", "0");
    addText("splitter_size_0", "0");
    addText("splitter_size_1", "0");
    addText("splitter_panels_size_0", "0");
    addText("splitter_panels_size_1", "0");
    addText("splitter_frames_size_0", "0");
    addText("splitter_frames_size_1", "0");
    add("picture_file_path", pictures);
    add("text_file_path", writable_documents_location());
    addText("adjust_color_sensitivity", "5");

    group = "safe_boundary";
    addText("size_percent", "10");
    addText("visible", "1");
    addText("color", "#666666");
    addText("opacity", "20");

    group = "leap";
    addText("enabled", "1");
    addText("mouse_press", "0");

    group = "wacom";
    addText("use_pressure", "1");
    const std::pair<const char*, const char*> pressureParameters[] = {
        {"BrushFlameParameterIds::OPACITY", "100"},
        {"StringsEngineParameterIds::PART_NUM", "0"},
        {"StringsEngineParameterIds::VEL_INF", "0"},
        {"StringsEngineParameterIds::SLOW_1", "0"},
        {"StringsEngineParameterIds::MASS_1", "70"},
        {"StringsEngineParameterIds::MASS_2", "70"},
        {"StringsEngineParameterIds::DIST_Z", "100"},
        {"StringsEngineParameterIds::RANDD", "100"},
        {"BrushSimpleParameterIds::OPACITY", "0"},
        {"BrushSimpleParameterIds::SIZE", "100"},
        {"BrushSimpleParameterIds::HARDNESS", "0"},
        {"BrushSimpleParameterIds::STEP", "0"},
        {"BrushEraserParameterIds::OPACITY", "0"},
        {"BrushEraserParameterIds::SIZE", "100"},
        {"BrushEraserParameterIds::HARDNESS", "0"},
        {"BrushEraserParameterIds::STEP", "0"},
        {"BrushAquarellePaintParameterIds::PRESSURE", "100"},
        {"BrushAquarelleEraserParameterIds::PRESSURE", "100"},
        {"BrushAquarelleSmudgeParameterIds::PRESSURE", "100"},
        {"BrushAquarelleBlendParameterIds::PRESSURE", "100"},
    };
    // Each parameter yields two keys: checked_ set to "1" and val_ set to the listed value. For
    // example, the SIZE entry of BrushSimpleParameterIds gives
    // wacom/checked_BrushSimpleParameterIds::SIZE = 1 and wacom/val_BrushSimpleParameterIds::SIZE
    // = 100.
    for (const auto& [id, value] : pressureParameters) {
        // The temporary string behind c_str lives until the end of the full expression, which
        // covers the whole call.
        addText(("checked_" + std::string(id)).c_str(), "1");
        addText(("val_" + std::string(id)).c_str(), value);
    }

    group = "dialog_info";
    addText("show_dialog_id_0", "1");

    group = "shortcut";
    addText("filename", "active");

    // fluid repeats the paper keys of the group new, with the same values, and adds a flow colour.
    group = "fluid";
    addText("bg_paper_filename", ":images/papers/Aquarelle.png");
    addText("bg_paper_color", "#FFFFFF");
    addText("paper_texture_strength", "0.50");
    addText("paint_structure_strength", "0.00150");
    addText("paper_scale", "1.0");
    addText("render_paper_on_strokes", "1");
    addText("flow_color", "#00e6ff");

    group = "animation";
    // The same budget as general/memory.
    add("memory", memory);

    group = "guidelines";
    addText("horizontal", "3");
    addText("vertical", "3");

    group = "final_render";
    addText("ext", "name.#.format");
    addText("filename", "anim");
    addText("format", "png");
    addText("iterations", "5000");
    addText("padding", "5");
    add("path", pictures + "/anim");
    addText("tmp_dir", "temp-duskmantle-c86f16ad3");

    group = "stencils";
    // An empty but not null string, so Value returns it instead of falling back to the caller's
    // value.
    add("current_stencils", QString(""));
    add("import_path", pictures);
    add("color", QColor(245, 40, 0, 255));
    addText("opacity", "50");

    group = "selection";
    addText("color", "#ff001e");
    addText("opacity", "0.545");

    group = "tablet";
    addText("trackpad_sensitivity", "30");
    addText("pen_pressure_sensitivity_idx", "4");
    addText("two_finger_rotation_enabled", "1");
    return table;
}

const DefaultsTable& defaults()
{
    // A function-local static is initialised exactly once, on the first call, even when several
    // threads call at the same time. After that it is only read.
    static const DefaultsTable table = build_defaults();
    return table;
}

} // namespace

std::uint64_t detail::memory_budget(std::uint64_t availableBytes)
{
    // The budget is a straight line in gigabytes through 3.2 GB at 4 GB available, with slope
    // 0.76666665. At 8 GB it gives (8 - 4) * 0.76666665 + 3.2, about 6.27 GB.
    const float gigabytes = static_cast<float>(static_cast<double>(availableBytes) * 1e-9);
    // At the 200,000,000-byte fallback of get_available_physical_memory the budget is about 0.287
    // GB. At 0 bytes it is about 0.133 GB, so small inputs still give a positive budget.
    const float budget = static_cast<float>(((gigabytes - 4.0f) * 0.76666665f + 3.2f) * 1e9);
    return static_cast<std::uint64_t>(std::llround(budget));
}

// The store is always an INI file, whose top level holds the group "general".
Settings::Settings() : QSettings(get_data_path() + "/Data/settings.ini", QSettings::IniFormat) {}

void Settings::BeginGroup(const QString& group)
{
    // The comparison ignores case, so "General" also selects the root. beginGroup is called in
    // either case, so each BeginGroup still needs a matching endGroup.
    const bool topLevel = group.compare(top_level_group_name, Qt::CaseInsensitive) == 0;
    beginGroup(topLevel ? QString() : group);
}

QVariant Settings::Value(const QString& key, const QVariant& fallback) const
{
    // At the root group() is empty, so the table is searched under "general/": Value("autosave")
    // there finds the default "1". Nested groups use their full path, such as "a/b/key".
    const QString currentGroup = group().isEmpty() ? top_level_group_name : group();
    const auto found = defaults().find((currentGroup + "/" + key).toStdString());
    // A null default counts as no default, so the caller's fallback applies.
    const bool hasDefault = found != defaults().end() && !found->second.isNull();
    // QSettings::value returns the stored value whenever the key exists in the file, so defaults
    // only fill gaps.
    return value(key, hasDefault ? found->second : fallback);
}
