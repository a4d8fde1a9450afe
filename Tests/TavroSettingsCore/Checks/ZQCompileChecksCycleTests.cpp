// Force rules that read each other and presets that set each other: what is reported and which
// rules are dropped, also on recipes far larger than a hand-written one.
#include "Checks/ZQCompileChecksTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileText;
using test::ForcedToggles;
using test::kForceHint;
using test::Lines;
using test::LinesWithCodes;

// The ids of the settings that still hold force rules, in model order.
Lines ForcedIds(const Compilation& compilation)
{
    Lines ids;
    for (const Setting& setting : compilation.model.settings)
    {
        if (!setting.forceRules.empty())
        {
            ids.push_back(setting.id);
        }
    }
    return ids;
}

TEST(ZQCompileChecksCycles, ForceRulesThatReadEachOtherAreReportedAndDropped)
{
    struct Case
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> toggles;
        Lines diagnostics;
        Lines stillForced;
    };
    const Case cases[] = {
        {"reads itself", {{"a", "a"}},
         {"test.zqset:3:5: error ZQ425: the force rule of 'p.a' reads its own value" + kForceHint}, {}},
        // The walk starts at the smallest id, whatever the declaration order.
        {"three in a ring", {{"c", "a"}, {"b", "c"}, {"a", "b"}},
         {"test.zqset:9:5: error ZQ425: the force rules of 'p.a', 'p.b', 'p.c' read each other" + kForceHint}, {}},
        {"a ring and a rule outside it", {{"a", "b"}, {"b", "a"}, {"x", "a and game.on"}},
         {"test.zqset:3:5: error ZQ425: the force rules of 'p.a', 'p.b' read each other" + kForceHint}, {"p.x"}},
        // Only force conditions count: b has no force rule, so a's read of it adds no edge.
        {"reads a setting without force rules", {{"a", "b"}, {"b", ""}}, {}, {"p.a"}},
        {"a chain", {{"a", "b"}, {"b", "c"}, {"c", "game.on"}}, {}, {"p.a", "p.b", "p.c"}},
        // A full id and a short one name the same setting.
        {"full and short ids", {{"a", "p.b"}, {"b", "a"}},
         {"test.zqset:3:5: error ZQ425: the force rules of 'p.a', 'p.b' read each other" + kForceHint}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Compilation compilation = CompileText(ForcedToggles(c.toggles));
        EXPECT_EQ(LinesWithCodes(compilation, {"ZQ425"}), c.diagnostics);
        EXPECT_EQ(ForcedIds(compilation), c.stillForced);
    }
}

// page p with one preset choice per entry: its option a sets the listed choice to a.
std::string Presets(const std::vector<std::pair<std::string, std::string>>& presets)
{
    std::string text = "page p \"P\" {\n";
    for (const auto& [id, sets] : presets)
    {
        text += "  choice " + id + " \"" + id + "\" {\n    options {\n      a \"A\"";
        if (!sets.empty())
        {
            text += " {\n        set " + sets + " a\n      }";
        }
        text += "\n      custom \"Custom\"\n    }\n    fallback custom\n  }\n";
    }
    return text + "}\n";
}

TEST(ZQCompileChecksCycles, PresetsThatSetEachOtherGiveOneError)
{
    const std::string hint = " (remove one of the set lines)";
    struct Case
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> presets;
        Lines diagnostics;
    };
    const Case cases[] = {
        {"a pair", {{"p1", "p2"}, {"p2", "p1"}},
         {"test.zqset:2:3: error ZQ416: presets 'p.p1' and 'p.p2' set each other" + hint}},
        // The setting named is the one whose option sets the start back.
        {"a ring of three", {{"p1", "p2"}, {"p2", "p3"}, {"p3", "p1"}},
         {"test.zqset:2:3: error ZQ416: presets 'p.p1' and 'p.p3' set each other" + hint}},
        {"a chain", {{"p1", "p2"}, {"p2", "p3"}, {"p3", ""}}, {}},
        // The first preset on no cycle is walked without a report; the check stops at the first one.
        {"two rings", {{"p0", "p1"}, {"p1", "p2"}, {"p2", "p1"}, {"q1", "q2"}, {"q2", "q1"}},
         {"test.zqset:11:3: error ZQ416: presets 'p.p1' and 'p.p2' set each other" + hint}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Compilation compilation = CompileText(Presets(c.presets));
        Lines found;
        for (const std::string& line : LinesWithCodes(compilation, {"ZQ416"}))
        {
            if (line.find("set each other") != std::string::npos)
            {
                found.push_back(line);
            }
        }
        EXPECT_EQ(found, c.diagnostics);
    }
}

// Thousands of settings in one chain or one ring: the walks keep no stack frame per setting.
TEST(ZQCompileChecksCycles, LongChainsAndRingsAreWalkedWithoutDeepRecursion)
{
    constexpr int kCount = 2000;
    const auto name = [](int n) { return "s" + std::to_string(100000 + n); };
    for (const bool ring : {false, true})
    {
        SCOPED_TRACE(ring ? "ring" : "chain");
        std::vector<std::pair<std::string, std::string>> toggles;
        std::vector<std::pair<std::string, std::string>> presets;
        for (int n = 0; n < kCount; ++n)
        {
            const bool last = n + 1 == kCount;
            toggles.emplace_back(name(n), last ? (ring ? name(0) : std::string("game.on")) : name(n + 1));
            presets.emplace_back("c" + name(n), last ? (ring ? "c" + name(0) : std::string()) : "c" + name(n + 1));
        }
        const Compilation forced = CompileText(ForcedToggles(toggles));
        const Lines cycles = LinesWithCodes(forced, {"ZQ425"});
        ASSERT_EQ(cycles.size(), ring ? 1u : 0u);
        EXPECT_EQ(ForcedIds(forced).size(), ring ? 0u : static_cast<std::size_t>(kCount));
        if (ring)
        {
            EXPECT_NE(cycles[0].find("the force rules of 'p.s100000', 'p.s100001', "), std::string::npos);
            EXPECT_NE(cycles[0].find("'p." + name(kCount - 1) + "' read each other"), std::string::npos);
        }
        const Compilation preset = CompileText(Presets(presets));
        Lines found;
        for (const std::string& line : LinesWithCodes(preset, {"ZQ416"}))
        {
            if (line.find("set each other") != std::string::npos)
            {
                found.push_back(line);
            }
        }
        EXPECT_EQ(found, ring ? Lines{"test.zqset:2:3: error ZQ416: presets 'p.c" + name(0) + "' and 'p.c" +
                                      name(kCount - 1) + "' set each other (remove one of the set lines)"}
                              : Lines{});
    }
}

} // namespace
} // namespace zq
