// The shipped recipes: the plugin's catalog and engine providers, with and without the demo's
// recipes, compile cleanly in the runtime's order; their pages, bindings, ids, menus, conditions
// and options are the ones the runtime and the menus read; and every text the plugin's code asks
// the runtime for is in their strings.
#include "ShippedContentSupport.h"
#include "ShippedTextCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>

namespace zq::shipped
{
namespace
{

// The project folder is fixed at compile time by the macro, so the result does not depend on the
// directory the tests are started from.
fs::path DemoRecipeDir()
{
    return fs::path(TAVRO_PROJECT_DIR) / "Config" / "TavroSettings";
}

// The folders in the order the runtime compiles them: catalog, engine providers, themes, then
// the project's own recipe folder.
Compilation CompileShipped(bool withDemo)
{
    // A later folder can build on what an earlier one declares, so keep this list in step with the
    // runtime when its order changes.
    std::vector<fs::path> folders = {ResourcesDir() / "catalog", ResourcesDir() / "providers" / "unreal", ThemesDir()};
    if (withDemo)
    {
        folders.push_back(DemoRecipeDir());
    }
    SourceSet sources;
    for (const fs::path& folder : folders)
    {
        for (const fs::path& file : FilesOf(folder, ".zqset"))
        {
            // The path goes in with "/" on every platform, so that a finding names its file in the
            // same way everywhere.
            sources.sources.push_back(RecipeSource{file.generic_string(), ReadText(file)});
        }
    }
    Compilation compilation;
    // Nothing is judged here: findings stay in the compilation's diagnostics, and the first test
    // below is the one that demands there are none.
    sources.Compile(compilation, ShippedOptions());
    return compilation;
}

// The plugin's recipes without the demo's, compiled on first use and shared by the tests below. It
// is const and lives until the program ends, so pointers and references into its model stay valid;
// a test that needs another set of recipes must call CompileShipped itself.
const Compilation& Shipped()
{
    static const Compilation compilation = CompileShipped(false);
    return compilation;
}

// Joins the conditions with "; " in their order, so a whole list can be compared with one string
// in a table. No conditions give an empty string, which the tables use for an entry that is not
// restricted.
std::string Conditions(const std::vector<ConditionalText>& lines)
{
    std::string joined;
    for (const ConditionalText& line : lines)
    {
        joined += (joined.empty() ? "" : "; ") + line.when.text;
    }
    return joined;
}

// Joins the option ids with a space, as in "low medium high". Comparing the result checks the
// number and order of the options along with their names.
std::string OptionIds(const Setting& setting)
{
    std::string joined;
    for (const Option& option : setting.options)
    {
        joined += (joined.empty() ? "" : " ") + option.id.str();
    }
    return joined;
}

} // namespace

// Compiles afresh for each variant, since Shipped() holds only the one without the demo.
TEST(ShippedRecipes, TheShippedSetCompilesWithoutAFindingAloneAndWithTheDemosRecipes)
{
    for (const bool withDemo : {false, true})
    {
        SCOPED_TRACE(withDemo ? "with the demo's recipes" : "the plugin's recipes alone");
        const Compilation compilation = CompileShipped(withDemo);
        // Comparing the text with an empty string, and not just counting, makes a failure print
        // the findings themselves.
        EXPECT_EQ(compilation.diagnostics.ToText(), "");
        // Both variants must give the same numbers, so the demo's recipes may add neither a page
        // nor a theme. A new page or theme in the plugin has to be counted here.
        EXPECT_EQ(compilation.model.pages.size(), 5u);
        EXPECT_EQ(compilation.themes.size(), 21u);
    }
}

// The table's order is the order the pages must have in the model, since both are walked with the
// same index.
TEST(ShippedRecipes, PagesComeInOrderWithTheirIconsAndTheControlsPageHoldsBothBindingsRows)
{
    struct Row
    {
        const char* id;
        const char* label;
        std::string bindings; // "<id> <device> <slots>" per row
    };
    const Row expected[] = {
        {"graphics", "Graphics", ""},
        {"display", "Display", ""},
        {"audio", "Audio", ""},
        {"controls", "Controls", "controls.keyboard kbm 2; controls.gamepad gamepad 1"},
        {"accessibility", "Accessibility", ""},
    };
    const Model& model = Shipped().model;
    // Must be an ASSERT: the loop uses the model's index on the expected rows and would read past
    // their end if there were an additional page.
    ASSERT_EQ(model.pages.size(), std::size(expected));
    for (std::size_t i = 0; i < model.pages.size(); ++i)
    {
        const Page& page = model.pages[i];
        SCOPED_TRACE(page.id);
        EXPECT_EQ(page.id, expected[i].id);
        EXPECT_EQ(page.label.source.str(), expected[i].label);
        EXPECT_EQ(page.label.ns.str(), "TavroSettings");
        // There is no column for the icon because each page's icon carries the page's own id.
        // These names are also in the glyph test's list of icons that must exist.
        EXPECT_EQ(page.icon, expected[i].id);
        std::string bindings;
        for (const BindingsEntry& entry : page.bindings)
        {
            // Builds one string per page in the form of the table, for example "controls.keyboard
            // kbm 2; controls.gamepad gamepad 1". A page without bindings rows gives an empty one.
            bindings += (bindings.empty() ? "" : "; ") + entry.id + " " + entry.device + " " + std::to_string(entry.slots);
        }
        EXPECT_EQ(bindings, expected[i].bindings);
    }
}

TEST(ShippedRecipes, OneSettingPerDriverButTheGenericOnesAndOnePerGroupFieldAndChannel)
{
    // Counts settings by the name of the driver they are bound to.
    std::map<std::string, int> bound;
    for (const Setting& setting : Shipped().model.settings)
    {
        // The generic console-variable and reflection bindings are the game's own business.
        EXPECT_LE(setting.bind.kind, 1) << setting.id.str();
        // Kind 1 is a binding to a driver with a name. Kind 0 is a setting that lives in the
        // store, so it has no driver to count.
        if (setting.bind.kind == 1)
        {
            ++bound[setting.bind.name];
        }
    }
    // One setting per scalability group, post-processing field and audio channel, one per stick,
    // and one for every other driver.
    const std::map<std::string, int> perParameter = {
        {"render.scalability", 11}, {"post.scale", 7}, {"audio.channel", 4}, {"input.gamepad_deadzone", 2}};
    // Goes through the drivers and not the settings, so that a driver nobody bound is noticed too.
    for (const BuiltinDriverInfo& driver : BuiltinDrivers())
    {
        const auto listed = perParameter.find(driver.name);
        // A driver without a setting gets an entry of 0 from operator[] and fails against the
        // expected 1. This insertion also matters for the size check below.
        EXPECT_EQ(bound[driver.name], listed == perParameter.end() ? 1 : listed->second) << driver.name;
    }
    // By now every built-in driver has an entry, if only of 0. A larger map therefore means that a
    // setting is bound to a name no built-in driver has.
    EXPECT_EQ(bound.size(), BuiltinDrivers().size());
}

// These ids are a contract with code that looks settings up by name: renaming one in a recipe
// compiles without a finding, but breaks the reader.
TEST(ShippedRecipes, SettingsTheRuntimeAndTheMenusReadByIdHaveTheirKindsOptionsAndConditions)
{
    struct Row
    {
        const char* id;
        SettingKind kind;
        const char* options;
        const char* fallback;
        const char* bind; // "store" or the driver's name
        ApplyMode apply;
        const char* visible;
        const char* preview;
    };
    // Empty options mean that the recipe lists none. That is natural for toggles and sliders; for
    // the monitor, resolution and render.rhi choices it means that the values must come from
    // elsewhere than the recipe.
    const Row rows[] = {
        {"graphics.preset", SettingKind::Choice, "low medium high epic cinematic custom", "custom",
         "render.quality_preset", ApplyMode::Instant, "", ""},
        {"graphics.lighting_method", SettingKind::Choice, "lumen screen_space off", "", "render.lighting_method",
         ApplyMode::Instant, "", ""},
        {"graphics.lumen_hwrt", SettingKind::Toggle, "", "", "render.lumen_hwrt", ApplyMode::Instant, "", ""},
        {"access.subtitle_size", SettingKind::Choice, "small medium large xl", "", "store", ApplyMode::Instant, "",
         "subtitles"},
        {"access.subtitle_background", SettingKind::Choice, "off light medium dark", "", "store",
         ApplyMode::Instant, "", "subtitles"},
        {"display.monitor", SettingKind::Choice, "", "", "display.monitor", ApplyMode::Confirm, "", ""},
        {"display.window_mode", SettingKind::Choice, "fullscreen borderless windowed", "", "display.window_mode",
         ApplyMode::Confirm, "", ""},
        {"display.resolution", SettingKind::Choice, "", "", "display.resolution", ApplyMode::Confirm, "", ""},
        {"render.rhi", SettingKind::Choice, "", "", "render.rhi", ApplyMode::Restart, "", ""},
        {"audio.music", SettingKind::Slider, "", "", "audio.channel", ApplyMode::Instant, "project.audio.music", ""},
        {"audio.effects", SettingKind::Slider, "", "", "audio.channel", ApplyMode::Instant, "project.audio.effects",
         ""},
        {"audio.voice", SettingKind::Slider, "", "", "audio.channel", ApplyMode::Instant, "project.audio.voice", ""},
        {"audio.ui", SettingKind::Slider, "", "", "audio.channel", ApplyMode::Instant, "project.audio.ui", ""},
    };
    const Model& model = Shipped().model;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.id);
        const Setting* setting = model.FindSetting(row.id);
        // An ASSERT, as the lines below use the pointer. It also ends the test when the preset is
        // missing, so the lookup after the loop can be dereferenced without a test of its own.
        ASSERT_NE(setting, nullptr);
        EXPECT_EQ(setting->kind, row.kind);
        EXPECT_EQ(OptionIds(*setting), row.options);
        EXPECT_EQ(setting->fallback.str(), row.fallback);
        // A setting in the store has no driver name to compare, so it is given the word the table
        // uses.
        EXPECT_EQ(setting->bind.kind == 0 ? std::string("store") : setting->bind.name, row.bind);
        EXPECT_EQ(setting->applyMode, row.apply);
        EXPECT_EQ(Conditions(setting->visible), row.visible);
        EXPECT_EQ(setting->preview.str(), row.preview);
    }

    // Every level the first launch may choose is an option of the preset, and each sets all
    // eleven scalability groups.
    const Setting& preset = *model.FindSetting("graphics.preset");
    for (const Option& option : preset.options)
    {
        SCOPED_TRACE(option.id.str());
        // The 11 matches the number of settings bound to "render.scalability" in the driver test.
        // A level that leaves a group out would keep that group's value from the level before it.
        // "custom", the fallback in the table above, sets nothing.
        EXPECT_EQ(option.sets.size(), option.id == "custom" ? 0u : 11u);
    }
}

