// The settings store: values, layers, conditions, states and changes.
#pragma once

#include "ZQCondition.h"
#include "ZQModel.h"
#include "ZQValue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zq
{

// Result codes of a change of value.
inline constexpr std::int32_t ChangeUnchanged = 0;
inline constexpr std::int32_t ChangeApplied = 1;
inline constexpr std::int32_t ChangePending = 2; // pending, or awaiting confirmation
inline constexpr std::int32_t ChangeRefused = 3;

// Preset chains, preset resets and nested force-rule searches stop at this depth.
inline constexpr int MaxPresetDepth = 8;
inline constexpr std::int32_t MaxForceDepth = 8;
// Passes of settling implicit preset defaults.
inline constexpr int MaxSettlePasses = 9;

// How specific a platform word is (kPlatformRanks); 1 for a word not in kPlatformWords.
std::int32_t PlatformRank(const std::string& platform);

// "true", "on", "yes", "1" and "false", "off", "no", "0", exactly; false for any other text.
bool ParseBoolWord(const std::string& text, bool& out);

// A choice one of whose options has set lines.
bool IsPresetSetting(const Setting& setting);
// A preset without a default line of its own: its default is the option its targets' defaults match.
bool IsImplicitPreset(const Setting& setting);
// A driver binding of the upscaler, frame-generation or latency selector: its value is a provider
// id, alone or followed by ':' and a mode.
bool IsProviderSelectorBinding(const BindSpec& bind);

// The values of one setting in one layer.
struct StoreEntry
{
    Value Default; // the value when the player never chose one
    Value Saved;   // what the saved document holds; none when nothing is saved
    Value Current; // the value in force
    Value Pending; // chosen, not yet applied; none when there is none
    bool bRestartRequired = false;

    // Pending when there is one, else Current.
    const Value& PendingOrCurrent() const;
};

// What only the owner of a store knows.
class StoreHost
{
public:
    virtual ~StoreHost() = default;
    // The value of a fact such as "player.index"; none when the name is unknown.
    virtual Value ResolveFact(const std::string& name) = 0;
    // A function call of a condition; none when the host does not handle it.
    virtual Value CallConditionFunction(const std::string& name, const std::vector<Value>& args) = 0;
};

// Why a row is shown, greyed out or pinned.
struct SettingState
{
    bool bVisible = true;
    bool bEnabled = true;
    Text Reason; // why the row is disabled
    bool bForced = false;
};

struct ItemState
{
    bool bVisible = true;
    bool bEnabled = true;
    Text Reason;
};

class Store;

// The operations over a store that work on model records: condition evaluation, row states,
// coercion and defaults.
struct StoreOps
{
    // Evaluates one condition tree against a store. Trees taller than the parser allows read as
    // none below that height, so evaluation never recurses deeper than MaxExprHeight.
    struct Evaluator
    {
        Store& store;
        // Gets every reference that resolves to nothing; may be empty.
        std::function<void(const std::string&)> onUnresolved;
        int depth = 0;

        Value Eval(const Expr& node);
        void EvalEqualityOperands(const Expr& left, const Expr& right, Value& leftValue,
                                  Value& rightValue);
        Value EvalInList(const Expr& node);

    private:
        Value EvalNode(const Expr& node);
        // What a bare word of a comparison names, or its own text beside a string.
        Value BareWordValue(const Expr& word, const Value& other);
        void Unresolved(const std::string& name);
    };

    // True for a condition without expression; unresolved names join the store's UnknownNames.
    static bool EvalExpr(Store& store, const Condition& condition);
    // <, <=, >, >= on condition operands; false when either is none or NaN.
    static Value CompareOrdered(ExprKind kind, const Value& left, const Value& right);

    static SettingState GetSettingState(Store& store, const Setting& setting);
    static ItemState GetItemState(Store& store, const MenuItem& item);
    // The first force line whose condition holds, or null; nested searches stop at MaxForceDepth.
    static const ForceRule* FirstForceRule(Store& store, const Setting& setting);
    static std::vector<const TitleLine*> ActiveNotes(Store& store, const Setting& setting);

    // The value in the setting's kind, or none when it cannot be one. A value it gives coerces to
    // itself.
    static Value CoerceValue(const Store& store, const Setting& setting, const Value& value);
    // False when a slider's step grid, within its range, holds no whole number: a whole-number
    // slider then lets its step give way. True for a slider without a step.
    static bool StepGridHoldsWholeNumber(const Setting& setting);
    // The spacing of the whole numbers that coercion leaves a whole-number slider: the period of the
    // whole points of its step grid, or 1 when it has no step or the grid holds none.
    static double WholeNumberSpacing(const Setting& setting);
    // The setting's default for the store's platforms, plain default, engine default or fallback.
    static Value PlatformDefault(const Store& store, const Setting& setting);
    // Recomputes implicit preset defaults until they stop moving (MaxSettlePasses at most).
    static void SettlePresets(Store& store);
};

// The values of one model's settings for one holder (the machine or a player). A layer may sit on a
// parent and serve only the ids its filter accepts; the parent answers for the rest. Queries are
// not read-only (evaluation writes the scope, the force depth and UnknownNames), so one thread at a
// time.
class Store
{
public:
    explicit Store(const zq::Model& model);
    virtual ~Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The evaluator's view of the store.
    virtual Value ResolveValue(const std::string& id);
    virtual bool IsChoiceId(const std::string& id);
    virtual Value CallFunction(const std::string& name, const std::vector<Value>& args);

    // Layers, platforms, facts and engine defaults.
    void SetPlatforms(std::vector<std::string> platforms);
    // A none value erases the fact; an empty name is ignored.
    void SetFact(const std::string& name, const Value& value);
    // Nothing is recorded for an id the layer does not serve or a value that does not coerce.
    void SetEngineDefault(const std::string& id, const Value& value);
    // This layer's host, else the nearest ancestor's.
    StoreHost* GetHost() const;
    const Store* GetParent() const { return Parent; }
    // True when this layer, not its parent, keeps the id's values.
    bool Serves(const std::string& id) const;

    // The entry of the layer that serves the id, or null.
    const StoreEntry* FindEntry(const std::string& id) const;
    // This layer's own entry, or null when it does not serve the id.
    const StoreEntry* FindOwnEntry(const std::string& id) const;

    // The setting a condition means by `id` on the page `base`: base.id when the model has it.
    std::string ResolveId(const std::string& id, const std::string& base) const;
    // The same name without a copy: the id itself, or base.id written into joined.
    const std::string& ResolveIdInPlace(const std::string& id, const std::string& base, std::string& joined) const;

    // Accessors; none when no entry answers the id.
    Value GetDefaultValue(const std::string& id) const;
    Value GetCurrentValue(const std::string& id) const;
    Value GetPendingOrCurrentValue(const std::string& id) const;
    bool DiffersFromDefault(const std::string& id) const;
    Value GetStartValue(const Setting& setting) const;
    // The value in effect: forced, else pending, else current.
    Value GetValue(const std::string& id);
    Value GetForcedValue(const std::string& id);

    // Lists over the model; ids the layer does not serve are left out.
    std::map<std::string, Value> GetCurrentValues(SettingScope scope) const;
    // Saved values, leaving out one equal to its default unless the default came from the engine.
    std::map<std::string, Value> GetSavedValues(SettingScope scope) const;
    std::vector<std::string> GetPendingIds() const;
    bool HasPending() const;
    const std::map<std::string, Value>& GetFacts() const { return Facts; }
    const std::vector<std::string>& GetPlatforms() const { return Platforms; }
    const std::map<std::string, StoreEntry>& GetEntries() const { return Entries; }
    const std::map<std::string, Value>& GetEngineDefaults() const { return EngineDefaults; }
    // Name → the settings whose state may change when that setting or fact changes.
    const std::map<std::string, std::vector<std::string>>& GetDependents() const { return Dependents; }
    const std::string& GetScope() const { return Scope; }
    std::int32_t GetForceDepth() const { return ForceDepth; }
    // Grows with every change of what conditions read in this layer or a layer under it: values,
    // defaults, facts, platforms, engine defaults and the parent. No two stores of the process
    // share a number, so what was kept by a store and its revision is never taken for another's.
    std::uint64_t GetRevision() const;

    // Facts through the layers and the host; Lookup reads unknown game., net. and player. names
    // as false, as conditions do.
    Value GetFact(const std::string& name) const;
    Value Lookup(const std::string& name) const;

    // States of options, pages, sections and menu titles.
    bool IsOptionShown(const Setting& setting, const Option& option);
    // The reason of the first failing line is copied into `reason` when one is given.
    bool IsOptionAvailable(const Setting& setting, const Option& option, Text* reason);
    bool IsPageShown(const Page& page);
    bool IsSectionShown(const Section& section);
    const TitleLine* PickFirstMatching(const Menu& menu);

    // Defaults: an entry the player never touched follows its new default.
    void RefreshDefault(const Setting& setting);

    // Changing values. Changed lists collect, without repeats and in order of change, the ids
    // whose effective value changed; excluded lists hold the presets being applied further up.
    std::int32_t ChangeValue(const std::string& id, const Value& value,
                             std::vector<std::string>* changed);
    // Writes Current (and Saved) directly whatever the apply mode; for callers that apply the value
    // themselves and decide later whether to keep it.
    void SetValue(const std::string& id, const Value& value, bool bAlsoSaved);
    void KeepCurrentValue(const std::string& id);
    std::vector<std::string> ApplyPending();
    void DiscardAllPending();
    bool DiscardPending(const std::string& id);
    void LoadValues(const std::map<std::string, Value>& values);
    // The values in force since start, to hand to the store that replaces this one.
    const std::map<std::string, Value>& GetStartValues() const { return StartValues; }
    // Takes over the values in force since start that an earlier store held for the ids this layer
    // serves; the restart flags then follow the current values.
    void RestoreStartValues(const std::map<std::string, Value>& values);
    void ResetSetting(const std::string& id, std::vector<std::string>* changed);
    void ResetAll(std::vector<std::string>* changed);
    void ResetPage(const Page& page, std::vector<std::string>* changed);
    void ResetOne(const Setting& setting, std::vector<std::string>& changed);

    // Presets.
    std::string DefaultPresetOption(const Setting& setting) const;
    std::string MatchingPresetOption(const Setting& setting) const;
    // The presets, in model order, that set the id.
    const std::vector<std::string>& GetPresetsSetting(const std::string& id) const;
    void UpdatePresetValue(const Setting& preset, std::vector<std::string>& changed,
                           std::vector<std::string>& excluded, int depth);
    void UpdateAllPresets(std::vector<std::string>& changed);

    const zq::Model& Model;    // must outlive the store
    StoreHost* Host = nullptr; // not owned; assigned by the owner
    // Names a condition referenced and nothing resolved; the owner reports and empties it.
    std::set<std::string> UnknownNames;

private:
    friend struct StoreOps;
    friend void SetParentLayer(Store& store, Store* parent, std::function<bool(const std::string&)> filter);

    // The recursion of changes: a value applied in a mode, its presets brought up to date, and a
    // preset's targets reset; `depth` counts the preset levels above.
    std::int32_t ApplyValue(const Setting& setting, const Value& value, ApplyMode mode,
                            std::vector<std::string>& changed, std::vector<std::string>& excluded,
                            int depth);
    void PropagateChange(const std::string& id, std::vector<std::string>& changed,
                         std::vector<std::string>& excluded, int depth);
    void ResetPresetTargets(const Setting& preset, std::vector<std::string>& changed, int depth);

    // The dependency index, built once at construction.
    void BuildDependents();
    void AddConditionDependents(const Condition& condition, const std::string& base,
                                const std::vector<std::string>& targets);

    // This layer's entry, handed out for writing: the layer's revision moves on.
    StoreEntry* OwnEntry(const std::string& id);
    void NextRevision();
    // The model's setting of the id through the store's own index, so that a miss (a fact, an
    // option word) costs no walk over the model.
    const Setting* FindSetting(const std::string& id) const;
    // One walk of preset resets; `reached` holds the shallowest depth each preset was walked at,
    // so a preset met again no deeper is skipped: its targets are at their defaults already.
    void ResetPresetTargets(const Setting& preset, std::vector<std::string>& changed, int depth,
                            std::map<const Setting*, int>& reached);
    // The default-refresh rule: an untouched entry follows the new default.
    void SetDefault(const std::string& id, StoreEntry& entry, const Value& newDefault);
    // The first option whose set lines all match the targets' defaults (or their pending or
    // current values), else the fallback id.
    std::string FirstMatchingOption(const Setting& setting, bool againstDefaults) const;

    Store* Parent = nullptr; // not owned
    std::uint64_t Revision = 0;
    std::function<bool(const std::string&)> Filter;
    std::map<std::string, Value> Facts; // never holds a none
    std::vector<std::string> Platforms;
    std::map<std::string, StoreEntry> Entries; // one per toggle, slider and choice; fixed at construction
    std::string Scope;                         // the page references without a dot resolve against
    std::int32_t ForceDepth = 0;
    // The nested force-rule searches of the outermost one in progress, by setting and depth: a
    // chain of forced settings costs one search per level, not one per path through it.
    std::map<std::pair<const Setting*, std::int32_t>, const ForceRule*> NestedForceSearches;
    std::map<std::string, Value> EngineDefaults;
    std::map<std::string, Value> StartValues; // the values in force since start
    std::map<std::string, std::vector<std::string>> Dependents;

    // Indexes over the model and the entries, built once at construction.
    std::vector<std::string> ProviderSelectors; // in model order
    std::vector<const Setting*> Presets;         // in model order
    std::unordered_map<std::string, std::vector<std::string>, IdHash> PresetsByTarget;
    // Setting id → the owns lines that name it, in provider order (providers with an id only).
    std::unordered_map<std::string, std::vector<std::pair<const Provider*, const OwnedSetting*>>, IdHash>
        OwnersBySetting;
    std::unordered_map<std::string, StoreEntry*, IdHash> EntryIndex;
    std::unordered_map<std::string, const Setting*, IdHash> SettingIndex; // the first record of an id
};

// Puts the store on a parent layer that answers every id the filter refuses; a parent that would
// make a loop is dropped (the store then has none), but the filter is taken over either way.
void SetParentLayer(Store& store, Store* parent, std::function<bool(const std::string&)> filter);

} // namespace zq
