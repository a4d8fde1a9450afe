// The checks of providers once every document is read: findings, labels, conditions and conflicts.
#include "Recipe/ZQCompileModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileText;
using test::DiagnosticLines;
using test::TextParts;
using Lines = std::vector<std::string>;

const std::string kVideoPage = "page video \"Video\" {\n  toggle vsync \"VSync\"\n}\n";

TEST(ZQCompileProviderCheck, EachFindingOfTheFinishPass)
{
    struct Case
    {
        std::string text;
        Lines diagnostics;
    };
    const std::string owns = "warning ZQ406: provider 'dlss' owns ";
    // Findings are reported at the start of the provider statement, not at the line inside it that
    // caused them. The hint depends on whether a similar name exists: 'balance' is close to the
    // mode 'balanced' and gets a suggestion, while '50' is close to nothing declared and gets the
    // syntax to write instead. The conflicts case also shows that a provider declared later, fsr,
    // can be suggested.
    const Case cases[] = {
        {"provider dlss \"DLSS\"",
         {"test.zqset:1:1: error ZQ408: provider 'dlss' has no kind (write kind upscaler|framegen|latency|aa)"}},
        {"provider dlss \"DLSS\" {\n  kind upscaler\n  mode balanced\n  mode quality\n  default_mode balance\n}",
         {"test.zqset:1:1: error ZQ501: default_mode 'balance' is not a mode of 'dlss' (did you mean 'balanced'?)"}},
        {"provider dlss \"DLSS\" {\n  kind upscaler\n  default_mode 50\n}",
         {"test.zqset:1:1: error ZQ501: default_mode '50' is not a mode of 'dlss' (declare it: mode 50 \"Label\" { "
          "\xE2\x80\xA6 })"}},
        {"provider dlss \"DLSS\" {\n  kind upscaler\n  mode balanced\n  default_mode balanced\n}", {}},
        // A setting of the recipe and a built-in driver are both targets.
        {kVideoPage + "provider dlss \"DLSS\" {\n  kind upscaler\n  owns video.vsync\n  owns display.vsync\n"
                      "  implies render.latency reflex:on\n  implies video.vsync false\n}",
         {}},
        {kVideoPage + "provider dlss \"DLSS\" {\n  kind upscaler\n  owns display.vsynk\n  owns video.vsyncc\n"
                      "  owns hdr_mode\n}",
         {"test.zqset:4:1: " + owns + "'display.vsynk', which is neither a setting nor a driver (did you mean "
                                      "'display.vsync'?)",
          "test.zqset:4:1: " + owns + "'video.vsyncc', which is neither a setting nor a driver (did you mean "
                                      "'video.vsync'?)",
          "test.zqset:4:1: " + owns + "'hdr_mode', which is neither a setting nor a driver (write owns <setting id "
                                      "or driver> \"Reason.\")"}},
        {"provider dlss \"DLSS\" {\n  kind upscaler\n  implies render.latencyy on\n  implies frame_pacing on\n}",
         {"test.zqset:1:1: warning ZQ406: provider 'dlss' implies 'render.latencyy', which is neither a setting nor a "
          "driver (did you mean 'render.latency'?)",
          "test.zqset:1:1: warning ZQ406: provider 'dlss' implies 'frame_pacing', which is neither a setting nor a "
          "driver (write implies <setting id or driver> <value> \"Reason.\")"}},
        {"provider dlss \"DLSS\" {\n  kind upscaler\n  conflicts fsr3 fsr xe_ss_plugin\n}\n"
         "provider fsr \"FSR\" { kind upscaler }",
         {"test.zqset:1:1: warning ZQ406: provider 'dlss' conflicts with 'fsr3', which is not a provider (did you "
          "mean 'fsr'?)",
          "test.zqset:1:1: warning ZQ406: provider 'dlss' conflicts with 'xe_ss_plugin', which is not a provider "
          "(write conflicts <provider id> \xE2\x80\xA6)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The empty lists matter as much as the messages: they show that a valid default mode and
        // valid targets pass without any finding.
        EXPECT_EQ(DiagnosticLines(CompileText(c.text).diagnostics), c.diagnostics);
    }
}

TEST(ZQCompileProviderCheck, MissingLabelsAreCompletedFromTheIds)
{
    const Compilation compilation =
        CompileText("provider dlss {\n  kind upscaler\n  mode ultra_quality\n  mode dlaa \"DLAA\"\n"
                    "  mode performance\n}");
    // One warning for three missing labels: the provider is reported, while the modes
    // ultra_quality and performance are completed without a message.
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"test.zqset:1:1: warning ZQ417: provider 'dlss' has no label (write provider dlss \"Label\" "
                    "(vendor names as the vendor writes them, e.g. \"NVIDIA DLSS\"))"});
    // Using at() makes a missing provider fail the test with an exception instead of reading past
    // the end of the list.
    const Provider& provider = compilation.model.providers.at(0);
    // The provider shows its id as written; modes are labelled like other records, silently.
    EXPECT_EQ(TextParts(provider.label), (Lines{"TavroSettings", "provider.dlss", "dlss"}));
    ASSERT_EQ(provider.modes.size(), 3u);
    // The key is built from the provider and mode ids and has no '.label' at its end, unlike the
    // keys made for settings and menu items.
    EXPECT_EQ(TextParts(provider.modes[0].label),
              (Lines{"TavroSettings", "provider.dlss.mode.ultra_quality", "Ultra quality"}));
    // This mode has a written label, so its text is kept as it is and just the key is made.
    EXPECT_EQ(TextParts(provider.modes[1].label), (Lines{"TavroSettings", "provider.dlss.mode.dlaa", "DLAA"}));
    EXPECT_EQ(TextParts(provider.modes[2].label),
              (Lines{"TavroSettings", "provider.dlss.mode.performance", "Performance"}));
}

