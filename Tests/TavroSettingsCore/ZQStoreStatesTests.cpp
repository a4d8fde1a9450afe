/*
 * Checks what a Store reports as visible and usable: settings, menu items, options, sections and
 * pages, along with the menu title and the notes that apply. Each test builds a model, by hand
 * with helpers such as Toggle and MakeModel or by compiling text, gives it to a Store, then asks
 * for states, often changing facts or values in between. Names that resolve to nothing read as
 * false and are reported in UnknownNames. Where one Store serves a whole table, facts and values
 * carry over from row to row, so the order of the rows matters.
 */
#include "ZQCompileTestSupport.h"
#include "ZQStore.h"
#include "ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zq::test
{
namespace
{

// Puts a state on one line, so that a single comparison covers visibility, enabled state, forcing
// and reason, as in "visible, disabled, forced: Always.". Without a reason the colon is left out
// as well.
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

// The same form for menu items, without a forced part.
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
        Setting setting;
        const char* state;
        const char* unknown; // names the evaluation reported
    };
    // Builds a fresh display.row for each case and applies the edit to it, so no change leaks into
    // another row of the table.
    const auto toggle = [](auto&& edit) {
        Setting setting = Toggle("display.row");
        edit(setting);
        return setting;
    };
    const Case cases[] = {
        {"plain", Toggle("display.row"), "visible, enabled", ""},
        {"hidden", toggle([](Setting& s) { s.hidden = true; }), "hidden, enabled", ""},
        {"opt-in", toggle([](Setting& s) { s.optin = true; }), "hidden, enabled", ""},
        {"opt-in enabled", toggle([](Setting& s) { s.optin = s.optinEnabled = true; }), "visible, enabled", ""},
        {"available fails", toggle([](Setting& s) { s.available.push_back(When("cap.off")); }),
         "hidden, enabled", ""},
        // Every available and visible line is evaluated, so each unknown name is reported.
        {"all visibility lines read",
         toggle([](Setting& s) {
             s.available.push_back(When("first"));
             s.visible.push_back(When("cap.on"));
             s.visible.push_back(When("second"));
         }),
         "hidden, enabled", "first second"},
        {"enabled fails", toggle([](Setting& s) { s.enabled.push_back(When("cap.off", "Needs HDR.")); }),
         "visible, disabled: Needs HDR.", ""},
        {"first failing reason wins",
         toggle([](Setting& s) {
             // The first line passes, so its reason is skipped, and the second supplies the
             // reason. The third can't change the result but is still evaluated, which is why
             // "later" is expected among the unknown names. Menu items differ here: they stop at
             // the first enabled line that fails.
             s.enabled.push_back(When("cap.on", "Never shown."));
             s.enabled.push_back(When("cap.off", "First."));
             s.enabled.push_back(When("later", "Second."));
         }),
         "visible, disabled: First.", "later"},
        {"force reason over enabled lines",
         toggle([](Setting& s) {
             // Both lines would disable the row, and the reason of the force line is the one
             // shown.
             s.enabled.push_back(When("cap.off", "Needs HDR."));
             s.forceRules.push_back(Force(B(true), "cap.on", "Set by another setting."));
         }),
         "visible, disabled, forced: Set by another setting.", ""},
        {"first applying force line",
         toggle([](Setting& s) {
             // The first line doesn't apply because cap.off is false. The second does, so the
             // third is passed over although cap.on is true.
             s.forceRules.push_back(Force(B(true), "cap.off", "Not this."));
             s.forceRules.push_back(Force(B(false), "", "Always."));
             s.forceRules.push_back(Force(B(true), "cap.on", "Nor this."));
         }),
         "visible, disabled, forced: Always.", ""},
        {"hidden rows keep their enabled state",
         toggle([](Setting& s) {
             // Hiding a row doesn't cut the evaluation short: the enabled line is still read and
             // its reason kept.
             s.hidden = true;
             s.enabled.push_back(When("cap.off", "Needs HDR."));
         }),
         "hidden, disabled: Needs HDR.", ""},
        {"conditions resolve against the page",
         toggle([](Setting& s) { s.enabled.push_back(When("hdr", "Turn on HDR.")); }),
         "visible, disabled: Turn on HDR.", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The second setting is there for the last case: the row belongs to the page display, so
        // the short name "hdr" finds display.hdr, which is off. A new model and store per case
        // also keep the unknown names of one case out of the next.
        Model model = MakeModel({c.setting, Toggle("display.hdr", B(false))});
        Store store(model);
        store.SetFact("cap.on", B(true));
        store.SetFact("cap.off", B(false));
        EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, model.settings[0])), c.state);
        EXPECT_EQ(Show(store.UnknownNames), c.unknown);
    }
}

