// The image-quality resolver's actions: running steps, selecting and enabling technologies,
// adopting those already in force, sharpening, menu suspension and the frame-generation launch plan.
#include "Drivers/ZQImageQualityResolver.h"

#include "CoreGlobals.h"
#include "Drivers/ZQConsoleVariables.h"
#include "Drivers/ZQDisplayDrivers.h"
#include "HAL/IConsoleManager.h"
#include "LegacyScreenPercentageDriver.h"
#include "Reflection/ZQReflection.h"
#include "Runtime/IZQRuntimeServices.h"
#include "Runtime/ZQRuntimeOptions.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQLaunchPlan.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <algorithm>
#include <cmath>

namespace
{
	const TCHAR* const UpscalerGroup = TEXT("upscaler");
	const TCHAR* const TonemapperSharpen = TEXT("r.Tonemapper.Sharpen");
	constexpr double ScoreTolerance = 1e-8;

	FString ProviderIdOf(const zq::Provider& Provider)
	{
		return ZQText::ToFString(Provider.id);
	}

	FString GroupOf(const zq::Provider& Provider)
	{
		return ZQDrivers::NormaliseTechnologyKind(ZQText::ToFString(Provider.kind));
	}

	bool HasControlCharacter(const FString& Text)
	{
		for (const TCHAR Character : Text)
		{
			if (Character < 0x20 || Character == 0x7f)
			{
				return true;
			}
		}
		return false;
	}
}

// The context is a snapshot. Steps that change the screen percentage make it stale, so Resolve
// builds a new one before it checks the outcome. Value is not filled here; ApplySharpness sets it
// on its own copy.
FZQValueContext FZQImageQualityResolver::MakeContext() const
{
	const FIntPoint Output = ZQDrivers::GetViewportSize();
	FZQValueContext Context;
	Context.OutputX = Output.X;
	Context.OutputY = Output.Y;
	Context.Percent = GetScreenPercentageInForce();
	return Context;
}

// Asks the engine's heuristic which resolution fraction it would pick with no explicit percentage
// set, then scales it to percent, so a fraction of 0.5 returns 50.
double FZQImageQualityResolver::DefaultScreenPercentage(FIntPoint ViewportSize)
{
	FStaticResolutionFractionHeuristic Heuristic;
	Heuristic.Settings.PullRunTimeRenderingSettings();
	const IConsoleManager& Console = IConsoleManager::Get();
	if (const IConsoleVariable* Mode = Console.FindConsoleVariable(TEXT("r.ScreenPercentage.Default.Desktop.Mode")))
	{
		Heuristic.Settings.Mode = static_cast<EScreenPercentageMode>(FMath::Clamp(Mode->GetInt(), 0, 2));
	}
	if (const IConsoleVariable* Manual = Console.FindConsoleVariable(TEXT("r.ScreenPercentage.Default")))
	{
		// The variable holds percent while the heuristic takes a fraction: 75 becomes 0.75. Zero
		// and negative values are raised to 1 and give 0.01.
		Heuristic.Settings.GlobalResolutionFraction = FMath::Max(Manual->GetFloat(), 1.0f) / 100.0f;
	}
	Heuristic.TotalDisplayedPixelCount = FMath::Max(ViewportSize.X * ViewportSize.Y, 1);
	Heuristic.SecondaryViewFraction = 1.0f;
	Heuristic.DPIScale = 1.0f;
	return Heuristic.ResolveResolutionFraction() * 100.0;
}

double FZQImageQualityResolver::GetScreenPercentageInForce()
{
	const IConsoleVariable* Percentage = IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"));
	if (Percentage && Percentage->GetFloat() > 0.0f)
	{
		return Percentage->GetFloat();
	}
	return DefaultScreenPercentage(ZQDrivers::GetViewportSize());
}

