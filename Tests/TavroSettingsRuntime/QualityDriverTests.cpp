// The rendering quality drivers on a running game: the graphics API for the next start, the quality
// preset and the scalability groups through the game user settings, and the resolution scale
// through them or directly on r.ScreenPercentage.
#include "DisplayDriverTest.h"
#include "Misc/ConfigCacheIni.h"
#include "StandIn/RHIStandIn.h"

using namespace ZQDisplayTest;

namespace
{
	// The group's name travels as a "group" parameter. With bOnOptionsLine it goes into
	// optionSourceParams and bind.params stays empty, which lets a test check that the driver
	// finds the name there too.
	zq::Setting GroupSetting(const char* Group, zq::SettingKind Kind = zq::SettingKind::Choice, bool bOnOptionsLine = false)
	{
		zq::Setting Setting = SettingBoundTo("render.scalability", Kind);
		zq::Parameter Parameter;
		Parameter.name = "group";
		Parameter.value.text = Group;
		(bOnOptionsLine ? Setting.optionSourceParams : Setting.bind.params).push_back(Parameter);
		return Setting;
	}

	// The project's Windows target settings list shader formats of these graphics APIs, besides the
	// running Direct3D 12.
	void TargetShaderFormats(bool bD3D11, bool bVulkan)
	{
		// Both lists are written on each call, so a later call replaces the earlier choice:
		// (false, true) after (true, false) leaves Vulkan alone beside the running API. An empty
		// list means that the API is not targeted.
		const TCHAR* const Section = TEXT("/Script/WindowsTargetPlatform.WindowsTargetSettings");
		GConfig->SetArray(Section, TEXT("D3D11TargetedShaderFormats"), bD3D11 ? TArray<FString>{TEXT("PCD3D_SM5")} : TArray<FString>(), GEngineIni);
		GConfig->SetArray(Section, TEXT("VulkanTargetedShaderFormats"), bVulkan ? TArray<FString>{TEXT("SF_VULKAN_SM6")} : TArray<FString>(), GEngineIni);
	}
}

class FZQQualityDriverTest : public FZQDisplayDriverTest
{
protected:
	static void SetAllGroups(int32 Level)
	{
		Settings()->SetOverallScalabilityLevel(Level);
	}

	static FString GroupLevels()
	{
		// One digit per group, in the order view distance, shadow, global illumination,
		// reflection, anti-aliasing, texture, effects, post processing, foliage, shading,
		// landscape. "23222222222" thus means shadows at 3 and the other ten groups at 2. The
		// expected strings in the tests depend on this order.
		const UGameUserSettings* S = Settings();
		return FString::Printf(TEXT("%d%d%d%d%d%d%d%d%d%d%d"), S->GetViewDistanceQuality(), S->GetShadowQuality(), S->GetGlobalIlluminationQuality(), S->GetReflectionQuality(),
			S->GetAntiAliasingQuality(), S->GetTextureQuality(), S->GetVisualEffectQuality(), S->GetPostProcessingQuality(), S->GetFoliageQuality(), S->GetShadingQuality(),
			S->GetLandscapeQuality());
	}

	static float ResolutionScale()
	{
		// The engine call fills four values; the scale itself, in percent, is the second. The
		// normalized value and the bounds are dropped.
		float Normalized = 0.0f, Scale = 0.0f, Min = 0.0f, Max = 0.0f;
		Settings()->GetResolutionScaleInformationEx(Normalized, Scale, Min, Max);
		return Scale;
	}
};

