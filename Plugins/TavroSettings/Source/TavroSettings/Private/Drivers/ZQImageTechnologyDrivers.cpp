// Image technology drivers: upscaler, its mode, sharpening, frame generation, latency reduction and
// ray reconstruction, and their registration.
#include "Drivers/ZQImageTechnologyDrivers.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "Drivers/ZQDriverValues.h"
#include "Drivers/ZQImageQualityResolver.h"
#include "HAL/IConsoleManager.h"
#include "RHI.h"
#include "Reflection/ZQReflection.h"
#include "RenderUtils.h"
#include "Runtime/IZQRuntimeServices.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// The library is reached through reflection by this path, so the code needs none of the
	// plugin's headers.
	const TCHAR* const DLSSLibrary = TEXT("/Script/DLSSBlueprint.DLSSLibrary");

	FText PlayerText(const TCHAR* Default)
	{
		return FText::AsCultureInvariant(Default);
	}

	FZQImageQualityResolver* ResolverOf(const FZQDriverContext& Context)
	{
		return Context.Runtime ? &Context.Runtime->GetImageQuality() : nullptr;
	}

	const zq::Setting* FindSetting(const IZQRuntimeServices& Runtime, const FString& Id)
	{
		for (const zq::Setting& Setting : Runtime.GetModel().settings)
		{
			if (ZQText::ToFString(Setting.id) == Id)
			{
				return &Setting;
			}
		}
		return nullptr;
	}

	// The value of the first setting bound to the driver that has one.
	zq::Value FirstBoundValue(IZQRuntimeServices& Runtime, const TCHAR* DriverKey)
	{
		for (const zq::Setting* Setting : Runtime.FindSettingsBoundToDriver(FName(DriverKey)))
		{
			// An absent value is turned into an empty one, so the loop passes over both kinds and
			// tries the next setting.
			const zq::Value Value = Runtime.GetSettingValue(Setting->id).Get(zq::Value());
			if (Value.kind != zq::ValueKind::None)
			{
				return Value;
			}
		}
		return zq::Value();
	}

	// Produces the form that FZQTechnologySelection::Parse reads: "off" without a provider,
	// otherwise the id alone or id:mode. A value read this way can therefore be applied again.
	FString SelectionText(const FZQImageQualityResolver& Resolver, const FString& Kind)
	{
		const FString Provider = Resolver.GetSelectedProvider(Kind);
		const FString Mode = Resolver.GetSelectedMode(Kind);
		if (Provider.IsEmpty())
		{
			return TEXT("off");
		}
		return Mode.IsEmpty() ? Provider : Provider + TEXT(":") + Mode;
	}

	// "off" parses to an empty provider, which Resolve takes as the request to switch the group
	// off.
	bool SelectKind(FZQImageQualityResolver& Resolver, const FString& Kind, const FString& Text)
	{
		const FZQTechnologySelection Selection = FZQTechnologySelection::Parse(Text);
		return Resolver.Resolve(Kind, Selection.Provider, Selection.Mode);
	}

	// A DLSS library call that succeeded and answered true.
	bool CallDLSS(const TCHAR* Function, const TArray<FZQReflectArg>& Args = {})
	{
		const FZQReflectCallResult Result = FZQReflectCall::CallOnClassDefault(DLSSLibrary, Function, Args, FString());
		return Result.Error.IsEmpty() && Result.bCalled && Result.Value.IsTruthy();
	}

	// Empty when ray reconstruction can be used now.
	FText RayReconstructionReason(const FZQImageQualityResolver& Resolver)
	{
		// The library is asked last, once DLSS is the selected upscaler and ray tracing is on. The
		// order also decides which reason the player sees: with both conditions unmet, the missing
		// upscaler is named.
		if (!Resolver.GetSelectedProvider(TEXT("upscaler")).Equals(TEXT("dlss"), ESearchCase::IgnoreCase))
		{
			return PlayerText(TEXT("Requires NVIDIA DLSS."));
		}
		if (!GRHISupportsRayTracing || !IsRayTracingEnabled())
		{
			return PlayerText(TEXT("Requires ray tracing."));
		}
		if (CallDLSS(TEXT("IsDLSSRRSupported")))
		{
			return FText::GetEmpty();
		}
		return PlayerText(TEXT("Not supported on this system."));
	}

	// The argument is passed to the reflected call as text. True means that the call went through,
	// not that the feature is now running; the driver's Read asks the library for that.
	bool EnableRayReconstruction(bool bEnabled)
	{
		FZQReflectArg Arg;
		Arg.Name = TEXT("bEnabled");
		Arg.Value = bEnabled ? TEXT("true") : TEXT("false");
		const FZQReflectCallResult Result = FZQReflectCall::CallOnClassDefault(DLSSLibrary, TEXT("EnableDLSSRR"), {Arg}, FString());
		return Result.Error.IsEmpty() && Result.bCalled;
	}
}

