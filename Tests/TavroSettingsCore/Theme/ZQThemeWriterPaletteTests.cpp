// Tests of the theme writer's palette, font and motion lines.
#include "Theme/ZQThemeWriterTestSupport.h"

#include <map>

namespace zq::test
{
namespace
{

using namespace zq::ThemeWriter;

// Only the palette is set, so the other edits keep their defaults. The map is taken by value and
// moved into the result.
StyleEdits PaletteEdits(std::map<std::string, ThemeColor> palette)
{
    StyleEdits edits;
    edits.Palette = std::move(palette);
    return edits;
}

// An edited accent brings two more lines: accent_hi, derived from it by name, and on_accent,
// picked for contrast with the new colour. Both are skipped where the user edited them too,
// because a second line for the same key would compete with that edit.
TEST(ThemeWriterPalette, LinesFollowTheThemesSpellingAndAddTheAccentCompanions)
{
    const ThemeColor orange = Rgba(1.0f, 0x88 / 255.0f, 0.0f);
    struct Case
    {
        const char* label;
        const char* themeBody;
        // The map sorts its keys by character code, so the order in which a row lists them does
        // not matter: None comes before _x, since capitals sort before the underscore.
        std::map<std::string, ThemeColor> palette;
        std::string expected;
    };
    // Channels round to the nearest byte: 0.1 * 255 = 25.5 becomes 1A and 0.4 * 255 = 102 is 66.
    // An alpha of 0.999 gives 254.7, which rounds to 255, so the two alpha digits are dropped.
    // When Accent and accent are both edited and the theme spells it accent, only the blue edit is
    // written and the red one is discarded. A name may start with an underscore but not with a
    // digit, and may not hold a hyphen.
    const Case cases[] = {
        {"an accent alone gets accent_hi and the better of black and white", "",
         {{"accent", orange}},
         Block({"palette accent #FF8800", "palette accent_hi lighten(accent, 0.18)", "palette on_accent #000000"})},
        {"white wins on a dark accent", "",
         {{"accent", Rgba(0.1f, 0.1f, 0.4f)}},
         Block({"palette accent #1A1A66", "palette accent_hi lighten(accent, 0.18)", "palette on_accent #FFFFFF"})},
        {"edited companions are not written again", "",
         {{"accent", orange}, {"accent_hi", Rgba(1, 1, 1)}, {"on_accent", Rgba(0, 0, 1)}},
         Block({"palette accent #FF8800", "palette accent_hi #FFFFFF", "palette on_accent #0000FF"})},
        {"the theme's own on_accent is kept, made opaque, when it reads on the edited accent",
         "palette { on_accent #1A1A1A80 }",
         {{"accent", Rgba(1.0f, 0xB0 / 255.0f, 0.0f)}},
         Block({"palette accent #FFB000", "palette accent_hi lighten(accent, 0.18)", "palette on_accent #1A1A1A"})},
        {"a theme on_accent without contrast gives way to black or white", "palette { on_accent #FFEE00 }",
         {{"accent", Rgba(1.0f, 0xB0 / 255.0f, 0.0f)}},
         Block({"palette accent #FFB000", "palette accent_hi lighten(accent, 0.18)", "palette on_accent #000000"})},
        {"a key is written as the theme spells it", "palette { Ink #FFFFFF }",
         {{"ink", Rgba(0, 0, 0)}},
         Block({"palette Ink #000000"})},
        {"the exact spelling wins over a case-blind match", "palette { accent #FFFFFF }",
         {{"Accent", Rgba(1, 0, 0)}, {"accent", Rgba(0, 0, 1)}},
         Block({"palette accent #0000FF", "palette accent_hi lighten(accent, 0.18)", "palette on_accent #FFFFFF"})},
        {"reserved and malformed names are skipped", "",
         {{"mix", Rgba(1, 0, 0)}, {"2tone", Rgba(1, 0, 0)}, {"a-b", Rgba(1, 0, 0)}, {"_x", Rgba(1, 0, 0)}, {"None", Rgba(0, 1, 0)}},
         Block({"palette None #00FF00", "palette _x #FF0000"})},
        {"alpha below one keeps two more digits; 0.999 rounds to opaque", "",
         {{"half", Rgba(1, 1, 1, 0.5f)}, {"nearly", Rgba(1, 1, 1, 0.999f)}},
         Block({"palette half #FFFFFF80", "palette nearly #FFFFFF"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const Theme theme = WriterTheme(c.themeBody);
        std::string text;
        WritePaletteLines(text, theme, PaletteEdits(c.palette));
        EXPECT_EQ(text, c.expected);
    }
}

FontFamily Family(const char* name, std::vector<FontFace> faces, bool monospace = false)
{
    return FontFamily{name, std::move(faces), monospace, false};
}

// A title font supplies the display and title lines, a text font the body and bold lines. A family
// that does not suit a role writes nothing for it, so the theme's own fonts stay in place there.
TEST(ThemeWriterFonts, FacesAreChosenByWeightAndRole)
{
    FontRegistry fonts;
    fonts.push_back(Family("Inter", {{"Inter-Regular.ttf", 400}, {"Inter-Semi.ttf", 600}, {"Inter-Bold.ttf", 700}}));
    fonts.push_back(Family("Mono", {{"Mono-Regular.ttf", 400}, {"Mono-Bold.ttf", 700}}, true));
    fonts.push_back(Family("Orbitron", {{"Orbitron-Regular.ttf", 400}, {"Orbitron-Black.ttf", 900}}));
    fonts.push_back(Family("Solo", {{"Solo.ttf", 400}}));
    // The weights 350 and 450 lie equally far from 400, and body takes the lighter. Bold then
    // takes 450 rather than 800.
    fonts.push_back(Family("Odd", {{"Odd-350.ttf", 350}, {"Odd-450.ttf", 450}, {"Odd-800.ttf", 800}}));
    // The path holds a backslash and a quote, and both must be escaped in the written line or the
    // quoted string would end early.
    fonts.push_back(Family("Quote\"d", {{"dir\\Q\"uote.ttf", 400}, {"Q-Bold.ttf", 700}}));
    struct Case
    {
        const char* title;
        const char* text;
        std::string expected;
    };
    // Family names match without regard to case, as inter finds Inter. Mono is refused in both
    // roles because it is monospace. Orbitron can title with its 900 face, but writes no text
    // lines. Solo has a single face, so it offers no separate bold. An empty or unknown title name
    // leaves only the text lines.
    const Case cases[] = {
        {"Inter", "inter",
         Block({"font display \"Inter-Bold.ttf\"", "font title \"Inter-Semi.ttf\"", "font body \"Inter-Regular.ttf\"",
                "font bold \"Inter-Semi.ttf\""})},
        {"Mono", "Mono", ""},
        {"Orbitron", "Orbitron", Block({"font display \"Orbitron-Black.ttf\"", "font title \"Orbitron-Black.ttf\""})},
        {"", "Solo", ""},
        {"", "Odd", Block({"font body \"Odd-350.ttf\"", "font bold \"Odd-450.ttf\""})},
        {"Missing", "Quote\"d", Block({"font body \"dir\\\\Q\\\"uote.ttf\"", "font bold \"Q-Bold.ttf\""})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.title) + " / " + c.text);
        StyleEdits edits;
        edits.TitleFont = c.title;
        edits.TextFont = c.text;
        std::string text;
        WriteFontLines(text, edits, fonts);
        EXPECT_EQ(text, c.expected);
        std::string fromEmptyRegistry;
        // Without a registry entry no name can be resolved to a file, so the same edits must write
        // nothing.
        WriteFontLines(fromEmptyRegistry, edits, FontRegistry{});
        EXPECT_EQ(fromEmptyRegistry, "");
    }
}

// A family with no faces must not be indexed for a nearest weight. Both flags stay false, which
// tells a caller that the empty paths are not a choice.
TEST(ThemeWriterFonts, ChoiceWithoutFacesFillsNothing)
{
    const FontFaceChoice choice = ChooseFontFaces(Family("Empty", {}));
    EXPECT_EQ(choice.Display, "");
    EXPECT_EQ(choice.Body, "");
    EXPECT_FALSE(choice.CanTitle);
    EXPECT_FALSE(choice.CanBody);
}

TEST(ThemeWriterMotion, MotionTextWritesDurationsSpringsAndEasings)
{
    struct Case
    {
        // In order: duration in seconds, easing index, spring rate and spring damping. A rate of 0
        // selects the easing, and a rate above 0 selects the spring and leaves the easing index
        // unused.
        ThemeMotion motion;
        const char* expected;
    };
    // A spring at 0.15 seconds is written without a duration, while the same value is spelled out
    // for an easing. Short durations are written in milliseconds and longer ones in seconds, with
    // tiny remainders rounded away, so 2.00004 gives 2s. Negative zero must not print a minus
    // sign, and an easing index outside the known names, such as 40, falls back to linear.
    const Case cases[] = {
        {{0.15f, 5, 0.0f, 1.0f}, "150ms out_cubic"},
        {{1.25f, 10, 0.0f, 1.0f}, "1.25s in_out_sine"},
        {{0.15f, 12, 8.0f, 0.7f}, "spring 8 0.7"},
        {{0.15f, 12, 8.3f, 0.0f}, "spring 8.3 0"},
        // The curve of a spring runs over the duration, so a duration of its own is kept.
        {{0.3f, 12, 6.0f, 0.7f}, "300ms spring 6 0.7"},
        {{0.0001f, 0, 0.0f, 1.0f}, "0.1ms linear"},
        {{-0.0f, 0, 0.0f, 1.0f}, "0ms linear"},
        {{0.12f, 40, 0.0f, 1.0f}, "120ms linear"},
        {{2.00004f, 1, 0.0f, 1.0f}, "2s in_quad"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(MotionText(c.motion), c.expected);
    }
}

// Pace 1 multiplies durations by 0.8 and spring rates by 1.25; pace 2 does the reverse. A higher
// rate means a faster spring, so the two factors work in the same direction.
TEST(ThemeWriterMotion, PacesStayWithinEachEventsBounds)
{
    const char* body =
        "motion { hover 120ms out_cubic; press 100ms; open 200ms out_quad; close 160ms in_cubic; stagger 20ms linear\n"
        "         page 300ms spring 10 0.7; tab spring 5.5; toast 400ms out_expo; sweep 300ms linear; pulse 200ms }";
    const Theme theme = WriterTheme(body);
    struct Case
    {
        std::uint8_t pace;
        std::string expected;
    };
    // Limits apply after scaling. Toast would be 320ms or 500ms and is held at 300ms, and tab at
    // pace 2 would be 5.5 * 0.8 = 4.4 and is raised to 5. Close is held to three quarters of the
    // new open: at pace 1 it would be 128ms, but 160 * 0.75 = 120, and at pace 2 it would be
    // 200ms, but 250 * 0.75 = 187.5, written as 188ms. The page spring keeps its 300ms, and sweep
    // and pulse are not paced.
    const Case cases[] = {
        {0, ""},
        {1, Block({"motion hover 96ms out_cubic", "motion press 80ms out_cubic", "motion tab spring 6.88 1",
                   "motion page 300ms spring 12.5 0.7", "motion open 160ms out_quad", "motion close 120ms in_cubic",
                   "motion stagger 16ms linear", "motion toast 300ms out_expo"})},
        {2, Block({"motion hover 150ms out_cubic", "motion press 125ms out_cubic", "motion tab spring 5 1",
                   "motion page 300ms spring 8 0.7", "motion open 250ms out_quad", "motion close 188ms in_cubic",
                   "motion stagger 25ms linear", "motion toast 300ms out_expo"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.pace));
        StyleEdits edits;
        edits.Motion = c.pace;
        std::string text;
        WriteMotionLines(text, theme, edits);
        EXPECT_EQ(text, c.expected);
    }
    // A pace only rescales motions the theme declares, so an empty theme gets no lines.
    StyleEdits snappy;
    snappy.Motion = 1;
    std::string none;
    WriteMotionLines(none, WriterTheme(""), snappy);
    EXPECT_EQ(none, "");
}

// A spring has no plain duration to compare with, so close is just scaled, 200ms * 0.8 = 160ms,
// with no limit taken from open.
TEST(ThemeWriterMotion, CloseFollowsAPacedOpenOnlyWhenOpenIsNoSpring)
{
    StyleEdits edits;
    edits.Motion = 1;
    std::string text;
    WriteMotionLines(text, WriterTheme("motion { open spring 8; close 200ms }"), edits);
    EXPECT_EQ(text, Block({"motion open spring 10 1", "motion close 160ms out_cubic"}));
}

TEST(ThemeWriterSounds, SoundTextWritesOnlyOptionsThatDifferFromTheirDefaults)
{
    struct Case
    {
        ThemeSound sound;
        bool present;
        const char* expected;
    };
    // Volume is written even at 1 once there is a file, while pitch and vary are left out when
    // they lie within a small tolerance of 1 and 0. An empty path and a missing sound both give
    // none.
    const Case cases[] = {
        {{"sounds/confirm.wav", 0.8f, 1.0f, 0.0f, ""}, true, "sound confirm \"sounds/confirm.wav\" volume 0.8"},
        {{"a.wav", 1.0f, 1.0f, 0.0f, ""}, true, "sound confirm \"a.wav\" volume 1"},
        {{"a.wav", 0.6f, 1.1f, 0.05f, ""}, true, "sound confirm \"a.wav\" volume 0.6 pitch 1.1 vary 0.05"},
        {{"a.wav", 1.0f, 1.00005f, 0.00005f, ""}, true, "sound confirm \"a.wav\" volume 1"},
        {{"", 1.0f, 1.0f, 0.0f, ""}, true, "sound confirm none"},
        {{}, false, "sound confirm none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SoundText("confirm", c.present ? &c.sound : nullptr), c.expected);
    }
}

// Choosing a set writes a line for every sound, with none where the set has nothing. Otherwise the
// hover sound of theme t would still play under a set that lacks one.
TEST(ThemeWriterSounds, ASoundSetReplacesAllFifteenSounds)
{
    const CompiledThemes compiled = CompileThemeSource(
        "theme t { sound hover \"t/hover.wav\" }\n"
        "theme quiet { }\n"
        "theme loud { sound confirm \"sounds/confirm.wav\" volume 0.8; sound back \"b.wav\" pitch 0.9 }\n");
    // The assertion ends the test on any message from the compiler, before the result of Find is
    // dereferenced below.
    ASSERT_EQ(compiled.Lines(), std::vector<std::string>{});
    const Theme& theme = *compiled.Find("t");
    const std::string allNone = Block({"sound hover none", "sound move none", "sound confirm none", "sound back none",
                                       "sound toggle_on none", "sound toggle_off none", "sound tick none", "sound tab none",
                                       "sound error none", "sound open none", "sound close none", "sound capture none",
                                       "sound captured none", "sound apply none", "sound reset none"});
    struct Case
    {
        const char* sounds;
        std::string expected;
    };
    // Three names write nothing: the empty one, the theme's own, and one that matches no theme.
    // The word none silences everything, exactly as a theme without sounds does.
    const Case cases[] = {
        {"", ""},
        {"t", ""},
        {"ghost", ""},
        {"none", allNone},
        {"quiet", allNone},
        {"loud", Block({"sound hover none", "sound move none", "sound confirm \"sounds/confirm.wav\" volume 0.8",
                        "sound back \"b.wav\" volume 1 pitch 0.9", "sound toggle_on none", "sound toggle_off none",
                        "sound tick none", "sound tab none", "sound error none", "sound open none", "sound close none",
                        "sound capture none", "sound captured none", "sound apply none", "sound reset none"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sounds);
        StyleEdits edits;
        edits.Sounds = c.sounds;
        std::string text;
        WriteSoundLines(text, theme, compiled.themes, edits);
        EXPECT_EQ(text, c.expected);
    }
}

} // namespace
} // namespace zq::test