TEST(StoreStates, ProvidersGreyOutWhatTheyOwnWhileActive)
{
    Model model = MakeModel({UpscalerSelector("render.upscaler", {"none", "dlss", "dlss:quality", "dlssx"}),
                             Slider("render.sharpness", 0, 1, 0.1), Toggle("render.taa")});
    // Both providers list render.taa, but only the one named dlss is ever expected to disable it.
    model.providers = {MakeProvider("", {"render.taa"}, "Nobody."),
                       MakeProvider("dlss", {"render.sharpness", "render.taa"}, "DLSS sets this.")};
    // The providers are put in after MakeModel has returned, so the model is indexed again before
    // a store reads it.
    Reindex(model);
    Store store(model);
    struct Case
    {
        const char* upscaler;
        const char* sharpness;
        const char* taa;
    };
    // A provider is active for its own name and for that name followed by a colon and a mode, as
    // in "dlss:quality". Sharing the first letters is not enough, so "dlssx" leaves both rows
    // enabled. The closing "none" checks that rows come back once the provider is no longer
    // selected.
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
        store.ChangeValue("render.upscaler", S(c.upscaler), nullptr);
        EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, model.settings[1])), c.sharpness);
        EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, model.settings[2])), c.taa);
    }
    // A pending selection counts as well.
    Model waiting = model;
    // With confirmation needed, the change is only held as pending, yet the sharpness row must
    // already be disabled. The edit goes to a copy of the model, apart from the one the first
    // store was given.
    waiting.settings[0].applyMode = ApplyModeConfirm;
    Store confirm(waiting);
    EXPECT_EQ(confirm.ChangeValue("render.upscaler", S("dlss"), nullptr), ChangePending);
    EXPECT_EQ(ShowState(StoreOps::GetSettingState(confirm, waiting.settings[1])),
              "visible, disabled: DLSS sets this.");
}

TEST(StoreStates, ForceLinesReadingForcedSettings)
{
    // b is forced on handhelds; a follows b through its own force line.
    Setting a = Toggle("p.a", B(false));
    a.forceRules.push_back(Force(B(true), "b", "Follows b."));
    Setting b = Toggle("p.b", B(false));
    b.forceRules.push_back(Force(B(true), "platform.handheld", "Handheld."));
    // c reads its own value: every nested search alternates until the innermost finds nothing.
    Setting c = Toggle("p.c", B(false));
    c.forceRules.push_back(Force(B(true), "not c", "Loops."));
    // d's forced value is no value of its kind.
    Setting d = Toggle("p.d", B(false));
    d.forceRules.push_back(Force(S("maybe"), "", "Broken."));
    Model model = MakeModel({a, b, c, d});
    Store store(model);

    // No platform is set yet, so b is not forced and reads its own false, and the line on a
    // doesn't apply.
    EXPECT_EQ(Show(store.GetForcedValue("p.a")), "none");
    store.SetPlatforms({"handheld"});
    EXPECT_EQ(Show(store.GetForcedValue("p.b")), "true");
    // The condition on a sees the forced value of b, not its own false, so forcing passes from
    // platform.handheld to b and on to a.
    EXPECT_EQ(Show(store.GetForcedValue("p.a")), "true");
    EXPECT_EQ(Show(store.GetValue("p.a")), "true");
    // GetValue gives the forced value, while GetCurrentValue still gives the setting's own.
    // Forcing covers that value without overwriting it.
    EXPECT_EQ(Show(store.GetCurrentValue("p.a")), "false");

    // Nine nested searches at most: the one at depth 8 finds c false and applies, so the one
    // above it does not, and so on up to the outermost at depth 1, which does not apply.
    EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, model.settings[2])), "visible, enabled");
    EXPECT_EQ(Show(store.GetForcedValue("p.c")), "none");
    // The depth must be back at 0 after the nested searches. A leftover count would make later
    // searches start partway to the limit and give up too early.
    EXPECT_EQ(store.GetForceDepth(), 0);

    // The line still applies, so the row is disabled and shows its reason. But "maybe" can't be a
    // toggle's value, so no forced value is given and GetValue falls back to the setting's own
    // false.
    EXPECT_EQ(ShowState(StoreOps::GetSettingState(store, model.settings[3])), "visible, disabled, forced: Broken.");
    EXPECT_EQ(Show(store.GetForcedValue("p.d")), "none");
    EXPECT_EQ(Show(store.GetValue("p.d")), "false");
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
    // An assertion that ends the test, since the states below mean little if the text compiled
    // differently. These are warnings only: the conditions stay in the model and are evaluated by
    // the store.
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
    // pause.full and pause.short test the same setting, once by its full id and once by its short
    // name. Only the full id resolves; in the short form both words end up as unknown names, and
    // the item is hidden.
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
        // Ends the test on a mistyped id, before the end iterator could be dereferenced below.
        ASSERT_NE(item, menu.items.end());
        // One store serves all the cases, so names reported for the previous item have to be
        // dropped first.
        store.UnknownNames.clear();
        // Called for its side effect: evaluating a row of the display page leaves that page as the
        // scope. If the item were then resolved in it, window_mode would be found and pause.short
        // would show.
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
    // Facts stay set from row to row, and the rows climb the title list from the bottom: "Online"
    // matches first, then "Co-op" above it, then "Paused" above both. An empty Value takes cap.off
    // back, and "Co-op" wins again. net.online drew a warning when compiled, yet its title matches
    // once the fact is set.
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
    Menu untitled = menu;
    // Removes "Fallback", the one title without a condition. With the last two facts cleared as
    // well, no title matches, and the result is a null pointer that callers have to expect.
    untitled.titles.pop_back();
    store.SetFact("game.coop", Value{});
    store.SetFact("net.online", Value{});
    EXPECT_EQ(store.PickFirstMatching(untitled), nullptr);
}

