// The image-quality resolver's refresh: detecting the providers on this machine, their states and
// capability facts, the console variables saved at the first refresh, and the refresh that the
// editor-hosted runtimes of one process share.
#include "Drivers/ZQImageQualityResolver.h"

#include "Drivers/ZQDisplayDrivers.h"
#include "HAL/IConsoleManager.h"
#include "Interfaces/IPluginManager.h"
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Reflection/ZQReflection.h"
#include "Runtime/IZQRuntimeServices.h"
#include "ZQLaunchPlan.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <algorithm>

namespace
{
	// The last refresh of an editor-hosted runtime, shared by the play sessions of one editor.
	struct FZQImageTechCache
	{
		// Holds the key from MakeSignature that the copy was made under; Refresh takes the copy
		// only while its own key matches, letter case ignored.
		FString Signature;
		TMap<FString, FZQTechnologyState> States;
		// The selections and saved values are handed only to a runtime that is not initialised
		// yet; one that is keeps its own.
		TMap<FString, FString> ActiveProviders;
		TMap<FString, FString> ActiveModes;
		TMap<FString, FString> SavedValues;
	};

	// The function-local static gives one cache per process, built on first use and unset until an
	// editor-hosted refresh fills it.
	TOptional<FZQImageTechCache>& SharedRefresh()
	{
		static TOptional<FZQImageTechCache> Cache;
		return Cache;
	}

	const TCHAR* const CapabilityFactPrefix = TEXT("cap.");

	FString ProviderKey(const zq::Provider& Provider)
	{
		return ZQText::ToFString(Provider.id);
	}

	// An empty name gives a null plugin and so false, which makes a provider with a blank plugin
	// check count as not present.
	bool IsPluginEnabled(const std::string& Name)
	{
		const TSharedPtr<IPlugin> Plugin = Name.empty() ? nullptr : IPluginManager::Get().FindPlugin(ZQText::ToFString(Name));
		return Plugin.IsValid() && Plugin->IsEnabled();
	}

	bool HasConsoleVariable(const std::string& Name)
	{
		return !Name.empty() && IConsoleManager::Get().FindConsoleVariable(*ZQText::ToFString(Name)) != nullptr;
	}
}

void FZQImageQualityResolver::ResetSharedRefresh()
{
	SharedRefresh().Reset();
}

// Takes one of two paths: an editor-hosted runtime with a matching shared refresh copies the
// states and republishes its facts, while any other detects the providers itself. Saving and
// adopting happen once per runtime, guarded by bInitialised.
void FZQImageQualityResolver::Refresh()
{
	// The index is built from the model and the selection, and either may differ after this call,
	// so IsOwnedSetting has to build it again.
	bOwnedIndexValid = false;
	// This runs before the cache is consulted because the swap-chain owner is not part of the
	// shared copy and would stay stale on the early return.
	UpdateActiveSwapChainOwner();
	const bool bEditorHosted = Runtime.HasStorageFolder();
	// Outside the editor the signature stays empty, and the cache is neither read nor written.
	const FString Signature = bEditorHosted ? MakeSignature() : FString();
	TOptional<FZQImageTechCache>& Cache = SharedRefresh();
	if (bEditorHosted && Cache && Cache->Signature.Equals(Signature, ESearchCase::IgnoreCase))
	{
		States = Cache->States;
		// A runtime that has already started keeps its selections, and its saved values still
		// describe the state before its own changes; copying over them would lose both.
		if (!bInitialised)
		{
			ActiveProviders = Cache->ActiveProviders;
			ActiveModes = Cache->ActiveModes;
			SavedValues = Cache->SavedValues;
			bInitialised = true;
		}
		// The copied states carry no facts, since those are set on each runtime. Old names are set
		// to false first, so that a fact no longer published does not stay true.
		RetractCapabilityFacts();
		for (const TPair<FString, FZQTechnologyState>& Entry : States)
		{
			PublishCapability(Entry.Key, Entry.Value);
		}
		return;
	}
	DetectProviders();
	if (!bInitialised)
	{
		// The values are read before anything is adopted, and adoption comes after detection, when
		// the states are filled.
		SaveConsoleVariables();
		AdoptTechnologiesInForce();
		bInitialised = true;
	}
	if (bEditorHosted)
	{
		Cache.Emplace(FZQImageTechCache{Signature, States, ActiveProviders, ActiveModes, SavedValues});
	}
}

