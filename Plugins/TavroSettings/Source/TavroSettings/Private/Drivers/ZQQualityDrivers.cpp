// Rendering quality drivers of the display category: graphics API, quality preset, scalability
// groups and resolution scale, with their option and value providers.
#include "Drivers/ZQDisplayDrivers.h"
#include "Drivers/ZQDriverValues.h"

#include "DynamicRHI.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Runtime/IZQRuntimeServices.h"
#include "Scalability.h"
#include "ZQEngineCompat.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>

namespace
{
	// One scalability group: its name, the game user settings' accessors and its level count.
	struct FQualityGroup
	{
		// Matched ignoring case against a setting's "group" parameter, so recipes may write
		// "Shadow" or "shadow".
		const TCHAR* Name;
		// Pointers to members let one loop or one driver reach any group, called as
		// (Settings->*Group.Get)() or (Settings->*Group.Set)(Level).
		int32 (UGameUserSettings::*Get)() const;
		void (UGameUserSettings::*Set)(int32);
		// Points at a field of FQualityLevels, but it is read from the result of
		// GetQualityLevelCounts, where the field holds how many levels exist and not which one is
		// chosen.
		int32 Scalability::FQualityLevels::*Count;
	};
	// The first group decides the preset read-back.
	const FQualityGroup QualityGroups[] = {
		{TEXT("view_distance"), &UGameUserSettings::GetViewDistanceQuality, &UGameUserSettings::SetViewDistanceQuality, &Scalability::FQualityLevels::ViewDistanceQuality},
		{TEXT("shadow"), &UGameUserSettings::GetShadowQuality, &UGameUserSettings::SetShadowQuality, &Scalability::FQualityLevels::ShadowQuality},
		{TEXT("global_illumination"), &UGameUserSettings::GetGlobalIlluminationQuality, &UGameUserSettings::SetGlobalIlluminationQuality, &Scalability::FQualityLevels::GlobalIlluminationQuality},
		{TEXT("reflection"), &UGameUserSettings::GetReflectionQuality, &UGameUserSettings::SetReflectionQuality, &Scalability::FQualityLevels::ReflectionQuality},
		{TEXT("anti_aliasing"), &UGameUserSettings::GetAntiAliasingQuality, &UGameUserSettings::SetAntiAliasingQuality, &Scalability::FQualityLevels::AntiAliasingQuality},
		{TEXT("texture"), &UGameUserSettings::GetTextureQuality, &UGameUserSettings::SetTextureQuality, &Scalability::FQualityLevels::TextureQuality},
		{TEXT("effects"), &UGameUserSettings::GetVisualEffectQuality, &UGameUserSettings::SetVisualEffectQuality, &Scalability::FQualityLevels::EffectsQuality},
		{TEXT("post_process"), &UGameUserSettings::GetPostProcessingQuality, &UGameUserSettings::SetPostProcessingQuality, &Scalability::FQualityLevels::PostProcessQuality},
		{TEXT("foliage"), &UGameUserSettings::GetFoliageQuality, &UGameUserSettings::SetFoliageQuality, &Scalability::FQualityLevels::FoliageQuality},
		{TEXT("shading"), &UGameUserSettings::GetShadingQuality, &UGameUserSettings::SetShadingQuality, &Scalability::FQualityLevels::ShadingQuality},
		{TEXT("landscape"), &UGameUserSettings::GetLandscapeQuality, &UGameUserSettings::SetLandscapeQuality, &Scalability::FQualityLevels::LandscapeQuality},
	};

	// Returns a pointer into the constant table, so callers may keep it and must not free it. An
	// unknown name gives null, which makes the scalability driver unavailable and makes the option
	// list fall back to the overall count.
	const FQualityGroup* FindGroup(const FString& Name)
	{
		for (const FQualityGroup& Group : QualityGroups)
		{
			if (Name.Equals(Group.Name, ESearchCase::IgnoreCase))
			{
				return &Group;
			}
		}
		return nullptr;
	}

	// At least 1 even when the engine reports 0, so callers can clamp to 0..count - 1 without the
	// upper bound falling below the lower one.
	int32 GroupLevelCount(const FQualityGroup& Group)
	{
		return FMath::Max(1, Scalability::GetQualityLevelCounts().*Group.Count);
	}

	// The smallest count of the groups, 1..16.
	int32 OverallLevelCount()
	{
		// 16 is the starting cap, so it is also the result when every group reports more. With
		// counts of 5, 5 and 4 the result is 4, and levels 0 to 3 exist in each group.
		int32 Count = 16;
		for (const FQualityGroup& Group : QualityGroups)
		{
			Count = FMath::Min(Count, GroupLevelCount(Group));
		}
		return FMath::Max(1, Count);
	}

