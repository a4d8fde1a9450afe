// Accessibility and language drivers: colour vision, subtitles, the menus' flags, interface scale,
// safe zone, screen profile and culture, the drivers and their registration.
#include "Drivers/ZQAccessibilityDrivers.h"

#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Engine/Engine.h"
#include "Engine/UserInterfaceSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "Internationalization/Internationalization.h"
#include "Kismet/KismetInternationalizationLibrary.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Recipes/ZQTranslationCatalogs.h"
#include "Rendering/SlateRenderer.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "Widgets/Layout/SSafeZone.h"
#include "ZQEngineCompat.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>

namespace
{
	// Applies accessibility and language settings to Slate, the engine and the menus through small
	// drivers that share one category object for their state. The first driver to attach stores
	// the engine's interface and safe zone scales, builds the culture list and queues a flag sync;
	// the first to detach puts back the colour vision, interface scale and safe zone they changed.
	// In between, Apply changes the engine only when MayChangeEngine allows it. The order of these
	// words matters, since a word's index is stored as the deficiency and later cast to the
	// engine's enum.
	const TCHAR* const DeficiencyWords[] = {TEXT("off"), TEXT("deuteranopia"), TEXT("protanopia"), TEXT("tritanopia")};

	// Safe zones this close to the whole screen count as none.
	constexpr float WholeScreenSafeZone = 0.999f;

	FSlateRenderer* GetSlateRenderer()
	{
		// Get() may be called only once Slate is initialised; a process without Slate, such as a
		// dedicated server, gets null here and the callers do nothing.
		return FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetRenderer() : nullptr;
	}

	void SetNormalVision()
	{
		if (FSlateRenderer* Renderer = GetSlateRenderer())
		{
			ZQEngineCompat::SetColorVisionDeficiencyType(*Renderer, EColorVisionDeficiency::NormalVision, 0, true, false);
		}
	}

	// Slate must be initialised, which both callers check first. The custom zone and the global
	// scale are reset together because the safe zone driver sets them together.
	void ResetSafeZone(const TOptional<float>& GlobalScale)
	{
		FSlateApplication::Get().ResetCustomSafeZone();
		ZQEngineCompat::SetGlobalSafeZoneScale(GlobalScale);
	}

	FText CultureLabel(const FString& Name)
	{
		const FCulturePtr Culture = FInternationalization::Get().GetCulture(Name);
		FString Label = Culture && !Culture->GetNativeName().IsEmpty() ? Culture->GetNativeName() : Name;
		// Many languages write their own name in lower case. Only an ASCII first letter is raised,
		// so "français" becomes "Français" while a label in Cyrillic stays as it is.
		if (Label.Len() > 0 && Label[0] >= TEXT('a') && Label[0] <= TEXT('z'))
		{
			Label[0] = TCHAR(Label[0] - TEXT('a') + TEXT('A'));
		}
		return FText::FromString(Label);
	}

	const TCHAR* const ScreenProfileKey = TEXT("display.screen_profile");
	// A key's position is the index GetFlag takes, so changing the order would store each flag in
	// the other's member.
	const TCHAR* const FlagKeys[] = {TEXT("access.reduce_motion"), TEXT("access.high_contrast")};
}

uint8 FZQColorVision::DeficiencyFromWord(const FString& Word)
{
	// Starts at 1 because 0 is already the result for "off" and for unknown words. Case counts:
	// "Tritanopia" gives 0.
	for (uint8 Index = 1; Index < UE_ARRAY_COUNT(DeficiencyWords); ++Index)
	{
		if (Word.Equals(DeficiencyWords[Index], ESearchCase::CaseSensitive))
		{
			return Index;
		}
	}
	return 0;
}

const TCHAR* FZQColorVision::WordOf(uint8 Deficiency)
{
	return Deficiency < UE_ARRAY_COUNT(DeficiencyWords) ? DeficiencyWords[Deficiency] : DeficiencyWords[0];
}

int32 FZQColorVision::SeverityOf(float Strength)
{
	// Twice the severity, rounded half to even, so that full strength gives the renderer's 10.
	const double Doubled = std::nearbyint(20.0 * double(Strength) + 0.5);
	// The integer division undoes the doubling. A strength of 0.25 gives 5.5, which rounds to 6
	// and severity 3; 1.0 gives 20.5, which rounds to the even 20 and severity 10. Below 0.05 the
	// doubled value is at most 1 and the severity is 0.
	return Doubled <= 1.0 ? 0 : FMath::Min(int32(Doubled) / 2, 10);
}

