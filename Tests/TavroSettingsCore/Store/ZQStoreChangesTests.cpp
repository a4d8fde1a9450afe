// Tests of changing values: apply modes, refusals, pending values, loading and resets.
#include "ZQStore.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zq::test
{

TEST(StoreChanges, ApplyModesDecideWhereAChangeGoes)
{
    struct Step
    {
        double value;
        std::int32_t result;
        // The text ShowEntry gives after the step. Its trailing "restart" appears only while the
        // value differs from the start value.
        const char* entry;
    };
    struct Case
    {
        const char* name;
        const char* mode;
        std::vector<Step> steps;
    };
    // With a step of 0.1, 0.84 snaps to 0.8 and so counts as unchanged. Setting an instant slider
    // to its default also reports unchanged, yet it still records 0.5 as saved. The restart flag
    // compares with the start value 0.5, so 0.8 and 0.9 raise it and going back to 0.5 drops it.
    // In the pending modes, asking for the current 0.5 removes the waiting 0.8 and still returns
    // ChangePending.
    const Case cases[] = {
        {"instant", "instant",
         {{0.5, ChangeUnchanged, "default 0.5, saved 0.5, current 0.5, pending none"},
          {0.8, ChangeApplied, "default 0.5, saved 0.8, current 0.8, pending none"},
          {0.8, ChangeUnchanged, "default 0.5, saved 0.8, current 0.8, pending none"},
          {0.84, ChangeUnchanged, "default 0.5, saved 0.8, current 0.8, pending none"}}},
        {"restart", "restart",
         {{0.8, ChangeApplied, "default 0.5, saved 0.8, current 0.8, pending none, restart"},
          {0.9, ChangeApplied, "default 0.5, saved 0.9, current 0.9, pending none, restart"},
          {0.5, ChangeApplied, "default 0.5, saved 0.5, current 0.5, pending none"}}},
        {"pending", "pending",
         {{0.8, ChangePending, "default 0.5, saved none, current 0.5, pending 0.8"},
          {0.8, ChangeUnchanged, "default 0.5, saved none, current 0.5, pending 0.8"},
          {0.5, ChangePending, "default 0.5, saved none, current 0.5, pending none"},
          {0.5, ChangeUnchanged, "default 0.5, saved none, current 0.5, pending none"}}},
        {"confirm", "confirm",
         {{0.8, ChangePending, "default 0.5, saved none, current 0.5, pending 0.8"},
          {0.9, ChangePending, "default 0.5, saved none, current 0.5, pending 0.9"},
          {0.5, ChangePending, "default 0.5, saved none, current 0.5, pending none"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Model model = CompileModel("page a \"A\" {\n  slider level \"Level\" {\n    range 0 .. 1\n    step 0.1\n"
                                   "    default 0.5\n    apply " + std::string(c.mode) + "\n  }\n}\n");
        // One store serves all steps of a case, since each expected entry builds on the step
        // before it.
        Store store(model);
        for (const Step& step : c.steps)
        {
            SCOPED_TRACE(step.value);
            std::vector<std::string> changed;
            EXPECT_EQ(store.ChangeValue("a.level", N(step.value), &changed), step.result);
            EXPECT_EQ(ShowEntry(store.FindEntry("a.level")), step.entry);
            // The id is reported for waiting changes as well as applied ones; only ChangeUnchanged
            // leaves the list empty.
            EXPECT_EQ(Show(changed), step.result == ChangeUnchanged ? "" : "a.level");
        }
    }
}

TEST(StoreChanges, RefusedChangesTouchNothing)
{
    Model model = CompileModel(R"(
page audio "Audio" {
  toggle mute "Mute"
}
page display "Display" {
  toggle hdr "HDR"
  button apply "Apply" {
    action apply
  }
  info gpu "GPU" {
    value from gpu_name
  }
}
)");
    Store machine(model);
    Store player(model);
    // The predicate admits audio.mute alone to the player store. That is why display.hdr is
    // refused below although true is a valid value for it.
    SetParentLayer(player, &machine, [](const std::string& id) { return id == "audio.mute"; });
    struct Case
    {
        const char* id;
        Value value;
    };
    // The refusals have different causes: an unknown id, items that hold no changeable value (a
    // button and an info line), values that do not convert to a toggle, and a setting the player
    // layer may not change.
    const Case cases[] = {
        {"display.nothing", B(true)}, {"display.apply", B(true)}, {"display.gpu", S("x")},
        {"audio.mute", S("maybe")},   {"audio.mute", Value{}},   {"display.hdr", B(true)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The list starts with an entry so that the check catches both an added id and a list that
        // was cleared.
        std::vector<std::string> changed{"before"};
        EXPECT_EQ(player.ChangeValue(c.id, c.value, &changed), ChangeRefused);
        EXPECT_EQ(Show(changed), "before");
    }
    // A change refused in the player store must not pass through to the parent either.
    EXPECT_EQ(ShowEntry(machine.FindEntry("display.hdr")), "default false, saved none, current false, pending none");
    EXPECT_EQ(ShowEntry(player.FindEntry("audio.mute")), "default false, saved none, current false, pending none");
}

TEST(StoreChanges, PendingValuesApplyOrAreDiscarded)
{
    Model model = CompileModel(R"(
page display "Display" {
  slider scale "Scale" {
    range 50 .. 100
    step 10
    default 100
    apply confirm
  }
  toggle hdr "HDR" {
    default false
    apply pending
  }
  toggle vsync "VSync" {
    default false
  }
  toggle dx12 "DirectX 12" {
    default false
    apply pending
  }
}
)");
    Store store(model);
    // vsync has no apply line and takes effect at once, so it never shows up among the pending
    // ids.
    store.ChangeValue("display.scale", N(70), nullptr);
    store.ChangeValue("display.hdr", B(true), nullptr);
    store.ChangeValue("display.vsync", B(true), nullptr);
    store.ChangeValue("display.dx12", B(true), nullptr);
    // The result tells whether something was waiting: true the first time, false once it is gone,
    // and false for vsync, which had nothing pending.
    EXPECT_TRUE(store.DiscardPending("display.dx12"));
    EXPECT_FALSE(store.DiscardPending("display.dx12"));
    EXPECT_FALSE(store.DiscardPending("display.vsync"));
    EXPECT_EQ(Show(store.GetPendingIds()), "display.scale display.hdr");

    // The applied ids come back in the same order as GetPendingIds listed them.
    EXPECT_EQ(Show(store.ApplyPending()), "display.scale display.hdr");
    EXPECT_FALSE(store.HasPending());
    // A confirmed value is saved only once it is kept.
    EXPECT_EQ(ShowEntry(store.FindEntry("display.scale")), "default 100, saved none, current 70, pending none");
    EXPECT_EQ(ShowEntry(store.FindEntry("display.hdr")), "default false, saved true, current true, pending none");
    // Keeping copies the current 70 into the saved value, so an applied confirm setting is not
    // stored before this call.
    store.KeepCurrentValue("display.scale");
    EXPECT_EQ(ShowEntry(store.FindEntry("display.scale")), "default 100, saved 70, current 70, pending none");

    // New values wait on top of 70 and true; discarding them must leave what was applied and kept
    // before.
    store.ChangeValue("display.scale", N(50), nullptr);
    store.ChangeValue("display.hdr", B(false), nullptr);
    store.DiscardAllPending();
    EXPECT_FALSE(store.HasPending());
    EXPECT_TRUE(store.ApplyPending().empty());
    // With nothing pending any more, GetValue gives the kept 70 and not the discarded 50.
    EXPECT_EQ(Show(store.GetValue("display.scale")), "70");
}

TEST(StoreChanges, SetValueAndKeepCurrentValue)
{
    Model model = CompileModel(R"(
page display "Display" {
  choice mode "Mode" {
    options {
      windowed "Windowed"
      fullscreen "Fullscreen"
    }
    default windowed
    apply restart
  }
  toggle hdr "HDR" {
    default false
    apply confirm
  }
}
)");
    Store store(model);
    const Setting& mode = SettingOf(model, "display.mode");

    // Nothing to keep while nothing is saved and the value is the default.
    store.KeepCurrentValue("display.hdr");
    EXPECT_EQ(ShowEntry(store.FindEntry("display.hdr")), "default false, saved none, current false, pending none");

    store.ChangeValue("display.hdr", B(true), nullptr);
    // With false as the last argument, only the current value moves: saved stays none, and the
    // pending true is not consumed.
    store.SetValue("display.hdr", B(true), false);
    EXPECT_EQ(ShowEntry(store.FindEntry("display.hdr")), "default false, saved none, current true, pending true");
    // Keeping writes the saved value only; the pending entry remains, even though it now equals
    // the current value.
    store.KeepCurrentValue("display.hdr");
    EXPECT_EQ(ShowEntry(store.FindEntry("display.hdr")), "default false, saved true, current true, pending true");

    store.ChangeValue("display.mode", S("fullscreen"), nullptr);
    EXPECT_EQ(ShowEntry(store.FindEntry("display.mode")),
              "default 'windowed', saved 'fullscreen', current 'fullscreen', pending none, restart");
    // What the program now runs with becomes the start value.
    store.SetValue("display.mode", S("fullscreen"), true);
    EXPECT_EQ(ShowEntry(store.FindEntry("display.mode")),
              "default 'windowed', saved 'fullscreen', current 'fullscreen', pending none");
    EXPECT_EQ(Show(store.GetStartValue(mode)), "'fullscreen'");
    // borderless is not among the options, so SetValue ignores it and fullscreen stays current.
    store.SetValue("display.mode", S("borderless"), true);
    EXPECT_EQ(Show(store.GetCurrentValue("display.mode")), "'fullscreen'");
}

TEST(StoreChanges, LoadValuesTakesWhatFitsAndReselectsPresets)
{
    Model model = CompileModel(R"(
page g "Graphics" {
  choice quality "Quality" {
    fallback custom
    options {
      low "Low" {
        set shadows 1
      }
      high "High" {
        set shadows 3
      }
      custom "Custom"
    }
  }
  slider shadows "Shadows" {
    range 0 .. 3
    step 1
    default 1
  }
  toggle dx12 "DirectX 12" {
    default false
    apply restart
  }
  toggle hdr "HDR" {
    default false
    apply pending
  }
}
)");
    Store store(model);
    // Both settings are changed before loading, to show what a load does to a running restart
    // change and to a waiting value.
    store.ChangeValue("g.dx12", B(true), nullptr);
    store.ChangeValue("g.hdr", B(true), nullptr);
    // The unknown id is skipped, and "maybe" does not convert to a toggle, so dx12 keeps its
    // earlier true. The loaded false for hdr is taken and also drops the true that was waiting.
    store.LoadValues({{"g.gone", B(true)}, {"g.shadows", N(3)}, {"g.dx12", S("maybe")}, {"g.hdr", B(false)}});
    EXPECT_EQ(ShowEntry(store.FindEntry("g.shadows")), "default 1, saved 3, current 3, pending none");
    // The refused value left the start value at false, so the restart mark remains.
    EXPECT_EQ(ShowEntry(store.FindEntry("g.dx12")), "default false, saved true, current true, pending none, restart");
    EXPECT_EQ(ShowEntry(store.FindEntry("g.hdr")), "default false, saved false, current false, pending none");
    // quality was not in the loaded values. It is selected again from what its options set:
    // shadows is now 3, which matches high, where the default 1 matches low.
    EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'high'");
    // A loaded value also becomes the start value, since it is what the program begins with.
    EXPECT_EQ(Show(store.GetStartValue(SettingOf(model, "g.shadows"))), "3");

    // Loading a value that converts moves the start value to true, which ends the restart request
    // without changing the current value.
    store.LoadValues({{"g.dx12", B(true)}});
    EXPECT_EQ(ShowEntry(store.FindEntry("g.dx12")), "default false, saved true, current true, pending none");
    EXPECT_EQ(Show(store.GetStartValue(SettingOf(model, "g.dx12"))), "true");
}

TEST(StoreChanges, StartValuesHandedToANewStoreKeepRestartFlags)
{
    // Both stores compile the same recipe, so a difference between them can come only from the
    // values handed over.
    const std::string recipe = R"(
page g "Graphics" {
  toggle dx12 "DirectX 12" {
    default false
    apply restart
  }
  slider level "Level" {
    range 0 .. 3
    step 1
    default 1
    apply restart
  }
  slider shadows "Shadows" {
    range 0 .. 3
    step 1
    default 1
  }
}
)";
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, Value>> changes; // made in the first store, in order
        std::map<std::string, Value> extraStart; // handed over besides the first store's
        const char* dx12;
        const char* level;
    };
    // In the second case level goes to 2 and back to 1, its default, and the second store shows
    // nothing saved for it. In the last one, "maybe" takes the place of dx12's start value and is
    // ignored, while level still gets its start value 1 and, with 2 saved, asks for a restart.
    const Case cases[] = {
        {"a restart change still asks for a restart", {{"g.dx12", B(true)}}, {},
         "default false, saved true, current true, pending none, restart",
         "default 1, saved none, current 1, pending none"},
        {"a restart change taken back asks for none", {{"g.level", N(2)}, {"g.level", N(1)}}, {},
         "default false, saved none, current false, pending none",
         "default 1, saved none, current 1, pending none"},
        {"instant changes move no start value", {{"g.shadows", N(3)}}, {},
         "default false, saved none, current false, pending none",
         "default 1, saved none, current 1, pending none"},
        {"unknown ids and values that do not convert are ignored", {{"g.level", N(2)}},
         {{"g.gone", B(true)}, {"g.dx12", S("maybe")}},
         "default false, saved none, current false, pending none",
         "default 1, saved 2, current 2, pending none, restart"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Model first = CompileModel(recipe);
        Store before(first);
        for (const auto& [id, value] : c.changes)
        {
            before.ChangeValue(id, value, nullptr);
        }
        // The start values are read after the changes, and still have to be those from before
        // them: restart changes do not move them.
        std::map<std::string, Value> start = before.GetStartValues();
        for (const auto& [id, value] : c.extraStart)
        {
            // An extra entry overwrites the one from the first store, so a bad value really stands
            // in for the good one.
            start[id] = value;
        }

        Model second = CompileModel(recipe);
        Store after(second);
        // The saved values are read by scope, so both scopes have to be loaded to carry over the
        // full set.
        after.LoadValues(before.GetSavedValues(SettingScope::Machine));
        after.LoadValues(before.GetSavedValues(SettingScope::User));
        // This has to follow the loads, because LoadValues moves start values too. With dx12 saved
        // as true, loading makes its start value true; only restoring false afterwards brings the
        // restart mark back.
        after.RestoreStartValues(start);
        EXPECT_EQ(ShowEntry(after.FindEntry("g.dx12")), c.dx12);
        EXPECT_EQ(ShowEntry(after.FindEntry("g.level")), c.level);
        // dx12 starts at false in all cases, even where its saved value is true or the start value
        // handed over is unusable.
        EXPECT_EQ(Show(after.GetStartValue(SettingOf(second, "g.dx12"))), "false");
    }
}

TEST(StoreChanges, ResetsReturnToDefaultsByApplyMode)
{
    struct Case
    {
        const char* name;
        const char* mode;
        std::vector<Value> before; // changes made first, in order
        const char* entry;
        // The reported ids; empty where the reset only forgets a saved value that equalled the
        // default.
        const char* changed;
    };
    // For confirm, the reset is itself a change that waits: 2 stays saved and current while 1 is
    // pending. For pending, the 3 was never applied, so dropping it is enough, and the setting
    // still counts as changed.
    const Case cases[] = {
        {"instant away from its default", "instant", {N(2)},
         "default 1, saved none, current 1, pending none", "g.level"},
        {"instant at its default still forgets Saved", "instant", {N(1)},
         "default 1, saved none, current 1, pending none", ""},
        {"restart back to its start value", "restart", {N(2)},
         "default 1, saved none, current 1, pending none", "g.level"},
        {"confirm: the default waits and Saved stays", "confirm", {N(2)},
         "default 1, saved 2, current 2, pending 1", "g.level"},
        {"pending: a pending change is dropped", "pending", {N(3)},
         "default 1, saved none, current 1, pending none", "g.level"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Model model = CompileModel("page g \"G\" {\n  slider level \"Level\" {\n    range 0 .. 3\n    step 1\n"
                                   "    default 1\n    apply " + std::string(c.mode) + "\n  }\n}\n");
        Store store(model);
        for (const Value& value : c.before)
        {
            store.ChangeValue("g.level", value, nullptr);
        }
        // A confirm change reaches the saved value only after it is applied and then kept. The
        // pending case skips this on purpose, because its value has to be still waiting when the
        // reset runs.
        if (std::string(c.mode) == "confirm")
        {
            store.ApplyPending();
            store.KeepCurrentValue("g.level");
        }
        std::vector<std::string> changed;
        store.ResetSetting("g.level", &changed);
        EXPECT_EQ(ShowEntry(store.FindEntry("g.level")), c.entry);
        EXPECT_EQ(Show(changed), c.changed);
    }
}

TEST(StoreChanges, ResetOneDropsAPendingValueAtTheDefault)
{
    // An instant setting holds a pending value only through a waiting preset.
    Model model = CompileModel(R"(
page g "G" {
  choice preset "Preset" {
    apply pending
    options {
      a "A" {
        set level 1
      }
      b "B" {
        set level 2
      }
    }
  }
  slider level "Level" {
    range 0 .. 3
    step 1
    default 1
  }
}
)");
    Store store(model);
    // These two are asserted because the reset below proves nothing unless the preset has really
    // left 2 waiting on level.
    ASSERT_EQ(store.ChangeValue("g.preset", S("b"), nullptr), ChangePending);
    ASSERT_EQ(ShowEntry(store.FindEntry("g.level")), "default 1, saved none, current 1, pending 2");
    std::vector<std::string> changed;
    // The current value is already the default, so a reset that compared only current and default
    // would miss the pending 2. Dropping it counts as a change and reports the id.
    store.ResetOne(SettingOf(model, "g.level"), changed);
    EXPECT_EQ(ShowEntry(store.FindEntry("g.level")), "default 1, saved none, current 1, pending none");
    EXPECT_EQ(Show(changed), "g.level");
}

TEST(StoreChanges, ResetPageAndResetAll)
{
    Model model = CompileModel(R"(
page display "Display" {
  toggle hdr "HDR" {
    default false
  }
  slider gamma "Gamma" {
    range 1 .. 3
    step 0.1
    default 2
  }
}
page audio "Audio" {
  toggle mute "Mute" {
    default false
  }
  button test "Test" {
    action apply
  }
}
)");
    Store store(model);
    store.ChangeValue("display.hdr", B(true), nullptr);
    store.ChangeValue("audio.mute", B(true), nullptr);
    // gamma is set to its own default, which leaves a saved value but changes nothing visible;
    // ResetAll has to forget it without reporting it.
    store.ChangeValue("display.gamma", N(2), nullptr);

    // The id is already in the list, and the reset must not add it a second time.
    std::vector<std::string> changed{"audio.mute"};
    // The page also holds a button, which has no value to reset and must not appear in the list.
    store.ResetPage(*model.FindPage("audio"), &changed);
    EXPECT_EQ(Show(changed), "audio.mute");
    EXPECT_EQ(Show(store.GetValue("audio.mute")), "false");
    // Resetting one page leaves the settings of the others alone.
    EXPECT_EQ(Show(store.GetValue("display.hdr")), "true");

    changed.clear();
    store.ResetAll(&changed);
    // audio.mute is back at its default since the page reset and gamma never left it, so only hdr
    // is reported.
    EXPECT_EQ(Show(changed), "display.hdr");
    // Defaults are not written out as saved values by a reset; the saved set ends up empty.
    EXPECT_TRUE(store.GetSavedValues(SettingScope::User).empty());
    EXPECT_EQ(ShowEntry(store.FindEntry("display.gamma")), "default 2, saved none, current 2, pending none");
}

} // namespace zq::test
