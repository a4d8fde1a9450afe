// The image-quality resolver's lookups: provider queries, providers and modes, option rows, and
// the settings the selected technologies lock and own.
#include "Drivers/ZQImageQualityResolver.h"

#include "Algo/StableSort.h"
#include "Drivers/ZQConsoleVariables.h"
#include "Drivers/ZQSettingDriver.h"
#include "HAL/IConsoleManager.h"
#include "Reflection/ZQReflection.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQLaunchPlan.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <algorithm>

namespace
{
	FString IdOf(const zq::Provider& Provider)
	{
		return ZQText::ToFString(Provider.id);
	}

}

namespace ZQDrivers
{
	bool IsTechnologyAllowed(const FString& TechnologyId)
	{
		const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
		const FString Wanted = TechnologyId.TrimStartAndEnd();
		// The list is read on each call instead of being stored in the states, so a changed
		// project setting counts without a new refresh. Without settings everything is allowed.
		return !Settings || !Settings->DisabledTechnologies.ContainsByPredicate([&Wanted](const FString& Id) { return Id.TrimStartAndEnd().Equals(Wanted, ESearchCase::IgnoreCase); });
	}

	// The result is the key of ActiveProviders and ActiveModes, so lookups must pass through here:
	// " AA " becomes "aa" and then "upscaler". Unknown kinds come back merely trimmed and
	// lower-cased.
	FString NormaliseTechnologyKind(const FString& Kind)
	{
		FString Group = Kind.TrimStartAndEnd().ToLower();
		return Group == TEXT("aa") ? FString(TEXT("upscaler")) : Group;
	}

	bool IsSwapChainFrameGeneration(const zq::Provider& Provider)
	{
		return ZQText::EqualsIgnoringAsciiCase(Provider.kind, "framegen") && !Provider.swapchains.empty();
	}

	bool IsSharpenMode(const std::string& ModeId)
	{
		return ZQText::EqualsIgnoringAsciiCase(ModeId, "sharpen");
	}

	// Tries a constant, then a console variable, then a reflected call, and the first form the
	// query has decides. The outputs are written only on success, so false leaves both as the
	// caller had them.
	bool EvaluateWriteSpec(const zq::WriteSpec& Query, const FZQValueContext& Context, zq::Value& OutValue, FString* OutText)
	{
		if (!Query.given)
		{
			return false;
		}
		if (Query.isValue)
		{
			OutValue = zq::Value::FromNumber(Query.value);
			if (OutText)
			{
				*OutText = ZQText::ToFString(OutValue.ToText());
			}
			return true;
		}
		// A query may also name its variable through its step: kind 1, a variable name and no
		// class path. The query's own cvar goes first when both are filled.
		const bool bStepNamesVariable = Query.call.kind == 1 && Query.call.classPath.empty() && !Query.call.cvar.empty();
		if (!Query.cvar.empty() || bStepNamesVariable)
		{
			const std::string& Name = !Query.cvar.empty() ? Query.cvar : Query.call.cvar;
			const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(*ZQText::ToFString(Name));
			if (!Variable)
			{
				// A missing variable is a failure and not a zero, which lets callers treat an
				// unanswered query as unsupported.
				return false;
			}
			OutValue = ZQCVars::ReadValue(*Variable);
			if (OutText)
			{
				*OutText = Variable->GetString();
			}
			return true;
		}
		// What remains must be a call, which is kind 0 with both a class path and a function name.
		if (Query.call.kind != 0 || Query.call.classPath.empty() || Query.call.function.empty())
		{
			return false;
		}
		// The function runs on the class default object, so no instance has to exist, and the
		// placeholders in its parameters are filled from the context.
		const FZQReflectCallResult Result = FZQReflectCall::CallOnClassDefault(ZQText::ToFString(Query.call.classPath), ZQText::ToFString(Query.call.function),
			FZQReflectCall::MakeParams(Query.call.params, Context), ZQText::ToFString(Query.call.output));
		// A call that ran but gave no value fails too, because there is nothing to test or
		// compare.
		if (!Result.bCalled || !Result.Error.IsEmpty() || Result.Value.kind == zq::ValueKind::None)
		{
			return false;
		}
		OutValue = Result.Value;
		// For an enum the text is the entry's name and not its number; DetectProvider matches it
		// against the reason entries.
		if (OutText)
		{
			*OutText = !Result.EnumName.IsEmpty() ? Result.EnumName : ZQText::ToFString(Result.Value.ToText());
		}
		return true;
	}
}