// Finds the model's provider whose swap-chain entry names the one in use. The owner is cleared
// first, so both an empty answer and an unmatched name leave it empty; with several matches the
// first in model order wins.
void FZQImageQualityResolver::UpdateActiveSwapChainOwner()
{
	SwapChainOwner.Reset();
	const FString InUse = ZQLaunch::FindD3D12SwapChainProvider();
	if (InUse.IsEmpty())
	{
		return;
	}
	for (const zq::Provider& Provider : Runtime.GetModel().providers)
	{
		if (!ZQDrivers::IsSwapChainFrameGeneration(Provider))
		{
			continue;
		}
		for (const zq::SwapChainLine& Line : Provider.swapchains)
		{
			if (ZQText::ToFString(Line.provider).Equals(InUse, ESearchCase::IgnoreCase))
			{
				SwapChainOwner = ProviderKey(Provider);
				return;
			}
		}
	}
}

// With providers a and b and English as the language, the key is the RHI id followed by
// "|en|a;b;". The language belongs in it because the states hold reasons as finished texts, and
// the order of the providers counts too.
FString FZQImageQualityResolver::MakeSignature() const
{
	FString Signature = ZQQuality::GetCurrentRhiId() + TEXT("|") + FInternationalization::Get().GetCurrentLanguage()->GetName() + TEXT("|");
	for (const zq::Provider& Provider : Runtime.GetModel().providers)
	{
		Signature += ProviderKey(Provider) + TEXT(";");
	}
	return Signature;
}

FZQTechnologyState FZQImageQualityResolver::DetectProvider(const zq::Provider& Provider) const
{
	FZQTechnologyState State;
	// std::all_of is true for an empty list, so a provider without any checks counts as present.
	State.bPresent = std::all_of(Provider.detectPlugins.begin(), Provider.detectPlugins.end(), IsPluginEnabled)
		&& std::all_of(Provider.detectCvars.begin(), Provider.detectCvars.end(), HasConsoleVariable);
	// The kind is set before the early return, so that an undetected provider's state carries it
	// as well.
	State.Kind = ZQText::ToFString(Provider.kind);
	if (!State.bPresent)
	{
		return State;
	}
	const FZQValueContext Context = MakeContext();
	const FString Rhi = ZQQuality::GetCurrentRhiId();
	// An empty list of required RHIs accepts every RHI.
	const bool bApiPasses = Provider.requiredRhis.empty()
		|| std::any_of(Provider.requiredRhis.begin(), Provider.requiredRhis.end(), [&Rhi](const std::string& Word) { return ZQText::ToFString(Word).Equals(Rhi, ESearchCase::IgnoreCase); });
	if (bApiPasses)
	{
		zq::Value Supported;
		// Without a query the provider is supported; a query that is given but cannot be evaluated
		// counts as not supported.
		State.bSupported = !Provider.supported.given || (ZQDrivers::EvaluateWriteSpec(Provider.supported, Context, Supported) && Supported.IsTruthy());
	}
	else if (Provider.requiredRhis.size() >= 2)
	{
		// With two or more accepted RHIs the reason names the current one, as no single one is
		// required.
		State.Reason = FText::Format(FTextFormat(Runtime.GetText(TEXT("reason_not_with_rhi"), TEXT("Not available with {0}."))), ZQCaps::RhiDisplayName(Rhi));
	}
	else
	{
		// Exactly one name is left here, since an empty list passed above, so front() has an
		// element to return.
		State.Reason = FText::Format(FTextFormat(Runtime.GetText(TEXT("reason_requires_rhi"), TEXT("Requires {0}."))), ZQCaps::RhiDisplayName(ZQText::ToFString(Provider.requiredRhis.front())));
	}
	// The RHI branches have already given their reason, so this is for a support query that failed
	// or answered no.
	if (!State.bSupported && State.Reason.IsEmpty())
	{
		zq::Value Answer;
		FString Text;
		if (Provider.reason.given && ZQDrivers::EvaluateWriteSpec(Provider.reason, Context, Answer, &Text))
		{
			const std::string Wanted = ZQText::ToStdString(Text);
			for (size_t Index = 0; Index < Provider.reason.reasonEntries.size(); ++Index)
			{
				// The answer's text must equal an entry's key exactly. The texts run parallel to
				// the entries but may be fewer, in which case the entry's own string is shown
				// untranslated.
				if (Provider.reason.reasonEntries[Index].first == Wanted)
				{
					State.Reason = Index < Provider.reason.reasonTexts.size() ? Runtime.MakeText(Provider.reason.reasonTexts[Index])
																			   : FText::AsCultureInvariant(ZQText::ToFString(Provider.reason.reasonEntries[Index].second));
					break;
				}
			}
		}
		// This covers a provider without a reason query, a query that failed and an answer that no
		// entry lists.
		if (State.Reason.IsEmpty())
		{
			State.Reason = Runtime.GetText(TEXT("reason_not_supported"), TEXT("Not supported on this system."));
		}
	}
	return State;
}