// Runs one step, picked by kind: a reflected call (0), setting a console variable (1), withdrawing
// the framework's value (2) or restoring an earlier value (3). OutValue is written for kind 0
// alone, even when the call fails. An unknown kind fails.
bool FZQImageQualityResolver::RunAction(const zq::ActionStep& Step, const FZQValueContext& Context, zq::Value* OutValue) const
{
	const FString Name = ZQText::ToFString(Step.cvar);
	switch (Step.kind)
	{
	case 0:
	{
		const FZQReflectCallResult Result = FZQReflectCall::CallOnClassDefault(ZQText::ToFString(Step.classPath), ZQText::ToFString(Step.function),
			FZQReflectCall::MakeParams(Step.params, Context), ZQText::ToFString(Step.output));
		if (OutValue)
		{
			*OutValue = Result.Value;
		}
		return Result.bCalled && Result.Error.IsEmpty();
	}
	case 1:
	{
		const FString Value = ZQCVars::ExpandStepValue(Step, Context);
		// A dollar sign still leading the text after expansion means the placeholder got no value.
		// The step fails rather than write the placeholder itself into the variable.
		if (Value.StartsWith(TEXT("$")))
		{
			return false;
		}
		return ZQCVars::SetConsoleVariable(Name, Value, ZQCVars::PriorityOfWord(Step.priority)) != EZQCVarSetResult::Refused;
	}
	case 2:
	{
		IConsoleVariable* Variable = Name.IsEmpty() ? nullptr : IConsoleManager::Get().FindConsoleVariable(*Name);
		if (Variable && !ZQCVars::IsProtected(*Variable))
		{
			Variable->Unset(ECVF_SetByGameOverride, ZQCVars::GetSetByTag());
		}
		return true;
	}
	case 3:
	{
		IConsoleVariable* Variable = Name.IsEmpty() ? nullptr : IConsoleManager::Get().FindConsoleVariable(*Name);
		if (!Variable || ZQCVars::IsProtected(*Variable))
		{
			return true;
		}
		const FString* Saved = SavedValues.Find(Name);
		const FString Target = Saved ? *Saved : Variable->GetDefaultValue();
		if (ZQCVars::ValueEquals(*Variable, Target))
		{
			return true;
		}
		// A value the player typed into the console stays.
		if (ZQCVars::CurrentPriority(*Variable) == static_cast<uint32>(ECVF_SetByConsole))
		{
			return true;
		}
		// The console manager ignores a write of lower priority than the current one, so this
		// writes at the current priority or at game override, whichever is higher. Reading the
		// value back tells whether it took.
		Variable->Set(*Target, IConsoleVariable::FSetContext(static_cast<EConsoleVariableFlags>(FMath::Max(ZQCVars::CurrentPriority(*Variable), static_cast<uint32>(ECVF_SetByGameOverride))), ZQCVars::GetSetByTag()));
		return ZQCVars::ValueEquals(*Variable, Target);
	}
	default:
		return false;
	}
}

bool FZQImageQualityResolver::RunActions(const std::vector<zq::ActionStep>& Steps, const FZQValueContext& Context) const
{
	bool bAll = true;
	for (const zq::ActionStep& Step : Steps)
	{
		// RunAction stands left of the && so that it runs for every step. The other way round, the
		// first failure would skip the rest. An empty list returns true.
		bAll = RunAction(Step, Context) && bAll;
	}
	return bAll;
}

// Runs the provider's disable steps but leaves the selection maps to the caller. A deferred
// provider is skipped because it is already off: either the menu suspended it, or it was chosen
// during suspension and has not been enabled yet.
void FZQImageQualityResolver::DisableProvider(const FString& ProviderId)
{
	if (ProviderId.IsEmpty() || DeferredProviders.Contains(ProviderId))
	{
		return;
	}
	if (const zq::Provider* Provider = FindModelProvider(ProviderId))
	{
		RunActions(Provider->onDisable, MakeContext());
	}
}

// Forgets the group's choice without running a step, so DisableProvider has to be called first,
// while the id can still be looked up in ActiveProviders.
void FZQImageQualityResolver::Deselect(const FString& Group)
{
	ActiveProviders.Remove(Group);
	ActiveModes.Remove(Group);
	bOwnedIndexValid = false;
}

