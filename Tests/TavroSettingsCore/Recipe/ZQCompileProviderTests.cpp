// Provider statements: their heads, block lines, relations and modes.
#include "Recipe/ZQCompileProviderTestSupport.h"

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
using test::InProvider;
using test::OnlyProvider;
using test::IdsOf;
using test::TextParts;
using Lines = std::vector<std::string>;

const std::string kProviderHint = " (write provider <id> \"Label\" { kind upscaler; \xE2\x80\xA6 })";
// Like the other hints here it starts with a space, because it is appended directly to the
// message.
const std::string kModeHint =
    " (write mode <id> \"Label\" { percent 66.7 | percent call \xE2\x80\xA6; supported \xE2\x80\xA6; on_enter { "
    "\xE2\x80\xA6 } })";
const std::string kFactHint =
    " (write fact <name> [not] cvar <name> | fact <name> [not] call \"<class>\" <Function>)";
const std::string kSwapChainHint = " (write swapchain <ProviderName> { cvar r.X = 0 })";

// Gives one row per mode in model order, made of namespace, key and text. A single comparison thus
// covers the number of modes, their order and their labels.
std::vector<Lines> ModeLabels(const Provider& provider)
{
    std::vector<Lines> labels;
    for (const ProviderMode& mode : provider.modes)
    {
        labels.push_back(TextParts(mode.label));
    }
    return labels;
}

TEST(ZQCompileProvider, MalformedHeadsDeclareNothing)
{
    struct Case
    {
        std::string text;
        std::string diagnostic;
    };
    // An id must be one bare word, so a dotted or quoted one is refused at the keyword. With a
    // good id, a wrong remainder is located at the first argument after it, column 15 (after
    // "provider dlss "), even when the surplus word comes later, as in the fourth row.
    const Case cases[] = {
        {"provider", "test.zqset:1:1: error ZQ402: 'provider' needs a simple id" + kProviderHint},
        {"provider ngx.dlss \"DLSS\"", "test.zqset:1:1: error ZQ402: 'provider' needs a simple id" + kProviderHint},
        {"provider \"dlss\"", "test.zqset:1:1: error ZQ402: 'provider' needs a simple id" + kProviderHint},
        {"provider dlss \"DLSS\" extra",
         "test.zqset:1:15: error ZQ402: a provider takes an id and a label in quotes" + kProviderHint},
        {"provider dlss DLSS { kind upscaler }",
         "test.zqset:1:15: error ZQ402: a provider takes an id and a label in quotes" + kProviderHint},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        // Exactly one diagnostic: a block behind a refused head, as in the last row, causes no
        // further messages.
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{c.diagnostic});
        EXPECT_TRUE(compilation.model.providers.empty());
    }
}

TEST(ZQCompileProvider, ALaterStatementReopensAndChangesOnlyWhatItNames)
{
    // dlss is opened three times: in full, then with only menu_suspend, then from the second file
    // with only a new label. The kind is given once and must last through both later statements.
    const Compilation compilation =
        CompileFiles({{"base.zqset", "provider dlss \"DLSS\" {\n  kind upscaler\n  temporal\n}\n"
                                     "provider fsr \"FSR\" { kind upscaler }\n"
                                     "provider reflex \"Reflex\" { kind latency }\n"
                                     "provider dlss { menu_suspend }"},
                      {"game.zqset",
                       "provider dlss \"NVIDIA DLSS\"\nprovider taa \"TAA\" {\n  kind aa\n  order 5\n}"}});
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    const std::vector<Provider>& providers = compilation.model.providers;
    // The list is sorted by order, not by declaration: taa is declared last but its 5 puts it
    // first. The assertion also guards the indexing below.
    ASSERT_EQ(IdsOf(providers), (Lines{"taa", "dlss", "fsr", "reflex"}));
    EXPECT_EQ(providers[0].order, 5);
    // Neither dlss nor reflex has an order line, so the number follows from the kind: 10 for an
    // upscaler, 30 for latency.
    EXPECT_EQ(providers[1].order, 10);
    EXPECT_EQ(providers[3].order, 30);
    const Provider& dlss = providers[1];
    EXPECT_EQ(TextParts(dlss.label), (Lines{"TavroSettings", "provider.dlss", "NVIDIA DLSS"}));
    EXPECT_EQ(dlss.kind, "upscaler");
    // temporal comes from the first statement and menu_suspend from the second, so reopening a
    // provider merges flags instead of resetting them.
    EXPECT_TRUE(dlss.temporal);
    EXPECT_TRUE(dlss.menuSuspend);
    // The provider stays located at its first declaration, although a later file replaced its
    // label.
    EXPECT_EQ(dlss.location.FileName() + ":" + dlss.location.LineColumnText(), "base.zqset:1:1");
}

