// Brightness, gamma and effect scales as the game's views receive them, the report of effects
// the project's views use, the view extension's allocation-free frames, and the FPS counter.
#include "AllocationCounter.h"
#include "Containers/Ticker.h"
#include "Drivers/ZQDriversOverlay.h"
#include "Drivers/ZQPostProcessDrivers.h"
#include "DriverTestSupport.h"
#include "RuntimeTestFixtures.h"
#include "SceneView.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/SceneViewStandIn.h"
#include "UnrealClient.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Two settings share one effect on purpose: bloom and bloom_on both name the bloom field, one
	// of them in capitals, so a slider and a toggle can be checked against the same scale. The
	// sparkles field names an effect the driver does not know. Brightness runs to 2 here although
	// the driver stops at 1, which lets a test see the driver's own limit.
	const char* const PictureRecipe = R"(page v "Video" {
  slider brightness "Brightness" {
    bind driver display.brightness
    range 0 .. 2
    default 0.5
  }
  slider gamma "Gamma" {
    bind driver post.gamma
    range 0 .. 4
    default 1
  }
  slider bloom "Bloom" {
    bind driver post.scale field=bloom
    range 0 .. 1
    default 1
  }
  toggle bloom_on "Bloom on" {
    bind driver post.scale field=BLOOM
    default true
  }
  slider dof "Depth of field" {
    bind driver post.scale field=depth_of_field
    range 0 .. 1
    default 1
  }
  slider grain "Film grain" {
    bind driver post.scale field=film_grain
    range 0 .. 1
    default 1
  }
  slider sparkle "Sparkle" {
    bind driver post.scale field=sparkles
    range 0 .. 1
    default 1
  }
  choice counter "FPS counter" {
    bind driver display.fps_counter
    options {
      off "Off"
      fps "FPS"
      fps_ms "FPS and frame time"
    }
    default off
  }
}
)";

	class FTestViewport : public FViewport
	{
	};
}

class FTavroPostProcessDriverTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		StartGame();
		// The engine's own runtime looks once for the effects the project's views use.
		int32 Extensions = 0;
		// Rendering a frame and draining its tasks before the second runtime exists keeps the
		// first runtime's reports out of later counts. The report test expects exactly 1 extension
		// and 3 tasks, and leftovers would add to both.
		RenderFrame(Extensions);
		StandIn::RunGameThreadTasks();
		Runtime = MakeRuntime();
		// A project with every default post feature off, so that the views are watched for all three.
		FZQProjectRendering Rendering;
		// Lens flares need no line of their own, because a new record already has them off: the
		// report test finds them unknown with just these two set.
		Rendering.bBloomDefault = false;
		Rendering.bMotionBlurDefault = false;
		Runtime->SetProjectRendering(Rendering);
		ASSERT_TRUE(UseRecipe(*Runtime, PictureRecipe));
	}

	FZQDriverContext ContextOf(const char* Id) const { return SettingContext(*Runtime, Id); }

	// Goes past the setting's range and calls the driver directly, so a gamma of 9 reaches the
	// driver's own clamp although the slider ends at 4. The id must be in the recipe in use, as
	// page.setting, because the found driver is dereferenced unchecked.
	bool Apply(const char* Id, const zq::Value& Value)
	{
		const FZQDriverContext Context = ContextOf(Id);
		return Runtime->FindDriver(*Context.Setting)->Apply(Context, Value);
	}

	// Asks the driver for its present value, which is how a clamped or shared value becomes
	// visible: it can differ from what was last passed to Apply.
	zq::Value Read(const char* Id)
	{
		const FZQDriverContext Context = ContextOf(Id);
		return Runtime->FindDriver(*Context.Setting)->Read(Context);
	}

	// A frame of one game view (with a blur radius to scale) and one scene capture.
	StandIn::FSceneFrame RenderFrame(int32& OutExtensions, bool bHDR = false)
	{
		StandIn::FSceneFrame Frame;
		Frame.Family.bIsHDR = bHDR;
		Frame.Views.AddDefaulted(2);
		// A radius other than zero is needed for the scaling to show: at a scale of 0.5 this 10
		// becomes the 5 that the depth of field case expects.
		Frame.Views[0].FinalPostProcessSettings.DepthOfFieldDepthBlurRadius = 10.0f;
		Frame.Views[1].bIsSceneCapture = true;
		// The frame is changed in place, so the returned copy holds the views as the extensions
		// left them. A count of 0 means that no extension took part, which the tests tell apart
		// from one that took part with neutral values.
		OutExtensions = StandIn::RenderFrame(Frame, FSceneViewExtensionContext(&Viewport));
		return Frame;
	}

	TSharedPtr<FZQRuntime> Runtime;
	FTestViewport Viewport;
};

