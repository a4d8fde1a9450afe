// Brightness and post-processing drivers: the effect table, the view extension, the drivers of the
// category and their registration.
#include "Drivers/ZQPostProcessDrivers.h"

#include "Async/Async.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Engine/Engine.h"
#include "Project/ZQProjectRendering.h"
#include "Runtime/IZQRuntimeServices.h"
#include "SceneView.h"
#include "ZQModel.h"

#include <cmath>

namespace
{
	// Must follow the order of EZQPostEffect, because the enum value is the index. The assertion
	// below checks only the count, so swapped names would go unnoticed.
	const TCHAR* const EffectNames[] = {
		TEXT("motion_blur"), TEXT("film_grain"), TEXT("chromatic_aberration"), TEXT("vignette"), TEXT("depth_of_field"), TEXT("bloom"), TEXT("lens_flares"),
	};
	static_assert(UE_ARRAY_COUNT(EffectNames) == ZQPostEffects::NumEffects, "one name per effect");

	// The effects a project may use without saying so; reported once a view renders them.
	const EZQPostEffect DetectableEffects[] = {EZQPostEffect::Bloom, EZQPostEffect::MotionBlur, EZQPostEffect::LensFlares};

	// The same index serves EffectNames, Scales and DetectFlags.
	int32 IndexOf(EZQPostEffect Effect)
	{
		return static_cast<int32>(Effect);
	}

	// Lens flares take the default branch; a new entry in DetectableEffects needs its own case, or
	// it would be judged by the lens flare intensity.
	float DetectedValue(const FPostProcessSettings& Settings, EZQPostEffect Effect)
	{
		switch (Effect)
		{
		case EZQPostEffect::Bloom:
			return Settings.BloomIntensity;
		case EZQPostEffect::MotionBlur:
			return Settings.MotionBlurAmount;
		default:
			return Settings.LensFlareIntensity;
		}
	}
}

namespace ZQPostEffects
{
	const TCHAR* GetName(EZQPostEffect Effect)
	{
		return EffectNames[IndexOf(Effect)];
	}

	// Ignores case and leaves OutEffect untouched when no name matches, so callers must test the
	// result before using it.
	bool Find(const FString& Name, EZQPostEffect& OutEffect)
	{
		for (int32 Index = 0; Index < NumEffects; ++Index)
		{
			if (Name.Equals(EffectNames[Index], ESearchCase::IgnoreCase))
			{
				OutEffect = static_cast<EZQPostEffect>(Index);
				return true;
			}
		}
		return false;
	}
}

// Neutral means that SetupView would leave the view's settings unchanged. The comparisons are
// exact, so a scale of 0.99 already counts as a change. Brightness isn't tested itself because it
// acts only through ExposureOffset.
bool FZQPostEffects::IsNeutral() const
{
	for (const float Scale : Scales)
	{
		if (Scale != 1.0f)
		{
			return false;
		}
	}
	return ExposureOffset == 0.0f && Gamma == 1.0f;
}

bool FZQPostEffects::IsDetecting() const
{
	for (const bool bFlag : DetectFlags)
	{
		if (bFlag)
		{
			return true;
		}
	}
	return false;
}

FZQPostViewExtension::FZQPostViewExtension(const FAutoRegister& AutoRegister, TSharedRef<FZQPostEffects, ESPMode::ThreadSafe> InEffects)
	: FSceneViewExtensionBase(AutoRegister), Effects(MoveTemp(InEffects))
{
}

bool FZQPostViewExtension::IsActiveThisFrame_Internal(const FSceneViewExtensionContext& Context) const
{
	// A neutral record still needs the extension while detection runs, since SetupView is where
	// effects are noticed.
	return Context.Viewport && (!Effects->IsNeutral() || Effects->IsDetecting());
}