// Switches one group: the old provider goes off, conflicting groups are cleared, the choice is
// recorded, then the enable and mode steps run and are checked. True also covers requests that
// wait for a restart or for the menu to close. An unknown, unusable or wrong-group id returns
// false and keeps the active selection.
bool FZQImageQualityResolver::Resolve(const FString& Kind, const FString& ProviderId, const FString& ModeId)
{
	if (!bInitialised)
	{
		Refresh();
	}
	const FString Group = ZQDrivers::NormaliseTechnologyKind(Kind);
	const FString Id = ProviderId.TrimStartAndEnd();
	const FString Previous = GetSelectedProvider(Group);
	if (Group == TEXT("framegen"))
	{
		PendingFrameGeneration.Reset();
	}

	if (Id.IsEmpty() || Id.Equals(TEXT("off"), ESearchCase::IgnoreCase))
	{
		if (Group == UpscalerGroup)
		{
			return false;
		}
		DisableProvider(Previous);
		Deselect(Group);
		return true;
	}

	const zq::Provider* Provider = FindProvider(Id);
	if (!Provider || GroupOf(*Provider) != Group || !IsUsable(*Provider))
	{
		return false;
	}
	const FString Chosen = ProviderIdOf(*Provider);
	const FString Mode = ZQProviders::ChooseMode(*Provider, ModeId);
	const bool bHeld = bSuspended && Provider->menuSuspend;

	// Swap-chain frame generation can run only if its provider owns the swap chain. Otherwise the
	// previous provider goes off and the request is kept as id:mode, or as the bare id without a
	// mode, for GetPendingFrameGeneration to report.
	if (ZQDrivers::IsSwapChainFrameGeneration(*Provider) && !Chosen.Equals(SwapChainOwner, ESearchCase::IgnoreCase))
	{
		DisableProvider(Previous);
		Deselect(Group);
		PendingFrameGeneration = ModeId.IsEmpty() ? Id : Id + TEXT(":") + ModeId;
		return true;
	}

	if (!Previous.Equals(Chosen, ESearchCase::IgnoreCase))
	{
		DisableProvider(Previous);
		// A set SharpenOwner means the outgoing upscaler did the sharpening and the tonemapper may
		// be held at 0 for it. Withdrawing that value ends the hold before the new upscaler
		// starts.
		if (Group == UpscalerGroup && !SharpenOwner.IsEmpty())
		{
			SharpenOwner.Reset();
			ZQCVars::UnsetFrameworkValue(TonemapperSharpen);
		}
		for (const std::string& Conflict : Provider->conflicts)
		{
			const FString ConflictId = ZQText::ToFString(Conflict);
			// Losing groups are collected first because Deselect removes entries from
			// ActiveProviders, which must not happen while the loop below walks that map.
			TArray<FString> Losing;
			for (const TPair<FString, FString>& Selected : ActiveProviders)
			{
				if (Selected.Key != Group && Selected.Value.Equals(ConflictId, ESearchCase::IgnoreCase))
				{
					Losing.Add(Selected.Key);
				}
			}
			for (const FString& LosingGroup : Losing)
			{
				DisableProvider(ActiveProviders.FindChecked(LosingGroup));
				Deselect(LosingGroup);
			}
		}
		ActiveProviders.Add(Group, Chosen);
		ActiveModes.Add(Group, Mode);
		bOwnedIndexValid = false;
		if (bHeld)
		{
			DeferredProviders.Add(Chosen);
			return true;
		}
		EnableTechnology(*Provider);
	}
	else
	{
		ActiveModes.Add(Group, Mode);
		// The new mode is already in ActiveModes, where resuming will find it. Running its steps
		// now would touch a technology that is meant to stay suspended.
		if (DeferredProviders.Contains(Chosen))
		{
			return true;
		}
	}

	ApplyMode(*Provider, Mode);
	// ApplyMode may have changed the screen percentage that expected values expand to, so the
	// check needs a fresh context.
	const FZQValueContext Context = MakeContext();
	FString Message;
	const zq::ProviderMode* Applied = ZQProviders::FindMode(*Provider, Mode);
	if (ZQCVars::CheckLines(Provider->onEnable, Context, Message) && (!Applied || ZQCVars::CheckLines(Applied->onEnter, Context, Message)))
	{
		return true;
	}
	UE_LOG(LogTavroSettings, Log, TEXT("Image quality: '%s' did not take: %s."), *Chosen, *Message);
	// Fallback candidates have no detectPlugins, so a fallback that fails too does not enter this
	// branch and the recursion ends there. The result stays false even when the fallback works,
	// since the requested upscaler is not in force.
	if (Group == UpscalerGroup && !Provider->detectPlugins.empty())
	{
		ResolveFallbackUpscaler(*Provider);
	}
	return false;
}

