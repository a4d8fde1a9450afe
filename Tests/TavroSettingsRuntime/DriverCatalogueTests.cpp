// The built-in driver catalogue: every key in registration order with its class and flags, the
// providers registered beside the drivers, and the drivers' answers before their engine work exists.
#include "Drivers/ZQAccessibilityDrivers.h"
#include "Drivers/ZQAudioDrivers.h"
#include "Drivers/ZQSettingDriver.h"
#include "RuntimeTestFixtures.h"
#include "ZQModel.h"

#include <string>
#include <typeinfo>

namespace
{
	// One expected registration. The test pairs row N with the Nth key in the registry, so a row's
	// place in the table is part of what is expected, and a change in registration order needs the
	// row moved.
	struct FCatalogueRow
	{
		const TCHAR* Key;
		// Looked for inside the name typeid gives, because the spelling of that name is left to
		// the implementation: both "class FZQVSyncDriver" and a mangled form contain
		// "FZQVSyncDriver".
		const char* Class;
		bool bPerPlayer;
		bool bEngineSaved;
		bool bAuxFlag;
	};

	// The nine categories in order, then the two lighting drivers.
	const FCatalogueRow Catalogue[] = {
		{TEXT("display.monitor"), "FZQMonitorDriver", false, true, false},
		{TEXT("display.window_mode"), "FZQWindowModeDriver", false, true, false},
		{TEXT("display.resolution"), "FZQResolutionDriver", false, true, false},
		{TEXT("display.vsync"), "FZQVSyncDriver", false, true, false},
		{TEXT("display.frame_limit"), "FZQFrameLimitDriver", false, true, false},
		{TEXT("display.dynamic_resolution"), "FZQDynamicResolutionDriver", false, true, false},
		{TEXT("display.hdr"), "FZQHdrDriver", false, true, false},
		{TEXT("display.hdr_paper_white"), "FZQHdrPaperWhiteDriver", false, true, false},
		{TEXT("render.rhi"), "FZQRhiDriver", false, true, false},
		{TEXT("render.quality_preset"), "FZQQualityPresetDriver", false, true, false},
		{TEXT("render.scalability"), "FZQScalabilityDriver", false, true, false},
		{TEXT("render.resolution_scale"), "FZQResolutionScaleDriver", false, true, false},
		{TEXT("render.upscaler"), "FZQUpscalerDriver", false, false, false},
		{TEXT("render.upscaler_mode"), "FZQUpscalerModeDriver", false, false, false},
		{TEXT("render.sharpness"), "FZQSharpnessDriver", false, false, false},
		{TEXT("render.frame_generation"), "FZQFrameGenerationDriver", false, false, false},
		{TEXT("render.latency"), "FZQLatencyDriver", false, false, false},
		{TEXT("render.ray_reconstruction"), "FZQRayReconstructionDriver", false, false, false},
		{TEXT("post.scale"), "FZQPostScaleDriver", false, false, true},
		{TEXT("display.brightness"), "FZQBrightnessDriver", false, false, true},
		{TEXT("post.gamma"), "FZQGammaDriver", false, false, true},
		{TEXT("audio.master"), "FZQMasterVolumeDriver", false, false, true},
		{TEXT("audio.channel"), "FZQAudioChannelDriver", false, false, true},
		{TEXT("audio.output_device"), "FZQAudioOutputDeviceDriver", false, false, false},
		{TEXT("audio.background"), "FZQAudioBackgroundDriver", false, false, false},
		{TEXT("audio.dynamic_range"), "FZQDynamicRangeDriver", false, false, false},
		{TEXT("input.mouse_sensitivity"), "FZQMouseSensitivityDriver", true, false, true},
		{TEXT("input.mouse_invert_y"), "FZQMouseInvertYDriver", true, false, true},
		{TEXT("input.gamepad_sensitivity"), "FZQGamepadSensitivityDriver", true, false, true},
		{TEXT("input.gamepad_invert_y"), "FZQGamepadInvertYDriver", true, false, true},
		{TEXT("input.gamepad_deadzone"), "FZQGamepadDeadZoneDriver", true, false, true},
		{TEXT("input.vibration"), "FZQVibrationDriver", true, false, true},
		{TEXT("input.glyphs"), "FZQGlyphsDriver", true, false, true},
		{TEXT("camera.fov"), "FZQCameraFovDriver", true, false, true},
		{TEXT("camera.shake"), "FZQCameraShakeDriver", true, false, true},
		{TEXT("access.colorblind"), "FZQColorBlindDriver", false, false, false},
		{TEXT("access.colorblind_strength"), "FZQColorBlindStrengthDriver", false, false, false},
		{TEXT("access.subtitles"), "FZQSubtitlesDriver", false, false, true},
		{TEXT("access.reduce_motion"), "FZQBoolDriver", false, false, true},
		{TEXT("access.high_contrast"), "FZQBoolDriver", false, false, true},
		{TEXT("display.ui_scale"), "FZQUiScaleDriver", false, false, false},
		{TEXT("display.safe_zone"), "FZQSafeZoneDriver", false, false, false},
		{TEXT("display.screen_profile"), "FZQScreenProfileDriver", false, false, true},
		{TEXT("locale.culture"), "FZQCultureDriver", false, true, false},
		{TEXT("cvar"), "FZQCVarDriver", false, false, false},
		{TEXT("reflect"), "FZQReflectDriver", false, false, false},
		{TEXT("display.fps_counter"), "FZQFpsCounterDriver", false, false, true},
		{TEXT("render.lighting_method"), "FZQLightingMethodDriver", false, false, false},
		{TEXT("render.lumen_hwrt"), "FZQLumenHwrtDriver", false, false, false},
	};

