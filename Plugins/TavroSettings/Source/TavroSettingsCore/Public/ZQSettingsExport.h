// Settings export and import texts.
#pragma once

#include "ZQDiagnostics.h"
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

// Limits of an import: the text, the JSON nesting, the entries examined (values and binding rows
// together), a string value, an action id, and the refusals that get a message of their own.
inline constexpr std::size_t MaxImportBytes = 1048576;
inline constexpr int MaxImportDepth = 16;
inline constexpr std::int32_t MaxImportEntries = 4096;
inline constexpr std::size_t MaxImportStringBytes = 256;
inline constexpr std::size_t MaxImportActionIdBytes = 512;
inline constexpr std::int32_t MaxImportRefusalMessages = 50;

// What an import accepted and refused. The caller passes it zeroed.
struct ImportResult
{
    std::int32_t Applied = 0;  // values and binding rows accepted
    std::int32_t Refused = 0;  // entries refused
    std::int32_t Unknown = 0;  // values of ids that name no setting, a button or an info
    bool HasBindings = false;  // a bindings object was found
    zq::Diagnostics Diagnostics;
};

// Counts every refusal; the first MaxImportRefusalMessages get a ZQ724 message each.
struct RefusalReporter
{
    ImportResult& Result;
    std::int32_t Reported = 0;

    void Report(std::string message);
};

// The current values of both scopes and the player's bindings as one "tavro-settings/1" text.
std::string WriteSettingsExport(const Store& store, const BindingOverrides* overrides, std::int32_t schema,
                                const std::string& engine);

// Reads an export or a saved document into the values (coerced, under their current ids) and
// binding rows this model accepts. No store is changed. False when the whole text is refused.
bool ImportSettings(std::string_view text, const Model& model, std::map<std::string, Value>& values,
                    std::map<std::string, std::vector<std::string>>& bindings, ImportResult& result);

} // namespace zq