TEST(ShippedRecipes, TheMenusHoldTheNineItemsInOrderWithTheirActionsConditionsAndConfirmations)
{
    struct Row
    {
        const char* id;
        std::uint8_t action;
        const char* argument;
        const char* visible;
        bool confirms;
        bool destructive;
    };
    // The numbers are the stored action values, so items that do the same share one: 2 opens the
    // settings from both menus and 6 quits from both. "pause.main_menu" and "pause.leave_game"
    // have opposite conditions, so just one of them is offered at a time.
    const Row expected[] = {
        {"main.continue", 7, "continue", "game.can_continue", false, false},
        {"main.play", 0, "", "", false, false},
        {"main.settings", 2, "", "", false, false},
        {"main.quit", 6, "", "platform.desktop", true, true},
        {"pause.resume", 1, "", "", false, false},
        {"pause.settings", 2, "", "", false, false},
        {"pause.main_menu", 5, "", "net.standalone", true, true},
        {"pause.leave_game", 5, "", "not net.standalone", true, true},
        {"pause.quit", 6, "", "platform.desktop", true, true},
    };
    // Both menus go into one list, main before pause, so that one index runs over the table: 4
    // items of the first, then 5 of the second. The pointers lead into the shared compilation and
    // stay valid.
    std::vector<const MenuItem*> items;
    for (const char* menuId : {"main", "pause"})
    {
        const auto menu = std::find_if(Shipped().model.menus.begin(), Shipped().model.menus.end(),
                                       [&](const Menu& candidate) { return candidate.id == menuId; });
        // Asserted before use, because the end iterator must not be dereferenced.
        ASSERT_NE(menu, Shipped().model.menus.end()) << menuId;
        for (const MenuItem& item : menu->items)
        {
            items.push_back(&item);
        }
    }
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const MenuItem& item = *items[i];
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(item.id, expected[i].id);
        EXPECT_EQ(item.action, expected[i].action);
        EXPECT_EQ(item.actionArg, expected[i].argument);
        EXPECT_EQ(Conditions(item.visible), expected[i].visible);
        // An item asks for confirmation exactly when its confirm text is not empty, so that text
        // doubles as the flag.
        EXPECT_EQ(!item.confirm.source.empty(), expected[i].confirms);
        EXPECT_EQ(item.destructive, expected[i].destructive);
        EXPECT_FALSE(item.label.source.empty());
    }
}

