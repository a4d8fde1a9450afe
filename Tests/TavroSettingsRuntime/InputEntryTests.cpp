// The players' input entries: which entry a player reads and writes, re-synchronising an entry
// with the runtime's bindings, entries of players who left, the runtime's reset event, and the
// row views of the page views' bindings blocks.
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "InputServiceTest.h"
#include "Views/ZQPageViews.h"
#include "ZQText.h"

namespace
{
	// Row id to key names, "id=A,B; id=C".
	FString DescribeOverrides(const zq::BindingOverrides& Overrides)
	{
		// The rows come out in the order of the container, sorted by id and not by insertion:
		// "fire" prints before "jump" although it was given second. An empty key prints as
		// nothing, so the keys F and "" give "fire=F,".
		TArray<FString> Rows;
		for (const auto& [Id, Keys] : Overrides)
		{
			TArray<FString> Names;
			for (const std::string& Key : Keys)
			{
				Names.Add(ZQText::ToFString(Key));
			}
			Rows.Add(ZQText::ToFString(Id) + TEXT("=") + FString::Join(Names, TEXT(",")));
		}
		return FString::Join(Rows, TEXT("; "));
	}

	zq::BindingOverrides BindingRows(std::initializer_list<std::pair<const std::string, std::vector<std::string>>> Rows)
	{
		zq::BindingOverrides Overrides;
		for (const auto& Row : Rows)
		{
			// insert keeps the first row when an id is given twice.
			Overrides.insert(Row);
		}
		return Overrides;
	}
}

// The tests look at the bridge directly, which holds one primary entry, one secondary entry and a
// list of entries for players with bindings of their own.
class FZQInputEntryTest : public FZQInputServiceTest
{
protected:
	// Names an entry by what it is for the player.
	static FString NameEntry(const FZQInputService& Input, const FZQPlayerInput& Entry)
	{
		// Compared by address: two entries with equal contents are still different entries, and
		// which one is used is the point of the tests.
		if (&Entry == &Input.Bridge.PrimaryEntry)
		{
			return TEXT("primary");
		}
		if (&Entry == &Input.Bridge.SecondaryEntry)
		{
			return TEXT("secondary");
		}
		return TEXT("own");
	}

	// Player 0 on the shared values, player 1 with values of its own, player 2 on an entry of the
	// shared values as well, player 3 without an entry.
	TSharedRef<FZQRuntime> MakeFourPlayerRuntime(const std::string& Recipe = std::string())
	{
		StartGame(4);
		TSharedRef<FZQRuntime> Runtime = MakeInputRuntime(Recipe);
		// The order matters: the player added first gets the shared values, the next one gets
		// values of its own.
		Runtime->AddPlayer(GetLocalPlayer(0));
		Runtime->AddPlayer(GetLocalPlayer(1));
		// AddPlayer would not give a third player the shared values here, so this entry is put
		// together by hand. The mode is set before the store is made from the entry.
		TUniquePtr<FZQRuntime::FZQPlayerEntry> Shared = MakeUnique<FZQRuntime::FZQPlayerEntry>();
		Shared->Player = GetLocalPlayer(2);
		Shared->Mode = EZQPlayerMode::Shared;
		Shared->Store = Runtime->MakePlayerStore(*Shared);
		// The runtime owns the entry from here on, and Shared is null after the move.
		Runtime->AdoptPlayerEntry(MoveTemp(Shared));
		return Runtime;
	}
};

