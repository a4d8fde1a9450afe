// Tests of the shipped themes: they compile cleanly, hold base and the twenty styles, and each style
// is a whole, readable look of its own.
#include "ShippedContentSupport.h"

#include "ZQEasing.h"
#include "ZQThemeSchema.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

namespace zq::shipped
{
namespace
{

// Puts each diagnostic's text on a line of its own, so a failed expectation prints every finding
// at once. An empty collection gives an empty string.
std::string DiagnosticsText(const Diagnostics& diagnostics)
{
    std::string text;
    for (const Diagnostic& diagnostic : diagnostics)
    {
        text += diagnostic.ToText() + "\n";
    }
    return text;
}

// Formats a number with two decimals. Besides the failure messages, the palette signatures are
// built from it, so its rounding decides which colours count as equal there: 0.501 and 0.499 both
// become "0.50".
std::string Ratio(float value)
{
    // Room for fifteen characters and the terminator. A contrast of 21 takes five ("21.00"), and
    // snprintf cuts longer text off instead of writing past the end.
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

TEST(ShippedThemes, CompileWithoutAnyDiagnostic)
{
    const ShippedThemes& shipped = CompileShippedThemes();
    EXPECT_TRUE(shipped.passed);
    // Checked apart from the pass flag, so a diagnostic that leaves the flag true still fails the
    // test and is printed.
    EXPECT_TRUE(shipped.compilation.diagnostics.empty()) << DiagnosticsText(shipped.compilation.diagnostics);
}

TEST(ShippedThemes, HoldBaseAndTheTwentyStylesEachInItsOwnFile)
{
    const ShippedThemes& shipped = CompileShippedThemes();
    // ShippedStyles() lists only the styles that extend base, so base itself is added by hand.
    std::set<std::string> expected = {"base"};
    for (const StyleName& style : ShippedStyles())
    {
        expected.insert(style.id);
    }
    std::set<std::string> compiled;
    for (const Theme& theme : shipped.compilation.themes)
    {
        compiled.insert(theme.Id);
        // The comparison is exact, including case: the theme "noir" has to come from a file called
        // noir.zqset, whatever folder it lies in.
        EXPECT_EQ(fs::path(theme.Location.FileName()).filename().string(), theme.Id + ".zqset") << theme.Id;
        EXPECT_EQ(theme.Label.ns, "TavroSettings") << theme.Id;
        EXPECT_EQ(theme.Label.key, "theme." + theme.Id) << theme.Id;
    }
    // Comparing whole sets catches both a listed theme that did not compile and a compiled theme
    // that nobody listed.
    EXPECT_EQ(compiled, expected);

    for (const StyleName& style : ShippedStyles())
    {
        SCOPED_TRACE(style.id);
        const Theme* theme = shipped.Find(style.id);
        // An assertion and not an expectation, because the next lines read through the pointer.
        ASSERT_NE(theme, nullptr);
        EXPECT_EQ(theme->Label.source, style.name);
        EXPECT_EQ(theme->Extends, "base");
    }
    ASSERT_NE(shipped.Find("base"), nullptr);
    // base is the root that the styles extend, so it names no parent itself.
    EXPECT_EQ(shipped.Find("base")->Extends, "");
}

// What the menus read of every theme: base sets all of it, so every style has it too.
TEST(ShippedThemes, BaseSetsEverythingTheMenusRead)
{
    const Theme* base = CompileShippedThemes().Find("base");
    ASSERT_NE(base, nullptr);

    const char* const parts[] = {
        "screen", "panel", "header", "title", "subtitle", "tabs", "tab", "tab.indicator", "rail", "rail.item",
        "list", "section", "row", "row.label", "row.value", "row.marker", "focus", "toggle", "choice", "slider",
        "keycap", "glyph", "button", "button.primary", "detail", "detail.title", "detail.body", "detail.reason",
        "detail.cost", "badge", "prompts", "prompt", "modal", "modal.dim", "modal.title", "modal.body", "toast",
        "scrollbar", "ornament", "mainmenu", "mainmenu.title", "mainmenu.logo", "mainmenu.item", "pause",
        "pause.title", "pause.item", "fps", "toast.icon", "button.destructive"};
    for (const char* part : parts)
    {
        // Null means base has no entry for the part; an entry without properties sets nothing.
        // Both fail, with the part's name in the message.
        const ThemeStyle* style = base->FindStyle(part);
        ASSERT_NE(style, nullptr) << part;
        EXPECT_FALSE(style->Properties.empty()) << part;
    }
    for (const char* kind : {"info", "success", "warning", "error"})
    {
        // The results are used unchecked because the loop above has already asserted that base has
        // both "toast" and "toast.icon".
        EXPECT_EQ(base->FindStyle("toast")->States.count(kind), 1u) << kind;
        EXPECT_EQ(base->FindStyle("toast.icon")->States.count(kind), 1u) << kind;
    }

    // The names come from MotionEvents() and not from a list written here, so an event added there
    // is at once demanded of base.
    for (const std::string& event : MotionEvents())
    {
        EXPECT_EQ(base->Motion.count(event), 1u) << "motion " << event;
    }
    for (const std::string& event : SoundEvents())
    {
        const auto sound = base->Sounds.find(event);
        // Stops the test before the iterator is read: at end() there is no entry whose file could
        // be looked at.
        ASSERT_NE(sound, base->Sounds.end()) << "sound " << event;
        EXPECT_FALSE(sound->second.File.empty()) << "sound " << event;
    }
    std::set<std::string> roles;
    for (const ThemeFont& font : base->Fonts)
    {
        roles.insert(font.Role);
    }
    // Several fonts may share a role, since the set keeps one of each. Equality works both ways: a
    // role without a font fails, and so does a font whose role FontRoles() does not know.
    EXPECT_EQ(roles, std::set<std::string>(FontRoles().begin(), FontRoles().end()));
    for (const char* effect : {"blur", "fallback", "dim", "vignette", "noise"})
    {
        EXPECT_EQ(base->Backdrop.count(effect), 1u) << effect;
    }
    EXPECT_FALSE(base->LayoutParams.empty());
    EXPECT_EQ(base->Variants.count("high_contrast"), 1u);
}

// Resolves each style twice and looks the names up in the resolved palette, not in the one the
// style writes itself. The empty variant name stands for the normal look.
TEST(ShippedThemes, EachStyleResolvesWithAndWithoutHighContrastWithEveryPaletteName)
{
    const ShippedThemes& shipped = CompileShippedThemes();
    for (const StyleName& style : ShippedStyles())
    {
        const Theme* theme = shipped.Find(style.id);
        ASSERT_NE(theme, nullptr) << style.id;
        EXPECT_EQ(theme->Variants.count("high_contrast"), 1u) << style.id;
        for (const char* variant : {"", "high_contrast"})
        {
            const ResolvedTheme resolved(theme, variant);
            for (const std::string& name : PaletteNames())
            {
                EXPECT_EQ(resolved.Palette.count(name), 1u) << style.id << " " << variant << " " << name;
            }
        }
    }
}

// Every style writes its own palette and its own high-contrast palette: no two styles share the
// colours that make a look, and none keeps base's.
TEST(ShippedThemes, EachStyleHasAPaletteAndAHighContrastVariantOfItsOwn)
{
    const ShippedThemes& shipped = CompileShippedThemes();
    const auto signature = [](const std::map<std::string, ThemeColor>& palette) {
        std::string text;
        for (const char* name : {"bg", "surface", "accent", "text"})
        {
            const auto found = palette.find(name);
            // A name the palette lacks takes part as a default colour, so two palettes lacking the
            // same name agree on it.
            const ThemeColor c = found == palette.end() ? ThemeColor{} : found->second;
            text += Ratio(c.R) + Ratio(c.G) + Ratio(c.B) + "|";
        }
        return text;
    };
    std::map<std::string, std::string> looks;
    std::map<std::string, std::string> contrastLooks;
    // base goes in first, so a style with base's four colours collides with it and is reported as
    // having the palette of base.
    looks[signature(shipped.Find("base")->Palette)] = "base";
    for (const StyleName& style : ShippedStyles())
    {
        const Theme* theme = shipped.Find(style.id);
        ASSERT_NE(theme, nullptr) << style.id;
        // emplace keeps an entry that already exists and returns it, so on a collision the message
        // names the theme that had the palette first.
        const auto [look, newLook] = looks.emplace(signature(theme->Palette), style.id);
        EXPECT_TRUE(newLook) << style.id << " has the palette of " << look->second;
        const auto variant = theme->Variants.find("high_contrast");
        ASSERT_NE(variant, theme->Variants.end()) << style.id;
        // Looks in the variant's own palette and not in the resolved one, so a colour that is
        // merely inherited does not count.
        for (const char* name : {"bg", "surface", "text", "accent"})
        {
            EXPECT_EQ(variant->second.Palette.count(name), 1u) << style.id << " high contrast sets no " << name;
        }
        // High-contrast looks are compared only with each other, in a map of their own. The
        // temporary resolved theme lives until the end of the full expression, long enough for the
        // signature to read its palette.
        const auto [contrastLook, newContrastLook] =
            contrastLooks.emplace(signature(ResolvedTheme(theme, "high_contrast").Palette), style.id);
        EXPECT_TRUE(newContrastLook) << style.id << " has the high-contrast palette of " << contrastLook->second;
    }
}

// Text on the surface and on the background reads at 4.5:1, and at 7:1 in high contrast.
TEST(ShippedThemes, TextContrastOnSurfaceAndBackground)
{
    const ShippedThemes& shipped = CompileShippedThemes();
    struct Pair
    {
        const char* variant;
        const char* background;
        // The smallest ratio that still passes; a ratio equal to it is accepted.
        float least;
    };
    const Pair pairs[] = {
        {"", "surface", 4.5f},
        {"", "bg", 4.5f},
        {"high_contrast", "surface", 7.0f},
        {"high_contrast", "bg", 7.0f},
    };
    std::vector<std::string> failures;
    for (const StyleName& style : ShippedStyles())
    {
        const Theme* theme = shipped.Find(style.id);
        ASSERT_NE(theme, nullptr) << style.id;
        for (const Pair& pair : pairs)
        {
            const ResolvedTheme resolved(theme, pair.variant);
            // The fallback handed to GetColor has channels below zero, which no real colour has.
            const ThemeColor none{-1.0f, -1.0f, -1.0f, -1.0f};
            const float ratio = ContrastRatio(resolved.GetColor("text", none), resolved.GetColor(pair.background, none));
            // Written as "not at least" instead of "less than" so that a ratio that is not a
            // number fails too: every comparison with NaN is false.
            if (!(ratio >= pair.least))
            {
                // A line reads like "noir high_contrast: text on bg 6.50 < 7.00"; the empty
                // variant name is printed as "normal".
                failures.push_back(std::string(style.id) + " " + (*pair.variant ? pair.variant : "normal") +
                                   ": text on " + pair.background + " " + Ratio(ratio) + " < " + Ratio(pair.least));
            }
        }
    }
    // Failures are gathered and compared with an empty list, so one run names every pair that is
    // too weak and not just the first.
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// Menu motion stays at or under 400 ms; only the sweep, the pulse and the stagger step are free.
TEST(ShippedThemes, MotionsStayAtOrUnderFourHundredMilliseconds)
{
    std::vector<std::string> failures;
    for (const Theme& theme : CompileShippedThemes().compilation.themes)
    {
        for (const auto& [event, motion] : theme.Motion)
        {
            // Durations are in seconds and the comparison is strict, so exactly 0.4 passes and
            // 0.45 is reported. base is checked along with the styles.
            if (event != "sweep" && event != "pulse" && event != "stagger" && motion.Duration > 0.4f)
            {
                failures.push_back(theme.Id + " " + event + " " + Ratio(motion.Duration) + " s");
            }
        }
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST(ShippedThemes, BetweenThemTheStylesUseAllFourLayouts)
{
    // Layout kind to the styles that use it.
    std::map<std::string, std::vector<std::string>> kinds;
    for (const StyleName& style : ShippedStyles())
    {
        const Theme* theme = CompileShippedThemes().Find(style.id);
        ASSERT_NE(theme, nullptr) << style.id;
        kinds[theme->LayoutKind].push_back(style.id);
    }
    std::set<std::string> used;
    for (const auto& [kind, styles] : kinds)
    {
        used.insert(kind);
    }
    // Equality fails for a layout no style uses and also for a kind outside these four.
    EXPECT_EQ(used, (std::set<std::string>{"cinema", "frame", "rail", "tabs"}));
}

// A file a theme names is a plain relative path inside the plugin's resources.
bool IsPlainRelativePath(const std::string& path)
{
    // path[0] is read only once the path is known not to be empty. Refusing every colon rules out
    // drive letters, and refusing backslashes leaves the forward slash as the one separator, so
    // "sounds/click.wav" passes while "C:/click.wav" does not.
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos ||
        path.find('\\') != std::string::npos)
    {
        return false;
    }
    // Iterating a path yields its components, so "sounds/../click.wav" is refused while a name
    // that merely contains two dots, such as "a..b", is allowed.
    for (const fs::path& part : fs::path(path))
    {
        if (part == "..")
        {
            return false;
        }
    }
    return true;
}

TEST(ShippedThemes, EverySoundOfEveryStyleIsAShippedFile)
{
    std::vector<std::string> failures;
    for (const Theme& theme : CompileShippedThemes().compilation.themes)
    {
        for (const std::string& event : SoundEvents())
        {
            const auto sound = theme.Sounds.find(event);
            if (sound == theme.Sounds.end() || sound->second.File.empty())
            {
                failures.push_back(theme.Id + " " + event + ": no sound");
                // Without a file name there is nothing for the checks below to look at.
                continue;
            }
            const std::string& file = sound->second.File;
            // rfind from position 0 can match only at the start, so this is a prefix test:
            // "sounds/click.wav" gives 0, "ui/sounds/click.wav" gives npos.
            if (!IsPlainRelativePath(file) || file.rfind("sounds/", 0) != 0)
            {
                failures.push_back(theme.Id + " " + event + ": " + file + " is not a path under sounds/");
            }
            else if (!fs::is_regular_file(ResourcesDir() / file))
            {
                // Reached only for a path of the right shape, which is then looked up under the
                // resources folder. A directory of that name counts as missing too.
                failures.push_back(theme.Id + " " + event + ": " + file + " is missing");
            }
        }
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

} // namespace
} // namespace zq::shipped