// Splits at the first colon: "dlss:quality" fills both parts, "dlss" leaves the mode empty. "off"
// in any letter case becomes an empty provider, and a mode without a provider is dropped, so
// "off:quality" ends up equal to empty text.
FZQTechnologySelection FZQTechnologySelection::Parse(const FString& Text)
{
	FZQTechnologySelection Selection;
	if (!Text.Split(TEXT(":"), &Selection.Provider, &Selection.Mode, ESearchCase::CaseSensitive))
	{
		Selection.Provider = Text;
	}
	Selection.Provider.TrimStartAndEndInline();
	Selection.Mode.TrimStartAndEndInline();
	if (Selection.Provider.Equals(TEXT("off"), ESearchCase::IgnoreCase))
	{
		Selection.Provider.Reset();
	}
	if (Selection.Provider.IsEmpty())
	{
		Selection.Mode.Reset();
	}
	return Selection;
}

// Modes play no part: "dlss:quality" and "DLSS" are the same provider, and so are "off" and empty
// text.
bool FZQTechnologySelection::SameProvider(const FString& A, const FString& B)
{
	return Parse(A).Provider.Equals(Parse(B).Provider, ESearchCase::IgnoreCase);
}

FZQImageQualityResolver* FZQImageTechnologyDrivers::GetResolver() const
{
	IZQRuntimeServices* Runtime = GetRuntime();
	return Runtime ? &Runtime->GetImageQuality() : nullptr;
}

using FZQImageTechnologyDriver = TZQCategoryDriver<FZQImageTechnologyDrivers>;

// Applying an upscaler also sends again the settings that depend on it. The driver carries the
// menu watch for frame generation as well: Attach listens for value changes and passes each
// opening or closing of the menu to the resolver.
class FZQUpscalerDriver final : public FZQImageTechnologyDriver
{
public:
	using FZQImageTechnologyDriver::FZQImageTechnologyDriver;
	ZQ_DRIVER_KEY("render.upscaler")

	bool IsAvailable(const FZQDriverContext& Context) const override
	{
		TArray<FZQDriverOption> Options;
		GetOptions(Context, Options);
		return Options.Num() > 0;
	}

	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override
	{
		if (const FZQImageQualityResolver* Resolver = ResolverOf(Context))
		{
			Resolver->GetProviderOptions(TEXT("upscaler"), OutOptions);
		}
	}