void FZQImageQualityResolver::ResolveFallbackUpscaler(const zq::Provider& Failed)
{
	const zq::Provider* Fallback = nullptr;
	for (const zq::Provider& Candidate : Runtime.GetModel().providers)
	{
		if (&Candidate != &Failed && GroupOf(Candidate) == UpscalerGroup && Candidate.detectPlugins.empty() && IsUsable(Candidate)
			&& (!Fallback || Candidate.order < Fallback->order))
		{
			Fallback = &Candidate;
		}
	}
	if (Fallback)
	{
		Resolve(UpscalerGroup, ProviderIdOf(*Fallback), FString());
	}
}

// The temporal setup comes before the provider's own steps, which therefore have the last word on
// a variable that both set.
void FZQImageQualityResolver::EnableTechnology(const zq::Provider& Provider)
{
	if (Provider.temporal)
	{
		ApplyTemporalUpscaling();
	}
	RunActions(Provider.onEnable, MakeContext());
}

// Returns -1 for no percentage or a failed query, which keeps a constant 0 distinct from no
// answer. A constant of -5 becomes 0, while a query answering 0 becomes 100. bOutConstant tells
// ApplyMode that a second evaluation is needless.
double FZQImageQualityResolver::ModeScreenPercentage(const zq::ProviderMode& Mode, const FZQValueContext& Context, bool& bOutConstant) const
{
	bOutConstant = false;
	if (!Mode.percent.given)
	{
		return -1.0;
	}
	if (Mode.percent.isValue)
	{
		bOutConstant = true;
		return FMath::Max(Mode.percent.value, 0.0);
	}
	zq::Value Answer;
	if (!ZQDrivers::EvaluateWriteSpec(Mode.percent, Context, Answer))
	{
		return -1.0;
	}
	const double Number = Answer.ToNumber();
	// A query that answers nothing usable (not a number, or not above 0) means full resolution.
	return std::isfinite(Number) && Number > 0.0 ? Number : 100.0;
}

// A query is evaluated twice: before the steps, because they may use the percentage, and after
// them, because entering the mode may change the answer. With 67 before and 50 after, 50 is
// written; if the second answer is unusable, 67 is. With neither usable, r.ScreenPercentage stays
// as the steps left it.
void FZQImageQualityResolver::ApplyMode(const zq::Provider& Provider, const FString& ModeId)
{
	const zq::ProviderMode* Mode = ZQProviders::FindMode(Provider, ModeId);
	if (!Mode)
	{
		return;
	}
	FZQValueContext Context = MakeContext();
	bool bConstant = false;
	const double Before = ModeScreenPercentage(*Mode, Context, bConstant);
	Context.Percent = Before;
	RunActions(Mode->onEnter, Context);
	if (!Mode->percent.given)
	{
		return;
	}
	double Percent = Before;
	if (!bConstant)
	{
		zq::Value Answer;
		const double After = ZQDrivers::EvaluateWriteSpec(Mode->percent, Context, Answer) ? Answer.ToNumber() : -1.0;
		if (std::isfinite(After) && After > 0.0)
		{
			Percent = After;
		}
		else if (Before < 0.0)
		{
			return;
		}
	}
	ZQCVars::SetConsoleVariable(TEXT("r.ScreenPercentage"), ZQText::ToFString(zq::FormatNumber(Percent)));
}

