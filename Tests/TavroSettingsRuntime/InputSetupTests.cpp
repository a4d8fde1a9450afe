// The key-binding set-up: the mapping contexts it takes in, management turned off, hooks installed
// once and removed by the unhook, contexts added at run time, attachments folded into one re-apply,
// and the runtime's start, reload and shutdown around it.
#include "AllocationCounter.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "GameFramework/PlayerController.h"
#include "Input/ZQInputRelay.h"
#include "Input/ZQKeyProfile.h"
#include "InputServiceTest.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "UserSettings/EnhancedInputUserSettings.h"

namespace
{
	TSoftObjectPtr<UInputMappingContext> SoftContext(const TCHAR* Path)
	{
		// Stores the path without loading it, so a test can also name a context that does not
		// exist, such as IMC_Gone.
		return TSoftObjectPtr<UInputMappingContext>(FSoftObjectPath(Path));
	}

	FDefaultContextSetting DefaultContext(const TCHAR* Path)
	{
		FDefaultContextSetting Setting;
		Setting.InputMappingContext = SoftContext(Path);
		return Setting;
	}

	// The framework's key profile in the player's user settings, made when it has none.
	UZQKeyProfile* MakeFrameworkProfile(UEnhancedInputUserSettings& Settings)
	{
		FPlayerMappableKeyProfileCreationArgs Args;
		Args.ProfileType = UZQKeyProfile::StaticClass();
		Args.ProfileStringIdentifier = UZQKeyProfile::ProfileId;
		// The player's current profile stays in use; the new one is only added beside it.
		Args.bSetAsCurrentProfile = false;
		return Cast<UZQKeyProfile>(Settings.CreateNewKeyProfile(Args));
	}
}

// Adds to the shared fixture a play context that the project settings name, and a count of the
// relays bound to a subsystem.
class FZQInputSetupTest : public FZQInputServiceTest
{
protected:
	// A context asset mapping IA_Jump to SpaceBar, and a runtime that takes it in from the project.
	UInputMappingContext* MakePlayContext()
	{
		UInputMappingContext* Play = MakeAssetContext(TEXT("/Game/Input/IMC_Play"));
		Play->MapKey(MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean), EKeys::SpaceBar);
		// Replaces the whole list. Set-up reads it, so this must run before SetupFromRecipes or
		// before a game whose runtime sets up at start.
		Project().InputContexts = {SoftContext(TEXT("/Game/Input/IMC_Play.IMC_Play"))};
		return Play;
	}

	static int32 CountRelayBindings(const UEnhancedInputLocalPlayerSubsystem* Subsystem, const FZQInputService& Input)
	{
		int32 Count = 0;
		for (const UZQInputRelay* Relay : Input.Bridge.Relays)
		{
			// Contains answers yes or no for each relay, so a result of 2 means that two relays
			// listen to the same subsystem.
			Count += Subsystem->OnMappingContextAdded.Contains(Relay, TEXT("HandleMappingContextAdded")) ? 1 : 0;
		}
		return Count;
	}
};

