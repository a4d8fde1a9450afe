// Which conditions the finish pass checks, in which order and against which page, and the fact
// vocabulary they may read: whole names per namespace, provider facts and hidden providers.
#include "Checks/ZQCompileChecksTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

using test::CompileText;
using test::Lines;
using test::LinesWithCodes;

// A condition and every ZQ410 and ZQ411 its check must give, in order.
struct ConditionCase
{
    // Pasted after "visible when ", so its first character lands on column 18 of that line in both
    // tests that use this struct.
    std::string condition;
    // An empty list means the condition must pass without a ZQ410 or ZQ411.
    Lines diagnostics;
};

// The warning an unknown input fact gives at a line and column; no name of the vocabulary is near.
std::string UnknownInput(const std::string& at, const std::string& name)
{
    // The expected lines are compared as whole strings. The qq prefix keeps a name far from
    // keyboard, gamepad and mouse: a near miss such as input.keybord would get a "did you mean"
    // hint instead of this list.
    return "test.zqset:" + at + ": warning ZQ410: unknown input fact 'input." + name +
           "': it reads as false (write input.gamepad, input.keyboard or input.mouse)";
}

TEST(ZQCompileCheckedConditions, EveryConditionOfASettingIsCheckedInAFixedOrder)
{
    // Written in the reverse of the order in which the checks visit them.
    const Compilation compilation = CompileText("page video \"Video\" {\n"
                                                "  choice s \"S\" {\n"
                                                "    note \"Note.\" when input.qqnote\n"
                                                "    force low when input.qqforce\n"
                                                "    options {\n"
                                                "      low \"Low\" {\n"
                                                "        enabled when input.qqoptenabled else \"No.\"\n"
                                                "        available when input.qqoptavailable\n"
                                                "      }\n"
                                                "      high \"High\"\n"
                                                "    }\n"
                                                "    available when input.qqavailable\n"
                                                "    enabled when input.qqenabled else \"No.\"\n"
                                                "    visible when input.qqvisible\n"
                                                "  }\n"
                                                "}");
    EXPECT_EQ(LinesWithCodes(compilation, {"ZQ410"}),
              (Lines{UnknownInput("14:18", "qqvisible"), UnknownInput("13:18", "qqenabled"),
                     UnknownInput("12:20", "qqavailable"), UnknownInput("8:24", "qqoptavailable"),
                     UnknownInput("7:22", "qqoptenabled"), UnknownInput("4:20", "qqforce"),
                     UnknownInput("3:23", "qqnote")}));
}

// Force rules on a cycle must be dropped before conditions are checked. In the other order, the
// unknown fact in a's rule would be reported as well.
TEST(ZQCompileCheckedConditions, RulesDroppedOnAForceCycleAreNotChecked)
{
    // a reads b and b reads a, so both rules go. c stands outside the cycle and keeps its rule, so
    // its unknown fact shows that force conditions are still checked after the drop.
    const Compilation compilation = CompileText("page p \"P\" {\n"
                                                "  toggle a \"A\" {\n    force false when b and input.qqa\n  }\n"
                                                "  toggle b \"B\" {\n    force false when a\n  }\n"
                                                "  toggle c \"C\" {\n    force false when input.qqc\n  }\n"
                                                "}");
    // A warning at 3:28 for input.qqa would mean that a's dropped rule was still visited.
    EXPECT_EQ(LinesWithCodes(compilation, {"ZQ410"}), Lines{UnknownInput("9:22", "qqc")});
    // One cycle error for the pair shows that a's rule is silent because of the cycle and not for
    // some other reason.
    EXPECT_EQ(LinesWithCodes(compilation, {"ZQ425"}).size(), 1u);
}

// A short id needs a page to complete it. Inside page video, vsync finds video.vsync; a menu has
// no such page, so the same word must be written there as video.vsync.
TEST(ZQCompileCheckedConditions, OnlyConditionsInsideAPageReadShortIds)
{
    // The same short id is a setting of the page inside it, and an unknown path in a menu item.
    const Compilation compilation = CompileText("page video \"Video\" {\n"
                                                "  toggle vsync \"VSync\"\n"
                                                "  toggle s \"S\" {\n    visible when vsync\n  }\n"
                                                "}\n"
                                                "menu main {\n"
                                                "  title \"Main\" when vsync\n"
                                                "  item play \"Play\" {\n    action play\n    visible when vsync\n"
                                                "  }\n"
                                                "}");
    // The two menu warnings share everything after the position, so a change of wording is made
    // here once.
    const std::string unknown = ": warning ZQ410: unknown path 'vsync': it reads as false (write a setting id "
                                "(page.setting) or a fact (cap., platform., input., project., menu., screen., game., "
                                "net., player.))";
    EXPECT_EQ(LinesWithCodes(compilation, {"ZQ410"}),
              (Lines{"test.zqset:11:18" + unknown, "test.zqset:8:21" + unknown}));
}