TEST_F(FZQInputEntryTest, EachPlayerReadsAndWritesThePrimaryTheSecondaryOrItsOwnEntry)
{
	const TSharedRef<FZQRuntime> Runtime = MakeFourPlayerRuntime();
	FZQInputService& Input = Runtime->GetInputService();
	struct FCase
	{
		const char* Name;
		ULocalPlayer* Player;
		// Whether the bridge treats the player as one on the shared values. Such a player has no
		// entry of its own, so its reads and writes go to the primary entry.
		bool bPrimary;
		const TCHAR* Reads;
		const TCHAR* Writes;
	};
	const FCase Cases[] = {
		{"no player", nullptr, true, TEXT("primary"), TEXT("primary")},
		{"the shared values' player", GetLocalPlayer(0), true, TEXT("primary"), TEXT("primary")},
		// Until it writes, a player with values of its own reads the entry of the other players.
		{"a player with values of its own", GetLocalPlayer(1), false, TEXT("secondary"), TEXT("own")},
		{"a second player on the shared values", GetLocalPlayer(2), true, TEXT("primary"), TEXT("primary")},
		{"a player the runtime has no entry for", GetLocalPlayer(3), false, TEXT("secondary"), TEXT("own")},
	};
	// Reading is checked before writing, because FindOrAddPlayer makes the own entry that
	// FindEntryFor then finds: player 1 reads the secondary entry first and its own afterwards.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Input.Bridge.IsPrimaryPlayer(Case.Player), Case.bPrimary);
		EXPECT_EQ(U8(NameEntry(Input, Input.Bridge.FindEntryFor(Case.Player))), U8(Case.Reads));
		FZQPlayerInput& Written = Input.Bridge.FindOrAddPlayer(Case.Player);
		EXPECT_EQ(U8(NameEntry(Input, Written)), U8(Case.Writes));
		// Written once, the entry is the player's from then on, for reading and writing.
		EXPECT_EQ(&Input.Bridge.FindOrAddPlayer(Case.Player), &Written);
		EXPECT_EQ(&Input.Bridge.FindEntryFor(Case.Player), &Written);
		// An own entry names its player; the primary entry belongs to nobody and keeps a null
		// owner.
		EXPECT_EQ(Written.OwnerPlayer.Get(), Case.bPrimary ? nullptr : Case.Player);
	}
	// Players 1 and 3 got an entry each. The others, null among them, added nothing to the list.
	EXPECT_EQ(Input.Bridge.PlayerEntries.Num(), 2);
	// An own entry makes its player non-primary, whatever the runtime says.
	EXPECT_FALSE(Input.Bridge.IsPrimaryPlayer(GetLocalPlayer(3)));
}

// An entry refers to its player weakly, so it does not keep a player alive who left. Stale entries
// are cleared out when a new one is added, not when the player goes.
TEST_F(FZQInputEntryTest, EntriesOfPlayersWhoLeftAreDroppedWhenTheNextEntryIsMade)
{
	const TSharedRef<FZQRuntime> Runtime = MakeFourPlayerRuntime();
	FZQInputService& Input = Runtime->GetInputService();
	ULocalPlayer* Leaving = GetLocalPlayer(3);
	Input.Bridge.FindOrAddPlayer(GetLocalPlayer(1));
	Input.Bridge.FindOrAddPlayer(Leaving);
	ASSERT_EQ(Input.Bridge.PlayerEntries.Num(), 2);

	ASSERT_TRUE(GetGameInstance()->RemoveLocalPlayer(Leaving));
	// Removing the player does not yet destroy the object. The weak pointer turns invalid once the
	// collection has run, and that is what marks the entry as stale.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	ASSERT_FALSE(Input.Bridge.PlayerEntries[1]->OwnerPlayer.IsValid());
	// Finding an entry that exists makes none: the leaver's stays.
	Input.Bridge.FindOrAddPlayer(GetLocalPlayer(1));
	EXPECT_EQ(Input.Bridge.PlayerEntries.Num(), 2);

	FString Error;
	ULocalPlayer* Joining = GetGameInstance()->CreateLocalPlayer(7, Error, true);
	// Printed with the engine's own message, since a player that could not be made would make the
	// rest meaningless.
	ASSERT_NE(Joining, nullptr) << U8(Error);
	FZQPlayerInput& Made = Input.Bridge.FindOrAddPlayer(Joining);
	// Still two: the leaver's entry went and the new player's came. Player 1 keeps its place at
	// index 0, and the new entry is last.
	ASSERT_EQ(Input.Bridge.PlayerEntries.Num(), 2);
	EXPECT_EQ(Input.Bridge.PlayerEntries[0]->OwnerPlayer.Get(), GetLocalPlayer(1));
	EXPECT_EQ(Input.Bridge.PlayerEntries[1].Get(), &Made);
}

