// Settings exports: both scopes and the bindings in one text, and importing one back.
#include "ZQSettingsExport.h"

#include "ZQHints.h"
#include "ZQInputBindings.h"
#include "ZQJson.h"
#include "ZQModel.h"
#include "ZQSettingsDocument.h"
#include "ZQStore.h"

#include <utility>

namespace zq
{

namespace
{

// Writes the current values of both scopes and the binding overrides as one JSON text, and reads
// such a text, or a single saved document, back. ImportSettings checks the root, finds the value
// and binding objects, then filters their entries against the model into the caller's maps; it
// changes no live store. One entry count and one RefusalReporter run through both filters, so the
// limits on entries and messages hold for the whole import. A refused entry does not stop the
// others.
bool IsReservedKeyName(const Model& model, const std::string& key)
{
    for (const std::string& reserved : model.input.reservedKeys)
    {
        if (EqualsNoCase(reserved, key))
        {
            return true;
        }
    }
    return false;
}

// The text parsed into its root when it is an export or a saved document of the one format; a
// newer schema is only warned about.
bool ReadImportRoot(std::string_view text, const Model& model, Diagnostics& diagnostics, JsonValue& root)
{
    // The size is tested before parsing, so an oversized text costs no parsing work and gets a
    // message of its own.
    if (text.size() > MaxImportBytes)
    {
        diagnostics.Error({}, Diag::ImportTooLarge,
                          "import refused: larger than " + std::to_string(MaxImportBytes) + " bytes", "");
        return false;
    }
    std::string error;
    if (!ParseJson(text, root, error, JsonLimits{MaxImportBytes, MaxImportDepth}))
    {
        std::string message;
        const SourceLocation where = SplitJsonError(error, message);
        diagnostics.Error(where, Diag::ImportNotJson, "import refused: not valid JSON: " + EscapeControls(message), "");
        return false;
    }
    // Looking up a member before the root's kind is known works because Member() of a non-object
    // yields a null value. A wrong root and a missing format then share one refusal.
    const JsonValue& format = root.Member("format");
    if (root.kind != JsonKind::Object || format.kind != JsonKind::String)
    {
        diagnostics.Error({}, Diag::ImportNotExport, std::string("\"format\": \"") + SettingsFormatId + "\"");
        return false;
    }
    if (format.text != SettingsFormatId)
    {
        diagnostics.Error({}, Diag::ImportFormatUnsupported,
                          "import refused: unsupported format " + QuotedControls(format.text),
                          std::string("this version reads \"") + SettingsFormatId + "\"");
        return false;
    }
    const JsonValue& schema = root.Member("schema");
    // A missing or non-numeric schema passes without a warning. A newer one is no reason to stop,
    // since ids the model lacks are simply counted as unknown later.
    if (schema.kind == JsonKind::Number && schema.number > model.schemaVersion)
    {
        diagnostics.Warning({}, Diag::SavedByNewerVersion,
                            "settings exported by a newer version: unknown values are ignored", "");
    }
    return true;
}

// The value objects and the bindings object of an export (under "machine" and "user") or of a
// saved document (at the root).
void FindImportObjects(const JsonValue& root, std::vector<const JsonValue*>& valueObjects,
                       const JsonValue*& bindingsObject)
{
    // Collects pointers into `root`, so the parsed root must outlive their use. With two holders
    // the later "bindings" object replaces the earlier one, whereas value objects add up.
    const auto take = [&](const JsonValue& holder) {
        const JsonValue& held = holder.Member("values");
        if (held.kind == JsonKind::Object)
        {
            valueObjects.push_back(&held);
        }
        const JsonValue& rows = holder.Member("bindings");
        if (rows.kind == JsonKind::Object)
        {
            bindingsObject = &rows;
        }
    };
    const JsonValue& machine = root.Member("machine");
    const JsonValue& user = root.Member("user");
    // One scope object is enough to treat the text as an export; "values" or "bindings" at the
    // root are then not looked at.
    if (machine.kind == JsonKind::Object || user.kind == JsonKind::Object)
    {
        take(machine); // Member() of a non-object is null, which holds nothing
        // User comes after machine, so if both name the same setting, the user's value is the one
        // that remains in the map.
        take(user);
    }
    else
    {
        take(root);
    }
}

// The values of the value objects this model takes, coerced and under their current ids.
void ImportValues(const Model& model, const std::vector<const JsonValue*>& valueObjects, RefusalReporter& refusals,
                  std::int32_t& examined, std::map<std::string, Value>& values)
{
    ImportResult& result = refusals.Result;
    // A store built from the model just to give CoerceValue its context; the application's own
    // store is not involved.
    const Store coercion(model);
    const RenameResolver renames(model);
    for (const JsonValue* object : valueObjects)
    {
        for (const auto& [id, json] : object->Members())
        {
            // Counted before any check, so unknown and malformed entries use up the limit too. The
            // loop continues past the limit so that each surplus entry is still counted as
            // refused.
            if (++examined > MaxImportEntries)
            {
                refusals.Report(QuotedControls(id) + " refused: too many entries");
                continue;
            }
            // Resolving first lets a value exported under a setting's former id reach the setting
            // under its present one.
            const Setting* setting = model.FindSetting(renames.Resolve(id));
            // Buttons and info rows take no imported value, so they are counted as unknown,
            // without a message, just like ids the model lacks.
            if (setting == nullptr || setting->kind == SettingKind::Button || setting->kind == SettingKind::Info)
            {
                ++result.Unknown;
                continue;
            }
            Value value;
            // The conversion must come first: `value` holds the entry's kind and text only once it
            // has succeeded.
            if (!ValueFromJson(json, value) ||
                (value.kind == ValueKind::String && value.text.size() > MaxImportStringBytes))
            {
                refusals.Report(QuotedControls(id) + " refused: wrong type");
                continue;
            }
            Value coerced = StoreOps::CoerceValue(coercion, *setting, value);
            if (coerced.kind == ValueKind::None)
            {
                refusals.Report(QuotedControls(id) + " refused: " + QuotedControls(CutText(value.ToText(), 64)) +
                                " is not a value of this setting");
                continue;
            }
            // Keyed by the setting's own id, so an old and a new id for one setting share a slot
            // and the later entry wins. Applied counts accepted entries, so it rises for both.
            values[setting->id] = std::move(coerced);
            ++result.Applied;
        }
    }
}

// The binding rows this model takes: none with an empty or oversized action, a bad row or a
// reserved key.
void ImportBindingRows(const Model& model, const JsonValue& bindingsObject, RefusalReporter& refusals,
                       std::int32_t& examined, std::map<std::string, std::vector<std::string>>& bindings)
{
    ImportResult& result = refusals.Result;
    for (const auto& [action, row] : bindingsObject.Members())
    {
        if (++examined > MaxImportEntries)
        {
            // The action's length has not been checked yet at this point, hence the cut; the
            // messages after the next check can quote it whole.
            refusals.Report("bindings of " + QuotedControls(CutText(action, 64)) + " refused: too many entries");
            continue;
        }
        if (action.empty() || action.size() > MaxImportActionIdBytes)
        {
            refusals.Report("a bindings row with an empty or oversized key was refused");
            continue;
        }
        std::vector<std::string> keys;
        std::string reason;
        if (!ReadBindingRow(row, keys, reason))
        {
            refusals.Report("bindings of " + QuotedControls(action) + " refused: " + reason);
            continue;
        }
        bool reserved = false;
        for (const std::string& key : keys)
        {
            // An empty key marks an unused slot and is exempt. One reserved key anywhere refuses
            // the whole row, so no row is imported with a slot missing.
            reserved = reserved || (!key.empty() && IsReservedKeyName(model, key));
        }
        if (reserved)
        {
            refusals.Report("bindings of " + QuotedControls(action) + " refused: a reserved key cannot be bound");
            continue;
        }
        bindings[action] = std::move(keys);
        ++result.Applied;
    }
}

} // namespace

void RefusalReporter::Report(std::string message)
{
    // Each refusal is counted, but messages stop at the limit. ImportSettings reports the
    // difference in one closing warning.
    ++Result.Refused;
    if (Reported < MaxImportRefusalMessages)
    {
        ++Reported;
        Result.Diagnostics.Warning({}, Diag::ImportEntryRefused, std::move(message), "");
    }
}

std::string WriteSettingsExport(const Store& store, const BindingOverrides* overrides, std::int32_t schema,
                                const std::string& engine)
{
    JsonValue root = JsonValue::MakeObject();
    root.Set("format", JsonValue::FromString(SettingsFormatId));
    JsonValue complete;
    complete.kind = JsonKind::Bool;
    complete.boolean = true;
    root.Set("complete", std::move(complete));
    JsonValue schemaNumber;
    schemaNumber.kind = JsonKind::Number;
    schemaNumber.number = schema;
    root.Set("schema", std::move(schemaNumber));
    if (!engine.empty())
    {
        root.Set("engine", JsonValue::FromString(engine));
    }
    JsonValue machine = JsonValue::MakeObject();
    // Exports take the current values, unlike MakeSettingsDocument, which takes the saved ones.
    machine.Set("values", ValueMapToJson(store.GetCurrentValues(SettingScope::Machine)));
    JsonValue user = JsonValue::MakeObject();
    user.Set("values", ValueMapToJson(store.GetCurrentValues(SettingScope::User)));
    // Without overrides an empty object is still written, so an import of this text sets
    // HasBindings and yields no rows.
    user.Set("bindings", overrides != nullptr ? JsonValue::FromStringLists(*overrides) : JsonValue::MakeObject());
    root.Set("machine", std::move(machine));
    root.Set("user", std::move(user));
    std::string text;
    WriteJson(text, root, 2, 0);
    text += '\n';
    return text;
}

bool ImportSettings(std::string_view text, const Model& model, std::map<std::string, Value>& values,
                    std::map<std::string, std::vector<std::string>>& bindings, ImportResult& result)
{
    // Both maps are pure outputs, emptied even when the import then fails. `result` is not reset:
    // its counters and diagnostics add to what the caller passes in.
    values.clear();
    bindings.clear();
    zq::Diagnostics& diagnostics = result.Diagnostics;
    JsonValue root;
    if (!ReadImportRoot(text, model, diagnostics, root))
    {
        return false;
    }
    std::vector<const JsonValue*> valueObjects;
    const JsonValue* bindingsObject = nullptr;
    FindImportObjects(root, valueObjects, bindingsObject);
    result.HasBindings = bindingsObject != nullptr;

    // Remembered because Refused may not start at zero. If it goes from 5 to 17 with a message
    // limit of 10, this import refused 12, Reported is 10, and the closing warning says 2 more.
    const std::int32_t refusedBefore = result.Refused;
    RefusalReporter refusals{result};
    std::int32_t examined = 0;
    ImportValues(model, valueObjects, refusals, examined, values);
    if (bindingsObject != nullptr)
    {
        ImportBindingRows(model, *bindingsObject, refusals, examined, bindings);
    }
    const std::int32_t refused = result.Refused - refusedBefore;
    if (refused > refusals.Reported)
    {
        diagnostics.Warning({}, Diag::ImportEntryRefused,
                            std::to_string(refused - refusals.Reported) + " more entries refused", "");
    }
    // This concerns missing objects, not empty ones: an export whose "values" is {} does not get
    // the warning.
    if (valueObjects.empty() && bindingsObject == nullptr)
    {
        diagnostics.Warning({}, Diag::ImportEmpty, "");
    }
    // True means the text was accepted as an import, even if each entry was refused; the counts in
    // `result` tell how much was taken.
    return true;
}

} // namespace zq
