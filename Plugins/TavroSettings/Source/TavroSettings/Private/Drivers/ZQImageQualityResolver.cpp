// The image-quality resolver in its least form: the model's providers with their modes, each
// present and supported unless the project disables it; a selection is recorded as made.
#include "Drivers/ZQImageQualityResolver.h"

#include "Algo/AnyOf.h"
#include "CoreGlobals.h"
#include "Drivers/ZQDriverValues.h"
#include "Drivers/ZQSettingDriver.h"
#include "Misc/CommandLine.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQLaunchPlan.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	FText LabelOf(const zq::Text& Text, const std::string& Fallback)
	{
		return FText::AsCultureInvariant(ZQText::ToFString(Text.source.empty() ? Fallback : Text.source));
	}

	bool SameId(const std::string& A, const FString& B)
	{
		return ZQText::ToFString(A).Equals(B, ESearchCase::IgnoreCase);
	}
}

namespace ZQDrivers
{
	bool IsTechnologyAllowed(const FString& TechnologyId)
	{
		const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
		return !Settings || !Settings->DisabledTechnologies.ContainsByPredicate([&TechnologyId](const FString& Id) { return Id.Equals(TechnologyId, ESearchCase::IgnoreCase); });
	}
}

void FZQImageQualityResolver::Refresh()
{
	for (FSelection* Selection : {&Upscaler, &FrameGeneration, &Latency})
	{
		if (!Selection->Provider.IsEmpty() && !FindProvider(Selection->Provider))
		{
			*Selection = FSelection();
		}
	}
}

const zq::Provider* FZQImageQualityResolver::FindProvider(const FString& ProviderId) const
{
	for (const zq::Provider& Provider : Runtime.GetModel().providers)
	{
		if (SameId(Provider.id, ProviderId))
		{
			return ZQDrivers::IsTechnologyAllowed(ZQText::ToFString(Provider.id)) ? &Provider : nullptr;
		}
	}
	return nullptr;
}

bool FZQImageQualityResolver::HasProvider(const FString& ProviderId) const
{
	return FindProvider(ProviderId) != nullptr;
}

TOptional<FZQTechnologyState> FZQImageQualityResolver::FindTechnology(const FString& ProviderId) const
{
	// Every allowed provider of the model counts as present and supported here.
	return HasProvider(ProviderId) ? TOptional<FZQTechnologyState>(FZQTechnologyState{true, true, FText()}) : TOptional<FZQTechnologyState>();
}

FZQImageQualityResolver::FSelection* FZQImageQualityResolver::FindSelection(const FString& Kind)
{
	return const_cast<FSelection*>(static_cast<const FZQImageQualityResolver*>(this)->FindSelection(Kind));
}

const FZQImageQualityResolver::FSelection* FZQImageQualityResolver::FindSelection(const FString& Kind) const
{
	if (Kind == TEXT("upscaler"))
	{
		return &Upscaler;
	}
	if (Kind == TEXT("framegen"))
	{
		return &FrameGeneration;
	}
	return Kind == TEXT("latency") ? &Latency : nullptr;
}

bool FZQImageQualityResolver::Resolve(const FString& Kind, const FString& ProviderId, const FString& ModeId)
{
	FSelection* Selection = FindSelection(Kind);
	if (!Selection)
	{
		return false;
	}
	if (Kind == TEXT("framegen"))
	{
		PendingFrameGeneration.Reset();
	}
	if (ProviderId.IsEmpty())
	{
		*Selection = FSelection();
		return true;
	}
	const zq::Provider* Provider = FindProvider(ProviderId);
	if (!Provider || !SameId(Provider->kind, Kind))
	{
		return false;
	}
	FString Mode = ModeId.IsEmpty() ? ZQText::ToFString(Provider->defaultMode) : ModeId;
	if (!Mode.IsEmpty())
	{
		const zq::ProviderMode* Found = nullptr;
		for (const zq::ProviderMode& Candidate : Provider->modes)
		{
			Found = Found ? Found : (SameId(Candidate.id, Mode) ? &Candidate : nullptr);
		}
		if (!Found && !ModeId.IsEmpty())
		{
			return false;
		}
		Mode = Found ? ZQText::ToFString(Found->id) : FString();
	}
	if (Kind == TEXT("framegen") && RequiresRestartFor(ProviderId))
	{
		PendingFrameGeneration = Mode.IsEmpty() ? ZQText::ToFString(Provider->id) : ZQText::ToFString(Provider->id) + TEXT(":") + Mode;
		return false;
	}
	Selection->Provider = ZQText::ToFString(Provider->id);
	Selection->Mode = Mode;
	return true;
}

