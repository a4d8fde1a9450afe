// Tests of key bindings: defaults and overrides, reserved keys, conflicts and rebinding.
#include "ZQInputBindings.h"
#include "Store/ZQStoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The rows come from the game's input mapping contexts, which no recipe writes.
zq::BindingAction Action(const std::string& id, std::vector<std::string> keys, std::uint8_t device = 0,
                         const std::string& group = "", bool locked = false)
{
    zq::BindingAction action;
    action.Id = id;
    action.ActionName = "IA_" + id;
    action.DeviceKind = device;
    action.DefaultKeys = std::move(keys);
    action.ConflictGroup = group;
    action.Locked = locked;
    return action;
}

// move_forward [W, Up], jump [Space], interact [E], map [M] (locked), drive_brake [S] in the
// vehicle group, walk_back [S] in the walking group, pad_jump [Gamepad_A] and pad_use
// [Gamepad_X, E] on the gamepad; Escape and F12 reserved by the recipe's input block.
zq::Bindings Table()
{
    // S is given to two rows in different groups, and E to a keyboard row and a gamepad row, so
    // the table already holds repeated keys that must not count as conflicts with each other.
    zq::Bindings bindings;
    bindings.SetActions({Action("move_forward", {"W", "Up"}), Action("jump", {"Space"}), Action("interact", {"E"}),
                         Action("map", {"M"}, 0, "", true), Action("drive_brake", {"S"}, 0, "vehicle"),
                         Action("walk_back", {"S"}, 0, "walking"), Action("pad_jump", {"Gamepad_A"}, 1),
                         Action("pad_use", {"Gamepad_X", "E"}, 1)});
    // The reserved list goes through the recipe compiler rather than being typed in, so these
    // tests see key names in the form a recipe yields them.
    bindings.SetReservedKeys(zq::test::CompileModel("input {\n  reserve Escape F12\n}\n").input.reservedKeys);
    return bindings;
}

// Each overridden action as "id=[key,key]", empty slots as "-".
std::string Show(const zq::BindingOverrides& overrides)
{
    std::string text;
    // Entries print in the order the overrides are iterated, and the expected strings rely on that
    // being by id: interact comes before jump although jump is the earlier row in the table.
    for (const auto& [id, keys] : overrides)
    {
        text += (text.empty() ? "" : " ") + id + "=[";
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            // An emptied slot has to stay visible: "jump=[-]" is an override that removes the key,
            // while no entry at all means the defaults apply.
            text += (i == 0 ? "" : ",") + (keys[i].empty() ? std::string("-") : keys[i]);
        }
        text += "]";
    }
    return text;
}

std::string Show(const std::vector<zq::BindingConflict>& conflicts)
{
    std::string text;
    for (const zq::BindingConflict& conflict : conflicts)
    {
        // The result order is kept rather than sorted, so the expected strings also fix the order
        // in which FindConflicts reports its rows.
        text += (text.empty() ? "" : " ") + conflict.ActionId + "/" + std::to_string(conflict.Slot);
    }
    return text;
}

} // namespace

TEST(InputBindings, KeysComeFromOverridesThenDefaults)
{
    const zq::Bindings bindings = Table();
    zq::BindingOverrides overrides;
    // An override replaces the whole default list, not single slots: jump/0 reads as empty here
    // and does not fall back to Space.
    overrides["jump"] = {"", "J"};
    // No row in the table has this id, yet its override must still be readable through GetKey.
    overrides["removed_action"] = {"K"};
    struct Case
    {
        const char* id;
        std::int32_t slot;
        const char* key;
    };
    // Slots outside the list, -1 included, give an empty key, and so does an id with neither an
    // override nor a row.
    const Case cases[] = {
        {"move_forward", 0, "W"}, {"move_forward", 1, "Up"}, {"move_forward", 2, ""}, {"move_forward", -1, ""},
        {"jump", 0, ""},          {"jump", 1, "J"},          {"jump", 2, ""},         {"removed_action", 0, "K"},
        {"nothing", 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + "/" + std::to_string(c.slot));
        EXPECT_EQ(bindings.GetKey(overrides, c.id, c.slot), c.key);
    }
    // Find looks at overrides only, so an action still on its defaults gives null instead of a
    // default list.
    EXPECT_EQ(overrides.Find("interact"), nullptr);
    EXPECT_EQ(bindings.FindAction("nothing"), nullptr);
}

TEST(InputBindings, ReservedKeysIgnoreLetterCase)
{
    const zq::Bindings bindings = Table();
    EXPECT_TRUE(bindings.IsReservedKey("escape"));
    EXPECT_TRUE(bindings.IsReservedKey("F12"));
    // The whole key name has to match: Esc is only the start of the reserved Escape.
    EXPECT_FALSE(bindings.IsReservedKey("Esc"));
    // An empty key stands for an empty slot and must not count as reserved, since binding it is
    // how a slot is emptied.
    EXPECT_FALSE(bindings.IsReservedKey(""));
}