	// The categories whose drivers act on the engine.
	bool HasEngineWork(const FZQSettingDriver& Driver)
	{
		// A pointer dynamic_cast gives null on a mismatch instead of throwing, so this is true for
		// a driver derived from either base. Going by base class excuses a new audio or
		// accessibility driver from the unavailable check below without listing its key.
		return dynamic_cast<const FZQAudioDriverBase*>(&Driver) || dynamic_cast<const FZQAccessibilityDriverBase*>(&Driver);
	}

	// Keeps the order of the input, so comparing the result with a literal list checks the order
	// of registration as well as the names.
	TArray<FString> NamesOf(const TArray<FName>& Names)
	{
		TArray<FString> Result;
		for (const FName& Name : Names)
		{
			Result.Add(Name.ToString());
		}
		return Result;
	}
}

class FTavroDriverCatalogueTest : public FTavroRuntimeTest
{
};

TEST_F(FTavroDriverCatalogueTest, TheNineCategoriesAndTheLightingDriversRegisterEveryKeyInOrderWithItsClassAndFlags)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	TArray<FName> Keys;
	// A TMap to which keys were only added iterates in the order they were added, which is what
	// lets the rows be compared by index. A removal would leave a slot for a later key to fill and
	// break that order.
	Runtime->GetDriverRegistry().GetDrivers().GenerateKeyArray(Keys);
	// Ends the test on a mismatch, since the loop runs over Keys but indexes Catalogue, and a
	// longer key list would read past the end of the table.
	ASSERT_EQ(Keys.Num(), int32(UE_ARRAY_COUNT(Catalogue)));
	// Two built-in drivers under one key would leave the key count unchanged; the one pushed aside
	// would show up here.
	EXPECT_EQ(Runtime->GetDriverRegistry().GetReplacedDrivers().Num(), 0);

	const FZQDriverContext Context{&Runtime.Get(), nullptr, nullptr};
	// Keys excused by name from the unavailable check below, next to those excused by row index
	// and by HasEngineWork. A driver there that starts to report itself available has to join one
	// of these groups, or the check fails for it.
	const TSet<FString> EngineWorkExists = {TEXT("render.upscaler"), TEXT("render.upscaler_mode"), TEXT("render.sharpness"), TEXT("render.frame_generation"),
		TEXT("render.latency"), TEXT("render.ray_reconstruction"), TEXT("post.scale"), TEXT("display.brightness"), TEXT("post.gamma"), TEXT("display.fps_counter"),
		TEXT("render.lighting_method"), TEXT("render.lumen_hwrt")};
	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		const FCatalogueRow& Row = Catalogue[Index];
		SCOPED_TRACE(TCHAR_TO_UTF8(Row.Key));
		// The map key is checked here and the driver's own GetKey below, so a driver filed under a
		// key other than the one it reports fails.
		EXPECT_FSTREQ(Keys[Index].ToString(), FString(Row.Key));
		const FZQSettingDriver* Driver = Runtime->FindDriverByName(Keys[Index]);
		ASSERT_NE(Driver, nullptr);
		EXPECT_FSTREQ(Driver->GetKey().ToString(), FString(Row.Key));
		// typeid needs the dereferenced pointer to give the object's own class; on the pointer
		// itself it would give the static pointer type for every row.
		EXPECT_NE(std::string(typeid(*Driver).name()).find(Row.Class), std::string::npos) << typeid(*Driver).name();
		EXPECT_EQ(Driver->IsPerPlayer(), Row.bPerPlayer);
		EXPECT_EQ(Driver->IsEngineSaved(), Row.bEngineSaved);
		EXPECT_EQ(Driver->GetAuxFlag(), Row.bAuxFlag);
		// Nothing is applied through a built-in driver before its engine work exists.
		const FString Key(Row.Key);
		if (Key.StartsWith(TEXT("input.")) || Key.StartsWith(TEXT("camera.")))
		{
			// The two prefixes pick the same nine rows that are marked per player. These drivers
			// must answer as available even though the context holds nothing but the runtime.
			EXPECT_TRUE(Driver->IsAvailable(Context));
		}
		// The display and graphics category (the first twelve rows) answers from the engine's
		// display state; its own tests cover that.
		else if (Index >= 12 && !EngineWorkExists.Contains(Key) && !HasEngineWork(*Driver))
		{
			// Index 12 is render.upscaler, the first row after the display and graphics ones. A
			// row inserted above it shifts that limit, so the 12 in the condition must move with
			// it.
			EXPECT_FALSE(Driver->IsAvailable(Context));
			// An unavailable driver reads as a value of kind None, which cannot be mistaken for a
			// real false, 0 or empty string.
			EXPECT_EQ(Driver->Read(Context).kind, zq::ValueKind::None);
		}
	}
}