TEST_F(FTavroPostProcessDriverTest, PictureSettingsReachTheGameViews)
{
	struct FCase
	{
		const char* Id;
		zq::Value Value;
		bool bHDR;
		// The game view's settings after the frame; the value read back.
		const char* Expected;
		const char* ReadBack;
	};
	const FPostProcessSettings Defaults;
	// Worked numbers: untouched exposure has a bias of 1, as the grain row shows, and the ends of
	// brightness move it by 1.5, to 1 + 1.5 = 2.5 and 1 - 1.5 = -0.5. Bloom is the engine's
	// default 0.675 * 0.5 = 0.3375. Halving depth of field doubles the default f-stop of 4 to 8
	// and halves the radius. In an HDR frame gamma stays at 1 in the view, yet the setting still
	// reads back 2.
	const FCase Cases[] = {
		{"v.brightness", zq::Value::FromNumber(0.5), false, "inactive", "0.5"},
		{"v.gamma", zq::Value::FromNumber(1), false, "inactive", "1"},
		{"v.brightness", zq::Value::FromNumber(2), false, "bias 2.5", "1"},
		{"v.brightness", zq::Value::FromNumber(0), false, "bias -0.5", "0"},
		{"v.gamma", zq::Value::FromNumber(0.1), false, "gamma 0.25", "0.25"},
		{"v.gamma", zq::Value::FromNumber(9), false, "gamma 4", "4"},
		{"v.gamma", zq::Value::FromNumber(2), true, "gamma 1", "2"},
		{"v.bloom", zq::Value::FromNumber(0.5), false, "bloom 0.3375", "0.5"},
		{"v.bloom_on", zq::Value::FromBool(false), false, "bloom 0", "false"},
		// A scale out of range is clamped: 0 still takes part in the frame.
		{"v.grain", zq::Value::FromNumber(-1), false, "bias 1", "0"},
		{"v.dof", zq::Value::FromNumber(0), false, "dof off scale 0", "0"},
		{"v.dof", zq::Value::FromNumber(0.5), false, "dof fstop 8 radius 5", "0.5"},
	};
	for (const FCase& Case : Cases)
	{
		// Builds a new runtime for the case, so that a brightness or scale from the case before
		// does not leak into this frame. Google Test has already run SetUp once by then, so the
		// first case runs on a second set-up.
		SetUp();
		EXPECT_TRUE(Apply(Case.Id, Case.Value)) << Case.Id;
		int32 Extensions = 0;
		const StandIn::FSceneFrame Frame = RenderFrame(Extensions, Case.bHDR);
		const FPostProcessSettings& Game = Frame.Views[0].FinalPostProcessSettings;
		FString Got = TEXT("inactive");
		if (Extensions > 0)
		{
			Got = FString::Printf(TEXT("bias %g"), Game.AutoExposureBias);
			// The first word of the expected text picks which setting is formatted. An expected
			// "inactive" matches none of the prefixes, so if an extension does take part the bias
			// text stays and the comparison fails.
			if (FStringView(ANSI_TO_TCHAR(Case.Expected)).StartsWith(TEXT("gamma")))
			{
				Got = FString::Printf(TEXT("gamma %g"), Game.ColorGamma.W);
			}
			else if (FStringView(ANSI_TO_TCHAR(Case.Expected)).StartsWith(TEXT("bloom")))
			{
				Got = FString::Printf(TEXT("bloom %g"), Game.BloomIntensity);
			}
			else if (FStringView(ANSI_TO_TCHAR(Case.Expected)).StartsWith(TEXT("dof off")))
			{
				// This branch has to come before the plain dof one, whose prefix also matches "dof
				// off".
				Got = FString::Printf(TEXT("dof %s scale %g"), Game.DepthOfFieldEnabled ? TEXT("on") : TEXT("off"), Game.DepthOfFieldScale);
			}
			else if (FStringView(ANSI_TO_TCHAR(Case.Expected)).StartsWith(TEXT("dof")))
			{
				Got = FString::Printf(TEXT("dof fstop %g radius %g"), Game.DepthOfFieldFstop, Game.DepthOfFieldDepthBlurRadius);
			}
		}
		EXPECT_EQ(U8(Got), Case.Expected) << Case.Id << " " << Case.Value.ToText();
		EXPECT_EQ(Read(Case.Id).ToText(), Case.ReadBack) << Case.Id;
		// A scene capture keeps the project's look.
		EXPECT_EQ(Frame.Views[1].FinalPostProcessSettings.AutoExposureBias, Defaults.AutoExposureBias) << Case.Id;
		EXPECT_EQ(Frame.Views[1].FinalPostProcessSettings.BloomIntensity, Defaults.BloomIntensity) << Case.Id;
	}
}