TEST(ShippedRecipes, TheEngineProvidersAreTsrTaaFxaaAndDlssReachingOnlyTheDlssLibrary)
{
    struct Row
    {
        const char* id;
        const char* kind;
        bool temporal;
        const char* plugins;
        const char* modes;
    };
    const Row expected[] = {
        {"dlss", "upscaler", false, "DLSS", "dlaa quality balanced performance ultra_performance"},
        {"tsr", "upscaler", true, "", "native quality balanced performance ultra_performance"},
        {"taa", "aa", false, "", ""},
        {"fxaa", "aa", false, "", ""},
    };
    const Model& model = Shipped().model;
    // The rows are looked up by id, so the order of the providers is not tested. This count is
    // what rules out a provider the table does not name.
    ASSERT_EQ(model.providers.size(), std::size(expected));
    for (const Row& row : expected)
    {
        SCOPED_TRACE(row.id);
        const Provider* provider = model.FindProvider(row.id);
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(provider->kind, row.kind);
        EXPECT_EQ(provider->temporal, row.temporal);
        // Joined without a separator, as no row expects more than one plugin; a second name would
        // run into the first and fail the comparison.
        std::string plugins;
        for (const std::string& plugin : provider->detectPlugins)
        {
            plugins += plugin;
        }
        EXPECT_EQ(plugins, row.plugins);
        std::string modes;
        for (const ProviderMode& mode : provider->modes)
        {
            modes += (modes.empty() ? "" : " ") + mode.id;
        }
        EXPECT_EQ(modes, row.modes);
    }

    // Each support result the plugin's query can give has its reason, and every call of the DLSS
    // provider goes to the plugin's Blueprint library.
    const Provider& dlss = *model.FindProvider("dlss");
    std::string reasons;
    for (const StringPair& entry : dlss.reason.reasonEntries)
    {
        reasons += (reasons.empty() ? "" : " ") + entry.first.str();
    }
    EXPECT_EQ(reasons, "NotSupported NotSupportedIncompatibleHardware NotSupportedDriverOutOfDate "
                       "NotSupportedOperatingSystemOutOfDate NotSupportedIncompatibleAPICaptureToolActive");
    // Gathers the calls from every place the provider can make one: support and its reason,
    // switching off, and for each mode its own support query and the steps on entering. They are
    // pointers into the model, so nothing is copied.
    std::vector<const ActionStep*> calls = {&dlss.supported.call, &dlss.reason.call};
    for (const ActionStep& step : dlss.onDisable)
    {
        calls.push_back(&step);
    }
    for (const ProviderMode& mode : dlss.modes)
    {
        calls.push_back(&mode.supported.call);
        for (const ActionStep& step : mode.onEnter)
        {
            calls.push_back(&step);
        }
    }
    for (const ActionStep* call : calls)
    {
        // A call with an empty class path fails too, so every mode must state a support query of
        // its own. The function's name in the message tells which call is wrong.
        EXPECT_EQ(call->classPath, "/Script/DLSSBlueprint.DLSSLibrary") << call->function;
    }
}

