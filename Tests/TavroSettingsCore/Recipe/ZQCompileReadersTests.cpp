// The shared readers, keyword checks and lookups that every statement handler of the compiler uses,
// driven directly on statements parsed from small texts.
#include "Recipe/ZQCompiler.h"

#include "Recipe/ZQCompileTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace zq
{
namespace
{

using model_detail::Compiler;
using test::DiagnosticLines;
using Lines = std::vector<std::string>;

// Holds one compiler wired to a model, a diagnostics list and options that the fixture owns. A
// test fills the model or the compiler's id tables by hand, parses a short text with Parse, passes
// the statement to one reader and takes the messages out with Reported. GoogleTest builds a new
// fixture for each test, so ids and messages do not leak from one test to the next, but the rows
// of a table inside one test do share them.
class ZQCompileReaders : public ::testing::Test
{
protected:
    ZQCompileReaders() : compiler(model, diagnostics, options)
    {
        options.textNamespace = "Game";
        // The compiler already exists when this body runs, so its namespace is set here by hand;
        // the text test further down relies on it for the Game: prefix of its first key.
        compiler.ns = options.textNamespace;
    }

    // The first statement of the text; it lives as long as the fixture.
    const Statement& Parse(const std::string& text)
    {
        Document& document = documents.emplace_back();
        // Parse problems go into a list of their own, so they fail the test here and do not mix
        // with the messages of the reader under test.
        Diagnostics parseDiagnostics;
        EXPECT_TRUE(ParseText(text, "t.zqset", document, parseDiagnostics)) << parseDiagnostics.ToText();
        EXPECT_FALSE(document.statements.empty());
        return document.statements.front();
    }

    // The diagnostics reported since the last call.
    Lines Reported()
    {
        Lines lines = DiagnosticLines(diagnostics);
        // Emptying the list lets the next row start from nothing; otherwise a second refused row
        // would also see the lines of the first.
        diagnostics.clear();
        return lines;
    }

    // Registers an id as if its setting had been compiled. A position of 0 or more also creates
    // the entry in the model, while -1 leaves an id that the table knows but no entry backs.
    // Positions must be passed in rising order, since resize also shrinks: position 0 after
    // position 2 would cut the model back to one setting.
    void AddSetting(const std::string& id, std::int64_t position)
    {
        if (position >= 0)
        {
            model.settings.resize(static_cast<std::size_t>(position) + 1);
            model.settings[static_cast<std::size_t>(position)].id = id;
        }
        compiler.settingIds[id] = position;
    }

    Model model;
    Diagnostics diagnostics;
    CompileOptions options;
    // Stays below the three objects it is built with, because members are constructed in the order
    // of their declaration.
    Compiler compiler;
    // A deque keeps references to its elements valid when emplace_back adds more, so a statement
    // from an earlier Parse can still be used after later ones. A vector could move its documents
    // and leave such references dangling.
    std::deque<Document> documents;
};

TEST_F(ZQCompileReaders, UnknownKeywordsNameTheWordAndSuggestOrListTheBlocksKeywords)
{
    using namespace model_detail;
    const std::string notHere = "settings are declared in a page or a section, not here";
    struct Case
    {
        const char* text;
        // Lambdas without captures convert to a plain function pointer, so each row can pass its
        // own block name and keyword list to the compiler.
        void (*check)(Compiler&, const Statement&);
        const char* expected;
    };
    // The hint is a close keyword if there is one, then advice for a word that belongs to
    // settings, and last the list of keywords. 'step' becomes 'tip' by dropping the s and turning
    // e into i, so it gets the suggestion. The list breaks off with an ellipsis after twelve
    // keywords, as in a provider and a page, while the eleven of a section are printed whole.
    const Case cases[] = {
        {"titel \"Paused\"", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInMenu, kMenuKeywords); },
         "unknown keyword 'titel' in a menu (did you mean 'title'?)"},
        {"Title \"Paused\"", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInMenu, kMenuKeywords); },
         "unknown keyword 'Title' in a menu (did you mean 'title'?)"},
        {"toggle x", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInMenu, kMenuKeywords); },
         "unknown keyword 'toggle' in a menu (settings are declared in a page or a section, not here)"},
        {"desc \"x\"",
         [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInMenuItem, kMenuItemKeywords); },
         "unknown keyword 'desc' in a menu item ('desc' is a setting property: write it inside the block of a "
         "setting)"},
        {"labl \"x\"",
         [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInMenuItem, kMenuItemKeywords); },
         "unknown keyword 'labl' in a menu item (did you mean 'label'?)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInMenuItem, kMenuItemKeywords); },
         "unknown keyword 'zzzz' in a menu item (the keywords here are: action, arrows, confirm, destructive, "
         "visible, enabled, order, label, key)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInProvider, kProviderKeywords); },
         "unknown keyword 'zzzz' in a provider (the keywords here are: kind, order, detect, supported, reason, "
         "requires, temporal, on_enable, on_disable, mode, default_mode, owns, \xE2\x80\xA6)"},
        {"banana", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInShared, kSharedKeywords); },
         "unknown keyword 'banana' in a shared block (the keywords here are: context)"},
        // A property that is a near miss of a keyword of the block gets the suggestion.
        {"step 2", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInLoading, kLoadingKeywords); },
         "unknown keyword 'step' in a loading block (did you mean 'tip'?)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInPage, kPageKeywords); },
         "unknown keyword 'zzzz' in a page (the keywords here are: icon, order, scope, visible, label, key, section, "
         "toggle, slider, choice, button, info, \xE2\x80\xA6)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInSection, kSectionKeywords); },
         "unknown keyword 'zzzz' in a section (the keywords here are: order, advanced, visible, label, key, toggle, "
         "slider, choice, button, info, override)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInOption, kOptionKeywords); },
         "unknown keyword 'zzzz' in an option (the keywords here are: available, enabled, set, unset, label, key)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInBindings, kBindingsKeywords); },
         "unknown keyword 'zzzz' in a bindings block (the keywords here are: device, slots, label, key)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInInputBlock, kInputKeywords); },
         "unknown keyword 'zzzz' in an input block (the keywords here are: reserve, context, category, hide, label, "
         "remap_unmappable, group, shared)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInGroup, kGroupKeywords); },
         "unknown keyword 'zzzz' in a group (the keywords here are: context, label, key)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInMode, kModeKeywords); },
         "unknown keyword 'zzzz' in a mode (the keywords here are: supported, percent, on_enter, label, key)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInActions, kActionKeywords); },
         "unknown keyword 'zzzz' in a list of actions (the keywords here are: call, cvar, unset, restore)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInMenu, kMenuKeywords); },
         "unknown keyword 'zzzz' in a menu (the keywords here are: title, item)"},
        {"zzzz", [](Compiler& c, const Statement& s) { c.UnknownKeyword(s, kInLoading, kLoadingKeywords); },
         "unknown keyword 'zzzz' in a loading block (the keywords here are: image, tip, min_time, max_time, hold)"},
    };
    for (const Case& c : cases)
    {
        // Named by the expected text, because many rows share the input zzzz.
        SCOPED_TRACE(c.expected);
        const Statement& statement = Parse(c.text);
        c.check(compiler, statement);
        // An assertion rather than an expectation, since the lines below read element 0; on
        // failure the remaining rows are not run.
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_EQ(diagnostics[0].severity, Severity::Error);
        EXPECT_EQ(diagnostics[0].code, "ZQ401");
        EXPECT_EQ(diagnostics[0].where.line, 1);
        EXPECT_EQ(diagnostics[0].where.column, 1);
        EXPECT_EQ(diagnostics[0].message + " (" + diagnostics[0].hint + ")", c.expected);
        // The fields are read straight from the list here, not through Reported, so the row has to
        // empty it itself or the next count would be 2.
        diagnostics.clear();
    }
}