TEST_F(FTavroPostProcessDriverTest, EffectScalesNeedAKnownEffect)
{
	const FZQDriverContext Sparkle = ContextOf("v.sparkle");
	FZQSettingDriver& Scale = *Runtime->FindDriverByName(FName(TEXT("post.scale")));
	EXPECT_FALSE(Scale.IsAvailable(Sparkle));
	EXPECT_FALSE(Scale.Apply(Sparkle, zq::Value::FromNumber(0.5)));
	// The refused 0.5 leaves no trace: an unknown effect reads as full scale.
	EXPECT_EQ(Scale.Read(Sparkle).ToText(), "1");
	EXPECT_TRUE(Scale.IsAvailable(ContextOf("v.bloom_on")));

	struct FCase
	{
		double Scale;
		bool bOn;
	};
	// The toggle reads the scale that the slider wrote. It is on at 0.75 and off at 0.25, so a
	// scale above zero is not enough to count as on.
	for (const FCase& Case : {FCase{0.75, true}, FCase{0.25, false}})
	{
		ASSERT_TRUE(Apply("v.bloom", zq::Value::FromNumber(Case.Scale)));
		EXPECT_EQ(Read("v.bloom_on").IsTruthy(), Case.bOn) << Case.Scale;
	}
}

TEST_F(FTavroPostProcessDriverTest, EffectsTheProjectsViewsUseAreReportedOnce)
{
	int32 ValuesChanged = 0;
	Runtime->OnValuesChanged().AddLambda([&ValuesChanged]() { ++ValuesChanged; });
	// No setting is applied in this test, so the picture is neutral and the one extension counted
	// below is there to watch the views, not to change them.
	Runtime->AttachDriver(*Runtime->FindDriverByName(FName(TEXT("post.scale"))));
	for (const TCHAR* Effect : {TEXT("bloom"), TEXT("motion_blur"), TEXT("lens_flares")})
	{
		EXPECT_TRUE(Runtime->GetProjectRendering().IsEffectUnknown(Effect)) << U8(Effect);
	}

	int32 Extensions = 0;
	RenderFrame(Extensions);
	EXPECT_EQ(Extensions, 1);
	// Findings travel to the game thread as tasks, one for each of the three effects, and each
	// task broadcasts once. The facts below may be checked only after these tasks have run.
	EXPECT_EQ(StandIn::RunGameThreadTasks(), 3);
	EXPECT_EQ(ValuesChanged, 3);
	for (const TCHAR* Effect : {TEXT("bloom"), TEXT("motion_blur"), TEXT("lens_flares")})
	{
		EXPECT_FALSE(Runtime->GetProjectRendering().IsEffectUnknown(Effect)) << U8(Effect);
	}

	// Everything reported and the picture neutral: the extension stays out of the next frames.
	RenderFrame(Extensions);
	EXPECT_EQ(Extensions, 0);
	EXPECT_EQ(StandIn::RunGameThreadTasks(), 0);
	Runtime->DetachDriver(*Runtime->FindDriverByName(FName(TEXT("post.scale"))));
}

TEST_F(FTavroPostProcessDriverTest, AFrameOfTheActiveViewExtensionMakesNoHeapAllocation)
{
	FZQPostProcessDrivers Category(*Runtime);
	Category.Effects->Scales[int32(EZQPostEffect::Bloom)] = 0.5f;
	Category.Effects->Scales[int32(EZQPostEffect::DepthOfField)] = 0.5f;
	Category.Effects->ExposureOffset = 1.5f;
	Category.Effects->Gamma = 2.0f;
	Category.EnsureViewExtension();
	ASSERT_TRUE(Category.ViewExtension.IsValid());
	FZQPostViewExtension& Extension = *Category.ViewExtension;

	// The views and the context are built before the counter starts, because filling the array
	// allocates by itself.
	StandIn::FSceneFrame Frame;
	Frame.Views.AddDefaulted(2);
	const FSceneViewExtensionContext Context(&Viewport);
	// Starts at -1 so that a count that was not taken cannot pass for zero.
	int64_t Allocations = -1;
	{
		const FAllocationCounter Counter;
		ASSERT_TRUE(Extension.IsActiveThisFrame(Context));
		Extension.SetupViewFamily(Frame.Family);
		for (FSceneView& View : Frame.Views)
		{
			Extension.SetupView(Frame.Family, View);
		}
		Extension.BeginRenderViewFamily(Frame.Family);
		// The count is copied out while the counter is alive and compared after the scope, which
		// keeps the work of the check out of the measurement.
		Allocations = Counter.GetCount();
	}
	EXPECT_EQ(Allocations, 0);
	// Shows that the extension did its work in the measured calls; a frame that did nothing would
	// make no allocation either.
	EXPECT_EQ(Frame.Views[0].FinalPostProcessSettings.ColorGamma.W, 2.0);
}