TEST(StoreStates, PagesSectionsAndOptions)
{
    Model model = CompileModel(R"(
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
)");
    const Setting& quality = SettingOf(model, "graphics.quality");
    Store store(model);
    store.SetFact("cap.on", B(true));
    store.SetFact("cap.off", B(false));

    // An option's available line decides whether it is shown, and its enabled lines whether it can
    // be chosen. "epic" therefore appears only once cap.epic is set.
    EXPECT_TRUE(store.IsOptionShown(quality, quality.options[0]));
    EXPECT_FALSE(store.IsOptionShown(quality, quality.options[1]));
    store.SetFact("cap.epic", B(true));
    EXPECT_TRUE(store.IsOptionShown(quality, quality.options[1]));
    Text reason;
    // The cap.on line passes and the next one fails because advanced is off, so its reason is the
    // one returned. The cap.off line fails too but comes later.
    EXPECT_FALSE(store.IsOptionAvailable(quality, quality.options[2], &reason));
    EXPECT_EQ(reason.source, "Turn on advanced settings.");
    // The reason is optional: passing a null pointer gives the same answer without it.
    EXPECT_FALSE(store.IsOptionAvailable(quality, quality.options[2], nullptr));
    EXPECT_TRUE(store.IsOptionAvailable(quality, quality.options[0], &reason));

    // The page counts as shown although its only section is hidden at this point.
    EXPECT_TRUE(store.IsPageShown(model.pages[0]));
    EXPECT_FALSE(store.IsPageShown(model.pages[1]));
    EXPECT_FALSE(store.IsSectionShown(model.sections[0]));
    // The advanced toggle sits in the very section that it reveals. Its value can be changed while
    // that section is hidden.
    store.ChangeValue("graphics.advanced", B(true), nullptr);
    store.SetFact("cap.audio", B(true));
    EXPECT_TRUE(store.IsSectionShown(model.sections[0]));
    EXPECT_TRUE(store.IsPageShown(model.pages[1]));
    // With advanced on, the second line passes and the third, on cap.off, is now the first to
    // fail. The option stays unavailable but for another reason.
    EXPECT_FALSE(store.IsOptionAvailable(quality, quality.options[2], &reason));
    EXPECT_EQ(reason.source, "Nor this.");
    // The conditions of this page and section both hold by now, so only the hidden flags can
    // account for the change.
    model.pages[1].hidden = true;
    model.sections[0].hidden = true;
    EXPECT_FALSE(store.IsPageShown(model.pages[1]));
    EXPECT_FALSE(store.IsSectionShown(model.sections[0]));

}

TEST(StoreStates, NotesAndSectionSettings)
{
    Setting fps = Slider("display.fps", 30, 240, 0, N(60));
    // Unlike titles, where the first match wins, every note whose condition holds is active, in
    // the order written. At 120 that is the first and the third: 120 is not above 144 but is above
    // 100. The default of 60 would leave only the first.
    fps.notes = {Title("Always."), Title("Above 144.", "fps > 144"), Title("High.", "fps > 100")};
    Model model = MakeModel({fps, Toggle("display.vsync"), Toggle("display.hdr")});
    // The order differs on purpose from the model's (fps, vsync, hdr), and display.gone names no
    // setting. The result must follow the section's list and leave out the id that can't be found.
    model.sections[0].settings = {"display.hdr", "display.gone", "display.fps"};
    Store store(model);
    store.ChangeValue("display.fps", N(120), nullptr);
    std::vector<std::string> texts;
    for (const TitleLine* note : StoreOps::ActiveNotes(store, fps))
    {
        texts.push_back(note->text.source);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Always.", "High."}));
    // Shows that the short name "fps" was resolved to the setting on its own page, not just read
    // as false.
    EXPECT_TRUE(store.UnknownNames.empty());

    std::vector<std::string> ids;
    for (const Setting* setting : GetSectionSettings(model, model.sections[0]))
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
    // Each row changes one fact and keeps the others. The page needs cap.audio set and game.silent
    // not set, so it appears in the second row, goes when game.silent is set, returns when that is
    // cleared, and goes again with cap.audio.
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
        // The video page has no condition, so the hide line alone keeps it hidden, whatever the
        // facts are.
        EXPECT_FALSE(store.IsPageShown(*model.FindPage("video")));
    }
}

} // namespace zq::test
