// The loading block: its head, images, tips, durations and hold line.
#include "Recipe/ZQCompileModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileFiles;
using test::CompileText;
using test::DiagnosticLines;
using test::TextParts;
using Lines = std::vector<std::string>;

// Loading blocks are compiled from one or two files and the resulting LoadingBlock is compared
// field by field. Within a file, images, tips and holds add up over its blocks, while a duration
// takes its last value. A later file behaves differently: its first accepted line of a kind
// replaces what earlier files gave for that kind. Refused lines change no value, which the tests
// check against the defaults and against values from an earlier file.
const std::string kUsageHint = " (write loading { tip \"Text\"; min_time 0.5s; hold streamed })";
// Used where the hold line is empty or has an argument with no similar hold name; a near miss such
// as 'stream' gets a suggestion instead.
const std::string kHoldHint = " (write hold streamed, hold pawn, or hold none)";

// One line inside a loading block, which then sits on line 2 from column 3.
std::string InLoading(const std::string& line)
{
    // The first argument of min_time or max_time is then in column 12, and that of hold in column
    // 8, as the expected positions assume.
    return "loading {\n  " + line + "\n}";
}

// Gives namespace, key and text for each tip, in list order, so the numbering in the keys can be
// checked along with the texts.
std::vector<Lines> TipParts(const LoadingBlock& loading)
{
    std::vector<Lines> parts;
    for (const Text& tip : loading.tips)
    {
        parts.push_back(TextParts(tip));
    }
    return parts;
}

// The file name is part of the result, because the position alone would not tell which of two
// files an image came from.
Lines LocationTexts(const std::vector<SourceLocation>& locations)
{
    Lines texts;
    for (const SourceLocation& where : locations)
    {
        texts.push_back(where.FileName() + ":" + where.LineColumnText());
    }
    return texts;
}

TEST(ZQCompileLoading, TheStatementHead)
{
    // An argument is reported and the block is still read.
    const Compilation withArgument = CompileText("loading \"screen\" {\n  tip \"Mind the gap.\"\n}");
    EXPECT_EQ(DiagnosticLines(withArgument.diagnostics),
              Lines{"test.zqset:1:9: error ZQ402: 'loading' takes a block only" + kUsageHint});
    EXPECT_TRUE(withArgument.model.loading.declared);
    EXPECT_EQ(withArgument.model.loading.tips.size(), 1u);

    // Without a block nothing is declared: the model keeps the loading defaults.
    const Compilation withoutBlock = CompileText("loading screen");
    // Both faults are reported, the argument first and then the missing block at the keyword.
    EXPECT_EQ(DiagnosticLines(withoutBlock.diagnostics),
              (Lines{"test.zqset:1:9: error ZQ402: 'loading' takes a block only" + kUsageHint,
                     "test.zqset:1:1: error ZQ402: 'loading' needs a block" + kUsageHint}));
    const LoadingBlock& loading = withoutBlock.model.loading;
    EXPECT_FALSE(loading.declared);
    // The defaults are a minimum of 0 and a maximum of 20 seconds, and the tests below rely on
    // these two numbers.
    EXPECT_EQ(loading.minTime, 0.0);
    EXPECT_EQ(loading.maxTime, 20.0);
}

