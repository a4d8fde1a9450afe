// A theme's styles resolved per selector and state.
#pragma once

#include "ZQTheme.h"

#include <map>
#include <string>
#include <vector>

namespace zq
{

// The properties of one selector under a set of states.
struct ResolvedStyle : ThemePropertyMap
{
    // The property's value, or null when the style does not set it.
    const ThemeValue* Find(const std::string& property) const;
};

// A compiled theme as the menus draw it: seen through a variant and a set of colour overrides,
// with palette colours derived from a changed colour following it. Built once per theme, variant
// and override set, then only read; the theme must outlive it.
struct ResolvedTheme
{
    const zq::Theme* Theme = nullptr;
    std::map<std::string, ThemeColor> Palette;
    ThemeStyleMap Styles;
    ThemePropertyMap Effects;

    ResolvedTheme() = default;
    // A variant name the theme has no variant for gives the theme's own look.
    ResolvedTheme(const zq::Theme* theme, const std::string& variant,
                  const std::map<std::string, ThemeColor>& overrides = {});

    ThemeColor GetColor(const std::string& name, const ThemeColor& fallback) const;
    // States in precedence order, lowest first: a later state's block wins.
    ResolvedStyle ResolveStyle(const std::string& selector, const std::vector<std::string>& states) const;
    ThemeColor GetStyleColor(const std::string& selector, const std::string& property,
                             const ThemeColor& fallback, const std::vector<std::string>& states) const;
    float GetStyleNumber(const std::string& selector, const std::string& property, float fallback,
                         const std::vector<std::string>& states) const;
    // The role's font, else the body font, else empty.
    std::string GetFont(const std::string& role) const;
    const std::string& GetLayoutKind() const;
    const ThemeValue* FindLayoutValue(const std::string& name) const;
    ThemeMotion GetMotion(const std::string& event, const ThemeMotion& fallback) const;
    const ThemeValue* FindEffect(const std::string& name) const;
};

// The theme's sound of the event when it plays a file, else null.
const ThemeSound* FindThemeSound(const ResolvedTheme& theme, const std::string& event);

} // namespace zq