TEST_F(FZQQualityDriverTest, TheGraphicsApiIsChosenAmongTheTargetedOnesAndWrittenAsItsCanonicalId)
{
	const zq::Setting Rhi = SettingBoundTo("render.rhi");
	// Before another API is targeted there is nothing to choose between, so the driver is
	// unavailable, yet reading it still gives the running API.
	EXPECT_FALSE(Driver(Rhi).IsAvailable(Context(Rhi)));
	EXPECT_FSTREQ(TextOf(Read(Rhi)), FString(TEXT("dx12")));

	TargetShaderFormats(true, false);
	EXPECT_TRUE(Driver(Rhi).IsAvailable(Context(Rhi)));
	// The running API is listed beside the targeted one, and Vulkan is missing because its list of
	// formats was written empty.
	EXPECT_FSTREQ(Ids(Options(Rhi)), FString(TEXT("dx11,dx12")));
	EXPECT_FSTREQ(Labels(Options(Rhi)), FString(TEXT("DirectX 11|DirectX 12")));
	struct FCase
	{
		const char* Text;
		bool bApplies;
		const TCHAR* Preferred;
	};
	// The rows run in order against one stored preference. "DX11" is stored in lower case as dx11,
	// then dx12 replaces it. Vulkan is a known API but not targeted, and "DirectX 11" is a label,
	// not an id, so both are refused and dx12 stays.
	const FCase Cases[] = {
		{"DX11", true, TEXT("dx11")},
		{"dx12", true, TEXT("dx12")},
		{"vulkan", false, TEXT("dx12")},
		{"DirectX 11", false, TEXT("dx12")},
		{"", false, TEXT("dx12")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		EXPECT_EQ(Apply(Rhi, Text(Case.Text)), Case.bApplies);
		FString Preferred;
		// Read from the config itself rather than through the driver, since the driver reports the
		// running API and would not show what was stored.
		GConfig->GetString(TEXT("D3DRHIPreference"), TEXT("PreferredRHI"), Preferred, GGameUserSettingsIni);
		EXPECT_FSTREQ(Preferred, FString(Case.Preferred));
	}
	// Saved by the engine's own save, once, on the next tick.
	TickFrames(2);
	EXPECT_EQ(Calls().SaveSettings, 1);
	// Choosing an API for the next start must not set off a change of resolution in the running
	// game.
	EXPECT_EQ(Calls().ApplyResolutionSettings, 0);

	struct FRunning
	{
		ERHIInterfaceType Type;
		const TCHAR* Id;
		const TCHAR* Name;
	};
	// The stored preference is still dx12 here, so these reads show that the driver's value
	// follows the running interface and not the preference.
	const FRunning Running[] = {
		{ERHIInterfaceType::Vulkan, TEXT("vulkan"), TEXT("Vulkan")},
		{ERHIInterfaceType::Metal, TEXT("metal"), TEXT("Metal")},
		{ERHIInterfaceType::OpenGL, TEXT("opengl"), TEXT("OpenGL")},
		{ERHIInterfaceType::D3D11, TEXT("dx11"), TEXT("DirectX 11")},
	};
	for (const FRunning& Case : Running)
	{
		StandIn::SetRHIInterfaceType(Case.Type);
		EXPECT_FSTREQ(TextOf(Read(Rhi)), FString(Case.Id));
		EXPECT_FSTREQ(Runtime->GetDriverRegistry().GetValueProviders().FindChecked(FName(TEXT("rhi_name")))(*Runtime).ToString(), FString(Case.Name));
	}
	StandIn::SetNoRHI();
	EXPECT_FSTREQ(TextOf(Read(Rhi)), FString(TEXT("<none>")));
}

TEST_F(FZQQualityDriverTest, ThePresetReadsTheCommonLevelOrCustomAndAppliesWithoutTouchingTheResolutionScale)
{
	const zq::Setting Choice = SettingBoundTo("render.quality_preset");
	const zq::Setting Slider = SettingBoundTo("render.quality_preset", zq::SettingKind::Slider);
	SetAllGroups(2);
	EXPECT_FSTREQ(TextOf(Read(Choice)), FString(TEXT("high")));
	EXPECT_FSTREQ(TextOf(Read(Slider)), FString(TEXT("2")));
	// One group off the common level is enough to lose the preset: shadows at 3 among 2s read as
	// "custom".
	Settings()->SetShadowQuality(3);
	EXPECT_FSTREQ(TextOf(Read(Choice)), FString(TEXT("custom")));

	struct FCase
	{
		zq::Value Value;
		bool bApplies;
		const TCHAR* Levels;
	};
	// Levels carry over from row to row, starting at 23222222222. "custom" is accepted but changes
	// nothing. Names ignore case, 2.5 rounds up to 3, and numbers are clamped to 0..4, so "Level7"
	// gives 4 and "-3" gives 0. A refused text leaves the 4s of the row before it.
	const FCase Cases[] = {
		{Text("custom"), true, TEXT("23222222222")},
		{Text("CUSTOM"), true, TEXT("23222222222")},
		{Text("EPIC"), true, TEXT("33333333333")},
		{Text("Level7"), true, TEXT("44444444444")},
		{Text("low"), true, TEXT("00000000000")},
		{Text("2.5"), true, TEXT("33333333333")},
		{Text("level1"), true, TEXT("11111111111")},
		{Text("-3"), true, TEXT("00000000000")},
		{zq::Value::FromNumber(4.0), true, TEXT("44444444444")},
		{Text("ultra"), false, TEXT("44444444444")},
		{Text("level"), false, TEXT("44444444444")},
		{Text("1.2.3"), false, TEXT("44444444444")},
	};
	// Set once, before the loop, so that a preset which rewrote the scale would fail at its own
	// row and at those after it.
	Settings()->SetResolutionScaleValueEx(83.0f);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*TextOf(Case.Value)));
		EXPECT_EQ(Apply(Choice, Case.Value), Case.bApplies);
		EXPECT_FSTREQ(GroupLevels(), FString(Case.Levels));
		EXPECT_EQ(ResolutionScale(), 83.0f);
	}
	TickFrames(2);
	// Nine values were accepted above, yet they end in a single apply and a single save.
	EXPECT_EQ(Calls().ApplyNonResolutionSettings, 1);
	EXPECT_EQ(Calls().SaveSettings, 1);
}