	// Without a selection this gives an empty value instead of "off", because the resolver refuses
	// to switch the upscaler group off.
	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const FZQImageQualityResolver* Resolver = ResolverOf(Context);
		const FString Provider = Resolver ? Resolver->GetSelectedProvider(TEXT("upscaler")) : FString();
		return Provider.IsEmpty() ? zq::Value() : zq::Value::FromString(ZQText::ToStdString(Provider));
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		FZQImageQualityResolver* Resolver = ResolverOf(Context);
		if (!Resolver)
		{
			return false;
		}
		IZQRuntimeServices& Runtime = *Context.Runtime;
		// A mode inside the value is ignored: "dlss:quality" selects dlss, and the mode comes from
		// the setting bound to render.upscaler_mode. If the new upscaler lacks that mode, an empty
		// text leaves the choice to the resolver.
		const FString Provider = FZQTechnologySelection::Parse(ZQText::ToFString(Value.ToText())).Provider;
		// The chosen mode stays when the new upscaler has a mode of that name.
		FString Mode = ZQDrivers::ValueToString(FirstBoundValue(Runtime, TEXT("render.upscaler_mode")));
		TArray<FZQDriverOption> Modes;
		Resolver->GetModeAvailability(Provider, Modes);
		const FZQDriverOption* Kept = Modes.FindByPredicate([&Mode](const FZQDriverOption& Option) { return Option.Id.Equals(Mode, ESearchCase::IgnoreCase); });
		// The resolver takes mode ids as the recipe spells them.
		Mode = Kept ? Kept->Id : FString();
		const bool bResolved = Resolver->Resolve(TEXT("upscaler"), Provider, Mode);
		// This runs even after a failed Resolve, because a fallback upscaler may have taken the
		// place of the requested one.
		ReapplyDependents(Runtime, *Resolver);
		Context.Runtime->RequestEngineValuesReread();
		return bResolved;
	}

	// A runtime with a storage folder gets no listener, and a valid handle shows that one is
	// already registered, which prevents a second subscription.
	void Attach(IZQRuntimeServices& Runtime) override
	{
		if (Runtime.HasStorageFolder() || ValuesChanged.IsValid())
		{
			return;
		}
		// The lambda is stored in the runtime's event, where strong pointers could keep the
		// runtime and the category alive. Both are pinned for the length of one call, and a dead
		// one ends it.
		const TWeakPtr<FZQImageTechnologyDrivers> WeakCategory = Category;
		ValuesChanged = Runtime.OnValuesChanged().AddLambda([WeakCategory, WeakRuntime = Runtime.AsWeakServices()]() {
			const TSharedPtr<FZQImageTechnologyDrivers> PinnedCategory = WeakCategory.Pin();
			const TSharedPtr<IZQRuntimeServices> PinnedRuntime = WeakRuntime.Pin();
			// bMenuOpenSeen filters out value changes that have nothing to do with the menu. While
			// engine values cannot be applied it is not updated, so a later event still sees the
			// difference and acts on it.
			if (!PinnedCategory || !PinnedRuntime || PinnedRuntime->IsMenuOpen() == PinnedCategory->bMenuOpenSeen || !PinnedRuntime->CanApplyEngineValues())
			{
				return;
			}
			PinnedCategory->bMenuOpenSeen = PinnedRuntime->IsMenuOpen();
			PinnedRuntime->GetImageQuality().SuspendFrameGeneration(PinnedRuntime->IsMenuOpen());
		});
	}

	void Detach(IZQRuntimeServices& Runtime) override
	{
		Runtime.OnValuesChanged().Remove(ValuesChanged);
		ValuesChanged.Reset();
		// Detaching while the menu is open would leave technologies suspended with no listener to
		// resume them, so that is done here.
		if (Category->bMenuOpenSeen)
		{
			Category->bMenuOpenSeen = false;
			Runtime.GetImageQuality().SuspendFrameGeneration(false);
		}
	}

private:
	// Sharpening, ray reconstruction and the resolution scale follow the upscaler.
	static void ReapplyDependents(IZQRuntimeServices& Runtime, FZQImageQualityResolver& Resolver)
	{
		for (const zq::Setting* Setting : Runtime.FindSettingsBoundToDriver(FName(TEXT("render.sharpness"))))
		{
			const zq::Value Value = Runtime.GetSettingValue(Setting->id).Get(zq::Value());
			if (Value.kind != zq::ValueKind::None)
			{
				const TOptional<zq::Value> Default = Runtime.GetDefaultValue(Setting->id);
				// Sharpness is sent again only if it differs from a known default. The loop then
				// stops either way, so the first setting with a value decides and later ones bound
				// to the driver are not consulted.
				if (Default && !zq::Value::Equals(Value, *Default))
				{
					Resolver.ApplySharpness(Value.ToNumber());
				}
				break;
			}
		}
		const zq::Value RayReconstruction = FirstBoundValue(Runtime, TEXT("render.ray_reconstruction"));
		// A stored "on" is sent again, a stored "off" is not. This gives effect to a request that
		// FZQRayReconstructionDriver::Apply accepted while the feature was unusable.
		if (RayReconstruction.kind != zq::ValueKind::None && RayReconstruction.IsTruthy() && RayReconstructionReason(Resolver).IsEmpty())
		{
			EnableRayReconstruction(true);
		}
		if (FZQSettingDriver* Scale = Runtime.FindDriverByName(FName(TEXT("render.resolution_scale"))))
		{
			for (const zq::Setting* Setting : Runtime.FindSettingsBoundToDriver(FName(TEXT("render.resolution_scale"))))
			{
				const zq::Value Value = Runtime.GetSettingValue(Setting->id).Get(zq::Value());
				// A setting that the resolver owns is skipped, since applying its stored scale
				// could override the resolution chosen by the upscaler's mode.
				if (Value.kind != zq::ValueKind::None && !Resolver.IsOwnedSetting(ZQText::ToFString(Setting->id)))
				{
					Scale->Apply(FZQDriverContext{&Runtime, Setting, nullptr}, Value);
				}
			}
		}
	}

	FDelegateHandle ValuesChanged;
};

