// Tests of the states of settings, options, pages, sections and menu items, and force rules.
#include "Recipe/ZQCompileTestSupport.h"
#include "ZQStore.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zq::test
{
namespace
{

// Checks what a store reports about rows, options, sections, pages and menu items once their
// conditions, hide lines, providers and force lines are taken together. The tests compile a
// recipe, adjust the model by hand where the compiler would refuse the shape, and only then build
// the store and feed it facts. States are flattened into one string, so an unexpected reason or
// forced mark fails the comparison too. The names collected in UnknownNames serve as a trace: a
// name nobody defined appears there only if the line holding it was evaluated.
std::string ShowState(const SettingState& state)
{
    std::string text = std::string(state.bVisible ? "visible" : "hidden") + ", " +
                       (state.bEnabled ? "enabled" : "disabled");
    if (state.bForced)
    {
        text += ", forced";
    }
    return state.Reason.source.empty() ? text : text + ": " + state.Reason.source;
}

// Menu item states are printed in the same form as row states but without a forced part, so both
// kinds of table can be read alike.
std::string ShowState(const ItemState& state)
{
    const std::string text = std::string(state.bVisible ? "visible" : "hidden") + ", " +
                             (state.bEnabled ? "enabled" : "disabled");
    return state.Reason.source.empty() ? text : text + ": " + state.Reason.source;
}

} // namespace

TEST(StoreStates, SettingStatesFromHideOptInConditionsAndForceLines)
{
    struct Case
    {
        const char* name;
        const char* lines;    // inside the block of display.row
        const char* topLevel; // hide and enable lines
        // The form is visibility, enabled state, then the forced mark and the reason when there
        // are any, as ShowState builds it.
        const char* state;
        const char* unknown; // names the evaluation reported
    };
    // For rows, a failing enabled line does not end the reading: with cap.off false the reason is
    // "First.", yet the later line is still evaluated and its name reported. An applying force
    // line replaces the reason of a failing enabled line.
    const Case cases[] = {
        {"plain", "", "", "visible, enabled", ""},
        {"hidden", "", "hide display.row", "hidden, enabled", ""},
        {"opt-in", "optin", "", "hidden, enabled", ""},
        {"opt-in enabled", "optin", "enable display.row", "visible, enabled", ""},
        {"available fails", "available when cap.off", "", "hidden, enabled", ""},
        // Every available and visible line is evaluated, so each unknown name is reported.
        {"all visibility lines read", "available when first\n    visible when cap.on\n    visible when second", "",
         "hidden, enabled", "first second"},
        {"enabled fails", "enabled when cap.off else \"Needs HDR.\"", "", "visible, disabled: Needs HDR.", ""},
        {"first failing reason wins",
         "enabled when cap.on else \"Never shown.\"\n    enabled when cap.off else \"First.\"\n"
         "    enabled when later else \"Second.\"",
         "", "visible, disabled: First.", "later"},
        {"force reason over enabled lines",
         "enabled when cap.off else \"Needs HDR.\"\n    force true when cap.on \"Set by another setting.\"", "",
         "visible, disabled, forced: Set by another setting.", ""},
        {"first applying force line",
         "force true when cap.off \"Not this.\"\n    force false when true \"Always.\"\n"
         "    force true when cap.on \"Nor this.\"",
         "", "visible, disabled, forced: Always.", ""},
        {"hidden rows keep their enabled state", "enabled when cap.off else \"Needs HDR.\"", "hide display.row",
         "hidden, disabled: Needs HDR.", ""},
        {"conditions resolve against the page", "enabled when hdr else \"Turn on HDR.\"", "",
         "visible, disabled: Turn on HDR.", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case's lines go inside the block of row, and its top-level lines follow the closed
        // page. The hdr toggle defaults to false, which lets a condition written as plain hdr fail
        // through the page's own setting.
        const Model model = CompileModel("page display \"Display\" {\n  toggle row \"Row\" {\n    " +
                                         std::string(c.lines) +
                                         "\n  }\n  toggle hdr \"HDR\" {\n    default false\n  }\n}\n" + c.topLevel +
                                         "\n");
        Store store(model);
        // Both facts are set, one true and one false, so neither is reported as unknown and the
        // last column holds just the names the case left undefined.
        store.SetFact("cap.on", B(true));
        store.SetFact("cap.off", B(false));
        EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, SettingOf(model, "display.row"))), c.state);
        // The store is new for each case, so the list holds only what this one evaluation met.
        EXPECT_EQ(Show(store.UnknownNames), c.unknown);
    }
}