TEST_F(FZQQualityDriverTest, AGroupLevelIsParsedRoundedAndClampedForTheGroupItNames)
{
	struct FCase
	{
		zq::Setting Setting;
		zq::Value Value;
		bool bApplies;
		const TCHAR* Levels;
	};
	SetAllGroups(1);
	// Starting from 1s, the rows build on each other. Shadow is the second digit, texture the
	// sixth, foliage the ninth and landscape the last. 2.5 rounds to 3, 9.0 is clamped to 4 and
	// "level-2" to 0. An unknown level ("cheap") or group ("weather") is refused and changes no
	// digit.
	const FCase Cases[] = {
		{GroupSetting("shadow"), Text("epic"), true, TEXT("13111111111")},
		{GroupSetting("Shadow"), zq::Value::FromNumber(2.5), true, TEXT("13111111111")},
		{GroupSetting("texture", zq::SettingKind::Slider), zq::Value::FromNumber(9.0), true, TEXT("13111411111")},
		{GroupSetting("landscape", zq::SettingKind::Choice, true), Text("low"), true, TEXT("13111411110")},
		{GroupSetting("foliage"), Text("level-2"), true, TEXT("13111411010")},
		{GroupSetting("foliage"), Text("cheap"), false, TEXT("13111411010")},
		{GroupSetting("weather"), Text("high"), false, TEXT("13111411010")},
	};
	for (const FCase& Case : Cases)
	{
		// The landscape row keeps its group in optionSourceParams, so indexing bind.params there
		// would read past an empty list.
		SCOPED_TRACE(Case.Setting.bind.params.empty() ? Case.Setting.optionSourceParams[0].value.text : Case.Setting.bind.params[0].value.text);
		EXPECT_EQ(Apply(Case.Setting, Case.Value), Case.bApplies);
		EXPECT_FSTREQ(GroupLevels(), FString(Case.Levels));
	}
	// The same level 4 reads as an id for a choice and as a number for a slider.
	EXPECT_FSTREQ(TextOf(Read(GroupSetting("texture"))), FString(TEXT("cinematic")));
	EXPECT_FSTREQ(TextOf(Read(GroupSetting("texture", zq::SettingKind::Slider))), FString(TEXT("4")));
	EXPECT_TRUE(Driver(GroupSetting("shadow")).IsAvailable(Context(GroupSetting("shadow"))));
	const zq::Setting Unknown = GroupSetting("weather");
	EXPECT_FALSE(Driver(Unknown).IsAvailable(Context(Unknown)));
	// An unknown group gives no value at all, rather than some default level that a screen would
	// show as real.
	EXPECT_EQ(Read(Unknown).kind, zq::ValueKind::None);
}

TEST_F(FZQQualityDriverTest, QualityOptionsListTheLevelsAndThePresetAddsAnUnavailableCustom)
{
	const zq::Setting Preset = SettingBoundTo("render.quality_preset");
	const zq::Setting Group = GroupSetting("shadow");
	EXPECT_FSTREQ(Ids(Options(Group)), FString(TEXT("low,medium,high,epic,cinematic")));
	EXPECT_FSTREQ(Labels(Options(Group)), FString(TEXT("Low|Medium|High|Epic|Cinematic")));
	const TArray<FZQDriverOption> Rows = Options(Preset);
	EXPECT_FSTREQ(Ids(Rows), FString(TEXT("low,medium,high,epic,cinematic,custom")));
	EXPECT_FSTREQ(Rows.Last().Label.ToString(), FString(TEXT("Custom")));
	// "custom" is listed so that it can be displayed, but a player can't pick it; applying it by
	// text still succeeds, as the preset test checks.
	EXPECT_FALSE(Rows.Last().bAvailable);
	EXPECT_FSTREQ(Rows.Last().Reason.ToString(), FString(TEXT("Change a quality setting to customize.")));
	TArray<FZQDriverOption> FromProvider;
	// The options provider must list the same ids as the driver, or a setting that names the
	// provider would offer levels different from those the driver reads back.
	Runtime->GetDriverRegistry().GetOptionsProviders().FindChecked(FName(TEXT("quality_levels")))(*Runtime, Group, FromProvider);
	EXPECT_FSTREQ(Ids(FromProvider), Ids(Options(Group)));
}