TEST(ZQCompileProvider, BlockLinesFillTheRecord)
{
    const Compilation compilation = CompileText("provider fsr \"FSR\" { kind upscaler }\n"
                                                "provider xess \"XeSS\" { kind upscaler }\n" + InProvider(
        "detect plugin DLSS\n"
        "  detect plugin \"DLSSMoviePipelineSupport\"\n"
        "  detect cvar r.NGX.DLSS.Enable\n"
        "  requires rhi vulkan\n"
        "  requires rhi dx12 dx11\n"
        "  default_mode 50%\n"
        "  owns render.upscaler_mode\n"
        "  owns render.upscaler_mode \"DLSS has modes of its own.\"\n"
        "  owns render.resolution_scale \"DLSS sets the resolution.\"\n"
        "  implies render.latency reflex:on \"DLSS frame generation needs Reflex.\"\n"
        "  implies render.latency reflex : boost\n"
        "  conflicts fsr xess\n"
        "  on_enable {\n    cvar r.NGX.DLSS.Enable = 1\n  }\n"
        "  on_disable {\n    restore r.NGX.DLSS.Enable\n  }"));
    ASSERT_NE(compilation.model.FindProvider("dlss"), nullptr);
    const Provider& provider = *compilation.model.FindProvider("dlss");
    // Within one block detect lines add up, and a plugin name may be a word or a quoted string.
    EXPECT_EQ(provider.detectPlugins, (Lines{"DLSS", "DLSSMoviePipelineSupport"}));
    EXPECT_EQ(provider.detectCvars, Lines{"r.NGX.DLSS.Enable"});
    // Here the second line replaces the first, so vulkan is gone. Several APIs belong on one line.
    EXPECT_EQ(provider.requiredRhis, (Lines{"dx12", "dx11"}));
    EXPECT_EQ(provider.defaultMode, "50%");
    // Three owns lines give two entries, since entries are kept by setting id. The second line for
    // render.upscaler_mode supplies the reason that the first one lacked.
    ASSERT_EQ(provider.owns.size(), 2u);
    EXPECT_EQ(provider.owns[0].setting, "render.upscaler_mode");
    EXPECT_EQ(TextParts(provider.owns[0].reason),
              (Lines{"TavroSettings", "provider.dlss.owns.render.upscaler_mode", "DLSS has modes of its own."}));
    EXPECT_EQ(provider.owns[1].setting, "render.resolution_scale");
    ASSERT_EQ(provider.implies.size(), 1u);
    EXPECT_EQ(provider.implies[0].setting, "render.latency");
    // The second line replaces value and reason: without a reason, the text is empty.
    EXPECT_EQ(provider.implies[0].value, "reflex:boost");
    EXPECT_EQ(TextParts(provider.implies[0].reason), (Lines{"", "", ""}));
    EXPECT_EQ(provider.conflicts, (Lines{"fsr", "xess"}));
    ASSERT_EQ(provider.onEnable.size(), 1u);
    EXPECT_EQ(provider.onEnable[0].cvar, "r.NGX.DLSS.Enable");
    ASSERT_EQ(provider.onDisable.size(), 1u);
    // The single step comes from the restore line, so 3 is the kind such a step carries.
    EXPECT_EQ(provider.onDisable[0].kind, 3);
    // A default mode is kept as written; only the finish pass finds that no mode has that id.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"test.zqset:3:1: error ZQ501: default_mode '50%' is not a mode of 'dlss' (declare it: mode 50% "
                    "\"Label\" { \xE2\x80\xA6 })"});
}