	// The position is the level number, so LevelName and ParseLevel both depend on this order.
	// Inserting a name in the middle would change the meaning of values already stored by name.
	const TCHAR* const LevelNames[] = {TEXT("low"), TEXT("medium"), TEXT("high"), TEXT("epic"), TEXT("cinematic")};

	// Level 2 gives "high". Level 5 has no name and gives "level5", which ParseLevel reads back as
	// 5, so the text form keeps levels beyond the table.
	FString LevelName(int32 Level)
	{
		return Level >= 0 && Level < int32(UE_ARRAY_COUNT(LevelNames)) ? FString(LevelNames[Level]) : FString::Printf(TEXT("level%d"), Level);
	}

	// A level name, or an optional "level" and a number (sign, digits, at most one point) rounded
	// half up.
	bool ParseLevel(const FString& Input, int32& OutLevel)
	{
		FString Text = Input.ToLower();
		for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(LevelNames)); ++Index)
		{
			if (Text == LevelNames[Index])
			{
				OutLevel = Index;
				return true;
			}
		}
		// Both "level3" and "3" leave "3" here. The names were tried first, so only numeric forms
		// have to pass the checks below.
		Text.RemoveFromStart(TEXT("level"));
		// The sign is skipped for the character check only; Atod below still gets the whole text
		// and applies it.
		int32 Start = Text.Len() > 0 && (Text[0] == TEXT('+') || Text[0] == TEXT('-')) ? 1 : 0;
		int32 Digits = 0;
		int32 Points = 0;
		for (int32 Index = Start; Index < Text.Len(); ++Index)
		{
			Digits += FChar::IsDigit(Text[Index]) ? 1 : 0;
			Points += Text[Index] == TEXT('.') ? 1 : 0;
			if (!FChar::IsDigit(Text[Index]) && Text[Index] != TEXT('.'))
			{
				return false;
			}
		}
		// Rejects text without a digit, such as an empty string, "+" or ".", and text with two
		// points, such as "1.2.3". The length is measured after the "level" prefix is gone.
		if (Digits == 0 || Points > 1 || Text.Len() > 32)
		{
			return false;
		}
		const double Number = FCString::Atod(*Text);
		// The clamp comes before the cast because converting a double outside the int32 range is
		// undefined. "2.5" becomes 3 and "-0.5" becomes 0; fitting the level to a group's range is
		// left to the caller.
		OutLevel = int32(FMath::Clamp(std::floor(Number + 0.5), -1.0e6, 1.0e6));
		return true;
	}

	// A choice setting compares option ids, so level 2 is returned to it as "high". Other kinds of
	// setting, and a missing setting, get the plain number 2.
	zq::Value LevelValue(const FZQDriverContext& Context, int32 Level)
	{
		return Context.Setting && Context.Setting->kind == zq::SettingKind::Choice ? zq::Value::FromString(ZQText::ToStdString(LevelName(Level))) : zq::Value::FromNumber(Level);
	}

	// The setting's "group" parameter: of its bind line, else of its options line.
	const FQualityGroup* FindSettingGroup(const zq::Setting* Setting)
	{
		if (!Setting)
		{
			return nullptr;
		}
		// The bind line wins; the options line is searched only when the binding has no such
		// parameter. This lets a setting bound elsewhere still list one group's levels.
		const zq::Parameter* Parameter = Setting->bind.FindParameter("group");
		if (!Parameter)
		{
			for (const zq::Parameter& Candidate : Setting->optionSourceParams)
			{
				if (Candidate.name == "group")
				{
					Parameter = &Candidate;
					break;
				}
			}
		}
		// Null covers both a missing parameter and a name that is in no table row.
		return Parameter ? FindGroup(ZQText::ToFString(Parameter->value.text)) : nullptr;
	}

	// Shared by the preset driver, the scalability driver and the "quality_levels" provider, so
	// their rows have the same ids. Rows are appended to whatever the caller's array already
	// holds.
	void GetQualityOptions(const IZQRuntimeServices* Runtime, const zq::Setting* Setting, TArray<FZQDriverOption>& OutOptions)
	{
		const FQualityGroup* Group = FindSettingGroup(Setting);
		// Without a group the smallest count is used, so a listed level exists in every group.
		const int32 Count = Group ? GroupLevelCount(*Group) : OverallLevelCount();
		for (int32 Level = 0; Level < Count; ++Level)
		{
			FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
			Option.Id = LevelName(Level);
			// The label is the engine's text for the player, while the id stays the word that
			// ParseLevel accepts.
			Option.Label = Scalability::GetQualityLevelText(Level, Count);
		}
		// Only the preset can read back as "custom", when its groups differ. This row gives that
		// value an option to match, and it is marked unavailable because there is no level behind
		// it to apply.
		if (Setting && Setting->bind.kind == 1 && Setting->bind.name == "render.quality_preset")
		{
			FZQDriverOption& Custom = OutOptions.AddDefaulted_GetRef();
			Custom.Id = TEXT("custom");
			Custom.Label = ZQDisplay::GetText(Runtime, TEXT("quality_custom"), TEXT("Custom"));
			Custom.bAvailable = false;
			Custom.Reason = ZQDisplay::GetText(Runtime, TEXT("reason_quality_custom"), TEXT("Change a quality setting to customize."));
			Custom.bFallback = true;
		}
	}

	void GetRhiOptions(TArray<FZQDriverOption>& OutOptions)
	{
		for (const FString& Id : ZQCaps::GetAvailableRhis())
		{
			FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
			Option.Id = Id;
			Option.Label = ZQCaps::RhiDisplayName(Id);
		}
	}

}