namespace ZQProviders
{
	// Mode ids are compared with their letter case, unlike provider ids in FindModelProvider.
	const zq::ProviderMode* FindMode(const zq::Provider& Provider, const FString& ModeId)
	{
		if (ModeId.IsEmpty())
		{
			return nullptr;
		}
		const std::string Wanted = ZQText::ToStdString(ModeId);
		for (const zq::ProviderMode& Mode : Provider.modes)
		{
			if (Mode.id == Wanted)
			{
				return &Mode;
			}
		}
		return nullptr;
	}

	// Each fallback is tried only when the step before gave no mode or the sharpen mode. With
	// modes sharpen, quality and fast, a request for "sharpen" and no default, the last step skips
	// sharpen and returns "quality".
	FString ChooseMode(const zq::Provider& Provider, const FString& Requested)
	{
		const zq::ProviderMode* Mode = FindMode(Provider, Requested);
		if (!Mode || ZQDrivers::IsSharpenMode(Mode->id))
		{
			Mode = FindMode(Provider, ZQText::ToFString(Provider.defaultMode));
		}
		// The same test is needed again because the default may be missing, unknown or itself the
		// sharpen mode.
		if (!Mode || ZQDrivers::IsSharpenMode(Mode->id))
		{
			const auto First = std::find_if(Provider.modes.begin(), Provider.modes.end(), [](const zq::ProviderMode& Candidate) { return !ZQDrivers::IsSharpenMode(Candidate.id); });
			Mode = First != Provider.modes.end() ? &*First : nullptr;
		}
		// The result is empty only when the provider has no mode besides sharpen.
		return Mode ? ZQText::ToFString(Mode->id) : FString();
	}
}

// The returned pointer leads into the model's own list, so it must not be kept across a change of
// the model.
const zq::Provider* FZQImageQualityResolver::FindModelProvider(const FString& ProviderId) const
{
	if (ProviderId.IsEmpty())
	{
		return nullptr;
	}
	const std::string Wanted = ZQText::ToStdString(ProviderId);
	for (const zq::Provider& Provider : Runtime.GetModel().providers)
	{
		if (ZQText::EqualsIgnoringAsciiCase(Provider.id, Wanted))
		{
			return &Provider;
		}
	}
	return nullptr;
}

// Adds the project's permission to FindModelProvider. Code that must still reach a disallowed
// provider, such as the locks of the current selection, uses the other lookup.
const zq::Provider* FZQImageQualityResolver::FindProvider(const FString& ProviderId) const
{
	const zq::Provider* Provider = FindModelProvider(ProviderId);
	return Provider && ZQDrivers::IsTechnologyAllowed(ProviderId) ? Provider : nullptr;
}

// Hands out a copy, so that the caller's state survives a refresh that empties the map.
TOptional<FZQTechnologyState> FZQImageQualityResolver::FindTechnology(const FString& ProviderId) const
{
	const FZQTechnologyState* State = States.Find(ProviderId);
	return State ? TOptional<FZQTechnologyState>(*State) : TOptional<FZQTechnologyState>();
}

bool FZQImageQualityResolver::IsDetected(const FString& ProviderId) const
{
	const FZQTechnologyState* State = States.Find(ProviderId);
	return State && State->bPresent;
}

bool FZQImageQualityResolver::IsUsable(const zq::Provider& Provider) const
{
	const FZQTechnologyState* State = States.Find(IdOf(Provider));
	// Permission is asked afresh because the states record only what was detected and supported.
	return State && State->bPresent && State->bSupported && ZQDrivers::IsTechnologyAllowed(IdOf(Provider));
}

bool FZQImageQualityResolver::NeedsRestartToSwitch(const FString& ProviderId) const
{
	const zq::Provider* Provider = FindProvider(ProviderId.TrimStartAndEnd());
	// While no swap-chain owner is known, SwapChainOwner is empty and matches no id, so each
	// allowed swap-chain frame generation needs the restart. Unknown and disallowed ids give
	// false.
	return Provider && ZQDrivers::IsSwapChainFrameGeneration(*Provider) && !IdOf(*Provider).Equals(SwapChainOwner, ESearchCase::IgnoreCase);
}

