// Bringing a saved-values document up to the model: renamed ids, dropped values and the schema.
#include "ZQSettingsDocument.h"

#include "ZQHints.h"
#include "ZQModel.h"
#include "ZQStore.h"

#include <string>
#include <utility>
#include <vector>

namespace zq
{

namespace
{

bool HoldsValues(const Setting& setting)
{
    return setting.kind == SettingKind::Toggle || setting.kind == SettingKind::Slider ||
           setting.kind == SettingKind::Choice;
}

void Note(Diagnostics& diagnostics, std::string message)
{
    diagnostics.Info({}, Diag::SavedValueKeptAside, std::move(message), "");
}

void NoteDropped(Diagnostics& diagnostics, const std::string& id, const std::string& holder)
{
    diagnostics.Info({}, Diag::SavedValueRenamed,
                     "saved value of " + QuotedControls(id) + " dropped: " + QuotedControls(holder) + " already has one", "");
}

// Coercion only decides whether a value fits; the values themselves are coerced on loading.
bool FitsSetting(const Store& coercion, const Setting& setting, const Value& value)
{
    return StoreOps::CoerceValue(coercion, setting, value).kind != ValueKind::None;
}

// Saved values under their current ids; a value whose new id already has one is dropped.
void ReadRenamedValues(const RenameResolver& renames, SettingsDocument& document, Diagnostics& diagnostics)
{
    std::map<std::string, Value> renamed;
    for (auto& [id, value] : document.Values)
    {
        const std::string resolved = renames.Resolve(id);
        if (resolved == id)
        {
            renamed[id] = std::move(value);
        }
        else if (document.Values.count(resolved) == 0 && renamed.count(resolved) == 0)
        {
            diagnostics.Info({}, Diag::SavedValueRenamed,
                             "saved value of " + QuotedControls(id) + " read as " + QuotedControls(resolved), "");
            renamed[resolved] = std::move(value);
        }
        else
        {
            NoteDropped(diagnostics, id, resolved);
        }
    }
    document.Values = std::move(renamed);
}

// Values kept aside by an earlier migration that fit again come back, unless the player saved a
// newer one since; what came back or gave way leaves the kept-aside object.
void ReturnKeptValues(const Model& model, const RenameResolver& renames, const Store& coercion,
                      SettingsDocument& document, JsonValue& unknown, Diagnostics& diagnostics)
{
    std::map<std::string, Value> returned;
    std::vector<std::string> settled;
    // Kept values of settings this build knows that did not come back: member id, resolved id.
    std::vector<std::pair<std::string, std::string>> waiting;
    for (const auto& [id, json] : unknown.Members())
    {
        std::string resolved = renames.Resolve(id);
        const Setting* setting = model.FindSetting(resolved);
        if (setting == nullptr || !HoldsValues(*setting))
        {
            continue;
        }
        Value value;
        if (document.Values.count(resolved) == 0 && returned.count(resolved) == 0 && ValueFromJson(json, value) &&
            FitsSetting(coercion, *setting, value))
        {
            returned[resolved] = std::move(value);
            settled.push_back(id);
        }
        else
        {
            waiting.emplace_back(id, std::move(resolved));
        }
    }
    document.Values.merge(returned);
    // A value saved since one was kept aside is the player's newer choice. Kept, the old value
    // would come back as soon as that choice returned to its default, which is not saved. Judged
    // on the values this pass returns, so that migrating the result again changes nothing.
    for (const auto& [id, resolved] : waiting)
    {
        if (document.Values.count(resolved) != 0)
        {
            NoteDropped(diagnostics, id, resolved);
            settled.push_back(id);
        }
    }
    for (const std::string& id : settled)
    {
        unknown.Remove(id);
    }
}

// Values of unknown settings, and values that do not fit their setting, move to the kept-aside object.
void SetAsideUnfitValues(const Model& model, const Store& coercion, SettingsDocument& document, JsonValue& unknown,
                         Diagnostics& diagnostics)
{
    for (auto it = document.Values.begin(); it != document.Values.end();)
    {
        const Setting* setting = model.FindSetting(it->first);
        if (setting != nullptr && HoldsValues(*setting) && FitsSetting(coercion, *setting, it->second))
        {
            ++it;
            continue;
        }
        unknown.Set(it->first, ValueToJson(it->second));
        if (setting != nullptr && HoldsValues(*setting))
        {
            Note(diagnostics, "saved value of " + QuotedControls(it->first) + " does not fit its setting: kept aside");
        }
        else
        {
            Note(diagnostics, "saved value of unknown setting " + QuotedControls(it->first) + " kept aside");
        }
        it = document.Values.erase(it);
    }
}

} // namespace

void MigrateDocument(const Model& model, SettingsDocument& document, Diagnostics& diagnostics)
{
    const RenameResolver renames(model);
    ReadRenamedValues(renames, document, diagnostics);

    const Store coercion(model);
    const JsonValue& kept = document.Extra.Member("unknown");
    JsonValue unknown = kept.kind == JsonKind::Object ? kept : JsonValue::MakeObject();
    ReturnKeptValues(model, renames, coercion, document, unknown, diagnostics);
    SetAsideUnfitValues(model, coercion, document, unknown, diagnostics);

    if (!unknown.Members().empty())
    {
        document.Extra.Set("unknown", std::move(unknown));
    }
    else
    {
        document.Extra.Remove("unknown");
    }

    if (model.schemaVersion < document.Schema)
    {
        diagnostics.Warning({}, Diag::SavedByNewerVersion,
                            "settings saved by a newer version (schema " + std::to_string(document.Schema) +
                                ", this build reads " + std::to_string(model.schemaVersion) + ")",
                            "");
    }
    else
    {
        document.Schema = model.schemaVersion;
    }
}

} // namespace zq