TEST(StoreStates, ProvidersGreyOutWhatTheyOwnWhileActive)
{
    // The apply mode is the only difference between the two models: instant puts a selection in
    // force at once, confirm leaves it pending.
    const auto recipe = [](const std::string& upscalerMode) {
        return R"(
page render "Render" {
  choice upscaler "Upscaler" {
    bind driver render.upscaler
    options from upscalers
    apply )" + upscalerMode + R"(
  }
  slider sharpness "Sharpness" {
    range 0 .. 1
    step 0.1
  }
  toggle taa "TAA"
}
provider dlss "DLSS" {
  kind upscaler
  owns render.sharpness "DLSS sets this."
  owns render.taa "DLSS sets this."
}
)";
    };
    Model model = CompileModel(recipe("instant"));
    // A provider without an id, which no recipe can declare, owns nothing.
    model.providers.insert(model.providers.begin(), MakeProvider("", {"render.taa"}, "Nobody."));
    // The insert at the front moved dlss from position 0 to 1, so the model is indexed again
    // before a store is built on it.
    Reindex(model);
    Store store(model);
    struct Case
    {
        const char* upscaler;
        const char* sharpness;
        const char* taa;
    };
    // The provider id is the whole value or the part before a colon: dlss and dlss:quality both
    // activate dlss, while dlssx merely shares its first letters and does not. The closing none
    // shows that the rows are released again.
    const Case cases[] = {
        {"none", "visible, enabled", "visible, enabled"},
        {"dlss", "visible, disabled: DLSS sets this.", "visible, disabled: DLSS sets this."},
        {"dlss:quality", "visible, disabled: DLSS sets this.", "visible, disabled: DLSS sets this."},
        {"dlssx", "visible, enabled", "visible, enabled"},
        {"none", "visible, enabled", "visible, enabled"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.upscaler);
        // The states below mean something only if the selection is in force, so a refused or
        // waiting change ends the test here.
        ASSERT_EQ(store.ChangeValue("render.upscaler", S(c.upscaler), nullptr), ChangeApplied);
        EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, SettingOf(model, "render.sharpness"))), c.sharpness);
        EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, SettingOf(model, "render.taa"))), c.taa);
    }
    // A pending selection counts as well.
    const Model waiting = CompileModel(recipe("confirm"));
    Store confirm(waiting);
    // The selection is not in force yet, but the row it would take over is already disabled with
    // the provider's reason.
    EXPECT_EQ(confirm.ChangeValue("render.upscaler", S("dlss"), nullptr), ChangePending);
    EXPECT_EQ(ShowState(StoreOps::GetSettingState(confirm, SettingOf(waiting, "render.sharpness"))),
              "visible, disabled: DLSS sets this.");
}

