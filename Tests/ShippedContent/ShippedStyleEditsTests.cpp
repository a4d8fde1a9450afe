// Tests of the style edits over the shipped themes: whatever a project sets, the theme text written
// for all twenty styles compiles without a diagnostic.
#include "ShippedContentSupport.h"

#include "ZQFonts.h"
#include "ZQThemeWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace zq::shipped
{
namespace
{

// The plugin's font folder as the runtime's catalogue lists it.
FontRegistry ShippedFontRegistry()
{
    std::vector<ScannedFontFile> files;
    for (const char* extension : {".otf", ".ttf"})
    {
        for (const fs::path& file : FilesOf(FontsDir(), extension))
        {
            std::vector<std::uint8_t> bytes;
            // The path is written relative, starting with fonts/, the same form the font lines
            // expected in the cases below have.
            ScannedFontFile scanned{"fonts/" + file.filename().string(), {}};
            // A file that cannot be read or yields no family name is left out without a failure
            // here.
            if (ReadBytes(file, bytes) && ReadFontFamilyName(bytes.data(), bytes.size(), scanned.info))
            {
                files.push_back(scanned);
            }
        }
    }
    return BuildFontRegistry(files);
}

// Counts the places where part starts in text. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
std::size_t CountOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

// Channels run from 0 to 1, and a colour is opaque unless an alpha is given.
ThemeColor Rgb(float r, float g, float b, float a = 1.0f)
{
    return ThemeColor{r, g, b, a};
}

TEST(ShippedStyleEdits, EveryEditOverTheShippedThemesCompilesCleanly)
{
    // One edit and what the theme text written for it must show. The table below fills the members
    // in this order, so a new member belongs at the end, with a default.
    struct Case
    {
        const char* label;
        // Receives freshly constructed edits, so a case sets just the fields it is about and the
        // others keep their defaults.
        std::function<void(StyleEdits&)> edit;
        // Looked up as a plain substring of the whole text, so one occurrence in any style is
        // enough.
        const char* written; // a line the text must hold
        std::size_t blocks = 20; // the styles that receive lines: a style's own sounds are no edit of it
    };
    // To cover a new style edit, add a row here; the loop below runs the same checks on each. Rows
    // that leave out the last value expect 20 blocks.
    const Case cases[] = {
        {"accent", [](StyleEdits& e) { e.Palette["accent"] = Rgb(1.0f, 0.533f, 0.0f); }, "palette accent_hi lighten(accent, 0.18)"},
        {"every palette name, one spelt differently",
         [](StyleEdits& e) {
             // The key is in capitals while the expected line says bg, so the name must be matched
             // without regard to case. The channels become bytes by rounding: 0.05 * 255 = 12.75
             // gives 0D and 0.06 * 255 = 15.3 gives 0F, hence #0D0D0F.
             e.Palette["BG"] = Rgb(0.05f, 0.05f, 0.06f);
             e.Palette["surface"] = Rgb(0.1f, 0.1f, 0.12f);
             e.Palette["text"] = Rgb(0.9f, 0.9f, 0.9f);
             // The one colour here with an alpha below 1, so a translucent value is written and
             // compiled as well.
             e.Palette["danger"] = Rgb(1.0f, 0.2f, 0.2f, 0.5f);
             e.Palette["on_accent"] = Rgb(0.0f, 0.0f, 0.0f);
             e.Palette["glow_tint"] = Rgb(0.2f, 0.9f, 0.6f);
         },
         "palette bg #0D0D0F"},
        {"title font with one weight", [](StyleEdits& e) { e.TitleFont = "Bebas Neue"; }, "font display \"fonts/BebasNeue-Regular.otf\""},
        {"title font with two weights", [](StyleEdits& e) { e.TitleFont = "Roboto Slab"; }, "font title \"fonts/RobotoSlab-Bold.otf\""},
        {"text font with three weights", [](StyleEdits& e) { e.TextFont = "inter"; }, "font bold \"fonts/Inter-SemiBold.otf\""},
        {"text font with two weights", [](StyleEdits& e) { e.TextFont = "Vollkorn"; }, "font body \"fonts/Vollkorn-Regular.ttf\""},
        {"monospaced title font writes no font", [](StyleEdits& e) { e.TitleFont = "JetBrains Mono"; e.Motion = 1; }, "motion hover"},
        {"square corners", [](StyleEdits& e) { e.Corners = 1; }, "radius 0"},
        {"rounded corners", [](StyleEdits& e) { e.Corners = 2; e.CornerSize = 14.0f; }, "radius"},
        {"cut corners", [](StyleEdits& e) { e.Corners = 3; e.CornerSize = 32.0f; }, "chamfer"},
        {"no outline", [](StyleEdits& e) { e.Outline = 0; }, "border"},
        {"thick outline", [](StyleEdits& e) { e.Outline = 4; }, "border"},
        {"outline selection", [](StyleEdits& e) { e.Selection = 1; }, "style focus"},
        {"fill selection", [](StyleEdits& e) { e.Selection = 2; }, "style focus"},
        {"bar selection", [](StyleEdits& e) { e.Selection = 3; }, "style focus"},
        {"bracket selection", [](StyleEdits& e) { e.Selection = 4; e.Corners = 3; }, "style focus"},
        {"underline selection", [](StyleEdits& e) { e.Selection = 5; }, "style focus"},
        {"no blur", [](StyleEdits& e) { e.Blur = 0.0f; }, "blur 0"},
        {"most blur", [](StyleEdits& e) { e.Blur = 48.0f; }, "blur 48"},
        {"light shade", [](StyleEdits& e) { e.Shade = 0.6f; }, "backdrop"},
        {"dark shade", [](StyleEdits& e) { e.Shade = 1.2f; }, "backdrop"},
        {"snappy motion", [](StyleEdits& e) { e.Motion = 1; }, "motion open"},
        {"smooth motion", [](StyleEdits& e) { e.Motion = 2; }, "motion close"},
        {"another style's sounds", [](StyleEdits& e) { e.Sounds = "pixel"; }, "sound hover \"sounds/chip/hover.wav\"", 19},
        {"no sounds", [](StyleEdits& e) { e.Sounds = "none"; }, "sound reset none"},
        {"menu top left", [](StyleEdits& e) { e.MenuPosition = 1; }, "style mainmenu"},
        {"menu centre", [](StyleEdits& e) { e.MenuPosition = 5; }, "style mainmenu"},
        {"menu bottom right", [](StyleEdits& e) { e.MenuPosition = 9; }, "style mainmenu"},
        {"every field at once",
         [](StyleEdits& e) {
             // Sets a field of each kind together, to show that the lines they produce also
             // compile side by side. All 20 blocks are expected despite the sound edit, since the
             // other fields change the style that already has those sounds.
             e.Palette["accent"] = Rgb(0.2f, 0.8f, 1.0f);
             e.TitleFont = "League Spartan";
             e.TextFont = "Quicksand";
             e.Corners = 3;
             e.CornerSize = 12.0f;
             e.Outline = 2;
             e.Selection = 4;
             e.Blur = 8.0f;
             e.Shade = 0.8f;
             e.Motion = 2;
             e.Sounds = "fathom";
             e.MenuPosition = 8;
         },
         "sound hover \"sounds/deep/hover.wav\""},
    };

    const ShippedThemes& shipped = CompileShippedThemes();
    // Stops the test at once, because results over themes that failed to compile would say nothing
    // about the edits.
    ASSERT_TRUE(shipped.passed);
    // Built once before the loop, as it reads the font files from disk.
    const FontRegistry fonts = ShippedFontRegistry();
    for (const Case& c : cases)
    {
        // Adds the label to each failure message of this round, which tells the cases apart.
        SCOPED_TRACE(c.label);
        StyleEdits edits;
        c.edit(edits);
        const std::string text = WriteThemeFromEdits(shipped.compilation.themes, edits, fonts);
        // The leading line break counts just the blocks that open at the start of a line, one for
        // each style that receives lines.
        EXPECT_EQ(CountOf(text, "\noverride theme "), c.blocks) << text;
        // The edits must go to the styles themselves and leave the base theme without a block.
        EXPECT_EQ(CountOf(text, "override theme base {"), 0u);
        EXPECT_NE(text.find(c.written), std::string::npos) << text;

        // A copy, because compiling works on the list it is handed: each case starts from the
        // shipped themes, not from the result of the case before.
        std::vector<Theme> themes = shipped.compilation.themes;
        Diagnostics diagnostics;
        EXPECT_TRUE(CompileThemeText(DocumentPointers(shipped.compilation.documents), "<Project Settings: style>",
                                     text, themes, diagnostics, ShippedOptions()));
        // Joined into one string so that a failure prints the messages themselves. A diagnostic
        // fails the case even when the compile call returned true.
        std::string lines;
        for (const Diagnostic& diagnostic : diagnostics)
        {
            lines += diagnostic.ToText() + "\n";
        }
        EXPECT_EQ(lines, "") << text;
        // Overrides change themes that exist, so the list must not grow or shrink.
        EXPECT_EQ(themes.size(), shipped.compilation.themes.size());
    }
}

} // namespace
} // namespace zq::shipped