void FZQPostViewExtension::SetupView(FSceneViewFamily& Family, FSceneView& View)
{
	// Only the game's own camera views; captures and reflections keep the project's look.
	if (!View.bIsGameView || View.bIsSceneCapture || View.bIsReflectionCapture || View.bIsPlanarReflection)
	{
		return;
	}
	FZQPostEffects& Record = *Effects;
	FPostProcessSettings& Settings = View.FinalPostProcessSettings;
	// Detection has to come before the scaling below: a player's scale of 0 would otherwise hide
	// an effect that the project does use.
	if (Record.IsDetecting())
	{
		for (const EZQPostEffect Effect : DetectableEffects)
		{
			bool& bFlag = Record.DetectFlags[IndexOf(Effect)];
			if (bFlag && DetectedValue(Settings, Effect) > 0.0f)
			{
				// Cleared before reporting, so later views don't report the same effect again
				// until Attach raises the flag anew.
				bFlag = false;
				if (Record.OnEffectSeen)
				{
					// The task carries its own copy of the handler, so it can still run after
					// Detach has emptied OnEffectSeen. The name points into a static table and
					// outlives the task.
					AsyncTask(ENamedThreads::GameThread, [Handler = Record.OnEffectSeen, Effect]() { Handler(ZQPostEffects::GetName(Effect)); });
				}
			}
		}
	}
	if (Record.IsNeutral())
	{
		return;
	}
	const float* Scales = Record.Scales;
	// Scales multiply what the project's blended settings ask for, so an effect at 0 stays at 0.
	// With the 0 to 1 range kept by the scale driver's Apply, they can weaken an effect but not
	// strengthen it.
	Settings.MotionBlurAmount *= Scales[IndexOf(EZQPostEffect::MotionBlur)];
	Settings.FilmGrainIntensity *= Scales[IndexOf(EZQPostEffect::FilmGrain)];
	Settings.SceneFringeIntensity *= Scales[IndexOf(EZQPostEffect::ChromaticAberration)];
	Settings.VignetteIntensity *= Scales[IndexOf(EZQPostEffect::Vignette)];
	Settings.BloomIntensity *= Scales[IndexOf(EZQPostEffect::Bloom)];
	Settings.LensFlareIntensity *= Scales[IndexOf(EZQPostEffect::LensFlares)];
	const float DepthOfField = Scales[IndexOf(EZQPostEffect::DepthOfField)];
	// Handled apart because the next branch divides by the scale; at or near zero the effect is
	// switched off instead.
	if (DepthOfField <= 0.001f)
	{
		Settings.DepthOfFieldEnabled = false;
		Settings.DepthOfFieldScale = 0.0f;
	}
	else if (DepthOfField < 1.0f)
	{
		// A larger f-stop means less blur, hence the division: a scale of 0.5 turns f-stop 4 into
		// 8 and halves the depth blur radius. A scale of 1 skips this branch.
		Settings.DepthOfFieldFstop /= DepthOfField;
		Settings.DepthOfFieldDepthBlurRadius *= DepthOfField;
		Settings.DepthOfFieldScale *= DepthOfField;
	}
	// Added to the project's bias instead of replacing it, so the player's brightness shifts the
	// exposure the project chose.
	Settings.AutoExposureBias += Record.ExposureOffset;
	// A high dynamic range output is tone-mapped by the display: no gamma on it.
	if (Record.Gamma != 1.0f && !Family.bIsHDR)
	{
		Settings.ColorGamma.W *= Record.Gamma;
	}
}

// The record is shared with the view extension, so a value written by a driver is picked up at the
// next view setup without creating the extension again.
FZQPostProcessDrivers::FZQPostProcessDrivers(IZQRuntimeServices& InRuntime) : FZQDrivers(InRuntime), Effects(MakeShared<FZQPostEffects, ESPMode::ThreadSafe>())
{
}

void FZQPostProcessDrivers::EnsureViewExtension()
{
	// Does nothing before the engine exists or when an extension is already held. Each Apply and
	// Attach calls it, so a call that came too early is made good by a later one.
	if (!ViewExtension && GEngine)
	{
		ViewExtension = FSceneViewExtensions::NewExtension<FZQPostViewExtension>(Effects);
	}
}

void FZQPostProcessDrivers::ReleaseViewExtension()
{
	// The engine's extension list holds only weak references, so giving up this one ends the
	// extension once nobody else holds it. Repeated calls by several drivers are harmless.
	ViewExtension.Reset();
}

namespace
{
	float Clamp(double Value, double Min, double Max)
	{
		// NaN and both infinities become Min, even positive infinity; a bare clamp could let NaN
		// through into the view settings.
		return static_cast<float>(std::isfinite(Value) ? FMath::Clamp(Value, Min, Max) : Min);
	}
}

class FZQPostScaleDriver final : public TZQCategoryDriver<FZQPostProcessDrivers>
{
public:
	using TZQCategoryDriver<FZQPostProcessDrivers>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("post.scale")
	bool GetAuxFlag() const override { return true; }