TEST(StoreStates, ForceLinesReadingForcedSettings)
{
    // b is forced on handhelds; a follows b through its own force line.
    Model model = CompileModel(R"(
page p "P" {
  toggle a "A" {
    default false
    force true when b "Follows b."
  }
  toggle b "B" {
    default false
    force true when platform.handheld "Handheld."
  }
  toggle c "C" {
    default false
  }
  toggle d "D" {
    default false
  }
}
)");
    // The force rules below are attached by position, so the count is checked before c and d are
    // reached as settings 2 and 3.
    ASSERT_EQ(model.settings.size(), 4u);
    // Force lines the compiler refuses: c reads its own value, so every nested search alternates
    // until the innermost finds nothing; d's forced value is no value of its kind.
    model.settings[2].forceRules.push_back(Force(B(true), "not c", "Loops."));
    model.settings[3].forceRules.push_back(Force(S("maybe"), "", "Broken."));
    Store store(model);

    EXPECT_EQ(Show(store.GetForcedValue("p.a")), "none");
    // The platform makes b's condition true. a's line then holds because it reads b's forced value
    // true, not the false that b has stored.
    store.SetPlatforms({"handheld"});
    EXPECT_EQ(Show(store.GetForcedValue("p.b")), "true");
    EXPECT_EQ(Show(store.GetForcedValue("p.a")), "true");
    EXPECT_EQ(Show(store.GetValue("p.a")), "true");
    // GetValue includes the force line, whereas GetCurrentValue still gives the stored value, so
    // forcing a setting does not overwrite what was chosen.
    EXPECT_EQ(Show(store.GetCurrentValue("p.a")), "false");

    // Nine nested searches at most: the one at depth 8 finds c false and applies, so the one
    // above it does not, and so on up to the outermost at depth 1, which does not apply.
    EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, model.settings[2])), "visible, enabled");
    EXPECT_EQ(Show(store.GetForcedValue("p.c")), "none");
    // The nesting count has to return to zero even after a search was cut off at the limit;
    // otherwise later searches would start with less depth to use.
    EXPECT_EQ(store.GetForceDepth(), 0);

    // State and value are decided separately. The applying line disables the row and gives its
    // reason, but since "maybe" is no toggle value there is no forced value, and GetValue falls
    // back to the stored false.
    EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, model.settings[3])), "visible, disabled, forced: Broken.");
    EXPECT_EQ(Show(store.GetForcedValue("p.d")), "none");
    EXPECT_EQ(Show(store.GetValue("p.d")), "false");
}

TEST(StoreStates, ForceChainsCostOneSearchPerSettingAndDepth)
{
    // f0 has four force lines that read f1, f1 four that read f2, ... and f7 one that reads a fact
    // of the host. While the host does not know the fact no line applies, so every search walks
    // all its lines: searched afresh each time, f7 would be searched 4^7 times for one row.
    std::string recipe = "page f \"F\" {\n";
    for (int i = 0; i < 8; ++i)
    {
        recipe += "  toggle f" + std::to_string(i) + " \"F\" {\n    default false\n";
        // f0 to f6 get four lines each and f7 gets one, so the fact is named in a single place and
        // every question to the host comes from f7.
        for (int line = 0; line < (i < 7 ? 4 : 1); ++line)
        {
            recipe += i < 7 ? "    force false when f" + std::to_string(i + 1) + " \"Follows.\"\n"
                            : "    force true when game.probe \"Probed.\"\n";
        }
        recipe += "  }\n";
    }
    Model model = CompileModel(recipe + "}\n");
    Store store(model);
    FakeHost host;
    store.Host = &host;

    EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, SettingOf(model, "f.f0"))), "visible, enabled");
    // One question for the whole chain shows that f7's result is reused within a search, although
    // four lines of f6 ask for it.
    EXPECT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(Show(store.GetForcedValue("f.f0")), "none");
    // The second call asks the host once more, so a result is not carried over from one search to
    // the next.
    EXPECT_EQ(host.asked.size(), 2u);

    // A search sees the store as it is when it starts.
    const Setting& f6 = SettingOf(model, "f.f6");
    EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, f6)), "visible, enabled");
    // The fact changes in the host without any call to the store, so the next search can notice it
    // only by asking again.
    host.facts["game.probe"] = B(true);
    EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, f6)), "visible, disabled, forced: Follows.");
    EXPECT_EQ(Show(store.GetValue("f.f7")), "true");
    EXPECT_EQ(store.GetForceDepth(), 0);
}

