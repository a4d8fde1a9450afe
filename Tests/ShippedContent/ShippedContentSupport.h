// Helpers of the shipped-content tests: the plugin's folders, its themes compiled as the runtime
// compiles them, and whole files read into memory.
#pragma once

#include "ZQCompile.h"
#include "ZQResolvedTheme.h"
#include "ZQTheme.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zq::shipped
{

namespace fs = std::filesystem;

inline fs::path PluginDir()
{
    return fs::path(TAVRO_PLUGIN_DIR);
}

inline fs::path ResourcesDir()
{
    return PluginDir() / "Resources" / "TavroSettings";
}

inline fs::path ThemesDir()
{
    return ResourcesDir() / "themes";
}

inline fs::path FontsDir()
{
    return PluginDir() / "Source" / "ThirdParty" / "Fonts";
}

inline bool ReadBytes(const fs::path& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

inline std::string ReadText(const fs::path& path)
{
    std::vector<std::uint8_t> bytes;
    ReadBytes(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

inline std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The files of a folder with that extension, flat, in name order ignoring case, as the runtime
// lists a recipe folder.
inline std::vector<fs::path> FilesOf(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        if (entry.is_regular_file() && Lower(entry.path().extension().string()) == extension)
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return Lower(a.filename().string()) < Lower(b.filename().string());
    });
    return files;
}

// The shipped theme files compiled as one source set, named by their full paths.
struct ShippedThemes
{
    Compilation compilation;
    bool passed = false;

    const Theme* Find(const std::string& id) const { return ThemeSet::Find(compilation.themes, id); }
};

inline CompileOptions ShippedOptions()
{
    CompileOptions options;
    options.textNamespace = "TavroSettings";
    return options;
}

// Compiled once per test program: every test reads the same result.
inline const ShippedThemes& CompileShippedThemes()
{
    static const std::unique_ptr<ShippedThemes> shipped = [] {
        auto result = std::make_unique<ShippedThemes>();
        SourceSet sources;
        for (const fs::path& file : FilesOf(ThemesDir(), ".zqset"))
        {
            sources.sources.push_back(RecipeSource{file.generic_string(), ReadText(file)});
        }
        result->passed = sources.Compile(result->compilation, ShippedOptions());
        return result;
    }();
    return *shipped;
}

// The twenty styles a player picks from, with their display names.
struct StyleName
{
    const char* id;
    const char* name;
};

inline const std::vector<StyleName>& ShippedStyles()
{
    static const std::vector<StyleName> styles = {
        {"vanguard", "Vanguard"}, {"noir", "Noir"},       {"arcade", "Arcade"},       {"holo", "Holo"},
        {"chronicle", "Chronicle"}, {"paper", "Paper"},   {"pixel", "Pixel"},         {"cozy", "Cozy"},
        {"sport", "Sport"},       {"rebel", "Rebel"},     {"fathom", "Fathom"},       {"phosphor", "Phosphor"},
        {"retrowave", "Retrowave"}, {"sumi", "Sumi"},     {"implant", "Implant"},     {"somber", "Somber"},
        {"eerie", "Eerie"},       {"frontier", "Frontier"}, {"orbit", "Orbit"},       {"fjord", "Fjord"},
    };
    return styles;
}

// The palette names that the menus, the demo and the theme writer read.
inline const std::vector<std::string>& PaletteNames()
{
    static const std::vector<std::string> names = {"bg",   "surface", "raised", "line",      "ink",      "text",
                                                   "muted", "accent", "accent_hi", "on_accent", "danger"};
    return names;
}

} // namespace zq::shipped
