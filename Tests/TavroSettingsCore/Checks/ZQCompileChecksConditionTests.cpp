// What a condition may read once the whole model is known: settings, facts, capabilities,
// compared words and the calls supported(), active() and changed().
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

// page video with a toggle vsync, a choice quality (low, high), a choice upscaler from the
// upscalers source and a toggle s whose visible line holds the condition (line 3, from column 20).
std::string WithCondition(const std::string& condition, const std::string& providers)
{
    return "page video \"Video\" {\n  toggle s \"S\" {\n    visible when " + condition +
           "\n  }\n  toggle vsync \"VSync\"\n  choice quality \"Quality\" {\n    options {\n      low \"Low\"\n"
           "      high \"High\"\n    }\n  }\n  choice upscaler \"Upscaler\" {\n    options from upscalers\n  }\n}\n" +
           providers;
}

// fg is a provider but not an upscaler, which lets a case tell "known provider" from "option of
// the upscaler choice". The mode quality shares its word with the setting video.quality, and the
// two must not be mixed up.
const std::string kProviders = "provider dlss \"DLSS\" {\n  kind upscaler\n  mode quality \"Quality\" {\n  }\n}\n"
                               "provider fg \"FG\" {\n  kind framegen\n}\n";

// Covers how a dotted path is sorted by its first part, and what is suggested when some part of it
// is unknown.
TEST(ZQCompileChecksConditions, PathsFactsAndCapabilities)
{
    // The faulty path stands alone in each failing case, so the position is the start of the
    // condition.
    const std::string at = "test.zqset:3:18: warning ZQ410: ";
    struct Case
    {
        std::string condition;
        // Whether kProviders is appended. Without providers the recipe gives nothing to compare
        // cap. names with.
        bool providers;
        Lines diagnostics;
    };
    // The hint covers the part that failed. For plaform.windows the namespace is wrong and the
    // whole path is suggested; for platform.windoes the suggestion is just windows. cap.dls passes
    // when no provider is declared, but is matched to dlss once one is. Names under game. and
    // project. are open and pass as they are.
    const Case cases[] = {
        {"vsync and video.quality == low", false, {}},
        {"vsnyc", false, {at + "unknown path 'vsnyc': it reads as false (did you mean 'vsync'?)"}},
        {"plaform.windows", false,
         {at + "unknown path 'plaform.windows': it reads as false (did you mean 'platform.windows'?)"}},
        {"platform.windoes", false,
         {at + "unknown platform 'platform.windoes': it reads as false (did you mean 'windows'?)"}},
        {"platform.zzzzzzzz", false,
         {at + "unknown platform 'platform.zzzzzzzz': it reads as false (the platforms are: desktop, console, "
               "handheld, mobile, windows, linux, mac, xbox, switch, playstation, steamdeck)"}},
        {"platform", false, {at + "'platform' names no fact (write platform.<name>, e.g. platform.desktop)"}},
        {"menu.zzzzzzzz", false,
         {at + "unknown menu fact 'menu.zzzzzzzz': it reads as false (write menu.ingame, menu.mainmenu, menu.compact "
               "or menu.detail_on_demand)"}},
        {"player.zzzzzzzz", false,
         {at + "unknown player fact 'player.zzzzzzzz': it reads as false (write player.index or player.primary)"}},
        {"game.anything and project.anything and input.mouse and net.host", false, {}},
        {"cap.hdr and cap.hdr.anything and cap.dls", false, {}},
        {"cap.dlss and cap.dlss.supported and cap.dlss.reason", true, {}},
        {"cap.dlss.ultra", true,
         {at + "unknown capability 'cap.dlss.ultra' (write cap.dlss, cap.dlss.supported, cap.dlss.reason or one of "
               "its `fact` names)"}},
        {"cap.dls", true, {at + "unknown capability 'cap.dls': it reads as false (did you mean 'dlss'?)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.condition);
        const Compilation compilation = CompileText(WithCondition(c.condition, c.providers ? kProviders : ""));
        // The cases that expect an empty list guard against false warnings, which matter as much
        // here as missed ones.
        EXPECT_EQ(LinesWithCodes(compilation, {"ZQ410", "ZQ411"}), c.diagnostics);
    }
}

// Values checked against a choice: a long list is indexed, and gives the hints a short one does.
TEST(ZQCompileChecksConditions, WordsThatAreNotOptionsOfShortAndLongChoices)
{
    struct Case
    {
        // How many options choice c gets, named opt00, opt01 and so on.
        int options;
        // Used as a compared word, a default and a map entry, so one case covers three checks.
        std::string word;
        // The same text is expected in all three messages.
        std::string hint;
    };
    // A long option list is cut after twelve names; the five names of the short choice are shown
    // in full.
    const std::string firstTwelve = "opt00, opt01, opt02, opt03, opt04, opt05, opt06, opt07, opt08, opt09, opt10, opt11";
    // opt0x is one letter away from opt00 and from its neighbours, and the first of them is
    // suggested. opt3x has its nearest names at opt30 to opt39, far down the list, so the index
    // must reach them. OPT39 differs in case alone: it is still not accepted as opt39, but it does
    // get the hint.
    const Case cases[] = {
        {5, "opt0x", "did you mean 'opt00'?"},
        {40, "opt0x", "did you mean 'opt00'?"},
        {40, "opt3x", "did you mean 'opt30'?"},
        {40, "OPT39", "did you mean 'opt39'?"},
        {5, "zzzzzzz", "its options are: opt00, opt01, opt02, opt03, opt04"},
        {40, "zzzzzzz", "its options are: " + firstTwelve + ", \xE2\x80\xA6"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.options) + " " + c.word);
        // The default and the map are written before the options, and the condition before the
        // choice itself. All three can be judged only after the options are collected.
        std::string text = "page p \"P\" {\n  toggle t \"T\" {\n    visible when c == " + c.word +
                           "\n  }\n  choice c \"C\" {\n    default " + c.word + "\n    bind cvar r.X map {\n      " +
                           c.word + " 1\n    }\n    options {\n";
        for (int n = 0; n < c.options; ++n)
        {
            // The padding gives every name two digits: n = 7 becomes opt07 and n = 39 becomes
            // opt39.
            text += "      opt" + std::string(n < 10 ? "0" : "") + std::to_string(n) + " \"O\"\n";
        }
        const Compilation compilation = CompileText(text + "    }\n  }\n}\n");
        const std::string quoted = "'" + c.word + "'";
        EXPECT_EQ(LinesWithCodes(compilation, {"ZQ411", "ZQ414"}),
                  (Lines{"test.zqset:6:13: error ZQ414: " + quoted + " is not an option of 'p.c' (" + c.hint + ")",
                         "test.zqset:3:23: warning ZQ411: " + quoted + " is not an option of 'p.c' (" + c.hint + ")",
                         "test.zqset:7:5: error ZQ414: map entry " + quoted + " is not an option of 'p.c' (" + c.hint + ")"}));
    }
}

// A compared word is judged by what stands left of ==, and a call by the kind of id it takes.
TEST(ZQCompileChecksConditions, ComparedWordsAndCalls)
{
    // The column is left to the cases: a comparison is reported at the compared word, a call at
    // its start. For "quality == medium" that is 18 + 11 = 29.
    const std::string at = "test.zqset:3:";
    struct Case
    {
        std::string condition;
        bool providers;
        Lines diagnostics;
    };
    // Comparing a toggle with a word gives no ZQ411. project.gi_method has a known set of values
    // although project names are otherwise open. With no provider declared, upscaler == anything
    // and supported(xyz) stay silent; with providers, a wrong provider or mode is named. changed()
    // gives its general hint even for a near miss such as qualty.
    const Case cases[] = {
        {"quality == medium", false,
         {at + "29: warning ZQ411: 'medium' is not an option of 'video.quality' (its options are: low, high)"}},
        {"vsync == medium", false, {}},
        {"project.gi_method == plugin", false, {}},
        {"project.gi_method == lumenn", false,
         {at + "39: warning ZQ411: 'lumenn' is not a value of 'project.gi_method' (did you mean 'lumen'?)"}},
        {"upscaler == fg", true,
         {at + "30: warning ZQ411: 'fg' is not an option of 'video.upscaler' (its options are: dlss)"}},
        {"upscaler == anything", false, {}},
        {"changed(quality)", false, {}},
        {"changed(qualty)", false,
         {at + "18: warning ZQ410: changed() names 'qualty', which is not a setting (write changed(<setting id>))"}},
        {"supported(xyz)", false, {}},
        {"supported(dlss) and active(dlss) and supported(dlss, quality)", true, {}},
        {"active(dlsx)", true, {at + "18: warning ZQ410: active() names 'dlsx', which is not a provider (did you mean "
                                     "'dlss'?)"}},
        {"supported(dlss, ultra)", true,
         {at + "18: warning ZQ410: 'ultra' is not a mode of provider 'dlss' (its modes are: quality)"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.condition);
        const Compilation compilation = CompileText(WithCondition(c.condition, c.providers ? kProviders : ""));
        EXPECT_EQ(LinesWithCodes(compilation, {"ZQ410", "ZQ411"}), c.diagnostics);
    }
}

} // namespace
} // namespace zq
