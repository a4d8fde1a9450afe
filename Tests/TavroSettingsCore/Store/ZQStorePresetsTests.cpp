// Tests of presets: following their targets, writing them and settling implicit defaults.
#include "ZQStore.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq::test
{
namespace
{

constexpr const char* kFallback = "    fallback custom\n";
constexpr const char* kAtOne = "    default 1\n";

// Page g: the settings written first, then g.quality: off (sets nothing), low and high (each set
// shadows and textures), custom; then the sliders g.shadows and g.textures from 0 to 3. Each takes
// the extra lines given.
Model QualityModel(const std::string& qualityLines = kFallback, const std::string& shadowsLines = kAtOne,
                   const std::string& texturesLines = kAtOne, const std::string& first = "")
{
    return CompileModel("page g \"G\" {\n" + first + R"(  choice quality "Quality" {
)" + qualityLines + R"(    options {
      off "Off"
      low "Low" {
        set shadows 1
        set textures 1
      }
      high "High" {
        set shadows 3
        set textures 3
      }
      custom "Custom"
    }
  }
  slider shadows "Shadows" {
    range 0 .. 3
    step 1
)" + shadowsLines + R"(  }
  slider textures "Textures" {
    range 0 .. 3
    step 1
)" + texturesLines + R"(  }
}
)");
}

} // namespace

TEST(StorePresets, PresetsFollowTheirTargets)
{
    Model model = QualityModel();
    Store store(model);
    EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'low'"); // its implicit default
    EXPECT_EQ(Show(store.GetDefaultValue("g.quality")), "'low'");
    struct Case
    {
        double shadows;
        double textures;
        const char* option;
        const char* changed;
    };
    const Case cases[] = {
        {1, 1, "low", ""},
        {3, 1, "custom", "g.shadows g.quality"},
        {3, 3, "high", "g.textures g.quality"},
        {3, 3, "high", ""},
        {1, 3, "custom", "g.shadows g.quality"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.shadows) + " " + std::to_string(c.textures));
        std::vector<std::string> changed;
        store.ChangeValue("g.shadows", N(c.shadows), &changed);
        store.ChangeValue("g.textures", N(c.textures), &changed);
        EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'" + std::string(c.option) + "'");
        EXPECT_EQ(store.MatchingPresetOption(SettingOf(model, "g.quality")), c.option);
        EXPECT_EQ(Show(changed), c.changed);
    }
    // Only presets that set an id follow it.
    EXPECT_EQ(Show(store.GetPresetsSetting("g.shadows")), "g.quality");
    EXPECT_EQ(Show(store.GetPresetsSetting("g.quality")), "");
}

