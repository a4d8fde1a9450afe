// Top-level hide and enable lines and the records they reach.
#include "Recipe/ZQCompileSettingTestSupport.h"
#include "Recipe/ZQCompiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileFiles;
using test::CompileText;
using test::DiagnosticLines;
using test::IdsOf;
using test::kEllipsis;
using test::Lines;

// The lines under test stand first: they are applied after every statement, so they reach
// records declared below them.
const std::string kGameplay = "\npage gameplay \"Gameplay\" {\n"
                              "  toggle head_bob \"Head Bob\" {\n"
                              "    optin\n"
                              "  }\n"
                              "  toggle fov \"FOV\"\n"
                              "  section hud \"HUD\"\n"
                              "}\n"
                              "page audio \"Audio\"";

// The hint for an unknown hide id when no suggestion is given. Expected diagnostic lines wrap it
// in parentheses, while the budget test compares it bare with the hint field.
const std::string kHideFallback =
    "hide takes the id of a setting, a section, a page, a provider or a menu item (pause.quit)";

// A snapshot of the visibility state of the kGameplay records. Every flag defaults to false, so a
// case that writes {} for its flags says that its line changed none of them.
struct Flags
{
    bool headBobHidden = false;
    bool fovHidden = false;
    bool hudHidden = false;
    bool audioHidden = false;
    bool headBobEnabled = false;
    bool fovEnabled = false;

    // Comparing all six flags at once also catches a line that reaches a record it did not name.
    bool operator==(const Flags&) const = default;
};

// Reads the flags back by id. The lookups are dereferenced without a null check, so the model must
// hold every kGameplay record; a recipe that loses one crashes here instead of failing an
// expectation.
Flags FlagsOf(const Model& model)
{
    // The values are positional and all of type bool, so their order must follow the fields of
    // Flags: a swapped pair would still compile and compare the wrong records.
    return Flags{model.FindSetting("gameplay.head_bob")->hidden, model.FindSetting("gameplay.fov")->hidden,
                 model.FindSection("gameplay.hud")->hidden,      model.FindPage("audio")->hidden,
                 model.FindSetting("gameplay.head_bob")->optinEnabled,
                 model.FindSetting("gameplay.fov")->optinEnabled};
}

