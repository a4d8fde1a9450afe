// Tests of store layers: entries, parents and filters, platforms, facts and the dependency index.
#include "ZQStore.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq::test
{
namespace
{

// Used as a layer filter below. A search limited to position 0 makes rfind a plain prefix test,
// and the dot belongs to the prefix: "audio.volume" passes, while "audiox.volume" or
// "display.audio" would not.
bool OnlyAudio(const std::string& id)
{
    return id.rfind("audio.", 0) == 0;
}

// The start values here, windowed and 0.8, are written out again in the expectations of the tests
// that use this model, so a change here has to be carried over to them. Only window_mode has
// machine scope.
Model LayeredModel()
{
    return CompileModel(R"(
page display "Display" {
  choice window_mode "Window mode" {
    scope machine
    default windowed
    options {
      windowed "Windowed"
      fullscreen "Fullscreen"
    }
  }
  button apply "Apply" {
    action apply
  }
  info gpu "GPU" {
    value from gpu_name
  }
}
page audio "Audio" {
  slider volume "Volume" {
    range 0 .. 1
    step 0.1
    default 0.8
  }
}
)");
}

} // namespace

// A setting without a stored value (button, info) still exists in the model but has no entry:
// reads give none, it never differs from its default, and a change is refused.
TEST(StoreLayers, ConstructionMakesOneEntryPerValueSetting)
{
    Model model = CompileModel(R"(
page a "A" {
  toggle toggle "Toggle" {
    default true
  }
  slider slider "Slider" {
    range 20 .. 100
  }
  choice choice "Choice" {
    options {
      low "Low"
      high "High"
    }
  }
  button button "Button" {
    action apply
  }
  info info "Info" {
    value from gpu_name
  }
}
)");
    // A choice without options: no recipe compiles one.
    model.settings.push_back(Choice("a.empty", std::vector<std::string>{}));
    // The settings vector was edited after compilation, and the loop below dereferences
    // FindSetting("a.empty") without a null check, so the id must be findable by then.
    Reindex(model);
    Store store(model);
    struct Case
    {
        const char* id;
        const char* entry;
        const char* start;
    };
    // Without a default line a slider starts at the low end of its range (20 of 20 .. 100) and a
    // choice at its first option (low). A choice with no options still gets an entry, but every
    // value in it is none.
    const Case cases[] = {
        {"a.toggle", "default true, saved none, current true, pending none", "true"},
        {"a.slider", "default 20, saved none, current 20, pending none", "20"},
        {"a.choice", "default 'low', saved none, current 'low', pending none", "'low'"},
        {"a.empty", "default none, saved none, current none, pending none", "none"},
        {"a.button", "no entry", "none"},
        {"a.info", "no entry", "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ShowEntry(store.FindEntry(c.id)), c.entry);
        // The start value is asked of the setting, not of an entry, which is why it also answers
        // for the button and the info row.
        EXPECT_EQ(Show(store.GetStartValue(*model.FindSetting(c.id))), c.start);
    }
    // The toggle, the slider and both choices, including the empty one.
    EXPECT_EQ(store.GetEntries().size(), 4u);
    EXPECT_EQ(Show(store.GetCurrentValue("a.button")), "none");
    EXPECT_EQ(Show(store.GetValue("a.info")), "none");
    EXPECT_FALSE(store.DiffersFromDefault("a.button"));
    EXPECT_EQ(store.ChangeValue("a.button", B(true), nullptr), ChangeRefused);
}

// Reads of an id the filter refuses fall through to the parent, but writes do not: they are
// refused instead of being passed up.
TEST(StoreLayers, ChildLayerServesOnlyWhatItsFilterAccepts)
{
    Model model = LayeredModel();
    Store machine(model);
    Store player(model);
    SetParentLayer(player, &machine, OnlyAudio);
    ASSERT_EQ(player.GetParent(), &machine);

    EXPECT_EQ(machine.ChangeValue("display.window_mode", S("fullscreen"), nullptr), ChangeApplied);
    EXPECT_EQ(Show(player.GetCurrentValue("display.window_mode")), "'fullscreen'");
    // No entry of its own means that the 'fullscreen' read just above came from the parent and is
    // not a copy kept in the child.
    EXPECT_EQ(player.FindOwnEntry("display.window_mode"), nullptr);
    // The offered value differs from the machine's, so a write that reached the parent would show
    // in the next check.
    EXPECT_EQ(player.ChangeValue("display.window_mode", S("windowed"), nullptr), ChangeRefused);
    EXPECT_EQ(Show(machine.GetCurrentValue("display.window_mode")), "'fullscreen'");

    EXPECT_EQ(player.ChangeValue("audio.volume", N(0.5), nullptr), ChangeApplied);
    EXPECT_EQ(Show(player.GetCurrentValue("audio.volume")), "0.5");
    // The machine has its own entry for audio.volume, still at its default. A change made in the
    // child stays in the child.
    EXPECT_EQ(Show(machine.GetCurrentValue("audio.volume")), "0.8");

    // Setters leave ids the layer does not serve alone.
    player.SetEngineDefault("display.window_mode", S("fullscreen"));
    player.SetValue("display.window_mode", S("windowed"), true);
    player.LoadValues({{"display.window_mode", S("windowed")}});
    // An engine default for an id that is not served is not even recorded, let alone applied.
    EXPECT_TRUE(player.GetEngineDefaults().empty());
    EXPECT_EQ(Show(machine.GetCurrentValue("display.window_mode")), "'fullscreen'");
    // The list is empty because window_mode, the one machine-scoped setting, belongs to the parent
    // here. Value lists hold only what the layer itself serves.
    EXPECT_TRUE(player.GetCurrentValues(SettingScope::Machine).empty());
}

TEST(StoreLayers, LayerWithoutParentServesEveryIdWhateverItsFilter)
{
    Model model = LayeredModel();
    Store store(model);
    // This filter refuses every id, yet it has no effect without a parent, since no other layer
    // could serve what it turns away.
    SetParentLayer(store, nullptr, [](const std::string&) { return false; });
    EXPECT_TRUE(store.Serves("display.window_mode"));
    EXPECT_NE(store.FindOwnEntry("display.window_mode"), nullptr);
    EXPECT_EQ(store.ChangeValue("display.window_mode", S("fullscreen"), nullptr), ChangeApplied);
}

TEST(StoreLayers, ParentThatWouldMakeALoopIsDropped)
{
    Model model = LayeredModel();
    Store a(model);
    Store b(model);
    Store c(model);
    SetParentLayer(b, &a, OnlyAudio);
    SetParentLayer(c, &b, OnlyAudio);
    // With b under a and c under b, this link would close the circle a, c, b, a. Only the new link
    // is dropped; the two earlier ones stay, as the check on c shows.
    SetParentLayer(a, &c, OnlyAudio);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(c.GetParent(), &b);
    // The shortest possible loop, a layer as its own parent, is dropped in the same way.
    SetParentLayer(a, &a, OnlyAudio);
    EXPECT_EQ(a.GetParent(), nullptr);
    // The chain still ends: c reads a refused id from a through b.
    EXPECT_EQ(Show(c.GetCurrentValue("display.window_mode")), "'windowed'");
}

TEST(StoreLayers, FactsNeverHoldNone)
{
    Model model;
    Store store(model);
    store.SetFact("player.primary", B(true));
    store.SetFact("player.index", N(0));
    store.SetFact("", B(true));
    // Setting none on an existing fact removes it, while none for a name that was never set adds
    // nothing.
    store.SetFact("player.primary", Value{});
    store.SetFact("never.set", Value{});
    // Of the five calls only player.index leaves a fact behind: the empty name is ignored and
    // player.primary is erased again.
    ASSERT_EQ(store.GetFacts().size(), 1u);
    // Zero is a real value and is kept; only none counts as absence.
    EXPECT_EQ(Show(store.GetFacts().at("player.index")), "0");
}

// A name is looked up in the layer's own facts, then its host, then the parent's facts, then the
// parent's host. Platform names are the exception, as the outermost layer answers them.
TEST(StoreLayers, FactsComeFromLayersHostsAndPlatforms)
{
    Model model;
    Store machine(model);
    Store player(model);
    FakeHost machineHost;
    FakeHost playerHost;
    machine.Host = &machineHost;
    player.Host = &playerHost;
    SetParentLayer(player, &machine, {});

    machine.SetFact("cap.hdr", B(true));
    machine.SetFact("game.Mode", S("coop"));
    machine.SetPlatforms({"desktop", "windows"});
    // The host contradicts the machine's own cap.hdr fact on purpose of the check: the value that
    // comes back tells which source answered. The player's cap.vrr is set up the same way.
    machineHost.facts = {{"cap.hdr", B(false)}, {"project.reflection_method", S("lumen")}};
    player.SetFact("cap.vrr", B(false));
    // The player's list conflicts with the machine's. Since the outermost list decides,
    // platform.steamdeck reads false below, whereas a name that is no known platform reads none.
    player.SetPlatforms({"steamdeck"});
    playerHost.facts = {{"player.index", N(1)}, {"cap.vrr", B(true)}};

    struct Case
    {
        const char* name;
        const char* fact;
        const char* lookup;
    };
    // The two columns differ only for game.missing and net.host, where GetFact finds nothing and
    // Lookup turns that into false. A bare "game." has no name after the dot and stays none, as
    // does an unknown cap name.
    const Case cases[] = {
        {"cap.vrr", "false", "false"},         // the layer's own fact before its host
        {"player.index", "1", "1"},            // the layer's host
        {"cap.hdr", "true", "true"},           // the parent's fact before the parent's host
        {"project.reflection_method", "'lumen'", "'lumen'"},
        {"game.mode", "'coop'", "'coop'"},     // game facts ignore letter case
        {"GAME.MODE", "none", "none"},         // only the name after the namespace does
        {"platform.windows", "true", "true"},  // the outermost layer's platforms decide
        {"platform.steamdeck", "false", "false"},
        {"platform.toaster", "none", "none"},
        {"game.missing", "none", "false"},     // unknown soft names read as false
        {"net.host", "none", "false"},
        {"game.", "none", "none"},
        {"cap.missing", "none", "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(player.GetFact(c.name)), c.fact);
        EXPECT_EQ(Show(player.Lookup(c.name)), c.lookup);
    }
    EXPECT_EQ(player.GetHost(), &playerHost);
    // A layer without a host of its own reports the nearest one above it.
    player.Host = nullptr;
    EXPECT_EQ(player.GetHost(), &machineHost);
}

// The page is joined only when the result is a setting in the model. On display, window_mode
// becomes display.window_mode, but vsync stays as it is because display.vsync does not exist.
TEST(StoreLayers, ResolveIdJoinsThePageOnlyForItsOwnSettings)
{
    Model model = CompileModel(R"(
page display "Display" {
  choice window_mode "Window mode" {
    options {
      windowed "Windowed"
    }
  }
}
page render "Render" {
  toggle vsync "VSync"
}
)");
    Store store(model);
    struct Case
    {
        const char* id;
        const char* base;
        const char* resolved;
    };
    const Case cases[] = {
        {"window_mode", "display", "display.window_mode"},
        {"window_mode", "", "window_mode"},
        {"window_mode", "audio", "window_mode"},
        {"vsync", "display", "vsync"},
        {"display.window_mode", "audio", "display.window_mode"},
        {"", "display", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + " on " + c.base);
        EXPECT_EQ(store.ResolveId(c.id, c.base), c.resolved);
    }
}

TEST(StoreLayers, ResolveRenameFollowsChainsAndEndsCycles)
{
    Model model = CompileModel(R"(
rename video.mode display.mode
rename display.mode display.window_mode
page display "Display" {
  toggle window_mode "Window mode"
}
)");
    // The compiled list keeps both lines as written, so the chain from video.mode through
    // display.mode to display.window_mode is followed at lookup, not flattened beforehand.
    ASSERT_EQ(model.renames.size(), 2u);
    // Lines the compiler refuses (a rename to itself, to nothing, a cycle), as a hand-made list
    // may hold them.
    model.renames.insert(model.renames.end(),
                         {{"x", "x", {}}, {"y", "", {}}, {"p", "q", {}}, {"q", "p", {}}, {"m", "n", {}}, {"m", "o", {}}});
    // Where following the lines leads nowhere, the id comes back unchanged: x points to itself, y
    // to an empty name, and p and q to each other.
    const std::pair<const char*, const char*> cases[] = {
        {"video.mode", "display.window_mode"},
        {"display.mode", "display.window_mode"},
        {"display.window_mode", "display.window_mode"},
        {"x", "x"},
        {"y", "y"},
        {"p", "p"},
        {"q", "q"},
        {"z", "z"},
        {"m", "n"}, // the first line of an old id
    };
    // Built only after the hand-made lines are in the list, because it is given the model at
    // construction. It has to agree with the static lookup on every row.
    const RenameResolver resolver(model);
    for (const auto& [id, resolved] : cases)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(Model::ResolveRename(model, id), resolved);
        EXPECT_EQ(resolver.Resolve(id), resolved);
    }
}

// The current lists include values equal to the default, but the saved lists drop them unless an
// engine default is recorded for the id. So volume at 0.8 and scale at 100 are left out, while
// mute at false stays.
TEST(StoreLayers, ValueListsByScope)
{
    Model model = CompileModel(R"(
page display "Display" {
  slider gamma "Gamma" {
    range 1 .. 3
    step 0.1
    default 2.2
    scope machine
  }
  slider scale "Scale" {
    range 50 .. 100
    step 1
    default 100
    scope machine
  }
}
page audio "Audio" {
  slider volume "Volume" {
    range 0 .. 1
    step 0.1
    default 0.8
  }
  toggle mute "Mute" {
    default false
  }
}
)");
    Store store(model);
    store.ChangeValue("display.gamma", N(2.5), nullptr);
    store.ChangeValue("audio.volume", N(0.8), nullptr); // saved, equal to the default
    store.ChangeValue("audio.mute", B(false), nullptr); // saved, equal to an engine default
    store.SetEngineDefault("audio.mute", B(false));
    store.ChangeValue("display.scale", N(100), nullptr);

    // The map iterates in id order, so the expected texts are alphabetical whatever the order of
    // the changes: audio.mute comes before audio.volume.
    const auto show = [](const std::map<std::string, Value>& values) {
        std::string text;
        for (const auto& [id, value] : values)
        {
            text += (text.empty() ? "" : ", ") + id + "=" + Show(value);
        }
        return text;
    };
    EXPECT_EQ(show(store.GetCurrentValues(SettingScope::Machine)), "display.gamma=2.5, display.scale=100");
    EXPECT_EQ(show(store.GetCurrentValues(SettingScope::User)), "audio.mute=false, audio.volume=0.8");
    EXPECT_EQ(show(store.GetSavedValues(SettingScope::Machine)), "display.gamma=2.5");
    EXPECT_EQ(show(store.GetSavedValues(SettingScope::User)), "audio.mute=false");
}

TEST(StoreLayers, EngineDefaultsReachOnlyUntouchedEntries)
{
    struct Case
    {
        const char* name;
        const char* id;
        Value engine;
        // The change has to happen before the engine default arrives, as that order is what
        // separates a touched entry from an untouched one.
        bool touch; // the player changed the value first
        bool recorded;
        const char* entry;
        const char* start;
    };
    // Being recorded and taking effect are separate. For gamma, 3 is recorded but the recipe's
    // default 1 still wins. For quality, 9 is clamped to 4 and recorded as accepted, while "high"
    // is no number and is dropped. Once the player has chosen 2, the entry's default moves to 3,
    // but the current value stays 2 and the start value reads 0.
    const Case cases[] = {
        {"untouched follows", "g.quality", N(3), false, true,
         "default 3, saved none, current 3, pending none", "3"},
        {"changed keeps its value", "g.quality", N(3), true, true,
         "default 3, saved 2, current 2, pending none", "0"},
        {"value that does not coerce", "g.quality", S("high"), false, false,
         "default 0, saved none, current 0, pending none", "0"},
        {"coerced into the range", "g.quality", N(9), false, true,
         "default 4, saved none, current 4, pending none", "4"},
        {"a plain default comes first", "g.gamma", N(3), false, true,
         "default 1, saved none, current 1, pending none", "1"},
        {"choice", "g.mode", S("b"), false, true, "default 'b', saved none, current 'b', pending none", "'b'"},
        {"no such option", "g.mode", S("z"), false, false,
         "default 'a', saved none, current 'a', pending none", "'a'"},
        {"button", "g.apply", B(true), false, false, "no entry", "none"},
        {"unknown id", "g.nothing", B(true), false, false, "no entry", "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Compiled anew for each row, so that neither a player's change nor an engine default
        // carries over into the next one.
        Model model = CompileModel(R"(
page g "G" {
  slider quality "Quality" {
    range 0 .. 4
    step 1
  }
  slider gamma "Gamma" {
    range 0 .. 4
    step 1
    default 1
  }
  choice mode "Mode" {
    options {
      a "A"
      b "B"
    }
  }
  button apply "Apply" {
    action apply
  }
}
)");
        Store store(model);
        if (c.touch)
        {
            store.ChangeValue(c.id, N(2), nullptr);
        }
        store.SetEngineDefault(c.id, c.engine);
        EXPECT_EQ(ShowEntry(store.FindEntry(c.id)), c.entry);
        const Setting* setting = model.FindSetting(c.id);
        // The row g.nothing has no setting in the model, so the pointer is checked before it is
        // dereferenced.
        EXPECT_EQ(setting != nullptr ? Show(store.GetStartValue(*setting)) : "none", c.start);
        EXPECT_EQ(store.GetEngineDefaults().count(c.id) == 1, c.recorded);
    }
}

TEST(StoreLayers, PlatformsPickDefaultsOfUntouchedEntries)
{
    Model model = CompileModel(R"(
page display "Display" {
  slider fps "Frame rate" {
    range 30 .. 240
    default 60
    default 40 on steamdeck
  }
  toggle vsync "VSync" {
    default false
    default true on steamdeck
  }
}
)");
    Store store(model);
    // Choosing the value that is already the default still saves it. That is enough to keep vsync
    // at false when the platform later moves its default to true.
    store.ChangeValue("display.vsync", B(false), nullptr);
    // Only steamdeck matches a default line; handheld matches none and does no harm by coming
    // first.
    store.SetPlatforms({"handheld", "steamdeck"});
    // Nothing was saved for fps, so its current value follows the default from 60 to 40.
    EXPECT_EQ(ShowEntry(store.FindEntry("display.fps")), "default 40, saved none, current 40, pending none");
    EXPECT_EQ(ShowEntry(store.FindEntry("display.vsync")), "default true, saved false, current false, pending none");
    EXPECT_EQ(store.GetPlatforms(), (std::vector<std::string>{"handheld", "steamdeck"}));
}

TEST(StoreLayers, PendingIdsInModelOrderForServedIdsOnly)
{
    Model model = CompileModel(R"(
page display "Display" {
  toggle hdr "HDR" {
    apply pending
  }
}
page audio "Audio" {
  toggle mute "Mute" {
    apply pending
  }
  toggle mono "Mono" {
    apply confirm
  }
}
)");
    Store machine(model);
    Store player(model);
    SetParentLayer(player, &machine, OnlyAudio);
    // This leaves a pending value on the machine only. The player does not serve display.hdr, so
    // the parent's pending change is not counted as its own.
    machine.ChangeValue("display.hdr", B(true), nullptr);
    EXPECT_FALSE(player.HasPending());
    EXPECT_TRUE(player.GetPendingIds().empty());
    // Changed before mute but listed after it, since the ids follow the model and not the order of
    // the changes. Settings with apply confirm are listed along with those with apply pending.
    player.ChangeValue("audio.mono", B(true), nullptr);
    player.ChangeValue("audio.mute", B(true), nullptr);
    EXPECT_TRUE(player.HasPending());
    EXPECT_EQ(Show(player.GetPendingIds()), "audio.mute audio.mono");
    EXPECT_EQ(Show(machine.GetPendingIds()), "display.hdr");
}

// The index goes one step deep. cap.hdr lists display.hdr but not display.brightness, although
// brightness depends on hdr; a caller that needs the further effects has to follow the names
// itself.
TEST(StoreLayers, DependentsListWhatEachNameCanChange)
{
    Model model = CompileModel(R"(
page display "Display" {
  section main "Main" {
    visible when menu.advanced
    choice window_mode "Window mode" {
      options {
        windowed "Windowed"
        fullscreen "Fullscreen"
      }
    }
    toggle hdr "HDR" {
      visible when cap.hdr and window_mode == fullscreen
    }
    slider brightness "Brightness" {
      range 0 .. 1
      enabled when hdr
      force 0.5 when platform.handheld "Fixed on handhelds."
      note "Needs HDR." when not display.hdr
    }
  }
}
page render "Render" {
  choice upscaler "Upscaler" {
    bind driver render.upscaler
    options {
      none "None"
      dlss "DLSS"
    }
  }
  slider sharpness "Sharpness" {
    range 0 .. 1
    visible when active(dlss)
  }
  choice quality "Quality" {
    options {
      low "Low"
      epic "Epic" {
        available when cap.epic
        enabled when changed(sharpness)
      }
    }
  }
}
page audio "Audio" {
  visible when cap.audio
  toggle mute "Mute"
  toggle mono "Mono"
}
provider dlss "DLSS" {
  kind upscaler
  owns render.sharpness
}
)");
    Store store(model);

    std::string text;
    // The expected text relies on names being visited in sorted order, while the ids within a line
    // follow the model.
    for (const auto& [name, ids] : store.GetDependents())
    {
        text += name + ": " + Show(ids) + "\n";
    }
    // A page or section condition counts for each setting inside it, and an option's condition
    // counts for its choice. Short names are stored resolved, so hdr and display.hdr in brightness
    // share one line that lists it once. Function arguments are traced too: active(dlss) becomes
    // render.upscaler, the choice that selects providers of that kind, and changed(sharpness)
    // becomes render.sharpness.
    EXPECT_EQ(text,
              "cap.audio: audio.mute audio.mono\n"
              "cap.epic: render.quality\n"
              "cap.hdr: display.hdr\n"
              "display.hdr: display.brightness\n"
              "display.window_mode: display.hdr\n"
              "menu.advanced: display.window_mode display.hdr display.brightness\n"
              "platform.handheld: display.brightness\n"
              "render.sharpness: render.quality\n"
              "render.upscaler: render.sharpness\n");
}

} // namespace zq::test