TEST(ZQCompileProvider, ImpliesKeepsTheValueAsWritten)
{
    // The colon belongs to the value: it must neither split the argument nor be taken for anything
    // but text.
    const Compilation compilation =
        CompileText(InProvider("implies render.latency reflex:on \"Frame generation needs Reflex.\""));
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    const Provider& provider = OnlyProvider(compilation);
    ASSERT_EQ(provider.implies.size(), 1u);
    EXPECT_EQ(provider.implies[0].value, "reflex:on");
    // The key of a reason is built from the provider id, the relation and the setting id, so
    // reasons for different settings get different keys.
    EXPECT_EQ(TextParts(provider.implies[0].reason),
              (Lines{"TavroSettings", "provider.dlss.implies.render.latency", "Frame generation needs Reflex."}));
}

TEST(ZQCompileProvider, ListsFedLineByLineAreReplacedPerBlock)
{
    // Three blocks in two files: the first fills the lists, the second names one plugin, and the
    // third has a conflicts line without words.
    const Compilation compilation =
        CompileFiles({{"base.zqset", "provider dlss \"DLSS\" {\n  kind upscaler\n  detect plugin DLSS\n"
                                     "  detect plugin Streamline\n  detect cvar r.NGX.Enable\n  conflicts fsr\n}"},
                      {"game.zqset", "provider dlss {\n  detect plugin StreamlineCore\n}\n"
                                     "provider dlss {\n  temporal\n  conflicts\n}"}});
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    const Provider& provider = OnlyProvider(compilation);
    // The first detect plugin line of a new block drops what earlier blocks collected, so DLSS and
    // Streamline disappear. The third block has no such line and leaves the list as it is.
    EXPECT_EQ(provider.detectPlugins, Lines{"StreamlineCore"});
    // Plugins and console variables are replaced separately: a block that only lists plugins keeps
    // the variables.
    EXPECT_EQ(provider.detectCvars, Lines{"r.NGX.Enable"});
    // An empty conflicts line is valid and clears the list, which lets a later file withdraw a
    // conflict.
    EXPECT_TRUE(provider.conflicts.empty());
}

TEST(ZQCompileProvider, RequiresListsWordsAndWarnsOfUnknownApis)
{
    // One line mixes a known word, a misspelt one, a string and another known word, to show how
    // the individual arguments are treated.
    const Compilation misspelt = CompileText(InProvider("requires rhi dx12 metl \"vulkan\" vulkan"));
    EXPECT_EQ(DiagnosticLines(misspelt.diagnostics),
              (Lines{"test.zqset:3:21: warning ZQ412: unknown graphics API 'metl' (did you mean 'metal'?)",
                     "test.zqset:3:26: error ZQ403: an API name is a word, found string \"vulkan\" (write requires rhi "
                     "dx12 vulkan)"}));
    // An unknown word only earns a warning and is kept as written. The quoted "vulkan" is an error
    // and is skipped, so the entry seen here comes from the bare word after it.
    EXPECT_EQ(OnlyProvider(misspelt).requiredRhis, (Lines{"dx12", "metl", "vulkan"}));

    // No API name is close to this word, so the warning lists them all instead of suggesting one.
    const Compilation unknown = CompileText(InProvider("requires rhi software"));
    EXPECT_EQ(DiagnosticLines(unknown.diagnostics),
              Lines{"test.zqset:3:16: warning ZQ412: unknown graphics API 'software' (the APIs are: dx12, dx11, "
                    "vulkan, metal, opengl)"});
    EXPECT_EQ(OnlyProvider(unknown).requiredRhis, Lines{"software"});
}