// The driver reports itself available even without modes and explains their absence through
// GetUnavailableReason. Its list follows the upscaler selected in the resolver, not the value
// stored for the upscaler setting.
class FZQUpscalerModeDriver final : public FZQImageTechnologyDriver
{
public:
	using FZQImageTechnologyDriver::FZQImageTechnologyDriver;
	ZQ_DRIVER_KEY("render.upscaler_mode")
	bool IsAvailable(const FZQDriverContext&) const override { return true; }

	FText GetUnavailableReason(const FZQDriverContext& Context) const override
	{
		TArray<FZQDriverOption> Modes;
		GetOptions(Context, Modes);
		return Modes.IsEmpty() ? PlayerText(TEXT("The selected upscaler has no quality modes.")) : FText::GetEmpty();
	}

	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override
	{
		if (const FZQImageQualityResolver* Resolver = ResolverOf(Context))
		{
			Resolver->GetModeAvailability(Resolver->GetSelectedProvider(TEXT("upscaler")), OutOptions);
		}
	}

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const FZQImageQualityResolver* Resolver = ResolverOf(Context);
		const FString Mode = Resolver ? Resolver->GetSelectedMode(TEXT("upscaler")) : FString();
		return Mode.IsEmpty() ? zq::Value() : zq::Value::FromString(ZQText::ToStdString(Mode));
	}

	// A mode that the current upscaler does not offer changes nothing and returns true, so a name
	// left over from another upscaler is not treated as a failure.
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		FZQImageQualityResolver* Resolver = ResolverOf(Context);
		if (!Resolver)
		{
			return false;
		}
		const FString Mode = ZQText::ToFString(Value.ToText());
		TArray<FZQDriverOption> Modes;
		GetOptions(Context, Modes);
		bool bResult = true;
		if (const FZQDriverOption* Chosen = Modes.FindByPredicate([&Mode](const FZQDriverOption& Option) { return Option.Id.Equals(Mode, ESearchCase::IgnoreCase); }))
		{
			// Passing the selected provider back in makes Resolve change the mode alone, without
			// disabling and enabling the upscaler again.
			bResult = Resolver->Resolve(TEXT("upscaler"), Resolver->GetSelectedProvider(TEXT("upscaler")), Chosen->Id);
		}
		Context.Runtime->RequestEngineValuesReread();
		return bResult;
	}
};

class FZQSharpnessDriver final : public FZQSettingDriver
{
public:
	ZQ_DRIVER_KEY("render.sharpness")

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const FZQImageQualityResolver* Resolver = ResolverOf(Context);
		double Held = 0.0;
		// While the upscaler does its own sharpening, the tonemapper variable may be 0 and would
		// misreport the strength. The resolver's held value is therefore asked for first.
		if (Resolver && Resolver->GetSharpnessOverride(Held))
		{
			return zq::Value::FromNumber(Held);
		}
		const IConsoleVariable* Sharpen = IConsoleManager::Get().FindConsoleVariable(TEXT("r.Tonemapper.Sharpen"));
		// Text that is not a number yields an empty value, not 0. A variable set to 2.5 reads as
		// 1, the top of the range that ApplySharpness uses.
		const std::optional<double> Number = Sharpen ? ZQDrivers::ParseNumberText(Sharpen->GetString()) : std::nullopt;
		return Number ? zq::Value::FromNumber(FMath::Clamp(*Number, 0.0, 1.0)) : zq::Value();
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		if (FZQImageQualityResolver* Resolver = ResolverOf(Context))
		{
			Resolver->ApplySharpness(Value.ToNumber());
		}
		return true;
	}
};

// A provider that can run now is selected at once; one that needs another swap chain stays
// pending, and the launch plan prepares the next start for it. Because frame generation can demand
// values of other settings, Apply brings those in step too.
class FZQFrameGenerationDriver final : public FZQImageTechnologyDriver
{
public:
	using FZQImageTechnologyDriver::FZQImageTechnologyDriver;
	ZQ_DRIVER_KEY("render.frame_generation")

