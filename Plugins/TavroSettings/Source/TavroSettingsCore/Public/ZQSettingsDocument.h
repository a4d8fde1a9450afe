// Saved-values documents: reading, writing and migrating them.
#pragma once

#include "ZQDiagnostics.h"
#include "ZQJson.h"
#include "ZQModel.h"
#include "ZQValue.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zq
{

struct BindingOverrides;
struct Model;
class Store;

// The one format id of saved-values documents and settings exports.
inline constexpr const char* SettingsFormatId = "tavro-settings/1";

// Saved documents are read with at most this many bytes and nesting levels.
inline constexpr std::uint64_t MaxSettingsDocumentBytes = 4194304;
inline constexpr int MaxSettingsDocumentDepth = 64;

// A binding row holds at most this many slots, each key name at most this many bytes.
inline constexpr std::size_t MaxBindingRowSlots = 16;
inline constexpr std::size_t MaxKeyNameBytes = 64;

// One "tavro-settings/1" document: the values one scope keeps between runs.
struct SettingsDocument
{
    SettingScope Scope = SettingScope::User;
    std::int32_t Schema = 1;
    std::map<std::string, Value> Values;
    std::map<std::string, std::vector<std::string>> Bindings; // action id → key per slot
    // Top-level members the reader does not interpret, written back as they were; the values
    // migration keeps aside live in its "unknown" member.
    JsonValue Extra = JsonValue::MakeObject();
    std::string Engine;
    std::string SavedAt;
};

// The saved values of one scope that the store serves, leaving out a value equal to its default
// unless the default came from the engine; the player's overrides for the user scope.
SettingsDocument MakeSettingsDocument(const Store& store, SettingScope scope,
                                      const BindingOverrides* overrides, std::int32_t schema);

// The document as indented JSON with sorted keys, ending in a line feed.
std::string WriteSettingsDocument(const SettingsDocument& document);

// False, with `document` at its defaults, when the text is refused as a whole; true otherwise,
// members that do not fit being dropped with a warning.
bool ReadSettingsDocument(std::string_view text, SettingsDocument& document, Diagnostics& diagnostics);

// Reads the members of a "values" object; a member that is no bool, number or string is reported.
void ReadDocumentValues(const JsonValue& valuesObject, std::map<std::string, Value>& values,
                        Diagnostics& diagnostics);

// Checks one binding row and appends its key names; on false, `reason` says why.
bool ReadBindingRow(const JsonValue& row, std::vector<std::string>& keys, std::string& reason);

// Conversions between values and their JSON form; a none value is JSON null and is left out of
// a map. ValueFromJson refuses null, arrays, objects and numbers that are not finite.
JsonValue ValueToJson(const Value& value);
JsonValue ValueMapToJson(const std::map<std::string, Value>& values);
bool ValueFromJson(const JsonValue& json, Value& value);

// Splits the JSON reader's "line:column: message"; an error text of another form gives an empty
// location and the whole text.
SourceLocation SplitJsonError(const std::string& errorText, std::string& message);

// Brings a read document in line with the model before its values are loaded: renamed ids
// follow their renames, values the model cannot take are kept aside in "unknown" and come back
// once it can, and the schema becomes the model's unless the document is newer.
void MigrateDocument(const Model& model, SettingsDocument& document, Diagnostics& diagnostics);

} // namespace zq
