// Write blocks: call, cvar and value clauses, their parameters and reason maps.
#include "Recipe/ZQCompileProviderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileText;
using test::DiagnosticLines;
using test::InProvider;
using test::OnlyProvider;
using test::TextParts;
using Lines = std::vector<std::string>;

// Appended straight after the message, so the leading space belongs to the expected text. The dots
// are written as escaped bytes, which keeps the comparison independent of the character set
// assumed for this source. A hex escape swallows every hex digit that follows it, so the character
// after the last escape must not be one.
const std::string kSupportedHint = " (write supported call \"<class>\" <Function> [Param=value \xE2\x80\xA6] "
                                   "[-> Out] | supported cvar <name> | supported <number>)";
// Each hint spells the head word in all three forms, so one string cannot serve two head words.
// The 'percent' variant is written out in full in the mode test below.
const std::string kReasonHint = " (write reason call \"<class>\" <Function> [Param=value \xE2\x80\xA6] [-> Out] | "
                                "reason cvar <name> | reason <number>)";
// Shared by two opposite mistakes: the word map without a block, and a block without the word map.
const std::string kMapHint = " (write \xE2\x80\xA6 map { NotSupported \"Reason shown to the player.\" })";

TEST(ZQCompileValueSource, EachFormFillsOnlyItsOwnFields)
{
    // A row names the line and the fields it should fill. Fields of the other forms are expected
    // at 0.0 or empty, so a form that leaks into its neighbours fails here.
    struct Case
    {
        std::string line;
        bool isValue;
        double value;
        std::string cvar;
        std::string function;
    };
    const Case cases[] = {
        // false is a value of its own, unlike a provider that has no supported line at all.
        {"supported false", true, 0.0, "", ""},
        {"supported true", true, 1.0, "", ""},
        // A unit after the number is ignored.
        {"supported 66.7%", true, 66.7, "", ""},
        {"supported cvar r.NGX.DLSS.Available", false, 0.0, "r.NGX.DLSS.Available", ""},
        {"supported call \"/Script/DLSSBlueprint.DLSSLibrary\" IsDLSSSupported", false, 0.0, "", "IsDLSSSupported"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InProvider(c.line));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
        const WriteSpec& spec = OnlyProvider(compilation).supported;
        // given is what tells "supported false" from no line at all, since both leave value at 0.
        EXPECT_TRUE(spec.given);
        EXPECT_EQ(spec.isValue, c.isValue);
        // The comparison is exact: 66.7 has to arrive as the same double as the literal in the
        // table, with no rounding or scaling to 0.667 on the way.
        EXPECT_EQ(spec.value, c.value);
        EXPECT_EQ(spec.cvar, c.cvar);
        EXPECT_EQ(spec.call.function, c.function);
        // Class path and function name are filled together or not at all, so only the call row has
        // either.
        EXPECT_EQ(spec.call.classPath.empty(), c.function.empty());
        EXPECT_TRUE(spec.reasonEntries.empty());
    }
    EXPECT_FALSE(OnlyProvider(CompileText(InProvider("label \"DLSS\""))).supported.given);
}

TEST(ZQCompileValueSource, CallClauseKeepsParametersAndOutput)
{
    // The clause has three parts after the class path: the function name, then Name=value pairs,
    // then an arrow with the output name. The arrow itself is not stored.
    const Compilation compilation = CompileText(
        InProvider("supported call \"/Script/DLSSBlueprint.DLSSLibrary\" IsDLSSModeSupported Mode=Quality "
                   "-> Supported"));
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    const ActionStep& call = OnlyProvider(compilation).supported.call;
    EXPECT_EQ(call.kind, 0);
    EXPECT_EQ(call.classPath, "/Script/DLSSBlueprint.DLSSLibrary");
    EXPECT_EQ(call.output, "Supported");
    // An assertion rather than an expectation, because the next lines index the first parameter.
    ASSERT_EQ(call.params.size(), 1u);
    EXPECT_EQ(call.params[0].name, "Mode");
    EXPECT_EQ(call.params[0].value.text, "Quality");
}