TEST_F(FZQInputSetupTest, ContextsComeFromTheProjectTheRecipesAndEnhancedInputEachOnce)
{
	for (const TCHAR* Path : {TEXT("/Game/Input/IMC_Default"), TEXT("/Game/Input/IMC_DebugCamera"), TEXT("/Game/Input/IMC_Vehicle"), TEXT("/Game/Input/IMC_CheatMenu"),
			 TEXT("/Game/Input/IMC_Common"), TEXT("/Game/Input/IMC_Late")})
	{
		MakeAssetContext(Path);
	}
	// An object does exist at this path but has the wrong class, so the recipe line that names it
	// must count as a failed load.
	NewObject<UInputAction>(CreatePackage(TEXT("/Game/Input/IA_NotAContext")), TEXT("IA_NotAContext"), RF_Public);
	Project().InputContexts = {SoftContext(TEXT("/Game/Input/IMC_Default.IMC_Default")), SoftContext(TEXT("/Game/Input/IMC_DebugCamera.IMC_DebugCamera")),
		SoftContext(TEXT("/Game/Input/IMC_Gone.IMC_Gone"))};
	Developer().DefaultMappingContexts = {DefaultContext(TEXT("/Game/Input/IMC_Common.IMC_Common")), DefaultContext(TEXT("/Game/Input/IMC_Late.IMC_Late"))};
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime(R"(input {
  context "/Game/Input/IMC_Default.IMC_Default"
  context "/Game/Input/IMC_Missing"
  group vehicle {
    context "/Game/Input/IMC_Missing"
    context "/Game/Input/IMC_Vehicle"
    context "/Game/Input/IA_NotAContext"
  }
  shared {
    context "/Game/Input/IMC_CheatMenu"
    context "/Game/Input/IMC_Common"
  }
}
)");
	// Drops what creating and compiling logged, so the counts below cover the set-up alone.
	ClearLog();
	FZQInputService& Input = Runtime->GetInputService();
	Input.SetupFromRecipes();
	EXPECT_TRUE(Input.Bridge.bManaged);
	// The project gives Default; the recipe adds Vehicle and Common; Enhanced Input adds Late. The
	// second mentions of Default and Common are dropped, also where one path carries the object
	// name and the other does not. DebugCamera and CheatMenu are left out although both assets
	// exist.
	EXPECT_EQ(Input.Bridge.ContextPaths,
		TArray<FString>({TEXT("/Game/Input/IMC_Default"), TEXT("/Game/Input/IMC_Vehicle"), TEXT("/Game/Input/IMC_Common"), TEXT("/Game/Input/IMC_Late")}));
	EXPECT_EQ(Input.Bridge.ContextRefs.Num(), 4);
	// Each place a recipe names a context that does not load says so; the project's references do not.
	struct FCase
	{
		const TCHAR* Message;
		int32 Count;
	};
	// IMC_Missing is named twice in the recipe, once at the top and once in the group, and is
	// reported twice. IMC_Gone comes from the project settings and stays silent.
	const FCase Cases[] = {
		{TEXT("Input context '/Game/Input/IMC_Missing' (recipe) could not be loaded."), 2},
		{TEXT("Input context '/Game/Input/IA_NotAContext' (recipe) could not be loaded."), 1},
		{TEXT("Input context '/Game/Input/IMC_Gone' (recipe) could not be loaded."), 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(CountLogLines(Case.Message), Case.Count) << U8(Case.Message) << "\n" << U8(DescribeLog());
	}
}

TEST_F(FZQInputSetupTest, ManagementTurnedOffEmptiesThePlayersKeyProfilesUnhooksAndSaysSoOnce)
{
	// Set before the game starts, because the players' subsystems need it to have the user
	// settings that the loop below dereferences.
	Developer().bEnableUserSettings = true;
	StartGame(2);
	MakePlayContext();
	TArray<UZQKeyProfile*> Profiles;
	for (int32 Player = 0; Player < 2; ++Player)
	{
		UZQKeyProfile* Profile = MakeFrameworkProfile(*GetSubsystem(Player)->GetUserSettings());
		ASSERT_NE(Profile, nullptr);
		TMap<FString, TArray<FKey>> Rows;
		// The row id is the context's package, the action and the default key. The saved key J
		// differs from the default SpaceBar, so the profile holds something to empty.
		Rows.Add(TEXT("/Game/Input/IMC_Play/IA_Jump/SpaceBar"), {EKeys::J});
		Profile->SetRows(Rows);
		EXPECT_EQ(Profile->GetLegacyRowIds().Num(), 1);
		Profiles.Add(Profile);
	}
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	FZQInputService& Input = Runtime->GetInputService();
	Input.SetupFromRecipes();
	TickFrames(1);
	ASSERT_TRUE(Input.Bridge.bManaged);
	ASSERT_FALSE(Input.Bridge.RowDefs.IsEmpty());
	UTestInputListener* Listener = Listen(1);
	// Comes after the managed set-up, so the message count starts from zero at the moment
	// management goes off.
	ClearLog();

	Runtime->GetMutableOptions().ManageKeyBindings = false;
	Input.SetupFromRecipes();
	// The second call finds management already off. It must neither log the message again nor
	// cause a second rebuild.
	Input.SetupFromRecipes();
	for (const UZQKeyProfile* Profile : Profiles)
	{
		EXPECT_TRUE(Profile->GetContextRowKeys().IsEmpty());
		EXPECT_TRUE(Profile->GetLegacyRowIds().IsEmpty());
	}
	EXPECT_FALSE(Input.Bridge.bManaged);
	EXPECT_TRUE(Input.Bridge.Relays.IsEmpty());
	EXPECT_EQ(Runtime->OnBindingsChanged().GetNumBindings(), 0);
	EXPECT_EQ(CountLogLines(TEXT("Key bindings are the game's own (Manage Key Bindings is off): the plugin binds and saves no key.")), 1) << U8(DescribeLog());
	// The emptied profile is rebuilt into the player's mappings; no rows are left once rebuilt.
	TickFrames(1);
	EXPECT_EQ(Listener->Rebuilds, 1);
	// Rebuilding while unmanaged has to clear the row list, its index and the binding table
	// together, since the index refers to places in the list.
	Input.BuildBindableRows();
	EXPECT_TRUE(Input.Bridge.RowDefs.IsEmpty());
	EXPECT_TRUE(Input.Bridge.RowIndex.IsEmpty());
	EXPECT_TRUE(Input.GetBindingTable().Actions.empty());

	// A player without user settings or without the profile, and no player, are left alone.
	ZQInput::ClearPlayerKeyProfile(nullptr);
	Developer().bEnableUserSettings = false;
	// The lambda is called on the spot to build the options. Its explicit false keeps
	// MakeInputRuntime from turning management on.
	const TSharedRef<FZQRuntime> Unmanaged = MakeInputRuntime("", [] {
		FZQRuntimeOptions Options;
		Options.ManageKeyBindings = false;
		return Options;
	}());
	Unmanaged->GetInputService().SetupFromRecipes();
	Unmanaged->GetInputService().SetupFromRecipes();
	EXPECT_FALSE(Unmanaged->GetInputService().Bridge.bManaged);
	EXPECT_TRUE(Unmanaged->GetInputService().Bridge.ContextPaths.IsEmpty());
	// The log was not cleared in between: one line comes from the first runtime and one from this
	// one, which says so once although it was set up twice and was never managed.
	EXPECT_EQ(CountLogLines(TEXT("Key bindings are the game's own (Manage Key Bindings is off): the plugin binds and saves no key.")), 2) << U8(DescribeLog());
}