// Ties the code to the recipes: each key and English default found in the plugin's source must
// have the same text among the strings, or changing one side alone would go unnoticed.
TEST(ShippedRecipes, EveryTextTheCodeAsksTheRuntimeForIsInTheStringsWithItsEnglishDefault)
{
    const fs::path sourceDir = PluginDir() / "Source" / "TavroSettings";
    const ShippedTextCalls calls = FindTextCalls(sourceDir);
    // A call the scan cannot read would escape the check below, so there must be none. Comparing
    // with an empty list prints the offending calls.
    EXPECT_EQ(calls.unreadable, std::vector<std::string>{});
    // The scan finds the forms the code uses today: direct calls, wrappers and tables.
    ASSERT_GT(calls.texts.size(), 40u);
    // Each call is found once: the keep-display texts are asked for by the menu and the UI glue.
    const std::pair<const char*, std::ptrdiff_t> counts[] = {
        {"keep_display_question", 2}, {"keep_display", 2}, {"window_borderless", 1}, {"fps_counter_frame_time", 1}};
    for (const auto& [key, count] : counts)
    {
        // An exact count shows both kinds of error in the scan: a form it misses gives too few,
        // and a call read twice, once directly and once through its wrapper, gives too many.
        EXPECT_EQ(std::count_if(calls.texts.begin(), calls.texts.end(), [&](const CodeText& text) { return text.key == key; }), count)
            << key;
    }

    const Model& model = Shipped().model;
    for (const CodeText& text : calls.texts)
    {
        const Text* string = model.FindString(text.key);
        if (!string)
        {
            // Recorded as a failure and skipped, not asserted, so that one run lists every missing
            // key.
            ADD_FAILURE() << "the key '" << text.key << "' of " << text.file << " is missing from the strings";
            continue;
        }
        EXPECT_EQ(string->source.str(), text.english) << "the key '" << text.key << "' of " << text.file;
        EXPECT_EQ(string->ns.str(), "TavroSettings") << text.key;
    }
}

