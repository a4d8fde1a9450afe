// The camera drivers on the stand-in's camera managers: the field of view relative to the game's
// own or absolute, a cinematic camera left alone, camera shakes scaled once, and one modifier per
// player however often values are applied.
#include "Camera/CameraModifier_CameraShake.h"
#include "Camera/PlayerCameraManager.h"
#include "Drivers/ZQCameraDrivers.h"
#include "Drivers/ZQCameraModifier.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/EngineStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/UObjectIterator.h"
#include "ZQModel.h"

namespace
{
	// Holds just an id and the binding, whose name is the key under which the runtime finds the
	// driver.
	zq::Setting CameraSettingBoundTo(const char* Key)
	{
		zq::Setting Setting;
		Setting.id = "test.setting";
		Setting.bind.kind = 1;
		Setting.bind.name = Key;
		return Setting;
	}

	// The project's field-of-view settings for one test.
	class FScopedFovSettings
	{
	public:
		// The project settings are one object shared by the whole process, so the old values are
		// kept before they are overwritten.
		FScopedFovSettings(ETavroSettingsFovMode Mode, float ReferenceFov)
			: Settings(GetMutableDefault<UTavroSettingsProjectSettings>()), OldMode(Settings->FovMode), OldReference(Settings->ReferenceFov)
		{
			Settings->FovMode = Mode;
			Settings->ReferenceFov = ReferenceFov;
		}
		// Runs on an early return from a failed assertion too, so a failing test does not pass its
		// mode on to the next one.
		~FScopedFovSettings()
		{
			Settings->FovMode = OldMode;
			Settings->ReferenceFov = OldReference;
		}

	private:
		// Must stay the first member: members are initialised in declaration order, and the two
		// old values are read through this pointer.
		UTavroSettingsProjectSettings* Settings;
		ETavroSettingsFovMode OldMode;
		float OldReference;
	};
}

class FZQCameraDriverTest : public FTavroRuntimeTest
{
protected:
	// Calls the driver directly with a hand-made context. Player -1 passes a null player, which
	// means all players; any other index limits the value to that one.
	bool Apply(FZQRuntime& Runtime, const char* Key, double Value, int32 Player = -1) const
	{
		const zq::Setting Setting = CameraSettingBoundTo(Key);
		const FZQDriverContext Context{&Runtime, &Setting, Player >= 0 ? GetLocalPlayer(Player) : nullptr};
		return Runtime.FindDriverByName(FName(Key))->Apply(Context, zq::Value::FromNumber(Value));
	}

	APlayerCameraManager* GetCamera(int32 Player = 0) const { return GetPlayerController(Player)->PlayerCameraManager; }

	// The field of view of the player's view after the next camera update.
	float UpdatedFov(int32 Player = 0)
	{
		// The tick updates the cameras of all players, and the view is then read from the cache
		// that the update filled.
		TickFrames(1);
		return GetCamera(Player)->GetCameraCacheView().FOV;
	}

	// The camera modifiers of ours on the player's camera manager.
	int32 CountModifiers(int32 Player) const
	{
		int32 Count = 0;
		// Walks all live modifier objects instead of asking the camera for one by class, because
		// that lookup would return a single modifier and hide a duplicate. The owner check leaves
		// out the class default object and the modifiers of other cameras.
		for (TObjectIterator<UZQCameraModifier> It; It; ++It)
		{
			Count += It->GetCameraOwner() == GetCamera(Player) ? 1 : 0;
		}
		return Count;
	}
};

