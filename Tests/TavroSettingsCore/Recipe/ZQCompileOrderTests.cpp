// The order of a section's settings: order lines, after and before lines and their cycles.
#include "Recipe/ZQCompileSettingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileText;
using test::DiagnosticLines;
using test::IdsOf;
using test::Lines;

// A toggle with its property lines, for the block of section p.s.
std::string Toggle(const std::string& id, const std::string& properties = std::string())
{
    std::string text = "    toggle " + id + " \"" + id + "\"";
    if (!properties.empty())
    {
        text += " {\n      " + properties + "\n    }";
    }
    return text + "\n";
}

std::string InSectionBlock(const std::string& settings)
{
    return "page p \"P\" {\n  section s \"S\" {\n" + settings + "  }\n}";
}

// Only the cycle warnings: the setting checks report misplaced targets on their own.
Lines CycleWarnings(const Diagnostics& diagnostics)
{
    Lines lines;
    for (const Diagnostic& diagnostic : diagnostics)
    {
        // The message is matched without its hint: ToText adds "(remove one of them)" behind it,
        // so the same check on the full line would find nothing.
        if (diagnostic.message.ends_with("form a cycle"))
        {
            lines.push_back(diagnostic.ToText());
        }
    }
    return lines;
}

// Settings that share a target keep their written order, and each brings its own followers along.
// With x and y after t and z after x, the result is t, x, z, y: z is placed with x before y gets
// its turn. Settings without a usable target go by their order number, so b with order 5 passes a,
// which has the default 10.
TEST(ZQCompileOrder, SettingsArePlacedByOrderThenByAfterAndBeforeLines)
{
    struct Case
    {
        std::string settings;
        Lines order;
    };
    const Case cases[] = {
        {Toggle("a") + Toggle("b") + Toggle("c"), {"p.a", "p.b", "p.c"}},
        {Toggle("a") + Toggle("b") + Toggle("c", "after a"), {"p.a", "p.c", "p.b"}},
        // b is a root that comes before the root c, so a lands between them.
        {Toggle("a", "before c") + Toggle("b") + Toggle("c"), {"p.b", "p.a", "p.c"}},
        {Toggle("a") + Toggle("b", "order 5"), {"p.b", "p.a"}},
        {Toggle("t") + Toggle("x", "after t") + Toggle("y", "after t"), {"p.t", "p.x", "p.y"}},
        {Toggle("t") + Toggle("x", "after t") + Toggle("y", "after t") + Toggle("z", "after x"),
         {"p.t", "p.x", "p.z", "p.y"}},
        {Toggle("t") + Toggle("x", "before t") + Toggle("y", "before t"), {"p.x", "p.y", "p.t"}},
        {Toggle("a") + Toggle("b") + Toggle("c", "after p.a"), {"p.a", "p.c", "p.b"}},
        // Targets that are not neighbours in the section leave the order alone.
        {Toggle("a", "after a") + Toggle("b"), {"p.a", "p.b"}},
        {Toggle("a", "after missing") + Toggle("b"), {"p.a", "p.b"}},
        {Toggle("a", "after q.other") + Toggle("b"), {"p.a", "p.b"}},
    };
    for (const Case& c : cases)
    {
        // Page q makes q.other a real setting of another section, so its case differs from the one
        // with an undeclared target. Appended last, it leaves the lines of page p unmoved.
        const std::string text = InSectionBlock(c.settings) + "\npage q \"Q\" {\n  toggle other \"Other\"\n}";
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        // Even a line that names its own setting, such as after a on a, must not be reported as a
        // cycle.
        EXPECT_EQ(CycleWarnings(compilation.diagnostics), Lines{});
        ASSERT_NE(compilation.model.FindSection("p.s"), nullptr);
        EXPECT_EQ(compilation.model.FindSection("p.s")->settings, c.order);
        Lines expected = c.order;
        expected.push_back("q.other");
        EXPECT_EQ(IdsOf(compilation.model.settings), expected);
    }
}

TEST(ZQCompileOrder, ACycleIsReportedOnceAtItsFirstMemberAndBrokenThere)
{
    struct Case
    {
        std::string settings;
        Lines order;
        Lines warnings;
    };
    const std::string hint = " (remove one of them)";
    const Case cases[] = {
        {Toggle("a", "after b") + Toggle("b", "after a"),
         {"p.a", "p.b"},
         {"test.zqset:3:5: warning ZQ415: after/before lines of 'p.a' form a cycle" + hint}},
        {Toggle("a", "before b") + Toggle("b", "before a"),
         {"p.b", "p.a"},
         {"test.zqset:3:5: warning ZQ415: after/before lines of 'p.a' form a cycle" + hint}},
        // A chain that runs into the cycle is not part of it.
        {Toggle("d", "after b") + Toggle("a", "after c") + Toggle("b", "after a") + Toggle("c", "after b"),
         {"p.a", "p.b", "p.d", "p.c"},
         {"test.zqset:6:5: warning ZQ415: after/before lines of 'p.a' form a cycle" + hint}},
        {Toggle("a", "after b") + Toggle("b", "after a") + Toggle("c", "before d") + Toggle("d", "before c"),
         {"p.a", "p.b", "p.d", "p.c"},
         {"test.zqset:3:5: warning ZQ415: after/before lines of 'p.a' form a cycle" + hint,
          "test.zqset:9:5: warning ZQ415: after/before lines of 'p.c' form a cycle" + hint}},
    };
    for (const Case& c : cases)
    {
        const std::string text = InSectionBlock(c.settings);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(CycleWarnings(compilation.diagnostics), c.warnings);
        EXPECT_EQ(compilation.model.FindSection("p.s")->settings, c.order);
        EXPECT_EQ(compilation.diagnostics.ErrorCount(), 0);
    }
}