TEST(ZQCompileProvider, MalformedBlockLinesAreReportedAndChangeNothing)
{
    struct Case
    {
        std::string line;
        std::string diagnostic;
    };
    // Messages about the shape of a whole line point at its keyword. They are shared by the
    // several wrong shapes of the same line.
    const std::string detect = "test.zqset:3:3: error ZQ402: 'detect' checks a plugin or a console variable (write "
                               "detect plugin DLSS, or detect cvar r.NGX.DLSS.Enable)";
    // The name requires is a keyword from C++20 on, so this variable cannot be called after its
    // line as the others are.
    const std::string requiresRhi =
        "test.zqset:3:3: error ZQ402: 'requires' lists the graphics APIs (write requires rhi dx12 vulkan)";
    const std::string owns = "test.zqset:3:3: error ZQ402: 'owns' takes a setting id and a reason (write owns "
                             "<setting id> \"Reason shown on the greyed setting.\")";
    const std::string implies =
        "test.zqset:3:3: error ZQ402: 'implies' takes a setting id, a value and a reason (write implies <setting id> "
        "<value> \"Reason.\", e.g. implies render.latency reflex:on \"\xE2\x80\xA6\")";
    // Rows about one bad argument are located at that argument instead: "kind upscale" fails at
    // column 8, which is 3 plus the five characters of "kind ". In "default_mode balanced quality"
    // the surplus word is at column 25. An unknown keyword gets either a suggestion or the list of
    // provider keywords, which differs from the one for the top of a file.
    const Case cases[] = {
        {"detect plugin", detect},
        {"detect module DLSS", detect},
        {"detect plugin 3", detect},
        {"detect plugin DLSS extra", detect},
        {"detect plugin DLSS {\n  }", "test.zqset:3:3: error ZQ402: 'detect' takes no block (remove the { "
                                     "\xE2\x80\xA6 } after it)"},
        {"requires dx12", requiresRhi},
        {"requires rhi", requiresRhi},
        {"owns", owns},
        {"owns video.vsync reason", owns},
        {"owns \"video.vsync\"", owns},
        {"owns video.vsync \"a\" \"b\"", owns},
        {"implies render.latency \"Reason.\"", implies},
        {"implies \"render.latency\" on", implies},
        {"default_mode", "test.zqset:3:3: error ZQ402: 'default_mode' is missing an argument (write default_mode "
                         "<mode id>)"},
        {"default_mode balanced quality",
         "test.zqset:3:25: error ZQ402: unexpected 'quality' after 'default_mode' (write default_mode <mode id>)"},
        {"default_mode balanced {\n  }",
         "test.zqset:3:3: error ZQ402: 'default_mode' takes no block (remove the { \xE2\x80\xA6 } after it)"},
        {"kind upscale", "test.zqset:3:8: error ZQ403: 'upscale' is not a value of 'kind' (did you mean 'upscaler'?)"},
        {"order first", "test.zqset:3:9: error ZQ403: 'order' takes a whole number, found 'first' (write order <n>)"},
        {"temporal maybe",
         "test.zqset:3:12: error ZQ403: 'temporal' takes no value, or true or false (write temporal)"},
        {"label DLSS", "test.zqset:3:9: error ZQ403: 'label' takes a string in double quotes, found 'DLSS' (write "
                       "label \"Label\")"},
        {"kindd aa", "test.zqset:3:3: error ZQ401: unknown keyword 'kindd' in a provider (did you mean 'kind'?)"},
        {"quality high", "test.zqset:3:3: error ZQ401: unknown keyword 'quality' in a provider (the keywords here are: "
                         "kind, order, detect, supported, reason, requires, temporal, on_enable, on_disable, mode, "
                         "default_mode, owns, \xE2\x80\xA6)"},
        {"3 x", "test.zqset:3:3: error ZQ401: expected a keyword in a provider, found number 3 (a statement starts "
                "with a keyword, e.g. toggle, page, desc)"},
        {"mode", "test.zqset:3:3: error ZQ402: a mode takes an id and a label in quotes" + kModeHint},
        {"mode 3", "test.zqset:3:3: error ZQ402: a mode takes an id and a label in quotes" + kModeHint},
        {"mode quality Quality", "test.zqset:3:3: error ZQ402: a mode takes an id and a label in quotes" + kModeHint},
        {"mode quality \"Quality\" 67", "test.zqset:3:3: error ZQ402: a mode takes an id and a label in quotes" +
                                            kModeHint},
        {"swapchain", "test.zqset:3:3: error ZQ402: 'swapchain' takes the name of the engine's swap chain provider" +
                          kSwapChainHint},
        {"swapchain A B", "test.zqset:3:3: error ZQ402: 'swapchain' takes the name of the engine's swap chain "
                          "provider" + kSwapChainHint},
        {"swapchain 12", "test.zqset:3:3: error ZQ402: 'swapchain' takes the name of the engine's swap chain "
                         "provider" + kSwapChainHint},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InProvider(c.line));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{c.diagnostic});
        const Provider& provider = OnlyProvider(compilation);
        // The kind stands on the line before the bad one and must still be applied, so one refused
        // line does not cost the provider its block.
        EXPECT_EQ(provider.kind, "upscaler");
        // 10 is what an upscaler has without an order line, so "order first" neither set nor
        // cleared the number.
        EXPECT_EQ(provider.order, 10);
        // This also catches a lost provider. OnlyProvider would then return an empty record, on
        // which the checks for empty lists below would pass.
        EXPECT_EQ(provider.label.source, "NVIDIA DLSS");
        EXPECT_FALSE(provider.temporal);
        EXPECT_TRUE(provider.detectPlugins.empty());
        EXPECT_TRUE(provider.detectCvars.empty());
        EXPECT_TRUE(provider.requiredRhis.empty());
        EXPECT_TRUE(provider.owns.empty());
        EXPECT_TRUE(provider.implies.empty());
        EXPECT_EQ(provider.defaultMode, "");
        // Refused mode lines must not leave a half-made mode behind, even when id and label were
        // readable, as in the row ending in 67.
        EXPECT_TRUE(provider.modes.empty());
        EXPECT_TRUE(provider.swapchains.empty());
    }
}