// Feeds the scan small sources with known contents, so a fault in the scan shows here and not as a
// misleading pass of the test above.
TEST(ShippedRecipes, TheTextScanReadsDirectCallsWrappersTablesAndConstantsAndReportsWhatItCannotRead)
{
    // A folder of its own, so that two builds' test runs side by side do not meet.
    const fs::path dir = fs::temp_directory_path() / ("tavro-shipped-text-scan-" + std::to_string(std::random_device()()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Sub");
    // Binary mode keeps each "\n" as one byte on every platform. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before the scan opens it.
    const auto write = [&](const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; };
    // The wrapper's own GetText(Key, Default) and the call without arguments must be neither found
    // nor reported. The first text spans two lines and has escaped quotes, and the last has an
    // escape for a character outside ASCII.
    write(dir / "Direct.cpp",
          "FText FZQThing::GetText(const FString& Key, const FString& Default) const { return Runtime->GetText(Key, Default); }\n"
          "void A() { Label = Runtime.GetText(TEXT(\"apply\"),\n    TEXT(\"Apply \\\"now\\\"\")); Old = Block->GetText(); }\n"
          "void B() { X = ZQDisplay::GetText(Context.Runtime, TEXT(\"size\"), TEXT(\"{0} \\u00D7 {1}\")); }\n");
    // Placed in a subfolder so that the scan has to descend. In the table only columns 1 and 2 are
    // used, so "a" and "b" must not be taken for keys. The key joined from "reason_" and a
    // variable cannot be known from the source and is the one to be reported.
    write(dir / "Sub" / "Wrapped.cpp",
          "void C() { const auto Add = [this](const TCHAR* Id, const TCHAR* Key, const TCHAR* Default) { Buttons.Add(GetText(Key, Default)); };\n"
          "  Add(TEXT(\"ok\"), TEXT(\"ok_button\"), TEXT(\"OK\")); }\n"
          "void D() { const TCHAR* const Rows[][3] = {{TEXT(\"a\"), TEXT(\"mode_a\"), TEXT(\"Mode A\")}, {TEXT(\"b\"), TEXT(\"mode_b\"), TEXT(\"Mode B\")}};\n"
          "  for (const auto& Row : Rows) { Option.Label = ZQDisplay::GetText(Context.Runtime, Row[1], Row[2]); } }\n"
          "void E() { Label = Runtime->GetText(FString(TEXT(\"reason_\")) + Word, TEXT(\"Reason\")); }\n"
          "void F() { static const FString TitleKey(TEXT(\"title\"));\n  static const FString TitleDefault( TEXT(\"Settings\") );\n"
          "  Shown = GetText(TitleKey, TitleDefault); }\n");
    const ShippedTextCalls calls = FindTextCalls(dir);
    std::vector<std::string> found;
    for (const CodeText& text : calls.texts)
    {
        // Only the file's name is used, because the folder's name is random and differs from run
        // to run.
        found.push_back(text.key + "=" + text.english + " (" + fs::path(text.file).filename().string() + ")");
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"apply=Apply \"now\" (Direct.cpp)", "mode_a=Mode A (Wrapped.cpp)",
                                               "mode_b=Mode B (Wrapped.cpp)", "ok_button=OK (Wrapped.cpp)",
                                               "size={0} \xC3\x97 {1} (Direct.cpp)", "title=Settings (Wrapped.cpp)"}));
    ASSERT_EQ(calls.unreadable.size(), 1u);
    // The joined key stands on the fifth line of its file, so the report has to give the file and
    // the right line, which is what a maintainer needs to find the call.
    EXPECT_NE(calls.unreadable[0].find("Wrapped.cpp:5"), std::string::npos) << calls.unreadable[0];
    fs::remove_all(dir);
}

} // namespace zq::shipped