bool FZQImageQualityResolver::IsUsableSwapChainTechnology(const zq::Provider& Provider) const
{
	return ZQDrivers::IsSwapChainFrameGeneration(Provider) && IsUsable(Provider);
}

FString FZQImageQualityResolver::GetSelectedProvider(const FString& Kind) const
{
	const FString* Found = ActiveProviders.Find(ZQDrivers::NormaliseTechnologyKind(Kind));
	return Found ? *Found : FString();
}

FString FZQImageQualityResolver::GetSelectedMode(const FString& Kind) const
{
	const FString* Found = ActiveModes.Find(ZQDrivers::NormaliseTechnologyKind(Kind));
	return Found ? *Found : FString();
}

// Appends to the caller's list without clearing it, which BuildCombinedOptions and its like must
// allow for.
void FZQImageQualityResolver::GetProviderOptions(const FString& Kind, TArray<FZQDriverOption>& OutOptions) const
{
	const FString Group = ZQDrivers::NormaliseTechnologyKind(Kind);
	TArray<const zq::Provider*> Candidates;
	for (const zq::Provider& Provider : Runtime.GetModel().providers)
	{
		// Detection is required here, and FindChecked below relies on it: a candidate without a
		// state would stop the program. Support is not required, so an unsupported provider still
		// gets a row with its reason.
		if (ZQDrivers::NormaliseTechnologyKind(ZQText::ToFString(Provider.kind)) == Group && IsDetected(IdOf(Provider)) && ZQDrivers::IsTechnologyAllowed(IdOf(Provider)))
		{
			Candidates.Add(&Provider);
		}
	}
	// The stable sort keeps providers of equal order as the model lists them.
	Algo::StableSortBy(Candidates, [](const zq::Provider* Provider) { return Provider->order; });
	for (const zq::Provider* Provider : Candidates)
	{
		const FZQTechnologyState& State = States.FindChecked(IdOf(*Provider));
		FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
		Option.Id = IdOf(*Provider);
		Option.Label = Provider->label.source.empty() ? FText::AsCultureInvariant(Option.Id) : Runtime.MakeText(Provider->label);
		Option.bAvailable = State.bSupported;
		Option.Reason = State.bSupported ? FText::GetEmpty() : State.Reason;
	}
}

void FZQImageQualityResolver::GetModeAvailability(const FString& ProviderId, TArray<FZQDriverOption>& OutOptions) const
{
	// The lookup ignores the project's permission, so a disallowed provider's modes are listed as
	// well; callers filter providers beforehand.
	const zq::Provider* Provider = FindModelProvider(ProviderId.TrimStartAndEnd());
	if (!Provider)
	{
		return;
	}
	const FZQValueContext Context = MakeContext();
	for (const zq::ProviderMode& Mode : Provider->modes)
	{
		if (ZQDrivers::IsSharpenMode(Mode.id))
		{
			continue;
		}
		FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
		Option.Id = ZQText::ToFString(Mode.id);
		Option.Label = Mode.label.source.empty() ? FText::AsCultureInvariant(Option.Id) : Runtime.MakeText(Mode.label);
		zq::Value Supported;
		// This is the provider's rule applied to a mode: no query means available, and a failed
		// query means unavailable.
		Option.bAvailable = !Mode.supported.given || (ZQDrivers::EvaluateWriteSpec(Mode.supported, Context, Supported) && Supported.IsTruthy());
		if (!Option.bAvailable)
		{
			Option.Reason = Runtime.GetText(TEXT("reason_mode_not_supported"), TEXT("This mode is not supported on this system."));
		}
	}
}