TEST(InputBindings, ConflictsByDeviceAndGroup)
{
    const zq::Bindings bindings = Table();
    zq::BindingOverrides overrides;
    // The lower-case q sits in slot 1, past interact's single default key, so finding it with "Q"
    // needs both the override list and a comparison that ignores case.
    overrides["interact"] = {"E", "q"};
    struct Case
    {
        const char* id;
        std::int32_t slot;
        const char* key;
        const char* conflicts;
    };
    // For jump and S, jump has no group and so meets both S rows. drive_brake binding S skips its
    // own slot 0 and also walk_back, whose group differs, which leaves nothing.
    const Case cases[] = {
        {"jump", 0, "w", "move_forward/0"},
        {"move_forward", 1, "W", "move_forward/0"}, // the bound action's own other slot
        {"move_forward", 0, "W", ""},
        {"jump", 0, "Q", "interact/1"},             // an override slot past the defaults
        {"jump", 0, "E", "interact/0"},             // the gamepad row holding E does not conflict
        {"pad_jump", 0, "E", "pad_use/1"},
        {"drive_brake", 0, "S", ""},                // different groups never conflict
        {"jump", 0, "S", "drive_brake/0 walk_back/0"}, // no group conflicts with every group
        {"jump", 0, "", ""},
        {"nothing", 0, "W", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.id) + "/" + std::to_string(c.slot) + " " + c.key);
        EXPECT_EQ(Show(bindings.FindConflicts(overrides, c.id, c.slot, c.key)), c.conflicts);
    }
}

