// The built-in tables: the setting properties and the driver catalogue.
#include "ZQModel.h"

#include "Recipe/ZQSettingProperties.h"

#include <iterator>

namespace zq
{

namespace
{

// Order matters: driver names are offered in this order as suggestions, the first closest winning.
constexpr BuiltinDriverInfo kBuiltinDrivers[] = {
    {"display.monitor", kChoices, "", "", false},
    {"display.window_mode", kChoices, "", "", false},
    {"display.resolution", kChoices, "", "", false},
    {"display.vsync", kToggles, "", "", false},
    {"display.frame_limit", kSliders | kChoices, "", "", false},
    {"display.dynamic_resolution", kToggles, "", "", false},
    {"display.hdr", kToggles, "", "", false},
    {"display.hdr_paper_white", kSliders, "", "", false},
    {"display.brightness", kSliders, "", "", false},
    {"display.ui_scale", kSliders, "", "", false},
    {"display.safe_zone", kSliders, "", "", false},
    {"display.screen_profile", kChoices, "", "", false},
    {"display.fps_counter", kChoices, "", "", false},
    {"render.rhi", kChoices, "", "", false},
    {"render.quality_preset", kChoices, "", "", false},
    {"render.scalability", kSliders | kChoices, "group",
     "view_distance|shadow|global_illumination|reflection|anti_aliasing|texture|effects|post_process|"
     "foliage|shading|landscape",
     true},
    {"render.resolution_scale", kSliders, "", "", false},
    {"render.upscaler", kChoices, "", "", false},
    {"render.upscaler_mode", kChoices, "", "", false},
    {"render.sharpness", kSliders, "", "", false},
    {"render.frame_generation", kChoices, "", "", false},
    {"render.latency", kChoices, "", "", false},
    {"render.ray_reconstruction", kToggles, "", "", false},
    {"render.lighting_method", kChoices, "", "", false},
    {"render.lumen_hwrt", kToggles, "", "", false},
    {"post.scale", kToggles | kSliders, "field",
     "motion_blur|film_grain|chromatic_aberration|vignette|depth_of_field|bloom|lens_flares", true},
    {"post.gamma", kSliders, "", "", false},
    {"audio.master", kSliders, "", "", false},
    {"audio.channel", kSliders, "name", "", true},
    {"audio.output_device", kChoices, "", "", false},
    {"audio.background", kToggles, "", "", false},
    {"audio.dynamic_range", kChoices, "", "", false},
    {"input.mouse_sensitivity", kSliders, "axis", "both|x|y", false},
    {"input.mouse_invert_y", kToggles, "", "", false},
    {"input.gamepad_sensitivity", kSliders, "axis", "both|x|y", false},
    {"input.gamepad_invert_y", kToggles, "", "", false},
    {"input.gamepad_deadzone", kSliders, "stick", "left|right", false},
    {"input.vibration", kSliders, "", "", false},
    {"input.glyphs", kChoices, "", "", false},
    {"camera.fov", kSliders, "", "", false},
    {"camera.shake", kSliders, "", "", false},
    {"access.colorblind", kChoices, "", "", false},
    {"access.colorblind_strength", kSliders, "", "", false},
    {"access.subtitles", kToggles, "", "", false},
    {"access.reduce_motion", kToggles, "", "", false},
    {"access.high_contrast", kToggles, "", "", false},
    {"locale.culture", kChoices, "", "", false},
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
    return model_detail::kSettingProperties;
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