TEST(ZQCompileProvider, ConflictsKeepTheWordsOfALine)
{
    // The second conflicts line has one good word followed by a number and a string. Each wrong
    // argument gets its own error at its own column, and the good word is not lost.
    const Compilation compilation = CompileText(
        "provider fsr \"FSR\" { kind upscaler }\nprovider dlss \"NVIDIA DLSS\" {\n  kind upscaler\n  conflicts fsr\n"
        "  conflicts fsr 3 \"xess\"\n}\nprovider xess \"XeSS\" { kind upscaler }");
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"test.zqset:5:17: error ZQ403: a provider id is a word, found number 3 (write conflicts dlss fsr)",
                     "test.zqset:5:19: error ZQ403: a provider id is a word, found string \"xess\" (write conflicts "
                     "dlss fsr)"}));
    // fsr is named on both lines but listed once. The provider xess exists, yet the quoted form of
    // its id does not count as naming it.
    EXPECT_EQ(compilation.model.FindProvider("dlss")->conflicts, Lines{"fsr"});
}

TEST(ZQCompileProvider, LabelKeysFollowTheKeyLines)
{
    // The first file sets a namespace and explicit keys; the second has neither and only renames
    // things. One mode id contains a space and is therefore quoted in both files.
    const Compilation compilation = CompileFiles(
        {{"base.zqset", "namespace \"Game.Tech\"\n"
                        "provider dlss \"DLSS\" {\n  kind upscaler\n  key \"tech.dlss\"\n"
                        "  mode quality \"Quality\" {\n    key \"tech.dlss.quality\"\n  }\n"
                        "  mode \"ultra performance\" \"Ultra Performance\"\n}"},
         {"game.zqset", "provider dlss \"NVIDIA DLSS\" {\n  mode quality \"Best Quality\"\n"
                        "  mode \"ultra performance\" {\n    label \"Ultra\"\n  }\n}"}});
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    const Provider& provider = OnlyProvider(compilation);
    // A label made later, in another file, keeps the explicit key but takes that file's namespace.
    EXPECT_EQ(TextParts(provider.label), (Lines{"TavroSettings", "tech.dlss", "NVIDIA DLSS"}));
    // The second file's mode lines find the existing modes by id, so there are still two, in their
    // first order.
    EXPECT_EQ(IdsOf(provider.modes), (Lines{"quality", "ultra performance"}));
    // Without a key line the key is built from the provider and mode ids, and the space in the id
    // is kept. The label may come from the head or from a label line inside the block.
    EXPECT_EQ(ModeLabels(provider),
              (std::vector<Lines>{{"TavroSettings", "tech.dlss.quality", "Best Quality"},
                                  {"TavroSettings", "provider.dlss.mode.ultra performance", "Ultra"}}));

    // A key line changes the key of the label already set, in its own namespace.
    const Compilation keyed =
        CompileText("namespace \"Game.Tech\"\nprovider dlss \"DLSS\" {\n  kind upscaler\n  key \"tech.dlss\"\n}");
    // The text stays DLSS and the namespace stays that of the file; only the built key,
    // provider.dlss, gives way to the explicit one.
    EXPECT_EQ(TextParts(OnlyProvider(keyed).label), (Lines{"Game.Tech", "tech.dlss", "DLSS"}));
}

