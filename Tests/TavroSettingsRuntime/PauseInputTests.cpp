// The pause input: the framework's own action and context, the project's Pause Action with its
// warning, the context kept after the game clears mappings and taken out when the project's action
// takes over; the Slate fallback with modifier keys, legacy mappings, play-in-editor and releases.
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedInputTest.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "Input/ZQPauseInput.h"
#include "Kismet/GameplayStatics.h"
#include "StandIn/SlateStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "Widgets/SViewport.h"

class FZQPauseInputTest : public FEnhancedInputTest
{
protected:
	void TearDown() override
	{
		Pause.Reset();
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->PauseAction.Reset();
		Project->PauseKeys = {EKeys::Escape, EKeys::Gamepad_Special_Right};
		Project->bPauseMenu = true;
		Project->bEscapeOpensPauseMenuInEditor = true;
		FEnhancedInputTest::TearDown();
	}

	// A game whose players' subsystems make no pause input of their own: the test's is the only one.
	UGameInstance* StartGame(int32 NumLocalPlayers = 1, EWorldType::Type WorldType = EWorldType::Game)
	{
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->bPauseMenu = false;
		UGameInstance* Game = FEnhancedInputTest::StartGame(NumLocalPlayers, WorldType);
		Project->bPauseMenu = true;
		return Game;
	}

	// The pause input of player 0; OnPause answers bAccept and counts its calls.
	FZQPauseInput& MakePause(bool bAccept = true)
	{
		bAcceptPause = bAccept;
		Pause = MakeUnique<FZQPauseInput>(GetLocalPlayer(0), [this] {
			++Pauses;
			return bAcceptPause;
		});
		return *Pause;
	}

	int32 TakePauses()
	{
		const int32 Taken = Pauses;
		Pauses = 0;
		return Taken;
	}

	int32 PressAndRelease(const FKey& Key)
	{
		Press(0, Key);
		TickFrames(1);
		Release(0, Key);
		TickFrames(1);
		return TakePauses();
	}

	// The player keeps a legacy player input, so the pause input falls back to Slate; the game
	// viewport has the keyboard user's focus.
	void UseLegacyInput()
	{
		APlayerController* Controller = GetPlayerController(0);
		Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
		ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, GetViewportClient()->GetGameViewportWidget()));
	}

	TUniquePtr<FZQPauseInput> Pause;
	int32 Pauses = 0;
	bool bAcceptPause = true;
};

TEST_F(FZQPauseInputTest, TheOwnActionFiresOncePerPressAlsoWhileThePauseMenuPausesTheGame)
{
	StartGame();
	FZQPauseInput& Input = MakePause();
	Input.EnsureForPlayer(GetPlayerController(0));
	TickFrames(1);
	ASSERT_EQ(Input.GetMode(), 1);
	ASSERT_NE(Input.GetOwnContext(), nullptr);
	EXPECT_EQ(Input.GetPauseAction()->GetName(), TEXT("ZQ_PauseAction"));
	EXPECT_EQ(Input.GetOwnContext()->GetName(), TEXT("ZQ_PauseContext"));
	EXPECT_EQ(Input.GetInputComponent()->GetName(), TEXT("ZQ_PauseInput"));
	EXPECT_EQ(Input.GetOwnContext()->ContextDescription.ToString(), TEXT("Tavro Settings: Pause"));
	EXPECT_TRUE(Input.GetPauseAction()->bTriggerWhenPaused);
	int32 Priority = 0;
	ASSERT_TRUE(GetSubsystem(0)->HasMappingContext(Input.GetOwnContext(), Priority));
	EXPECT_EQ(Priority, TNumericLimits<int32>::Lowest());

	EXPECT_EQ(PressAndRelease(EKeys::Escape), 1);
	EXPECT_EQ(PressAndRelease(EKeys::Gamepad_Special_Right), 1);
	EXPECT_EQ(PressAndRelease(EKeys::SpaceBar), 0);
	UGameplayStatics::SetGamePaused(GetLocalPlayer(0), true);
	EXPECT_EQ(PressAndRelease(EKeys::Escape), 1);
	// Held down, it fires once.
	Press(0, EKeys::Escape);
	TickFrames(5);
	EXPECT_EQ(TakePauses(), 1);
	Release(0, EKeys::Escape);
	TickFrames(1);
}

