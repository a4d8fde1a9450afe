// Saved key bindings: reserved keys dropping a row, single-key rows moved into merged rows,
// overrides equal to the defaults dropped at commit, rows handed to the runtime for a player with
// values of its own, hostile documents, and a captured key saved and in force after a restart.
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "HAL/FileManager.h"
#include "InputServiceTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "TavroSettingsProjectSettings.h"
#include "Views/ZQPageViews.h"
#include "ZQText.h"

namespace
{
	// A row id is the context's path, the action's name and the names of the default keys. Two
	// keys of one direction share a row and are joined by '+'; the two ids below are the
	// single-key forms whose saved rows are moved into this one.
	const std::string MergedFire = "/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F";
	const std::string FireMouse = "/Game/Input/IMC_Play/IA_Fire/LeftMouseButton";
	const std::string FireKey = "/Game/Input/IMC_Play/IA_Fire/F";
	const std::string JumpKey = "/Game/Input/IMC_Play/IA_Jump/SpaceBar";

	std::string KeyboardSlots(int32 Slots)
	{
		// The slots number limits how many keys one row can hold; the first test compares 4 and 3
		// to see where extra keys end up.
		return "page keys \"Keys\" {\n  bindings keyboard \"Keyboard\" {\n    device kbm\n    slots " + std::to_string(Slots) + "\n  }\n}\n";
	}
}

// Supplies one mapping context with a merged row and a single-key row. The tests build their rows
// from it and then drive the input service directly: restore saved rows, or begin a capture and
// offer a key, and read back the overrides, the row keys or the keys Enhanced Input has mapped.
class FZQSavedBindingTest : public FZQInputServiceTest
{
protected:
	// IMC_Play: IA_Fire on LeftMouseButton and F (one merged row), IA_Jump on SpaceBar.
	UInputMappingContext* MakePlay()
	{
		UInputMappingContext* Play = MakeAssetContext(TEXT("/Game/Input/IMC_Play"));
		Fire = MakeAction(TEXT("IA_Fire"), EInputActionValueType::Boolean);
		// The order of the two calls matters: the first mapping takes slot 0 and comes first in
		// the merged id, the second takes slot 1.
		Play->MapKey(Fire, EKeys::LeftMouseButton);
		Play->MapKey(Fire, EKeys::F);
		Play->MapKey(MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean), EKeys::SpaceBar);
		return Play;
	}

	// Set by MakePlay and null before it; the tests need the object itself to ask Enhanced Input
	// which keys are mapped to it.
	UInputAction* Fire = nullptr;
};

