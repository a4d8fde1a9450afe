// Key bindings: the player's overrides over the actions' defaults, reserved keys, conflicts and rebinding.
#include "ZQInputBindings.h"

#include "ZQHints.h"

#include <algorithm>
#include <utility>

namespace zq
{

namespace
{

// Answers which key an action's slot holds and carries out rebinding. The actions with their
// default keys live in Bindings, while the player's changes live in a separate BindingOverrides
// that the callers pass in, so one set of actions can serve several sets of overrides. Reads go
// through KeyAt, which prefers the override to the default; writes go through SetSlot, which first
// fills the override list from the defaults. Bind makes its checks and collects conflicts before
// the first write, so a refused binding changes nothing.
bool IsBindableSlot(std::int32_t slot)
{
    return slot >= 0 && slot < MaxBindingSlots;
}

// Static, so that KeyAt can return it by reference without the text dying at the end of the call.
const std::string& EmptyKey()
{
    static const std::string empty;
    return empty;
}

// GetKey without the copy: the player's key, else the default, else the empty key.
const std::string& KeyAt(const Bindings& bindings, const BindingOverrides& overrides,
                         const std::string& id, std::int32_t slot)
{
    if (slot < 0)
    {
        return EmptyKey();
    }
    const auto index = static_cast<std::size_t>(slot);
    // Overrides count slot by slot, as far as the list reaches: with overrides {E} and defaults
    // {F, G}, slot 0 is E and slot 1 is still G. An empty text inside the list is returned as it
    // is, which is how a cleared slot stays empty instead of falling back to its default.
    if (const std::vector<std::string>* keys = overrides.Find(id); keys != nullptr && index < keys->size())
    {
        return (*keys)[index];
    }
    if (const BindingAction* action = bindings.FindAction(id);
        action != nullptr && index < action->DefaultKeys.size())
    {
        return action->DefaultKeys[index];
    }
    return EmptyKey();
}

} // namespace

const std::vector<std::string>* BindingOverrides::Find(const std::string& id) const
{
    const auto found = find(id);
    return found == end() ? nullptr : &found->second;
}

void BindingOverrides::SetSlot(const BindingAction& action, std::int32_t slot, const std::string& key)
{
    if (slot < 0)
    {
        return;
    }
    // The first change copies all defaults of the action, so the slots that are not being written
    // keep their keys.
    std::vector<std::string>& keys = try_emplace(action.Id, action.DefaultKeys).first->second;
    // A list shorter than the defaults gets the missing ones at their own positions: {E} over
    // defaults {F, G, H} becomes {E, G, H}. Without this, writing slot 2 would blank slot 1, which
    // KeyAt had been answering from the defaults.
    while (keys.size() < action.DefaultKeys.size())
    {
        keys.push_back(action.DefaultKeys[keys.size()]);
    }
    const auto index = static_cast<std::size_t>(slot);
    if (index >= keys.size())
    {
        // Slots between the old end and the new one become empty keys.
        keys.resize(index + 1);
    }
    keys[index] = key;
}

void Bindings::SetActions(std::vector<BindingAction> actions)
{
    // The index holds positions in this list, so the two must change together. Pointers from
    // FindAction refer into the list and do not outlive a call of SetActions.
    Actions = std::move(actions);
    ActionIndex.clear();
    for (std::size_t i = 0; i < Actions.size(); ++i)
    {
        // When two actions share an id, the later one is found.
        ActionIndex[Actions[i].Id] = i;
    }
}

void Bindings::SetReservedKeys(std::vector<std::string> keys)
{
    ReservedKeys = std::move(keys);
}

const BindingAction* Bindings::FindAction(const std::string& id) const
{
    const auto found = ActionIndex.find(id);
    if (found == ActionIndex.end() || found->second >= Actions.size())
    {
        return nullptr;
    }
    return &Actions[found->second];
}

// Letter case is ignored. An empty key is not reserved, so clearing a slot is not refused on that
// ground.
bool Bindings::IsReservedKey(const std::string& key) const
{
    return !key.empty() && std::any_of(ReservedKeys.begin(), ReservedKeys.end(),
                                       [&](const std::string& reserved) { return EqualsNoCase(reserved, key); });
}

std::string Bindings::GetKey(const BindingOverrides& overrides, const std::string& id,
                             std::int32_t slot) const
{
    return KeyAt(*this, overrides, id, slot);
}

std::vector<BindingConflict> Bindings::FindConflicts(const BindingOverrides& overrides,
                                                     const std::string& id, std::int32_t slot,
                                                     const std::string& key) const
{
    std::vector<BindingConflict> conflicts;
    const BindingAction* bound = FindAction(id);
    // An empty key would otherwise match each cleared slot.
    if (key.empty() || bound == nullptr)
    {
        return conflicts;
    }
    for (const BindingAction& action : Actions)
    {
        if (action.DeviceKind != bound->DeviceKind)
        {
            continue;
        }
        // Groups keep two actions apart only when both name one and the names differ. An action
        // without a group conflicts across the groups of its device.
        if (!action.ConflictGroup.empty() && !bound->ConflictGroup.empty() &&
            action.ConflictGroup != bound->ConflictGroup)
        {
            continue;
        }
        // Either list may be the longer one: an override can add slots beyond the defaults, and a
        // short override leaves later defaults in force.
        std::size_t slotCount = action.DefaultKeys.size();
        if (const std::vector<std::string>* keys = overrides.Find(action.Id))
        {
            slotCount = std::max(slotCount, keys->size());
        }
        for (std::size_t s = 0; s < slotCount; ++s)
        {
            const auto walked = static_cast<std::int32_t>(s);
            // Only the slot being bound is passed over. The same key in another slot of the same
            // action is a conflict.
            if (action.Id == id && walked == slot)
            {
                continue;
            }
            if (EqualsNoCase(KeyAt(*this, overrides, action.Id, walked), key))
            {
                conflicts.push_back({action.Id, walked});
            }
        }
    }
    return conflicts;
}

bool Bindings::Bind(BindingOverrides& overrides, const std::string& id, std::int32_t slot,
                    const std::string& key, ConflictPolicy policy) const
{
    const BindingAction* action = FindAction(id);
    if (action == nullptr || action->Locked || !IsBindableSlot(slot))
    {
        return false;
    }
    // Copied: writing the overrides below may move the text it refers to.
    const std::string previous = KeyAt(*this, overrides, id, slot);
    if (key.empty())
    {
        // Clearing a slot that is already empty writes nothing, so no override is created and the
        // action goes on following its defaults.
        if (!previous.empty())
        {
            overrides.SetSlot(*action, slot, key);
        }
        return true;
    }
    if (IsReservedKey(key))
    {
        return false;
    }
    // Reached also when only the letter case differs; the stored spelling then stays.
    if (EqualsNoCase(previous, key))
    {
        return true;
    }
    const std::vector<BindingConflict> conflicts = FindConflicts(overrides, id, slot, key);
    if (policy == ConflictPolicy::Allow)
    {
        overrides.SetSlot(*action, slot, key);
        return true;
    }
    // One locked action among the conflicts refuses the whole binding. This loop must finish
    // before any slot is written, or a refusal would leave some of the others already changed.
    for (const BindingConflict& conflict : conflicts)
    {
        const BindingAction* other = FindAction(conflict.ActionId);
        if (other == nullptr || other->Locked)
        {
            return false;
        }
    }
    // If Jump holds Space and Use holds E, binding E to Jump under Swap gives Use the Space key.
    // Under a policy that is neither Allow nor Swap, or when the previous key is reserved, Use is
    // left empty instead.
    std::string replacement;
    if (policy == ConflictPolicy::Swap && !IsReservedKey(previous))
    {
        replacement = previous;
    }
    for (const BindingConflict& conflict : conflicts)
    {
        overrides.SetSlot(*FindAction(conflict.ActionId), conflict.Slot, replacement);
    }
    overrides.SetSlot(*action, slot, key);
    return true;
}

// Clears under the same conditions as Bind with an empty key, but gives the caller no result.
void Bindings::ClearSlot(BindingOverrides& overrides, const std::string& id, std::int32_t slot) const
{
    const BindingAction* action = FindAction(id);
    if (action == nullptr || action->Locked || !IsBindableSlot(slot) ||
        KeyAt(*this, overrides, id, slot).empty())
    {
        return;
    }
    overrides.SetSlot(*action, slot, std::string());
}

void Bindings::ResetDevice(BindingOverrides& overrides, std::uint8_t deviceKind) const
{
    for (const BindingAction& action : Actions)
    {
        if (action.DeviceKind == deviceKind)
        {
            // With its entry gone, KeyAt answers from the defaults again. Locked is not looked at
            // here.
            overrides.erase(action.Id);
        }
    }
}

void Bindings::ResetAction(BindingOverrides& overrides, const std::string& id) const
{
    overrides.erase(id);
}

} // namespace zq