// Each case puts its lines in front of kGameplay, compiles the whole text, then compares the full
// list of diagnostics and the flags. A rejected line must therefore leave the page itself
// compiled.
TEST(ZQCompileVisibility, HideAndEnableLines)
{
    struct Case
    {
        std::string lines;
        Flags flags;
        Lines diagnostics;
    };
    // Columns count from 1 and point at the offending id: in "hide provider audio" the id follows
    // 14 characters, so the warning is at 1:15. A line with no id, or with a block, is reported at
    // its keyword, 1:1. Hiding and enabling are separate flags, so the second case ends with
    // head_bob both hidden and enabled.
    const Case cases[] = {
        {"hide gameplay.fov audio gameplay.hud", {false, true, true, true, false, false}, {}},
        {"hide gameplay.head_bob\nenable gameplay.head_bob", {true, false, false, false, true, false}, {}},
        // An id that no kind of record has: reported, and the line goes on with its other ids.
        {"hide 3 audio",
         {false, false, false, true, false, false},
         {"test.zqset:1:6: error ZQ403: an id is a word, found number 3 (write hide graphics.vsync)"}},
        {"enable \"gameplay.head_bob\" gameplay.head_bob",
         {false, false, false, false, true, false},
         {"test.zqset:1:8: error ZQ403: an id is a word, found string \"gameplay.head_bob\" (write enable "
          "graphics.vsync)"}},
        {"hide", {}, {"test.zqset:1:1: error ZQ402: 'hide' needs an id (write hide gameplay.head_bob)"}},
        {"enable", {}, {"test.zqset:1:1: error ZQ402: 'enable' needs an id (write enable gameplay.head_bob)"}},
        {"hide provider",
         {},
         {"test.zqset:1:1: error ZQ402: 'hide provider' needs a provider id (write hide provider dlss)"}},
        {"hide audio {\n}",
         {},
         {"test.zqset:1:1: error ZQ402: 'hide' takes no block (remove the { " + kEllipsis + " } after it)"}},
        {"hide nothing_here",
         {},
         {"test.zqset:1:6: warning ZQ406: nothing is named 'nothing_here' to hide (" + kHideFallback + ")"}},
        {"hide gameplay.hub",
         {},
         {"test.zqset:1:6: warning ZQ406: nothing is named 'gameplay.hub' to hide (did you mean 'gameplay.hud'?)"}},
        // Provider mode looks among the providers only; the hint still offers every kind of id.
        {"hide provider audio",
         {},
         {"test.zqset:1:15: warning ZQ406: nothing is named 'audio' to hide (did you mean 'audio'?)"}},
        {"enable gameplay.head_bop",
         {},
         {"test.zqset:1:8: warning ZQ406: there is no setting 'gameplay.head_bop' to enable (did you mean "
          "'gameplay.head_bob'?)"}},
        {"enable audio",
         {},
         {"test.zqset:1:8: warning ZQ406: there is no setting 'audio' to enable (check the id (page.setting))"}},
        // Enabling a setting that is shown anyway is reported, and done all the same.
        {"enable gameplay.fov",
         {false, false, false, false, false, true},
         {"test.zqset:1:8: warning ZQ406: 'gameplay.fov' is not optin: it is already shown (remove this line)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lines);
        // The newline that opens kGameplay ends the last line under test, so "page" never becomes
        // one more id of a hide line.
        const Compilation compilation = CompileText(c.lines + kGameplay);
        // The whole list is compared, so an extra, missing or reordered message fails the case as
        // well as a wrong one.
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        EXPECT_EQ(FlagsOf(compilation.model), c.flags);
    }
}

// Here g.x is the id of both a section and a setting. One hide line marks the setting and leaves
// the section alone, without any message about the double meaning.
TEST(ZQCompileVisibility, AnIdOfSeveralKindsHidesTheSettingOnly)
{
    // The section is declared before the toggle, yet the toggle is the one hidden: the kind of the
    // record decides, not the order of declaration.
    const Compilation compilation = CompileText("hide g.x\n"
                                                "page g \"G\" {\n"
                                                "  section x \"X\" {\n"
                                                "    toggle y \"Y\"\n"
                                                "  }\n"
                                                "  toggle x \"X\"\n"
                                                "}");
    EXPECT_TRUE(compilation.diagnostics.empty());
    EXPECT_TRUE(compilation.model.FindSetting("g.x")->hidden);
    EXPECT_FALSE(compilation.model.FindSection("g.x")->hidden);
}

// The lines in a.zqset name records that are declared two files later, which works only if they
// are applied after all files have been compiled.
TEST(ZQCompileVisibility, LinesReachRecordsOfEveryFile)
{
    const Compilation compilation = CompileFiles({
        {"a.zqset", "hide late\nenable late.extra"},
        {"b.zqset", "page early \"Early\""},
        {"c.zqset", "page late \"Late\" {\n  toggle extra \"Extra\" {\n    optin\n  }\n}"},
    });
    EXPECT_TRUE(compilation.diagnostics.empty());
    EXPECT_TRUE(compilation.model.FindPage("late")->hidden);
    // The page of b.zqset is not named by any line and has to stay shown.
    EXPECT_FALSE(compilation.model.FindPage("early")->hidden);
    EXPECT_TRUE(compilation.model.FindSetting("late.extra")->optinEnabled);
    // Hiding a page leaves the flags of its settings alone: late.extra is enabled by its own line
    // and is not marked hidden, though its page is.
    EXPECT_FALSE(compilation.model.FindSetting("late.extra")->hidden);
}

// Providers have no statement in this pass yet, so their records are made by hand and
// the lines are dispatched as the recipe pass would.
struct HandBuiltModel
{
    // Members are initialised in the order of declaration, so model, diagnostics and options have
    // to stay above the compiler that is built from them. The compiler works on this very model,
    // which is why the tests can read the results from here.
    Model model;
    Diagnostics diagnostics;
    CompileOptions options;
    Document document;
    model_detail::Compiler compiler{model, diagnostics, options};

    // Registers a provider in the three places that must agree: the id map, the model's list and
    // the compiler's work list. The last two are parallel, so one index serves both. An empty
    // swapchain gives a provider without swap chain lines.
    void AddProvider(const std::string& id, const std::string& swapchain)
    {
        Provider provider;
        provider.id = id;
        if (!swapchain.empty())
        {
            provider.swapchains.push_back(SwapChainLine{swapchain, {}, {}});
        }
        // Taken before the push, the size is the index the provider is about to get: the first one
        // added gets 0, the fourth gets 3.
        compiler.providerIds[id] = static_cast<std::int64_t>(model.providers.size());
        model.providers.push_back(provider);
        ProviderCompileRecord record;
        // The text only marks the record, so that a test can tell whose record is left after
        // others were removed.
        record.ns = id + " record";
        compiler.providerWork.push_back(record);
    }

    // Parses the text, hands over the statements in order and then applies the visibility lines.
    // Providers must be added before this call, since hide lines can only find records that exist
    // by then. It returns void because ASSERT_TRUE needs that.
    void Compile(const std::string& text)
    {
        // A failed assertion leaves only this helper; the calling test carries on with its own
        // expectations.
        ASSERT_TRUE(ParseText(text, "test.zqset", document, diagnostics));
        for (const Statement& statement : document.statements)
        {
            compiler.CompileTopLevel(statement, false);
        }
        // Has to come after the loop: the hide lines take effect here, once the records of all
        // statements are in the model.
        compiler.ApplyVisibilityLines();
    }
};

// Hiding a provider removes it, unlike a page or a setting, which stays and carries a flag. The
// four providers cover both sorts: dlss and xess have a swap chain line, fsr and reflex have none.
TEST(ZQCompileVisibility, HiddenProvidersLeaveTheModelAndKeepTheirSwapChainLines)
{
    HandBuiltModel built;
    built.AddProvider("dlss", "DLSSProvider");
    built.AddProvider("fsr", "");
    built.AddProvider("xess", "XeSSProvider");
    built.AddProvider("reflex", "");
    built.Compile("page fsr \"FSR\"\n"
                  "hide provider dlss\n"
                  "hide fsr\n"
                  "hide xess provider\n"
                  "hide provider gameplay.fov\n"
                  "hide provider fsr");
    EXPECT_EQ(DiagnosticLines(built.diagnostics),
              (Lines{"test.zqset:4:11: warning ZQ406: nothing is named 'provider' to hide (" + kHideFallback + ")",
                     "test.zqset:5:15: warning ZQ406: nothing is named 'gameplay.fov' to hide (" + kHideFallback +
                         ")"}));
    // Without the word provider, a page of the same id is hidden instead.
    EXPECT_TRUE(built.model.pages[0].hidden);
    EXPECT_EQ(IdsOf(built.model.providers), Lines{"reflex"});
    // Three providers are hidden but two entries are kept, in provider order, because fsr had no
    // swap chain line to keep. The assertion guards the indexing below.
    ASSERT_EQ(built.model.hiddenProviderSwapchains.size(), 2u);
    EXPECT_EQ(built.model.hiddenProviderSwapchains[0].provider, "DLSSProvider");
    EXPECT_EQ(built.model.hiddenProviderSwapchains[1].provider, "XeSSProvider");
    // The ids of removed providers are remembered here, as the model no longer has them.
    EXPECT_EQ(built.compiler.hiddenProviders, (std::set<std::string>{"dlss", "fsr", "xess"}));
    // The work list must shrink together with the model's providers; otherwise the one provider
    // left would be paired with the record of dlss.
    ASSERT_EQ(built.compiler.providerWork.size(), 1u);
    EXPECT_EQ(built.compiler.providerWork[0].ns, "reflex record");
    EXPECT_EQ(built.compiler.providerIds.size(), 1u);
    // The indices are renewed after the removal: reflex was added as number 3 and is now the only
    // provider, at 0. The old index would point past the end of the list.
    EXPECT_EQ(built.compiler.providerIds.at("reflex"), 0);
}

// The same removal through a full compile, with the hide lines above the provider statements. No
// page is called fsr here, so the plain "hide fsr" reaches the provider.
TEST(ZQCompileVisibility, ProvidersHiddenFromRecipes)
{
    const Compilation compilation = CompileText("hide provider dlss\n"
                                                "hide fsr\n"
                                                "provider dlss \"DLSS\" {\n"
                                                "  kind upscaler\n"
                                                "  swapchain DLSSProvider {\n"
                                                "    cvar r.NGX.Enable = 1\n"
                                                "  }\n"
                                                "}\n"
                                                "provider fsr \"FSR\" {\n  kind upscaler\n}\n"
                                                "provider xess \"XeSS\" {\n  kind upscaler\n}\n"
                                                "page video \"Video\" {\n"
                                                "  toggle sharpen \"Sharpen\" {\n"
                                                "    visible when supported(dlss)\n"
                                                "  }\n"
                                                "}");
    // The condition supported(dlss) still compiles without a message although dlss is hidden, so a
    // recipe need not be edited when a provider is taken out.
    EXPECT_TRUE(compilation.diagnostics.empty());
    EXPECT_EQ(IdsOf(compilation.model.providers), Lines{"xess"});
    ASSERT_EQ(compilation.model.hiddenProviderSwapchains.size(), 1u);
    EXPECT_EQ(compilation.model.hiddenProviderSwapchains[0].provider, "DLSSProvider");
    // Comparing addresses shows that the lookup by id follows the removal: xess was declared third
    // and now has index 0.
    EXPECT_EQ(compilation.model.FindProvider("xess"), &compilation.model.providers[0]);
}

// A menu item answers only to its menu and its own name joined by a dot. Both menus have an item
// quit, so the bare name would not say which one is meant.
TEST(ZQCompileVisibility, MenuItemsAreNamedWithTheirMenu)
{
    const Compilation compilation = CompileText("hide quit\n"
                                                "hide pause.quit pause.resum\n"
                                                "hide resume.x\n"
                                                "menu main {\n"
                                                "  item play \"Play\" {\n    action play\n  }\n"
                                                "  item quit \"Quit\" {\n    action quit\n  }\n"
                                                "}\n"
                                                "menu pause {\n"
                                                "  item resume \"Resume\" {\n    action resume\n  }\n"
                                                "  item quit \"Quit\" {\n    action quit\n  }\n"
                                                "}");
    // The three misses get three different hints: a bare item name gets its full form with the
    // first menu that has it, a near miss gets the closest id, and resume.x, whose first part is
    // an item and not a menu, gets the general hint.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"test.zqset:1:6: warning ZQ406: nothing is named 'quit' to hide (a menu item is named with its "
                     "menu: write hide main.quit)",
                     "test.zqset:2:17: warning ZQ406: nothing is named 'pause.resum' to hide (did you mean "
                     "'pause.resume'?)",
                     "test.zqset:3:6: warning ZQ406: nothing is named 'resume.x' to hide (" + kHideFallback + ")"}));
    ASSERT_EQ(compilation.model.menus.size(), 2u);
    const Menu& main = compilation.model.menus[0];
    const Menu& pause = compilation.model.menus[1];
    ASSERT_EQ(main.items.size(), 2u);
    ASSERT_EQ(pause.items.size(), 2u);
    EXPECT_FALSE(main.items[1].hidden);
    // A suggestion is only text: the misspelt pause.resum must not hide the item it resembles.
    EXPECT_FALSE(pause.items[0].hidden);
    EXPECT_TRUE(pause.items[1].hidden);
}