TEST(StoreStates, CompiledMenuItemsAndTitles)
{
    const Compilation compiled = CompileText(R"(zqset 1
menu pause {
    title "Paused" when cap.off
    title "Co-op" when game.coop
    title "Online" when net.online
    title "Fallback"
    item resume "Resume" { action resume }
    item hidden "Hidden" { action resume }
    item quit "Quit" {
        action quit
        visible when first and not game.demo
        visible when second
        enabled when net.host else "Only the host can quit."
        enabled when left_out else "Never read."
    }
    item full "Full" {
        action resume
        visible when display.window_mode == fullscreen
    }
    item short "Short" {
        action resume
        visible when window_mode == fullscreen
    }
}
hide pause.hidden
page display "Display" {
    choice window_mode "Window mode" {
        default fullscreen
        options {
            windowed "Windowed"
            fullscreen "Fullscreen"
        }
    }
}
)");
    // The unknown paths are on purpose: they must read as false and be reported.
    const std::string facts = " (write a setting id (page.setting) or a fact (cap., platform., input., project., menu., "
                              "screen., game., net., player.))";
    ASSERT_EQ(DiagnosticLines(compiled.diagnostics),
              (std::vector<std::string>{
                  "test.zqset:11:22: warning ZQ410: unknown path 'first': it reads as false" + facts,
                  "test.zqset:12:22: warning ZQ410: unknown path 'second': it reads as false" + facts,
                  "test.zqset:14:22: warning ZQ410: unknown path 'left_out': it reads as false" + facts,
                  "test.zqset:22:22: warning ZQ410: unknown path 'window_mode': it reads as false" + facts,
                  "test.zqset:5:25: warning ZQ410: unknown network fact 'net.online': it reads as false (write "
                  "net.standalone, net.client or net.host)",
              }));
    ASSERT_EQ(compiled.model.menus.size(), 1u);
    const Menu& menu = compiled.model.menus[0];
    const Model& model = compiled.model;
    Store store(model);

    struct Case
    {
        const char* item;
        const char* state;
        const char* unknown;
    };
    // No fact is set yet, so net.host is false and quit gets its reason from that line; left_out
    // is not reported because reading stopped there. In full, the setting resolves and the word
    // fullscreen is accepted as its option; in short, window_mode does not resolve and both names
    // are reported.
    const Case cases[] = {
        {"pause.resume", "visible, enabled", ""},
        {"pause.hidden", "hidden, enabled", ""},
        // Every visible line is read; enabled lines stop at the first that fails.
        {"pause.quit", "hidden, disabled: Only the host can quit.", "first second"},
        {"pause.full", "visible, enabled", ""},
        // Menus resolve no page, whatever scope the last row state left behind.
        {"pause.short", "hidden, enabled", "fullscreen window_mode"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        const auto item = std::find_if(menu.items.begin(), menu.items.end(),
                                       [&](const MenuItem& candidate) { return candidate.id == c.item; });
        ASSERT_NE(item, menu.items.end());
        store.UnknownNames.clear();
        // Evaluating a row of the display page first is the point of this call. If its page scope
        // leaked into the item, window_mode would resolve to display.window_mode, whose default is
        // fullscreen, and short would turn visible. The row has no conditions, so it adds no
        // unknown names.
        StoreOps::GetSettingState(store, model.settings[0]);
        EXPECT_EQ(ShowState(StoreOps::GetItemState(store, *item)), c.state);
        EXPECT_EQ(Show(store.UnknownNames), c.unknown);
    }

    struct TitleCase
    {
        const char* fact;
        Value value;
        const char* title;
    };
    // Facts pile up from row to row, and the first title line that holds wins. Online comes first,
    // then Co-op and Paused each take over because they stand earlier in the menu. Erasing cap.off
    // brings back Co-op, since game.coop is still set. The compiler's warning about net.online
    // does not stop the store from using the fact once it is set.
    const TitleCase titles[] = {
        {"net.online", B(true), "Online"},
        {"game.coop", B(true), "Co-op"},
        {"cap.off", B(true), "Paused"},
        {"cap.off", Value{}, "Co-op"},
    };
    for (const TitleCase& c : titles)
    {
        SCOPED_TRACE(std::string(c.fact) + " " + Show(c.value));
        store.SetFact(c.fact, c.value);
        const TitleLine* title = store.PickFirstMatching(menu);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text.source, c.title);
    }
    const Model untitled = CompileModel(R"(
menu main {
  title "Welcome back" when game.returning
  title "Co-op" when game.coop
  item play "Play" { action play }
}
)");
    ASSERT_EQ(untitled.menus.size(), 1u);
    Store other(untitled);
    // With no unconditional title line and no matching fact the result is null, so a caller has to
    // check it before reading the text.
    EXPECT_EQ(other.PickFirstMatching(untitled.menus[0]), nullptr);
    other.SetFact("game.coop", B(true));
    ASSERT_NE(other.PickFirstMatching(untitled.menus[0]), nullptr);
    EXPECT_EQ(other.PickFirstMatching(untitled.menus[0])->text.source, "Co-op");
}