TEST(ZQCompileValueSource, MalformedClausesAreReportedAndStoreNothing)
{
    struct Case
    {
        std::string line;
        std::string diagnostic;
    };
    // The column shows which check failed. A clause that is wrong as a whole is reported at its
    // head word, 3:3. An argument that cannot start a clause is reported at the argument:
    // "supported " is 10 characters long, so that is column 3 + 10 = 13.
    const Case cases[] = {
        {"supported", "test.zqset:3:3: error ZQ402: 'supported' needs a call, a cvar or a value" + kSupportedHint},
        {"reason map", "test.zqset:3:3: error ZQ402: 'reason' needs a call, a cvar or a value" + kReasonHint},
        // The first argument is reported although it alone would be a valid clause.
        {"supported 1 2", "test.zqset:3:13: error ZQ402: unexpected number 1 after 'supported'" + kSupportedHint},
        {"supported \"true\"",
         "test.zqset:3:13: error ZQ402: unexpected string \"true\" after 'supported'" + kSupportedHint},
        {"supported yes", "test.zqset:3:13: error ZQ402: unexpected 'yes' after 'supported'" + kSupportedHint},
        {"supported cvar", "test.zqset:3:3: error ZQ402: 'supported' cvar takes one console variable name" +
                               kSupportedHint},
        {"supported cvar \"r.X\"", "test.zqset:3:3: error ZQ402: 'supported' cvar takes one console variable name" +
                                       kSupportedHint},
        {"supported cvar r.X r.Y", "test.zqset:3:3: error ZQ402: 'supported' cvar takes one console variable name" +
                                       kSupportedHint},
        {"supported call", "test.zqset:3:3: error ZQ502: a call starts with the class path in quotes (write call "
                           "\"/Script/Module.Class\" Function [Param=value \xE2\x80\xA6] [-> OutParam])"},
        {"supported cvar r.X map", "test.zqset:3:3: error ZQ402: 'map' needs a block" + kMapHint},
        {"supported cvar r.X {\n    NotSupported \"No.\"\n  }",
         "test.zqset:3:3: error ZQ402: the block of 'supported' is a map" + kMapHint},
        {"supported cvar r.X map {\n    NotSupported \"No.\"\n  }",
         "test.zqset:3:3: error ZQ402: only 'reason' takes a map (remove the map)"},
        // A bad clause stops the line before the map is looked at, so its entries are not read.
        {"supported 1 2 map {\n    3 4\n  }",
         "test.zqset:3:13: error ZQ402: unexpected number 1 after 'supported'" + kSupportedHint},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InProvider(c.line));
        // Exactly one diagnostic is expected per line, so a fault must not set off follow-up
        // errors about the rest of the clause.
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{c.diagnostic});
        // A failed clause leaves the provider as if the line had not been written, and the
        // provider itself is still compiled.
        EXPECT_FALSE(OnlyProvider(compilation).supported.given);
    }
}

