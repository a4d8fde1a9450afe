// Labels the finish pass makes for settings and options written without one: the key a key line
// gave, and the namespace of the document that declared the setting, not of a later one.
#include "Recipe/ZQCompileSettingTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

using test::CompileFiles;
using test::DiagnosticLines;
using test::Lines;
using test::TextParts;

TEST(ZQCompileGeneratedLabels, KeyLinesAndTheDeclaringNamespaceSurvive)
{
    const Compilation compilation =
        CompileFiles({{"a.zqset", "namespace \"Game\"\n"
                                  "page video \"Video\" {\n"
                                  "  choice frame_rate {\n"
                                  "    key \"game.fps\"\n"
                                  "    options {\n"
                                  "      high_refresh {\n        key \"game.fps.high\"\n      }\n"
                                  "      low_power\n"
                                  "    }\n"
                                  "  }\n"
                                  "}"},
                      {"b.zqset", "namespace \"Mod\"\noverride video.frame_rate {\n  advanced\n}"}});
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"a.zqset:3:3: warning ZQ417: 'video.frame_rate' has no label: it shows as 'Frame rate' (write "
                    "choice frame_rate \"Label\")"});
    const Setting* setting = compilation.model.FindSetting("video.frame_rate");
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(TextParts(setting->label), (Lines{"Game", "game.fps", "Frame rate"}));
    ASSERT_EQ(setting->options.size(), 2u);
    EXPECT_EQ(TextParts(setting->options[0].label), (Lines{"Game", "game.fps.high", "High refresh"}));
    EXPECT_EQ(TextParts(setting->options[1].label), (Lines{"Game", "video.frame_rate.opt.low_power", "Low power"}));
}

} // namespace
} // namespace zq