// A provider p with modes a and b gives the rows "off", "p:a" and "p:b"; one without listed modes
// gives just "p".
void FZQImageQualityResolver::BuildCombinedOptions(const FString& Kind, TArray<FZQDriverOption>& OutOptions) const
{
	// The reference is filled before any further row is added, since growing the array can move
	// its elements.
	FZQDriverOption& Off = OutOptions.AddDefaulted_GetRef();
	Off.Id = TEXT("off");
	Off.Label = Runtime.GetText(TEXT("off"), TEXT("Off"));
	TArray<FZQDriverOption> Providers;
	GetProviderOptions(Kind, Providers);
	for (const FZQDriverOption& Row : Providers)
	{
		// Marks where this provider's rows begin, so that the restart label below touches them
		// alone.
		const int32 First = OutOptions.Num();
		TArray<FZQDriverOption> Modes;
		GetModeAvailability(Row.Id, Modes);
		if (Modes.IsEmpty())
		{
			OutOptions.Add(Row);
		}
		for (const FZQDriverOption& Mode : Modes)
		{
			FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
			Option.Id = Row.Id + TEXT(":") + Mode.Id;
			// With a single mode the label names just the provider, though the id still carries
			// the mode.
			Option.Label = Modes.Num() == 1 ? Row.Label : FText::Format(FTextFormat(Runtime.GetText(TEXT("combo_label"), TEXT("{0}: {1}"))), Row.Label, Mode.Label);
			Option.bAvailable = Row.bAvailable && Mode.bAvailable;
			// The provider's reason goes before the mode's, because no mode can be used while the
			// provider cannot.
			Option.Reason = Row.bAvailable ? Mode.Reason : Row.Reason;
			if (Modes.Num() > 1)
			{
				Option.GroupLabel = Row.Label;
				Option.ModeLabel = Mode.Label;
			}
		}
		const zq::Provider* Provider = Runtime.GetModel().FindProvider(ZQText::ToStdString(Row.Id));
		// Switching to a swap-chain technology that does not serve this process takes a restart,
		// and the label says so.
		if (Provider && ZQDrivers::IsSwapChainFrameGeneration(*Provider) && !Row.Id.Equals(SwapChainOwner, ESearchCase::IgnoreCase))
		{
			const FTextFormat AfterRestart(Runtime.GetText(TEXT("option_after_restart"), TEXT("{0} (after a restart)")));
			for (int32 Index = First; Index < OutOptions.Num(); ++Index)
			{
				// Rows that cannot be chosen keep their plain label, as a restart would not make
				// them available and their reason is shown instead.
				if (OutOptions[Index].bAvailable)
				{
					OutOptions[Index].Label = FText::Format(AfterRestart, OutOptions[Index].Label);
				}
			}
		}
	}
}

// Turns a name that may be a setting id or a driver name into setting ids. Both passes run, so a
// name that is both yields the setting itself first and then the others bound to that driver.
void FZQImageQualityResolver::CollectSettingIds(const FString& Name, TArray<FString>& OutIds) const
{
	const std::string Wanted = ZQText::ToStdString(Name);
	const zq::Model& Model = Runtime.GetModel();
	const auto AddUnique = [&OutIds](const std::string& Id) {
		const FString Text = ZQText::ToFString(Id);
		// Ids already in the caller's list count as known too, so repeated calls into one list add
		// no duplicates.
		if (!OutIds.ContainsByPredicate([&Text](const FString& Known) { return Known.Equals(Text, ESearchCase::IgnoreCase); }))
		{
			OutIds.Add(Text);
		}
	};
	for (const zq::Setting& Setting : Model.settings)
	{
		if (Setting.id == Wanted)
		{
			AddUnique(Setting.id);
			break;
		}
	}
	for (const zq::Setting& Setting : Model.settings)
	{
		// Several settings may be bound to one driver, so this loop does not stop at the first
		// match.
		if (Setting.bind.kind == 1 && Setting.bind.name == Wanted)
		{
			AddUnique(Setting.id);
		}
	}
}

FText FZQImageQualityResolver::ImpliedReason(const zq::Text& Own) const
{
	return Own.source.empty() ? Runtime.GetText(TEXT("reason_implied"), TEXT("Required by the selected technology.")) : Runtime.MakeText(Own);
}

FText FZQImageQualityResolver::OwnedReason(const zq::Text& Own) const
{
	return Own.source.empty() ? Runtime.GetText(TEXT("reason_owned"), TEXT("Set by the selected upscaler.")) : Runtime.MakeText(Own);
}

