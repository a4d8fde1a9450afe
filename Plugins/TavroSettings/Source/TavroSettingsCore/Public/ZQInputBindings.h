// Key bindings: slots, keys and their saved rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zq
{

// One bindable action: a row of the rebinding screen.
struct BindingAction
{
    std::string Id;         // the row id that overrides, documents and callers use
    std::string ActionName; // the input action the row drives; carried for the caller
    std::string Label;
    std::string Group;
    std::uint8_t DeviceKind = 0; // 0 keyboard and mouse, 1 gamepad
    std::vector<std::string> DefaultKeys; // slot 0 first; an empty text is an empty slot
    bool Locked = false;
    std::string ConflictGroup; // rows conflict only inside one group; empty means every row
};

struct BindingConflict
{
    std::string ActionId;
    std::int32_t Slot = 0;
};

// Any value other than Swap and Allow acts as Clear.
enum class ConflictPolicy : std::int32_t
{
    Swap = 0,
    Clear = 1,
    Allow = 2,
};

// Bind and ClearSlot accept slots 0 to 15 only.
inline constexpr std::int32_t MaxBindingSlots = 16;

// One player's changed keys: action id → key per slot. An action has an entry only once the
// player changed one of its slots; untouched slots then carry their default key, and an empty
// text is a slot the player emptied.
struct BindingOverrides : std::map<std::string, std::vector<std::string>>
{
    // The player's keys of the action, or null.
    const std::vector<std::string>* Find(const std::string& id) const;

    // Writes one slot of the action's keys, starting the entry from the action's defaults.
    void SetSlot(const BindingAction& action, std::int32_t slot, const std::string& key);
};

// The bindable actions with their default keys, and the keys that may never be bound. Key names
// compare without regard to ASCII case; action ids compare exactly.
struct Bindings
{
    std::vector<BindingAction> Actions;
    std::map<std::string, std::size_t> ActionIndex; // id → position; the later of two equal ids
    std::vector<std::string> ReservedKeys;

    void SetActions(std::vector<BindingAction> actions);
    void SetReservedKeys(std::vector<std::string> keys);

    const BindingAction* FindAction(const std::string& id) const;
    bool IsReservedKey(const std::string& key) const;

    // The player's key of the slot, else its default, else an empty text.
    std::string GetKey(const BindingOverrides& overrides, const std::string& id,
                       std::int32_t slot) const;

    // Every other slot of the same device kind (and conflict group) that holds the key.
    std::vector<BindingConflict> FindConflicts(const BindingOverrides& overrides,
                                               const std::string& id, std::int32_t slot,
                                               const std::string& key) const;

    // True when the key is bound (or already was); on false nothing changed. An empty key
    // empties the slot.
    bool Bind(BindingOverrides& overrides, const std::string& id, std::int32_t slot,
              const std::string& key, ConflictPolicy policy) const;

    // Empties the slot; an emptied slot is an override, not a return to the default.
    void ClearSlot(BindingOverrides& overrides, const std::string& id, std::int32_t slot) const;

    // Every action of the device kind returns to its default keys.
    void ResetDevice(BindingOverrides& overrides, std::uint8_t deviceKind) const;
    void ResetAction(BindingOverrides& overrides, const std::string& id) const;
};

} // namespace zq
