// Tests of the theme writer's corner and outline lines.
#include "Theme/ZQThemeWriterTestSupport.h"

namespace zq::test
{
namespace
{

using namespace zq::ThemeWriter;

// Checks, as exact text, the style lines that the writer's corner, outline and menu position
// functions add for a compiled theme. Each table-driven test turns a case's theme body into a
// theme, sets the fields under test in a fresh StyleEdits, lets one writer function append to an
// empty string and compares the whole result. The order of selectors, the grouping of parts, the
// number format and the line order are therefore all part of what is checked. The strings here are
// the selector lists that the corner cases share.
const std::string kCornerParts =
    "style row, focus, button, button.primary, button.destructive, keycap, badge, mainmenu.item, toggle";
// These parts get their own line because they take a larger radius or chamfer than the small
// parts: a size of 8 is expected as 13 here.
const std::string kPanelParts = "style panel, detail, modal, toast, fps";

// One size feeds three results. Small parts take it as it is, panels take a scaled one, and the
// slider ignores it and uses half its track height, so a track of 5 gives 2.5. Both radius and
// chamfer are written each time, the unused one as 0, so that a value the theme had before cannot
// remain.
TEST(ThemeWriterCorners, ShapesAndSizesReachPartsPanelsAndTheSliderTrack)
{
    struct Case
    {
        const char* label;
        const char* themeBody;
        // 0 keeps the theme's corners, 1 is square, 2 is rounded and 3 is cut at the top left and
        // bottom right.
        std::uint8_t corners;
        float size;
        std::string expected;
    };
    // The expected panel sizes fit 1.6 times the limited part size, rounded to whole pixels: 8
    // gives 12.8 and so 13, 40 is first limited to 32 and gives 51.2 and so 51. State blocks get a
    // line only if they set a radius or chamfer themselves, which is why button's hover is absent,
    // and they follow the order of the part lists, not that of the theme text.
    const Case cases[] = {
        {"rounded 8", "style slider { track_height 6 }", 2, 8.0f,
         Block({kCornerParts + " { radius 8; chamfer 0 }", kPanelParts + " { radius 13; chamfer 0 }",
                "style slider { radius 3 }"})},
        {"square ignores the track height", "style slider { track_height 6 }", 1, 8.0f,
         Block({kCornerParts + " { radius 0; chamfer 0 }", kPanelParts + " { radius 0; chamfer 0 }",
                "style slider { radius 0 }"})},
        {"cut chamfers two corners", "style slider { track_height 5 }", 3, 10.0f,
         Block({kCornerParts + " { radius 0; chamfer 10 tl br }", kPanelParts + " { radius 0; chamfer 16 tl br }",
                "style slider { radius 2.5 }"})},
        {"sizes are limited to 32", "", 2, 40.0f,
         Block({kCornerParts + " { radius 32; chamfer 0 }", kPanelParts + " { radius 51; chamfer 0 }",
                "style slider { radius 0 }"})},
        {"a negative size is 0", "", 2, -3.0f,
         Block({kCornerParts + " { radius 0; chamfer 0 }", kPanelParts + " { radius 0; chamfer 0 }",
                "style slider { radius 0 }"})},
        {"sizes round to two decimals, panels to whole pixels", "", 2, 7.255f,
         Block({kCornerParts + " { radius 7.26; chamfer 0 }", kPanelParts + " { radius 12; chamfer 0 }",
                "style slider { radius 0 }"})},
        {"pause items join the parts when the theme styles them", "style pause.item { bg #000000 }", 2, 8.0f,
         Block({kCornerParts + ", pause.item { radius 8; chamfer 0 }", kPanelParts + " { radius 13; chamfer 0 }",
                "style slider { radius 0 }"})},
        {"state blocks with their own corners follow, panels with the panel size",
         "style button {\n focus { radius 4 }\n hover { bg #000000 }\n}\nstyle modal { hover { chamfer 2 } }\n"
         "style pause.item { pressed { radius 2 } }\nstyle row { radius 3 }",
         1, 8.0f,
         Block({kCornerParts + ", pause.item { radius 0; chamfer 0 }", kPanelParts + " { radius 0; chamfer 0 }",
                "style slider { radius 0 }", "style button:focus { radius 0; chamfer 0 }",
                "style pause.item:pressed { radius 0; chamfer 0 }", "style modal:hover { radius 0; chamfer 0 }"})},
        {"a track too tall for a short number is written out in full",
         "style slider { track_height 1000000000000000000000000000000 }", 2, 8.0f,
         Block({kCornerParts + " { radius 8; chamfer 0 }", kPanelParts + " { radius 13; chamfer 0 }",
                "style slider { radius 500000007523733109938344427520 }"})},
        {"no shape writes nothing", "style button { focus { radius 4 } }", 0, 12.0f, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        StyleEdits edits;
        edits.Corners = c.corners;
        edits.CornerSize = c.size;
        std::string text;
        WriteCornerLines(text, WriterTheme(c.themeBody), edits);
        EXPECT_EQ(text, c.expected);
    }
}

// The colour comes back as the theme spells it, so a token such as edge stays a name and later
// palette changes still reach it. A width may be a number, a pixel value or a token. A missing
// border, a border of none and a border set only in a state all fall back to line.
TEST(ThemeWriterOutlines, OutlineColorKeepsTheThemesColourAndDropsItsWidth)
{
    struct Case
    {
        const char* themeBody;
        const char* expected;
    };
    const Case cases[] = {
        {"", "line"},
        {"style panel { border 1 none }", "line"},
        {"style panel { hover { border 1 #FFFFFF } }", "line"},
        {"style panel { border 1 alpha(accent, 0.4) }", "alpha(accent, 0.4)"},
        {"style panel { border 1px #FF000080 }", "#FF000080"},
        {"token edge alpha(accent, 0.4)\nstyle panel { border 2 edge }", "edge"},
        {"token w 2\nstyle panel { border w mix(accent, #FFFFFF, 0.5) }", "mix(accent, #FFFFFF, 0.5)"},
        {"token w 2\nstyle panel { border w #FF0000 }", "#FF0000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.themeBody);
        const Theme theme = WriterTheme(std::string("palette { accent #FF8800; line #FFFFFF33 }\n") + c.themeBody);
        EXPECT_EQ(OutlineColor(theme, "panel"), c.expected);
    }
}

// Parts whose outline colour is line share one statement, and a part with another colour gets its
// own after it. Width 0 needs no colour, so all parts share one line again. A negative width keeps
// the theme, and 9 is limited to 4.
TEST(ThemeWriterOutlines, WidthsGroupPartsThatShareAColour)
{
    const char* palette = "palette { accent #FF8800; line #FFFFFF33 }\n";
    struct Case
    {
        const char* label;
        std::string themeBody;
        std::int32_t outline;
        std::string expected;
    };
    const Case cases[] = {
        {"keep", palette, -1, ""},
        {"no outline",
         std::string(palette) + "style panel { border 1 alpha(accent, 0.4) }", 0,
         Block({"style row, button, button.primary, button.destructive, keycap, badge, mainmenu.item, panel, modal, toast "
                "{ border 0 none }"})},
        {"the panel keeps its colour",
         std::string(palette) + "style panel { border 1 alpha(accent, 0.4) }", 2,
         Block({"style row, button, button.primary, button.destructive, keycap, badge, mainmenu.item, modal, toast "
                "{ border 2 line }",
                "style panel { border 2 alpha(accent, 0.4) }"})},
        {"widths above 4 are 4", std::string(palette) + "style keycap { border 1 accent }", 9,
         Block({"style row, button, button.primary, button.destructive, badge, mainmenu.item, panel, modal, toast "
                "{ border 4 line }",
                "style keycap { border 4 accent }"})},
        {"without a line colour only parts with a border of their own change",
         "palette { accent #FF8800 }\nstyle keycap { border 1 accent }\nstyle toast { border 2 #FFFFFF }", 1,
         Block({"style keycap { border 1 accent }", "style toast { border 1 #FFFFFF }"})},
        {"without a line colour and borders nothing changes", "", 3, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        StyleEdits edits;
        edits.Outline = c.outline;
        std::string text;
        WriteOutlineLines(text, WriterTheme(c.themeBody), edits);
        EXPECT_EQ(text, c.expected);
    }
}

// The theme has no line colour here, so without the palette edit nothing would be written. The
// statement names line and not its hex value.
TEST(ThemeWriterOutlines, AnEditedLineColourCountsAsTheThemes)
{
    StyleEdits edits;
    edits.Outline = 1;
    edits.Palette["line"] = Rgba(1, 1, 1);
    std::string text;
    WriteOutlineLines(text, WriterTheme(""), edits);
    EXPECT_EQ(text, Block({"style row, button, button.primary, button.destructive, keycap, badge, mainmenu.item, panel, "
                           "modal, toast { border 1 line }"}));
}

// Positions 1 to 9 run row by row from the top left, so 5 is the centre and 9 the bottom right.
// The main menu line is written for each valid position, the pause line only if the theme styles
// pause. A child gets a new align only if its own block sets one; an align inside a state does not
// count.
TEST(ThemeWriterMenuPosition, MenusMoveAndChildrenThatAlignFollow)
{
    struct Case
    {
        const char* label;
        const char* themeBody;
        std::uint8_t position;
        std::string expected;
    };
    const Case cases[] = {
        {"keep", "style pause { dim none }", 0, ""},
        {"out of range", "", 10, ""},
        {"bottom right with a pause style and an aligned pause title",
         "style pause { dim none }\nstyle pause.title { align left }\nstyle mainmenu.title { hover { align center } }", 9,
         Block({"style mainmenu { align right; valign bottom }", "style pause { align right; valign bottom }",
                "style pause.title { align right }"})},
        {"top left without a pause style", "style mainmenu.item { align center }\nstyle mainmenu.title { size 40 }", 1,
         Block({"style mainmenu { align left; valign top }", "style mainmenu.item { align left }"})},
        {"center", "", 5, Block({"style mainmenu { align center; valign center }"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        StyleEdits edits;
        edits.MenuPosition = c.position;
        std::string text;
        WriteMenuPositionLines(text, WriterTheme(c.themeBody), edits);
        EXPECT_EQ(text, c.expected);
    }
}

} // namespace
} // namespace zq::test