void FZQColorVision::Apply() const
{
	FSlateRenderer* Renderer = GetSlateRenderer();
	if (!Renderer)
	{
		return;
	}
	if (Deficiency == 0)
	{
		ZQEngineCompat::SetColorVisionDeficiencyType(*Renderer, EColorVisionDeficiency::NormalVision, 0, true, false);
		return;
	}
	// The cast relies on the stored index following the order of the engine's enum, with normal
	// vision at 0. Deficiency 2 at strength 0.5 is sent as protanopia with severity 5.
	ZQEngineCompat::SetColorVisionDeficiencyType(*Renderer, EColorVisionDeficiency(Deficiency), SeverityOf(Strength), true, false);
}

void ZQCaps::RegisterAccessibility(FZQAccessibilityDrivers& Category, IZQRuntimeServices&)
{
	// Each driver of the category attaches through here, so calls after the first must return.
	// Otherwise the initial scales could be read again after a driver had changed them, and Detach
	// would restore the changed values.
	if (Category.bAttached)
	{
		return;
	}
	Category.bAttached = true;
	Category.InitialApplicationScale = GetDefault<UUserInterfaceSettings>()->ApplicationScale;
	Category.InitialSafeZoneScale = ZQEngineCompat::GetGlobalSafeZoneScale();
	IZQRuntimeServices* Runtime = Category.GetRuntime();
	// Both facts start as false, so they have a value before the ticker below takes the stored
	// settings.
	for (const TCHAR* Key : FlagKeys)
	{
		if (Runtime)
		{
			Runtime->SetFactValue(Key, zq::Value::FromBool(false));
		}
	}
	Category.BuildCultureList();
	if (Runtime)
	{
		// True from two cultures up; a list holding just "en" gives false.
		Runtime->SetFactValue(TEXT("cap.culture_switch"), zq::Value::FromBool(Category.Cultures.Num() > 1));
	}
	// The values in effect are known once the start has loaded the saved documents.
	const TWeakPtr<FZQAccessibilityDrivers> Weak = Category.AsWeak();
	// A delay of 0 runs the callback on the next core tick, and returning false makes it run once.
	// The weak pointer lets the category be destroyed before then.
	FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.AccessibilityFlags"), 0.0f, [Weak](float) {
		if (const TSharedPtr<FZQAccessibilityDrivers> Pinned = Weak.Pin())
		{
			Pinned->SyncFlags();
		}
		return false;
	});
}

void FZQAccessibilityDrivers::Detach()
{
	// The drivers all detach through here and only the first call does the work. Clearing
	// bAttached lets a later attach record the engine's values anew.
	if (!bAttached)
	{
		return;
	}
	bAttached = false;
	// Each restore depends on a flag saying that a driver changed the engine, so values set by the
	// project or by other code stay as they are when no driver touched them.
	if (ColorVision.bApplied)
	{
		ColorVision.Deficiency = 0;
		SetNormalVision();
	}
	if (bUiScaleSet)
	{
		GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = InitialApplicationScale;
	}
	if (bSafeZoneSet && FSlateApplication::IsInitialized())
	{
		ResetSafeZone(InitialSafeZoneScale);
	}
}

// Compares each setting's bound name with both flag keys, so a flag without a bound setting keeps
// its value. If several settings bind the same flag, the last in the model's order decides. Flag
// and fact are set together, because Read uses the flag and the menus use the fact.
void FZQAccessibilityDrivers::SyncFlags()
{
	IZQRuntimeServices* Runtime = GetRuntime();
	if (!Runtime)
	{
		return;
	}
	for (const zq::Setting& Setting : Runtime->GetModel().settings)
	{
		for (int32 FlagIndex = 0; FlagIndex < int32(UE_ARRAY_COUNT(FlagKeys)); ++FlagIndex)
		{
			if (Setting.bind.kind == 1 && ZQText::ToFString(Setting.bind.name) == FlagKeys[FlagIndex])
			{
				const bool bOn = Runtime->GetSettingValue(Setting.id).Get(zq::Value()).IsTruthy();
				GetFlag(FlagIndex) = bOn;
				Runtime->SetFactValue(FlagKeys[FlagIndex], zq::Value::FromBool(bOn));
			}
		}
	}
}

