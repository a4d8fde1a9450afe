// Tests of theme blocks as read: headers, namespaces, overrides and the statements inside.
#include "Theme/ZQThemeTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zq::test
{
namespace
{

// Cuts a test path at its slashes. Dots are left alone, so "Styles/row.label/hover/color" gives
// four parts and the selector row.label stays whole.
std::vector<std::string> Split(const std::string& path)
{
    std::vector<std::string> parts;
    std::stringstream in(path);
    std::string part;
    while (std::getline(in, part, '/'))
    {
        parts.push_back(part);
    }
    return parts;
}

std::string SpanText(const ThemeSpanMap& map, const std::string& key)
{
    const auto found = map.find(key);
    if (found == map.end())
    {
        return "<none>";
    }
    return TokensToText(found->second) + " @" + found->second.where.LineColumnText();
}

// A style entry: "sel/prop" or "sel/state/prop".
std::string StyleText(const StyleDeclMap& styles, const std::vector<std::string>& parts, std::size_t at)
{
    // The index at points to the selector: 1 for a path under Styles, 3 for one inside a variant,
    // where the variant name and "Styles" come first.
    const auto style = styles.find(parts[at]);
    if (style == styles.end())
    {
        return "<none>";
    }
    // A property and a state can both follow the selector, and the length of the path tells them
    // apart. With at = 1, "Styles/row/bg" has 3 parts and reads a property, while
    // "Styles/row/hover/bg" has 4 and goes on to the state.
    if (parts.size() == at + 2)
    {
        return SpanText(style->second.Properties, parts[at + 1]);
    }
    const auto state = style->second.States.find(parts[at + 1]);
    return state == style->second.States.end() ? "<none>" : SpanText(state->second, parts[at + 2]);
}

// The raw value stored under a path such as "Palette/accent", "Styles/row/hover/bg" or
// "Variants/high_contrast/Palette/bg", as its text and location.
std::string Entry(const ThemeDecl& decl, const std::string& path)
{
    // The first part picks the map and the rest are keys into it. The parts are indexed without a
    // length check, so a path has to be written out in full.
    const std::vector<std::string> parts = Split(path);
    const std::string& map = parts[0];
    if (map == "Styles")
    {
        return StyleText(decl.Styles, parts, 1);
    }
    if (map == "Variants")
    {
        const auto variant = decl.Variants.find(parts[1]);
        if (variant == decl.Variants.end())
        {
            return "<none>";
        }
        // Any third part other than Palette is read as styles, starting from the selector at index
        // 3.
        return parts[2] == "Palette" ? SpanText(variant->second.Palette, parts[3])
                                     : StyleText(variant->second.Styles, parts, 3);
    }
    // These maps are flat, from a name to a span, so they share one lookup; the nested style and
    // variant maps were handled above.
    const ThemeSpanMap* spans = map == "Palette"        ? &decl.Palette
                                : map == "Fonts"        ? &decl.Fonts
                                : map == "Tokens"       ? &decl.Tokens
                                : map == "Motion"       ? &decl.Motion
                                : map == "Sounds"       ? &decl.Sounds
                                : map == "Backdrop"     ? &decl.Backdrop
                                : map == "LayoutParams" ? &decl.LayoutParams
                                                        : nullptr;
    return spans == nullptr ? "<bad path>" : SpanText(*spans, parts[1]);
}

// A header that cannot be read gives one error and leaves no trace of its theme, not even an empty
// declaration under the id it named.
TEST(ThemeHeaders, HeadersThatAreRefusedFileNothing)
{
    struct Case
    {
        const char* text;
        const char* line;
    };
    // Errors about an absent id or block point at column 1, where the statement starts. An
    // unexpected part is reported where it stands, so in the row with a label after extends, the
    // string at column 25 is refused: the label belongs before extends.
    const Case cases[] = {
        {"theme { }", "t.zqset:1:1: error ZQ602: theme needs an id (theme my_style \"My Style\" { \u2026 })"},
        {"theme \"Noir\" { }", "t.zqset:1:1: error ZQ602: theme needs an id (theme my_style \"My Style\" { \u2026 })"},
        {"override theme { }",
         "t.zqset:1:1: error ZQ602: override theme needs the id of a theme (override theme vanguard { \u2026 })"},
        {"theme noir extends { }",
         "t.zqset:1:12: error ZQ602: extends needs the id of a theme (theme my_style extends vanguard { \u2026 })"},
        {"theme noir \"Noir\" 5 { }",
         "t.zqset:1:19: error ZQ602: unexpected number 5 in the theme header "
         "(theme <id> [\"Label\"] [extends <id>] { \u2026 })"},
        {"theme noir extends base \"Noir\" { }",
         "t.zqset:1:25: error ZQ602: unexpected string \"Noir\" in the theme header "
         "(theme <id> [\"Label\"] [extends <id>] { \u2026 })"},
        {"theme noir", "t.zqset:1:1: error ZQ602: theme 'noir' needs a block (theme noir { \u2026 })"},
        {"override theme noir", "t.zqset:1:1: error ZQ602: theme 'noir' needs a block (theme noir { \u2026 })"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto collected = CollectThemes(c.text);
        EXPECT_EQ(collected->Lines(), std::vector<std::string>{c.line});
        // The declarations and their order are kept separately, so both are checked; an id left in
        // one alone would make them disagree.
        EXPECT_TRUE(collected->statements->Declarations.empty());
        EXPECT_TRUE(collected->statements->Order.empty());
    }
}

// Reads one full header and checks each field it fills. The menu override between the namespace
// lines belongs to another kind of statement and is passed over without a diagnostic.
TEST(ThemeHeaders, HeaderFillsIdLabelExtendsAndPlace)
{
    const auto collected = CollectThemes({{"themes/noir.zqset", "namespace \"Early\"\n"
                                                                "theme noir \"Noir\" extends base { }\n"
                                                                "override menu main { }\n"
                                                                "namespace \"Game.Looks\"\n"}});
    EXPECT_TRUE(collected->Lines().empty());
    // The declaration is looked up by its id, and the assertion below keeps the later dereferences
    // from running on a null pointer.
    const ThemeDecl* noir = collected->Find("noir");
    ASSERT_NE(noir, nullptr);
    EXPECT_EQ(noir->Id, "noir");
    // The last namespace line holds for every theme of the document, also one above it.
    EXPECT_EQ(noir->TextNamespace, "Game.Looks");
    ASSERT_TRUE(noir->Label.has_value());
    EXPECT_EQ(noir->Label->ns, "Game.Looks");
    // The text key is "theme." followed by the id, not the label, so changing the wording of a
    // label leaves its key alone.
    EXPECT_EQ(noir->Label->key, "theme.noir");
    EXPECT_EQ(noir->Label->source, "Noir");
    ASSERT_TRUE(noir->Extends.has_value());
    EXPECT_EQ(noir->Extends->Name, "base");
    // The location is that of the parent's name at column 27, not of the word extends at column
    // 19, so a message about the parent can point right at it.
    EXPECT_EQ(noir->Extends->Location.LineColumnText(), "2:27");
    EXPECT_EQ(noir->Directory, "themes");
    EXPECT_EQ(noir->DeclaredAt.LineColumnText(), "2:1");
    EXPECT_TRUE(noir->Declared);
    // No layout line leaves the name empty at this stage; the default kind, tabs, appears once the
    // theme is compiled.
    EXPECT_TRUE(noir->Layout.Name.empty());
    EXPECT_TRUE(noir->Palette.empty());
    EXPECT_EQ(collected->statements->Order, std::vector<std::string>{"noir"});
}

// A namespace belongs to its own document: the line in a.zqset does not carry over to b.zqset,
// although that is read right after it.
TEST(ThemeHeaders, DocumentWithoutNamespaceUsesTheCompileDefault)
{
    const auto collected = CollectThemes({{"a.zqset", "namespace \"A\"\ntheme a { }"}, {"b.zqset", "theme b { }"}});
    EXPECT_EQ(collected->Find("a")->TextNamespace, "A");
    EXPECT_EQ(collected->Find("b")->TextNamespace, "TavroSettings");
    EXPECT_FALSE(collected->Find("b")->Label.has_value());
}

// Three documents speak about noir: an override read before the theme exists, the theme itself,
// and a second theme header. They must end up as one declaration, with the place, folder and
// namespace of the first real theme header.
TEST(ThemeHeaders, OverrideBeforeThemeMergesIntoOneDeclaration)
{
    const auto collected = CollectThemes({
        {"mods/early.zqset", "override theme noir \"Early\" { palette { accent #FF0000; only_override #111 } }"},
        {"base/noir.zqset", "namespace \"Base\"\ntheme noir \"Noir\" { palette { accent #00FF00; bg #000 } }"},
        {"late.zqset", "override theme ghost { }\ntheme noir { palette { bg #222 } }"},
    });
    EXPECT_TRUE(collected->Lines().empty());
    // Ids are listed in the order they are first mentioned, and an override counts as a mention.
    // The later headers for noir add no second entry.
    EXPECT_EQ(collected->statements->Order, (std::vector<std::string>{"noir", "ghost"}));
    const ThemeDecl& noir = *collected->Find("noir");
    EXPECT_TRUE(noir.Declared);
    // The first `theme` header places the entry; a later one only adds to it.
    EXPECT_EQ(noir.DeclaredAt.FileName(), "base/noir.zqset");
    EXPECT_EQ(noir.DeclaredAt.LineColumnText(), "2:1");
    EXPECT_EQ(noir.Directory, "base");
    EXPECT_EQ(noir.TextNamespace, "Base");
    EXPECT_EQ(noir.Label->source, "Noir");
    // Entries follow the reading order, whatever the header says: the override wrote accent as
    // #FF0000 first, so the theme read after it replaces it. The override's only_override has no
    // rival and stays, and bg takes #222 from the last document.
    EXPECT_EQ(Entry(noir, "Palette/accent"), "#00FF00 @2:31");
    EXPECT_EQ(Entry(noir, "Palette/only_override"), "#111 @1:57");
    EXPECT_EQ(Entry(noir, "Palette/bg"), "#222 @2:24");
    const ThemeDecl& ghost = *collected->Find("ghost");
    // An override without a theme is still filed, but not marked as declared, and its place is
    // that of the override header.
    EXPECT_FALSE(ghost.Declared);
    EXPECT_EQ(ghost.DeclaredAt.FileName(), "late.zqset");
}

// Feeds one broken line at a time to a theme and compares the full list of reports. These come
// from reading alone, before any value is compiled.
TEST(ThemeStatementReaders, MalformedAndUnknownLinesAreReported)
{
    struct Case
    {
        const char* body;
        std::vector<std::string> lines;
    };
    const std::string any = "t.zqset:2:";
    // A statement of the wrong shape is an error at its first word, while an unknown name is
    // reported at the name itself. Severity depends on the name: an unknown layout kind is an
    // error, an unknown layout parameter a warning. A hint appears for a close spelling, so rials
    // suggests rail, whereas grid gets the list of layouts.
    const Case cases[] = {
        {"colour #fff", {any + "1: error ZQ601: 'colour' is not a theme statement"}},
        {"styles row { }", {any + "1: error ZQ601: 'styles' is not a theme statement (did you mean 'style'?)"}},
        {"\"x\" 1",
         {any + "1: error ZQ601: expected a theme statement, found string \"x\" "
                "(layout, palette, font, token, motion, sound, backdrop, style or variant)"}},
        {"token radius_md", {any + "1: error ZQ602: token takes a name and a value (token radius_md 8)"}},
        {"token 4 8", {any + "1: error ZQ602: token takes a name and a value (token radius_md 8)"}},
        {"layout grid", {any + "8: error ZQ606: 'grid' is not a layout (rail, tabs, cinema or frame)"}},
        {"layout rials", {any + "8: error ZQ606: 'rials' is not a layout (did you mean 'rail'?)"}},
        {"layout 3", {any + "8: error ZQ606: 'number 3' is not a layout (rail, tabs, cinema or frame)"}},
        {"layout tabs cinema",
         {any + "13: error ZQ602: unexpected 'cinema' after the layout (layout rail { rail_width 300 })"}},
        {"layout cinema { rail_width 300 }",
         {any + "17: warning ZQ610: 'rail_width' is not a parameter of the 'cinema' layout "
                "(did you mean 'detail_width'?)"}},
        {"layout cinema { list_wdth 300 }",
         {any + "17: warning ZQ610: 'list_wdth' is not a parameter of the 'cinema' layout "
                "(did you mean 'list_width'?)"}},
        {"layout { colums 3 }", {any + "10: warning ZQ610: 'colums' is not a parameter of any layout"}},
        {"layout { margin }", {any + "10: error ZQ602: a layout parameter is a name and a length (margin 48)"}},
        {"layout { margin { } }", {any + "10: error ZQ602: a layout parameter is a name and a length (margin 48)"}},
        {"motion { hovered 120ms out_cubic }",
         {any + "10: warning ZQ610: 'hovered' is not a motion name (did you mean 'hover'?)"}},
        {"motion { hover }",
         {any + "10: error ZQ606: motion 'hover' needs a duration and an easing "
                "(hover 120ms out_cubic   or   hover spring 4 1)"}},
        {"motion 5 120ms", {any + "8: warning ZQ610: 'number 5' is not a motion name"}},
        {"sound confirm",
         {any + "1: error ZQ602: sound takes an event and a file (sound confirm \"sounds/confirm.wav\" volume 0.8)"}},
        {"sound click \"x.wav\"", {any + "7: warning ZQ610: 'click' is not a sound event (did you mean 'tick'?)"}},
        {"backdrop { blur }", {any + "12: error ZQ606: 'blur' needs a value"}},
        {"backdrop { shadow 4 }", {any + "12: warning ZQ604: 'shadow' is not a backdrop property"}},
        {"backdrop { glow5 #fff 4 0.5 0.5 }",
         {any + "12: warning ZQ604: 'glow5' is not a backdrop property (did you mean 'glow'?)"}},
        {"backdrop { blur 2 { } }", {any + "12: error ZQ602: a backdrop property is a name and a value (blur 24)"}},
        {"palette accent", {any + "1: error ZQ602: palette takes a block of colors (palette { accent #FFB000 })"}},
        {"palette 1 #fff", {any + "1: error ZQ602: palette takes a block of colors (palette { accent #FFB000 })"}},
        {"palette { accent }", {any + "11: error ZQ602: a palette entry is a name and a color (accent #FFB000)"}},
        {"palette { none #000 }", {any + "11: error ZQ602: 'none' is reserved and cannot name a color (accent #FFB000)"}},
        {"palette gradient #000", {any + "9: error ZQ602: 'gradient' is reserved and cannot name a color (accent #FFB000)"}},
        {"palette { \"accent\" #FFB000 }",
         {any + "11: error ZQ602: a palette name is a word, found string \"accent\" (accent #FFB000)"}},
        {"font body fonts", {any + "1: error ZQ602: font takes a role and a file (font body \"fonts/Inter_Regular.ttf\")"}},
        {"font body \"a\" \"b\"",
         {any + "1: error ZQ602: font takes a role and a file (font body \"fonts/Inter_Regular.ttf\")"}},
        {"font heading \"x.ttf\"", {any + "6: warning ZQ610: 'heading' is not a font role"}},
        {"font bodi \"x.ttf\"", {any + "6: warning ZQ610: 'bodi' is not a font role (did you mean 'body'?)"}},
        {"variant dark { palette { bg #000 } }", {any + "9: warning ZQ610: 'dark' is not a variant the menu uses"}},
        {"variant high_contrast",
         {any + "1: error ZQ602: variant takes a name and a block (variant high_contrast { palette { \u2026 } })"}},
        {"variant a b { }",
         {any + "1: error ZQ602: variant takes a name and a block (variant high_contrast { palette { \u2026 } })"}},
        {"variant high_contrast { token x 1 }",
         {any + "25: error ZQ601: a variant holds palette and style blocks only, found 'token'"}},
        {"variant high_contrast { styles row { } }",
         {any + "25: error ZQ601: a variant holds palette and style blocks only, found 'styles' "
                "(did you mean 'style'?)"}},
        {"variant high_contrast { style rows { } }",
         {any + "31: warning ZQ603: 'rows' is not a selector (did you mean 'row'?)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        const auto collected = CollectThemes(ThemeText(c.body));
        // Comparing the whole list also shows that one mistake does not set off further reports
        // from the rest of its line or block.
        EXPECT_EQ(collected->Lines(), c.lines);
        ASSERT_NE(collected->Find("t"), nullptr); // a bad line never drops its theme
    }
}

// The same approach for style blocks, where a name is checked in layers: the selector first, then
// the state, then the properties that this selector allows.
TEST(ThemeStatementReaders, MalformedAndUnknownStyleLinesAreReported)
{
    struct Case
    {
        const char* body;
        std::vector<std::string> lines;
    };
    const std::string at = "t.zqset:2:";
    // Properties are judged per selector, so bg is refused for title although row takes it. States
    // go one level deep, whether the outer one is written as row:hover or as a nested hover block,
    // and the two spellings get different messages.
    const Case cases[] = {
        {"style rows { bg accent }", {at + "7: warning ZQ603: 'rows' is not a selector (did you mean 'row'?)"}},
        {"style row:hovered { bg accent }",
         {at + "7: warning ZQ605: 'hovered' is not a state (did you mean 'hover'?)"}},
        {"style toast:warnng { bg accent }",
         {at + "7: warning ZQ605: 'warnng' is not a state (did you mean 'warning'?)"}},
        {"style row:hover { pressed { bg accent } }",
         {at + "19: warning ZQ605: a state block cannot be nested in 'style row:hover' "
               "(write style row:hover { \u2026 })"}},
        {"style row { hover { pressed { bg accent } } }",
         {at + "21: warning ZQ605: states do not nest: 'pressed' inside 'hover' "
               "(list the properties of each state in its own block)"}},
        {"style row { hover 1 { bg accent } }", {at + "19: error ZQ602: a state block takes no argument (hover { \u2026 })"}},
        {"style row { wobble { bg accent } }", {at + "13: warning ZQ605: 'wobble' is not a state"}},
        {"style row { focuss { bg accent } }",
         {at + "13: warning ZQ605: 'focuss' is not a state (did you mean 'focus'?)"}},
        {"style row row.label { bg accent }",
         {at + "11: error ZQ602: unexpected 'row.label' in the selector (style row, row.label { \u2026 })"}},
        {"style row: { bg accent }", {at + "1: error ZQ602: expected a state after ':' (style row:focus { \u2026 })"}},
        {"style 5 { }", {at + "7: error ZQ602: expected a selector, found number 5 (style row:focus { \u2026 })"}},
        {"style row, , tab { }", {at + "12: error ZQ602: expected a selector, found ',' (style row:focus { \u2026 })"}},
        {"style { bg accent }", {at + "1: error ZQ602: style needs a selector (style row { bg #000000 })"}},
        {"style row", {at + "1: error ZQ602: style needs a block of properties (style row { bg #000000 })"}},
        {"style title { bg accent }", {at + "15: warning ZQ604: 'bg' is not a property of 'title'"}},
        {"style row { bgg accent }", {at + "13: warning ZQ604: 'bgg' is not a property of 'row' (did you mean 'bg'?)"}},
        {"style row { bg }", {at + "13: error ZQ606: 'bg' needs a value"}},
        {"style row { 5 }", {at + "13: error ZQ602: expected a property, found number 5"}},
        // Each selector of a list reads the block; a problem of the block is still reported once.
        {"style row, tab { bgg accent }",
         {at + "18: warning ZQ604: 'bgg' is not a property of 'row' (did you mean 'bg'?)",
          at + "18: warning ZQ604: 'bgg' is not a property of 'tab' (did you mean 'bg'?)"}},
        {"style row, tab { bg }", {at + "18: error ZQ606: 'bg' needs a value"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        const auto collected = CollectThemes(ThemeText(c.body));
        // The reports are compared here; what is kept from such lines is checked through the
        // stored entries in the next test.
        EXPECT_EQ(collected->Lines(), c.lines);
    }
}

// Reading stores tokens without judging them, so "accent accent" is kept for bg as it stands.
// Whether a value suits its property is decided later, when the theme is compiled.
TEST(ThemeStatementReaders, EntriesKeepTheirRawTokensAndPlace)
{
    struct Case
    {
        const char* body;
        std::vector<std::pair<std::string, std::string>> entries; // path, text @ place
    };
    // The place belongs to the entry, not its value. A palette or motion entry points at its name,
    // also in the one-line form (2:9 and 2:8), while one-line token, sound and font statements
    // point at their first word, 2:1. A name written twice keeps its last value and place, and
    // None is accepted because the reserved word none is case-sensitive.
    const Case cases[] = {
        {"palette accent #FFB000", {{"Palette/accent", "#FFB000 @2:9"}}},
        {"palette {\naccent #FFB000\n}", {{"Palette/accent", "#FFB000 @3:1"}}},
        {"palette { accent #000; accent #fff; None #123 }",
         {{"Palette/accent", "#fff @2:24"}, {"Palette/None", "#123 @2:37"}}},
        {"token radius_md 8", {{"Tokens/radius_md", "8 @2:1"}}},
        {"token soft alpha(accent, 0.5)", {{"Tokens/soft", "alpha(accent, 0.5) @2:1"}}},
        {"motion hover 120ms out_cubic", {{"Motion/hover", "120ms out_cubic @2:8"}}},
        {"motion {\nhover 120ms out_cubic\nscreen_open 300ms\n}",
         {{"Motion/hover", "120ms out_cubic @3:1"}, {"Motion/screen_open", "300ms @4:1"}}},
        {"motion", {{"Motion/hover", "<none>"}}},
        {"sound confirm \"sounds/confirm.wav\" volume 0.8",
         {{"Sounds/confirm", "\"sounds/confirm.wav\" volume 0.8 @2:1"}}},
        {"font body \"fonts/Inter_Regular.ttf\"", {{"Fonts/body", "\"fonts/Inter_Regular.ttf\" @2:1"}}},
        {"backdrop { blur 24; dim #00000080; glow3 #fff 4 0.5 0.5 }",
         {{"Backdrop/blur", "24 @2:12"}, {"Backdrop/dim", "#00000080 @2:21"}, {"Backdrop/glow3", "#fff 4 0.5 0.5 @2:36"}}},
        {"layout cinema { list_x 120; detail_height 400 }",
         {{"LayoutParams/list_x", "120 @2:17"}, {"LayoutParams/detail_height", "400 @2:29"}}},
        {"layout { rail_width 300; tab_height 40 }",
         {{"LayoutParams/rail_width", "300 @2:10"}, {"LayoutParams/tab_height", "40 @2:26"}}},
        // A second word is an error, but the block is still read against the first kind's list.
        {"layout tabs cinema { tab_height 40; list_x 1 }",
         {{"LayoutParams/tab_height", "40 @2:22"}, {"LayoutParams/list_x", "<none>"}}},
        {"style row:hover, row.label:hover { color accent }",
         {{"Styles/row/hover/color", "<none>"}, {"Styles/row.label/hover/color", "accent @2:36"}}},
        {"style row:hover, row.label:hover { bg accent }",
         {{"Styles/row/hover/bg", "accent @2:36"}, {"Styles/row.label/hover/bg", "<none>"}}},
        {"style row { hover { bg accent }\nfocus { bg #fff } }",
         {{"Styles/row/hover/bg", "accent @2:21"}, {"Styles/row/focus/bg", "#fff @3:9"}}},
        {"style row { hover { pressed { bg #000 }\nbg accent } }",
         {{"Styles/row/hover/bg", "accent @3:1"}, {"Styles/row/pressed/bg", "<none>"}}},
        {"style row, { bg accent }", {{"Styles/row/bg", "accent @2:14"}}},
        {"style row { bg accent accent }", {{"Styles/row/bg", "accent accent @2:13"}}},
        {"style tab { bg accent; size 14 }", {{"Styles/tab/bg", "accent @2:13"}, {"Styles/tab/size", "14 @2:24"}}},
        {"style toast:warning { bg #fa0 }", {{"Styles/toast/warning/bg", "#fa0 @2:23"}}},
        {"style slider { radius 4 }", {{"Styles/slider/radius", "4 @2:16"}}},
        {"variant high_contrast { palette { a #000 } }\nvariant high_contrast { palette { a #fff; b #111 } }",
         {{"Variants/high_contrast/Palette/a", "#fff @3:35"}, {"Variants/high_contrast/Palette/b", "#111 @3:43"}}},
        {"variant high_contrast { style row:focus { bg accent } }",
         {{"Variants/high_contrast/Styles/row/focus/bg", "accent @2:43"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        const auto collected = CollectThemes(ThemeText(c.body));
        const ThemeDecl* decl = collected->Find("t");
        ASSERT_NE(decl, nullptr);
        // A row lists just the entries it cares about, and diagnostics are not compared, so rows
        // with a partly bad line can show what survives of it.
        for (const auto& [path, text] : c.entries)
        {
            // The path is added to the failure text because one row may check several entries.
            EXPECT_EQ(Entry(*decl, path), text) << path;
        }
    }
}

// Four statements in a row show what each leaves behind: a kind, a parameter without a kind, an
// empty style and a refused layout.
TEST(ThemeStatementReaders, LayoutKindAndEmptyStyleEntries)
{
    const auto collected = CollectThemes(ThemeText("layout cinema\nlayout { margin 4 }\nstyle row { }\nlayout grid { margin 9 }"));
    const ThemeDecl& decl = *collected->Find("t");
    // A layout line without a kind keeps the chosen kind; an unknown kind drops its whole line.
    EXPECT_EQ(decl.Layout.Name, "cinema");
    EXPECT_EQ(decl.Layout.Location.LineColumnText(), "2:8");
    EXPECT_EQ(Entry(decl, "LayoutParams/margin"), "4 @3:10");
    // An empty block still creates the entry for its selector. The assertion comes first because
    // at() below throws if the key is absent.
    ASSERT_EQ(decl.Styles.count("row"), 1u);
    EXPECT_TRUE(decl.Styles.at("row").Properties.empty());
}

// Calls MergeFrom directly on parsed declarations. The themes a and b overlap in part, so that
// replaced, added and untouched entries all occur, while c is empty and must change nothing.
TEST(ThemeDeclMerge, LaterEntriesReplaceOrAddAndNothingIsRemoved)
{
    const auto collected = CollectThemes({{"a.zqset", "theme a \"A\" extends x { layout rail\n"
                                                      "palette { accent #111; bg #222 }\n"
                                                      "style row { bg #000; hover { bg #010 } } }\n"
                                                      "theme b \"B\" extends y { layout frame\n"
                                                      "palette { accent #333 }\n"
                                                      "style row { pad 4; hover { opacity 0.5 } focus { bg #020 } }\n"
                                                      "variant high_contrast { palette { accent #fff } } }\n"
                                                      "theme c { }"}});
    const ThemeDecl& a = *collected->Find("a");
    const ThemeDecl& b = *collected->Find("b");
    const ThemeDecl& c = *collected->Find("c");

    // MergeFrom changes the object it is called on, so each of the three merges starts from a
    // fresh copy of a.
    ThemeDecl merged = a;
    merged.MergeFrom(b, false);
    EXPECT_EQ(merged.Label->source, "A"); // only an override hands its label over
    // The parent and the layout are taken from b even though this is not an override; the label is
    // the exception.
    EXPECT_EQ(merged.Extends->Name, "y");
    EXPECT_EQ(merged.Layout.Name, "frame");
    // Merging goes entry by entry, not map by map: b replaces accent and brings its own place
    // along, while bg, which b does not mention, keeps the value and place from a.
    EXPECT_EQ(Entry(merged, "Palette/accent"), "#333 @5:11");
    EXPECT_EQ(Entry(merged, "Palette/bg"), "#222 @2:24");
    EXPECT_EQ(Entry(merged, "Styles/row/bg"), "#000 @3:13");
    EXPECT_EQ(Entry(merged, "Styles/row/pad"), "4 @6:13");
    EXPECT_EQ(Entry(merged, "Styles/row/hover/bg"), "#010 @3:30");
    // States are merged property by property as well. The hover block of a keeps its bg and gains
    // opacity from b, and focus, which a lacks, is added whole.
    EXPECT_EQ(Entry(merged, "Styles/row/hover/opacity"), "0.5 @6:28");
    EXPECT_EQ(Entry(merged, "Styles/row/focus/bg"), "#020 @6:50");
    EXPECT_EQ(Entry(merged, "Variants/high_contrast/Palette/accent"), "#fff @7:35");

    // The same two themes merged as an override, where the label does change hands.
    ThemeDecl overridden = a;
    overridden.MergeFrom(b, true);
    EXPECT_EQ(overridden.Label->source, "B");

    ThemeDecl kept = a;
    kept.MergeFrom(c, true); // no label, extends or layout: a's stay
    EXPECT_EQ(kept.Label->source, "A");
    EXPECT_EQ(kept.Extends->Name, "x");
    EXPECT_EQ(kept.Layout.Name, "rail");
}

// The folder is cut from the document name as plain text, with both slash and backslash taken as
// separators.
TEST(ThemeDeclMerge, DocumentFolderIsTheTextBeforeTheLastSeparator)
{
    // In "a/b\\c.zqset" the backslash comes last, so the folder is a/b, and the earlier separators
    // are kept as written. A name without a separator, an empty name and a file directly under the
    // root slash all give an empty folder.
    const std::pair<const char*, const char*> cases[] = {
        {"themes/noir.zqset", "themes"}, {"noir.zqset", ""},      {"C:\\x\\y.zqset", "C:\\x"},
        {"a/b\\c.zqset", "a/b"},         {"", ""},                {"/noir.zqset", ""},
    };
    for (const auto& [name, folder] : cases)
    {
        SCOPED_TRACE(name);
        // The name is the one field set here, which shows that the folder does not depend on the
        // document's content.
        Document document;
        document.name = name;
        EXPECT_EQ(DocumentFolder(document), folder);
    }
}

} // namespace
} // namespace zq::test