TEST_F(ZQCompileReaders, ExpectKeywordRefusesAStatementWithoutAWord)
{
    // ExpectKeyword gets the block's name but no keyword list: it checks that the statement opens
    // with a word, and whether the block knows that word is a separate step.
    EXPECT_TRUE(compiler.ExpectKeyword(Parse("label \"x\""), model_detail::kInPage));
    EXPECT_EQ(Reported(), Lines{});
    EXPECT_FALSE(compiler.ExpectKeyword(Parse("\n  3 x"), model_detail::kInPage));
    EXPECT_EQ(Reported(), Lines{"t.zqset:2:3: error ZQ401: expected a keyword in a page, found number 3 (a statement "
                                "starts with a keyword, e.g. toggle, page, desc)"});
}

TEST_F(ZQCompileReaders, ArgumentCounts)
{
    const std::string usage = " (write pair <a> <b>)";
    struct Case
    {
        const char* text;
        bool ok;
        Lines reported;
    };
    // Missing arguments are reported at the keyword, surplus ones at the first argument too many.
    // In the last row that is "c" at column 10, and d gets no line of its own.
    const Case cases[] = {
        {"pair a b", true, {}},
        {"pair a", false, {"t.zqset:1:1: error ZQ402: 'pair' is missing an argument" + usage}},
        {"pair", false, {"t.zqset:1:1: error ZQ402: 'pair' is missing arguments" + usage}},
        {"pair a b \"c\" d", false, {"t.zqset:1:10: error ZQ402: unexpected string \"c\" after 'pair'" + usage}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(compiler.CheckArgCount(Parse(c.text), 2, 2, "pair <a> <b>"), c.ok);
        EXPECT_EQ(Reported(), c.reported);
    }
}

TEST_F(ZQCompileReaders, ReadString)
{
    const std::string usage = " (write label \"Label\")";
    struct Case
    {
        const char* text;
        bool ok;
        // "kept" is what the string holds before the call; finding it again means that a refused
        // statement left the caller's value alone.
        const char* value;
        Lines reported;
    };
    // An empty string in quotes is a value like any other and replaces "kept". When a statement
    // has both a surplus argument and a block, the argument wins: the last row reports "b" at
    // column 11 and says nothing of the block.
    const Case cases[] = {
        {"label \"Video\"", true, "Video", {}},
        {"label \"\"", true, "", {}},
        {"label Video", false, "kept", {"t.zqset:1:7: error ZQ403: 'label' takes a string in double quotes, found "
                                        "'Video'" + usage}},
        {"label 3%", false, "kept", {"t.zqset:1:7: error ZQ403: 'label' takes a string in double quotes, found "
                                     "number 3%" + usage}},
        // The shape comes first: a block is reported alone, whatever the argument.
        {"label \"Video\" {\n}", false, "kept",
         {"t.zqset:1:1: error ZQ402: 'label' takes no block (remove the { \xE2\x80\xA6 } after it)"}},
        {"label \"a\" \"b\" {\n}", false, "kept",
         {"t.zqset:1:11: error ZQ402: unexpected string \"b\" after 'label'" + usage}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string value = "kept";
        EXPECT_EQ(compiler.ReadString(Parse(c.text), value, "label \"Label\""), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Reported(), c.reported);
    }
}

TEST_F(ZQCompileReaders, ReadWord)
{
    const std::vector<std::string> scopes = {"machine", "user"};
    // Given without the word write, which the reader puts in front when it builds the hint.
    const std::string usage = "scope machine|user";
    struct Case
    {
        const char* text;
        // When set, the loop passes an empty list of allowed words, which switches the comparison
        // off: User is refused against machine and user but accepted against the empty list.
        bool anyWord;
        bool ok;
        const char* value;
        Lines reported;
    };
    // Words are compared with their case, so User is refused and 'user' offered instead; everyone
    // is close to neither word and gets the usage.
    const Case cases[] = {
        {"scope user", false, true, "user", {}},
        {"scope User", false, false, "kept",
         {"t.zqset:1:7: error ZQ403: 'User' is not a value of 'scope' (did you mean 'user'?)"}},
        {"scope everyone", false, false, "kept",
         {"t.zqset:1:7: error ZQ403: 'everyone' is not a value of 'scope' (write scope machine|user)"}},
        {"scope User", true, true, "User", {}},
        {"scope \"user\"", false, false, "kept",
         {"t.zqset:1:7: error ZQ403: 'scope' takes a word, found string \"user\" (write scope machine|user)"}},
        {"scope", false, false, "kept", {"t.zqset:1:1: error ZQ402: 'scope' is missing an argument (write scope "
                                         "machine|user)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string value = "kept";
        EXPECT_EQ(compiler.ReadWord(Parse(c.text), value, c.anyWord ? std::vector<std::string>{} : scopes, usage),
                  c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Reported(), c.reported);
    }
}

TEST_F(ZQCompileReaders, ReadFlagAndWholeNumber)
{
    struct FlagCase
    {
        const char* text;
        bool ok;
        bool value;
        Lines reported;
    };
    // A bare keyword means true, and an explicit true or false is stored as written. Other
    // arguments give one error at the first of them: advanced true false points to column 10,
    // where true starts, not to the surplus false.
    const FlagCase flags[] = {
        {"advanced", true, true, {}},
        {"advanced false", true, false, {}},
        {"advanced true", true, true, {}},
        {"advanced yes", false, false,
         {"t.zqset:1:10: error ZQ403: 'advanced' takes no value, or true or false (write advanced)"}},
        {"advanced true false", false, false,
         {"t.zqset:1:10: error ZQ403: 'advanced' takes no value, or true or false (write advanced)"}},
        {"advanced {\n}", false, false,
         {"t.zqset:1:1: error ZQ402: 'advanced' takes no block (remove the { \xE2\x80\xA6 } after it)"}},
    };
    for (const FlagCase& c : flags)
    {
        SCOPED_TRACE(c.text);
        bool value = false;
        EXPECT_EQ(compiler.ReadFlag(Parse(c.text), value), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Reported(), c.reported);
    }

    struct NumberCase
    {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // A number is judged by its value, so 3.0 passes as 3, while a fraction, a unit or quotes are
    // refused. The bounds are those of std::int32_t, and one step past either end is refused
    // rather than wrapped. The lowest value is written as -2147483647 - 1 because 2147483648 does
    // not fit in a 32-bit int before the minus is applied.
    const NumberCase numbers[] = {
        {"order 3", true, 3},          {"order 3.0", true, 3},      {"order -2147483648", true, -2147483647 - 1},
        {"order 3.5", false, 7},       {"order 3px", false, 7},     {"order 2147483648", false, 7},
        {"order -2147483649", false, 7}, {"order \"3\"", false, 7},
    };
    for (const NumberCase& c : numbers)
    {
        SCOPED_TRACE(c.text);
        // No row expects 7 from a successful read, so finding it shows that the output was not
        // touched.
        std::int32_t value = 7;
        EXPECT_EQ(compiler.ReadWholeNumber(Parse(c.text), value, "order <n>"), c.ok);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(Reported().size(), c.ok ? 0u : 1u);
    }
}

TEST_F(ZQCompileReaders, IdCharactersAreReportedOncePerId)
{
    const std::string hint = " (ids are the keys of the saved files: lower case is recommended)";
    struct Case
    {
        const char* id;
        Lines reported;
    };
    // An unusual id is reported as info, in a single line however many characters stand out:
    // My-Setting has two capitals and a hyphen. The empty id passes without a message.
    const Case cases[] = {
        {"video.quality_2", {}},
        {"", {}},
        {"video.Quality", {"t.zqset:1:1: info ZQ418: id 'video.Quality' has characters other than a-z, 0-9, '_' and "
                           "'.'" + hint}},
        {"My-Setting", {"t.zqset:1:1: info ZQ418: id 'My-Setting' has characters other than a-z, 0-9, '_' and '.'" +
                        hint}},
    };
    const SourceLocation where = Parse("x").where;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        compiler.CheckIdCharacters(c.id, where);
        EXPECT_EQ(Reported(), c.reported);
    }
}

TEST_F(ZQCompileReaders, TextsTakeTheCurrentNamespaceAndTheExplicitKey)
{
    Text text;
    // The empty last argument means that no key was written, so the default key video.vsync.label
    // is used.
    compiler.AssignText(text, "VSync", "video.vsync.label", "");
    EXPECT_EQ(text.CatalogKey() + "=" + text.source, "Game:video.vsync.label=VSync");
    // The namespace is taken at the time of each AssignText call: the same Text, assigned again,
    // moves to Other and takes the explicit key in place of the default one.
    compiler.ns = "Other";
    compiler.AssignText(text, "Sync", "video.vsync.label", "custom.key");
    EXPECT_EQ(text.CatalogKey() + "=" + text.source, "Other:custom.key=Sync");
}

TEST_F(ZQCompileReaders, ResolvesSettingsWrittenInsideAPage)
{
    AddSetting("video.vsync", 0);
    AddSetting("vsync", 1);
    AddSetting("audio.volume", 2);
    // Known to the id table but without an entry in the model, so a lookup has to treat it as not
    // there.
    AddSetting("video.gone", -1);
    AddSetting("gone", 3);
    struct Case
    {
        const char* id;
        const char* prefix;
        const char* found; // null: no setting
    };
    // The id is tried with the prefix in front, then as written. With the prefix audio, vsync
    // finds no audio.vsync and falls back to the bare one; volume with the prefix video finds
    // neither, as other pages are not searched.
    const Case cases[] = {
        {"vsync", "video", "video.vsync"},
        {"vsync", "", "vsync"},
        {"vsync", "audio", "vsync"},
        {"audio.volume", "video", "audio.volume"},
        {"volume", "video", nullptr},
        {"gone", "video", "gone"}, // the qualified entry is gone
        {"video.gone", "", nullptr},
        {"VSync", "video", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.prefix) + " " + c.id);
        const Setting* setting = compiler.ResolveSetting(c.id, c.prefix);
        if (c.found == nullptr)
        {
            EXPECT_EQ(setting, nullptr);
        }
        else
        {
            ASSERT_NE(setting, nullptr);
            EXPECT_EQ(setting->id, c.found);
        }
    }
    // -1 stands both for an id whose entry is gone and for one that was never added: audio.volume
    // is a setting, so the section lookup does not know it.
    EXPECT_EQ(compiler.SettingIndex("video.gone"), -1);
    EXPECT_EQ(compiler.SettingIndex("audio.volume"), 2);
    EXPECT_EQ(compiler.SectionIndex("audio.volume"), -1);
    // The list follows the positions in the model, not the alphabet, and leaves out video.gone,
    // which has no entry.
    EXPECT_EQ(compiler.SettingIds(), (Lines{"video.vsync", "vsync", "audio.volume", "gone"}));
}

TEST_F(ZQCompileReaders, AcceptedValues)
{
    Setting quality;
    quality.optionSource = "quality_levels";
    EXPECT_EQ(compiler.ValuesOf(quality), (Lines{"low", "medium", "high", "epic", "cinematic"}));
    // The setting's own options come before the names that its option source adds.
    quality.options.resize(1);
    quality.options[0].id = "custom";
    EXPECT_EQ(compiler.ValuesOf(quality), (Lines{"custom", "low", "medium", "high", "epic", "cinematic"}));
    Setting monitor;
    monitor.optionSource = "monitors";
    EXPECT_EQ(compiler.ValuesOf(monitor), Lines{});

    EXPECT_EQ(ProjectFactValues("project.gi_method"), (Lines{"lumen", "screen_space", "none", "plugin"}));
    EXPECT_EQ(ProjectFactValues("project.reflection_method"), (Lines{"lumen", "screen_space", "none"}));
    EXPECT_EQ(ProjectFactValues("project.lumen_reflections_from"),
              (Lines{"low", "medium", "high", "epic", "cinematic", "none", "mixed"}));
    // Fact names are compared with their case, and an unknown name gives an empty list.
    EXPECT_EQ(ProjectFactValues("project.GI_method"), Lines{});
    EXPECT_EQ(ProjectFactValues("project."), Lines{});

    struct Split
    {
        const char* text;
        Lines pieces;
    };
    // An empty piece is kept at the start and in the middle but not at the end: "|a" gives two
    // pieces, "a|" gives one, and the empty text gives none.
    const Split splits[] = {
        {"a|b|c", {"a", "b", "c"}}, {"a||b", {"a", "", "b"}}, {"a|", {"a"}}, {"|a", {"", "a"}}, {"", {}},
    };
    for (const Split& s : splits)
    {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(SplitChoices(s.text), s.pieces);
    }
}

TEST_F(ZQCompileReaders, FindsProvidersMenusAndMenuItems)
{
    model.providers.resize(3);
    model.providers[0].id = "dlss";
    model.providers[1].id = "fsr";
    model.providers[1].kind = "first";
    model.providers[2].id = "fsr";
    // Addresses are compared, so the lookup has to return the entry inside the model and not a
    // copy. Of the two providers with the id fsr, the first one is found.
    EXPECT_EQ(compiler.FindProvider("fsr"), &model.providers[1]);
    EXPECT_EQ(compiler.FindProvider("xess"), nullptr);
    EXPECT_EQ(compiler.ProviderIds(), (Lines{"dlss", "fsr", "fsr"}));

    model.menus.resize(2);
    model.menus[0].id = "main";
    model.menus[0].items.resize(1);
    model.menus[0].items[0].id = "main.play";
    model.menus[1].id = "pause";
    model.menus[1].items.resize(2);
    model.menus[1].items[0].id = "pause.quit";
    model.menus[1].items[1].id = "pause.x.y";
    EXPECT_EQ(compiler.FindMenu("pause"), &model.menus[1]);
    EXPECT_EQ(compiler.FindMenuItem("pause.quit"), &model.menus[1].items[0]);
    EXPECT_EQ(compiler.FindMenuItem("pause.x.y"), &model.menus[1].items[1]);
    // The quit item exists in pause alone. Asking for it under main, without a menu, or under a
    // menu that does not exist gives null.
    EXPECT_EQ(compiler.FindMenuItem("main.quit"), nullptr);
    EXPECT_EQ(compiler.FindMenuItem("quit"), nullptr);
    EXPECT_EQ(compiler.FindMenuItem("options.quit"), nullptr);
    EXPECT_EQ(compiler.MenuItemIds(), (Lines{"main.play", "pause.quit", "pause.x.y"}));
}

TEST_F(ZQCompileReaders, SectionsAreOrderedByCreationWithinTheirPage)
{
    model.pages.resize(1);
    model.pages[0].id = "video";
    // pageWork runs parallel to model.pages, and pageIds holds the index into both, so the three
    // are filled together here.
    compiler.pageWork.resize(1);
    compiler.pageIds["video"] = 0;
    EXPECT_EQ(compiler.PageIndex("video"), 0);
    EXPECT_EQ(compiler.PageIds(), Lines{"video"});

    EXPECT_EQ(compiler.AddSection("video.main", "video", {}), 0u);
    EXPECT_EQ(compiler.AddSection("video.advanced", "video", Parse("section advanced").where), 1u);
    // No page audio has been registered. The section is still added and takes index 2, but it
    // keeps order 0 and is not counted for video, so video.extra after it gets 30 and not 40.
    EXPECT_EQ(compiler.AddSection("audio.main", "audio", {}), 2u);
    EXPECT_EQ(compiler.AddSection("video.extra", "video", {}), 3u);
    ASSERT_EQ(model.sections.size(), 4u);
    EXPECT_EQ(model.sections[0].order, 10);
    EXPECT_EQ(model.sections[1].order, 20);
    EXPECT_EQ(model.sections[1].location.line, 1);
    EXPECT_EQ(model.sections[2].order, 0);
    EXPECT_EQ(model.sections[2].page, "audio");
    EXPECT_EQ(model.sections[3].order, 30);
    EXPECT_EQ(model.pages[0].sections, (Lines{"video.main", "video.advanced", "video.extra"}));
    EXPECT_EQ(compiler.pageWork[0].sectionCount, 3);
    ASSERT_EQ(compiler.sectionWork.size(), 4u);
    EXPECT_EQ(compiler.sectionWork[3].rank, 3);
    EXPECT_EQ(compiler.sectionWork[3].lastDocument, -1);
    EXPECT_EQ(compiler.SectionIndex("video.extra"), 3);
    EXPECT_EQ(compiler.SectionIndex("audio.main"), 2);
}

} // namespace
} // namespace zq
