// Brightness and post-processing drivers: the effect record, the view extension that applies it
// to the game's views, and the category object.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"
#include "SceneViewExtension.h"

// The effects in table order; names are matched ignoring case.
enum class EZQPostEffect : uint8
{
	MotionBlur,
	FilmGrain,
	ChromaticAberration,
	Vignette,
	DepthOfField,
	Bloom,
	LensFlares,
	Count,
};

namespace ZQPostEffects
{
	inline constexpr int32 NumEffects = static_cast<int32>(EZQPostEffect::Count);
	// The effect's recipe name ("motion_blur" ...).
	const TCHAR* GetName(EZQPostEffect Effect);
	// False for a name that is no effect.
	bool Find(const FString& Name, EZQPostEffect& OutEffect);
}

// What the drivers write and the view extension reads each frame.
struct FZQPostEffects
{
	float Scales[ZQPostEffects::NumEffects] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
	float Brightness = 0.5f;
	// (Brightness - 0.5) x 3 exposure values.
	float ExposureOffset = 0.0f;
	float Gamma = 1.0f;
	// Only bloom, motion blur and lens flares are ever set: report the effect once a view uses it.
	bool DetectFlags[ZQPostEffects::NumEffects] = {};
	// Called on the game thread with the name of an effect a view was seen using.
	TFunction<void(const TCHAR*)> OnEffectSeen;

	// Every scale 1, no exposure offset and gamma 1: the picture is left as it is.
	bool IsNeutral() const;
	bool IsDetecting() const;
};

// Rewrites each game view's final post-process settings by the effect record.
class FZQPostViewExtension : public FSceneViewExtensionBase
{
public:
	FZQPostViewExtension(const FAutoRegister& AutoRegister, TSharedRef<FZQPostEffects, ESPMode::ThreadSafe> InEffects);

	void SetupViewFamily(FSceneViewFamily&) override {}
	void SetupView(FSceneViewFamily& Family, FSceneView& View) override;
	void BeginRenderViewFamily(FSceneViewFamily&) override {}

protected:
	bool IsActiveThisFrame_Internal(const FSceneViewExtensionContext& Context) const override;

private:
	TSharedRef<FZQPostEffects, ESPMode::ThreadSafe> Effects;
};

// What the brightness and post-processing drivers share: the effect scales and the view extension that applies them.
class FZQPostProcessDrivers : public FZQDrivers
{
public:
	explicit FZQPostProcessDrivers(IZQRuntimeServices& InRuntime);

	// Made when first needed while the engine runs; registered while held here.
	void EnsureViewExtension();
	void ReleaseViewExtension();

	TSharedRef<FZQPostEffects, ESPMode::ThreadSafe> Effects;
	TSharedPtr<FZQPostViewExtension, ESPMode::ThreadSafe> ViewExtension;
};