namespace ZQQuality
{
	// These words are the ids used by the option rows, the display names and the stored
	// preference, so a change here must be made there too. "null" stands for an API without an id:
	// Read turns it into an empty value and GetAvailableRhis leaves it out.
	FString GetCurrentRhiId()
	{
		switch (RHIGetInterfaceType())
		{
		case ERHIInterfaceType::D3D12:
			return TEXT("dx12");
		case ERHIInterfaceType::D3D11:
			return TEXT("dx11");
		case ERHIInterfaceType::Vulkan:
			return TEXT("vulkan");
		case ERHIInterfaceType::Metal:
		case ERHIInterfaceType::Agx:
			return TEXT("metal");
		case ERHIInterfaceType::OpenGL:
			return TEXT("opengl");
		default:
			return TEXT("null");
		}
	}
}

namespace ZQCaps
{
	// A word outside the table comes back unchanged as its own label. The names are plain text and
	// do not pass through localization.
	FText RhiDisplayName(const FString& Word)
	{
		struct FRhiName
		{
			const TCHAR* Id;
			const TCHAR* DisplayName;
		};
		static const FRhiName Names[] = {
			{TEXT("dx12"), TEXT("DirectX 12")},
			{TEXT("dx11"), TEXT("DirectX 11")},
			{TEXT("vulkan"), TEXT("Vulkan")},
			{TEXT("metal"), TEXT("Metal")},
			{TEXT("opengl"), TEXT("OpenGL")},
		};
		for (const FRhiName& Name : Names)
		{
			if (Word.Equals(Name.Id, ESearchCase::IgnoreCase))
			{
				return FText::FromString(Name.DisplayName);
			}
		}
		return FText::FromString(Word);
	}

	TArray<FString> GetAvailableRhis()
	{
		// The Windows target settings as the engine configuration holds them: a packaged game has
		// the section without the editor's settings class.
		static const TCHAR* const Section = TEXT("/Script/WindowsTargetPlatform.WindowsTargetSettings");
		// Each pair is a configuration key and the id it enables. The order here is the order of
		// the options.
		const TCHAR* const Lists[][2] = {{TEXT("D3D12TargetedShaderFormats"), TEXT("dx12")}, {TEXT("D3D11TargetedShaderFormats"), TEXT("dx11")}, {TEXT("VulkanTargetedShaderFormats"), TEXT("vulkan")}};
		TArray<FString> Ids;
		for (const auto& List : Lists)
		{
			TArray<FString> Formats;
			// A missing key and an empty list both count as not targeted. Without a loaded
			// configuration no list is read and the fallback below applies.
			if (GConfig && GConfig->GetArray(Section, List[0], Formats, GEngineIni) > 0)
			{
				Ids.AddUnique(List[1]);
			}
		}
		// Keeps the result from being empty when the configuration names no formats.
		if (Ids.IsEmpty())
		{
			Ids.Add(TEXT("dx12"));
		}
		// The running API is added even if the configuration does not list it, so the driver's
		// read value has an option. With DirectX 12 and Vulkan configured and DirectX 11 running,
		// the result is dx12, vulkan, dx11.
		const FString Running = ZQQuality::GetCurrentRhiId();
		if (!Running.Equals(TEXT("null"), ESearchCase::IgnoreCase))
		{
			Ids.AddUnique(Running);
		}
		return Ids;
	}
}