TEST_F(FZQCameraDriverTest, TheFieldOfViewScalesTheGamesOwnOrSetsAnAbsoluteAngle)
{
	struct FCase
	{
		const char* Name;
		ETavroSettingsFovMode Mode;
		float ReferenceFov;
		// The game's field of view, aspect ratio, whether it is constrained, and the player's axis constraint.
		float GameFov;
		float AspectRatio;
		bool bConstrained;
		EAspectRatioAxisConstraint Constraint;
		double Value;
		float Fov;
	};
	// Relative scales the half-angle's tangent: a 45 degree zoom at value 100 and reference 90
	// gives tan(22.5) * tan(50) / tan(45) = 0.4936, so 52.55 degrees. Absolute values are meant
	// for 16:9. Constrained to 4:3, tan(50) * (4/3) / (16/9) = 0.8938 gives 83.58; with the
	// vertical angle kept at 21:9, tan(50) * 1.3125 = 1.5642 gives 114.82. At the upper limit the
	// formula would yield about 179, which is held at 170.
	const FCase Cases[] = {
		{"relative, at the reference", ETavroSettingsFovMode::Relative, 90.0f, 90.0f, 16.0f / 9.0f, false, AspectRatio_MaintainXFOV, 90.0, 90.0f},
		{"relative, at the reference, zoomed", ETavroSettingsFovMode::Relative, 90.0f, 45.0f, 16.0f / 9.0f, false, AspectRatio_MaintainXFOV, 90.0, 45.0f},
		{"relative, wider", ETavroSettingsFovMode::Relative, 90.0f, 90.0f, 16.0f / 9.0f, false, AspectRatio_MaintainXFOV, 100.0, 100.0f},
		{"relative, a zoom keeps its proportion", ETavroSettingsFovMode::Relative, 90.0f, 45.0f, 16.0f / 9.0f, false, AspectRatio_MaintainXFOV, 100.0, 52.545624f},
		{"relative, narrower", ETavroSettingsFovMode::Relative, 90.0f, 90.0f, 16.0f / 9.0f, false, AspectRatio_MaintainXFOV, 60.0, 60.0f},
		{"relative, never above 170", ETavroSettingsFovMode::Relative, 60.0f, 160.0f, 16.0f / 9.0f, false, AspectRatio_MaintainXFOV, 170.0, 170.0f},
		{"absolute, unconstrained", ETavroSettingsFovMode::Absolute, 90.0f, 45.0f, 4.0f / 3.0f, false, AspectRatio_MaintainXFOV, 100.0, 100.0f},
		{"absolute, constrained 16:9", ETavroSettingsFovMode::Absolute, 90.0f, 45.0f, 16.0f / 9.0f, true, AspectRatio_MaintainXFOV, 100.0, 100.0f},
		{"absolute, constrained 4:3", ETavroSettingsFovMode::Absolute, 90.0f, 45.0f, 4.0f / 3.0f, true, AspectRatio_MaintainXFOV, 100.0, 83.581657f},
		{"absolute, the player keeps the vertical angle at 21:9", ETavroSettingsFovMode::Absolute, 90.0f, 45.0f, 21.0f / 9.0f, false, AspectRatio_MaintainYFOV, 100.0,
			114.817299f},
		{"off", ETavroSettingsFovMode::Off, 90.0f, 75.0f, 16.0f / 9.0f, false, AspectRatio_MaintainXFOV, 100.0, 75.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Lives for one pass of the loop, so the mode is restored before the next case sets its
		// own.
		const FScopedFovSettings Settings(Case.Mode, Case.ReferenceFov);
		StartGame(1);
		APlayerCameraManager* Camera = GetCamera();
		// The camera manager's defaults play the part of the game here: they are what the view
		// uses before the driver changes it.
		Camera->DefaultFOV = Case.GameFov;
		Camera->DefaultAspectRatio = Case.AspectRatio;
		Camera->bDefaultConstrainAspectRatio = Case.bConstrained;
		GetLocalPlayer()->AspectRatioAxisConstraint = Case.Constraint;
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		// Applying succeeds in mode Off as well, although the view then keeps the game's 75
		// degrees.
		EXPECT_TRUE(Apply(*Runtime, "camera.fov", Case.Value));
		EXPECT_NEAR(UpdatedFov(), Case.Fov, 1e-3);
		// Each case gets a game of its own, so no camera or modifier carries over from the case
		// before.
		StopGame();
	}
}

TEST_F(FZQCameraDriverTest, CinematicAndOrthographicViewsKeepTheirOwnFieldOfView)
{
	const FScopedFovSettings Settings(ETavroSettingsFovMode::Absolute, 90.0f);
	StartGame(1);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	APlayerCameraManager* Camera = GetCamera();
	Camera->DefaultFOV = 70.0f;
	// Applied once, before the loop. The cases then change just the view, so whether the value
	// counts must be decided anew at each camera update.
	Apply(*Runtime, "camera.fov", 100.0);
	struct FCase
	{
		const char* Name;
		UClass* ViewTargetClass;
		bool bOrthographic;
		float Fov;
	};
	const FCase Cases[] = {
		{"the controller", nullptr, false, 100.0f},
		{"a cinematic camera", ACineCameraActor::StaticClass(), false, 70.0f},
		{"a game's cinematic camera", ATestCineCameraActor::StaticClass(), false, 70.0f},
		{"an orthographic view", nullptr, true, 70.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A null target makes the camera manager view from its controller, which also drops the
		// cinematic camera of the case before.
		Camera->SetViewTarget(Case.ViewTargetClass ? GetGameWorld()->SpawnActor(Case.ViewTargetClass) : nullptr);
		Camera->bIsOrthographic = Case.bOrthographic;
		EXPECT_FLOAT_EQ(UpdatedFov(), Case.Fov);
	}
}

TEST_F(FZQCameraDriverTest, ShakesAreScaledOnceAndRebasedWhenTheGameChangesThem)
{
	StartGame(1);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	UCameraModifier_CameraShake* Shakes = Cast<UCameraModifier_CameraShake>(GetCamera()->FindCameraModifierByClass(UCameraModifier_CameraShake::StaticClass()));
	ASSERT_NE(Shakes, nullptr);
	FAddCameraShakeParams Params;
	// Added before the setting is applied and with the default scale of 1, so the first case shows
	// that a shake already running is scaled too.
	UCameraShakeBase* First = Shakes->AddCameraShake(UTestCameraShake::StaticClass(), Params);
	Apply(*Runtime, "camera.shake", 0.5);

	// Stays null until the case that adds it. The lambdas capture it by reference, so the check
	// after the tick sees the new shake.
	UCameraShakeBase* Second = nullptr;
	struct FCase
	{
		const char* Name;
		TFunction<void()> Change;
		float First;
		float Second;
	};
	// The cases build on each other and must keep their order. Two ticks at 0.5 leave 0.5, not
	// 0.25. The game's 0.8 becomes the new base and gives 0.8 * 0.5 = 0.4, and the second shake
	// 0.6 * 0.5 = 0.3. At 0.25 the bases give 0.2 and 0.15, and at 1.0 they come back unchanged as
	// 0.8 and 0.6.
	const FCase Cases[] = {
		{"halved", [] {}, 0.5f, 0.0f},
		{"not compounded", [] {}, 0.5f, 0.0f},
		{"the game raises it: based on the new scale", [&] { First->ShakeScale = 0.8f; }, 0.4f, 0.0f},
		{"a new shake", [&] {
			 Params.Scale = 0.6f;
			 Second = Shakes->AddCameraShake(UTestCameraShake::StaticClass(), Params);
		 },
			0.4f, 0.3f},
		{"the setting changes", [&] { Apply(*Runtime, "camera.shake", 0.25); }, 0.2f, 0.15f},
		{"back to full", [&] { Apply(*Runtime, "camera.shake", 1.0); }, 0.8f, 0.6f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Change();
		// Scaling happens during the camera update, so a change shows in ShakeScale only after a
		// frame.
		TickFrames(1);
		EXPECT_FLOAT_EQ(First->ShakeScale, Case.First);
		if (Second)
		{
			EXPECT_FLOAT_EQ(Second->ShakeScale, Case.Second);
		}
	}
}

TEST_F(FZQCameraDriverTest, ValuesReachEachPlayerOnceThroughOneModifier)
{
	const FScopedFovSettings Settings(ETavroSettingsFovMode::Relative, 90.0f);
	StartGame(2);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	// Nothing asked for: no modifier.
	Apply(*Runtime, "camera.shake", 1.0);
	EXPECT_EQ(CountModifiers(0), 0);
	EXPECT_EQ(CountModifiers(1), 0);

	struct FCase
	{
		const char* Name;
		int32 Player;
		double Fov;
		float Fov0;
		float Fov1;
	};
	// Each step starts from the values the step before left behind. A value for one player leaves
	// the other's alone, 100 and 60 after the third step, while a value for all players replaces
	// both.
	const FCase Cases[] = {
		{"every player", -1, 100.0, 100.0f, 100.0f},
		{"again", -1, 100.0, 100.0f, 100.0f},
		{"the second player", 1, 60.0, 100.0f, 60.0f},
		{"the first player", 0, 90.0, 90.0f, 60.0f},
		{"every player again", -1, 110.0, 110.0f, 110.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_TRUE(Apply(*Runtime, "camera.fov", Case.Fov, Case.Player));
		EXPECT_NEAR(UpdatedFov(0), Case.Fov0, 1e-3);
		// Reads the cache without another tick, since UpdatedFov(0) has just updated both cameras.
		EXPECT_NEAR(GetCamera(1)->GetCameraCacheView().FOV, Case.Fov1, 1e-3);
		EXPECT_EQ(CountModifiers(0), 1);
		EXPECT_EQ(CountModifiers(1), 1);
	}

	// A runtime that may not change the engine stores the value and touches no camera.
	FZQRuntimeOptions Options;
	// This second runtime shares the running game with the first, so a camera it touched would
	// show 50 instead of 110.
	Options.bCommandlet = true;
	const TSharedRef<FZQRuntime> Commandlet = MakeRuntime(Options);
	Apply(*Commandlet, "camera.fov", 50.0);
	EXPECT_NEAR(UpdatedFov(0), 110.0f, 1e-3);
	const zq::Setting Setting = CameraSettingBoundTo("camera.fov");
	// The value is still kept by the runtime, so reading it back gives 50 although no view uses
	// it.
	EXPECT_DOUBLE_EQ(Commandlet->FindDriverByName(FName("camera.fov"))->Read(FZQDriverContext{&Commandlet.Get(), &Setting, nullptr}).number, 50.0);
}

TEST_F(FZQCameraDriverTest, AModifierIsAddedOnlyWhenItHasSomethingToDoAndThenKeepsEveryValue)
{
	StartGame(2);
	struct FStep
	{
		ETavroSettingsFovMode Mode;
		float ReferenceFov;
		FZQCameraPlayerValues Values;
		// The modifier's fields, "fov mode reference shake", or "none".
		const char* Expected;
	};
	// The steps run on one camera in this order, since a modifier, once added, stays. In the
	// expected text mode 0 is Relative, 1 Absolute and 2 Off.
	const FStep Steps[] = {
		// Off with unscaled shakes, or no field of view asked for: nothing to do, nothing added.
		{ETavroSettingsFovMode::Off, 90.0f, {75.0f, 1.0f}, "none"},
		{ETavroSettingsFovMode::Relative, 90.0f, {-1.0f, 1.0f}, "none"},
		{ETavroSettingsFovMode::Relative, 90.0f, {0.0f, 1.0f}, "none"},
		// Off with shakes at half: the modifier comes, carrying mode Off.
		{ETavroSettingsFovMode::Off, 90.0f, {75.0f, 0.5f}, "75 2 90 0.50"},
		// Once there it stays and takes every later value, the neutral ones too.
		{ETavroSettingsFovMode::Relative, 90.0f, {-1.0f, 1.0f}, "-1 0 90 1.00"},
		{ETavroSettingsFovMode::Absolute, 80.0f, {100.0f, 1.0f}, "100 1 80 1.00"},
	};
	for (const FStep& Step : Steps)
	{
		const FScopedFovSettings Settings(Step.Mode, Step.ReferenceFov);
		FZQCameraFovDriver::ApplyToCamera(GetLocalPlayer(0), Step.Values);
		const UZQCameraModifier* Modifier = Cast<UZQCameraModifier>(GetCamera(0)->FindCameraModifierByClass(UZQCameraModifier::StaticClass()));
		// Keeps "none" when the camera has no modifier, so presence and field values are checked
		// by one comparison.
		char Got[64] = "none";
		if (Modifier)
		{
			std::snprintf(Got, sizeof(Got), "%g %d %g %.2f", Modifier->DesiredFov, int32(Modifier->FovMode), Modifier->ReferenceFov, Modifier->ShakeScale);
		}
		EXPECT_STREQ(Got, Step.Expected) << int32(Step.Mode) << " " << Step.Values.Fov << " " << Step.Values.Shake;
		EXPECT_EQ(CountModifiers(0), Modifier ? 1 : 0);
	}

	// A camera manager that refuses new modifiers gets none, and nothing is written; no player, or
	// a player without controller, is left alone.
	StandIn::SetRefuseNewCameraModifiers(GetCamera(1), true);
	// A shake scale of 0.5 would normally bring a modifier, as the fourth step shows, so the count
	// of 0 is due to the refusal.
	FZQCameraFovDriver::ApplyToCamera(GetLocalPlayer(1), FZQCameraPlayerValues{90.0f, 0.5f});
	EXPECT_EQ(CountModifiers(1), 0);
	// There is no camera to inspect here; the check is that the call returns.
	FZQCameraFovDriver::ApplyToCamera(nullptr, FZQCameraPlayerValues{90.0f, 0.5f});
}
