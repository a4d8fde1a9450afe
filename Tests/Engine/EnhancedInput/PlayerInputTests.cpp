// The player input: keys and axes through modifiers to action values and events, the input
// stack's order and blocking, pause, and the classes a controller gets.
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedInputTest.h"
#include "EnhancedPlayerInput.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "InputModifiers.h"
#include "StandIn/EngineStandIn.h"

// Simulates key and axis input in a started game and checks which action events reach the bound
// input components, and which input classes the controller is given. The event tests map keys to
// actions, push a component, record its events, then press, tick and compare. Events pile up in a
// shared record until TakeEvents collects them, so each step or case has to take its own before
// the next one starts. The class tests instead write an input configuration first and start the
// game afterwards.
class FPlayerInputTest : public FEnhancedInputTest
{
};

TEST_F(FPlayerInputTest, KeysAndAxesFireStartedTriggeredAndCompleted)
{
	StartGame(1);
	UInputAction* Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	UInputAction* Throttle = MakeAction(TEXT("IA_Throttle"), EInputActionValueType::Axis1D);
	UInputAction* Move = MakeAction(TEXT("IA_Move"), EInputActionValueType::Axis2D);
	UInputMappingContext* Context = MakeContext(TEXT("IMC_Test"));
	Context->MapKey(Jump, EKeys::SpaceBar);
	Context->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
	Context->MapKey(Throttle, EKeys::Gamepad_RightTriggerAxis);
	Context->MapKey(Move, EKeys::Gamepad_Left2D);
	GetSubsystem()->AddMappingContext(Context, 0);
	UEnhancedInputComponent* Component = PushComponent(0);
	for (const UInputAction* Action : {Jump, Throttle, Move})
	{
		for (const ETriggerEvent Event : {ETriggerEvent::Started, ETriggerEvent::Triggered, ETriggerEvent::Completed})
		{
			Record(Component, Action, Event);
		}
	}
	// A frame without input lets the new context and component settle before the first step.
	TickFrames(1);
	// The next tick raises the counter by one, so this is the frame the first step's events carry.
	const uint64 First = GFrameCounter + 1;

	struct FStep
	{
		TFunction<void()> Input;
		TArray<const TCHAR*> Events;
	};
	// The steps build on each other, since keys and axes keep their state from one to the next,
	// and cannot be reordered. IA_Jump completes only when the last of its two held keys is
	// released. An axis starts on leaving zero, triggers with each new value and completes at
	// zero.
	const FStep Steps[] = {
		{[&] { Press(0, EKeys::SpaceBar); }, {TEXT("IA_Jump Started true"), TEXT("IA_Jump Triggered true")}},
		{[] {}, {TEXT("IA_Jump Triggered true")}},
		// A second key of the same action changes nothing while the first is held.
		{[&] { Press(0, EKeys::Gamepad_FaceButton_Bottom); }, {TEXT("IA_Jump Triggered true")}},
		{[&] { Release(0, EKeys::SpaceBar); }, {TEXT("IA_Jump Triggered true")}},
		{[&] { Release(0, EKeys::Gamepad_FaceButton_Bottom); }, {TEXT("IA_Jump Completed false")}},
		{[] {}, {}},
		{[&] { MoveAxis(0, EKeys::Gamepad_RightTriggerAxis, 0.5f); }, {TEXT("IA_Throttle Started 0.500"), TEXT("IA_Throttle Triggered 0.500")}},
		{[&] { MoveAxis(0, EKeys::Gamepad_RightTriggerAxis, 0.25f); }, {TEXT("IA_Throttle Triggered 0.250")}},
		{[&] { MoveAxis(0, EKeys::Gamepad_RightTriggerAxis, 0.0f); }, {TEXT("IA_Throttle Completed 0.000")}},
		{[&] { MoveAxis2D(0, EKeys::Gamepad_Left2D, FVector2D(0.5, -1.0)); }, {TEXT("IA_Move Started X=0.500 Y=-1.000"), TEXT("IA_Move Triggered X=0.500 Y=-1.000")}},
		{[&] { MoveAxis2D(0, EKeys::Gamepad_Left2D, FVector2D(0.0, 0.0)); }, {TEXT("IA_Move Completed X=0.000 Y=0.000")}},
	};
	uint64 Frame = First;
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Frame - First);
		Step.Input();
		TickFrames(1);
		TArray<FString> Expected;
		for (const TCHAR* Event : Step.Events)
		{
			// Step 0 expects "@First" and step 10 "@First + 10", so an event that comes a frame
			// late fails even if its text is right.
			Expected.Add(FString::Printf(TEXT("%s @%llu"), Event, static_cast<unsigned long long>(Frame)));
		}
		// Whole arrays are compared, so a surplus event or a Started after its Triggered fails
		// too.
		EXPECT_EQ(TakeEvents(), Expected);
		++Frame;
	}
}

