// Tests of saved-values documents: the written format, round trips, refusals and limits.
#include "ZQInputBindings.h"
#include "ZQSettingsDocument.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zq::test
{
namespace
{

// Checks the JSON form in which settings are saved: its exact text, what survives writing and
// reading back, and what is refused or dropped. Several tests wrap their input with Doc, pass it
// to Read, and compare the document and its diagnostics as text through ShowValues, ShowBindings
// and Compact. Broken JSON or a wrong format member makes the read fail, while an unfit member is
// dropped with a warning. Later tests build documents from a Store and have Python load a written
// one.
struct ReadResult
{
    bool ok = false;
    SettingsDocument document;
    std::string diagnostics;
};

ReadResult Read(const std::string& text)
{
    ReadResult result;
    Diagnostics diagnostics;
    result.ok = ReadSettingsDocument(text, result.document, diagnostics);
    result.diagnostics = diagnostics.ToText();
    return result;
}

// Values as "id=value" lines, bindings as "action: [keys]" lines.
std::string ShowBindings(const std::map<std::string, std::vector<std::string>>& bindings)
{
    // The map is sorted, so rows come out by action name whatever order the input had. An empty
    // key stays visible by its comma: {"", "SpaceBar"} shows as [,SpaceBar].
    std::string out;
    for (const auto& [action, keys] : bindings)
    {
        out += action + ": [";
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            out += (i > 0 ? "," : "") + keys[i];
        }
        out += "]\n";
    }
    return out;
}

std::string Compact(const JsonValue& value)
{
    std::string text;
    WriteJson(text, value, -1, 0);
    return text;
}

// Supplies the format member that a read requires, so a test states just the members it is about.
// With no members the comma is left out too, as a trailing one would not be valid JSON.
std::string Doc(const std::string& members)
{
    return "{\"format\": \"tavro-settings/1\"" + (members.empty() ? "" : ", " + members) + "}";
}

// Row(2, "K") gives ["K","K"], and a count of 0 gives an empty array. It serves to build rows at
// and just over the slot limit.
std::string Row(int count, const std::string& key)
{
    std::string row = "[";
    for (int i = 0; i < count; ++i)
    {
        row += (i > 0 ? ",\"" : "\"") + key + "\"";
    }
    return row + "]";
}

TEST(SettingsDocumentTest, WritesTheFormatExactly)
{
    SettingsDocument document;
    document.Scope = SettingScope::User;
    document.Schema = 3;
    // "gone" holds no value, and the expected text has no line for it: an unset value is skipped,
    // not written as null.
    document.Values = {{"audio.volume", N(0.75)}, {"display.mode", S("borderless \"wide\"\n")},
                       {"display.vsync", B(false)}, {"gone", Value{}}, {"video.fps", N(144)}};
    document.Bindings = {{"jump", {"SpaceBar", "", "Gamepad_FaceButton_Bottom"}}, {"crouch", {}}};
    document.Extra.Set("theme", JsonValue::FromString("dark"));
    // Tries to replace a member the writer owns. The expected text still has tavro-settings/1, so
    // Extra adds unknown members but cannot override the format.
    document.Extra.Set("format", JsonValue::FromString("overwritten"));
    document.Engine = "unreal 5.4.1";
    document.SavedAt = "2025-03-07T18:04:05.123Z";
    // Members are sorted by name at every level, which puts "theme" from Extra between scope and
    // values. The empty key in "jump" is written as "", because dropping it would move the gamepad
    // key to another slot.
    EXPECT_EQ(WriteSettingsDocument(document),
              "{\n"
              "  \"bindings\": {\n"
              "    \"crouch\": [],\n"
              "    \"jump\": [\n"
              "      \"SpaceBar\",\n"
              "      \"\",\n"
              "      \"Gamepad_FaceButton_Bottom\"\n"
              "    ]\n"
              "  },\n"
              "  \"engine\": \"unreal 5.4.1\",\n"
              "  \"format\": \"tavro-settings/1\",\n"
              "  \"saved_at\": \"2025-03-07T18:04:05.123Z\",\n"
              "  \"schema\": 3,\n"
              "  \"scope\": \"user\",\n"
              "  \"theme\": \"dark\",\n"
              "  \"values\": {\n"
              "    \"audio.volume\": 0.75,\n"
              "    \"display.mode\": \"borderless \\\"wide\\\"\\n\",\n"
              "    \"display.vsync\": false,\n"
              "    \"video.fps\": 144\n"
              "  }\n"
              "}\n");

    // Two rules meet here: the "engine" in Extra is not written even though the Engine field is
    // empty, and a machine document without bindings leaves that member out, where the user
    // document below writes an empty object.
    SettingsDocument machine;
    machine.Scope = SettingScope::Machine;
    machine.Extra.Set("engine", JsonValue::FromString("stale"));
    EXPECT_EQ(WriteSettingsDocument(machine),
              "{\n  \"format\": \"tavro-settings/1\",\n  \"schema\": 1,\n  \"scope\": \"machine\",\n  \"values\": {}\n}\n");
    SettingsDocument user;
    EXPECT_EQ(WriteSettingsDocument(user), "{\n  \"bindings\": {},\n  \"format\": \"tavro-settings/1\",\n"
                                           "  \"schema\": 1,\n  \"scope\": \"user\",\n  \"values\": {}\n}\n");
}

TEST(SettingsDocumentTest, RoundTripKeepsEveryField)
{
    SettingsDocument document;
    document.Scope = SettingScope::Machine;
    // The highest schema the reader accepts; 1000001 is rejected in the table of unfit members.
    document.Schema = 1000000;
    // Chosen to stress the writer: 0.1 has no exact binary form, 9007199254740991 is 2^53 - 1, and
    // the text mixes characters JSON must escape with UTF-8 sequences of three and four bytes. One
    // id is not ASCII either.
    document.Values = {{"a.bool", B(true)},
                       {"a.false", B(false)},
                       {"b.fraction", N(0.1)},
                       {"b.huge", N(1e300)},
                       {"b.negative", N(-2.5e-7)},
                       {"b.whole", N(9007199254740991.0)},
                       {"c.empty", S("")},
                       {"c.text", S("tab\t quote\" backslash\\ nul\x01 \xE2\x82\xAC \xF0\x9F\x8E\xAE")},
                       {"\xC3\xA9t\xC3\xA9.id", S("x")}};
    document.Bindings = {{"fire", {"LeftMouseButton", ""}}};
    document.Extra.Set("theme", JsonValue::FromString("dark"));
    document.Engine = "unreal 5.5.0";
    document.SavedAt = "2025-03-07T18:04:05.123Z";
    const ReadResult back = Read(WriteSettingsDocument(document));
    ASSERT_TRUE(back.ok) << back.diagnostics;
    EXPECT_EQ(back.diagnostics, "");
    EXPECT_EQ(back.document.Scope, SettingScope::Machine);
    EXPECT_EQ(back.document.Schema, 1000000);
    EXPECT_EQ(ShowValues(back.document.Values), ShowValues(document.Values));
    for (const auto& [id, value] : document.Values)
    {
        EXPECT_EQ(back.document.Values.at(id).number, value.number) << id; // bit-exact, not within tolerance
    }
    EXPECT_EQ(ShowBindings(back.document.Bindings), ShowBindings(document.Bindings));
    EXPECT_EQ(Compact(back.document.Extra), "{\"theme\":\"dark\"}");
    EXPECT_EQ(back.document.Engine, document.Engine);
    EXPECT_EQ(back.document.SavedAt, document.SavedAt);
    // Writing the document that was read gives the same bytes, so saving again without a change
    // does not alter the file.
    EXPECT_EQ(WriteSettingsDocument(back.document), WriteSettingsDocument(document));
}

TEST(SettingsDocumentTest, RefusedDocuments)
{
    struct Case
    {
        std::string text;
        std::string diagnostics;
    };
    const Case cases[] = {
        {"", "<input>:1:1: error ZQ701: saved settings are not valid JSON: empty document: expected a JSON value "
             "(the file is kept as it is; settings start from their defaults)\n"},
        {"{\"format\": \"tavro-settings/1\",\n \"values\": {\"a\": tru}}",
         "<input>:2:18: error ZQ701: saved settings are not valid JSON: expected a value, found 't' "
         "(the file is kept as it is; settings start from their defaults)\n"},
        {"{\"format\": \"tavro-settings/1\", \"format\": \"tavro-settings/1\"}",
         "<input>:1:32: error ZQ701: saved settings are not valid JSON: duplicate key \"format\" "
         "(the file is kept as it is; settings start from their defaults)\n"},
        {"[]", "<input>: error ZQ702: saved settings must be a JSON object\n"},
        {"{\"values\": {}}",
         "<input>: error ZQ703: not a settings document: \"format\" is missing (\"format\": \"tavro-settings/1\")\n"},
        {"{\"format\": 1}",
         "<input>: error ZQ703: not a settings document: \"format\" is missing (\"format\": \"tavro-settings/1\")\n"},
        {"{\"format\": \"tavro-settings/2\"}",
         "<input>: error ZQ704: unsupported format \"tavro-settings/2\" (this version reads \"tavro-settings/1\")\n"},
        {"{\"format\": \"Tavro-Settings/1\\n\"}",
         "<input>: error ZQ704: unsupported format \"Tavro-Settings/1\\n\" (this version reads \"tavro-settings/1\")\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ReadResult result = Read(c.text);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.diagnostics, c.diagnostics);
        // A refused read leaves the document at its defaults, with nothing half filled in.
        EXPECT_EQ(WriteSettingsDocument(result.document), WriteSettingsDocument(SettingsDocument{}));
    }
}

TEST(SettingsDocumentTest, SizeAndDepthLimits)
{
    const std::string base = Doc("\"pad\": \"");
    // Doc has already added its closing brace, which here falls inside the open string and becomes
    // the first character of the pad. The two bytes appended at the end close the string and the
    // object, so the total is base.size() + (limit - base.size() - 2) + 2, exactly the limit.
    std::string exact = base + std::string(MaxSettingsDocumentBytes - base.size() - 2, 'x') + "\"}";
    ASSERT_EQ(exact.size(), MaxSettingsDocumentBytes);
    EXPECT_TRUE(Read(exact).ok);
    // Goes in before the closing quote and brace, so the JSON stays valid and only the size, now
    // one byte over, can cause the refusal.
    exact.insert(exact.size() - 2, "x");
    EXPECT_EQ(Read(exact).diagnostics, "<input>:1:1: error ZQ701: saved settings are not valid JSON: document larger "
                                       "than 4194304 bytes (the file is kept as it is; settings start from their "
                                       "defaults)\n");

    // The outer object counts as one level, so depth - 1 arrays are nested in it: nested(64) has
    // 63 of them and is the deepest that still reads.
    const auto nested = [](int depth) {
        return Doc("\"deep\": " + std::string(static_cast<std::size_t>(depth - 1), '[') +
                   std::string(static_cast<std::size_t>(depth - 1), ']'));
    };
    EXPECT_TRUE(Read(nested(64)).ok);
    EXPECT_FALSE(Read(nested(65)).ok);
    EXPECT_FALSE(Read(Doc("\"deep\": " + std::string(100000, '['))).ok);
}

TEST(SettingsDocumentTest, MembersThatDoNotFitAreDroppedWithAWarning)
{
    struct Case
    {
        std::string members;
        // Scope appears as its enum number: 0 is machine, 1 is user. A document without members
        // therefore reads as 1 1 '' ''.
        std::string fields; // scope, schema, engine, saved_at
        std::string values;
        std::string bindings;
        std::string diagnostics;
    };
    // One bad key costs its whole row, while other rows stay. A row may have 16 slots and a key
    // name 64 bytes: 63 letters and a two-byte \xC3\xA9 make 65, so "utf" is dropped. Its message
    // is cut to fit 64 bytes without splitting that character and shows the 63 letters alone.
    // Values are dropped one by one, so "a", "b" and "c" survive beside the null, the array and
    // the object.
    const Case cases[] = {
        {"", "1 1 '' ''", "", "", ""},
        {"\"scope\": \"machine\", \"schema\": 1000000, \"engine\": \"unreal 5.4\", \"saved_at\": \"now\"",
         "0 1000000 'unreal 5.4' 'now'", "", "", ""},
        {"\"scope\": \"Machine\"", "1 1 '' ''", "", "", "<input>: warning ZQ705: \"scope\" must be \"machine\" or \"user\"\n"},
        {"\"scope\": 0", "1 1 '' ''", "", "", "<input>: warning ZQ705: \"scope\" must be \"machine\" or \"user\"\n"},
        {"\"schema\": 2.5", "1 1 '' ''", "", "", "<input>: warning ZQ705: \"schema\" must be a whole number of at least 1\n"},
        {"\"schema\": 0", "1 1 '' ''", "", "", "<input>: warning ZQ705: \"schema\" must be a whole number of at least 1\n"},
        {"\"schema\": -3", "1 1 '' ''", "", "", "<input>: warning ZQ705: \"schema\" must be a whole number of at least 1\n"},
        {"\"schema\": 1000001", "1 1 '' ''", "", "", "<input>: warning ZQ705: \"schema\" must be a whole number of at least 1\n"},
        {"\"schema\": \"2\"", "1 1 '' ''", "", "", "<input>: warning ZQ705: \"schema\" must be a whole number of at least 1\n"},
        {"\"schema\": 7", "1 7 '' ''", "", "", ""},
        {"\"engine\": 5, \"saved_at\": null", "1 1 '' ''", "", "",
         "<input>: warning ZQ705: \"engine\" must be a string\n<input>: warning ZQ705: \"saved_at\" must be a string\n"},
        {"\"values\": [1]", "1 1 '' ''", "", "", "<input>: warning ZQ705: \"values\" must be an object: saved values ignored\n"},
        {"\"values\": {\"a\": true, \"b\": 0.25, \"c\": \"text\", \"d\": null, \"e\": [1], \"f\": {}}", "1 1 '' ''",
         "a=true\nb=0.25\nc='text'\n", "",
         "<input>: warning ZQ706: saved value of \"d\" dropped: it is not true/false, a number or a string\n"
         "<input>: warning ZQ706: saved value of \"e\" dropped: it is not true/false, a number or a string\n"
         "<input>: warning ZQ706: saved value of \"f\" dropped: it is not true/false, a number or a string\n"},
        {"\"bindings\": \"none\"", "1 1 '' ''", "", "",
         "<input>: warning ZQ705: \"bindings\" must be an object: saved bindings ignored\n"},
        {"\"bindings\": {\"full\": " + Row(16, "K") + ", \"over\": " + Row(17, "K") + "}", "1 1 '' ''", "",
         "full: [K,K,K,K,K,K,K,K,K,K,K,K,K,K,K,K]\n",
         "<input>: warning ZQ707: saved bindings of \"over\" dropped: more than 16 slots\n"},
        {"\"bindings\": {\"jump\": [\"\", \"SpaceBar\"], \"fire\": [\"A\", 3], \"run\": \"Shift\", \"walk\": []}",
         "1 1 '' ''", "", "jump: [,SpaceBar]\nwalk: []\n",
         "<input>: warning ZQ707: saved bindings of \"fire\" dropped: a key name is a string\n"
         "<input>: warning ZQ707: saved bindings of \"run\" dropped: a row is an array of key names\n"},
        {"\"bindings\": {\"long\": [\"" + std::string(65, 'k') + "\"], \"ok\": [\"" + std::string(64, 'k') +
             "\"], \"blank\": [\"Left Shift\"], \"ctl\": [\"a\\nb\"], \"utf\": [\"" + std::string(63, 'k') +
             "\xC3\xA9\"]}",
         "1 1 '' ''", "", "ok: [" + std::string(64, 'k') + "]\n",
         "<input>: warning ZQ707: saved bindings of \"blank\" dropped: \"Left Shift\" is not a key name\n"
         "<input>: warning ZQ707: saved bindings of \"ctl\" dropped: \"a\\nb\" is not a key name\n"
         "<input>: warning ZQ707: saved bindings of \"long\" dropped: \"" + std::string(64, 'k') + "\" is not a key name\n"
         "<input>: warning ZQ707: saved bindings of \"utf\" dropped: \"" + std::string(63, 'k') + "\" is not a key name\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.members);
        const ReadResult result = Read(Doc(c.members));
        EXPECT_TRUE(result.ok);
        const SettingsDocument& d = result.document;
        EXPECT_EQ(std::to_string(static_cast<int>(d.Scope)) + " " + std::to_string(d.Schema) + " '" + d.Engine + "' '" + d.SavedAt + "'",
                  c.fields);
        EXPECT_EQ(ShowValues(d.Values), c.values);
        EXPECT_EQ(ShowBindings(d.Bindings), c.bindings);
        EXPECT_EQ(result.diagnostics, c.diagnostics);
        // A known member with an unfit value is not moved to Extra, or the next save could carry
        // it along.
        EXPECT_EQ(Compact(d.Extra), "{}");
    }
}

TEST(SettingsDocumentTest, UnreadMembersSurviveInExtra)
{
    // The leading byte order mark must be skipped. "theme" and the nested "unknown" are kept as
    // they are for the next write, while "values" is read into its own field and stays out of
    // Extra.
    const ReadResult result = Read("\xEF\xBB\xBF" + Doc("\"theme\": \"dark\", \"unknown\": {\"old.id\": [1, {\"x\": null}]}, "
                                                        "\"values\": {\"a\": 1}"));
    ASSERT_TRUE(result.ok) << result.diagnostics;
    EXPECT_EQ(Compact(result.document.Extra), "{\"theme\":\"dark\",\"unknown\":{\"old.id\":[1,{\"x\":null}]}}");
    const ReadResult again = Read(WriteSettingsDocument(result.document));
    EXPECT_EQ(Compact(again.document.Extra), Compact(result.document.Extra));
    EXPECT_EQ(ShowValues(again.document.Values), "a=1\n");
}

TEST(SettingsDocumentTest, SplitJsonError)
{
    struct Case
    {
        std::string error;
        int line;
        int column;
        std::string message;
    };
    // The prefix must be number, colon, number, colon, space. Anything else is not split: the
    // whole text becomes the message and the position stays 0 and 0. A line number too large for
    // int stops at 2147483647 instead of overflowing, and the message after a valid prefix may be
    // empty.
    const Case cases[] = {
        {"3:14: expected a value", 3, 14, "expected a value"},
        {"1:1: ", 1, 1, ""},
        {"99999999999:2: saturates", 2147483647, 2, "saturates"},
        {"3:14 missing colon", 0, 0, "3:14 missing colon"},
        {"3: no column", 0, 0, "3: no column"},
        {":1: no line", 0, 0, ":1: no line"},
        {"plain text", 0, 0, "plain text"},
        {"", 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        std::string message;
        const SourceLocation where = SplitJsonError(c.error, message);
        EXPECT_EQ(where.line, c.line);
        EXPECT_EQ(where.column, c.column);
        // The error text holds only a position, so the document name is left for the caller to
        // fill in.
        EXPECT_EQ(where.document, nullptr);
        EXPECT_EQ(message, c.message);
    }
}

// Every prefix of a document, and values of every JSON type at every member, read without a crash.
TEST(SettingsDocumentTest, TruncatedAndWrongTypedInput)
{
    const std::string text = Doc("\"scope\": \"user\", \"schema\": 2, \"values\": {\"a\": null, \"b\": \"\\u00e9\\ud83c\\udfae\"}, "
                                 "\"bindings\": {\"j\": [\"A\", \"\"]}, \"engine\": \"e\"");
    // The bound excludes the full length: without its last brace the object is not closed, so
    // every shorter text has to be refused.
    for (std::size_t length = 0; length < text.size(); ++length)
    {
        EXPECT_FALSE(Read(text.substr(0, length)).ok) << length;
    }
    const ReadResult whole = Read(text);
    ASSERT_TRUE(whole.ok);
    EXPECT_EQ(ShowValues(whole.document.Values), "b='\xC3\xA9\xF0\x9F\x8E\xAE'\n");
    EXPECT_EQ(whole.diagnostics, "<input>: warning ZQ706: saved value of \"a\" dropped: it is not true/false, a number or a string\n");
    const char* const shapes[] = {"null", "true", "0", "\"s\"", "[]", "{}", "[[\"A\"]]", "{\"k\": [1]}"};
    for (const char* key : {"scope", "schema", "engine", "saved_at", "values", "bindings", "unknown"})
    {
        for (const char* shape : shapes)
        {
            // Seven members times eight shapes: a wrong type in any of them may cost the member,
            // but not the document.
            EXPECT_TRUE(Read(Doc("\"" + std::string(key) + "\": " + shape)).ok) << key << " " << shape;
        }
    }
}

TEST(SettingsDocumentTest, MakeFromStoreKeepsSavedValuesOfTheScope)
{
    Setting machineSlider = Slider("video.gamma", 0, 5, 0, N(2.2));
    machineSlider.scope = SettingScope::Machine;
    Setting machineChoice = Choice("video.mode", {"window", "full"}, S("window"));
    machineChoice.scope = SettingScope::Machine;
    const Model model = MakeModel({Toggle("audio.mute", B(false)), Slider("audio.volume", 0, 1, 0, N(0.5)),
                                   Choice("audio.device", {"a", "b"}), machineSlider, machineChoice,
                                   Toggle("audio.untouched", B(true)), Setting(MakeSetting(SettingKind::Button, "audio.test"))});
    Store store(model);
    // Makes the engine's value, 1.8, differ from the recipe default, 2.2. This difference decides
    // below whether video.gamma is saved.
    store.SetEngineDefault("video.gamma", N(1.8));
    EXPECT_EQ(store.ChangeValue("audio.mute", B(true), nullptr), ChangeApplied);
    EXPECT_EQ(store.ChangeValue("audio.volume", N(0.5), nullptr), ChangeUnchanged); // saved, equal to the default
    EXPECT_EQ(store.ChangeValue("audio.device", S("b"), nullptr), ChangeApplied);
    EXPECT_EQ(store.ChangeValue("video.gamma", N(2.2), nullptr), ChangeUnchanged); // equal to the recipe default
    EXPECT_EQ(store.ChangeValue("video.mode", S("full"), nullptr), ChangeApplied);
    // Moves the mode away and back, so a change did happen, yet the machine document must not list
    // it: the value equals its default again.
    EXPECT_EQ(store.ChangeValue("video.mode", S("window"), nullptr), ChangeApplied); // back to its default

    BindingOverrides overrides;
    overrides["jump"] = {"SpaceBar", ""};
    const SettingsDocument user = MakeSettingsDocument(store, SettingScope::User, &overrides, 4);
    EXPECT_EQ(user.Scope, SettingScope::User);
    EXPECT_EQ(user.Schema, 4);
    // audio.volume is missing because it equals its default, audio.untouched because nobody set
    // it, and the video settings because they belong to the machine scope.
    EXPECT_EQ(ShowValues(user.Values), "audio.device='b'\naudio.mute=true\n");
    EXPECT_EQ(ShowBindings(user.Bindings), "jump: [SpaceBar,]\n");
    EXPECT_EQ(Compact(user.Extra), "{}");
    EXPECT_EQ(user.Engine + user.SavedAt, "");

    // The gamma equals its recipe default but the engine reported another one: it is kept.
    const SettingsDocument machine = MakeSettingsDocument(store, SettingScope::Machine, &overrides, 4);
    EXPECT_EQ(ShowValues(machine.Values), "video.gamma=2.2\n");
    // The same overrides were passed as for the user document, but bindings go only into the user
    // scope.
    EXPECT_EQ(ShowBindings(machine.Bindings), "");
    EXPECT_EQ(ShowBindings(MakeSettingsDocument(store, SettingScope::User, nullptr, 1).Bindings), "");

    // A player layer writes only what it serves; the machine's values stay in the machine's document.
    Store player(model);
    SetParentLayer(player, &store, [](const std::string& id) { return id != "audio.device"; });
    // The store below already holds true for audio.mute, and the change still counts as applied,
    // so it is not compared with the parent's value. audio.device, which the filter leaves to the
    // parent, does not appear in the player's document.
    EXPECT_EQ(player.ChangeValue("audio.mute", B(true), nullptr), ChangeApplied);
    EXPECT_EQ(ShowValues(MakeSettingsDocument(player, SettingScope::User, nullptr, 1).Values), "audio.mute=true\n");
}

// Documents written here are JSON that another reader takes, values and types intact.
TEST(SettingsDocumentTest, PythonReadsWrittenDocuments)
{
    if (std::system("python3 -c 'import json' > /dev/null 2>&1") != 0)
    {
        GTEST_SKIP() << "python3 is not installed";
    }
    SettingsDocument document;
    // The text holds control characters, a quote, a backslash and U+2028, and "e" lies above 2^53,
    // where not every whole number fits a double.
    document.Values = {{"a", B(true)}, {"b", N(0.1)}, {"c", N(-1e-300)}, {"d", S("\x01\x1f\"\\/\xE2\x80\xA8\xF0\x9F\x8E\xAE")},
                       {"e", N(123456789012345678.0)}};
    document.Bindings = {{"jump", {"SpaceBar", ""}}};
    document.Extra.Set("unknown", JsonValue::MakeObject());
    document.Engine = "unreal 5.4";
    // The process id keeps runs at the same time from writing each other's files.
    const std::string path = ::testing::TempDir() + "zq_settings_document_" + std::to_string(::getpid()) + ".json";
    std::ofstream(path, std::ios::binary) << WriteSettingsDocument(document);
    // Escapes pass through two languages: C++ turns four backslashes into two, which Python then
    // reads as one. A failed assert ends Python with a non-zero status, which is what the check on
    // std::system sees.
    const std::string script =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
        "v=d['values']\n"
        "assert v['a'] is True and v['b']==0.1 and v['c']==-1e-300 and v['e']==123456789012345678.0\n"
        "assert v['d']=='\\x01\\x1f\"\\\\/\\u2028\\U0001F3AE', repr(v['d'])\n"
        "assert d['bindings']=={'jump':['SpaceBar','']} and d['unknown']=={}\n"
        "assert d['format']=='tavro-settings/1' and d['scope']=='user' and d['schema']==1\n";
    const std::string scriptPath = ::testing::TempDir() + "zq_settings_document_" + std::to_string(::getpid()) + ".py";
    std::ofstream(scriptPath) << script;
    EXPECT_EQ(std::system(("python3 '" + scriptPath + "' '" + path + "'").c_str()), 0);
    std::remove(path.c_str());
    std::remove(scriptPath.c_str());
}

} // namespace
} // namespace zq::test