// An entry remembers the table it last took from the runtime. SyncEntry compares against that, so
// an unchanged table neither overwrites the entry nor announces a change.
TEST_F(FZQInputEntryTest, AnEntryTakesTheRuntimesBindingsOnlyWhenTheyChanged)
{
	const TSharedRef<FZQRuntime> Runtime = MakeFourPlayerRuntime();
	FZQInputService& Input = Runtime->GetInputService();
	ULocalPlayer* Own = GetLocalPlayer(1);
	int32 Announced = 0;
	// Counts the announcements and checks that each one names the player whose entry changed.
	Input.OnPlayerBindingsChanged.AddLambda([&Announced, Own](ULocalPlayer* Player) {
		EXPECT_EQ(Player, Own);
		++Announced;
	});
	FZQPlayerInput& Entry = Input.Bridge.FindOrAddPlayer(Own);
	struct FStep
	{
		const char* Name;
		zq::BindingOverrides RuntimeRows;
		bool bApplied;
		const char* Overrides;
		// The running total since the start of the test, so a step that takes nothing repeats the
		// number before it.
		int32 Announced;
	};
	const FStep Steps[] = {
		{"the runtime's first table", BindingRows({{"jump", {"J"}}}), true, "jump=J", 1},
		{"the same table again", BindingRows({{"jump", {"J"}}}), false, "jump=J", 1},
		{"another key", BindingRows({{"jump", {"K"}}}), true, "jump=K", 2},
		{"another row", BindingRows({{"jump", {"K"}}, {"fire", {"F", ""}}}), true, "fire=F,; jump=K", 3},
		{"unchanged once more", BindingRows({{"jump", {"K"}}, {"fire", {"F", ""}}}), false, "fire=F,; jump=K", 3},
		{"emptied", BindingRows({}), true, "", 4},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		// The runtime's table is only stored here; the entry changes when SyncEntry takes it in.
		Runtime->SetPlayerKeyBindings(Own, Step.RuntimeRows);
		EXPECT_EQ(Input.SyncEntry(Entry), Step.bApplied);
		EXPECT_EQ(U8(DescribeOverrides(Entry.Overrides)), Step.Overrides);
		// The remembered rows equal the runtime's after each step, also after one that applied
		// nothing. Emptying the table counts as a change like any other.
		EXPECT_EQ(Entry.SyncedRows, Step.RuntimeRows);
		EXPECT_TRUE(Entry.bSynced);
		EXPECT_EQ(Announced, Step.Announced);
	}
	// RefreshPlayer takes a change in for a player with values of its own, and for nobody else.
	Runtime->SetPlayerKeyBindings(Own, BindingRows({{"jump", {"SpaceBar"}}}));
	Input.RefreshPlayer(nullptr);
	Input.RefreshPlayer(GetLocalPlayer(0));
	// The runtime holds a new table for player 1 by now, but refreshing nobody or the player on
	// the shared values must not pick it up.
	EXPECT_EQ(Announced, 4);
	Input.RefreshPlayer(Own);
	EXPECT_EQ(U8(DescribeOverrides(Entry.Overrides)), "jump=SpaceBar");
	EXPECT_EQ(Announced, 5);
	// The primary and the secondary entry, and a player the runtime keeps no bindings for, take nothing.
	EXPECT_FALSE(Input.SyncEntry(Input.Bridge.PrimaryEntry));
	EXPECT_FALSE(Input.SyncEntry(Input.Bridge.SecondaryEntry));
	// Player 3 gets an own entry by this call, but the runtime has no player entry to take
	// bindings from.
	EXPECT_FALSE(Input.SyncEntry(Input.Bridge.FindOrAddPlayer(GetLocalPlayer(3))));
	EXPECT_EQ(Announced, 5);
}