TEST_F(FZQPauseInputTest, ThePauseKeyStillWorksAfterTheGameClearsItsMappingsAndTheSameControllerSetsUpOnce)
{
	StartGame();
	FZQPauseInput& Input = MakePause();
	Input.EnsureForPlayer(GetPlayerController(0));
	UEnhancedInputComponent* Component = Input.GetInputComponent();
	// The same controller again: nothing is rebuilt.
	Input.EnsureForPlayer(GetPlayerController(0));
	EXPECT_EQ(Input.GetInputComponent(), Component);

	UEnhancedInputLocalPlayerSubsystem* Subsystem = GetSubsystem(0);
	Subsystem->ClearAllMappings();
	UInputMappingContext* Game = MakeContext(TEXT("IMC_Game"));
	Game->MapKey(MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean), EKeys::SpaceBar);
	Subsystem->AddMappingContext(Game, 0);
	// The rebuild that drops the context puts it back, in force from the frame after.
	TickFrames(2);
	EXPECT_TRUE(Subsystem->HasMappingContext(Input.GetOwnContext()));
	EXPECT_EQ(PressAndRelease(EKeys::Escape), 1);

	// Releasing takes the component off; the context stays while the object lives and leaves
	// with it.
	Input.Release();
	EXPECT_EQ(Input.GetMode(), 0);
	EXPECT_EQ(PressAndRelease(EKeys::Escape), 0);
	Input.EnsureForPlayer(GetPlayerController(0));
	TickFrames(1);
	EXPECT_EQ(PressAndRelease(EKeys::Escape), 1);
	UInputMappingContext* Own = Input.GetOwnContext();
	// Released first and then dropped, as an owner may: the context leaves all the same.
	Input.Release();
	Pause.Reset();
	TickFrames(1);
	EXPECT_FALSE(Subsystem->HasMappingContext(Own));
}

TEST_F(FZQPauseInputTest, TheProjectsPauseActionIsUsedWithAWarningAndTheOwnContextLeaves)
{
	StartGame();
	FZQPauseInput& Input = MakePause();
	Input.EnsureForPlayer(GetPlayerController(0));
	UInputMappingContext* Own = Input.GetOwnContext();
	UEnhancedInputLocalPlayerSubsystem* Subsystem = GetSubsystem(0);
	ASSERT_TRUE(Subsystem->HasMappingContext(Own));

	struct FCase
	{
		const char* Name;
		bool bTriggerWhenPaused;
		int32 Warnings;
	};
	const FCase Cases[] = {{"triggers while paused", true, 0}, {"does not", false, 1}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ClearLog();
		UInputAction* Action = MakeAction(TEXT("IA_GamePause"), EInputActionValueType::Boolean, nullptr, Case.bTriggerWhenPaused);
		UInputMappingContext* Game = MakeContext(TEXT("IMC_GamePause"));
		Game->MapKey(Action, EKeys::P);
		Subsystem->AddMappingContext(Game, 0);
		GetMutableDefault<UTavroSettingsProjectSettings>()->PauseAction = Action;
		Input.Setup(GetPlayerController(0));
		TickFrames(1);
		EXPECT_EQ(Input.GetPauseAction(), Action);
		EXPECT_EQ(Input.GetOwnContext(), nullptr);
		EXPECT_FALSE(Subsystem->HasMappingContext(Own));
		EXPECT_EQ(CountLogLinesContaining(TEXT("ZQP215: the Pause Action IA_GamePause does not trigger while the game is paused")), Case.Warnings);
		EXPECT_EQ(PressAndRelease(EKeys::P), 1);
		EXPECT_EQ(PressAndRelease(EKeys::Escape), 0);
		Subsystem->RemoveMappingContext(Game);
	}
	// Back to no project action: a fresh own context of the same name maps the keys again.
	GetMutableDefault<UTavroSettingsProjectSettings>()->PauseAction.Reset();
	Input.Setup(GetPlayerController(0));
	TickFrames(1);
	EXPECT_EQ(PressAndRelease(EKeys::Escape), 1);
	EXPECT_EQ(PressAndRelease(EKeys::P), 0);
}