TEST(ZQCompileLoading, RefusedLinesChangeNothing)
{
    struct Case
    {
        std::string line;
        std::string diagnostic;
    };
    // A number without a unit is in seconds, so min_time 12 is above the limit of 10. Limits are
    // checked after conversion, which is why -1ms is reported as -0.001 s. A unit that is not
    // accepted, as in 2min, is a different error, ZQ403, and not a range error. For hold, none is
    // refused beside another name on the same line.
    const Case cases[] = {
        {"image \"\"", "test.zqset:2:9: error ZQ403: an image needs a file or an asset path (write image "
                       "\"loading/image.png\")"},
        {"image T_Loading", "test.zqset:2:9: error ZQ403: 'image' takes a string in double quotes, found "
                            "'T_Loading' (write image \"loading/image.png\" or image \"/Game/UI/T_Loading\")"},
        {"tip \"\"",
         "test.zqset:2:7: error ZQ403: a tip needs a text (write tip \"Text shown while the level loads.\")"},
        {"min_time 12", "test.zqset:2:12: error ZQ423: 'min_time' 12 s is outside 0 .. 10 s (write a duration in "
                        "that range)"},
        {"min_time -1ms", "test.zqset:2:12: error ZQ423: 'min_time' -0.001 s is outside 0 .. 10 s (write a "
                          "duration in that range)"},
        {"max_time 0.5", "test.zqset:2:12: error ZQ423: 'max_time' 0.5 s is outside 1 .. 120 s (write a duration "
                         "in that range)"},
        {"max_time 2min", "test.zqset:2:12: error ZQ403: 'max_time' takes a duration in seconds (s) or "
                          "milliseconds (ms), found number 2min (write max_time <duration>, e.g. max_time 0.5s)"},
        {"hold", "test.zqset:2:3: error ZQ402: 'hold' needs what the screen waits for" + kHoldHint},
        {"hold stream", "test.zqset:2:8: error ZQ403: unknown hold 'stream' (did you mean 'streamed'?)"},
        // The first bad argument stops the line before the good one is taken.
        {"hold streamed 3", "test.zqset:2:17: error ZQ403: unknown hold number 3" + kHoldHint},
        {"hold \"pawn\"", "test.zqset:2:8: error ZQ403: unknown hold string \"pawn\"" + kHoldHint},
        {"hold none streamed",
         "test.zqset:2:3: error ZQ423: 'hold none' cannot be written with other holds (write hold none alone)"},
        {"hold pawn {\n  }", "test.zqset:2:3: error ZQ402: 'hold' takes no block (remove the { \xE2\x80\xA6 } after it)"},
        {"wait 3", "test.zqset:2:3: error ZQ401: unknown keyword 'wait' in a loading block (the keywords here are: "
                   "image, tip, min_time, max_time, hold)"},
        {"mintime 1", "test.zqset:2:3: error ZQ401: unknown keyword 'mintime' in a loading block (did you mean "
                      "'min_time'?)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InLoading(c.line));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{c.diagnostic});
        const LoadingBlock& loading = compilation.model.loading;
        // The block counts as declared because it is there, even when its one line is refused.
        EXPECT_TRUE(loading.declared);
        EXPECT_TRUE(loading.images.empty());
        EXPECT_TRUE(loading.tips.empty());
        EXPECT_EQ(loading.minTime, 0.0);
        EXPECT_EQ(loading.maxTime, 20.0);
        // This also covers "hold streamed 3": a good name before a bad one must not be applied.
        EXPECT_FALSE(loading.holdStreamed);
        EXPECT_FALSE(loading.holdPawn);
    }
}

TEST(ZQCompileLoading, DurationsAcceptSecondsAndMilliseconds)
{
    struct Case
    {
        std::string line;
        double minTime;
        double maxTime;
    };
    // The limits themselves are accepted: 0 and 10 for min_time, 120 and 1000ms for max_time, the
    // last being the lower limit of 1 second. Each case sets one duration, and the other must keep
    // its default.
    const Case cases[] = {
        {"min_time 500ms", 0.5, 20.0}, {"min_time 2s", 2.0, 20.0},   {"min_time 10", 10.0, 20.0},
        {"min_time 0", 0.0, 20.0},     {"max_time 120", 0.0, 120.0}, {"max_time 1000ms", 0.0, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InLoading(c.line));
        EXPECT_TRUE(compilation.diagnostics.empty()) << compilation.diagnostics.ToText();
        // EXPECT_EQ compares the doubles exactly, so 500ms has to arrive as 0.5 and not merely
        // close to it.
        EXPECT_EQ(compilation.model.loading.minTime, c.minTime);
        EXPECT_EQ(compilation.model.loading.maxTime, c.maxTime);
    }
}

TEST(ZQCompileLoading, LinesOfOneDocumentAddUp)
{
    // Two blocks in one file give the same kinds of line, which separates the kinds that collect
    // from those that overwrite.
    const Compilation compilation = CompileText("loading {\n"
                                                "  image \"loading/a.png\"\n"
                                                "  tip \"Tip A\"\n"
                                                "  hold streamed\n"
                                                "  min_time 1\n"
                                                "}\n"
                                                "loading {\n"
                                                "  image \"/Game/UI/T_B\"\n"
                                                "  tip \"Tip B\"\n"
                                                "  hold none\n"
                                                "  hold pawn\n"
                                                "  min_time 2\n"
                                                "}");
    EXPECT_TRUE(compilation.diagnostics.empty()) << compilation.diagnostics.ToText();
    const LoadingBlock& loading = compilation.model.loading;
    // The location stays that of the first block, although the second one adds to the same
    // LoadingBlock.
    EXPECT_EQ(loading.location.LineColumnText(), "1:1");
    EXPECT_EQ(loading.images, (Lines{"loading/a.png", "/Game/UI/T_B"}));
    EXPECT_EQ(LocationTexts(loading.imageLocations), (Lines{"test.zqset:2:3", "test.zqset:8:3"}));
    // The tip number in the key is its place in the joined list, so it goes on counting in the
    // second block.
    EXPECT_EQ(TipParts(loading), (std::vector<Lines>{{"TavroSettings", "loading.tip.0", "Tip A"},
                                                     {"TavroSettings", "loading.tip.1", "Tip B"}}));
    // Within one document a later hold line only adds: none sets nothing.
    EXPECT_TRUE(loading.holdStreamed);
    EXPECT_TRUE(loading.holdPawn);
    // A duration is a single value, so the 2 of the second block replaces the 1 of the first.
    EXPECT_EQ(loading.minTime, 2.0);
}

TEST(ZQCompileLoading, ALaterDocumentReplacesEachKindOfLineOnItsFirstLine)
{
    // Both compilations below start from this text. It has two images and two tips, so a replaced
    // list differs from an extended one in length too.
    const std::string earlier = "loading {\n"
                                "  image \"a.png\"\n"
                                "  image \"b.png\"\n"
                                "  tip \"Tip A\"\n"
                                "  tip \"Tip B\"\n"
                                "  hold streamed pawn\n"
                                "  max_time 30\n"
                                "}";
    const Compilation replaced = CompileFiles({
        {"a.zqset", earlier},
        {"b.zqset", "namespace \"Game\"\nloading {\n  image \"c.png\"\n  tip \"Tip C\"\n  hold none\n}"},
    });
    EXPECT_TRUE(replaced.diagnostics.empty()) << replaced.diagnostics.ToText();
    const LoadingBlock& loading = replaced.model.loading;
    // The values are replaced, but the block still belongs to the file that declared it first.
    EXPECT_EQ(loading.location.FileName(), "a.zqset");
    EXPECT_EQ(loading.images, Lines{"c.png"});
    // The locations must be cleared together with the images, or index 0 would still name a line
    // of a.zqset.
    EXPECT_EQ(LocationTexts(loading.imageLocations), Lines{"b.zqset:3:3"});
    // The list starts anew, so the number in the key is 0 again, and the namespace is that of the
    // file that wrote the tip.
    EXPECT_EQ(TipParts(loading), (std::vector<Lines>{{"Game", "loading.tip.0", "Tip C"}}));
    // Here hold none has an effect: as the first hold line of a later file it drops streamed and
    // pawn, and then sets nothing itself.
    EXPECT_FALSE(loading.holdStreamed);
    EXPECT_FALSE(loading.holdPawn);
    // The second file has no max_time line, so the 30 seconds stay.
    EXPECT_EQ(loading.maxTime, 30.0);

    // A later document without such lines, or with only refused ones, keeps the earlier values.
    const Compilation kept = CompileFiles({
        {"a.zqset", earlier},
        {"b.zqset", "loading {\n  image \"\"\n  tip \"\"\n  hold nobody\n  max_time 200\n}"},
    });
    // Each of the four lines in b.zqset is refused once: two empty strings, an unknown hold, and
    // 200, which is above the limit of 120.
    EXPECT_EQ(kept.diagnostics.ErrorCount(), 4);
    // Clearing must wait until a line has been accepted. If the refused image line had cleared the
    // list first, a.png and b.png would be gone.
    EXPECT_EQ(kept.model.loading.images, (Lines{"a.png", "b.png"}));
    EXPECT_EQ(kept.model.loading.tips.size(), 2u);
    EXPECT_TRUE(kept.model.loading.holdStreamed);
    EXPECT_TRUE(kept.model.loading.holdPawn);
    EXPECT_EQ(kept.model.loading.maxTime, 30.0);
}

} // namespace
} // namespace zq
