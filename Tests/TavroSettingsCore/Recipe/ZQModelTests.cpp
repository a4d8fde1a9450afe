// The model's records: id hashes, look-ups by id, copies and the catalogue keys it collects.
#include "ZQModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq
{
namespace
{

using Lines = std::vector<std::string>;

// Fills only the id and the label, whose key is the id plus ".label". The source text lets a test
// tell two records with the same id apart. Left empty, it makes the label count as absent when
// catalogue texts are collected.
Setting MakeSetting(const std::string& id, const std::string& labelSource = "")
{
    Setting setting;
    setting.id = id;
    setting.label = Text{"TavroSettings", id + ".label", labelSource};
    return setting;
}

TEST(ZQModel, HashesIdsWithFnv1a)
{
    // With no bytes to mix in, the result is the hash's starting value.
    EXPECT_EQ(HashId(""), 0xcbf29ce484222325ull);
    // One byte is enough to fix the order of the two steps: FNV-1a combines the byte first and
    // multiplies afterwards, while the reverse order gives another number.
    EXPECT_EQ(HashId("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(HashId("foobar"), 0x85944171f73967e8ull);
}

TEST(ZQModel, FindsRecordsByIdThroughAnyStateOfTheIndex)
{
    Model model;
    // Position 0 and position 2 share an id, and position 3 has an empty one, so the lookups below
    // meet both a duplicate and an empty id.
    model.settings = {MakeSetting("video.vsync", "first"), MakeSetting("audio.volume"),
                      MakeSetting("video.vsync", "second"), MakeSetting("")};

    // Never built: every lookup scans.
    ASSERT_NE(model.FindSetting("video.vsync"), nullptr);
    EXPECT_EQ(model.FindSetting("video.vsync")->label.source, "first");
    // An empty id is matched like any other, not treated as "nothing asked for".
    EXPECT_EQ(model.FindSetting(""), &model.settings[3]);
    EXPECT_EQ(model.FindSetting("video"), nullptr);

    RebuildIdIndex(model.settings, model.settingIndex);
    // Four records give three entries, because the duplicate id gets one entry only.
    EXPECT_EQ(model.settingIndex.size(), 3u);
    // The entry keeps the first position, 0 and not 2. That is the record a scan finds, so an
    // indexed model and an unindexed one give the same answer.
    EXPECT_EQ(model.settingIndex.at("video.vsync"), 0u);
    EXPECT_EQ(model.FindSetting("video.vsync"), &model.settings[0]);
    EXPECT_EQ(model.FindSetting("audio.volume"), &model.settings[1]);

    // Stale: records reordered and removed behind the index, which now points at the wrong record or
    // past the end.
    std::swap(model.settings[0], model.settings[1]);
    model.settings.pop_back();
    model.settings.push_back(MakeSetting("display.hdr"));
    // The index still says 0 for this id, but position 0 now holds audio.volume. A hit must
    // therefore be checked against the record's own id before it is returned, with a scan as the
    // fallback.
    EXPECT_EQ(model.FindSetting("video.vsync"), &model.settings[1]);
    EXPECT_EQ(model.FindSetting("audio.volume"), &model.settings[0]);
    // This id was added after the index was built, so a miss in the index does not prove that the
    // record is absent.
    EXPECT_EQ(model.FindSetting("display.hdr"), &model.settings[3]);
    // Only audio.volume is left, at position 0, while the index still sends it to position 1. The
    // position has to be checked against the size before the record is read.
    model.settings.resize(1);
    EXPECT_EQ(model.FindSetting("video.vsync"), nullptr);
    EXPECT_EQ(model.FindSetting("audio.volume"), &model.settings[0]);
}

TEST(ZQModel, FindsPagesSectionsProvidersAndStrings)
{
    Model model;
    model.pages.resize(2);
    model.pages[0].id = "video";
    model.pages[1].id = "audio";
    model.sections.resize(1);
    model.sections[0].id = "video.main";
    model.providers.resize(2);
    model.providers[0].id = "dlss";
    model.providers[1].id = "fsr";
    model.strings["apply"] = Text{"TavroSettings", "apply", "Apply"};
    // Only pages and providers are indexed here. The section is looked up with its index never
    // built, so both paths are covered.
    RebuildIdIndex(model.pages, model.pageIndex);
    RebuildIdIndex(model.providers, model.providerIndex);

    EXPECT_EQ(model.FindPage("audio"), &model.pages[1]);
    // Ids are compared byte by byte, so a capital letter makes another id.
    EXPECT_EQ(model.FindPage("Audio"), nullptr);
    EXPECT_EQ(model.FindSection("video.main"), &model.sections[0]);
    EXPECT_EQ(model.FindProvider("fsr"), &model.providers[1]);
    EXPECT_EQ(model.FindProvider("xess"), nullptr);
    ASSERT_NE(model.FindString("apply"), nullptr);
    EXPECT_EQ(model.FindString("apply")->source, "Apply");
    EXPECT_EQ(model.FindString("appl"), nullptr);
    EXPECT_EQ(model.FindString("apply "), nullptr);
}

TEST(ZQModel, CopiesAreIndependentValues)
{
    Model model;
    model.settings = {MakeSetting("a.b", "A")};
    RebuildIdIndex(model.settings, model.settingIndex);
    // The index stores positions, not addresses, so the copied index is valid for the copied
    // records and leads to none of the original's.
    Model copy = model;
    copy.settings[0].label.source = "changed";
    EXPECT_EQ(model.FindSetting("a.b")->label.source, "A");
    EXPECT_EQ(copy.FindSetting("a.b")->label.source, "changed");
    // The lookup has to work on the moved model too, without the index being rebuilt.
    const Model moved = std::move(copy);
    EXPECT_EQ(moved.FindSetting("a.b")->label.source, "changed");
}

TEST(ZQModel, CollectsEachCatalogKeyOnceInModelOrder)
{
    const auto text = [](const std::string& key, const std::string& source) {
        return Text{"N", key, source};
    };
    Model model;
    Page page;
    page.id = "video";
    page.label = text("page.video", "Video");
    page.bindings.push_back(BindingsEntry{"video.keys", "kbm", text("video.keys.label", "Keys"), 1, {}});
    model.pages.push_back(page);

    Setting setting = MakeSetting("video.vsync");
    setting.label = text("video.vsync.label", "VSync");
    setting.desc = text("video.vsync.desc", "");          // no source: absent
    setting.keywords = text("", "sync");                    // no key: absent
    // Reasons under visible and available are left out of the catalogue, while those under enabled
    // are collected. The same split holds for the option below.
    setting.visible.push_back(ConditionalText{{}, text("visible.reason", "never listed"), {}});
    setting.available.push_back(ConditionalText{{}, text("available.reason", "never listed"), {}});
    setting.enabled.push_back(ConditionalText{{}, text("video.vsync.reason.0", "Needs a display"), {}});
    Option option;
    option.id = "on";
    option.label = text("video.vsync.opt.on", "On");
    option.available.push_back(ConditionalText{{}, text("opt.available", "never listed"), {}});
    option.enabled.push_back(ConditionalText{{}, text("opt.enabled", "Off in a window"), {}});
    setting.options.push_back(option);
    model.settings.push_back(setting);

    Setting twin = MakeSetting("video.vsync");
    twin.label = text("video.vsync.label", "Another VSync"); // same key: the first text wins
    model.settings.push_back(twin);

    Provider provider;
    provider.label = text("provider.dlss", "DLSS");
    provider.reason.reasonTexts.push_back(text("provider.dlss.reason.gpu", "Needs an RTX card"));
    model.providers.push_back(provider);

    Menu menu;
    menu.titles.push_back(TitleLine{text("menu.main.title", "Main"), {}, {}});
    MenuItem item;
    item.label = text("menu.main.quit.label", "Quit");
    item.confirm = text("menu.main.quit.confirm", "Quit now?");
    menu.items.push_back(item);
    model.menus.push_back(menu);
    model.loading.tips.push_back(text("loading.tip.0", "Tip"));
    // Added as b, then a, but expected as a, then b: strings come out in the order of their names,
    // not of insertion.
    model.strings["b"] = text("b", "B");
    model.strings["a"] = text("a", "A");
    // Its name is new but its key is the one the page label already took, so this text is dropped.
    // Duplicates are judged by catalogue key across all kinds of record.
    model.strings["dup"] = text("page.video", "Dup");

    Lines keys;
    for (const Text& collected : model.CollectTexts())
    {
        // Key and source are joined so that one comparison checks the order, the keys and which of
        // two texts with one key was kept.
        keys.push_back(collected.CatalogKey() + "=" + collected.source);
    }
    // The order is pages, settings, providers, menus, loading tips, strings. Within a setting, its
    // label and enabled reasons come before its options.
    EXPECT_EQ(keys, (Lines{"N:page.video=Video", "N:video.keys.label=Keys", "N:video.vsync.label=VSync",
                           "N:video.vsync.reason.0=Needs a display", "N:video.vsync.opt.on=On",
                           "N:opt.enabled=Off in a window", "N:provider.dlss=DLSS",
                           "N:provider.dlss.reason.gpu=Needs an RTX card", "N:menu.main.title=Main",
                           "N:menu.main.quit.label=Quit", "N:menu.main.quit.confirm=Quit now?", "N:loading.tip.0=Tip",
                           "N:a=A", "N:b=B"}));
    EXPECT_TRUE(Model().CollectTexts().empty());
}

TEST(ZQModel, CatalogKeysKeepAnEmptyNamespace)
{
    EXPECT_EQ((Text{"N", "K", "s"}).CatalogKey(), "N:K");
    // The colon stays even with no namespace, so the key is ":K" and cannot be mistaken for a bare
    // "K".
    EXPECT_EQ((Text{"", "K", "s"}).CatalogKey(), ":K");
    // The argument replaces the record's own key and leaves the namespace as it is.
    EXPECT_EQ((Text{"N", "K", "s"}).CatalogKey("other"), "N:other");
}

TEST(ZQModel, FindsBindParametersByExactName)
{
    BindSpec bind;
    bind.params.push_back(Parameter{"group", Token{}});
    bind.params.push_back(Parameter{"field", Token{}});
    bind.params.push_back(Parameter{"group", Token{}});
    // With two parameters of one name, the first is returned, by address into the list.
    EXPECT_EQ(bind.FindParameter("group"), &bind.params[0]);
    EXPECT_EQ(bind.FindParameter("field"), &bind.params[1]);
    EXPECT_EQ(bind.FindParameter("Group"), nullptr);
}

TEST(ZQModel, IdHelpers)
{
    // qualified is the result of QualifyId and local that of QualifyLocalId. The two functions
    // take prefix and id in opposite order, and both are strings, so a swap would compile.
    struct Case
    {
        const char* prefix;
        const char* id;
        const char* qualified;
        const char* local;
    };
    // QualifyId joins whatever is there: "video" and "audio.master" give "video.audio.master".
    // QualifyLocalId takes an id that already has a dot as complete and leaves "audio.master"
    // alone. They also differ on an empty id, where only QualifyLocalId keeps the dot: "display"
    // against "display.".
    const Case cases[] = {
        {"display", "vsync", "display.vsync", "display.vsync"},
        {"", "vsync", "vsync", "vsync"},
        {"display", "", "display", "display."},
        {"video", "audio.master", "video.audio.master", "audio.master"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.prefix) + "|" + c.id);
        EXPECT_EQ(QualifyId(c.prefix, c.id), c.qualified);
        EXPECT_EQ(QualifyLocalId(c.id, c.prefix), c.local);
    }
    EXPECT_EQ(LastIdSegment("pause.quit"), "quit");
    EXPECT_EQ(LastIdSegment("quit"), "quit");
    // Nothing follows the last dot, so the segment is empty; the search does not step back to "b".
    EXPECT_EQ(LastIdSegment("a.b."), "");
    // Only the last segment is used, with underscores turned into spaces and the first letter
    // raised. A leading digit, as in "2x mode", stays as it is.
    EXPECT_EQ(DisplayNameFromId("provider.dlss.ultra_quality"), "Ultra quality");
    EXPECT_EQ(DisplayNameFromId("video.2x_mode"), "2x mode");
    EXPECT_EQ(DisplayNameFromId(""), "");
}

TEST(ZQModel, SettingKinds)
{
    struct Case
    {
        const char* word;
        SettingKind kind;
        unsigned mask;
    };
    // Each kind has a bit of its own, doubling from 1 to 16, so a set of kinds can be held in one
    // number.
    const Case cases[] = {
        {"toggle", SettingKind::Toggle, 1}, {"slider", SettingKind::Slider, 2}, {"choice", SettingKind::Choice, 4},
        {"button", SettingKind::Button, 8}, {"info", SettingKind::Info, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word);
        SettingKind parsed = SettingKind::Info;
        EXPECT_TRUE(ParseSettingKind(c.word, parsed));
        EXPECT_EQ(parsed, c.kind);
        EXPECT_STREQ(KindName(c.kind), c.word);
        EXPECT_EQ(KindMask(c.kind), c.mask);
    }
    // A failed parse must not write to its output, which is why the start value is checked after
    // both failures.
    SettingKind untouched = SettingKind::Button;
    EXPECT_FALSE(ParseSettingKind("Toggle", untouched));
    EXPECT_FALSE(ParseSettingKind("", untouched));
    EXPECT_EQ(untouched, SettingKind::Button);
    // Values beyond the five kinds get a neutral word and an empty mask instead of reading past a
    // table.
    EXPECT_STREQ(KindName(static_cast<SettingKind>(5)), "setting");
    EXPECT_EQ(KindMask(static_cast<SettingKind>(9)), 0u);
    // 5 is 1 + 4, toggle and choice. 31 is 1 + 2 + 4 + 8 + 16, which is all five. 256 is a bit
    // that no kind owns, so it adds no word.
    EXPECT_EQ(KindPlurals(5), "toggles, choices");
    EXPECT_EQ(KindPlurals(31), "toggles, sliders, choices, buttons, infos");
    EXPECT_EQ(KindPlurals(0), "");
    EXPECT_EQ(KindPlurals(256), "");
}

TEST(ZQModel, BuiltinTables)
{
    // The sizes are pinned, so adding or removing a row in either table means changing the number
    // here as well.
    ASSERT_EQ(SettingProperties().size(), 30u);
    ASSERT_EQ(BuiltinDrivers().size(), 47u);
    // The lookup returns the address of the table's own row, not a copy.
    EXPECT_EQ(FindSettingProperty("desc"), &SettingProperties()[0]);
    EXPECT_EQ(FindSettingProperty("Desc"), nullptr);
    EXPECT_EQ(FindSettingProperty("des"), nullptr);
    ASSERT_NE(FindSettingProperty("key"), nullptr);
    EXPECT_STREQ(FindSettingProperty("key")->usage, "key \"localization.key\"");
    EXPECT_EQ(FindSettingProperty("range")->kinds, KindMask(SettingKind::Slider));

    const BuiltinDriverInfo* scalability = FindBuiltinDriver("render.scalability");
    ASSERT_NE(scalability, nullptr);
    EXPECT_STREQ(scalability->parameter, "group");
    EXPECT_TRUE(scalability->required);
    // The mask is 2 | 4 = 6: the driver fits sliders and choices but no other kind.
    EXPECT_EQ(scalability->kinds, KindMask(SettingKind::Slider) | KindMask(SettingKind::Choice));
    const BuiltinDriverInfo* sensitivity = FindBuiltinDriver("input.mouse_sensitivity");
    ASSERT_NE(sensitivity, nullptr);
    EXPECT_STREQ(sensitivity->values, "both|x|y");
    EXPECT_FALSE(sensitivity->required);
    // No fixed list of values is an empty string, not a null pointer; EXPECT_STREQ treats the two
    // as different.
    EXPECT_STREQ(FindBuiltinDriver("audio.channel")->values, "");
    EXPECT_EQ(FindBuiltinDriver("render.Scalability"), nullptr);
    EXPECT_STREQ(BuiltinDrivers().front().name, "display.monitor");
    EXPECT_STREQ(BuiltinDrivers().back().name, "locale.culture");
}

} // namespace
} // namespace zq
