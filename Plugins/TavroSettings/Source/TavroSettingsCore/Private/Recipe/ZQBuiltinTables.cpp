// The built-in tables: the setting properties and the driver catalogue.
#include "ZQModel.h"

#include <iterator>

namespace zq
{

namespace
{

constexpr unsigned T = 1u << static_cast<unsigned>(SettingKind::Toggle);
constexpr unsigned S = 1u << static_cast<unsigned>(SettingKind::Slider);
constexpr unsigned C = 1u << static_cast<unsigned>(SettingKind::Choice);
constexpr unsigned B = 1u << static_cast<unsigned>(SettingKind::Button);
constexpr unsigned I = 1u << static_cast<unsigned>(SettingKind::Info);
constexpr unsigned AllKinds = T | S | C | B | I;

// Order matters: hints list the properties of a kind in this order.
constexpr SettingPropertyInfo kSettingProperties[] = {
    {"desc", AllKinds, "desc \"Description shown in the detail panel.\""},
    {"keywords", AllKinds, "keywords \"extra, search, words\""},
    {"default", T | S | C, "default <value> [on <platform>]"},
    {"range", S, "range <min> .. <max>"},
    {"step", S, "step <n>"},
    {"format", S | I,
     "format int|decimal1|decimal2|percent|percent100|degrees|ms|fps|nits|multiplier, or \"{0} px\""},
    {"options", C, "options { <id> \"Label\" \xE2\x80\xA6 } or options from <source>"},
    {"fallback", C, "fallback <option id>"},
    {"bind", T | S | C | B,
     "bind store | driver <name> [p=v\xE2\x80\xA6] | cvar <name> | reflect \"<class>\" get <Fn> set <Fn>"},
    {"apply", T | S | C, "apply instant|confirm|restart|pending"},
    {"restart", T | S | C, "restart"},
    {"scope", T | S | C, "scope machine|user"},
    {"visible", AllKinds, "visible when <condition>"},
    {"enabled", AllKinds, "enabled when <condition> [else \"Reason shown to the player.\"]"},
    {"available", AllKinds, "available when <condition>"},
    {"force", T | S | C, "force <value> when <condition> [\"Reason shown to the player.\"]"},
    {"note", AllKinds, "note \"Sentence added to the detail panel.\" [when <condition>]"},
    {"cost", AllKinds, "cost [gpu <level>] [vram <level>] [cpu <level>] with none|minor|moderate|major"},
    {"advanced", AllKinds, "advanced"},
    {"optin", AllKinds, "optin"},
    {"preview", AllKinds, "preview brightness|subtitles|colorblind|image \"file.png\""},
    {"icon", AllKinds, "icon \"name\""},
    {"order", AllKinds, "order <n>"},
    {"after", AllKinds, "after <setting id>"},
    {"before", AllKinds, "before <setting id>"},
    {"action", B, "action <name> or action event \"<name>\""},
    {"value", I, "value from <source>"},
    {"confirm", B, "confirm \"Question asked before running it?\""},
    {"label", AllKinds, "label \"Label\""},
    {"key", AllKinds, "key \"localization.key\""},
};
static_assert(std::size(kSettingProperties) == 30);

// Order matters: driver names are offered in this order as suggestions, the first closest winning.
constexpr BuiltinDriverInfo kBuiltinDrivers[] = {
    {"display.monitor", C, "", "", false},
    {"display.window_mode", C, "", "", false},
    {"display.resolution", C, "", "", false},
    {"display.vsync", T, "", "", false},
    {"display.frame_limit", S | C, "", "", false},
    {"display.dynamic_resolution", T, "", "", false},
    {"display.hdr", T, "", "", false},
    {"display.hdr_paper_white", S, "", "", false},
    {"display.brightness", S, "", "", false},
    {"display.ui_scale", S, "", "", false},
    {"display.safe_zone", S, "", "", false},
    {"display.screen_profile", C, "", "", false},
    {"display.fps_counter", C, "", "", false},
    {"render.rhi", C, "", "", false},
    {"render.quality_preset", C, "", "", false},
    {"render.scalability", S | C, "group",
     "view_distance|shadow|global_illumination|reflection|anti_aliasing|texture|effects|post_process|"
     "foliage|shading|landscape",
     true},
    {"render.resolution_scale", S, "", "", false},
    {"render.upscaler", C, "", "", false},
    {"render.upscaler_mode", C, "", "", false},
    {"render.sharpness", S, "", "", false},
    {"render.frame_generation", C, "", "", false},
    {"render.latency", C, "", "", false},
    {"render.ray_reconstruction", T, "", "", false},
    {"render.lighting_method", C, "", "", false},
    {"render.lumen_hwrt", T, "", "", false},
    {"post.scale", T | S, "field",
     "motion_blur|film_grain|chromatic_aberration|vignette|depth_of_field|bloom|lens_flares", true},
    {"post.gamma", S, "", "", false},
    {"audio.master", S, "", "", false},
    {"audio.channel", S, "name", "", true},
    {"audio.output_device", C, "", "", false},
    {"audio.background", T, "", "", false},
    {"audio.dynamic_range", C, "", "", false},
    {"input.mouse_sensitivity", S, "axis", "both|x|y", false},
    {"input.mouse_invert_y", T, "", "", false},
    {"input.gamepad_sensitivity", S, "axis", "both|x|y", false},
    {"input.gamepad_invert_y", T, "", "", false},
    {"input.gamepad_deadzone", S, "stick", "left|right", false},
    {"input.vibration", S, "", "", false},
    {"input.glyphs", C, "", "", false},
    {"camera.fov", S, "", "", false},
    {"camera.shake", S, "", "", false},
    {"access.colorblind", C, "", "", false},
    {"access.colorblind_strength", S, "", "", false},
    {"access.subtitles", T, "", "", false},
    {"access.reduce_motion", T, "", "", false},
    {"access.high_contrast", T, "", "", false},
    {"locale.culture", C, "", "", false},
};
static_assert(std::size(kBuiltinDrivers) == 47);

template <typename Row>
const Row* FindRow(std::span<const Row> rows, const std::string& name)
{
    // Every setting line looks its word up here: the first letter turns most rows away unread.
    for (const Row& row : rows)
    {
        if (row.name[0] == name[0] && name == row.name)
        {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

std::span<const SettingPropertyInfo> SettingProperties()
{
    return kSettingProperties;
}

std::span<const BuiltinDriverInfo> BuiltinDrivers()
{
    return kBuiltinDrivers;
}

const SettingPropertyInfo* FindSettingProperty(const std::string& word)
{
    return FindRow(SettingProperties(), word);
}

const BuiltinDriverInfo* FindBuiltinDriver(const std::string& name)
{
    return FindRow(BuiltinDrivers(), name);
}

} // namespace zq