TEST(StoreStates, PagesSectionsAndOptions)
{
    const std::string recipe = R"(
page graphics "Graphics" {
  section main "Main" {
    visible when advanced
    choice quality "Quality" {
      options {
        low "Low"
        epic "Epic" {
          available when cap.epic
        }
        custom "Custom" {
          enabled when cap.on else "Not this."
          enabled when advanced else "Turn on advanced settings."
          enabled when cap.off else "Nor this."
        }
      }
    }
    toggle advanced "Advanced" {
      default false
    }
  }
}
page audio "Audio" {
  visible when cap.audio
  toggle mute "Mute"
}
)";
    const Model model = CompileModel(recipe);
    const Setting& quality = SettingOf(model, "graphics.quality");
    Store store(model);
    store.SetFact("cap.on", B(true));
    store.SetFact("cap.off", B(false));

    EXPECT_TRUE(store.IsOptionShown(quality, quality.options[0]));
    // epic depends on cap.epic, and a fact that was never set reads as false.
    EXPECT_FALSE(store.IsOptionShown(quality, quality.options[1]));
    store.SetFact("cap.epic", B(true));
    EXPECT_TRUE(store.IsOptionShown(quality, quality.options[1]));
    Text reason;
    // The first enabled line passes because cap.on is true. The second fails because advanced,
    // resolved on the setting's own page, is false, so its reason is returned rather than that of
    // the third line, which would fail too.
    EXPECT_FALSE(store.IsOptionAvailable(quality, quality.options[2], &reason));
    EXPECT_EQ(reason.source, "Turn on advanced settings.");
    // The reason is optional: passing null still gives the answer.
    EXPECT_FALSE(store.IsOptionAvailable(quality, quality.options[2], nullptr));
    EXPECT_TRUE(store.IsOptionAvailable(quality, quality.options[0], &reason));

    EXPECT_TRUE(store.IsPageShown(model.pages[0]));
    EXPECT_FALSE(store.IsPageShown(model.pages[1]));
    // The section depends on a toggle it contains itself. The store can still change that toggle
    // while the section is hidden, as the next step does.
    EXPECT_FALSE(store.IsSectionShown(model.sections[0]));
    store.ChangeValue("graphics.advanced", B(true), nullptr);
    store.SetFact("cap.audio", B(true));
    EXPECT_TRUE(store.IsSectionShown(model.sections[0]));
    EXPECT_TRUE(store.IsPageShown(model.pages[1]));
    // With advanced now on, the second line passes and the third, on cap.off, becomes the first to
    // fail, so the reason changes although the option stays unavailable.
    EXPECT_FALSE(store.IsOptionAvailable(quality, quality.options[2], &reason));
    EXPECT_EQ(reason.source, "Nor this.");

    // Hidden ones stay hidden whatever their conditions say.
    const Model hiding = CompileModel(recipe + "hide audio\nhide graphics.main\n");
    Store hidden(hiding);
    hidden.ChangeValue("graphics.advanced", B(true), nullptr);
    hidden.SetFact("cap.audio", B(true));
    EXPECT_FALSE(hidden.IsPageShown(*hiding.FindPage("audio")));
    EXPECT_FALSE(hidden.IsSectionShown(*hiding.FindSection("graphics.main")));
    // Hiding a section leaves the page around it shown.
    EXPECT_TRUE(hidden.IsPageShown(*hiding.FindPage("graphics")));
}