// A placement that called itself once per link would nest about 20000 calls here and could exhaust
// the stack, so chains have to be followed without recursion.
TEST(ZQCompileOrder, LongChainsAndCyclesArePlacedWithoutDeepCalls)
{
    // s0 after s1 after s2 … after s(n-1), and s(n-1) after s0 closes one long cycle.
    constexpr int count = 20000;
    std::string settings;
    for (int i = 0; i < count; ++i)
    {
        // The remainder wraps the last index: s19999 names s0, as 20000 % 20000 is 0. The others
        // name a setting declared after them, so targets must also resolve forwards.
        settings += "    toggle s" + std::to_string(i) + " \"S\" {\n      after s" + std::to_string((i + 1) % count) +
                    "\n    }\n";
    }
    const Compilation compilation = CompileText(InSectionBlock(settings));
    const Lines warnings = CycleWarnings(compilation.diagnostics);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "test.zqset:3:5: warning ZQ415: after/before lines of 'p.s0' form a cycle (remove one of them)");
    const Lines& placed = compilation.model.FindSection("p.s")->settings;
    ASSERT_EQ(placed.size(), static_cast<std::size_t>(count));
    // Broken at s0, every setting follows the one it names: s0, then s(n-1) down to s1.
    EXPECT_EQ(placed[0], "p.s0");
    // s19999 names s0 and comes directly behind it, then s19998 follows s19999, and so on down to
    // s1, which names s2 and ends the list.
    EXPECT_EQ(placed[1], "p.s" + std::to_string(count - 1));
    EXPECT_EQ(placed[count - 1], "p.s1");
}

// Settings are listed by the final place of their page and section, not by where they are written.
// Inside page a, early with order 1 goes first and late with order 50 last, so z is listed before
// y although y is written first.
TEST(ZQCompileOrder, TheModelListsFollowPagesThenSectionsThenSettings)
{
    const Compilation compilation = CompileText("page a \"A\" {\n"
                                                "  toggle x \"X\"\n"
                                                "  section late \"Late\" {\n"
                                                "    order 50\n"
                                                "    toggle y \"Y\"\n"
                                                "  }\n"
                                                "  section early \"Early\" {\n"
                                                "    order 1\n"
                                                "    toggle z \"Z\"\n"
                                                "  }\n"
                                                "}\n"
                                                "page b \"B\" {\n"
                                                "  order 1\n"
                                                "  toggle w \"W\"\n"
                                                "}");
    EXPECT_EQ(IdsOf(compilation.model.pages), (Lines{"b", "a"}));
    EXPECT_EQ(compilation.model.pages[1].sections, (Lines{"a.early", "a.main", "a.late"}));
    EXPECT_EQ(IdsOf(compilation.model.sections), (Lines{"b.main", "a.early", "a.main", "a.late"}));
    EXPECT_EQ(IdsOf(compilation.model.settings), (Lines{"b.w", "a.z", "a.x", "a.y"}));
    // The indexes are rebuilt over the final order.
    for (std::size_t i = 0; i < compilation.model.settings.size(); ++i)
    {
        // Comparing addresses shows that the lookup ends at this very element of the sorted list,
        // not at another position or a copy.
        EXPECT_EQ(compilation.model.FindSetting(compilation.model.settings[i].id), &compilation.model.settings[i]);
        EXPECT_EQ(compilation.model.settingIndex.at(compilation.model.settings[i].id), i);
    }
    EXPECT_EQ(compilation.model.sectionIndex.at("a.main"), 2u);
    EXPECT_EQ(compilation.model.pageIndex.at("a"), 1u);
}

TEST(ZQCompileOrder, ProvidersAreSortedByOrder)
{
    const Compilation compilation = CompileText("provider dlss \"DLSS\" {\n  kind upscaler\n}\n"
                                                "provider fsr \"FSR\" {\n  kind upscaler\n  order 5\n}\n"
                                                "provider xess \"XeSS\" {\n  kind upscaler\n  order 10\n}");
    EXPECT_EQ(IdsOf(compilation.model.providers), (Lines{"fsr", "dlss", "xess"}));
    // Sorting moved dlss from index 0 to 1, so an index built before it would lead to fsr here.
    EXPECT_EQ(compilation.model.FindProvider("dlss"), &compilation.model.providers[1]);
}

} // namespace
} // namespace zq