// Read reports the API in use and not the stored preference, so after an apply the two differ
// until the game is started again. With a single available API there is nothing to choose and the
// driver is unavailable.
class FZQRhiDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("render.rhi")

	bool IsAvailable(const FZQDriverContext&) const override { return ZQCaps::GetAvailableRhis().Num() > 1; }

	zq::Value Read(const FZQDriverContext&) const override
	{
		const FString Id = ZQQuality::GetCurrentRhiId();
		// An empty value tells the runtime that the engine value is not known.
		return Id == TEXT("null") ? zq::Value() : zq::Value::FromString(ZQText::ToStdString(Id));
	}

	bool ApplyToEngine(const FZQDriverContext&, const zq::Value& Value) override
	{
		const FString Text = ZQDrivers::ValueToString(Value);
		const TArray<FString> Available = ZQCaps::GetAvailableRhis();
		// Match points into Available, so the array must stay alive until the value is written.
		// The id is stored as the list spells it, so "DX12" is written as "dx12".
		const FString* Match = Available.FindByPredicate([&Text](const FString& Id) { return Id.Equals(Text, ESearchCase::IgnoreCase); });
		if (!Match || !GConfig)
		{
			return false;
		}
		// Read by the engine at the next start; the engine's SaveSettings writes the file.
		GConfig->SetString(TEXT("D3DRHIPreference"), TEXT("PreferredRHI"), **Match, GGameUserSettingsIni);
		// Nothing is saved at this point; the flag on the shared category says what is due and
		// ScheduleWork asks for it.
		Category->bSave = true;
		Category->ScheduleWork();
		return true;
	}

	void GetOptions(const FZQDriverContext&, TArray<FZQDriverOption>& OutOptions) const override { GetRhiOptions(OutOptions); }
};

class FZQQualityPresetDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("render.quality_preset")

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		if (!Settings)
		{
			return zq::Value();
		}
		// The first group's level is the reference. If every group is at 3 the preset reads as
		// level 3, "epic" for a choice; a single group at 2 makes it "custom".
		const int32 Level = (Settings->*QualityGroups[0].Get)();
		for (const FQualityGroup& Group : QualityGroups)
		{
			if ((Settings->*Group.Get)() != Level)
			{
				return zq::Value::FromString("custom");
			}
		}
		return LevelValue(Context, Level);
	}

	bool ApplyToEngine(const FZQDriverContext&, const zq::Value& Value) override
	{
		UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		if (!Settings)
		{
			return false;
		}
		const FString Text = ZQDrivers::ValueToString(Value);
		// "custom" describes a mix of levels and is not one itself, so it is accepted without
		// touching the engine. The test must precede ParseLevel, which would refuse the word.
		if (Text.Equals(TEXT("custom"), ESearchCase::IgnoreCase))
		{
			return true;
		}
		int32 Level = 0;
		if (!ParseLevel(Text, Level))
		{
			return false;
		}
		// Limited by the group with the fewest levels: if that one has 4, "cinematic" (4) is
		// applied as 3.
		Level = FMath::Clamp(Level, 0, OverallLevelCount() - 1);
		// The preset never changes the resolution scale.
		float Normalized = 0.0f, Scale = 0.0f, MinScale = 0.0f, MaxScale = 0.0f;
		// The scale must be read before SetOverallScalabilityLevel, which sets a resolution scale
		// of its own, and be written back after it.
		ZQEngineCompat::GetResolutionScaleInformationEx(*Settings, Normalized, Scale, MinScale, MaxScale);
		Settings->SetOverallScalabilityLevel(Level);
		Settings->SetResolutionScaleValueEx(Scale);
		Category->bApplyNonResolution = true;
		// The preset moves the same group levels that the scalability settings read, so their
		// shown values need reading again.
		Category->bRefreshValues = true;
		Category->ScheduleWork();
		return true;
	}

	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override { GetQualityOptions(Context.Runtime, Context.Setting, OutOptions); }
};