// Restores one set of saved rows per case and compares the overrides that result and the log line
// that counts the moves.
TEST_F(FZQSavedBindingTest, SavedRowsLoseReservedKeysAndMoveIntoTheRowsThatGroupTheirMappings)
{
	StartGame(1);
	UInputMappingContext* Play = MakePlay();
	// The two runtimes differ in their slot count alone, so the same saved row can be tried with
	// and without room for its last key.
	const TSharedRef<FZQRuntime> Four = MakeInputRuntime(KeyboardSlots(4));
	const TSharedRef<FZQRuntime> Three = MakeInputRuntime(KeyboardSlots(3));
	BuildRowsOf(*Four, {Play});
	BuildRowsOf(*Three, {Play});
	// The cases need the merged row; without it nothing could be moved, so the test stops here and
	// prints the rows it found.
	ASSERT_NE(FindRow(*Four, ZQText::ToFString(MergedFire)), nullptr) << JoinLines(DescribeRows(*Four));
	struct FCase
	{
		const char* Name;
		FZQRuntime* Runtime;
		zq::BindingOverrides Saved;
		const TCHAR* Rows;
		const TCHAR* Message;
	};
	const FCase Cases[] = {
		{"the first mapping's row", &*Four, MakeBindingRows({{FireMouse, {"MiddleMouseButton"}}}),
			TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F=MiddleMouseButton,F,,"),
			TEXT("Key bindings: 1 saved rows moved to the rows that group the keys of one direction.")},
		{"both mappings' rows fill one row", &*Four, MakeBindingRows({{FireMouse, {"MiddleMouseButton"}}, {FireKey, {"G"}}}),
			TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F=MiddleMouseButton,G,,"),
			TEXT("Key bindings: 2 saved rows moved to the rows that group the keys of one direction.")},
		{"a row saved under its own id wins", &*Four, MakeBindingRows({{MergedFire, {"K", "J"}}, {FireMouse, {"MiddleMouseButton"}}}),
			TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F=K,J"),
			TEXT("Key bindings: 1 saved rows moved to the rows that group the keys of one direction.")},
		{"extra names take the free extra slots", &*Four, MakeBindingRows({{FireMouse, {"MiddleMouseButton", "H", "I"}}}),
			TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F=MiddleMouseButton,F,H,I"),
			TEXT("Key bindings: 1 saved rows moved to the rows that group the keys of one direction.")},
		{"an extra name without a free slot is counted", &*Three, MakeBindingRows({{FireMouse, {"MiddleMouseButton", "H", "I"}}}),
			TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F=MiddleMouseButton,F,H"),
			TEXT("Key bindings: 1 saved rows moved to the rows that group the keys of one direction (1 extra keys had no free slot left).")},
		{"a piece of no mapping is counted", &*Four, MakeBindingRows({{"/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+Q", {"MiddleMouseButton", "G"}}}),
			TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F=MiddleMouseButton,F,,"),
			TEXT("Key bindings: 1 saved rows moved to the rows that group the keys of one direction (1 extra keys had no free slot left).")},
		{"a reserved key drops its row", &*Four, MakeBindingRows({{MergedFire, {"escape", "F"}}, {JumpKey, {"K"}}}), TEXT("/Game/Input/IMC_Play/IA_Jump/SpaceBar=K"), nullptr},
		{"rows of no known mapping stay", &*Four, MakeBindingRows({{"ei:Old:kbm", {"K"}}, {"/Game/Input/IMC_Old/IA_Fire/X", {"K"}}}),
			TEXT("/Game/Input/IMC_Old/IA_Fire/X=K; ei:Old:kbm=K"), nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ClearLog();
		FZQInputService& Input = Case.Runtime->GetInputService();
		// The null player stands for the shared values. The cases reuse the runtimes, yet their
		// expected rows hold nothing of the case before: a restore replaces the earlier overrides
		// instead of adding to them.
		Input.RestoreSavedBindings(Case.Saved, nullptr);
		EXPECT_EQ(DescribeBindingRows(Input.Bridge.PrimaryEntry.Overrides), Case.Rows);
		// A null message means that no line about key bindings may appear at all.
		if (Case.Message)
		{
			EXPECT_EQ(CountLogLines(Case.Message), 1) << U8(DescribeLog());
		}
		else
		{
			EXPECT_EQ(CountLogLinesContaining(TEXT("Key bindings:")), 0) << U8(DescribeLog());
		}
	}
	// A reserved row is applied again from its defaults.
	EXPECT_TRUE(Four->GetInputService().Bridge.PrimaryEntry.ChangedRows.Contains(ZQText::ToFString(MergedFire)));
}

// Follows a commit on both paths: the shared player's rows stay in the service and mark the saved
// documents dirty, while the second player's rows are passed to the runtime.
TEST_F(FZQSavedBindingTest, ACommitDropsDefaultsAndHandsAPlayersOwnRowsToTheRuntime)
{
	StartGame(2);
	UInputMappingContext* Play = MakePlay();
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	Runtime->AddPlayer(GetLocalPlayer(0));
	Runtime->AddPlayer(GetLocalPlayer(1));
	BuildRowsOf(*Runtime, {Play});
	FZQInputService& Input = Runtime->GetInputService();
	ULocalPlayer* Own = GetLocalPlayer(1);
	// Were this player the primary one, its capture would end in the shared rows and the second
	// half would prove nothing.
	ASSERT_FALSE(Input.IsPrimaryPlayer(Own));

	// The shared player: a row set back to exactly its defaults leaves the overrides and the document.
	Input.RestoreSavedBindings(MakeBindingRows({{MergedFire, {"LeftMouseButton", "F"}}, {JumpKey, {"K", ""}}}), nullptr);
	// Restoring alone does not compare with the defaults: the fire row is still listed although it
	// equals them.
	EXPECT_EQ(DescribeBindingRows(Input.GetSavedBindings(nullptr)), TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F=LeftMouseButton,F; /Game/Input/IMC_Play/IA_Jump/SpaceBar=K,"));
	// Cleared here so that the dirty flag checked below can only come from the reset.
	Runtime->GetSavedDocuments().SetDirty(false);
	// The reset names the jump row alone, but its commit goes over the other overrides as well and
	// drops the fire row, which equals its defaults. Nothing is left.
	Input.ResetActionBindings(ZQText::ToFString(JumpKey), nullptr);
	EXPECT_EQ(DescribeBindingRows(Input.GetSavedBindings(nullptr)), FString());
	EXPECT_TRUE(Runtime->GetSavedDocuments().IsDirty());

	// A player with values of its own: its capture ends in its own rows, handed to the runtime.
	Input.BeginCapture(ZQText::ToFString(JumpKey), 1, Own);
	// Capturing is kept per player: the shared player is not capturing while this one is.
	EXPECT_TRUE(Input.IsCapturing(Own));
	EXPECT_FALSE(Input.IsCapturing(nullptr));
	EXPECT_TRUE(Input.OfferCapturedKey(EKeys::J, Own));
	const zq::BindingOverrides* Handed = Runtime->FindPlayerKeyBindings(Own);
	ASSERT_NE(Handed, nullptr);
	// The capture was for slot 1, so slot 0 is written out with its default: the row is
	// "SpaceBar,J" and not J alone.
	EXPECT_EQ(DescribeBindingRows(*Handed), TEXT("/Game/Input/IMC_Play/IA_Jump/SpaceBar=SpaceBar,J"));
	EXPECT_EQ(DescribeBindingRows(Input.GetSavedBindings(Own)), TEXT("/Game/Input/IMC_Play/IA_Jump/SpaceBar=SpaceBar,J"));
	EXPECT_EQ(DescribeBindingRows(Input.GetSavedBindings(nullptr)), FString());
	EXPECT_EQ(DescribeKeys({Input.GetRowKey(ZQText::ToFString(JumpKey), 1, Own)}), TEXT("J"));
	// The dash stands for an empty slot: the key captured by one player does not show up in the
	// other's row.
	EXPECT_EQ(DescribeKeys({Input.GetRowKey(ZQText::ToFString(JumpKey), 1, GetLocalPlayer(0))}), TEXT("-"));
	// Handed over, the rows are the entry's synchronised ones: a refresh takes nothing in again.
	int32 Announced = 0;
	// Attached after the capture, so that only an announcement made by the refresh is counted.
	Input.OnPlayerBindingsChanged.AddLambda([&Announced](ULocalPlayer*) { ++Announced; });
	Input.RefreshPlayer(Own);
	EXPECT_EQ(Announced, 0);
}

// Restores oversized and malformed rows and then reads them in the ways the menu and the game do,
// checking that the unknown key name never enters the engine's name table.
TEST_F(FZQSavedBindingTest, HostileSavedRowsLoadWithoutAddingNamesAndKeepThePlayersOtherRows)
{
	StartGame(1);
	UInputMappingContext* Play = MakePlay();
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	BuildRowsOf(*Runtime, {Play});
	FZQInputService& Input = Runtime->GetInputService();
	const TCHAR* const Unknown = TEXT("ZqNoSuchKeyName4711");
	// FNAME_Find looks a name up without adding it. A plain FName of this text would register it
	// for the rest of the process and spoil the checks below, so the text must not be turned into
	// a name anywhere in this test.
	ASSERT_TRUE(FName(Unknown, FNAME_Find).IsNone());
	std::vector<std::string> Many(10000, "ZqNoSuchKeyName4711");
	// One real key in front of 9999 unknown names shows that the cut keeps the beginning of the
	// list.
	Many[0] = "K";
	const std::string LongId(100000, 'x');
	Input.RestoreSavedBindings(MakeBindingRows({
		{JumpKey, {"ZqNoSuchKeyName4711", "J"}},
		{FireMouse, Many},
		{"no slash at all", {"ZqNoSuchKeyName4711"}},
		{LongId, {"K"}},
		{"/Game/Input/IMC_Play/IA_Fire/+", {"K"}},
	}), nullptr);
	EXPECT_TRUE(FName(Unknown, FNAME_Find).IsNone());
	const zq::BindingOverrides& Rows = Input.Bridge.PrimaryEntry.Overrides;
	// The single-key row moved into the merged row, cut to the table's sixteen slots first.
	ASSERT_TRUE(Rows.count(MergedFire));
	// K was saved for LeftMouseButton, the first mapping, so it lands in slot 0 of the merged row.
	EXPECT_EQ(Rows.at(MergedFire)[0], "K");
	EXPECT_TRUE(Rows.count(LongId));
	EXPECT_TRUE(Rows.count("no slash at all"));
	EXPECT_TRUE(Rows.count("/Game/Input/IMC_Play/IA_Fire/+"));
	ASSERT_TRUE(Rows.count(JumpKey));
	// An unknown name is no key; the row's other key stays.
	EXPECT_EQ(DescribeKeys({Input.GetRowKey(ZQText::ToFString(JumpKey), 0, nullptr), Input.GetRowKey(ZQText::ToFString(JumpKey), 1, nullptr)}), TEXT("-,J"));
	// With slot 0 holding no known key, the first key reported for the action is the one from slot
	// 1.
	EXPECT_EQ(DescribeKeys({Input.GetKeyForAction(TEXT("IA_Jump"), 0, nullptr)}), TEXT("J"));
	const TArray<FZQSettingView> Views = Input.BuildBindingRowViews(false, nullptr);
	// The merged fire row and the jump row: saved ids that match no mapping stay in the overrides
	// but make no rows in the menu.
	EXPECT_EQ(Views.Num(), 2);
	// Asked again because the lookups and the views above also read the saved names and could have
	// registered them.
	EXPECT_TRUE(FName(Unknown, FNAME_Find).IsNone());
	for (const auto& [Id, Names] : Rows)
	{
		// Covers the rows of no known mapping too; the id is shortened so that a failure does not
		// print 100000 characters.
		EXPECT_LE(Names.size(), size_t(16)) << Id.substr(0, 64);
	}
}

// Plays two games in a row with the saved document as the link between them: the first captures
// and saves a key, the second must find it and map it.
TEST_F(FZQSavedBindingTest, ACapturedKeyIsSavedAndInForceForThePlayerAfterARestart)
{
	// Set before the games start, so that the players' Enhanced Input subsystems come up with user
	// settings enabled.
	Developer().bEnableUserSettings = true;
	Project().InputContexts = {TSoftObjectPtr<UInputMappingContext>(FSoftObjectPath(TEXT("/Game/Input/IMC_Play.IMC_Play")))};
	// The game's own runtime: its documents are files in the project's Saved folder.
	const FZQRuntimeOptions Options;
	const FString Document = FPaths::ProjectSavedDir() / TEXT("TavroSettings/User0.json");
	// Made once for both games, so the default keys and the row id are the same after the restart.
	UInputMappingContext* Play = MakePlay();
	const FString Row = ZQText::ToFString(MergedFire);
	{
		StartGame(1);
		GetSubsystem(0)->AddMappingContext(Play, 0);
		const TSharedRef<FZQRuntime> First = MakeInputRuntime("", Options);
		First->Start();
		TickFrames(1);
		FZQInputService& Input = First->GetInputService();
		ASSERT_NE(FindRow(*First, Row), nullptr) << JoinLines(DescribeRows(*First));
		Input.BeginCapture(Row, 0, nullptr);
		ASSERT_TRUE(Input.OfferCapturedKey(EKeys::K, nullptr));
		TickFrames(1);
		// Asked of Enhanced Input and not of the service: the captured key has to be in force in
		// the game, with F untouched in slot 1.
		EXPECT_EQ(DescribeKeys(GetSubsystem(0)->QueryKeysMappedToAction(Fire)), TEXT("K,F"));
		First->SaveDocuments();
		First->Shutdown();
		StopGame();
	}
	FString Saved;
	// Read from the file itself, so the check does not depend on what a runtime still holds in
	// memory.
	ASSERT_TRUE(FFileHelper::LoadFileToString(Saved, *Document)) << U8(Document);
	EXPECT_TRUE(Saved.Contains(TEXT("\"/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F\"")) && Saved.Contains(TEXT("\"K\""))) << U8(Saved);

	// A new game: fresh players, fresh Enhanced Input settings; the saved key is the one mapped.
	StartGame(1);
	GetSubsystem(0)->AddMappingContext(Play, 0);
	// Asserted before the second runtime exists: no key is mapped yet, so the K found below can
	// only have come through that runtime.
	ASSERT_EQ(DescribeKeys(GetSubsystem(0)->QueryKeysMappedToAction(Fire)), FString());
	const TSharedRef<FZQRuntime> Second = MakeInputRuntime("", Options);
	Second->Start();
	TickFrames(2);
	// F was never captured; it is there because a changed row is saved with its other slots as
	// well.
	EXPECT_EQ(DescribeBindingRows(Second->GetInputService().GetSavedBindings(nullptr)), TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F=K,F"));
	EXPECT_EQ(DescribeKeys(GetSubsystem(0)->QueryKeysMappedToAction(Fire)), TEXT("K,F"));
	Second->Shutdown();
}

// Two players share one mapping context, and their captures must reach only their own Enhanced
// Input subsystem and their own saved rows.
TEST_F(FZQSavedBindingTest, APlayerWithValuesOfItsOwnKeepsItsOwnKeysInEnhancedInput)
{
	Developer().bEnableUserSettings = true;
	StartGame(2);
	UInputMappingContext* Play = MakePlay();
	GetSubsystem(0)->AddMappingContext(Play, 0);
	GetSubsystem(1)->AddMappingContext(Play, 0);
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	Runtime->AddPlayer(GetLocalPlayer(0));
	Runtime->AddPlayer(GetLocalPlayer(1));
	FZQInputService& Input = Runtime->GetInputService();
	Input.Bridge.RememberContext(Play);
	Input.SetupFromRecipes();
	TickFrames(1);
	ULocalPlayer* Own = GetLocalPlayer(1);
	const FString Row = ZQText::ToFString(MergedFire);
	ASSERT_NE(FindRow(*Runtime, Row), nullptr) << JoinLines(DescribeRows(*Runtime));

	// The two players change different slots of the same row on purpose: if either change leaked
	// to the other player, both keys would appear together as "K,G".
	Input.BeginCapture(Row, 0, Own);
	ASSERT_TRUE(Input.OfferCapturedKey(EKeys::K, Own));
	Input.BeginCapture(Row, 1, nullptr);
	ASSERT_TRUE(Input.OfferCapturedKey(EKeys::G, nullptr));
	TickFrames(1);
	EXPECT_EQ(DescribeKeys(GetSubsystem(1)->QueryKeysMappedToAction(Fire)), TEXT("K,F"));
	EXPECT_EQ(DescribeKeys(GetSubsystem(0)->QueryKeysMappedToAction(Fire)), TEXT("LeftMouseButton,G"));
	// The same split has to show in what is saved: the second player's rows lie with the runtime,
	// the shared ones with the service.
	EXPECT_EQ(DescribeBindingRows(*Runtime->FindPlayerKeyBindings(Own)), TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F=K,F"));
	EXPECT_EQ(DescribeBindingRows(Input.GetSavedBindings(nullptr)), TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F=LeftMouseButton,G"));
}
