// The check of a provider record once every document is read.
#include "Checks/ZQModelChecks.h"

#include "ZQHints.h"

#include <algorithm>

namespace zq::model_detail
{

namespace
{

// What an `owns` or `implies` line may name: the settings of the recipe, then the engine drivers.
std::vector<std::string> OwnTargets(const std::vector<std::string>& settingIds)
{
    std::vector<std::string> targets = settingIds;
    for (const BuiltinDriverInfo& driver : BuiltinDrivers())
    {
        targets.emplace_back(driver.name);
    }
    return targets;
}

} // namespace

// Missing labels of the provider and its modes are filled in place; everything else is only
// reported. The provider stays in the model even after an error, and one problem does not stop the
// later checks.
void CheckProvider(CompileContext& context, Provider& provider)
{
    const SourceLocation& where = provider.location;
    const std::string quotedId = Quote(provider.id);
    const auto known = context.providerIds.find(provider.id);
    // Finding the id is not enough, since its index can be negative. The sign is tested before the
    // cast to an unsigned type, and the bound check covers an index past the end of providerWork.
    // If any test fails, record is null and the code below uses defaults.
    const bool hasRecord = known != context.providerIds.end() && known->second >= 0 &&
                           static_cast<std::size_t>(known->second) < context.providerWork.size();
    const ProviderCompileRecord* record =
        hasRecord ? &context.providerWork[static_cast<std::size_t>(known->second)] : nullptr;
    // Without a record the namespace comes from the compile options. It serves both the provider's
    // label and its modes' labels.
    const std::string& textNamespace = record != nullptr ? record->ns : context.options->textNamespace;
    const std::string keyBase = QualifyId("provider", provider.id);

    if (provider.kind.empty())
    {
        context.Error(where, Diag::RecordIncomplete, "provider " + quotedId + " has no kind",
                      "write kind upscaler|framegen|latency|aa");
    }
    if (provider.label.source.empty())
    {
        context.Warning(where, Diag::MissingLabel, "provider " + quotedId + " has no label",
                        "write provider " + provider.id +
                            " \"Label\" (vendor names as the vendor writes them, e.g. \"NVIDIA DLSS\")");
        const bool keyed = record != nullptr && !record->explicitKey.empty();
        // The provider's id is shown unchanged as its label, while a mode without a label gets a
        // display name made from its id.
        provider.label = context.MakeTextIn(textNamespace, keyed ? record->explicitKey : keyBase, provider.id);
    }
    std::vector<std::string> modeIds;
    for (ProviderMode& mode : provider.modes)
    {
        // The id is stored before the label test, because the default_mode check below needs the
        // labelled modes too.
        modeIds.push_back(mode.id);
        // A mode without a label is filled in without a warning, unlike the provider itself.
        if (!mode.label.source.empty())
        {
            continue;
        }
        // A key line of the mode names the key its label would have had.
        std::string key = QualifyId(keyBase, "mode." + mode.id);
        if (record != nullptr)
        {
            const auto keyed = record->modeKeys.find(mode.id);
            // An empty key counts as no key, so the derived one stays. For mode quality that is
            // built from keyBase and "mode.quality".
            if (keyed != record->modeKeys.end() && !keyed->second.empty())
            {
                key = keyed->second;
            }
        }
        mode.label = context.MakeTextIn(textNamespace, std::move(key), DisplayNameFromId(mode.id));
    }
    // An empty defaultMode means none was given and passes. For a provider without modes, any
    // default_mode is an error, as modeIds is empty.
    if (!provider.defaultMode.empty() &&
        std::find(modeIds.begin(), modeIds.end(), provider.defaultMode) == modeIds.end())
    {
        context.Error(where, Diag::UnknownDefaultMode,
                      "default_mode " + Quote(provider.defaultMode) + " is not a mode of " + quotedId,
                      DidYouMeanHint(provider.defaultMode, modeIds,
                                     "declare it: mode " + provider.defaultMode + " \"Label\" { \xE2\x80\xA6 }"));
    }

    // Filled at the first unknown target and reused for the later ones, so a provider whose
    // targets are all known never pays for building the list. When suggestions are off it stays
    // empty and the hint gets no candidates from it.
    std::vector<std::string> targets;
    const auto checkTarget = [&](const std::string& target, const char* verb, const char* fallback) {
        if (context.SettingIndex(target) >= 0 || FindBuiltinDriver(target) != nullptr)
        {
            return;
        }
        if (targets.empty() && context.Suggesting())
        {
            targets = OwnTargets(context.SettingIds());
        }
        context.Warning(where, Diag::UnknownReference,
                        "provider " + quotedId + " " + verb + " " + Quote(target) +
                            ", which is neither a setting nor a driver",
                        context.RecipeHint(target, {targets}, fallback));
    };
    for (const OwnedSetting& owned : provider.owns)
    {
        checkTarget(owned.setting, "owns", "write owns <setting id or driver> \"Reason.\"");
    }
    for (const ImpliedValue& implied : provider.implies)
    {
        checkTarget(implied.setting, "implies", "write implies <setting id or driver> <value> \"Reason.\"");
    }
    for (const std::string& other : provider.conflicts)
    {
        // A provider the game's hide line took out is still a provider the recipe may name.
        const auto found = context.providerIds.find(other);
        // An id present with a negative index is treated like an absent one, as in the record
        // look-up above, so a hidden provider is accepted only through hiddenProviders.
        if ((found != context.providerIds.end() && found->second >= 0) || context.hiddenProviders.count(other) != 0)
        {
            continue;
        }
        context.Warning(
            where, Diag::UnknownReference,
            "provider " + quotedId + " conflicts with " + Quote(other) + ", which is not a provider",
            context.RecipeHint(other, {context.ProviderIds()}, "write conflicts <provider id> \xE2\x80\xA6"));
    }
}

} // namespace zq::model_detail