TEST(StorePresets, ChoosingAnOptionWritesItsTargets)
{
    struct Case
    {
        const char* name;
        const char* presetLines;
        std::int32_t result;
        const char* shadows;
        const char* quality;
    };
    const Case cases[] = {
        {"at once", kFallback, ChangeApplied, "default 1, saved 3, current 3, pending none",
         "default 'low', saved 'high', current 'high', pending none"},
        // A waiting preset makes every target wait, whatever the target's own mode.
        {"waiting", "    fallback custom\n    apply pending\n", ChangePending, "default 1, saved none, current 1, pending 3",
         "default 'low', saved none, current 'low', pending 'high'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Model model = QualityModel(c.presetLines);
        Store store(model);
        std::vector<std::string> changed;
        EXPECT_EQ(store.ChangeValue("g.quality", S("high"), &changed), c.result);
        EXPECT_EQ(Show(changed), "g.quality g.shadows g.textures");
        EXPECT_EQ(ShowEntry(store.FindEntry("g.shadows")), c.shadows);
        EXPECT_EQ(ShowEntry(store.FindEntry("g.quality")), c.quality);
    }
    // An option without set lines leaves the targets alone; the preset then follows them back.
    Model model = QualityModel();
    Store store(model);
    std::vector<std::string> changed;
    EXPECT_EQ(store.ChangeValue("g.quality", S("off"), &changed), ChangeApplied);
    EXPECT_EQ(Show(changed), "g.quality");
    EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'off'");
    store.ChangeValue("g.textures", N(2), nullptr);
    EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'custom'");
}

TEST(StorePresets, PendingTargetsMakeTheSelectionPending)
{
    Model model = QualityModel(kFallback, "    default 1\n    apply pending\n");
    Store store(model);
    store.ChangeValue("g.textures", N(3), nullptr);
    EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'custom'");
    std::vector<std::string> changed;
    EXPECT_EQ(store.ChangeValue("g.shadows", N(3), &changed), ChangePending);
    EXPECT_EQ(Show(changed), "g.shadows g.quality");
    EXPECT_EQ(ShowEntry(store.FindEntry("g.quality")), "default 'low', saved none, current 'custom', pending 'high'");

    // Back to the value in force: the left-over pending selection is dropped and counts as a change.
    changed.clear();
    EXPECT_EQ(store.ChangeValue("g.shadows", N(1), &changed), ChangePending);
    EXPECT_EQ(Show(changed), "g.shadows g.quality");
    EXPECT_EQ(ShowEntry(store.FindEntry("g.quality")), "default 'low', saved none, current 'custom', pending none");
}

TEST(StorePresets, ASavedPresetSavesItsNewSelection)
{
    Model model = QualityModel();
    Store store(model);
    store.ChangeValue("g.shadows", N(3), nullptr);
    EXPECT_EQ(ShowEntry(store.FindEntry("g.quality")), "default 'low', saved none, current 'custom', pending none");
    store.ChangeValue("g.quality", S("low"), nullptr);
    store.ChangeValue("g.textures", N(2), nullptr);
    EXPECT_EQ(ShowEntry(store.FindEntry("g.quality")), "default 'low', saved 'custom', current 'custom', pending none");
}

TEST(StorePresets, NoMatchAndNoFallbackKeepsTheValue)
{
    Model model = QualityModel("");
    Store store(model);
    store.ChangeValue("g.shadows", N(2), nullptr);
    EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'low'");
    EXPECT_EQ(store.MatchingPresetOption(SettingOf(model, "g.quality")), "");
}

TEST(StorePresets, DepthLimitsOfUpdatesAndNestedPresets)
{
    Model model = QualityModel();
    Store store(model);
    store.ChangeValue("g.shadows", N(3), nullptr);
    store.ChangeValue("g.textures", N(3), nullptr);
    store.SetValue("g.quality", S("off"), false); // written directly, nothing re-selects it
    std::vector<std::string> changed;
    std::vector<std::string> excluded;
    const Setting& quality = SettingOf(model, "g.quality");
    store.UpdatePresetValue(quality, changed, excluded, MaxPresetDepth + 1);
    EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'off'");
    excluded = {"g.quality"};
    store.UpdatePresetValue(quality, changed, excluded, 0);
    EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'off'");
    excluded.clear();
    store.UpdatePresetValue(quality, changed, excluded, MaxPresetDepth);
    EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'high'");
    EXPECT_EQ(Show(changed), "g.quality");
}

TEST(StorePresets, ChainsOfPresetsStopAtTheDepthLimit)
{
    // p0 sets p1, p1 sets p2, ... p8 sets p9; p9 is a plain choice.
    std::string recipe = "page c \"C\" {\n";
    for (int i = 0; i < 10; ++i)
    {
        const std::string next = "p" + std::to_string(i + 1);
        const bool last = i == 9;
        recipe += "  choice p" + std::to_string(i) + " \"P\" {\n    options {\n" +
                  (last ? "      off \"Off\"\n      on \"On\"\n"
                        : "      off \"Off\" {\n        set " + next + " off\n      }\n      on \"On\" {\n        set " +
                              next + " on\n      }\n") +
                  "    }\n  }\n";
    }
    Model model = CompileModel(recipe + "}\n");
    Store store(model);
    std::vector<std::string> changed;
    EXPECT_EQ(store.ChangeValue("c.p0", S("on"), &changed), ChangeApplied);
    std::string values;
    for (const Setting& setting : model.settings)
    {
        values += Show(store.GetCurrentValue(setting.id)) + " ";
    }
    // The presets at depths 0 to 7 write their targets; p8, reached at depth 8, does not.
    EXPECT_EQ(values, "'on' 'on' 'on' 'on' 'on' 'on' 'on' 'on' 'on' 'off' ");
    EXPECT_EQ(Show(changed), "c.p0 c.p1 c.p2 c.p3 c.p4 c.p5 c.p6 c.p7 c.p8");
}

TEST(StorePresets, ImplicitDefaultsSettleUntilStable)
{
    // Every preset comes before the settings it sets, so one pass cannot settle them.
    const std::string master = R"(  choice master "Master" {
    options {
      basic "Basic" {
        set quality low
      }
      ultra "Ultra" {
        set quality high
      }
    }
  }
)";
    const std::string atThree = "    default 3\n";
    Model model = QualityModel(kFallback, atThree, atThree, master);
    Store store(model);
    EXPECT_EQ(ShowEntry(store.FindEntry("g.master")), "default 'ultra', saved none, current 'ultra', pending none");
    EXPECT_EQ(ShowEntry(store.FindEntry("g.quality")), "default 'high', saved none, current 'high', pending none");

    // An engine default of a target moves the defaults of both presets.
    store.SetEngineDefault("g.shadows", N(1));
    EXPECT_EQ(Show(store.GetDefaultValue("g.shadows")), "3");
    Model engine = QualityModel(kFallback, "", atThree, master);
    Store follows(engine);
    EXPECT_EQ(Show(follows.GetCurrentValue("g.quality")), "'custom'");
    EXPECT_EQ(Show(follows.GetCurrentValue("g.master")), "'basic'"); // nothing matches: the first option
    follows.SetEngineDefault("g.shadows", N(3));
    EXPECT_EQ(ShowEntry(follows.FindEntry("g.quality")), "default 'high', saved none, current 'high', pending none");
    EXPECT_EQ(ShowEntry(follows.FindEntry("g.master")), "default 'ultra', saved none, current 'ultra', pending none");
}

