// Tests of condition evaluation against a store: references, facts, operators and functions.
#include "ZQStore.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zq::test
{
namespace
{

// The upscaler's options are a fixed list, or read from a source when one is named.
std::string DisplayRecipe(const std::string& upscalerSource = "")
{
    const std::string upscalerOptions =
        upscalerSource.empty() ? "options {\n      none \"None\"\n      dlss \"DLSS\"\n      fsr \"FSR\"\n    }"
                               : "options from " + upscalerSource;
    return R"(
page display "Display" {
  choice window_mode "Window mode" {
    default fullscreen
    options {
      windowed "Windowed"
      fullscreen "Fullscreen"
    }
  }
  slider gamma "Gamma" {
    range 1 .. 3
    step 0.1
    default 2
  }
  toggle hdr "HDR" {
    default false
  }
  choice monitor "Monitor" {
    options from monitors
  }
}
page render "Render" {
  choice upscaler "Upscaler" {
    bind driver render.upscaler
    )" + upscalerOptions + R"(
  }
}
provider dlss "DLSS" {
  kind upscaler
}
provider fsr "FSR" {
  kind upscaler
}
)";
}

Model DisplayModel(const std::string& upscalerSource = "")
{
    return CompileModel(DisplayRecipe(upscalerSource));
}

// A condition as a recipe writes it on a row of a page (references without a dot resolve against
// the page), or on a menu item when the page is empty (menus resolve no page).
struct Probe
{
    std::string condition;
    std::string page;
};

// The recipe and, for each probe in order, a row whose only line is "visible when" the probe's
// condition: the toggle probe_<n> on its page, or the item probe_<n> of the pause menu.
Model CompileWithProbes(const std::string& recipe, const std::vector<Probe>& probes)
{
    std::string text = recipe;
    for (std::size_t i = 0; i < probes.size(); ++i)
    {
        const std::string name = "probe_" + std::to_string(i);
        const std::string line = "    visible when " + probes[i].condition + "\n";
        text += probes[i].page.empty()
                    ? "menu pause {\n  item " + name + " \"Probe\" {\n    action resume\n" + line + "  }\n}\n"
                    : "page " + probes[i].page + " {\n  toggle " + name + " \"Probe\" {\n" + line + "  }\n}\n";
    }
    return CompileModel(text);
}

// Whether the condition of the probe of that number holds.
bool ProbeHolds(Store& store, const Probe& probe, std::size_t index)
{
    const std::string name = "probe_" + std::to_string(index);
    if (!probe.page.empty())
    {
        return StoreOps::GetSettingState(store, SettingOf(store.Model, probe.page + "." + name)).bVisible;
    }
    for (const Menu& menu : store.Model.menus)
    {
        for (const MenuItem& item : menu.items)
        {
            if (item.id == menu.id + "." + name)
            {
                return StoreOps::GetItemState(store, item).bVisible;
            }
        }
    }
    ADD_FAILURE() << "no menu item " << name;
    return false;
}

struct ConditionCase
{
    const char* condition;
    const char* page; // the page references without a dot resolve against
    bool holds;
    const char* unknown; // the names reported, in order
};

// Every case on one store over the display recipe, set up once.
void RunConditionCases(const std::function<void(Store&)>& setUp, const std::vector<ConditionCase>& cases)
{
    std::vector<Probe> probes;
    for (const ConditionCase& c : cases)
    {
        probes.push_back(Probe{c.condition, c.page});
    }
    const Model model = CompileWithProbes(DisplayRecipe(), probes);
    Store store(model);
    setUp(store);
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const ConditionCase& c = cases[i];
        SCOPED_TRACE(std::string(c.condition) + " on '" + c.page + "'");
        store.UnknownNames.clear();
        EXPECT_EQ(ProbeHolds(store, probes[i], i), c.holds);
        EXPECT_EQ(Show(store.UnknownNames), c.unknown);
    }
}

} // namespace

