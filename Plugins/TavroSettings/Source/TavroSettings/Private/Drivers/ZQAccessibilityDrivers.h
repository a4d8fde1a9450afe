// Accessibility and language drivers: their category object and base class.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"
#include "Misc/Optional.h"

// Colour correction for a colour-vision deficiency.
struct FZQColorVision
{
	// 0 off, 1 deuteranopia, 2 protanopia, 3 tritanopia.
	uint8 Deficiency = 0;
	float Strength = 1.0f;
	// The renderer was given a correction.
	bool bApplied = false;

	// The deficiency a word names; any other word is off.
	static uint8 DeficiencyFromWord(const FString& Word);
	static const TCHAR* WordOf(uint8 Deficiency);
	// The renderer's severity, 0 .. 10, for a strength of 0 .. 1.
	static int32 SeverityOf(float Strength);
	// Hands the correction to the Slate renderer, when there is one.
	void Apply() const;
};

struct FZQCultureEntry
{
	FString Id;
	FText Label;
};

class FZQAccessibilityDrivers;

namespace ZQCaps
{
	// The accessibility category's Attach: the first call keeps the engine's interface scale and
	// safe zone, publishes the flags and the culture switch, and takes the stored flags next tick.
	void RegisterAccessibility(FZQAccessibilityDrivers& Category, IZQRuntimeServices& Runtime);
}

// What the accessibility and language drivers share: colour vision, the accessibility flags, the
// engine's interface scale and safe zone as they were before the drivers changed them, and the
// cultures the language setting offers.
class FZQAccessibilityDrivers : public FZQDrivers, public TSharedFromThis<FZQAccessibilityDrivers>
{
public:
	using FZQDrivers::FZQDrivers;

	void Detach();
	void BuildCultureList();
	// The culture the language setting reads: the first listed culture the current one falls back
	// to, else the current culture's own name.
	FString GetCurrentCulture() const;
	void GetCultureOptions(TArray<FZQDriverOption>& OutOptions);
	// The two flags take the values in effect of the settings bound to them.
	void SyncFlags();
	// The flag of index 0 (reduced motion) or 1 (high contrast).
	bool& GetFlag(int32 FlagIndex) { return FlagIndex == 0 ? bReduceMotion : bHighContrast; }

	FZQColorVision ColorVision;
	bool bReduceMotion = false;
	bool bHighContrast = false;
	float InitialApplicationScale = 1.0f;
	float UiScale = 1.0f;
	bool bUiScaleSet = false;
	TOptional<float> InitialSafeZoneScale;
	float SafeZone = 1.0f;
	bool bSafeZoneSet = false;
	TArray<FZQCultureEntry> Cultures;
	bool bAttached = false;
};

// The accessibility category's drivers attach and detach together.
class FZQAccessibilityDriverBase : public TZQCategoryDriver<FZQAccessibilityDrivers>
{
public:
	using TZQCategoryDriver<FZQAccessibilityDrivers>::TZQCategoryDriver;

	bool IsAvailable(const FZQDriverContext& Context) const override;
	void Attach(IZQRuntimeServices& Runtime) override;
	void Detach(IZQRuntimeServices& Runtime) override;
};