TEST(StorePresets, PresetsThatSetEachOtherStayBounded)
{
    Model model = CompileModel(R"(
page g "G" {
  choice p "P" {
    options {
      a "A" {
        set g.q x
      }
      b "B" {
        set g.q y
      }
    }
  }
  choice q "Q" {
    options {
      x "X"
      y "Y"
    }
  }
}
)");
    // The compiler refuses presets that set each other, so q's set lines are added by hand: with
    // them no pair of defaults is stable.
    ASSERT_EQ(model.settings.size(), 2u);
    model.settings[1].options[0].sets.push_back(SetLine{"g.p", S("b"), {}});
    model.settings[1].options[1].sets.push_back(SetLine{"g.p", S("a"), {}});
    Store store(model);
    // At construction p has no target entry yet and takes its first option, a; q then matches
    // a with y. Each pass of settling flips both; the ninth and last leaves b and x.
    EXPECT_EQ(ShowEntry(store.FindEntry("g.p")), "default 'b', saved none, current 'a', pending none");
    EXPECT_EQ(ShowEntry(store.FindEntry("g.q")), "default 'x', saved none, current 'y', pending none");
    std::vector<std::string> changed;
    EXPECT_EQ(store.ChangeValue("g.p", S("b"), &changed), ChangeApplied);
    EXPECT_EQ(Show(changed), "g.p");
}