TEST_F(FZQInputSetupTest, ASecondSetUpAddsNoHookAndTheUnhookTakesEachAwayAndPutsKeysBack)
{
	StartGame(2);
	UInputMappingContext* Play = MakePlayContext();
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	FZQInputService& Input = Runtime->GetInputService();
	// This delegate is global and others may be bound to it, so the test compares against the
	// count before set-up instead of against zero.
	const int32 WorldBindingsBefore = FWorldDelegates::OnWorldInitializedActors.GetNumBindings();
	Input.SetupFromRecipes();
	Input.SetupFromRecipes();
	EXPECT_EQ(Input.Bridge.Relays.Num(), 2);
	for (int32 Player = 0; Player < 2; ++Player)
	{
		EXPECT_EQ(CountRelayBindings(GetSubsystem(Player), Input), 1) << Player;
	}
	EXPECT_EQ(Runtime->OnBindingsChanged().GetNumBindings(), 1);
	EXPECT_EQ(FWorldDelegates::OnWorldInitializedActors.GetNumBindings(), WorldBindingsBefore + 1);
	EXPECT_EQ(Input.Bridge.ContextPaths.Num(), 1);
	// No tick has run yet, so both players are still waiting, and setting up twice has queued each
	// of them once.
	EXPECT_EQ(Input.Bridge.PendingPlayers.Num(), 2);
	EXPECT_TRUE(Input.Bridge.PendingTicker.IsValid());

	// A key the plugin wrote into the context in memory, and one of a context that is gone.
	Input.Bridge.ContextKeyEdits.Add(FZQContextKeyEdit{Play, 0, EKeys::SpaceBar});
	Input.Bridge.ContextKeyEdits.Add(FZQContextKeyEdit{nullptr, 0, EKeys::K});
	// Makes the context look as if the plugin had replaced SpaceBar with J. Unhook must write the
	// recorded SpaceBar back to mapping 0 and pass over the entry whose context is null.
	Play->GetMapping(0).Key = EKeys::J;
	int32 ValuesChanged = 0;
	Runtime->OnValuesChanged().AddLambda([&ValuesChanged] { ++ValuesChanged; });
	// The second round calls Unhook on a service that is already unhooked and expects the same
	// state, so it can be repeated.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		SCOPED_TRACE(Round);
		Input.Unhook();
		EXPECT_EQ(Play->GetMappings()[0].Key, EKeys::SpaceBar);
		EXPECT_TRUE(Input.Bridge.ContextKeyEdits.IsEmpty());
		EXPECT_TRUE(Input.Bridge.Relays.IsEmpty());
		EXPECT_TRUE(Input.Bridge.ContextRefs.IsEmpty());
		EXPECT_TRUE(Input.Bridge.PendingPlayers.IsEmpty());
		EXPECT_FALSE(Input.Bridge.PendingTicker.IsValid());
		EXPECT_FALSE(Input.Bridge.bManaged);
		EXPECT_EQ(CountRelayBindings(GetSubsystem(0), Input), 0);
		EXPECT_EQ(Runtime->OnBindingsChanged().GetNumBindings(), 0);
		EXPECT_EQ(FWorldDelegates::OnWorldInitializedActors.GetNumBindings(), WorldBindingsBefore);
	}
	// The rows stay for the next set-up; nothing of the old one runs.
	EXPECT_FALSE(Input.Bridge.RowDefs.IsEmpty());
	// Fires by hand the events the service used to listen to. The two frames that follow would run
	// a re-apply still waiting, and ValuesChanged must stay at 0.
	Runtime->OnBindingsChanged().Broadcast(GetLocalPlayer(0), TOptional<uint8>());
	GetSubsystem(0)->AddMappingContext(MakeAssetContext(TEXT("/Game/Input/IMC_After")), 1);
	TickFrames(2);
	EXPECT_EQ(ValuesChanged, 0);
}