TEST_F(FZQPauseInputTest, TheFallbackTakesPausePressesInTheGameViewportAndTheirReleases)
{
	FSlateApplication::Create();
	StartGame();
	UseLegacyInput();
	FZQPauseInput& Input = MakePause();
	Input.EnsureForPlayer(GetPlayerController(0));
	ASSERT_EQ(Input.GetMode(), 2);
	ASSERT_TRUE(StandIn::GetInputPreProcessors().Contains(Input.GetFallbackProcessor()));
	IInputProcessor& Fallback = *Input.GetFallbackProcessor();
	FSlateApplication& Slate = FSlateApplication::Get();
	const FModifierKeysState None;
	const FModifierKeysState Ctrl(false, false, true, false, false, false, false, false, false);
	auto Down = [&](const FKey& Key, const FModifierKeysState& Modifiers, bool bRepeat, uint32 User) {
		return Fallback.HandleKeyDownEvent(Slate, FKeyEvent(Key, Modifiers, User, bRepeat, 0, 0));
	};
	auto Up = [&](const FKey& Key, uint32 User) { return Fallback.HandleKeyUpEvent(Slate, FKeyEvent(Key, None, User, false, 0, 0)); };

	struct FCase
	{
		const char* Name;
		TFunction<bool()> Send;
		bool bHandled;
		int32 Pauses;
	};
	const FCase Cases[] = {
		{"pause key", [&] { return Down(EKeys::Escape, None, false, 0); }, true, 1},
		{"its release", [&] { return Up(EKeys::Escape, 0); }, true, 0},
		{"a second release", [&] { return Up(EKeys::Escape, 0); }, false, 0},
		{"the pad's pause key", [&] { return Down(EKeys::Gamepad_Special_Right, None, false, 0); }, true, 1},
		{"with Ctrl held", [&] { return Down(EKeys::Escape, Ctrl, false, 0); }, false, 0},
		{"a repeat", [&] { return Down(EKeys::Escape, None, true, 0); }, false, 0},
		{"another key", [&] { return Down(EKeys::SpaceBar, None, false, 0); }, false, 0},
		{"another Slate user", [&] { return Down(EKeys::Escape, None, false, 1); }, false, 0},
		{"a release never pressed", [&] { return Up(EKeys::SpaceBar, 0); }, false, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Case.Send(), Case.bHandled);
		EXPECT_EQ(TakePauses(), Case.Pauses);
	}
	EXPECT_TRUE(Up(EKeys::Gamepad_Special_Right, 0));

	// A refused press is not taken, and neither is its release.
	bAcceptPause = false;
	EXPECT_FALSE(Down(EKeys::Escape, None, false, 0));
	EXPECT_EQ(TakePauses(), 1);
	EXPECT_FALSE(Up(EKeys::Escape, 0));
	bAcceptPause = true;

	// A key the legacy input maps is the game's.
	UInputSettings::GetInputSettings()->AddActionMapping(FInputActionKeyMapping(TEXT("Menu"), EKeys::Escape));
	EXPECT_FALSE(Down(EKeys::Escape, None, false, 0));
	UInputSettings::GetInputSettings()->RemoveActionMapping(FInputActionKeyMapping(TEXT("Menu"), EKeys::Escape));
	// A viewport that ignores input, or focus elsewhere: not the game's key.
	GetViewportClient()->SetIgnoreInput(true);
	EXPECT_FALSE(Down(EKeys::Escape, None, false, 0));
	GetViewportClient()->SetIgnoreInput(false);
	Slate.ClearUserFocus(0);
	EXPECT_FALSE(Down(EKeys::Escape, None, false, 0));
	EXPECT_EQ(TakePauses(), 0);
	// Through the application the press reaches the processor as well.
	ASSERT_TRUE(Slate.SetUserFocus(0, GetViewportClient()->GetGameViewportWidget()));
	StandIn::SendKeyDown(EKeys::Escape);
	EXPECT_EQ(TakePauses(), 1);

	// Released: the processor is gone.
	Input.Release();
	EXPECT_FALSE(StandIn::GetInputPreProcessors().Contains(Input.GetFallbackProcessor()));
	EXPECT_EQ(Input.GetFallbackProcessor(), nullptr);
}

TEST_F(FZQPauseInputTest, InPlayInEditorEscapeStaysTheEditorsUnlessThePauseMenuTakesIt)
{
	struct FCase
	{
		const char* Name;
		bool bEscapeInEditor;
		bool bAccept;
		bool bHandled;
		int32 Pauses;
	};
	const FCase Cases[] = {
		{"taken, accepted", true, true, true, 1},
		{"taken even when refused", true, false, true, 1},
		{"the editor's", false, true, false, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::ResetWorld();
		FSlateApplication::Create();
		GetMutableDefault<UTavroSettingsProjectSettings>()->bEscapeOpensPauseMenuInEditor = Case.bEscapeInEditor;
		StartGame(1, EWorldType::PIE);
		UseLegacyInput();
		FZQPauseInput& Input = MakePause(Case.bAccept);
		Input.EnsureForPlayer(GetPlayerController(0));
		IInputProcessor& Fallback = *Input.GetFallbackProcessor();
		EXPECT_EQ(Fallback.HandleKeyDownEvent(FSlateApplication::Get(), FKeyEvent(EKeys::Escape, FModifierKeysState(), 0, false, 0, 0)), Case.bHandled);
		EXPECT_EQ(TakePauses(), Case.Pauses);
		// Another pause key is the pause menu's whenever it accepts.
		EXPECT_EQ(Fallback.HandleKeyDownEvent(FSlateApplication::Get(), FKeyEvent(EKeys::Gamepad_Special_Right, FModifierKeysState(), 0, false, 0, 0)), Case.bEscapeInEditor || Case.bAccept);
		TakePauses();
		Pause.Reset();
		StopGame();
	}
}

TEST_F(FZQPauseInputTest, WithoutAPlayerInputNothingIsSetUpAndTheNextEnsureTriesAgain)
{
	StartGame();
	APlayerController* Controller = GetPlayerController(0);
	UPlayerInput* Kept = Controller->PlayerInput;
	Controller->PlayerInput = nullptr;
	FZQPauseInput& Input = MakePause();
	Input.EnsureForPlayer(Controller);
	EXPECT_EQ(Input.GetMode(), 0);
	Input.EnsureForPlayer(nullptr);
	EXPECT_EQ(Input.GetMode(), 0);
	Controller->PlayerInput = Kept;
	Input.EnsureForPlayer(Controller);
	TickFrames(1);
	EXPECT_EQ(Input.GetMode(), 1);
	EXPECT_EQ(PressAndRelease(EKeys::Escape), 1);

	// A player that is gone sets up nothing.
	FZQPauseInput Orphan(nullptr, [] { return true; });
	Orphan.EnsureForPlayer(Controller);
	EXPECT_EQ(Orphan.GetMode(), 0);
}