TEST(ZQCompileProvider, ModesAreReopenedById)
{
    // quality is opened twice with balanced in between. The second block has no label and sets
    // only what the first left out, so both halves must be found in one record.
    const Compilation compilation = CompileText(InProvider("mode quality \"Quality\" {\n"
                                                           "    percent 66.7\n"
                                                           "    on_enter {\n      cvar r.NGX.DLSS.Preset = 1\n    }\n"
                                                           "  }\n"
                                                           "  mode balanced \"Balanced\" { percent 58 }\n"
                                                           "  mode quality {\n"
                                                           "    supported cvar r.DLSS.Quality\n"
                                                           "    speed 2\n"
                                                           "  }"));
    // The unknown line is the last of the reopened block, and the supported line before it still
    // takes effect. All five mode keywords fit, so this list has no ellipsis.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"test.zqset:12:5: error ZQ401: unknown keyword 'speed' in a mode (the keywords here are: "
                    "supported, percent, on_enter, label, key)"});
    const Provider& provider = OnlyProvider(compilation);
    ASSERT_EQ(IdsOf(provider.modes), (Lines{"quality", "balanced"}));
    const ProviderMode& quality = provider.modes[0];
    EXPECT_EQ(TextParts(quality.label), (Lines{"TavroSettings", "provider.dlss.mode.quality", "Quality"}));
    // An exact comparison of floating-point numbers: reading the text must give the very value the
    // compiler makes of 66.7.
    EXPECT_EQ(quality.percent.value, 66.7);
    EXPECT_EQ(quality.supported.cvar, "r.DLSS.Quality");
    ASSERT_EQ(quality.onEnter.size(), 1u);
    EXPECT_EQ(quality.onEnter[0].cvar, "r.NGX.DLSS.Preset");
    EXPECT_EQ(quality.location.LineColumnText(), "3:3");
}

TEST(ZQCompileProvider, FactsReadACvarOrACall)
{
    // fg_active is given twice with another fact in between, first plain and then negated with
    // another variable.
    const Compilation compilation = CompileText(InProvider(
        "fact fg_active cvar r.Streamline.DLSSG.Enable\n"
        "  fact fg_blocked not call \"/Script/StreamlineBlueprint.StreamlineLibrary\" IsDLSSGSupported\n"
        "  fact fg_active not cvar r.Streamline.DLSSG.Active"));
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
    const std::vector<ProviderFact>& facts = OnlyProvider(compilation).facts;
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[0].name, "fg_active");
    // A repeated fact is replaced as a whole but keeps its place in the list. The negation, the
    // variable and the location, 5:3, all come from the third line. A reopened mode, by contrast,
    // keeps its first location.
    EXPECT_TRUE(facts[0].negated);
    EXPECT_EQ(facts[0].source.cvar, "r.Streamline.DLSSG.Active");
    EXPECT_EQ(facts[0].location.LineColumnText(), "5:3");
    EXPECT_EQ(facts[1].name, "fg_blocked");
    EXPECT_TRUE(facts[1].negated);
    EXPECT_EQ(facts[1].source.call.function, "IsDLSSGSupported");
}

