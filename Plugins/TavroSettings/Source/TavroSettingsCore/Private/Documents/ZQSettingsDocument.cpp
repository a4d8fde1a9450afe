// Saved-values documents: made from a store, written as JSON and read back with their checks.
#include "ZQSettingsDocument.h"

#include "ZQHints.h"
#include "ZQInputBindings.h"
#include "ZQStore.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zq
{

namespace
{

// Carries saved settings between a Store, a SettingsDocument and JSON text. MakeSettingsDocument
// fills a document from the store, WriteSettingsDocument prints it, and ReadSettingsDocument
// parses such text back. Reading has two stages: text that is not a JSON object of the expected
// format fails as a whole, while a bad member, value or binding row after that costs just itself
// and a warning. Members the reader does not know travel through Extra and are written out again.
// The converters for values, binding rows and parser errors also serve the import of exports.
JsonValue JsonNumber(double number)
{
    JsonValue json;
    json.kind = JsonKind::Number;
    json.number = number;
    return json;
}

JsonValue JsonBool(bool flag)
{
    JsonValue json;
    json.kind = JsonKind::Bool;
    json.boolean = flag;
    return json;
}

bool IsKeyNameByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads decimal digits at `at`; false when there are none. Large numbers saturate.
bool ReadDecimal(const std::string& text, std::size_t& at, int& out)
{
    const std::size_t begin = at;
    long long number = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    {
        // The cap is applied at every digit, not once at the end, so the product stays far below
        // the range of long long however many digits follow. "99999999999" gives 2147483647, which
        // still fits the int.
        number = std::min(number * 10 + (text[at] - '0'), 2147483647LL);
        ++at;
    }
    out = static_cast<int>(number);
    return at > begin;
}

void WarnDocument(Diagnostics& diagnostics, std::string message)
{
    diagnostics.Warning({}, Diag::SavedMemberIgnored, std::move(message), "");
}

} // namespace

JsonValue ValueToJson(const Value& value)
{
    switch (value.kind)
    {
    case ValueKind::Bool:
        return JsonBool(value.boolean);
    case ValueKind::Number:
        return JsonNumber(value.number);
    case ValueKind::String:
        return JsonValue::FromString(value.text);
    case ValueKind::None:
        break;
    }
    return {};
}

JsonValue ValueMapToJson(const std::map<std::string, Value>& values)
{
    JsonValue object = JsonValue::MakeObject();
    for (const auto& [id, value] : values)
    {
        // None has no saved form, so its id is left out of the object instead of being written
        // with an empty value.
        if (value.kind != ValueKind::None)
        {
            object.Set(id, ValueToJson(value));
        }
    }
    return object;
}

// Leaves `value` untouched when it returns false. Null, arrays and objects are refused along with
// non-finite numbers; whether the kind suits a particular setting is not checked here.
bool ValueFromJson(const JsonValue& json, Value& value)
{
    switch (json.kind)
    {
    case JsonKind::Bool:
        value = Value::FromBool(json.boolean);
        return true;
    case JsonKind::Number:
        // JSON has no spelling for infinity or NaN, so such a number could not be written out
        // again as valid JSON.
        if (!std::isfinite(json.number))
        {
            return false;
        }
        value = Value::FromNumber(json.number);
        return true;
    case JsonKind::String:
        value = Value::FromString(json.text);
        return true;
    default:
        return false;
    }
}

SourceLocation SplitJsonError(const std::string& errorText, std::string& message)
{
    std::size_t at = 0;
    int line = 0;
    int column = 0;
    // Matches "line:column: message". For "12:7: bad token" the first read stops at the colon at
    // index 2, the second starts at 3 and stops at 4, and the message starts at 6. Any other shape
    // falls through, and the whole text becomes the message with an empty location.
    if (ReadDecimal(errorText, at, line) && at < errorText.size() && errorText[at] == ':' &&
        ReadDecimal(errorText, ++at, column) && errorText.compare(at, 2, ": ") == 0)
    {
        message = errorText.substr(at + 2);
        return SourceLocation{nullptr, line, column};
    }
    message = errorText;
    return {};
}

SettingsDocument MakeSettingsDocument(const Store& store, SettingScope scope,
                                      const BindingOverrides* overrides, std::int32_t schema)
{
    SettingsDocument document;
    document.Scope = scope;
    document.Schema = schema;
    // A value equal to a recipe default follows the recipe; one equal to an engine default is
    // kept, since the engine's default may differ on the next machine.
    document.Values = store.GetSavedValues(scope);
    // Bindings belong to the user scope. For a machine document they stay empty even when
    // overrides are passed, and WriteSettingsDocument then leaves the member out.
    if (overrides != nullptr && scope == SettingScope::User)
    {
        document.Bindings = *overrides;
    }
    return document;
}

std::string WriteSettingsDocument(const SettingsDocument& document)
{
    // Starting from Extra carries unknown members through a read and a rewrite. The known members
    // are set afterwards, so the document's own fields decide them.
    JsonValue root = document.Extra.kind == JsonKind::Object ? document.Extra : JsonValue::MakeObject();
    root.Set("format", JsonValue::FromString(SettingsFormatId));
    root.Set("scope", JsonValue::FromString(document.Scope == SettingScope::Machine ? "machine" : "user"));
    root.Set("schema", JsonNumber(document.Schema));
    if (!document.Engine.empty())
    {
        root.Set("engine", JsonValue::FromString(document.Engine));
    }
    else
    {
        // ReadDocumentMember does not put "engine" into Extra, but an Extra filled in another way
        // could hold one; removing it keeps an empty field absent from the text.
        root.Remove("engine");
    }
    if (!document.SavedAt.empty())
    {
        root.Set("saved_at", JsonValue::FromString(document.SavedAt));
    }
    else
    {
        root.Remove("saved_at");
    }
    root.Set("values", ValueMapToJson(document.Values));
    // A user document gets a "bindings" object even when it has no rows; a machine document gets
    // one just when it has rows.
    if (document.Scope == SettingScope::User || !document.Bindings.empty())
    {
        root.Set("bindings", JsonValue::FromStringLists(document.Bindings));
    }
    else
    {
        root.Remove("bindings");
    }
    std::string text;
    WriteJson(text, root, 2, 0);
    text += '\n';
    return text;
}

// Appends the row's keys in slot order. On failure `keys` may already hold the items before the
// bad one, so callers pass a fresh vector and discard it when this returns false.
bool ReadBindingRow(const JsonValue& row, std::vector<std::string>& keys, std::string& reason)
{
    if (row.kind != JsonKind::Array)
    {
        reason = "a row is an array of key names";
        return false;
    }
    const JsonArray& items = row.Items();
    if (items.size() > MaxBindingRowSlots)
    {
        reason = "more than " + std::to_string(MaxBindingRowSlots) + " slots";
        return false;
    }
    for (const JsonValue& item : items)
    {
        if (item.kind != JsonKind::String)
        {
            reason = "a key name is a string";
            return false;
        }
        const std::string_view key = item.text;
        // An empty string passes, because the loop has no byte to refuse. That keeps slot
        // positions: in ["", "F5"] the second slot stays second. "F-5" is refused at its hyphen.
        bool valid = key.size() <= MaxKeyNameBytes;
        for (std::size_t i = 0; valid && i < key.size(); ++i)
        {
            valid = IsKeyNameByte(key[i]);
        }
        if (!valid)
        {
            // The refused key is cut and escaped before it is quoted, so file content can put
            // neither a very long text nor raw control characters into the message.
            reason = "\"" + EscapeControls(CutText(key, MaxKeyNameBytes)) + "\" is not a key name";
            return false;
        }
        keys.emplace_back(key);
    }
    return true;
}

void ReadDocumentValues(const JsonValue& valuesObject, std::map<std::string, Value>& values,
                        Diagnostics& diagnostics)
{
    // No model is consulted here: ids are taken as they stand, and only the JSON kind of each
    // value is judged.
    for (const auto& [id, json] : valuesObject.Members())
    {
        Value value;
        if (ValueFromJson(json, value))
        {
            values[id] = std::move(value);
        }
        else
        {
            diagnostics.Warning({}, Diag::SavedValueDropped,
                                "saved value of \"" + EscapeControls(id) +
                                    "\" dropped: it is not true/false, a number or a string",
                                "");
        }
    }
}

namespace
{

// The text parsed into its root when it is a JSON object of the one format.
bool ReadDocumentRoot(std::string_view text, JsonValue& root, Diagnostics& diagnostics)
{
    std::string error;
    if (!ParseJson(text, root, error, JsonLimits{MaxSettingsDocumentBytes, MaxSettingsDocumentDepth}))
    {
        std::string message;
        const SourceLocation where = SplitJsonError(error, message);
        diagnostics.Error(where, Diag::SavedNotJson, "saved settings are not valid JSON: " + EscapeControls(message),
                          "the file is kept as it is; settings start from their defaults");
        return false;
    }
    if (root.kind != JsonKind::Object)
    {
        diagnostics.Error({}, Diag::SavedNotObject, "");
        return false;
    }
    // The checks run from the outside in: the root must be an object before its format is looked
    // up, and the format must be a string before its text is compared.
    const JsonValue& format = root.Member("format");
    if (format.kind != JsonKind::String)
    {
        diagnostics.Error({}, Diag::SavedFormatMissing, std::string("\"format\": \"") + SettingsFormatId + "\"");
        return false;
    }
    if (format.text != SettingsFormatId)
    {
        diagnostics.Error({}, Diag::SavedFormatUnsupported,
                          "unsupported format \"" + EscapeControls(format.text) + "\"",
                          std::string("this version reads \"") + SettingsFormatId + "\"");
        return false;
    }
    return true;
}

// The binding rows of a "bindings" object; a row that does not read is dropped with a warning.
void ReadDocumentBindings(const JsonValue& rows, std::map<std::string, std::vector<std::string>>& bindings,
                          Diagnostics& diagnostics)
{
    for (const auto& [action, row] : rows.Members())
    {
        // Both are new for each row, so keys gathered from a row that later fails cannot leak into
        // the next one.
        std::vector<std::string> keys;
        std::string reason;
        if (ReadBindingRow(row, keys, reason))
        {
            bindings[action] = std::move(keys);
        }
        else
        {
            diagnostics.Warning({}, Diag::SavedBindingsDropped,
                                "saved bindings of \"" + EscapeControls(action) + "\" dropped: " + reason, "");
        }
    }
}

// One member other than "format"; a member the reader does not know is kept as it is.
void ReadDocumentMember(const std::string& key, const JsonValue& member, SettingsDocument& document,
                        Diagnostics& diagnostics)
{
    // A known member of the wrong kind leaves its field at the default and is not moved to Extra,
    // so the next write does not bring the bad member back.
    if (key == "scope")
    {
        if (member.kind == JsonKind::String && (member.text == "machine" || member.text == "user"))
        {
            document.Scope = member.text == "machine" ? SettingScope::Machine : SettingScope::User;
        }
        else
        {
            WarnDocument(diagnostics, "\"scope\" must be \"machine\" or \"user\"");
        }
    }
    else if (key == "schema")
    {
        // Anything but a number becomes 0.0 and fails the range test below. 2.5 fails because its
        // floor is 2, and the upper bound guarantees that the cast fits an int32.
        const double x = member.kind == JsonKind::Number ? member.number : 0.0;
        if (x >= 1.0 && x <= 1000000.0 && x == std::floor(x))
        {
            document.Schema = static_cast<std::int32_t>(x);
        }
        else
        {
            WarnDocument(diagnostics, "\"schema\" must be a whole number of at least 1");
        }
    }
    else if (key == "engine" || key == "saved_at")
    {
        if (member.kind == JsonKind::String)
        {
            (key == "engine" ? document.Engine : document.SavedAt) = member.text;
        }
        else
        {
            WarnDocument(diagnostics, "\"" + std::string(key) + "\" must be a string");
        }
    }
    else if (key == "values")
    {
        if (member.kind == JsonKind::Object)
        {
            ReadDocumentValues(member, document.Values, diagnostics);
        }
        else
        {
            WarnDocument(diagnostics, "\"values\" must be an object: saved values ignored");
        }
    }
    else if (key == "bindings")
    {
        if (member.kind == JsonKind::Object)
        {
            ReadDocumentBindings(member, document.Bindings, diagnostics);
        }
        else
        {
            WarnDocument(diagnostics, "\"bindings\" must be an object: saved bindings ignored");
        }
    }
    else
    {
        document.Extra.Set(key, member);
    }
}

} // namespace

bool ReadSettingsDocument(std::string_view text, SettingsDocument& document, Diagnostics& diagnostics)
{
    // Reset before parsing, so a failed read leaves a default document instead of the caller's
    // earlier content, and members absent from the text keep their defaults.
    document = SettingsDocument{};
    JsonValue root;
    if (!ReadDocumentRoot(text, root, diagnostics))
    {
        return false;
    }
    for (const auto& [key, member] : root.Members())
    {
        if (key != "format")
        {
            ReadDocumentMember(key, member, document, diagnostics);
        }
    }
    // True means the root was accepted. Members may still have been dropped, which shows only in
    // the diagnostics.
    return true;
}

} // namespace zq
