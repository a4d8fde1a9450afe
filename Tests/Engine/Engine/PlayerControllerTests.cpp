// Player controllers: input modes as they change the game viewport client, the cursor and keys,
// the input stack, per-key axis properties, console commands and quitting; actors and pawns.

#include "SlateTestWidgets.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/InputComponent.h"
#include "CoreGlobals.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineGameTest.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Widgets/SWidget.h"

// Code that saves and restores the mouse settings stores them as these bytes.
static_assert(uint8(EMouseCaptureMode::NoCapture) == 0 && uint8(EMouseCaptureMode::CapturePermanently) == 1
	&& uint8(EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown) == 2 && uint8(EMouseCaptureMode::CaptureDuringMouseDown) == 3
	&& uint8(EMouseCaptureMode::CaptureDuringRightMouseDown) == 4);
// The numbers are fixed at compile time because a stored byte outlives the build that wrote it: a
// saved 2 has to go on meaning LockAlways. Reordering the enumerators would otherwise silently
// turn it into another mode.
static_assert(uint8(EMouseLockMode::DoNotLock) == 0 && uint8(EMouseLockMode::LockOnCapture) == 1 && uint8(EMouseLockMode::LockAlways) == 2
	&& uint8(EMouseLockMode::LockInFullscreen) == 3);

namespace
{
	// Groups the four viewport settings that an input mode may touch, so that a case can state
	// them before and after as single values. A new field must also be added to the comparison,
	// the printer and the two helpers below, or the tests will not notice it.
	struct FMouseSettings
	{
		EMouseCaptureMode Capture;
		EMouseLockMode Lock;
		bool bHideCursor;
		bool bIgnoreInput;

		bool operator==(const FMouseSettings& Other) const
		{
			return Capture == Other.Capture && Lock == Other.Lock && bHideCursor == Other.bHideCursor && bIgnoreInput == Other.bIgnoreInput;
		}
		// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. The
		// modes are cast to int because scoped enums have no stream operator.
		friend void PrintTo(const FMouseSettings& Settings, std::ostream* Stream)
		{
			*Stream << "{capture " << int(Settings.Capture) << ", lock " << int(Settings.Lock) << ", hide " << Settings.bHideCursor << ", ignore " << Settings.bIgnoreInput << "}";
		}
	};

	FMouseSettings ReadMouseSettings(UGameViewportClient& Client)
	{
		return {Client.GetMouseCaptureMode(), Client.GetMouseLockMode(), Client.HideCursorDuringCapture(), Client.IgnoreInput()};
	}

	// Counterpart of ReadMouseSettings. It sets the same four values straight on the client,
	// without going through an input mode.
	void WriteMouseSettings(UGameViewportClient& Client, const FMouseSettings& Settings)
	{
		Client.SetMouseCaptureMode(Settings.Capture);
		Client.SetMouseLockMode(Settings.Lock);
		Client.SetHideCursorDuringCapture(Settings.bHideCursor);
		Client.SetIgnoreInput(Settings.bIgnoreInput);
	}
}

class FPlayerControllerTest : public FEngineGameTest
{
};