	bool IsAvailable(const FZQDriverContext& Context) const override
	{
		TArray<FZQDriverOption> Options;
		if (const FZQImageQualityResolver* Resolver = ResolverOf(Context))
		{
			Resolver->GetProviderOptions(TEXT("framegen"), Options);
		}
		return Options.Num() > 0;
	}

	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override
	{
		if (const FZQImageQualityResolver* Resolver = ResolverOf(Context))
		{
			Resolver->BuildCombinedOptions(TEXT("framegen"), OutOptions);
		}
	}

	// A provider that needs another swap-chain provider kept at start takes effect after a restart.
	bool RequiresRestart(const FZQDriverContext& Context, const zq::Value& Value) const override
	{
		const FZQImageQualityResolver* Resolver = ResolverOf(Context);
		// The mode is cut off before the question, so the answer depends on the provider alone.
		return Resolver && Resolver->NeedsRestartToSwitch(FZQTechnologySelection::Parse(ZQText::ToFString(Value.ToText())).Provider);
	}

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const FZQImageQualityResolver* Resolver = ResolverOf(Context);
		if (!Resolver)
		{
			return zq::Value();
		}
		// A pending request takes precedence so that the setting shows what the player chose,
		// although the resolver's own selection is off until the restart.
		const FString& Pending = Resolver->GetPendingFrameGeneration();
		return zq::Value::FromString(ZQText::ToStdString(Pending.IsEmpty() ? SelectionText(*Resolver, TEXT("framegen")) : Pending));
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		FZQImageQualityResolver* Resolver = ResolverOf(Context);
		if (!Resolver)
		{
			return false;
		}
		const FString Text = ZQText::ToFString(Value.ToText());
		const bool bResult = SelectKind(*Resolver, TEXT("framegen"), Text);
		// Locks are collected after the selection because they follow the frame generation in
		// force. The launch plan then gets the original text, which still names a provider that is
		// waiting for a restart.
		BringOverriddenInStep(*Context.Runtime, *Resolver);
		Resolver->WriteLaunchPlanFor(Text);
		Context.Runtime->RequestEngineValuesReread();
		return bResult;
	}

private:
	// The first pass saves the value of each locked setting and applies the required one; the
	// second restores settings whose lock has ended. If latency is "off" and the lock requires
	// "a", "off" is saved and "a" applied; once the lock is gone, "off" returns.
	void BringOverriddenInStep(IZQRuntimeServices& Runtime, FZQImageQualityResolver& Resolver)
	{
		TArray<TPair<FString, FString>> Locked;
		TArray<FText> Reasons;
		Resolver.CollectLockedSettings(Locked, Reasons);
		TSet<FString> Noted;
		for (const TPair<FString, FString>& Entry : Locked)
		{
			const zq::Setting* Setting = FindSetting(Runtime, Entry.Key);
			FZQSettingDriver* Driver = Setting ? Runtime.FindDriver(*Setting) : nullptr;
			if (!Driver || Resolver.IsOwnedSetting(Entry.Key))
			{
				continue;
			}
			Noted.Add(Entry.Key);
			// The value is saved just once per lock. On a later run, saving again could replace
			// the player's value with the forced one.
			if (!Category->SavedValues.Contains(Entry.Key))
			{
				Category->SavedValues.Add(Entry.Key, Runtime.GetSettingValue(ZQText::ToStdString(Entry.Key)).Get(zq::Value()));
			}
			const FZQDriverContext Context{&Runtime, Setting, nullptr};
			// Only providers are compared, so with "a:on" required, a setting that reads "a:boost"
			// is left as it is.
			if (!FZQTechnologySelection::SameProvider(ZQDrivers::ValueToString(Driver->Read(Context)), Entry.Value))
			{
				Driver->Apply(Context, ZQDrivers::ValueFromText(*Setting, Entry.Value));
			}
		}
		bool bRemoved = false;
		for (auto It = Category->SavedValues.CreateIterator(); It; ++It)
		{
			if (Noted.Contains(It->Key))
			{
				continue;
			}
			// Id and value are copied because RemoveCurrent destroys the entry. Removal also comes
			// before Apply, so the latency driver no longer finds a saved value for this setting
			// when it is called.
			const FString Id = It->Key;
			const zq::Value Saved = It->Value;
			It.RemoveCurrent();
			bRemoved = true;
			const zq::Setting* Setting = FindSetting(Runtime, Id);
			FZQSettingDriver* Driver = Setting ? Runtime.FindDriver(*Setting) : nullptr;
			if (Driver && Saved.kind != zq::ValueKind::None)
			{
				const FZQDriverContext Context{&Runtime, Setting, nullptr};
				if (!ZQDrivers::ValueToString(Driver->Read(Context)).Equals(ZQDrivers::ValueToString(Saved), ESearchCase::IgnoreCase))
				{
					Driver->Apply(Context, Saved);
				}
			}
		}
		if (bRemoved)
		{
			Category->SavedValues.Compact();
		}
	}
};