TEST(ZQCompileProviderCheck, CompletedLabelsKeepTheirKeyLinesAndNamespace)
{
    // Neither the provider nor its mode has a label, but both have a key line. The written keys
    // must survive while the texts are still made from the ids, and the namespace line applies to
    // both.
    const Compilation compilation = CompileText("namespace \"Game.Tech\"\n"
                                                "provider dlss {\n  kind upscaler\n  key \"tech.dlss\"\n"
                                                "  mode quality {\n    key \"tech.dlss.quality\"\n  }\n}");
    // The count shows that a key line on the mode does not bring a warning either: two labels are
    // missing, and there is one diagnostic.
    ASSERT_EQ(compilation.diagnostics.size(), 1u);
    const Provider& provider = compilation.model.providers.at(0);
    EXPECT_EQ(TextParts(provider.label), (Lines{"Game.Tech", "tech.dlss", "dlss"}));
    EXPECT_EQ(TextParts(provider.modes.at(0).label), (Lines{"Game.Tech", "tech.dlss.quality", "Quality"}));
}

// Conditions see what the provider statements declared: the fact names of a provider, and the
// providers a hide line took out of the model.
TEST(ZQCompileProviderCheck, ConditionsReadFactsAndHiddenProviders)
{
    struct Case
    {
        std::string condition;
        Lines diagnostics;
    };
    const std::string at = "test.zqset:11:";
    // The provider dlss stays in the model, so its fact names are checked and 'fg_activ' is
    // reported. For the hidden fsr a fact it did not declare is accepted, and comparing with it is
    // no error although it is out of the model. The name xess was not declared anywhere, so it is
    // reported as an unknown option. The bare id upscaler is resolved to video.upscaler, on the
    // toggle's own page.
    const Case cases[] = {
        {"cap.dlss.fg_active and cap.dlss.supported", {}},
        {"cap.dlss.fg_activ",
         {at + "31: warning ZQ410: unknown capability 'cap.dlss.fg_activ' (write cap.dlss, cap.dlss.supported, "
               "cap.dlss.reason or one of its `fact` names)"}},
        {"cap.fsr.anything and supported(fsr, ultra) and active(fsr)", {}},
        {"upscaler == fsr", {}},
        {"upscaler == xess",
         {at + "43: warning ZQ411: 'xess' is not an option of 'video.upscaler' (did you mean 'dlss'?)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.condition);
        const Compilation compilation =
            CompileText("provider dlss \"DLSS\" {\n  kind upscaler\n  fact fg_active cvar r.X\n}\n"
                        "provider fsr \"FSR\" {\n  kind upscaler\n}\nhide fsr\n"
                        "page video \"Video\" {\n  choice upscaler \"Upscaler\" { options from upscalers }\n"
                        "  toggle s \"S\" { visible when " +
                        c.condition + " }\n}");
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
    }
}

TEST(ZQCompileProviderCheck, ConflictsMayNameAHiddenProviderButNotAnUndeclaredOne)
{
    // One conflicts line names both kinds: fsr is declared and then hidden, intel_xess is not
    // declared. Reporting just the second shows that the check looks at what was declared, not at
    // what is left in the model, so hiding a provider does not bring warnings to others that name
    // it.
    const Compilation compilation =
        CompileText("provider dlss \"DLSS\" {\n  kind upscaler\n  conflicts fsr intel_xess\n}\n"
                    "provider fsr \"FSR\" {\n  kind upscaler\n}\nhide fsr\n");
    EXPECT_EQ(DiagnosticLines(compilation.diagnostics),
              Lines{"test.zqset:1:1: warning ZQ406: provider 'dlss' conflicts with 'intel_xess', which is not a "
                    "provider (write conflicts <provider id> \xE2\x80\xA6)"});
}

} // namespace
} // namespace zq