// Each case puts the client into a known state, applies one input mode through the controller and
// compares all four settings at once. The same controller serves the whole table, so its record of
// the current mode also has to be replaced from case to case.
TEST_F(FPlayerControllerTest, InputModesSetTheViewportClientsMouseSettingsAsTheEngineDoes)
{
	StartGame(1);
	APlayerController* Controller = GetPlayerController();
	UGameViewportClient* Client = GetViewportClient();
	ASSERT_NE(Controller, nullptr);
	ASSERT_NE(Client, nullptr);
	// The lambdas in the table capture this widget by reference, so it is declared before them and
	// lives until the loop has ended.
	const TSharedRef<SWidget> Focus = SNew(STestLeaf);

	struct FCase
	{
		const char* Name;
		TFunction<void(APlayerController&)> Apply;
		FMouseSettings Before;
		FMouseSettings After;
		const TCHAR* DebugName;
		bool bFocus;
	};
	// Differs in all four settings from what the game modes below set. With "game and UI,
	// defaults", for example, lock goes from LockAlways to DoNotLock, hide from false to true and
	// ignore from true to false, so a setting the mode forgot to write would be seen.
	const FMouseSettings Odd = {EMouseCaptureMode::CaptureDuringRightMouseDown, EMouseLockMode::LockAlways, false, true};
	// The menu case ends with the cursor not hidden, so it has to start from hidden; starting from
	// Odd, an ignored SetHideCursorDuringCapture(false) could pass unnoticed.
	const FMouseSettings OddHidden = {EMouseCaptureMode::CaptureDuringRightMouseDown, EMouseLockMode::LockAlways, true, true};
	const FCase Cases[] = {
		{"game and UI, defaults", [](APlayerController& PC) { PC.SetInputMode(FInputModeGameAndUI()); }, Odd,
			{EMouseCaptureMode::CaptureDuringMouseDown, EMouseLockMode::DoNotLock, true, false}, TEXT("GameAndUI"), false},
		{"game and UI as a menu takes it", [&Focus](APlayerController& PC) { PC.SetInputMode(FInputModeGameAndUI().SetWidgetToFocus(Focus).SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock).SetHideCursorDuringCapture(false)); },
			OddHidden, {EMouseCaptureMode::CaptureDuringMouseDown, EMouseLockMode::DoNotLock, false, false}, TEXT("GameAndUI"), true},
		{"game and UI locked in fullscreen", [](APlayerController& PC) { PC.SetInputMode(FInputModeGameAndUI().SetLockMouseToViewportBehavior(EMouseLockMode::LockInFullscreen)); },
			Odd, {EMouseCaptureMode::CaptureDuringMouseDown, EMouseLockMode::LockInFullscreen, true, false}, TEXT("GameAndUI"), false},
		{"game only, capture click consumed", [](APlayerController& PC) { PC.SetInputMode(FInputModeGameOnly()); }, Odd,
			{EMouseCaptureMode::CapturePermanently, EMouseLockMode::LockOnCapture, true, false}, TEXT("GameOnly"), false},
		{"game only, capture click reaches the game", [](APlayerController& PC) { PC.SetInputMode(FInputModeGameOnly().SetConsumeCaptureMouseDown(false)); }, Odd,
			{EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown, EMouseLockMode::LockOnCapture, true, false}, TEXT("GameOnly"), false},
		// The UI-only mode leaves the hide-cursor flag as it was.
		{"UI only, cursor shown before", [&Focus](APlayerController& PC) { PC.SetInputMode(FInputModeUIOnly().SetWidgetToFocus(Focus)); },
			{EMouseCaptureMode::CapturePermanently, EMouseLockMode::LockAlways, false, false}, {EMouseCaptureMode::NoCapture, EMouseLockMode::DoNotLock, false, true}, TEXT("UIOnly"), true},
		{"UI only, cursor hidden before", [](APlayerController& PC) { PC.SetInputMode(FInputModeUIOnly().SetLockMouseToViewportBehavior(EMouseLockMode::LockAlways)); },
			{EMouseCaptureMode::CapturePermanently, EMouseLockMode::DoNotLock, true, false}, {EMouseCaptureMode::NoCapture, EMouseLockMode::LockAlways, true, true}, TEXT("UIOnly"), false},
	};
	int32 Changes = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Written anew for each case, so that the result depends on the mode under test and not on
		// what the previous case left behind.
		WriteMouseSettings(*Client, Case.Before);
		Case.Apply(*Controller);
		EXPECT_EQ(ReadMouseSettings(*Client), Case.After);
		EXPECT_FSTREQ(StandIn::GetInputModeName(Controller), Case.DebugName);
		// Compared in both directions. The case after the menu one names no widget, so a focus
		// widget left over from the earlier mode would fail it.
		EXPECT_EQ(StandIn::GetInputModeWidgetToFocus(Controller) == Focus, Case.bFocus);
		// The counter runs on across the cases, because the controller is never replaced.
		// GoogleTest evaluates the argument once, so the increment here is exact.
		EXPECT_EQ(StandIn::GetInputModeChangeCount(Controller), ++Changes);
		// Input modes leave the cursor flag to the game.
		EXPECT_FALSE(Controller->bShowMouseCursor);
	}
}