// Shares SavedValues with the frame-generation driver through Category. While a lock holds, a
// request for another provider is parked there, and BringOverriddenInStep applies it once the lock
// has ended.
class FZQLatencyDriver final : public FZQImageTechnologyDriver
{
public:
	using FZQImageTechnologyDriver::FZQImageTechnologyDriver;
	ZQ_DRIVER_KEY("render.latency")

	bool IsAvailable(const FZQDriverContext& Context) const override
	{
		TArray<FZQDriverOption> Options;
		if (const FZQImageQualityResolver* Resolver = ResolverOf(Context))
		{
			Resolver->GetProviderOptions(TEXT("latency"), Options);
		}
		return Options.Num() > 0;
	}

	FText GetUnavailableReason(const FZQDriverContext& Context) const override
	{
		FString Required;
		FText Reason;
		// FindOverride reads Context.Setting without a test of its own, so the null check has to
		// come first.
		return Context.Setting && FindOverride(Context, Required, Reason) ? Reason : FText::GetEmpty();
	}

	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override
	{
		if (const FZQImageQualityResolver* Resolver = ResolverOf(Context))
		{
			Resolver->BuildCombinedOptions(TEXT("latency"), OutOptions);
		}
	}

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const FZQImageQualityResolver* Resolver = ResolverOf(Context);
		return Resolver ? zq::Value::FromString(ZQText::ToStdString(SelectionText(*Resolver, TEXT("latency")))) : zq::Value();
	}

	// A request that a frame generation's override holds back is kept for later and counts as held.
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		FZQImageQualityResolver* Resolver = ResolverOf(Context);
		if (!Resolver || !Context.Setting)
		{
			return false;
		}
		const FString Id = ZQText::ToFString(Context.Setting->id);
		const FString Requested = ZQText::ToFString(Value.ToText());
		FString Required;
		FText Reason;
		const bool bOverridden = FindOverride(Context, Required, Reason);
		bool bResult = true;
		if (!bOverridden || FZQTechnologySelection::SameProvider(Requested, Required))
		{
			// With "a:on" required, a request for "a:boost" is applied and also replaces the
			// parked value, being a choice of its own. A request for exactly "a:on" leaves the
			// parked value alone, because BringOverriddenInStep sends that text to enforce the
			// lock and the player's value must survive it.
			if (zq::Value* Saved = Category->SavedValues.Find(Id); Saved && !(bOverridden && Requested.Equals(Required, ESearchCase::IgnoreCase)))
			{
				*Saved = Value;
			}
			bResult = SelectKind(*Resolver, TEXT("latency"), Requested);
		}
		else
		{
			Category->SavedValues.Add(Id, Value);
			if (!FZQTechnologySelection::SameProvider(SelectionText(*Resolver, TEXT("latency")), Required))
			{
				SelectKind(*Resolver, TEXT("latency"), Required);
			}
		}
		Context.Runtime->RequestEngineValuesReread();
		return bResult;
	}

private:
	static bool FindOverride(const FZQDriverContext& Context, FString& OutRequired, FText& OutReason)
	{
		const FZQImageQualityResolver* Resolver = ResolverOf(Context);
		if (!Resolver)
		{
			return false;
		}
		TArray<TPair<FString, FString>> Locked;
		TArray<FText> Reasons;
		Resolver->CollectLockedSettings(Locked, Reasons);
		const FString Id = ZQText::ToFString(Context.Setting->id);
		for (int32 Index = 0; Index < Locked.Num(); ++Index)
		{
			if (Locked[Index].Key == Id)
			{
				OutRequired = Locked[Index].Value;
				// Reasons are matched to locks by index. A missing reason gives empty text, yet
				// the override still counts.
				OutReason = Reasons.IsValidIndex(Index) ? Reasons[Index] : FText::GetEmpty();
				return true;
			}
		}
		return false;
	}
};

