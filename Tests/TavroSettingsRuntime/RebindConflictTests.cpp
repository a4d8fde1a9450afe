// A key captured from game code: bound at once when no other row uses it, else asked about in the
// "Already in Use" dialog, whose answers swap, replace or keep the bindings.
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/Events.h"
#include "InputServiceTest.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/EngineStandIn.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "UObject/StrongObjectPtr.h"

class FRebindConflictTest : public FZQInputServiceTest
{
protected:
	// Jump on SpaceBar, Crouch on C, each a keyboard row with two slots; the capture's recorder.
	UTavroSettingsPlayerSubsystem& StartRebindGame(bool bViewport = true)
	{
		FSlateApplication::Create();
		Project().bManageKeyBindings = true;
		StandIn::FGameStartOptions Options;
		Options.bCreateViewport = bViewport;
		StartGame(Options);
		UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
		FZQRuntime* Engine = UTavroSettingsSubsystem::GetStartedRuntime();
		if (!Subsystem || !Engine)
		{
			ADD_FAILURE() << "no player subsystem or runtime";
			std::abort();
		}
		UInputMappingContext* OnFoot = MakeAssetContext(TEXT("/Game/Input/IMC_OnFoot"));
		Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
		Crouch = MakeAction(TEXT("IA_Crouch"), EInputActionValueType::Boolean);
		OnFoot->MapKey(Jump, EKeys::SpaceBar);
		OnFoot->MapKey(Crouch, EKeys::C);
		BuildRowsOf(*Engine, {OnFoot});
		Recorder.Reset(NewObject<URuntimeTestCaptureRecorder>());
		Subsystem->OnKeyCaptureFinished.AddDynamic(Recorder.Get(), &URuntimeTestCaptureRecorder::Record);
		return *Subsystem;
	}

	static bool Press(const FKey& Key)
	{
		return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0));
	}

	// "<jump slot 0> <crouch slot 0>" as the player's keys now are.
	FString DescribeBindings(const UTavroSettingsPlayerSubsystem& Subsystem) const
	{
		return DescribeKeys({Subsystem.GetKeyForAction(Jump, ETavroInputDevice::KeyboardMouse, 0), Subsystem.GetKeyForAction(Crouch, ETavroInputDevice::KeyboardMouse, 0)});
	}

	UInputAction* Jump = nullptr;
	UInputAction* Crouch = nullptr;
	TStrongObjectPtr<URuntimeTestCaptureRecorder> Recorder;
};

TEST_F(FRebindConflictTest, AFreeKeyBindsAtOnceWithoutADialog)
{
	UTavroSettingsPlayerSubsystem& Subsystem = StartRebindGame();
	ASSERT_TRUE(Subsystem.BeginKeyCapture(Jump, ETavroInputDevice::KeyboardMouse, 0));
	EXPECT_TRUE(Press(EKeys::K));
	EXPECT_FALSE(Subsystem.IsCapturingKey());
	EXPECT_FALSE(Subsystem.IsScreenOpen(ETavroScreen::Dialog));
	EXPECT_EQ(Recorder->Lines, TArray<FString>({TEXT("IA_Jump 0 0 bound K")})) << JoinLines(Recorder->Lines);
	EXPECT_EQ(DescribeBindings(Subsystem), TEXT("K,C"));
}

TEST_F(FRebindConflictTest, AConflictThatNoDialogCanAskAboutEndsTheCaptureUnboundAtOnce)
{
	// No game viewport yet: the player's dialog queue refuses the dialog.
	UTavroSettingsPlayerSubsystem& Subsystem = StartRebindGame(false);
	ASSERT_TRUE(Subsystem.BeginKeyCapture(Jump, ETavroInputDevice::KeyboardMouse, 0));
	EXPECT_TRUE(Press(EKeys::C));
	EXPECT_FALSE(Subsystem.IsCapturingKey());
	EXPECT_EQ(Recorder->Lines, TArray<FString>({TEXT("IA_Jump 0 0 not bound -")})) << JoinLines(Recorder->Lines);
	EXPECT_EQ(DescribeBindings(Subsystem), TEXT("SpaceBar,C"));
	// Later keys start nothing and bind nothing.
	EXPECT_FALSE(Press(EKeys::K));
	EXPECT_EQ(Recorder->Lines.Num(), 1);
	EXPECT_EQ(DescribeBindings(Subsystem), TEXT("SpaceBar,C"));
}
