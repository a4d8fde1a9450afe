// How the cycle walks report what they find: the force walk once per edge back onto its path, the
// preset walk from the setting it visits last-pushed-first.
#include "Checks/ZQCompileChecksTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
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

TEST(ZQCompileCycleWalk, EachEdgeBackOntoThePathIsOneReport)
{
    struct Case
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> toggles;
        Lines diagnostics;
    };
    const std::string error = ": error ZQ425: the force rules of ";
    const Case cases[] = {
        // a → b → a is found first; b → c → b then closes on b, at b's rule.
        {"two rings through b",
         {{"a", "b"}, {"b", "a or c"}, {"c", "b"}},
         {"test.zqset:3:5" + error + "'p.a', 'p.b' read each other" + kForceHint,
          "test.zqset:6:5" + error + "'p.b', 'p.c' read each other" + kForceHint}},
        {"a ring reached from both sides",
         {{"a", "b or c"}, {"b", "a"}, {"c", "a"}},
         {"test.zqset:3:5" + error + "'p.a', 'p.b' read each other" + kForceHint,
          "test.zqset:3:5" + error + "'p.a', 'p.c' read each other" + kForceHint}},
        {"a rule reading itself and its ring",
         {{"a", "a or b"}, {"b", "a"}},
         {"test.zqset:3:5: error ZQ425: the force rule of 'p.a' reads its own value" + kForceHint,
          "test.zqset:3:5" + error + "'p.a', 'p.b' read each other" + kForceHint}},
        // The same id read twice is one edge.
        {"a repeated read", {{"a", "b or not b"}, {"b", "a"}},
         {"test.zqset:3:5" + error + "'p.a', 'p.b' read each other" + kForceHint}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Compilation compilation = CompileText(ForcedToggles(c.toggles));
        EXPECT_EQ(LinesWithCodes(compilation, {"ZQ425"}), c.diagnostics);
        for (const Setting& setting : compilation.model.settings)
        {
            EXPECT_TRUE(setting.forceRules.empty()) << setting.id;
        }
    }
}

TEST(ZQCompileCycleWalk, ThePresetWalkVisitsTheLastPushedSettingFirst)
{
    // p1 sets p2, then p3; both set p1 back, and the report names p3, the one pushed last.
    std::string text = "page p \"P\" {\n"
                       "  choice p1 \"P1\" {\n"
                       "    options {\n"
                       "      a \"A\" {\n        set p2 a\n      }\n"
                       "      b \"B\" {\n        set p3 a\n      }\n"
                       "      custom \"Custom\"\n"
                       "    }\n"
                       "    fallback custom\n"
                       "  }\n";
    for (const std::string id : {"p2", "p3"})
    {
        text += "  choice " + id + " \"" + id + "\" {\n    options {\n      a \"A\" {\n        set p1 a\n      }\n"
                "      custom \"Custom\"\n    }\n    fallback custom\n  }\n";
    }
    const Compilation compilation = CompileText(text + "}\n");
    EXPECT_EQ(LinesWithCodes(compilation, {"ZQ416"}),
              Lines{"test.zqset:2:3: error ZQ416: presets 'p.p1' and 'p.p3' set each other (remove one of the set "
                    "lines)"});
}

} // namespace
} // namespace zq