TEST(InputBindings, BindWithEachConflictPolicy)
{
    struct Case
    {
        const char* name;
        const char* id;
        std::int32_t slot;
        const char* key;
        zq::ConflictPolicy policy;
        bool bound;
        // All overrides after the call, starting from none, so a refused Bind is also checked to
        // have left nothing half written.
        const char* overrides;
    };
    // In "swap", jump/0 gives up Space and takes E, so interact/0 receives Space; pad_use also
    // holds E but is on the other device and stays as it is. In "swap an empty slot", interact/1
    // has no key to give, so move_forward/0 ends up empty and Up keeps its slot. Slots run from 0
    // to 15: binding slot 15 yields sixteen entries, Space, fourteen empty ones and J.
    const Case cases[] = {
        {"no conflict", "jump", 0, "J", zq::ConflictPolicy::Swap, true, "jump=[J]"},
        {"a new slot keeps the defaults before it", "interact", 1, "R", zq::ConflictPolicy::Swap, true,
         "interact=[E,R]"},
        {"a slot far out", "interact", 3, "R", zq::ConflictPolicy::Swap, true, "interact=[E,-,-,R]"},
        {"the key it already has, in other letters", "jump", 0, "space", zq::ConflictPolicy::Swap, true, ""},
        {"swap", "jump", 0, "E", zq::ConflictPolicy::Swap, true, "interact=[Space] jump=[E]"},
        {"swap inside one action", "move_forward", 0, "Up", zq::ConflictPolicy::Swap, true, "move_forward=[Up,W]"},
        {"swap an empty slot", "interact", 1, "W", zq::ConflictPolicy::Swap, true,
         "interact=[E,W] move_forward=[-,Up]"},
        {"clear", "jump", 0, "E", zq::ConflictPolicy::Clear, true, "interact=[-] jump=[E]"},
        {"unknown policies clear", "jump", 0, "E", static_cast<zq::ConflictPolicy>(7), true, "interact=[-] jump=[E]"},
        {"allow", "jump", 0, "E", zq::ConflictPolicy::Allow, true, "jump=[E]"},
        {"allow over a locked row", "jump", 0, "M", zq::ConflictPolicy::Allow, true, "jump=[M]"},
        {"swap refuses a locked row", "jump", 0, "m", zq::ConflictPolicy::Swap, false, ""},
        {"clear refuses a locked row", "jump", 0, "M", zq::ConflictPolicy::Clear, false, ""},
        {"locked action", "map", 0, "N", zq::ConflictPolicy::Swap, false, ""},
        {"reserved key", "jump", 0, "escape", zq::ConflictPolicy::Allow, false, ""},
        {"slot 16", "jump", 16, "J", zq::ConflictPolicy::Swap, false, ""},
        {"slot 15", "jump", 15, "J", zq::ConflictPolicy::Swap, true,
         "jump=[Space,-,-,-,-,-,-,-,-,-,-,-,-,-,-,J]"},
        {"slot -1", "jump", -1, "J", zq::ConflictPolicy::Swap, false, ""},
        {"unknown action", "nothing", 0, "J", zq::ConflictPolicy::Swap, false, ""},
        {"an empty key empties the slot", "jump", 0, "", zq::ConflictPolicy::Swap, true, "jump=[-]"},
        {"an empty key on an empty slot", "jump", 1, "", zq::ConflictPolicy::Swap, true, ""},
        {"gamepad rows stay apart", "pad_jump", 0, "Space", zq::ConflictPolicy::Clear, true, "pad_jump=[Space]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const zq::Bindings bindings = Table();
        // Each case starts without overrides, so no result depends on an earlier row.
        zq::BindingOverrides overrides;
        EXPECT_EQ(bindings.Bind(overrides, c.id, c.slot, c.key, c.policy), c.bound);
        EXPECT_EQ(Show(overrides), c.overrides);
    }
}

TEST(InputBindings, SwapNeverHandsOnAReservedKey)
{
    const zq::Bindings bindings = Table();
    zq::BindingOverrides overrides;
    overrides["jump"] = {"F12"}; // saved before F12 was reserved
    // A plain swap would move F12 from jump to interact/0. Because F12 is reserved, interact/0 is
    // emptied instead, and the bind itself still succeeds.
    EXPECT_TRUE(bindings.Bind(overrides, "jump", 0, "E", zq::ConflictPolicy::Swap));
    EXPECT_EQ(Show(overrides), "interact=[-] jump=[E]");
}

TEST(InputBindings, ClearingAndResetting)
{
    const zq::Bindings bindings = Table();
    zq::BindingOverrides overrides;
    // Clearing a slot of an action without an override first has to take over its defaults,
    // otherwise Up would be lost along with W.
    bindings.ClearSlot(overrides, "move_forward", 0);
    EXPECT_EQ(Show(overrides), "move_forward=[-,Up]");
    EXPECT_EQ(bindings.GetKey(overrides, "move_forward", 0), "");

    // In order: a slot that is already empty, one past the two keys, one past the slot limit, a
    // negative one, a locked row and an unknown id. None of them may add or change an override.
    const std::pair<const char*, std::int32_t> ignored[] = {
        {"move_forward", 0}, {"move_forward", 2}, {"move_forward", 16}, {"move_forward", -1}, {"map", 0}, {"nothing", 0},
    };
    for (const auto& [id, slot] : ignored)
    {
        SCOPED_TRACE(std::string(id) + "/" + std::to_string(slot));
        bindings.ClearSlot(overrides, id, slot);
        EXPECT_EQ(Show(overrides), "move_forward=[-,Up]");
    }

    // One gamepad and one keyboard override, so that the two ResetDevice calls below can be told
    // apart.
    bindings.Bind(overrides, "pad_jump", 0, "Gamepad_B", zq::ConflictPolicy::Swap);
    bindings.Bind(overrides, "jump", 0, "J", zq::ConflictPolicy::Swap);
    overrides["removed_action"] = {"K"};
    bindings.ResetAction(overrides, "move_forward");
    EXPECT_EQ(bindings.GetKey(overrides, "move_forward", 0), "W");
    // Resetting works on the override alone, so a leftover entry whose action has no row can be
    // removed too.
    bindings.ResetAction(overrides, "removed_action");
    EXPECT_EQ(Show(overrides), "jump=[J] pad_jump=[Gamepad_B]");
    // Device 1 takes only pad_jump; the keyboard override for jump has to survive until device 0
    // is reset.
    bindings.ResetDevice(overrides, 1);
    EXPECT_EQ(Show(overrides), "jump=[J]");
    bindings.ResetDevice(overrides, 0);
    EXPECT_EQ(Show(overrides), "");
}

TEST(InputBindings, OverridesNameActionsThatNoLongerExist)
{
    zq::Bindings bindings = Table();
    zq::BindingOverrides overrides;
    overrides["crouch"] = {"C"};
    EXPECT_EQ(bindings.GetKey(overrides, "crouch", 0), "C");
    // GetKey can read the leftover entry, but Bind needs a row for the action and refuses without
    // one.
    EXPECT_FALSE(bindings.Bind(overrides, "crouch", 0, "X", zq::ConflictPolicy::Swap));
    // It takes part in no conflict: binding C elsewhere leaves it alone.
    EXPECT_TRUE(bindings.Bind(overrides, "jump", 0, "C", zq::ConflictPolicy::Clear));
    // Under Clear, a conflict would have turned crouch into [-].
    EXPECT_EQ(Show(overrides), "crouch=[C] jump=[C]");
}

TEST(InputBindings, TheLaterOfTwoEqualIdsIsFound)
{
    zq::Bindings bindings;
    // The two rows differ in device, but lookup goes by id alone, so the second one hides the
    // first.
    bindings.SetActions({Action("jump", {"Space"}), Action("jump", {"J"}, 1)});
    ASSERT_NE(bindings.FindAction("jump"), nullptr);
    EXPECT_EQ(bindings.FindAction("jump")->DefaultKeys[0], "J");
    EXPECT_EQ(bindings.GetKey({}, "jump", 0), "J");
    // SetActions replaces the earlier rows, and the lookup by id must forget them as well.
    bindings.SetActions({Action("run", {"Shift"})});
    EXPECT_EQ(bindings.FindAction("jump"), nullptr);
}