// A reset announces once for each device kind it handles. The listener writes down what is left at
// each announcement, which shows both the number of resets and their order.
TEST_F(FZQInputEntryTest, TheResetEventResetsOneDeviceKindOrBothKeyboardFirst)
{
	StartGame(2);
	UInputMappingContext* Play = MakeAssetContext(TEXT("/Game/Input/IMC_Play"));
	UInputAction* Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	Play->MapKey(Jump, EKeys::SpaceBar);
	Play->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	Runtime->AddPlayer(GetLocalPlayer(0));
	Runtime->AddPlayer(GetLocalPlayer(1));
	FZQInputService& Input = Runtime->GetInputService();
	// The context has to be known to the bridge before the set-up, which builds the rows from it.
	Input.Bridge.RememberContext(Play);
	Input.SetupFromRecipes();
	// A row's id is the path of the context, the name of the action and the default key, so the
	// two keys of the one action make two rows.
	const std::string KeyboardRow = "/Game/Input/IMC_Play/IA_Jump/SpaceBar";
	const std::string GamepadRow = "/Game/Input/IMC_Play/IA_Jump/Gamepad_FaceButton_Bottom";
	ASSERT_NE(FindRow(*Runtime, ZQText::ToFString(KeyboardRow)), nullptr) << JoinLines(DescribeRows(*Runtime));

	// The player's entry is in step with the runtime's (empty) bindings, so the resets take no table in.
	ULocalPlayer* Own = GetLocalPlayer(1);
	Runtime->SetPlayerKeyBindings(Own, zq::BindingOverrides());
	Input.RefreshPlayer(Own);
	TArray<FString> Seen;
	// Looks the entry up at the moment of the announcement. A copy taken after the broadcast would
	// show just the final state.
	Input.OnPlayerBindingsChanged.AddLambda([&Seen, &Input, Own](ULocalPlayer*) { Seen.Add(DescribeOverrides(Input.Bridge.FindEntryFor(Own).Overrides)); });
	struct FCase
	{
		const char* Name;
		ULocalPlayer* Player;
		// 0 resets keyboard and mouse, 1 the gamepad, and an unset value both.
		TOptional<uint8> Kind;
		TArray<FString> Seen;
	};
	// The gamepad row prints first because its key name sorts before SpaceBar.
	const FString Both = ZQText::ToFString(GamepadRow + "=Gamepad_FaceButton_Top; " + KeyboardRow + "=J");
	// Each string is what remains after one reset. Resetting both gives two: first the gamepad row
	// is left, as the keyboard went first, and then nothing.
	const FCase Cases[] = {
		{"no player", nullptr, TOptional<uint8>(), {}},
		{"the gamepad", Own, TOptional<uint8>(1), {ZQText::ToFString(KeyboardRow + "=J")}},
		{"keyboard and mouse", Own, TOptional<uint8>(0), {ZQText::ToFString(GamepadRow + "=Gamepad_FaceButton_Top")}},
		{"both, keyboard and mouse first", Own, TOptional<uint8>(), {ZQText::ToFString(GamepadRow + "=Gamepad_FaceButton_Top"), FString()}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Both rows are filled in again for each case, since the case before may have reset them.
		// Written straight into the entry, this announces nothing.
		Input.Bridge.FindOrAddPlayer(Own).Overrides = BindingRows({{KeyboardRow, {"J"}}, {GamepadRow, {"Gamepad_FaceButton_Top"}}});
		ASSERT_EQ(DescribeOverrides(Input.Bridge.FindEntryFor(Own).Overrides), Both);
		Seen.Reset();
		Runtime->OnBindingsChanged().Broadcast(Case.Player, Case.Kind);
		EXPECT_EQ(Seen, Case.Seen) << JoinLines(Seen);
	}
}

TEST_F(FZQInputEntryTest, PageViewsShowTheRowsOfTheirBindingsBlocksWithThePlayersKeys)
{
	StartGame(1);
	UInputMappingContext* OnFoot = MakeAssetContext(TEXT("/Game/Input/IMC_OnFoot"));
	UInputAction* Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	OnFoot->MapKey(Jump, EKeys::SpaceBar);
	OnFoot->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
	OnFoot->MapKey(MakeAction(TEXT("IA_Crouch"), EInputActionValueType::Boolean), EKeys::C);
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime(R"(input {
  group onfoot "On Foot" {
    context "/Game/Input/IMC_OnFoot"
  }
}
page keys "Keys" {
  bindings keyboard "Keyboard" {
    device kbm
    slots 2
  }
  bindings pad "Gamepad" {
    device gamepad
  }
}
)");
	BuildRowsOf(*Runtime, {OnFoot});
	FZQInputService& Input = Runtime->GetInputService();
	// A second key for the row, put straight into the primary entry, which is the one read for a
	// null player below.
	Input.Bridge.PrimaryEntry.Overrides["/Game/Input/IMC_OnFoot/IA_Jump/SpaceBar"] = {"SpaceBar", "J"};

	// The first argument picks the device: false gives the rows of keyboard and mouse, here Jump
	// and Crouch, and true gives the single gamepad row.
	const TArray<FZQSettingView> Keyboard = Input.BuildBindingRowViews(false, nullptr);
	ASSERT_EQ(Keyboard.Num(), 2);
	const FZQSettingView& JumpView = Keyboard[0];
	EXPECT_EQ(U8(JumpView.Id), "/Game/Input/IMC_OnFoot/IA_Jump/SpaceBar");
	EXPECT_EQ(JumpView.Kind, 5);
	EXPECT_EQ(JumpView.Keys, TArray<FKey>({EKeys::SpaceBar, EKeys::J}));
	// The keyboard block has two slots, so the one default key is filled up with an invalid key.
	// The added J therefore makes the row count as changed.
	EXPECT_EQ(JumpView.DefaultKeys, TArray<FKey>({EKeys::SpaceBar, FKey()}));
	EXPECT_TRUE(JumpView.bChanged);
	EXPECT_FALSE(Keyboard[1].bChanged);
	// The search text is in lower case and joins the label, the category and the display names of
	// the player's keys, so a row is also found by a key the player chose.
	EXPECT_EQ(U8(JumpView.SearchText.ToString()), "jump on foot space bar j");
	EXPECT_EQ(U8(JumpView.GroupId + TEXT(" ") + JumpView.GroupLabel.ToString()), "onfoot On Foot");
	EXPECT_EQ(Input.BuildBindingRowViews(true, nullptr).Num(), 1);

	// The page shows each block's rows under their categories, with the player's keys.
	const FZQPageView Page = Runtime->BuildPageView(TEXT("keys"), nullptr);
	TArray<FString> Lines;
	for (const FZQSectionView& Section : Page.Sections)
	{
		for (const FZQSettingView& Row : Section.Rows)
		{
			TArray<FString> Names;
			for (const FKey& Key : Row.Keys)
			{
				// An empty slot prints as "-", so a missing second key can be told from a row with
				// one slot.
				Names.Add(Key.IsValid() ? Key.ToString() : FString(TEXT("-")));
			}
			Lines.Add(FString::Printf(TEXT("%s '%s': %s %s %s"), *Section.Id, *Section.Label.ToString(), *Row.Id, *Row.Label.ToString(), *FString::Join(Names, TEXT(","))));
		}
	}
	// Crouch has one key in two slots and prints "C,-". The gamepad block names no number of slots
	// and shows one key.
	const TArray<FString> Expected = {
		TEXT("keys.keyboard.0 'On Foot': /Game/Input/IMC_OnFoot/IA_Jump/SpaceBar Jump SpaceBar,J"),
		TEXT("keys.keyboard.0 'On Foot': /Game/Input/IMC_OnFoot/IA_Crouch/C Crouch C,-"),
		TEXT("keys.pad.0 'On Foot': /Game/Input/IMC_OnFoot/IA_Jump/Gamepad_FaceButton_Bottom Jump Gamepad_FaceButton_Bottom"),
	};
	EXPECT_EQ(Lines, Expected) << JoinLines(Lines);
	EXPECT_TRUE(Page.bBindings);
	// The page's number comes from the keyboard block, which asks for two, although the gamepad
	// rows show one.
	EXPECT_EQ(Page.Slots, 2);
	ASSERT_EQ(Page.Groups.Num(), 1);
	EXPECT_EQ(U8(Page.Groups[0].Id), "onfoot");

	// Page switching finds a page by its exact id; two empty ids are equal.
	FZQPageList List;
	Runtime->BuildPages(List, nullptr);
	TArray<FZQPageView> Pages = List.Pages;
	// A page made by default has an empty id. As the last page it is the one an empty id must
	// find; "Keys" finds none, as the case of the letters counts.
	Pages.Add(FZQPageView());
	EXPECT_EQ(FZQPageView::FindIndex(Pages, TEXT("keys")), 0);
	EXPECT_EQ(FZQPageView::FindIndex(Pages, TEXT("Keys")), -1);
	EXPECT_EQ(FZQPageView::FindIndex(Pages, FString()), Pages.Num() - 1);
	EXPECT_EQ(FZQPageView::FindIndex(TArray<FZQPageView>(), TEXT("keys")), -1);
}