TEST_F(FTavroDriverCatalogueTest, ConditionalFlagsFollowTheValue)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	const FZQDriverContext Context{&Runtime.Get(), nullptr, nullptr};
	struct FCase
	{
		const TCHAR* Key;
		zq::Value Value;
		bool bNeedsReapply;
		bool bRequiresRestart;
	};
	// The flags are asked per value, not per driver: the two dynamic_resolution rows differ only
	// in the value, and the vsync row shows that true alone does not call for a re-apply.
	const FCase Cases[] = {
		{TEXT("display.dynamic_resolution"), zq::Value::FromBool(true), true, false},
		{TEXT("display.dynamic_resolution"), zq::Value::FromBool(false), false, false},
		{TEXT("display.vsync"), zq::Value::FromBool(true), false, false},
		// No frame-generation provider is known yet, so none needs a restart.
		{TEXT("render.frame_generation"), zq::Value::FromString("dlss:on"), false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Key));
		const FZQSettingDriver* Driver = Runtime->FindDriverByName(FName(Case.Key));
		ASSERT_NE(Driver, nullptr);
		EXPECT_EQ(Driver->NeedsReapply(Context, Case.Value), Case.bNeedsReapply);
		EXPECT_EQ(Driver->RequiresRestart(Context, Case.Value), Case.bRequiresRestart);
	}
}

TEST_F(FTavroDriverCatalogueTest, TheCategoriesRegisterTheirOptionAndValueProviders)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	TArray<FName> OptionsProviders;
	Runtime->GetDriverRegistry().GetOptionsProviders().GenerateKeyArray(OptionsProviders);
	TArray<FName> ValueProviders;
	Runtime->GetDriverRegistry().GetValueProviders().GenerateKeyArray(ValueProviders);
	// Both lists are compared whole, so a missing, extra or moved provider fails the test.
	const TArray<FString> ExpectedOptions = {TEXT("monitors"), TEXT("resolutions"), TEXT("frame_limits"), TEXT("rhis"), TEXT("quality_levels"),
		TEXT("upscalers"), TEXT("upscaler_modes"), TEXT("framegen_modes"), TEXT("latency_modes"), TEXT("audio_devices"), TEXT("cultures")};
	const TArray<FString> ExpectedValues = {TEXT("gpu_name"), TEXT("rhi_name"), TEXT("render_resolution"), TEXT("output_resolution"), TEXT("vram_total")};
	EXPECT_EQ(NamesOf(OptionsProviders), ExpectedOptions);
	EXPECT_EQ(NamesOf(ValueProviders), ExpectedValues);
}

TEST_F(FTavroDriverCatalogueTest, AStorageFolderRuntimeRegistersNoBuiltInDriver)
{
	FZQRuntimeOptions Options;
	// Naming a folder is what leaves out the built-in set. Such a runtime still takes drivers
	// handed to RegisterDriver, as the registry tests do with a folder of the same name.
	Options.StorageFolder = TEXT("Host");
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
	EXPECT_EQ(Runtime->GetDriverRegistry().GetDrivers().Num(), 0);
	EXPECT_EQ(Runtime->GetDriverRegistry().GetOptionsProviders().Num(), 0);
}