TEST(StoreConditions, ReferencesWordsAndFacts)
{
    const auto setUp = [](Store& store) {
        store.SetFact("cap.hdr", B(true));
        store.SetFact("screen.profile", S("tv"));
        store.SetPlatforms({"desktop", "windows"});
        store.ChangeValue("display.monitor", S("hdmi_1"), nullptr);
    };
    RunConditionCases(setUp, {
        // A bare word next to a choice is one of its options.
        {"window_mode == fullscreen", "display", true, ""},
        {"fullscreen == window_mode", "display", true, ""},
        {"window_mode != windowed", "display", true, ""},
        {"display.window_mode == windowed", "render", false, ""},
        // Menus resolve no page: the short id names nothing.
        {"window_mode == fullscreen", "", false, "fullscreen window_mode"},
        {"window_mode in [windowed, fullscreen]", "display", true, ""},
        {"window_mode in [windowed]", "display", false, ""},
        // A word that names nothing reads as its own text next to a string.
        {"screen.profile == tv", "", true, ""},
        {"tv == screen.profile", "", true, ""},
        {"screen.profile == desktop", "", false, ""},
        // Next to anything else it is reported.
        {"game.mode == coop", "", false, "coop"},
        {"display.gamma == high", "", false, "high"},
        {"game.mode", "", false, ""},
        {"player.name == \"bob\"", "", false, ""},
        {"cap.x", "", false, "cap.x"},
        {"cap.hdr and not display.hdr", "", true, ""},
        {"hdr or gamma > 1.5", "display", true, ""},
        {"platform.windows and not platform.mac", "", true, ""},
        {"platform.toaster", "", false, "platform.toaster"},
        {"nothing", "display", false, "nothing"},
        {"not nothing", "display", true, "nothing"},
        {"nothing == nothing", "display", false, "nothing"},
        {"monitor == hdmi_1", "display", true, ""},
    });
}

TEST(StoreConditions, OperatorsOnMixedKinds)
{
    RunConditionCases([](Store&) {}, {
        {"1 == true", "", true, ""},
        {"0 == false", "", true, ""},
        {"2 == true", "", false, ""},
        {"\"1\" == 1", "", true, ""},
        {"\"1.0\" == 1", "", true, ""},
        {"\"true\" == true", "", true, ""},
        {"\"yes\" == true", "", false, ""},
        {"\"abc\" < \"abd\"", "", true, ""},
        {"\"ab\" < \"abc\"", "", true, ""},
        {"\"10\" < \"9\"", "", false, ""},
        {"\"10\" > 9", "", true, ""},
        {"\"abc\" > 1", "", false, ""}, // "abc" counts as 0
        {"true > false", "", true, ""},
        {"0.1 + 0.2 == 0.3", "", true, ""},
        {"0.1 + 0.2 <= 0.3", "", true, ""},
        {"display.gamma * 2 == 4", "", true, ""},
        {"display.gamma - 3 < 0", "", true, ""},
        {"-display.gamma == -2", "", true, ""},
        {"1 / 0 == 1 / 0", "", false, ""},
        {"(1 / 0) < 1", "", false, ""},
        {"not (1 / 0)", "", true, ""},
        {"nothing + 1 == 1", "", false, "nothing"},
        {"2 in [1, 2, 3]", "", true, ""},
        {"\"2\" in [1, 2]", "", true, ""},
        {"display.hdr in [true]", "", false, ""},
        {"display.hdr in [false]", "", true, ""},
        {"nothing in [nothing]", "", false, "nothing"},
        {"50% == 0.5", "", true, ""},
    });
}

TEST(StoreConditions, ShortCircuitsSkipTheirRightOperand)
{
    RunConditionCases([](Store&) {}, {
        {"false and left_out", "", false, ""},
        {"true or left_out", "", true, ""},
        {"true and read", "", false, "read"},
    });
}

TEST(StoreConditions, NumbersWithoutOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (ExprKind kind : {ExprKind::Less, ExprKind::LessEqual, ExprKind::Greater, ExprKind::GreaterEqual})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(Show(StoreOps::CompareOrdered(kind, N(nan), N(1))), "false");
        EXPECT_EQ(Show(StoreOps::CompareOrdered(kind, N(1), N(nan))), "false");
        EXPECT_EQ(Show(StoreOps::CompareOrdered(kind, Value{}, N(1))), "false");
        EXPECT_EQ(Show(StoreOps::CompareOrdered(kind, N(1), Value{})), "false");
    }
    // A text that is no number counts as 0 next to a number.
    EXPECT_EQ(Show(StoreOps::CompareOrdered(ExprKind::GreaterEqual, S("abc"), N(0))), "true");
}

TEST(StoreConditions, ActiveReadsTheProviderSelectors)
{
    const std::vector<Probe> probes = {{"active(dlss)", ""}, {"active(fsr)", ""}};
    const Model model = CompileWithProbes(DisplayRecipe(), probes);
    Store store(model);
    struct Case
    {
        const char* upscaler;
        bool dlss;
        bool fsr;
    };
    const Case cases[] = {
        {"none", false, false},
        {"dlss", true, false},
        {"fsr", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.upscaler);
        store.ChangeValue("render.upscaler", S(c.upscaler), nullptr);
        EXPECT_EQ(ProbeHolds(store, probes[0], 0), c.dlss);
        EXPECT_EQ(ProbeHolds(store, probes[1], 1), c.fsr);
        EXPECT_EQ(Show(store.CallFunction("active", {S("xess")})), "none");
    }
    // A selector's value may name a mode after a colon; a longer id is another provider.
    Model sourced = DisplayModel("upscalers");
    Store other(sourced);
    const std::pair<const char*, const char*> values[] = {
        {"dlss:quality", "true"}, {"dlss", "true"}, {"dlssx", "false"}, {"dls", "false"}, {"fsr:dlss", "false"},
    };
    for (const auto& [value, active] : values)
    {
        SCOPED_TRACE(value);
        ASSERT_EQ(other.ChangeValue("render.upscaler", S(value), nullptr), ChangeApplied);
        EXPECT_EQ(Show(other.CallFunction("active", {S("dlss")})), active);
    }
}