// One driver serves every group. The group is looked up from the setting on each call, so the
// driver keeps no state about it.
class FZQScalabilityDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("render.scalability")

	bool IsAvailable(const FZQDriverContext& Context) const override { return FindSettingGroup(Context.Setting) != nullptr; }

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		const FQualityGroup* Group = FindSettingGroup(Context.Setting);
		return Settings && Group ? LevelValue(Context, (Settings->*Group->Get)()) : zq::Value();
	}

	bool ApplyToEngine(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		const FQualityGroup* Group = FindSettingGroup(Context.Setting);
		if (!Settings || !Group)
		{
			return false;
		}
		int32 Level = 0;
		// Numbers skip the text parser but follow its rounding, so 1.5 becomes 2. NaN and infinity
		// are refused first because they cannot become a level.
		if (Value.kind == zq::ValueKind::Number)
		{
			if (!std::isfinite(Value.number))
			{
				return false;
			}
			Level = int32(FMath::Clamp(std::floor(Value.number + 0.5), -1.0e6, 1.0e6));
		}
		else if (!ParseLevel(ZQDrivers::ValueToString(Value), Level))
		{
			return false;
		}
		(Settings->*Group->Set)(FMath::Clamp(Level, 0, GroupLevelCount(*Group) - 1));
		Category->bApplyNonResolution = true;
		// Moving one group can turn the preset's read-back into "custom" or back into a level, so
		// the other values are refreshed too.
		Category->bRefreshValues = true;
		Category->ScheduleWork();
		return true;
	}

	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override { GetQualityOptions(Context.Runtime, Context.Setting, OutOptions); }
};

// Reads the screen percentage in effect, but writes by one of two routes: straight to the console
// variable, or through the game user settings when those would take the value.
class FZQResolutionScaleDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("render.resolution_scale")

	zq::Value Read(const FZQDriverContext&) const override
	{
		// Rounds to one decimal, so 66.67 reads as 66.7 and small float differences do not show.
		return zq::Value::FromNumber(std::floor(ZQDrivers::GetScreenPercentage() * 10.0 + 0.5) / 10.0);
	}

	bool ApplyToEngine(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		double Number = Value.ToNumber();
		if (!std::isfinite(Number))
		{
			return false;
		}
		// The setting's own range is applied first and the fixed 10 to 200 bounds second, so they
		// hold even for a wider range. With a range of 50 to 300, an input of 250 ends at 200.
		if (Context.Setting && Context.Setting->hasRange)
		{
			Number = FMath::Clamp(Number, Context.Setting->min, Context.Setting->max);
		}
		Number = FMath::Clamp(Number, 10.0, 200.0);
		// Needed for both routes, because its flags tell with which priority the value was last
		// set.
		IConsoleVariable* Percentage = IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"));
		if (!Percentage)
		{
			return false;
		}
		UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		// Above 100, or set above the scalability level, the game user settings would not take it.
		if (!Settings || Number > 100.0 || (uint32(Percentage->GetFlags()) & ECVF_SetByMask) > uint32(ECVF_SetByScalability))
		{
			// This route takes effect without the category, so no work is scheduled. A value of
			// 150 comes this way even when the game user settings exist.
			ZQDrivers::SetConsoleVariable(TEXT("r.ScreenPercentage"), ZQText::ToFString(zq::FormatNumber(Number)));
			return true;
		}
		// Only stored here; the category's scheduled work applies it. A value of 75 comes this way
		// while the variable was set at scalability priority or below.
		Settings->SetResolutionScaleValueEx(float(Number));
		Category->bApplyNonResolution = true;
		Category->ScheduleWork();
		return true;
	}

	FText GetUnavailableReason(const FZQDriverContext& Context) const override
	{
		return ZQDisplay::IsDynamicResolutionActive() ? ZQDisplay::GetText(Context.Runtime, TEXT("reason_dynamic_resolution"), TEXT("Dynamic resolution sets the render resolution."))
													  : FText::GetEmpty();
	}
};

namespace ZQQuality
{
	// The drivers get the same category object, so the flags set by several applies collect in one
	// place.
	void RegisterDrivers(IZQRuntimeServices& Runtime, const TSharedRef<FZQDisplayDrivers>& Category)
	{
		Runtime.RegisterDriver(MakeShared<FZQRhiDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQQualityPresetDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQScalabilityDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQResolutionScaleDriver>(Category));
	}

	// The providers give settings these rows by source name, whatever driver they are bound to.
	// The setting is passed on for "quality_levels" so that its options line can name the group.
	void RegisterOptionsProviders(IZQRuntimeServices& Runtime)
	{
		Runtime.RegisterOptionsProvider(FName(TEXT("rhis")), [](IZQRuntimeServices&, const zq::Setting&, TArray<FZQDriverOption>& Out) { GetRhiOptions(Out); });
		Runtime.RegisterOptionsProvider(FName(TEXT("quality_levels")), [](IZQRuntimeServices& Owner, const zq::Setting& Setting, TArray<FZQDriverOption>& Out) { GetQualityOptions(&Owner, &Setting, Out); });
	}

	FText GetCurrentRhiName()
	{
		return ZQCaps::RhiDisplayName(GetCurrentRhiId());
	}
}