void FZQImageQualityResolver::ApplyTemporalUpscaling()
{
	const IConsoleManager& Console = IConsoleManager::Get();
	const IConsoleVariable* Method = Console.FindConsoleVariable(TEXT("r.AntiAliasingMethod"));
	const IConsoleVariable* Upsampling = Console.FindConsoleVariable(TEXT("r.TemporalAA.Upsampling"));
	// Methods 4 and 2 are kept, except 2 while upsampling is 0; another value, such as 1, becomes
	// 4. The test must precede the write that sets upsampling to 1, or that exception could no
	// longer be seen.
	if (Method && ((Method->GetInt() != 4 && Method->GetInt() != 2) || (Method->GetInt() == 2 && Upsampling && Upsampling->GetInt() == 0)))
	{
		ZQCVars::SetIfDifferent(TEXT("r.AntiAliasingMethod"), TEXT("4"));
	}
	ZQCVars::SetIfDifferent(TEXT("r.TemporalAA.Upscaler"), TEXT("1"));
	ZQCVars::SetIfDifferent(TEXT("r.TemporalAA.Upsampling"), TEXT("1"));
}

// Infers from current values which technologies are in force and records them without running
// their enable or mode steps. The first pass keeps the best-scoring provider per group, scored by
// its share of matching lines; the second settles the mode.
void FZQImageQualityResolver::AdoptTechnologiesInForce()
{
	struct FCandidate
	{
		const zq::Provider* Provider = nullptr;
		double Score = 0.0;
		int32 Matched = 0;
		FString Mode;
	};
	TMap<FString, FCandidate> Candidates;
	const FZQValueContext Context = MakeContext();
	for (const zq::Provider& Provider : Runtime.GetModel().providers)
	{
		if (!IsUsable(Provider) || (ZQDrivers::IsSwapChainFrameGeneration(Provider) && !ProviderIdOf(Provider).Equals(SwapChainOwner, ESearchCase::IgnoreCase)))
		{
			continue;
		}
		int32 Total = 0;
		int32 Matched = 0;
		ZQCVars::CountLines(Provider.onEnable, Context, Total, Matched);
		int32 BestMode = 0;
		FString FullMode;
		bool bAnyMode = false;
		for (const zq::ProviderMode& Mode : Provider.modes)
		{
			if (ZQDrivers::IsSharpenMode(Mode.id))
			{
				continue;
			}
			int32 ModeTotal = 0;
			int32 ModeMatched = 0;
			ZQCVars::CountLines(Mode.onEnter, Context, ModeTotal, ModeMatched);
			bAnyMode = bAnyMode || ModeTotal > 0;
			if (ModeTotal > 0 && ModeMatched == ModeTotal && ModeMatched > BestMode)
			{
				BestMode = ModeMatched;
				FullMode = ZQText::ToFString(Mode.id);
			}
		}
		if (BestMode < 1)
		{
			// When modes have lines but none matches fully, one missed line is added. Three of
			// three enable lines then score 3/4 = 0.75, whereas a fully matched mode of two lines
			// would give 5/5 = 1.
			Total += bAnyMode ? 1 : 0;
		}
		else
		{
			Matched += BestMode;
			Total += BestMode;
		}
		const FString Group = GroupOf(Provider);
		// An upscaler must match completely, so that 3/4 is rejected here, while another group
		// would accept it. At least one matching line is needed in either case.
		if (Total <= 0 || Matched <= 0 || (Group == UpscalerGroup && Matched != Total))
		{
			continue;
		}
		const double Score = static_cast<double>(Matched) / Total;
		FCandidate* Earlier = Candidates.Find(Group);
		bool bReplaces = !Earlier;
		if (Earlier)
		{
			// Equal scores go to the provider with detectPlugins, then to more matched lines, so
			// 4/4 beats 2/2, then to the lower order. If all are equal, the earlier candidate
			// stays.
			const bool bNewPlugin = !Provider.detectPlugins.empty();
			const bool bOldPlugin = !Earlier->Provider->detectPlugins.empty();
			if (Score > Earlier->Score + ScoreTolerance)
			{
				bReplaces = true;
			}
			else if (FMath::Abs(Score - Earlier->Score) <= ScoreTolerance)
			{
				if (bNewPlugin != bOldPlugin)
				{
					bReplaces = bNewPlugin;
				}
				else if (Matched != Earlier->Matched)
				{
					bReplaces = Matched > Earlier->Matched;
				}
				else
				{
					bReplaces = Provider.order < Earlier->Provider->order;
				}
			}
		}
		if (bReplaces)
		{
			Candidates.Add(Group, FCandidate{&Provider, Score, Matched, FullMode});
		}
	}

	const IConsoleVariable* PercentVariable = IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"));
	const double Current = PercentVariable ? PercentVariable->GetFloat() : 0.0;
	for (const TPair<FString, FCandidate>& Entry : Candidates)
	{
		const zq::Provider& Provider = *Entry.Value.Provider;
		FString Mode = Entry.Value.Mode;
		if (Mode.IsEmpty())
		{
			// A mode fits only when it lies less than 0.6 points from the current percentage: at
			// 67, a mode of 66.7 fits and one of 66 does not. The limit shrinks with each hit, so
			// the nearest wins.
			double Nearest = 0.6;
			for (const zq::ProviderMode& Candidate : Provider.modes)
			{
				if (ZQDrivers::IsSharpenMode(Candidate.id))
				{
					continue;
				}
				bool bConstant = false;
				const double Percent = ModeScreenPercentage(Candidate, Context, bConstant);
				double Distance = -1.0;
				if (Percent > 0.0)
				{
					Distance = FMath::Abs(Percent - Current);
				}
				else if (bConstant && Percent == 0.0 && Current <= 0.0)
				{
					// A constant 0 means no explicit percentage, which is an exact match when the
					// variable is missing or not above 0.
					Distance = 0.0;
				}
				if (Distance >= 0.0 && Distance < Nearest)
				{
					Nearest = Distance;
					Mode = ZQText::ToFString(Candidate.id);
				}
			}
		}
		if (Mode.IsEmpty())
		{
			Mode = ZQProviders::ChooseMode(Provider, FString());
		}
		ActiveProviders.Add(Entry.Key, ProviderIdOf(Provider));
		ActiveModes.Add(Entry.Key, Mode);
	}
	bOwnedIndexValid = false;
}