void FZQImageQualityResolver::DetectProviders()
{
	States.Reset();
	RetractCapabilityFacts();
	for (const zq::Provider& Provider : Runtime.GetModel().providers)
	{
		const FZQTechnologyState State = DetectProvider(Provider);
		PublishCapability(ProviderKey(Provider), State);
		States.Add(ProviderKey(Provider), State);
	}
}

void FZQImageQualityResolver::PublishCapability(const FString& ProviderId, const FZQTechnologyState& State)
{
	// "cap.<id>", ".supported" and ".reason" are answered by the runtime from the states, so that
	// they follow the project's DisabledTechnologies and the provider id's exact spelling.
	const bool bUsable = State.bPresent && State.bSupported && ZQDrivers::IsTechnologyAllowed(ProviderId);
	const FString Prefix = CapabilityFactPrefix + ProviderId;
	const zq::Provider* Provider = Runtime.GetModel().FindProvider(ZQText::ToStdString(ProviderId));
	if (!Provider)
	{
		return;
	}
	const FZQValueContext Context = MakeContext();
	for (const zq::ProviderFact& Fact : Provider->facts)
	{
		zq::Value Answer;
		// An unusable provider skips the query and gets false even for a negated fact, and so does
		// a failed query. Otherwise negation flips the answer: a true answer with negated set
		// gives true != true, which is false.
		const bool bHolds = bUsable && ZQDrivers::EvaluateWriteSpec(Fact.source, Context, Answer) && Answer.IsTruthy() != Fact.negated;
		const FString Name = Prefix + TEXT(".") + ZQText::ToFString(Fact.name);
		Runtime.SetFactValue(Name, zq::Value::FromBool(bHolds));
		// The name is recorded even when the fact is false, so that RetractCapabilityFacts covers
		// whatever was set here.
		PublishedFacts.Add(Name);
	}
}

void FZQImageQualityResolver::RetractCapabilityFacts()
{
	for (const FString& Name : PublishedFacts)
	{
		Runtime.SetFactValue(Name, zq::Value::FromBool(false));
	}
	PublishedFacts.Reset();
}

// Gathers the fixed names and those in the providers' and modes' steps, then stores the current
// value of each as text.
void FZQImageQualityResolver::SaveConsoleVariables()
{
	TArray<FString> Names = {TEXT("r.ScreenPercentage"), TEXT("r.AntiAliasingMethod"), TEXT("r.TemporalAA.Upscaler"), TEXT("r.TemporalAA.Upsampling"), TEXT("r.MipMapLODBias"), TEXT("r.Tonemapper.Sharpen")};
	const auto AddStepNames = [&Names](const std::vector<zq::ActionStep>& Steps) {
		for (const zq::ActionStep& Step : Steps)
		{
			// Steps of kind 0 are reflected calls and have no variable to save.
			if (Step.kind != 0 && !Step.cvar.empty())
			{
				// FString equality ignores letter case, so a variable spelled in two ways is saved
				// once.
				Names.AddUnique(ZQText::ToFString(Step.cvar));
			}
		}
	};
	for (const zq::Provider& Provider : Runtime.GetModel().providers)
	{
		AddStepNames(Provider.onEnable);
		AddStepNames(Provider.onDisable);
		for (const zq::ProviderMode& Mode : Provider.modes)
		{
			AddStepNames(Mode.onEnter);
		}
	}
	for (const FString& Name : Names)
	{
		// A variable that is not registered gets no entry at all, rather than an empty value.
		if (const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(*Name))
		{
			SavedValues.Add(Name, Variable->GetString());
		}
	}
}