TEST(StorePresets, ResettingPresets)
{
    // An implicit preset resets its targets and follows them.
    Model model = QualityModel();
    Store store(model);
    store.ChangeValue("g.quality", S("high"), nullptr);
    std::vector<std::string> changed;
    store.ResetSetting("g.quality", &changed);
    EXPECT_EQ(Show(changed), "g.shadows g.textures g.quality");
    EXPECT_EQ(ShowEntry(store.FindEntry("g.quality")), "default 'low', saved none, current 'low', pending none");
    EXPECT_EQ(ShowEntry(store.FindEntry("g.shadows")), "default 1, saved none, current 1, pending none");

    // A preset with a default of its own writes its default option into the targets.
    Model own = QualityModel("    fallback custom\n    default high\n");
    Store explicitStore(own);
    EXPECT_EQ(Show(explicitStore.GetCurrentValue("g.quality")), "'low'"); // what its targets match
    changed.clear();
    explicitStore.ResetSetting("g.quality", &changed);
    EXPECT_EQ(Show(changed), "g.quality g.shadows g.textures");
    EXPECT_EQ(Show(explicitStore.GetCurrentValue("g.shadows")), "3");
    EXPECT_EQ(ShowEntry(explicitStore.FindEntry("g.quality")),
              "default 'high', saved none, current 'high', pending none");

    // Resetting everything re-selects the presets afterwards.
    store.ChangeValue("g.quality", S("high"), nullptr);
    changed.clear();
    store.ResetAll(&changed);
    EXPECT_EQ(Show(changed), "g.quality g.shadows g.textures");
    EXPECT_EQ(Show(store.GetCurrentValue("g.quality")), "'low'");
}

TEST(StorePresets, ResettingADeepChainOfWidePresetsVisitsEachPresetOnce)
{
    // q0 ... q8 are implicit presets whose eight options each set the next one; q9 is a plain
    // choice. Walked once per set line, the reset would visit q8 8^8 times.
    std::string recipe = "page c \"C\" {\n";
    for (int i = 0; i < 10; ++i)
    {
        recipe += "  choice q" + std::to_string(i) + " \"Q\" {\n    options {\n";
        for (int option = 0; option < 8; ++option)
        {
            const std::string id = "o" + std::to_string(option);
            recipe += "      " + id + " \"O\"" +
                      (i < 9 ? " {\n        set q" + std::to_string(i + 1) + " " + id + "\n      }\n" : "\n");
        }
        recipe += "    }\n  }\n";
    }
    Model model = CompileModel(recipe + "}\n");
    Store store(model);
    const auto values = [&] {
        std::string text;
        for (const Setting& setting : model.settings)
        {
            text += Show(store.GetCurrentValue(setting.id)) + " ";
        }
        return text;
    };
    for (int i = 1; i < 10; ++i)
    {
        store.ChangeValue("c.q" + std::to_string(i), S("o5"), nullptr);
    }
    EXPECT_EQ(values(), "'o5' 'o5' 'o5' 'o5' 'o5' 'o5' 'o5' 'o5' 'o5' 'o5' ");
    std::vector<std::string> changed;
    store.ResetSetting("c.q0", &changed);
    EXPECT_EQ(values(), "'o0' 'o0' 'o0' 'o0' 'o0' 'o0' 'o0' 'o0' 'o0' 'o0' ");
    EXPECT_EQ(Show(changed), "c.q9 c.q8 c.q7 c.q6 c.q5 c.q4 c.q3 c.q2 c.q1 c.q0");
}

TEST(StorePresets, APlayerLayerSettlesOverItsParent)
{
    // The player keeps only the preset; its targets live in the machine layer.
    Model model = QualityModel(kFallback, "", "");
    Store machine(model);
    machine.ChangeValue("g.shadows", N(3), nullptr);
    machine.ChangeValue("g.textures", N(3), nullptr);
    machine.SetEngineDefault("g.shadows", N(1));
    machine.SetEngineDefault("g.textures", N(1));
    Store player(model);
    EXPECT_EQ(ShowEntry(player.FindEntry("g.quality")), "default 'custom', saved none, current 'custom', pending none");
    SetParentLayer(player, &machine, [](const std::string& id) { return id == "g.quality"; });
    EXPECT_EQ(ShowEntry(player.FindEntry("g.quality")), "default 'low', saved none, current 'high', pending none");
    // Choosing an option writes nothing the player layer does not serve.
    EXPECT_EQ(player.ChangeValue("g.quality", S("low"), nullptr), ChangeApplied);
    EXPECT_EQ(Show(machine.GetCurrentValue("g.shadows")), "3");
}

} // namespace zq::test