TEST_F(FPlayerControllerTest, AnInputModeReachesOnlyTheLocalPlayersViewportClient)
{
	StartGame(2);
	UGameViewportClient* Client = GetViewportClient();
	APlayerController* Second = GetPlayerController(1);
	ASSERT_NE(Second, nullptr);
	// Split-screen players share one viewport client, so the second player's mode changes it too.
	EXPECT_EQ(GetLocalPlayer(1)->ViewportClient, Client);
	// The UI-only mode turns IgnoreInput on. That is also the starting point for the next check,
	// where a game-only mode would turn it off if it reached this client.
	Second->SetInputMode(FInputModeUIOnly());
	EXPECT_TRUE(Client->IgnoreInput());

	// A controller without a local player has no viewport client to change.
	APlayerController* Unowned = GetGameWorld()->SpawnActor<APlayerController>();
	ASSERT_NE(Unowned, nullptr);
	// Without a local player the whole call has no effect: the client still ignores input, the
	// change count stays 0 and no mode name is recorded.
	Unowned->SetInputMode(FInputModeGameOnly());
	EXPECT_TRUE(Client->IgnoreInput());
	EXPECT_EQ(StandIn::GetInputModeChangeCount(Unowned), 0);
	EXPECT_FSTREQ(StandIn::GetInputModeName(Unowned), TEXT(""));

	// Nor does a game without a viewport.
	StopGame();
	// The first game is stopped before one without a viewport starts. Client and Second belong to
	// the stopped game and are not used from here on.
	StandIn::FGameStartOptions Headless;
	Headless.bCreateViewport = false;
	StartGame(Headless);
	EXPECT_EQ(GetViewportClient(), nullptr);
	EXPECT_EQ(GetLocalPlayer()->ViewportClient, nullptr);
	// The local player exists here but its ViewportClient is null. The call has to cope with that,
	// and the mode is not counted as applied.
	GetPlayerController()->SetInputMode(FInputModeUIOnly());
	EXPECT_EQ(StandIn::GetInputModeChangeCount(GetPlayerController()), 0);
}

TEST_F(FPlayerControllerTest, FlushingReleasesEveryHeldKey)
{
	StartGame(1);
	APlayerController* Controller = GetPlayerController();
	// One keyboard key and one gamepad button are held, so the flush is seen to reach both kinds.
	// Escape is never pressed and shows that a key counts as down only after a press.
	StandIn::PressKey(Controller, EKeys::SpaceBar);
	StandIn::PressKey(Controller, EKeys::Gamepad_FaceButton_Bottom);
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::SpaceBar));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::Escape));

	Controller->FlushPressedKeys();
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::SpaceBar));
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::Gamepad_FaceButton_Bottom));
	// Counts the flushes and not the released keys: two keys were held, but the count is 1.
	EXPECT_EQ(StandIn::GetFlushPressedKeysCount(Controller), 1);
	EXPECT_EQ(Controller->PlayerInput->GetOuterAPlayerController(), Controller);
}

// Follows the input stack through pushes, a repeated push and pops. The array runs from bottom to
// top, so its last element is the one on top.
TEST_F(FPlayerControllerTest, InputComponentsStackByPriorityWithTheNewestOfEqualsOnTop)
{
	StartGame(1);
	APlayerController* Controller = GetPlayerController();
	// The components belong to no actor and exist only to be ordered. Priority is set before the
	// component is returned, so each push already sees its final value.
	auto MakeComponent = [](int32 Priority) {
		UInputComponent* Component = NewObject<UInputComponent>(GetTransientPackage());
		Component->Priority = Priority;
		return Component;
	};
	UInputComponent* Low = MakeComponent(0);
	UInputComponent* High = MakeComponent(5);
	// The lowest int32 value puts this component beneath the others although it is pushed third. A
	// comparison that subtracted priorities would overflow on it.
	UInputComponent* Pause = MakeComponent(TNumericLimits<int32>::Lowest());
	UInputComponent* LowToo = MakeComponent(0);

	auto Stack = [Controller] { return StandIn::GetInputStack(Controller); };
	// Traced: Low gives {Low}, High goes above it, Pause goes to the bottom, and LowToo lands
	// above Low, its equal, but below High.
	Controller->PushInputComponent(Low);
	Controller->PushInputComponent(High);
	Controller->PushInputComponent(Pause);
	Controller->PushInputComponent(LowToo);
	EXPECT_EQ(Stack(), TArray<UInputComponent*>({Pause, Low, LowToo, High}));

	// Pushing again moves a component to the top of its equals instead of adding it twice.
	Controller->PushInputComponent(Low);
	EXPECT_EQ(Stack(), TArray<UInputComponent*>({Pause, LowToo, Low, High}));

	// The result tells whether the component was on the stack, so a second pop of the same one and
	// a pop of null both return false. The rest keep their order.
	EXPECT_TRUE(Controller->PopInputComponent(Pause));
	EXPECT_FALSE(Controller->PopInputComponent(Pause));
	EXPECT_FALSE(Controller->PopInputComponent(nullptr));
	EXPECT_EQ(Stack(), TArray<UInputComponent*>({LowToo, Low, High}));
}