TEST(ZQCompileValueSource, ReasonMapKeepsItsEntriesInOrder)
{
    const Compilation compilation = CompileText(InProvider(
        "reason call \"/Script/DLSSBlueprint.DLSSLibrary\" QueryDLSSSupport -> Result map {\n"
        "    NotSupportedIncompatibleHardware \"Requires an NVIDIA RTX graphics card.\"\n"
        "    OutOfDate word\n"
        "    \"DriverOutOfDate\" \"Update the graphics driver.\"\n"
        "    Nested \"Text\" {\n"
        "    }\n"
        "    Missing\n"
        "  }"));
    const std::string entryError = ": error ZQ402: a reason entry is an enum name and a text in quotes (write "
                                   "NotSupportedIncompatibleHardware \"Requires an NVIDIA RTX graphics card.\")";
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"test.zqset:5:5" + entryError, "test.zqset:7:5" + entryError, "test.zqset:9:5" + entryError}));
    const WriteSpec& reason = OnlyProvider(compilation).reason;
    EXPECT_TRUE(reason.given);
    EXPECT_EQ(reason.call.function, "QueryDLSSSupport");
    // A bad entry is skipped without ending the map: of five entries written, the first and third
    // remain, and the call before the map is kept too.
    ASSERT_EQ(reason.reasonEntries.size(), 2u);
    EXPECT_EQ(reason.reasonEntries[0].first, "NotSupportedIncompatibleHardware");
    EXPECT_EQ(reason.reasonEntries[0].second, "Requires an NVIDIA RTX graphics card.");
    EXPECT_EQ(reason.reasonEntries[1].first, "DriverOutOfDate");
    // Entries and texts run in parallel: the text at an index belongs to the entry at the same
    // index, so a skipped entry must be missing from both.
    ASSERT_EQ(reason.reasonTexts.size(), 2u);
    // The key joins the provider's id and the enum name as provider.<id>.reason.<name>. Renaming
    // either one therefore changes the key under which the text is looked up for translation.
    EXPECT_EQ(TextParts(reason.reasonTexts[0]),
              (Lines{"TavroSettings", "provider.dlss.reason.NotSupportedIncompatibleHardware",
                     "Requires an NVIDIA RTX graphics card."}));
    EXPECT_EQ(TextParts(reason.reasonTexts[1]),
              (Lines{"TavroSettings", "provider.dlss.reason.DriverOutOfDate", "Update the graphics driver."}));
}

TEST(ZQCompileValueSource, ALaterLineReplacesTheWholeSpecUnlessItFails)
{
    // Repeating a head word is no error; the second line simply wins. Its number must also clear
    // the cvar, the entries and the texts of the first, or the old map would be attached to a
    // plain value.
    const Compilation replaced = CompileText(InProvider("reason cvar r.X map {\n    A \"a\"\n  }\n  reason 0"));
    EXPECT_EQ(DiagnosticLines(replaced.diagnostics), Lines{});
    const WriteSpec& reason = OnlyProvider(replaced).reason;
    EXPECT_TRUE(reason.isValue);
    EXPECT_EQ(reason.cvar, "");
    EXPECT_TRUE(reason.reasonEntries.empty());
    EXPECT_TRUE(reason.reasonTexts.empty());

    const Compilation kept = CompileText(InProvider("supported cvar r.X\n  supported cvar"));
    EXPECT_EQ(DiagnosticLines(kept.diagnostics),
              Lines{"test.zqset:4:3: error ZQ402: 'supported' cvar takes one console variable name" + kSupportedHint});
    EXPECT_EQ(OnlyProvider(kept).supported.cvar, "r.X");
}

TEST(ZQCompileValueSource, ModeClausesUseTheirOwnHeadWord)
{
    const Compilation compilation = CompileText(InProvider("mode quality \"Quality\" {\n"
                                                           "    percent 66.7%\n"
                                                           "    supported cvar r.DLSS.Quality.Supported\n"
                                                           "    percent\n"
                                                           "    percent cvar r.X map {\n"
                                                           "      A \"a\"\n"
                                                           "    }\n"
                                                           "  }"));
    // The hint names 'percent' in each form, which shows that the message is built from the head
    // word of the line and not from a fixed list.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"test.zqset:6:5: error ZQ402: 'percent' needs a call, a cvar or a value (write percent call "
                     "\"<class>\" <Function> [Param=value \xE2\x80\xA6] [-> Out] | percent cvar <name> | percent "
                     "<number>)",
                     "test.zqset:7:5: error ZQ402: only 'reason' takes a map (remove the map)"}));
    const Provider& provider = OnlyProvider(compilation);
    ASSERT_EQ(provider.modes.size(), 1u);
    EXPECT_TRUE(provider.modes[0].percent.isValue);
    EXPECT_EQ(provider.modes[0].percent.value, 66.7);
    // A supported line inside a mode fills that mode's spec.
    EXPECT_EQ(provider.modes[0].supported.cvar, "r.DLSS.Quality.Supported");
}

} // namespace
} // namespace zq
