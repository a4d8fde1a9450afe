// Tests of bringing saved documents up to the model: renames, unknown values and the schema.
#include "ZQSettingsDocument.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::test
{
namespace
{

// audio.volume (slider), display.mode (choice), video.vsync and c (toggles), menu.test (button),
// menu.about (info); renames audio.vol → audio.volume, old.mode → display.mode, a → b → c.
Model MigrationModel(std::vector<std::string> modes = {"window", "full"})
{
    // The button and the info have no value to save, which lets the cases check saved values under
    // ids that exist but cannot take one.
    Model model = MakeModel({Slider("audio.volume", 0, 1, 0, N(1)), Choice("display.mode", modes, S("window")),
                             Toggle("video.vsync", B(true)), Toggle("c", B(false)),
                             MakeSetting(SettingKind::Button, "menu.test"), MakeSetting(SettingKind::Info, "menu.about")});
    // The id b is only a step between a and c and belongs to no setting, so a rename has to be
    // followed to its end.
    model.renames = {{"audio.vol", "audio.volume", {}}, {"old.mode", "display.mode", {}}, {"a", "b", {}}, {"b", "c", {}}};
    // Documents with a lower schema, or none, are raised to 5; the case with schema 7 lies above
    // it.
    model.schemaVersion = 5;
    return model;
}

// The outcome of one migration flattened to text, so that a failing case prints as a readable
// difference.
struct Migrated
{
    std::string values;  // id=value lines
    std::string extra;   // compact JSON
    std::int32_t schema = 0;
    std::string diagnostics;
};

// Reads the text, migrates the document in place and shows the result. A caller that passes out
// also gets the migrated document, to write it again or load it into a store.
Migrated MigrateText(const Model& model, const std::string& text, SettingsDocument* out = nullptr)
{
    SettingsDocument document;
    // Messages from reading are kept apart, so the diagnostics in the result come from the
    // migration alone.
    Diagnostics read;
    EXPECT_TRUE(ReadSettingsDocument(text, document, read)) << read.ToText();
    Diagnostics diagnostics;
    MigrateDocument(model, document, diagnostics);
    Migrated result{ShowValues(document.Values), "", document.Schema, diagnostics.ToText()};
    WriteJson(result.extra, document.Extra, -1, 0);
    if (out != nullptr)
    {
        *out = document;
    }
    return result;
}

// Wraps the given members in the format header, so a case spells out only what it is about.
Migrated Migrate(const Model& model, const std::string& members, SettingsDocument* out = nullptr)
{
    return MigrateText(model, "{\"format\": \"tavro-settings/1\", " + members + "}", out);
}

// Saved values are handled first, then those kept aside under "unknown" may come back. What cannot
// be used is kept or reported, and a second pass over the written result must change nothing.
TEST(DocumentMigrationTest, RenamesUnknownValuesAndSchema)
{
    struct Case
    {
        const char* name;
        std::string members;
        std::string values;
        std::string extra;
        std::int32_t schema;
        std::string diagnostics;
    };
    // For {"a": true, "b": false} both ids lead to c: a comes first in key order and gives c=true,
    // and b is dropped with a message. For kept values {"display.mode": [1], "old.mode": "full"}
    // the list cannot come back but the renamed value can, so display.mode becomes full and the
    // list is dropped. The text "yes" fits a toggle and stays text here, while "On" does not fit
    // and is kept aside.
    const Case cases[] = {
        {"nothing to do but the schema", "\"schema\": 2, \"values\": {\"audio.volume\": 0.5}, \"theme\": \"dark\"",
         "audio.volume=0.5\n", "{\"theme\":\"dark\"}", 5, ""},
        {"the value under the new id wins", "\"values\": {\"audio.vol\": 0.2, \"audio.volume\": 0.3}", "audio.volume=0.3\n",
         "{}", 5, "<input>: info ZQ710: saved value of \"audio.vol\" dropped: \"audio.volume\" already has one\n"},
        {"a chain of renames in one message", "\"values\": {\"a\": true}", "c=true\n", "{}", 5,
         "<input>: info ZQ710: saved value of \"a\" read as \"c\"\n"},
        {"two old ids of one new id: the first in key order wins", "\"values\": {\"a\": true, \"b\": false}", "c=true\n",
         "{}", 5,
         "<input>: info ZQ710: saved value of \"a\" read as \"c\"\n"
         "<input>: info ZQ710: saved value of \"b\" dropped: \"c\" already has one\n"},
        {"values of removed settings, buttons and infos are kept aside",
         "\"values\": {\"gone.x\": \"y\", \"menu.test\": 1, \"menu.about\": false, \"video.vsync\": false}",
         "video.vsync=false\n", "{\"unknown\":{\"gone.x\":\"y\",\"menu.about\":false,\"menu.test\":1}}", 5,
         "<input>: info ZQ711: saved value of unknown setting \"gone.x\" kept aside\n"
         "<input>: info ZQ711: saved value of unknown setting \"menu.about\" kept aside\n"
         "<input>: info ZQ711: saved value of unknown setting \"menu.test\" kept aside\n"},
        {"values their setting no longer takes are kept aside",
         "\"values\": {\"display.mode\": \"ultra\", \"video.vsync\": \"On\", \"audio.volume\": \"loud\", \"c\": \"yes\"}",
         "c='yes'\n", "{\"unknown\":{\"audio.volume\":\"loud\",\"display.mode\":\"ultra\",\"video.vsync\":\"On\"}}", 5,
         "<input>: info ZQ711: saved value of \"audio.volume\" does not fit its setting: kept aside\n"
         "<input>: info ZQ711: saved value of \"display.mode\" does not fit its setting: kept aside\n"
         "<input>: info ZQ711: saved value of \"video.vsync\" does not fit its setting: kept aside\n"},
        {"a renamed value that does not fit is kept aside under its new id", "\"values\": {\"old.mode\": \"ultra\"}", "",
         "{\"unknown\":{\"display.mode\":\"ultra\"}}", 5,
         "<input>: info ZQ710: saved value of \"old.mode\" read as \"display.mode\"\n"
         "<input>: info ZQ711: saved value of \"display.mode\" does not fit its setting: kept aside\n"},
        {"a kept value comes back under the renamed id, silently",
         "\"unknown\": {\"old.mode\": \"full\", \"gone.x\": 1}", "display.mode='full'\n", "{\"unknown\":{\"gone.x\":1}}", 5,
         ""},
        {"the last kept value coming back removes the member", "\"unknown\": {\"video.vsync\": false}",
         "video.vsync=false\n", "{}", 5, ""},
        {"a kept value gives way to a value saved since",
         "\"unknown\": {\"old.mode\": \"full\", \"video.vsync\": [1]}, \"values\": {\"display.mode\": \"window\", "
         "\"video.vsync\": true}",
         "display.mode='window'\nvideo.vsync=true\n", "{}", 5,
         "<input>: info ZQ710: saved value of \"old.mode\" dropped: \"display.mode\" already has one\n"
         "<input>: info ZQ710: saved value of \"video.vsync\" dropped: \"video.vsync\" already has one\n"},
        {"of two kept values for one setting the first in key order comes back, the other gives way",
         "\"unknown\": {\"display.mode\": \"window\", \"old.mode\": \"full\"}", "display.mode='window'\n", "{}", 5,
         "<input>: info ZQ710: saved value of \"old.mode\" dropped: \"display.mode\" already has one\n"},
        {"a kept value gives way to one that comes back for its setting",
         "\"unknown\": {\"audio.vol\": 1, \"audio.volume\": 0.5}", "audio.volume=1\n", "{}", 5,
         "<input>: info ZQ710: saved value of \"audio.volume\" dropped: \"audio.volume\" already has one\n"},
        {"a kept value that cannot come back gives way to one that does",
         "\"unknown\": {\"display.mode\": [1], \"old.mode\": \"full\"}", "display.mode='full'\n", "{}", 5,
         "<input>: info ZQ710: saved value of \"display.mode\" dropped: \"display.mode\" already has one\n"},
        {"kept values that are no scalar, or still do not fit, stay",
         "\"unknown\": {\"video.vsync\": [1], \"c\": null, \"display.mode\": \"ultra\", \"menu.test\": 1}", "",
         "{\"unknown\":{\"c\":null,\"display.mode\":\"ultra\",\"menu.test\":1,\"video.vsync\":[1]}}", 5, ""},
        {"an unknown member that is no object is replaced", "\"unknown\": 3, \"values\": {\"gone\": 1}", "",
         "{\"unknown\":{\"gone\":1}}", 5, "<input>: info ZQ711: saved value of unknown setting \"gone\" kept aside\n"},
        {"an unknown member that is no object and nothing to keep is removed", "\"unknown\": \"junk\"", "", "{}", 5, ""},
        {"control bytes in ids are escaped", "\"values\": {\"bad\\nid\": 1}", "", "{\"unknown\":{\"bad\\nid\":1}}", 5,
         "<input>: info ZQ711: saved value of unknown setting \"bad\\nid\" kept aside\n"},
        {"a newer schema is kept with a warning", "\"schema\": 7", "", "{}", 7,
         "<input>: warning ZQ712: settings saved by a newer version (schema 7, this build reads 5)\n"},
    };
    // One model serves all the cases; each migration changes only its own document.
    const Model model = MigrationModel();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Migrated result = Migrate(model, c.members);
        EXPECT_EQ(result.values, c.values);
        EXPECT_EQ(result.extra, c.extra);
        EXPECT_EQ(result.schema, c.schema);
        EXPECT_EQ(result.diagnostics, c.diagnostics);

        // The next start reads the written document and migrates it again: nothing changes, and
        // only a newer schema is reported again.
        SettingsDocument document;
        // Run once more just to get hold of the document, which the first call did not hand out.
        Migrate(model, c.members, &document);
        // Goes through the written text and not the object in memory, so anything the writer or
        // the reader lost would show up too.
        const Migrated again = MigrateText(model, WriteSettingsDocument(document));
        EXPECT_EQ(again.values, c.values);
        EXPECT_EQ(again.extra, c.extra);
        EXPECT_EQ(again.schema, c.schema);
        // Renames are done and kept values are already under "unknown", so neither is mentioned
        // twice. Only a schema above the model's, such as 7 against 5, repeats its warning, since
        // migration does not lower it.
        EXPECT_EQ(again.diagnostics, c.schema > model.schemaVersion ? c.diagnostics : "");
    }
}

// A player who goes back and forth between two versions keeps the choice the older one lacks.
TEST(DocumentMigrationTest, ValuesSurviveGoingBackAndForthBetweenVersions)
{
    // Both models have schema 5 and differ only in the choice ultra, so what is tested is the fit
    // of the value and not the version number.
    const Model newer = MigrationModel({"window", "full", "ultra"});
    const Model older = MigrationModel();
    SettingsDocument document;
    Migrate(newer, "\"values\": {\"display.mode\": \"ultra\", \"audio.volume\": 0.25}", &document);

    Diagnostics diagnostics;
    // The older model has no ultra, so this moves the value out of Values and into the "unknown"
    // member of Extra.
    MigrateDocument(older, document, diagnostics);
    EXPECT_EQ(ShowValues(document.Values), "audio.volume=0.25\n");
    document.Values["audio.volume"] = N(0.5); // the older version changes another setting and saves

    SettingsDocument reread;
    Diagnostics read;
    // The way back to the newer version leads through a file, so the kept value has to survive
    // writing and reading.
    ASSERT_TRUE(ReadSettingsDocument(WriteSettingsDocument(document), reread, read)) << read.ToText();
    // Drops the message about ultra being kept aside, so that the check below sees only the second
    // migration.
    diagnostics.clear();
    MigrateDocument(newer, reread, diagnostics);
    // Both changes survive: the volume set under the older version, and ultra, which fits again.
    EXPECT_EQ(ShowValues(reread.Values), "audio.volume=0.5\ndisplay.mode='ultra'\n");
    EXPECT_EQ(diagnostics.ToText(), "");
    std::string extra;
    WriteJson(extra, reread.Extra, -1, 0);
    // With the last kept value gone, the "unknown" member is removed altogether and not left
    // behind as an empty object.
    EXPECT_EQ(extra, "{}");
    EXPECT_EQ(WriteSettingsDocument(reread).find("unknown"), std::string::npos);
}

// A choice the player made after a value was kept aside wins for good: going back to the default
// (which is not saved) must not bring the old kept value back on the next start.
TEST(DocumentMigrationTest, AKeptValueGivesWayToTheChoiceSavedSince)
{
    const Model newer = MigrationModel({"window", "full", "ultra"});
    const Model older = MigrationModel();
    // One run of a version: read, migrate, load, let the player choose, save as the runtime does.
    const auto run = [](const Model& model, const std::string& text, const char* choice, std::string* shown) {
        // The order matters: the value shown is read after loading and before the choice, so it
        // tells what the player sees at the start of this run.
        SettingsDocument document;
        Diagnostics diagnostics;
        EXPECT_TRUE(ReadSettingsDocument(text, document, diagnostics)) << diagnostics.ToText();
        MigrateDocument(model, document, diagnostics);
        Store store(model);
        store.LoadValues(document.Values);
        *shown = Show(store.GetCurrentValue("display.mode"));
        // A null choice stands for a run in which the player changes nothing.
        if (choice != nullptr)
        {
            store.ChangeValue("display.mode", S(choice), nullptr);
        }
        SettingsDocument saved = MakeSettingsDocument(store, SettingScope::User, nullptr, model.schemaVersion);
        // The new document is built from the store, which was given only the values. Without this
        // copy the kept values would be lost at every save.
        saved.Extra = document.Extra;
        return WriteSettingsDocument(saved);
    };
    std::string shown;
    // The text passes from run to run like a file. This run saves ultra. The older version keeps
    // it aside, shows window and saves full.
    std::string text = run(newer, "{\"format\": \"tavro-settings/1\"}", "ultra", &shown);
    text = run(older, text, "full", &shown);
    EXPECT_EQ(shown, "'window'");
    // Back in the newer version ultra fits again but full was saved since, so ultra is dropped for
    // good. Choosing window, the default, then saves no value for display.mode.
    text = run(newer, text, "window", &shown);
    EXPECT_EQ(shown, "'full'");
    // The decisive run: no value is saved for display.mode, so a kept ultra would come back here.
    // Its own output is ignored.
    run(newer, text, nullptr, &shown);
    EXPECT_EQ(shown, "'window'");
    // Here text is still the result of the third run, the one that had to drop the kept value.
    EXPECT_EQ(text.find("ultra"), std::string::npos) << text;
}

// Migration only decides under which id a value belongs and whether its setting can take it;
// turning it into the value in use is left to the store.
TEST(DocumentMigrationTest, MigratedValuesLoadIntoAStore)
{
    const Model model = MigrationModel();
    SettingsDocument document;
    // The volume 2 lies outside the slider's range of 0 to 1 but is a number, so it passes the
    // migration. The text "off" passes as well and becomes false on loading.
    Migrate(model, "\"values\": {\"audio.vol\": 2, \"old.mode\": \"full\", \"video.vsync\": \"off\"}", &document);
    Store store(model);
    store.LoadValues(document.Values);
    EXPECT_EQ(Show(store.GetCurrentValue("audio.volume")), "1"); // clamped on loading, not before
    EXPECT_EQ(Show(store.GetCurrentValue("display.mode")), "'full'");
    EXPECT_EQ(Show(store.GetCurrentValue("video.vsync")), "false");
}

} // namespace
} // namespace zq::test