void FZQAccessibilityDrivers::BuildCultureList()
{
	Cultures.Reset();
	TArray<FString> Names;
	for (const FString& Name : UKismetInternationalizationLibrary::GetLocalizedCultures(ELocalizationLoadFlags::Game))
	{
		// FString comparison ignores case, so "en-US" and "en-us" count as one culture.
		if (!Names.Contains(Name))
		{
			Names.Add(Name);
		}
	}
	// Without localised game cultures the list starts from English and takes what
	// CollectPoCultures finds in the project's TavroSettings/loc configuration folder.
	if (Names.Num() == 0)
	{
		Names.Add(TEXT("en"));
		ZQLoc::CollectPoCultures(FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings/loc")), Names);
	}
	for (const FString& Name : Names)
	{
		Cultures.Add(FZQCultureEntry{Name, CultureLabel(Name)});
	}
	// Sorted by the label the player sees, not by the id; the stable sort keeps equal labels in
	// the order they were found.
	Cultures.StableSort([](const FZQCultureEntry& A, const FZQCultureEntry& B) { return A.Label.CompareToCaseIgnored(B.Label) < 0; });
}

FString FZQAccessibilityDrivers::GetCurrentCulture() const
{
	const FCultureRef Current = FInternationalization::Get().GetCurrentCulture();
	// These names run from the culture itself to its more general parents. With "de" listed and
	// "de-AT" current, "de-AT" finds no entry and "de" is returned, so the value matches one of
	// the offered options.
	for (const FString& Name : Current->GetPrioritizedParentCultureNames())
	{
		if (const FZQCultureEntry* Entry = Cultures.FindByPredicate([&Name](const FZQCultureEntry& Candidate) { return Candidate.Id.Equals(Name, ESearchCase::IgnoreCase); }))
		{
			return Entry->Id;
		}
	}
	return Current->GetName();
}

void FZQAccessibilityDrivers::GetCultureOptions(TArray<FZQDriverOption>& OutOptions)
{
	// The list is normally built at attach; this covers a call that comes earlier.
	if (Cultures.Num() == 0)
	{
		BuildCultureList();
	}
	for (const FZQCultureEntry& Entry : Cultures)
	{
		FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
		Option.Id = Entry.Id;
		Option.Label = Entry.Label;
	}
}

bool FZQAccessibilityDriverBase::IsAvailable(const FZQDriverContext&) const
{
	return true;
}

void FZQAccessibilityDriverBase::Attach(IZQRuntimeServices& Runtime)
{
	ZQCaps::RegisterAccessibility(*Category, Runtime);
}

void FZQAccessibilityDriverBase::Detach(IZQRuntimeServices&)
{
	Category->Detach();
}

// The two colour-vision drivers keep deficiency and strength in step with each other's setting.
class FZQColorBlindDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("access.colorblind")

	zq::Value Read(const FZQDriverContext&) const override
	{
		return zq::Value::FromString(ZQText::ToStdString(FZQColorVision::WordOf(Category->ColorVision.Deficiency)));
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		FZQColorVision& Vision = Category->ColorVision;
		Vision.Deficiency = FZQColorVision::DeficiencyFromWord(ZQText::ToFString(Value.ToText()));
		// The renderer takes deficiency and severity in one call, so the strength is fetched from
		// its own setting here. Otherwise the word would go out with whatever strength the
		// category last held.
		const zq::Value Strength = FZQDrivers::FindSettingValueByDriver(*Category, TEXT("access.colorblind_strength"));
		if (Strength.kind == zq::ValueKind::Number)
		{
			Vision.Strength = FMath::Clamp(float(Strength.number), 0.0f, 1.0f);
		}
		// The category has taken the word by now even if the engine may not be changed, so Read
		// returns it either way.
		if (ZQDrivers::MayChangeEngine(Context))
		{
			Vision.bApplied = true;
			Vision.Apply();
		}
		return true;
	}
};

class FZQColorBlindStrengthDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("access.colorblind_strength")

	zq::Value Read(const FZQDriverContext&) const override
	{
		// Until a correction has gone to the renderer the setting's own value is preferred,
		// because the category's strength may still be its default of 1.0.
		if (!Category->ColorVision.bApplied)
		{
			const zq::Value Strength = FZQDrivers::FindSettingValueByDriver(*Category, TEXT("access.colorblind_strength"));
			if (Strength.kind == zq::ValueKind::Number)
			{
				return Strength;
			}
		}
		return zq::Value::FromNumber(Category->ColorVision.Strength);
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		FZQColorVision& Vision = Category->ColorVision;
		Vision.Strength = FMath::Clamp(float(Value.ToNumber()), 0.0f, 1.0f);
		// The counterpart of the lookup in the colour-blind driver: with both in place the two
		// settings may be applied in either order, and each call sends a complete pair.
		const zq::Value Word = FZQDrivers::FindSettingValueByDriver(*Category, TEXT("access.colorblind"));
		if (Word.kind == zq::ValueKind::String)
		{
			Vision.Deficiency = FZQColorVision::DeficiencyFromWord(ZQText::ToFString(Word.text));
		}
		if (ZQDrivers::MayChangeEngine(Context))
		{
			Vision.bApplied = true;
			Vision.Apply();
		}
		return true;
	}
};

class FZQSubtitlesDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("access.subtitles")
	bool GetAuxFlag() const override { return true; }

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromBool(GEngine ? bool(GEngine->bSubtitlesEnabled) : true); }

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		if (ZQDrivers::MayChangeEngine(Context) && GEngine)
		{
			GEngine->bSubtitlesEnabled = Value.IsTruthy();
		}
		return true;
	}
};

// One of the category's boolean flags, under its own key. The menus read the flags as facts.
class FZQBoolDriver final : public FZQAccessibilityDriverBase
{
public:
	FZQBoolDriver(TSharedRef<FZQAccessibilityDrivers> InCategory, FName InKey, int32 InFlagIndex)
		: FZQAccessibilityDriverBase(MoveTemp(InCategory)), Key(InKey), FlagIndex(InFlagIndex)
	{
	}

	FName GetKey() const override { return Key; }
	bool GetAuxFlag() const override { return true; }

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromBool(Category->GetFlag(FlagIndex)); }

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		const bool bOn = Value.IsTruthy();
		// Needs no MayChangeEngine test, since the flag lives in the category and as a fact and no
		// engine state changes.
		Category->GetFlag(FlagIndex) = bOn;
		if (Context.Runtime)
		{
			Context.Runtime->SetFactValue(Key.ToString(), zq::Value::FromBool(bOn));
		}
		return true;
	}

private:
	FName Key;
	// Which of the category's flags the driver serves.
	int32 FlagIndex;
};

class FZQUiScaleDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("display.ui_scale")

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromNumber(Category->UiScale); }

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		const float Scale = float(Value.ToNumber());
		if (ZQDrivers::MayChangeEngine(Context))
		{
			Category->bUiScaleSet = true;
			// NaN and infinity become 1.0; a clamp alone would not turn NaN into a usable scale.
			Category->UiScale = std::isfinite(Scale) ? FMath::Clamp(Scale, 0.5f, 3.0f) : 1.0f;
			// Multiplies the initial scale, not the current one, so repeated applies do not build
			// up. With an initial scale of 1.5, a value of 2.0 gives 3.0 however often it is
			// applied.
			GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = Category->InitialApplicationScale * Category->UiScale;
			if (FSlateApplication::IsInitialized())
			{
				FSlateApplication::Get().InvalidateAllWidgets(false);
			}
		}
		// The menus scale with the value even where the engine's scale is left alone.
		if (Context.Runtime)
		{
			Context.Runtime->SetUiScale(Scale);
		}
		return true;
	}
};

class FZQSafeZoneDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("display.safe_zone")

	zq::Value Read(const FZQDriverContext&) const override
	{
		// The category's own value comes first, because a whole-screen value removes Slate's
		// custom zone and could not be read back from there.
		if (Category->bSafeZoneSet)
		{
			return zq::Value::FromNumber(Category->SafeZone);
		}
		if (FSlateApplication::IsInitialized() && ZQEngineCompat::IsCustomSafeZoneSet(FSlateApplication::Get()))
		{
			// A left margin of 0.1 reads as 0.9. Only the left side is looked at, and a margin
			// above 0.5 still reads as 0.5.
			return zq::Value::FromNumber(FMath::Clamp(1.0f - FSlateApplication::Get().GetCustomSafeZone().Left, 0.5f, 1.0f));
		}
		return zq::Value::FromNumber(1.0);
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		if (!ZQDrivers::MayChangeEngine(Context))
		{
			return true;
		}
		Category->bSafeZoneSet = true;
		Category->SafeZone = FMath::Clamp(float(Value.ToNumber()), 0.5f, 1.0f);
		if (FSlateApplication::IsInitialized())
		{
			// From 0.999 up the custom zone is removed and the initial scale returns, instead of a
			// zone with almost no margin being set.
			if (Category->SafeZone >= WholeScreenSafeZone)
			{
				ResetSafeZone(Category->InitialSafeZoneScale);
			}
			else
			{
				// A value of 0.9 gives a margin of 0.1 on each side. The global scale is held at 1
				// until ResetSafeZone puts the initial one back.
				FSlateApplication::Get().SetCustomSafeZone(FMargin(1.0f - Category->SafeZone));
				ZQEngineCompat::SetGlobalSafeZoneScale(1.0f);
			}
		}
		Context.Runtime->UpdateScreen();
		return true;
	}
};

class FZQScreenProfileDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("display.screen_profile")
	bool GetAuxFlag() const override { return true; }

	// The player chooses only where the project adapts the menus and fixes no profile.
	bool IsAvailable(const FZQDriverContext&) const override
	{
		const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
		return ProjectSettings && ProjectSettings->bAdaptMenuToScreen && ProjectSettings->ScreenProfile == ETavroScreenProfile::Auto;
	}

	zq::Value Read(const FZQDriverContext&) const override
	{
		// Read from the stored setting, because Apply keeps nothing and only asks the runtime to
		// update the screen.
		const zq::Value Profile = FZQDrivers::FindSettingValueByDriver(*Category, ScreenProfileKey);
		return Profile.kind == zq::ValueKind::String ? Profile : zq::Value::FromString("auto");
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value&) override
	{
		if (Context.Runtime)
		{
			Context.Runtime->UpdateScreen();
		}
		return true;
	}
};

class FZQCultureDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("locale.culture")
	// The engine keeps the culture in its own configuration too.
	bool IsEngineSaved() const override { return true; }

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromString(ZQText::ToStdString(Category->GetCurrentCulture())); }

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		const FString Name = ZQText::ToFString(Value.ToText());
		// The comparison uses the listed culture. With "de-AT" running and only "de" listed,
		// choosing "de" counts as no change and leaves "de-AT" in place.
		if (!ZQDrivers::MayChangeEngine(Context) || Name.IsEmpty() || Name.Equals(Category->GetCurrentCulture(), ESearchCase::IgnoreCase))
		{
			return true;
		}
		if (!FInternationalization::Get().SetCurrentCulture(Name))
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("Culture '%s' is not available."), *Name);
			return false;
		}
		// Written only after the switch has succeeded, so a refused name does not reach the
		// configuration. The text cache goes last, as it may hold text in the old language.
		GConfig->SetString(TEXT("Internationalization"), TEXT("Culture"), *Name, GGameUserSettingsIni);
		Context.Runtime->ClearTextCache();
		return true;
	}

	void GetOptions(const FZQDriverContext&, TArray<FZQDriverOption>& OutOptions) const override { Category->GetCultureOptions(OutOptions); }
};

namespace ZQBuiltinDrivers
{
	void RegisterAccessibility(IZQRuntimeServices& Runtime)
	{
		// The drivers hold the category by shared reference, which keeps it alive; the options
		// provider below holds it weakly and adds nothing once it is gone.
		const TSharedRef<FZQAccessibilityDrivers> Category = MakeShared<FZQAccessibilityDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQColorBlindDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQColorBlindStrengthDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQSubtitlesDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQBoolDriver>(Category, FName(FlagKeys[0]), 0));
		Runtime.RegisterDriver(MakeShared<FZQBoolDriver>(Category, FName(FlagKeys[1]), 1));
		Runtime.RegisterDriver(MakeShared<FZQUiScaleDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQSafeZoneDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQScreenProfileDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQCultureDriver>(Category));
		const TWeakPtr<FZQAccessibilityDrivers> Weak = Category;
		Runtime.RegisterOptionsProvider(FName(TEXT("cultures")), [Weak](IZQRuntimeServices&, const zq::Setting&, TArray<FZQDriverOption>& OutOptions) {
			if (const TSharedPtr<FZQAccessibilityDrivers> Pinned = Weak.Pin())
			{
				Pinned->GetCultureOptions(OutOptions);
			}
		});
	}
}