TEST_F(FZQQualityDriverTest, TheResolutionScaleGoesThroughTheSettingsUpTo100AndDirectlyAbove)
{
	const zq::Setting Scale = SettingBoundTo("render.resolution_scale", zq::SettingKind::Slider);
	struct FCase
	{
		double Applied;
		float SettingsScale;
		const TCHAR* ScreenPercentage;
		uint32 Priority;
	};
	// The order of the rows matters. 5 is raised to 10, the lowest scale, and 999 is cut to 200,
	// the highest. Once 150 has been written at game override priority, a write at the lower
	// scalability priority would be ignored by the console variable, so even 70 has to go direct
	// and the settings stay at 10.
	const FCase Cases[] = {
		// Through the game user settings: the scalability level writes the variable.
		{83.0, 83.0f, TEXT("83"), ECVF_SetByScalability},
		{5.0, 10.0f, TEXT("10"), ECVF_SetByScalability},
		// Above 100 the settings would clamp it: written directly, the settings keep theirs.
		{150.0, 10.0f, TEXT("150"), ECVF_SetByGameOverride},
		{999.0, 10.0f, TEXT("200"), ECVF_SetByGameOverride},
		// Held above the scalability level now, so written directly too.
		{70.0, 10.0f, TEXT("70"), ECVF_SetByGameOverride},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Applied);
		EXPECT_TRUE(Apply(Scale, zq::Value::FromNumber(Case.Applied)));
		Finish(Scale);
		EXPECT_EQ(ResolutionScale(), Case.SettingsScale);
		EXPECT_FSTREQ(FString::Printf(TEXT("%g"), Variable(TEXT("r.ScreenPercentage"))->GetFloat()), FString(Case.ScreenPercentage));
		EXPECT_EQ(PriorityOf(TEXT("r.ScreenPercentage")), Case.Priority);
	}
	// Console priority outranks the game override left by the loop, so this write is accepted. The
	// driver reads the variable itself and rounds to one decimal: 66.66 becomes 66.7.
	Variable(TEXT("r.ScreenPercentage"))->Set(TEXT("66.66"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	EXPECT_FSTREQ(TextOf(Read(Scale)), FString(TEXT("66.7")));

	// A setting's own range clamps first.
	zq::Setting Ranged = Scale;
	Ranged.hasRange = true;
	Ranged.min = 50.0;
	Ranged.max = 120.0;
	// 180 is cut to the setting's own 120, not to the driver's 200. The write has to succeed
	// although the variable now stands at console priority.
	EXPECT_TRUE(Apply(Ranged, zq::Value::FromNumber(180.0)));
	EXPECT_FSTREQ(TextOf(Read(Scale)), FString(TEXT("120")));

	EXPECT_FSTREQ(Driver(Scale).GetUnavailableReason(Context(Scale)).ToString(), FString());
	StandIn::SetDynamicResolutionForcedForDebug(true);
	EXPECT_FSTREQ(Driver(Scale).GetUnavailableReason(Context(Scale)).ToString(), FString(TEXT("Dynamic resolution sets the render resolution.")));
}

TEST_F(FZQQualityDriverTest, WithoutGameUserSettingsTheScaleIsWrittenDirectlyAndTheGraphicsApiStillWorks)
{
	StandIn::SetGameUserSettingsAvailable(false);
	const zq::Setting Scale = SettingBoundTo("render.resolution_scale", zq::SettingKind::Slider);
	// 75 would normally go through the settings. With no settings object it is written straight to
	// the variable, at game override priority.
	EXPECT_TRUE(Apply(Scale, zq::Value::FromNumber(75.0)));
	EXPECT_EQ(Variable(TEXT("r.ScreenPercentage"))->GetFloat(), 75.0f);
	EXPECT_EQ(PriorityOf(TEXT("r.ScreenPercentage")), uint32(ECVF_SetByGameOverride));
	TargetShaderFormats(false, true);
	EXPECT_TRUE(Apply(SettingBoundTo("render.rhi"), Text("Vulkan")));
	// No expectation follows: the work left over from the two applies has to run without a
	// settings object to save through.
	Finish(Scale);
	TickFrames(2);
}