TEST_F(FTavroPostProcessDriverTest, TheFpsCounterFollowsItsMode)
{
	// The cast is unchecked: it holds only while the driver registered under this name is the
	// overlay's category driver.
	const FZQDriversOverlay& Overlay = static_cast<TZQCategoryDriver<FZQDriversOverlay>&>(*Runtime->FindDriverByName(FName(TEXT("display.fps_counter")))).GetCategory();
	struct FStep
	{
		const char* Mode;
		bool bApplied;
		// The mode read back, whether the game viewport shows a counter and its text after a second of frames.
		const char* Expected;
	};
	// The steps build on each other. Mode names match in either case and read back in lower case,
	// a refused "bogus" leaves fps_ms running, and a second off changes nothing. At 60 frames a
	// second the frame time is 1000 / 60 = 16.7 ms.
	const FStep Steps[] = {
		{"FPS", true, "fps shown: 60 FPS"},
		{"fps_ms", true, "fps_ms shown: 60 FPS \u00B7 16.7 ms"},
		{"bogus", false, "fps_ms shown: 60 FPS \u00B7 16.7 ms"},
		{"off", true, "off hidden: "},
		{"Off", true, "off hidden: "},
		{"fps", true, "fps shown: 60 FPS"},
	};
	// One-shot tickers of the start (such as the next-tick syncs of other categories) are gone first.
	TickFrames(1);
	// The baseline is taken with the counter off, so the difference below is the counter's own
	// ticker.
	const int32 TickersBefore = FTSTicker::GetCoreTicker().GetNumTickers();
	for (const FStep& Step : Steps)
	{
		EXPECT_EQ(Apply("v.counter", zq::Value::FromString(Step.Mode)), Step.bApplied) << Step.Mode;
		TickFrames(60);
		// A counter that is listed but has no parent counts as hidden, just like an empty list.
		// The text is read only when shown, since element 0 need not exist otherwise.
		const bool bShown = Overlay.Counters.Num() == 1 && Overlay.Counters[0].Counter->IsParentValid();
		const std::string Got = Read("v.counter").ToText() + (bShown ? " shown: " : " hidden: ") + (bShown ? U8(Overlay.Counters[0].Counter->GetText().ToString()) : std::string());
		EXPECT_EQ(Got, Step.Expected) << Step.Mode;
		// One per-frame ticker while the counter is on, none while it is off.
		EXPECT_EQ(FTSTicker::GetCoreTicker().GetNumTickers() - TickersBefore, Overlay.Mode == EZQFpsMode::Off ? 0 : 1) << Step.Mode;
		if (bShown)
		{
			// The look reached the counter: the overlay's mono face in the project's corner.
			EXPECT_EQ(Overlay.Counters[0].Counter->GetStyle().Text.Font, FName(TEXT("mono"))) << Step.Mode;
			EXPECT_EQ(Overlay.Counters[0].Counter->GetCorner(), ETavroScreenCorner::TopRight) << Step.Mode;
		}
	}
}

TEST_F(FTavroPostProcessDriverTest, TheFpsCounterTextFollowsTheFrameRateAndTheLanguageTexts)
{
	FZQDriversOverlay& Overlay = static_cast<TZQCategoryDriver<FZQDriversOverlay>&>(*Runtime->FindDriverByName(FName(TEXT("display.fps_counter")))).GetCategory();
	ASSERT_TRUE(Apply("v.counter", zq::Value::FromString("fps_ms")));
	struct FStep
	{
		float FrameSeconds;
		const char* Expected;
	};
	// Three seconds at each rate: the average settles, and the text follows it.
	const FStep Steps[] = {
		{1.0f / 60.0f, "60 FPS \u00B7 16.7 ms"},
		{1.0f / 30.0f, "30 FPS \u00B7 33.3 ms"},
		{1.0f / 60.0f, "60 FPS \u00B7 16.7 ms"},
		{0.01f, "100 FPS \u00B7 10.0 ms"},
	};
	for (const FStep& Step : Steps)
	{
		// Three seconds take about 180 frames at 60 FPS, 90 at 30 FPS and 300 at 100 FPS, so the
		// frame count has to follow the frame length.
		TickFrames(int32(3.0f / Step.FrameSeconds), Step.FrameSeconds);
		EXPECT_EQ(U8(Overlay.Text.ToString()), Step.Expected) << Step.FrameSeconds;
	}
	// Forgotten, as when the texts change, the same numbers are formatted again.
	Overlay.Text = FText::FromString(TEXT("stale"));
	// The rate stays at 100 FPS, so the numbers alone give the overlay no reason to replace the
	// stale text. Once it has forgotten them, 30 frames of 0.01 s, or 0.3 s, are enough for a new
	// text.
	Overlay.ForgetCounterText();
	TickFrames(30, 0.01f);
	EXPECT_EQ(U8(Overlay.Text.ToString()), "100 FPS \u00B7 10.0 ms");
}