// The emptiness test is needed because, with no owner and no upscaler, two empty strings would
// compare equal. A held value stops counting once another upscaler is selected.
bool FZQImageQualityResolver::GetSharpnessOverride(double& OutValue) const
{
	if (SharpenOwner.IsEmpty() || !SharpenOwner.Equals(GetSelectedProvider(UpscalerGroup), ESearchCase::IgnoreCase))
	{
		return false;
	}
	OutValue = SharpenValue;
	return true;
}

// Tries the selected upscaler's sharpen mode first and uses the tonemapper if there is none or its
// steps fail. For 0.5 with a working sharpen mode, the upscaler gets 0.5 and the tonemapper 0,
// which avoids sharpening twice; otherwise the tonemapper gets 0.5. A value that is not finite
// counts as 0.
void FZQImageQualityResolver::ApplySharpness(double Value)
{
	const double Clamped = std::isfinite(Value) ? FMath::Clamp(Value, 0.0, 1.0) : 0.0;
	const FString Upscaler = GetSelectedProvider(UpscalerGroup);
	const zq::Provider* Provider = FindProvider(Upscaler);
	const zq::ProviderMode* Sharpen = nullptr;
	for (int32 Index = 0; Provider && !Sharpen && Index < static_cast<int32>(Provider->modes.size()); ++Index)
	{
		Sharpen = ZQDrivers::IsSharpenMode(Provider->modes[Index].id) ? &Provider->modes[Index] : nullptr;
	}
	FString Text;
	if (Sharpen && !Sharpen->onEnter.empty())
	{
		FZQValueContext Context = MakeContext();
		Context.Value = Clamped;
		if (RunActions(Sharpen->onEnter, Context))
		{
			SharpenOwner = ProviderIdOf(*Provider);
			SharpenValue = Clamped;
			if (Clamped <= 0.0)
			{
				ZQCVars::UnsetFrameworkValue(TonemapperSharpen);
				return;
			}
			Text = TEXT("0");
		}
	}
	if (Text.IsEmpty())
	{
		SharpenOwner.Reset();
		Text = ZQText::ToFString(zq::FormatNumber(Clamped));
	}
	IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TonemapperSharpen);
	if (!Variable || ZQCVars::IsProtected(*Variable))
	{
		return;
	}
	const uint32 Current = ZQCVars::CurrentPriority(*Variable);
	if (Current > static_cast<uint32>(ECVF_SetByGameOverride) || (Current == static_cast<uint32>(ECVF_SetByGameOverride) && ZQCVars::ValueEquals(*Variable, Text)))
	{
		return;
	}
	Variable->Set(*Text, IConsoleVariable::FSetContext(ECVF_SetByGameOverride, ZQCVars::GetSetByTag()));
}