TEST(ZQCompileProvider, MalformedFactsAreReported)
{
    struct Case
    {
        std::string line;
        std::string diagnostic;
    };
    // One message covers too few arguments, the reserved names supported and reason, and a dotted
    // or quoted name.
    const std::string simpleName = "test.zqset:3:3: error ZQ402: 'fact' takes a simple name (not supported or "
                                   "reason), then a cvar or a call" + kFactHint;
    // The number of arguments is checked before their meaning. "fact fg cvar" has two and gets the
    // general message; "fact fg not cvar" has three, passes that check and fails later, for the
    // missing variable name. In the same way "fact fg not 1" gets far enough to be told that a
    // plain value is not a fact.
    const Case cases[] = {
        {"fact fg", simpleName},
        // Two arguments are too few whatever they are.
        {"fact fg 1", simpleName},
        {"fact fg cvar", simpleName},
        {"fact supported cvar r.X", simpleName},
        {"fact reason cvar r.X", simpleName},
        {"fact fg.active cvar r.X", simpleName},
        {"fact \"fg\" cvar r.X", simpleName},
        {"fact fg not 1",
         "test.zqset:3:3: error ZQ402: a fact reads the plugin: a cvar or a call, not a value" + kFactHint},
        {"fact fg not true",
         "test.zqset:3:3: error ZQ402: a fact reads the plugin: a cvar or a call, not a value" + kFactHint},
        {"fact fg not cvar", "test.zqset:3:3: error ZQ402: 'fact' cvar takes one console variable name (write fact "
                             "call \"<class>\" <Function> [Param=value \xE2\x80\xA6] [-> Out] | fact cvar <name> | "
                             "fact <number>)"},
        {"fact fg cvar r.X {\n  }",
         "test.zqset:3:3: error ZQ402: 'fact' takes no block (remove the { \xE2\x80\xA6 } after it)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        const Compilation compilation = CompileText(InProvider(c.line));
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{c.diagnostic});
        // A refused fact is not stored, not even when only its block was wrong, as in the last
        // row.
        EXPECT_TRUE(OnlyProvider(compilation).facts.empty());
    }
}

TEST(ZQCompileProvider, SwapChainLinesKeepOnlyConsoleVariables)
{
    const Compilation compilation = CompileText(InProvider("swapchain FFXSwapchainProvider {\n"
                                                           "    cvar r.FidelityFX.FI.Enabled = 1\n"
                                                           "    call \"/Script/FFX.Library\" Prepare\n"
                                                           "    restore r.FidelityFX.FI.Enabled\n"
                                                           "    cvar r.FidelityFX.FI.UI = 0 priority game\n"
                                                           "  }\n"
                                                           "  swapchain \"DLSSG Swapchain\"\n"
                                                           "  swapchain FFXSwapchainProvider {\n"
                                                           "    cvar r.FidelityFX.FI.Enabled = 0\n"
                                                           "    unset r.X\n"
                                                           "  }"));
    // Starts with a colon because the location is put in front of it; call, restore and unset
    // share this one message.
    const std::string onlyCvars = ": error ZQ502: a swapchain block holds cvar lines only: it runs before the plugins "
                                  "start" + kSwapChainHint;
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              (Lines{"test.zqset:5:5" + onlyCvars, "test.zqset:6:5" + onlyCvars, "test.zqset:12:5" + onlyCvars}));
    const std::vector<SwapChainLine>& lines = OnlyProvider(compilation).swapchains;
    // Two entries for three lines: entries are kept by provider name, and the repeated one keeps
    // the first place.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].provider, "FFXSwapchainProvider");
    ASSERT_EQ(lines[0].steps.size(), 1u);
    EXPECT_EQ(lines[0].steps[0].value.text, "0");
    EXPECT_EQ(lines[0].location.LineColumnText(), "10:3");
    // A name with a space is accepted in quotes, and a line without a block is valid and simply
    // has no steps.
    EXPECT_EQ(lines[1].provider, "DLSSG Swapchain");
    EXPECT_TRUE(lines[1].steps.empty());

    // Both cvar lines of the first block stay, in order, until the second block replaces them.
    const Compilation first = CompileText(InProvider("swapchain FFX {\n    cvar r.A = 1\n    call \"/Script/X.Y\" F\n"
                                                     "    cvar r.B = 0 priority game\n  }"));
    const std::vector<SwapChainLine>& kept = OnlyProvider(first).swapchains;
    ASSERT_EQ(kept.size(), 1u);
    // The refused call stands between the two variables, so two steps show that it was left out
    // without ending the block.
    ASSERT_EQ(kept[0].steps.size(), 2u);
    EXPECT_EQ(kept[0].steps[0].cvar, "r.A");
    EXPECT_EQ(kept[0].steps[1].cvar, "r.B");
    EXPECT_EQ(kept[0].steps[1].priority, "game");
}

} // namespace
} // namespace zq