class FZQRayReconstructionDriver final : public FZQSettingDriver
{
public:
	ZQ_DRIVER_KEY("render.ray_reconstruction")

	bool IsAvailable(const FZQDriverContext& Context) const override
	{
		const FZQImageQualityResolver* Resolver = ResolverOf(Context);
		const zq::Value* RayTracing = Context.Runtime ? Context.Runtime->FindFact(TEXT("cap.raytracing")) : nullptr;
		// These conditions concern the provider, permission and the ray tracing capability. Which
		// upscaler is selected and whether ray tracing is on are left to GetUnavailableReason, so
		// those explain themselves to the player instead of making the driver unavailable.
		return Resolver && Resolver->FindProvider(TEXT("dlss")) != nullptr && ZQDrivers::IsTechnologyAllowed(TEXT("dlss")) && RayTracing && RayTracing->IsTruthy();
	}

	FText GetUnavailableReason(const FZQDriverContext& Context) const override
	{
		const FZQImageQualityResolver* Resolver = ResolverOf(Context);
		return Resolver ? RayReconstructionReason(*Resolver) : FText::GetEmpty();
	}

	// The state comes from the library on each read; a failed call reads as off.
	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromBool(CallDLSS(TEXT("IsDLSSRREnabled"))); }

	// While unusable the request succeeds without acting: it takes effect after a later upscaler change.
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		const FZQImageQualityResolver* Resolver = ResolverOf(Context);
		if (!Resolver || !RayReconstructionReason(*Resolver).IsEmpty())
		{
			return true;
		}
		return EnableRayReconstruction(Value.IsTruthy());
	}
};

namespace ZQBuiltinDrivers
{
	// One category object is shared by the four drivers that take it, so saved values and the menu
	// state are common to them, and their references keep it alive. The sharpness and
	// ray-reconstruction drivers work without it.
	void RegisterImageTechnology(IZQRuntimeServices& Runtime)
	{
		const TSharedRef<FZQImageTechnologyDrivers> Category = MakeShared<FZQImageTechnologyDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQUpscalerDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQUpscalerModeDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQSharpnessDriver>());
		Runtime.RegisterDriver(MakeShared<FZQFrameGenerationDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQLatencyDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQRayReconstructionDriver>());
		Runtime.RegisterOptionsProvider(FName(TEXT("upscalers")), [](IZQRuntimeServices& Owner, const zq::Setting&, TArray<FZQDriverOption>& OutOptions) {
			Owner.GetImageQuality().GetProviderOptions(TEXT("upscaler"), OutOptions);
		});
		Runtime.RegisterOptionsProvider(FName(TEXT("upscaler_modes")), [](IZQRuntimeServices& Owner, const zq::Setting& Setting, TArray<FZQDriverOption>& OutOptions) {
			FString Provider;
			for (const zq::Parameter& Param : Setting.optionSourceParams)
			{
				// The first "provider" parameter with text wins. Given "dlss", the list holds the
				// modes of that provider whichever upscaler is active; with no such parameter, it
				// follows the selected upscaler.
				Provider = Param.name == "provider" && Provider.IsEmpty() ? ZQText::ToFString(Param.value.text) : Provider;
			}
			Owner.GetImageQuality().GetModeAvailability(Provider.IsEmpty() ? Owner.GetImageQuality().GetSelectedProvider(TEXT("upscaler")) : Provider, OutOptions);
		});
		Runtime.RegisterOptionsProvider(FName(TEXT("framegen_modes")), [](IZQRuntimeServices& Owner, const zq::Setting&, TArray<FZQDriverOption>& OutOptions) {
			Owner.GetImageQuality().BuildCombinedOptions(TEXT("framegen"), OutOptions);
		});
		Runtime.RegisterOptionsProvider(FName(TEXT("latency_modes")), [](IZQRuntimeServices& Owner, const zq::Setting&, TArray<FZQDriverOption>& OutOptions) {
			Owner.GetImageQuality().BuildCombinedOptions(TEXT("latency"), OutOptions);
		});
	}
}