// The project setting can block suspending but not resuming, so technologies already suspended
// come back even if it changes meanwhile. A call that repeats the current state does nothing.
// ActiveProviders is left alone, so the player's selection survives.
void FZQImageQualityResolver::SuspendFrameGeneration(bool bSuspend)
{
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	if ((bSuspend && Settings && !Settings->bSuspendFrameGenerationInMenu) || bSuspend == bSuspended)
	{
		return;
	}
	bSuspended = bSuspend;
	if (bSuspend)
	{
		const FZQValueContext Context = MakeContext();
		for (const TPair<FString, FString>& Selected : ActiveProviders)
		{
			const zq::Provider* Provider = FindModelProvider(Selected.Value);
			if (Provider && Provider->menuSuspend && !DeferredProviders.Contains(Selected.Value))
			{
				RunActions(Provider->onDisable, Context);
				DeferredProviders.Add(Selected.Value);
			}
		}
		return;
	}
	const TArray<FString> Resumed = DeferredProviders.Array();
	DeferredProviders.Reset();
	for (const FString& Id : Resumed)
	{
		for (const TPair<FString, FString>& Selected : ActiveProviders)
		{
			if (!Selected.Value.Equals(Id, ESearchCase::IgnoreCase))
			{
				continue;
			}
			if (const zq::Provider* Provider = FindModelProvider(Id))
			{
				const FString* Mode = ActiveModes.Find(Selected.Key);
				EnableTechnology(*Provider);
				// The mode is looked up at this point because Resolve may have changed it during
				// the suspension.
				ApplyMode(*Provider, Mode ? *Mode : FString());
			}
			break;
		}
	}
}