// Each unknown hide id is looked for among every section, page, provider and menu item: a recipe
// of many sections and many such lines spends the compile's suggestion budget, after which the
// lines get the fallback. Every suggestion given is the one a search without a budget gives.
TEST(ZQCompileVisibility, ManyUnknownHideIdsSpendTheSuggestionBudget)
{
    // With 1500 sections and as many unknown ids, looking at every section for every id would take
    // 2,250,000 comparisons, enough to run the budget out.
    constexpr int kSections = 1500;
    std::string text = "page p \"P\" {\n";
    for (int n = 0; n < kSections; ++n)
    {
        // Starting at 10000 gives all ids five digits, s10000 to s11499, so they have equal length
        // and none is the beginning of another.
        text += "  section s" + std::to_string(10000 + n) + " \"S\"\n";
    }
    text += "}\n";
    for (int n = 0; n < kSections; ++n)
    {
        // The added x makes each id unknown but leaves it one letter away from its own section.
        // p.s10000x is nearest to p.s10000, while p.s10001 would need a second change, so the
        // right suggestion is unambiguous.
        text += "hide p.s" + std::to_string(10000 + n) + "x\n";
    }
    const Compilation compilation = CompileText(text);
    // One message for each line, budget or not. The loop below indexes by line number, so a
    // shorter list has to stop the test here.
    ASSERT_EQ(compilation.diagnostics.size(), static_cast<std::size_t>(kSections));
    std::size_t suggested = 0;
    bool fellBack = false;
    for (int n = 0; n < kSections; ++n)
    {
        const Diagnostic& diagnostic = compilation.diagnostics[static_cast<std::size_t>(n)];
        const std::string id = "p.s" + std::to_string(10000 + n);
        SCOPED_TRACE(id);
        EXPECT_EQ(diagnostic.message, "nothing is named '" + id + "x' to hide");
        // A suggestion of any other section does not match and lands in the else branch, where it
        // fails against the fallback text.
        if (diagnostic.hint == "did you mean '" + id + "'?")
        {
            // Once spent, the budget gives no more suggestions.
            EXPECT_FALSE(fellBack);
            ++suggested;
        }
        else
        {
            EXPECT_EQ(diagnostic.hint, kHideFallback);
            fellBack = true;
        }
    }
    // Together these two checks prove that both sides of the limit were seen. The loop alone would
    // also pass if no line, or every line, got a suggestion. The exact number is left open.
    EXPECT_GT(suggested, 10u);
    EXPECT_TRUE(fellBack);
}

} // namespace
} // namespace zq