TEST(StoreStates, NotesAndSectionSettings)
{
    Model model = CompileModel(R"(
page display "Display" {
  slider fps "Frame rate" {
    range 30 .. 240
    default 60
    note "Always."
    note "Above 144." when fps > 144
    note "High." when fps > 100
  }
  toggle vsync "VSync"
  toggle hdr "HDR"
}
)");
    // The recipe declares no section, yet the page's rows end up in one; the count is checked
    // because its list is replaced by position.
    ASSERT_EQ(model.sections.size(), 1u);
    // A compiled section lists only declared settings, in display order: this list, set by hand,
    // holds an id the model lacks and an order of its own.
    model.sections[0].settings = {"display.hdr", "display.gone", "display.fps"};
    Store store(model);
    store.ChangeValue("display.fps", N(120), nullptr);
    std::vector<std::string> texts;
    // Unlike menu titles, notes do not stop at the first match. At 120 the unconditional note and
    // the one above 100 are kept in their written order, and the one above 144 drops out.
    for (const TitleLine* note : StoreOps::ActiveNotes(store, SettingOf(model, "display.fps")))
    {
        texts.push_back(note->text.source);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Always.", "High."}));
    EXPECT_TRUE(store.UnknownNames.empty());

    std::vector<std::string> ids;
    // Ids the model cannot resolve are skipped, so display.gone yields no null entry. The order is
    // that of the list, not of the declarations, and vsync is absent because the list does not
    // name it.
    for (const Setting* setting : model.GetSectionSettings(model.sections[0]))
    {
        ids.push_back(setting->id);
    }
    EXPECT_EQ(Show(ids), "display.hdr display.fps");
}

TEST(StoreStates, CompiledPages)
{
    const Compilation compiled = CompileText(R"(zqset 1
page audio "Audio" {
    visible when cap.audio and not game.silent
}
page video "Video"
hide video
)");
    // A clean compile is required, so neither the cap nor the game fact in the condition may draw
    // a warning.
    ASSERT_EQ(DiagnosticLines(compiled.diagnostics), std::vector<std::string>{});
    const Model& model = compiled.model;
    ASSERT_NE(model.FindPage("audio"), nullptr);
    ASSERT_NE(model.FindPage("video"), nullptr);
    Store store(model);
    struct Case
    {
        const char* fact;
        Value value;
        bool audio;
    };
    // One store carries the facts through all rows. cap.other has no effect, cap.audio shows the
    // page, game.silent hides it again, erasing game.silent brings it back, and erasing cap.audio
    // hides it once more.
    const Case cases[] = {
        {"cap.other", B(true), false},
        {"cap.audio", B(true), true},
        {"game.silent", B(true), false},
        {"game.silent", Value{}, true},
        {"cap.audio", Value{}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.fact) + " " + Show(c.value));
        store.SetFact(c.fact, c.value);
        EXPECT_EQ(store.IsPageShown(*model.FindPage("audio")), c.audio);
        // The video page has no condition, so its hide line alone must keep it hidden in every
        // row.
        EXPECT_FALSE(store.IsPageShown(*model.FindPage("video")));
    }
}

} // namespace zq::test