// Decides which swap-chain technology the next start keeps: the chosen one, else the present owner
// if this session began with a plan, else the usable one with the lowest order. Other swap chains
// are then sorted into removal lists. Nothing is written here.
FZQLaunchPlan FZQImageQualityResolver::BuildLaunchPlan(const FString& Choice) const
{
	FString ProviderId;
	if (!Choice.Split(TEXT(":"), &ProviderId, nullptr))
	{
		ProviderId = Choice;
	}
	ProviderId.TrimStartAndEndInline();
	const zq::Model& Model = Runtime.GetModel();

	const zq::Provider* Kept = nullptr;
	if (const zq::Provider* Chosen = FindModelProvider(ProviderId); Chosen && IsUsableSwapChainTechnology(*Chosen))
	{
		Kept = Chosen;
	}
	if (!Kept && !ZQLaunch::GetStartupPlan().IsEmpty())
	{
		const zq::Provider* Owner = FindModelProvider(SwapChainOwner);
		Kept = Owner && IsUsableSwapChainTechnology(*Owner) ? Owner : nullptr;
	}
	if (!Kept)
	{
		for (const zq::Provider& Provider : Model.providers)
		{
			Kept = IsUsableSwapChainTechnology(Provider) && (!Kept || Provider.order < Kept->order) ? &Provider : Kept;
		}
	}

	FZQLaunchPlan Plan;
	if (Kept)
	{
		Plan.SwapChainProvider = ZQText::ToFString(Kept->swapchains.front().provider);
	}
	FZQValueContext Context;
	Context.Percent = -1.0;
	const auto AddLines = [&Plan, &Context](const zq::SwapChainLine& Line, const FString& ProviderName) {
		for (const zq::ActionStep& Step : Line.steps)
		{
			if (Step.kind != 1 || Step.cvar.empty())
			{
				continue;
			}
			const FString Name = ZQText::ToFString(Step.cvar);
			const FString Entry = Name + TEXT("=") + ZQCVars::ExpandStepValue(Step, Context);
			// One line of the plan is one line of the file.
			if (HasControlCharacter(Entry))
			{
				// Being static, the set limits the warning to one per provider for the whole
				// process, while each offending line is still left out.
				static TSet<FString> Logged;
				if (!Logged.Contains(ProviderName))
				{
					Logged.Add(ProviderName);
					UE_LOG(LogTavroSettings, Warning, TEXT("Launch plan: a console-variable line of provider '%s' holds a control character; it is not written."), *ProviderName);
				}
				continue;
			}
			Plan.ConsoleVariable.AddUnique(Entry);
		}
	};
	const auto AddName = [](TArray<FString>& List, const FString& Name) {
		if (!List.ContainsByPredicate([&Name](const FString& Known) { return Known.Equals(Name, ESearchCase::IgnoreCase); }))
		{
			List.Add(Name);
		}
	};
	for (const zq::Provider& Provider : Model.providers)
	{
		if (&Provider == Kept || Provider.swapchains.empty())
		{
			continue;
		}
		const bool bAllowedFrameGeneration = ZQDrivers::IsSwapChainFrameGeneration(Provider) && ZQDrivers::IsTechnologyAllowed(ProviderIdOf(Provider));
		// With nothing kept, allowed frame generations stay out of the plan. With one kept, they
		// go to RemoveWhenKept, apart from Remove, which takes disallowed ones and providers that
		// are not swap-chain frame generation.
		if (bAllowedFrameGeneration && !Kept)
		{
			continue;
		}
		TArray<FString>& List = bAllowedFrameGeneration ? Plan.RemoveWhenKept : Plan.Remove;
		for (const zq::SwapChainLine& Line : Provider.swapchains)
		{
			const FString Name = ZQText::ToFString(Line.provider);
			// Different providers may name the same swap chain. Listing the kept name would have
			// the plan remove the very one it keeps.
			if (!Name.Equals(Plan.SwapChainProvider, ESearchCase::IgnoreCase))
			{
				AddName(List, Name);
				AddLines(Line, ProviderIdOf(Provider));
			}
		}
	}
	for (const zq::SwapChainLine& Line : Model.hiddenProviderSwapchains)
	{
		const FString Name = ZQText::ToFString(Line.provider);
		if (!Name.Equals(Plan.SwapChainProvider, ESearchCase::IgnoreCase))
		{
			AddName(Plan.Remove, Name);
			AddLines(Line, Name);
		}
	}
	return Plan;
}

// Stores the plan that the next start reads. It is left alone for a runtime with a storage folder,
// in commandlets, before the resolver is initialised, and when the plan is reported as unmanaged.
void FZQImageQualityResolver::WriteLaunchPlanFor(const FString& Choice)
{
	if (Runtime.HasStorageFolder() || Runtime.GetOptions().bCommandlet || IsRunningCommandlet() || !bInitialised || ZQLaunch::IsPlanUnmanaged())
	{
		return;
	}
	// Without a swap chain to manage the stored plan is not the framework's to rewrite.
	const zq::Model& Model = Runtime.GetModel();
	const bool bHasSwapChains = !Model.hiddenProviderSwapchains.empty()
		|| std::any_of(Model.providers.begin(), Model.providers.end(), [](const zq::Provider& Provider) { return !Provider.swapchains.empty(); });
	if (!bHasSwapChains)
	{
		return;
	}
	ZQLaunch::WritePlan(BuildLaunchPlan(Choice), GGameUserSettingsIni);
}
