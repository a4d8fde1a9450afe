// Tests of settings exports and imports.
#include "ZQInputBindings.h"
#include "ZQSettingsDocument.h"
#include "ZQSettingsExport.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace zq::test
{
namespace
{

// Machine: video.mode (choice), video.gamma (slider). User: audio.volume (slider), audio.mute
// (toggle), audio.device (choice from a source), audio.test (button). audio.vol was renamed to
// audio.volume; Escape is reserved.
Model ExportModel()
{
    // Both video settings are moved to machine scope by hand. The audio settings keep the scope
    // their helpers give them, and the first test finds them under "user" in the written text.
    Setting mode = Choice("video.mode", {"window", "full"}, S("window"));
    mode.scope = SettingScope::Machine;
    // The upper end of 3 matters to the coercion case: an imported gamma of 9 is accepted and
    // becomes 3 instead of being refused.
    Setting gamma = Slider("video.gamma", 1, 3, 0.1, N(2.2));
    gamma.scope = SettingScope::Machine;
    // With no fixed options, a device name has no list to be checked against here. The cases
    // accept names of up to 256 bytes, turn the number 7 into '7', and refuse the empty string and
    // 257 bytes.
    Setting device = Choice("audio.device", {});
    device.optionSource = "audio.devices";
    Model model = MakeModel({mode, gamma, Slider("audio.volume", 0, 1, 0, N(1)), Toggle("audio.mute", B(false)), device,
                             MakeSetting(SettingKind::Button, "audio.test")});
    model.renames = {{"audio.vol", "audio.volume", {}}};
    // Reserved names match without regard to case, since the row that binds "escape" is expected
    // to be refused.
    model.input.reservedKeys = {"Escape"};
    // An imported document with schema 9 counts as newer than this 4 and draws a warning, yet its
    // fitting values are still applied.
    model.schemaVersion = 4;
    return model;
}

// The outcome of one import, flattened to text so that a test can compare a whole result with a
// literal. Refused entries leave ok true and show only in counts and diagnostics; ok turns false
// when the document as a whole is turned away.
struct Imported
{
    bool ok = false;
    // One id=value line per setting, sorted by id because the source map is ordered.
    std::string values;
    // One line per action with each key in brackets, so an empty key slot stays visible as [].
    std::string bindings;
    std::string counts; // applied refused unknown, then "bindings" when a bindings object was found
    std::string diagnostics;
};

// Runs one import and renders all its outputs. Both maps start with a stale entry, so an expected
// text without "stale" also proves that the import replaces the old content and does not merge
// into it. The refused documents in ImportCases expect empty maps too.
Imported Import(const Model& model, const std::string& text)
{
    std::map<std::string, Value> values{{"stale", N(1)}};
    std::map<std::string, std::vector<std::string>> bindings{{"stale", {"A"}}};
    ImportResult result;
    Imported imported;
    imported.ok = ImportSettings(text, model, values, bindings, result);
    for (const auto& [id, value] : values)
    {
        imported.values += id + "=" + Show(value) + "\n";
    }
    for (const auto& [action, keys] : bindings)
    {
        imported.bindings += action + ":";
        for (const std::string& key : keys)
        {
            imported.bindings += " [" + key + "]";
        }
        imported.bindings += "\n";
    }
    // Applied and refused add up values and binding rows together: "6 0 0 bindings" in the round
    // trip stands for four values plus two rows.
    imported.counts = std::to_string(result.Applied) + " " + std::to_string(result.Refused) + " " +
                      std::to_string(result.Unknown) + (result.HasBindings ? " bindings" : "");
    imported.diagnostics = result.Diagnostics.ToText();
    return imported;
}

// Wraps raw JSON members in an object that already carries the accepted format.
// Export("\"schema\": 9") gives {"format": "tavro-settings/1", "schema": 9}. The members are
// pasted in unchecked, which lets tests pass wrong types and even an unfinished string.
std::string Export(const std::string& members)
{
    return "{\"format\": \"tavro-settings/1\"" + (members.empty() ? "" : ", " + members) + "}";
}

// Compares the whole text, so key order, indentation and the final newline are all part of the
// contract. Settings left alone appear with their current value, while the button audio.test has
// none and does not appear.
TEST(SettingsExportTest, WritesCurrentValuesOfBothScopes)
{
    const Model model = ExportModel();
    Store store(model);
    EXPECT_EQ(store.ChangeValue("video.mode", S("full"), nullptr), ChangeApplied);
    EXPECT_EQ(store.ChangeValue("audio.device", S("Speakers (USB)"), nullptr), ChangeApplied);
    BindingOverrides overrides;
    // The empty second key must survive as "" in the array: dropping it would lose the position of
    // the slots after it.
    overrides["jump"] = {"SpaceBar", ""};
    EXPECT_EQ(WriteSettingsExport(store, &overrides, 4, "unreal 5.4.1"),
              "{\n"
              "  \"complete\": true,\n"
              "  \"engine\": \"unreal 5.4.1\",\n"
              "  \"format\": \"tavro-settings/1\",\n"
              "  \"machine\": {\n"
              "    \"values\": {\n"
              "      \"video.gamma\": 2.2,\n"
              "      \"video.mode\": \"full\"\n"
              "    }\n"
              "  },\n"
              "  \"schema\": 4,\n"
              "  \"user\": {\n"
              "    \"bindings\": {\n"
              "      \"jump\": [\n"
              "        \"SpaceBar\",\n"
              "        \"\"\n"
              "      ]\n"
              "    },\n"
              "    \"values\": {\n"
              "      \"audio.device\": \"Speakers (USB)\",\n"
              "      \"audio.mute\": false,\n"
              "      \"audio.volume\": 1\n"
              "    }\n"
              "  }\n"
              "}\n");
    // Without overrides the bindings object is still written, only empty, whereas an empty engine
    // text removes the engine member altogether.
    const std::string bare = WriteSettingsExport(store, nullptr, 1, "");
    EXPECT_EQ(bare.find("engine"), std::string::npos);
    EXPECT_NE(bare.find("\"bindings\": {}"), std::string::npos);
}

// Feeds the writer's output to the importer under the same model, then lets an independent JSON
// parser confirm that the text is standard JSON.
TEST(SettingsExportTest, AnExportImportsBackWhole)
{
    const Model model = ExportModel();
    Store store(model);
    store.ChangeValue("video.gamma", N(1.5), nullptr);
    store.ChangeValue("audio.mute", B(true), nullptr);
    BindingOverrides overrides;
    overrides["jump"] = {"SpaceBar", ""};
    overrides["fire"] = {"LeftMouseButton"};
    const std::string text = WriteSettingsExport(store, &overrides, 4, "unreal 5.4");
    const Imported imported = Import(model, text);
    EXPECT_TRUE(imported.ok);
    // audio.device was never given a value. An empty or null device would have been counted as
    // refused, so the zero in counts below shows that the export left it out.
    EXPECT_EQ(imported.values,
              "audio.mute=true\naudio.volume=1\nvideo.gamma=1.5\nvideo.mode='window'\n");
    EXPECT_EQ(imported.bindings, "fire: [LeftMouseButton]\njump: [SpaceBar] []\n");
    EXPECT_EQ(imported.counts, "6 0 0 bindings");
    EXPECT_EQ(imported.diagnostics, "");

    // The checks above have already run by now, so a machine without python3 skips just the second
    // opinion.
    if (std::system("python3 -c 'import json' > /dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "python3 is not installed";
    }
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    const std::string path = ::testing::TempDir() + "zq_settings_export_" + std::to_string(::getpid()) + ".json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // python3 opens the file.
    std::ofstream(path, std::ios::binary) << text;
    // The script sits in double quotes for the shell and therefore uses single quotes for its own
    // strings. "is True" is stricter than ==, because in Python 1 == True would also hold.
    const std::string check =
        "python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
        "assert d['complete'] is True and d['machine']['values']['video.gamma']==1.5 and "
        "d['user']['bindings']['jump']==['SpaceBar',''] and d['user']['values']['audio.mute'] is True\" '" +
        path + "'";
    // A failed assert or a parse error ends python3 with a nonzero status, which is what this line
    // detects.
    EXPECT_EQ(std::system(check.c_str()), 0);
    std::remove(path.c_str());
}

// Each row is one document with its complete expected result, including the exact diagnostics and
// their order. Entries are reported sorted by key and not in document order, which is why
// audio.device leads the refusals although it is written later.
TEST(SettingsExportTest, ImportCases)
{
    struct Case
    {
        const char* name;
        std::string text;
        // True even when each single entry was refused; the false rows are those with bad JSON,
        // too deep nesting or a wrong format.
        bool ok;
        std::string values;
        std::string bindings;
        std::string counts;
        std::string diagnostics;
    };
    // The two-byte é fills bytes 64 and 65, so a cut after byte 64 would leave half a character.
    // The expected message keeps the 63 x and drops the é whole.
    const std::string utf8Long = std::string(63, 'x') + "\xC3\xA9" + std::string(10, 'y');
    // As soon as user is an object, values at the top level are ignored. When both scopes set
    // audio.volume, each assignment counts: 0.25, then 0.75, plus the row for b make 3 applied,
    // while the machine bindings are not read. In the nesting case the outer object is level 1 and
    // the brackets start at column 37, so the sixteenth bracket, at column 52, opens level 17.
    const Case cases[] = {
        {"a saved-values document", Export("\"scope\": \"user\", \"values\": {\"audio.mute\": true}, "
                                           "\"bindings\": {\"jump\": [\"SpaceBar\"]}"),
         true, "audio.mute=true\n", "jump: [SpaceBar]\n", "2 0 0 bindings", ""},
        {"the export form when only user is an object",
         Export("\"machine\": \"x\", \"user\": {\"values\": {\"audio.mute\": true}}, \"values\": {\"audio.volume\": 0}"),
         true, "audio.mute=true\n", "", "1 0 0", ""},
        {"the user object wins over the machine object",
         Export("\"machine\": {\"values\": {\"audio.volume\": 0.25}, \"bindings\": {\"a\": [\"A\"]}}, "
                "\"user\": {\"values\": {\"audio.volume\": 0.75}, \"bindings\": {\"b\": [\"B\"]}}"),
         true, "audio.volume=0.75\n", "b: [B]\n", "3 0 0 bindings", ""},
        {"a newer schema warns and imports what fits", Export("\"schema\": 9, \"values\": {\"audio.mute\": true}"), true,
         "audio.mute=true\n", "", "1 0 0",
         "<input>: warning ZQ712: settings exported by a newer version: unknown values are ignored\n"},
        {"renamed, removed and button values",
         Export("\"values\": {\"audio.vol\": 0.5, \"gone\": 1, \"audio.test\": true}"), true, "audio.volume=0.5\n", "",
         "1 0 2", ""},
        {"values are coerced", Export("\"values\": {\"video.gamma\": 9, \"audio.mute\": \"on\", \"audio.device\": 7}"),
         true, "audio.device='7'\naudio.mute=true\nvideo.gamma=3\n", "", "3 0 0", ""},
        {"wrong types",
         Export("\"values\": {\"audio.mute\": null, \"audio.volume\": [0], \"audio.device\": \"" + std::string(257, 'd') +
                "\", \"video.mode\": {}}"),
         true, "", "", "0 4 0",
         "<input>: warning ZQ724: \"audio.device\" refused: wrong type\n"
         "<input>: warning ZQ724: \"audio.mute\" refused: wrong type\n"
         "<input>: warning ZQ724: \"audio.volume\" refused: wrong type\n"
         "<input>: warning ZQ724: \"video.mode\" refused: wrong type\n"},
        {"a string of 256 bytes is a value", Export("\"values\": {\"audio.device\": \"" + std::string(256, 'd') + "\"}"),
         true, "audio.device='" + std::string(256, 'd') + "'\n", "", "1 0 0", ""},
        {"values the setting does not take, quoted and cut on a character",
         Export("\"values\": {\"video.mode\": \"" + utf8Long + "\", \"audio.mute\": \"On\", \"audio.volume\": \"a\\nb\", "
                "\"audio.device\": \"\"}"),
         true, "", "", "0 4 0",
         "<input>: warning ZQ724: \"audio.device\" refused: \"\" is not a value of this setting\n"
         "<input>: warning ZQ724: \"audio.mute\" refused: \"On\" is not a value of this setting\n"
         "<input>: warning ZQ724: \"audio.volume\" refused: \"a\\nb\" is not a value of this setting\n"
         "<input>: warning ZQ724: \"video.mode\" refused: \"" + std::string(63, 'x') + "\" is not a value of this setting\n"},
        {"binding rows refused",
         Export("\"bindings\": {\"\": [\"A\"], \"" + std::string(513, 'a') + "\": [\"A\"], \"" + std::string(512, 'b') +
                "\": [\"B\"], \"menu\": [\"escape\"], \"menu2\": [\"\", \"F1\"], \"run\": [\"Left Shift\"], \"walk\": 1}"),
         true, "", std::string(512, 'b') + ": [B]\nmenu2: [] [F1]\n", "2 5 0 bindings",
         "<input>: warning ZQ724: a bindings row with an empty or oversized key was refused\n"
         "<input>: warning ZQ724: a bindings row with an empty or oversized key was refused\n"
         "<input>: warning ZQ724: bindings of \"menu\" refused: a reserved key cannot be bound\n"
         "<input>: warning ZQ724: bindings of \"run\" refused: \"Left Shift\" is not a key name\n"
         "<input>: warning ZQ724: bindings of \"walk\" refused: a row is an array of key names\n"},
        {"an empty values object is no empty export", Export("\"values\": {}"), true, "", "", "0 0 0", ""},
        {"an export without values and bindings", Export("\"values\": 3, \"user\": \"x\""), true, "", "", "0 0 0",
         "<input>: warning ZQ725: the export holds no values and no bindings\n"},
        {"not JSON", "{\"format\": \"tavro-settings/1\",\n  oops}", false, "", "", "0 0 0",
         "<input>:2:3: error ZQ721: import refused: not valid JSON: expected a string key, found 'o'\n"},
        {"deeper than 16 levels", Export("\"x\": " + std::string(16, '[') + std::string(16, ']')), false, "", "", "0 0 0",
         "<input>:1:52: error ZQ721: import refused: not valid JSON: nesting deeper than 16 levels\n"},
        {"not an object", "[\"tavro-settings/1\"]", false, "", "", "0 0 0",
         "<input>: error ZQ722: import refused: not a settings export (\"format\": \"tavro-settings/1\")\n"},
        {"no format", "{\"values\": {\"audio.mute\": true}}", false, "", "", "0 0 0",
         "<input>: error ZQ722: import refused: not a settings export (\"format\": \"tavro-settings/1\")\n"},
        {"another format", "{\"format\": \"tavro-settings/0\"}", false, "", "", "0 0 0",
         "<input>: error ZQ723: import refused: unsupported format \"tavro-settings/0\" (this version reads \"tavro-settings/1\")\n"},
    };
    const Model model = ExportModel();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Imported imported = Import(model, c.text);
        EXPECT_EQ(imported.ok, c.ok);
        EXPECT_EQ(imported.values, c.values);
        EXPECT_EQ(imported.bindings, c.bindings);
        EXPECT_EQ(imported.counts, c.counts);
        EXPECT_EQ(imported.diagnostics, c.diagnostics);
    }
}

// Tests both sides of the limit with documents that differ by one padding space, so size alone can
// explain the refusal.
TEST(SettingsExportTest, SizeLimit)
{
    const Model model = ExportModel();
    // Export closes the object itself, so its final brace falls inside the still open pad string
    // and is simply padding.
    const std::string head = Export("\"values\": {\"audio.mute\": true}, \"pad\": \"");
    // The 2 leaves room for the closing quote and brace: head, spaces and these two characters add
    // up to exactly MaxImportBytes.
    std::string text = head + std::string(MaxImportBytes - head.size() - 2, ' ') + "\"}";
    ASSERT_EQ(text.size(), MaxImportBytes);
    EXPECT_EQ(Import(model, text).counts, "1 0 0");
    // Inserted before the closing quote and brace, so the document stays valid JSON.
    text.insert(text.size() - 2, " ");
    const Imported refused = Import(model, text);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.diagnostics, "<input>: error ZQ720: import refused: larger than 1048576 bytes\n");
}

// Diagnostics stop at fifty refusals and end in one summary line, but the refused count keeps the
// full number.
TEST(SettingsExportTest, RefusalsBeyondFiftyAreCounted)
{
    const Model model = ExportModel();
    std::string values;
    for (int i = 0; i < 60; ++i)
    {
        // Counting from 100 keeps all ids at three digits, so sorted order equals numeric order
        // and x149 is the fiftieth and last one listed.
        values += (i > 0 ? ", \"" : "\"") + std::string("audio.x") + std::to_string(100 + i) + "\": null";
    }
    // Unknown ids count before their type is checked, so refer to real settings through renames.
    Model renamed = model;
    for (int i = 0; i < 60; ++i)
    {
        renamed.renames.push_back({"audio.x" + std::to_string(100 + i), "audio.volume", {}});
    }
    const Imported imported = Import(renamed, Export("\"values\": {" + values + "}"));
    EXPECT_EQ(imported.counts, "0 60 0");
    const std::string& text = imported.diagnostics;
    // Fifty refusals plus the summary line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 51);
    EXPECT_NE(text.find("<input>: warning ZQ724: \"audio.x149\" refused: wrong type\n"), std::string::npos);
    EXPECT_EQ(text.find("audio.x150"), std::string::npos);
    const std::string last = "<input>: warning ZQ724: 10 more entries refused\n";
    // Stops the test before the subtraction below could wrap around on a text that is too short.
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST(SettingsExportTest, AtMost4096EntriesAreExamined)
{
    const Model model = ExportModel();
    std::string values;
    for (int i = 0; i < 4094; ++i)
    {
        // Five-digit numbers keep the ids in order, and "v" sorts before "zz", which puts zz.c
        // last.
        values += "\"v" + std::to_string(10000 + i) + "\": 1, ";
    }
    values += "\"zz.a\": 1, \"zz.b\": 1, \"zz.c\": 1";
    const Imported imported =
        Import(model, Export("\"values\": {" + values + "}, \"bindings\": {\"jump\": [\"A\"], \"run\": [\"B\"]}"));
    EXPECT_TRUE(imported.ok);
    EXPECT_EQ(imported.counts, "0 3 4096 bindings");
    EXPECT_EQ(imported.diagnostics, "<input>: warning ZQ724: \"zz.c\" refused: too many entries\n"
                                    "<input>: warning ZQ724: bindings of \"jump\" refused: too many entries\n"
                                    "<input>: warning ZQ724: bindings of \"run\" refused: too many entries\n");

    std::string many;
    for (int i = 0; i < 5000; ++i)
    {
        many += (i > 0 ? ", \"" : "\"") + std::to_string(100000 + i) + "\": 1";
    }
    // Of 5000 entries, 4096 are examined and unknown and 904 are refused. Fifty of those are
    // listed, which leaves 854 for the summary.
    const Imported flood = Import(model, Export("\"values\": {" + many + "}"));
    EXPECT_EQ(flood.counts, "0 904 4096");
    EXPECT_NE(flood.diagnostics.find("854 more entries refused"), std::string::npos);
}

// Hostile shapes at every level import without a crash and refuse what does not fit.
TEST(SettingsExportTest, WrongTypesEverywhere)
{
    const Model model = ExportModel();
    // -0 and 1e308 are valid JSON numbers at the edges, which matters most for schema, where a
    // number is expected.
    const char* const shapes[] = {"null", "true", "-0", "1e308", "\"s\"", "[]", "{}", "[[]]", "{\"values\": 1}"};
    for (const char* key : {"machine", "user", "values", "bindings", "schema"})
    {
        for (const char* shape : shapes)
        {
            const Imported imported = Import(model, Export("\"" + std::string(key) + "\": " + shape));
            EXPECT_TRUE(imported.ok) << key << " " << shape;
            EXPECT_EQ(imported.values, "") << key << " " << shape;
        }
    }
    const std::string text = WriteSettingsExport(Store(model), nullptr, 4, "e");
    // Samples prefixes in steps of seven, starting with the empty text. The full text ends in a
    // brace and a newline, so the prefix one byte short is still a complete document; the step
    // must not land on it.
    for (std::size_t length = 0; length < text.size(); length += 7)
    {
        EXPECT_FALSE(Import(model, text.substr(0, length)).ok) << length;
    }
}

} // namespace
} // namespace zq::test