// Properties can be read and written only for keys that have an entry in AxisConfig. The test goes
// through a failed read, a lost write, then added entries and a write that sticks.
TEST_F(FPlayerControllerTest, AxisPropertiesBelongToTheKeysEntriesInTheAxisConfiguration)
{
	StartGame(1);
	UPlayerInput* Input = GetPlayerController()->PlayerInput;
	ASSERT_NE(Input, nullptr);

	FInputAxisProperties Read;
	// The read fails because MouseX has no entry, and Read still holds the defaults: dead zone
	// 0.2, sensitivity and exponent 1, not inverted.
	EXPECT_FALSE(Input->GetAxisProperties(EKeys::MouseX, Read));
	EXPECT_EQ(Read.DeadZone, 0.2f);
	EXPECT_EQ(Read.Sensitivity, 1.0f);
	EXPECT_EQ(Read.Exponent, 1.0f);
	EXPECT_FALSE(Read.bInvert);

	// Without an entry a write is lost, as in the engine; appending an entry first keeps it.
	FInputAxisProperties Faster;
	// Both values differ from the defaults of 0.2 and 1.0, so a successful read later cannot be
	// mistaken for an untouched structure.
	Faster.DeadZone = 0.0f;
	Faster.Sensitivity = 2.5f;
	Input->SetAxisProperties(EKeys::MouseX, Faster);
	EXPECT_FALSE(Input->GetAxisProperties(EKeys::MouseX, Read));

	// Two entries are added but only MouseX is written. MouseY still reading 1.0 shows that a
	// write changes the entry of its own key alone.
	Input->AxisConfig.Add({EKeys::MouseX.GetFName(), FInputAxisProperties()});
	Input->AxisConfig.Add({EKeys::MouseY.GetFName(), FInputAxisProperties()});
	Input->SetAxisProperties(EKeys::MouseX, Faster);
	ASSERT_TRUE(Input->GetAxisProperties(EKeys::MouseX, Read));
	EXPECT_EQ(Read.Sensitivity, 2.5f);
	EXPECT_EQ(Read.DeadZone, 0.0f);
	ASSERT_TRUE(Input->GetAxisProperties(EKeys::MouseY, Read));
	EXPECT_EQ(Read.Sensitivity, 1.0f);
	// Mouse2D has no entry of its own, and the entries for MouseX and MouseY do not stand in for
	// it.
	EXPECT_FALSE(Input->GetAxisProperties(EKeys::Mouse2D, Read));
}

TEST_F(FPlayerControllerTest, ConsoleCommandsAreRecordedAndQuittingAsksTheEngineToExit)
{
	StartGame(1);
	APlayerController* Controller = GetPlayerController();
	struct FCase
	{
		const TCHAR* Command;
		bool bExits;
	};
	// The command must match as a whole word, ignoring case and surrounding spaces: " Quit "
	// exits, while "quitnow" does not, although it begins with "quit".
	const FCase Cases[] = {
		{TEXT("stat fps"), false},
		{TEXT("quitnow"), false},
		{TEXT(" Quit "), true},
		{TEXT("exit"), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Command));
		// The exit flag and the recorded calls outlast an iteration. Without both resets, "exit"
		// would pass on the flag that " Quit " left set, and the record would hold earlier
		// commands.
		StandIn::SetEngineExitRequested(false);
		StandIn::ClearRecordedCalls();
		Controller->ConsoleCommand(Case.Command);
		// The command is recorded exactly as given, so the spaces around " Quit " remain even
		// though they are ignored when deciding whether to exit.
		EXPECT_EQ(StandIn::GetRecordedCalls(), TArray<FString>({FString(TEXT("ConsoleCommand ")) + Case.Command}));
		EXPECT_EQ(IsEngineExitRequested(), Case.bExits);
	}

	// QuitGame runs "quit" on the world's first player when given none; without a player nothing quits.
	StandIn::SetEngineExitRequested(false);
	StandIn::ClearRecordedCalls();
	UKismetSystemLibrary::QuitGame(GetGameWorld(), nullptr, EQuitPreference::Quit, false);
	// The order of the record shows the path: QuitGame is entered first and then sends "quit" as a
	// console command to the player it found, and that command raises the exit flag.
	EXPECT_EQ(StandIn::GetRecordedCalls(), TArray<FString>({TEXT("QuitGame Quit ignorerestrictions=false"), TEXT("ConsoleCommand quit")}));
	EXPECT_TRUE(IsEngineExitRequested());

	StandIn::SetEngineExitRequested(false);
	StandIn::ClearRecordedCalls();
	// A component in the transient package leads to no world and therefore to no player. The call
	// itself is recorded, but no console command follows.
	UKismetSystemLibrary::QuitGame(NewObject<UInputComponent>(GetTransientPackage()), nullptr, EQuitPreference::Background, true);
	EXPECT_EQ(StandIn::GetRecordedCalls(), TArray<FString>({TEXT("QuitGame Background ignorerestrictions=true")}));
	EXPECT_FALSE(IsEngineExitRequested());
}