	bool IsAvailable(const FZQDriverContext& Context) const override
	{
		EZQPostEffect Effect;
		return FindEffect(Context, Effect);
	}

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		EZQPostEffect Effect;
		// Without a matching effect the answer is 1, the factor that leaves the project's look
		// alone.
		const float Scale = FindEffect(Context, Effect) ? Category->Effects->Scales[IndexOf(Effect)] : 1.0f;
		if (Context.Setting && Context.Setting->kind == zq::SettingKind::Toggle)
		{
			// A toggle has to round the stored factor: 0.6 reads as on, 0.5 as off.
			return zq::Value::FromBool(Scale > 0.5f);
		}
		return zq::Value::FromNumber(Scale);
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		EZQPostEffect Effect;
		if (!FindEffect(Context, Effect))
		{
			return false;
		}
		// Setting can be used without a check because FindEffect fails when it is null. A boolean
		// value acts as a switch even on a setting that isn't a toggle: true stores 1 and false 0,
		// while the number 0.4 is stored as it is.
		const bool bSwitch = Context.Setting->kind == zq::SettingKind::Toggle || Value.kind == zq::ValueKind::Bool;
		Category->Effects->Scales[IndexOf(Effect)] = bSwitch ? (Value.IsTruthy() ? 1.0f : 0.0f) : Clamp(Value.ToNumber(), 0.0, 1.0);
		Category->EnsureViewExtension();
		return true;
	}

	void Attach(IZQRuntimeServices& Runtime) override
	{
		FZQPostEffects& Effects = *Category->Effects;
		// Detection runs only for the category's own runtime, and only while that runtime has no
		// storage folder.
		const bool bWatch = Category->GetRuntime() == &Runtime && !Runtime.HasStorageFolder();
		for (const EZQPostEffect Effect : DetectableEffects)
		{
			// Written for each detectable effect on every Attach, so flags left from an earlier
			// one are cleared when watching is off or the project's use of the effect is known.
			Effects.DetectFlags[IndexOf(Effect)] = bWatch && Runtime.GetProjectRendering().IsEffectUnknown(ZQPostEffects::GetName(Effect));
		}
		Effects.OnEffectSeen = nullptr;
		if (bWatch)
		{
			// The weak reference keeps the record, and any task still queued with a copy of the
			// handler, from holding the runtime alive. Once the runtime is gone, the report is
			// dropped.
			Effects.OnEffectSeen = [WeakRuntime = Runtime.AsWeakServices()](const TCHAR* Name) {
				if (const TSharedPtr<IZQRuntimeServices> Pinned = WeakRuntime.Pin())
				{
					Pinned->NoteEffectSeen(Name);
				}
			};
		}
		Category->EnsureViewExtension();
	}

	// Stops detection and lets go of the extension but leaves the scales in the record: Read still
	// returns them, and an extension created later applies them again.
	void Detach(IZQRuntimeServices&) override
	{
		FZQPostEffects& Effects = *Category->Effects;
		for (bool& bFlag : Effects.DetectFlags)
		{
			bFlag = false;
		}
		Effects.OnEffectSeen = nullptr;
		Category->ReleaseViewExtension();
	}

private:
	static bool FindEffect(const FZQDriverContext& Context, EZQPostEffect& OutEffect)
	{
		// The setting's "field" parameter selects the effect, for example "bloom". The null check
		// comes first, and Apply relies on it.
		return Context.Setting && ZQPostEffects::Find(Context.GetParam(TEXT("field"), FString()), OutEffect);
	}
};

// Brightness and gamma share their hooks: the view extension while attached.
class FZQPictureDriver : public TZQCategoryDriver<FZQPostProcessDrivers>
{
public:
	using TZQCategoryDriver<FZQPostProcessDrivers>::TZQCategoryDriver;
	bool GetAuxFlag() const override { return true; }
	bool IsAvailable(const FZQDriverContext&) const override { return true; }
	// Whichever driver of the category attaches first creates the extension; the others find it in
	// place.
	void Attach(IZQRuntimeServices&) override { Category->EnsureViewExtension(); }
	void Detach(IZQRuntimeServices&) override { Category->ReleaseViewExtension(); }
};

class FZQBrightnessDriver final : public FZQPictureDriver
{
public:
	using FZQPictureDriver::FZQPictureDriver;
	ZQ_DRIVER_KEY("display.brightness")

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromNumber(Category->Effects->Brightness); }

	bool Apply(const FZQDriverContext&, const zq::Value& Value) override
	{
		FZQPostEffects& Effects = *Category->Effects;
		Effects.Brightness = Clamp(Value.ToNumber(), 0.0, 1.0);
		// Centres the slider on no change: 0.5 gives an offset of 0, 0 gives -1.5 and 1 gives
		// +1.5. The slider value is stored as well, so that Read needn't work it back from the
		// offset.
		Effects.ExposureOffset = (Effects.Brightness - 0.5f) * 3.0f;
		Category->EnsureViewExtension();
		return true;
	}
};

class FZQGammaDriver final : public FZQPictureDriver
{
public:
	using FZQPictureDriver::FZQPictureDriver;
	ZQ_DRIVER_KEY("post.gamma")

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromNumber(Category->Effects->Gamma); }

	bool Apply(const FZQDriverContext&, const zq::Value& Value) override
	{
		// The lower bound keeps the factor well above zero, as it multiplies the project's own
		// gamma in SetupView.
		Category->Effects->Gamma = Clamp(Value.ToNumber(), 0.25, 4.0);
		Category->EnsureViewExtension();
		return true;
	}
};

namespace ZQBuiltinDrivers
{
	void RegisterPostProcess(IZQRuntimeServices& Runtime)
	{
		// All three drivers get the same category object and so work on one record and one view
		// extension; a category each would give them separate effects.
		const TSharedRef<FZQPostProcessDrivers> Category = MakeShared<FZQPostProcessDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQPostScaleDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQBrightnessDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQGammaDriver>(Category));
	}
}