FString FZQImageQualityResolver::GetSelectedProvider(const FString& Kind) const
{
	const FSelection* Selection = FindSelection(Kind);
	return Selection ? Selection->Provider : FString();
}

FString FZQImageQualityResolver::GetSelectedMode(const FString& Kind) const
{
	const FSelection* Selection = FindSelection(Kind);
	return Selection ? Selection->Mode : FString();
}

void FZQImageQualityResolver::GetProviderOptions(const FString& Kind, TArray<FZQDriverOption>& OutOptions) const
{
	for (const zq::Provider& Provider : Runtime.GetModel().providers)
	{
		if (SameId(Provider.kind, Kind) && ZQDrivers::IsTechnologyAllowed(ZQText::ToFString(Provider.id)))
		{
			FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
			Option.Id = ZQText::ToFString(Provider.id);
			Option.Label = LabelOf(Provider.label, Provider.id);
		}
	}
}

void FZQImageQualityResolver::GetModeAvailability(const FString& ProviderId, TArray<FZQDriverOption>& OutOptions) const
{
	if (const zq::Provider* Provider = FindProvider(ProviderId))
	{
		for (const zq::ProviderMode& Mode : Provider->modes)
		{
			FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
			Option.Id = ZQText::ToFString(Mode.id);
			Option.Label = LabelOf(Mode.label, Mode.id);
		}
	}
}

void FZQImageQualityResolver::GetComboOptions(const FString& Kind, TArray<FZQDriverOption>& OutOptions) const
{
	FZQDriverOption& Off = OutOptions.AddDefaulted_GetRef();
	Off.Id = TEXT("off");
	Off.Label = FText::AsCultureInvariant(TEXT("Off"));
	TArray<FZQDriverOption> Providers;
	GetProviderOptions(Kind, Providers);
	for (const FZQDriverOption& Provider : Providers)
	{
		TArray<FZQDriverOption> Modes;
		GetModeAvailability(Provider.Id, Modes);
		if (Modes.IsEmpty())
		{
			OutOptions.Add(Provider);
			continue;
		}
		for (const FZQDriverOption& Mode : Modes)
		{
			FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
			Option.Id = Provider.Id + TEXT(":") + Mode.Id;
			Option.Label = FText::Format(FText::AsCultureInvariant(TEXT("{0}: {1}")), Provider.Label, Mode.Label);
		}
	}
}

void FZQImageQualityResolver::ApplySharpness(double Value)
{
	const double Clamped = FMath::Clamp(Value, 0.0, 1.0);
	if (Upscaler.Provider.IsEmpty())
	{
		Sharpness.Reset();
		ZQDrivers::SetConsoleVariable(TEXT("r.Tonemapper.Sharpen"), ZQDrivers::FloatText(Clamped));
		return;
	}
	Sharpness = Clamped;
}

void FZQImageQualityResolver::CollectLockedSettings(TArray<TPair<FString, FString>>& OutLocked, TArray<FText>& OutReasons) const
{
	for (const FSelection* Selection : {&Upscaler, &FrameGeneration, &Latency})
	{
		const zq::Provider* Provider = Selection->Provider.IsEmpty() ? nullptr : FindProvider(Selection->Provider);
		if (!Provider)
		{
			continue;
		}
		for (const zq::ImpliedValue& Implied : Provider->implies)
		{
			const FString Target = ZQText::ToFString(Implied.setting);
			TArray<FString> Ids;
			for (const zq::Setting* Bound : Runtime.FindSettingsBoundToDriver(ZQText::ToName(Target)))
			{
				Ids.Add(ZQText::ToFString(Bound->id));
			}
			if (Ids.IsEmpty() && Runtime.GetSettingValue(Implied.setting).IsSet())
			{
				Ids.Add(Target);
			}
			for (const FString& Id : Ids)
			{
				OutLocked.Emplace(Id, ZQText::ToFString(Implied.value));
				OutReasons.Add(LabelOf(Implied.reason, Provider->id));
			}
		}
	}
}