TEST_F(FPlayerControllerTest, ActorsLeadToTheirControllerThroughOwnersAndPawns)
{
	StartGame(1);
	UWorld* World = GetGameWorld();
	APlayerController* Controller = GetPlayerController();
	// Later counts are given relative to this one, so they track only the actors this test adds
	// and destroys.
	const int32 ActorsAtStart = World->PersistentLevel->Actors.Num();
	// The controller and its camera manager.
	EXPECT_EQ(ActorsAtStart, 2);

	APawn* Pawn = World->SpawnActor<APawn>();
	FActorSpawnParameters Owned;
	// The weapon is owned by the pawn before the pawn has a controller. The chain from weapon to
	// pawn to controller is followed when asked, so it finds the controller that possesses the
	// pawn later.
	Owned.Owner = Pawn;
	AActor* Weapon = World->SpawnActor<AActor>(AActor::StaticClass(), Owned);
	ASSERT_NE(Weapon, nullptr);
	// The game is already running, so an actor has begun play by the time SpawnActor returns it.
	EXPECT_TRUE(Weapon->HasActorBegunPlay());
	EXPECT_EQ(World->PersistentLevel->Actors.Num(), ActorsAtStart + 2);

	Controller->Possess(Pawn);
	EXPECT_EQ(Weapon->GetOwner<APawn>()->GetController<APlayerController>(), Controller);
	EXPECT_EQ(Controller->GetPawn(), Pawn);
	EXPECT_EQ(Controller->GetLocalPlayer(), GetLocalPlayer());

	// Another controller taking the pawn leaves the first without one.
	APlayerController* Other = World->SpawnActor<APlayerController>();
	// Possession changes both sides: the pawn now points to Other, and the first controller must
	// lose its pawn, or two controllers would claim the same one.
	Other->Possess(Pawn);
	EXPECT_EQ(Pawn->GetController(), Other);
	EXPECT_EQ(Controller->GetPawn(), nullptr);

	// The weak pointer turns invalid as soon as the actor is destroyed, while the raw pointer is
	// still read on the line after Destroy. The object must therefore outlive the call, marked as
	// pending kill.
	const TWeakObjectPtr<AActor> WeakWeapon = Weapon;
	EXPECT_TRUE(Weapon->Destroy());
	EXPECT_TRUE(Weapon->IsPendingKillPending());
	EXPECT_FALSE(WeakWeapon.IsValid());
	// The pawn, the other controller and its camera manager remain; the camera goes with its controller.
	EXPECT_EQ(World->PersistentLevel->Actors.Num(), ActorsAtStart + 3);
	// Taken before the controller is destroyed, so that the camera can still be checked
	// afterwards. Destroying Other removes two actors, which leaves only the pawn above the
	// starting count.
	const TWeakObjectPtr<APlayerCameraManager> OtherCamera = Other->PlayerCameraManager.Get();
	EXPECT_TRUE(Other->Destroy());
	EXPECT_FALSE(OtherCamera.IsValid());
	EXPECT_EQ(World->PersistentLevel->Actors.Num(), ActorsAtStart + 1);
	// AController is abstract, so nothing can be spawned from it: the result is null and one line
	// is logged.
	EXPECT_EQ(World->SpawnActor<AActor>(AController::StaticClass()), nullptr);
	EXPECT_EQ(CountLogLinesContaining(TEXT("is not a concrete actor class")), 1);
}