TEST_F(FPlayerInputTest, PauseLetsOnlyActionsThatTriggerWhenPausedFireAndBlockingStopsLowerComponents)
{
	StartGame(1);
	// The last argument lets this action fire while the game is paused; IA_Fire is made without
	// it.
	UInputAction* Pause = MakeAction(TEXT("IA_Pause"), EInputActionValueType::Boolean, nullptr, true);
	UInputAction* Fire = MakeAction(TEXT("IA_Fire"), EInputActionValueType::Boolean);
	UInputMappingContext* Context = MakeContext(TEXT("IMC_Game"));
	Context->MapKey(Pause, EKeys::Escape);
	Context->MapKey(Pause, EKeys::Gamepad_Special_Right);
	Context->MapKey(Fire, EKeys::LeftMouseButton);
	GetSubsystem()->AddMappingContext(Context, 0);
	UEnhancedInputComponent* Lower = PushComponent(0, 0);
	Record(Lower, Pause, ETriggerEvent::Started);
	Record(Lower, Fire, ETriggerEvent::Started);
	TickFrames(1);

	struct FCase
	{
		const TCHAR* Name;
		bool bPaused;
		bool bBlockingComponentOnTop;
		FKey Key;
		int32 ExpectedLowerEvents;
		int32 ExpectedUpperEvents;
	};
	const FCase Cases[] = {
		{TEXT("pause key, running"), false, false, EKeys::Escape, 1, 0},
		{TEXT("pause key, paused"), true, false, EKeys::Escape, 1, 0},
		{TEXT("pad pause key, paused"), true, false, EKeys::Gamepad_Special_Right, 1, 0},
		{TEXT("fire, running"), false, false, EKeys::LeftMouseButton, 1, 0},
		{TEXT("fire, paused"), true, false, EKeys::LeftMouseButton, 0, 0},
		{TEXT("pause key under a blocking component"), false, true, EKeys::Escape, 0, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		StandIn::SetWorldPaused(GetGameWorld(), Case.bPaused);
		UEnhancedInputComponent* Upper = nullptr;
		if (Case.bBlockingComponentOnTop)
		{
			// Priority 10 puts this component above Lower, which has 0, and the last argument
			// makes it block.
			Upper = PushComponent(0, 10, true);
			Record(Upper, Pause, ETriggerEvent::Started);
		}
		// Drops whatever earlier frames recorded, so the counts below belong to this case alone.
		TakeEvents();
		// Held for three frames: Started fires once per press.
		Press(0, Case.Key);
		TickFrames(3);
		Release(0, Case.Key);
		// The frame after the release ends the press, so the next case can start the same key
		// afresh.
		TickFrames(1);
		const TArray<FString> Events = TakeEvents();
		// Both components write to one record, so the sum is compared. In the blocking row it is 0
		// + 1; a press that also reached Lower would make it 2.
		EXPECT_EQ(Events.Num(), Case.ExpectedLowerEvents + Case.ExpectedUpperEvents) << TCHAR_TO_UTF8(*FString::Join(Events, TEXT("; ")));
		if (Upper)
		{
			// Leaves Lower alone on the stack for the next case.
			GetPlayerController()->PopInputComponent(Upper);
		}
	}
	StandIn::SetWorldPaused(GetGameWorld(), false);
}

// Each case needs a fresh world, since the input settings read their configuration once.
class FInputClassesTest : public FEnhancedInputTest
{
protected:
	// Writes InputIni, starts the game and compares the controller's classes by name. The file has
	// to be written before StartGame, because a later change would not be read.
	void ExpectClasses(const TCHAR* InputIni, const TCHAR* PlayerInputClass, const TCHAR* InputComponentClass, bool bSubsystemFindsEnhancedInput)
	{
		WriteProjectFile(TEXT("Config/DefaultInput.ini"), InputIni);
		StartGame(1);
		APlayerController* Controller = GetPlayerController();
		// Ends the helper here, as the next line dereferences the pointer.
		ASSERT_NE(Controller->PlayerInput, nullptr);
		EXPECT_EQ(Controller->PlayerInput->GetClass()->GetName(), FString(PlayerInputClass));
		ASSERT_NE(Controller->InputComponent, nullptr);
		EXPECT_EQ(Controller->InputComponent->GetClass()->GetName(), FString(InputComponentClass));
		// The subsystem is there in either case; it has a player input only when the controller's
		// is the enhanced class.
		EXPECT_EQ(GetSubsystem()->GetPlayerInput() != nullptr, bSubsystemFindsEnhancedInput);
	}
};

TEST_F(FInputClassesTest, AFreshProjectUsesTheEnhancedInputClasses)
{
	ExpectClasses(TEXT(""), TEXT("EnhancedPlayerInput"), TEXT("EnhancedInputComponent"), true);
}

TEST_F(FInputClassesTest, TheLegacyPlayerInputLeavesEnhancedInputWithoutAPlayerInput)
{
	// Both classes are replaced here, so neither the player input nor the component is an enhanced
	// one.
	ExpectClasses(TEXT("[/Script/Engine.InputSettings]\nDefaultPlayerInputClass=/Script/Engine.PlayerInput\nDefaultInputComponentClass=/Script/Engine.InputComponent\n"),
		TEXT("PlayerInput"), TEXT("InputComponent"), false);
}

TEST_F(FInputClassesTest, AClassThatDoesNotExistGivesTheLegacyPlayerInput)
{
	// Only the player input class is set, so the component keeps its enhanced default while the
	// class that cannot be found falls back to PlayerInput.
	ExpectClasses(TEXT("[/Script/Engine.InputSettings]\nDefaultPlayerInputClass=/Script/Engine.NoSuchClass\n"), TEXT("PlayerInput"), TEXT("EnhancedInputComponent"), false);
}

TEST_F(FInputClassesTest, TheAxisConfigurationModeIsAnIntegerConsoleVariableThatStartsAtZero)
{
	// No game is started in this test; the variable has to be registered without one.
	IConsoleVariable* Mode = IConsoleManager::Get().FindConsoleVariable(TEXT("input.GlobalAxisConfigMode"));
	ASSERT_NE(Mode, nullptr);
	EXPECT_TRUE(Mode->IsVariableInt());
	EXPECT_EQ(Mode->GetInt(), 0);
}