// These namespaces have a fixed list of facts, and the part after the first dot must equal one of
// them as a whole. A prefix match would let player.index.extra through.
TEST(ZQCompileCheckedConditions, ClosedNamespacesCompareTheWholeRestOfThePath)
{
    // The faulty path opens the condition in each failing case, so all of them report at 3:18.
    const std::string at = "test.zqset:3:18: warning ZQ410: ";
    // A near miss gets one suggestion: input.keybord is a letter short of keyboard. With nothing
    // near, as for screen.monitor, the message lists the names to write. A bare namespace gets its
    // own message, whose example is platform.desktop even for screen.
    const ConditionCase cases[] = {
        {"input.keyboard and screen.tv and net.standalone and menu.detail_on_demand and player.index", {}},
        {"input.keybord", {at + "unknown input fact 'input.keybord': it reads as false (did you mean 'keyboard'?)"}},
        {"screen.monitor",
         {at + "unknown screen fact 'screen.monitor': it reads as false (write screen.desktop, screen.handheld or "
               "screen.tv)"}},
        {"net.server",
         {at + "unknown network fact 'net.server': it reads as false (write net.standalone, net.client or net.host)"}},
        // A known name followed by more is not that name.
        {"player.index.extra",
         {at + "unknown player fact 'player.index.extra': it reads as false (write player.index or player.primary)"}},
        {"screen", {at + "'screen' names no fact (write screen.<name>, e.g. platform.desktop)"}},
        // Capabilities check only their first part; project and game names are the game's own.
        {"cap.rhi.dx12 and project.a.b and game.x.y", {}},
    };
    for (const ConditionCase& c : cases)
    {
        // Names the condition in a failure, since all cases share the same assertion line.
        SCOPED_TRACE(c.condition);
        const Compilation compilation =
            CompileText("page video \"Video\" {\n  toggle s \"S\" {\n    visible when " + c.condition + "\n  }\n}");
        // Filtering on both codes makes a stray ZQ411 fail a case that expects only ZQ410.
        EXPECT_EQ(LinesWithCodes(compilation, {"ZQ410", "ZQ411"}), c.diagnostics);
    }
}

// A hidden provider has to stay known by name after it leaves the model. Otherwise hiding one
// would make each condition that mentions it warn.
TEST(ZQCompileCheckedConditions, ProviderFactsAndHiddenProvidersAreKnown)
{
    const std::string at = "test.zqset:4:18: warning ";
    // fg_active passes because provider fsr declares it as a fact; one letter less and it is
    // unknown. dlss is hidden and passes in all four forms, while xess was never declared and is
    // reported. The compared word in the last case starts 12 characters into the condition, so its
    // column is 18 + 12 = 30.
    const ConditionCase cases[] = {
        {"cap.fsr.fg_active and cap.fsr.supported", {}},
        {"cap.fsr.fg_activ",
         {at + "ZQ410: unknown capability 'cap.fsr.fg_activ' (write cap.fsr, cap.fsr.supported, cap.fsr.reason or one "
               "of its `fact` names)"}},
        // A hidden provider has left the model, yet what names it is not reported.
        {"cap.dlss.anything and supported(dlss, ultra) and active(dlss) and upscaler == dlss", {}},
        {"supported(xess)",
         {at + "ZQ410: supported() names 'xess', which is not a provider (write supported(<provider id>))"}},
        {"upscaler == xess", {"test.zqset:4:30: warning ZQ411: 'xess' is not an option of 'video.upscaler' (its "
                              "options are: fsr)"}},
    };
    for (const ConditionCase& c : cases)
    {
        SCOPED_TRACE(c.condition);
        // Both providers are declared after the page that reads them, so the check has to wait for
        // the whole recipe. The upscaler choice takes its options from the providers left in the
        // model, which is why the ZQ411 text lists fsr alone.
        const Compilation compilation =
            CompileText("hide provider dlss\n"
                        "page video \"Video\" {\n"
                        "  toggle s \"S\" {\n    visible when " + c.condition + "\n  }\n"
                        "  choice upscaler \"Upscaler\" {\n    options from upscalers\n  }\n"
                        "}\n"
                        "provider dlss \"DLSS\" {\n  kind upscaler\n}\n"
                        "provider fsr \"FSR\" {\n  kind upscaler\n  fact fg_active cvar r.FidelityFX.FI.Enabled\n}\n");
        EXPECT_EQ(LinesWithCodes(compilation, {"ZQ410", "ZQ411"}), c.diagnostics);
    }
}

} // namespace
} // namespace zq