// The two output arrays run parallel: each locked pair is added together with its reason, and
// index i of one belongs to index i of the other. A setting that two selected providers name
// appears twice.
void FZQImageQualityResolver::CollectLockedSettings(TArray<TPair<FString, FString>>& OutLocked, TArray<FText>& OutReasons) const
{
	// Filled when first needed and then reused, so the rows of one call agree on the percentage
	// and it is read at most once.
	TOptional<FString> Percent;
	for (const TPair<FString, FString>& Selected : ActiveProviders)
	{
		const zq::Provider* Provider = FindModelProvider(Selected.Value);
		// A selection may name a provider that the model no longer has, and such an entry locks
		// nothing.
		if (!Provider)
		{
			continue;
		}
		for (const zq::ImpliedValue& Implied : Provider->implies)
		{
			TArray<FString> Ids;
			CollectSettingIds(ZQText::ToFString(Implied.setting), Ids);
			for (const FString& Id : Ids)
			{
				OutLocked.Emplace(Id, ZQText::ToFString(Implied.value));
				OutReasons.Add(ImpliedReason(Implied.reason));
			}
		}
		for (const zq::OwnedSetting& Owned : Provider->owns)
		{
			TArray<FString> Ids;
			CollectSettingIds(ZQText::ToFString(Owned.setting), Ids);
			for (const FString& Id : Ids)
			{
				const zq::Setting* Setting = Runtime.GetModel().FindSetting(ZQText::ToStdString(Id));
				// Of the owned settings only those bound to the resolution scale get a locked
				// value, as the percentage in force is the value known here. The others are still
				// reported by IsOwnedSetting.
				if (!Setting || Setting->bind.kind != 1 || Setting->bind.name != "render.resolution_scale")
				{
					continue;
				}
				if (!Percent)
				{
					Percent = ZQText::ToFString(zq::FormatNumber(GetScreenPercentageInForce()));
				}
				OutLocked.Emplace(Id, *Percent);
				OutReasons.Add(OwnedReason(Owned.reason));
			}
		}
	}
}

// Builds the index on the first question after it was marked invalid. Code that changes the
// selection or the model must clear bOwnedIndexValid, or the answers keep describing the old one.
void FZQImageQualityResolver::EnsureOwnedIndex() const
{
	if (bOwnedIndexValid)
	{
		return;
	}
	bOwnedIndexValid = true;
	OwnedEntries.Reset();
	OwnedSettingIndex.Reset();
	for (const TPair<FString, FString>& Selected : ActiveProviders)
	{
		const zq::Provider* Provider = FindModelProvider(Selected.Value);
		// A missing provider ends the loop at once, because the condition tests the pointer before
		// its list.
		for (int32 Index = 0; Provider && Index < static_cast<int32>(Provider->owns.size()); ++Index)
		{
			// The entry keeps the provider id and a position instead of a pointer, and the reason
			// is looked up when asked for.
			const int32 Entry = OwnedEntries.Add(FOwnedEntry{ZQText::ToFString(Provider->owns[Index].setting), IdOf(*Provider), Index});
			TArray<FString> Ids;
			CollectSettingIds(OwnedEntries[Entry].Target, Ids);
			for (const FString& Id : Ids)
			{
				// The first entry to reach a setting keeps it, so entry order decides whose reason
				// is shown.
				if (!OwnedSettingIndex.Contains(Id))
				{
					OwnedSettingIndex.Add(Id, Entry);
				}
			}
		}
	}
}

// The lowest entry index that matches wins, whether it matched by an expanded id or by its own
// text.
bool FZQImageQualityResolver::IsOwnedSetting(const FString& SettingId, FText* OutReason) const
{
	EnsureOwnedIndex();
	if (OwnedEntries.IsEmpty())
	{
		return false;
	}
	// An entry owns the setting by an expanded id, or failing that by its own text exactly.
	int32 Owner = INDEX_NONE;
	if (const int32* Expanded = OwnedSettingIndex.Find(SettingId))
	{
		Owner = *Expanded;
	}
	// Only entries before the one already found can change the result. If the index gave 3 and
	// entry 1 has exactly this text, the owner becomes 1; if the index gave nothing, all entries
	// are compared.
	for (int32 Index = 0; Index < OwnedEntries.Num() && (Owner == INDEX_NONE || Index < Owner); ++Index)
	{
		if (OwnedEntries[Index].Target.Equals(SettingId, ESearchCase::CaseSensitive))
		{
			Owner = Index;
			break;
		}
	}
	if (Owner == INDEX_NONE)
	{
		return false;
	}
	// The reason is built only on request, which keeps the plain yes-or-no question cheap.
	if (OutReason)
	{
		const FOwnedEntry& Entry = OwnedEntries[Owner];
		const zq::Provider* Provider = FindModelProvider(Entry.ProviderId);
		// An empty text makes OwnedReason fall back to its general wording when the provider is
		// not found.
		const zq::Text Empty;
		*OutReason = OwnedReason(Provider ? Provider->owns[Entry.OwnsIndex].reason : Empty);
	}
	return true;
}