bool FZQImageQualityResolver::IsSettingOwned(const FString& SettingId, FText* OutReason) const
{
	const FSelection* const Selections[] = {&Upscaler, &FrameGeneration, &Latency};
	const bool bOwnsAny = Algo::AnyOf(Selections, [this](const FSelection* Selection) {
		const zq::Provider* Provider = Selection->Provider.IsEmpty() ? nullptr : FindProvider(Selection->Provider);
		return Provider && !Provider->owns.empty();
	});
	// Rows ask for every setting: without a selected provider that owns settings, none is owned.
	if (!bOwnsAny)
	{
		return false;
	}
	// Every row asks, so the model is searched by bytes, without making engine strings.
	const std::string Wanted = ZQText::ToStdString(SettingId);
	const zq::Setting* Setting = nullptr;
	for (const zq::Setting& Candidate : Runtime.GetModel().settings)
	{
		if (ZQText::EqualsIgnoringAsciiCase(Candidate.id, Wanted))
		{
			Setting = &Candidate;
			break;
		}
	}
	for (const FSelection* Selection : {&Upscaler, &FrameGeneration, &Latency})
	{
		const zq::Provider* Provider = Selection->Provider.IsEmpty() ? nullptr : FindProvider(Selection->Provider);
		for (const zq::OwnedSetting& Owned : Provider ? Provider->owns : std::vector<zq::OwnedSetting>())
		{
			const bool bByDriver = Setting && Setting->bind.kind == 1 && Setting->bind.name == Owned.setting;
			if (SameId(Owned.setting, SettingId) || bByDriver)
			{
				if (OutReason)
				{
					*OutReason = LabelOf(Owned.reason, Provider->id);
				}
				return true;
			}
		}
	}
	return false;
}

bool FZQImageQualityResolver::RequiresRestartFor(const FString& ProviderId) const
{
	const zq::Provider* Provider = FindProvider(ProviderId);
	if (!Provider || Provider->kind != "framegen" || Provider->swapchains.empty())
	{
		return false;
	}
	return !ZQText::ToFString(Provider->swapchains.front().provider).Equals(ZQLaunch::GetStartupPlan().SwapChainProvider, ESearchCase::IgnoreCase);
}

FZQLaunchPlan FZQImageQualityResolver::BuildLaunchPlan(const FString& RequestedFrameGeneration) const
{
	FString ProviderId;
	FString Mode;
	if (!RequestedFrameGeneration.Split(TEXT(":"), &ProviderId, &Mode))
	{
		ProviderId = RequestedFrameGeneration;
	}
	ProviderId.TrimStartAndEndInline();
	const zq::Provider* Requested = ProviderId.Equals(TEXT("off"), ESearchCase::IgnoreCase) ? nullptr : FindProvider(ProviderId);
	FZQLaunchPlan Plan;
	if (Requested && !Requested->swapchains.empty())
	{
		Plan.SwapChainProvider = ZQText::ToFString(Requested->swapchains.front().provider);
	}
	// Every other frame generation's swap chain goes when the kept one is there.
	for (const zq::Provider& Provider : Runtime.GetModel().providers)
	{
		for (const zq::SwapChainLine& Line : Provider.kind == "framegen" ? Provider.swapchains : std::vector<zq::SwapChainLine>())
		{
			const FString Name = ZQText::ToFString(Line.provider);
			if (!Name.Equals(Plan.SwapChainProvider, ESearchCase::IgnoreCase) && !Plan.RemoveWhenKept.Contains(Name))
			{
				Plan.RemoveWhenKept.Add(Name);
			}
		}
	}
	if (Plan.SwapChainProvider.IsEmpty())
	{
		Plan.RemoveWhenKept.Reset();
	}
	return Plan;
}

void FZQImageQualityResolver::WriteLaunchPlan(const FString& RequestedFrameGeneration)
{
	const bool bUsesLaunchPlan = Runtime.GetModel().providers.end() !=
		std::find_if(Runtime.GetModel().providers.begin(), Runtime.GetModel().providers.end(),
			[](const zq::Provider& Provider) { return Provider.kind == "framegen" && !Provider.swapchains.empty(); });
	if (Runtime.HasStorageFolder() || Runtime.GetOptions().bCommandlet || IsRunningCommandlet() || !bUsesLaunchPlan || ZQLaunch::IsPlanUnmanaged())
	{
		return;
	}
	ZQLaunch::WritePlan(BuildLaunchPlan(RequestedFrameGeneration), GGameUserSettingsIni);
}

void FZQImageQualityResolver::SuspendFrameGeneration(bool bSuspend)
{
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	if (bSuspend == bFrameGenerationSuspended || (bSuspend && Settings && !Settings->bSuspendFrameGenerationInMenu))
	{
		return;
	}
	bFrameGenerationSuspended = bSuspend;
	if (bSuspend)
	{
		SuspendedFrameGeneration = FrameGeneration;
		FrameGeneration = FSelection();
	}
	else
	{
		FrameGeneration = SuspendedFrameGeneration;
		SuspendedFrameGeneration = FSelection();
	}
}