TEST(StoreConditions, SupportedAsksTheHostAndItsFacts)
{
    const Probe probe{"supported(dlss, quality)", ""};
    const Model model = CompileWithProbes(DisplayRecipe(), {probe});
    Store store(model);
    EXPECT_EQ(Show(store.CallFunction("supported", {S("dlss"), S("quality")})), "none");

    Store machine(model);
    FakeHost host;
    machine.Host = &host;
    Store player(model);
    SetParentLayer(player, &machine, {});
    host.facts["cap.dlss.quality.supported"] = B(true);
    player.SetFact("cap.fsr.supported", B(false));
    struct Case
    {
        std::vector<Value> args;
        const char* result;
    };
    const Case cases[] = {
        {{S("dlss"), S("quality")}, "true"},
        {{S("fsr")}, "false"},
        {{S("xess")}, "none"},
        {{}, "none"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.size());
        EXPECT_EQ(Show(player.CallFunction("supported", c.args)), c.result);
    }
    EXPECT_TRUE(ProbeHolds(player, probe, 0));
    // The host's own answer comes first, for every function.
    host.calls["supported"] = B(false);
    host.calls["custom"] = N(7);
    EXPECT_FALSE(ProbeHolds(player, probe, 0));
    EXPECT_EQ(Show(player.CallFunction("custom", {})), "7");
}

TEST(StoreConditions, ChangedComparesWithTheDefault)
{
    const std::vector<Probe> probes = {{"changed(gamma)", "display"}, {"changed(gamma)", "render"}};
    const Model model = CompileWithProbes(DisplayRecipe(), probes);
    Store store(model);
    EXPECT_EQ(Show(store.CallFunction("changed", {S("display.gamma")})), "false");
    store.ChangeValue("display.gamma", N(2.5), nullptr);
    EXPECT_EQ(Show(store.CallFunction("changed", {S("display.gamma")})), "true");
    EXPECT_TRUE(ProbeHolds(store, probes[0], 0));
    EXPECT_FALSE(ProbeHolds(store, probes[1], 1));
    store.ResetSetting("display.gamma", nullptr);
    EXPECT_EQ(Show(store.CallFunction("changed", {S("display.gamma")})), "false");
    EXPECT_EQ(Show(store.CallFunction("changed", {S("display.nothing")})), "none");
    EXPECT_EQ(Show(store.CallFunction("changed", {S("display.gamma"), S("extra")})), "none");
}

TEST(StoreConditions, ReferencesReadForcedAndPendingValues)
{
    const std::vector<Probe> probes = {{"hdr", "display"}, {"gamma == 2", "display"}, {"gamma == 1", "display"}};
    const Model model = CompileWithProbes(R"(
page display "Display" {
  toggle hdr "HDR" {
    default false
    apply pending
  }
  slider gamma "Gamma" {
    range 1 .. 3
    step 0.1
    default 2
    force 1 when cap.locked "Locked."
  }
}
)",
                                           probes);
    Store store(model);
    store.ChangeValue("display.hdr", B(true), nullptr);
    EXPECT_TRUE(ProbeHolds(store, probes[0], 0));
    EXPECT_TRUE(ProbeHolds(store, probes[1], 1));
    EXPECT_FALSE(ProbeHolds(store, probes[2], 2));
    store.SetFact("cap.locked", B(true));
    EXPECT_FALSE(ProbeHolds(store, probes[1], 1));
    EXPECT_TRUE(ProbeHolds(store, probes[2], 2));
}

TEST(StoreConditions, TreesTallerThanTheParserAllowsStopEvaluating)
{
    Model model = DisplayModel();
    Store store(model);
    // A hand-made chain far taller than any parsed tree: the node at MaxExprHeight reads as none,
    // so the 256 'not's above it give false.
    ExprPtr node = MakeLiteral(B(true), {});
    for (int i = 0; i < 2 * MaxExprHeight; ++i)
    {
        node = MakeExpr(ExprKind::Not, {node}, {});
    }
    Condition condition;
    condition.expr = node;
    EXPECT_FALSE(StoreOps::EvalExpr(store, condition));
}

} // namespace zq::test