TEST_F(FZQInputSetupTest, AContextAddedAtRunTimeIsTakenInOnceAndAppliedToEveryPlayer)
{
	Developer().bEnableUserSettings = true;
	StartGame(2);
	MakePlayContext();
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	FZQInputService& Input = Runtime->GetInputService();
	Input.SetupFromRecipes();
	// Lets the re-apply queued by set-up finish before the counter is attached; otherwise it would
	// be counted as a change made by the first case.
	TickFrames(2);
	int32 ValuesChanged = 0;
	Runtime->OnValuesChanged().AddLambda([&ValuesChanged] { ++ValuesChanged; });

	UInputMappingContext* Late = MakeAssetContext(TEXT("/Game/Input/IMC_Late"));
	Late->MapKey(MakeAction(TEXT("IA_Glide"), EInputActionValueType::Boolean), EKeys::G);
	UInputMappingContext* Known = MakeAssetContext(TEXT("/Game/Input/IMC_Known"));
	Known->MapKey(MakeAction(TEXT("IA_Wave"), EInputActionValueType::Boolean), EKeys::H);
	// Made with MakeContext instead of MakeAssetContext. The service must not take it in, because
	// its rows would need a context path that can be found again.
	UInputMappingContext* Made = MakeContext(TEXT("IMC_MadeAtRunTime"));
	Made->MapKey(MakeAction(TEXT("IA_Made"), EInputActionValueType::Boolean), EKeys::N);
	UInputMappingContext* Debug = MakeAssetContext(TEXT("/Game/Input/IMC_DebugTools"));
	Debug->MapKey(MakeAction(TEXT("IA_Tool"), EInputActionValueType::Boolean), EKeys::T);
	// Taken in already, but only the first player's user settings know it.
	Input.Bridge.RememberContext(Known);
	// Leaves the second player's user settings without the context, so being remembered by the
	// service is not enough and the first case still has work to do.
	GetSubsystem(0)->GetUserSettings()->RegisterInputMappingContext(Known);

	struct FCase
	{
		const char* Name;
		UInputMappingContext* Context;
		int32 Player;
		int32 ValuesChanged;
		const TCHAR* Row;
	};
	// The counts add up over the cases. Known raises the count to 1 because player 1 lacks it, and
	// Late raises it to 2. Adding Late for the other player changes nothing, because the first
	// time registered it for both. The last two contexts are ignored, so the count stays at 2.
	const FCase Cases[] = {
		{"known, but not to every player's user settings", Known, 1, 1, TEXT("/Game/Input/IMC_Known/IA_Wave/H")},
		{"a new asset", Late, 0, 2, TEXT("/Game/Input/IMC_Late/IA_Glide/G")},
		{"the same asset for the other player", Late, 1, 2, TEXT("/Game/Input/IMC_Late/IA_Glide/G")},
		{"made by the game at run time", Made, 0, 2, nullptr},
		{"a Debug context", Debug, 0, 2, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		GetSubsystem(Case.Player)->AddMappingContext(Case.Context, 1);
		// Checked without a tick in between: the context is taken in during AddMappingContext
		// itself.
		EXPECT_EQ(ValuesChanged, Case.ValuesChanged);
		if (Case.Row)
		{
			EXPECT_NE(FindRow(*Runtime, Case.Row), nullptr) << JoinLines(DescribeRows(*Runtime));
			// Both players are checked although the context was added for one of them.
			for (int32 Player = 0; Player < 2; ++Player)
			{
				EXPECT_TRUE(GetSubsystem(Player)->GetUserSettings()->IsMappingContextRegistered(Case.Context)) << Player;
			}
		}
	}
	EXPECT_EQ(Input.Bridge.ContextPaths,
		TArray<FString>({TEXT("/Game/Input/IMC_Play"), TEXT("/Game/Input/IMC_Known"), TEXT("/Game/Input/IMC_Late")}));
	// One row each for IA_Jump, IA_Wave and IA_Glide; the run-time and Debug contexts leave none.
	EXPECT_EQ(DescribeRows(*Runtime).Num(), 3) << JoinLines(DescribeRows(*Runtime));
}

TEST_F(FZQInputSetupTest, AttachmentsOfOneFrameAreAppliedOnceOnTheNextTick)
{
	StartGame(2);
	UInputMappingContext* Play = MakePlayContext();
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	FZQInputService& Input = Runtime->GetInputService();
	Input.SetupFromRecipes();
	// Works off the players queued by set-up, so the counts below start from an empty queue.
	TickFrames(1);
	int32 ValuesChanged = 0;
	Runtime->OnValuesChanged().AddLambda([&ValuesChanged] { ++ValuesChanged; });

	// Two controller changes of one player in a frame: one pending player, one rebuild.
	Input.AttachPlayer(GetLocalPlayer(1));
	Input.AttachPlayer(GetLocalPlayer(1));
	EXPECT_EQ(Input.Bridge.PendingPlayers.Num(), 1);
	EXPECT_TRUE(Input.Bridge.PendingTicker.IsValid());
	EXPECT_EQ(Input.Bridge.Relays.Num(), 2);
	// Mapped after the attachments but before the tick. The row is missing until the tick and
	// there afterwards, which shows that rows are rebuilt by the tick and not by AttachPlayer.
	Play->MapKey(MakeAction(TEXT("IA_Duck"), EInputActionValueType::Boolean), EKeys::C);
	EXPECT_EQ(FindRow(*Runtime, TEXT("/Game/Input/IMC_Play/IA_Duck/C")), nullptr);
	EXPECT_EQ(ValuesChanged, 0);
	Tick();
	EXPECT_EQ(ValuesChanged, 1);
	EXPECT_NE(FindRow(*Runtime, TEXT("/Game/Input/IMC_Play/IA_Duck/C")), nullptr);
	EXPECT_TRUE(Input.Bridge.PendingPlayers.IsEmpty());
	EXPECT_FALSE(Input.Bridge.PendingTicker.IsValid());
	// The ticker runs once for a batch and does not repeat, so a further tick changes nothing.
	Tick();
	EXPECT_EQ(ValuesChanged, 1);

	// Initialised actors of a world re-attach only the players whose controller is not the one
	// recorded at their last attachment.
	FWorldDelegates::OnWorldInitializedActors.Broadcast(FActorsInitializedParams{GetGameWorld(), false});
	EXPECT_TRUE(Input.Bridge.PendingPlayers.IsEmpty());
	// Overwrites the recorded controller with null, so player 1 looks as if the controller had
	// changed. Player 0 still matches and is not queued.
	Input.Bridge.PlayerControllers.Add(GetLocalPlayer(1), nullptr);
	FWorldDelegates::OnWorldInitializedActors.Broadcast(FActorsInitializedParams{GetGameWorld(), false});
	ASSERT_EQ(Input.Bridge.PendingPlayers.Num(), 1);
	EXPECT_EQ(Input.Bridge.PendingPlayers[0].Get(), GetLocalPlayer(1));
	// The record is brought up to date when the player is attached, before the tick, so another
	// broadcast in the same frame would not queue the player again.
	EXPECT_EQ(Input.Bridge.PlayerControllers.FindRef(GetLocalPlayer(1)).Get(), GetPlayerController(1));
	Tick();
	EXPECT_EQ(ValuesChanged, 2);

	// A relay whose player left is unbound and dropped by the next attachment of any player.
	ULocalPlayer* Leaving = GetLocalPlayer(1);
	ASSERT_TRUE(GetGameInstance()->RemoveLocalPlayer(Leaving));
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	// Removing the player and collecting garbage does not shrink the list by itself; the stale
	// relay stays until the next attachment clears it out.
	ASSERT_EQ(Input.Bridge.Relays.Num(), 2);
	Input.AttachPlayer(GetLocalPlayer(0));
	ASSERT_EQ(Input.Bridge.Relays.Num(), 1);
	EXPECT_EQ(Input.Bridge.Relays[0]->Subsystem.Get(), GetSubsystem(0));
	// Works off player 0's attachment, so the queue is empty before the calls that must add
	// nothing.
	Tick();

	// Null players and an unmanaged service attach nothing.
	Input.AttachPlayer(nullptr);
	Input.Unhook();
	Input.AttachPlayer(GetLocalPlayer(0));
	EXPECT_TRUE(Input.Bridge.PendingPlayers.IsEmpty());
	EXPECT_TRUE(Input.Bridge.Relays.IsEmpty());
}

TEST_F(FZQInputSetupTest, TheRuntimeSetsUpAtStartRebuildsOnReloadAndUnhooksAtShutdown)
{
	// SetUp turned this off for the engine's own runtime. It has to be on before StartGame,
	// because that runtime sets itself up at start.
	Project().bManageKeyBindings = true;
	UInputMappingContext* Play = MakePlayContext();
	Play->MapKey(MakeAction(TEXT("IA_Fly"), EInputActionValueType::Boolean), EKeys::F);
	StartGame(1);
	FZQRuntime* Runtime = UTavroSettingsSubsystem::Get()->GetRuntime().Get();
	ASSERT_NE(Runtime, nullptr);
	ASSERT_TRUE(Runtime->IsStarted());
	FZQInputService& Input = Runtime->GetInputService();
	EXPECT_TRUE(Input.Bridge.bManaged);
	EXPECT_NE(FindRow(*Runtime, TEXT("/Game/Input/IMC_Play/IA_Fly/F")), nullptr) << JoinLines(DescribeRows(*Runtime));

	// The reload's new hide rule takes effect at once.
	WriteProjectFile(TEXT("Config/TavroSettings/input.zqset"), TEXT("input {\n  hide action \"IA_Fly\"\n}\n"));
	// No set-up call and no tick follow: the reload itself must rebuild the rows. IA_Fly
	// disappears and IA_Jump stays, so the rule hides one action and not the whole context.
	Runtime->ReloadRecipes();
	EXPECT_TRUE(Input.Bridge.bManaged);
	EXPECT_EQ(FindRow(*Runtime, TEXT("/Game/Input/IMC_Play/IA_Fly/F")), nullptr) << JoinLines(DescribeRows(*Runtime));
	EXPECT_NE(FindRow(*Runtime, TEXT("/Game/Input/IMC_Play/IA_Jump/SpaceBar")), nullptr) << JoinLines(DescribeRows(*Runtime));

	// Shutdown stops the runtime but does not destroy it, so Input can still be read below.
	Runtime->Shutdown();
	EXPECT_FALSE(Input.Bridge.bManaged);
	EXPECT_TRUE(Input.Bridge.Relays.IsEmpty());
	EXPECT_EQ(Runtime->OnBindingsChanged().GetNumBindings(), 0);
}

TEST_F(FZQInputSetupTest, AnIdleFrameWithFourPlayersSetUpAllocatesNothingInTheService)
{
	MakePlayContext();
	StartGame(4);
	FZQRuntime* Runtime = UTavroSettingsSubsystem::Get()->GetRuntime().Get();
	ASSERT_NE(Runtime, nullptr);
	ASSERT_TRUE(Runtime->IsStarted());
	auto CountFrames = [this] {
		// Buffers take their size in the first frames.
		TickFrames(10);
		// Counting begins here, after the warm-up frames, and covers the next 30 frames.
		const FAllocationCounter Counter;
		TickFrames(30);
		return Counter.GetCount();
	};
	// The baseline is the same game with management off. Frames may allocate for reasons outside
	// the service, so the test compares the two counts instead of asking for zero.
	const int64_t Unmanaged = CountFrames();
	Runtime->GetMutableOptions().ManageKeyBindings = true;
	FZQInputService& Input = Runtime->GetInputService();
	Input.SetupFromRecipes();
	ASSERT_TRUE(Input.Bridge.bManaged);
	// One relay per player shows that the service is attached to all four before its idle frames
	// are measured.
	ASSERT_EQ(Input.Bridge.Relays.Num(), 4);
	const int64_t Managed = CountFrames();
	EXPECT_LE(Managed, Unmanaged);
	Input.Unhook();
}
