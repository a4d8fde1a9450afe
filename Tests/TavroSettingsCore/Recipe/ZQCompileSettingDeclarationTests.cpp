// Setting heads, re-declarations, overrides and the property table of a setting block, compiled
// from small recipe texts; and the duration reader the loading block shares.
#include "Recipe/ZQCompiler.h"

#include "Recipe/ZQCompileSettingTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace zq
{
namespace
{

using test::CompileFiles;
using test::CompileText;
using test::DiagnosticLines;
using test::IdsOf;
using test::InSetting;
using test::kEllipsis;
using test::Lines;
using test::SettingS;
using test::TextCase;
using test::TextParts;

// A head is checked before anything is created: a missing id, an id that is not an identifier or a
// surplus argument drops the whole declaration. Its block goes with it, without diagnostics of its
// own.
TEST(ZQCompileSettingDeclaration, RefusedHeadsCreateNoSetting)
{
    // Two hints are shared by the cases: this one for surplus arguments, the next for a wrong id.
    // Both name the keyword that was written, which is why the info case spells out its own text.
    const std::string usageHint =
        " (write toggle <id> \"Label\" { " + kEllipsis + " }; properties go inside the block)";
    const std::string idHint = " (write toggle motion_blur \"Motion Blur\")";
    // The column shows which argument is blamed. In toggle blur "Blur" "Again" the label at 15 is
    // accepted and "Again" at 22 is reported; in toggle blur 3 the number at 15 sits where the
    // label belongs and is reported itself.
    const TextCase cases[] = {
        {"page p \"P\" {\n  toggle\n}",
         {"test.zqset:2:3: error ZQ402: 'toggle' needs an id (write toggle <id> \"Label\" { " + kEllipsis + " })"}},
        {"page p \"P\" {\n  toggle $blur\n}",
         {"test.zqset:2:10: error ZQ403: a setting id is an identifier, found '$blur'" + idHint}},
        {"page p \"P\" {\n  toggle \"blur\"\n}",
         {"test.zqset:2:10: error ZQ403: a setting id is an identifier, found string \"blur\"" + idHint}},
        {"page p \"P\" {\n  info 3 \"Three\"\n}",
         {"test.zqset:2:8: error ZQ403: a setting id is an identifier, found number 3 (write info motion_blur \"Motion "
          "Blur\")"}},
        // With the label in its place the word after it is the surplus; otherwise the second argument.
        {"page p \"P\" {\n  toggle blur \"Blur\" \"Again\"\n}",
         {"test.zqset:2:22: error ZQ402: unexpected string \"Again\" after the id of 'blur'" + usageHint}},
        {"page p \"P\" {\n  toggle blur 3 {\n    desc \"x\"\n  }\n}",
         {"test.zqset:2:15: error ZQ402: unexpected number 3 after the id of 'blur'" + usageHint}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // In the last case the block holds a valid desc line, which must not bring the setting
        // into being either.
        EXPECT_TRUE(compilation.model.settings.empty());
    }
}

// A plain id gets the page id in front, so vsync becomes display.vsync. An id with a dot is taken
// as complete: render.vsync keeps its name although it is declared inside page display, and
// display.vsync can be reached from the top level of another file.
TEST(ZQCompileSettingDeclaration, IdsAreQualifiedWithTheirPageUnlessDotted)
{
    const Compilation compilation = CompileFiles({{"test.zqset", "page display \"Display\" {\n"
                                                                 "  toggle vsync \"VSync\"\n"
                                                                 "  toggle render.vsync \"Render VSync\"\n"
                                                                 "  toggle Hdr \"HDR\"\n"
                                                                 "}\n"},
                                                  {"mod.zqset", "toggle display.vsync {\n"
                                                                "  desc \"Waits for the display.\"\n"
                                                                "}\n"}});
    // An upper case letter is reported at info level and the id is kept as written, case included.
    // The message shows the qualified id, although its position is that of the short one.
    EXPECT_EQ(
        DiagnosticLines(compilation.diagnostics),
        Lines{"test.zqset:4:10: info ZQ418: id 'display.Hdr' has characters other than a-z, 0-9, '_' and '.' (ids "
              "are the keys of the saved files: lower case is recommended)"});
    // Settings stand in the order of their first declaration, and the reopening in mod.zqset adds
    // no fourth entry. The indexes used below rely on this order.
    EXPECT_EQ(IdsOf(compilation.model.settings), (Lines{"display.vsync", "render.vsync", "display.Hdr"}));
    const Setting& vsync = compilation.model.settings[0];
    EXPECT_EQ(vsync.page, "display");
    // A setting written directly in a page goes to the page's implicit section, whose id is the
    // page id followed by ".main".
    EXPECT_EQ(vsync.section, "display.main");
    EXPECT_EQ(vsync.kind, SettingKind::Toggle);
    EXPECT_EQ(TextParts(vsync.label), (Lines{"TavroSettings", "display.vsync.label", "VSync"}));
    // The top-level declaration reopened the setting without moving it.
    EXPECT_EQ(vsync.desc.source, "Waits for the display.");
    EXPECT_EQ(vsync.location.line, 2);
    // The dotted id decides the name alone. The page comes from the place of the declaration, so
    // this setting belongs to display, not to render.
    EXPECT_EQ(compilation.model.settings[1].page, "display");
}

// Both halves merge two declarations of p.blur. Within one file a repeat is probably a slip and
// gets a warning, while across files it is the normal way for a later layer to add to a setting
// and stays silent.
TEST(ZQCompileSettingDeclaration, ADeclarationAgainMergesAndWarnsOnlyInTheSameFile)
{
    const Compilation sameFile = CompileText("page p \"P\" {\n"
                                             "  toggle blur \"Blur\" {\n"
                                             "    desc \"First.\"\n"
                                             "  }\n"
                                             "  toggle blur \"Motion Blur\" {\n"
                                             "    advanced\n"
                                             "  }\n"
                                             "}\n");
    // The position in front is that of the second declaration, and the text points back to the
    // first at 2:3. It is a warning, so the merge below still takes place.
    EXPECT_EQ(DiagnosticLines(sameFile.diagnostics),
              Lines{"test.zqset:5:3: warning ZQ405: 'p.blur' is declared twice in this file (first at 2:3) (merge the "
                    "two declarations)"});
    ASSERT_EQ(sameFile.model.settings.size(), 1u);
    const Setting& merged = sameFile.model.settings[0];
    // What the second declaration writes wins, here the label; what it leaves out, here the
    // description, stays from the first.
    EXPECT_EQ(merged.label.source, "Motion Blur");
    EXPECT_EQ(merged.desc.source, "First.");
    EXPECT_TRUE(merged.advanced);
    // FindSection returns a pointer, so the test stops here on null before the next line reads
    // through it.
    ASSERT_NE(sameFile.model.FindSection("p.main"), nullptr);
    // The merged setting is listed once in its section, not once for each declaration.
    EXPECT_EQ(sameFile.model.FindSection("p.main")->settings, Lines{"p.blur"});

    const Compilation twoFiles = CompileFiles({{"base.zqset", "page p \"P\" {\n  toggle blur \"Blur\"\n}\n"},
                                               {"mod.zqset", "page p {\n  toggle blur {\n    optin\n  }\n}\n"}});
    EXPECT_EQ(DiagnosticLines(twoFiles.diagnostics), Lines{});
    ASSERT_EQ(twoFiles.model.settings.size(), 1u);
    EXPECT_TRUE(twoFiles.model.settings[0].optin);
    // The head in mod.zqset has no label, and a missing label must not clear the one from the base
    // file.
    EXPECT_EQ(twoFiles.model.settings[0].label.source, "Blur");
}

// The kind of a setting is fixed by its first declaration. On a mismatch neither the label nor any
// line of the block is applied, so that a toggle cannot end up with parts of a slider.
TEST(ZQCompileSettingDeclaration, ADeclarationOfAnotherKindIsRefusedWhole)
{
    const Compilation compilation = CompileFiles(
        {{"base.zqset", "page p \"P\" {\n  toggle blur \"Blur\"\n}\n"},
         {"mod.zqset", "page p {\n  slider blur \"Other\" {\n    range 0 .. 1\n    desc \"x\"\n  }\n}\n"}});
    // One diagnostic is expected for the whole block. The range line gets no ZQ404 of its own,
    // although a toggle does not take that property, because the block is not read against the
    // toggle.
    EXPECT_EQ(
        DiagnosticLines(compilation.diagnostics),
        Lines{"mod.zqset:2:3: error ZQ407: 'p.blur' is a toggle (base.zqset:2); a later declaration cannot make it a "
              "slider (change it with override p.blur { " +
              kEllipsis + " }, or choose another id)"});
    ASSERT_EQ(compilation.model.settings.size(), 1u);
    const Setting& blur = compilation.model.settings[0];
    EXPECT_EQ(blur.kind, SettingKind::Toggle);
    EXPECT_EQ(blur.label.source, "Blur");
    EXPECT_TRUE(blur.desc.source.empty());
}

// A named section in a later declaration is a request to move the setting. Standing directly in
// the page is not, so a layer can reopen a setting without knowing or repeating its section.
TEST(ZQCompileSettingDeclaration, ADeclarationInAnotherSectionMovesTheSettingButTheImplicitMainDoesNot)
{
    // The later file holds both situations: hdr is written straight in the page and should stay in
    // advanced, while vrr is written inside extra and should leave advanced for it.
    const Compilation compilation = CompileFiles({{"base.zqset", "page display \"Display\" {\n"
                                                                 "  section advanced \"Advanced\" {\n"
                                                                 "    toggle hdr \"HDR\"\n"
                                                                 "    toggle vrr \"VRR\"\n"
                                                                 "  }\n"
                                                                 "  section extra \"Extra\"\n"
                                                                 "}\n"},
                                                  {"mod.zqset", "page display {\n"
                                                                "  toggle hdr\n"
                                                                "  section extra {\n"
                                                                "    toggle vrr\n"
                                                                "  }\n"
                                                                "}\n"}});
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    const Model& model = compilation.model;
    EXPECT_EQ(model.FindSetting("display.hdr")->section, "display.advanced");
    EXPECT_EQ(model.FindSetting("display.vrr")->section, "display.extra");
    // The section lists must agree with the section field of the settings: the move takes vrr out
    // of the old list as well as adding it to the new one.
    EXPECT_EQ(model.FindSection("display.advanced")->settings, Lines{"display.hdr"});
    EXPECT_EQ(model.FindSection("display.extra")->settings, Lines{"display.vrr"});
    // First in its new section, so it takes that section's first place.
    EXPECT_EQ(model.FindSetting("display.vrr")->order, 10);
}

// Two errors are kept apart: ZQ404 for a property that exists but does not fit the kind, and ZQ401
// for a word that is no property at all. The second offers the nesting hint, a close spelling, or
// the full list for the kind, depending on the word.
TEST(ZQCompileSettingDeclaration, UnknownPropertiesAndPropertiesOfAnotherKindAreRefused)
{
    // Used for toggle, section and page, words that open a declaration elsewhere. They suggest an
    // unclosed block, so the hint speaks of closing it instead of proposing a similar property.
    const std::string nested = " (settings cannot be nested: close the block of 'p.s' first)";
    // A suggestion needs a word close enough to a property: lable leads to label, while zzzzzz
    // resembles none and gets the properties of the kind. That list differs by kind: a choice has
    // options and fallback, an info has format and value.
    const TextCase cases[] = {
        {InSetting("toggle", "range 0 .. 1"),
         {"test.zqset:3:5: error ZQ404: 'range' applies to sliders; 'p.s' is a toggle (remove it, or declare the "
          "setting with another kind)"}},
        {InSetting("info", "bind store"),
         {"test.zqset:3:5: error ZQ404: 'bind' applies to toggles, sliders, choices, buttons; 'p.s' is a info (remove "
          "it, or declare the setting with another kind)"}},
        {InSetting("toggle", "toggle inner \"Inner\""),
         {"test.zqset:3:5: error ZQ401: unknown property 'toggle' in 'p.s'" + nested}},
        {InSetting("slider", "section more"),
         {"test.zqset:3:5: error ZQ401: unknown property 'section' in 'p.s'" + nested}},
        {InSetting("button", "page q"), {"test.zqset:3:5: error ZQ401: unknown property 'page' in 'p.s'" + nested}},
        {InSetting("choice", "lable \"Quality\""),
         {"test.zqset:3:5: error ZQ401: unknown property 'lable' in 'p.s' (did you mean 'label'?)"}},
        // The suggestion comes from every property, also those the kind refuses.
        {InSetting("toggle", "rang 0 .. 1"),
         {"test.zqset:3:5: error ZQ401: unknown property 'rang' in 'p.s' (did you mean 'range'?)"}},
        {InSetting("choice", "zzzzzz"),
         {"test.zqset:3:5: error ZQ401: unknown property 'zzzzzz' in 'p.s' (the properties of a choice are: desc, "
          "keywords, default, options, fallback, bind, apply, restart, scope, visible, enabled, available, force, "
          "note, cost, advanced, optin, preview, icon, order, after, before, label, key)"}},
        {InSetting("info", "zzzzzz"),
         {"test.zqset:3:5: error ZQ401: unknown property 'zzzzzz' in 'p.s' (the properties of a info are: desc, "
          "keywords, format, visible, enabled, available, note, cost, advanced, optin, preview, icon, order, after, "
          "before, value, label, key)"}},
        {InSetting("toggle", "\"desc\" x"),
         {"test.zqset:3:5: error ZQ401: expected a keyword in a setting, found string \"desc\" (a statement starts "
          "with a keyword, e.g. toggle, page, desc)"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        const Setting& s = SettingS(compilation);
        // InSetting completes a slider with a range of its own after the tested line, so sliders
        // have one here. The toggle with the refused range line must not, which the comparison
        // checks in the same expression.
        EXPECT_EQ(s.kind == SettingKind::Slider, s.hasRange);
        EXPECT_EQ(s.bind.location.line, 0);
    }
}

// A line of each property that every kind taking the property reads without an error.
std::string SampleLine(const std::string& property, const std::string& kind)
{
    // A default or forced value must fit the kind, or the line would fail for its value and not
    // for its property. Buttons and infos also get true, which does no harm if they refuse the
    // property itself.
    const std::string value = kind == "slider" ? "50" : kind == "choice" ? "low" : "true";
    // These two are built here and not taken from the table because their text depends on the
    // kind: a slider gives "default 50" and "force 50 when game.slow".
    if (property == "default" || property == "force")
    {
        return property + " " + value + (property == "force" ? " when game.slow" : "");
    }
    // The lines are chosen to be valid by themselves in a block. The after and before samples name
    // a setting t, which the calling test has to declare on the same page.
    const std::pair<const char*, const char*> samples[] = {
        {"desc", "desc \"d\""},
        {"keywords", "keywords \"k\""},
        {"range", "range 0 .. 10"},
        {"step", "step 1"},
        {"format", "format int"},
        {"options", "options from monitors"},
        {"fallback", "fallback low"},
        {"bind", "bind store"},
        {"apply", "apply confirm"},
        {"restart", "restart"},
        {"scope", "scope machine"},
        {"visible", "visible when game.a"},
        {"enabled", "enabled when game.a"},
        {"available", "available when game.a"},
        {"note", "note \"n\""},
        {"cost", "cost gpu none"},
        {"advanced", "advanced"},
        {"optin", "optin"},
        {"preview", "preview brightness"},
        {"icon", "icon \"i\""},
        {"order", "order 1"},
        {"after", "after t"},
        {"before", "before t"},
        {"action", "action apply"},
        {"value", "value from gpu_name"},
        {"confirm", "confirm \"Sure?\""},
        {"label", "label \"L\""},
        {"key", "key \"k\""},
    };
    for (const auto& [name, line] : samples)
    {
        if (property == name)
        {
            return line;
        }
    }
    // A property added to the table without a sample fails the test with its name. ADD_FAILURE
    // does not return, so the bare keyword is handed back and the loop goes on to the other
    // properties.
    ADD_FAILURE() << "no sample for " << property;
    return property;
}

// Walks the compiler's own property table and tries every row with every kind, so a new row is
// covered as soon as SampleLine knows a line for it.
TEST(ZQCompileSettingDeclaration, EveryPropertyIsReadByTheKindsOfItsRowAndRefusedByTheOthers)
{
    // The order is part of the check: index k is matched with bit k of a row's kinds. Toggle is
    // bit 0 and info is bit 4, so a row for sliders alone has the mask 2. Reordering the names
    // would test the wrong kinds.
    const char* const kinds[] = {"toggle", "slider", "choice", "button", "info"};
    for (const SettingPropertyInfo& row : SettingProperties())
    {
        for (std::size_t k = 0; k < std::size(kinds); ++k)
        {
            // The added block reopens page p and declares p.t, the target of the after and before
            // samples.
            const std::string text =
                InSetting(kinds[k], SampleLine(row.name, kinds[k])) + "page p {\n  toggle t \"T\"\n}\n";
            SCOPED_TRACE(text);
            const Compilation compilation = CompileText(text);
            if ((row.kinds & (1u << k)) != 0)
            {
                // Just errors are counted, since a sample may draw a warning in a block this
                // small. The full diagnostics are printed if the count is wrong.
                EXPECT_EQ(compilation.diagnostics.ErrorCount(), 0) << compilation.diagnostics.ToText();
            }
            else
            {
                const std::string plural = KindPlurals(row.kinds);
                // A refused property must give this one diagnostic and nothing else. The list of
                // kinds comes from KindPlurals here; its wording is pinned by the literal texts of
                // the test for properties of another kind.
                EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
                          Lines{"test.zqset:3:5: error ZQ404: '" + std::string(row.name) + "' applies to " + plural +
                                "; 'p.s' is a " + kinds[k] + " (remove it, or declare the setting with another kind)"});
            }
        }
    }
}

// One page with four kinds of setting covers the properties that store a single value, and the
// rules for two lines that write the same thing.
TEST(ZQCompileSettingDeclaration, SimplePropertiesFillTheirFields)
{
    // Some lines are there for their order: in other, after follows before; in rate, restart
    // follows apply pending. The references between settings point forward and backward, so they
    // may name a setting that is declared later.
    const Compilation compilation = CompileText("page p \"P\" {\n"
                                                "  button reset \"Reset\" {\n"
                                                "    desc \"Puts every value back.\"\n"
                                                "    keywords \"defaults, restore\"\n"
                                                "    confirm \"Reset everything?\"\n"
                                                "    key \"menu.reset\"\n"
                                                "    icon \"reset\"\n"
                                                "    order 5\n"
                                                "    advanced\n"
                                                "    optin true\n"
                                                "    after other\n"
                                                "    action reset_all\n"
                                                "  }\n"
                                                "  toggle other \"Other\" {\n"
                                                "    apply confirm\n"
                                                "    scope machine\n"
                                                "    advanced false\n"
                                                "    before reset\n"
                                                "    after rate\n"
                                                "    icon graphics\n"
                                                "  }\n"
                                                "  slider rate \"Rate\" {\n"
                                                "    range 0 .. 10\n"
                                                "    apply pending\n"
                                                "    restart\n"
                                                "  }\n"
                                                "  info gpu \"GPU\" {\n"
                                                "    value from gpu_name\n"
                                                "    label \"Graphics card\"\n"
                                                "  }\n"
                                                "}\n");
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    const Model& model = compilation.model;
    const Setting& reset = *model.FindSetting("p.reset");
    // TextParts gives the namespace, key and source of a text. Without a namespace line the
    // namespace is TavroSettings, and the key is the setting id followed by the property name.
    EXPECT_EQ(TextParts(reset.desc), (Lines{"TavroSettings", "p.reset.desc", "Puts every value back."}));
    EXPECT_EQ(TextParts(reset.keywords), (Lines{"TavroSettings", "p.reset.keywords", "defaults, restore"}));
    EXPECT_EQ(TextParts(reset.confirm), (Lines{"TavroSettings", "p.reset.confirm", "Reset everything?"}));
    // The key line changes the label given in the head.
    EXPECT_EQ(TextParts(reset.label), (Lines{"TavroSettings", "menu.reset", "Reset"}));
    // The icon was given in quotes here and as a bare word in p.other; both forms store the same
    // plain name.
    EXPECT_EQ(reset.icon, "reset");
    EXPECT_EQ(reset.order, 5);
    // A flag may stand alone, as advanced does here, or take true or false, as optin does on the
    // next line and advanced false does in p.other.
    EXPECT_TRUE(reset.advanced);
    EXPECT_TRUE(reset.optin);
    EXPECT_EQ(reset.after, "other");
    EXPECT_EQ(reset.action, "reset_all");

    const Setting& other = *model.FindSetting("p.other");
    EXPECT_EQ(other.applyMode, ApplyMode::Confirm);
    EXPECT_EQ(other.scope, SettingScope::Machine);
    // Records that a scope line was written. The scope value by itself cannot tell a setting that
    // asks for user from one that says nothing, because user is the default.
    EXPECT_TRUE(other.scopeGiven);
    EXPECT_FALSE(other.advanced);
    // Of after and before, the later line wins and clears the other.
    EXPECT_EQ(other.after, "rate");
    EXPECT_TRUE(other.before.empty());
    EXPECT_EQ(other.icon, "graphics");

    // The block says apply pending and then restart. Both write the apply mode, with restart as
    // the short form of apply restart, so the later line decides.
    EXPECT_EQ(model.FindSetting("p.rate")->applyMode, ApplyMode::Restart);
    const Setting& gpu = *model.FindSetting("p.gpu");
    EXPECT_EQ(gpu.valueSource, "gpu_name");
    // A label line does the same as the label in the head and replaces "GPU". It leaves the key
    // alone, which still comes from the id.
    EXPECT_EQ(TextParts(gpu.label), (Lines{"TavroSettings", "p.gpu.label", "Graphics card"}));
}

// The key belongs to the setting and not to the label text it was written with. The base file
// gives a key before there is any label, and the label that a later file adds still has to use it.
TEST(ZQCompileSettingDeclaration, AKeyLineKeysLaterLabelsOfEveryLayer)
{
    const Compilation compilation =
        CompileFiles({{"base.zqset", "page p \"P\" {\n  toggle s {\n    key \"game.s\"\n  }\n}\n"},
                      {"mod.zqset", "namespace \"Mod\"\noverride p.s \"Renamed\"\n"}});
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    // The three parts have different origins: the namespace comes from the file that wrote the
    // label, the key from the base file's key line, and the text from the override's head.
    EXPECT_EQ(TextParts(SettingS(compilation).label), (Lines{"Mod", "game.s", "Renamed"}));
}

// A line that fails to parse must not leave half a value behind. Every case is compared with the
// defaults of all the fields listed at the end, so a line that wrote to a neighboring field would
// be caught too.
TEST(ZQCompileSettingDeclaration, RefusedPropertyLinesLeaveTheirFieldsAlone)
{
    // The last two cases pass false to InSetting, which leaves out the line it otherwise adds to
    // complete an info. The refused value line is then the only candidate for a source, so the
    // warning that the info shows nothing follows the error.
    const TextCase cases[] = {
        {InSetting("slider", "step 0"),
         {"test.zqset:3:10: error ZQ403: a step is a number above 0, found number 0 (write step 0.05)"}},
        {InSetting("slider", "step fine"),
         {"test.zqset:3:10: error ZQ403: a step is a number above 0, found 'fine' (write step 0.05)"}},
        {InSetting("slider", "step"), {"test.zqset:3:5: error ZQ402: 'step' is missing an argument (write step <n>)"}},
        {InSetting("choice", "fallback"),
         {"test.zqset:3:5: error ZQ402: 'fallback' is missing an argument (write fallback <option id>)"}},
        {InSetting("toggle", "apply later"),
         {"test.zqset:3:11: error ZQ403: 'later' is not a value of 'apply' (write apply "
          "instant|confirm|restart|pending)"}},
        {InSetting("toggle", "restart now"),
         {"test.zqset:3:13: error ZQ402: unexpected 'now' after 'restart' (write restart)"}},
        {InSetting("toggle", "scope global"),
         {"test.zqset:3:11: error ZQ403: 'global' is not a value of 'scope' (write scope machine|user)"}},
        {InSetting("toggle", "advanced yes"),
         {"test.zqset:3:14: error ZQ403: 'advanced' takes no value, or true or false (write advanced)"}},
        {InSetting("toggle", "icon 3"),
         {"test.zqset:3:10: error ZQ403: an icon is a file name of icons/ without .svg, found number 3 (write icon "
          "\"graphics\")"}},
        {InSetting("toggle", "order 2.5"),
         {"test.zqset:3:11: error ZQ403: 'order' takes a whole number, found number 2.5 (write order <n>)"}},
        {InSetting("toggle", "after \"p.t\""),
         {"test.zqset:3:11: error ZQ403: 'after' takes a setting id, found string \"p.t\" (write after <setting id>)"}},
        {InSetting("toggle", "before 3"),
         {"test.zqset:3:12: error ZQ403: 'before' takes a setting id, found number 3 (write before <setting id>)"}},
        {InSetting("toggle", "desc words"),
         {"test.zqset:3:10: error ZQ403: 'desc' takes a string in double quotes, found 'words' (write desc "
          "\"Description shown in the detail panel.\")"}},
        {InSetting("toggle", "key 3"),
         {"test.zqset:3:9: error ZQ403: 'key' takes a string in double quotes, found number 3 (write key "
          "\"localization.key\")"}},
        {InSetting("info", "value gpu_name", false),
         {"test.zqset:3:5: error ZQ402: 'value' is followed by 'from' and a source (write value from gpu_name)",
          "test.zqset:2:3: warning ZQ408: info 'p.s' shows nothing (write value from <source>)"}},
        {InSetting("info", "value from \"gpu_name\"", false),
         {"test.zqset:3:5: error ZQ402: 'value' is followed by 'from' and a source (write value from gpu_name)",
          "test.zqset:2:3: warning ZQ408: info 'p.s' shows nothing (write value from <source>)"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        const Setting& s = SettingS(compilation);
        // A step of 0 stands for "not given". The line step 0 is refused for that reason among
        // others: a step has to be above 0.
        EXPECT_EQ(s.step, 0.0);
        EXPECT_TRUE(s.fallback.empty());
        EXPECT_EQ(s.applyMode, ApplyMode::Instant);
        EXPECT_EQ(s.scope, SettingScope::User);
        EXPECT_FALSE(s.advanced);
        EXPECT_TRUE(s.icon.empty());
        // The setting is the first of its section and has place 10 by default. The refused order
        // 2.5 must not be rounded to a 2 or a 3.
        EXPECT_EQ(s.order, 10);
        EXPECT_TRUE(s.after.empty());
        EXPECT_TRUE(s.before.empty());
        EXPECT_TRUE(s.desc.source.empty());
        // The key 3 case would show here: the label key has to remain the one made from the id.
        EXPECT_EQ(s.label.key, "p.s.label");
        EXPECT_TRUE(s.valueSource.empty());
    }
}

// An unknown source is a warning and not an error, so the name is stored as written and the info
// does not count as empty. A near miss gets a suggestion, any other word the list of sources.
TEST(ZQCompileSettingDeclaration, AnUnknownValueSourceIsKeptWithAWarning)
{
    const TextCase cases[] = {
        {InSetting("info", "value from gpu_nam", false),
         {"test.zqset:3:16: warning ZQ412: unknown value source 'gpu_nam' (did you mean 'gpu_name'?)"}},
        {InSetting("info", "value from weather", false),
         {"test.zqset:3:16: warning ZQ412: unknown value source 'weather' (the sources are: gpu_name, rhi_name, "
          "render_resolution, output_resolution, vram_total, build_version)"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // The expected name is cut out of the recipe text: 5 skips "from ", and 7 is the length of
        // both gpu_nam and weather. A new case needs a source of seven letters, or this line has
        // to change.
        EXPECT_EQ(SettingS(compilation).valueSource, c.text.substr(c.text.find("from ") + 5, 7));
    }
}

// A fallback is an option id and is stored as text even when it is written as a number. 60 and
// 60fps would be two different ids, so the unit must not be dropped or converted.
TEST(ZQCompileSettingDeclaration, FallbackKeepsANumbersUnit)
{
    // The diagnostics are left unchecked on purpose of scope: what is compared is the stored text
    // alone.
    const Compilation plain = CompileText(InSetting("choice", "fallback 60"));
    EXPECT_EQ(SettingS(plain).fallback, "60");
    const Compilation withUnit = CompileText(InSetting("choice", "fallback 60fps"));
    EXPECT_EQ(SettingS(withUnit).fallback, "60fps");
}

// An override needs an existing setting and creates none. The cases cover a bad head, where ZQ402
// is given, and an id that is not found, where ZQ406 is given at the id.
TEST(ZQCompileSettingOverride, RefusedOverridesChangeNothing)
{
    const std::string hint = " (write override <setting id> { " + kEllipsis + " })";
    const std::string base = "page graphics \"Graphics\" {\n  toggle motion_blur \"Motion Blur\"\n}\n";
    // Any wrong argument after the id is reported at the first one: for "A" "B" the position is
    // column 31, where "A" stands. At the top level motion_blur is not completed with a page, so
    // the short id is not found although graphics.motion_blur exists.
    const TextCase cases[] = {
        {base + "override", {"test.zqset:4:1: error ZQ402: 'override' needs the id of a setting" + hint}},
        {base + "override \"graphics.motion_blur\" {\n  advanced\n}",
         {"test.zqset:4:1: error ZQ402: 'override' needs the id of a setting" + hint}},
        {base + "override graphics.motion_blur 3 {\n  advanced\n}",
         {"test.zqset:4:31: error ZQ402: 'override' takes a setting id and an optional label" + hint}},
        {base + "override graphics.motion_blur \"A\" \"B\"",
         {"test.zqset:4:31: error ZQ402: 'override' takes a setting id and an optional label" + hint}},
        {base + "override graphics.motion_blr {\n  advanced\n}",
         {"test.zqset:4:10: error ZQ406: there is no setting 'graphics.motion_blr' to override (did you mean "
          "'graphics.motion_blur'?)"}},
        {base + "override motion_blur {\n  advanced\n}",
         {"test.zqset:4:10: error ZQ406: there is no setting 'motion_blur' to override (override changes a setting "
          "declared by an earlier layer; check the id (page.setting))"}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // The blocks of the refused overrides contain advanced, so a flag that is still false
        // shows that none of them was applied, not even where a similar id was suggested.
        EXPECT_FALSE(compilation.model.settings[0].advanced);
    }
}

// Inside a page an id is looked up with the page in front and then as it is written. Override fov
// in page graphics finds graphics.fov; audio.volume has no match under graphics and is found by
// its full id on another page.
TEST(ZQCompileSettingOverride, InsideAPageTheQualifiedIdIsTriedFirst)
{
    // Page other also has a setting called fov, so a lookup by the last part of the id could pick
    // the wrong one.
    const Compilation compilation = CompileText("page graphics \"Graphics\" {\n"
                                                "  slider fov \"Field of view\" {\n"
                                                "    range 60 .. 120\n"
                                                "  }\n"
                                                "}\n"
                                                "page audio \"Audio\" {\n"
                                                "  slider volume \"Volume\" {\n"
                                                "    range 0 .. 1\n"
                                                "  }\n"
                                                "}\n"
                                                "page other \"Other\" {\n"
                                                "  toggle fov \"Top fov\"\n"
                                                "}\n"
                                                "page graphics {\n"
                                                "  override fov {\n"
                                                "    advanced\n"
                                                "  }\n"
                                                "  override audio.volume \"Loudness\"\n"
                                                "}\n");
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    const Model& model = compilation.model;
    EXPECT_TRUE(model.FindSetting("graphics.fov")->advanced);
    // The setting of the same short name on the other page has to stay untouched.
    EXPECT_FALSE(model.FindSetting("other.fov")->advanced);
    // A label without a block changes only the label.
    const Setting& volume = *model.FindSetting("audio.volume");
    EXPECT_EQ(TextParts(volume.label), (Lines{"TavroSettings", "audio.volume.label", "Loudness"}));
    // The override of the volume had no block, and the range from the first declaration is still
    // there.
    EXPECT_TRUE(volume.hasRange);
}

// An override counts as a mention of the setting in its file, so a declaration of the same setting
// further down in that file draws the warning for a repeat, even though the file declares it just
// once.
TEST(ZQCompileSettingOverride, AnOverrideMarksTheFileForTheRedeclarationWarning)
{
    const Compilation compilation =
        CompileFiles({{"base.zqset", "page p \"P\" {\n  toggle s \"S\"\n}\n"},
                      {"mod.zqset", "override p.s {\n  advanced\n}\npage p {\n  toggle s {\n    optin\n  }\n}\n"}});
    // The warning names the latest declaration, which lies in the earlier file.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"mod.zqset:5:3: warning ZQ405: 'p.s' is declared twice in this file (first at 2:3) (merge the two "
                    "declarations)"});
    const Setting& s = SettingS(compilation);
    // The warning stops neither block: advanced comes from the override and optin from the
    // declaration after it.
    EXPECT_TRUE(s.advanced);
    EXPECT_TRUE(s.optin);
}

// Calls the reader directly on a single parsed statement, with bounds of 0 and 10 seconds, so no
// loading block is needed around the line.
TEST(ZQCompileDuration, DurationsAreSecondsOrMillisecondsWithinTheBounds)
{
    struct Case
    {
        std::string line;
        Lines diagnostics;
        // Also the value the variable starts with. It lies outside the bounds, so an accepted
        // duration cannot be mistaken for it.
        double seconds; // -1 when refused
    };
    const std::string usage = " (write min_time <duration>, e.g. min_time 0.5s)";
    // Both bounds are included: 0 and 10 pass, 12 does not. A number without a unit is in seconds.
    // The range is checked after the conversion, so -1ms is reported as -0.001 s, while 2min fails
    // earlier for its unit and gets the usage instead of the range.
    const Case cases[] = {
        {"min_time 500ms", {}, 0.5},
        {"min_time 2s", {}, 2},
        {"min_time 10", {}, 10},
        {"min_time 0", {}, 0},
        {"min_time 12",
         {"t.zqset:1:10: error ZQ423: 'min_time' 12 s is outside 0 .. 10 s (write a duration in that range)"},
         -1},
        {"min_time -1ms",
         {"t.zqset:1:10: error ZQ423: 'min_time' -0.001 s is outside 0 .. 10 s (write a duration in that range)"},
         -1},
        {"min_time 2min",
         {"t.zqset:1:10: error ZQ403: 'min_time' takes a duration in seconds (s) or milliseconds (ms), found number "
          "2min" +
          usage},
         -1},
        {"min_time soon",
         {"t.zqset:1:10: error ZQ403: 'min_time' takes a duration in seconds (s) or milliseconds (ms), found 'soon'" +
          usage},
         -1},
        {"min_time", {"t.zqset:1:1: error ZQ402: 'min_time' is missing an argument" + usage}, -1},
        {"min_time 1 2", {"t.zqset:1:12: error ZQ402: unexpected number 2 after 'min_time'" + usage}, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Model model;
        Diagnostics diagnostics;
        CompileOptions options;
        // The model, diagnostics and options are declared before the compiler, so they outlive it.
        // All of them are new for each case, which keeps the diagnostics of one line out of the
        // next comparison.
        model_detail::Compiler compiler(model, diagnostics, options);
        Document document;
        // A parse failure ends the test here, before the first statement is taken from the
        // document.
        ASSERT_TRUE(ParseText(c.line, "t.zqset", document, diagnostics));
        double seconds = -1;
        // The return value must be true exactly when no diagnostic is expected, so a caller can
        // rely on it without looking at the diagnostics.
        EXPECT_EQ(compiler.ReadDuration(document.statements.at(0), 0, 10, seconds), c.diagnostics.empty());
        EXPECT_EQ(DiagnosticLines(diagnostics), c.diagnostics);
        // Refused lines expect -1, which shows that the output is left as the caller set it. The
        // comparison allows for rounding, as 500ms has to be converted to 0.5.
        EXPECT_DOUBLE_EQ(seconds, c.seconds);
    }
}

} // namespace
} // namespace zq
