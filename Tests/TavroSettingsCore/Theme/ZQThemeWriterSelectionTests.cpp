// Tests of the theme writer's selection lines.
#include "Theme/ZQThemeWriterTestSupport.h"

namespace zq::test
{
namespace
{

using namespace zq::ThemeWriter;

// All three words are needed here, because a selection line that names a colour the theme lacks is
// dropped.
const std::string kPalette = "palette { accent #FF8800; ink #FFFFFF; on_accent #000000 }\n";

// Runs the writer on a fresh StyleEdits in which only the selection look and the corners are set,
// so each result depends on the theme body and these two numbers.
std::string SelectionLines(const std::string& themeBody, std::uint8_t look, std::uint8_t corners = 0)
{
    StyleEdits edits;
    edits.Selection = look;
    edits.Corners = corners;
    std::string text;
    WriteSelectionLines(text, WriterTheme(themeBody), edits);
    return text;
}

// Looks 1 to 5 are outline, fill, bar, brackets and underline. Look 0 keeps the theme's selection,
// and an unknown number such as 6 also writes nothing instead of falling back to some look.
TEST(ThemeWriterSelection, EachLookRestylesTheFocusedParts)
{
    struct Case
    {
        std::uint8_t look;
        std::string expected;
    };
    // Every look states its bg and border even when they are none, so that values from the theme's
    // own focus style do not show through. Fill puts text on the accent itself and therefore
    // colours it on_accent; the other looks use ink for labels and accent for values. The main
    // menu item repeats the bg and border of the focus style.
    const Case cases[] = {
        {0, ""},
        {1, Block({"style focus { kind outline; bg alpha(accent, 0.12); border 3 accent; width 3; color accent }",
                   "style row.label:focus { color ink }", "style row.value:focus { color accent }",
                   "style choice:focus { chevron_color accent; dot_on accent }",
                   "style mainmenu.item:focus { bg alpha(accent, 0.12); border 3 accent; color ink }"})},
        {2, Block({"style focus { kind fill; bg accent; border 0 none; width 3; color on_accent }",
                   "style row.label:focus { color on_accent }", "style row.value:focus { color on_accent }",
                   "style choice:focus { chevron_color on_accent; dot_on on_accent }",
                   "style mainmenu.item:focus { bg accent; border 0 none; color on_accent }"})},
        {3, Block({"style focus { kind bar; width 4; color accent; bg gradient(right, alpha(accent, 0.16), "
                   "alpha(accent, 0)); border 0 none }",
                   "style row.label:focus { color ink }", "style row.value:focus { color accent }",
                   "style choice:focus { chevron_color accent; dot_on accent }",
                   "style mainmenu.item:focus { bg gradient(right, alpha(accent, 0.16), alpha(accent, 0)); border 0 "
                   "none; color ink }"})},
        {4, Block({"style focus { kind brackets; width 3; length 14; color accent; bg alpha(accent, 0.1); border 0 none }",
                   "style row.label:focus { color ink }", "style row.value:focus { color accent }",
                   "style choice:focus { chevron_color accent; dot_on accent }",
                   "style mainmenu.item:focus { bg alpha(accent, 0.1); border 0 none; color ink }"})},
        {5, Block({"style focus { kind underline; width 3; color accent; bg none; border 0 none }",
                   "style row.label:focus { color ink }", "style row.value:focus { color accent }",
                   "style choice:focus { chevron_color accent; dot_on accent }",
                   "style mainmenu.item:focus { bg none; border 0 none; color ink }"})},
        {6, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.look));
        EXPECT_EQ(SelectionLines(kPalette, c.look), c.expected);
    }
}

// The new look must not be mixed with ornaments of the old one. Here pause.item gets a focus line
// of its own, which the undecorated theme above does not, because its scale and shadow would
// otherwise carry over into the focused state.
TEST(ThemeWriterSelection, DecorationsOfTheThemeAreSwitchedOffAfterTheBorder)
{
    const std::string decorated = kPalette +
                                  "style focus { border_left 2 accent; glow 8 alpha(accent, 0.5); sweep accent }\n"
                                  "style pause.item { scale 1.05; shadow 0 4 8 #00000080 }\n";
    EXPECT_EQ(SelectionLines(decorated, 3),
              Block({"style focus { kind bar; width 4; color accent; bg gradient(right, alpha(accent, 0.16), "
                     "alpha(accent, 0)); border 0 none; border_left 0 none; glow 0 #00000000; sweep none }",
                     "style row.label:focus { color ink }", "style row.value:focus { color accent }",
                     "style choice:focus { chevron_color accent; dot_on accent }",
                     "style mainmenu.item:focus { bg gradient(right, alpha(accent, 0.16), alpha(accent, 0)); border 0 "
                     "none; color ink }",
                     "style pause.item:focus { bg gradient(right, alpha(accent, 0.16), alpha(accent, 0)); border 0 "
                     "none; shadow 0 0 0 #00000000; scale 1; color ink }"}));
}

// A reset is produced only for a decoration that would be drawn, so themes without ornaments gain
// no extra text.
TEST(ThemeWriterSelection, FocusResetsFindOnlyVisibleDecorations)
{
    struct Case
    {
        const char* themeBody;
        const char* selector;
        // Empty means the selector's own values are read. With focus, the base values count too,
        // but those in the focus block take precedence.
        const char* state;
        bool withSweep;
        // True when the corners are edited separately; the chamfer is then not reset here.
        bool cornersSet;
        std::vector<std::string> expected;
    };
    // A border side needs both a width and a colour, so 0 #FFFFFF and 2 none are skipped. A glow
    // needs a size and a visible colour. A shadow is judged by its colour alone: even 0 0 0
    // #000000 is reset, while a transparent one is not. Scale is ignored for the focus selector
    // with no state, but a base scale of 1.05 on a menu item is reset unless its focus block
    // already says 1. Values in a hover block do not count.
    const Case cases[] = {
        {"style focus { border_top 0 #FFFFFF; border_bottom 2 none; border_right 1 #FFFFFF }", "focus", "", true, false,
         {"border_right 0 none"}},
        {"style focus { shadow 0 4 12 #00000000; glow 0 #FFFFFF }", "focus", "", true, false, {}},
        {"style focus { shadow 0 0 0 #000000; glow 4 #00000000 }", "focus", "", true, false, {"shadow 0 0 0 #00000000"}},
        {"style focus { chamfer 6 }", "focus", "", true, false, {"chamfer 0"}},
        {"style focus { chamfer 6 }", "focus", "", true, true, {}},
        {"style focus { ends none; sweep none; sweep_width 0 }", "focus", "", true, false, {}},
        {"style focus { ends diamond; sweep_width 4; scale 1.2 }", "focus", "", true, false,
         {"sweep_width 0", "ends none"}},
        {"style mainmenu.item { scale 1.05 }", "mainmenu.item", "focus", false, false, {"scale 1"}},
        {"style mainmenu.item {\n scale 1.05\n focus { scale 1 }\n}", "mainmenu.item", "focus", false, false, {}},
        {"style mainmenu.item { focus { glow 6 #FFFFFF } }", "mainmenu.item", "focus", false, false,
         {"glow 0 #00000000"}},
        {"style mainmenu.item { hover { glow 6 #FFFFFF } }", "mainmenu.item", "focus", false, false, {}},
        {"", "mainmenu.item", "focus", false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.themeBody);
        EXPECT_EQ(FocusResets(WriterTheme(c.themeBody), c.selector, c.state, c.withSweep, c.cornersSet), c.expected);
    }
}

// A line is dropped whole, not trimmed. Without ink, the row label and main menu lines vanish
// although the menu line also sets a bg and a border from accent. In the fill look every line uses
// on_accent, so nothing remains without it.
TEST(ThemeWriterSelection, LinesThatNameAColourTheThemeLacksAreLeftOut)
{
    struct Case
    {
        const char* label;
        std::string themeBody;
        std::uint8_t look;
        std::string expected;
    };
    const Case cases[] = {
        {"no palette at all", "", 1, ""},
        {"accent without ink", "palette { accent #FF8800 }", 1,
         Block({"style focus { kind outline; bg alpha(accent, 0.12); border 3 accent; width 3; color accent }",
                "style row.value:focus { color accent }", "style choice:focus { chevron_color accent; dot_on accent }"})},
        {"fill without on_accent", "palette { accent #FF8800; ink #FFFFFF }", 2, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(SelectionLines(c.themeBody, c.look), c.expected);
    }
}

// The theme is empty, yet the fill look is written in full: the edited accent counts as present,
// and so does the on_accent that WritePaletteLines adds beside it. This look does not use ink, so
// no line is lost.
TEST(ThemeWriterSelection, AnEditedAccentBringsItsOnAccent)
{
    StyleEdits edits;
    edits.Selection = 2;
    edits.Palette["accent"] = Rgba(1, 0, 0);
    std::string text;
    WriteSelectionLines(text, WriterTheme(""), edits);
    EXPECT_EQ(text, Block({"style focus { kind fill; bg accent; border 0 none; width 3; color on_accent }",
                           "style row.label:focus { color on_accent }", "style row.value:focus { color on_accent }",
                           "style choice:focus { chevron_color on_accent; dot_on on_accent }",
                           "style mainmenu.item:focus { bg accent; border 0 none; color on_accent }"}));
}

} // namespace
} // namespace zq::test
