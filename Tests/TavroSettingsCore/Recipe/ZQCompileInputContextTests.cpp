// A context named again, in the same line, a later line or a later file, stays listed once, and the
// group checks report it at its first mention.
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

TEST(ZQCompileInputContexts, RepeatedContextsKeepTheirFirstLocation)
{
    const Compilation compilation = CompileFiles({
        {"a.zqset", "input {\n"
                    "  group a \"A\" {\n    context \"/X\" \"/S\"\n  }\n"
                    "  group b \"B\" {\n    context \"/Y\"\n    context \"/X\"\n  }\n"
                    "  shared {\n    context \"/S\" \"/S\"\n  }\n"
                    "}"},
        {"b.zqset", "input {\n"
                    "  group b {\n    context \"/X\" \"/Y\"\n  }\n"
                    "  shared {\n    context \"/S\"\n  }\n"
                    "}"},
    });
    const std::string kEllipsis = "\xE2\x80\xA6";
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"a.zqset:7:13: warning ZQ424: context '/X' is in groups 'a' and 'b': it stays in 'a' (list a "
                     "context in one group; a context active with every group goes in shared { " + kEllipsis + " })",
                     "a.zqset:10:13: warning ZQ424: context '/S' is shared and in group 'a': it is shared (remove it "
                     "from the group or from shared { " + kEllipsis + " })"}));
    const InputBlock& input = compilation.model.input;
    ASSERT_EQ(input.groups.size(), 2u);
    // Group a loses '/S' because shared wins, and group b loses '/X' because group a listed it
    // first.
    EXPECT_EQ(input.groups[0].contexts, Lines{"/X"});
    EXPECT_EQ(input.groups[1].contexts, Lines{"/Y"});
    EXPECT_EQ(input.sharedContexts, Lines{"/S"});
}

} // namespace
} // namespace zq
