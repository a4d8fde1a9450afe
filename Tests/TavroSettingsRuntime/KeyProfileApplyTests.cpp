// Key bindings applied to Enhanced Input: profile rows mapped, unmapped and read back in the active
// key profile, context rows handed to the plugin's key profile and its answer to the per-mapping
// query, and the loaded contexts written when the user settings are off.
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "GameplayTagContainer.h"
#include "Input/ZQInputNames.h"
#include "Input/ZQKeyProfile.h"
#include "InputFixtures.h"
#include "InputServiceTest.h"
#include "InputTriggers.h"
#include "StandIn/EnhancedInputStandIn.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "ZQText.h"

// Carries key bindings from the input service to Enhanced Input and checks which keys the actions
// end up with. StartPlay brings up a game, a context and a runtime; the tests then restore, reset
// or capture bindings and compare the result with short texts. Rows of player-mappable actions go
// into the active engine profile, and rows of other actions into the plugin's own profile. With
// the user settings off, the keys are written into the loaded context itself. Mapped keys are read
// after a tick, since Enhanced Input rebuilds its mappings then.
class FZQKeyProfileApplyTest : public FZQInputServiceTest
{
protected:
	// IMC_Play: IA_Jump (player mappable as Jump) on SpaceBar, IA_Crouch (as Crouch) on C, and
	// IA_Fire, not player mappable, on LeftMouseButton and F (one merged row); applied to player 0.
	void StartPlay(bool bUserSettings, const std::string& Recipe = std::string())
	{
		// Set before the game starts, so that the player's Enhanced Input subsystem comes up with
		// this choice.
		Developer().bEnableUserSettings = bUserSettings;
		StartGame(1);
		Play = MakeAssetContext(TEXT("/Game/Input/IMC_Play"));
		Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean, TEXT("Jump"));
		Crouch = MakeAction(TEXT("IA_Crouch"), EInputActionValueType::Boolean, TEXT("Crouch"));
		Fire = MakeAction(TEXT("IA_Fire"), EInputActionValueType::Boolean);
		Play->MapKey(Jump, EKeys::SpaceBar);
		Play->MapKey(Crouch, EKeys::C);
		// The order of these two mappings matters: it gives the merged row its id,
		// ".../IA_Fire/LeftMouseButton+F", and decides which slot belongs to which mapping.
		Play->MapKey(Fire, EKeys::LeftMouseButton);
		Play->MapKey(Fire, EKeys::F);
		GetSubsystem(0)->AddMappingContext(Play, 0);
		Runtime = MakeInputRuntime(Recipe);
		// The bridge is told of the context before the setup, so that its rows can be looked up as
		// soon as StartPlay returns.
		Runtime->GetInputService().Bridge.RememberContext(Play);
		Runtime->GetInputService().SetupFromRecipes();
		TickFrames(1);
	}

	// Sorted by key name, so that expected texts do not depend on the order of the query: Fire on
	// its default keys reads "F,LeftMouseButton".
	FString Mapped(const UInputAction* Action) const
	{
		TArray<FKey> Keys = GetSubsystem(0)->QueryKeysMappedToAction(Action);
		Keys.Sort([](const FKey& A, const FKey& B) { return A.GetFName().ToString() < B.GetFName().ToString(); });
		return DescribeKeys(Keys);
	}

	UEnhancedInputUserSettings* Settings() const { return GetSubsystem(0)->GetUserSettings(); }

	// The current key of a mapping name's first slot in a profile; "none" without the mapping.
	static FString CurrentKey(const UEnhancedPlayerMappableKeyProfile* Profile, const TCHAR* MappingName)
	{
		FMapPlayerKeyArgs Args;
		Args.MappingName = MappingName;
		const FPlayerKeyMapping* Mapping = Profile ? Profile->FindKeyMapping(Args) : nullptr;
		return Mapping ? Mapping->GetCurrentKey().GetFName().ToString() : FString(TEXT("none"));
	}

	// Changes a key directly in the engine's user settings, past the input service, as another
	// menu of the game would. The failure tags are not looked at, so a change that did not work
	// shows up in the checks after the call.
	void MapInEngine(const TCHAR* MappingName, const FKey& Key, bool bMap = true) const
	{
		FMapPlayerKeyArgs Args;
		Args.MappingName = MappingName;
		Args.NewKey = Key;
		FGameplayTagContainer Failure;
		if (bMap)
		{
			Settings()->MapPlayerKey(Args, Failure);
		}
		else
		{
			Settings()->UnMapPlayerKey(Args, Failure);
		}
	}

	// Lists the plugin profile's rows as "id=keys", sorted because a map has no fixed order.
	// Nothing after the "=" means a row with no keys, which silences its mapping; a row that is
	// missing altogether leaves the mapping its own key.
	static FString DescribeProfileRows(const UZQKeyProfile* Profile)
	{
		TArray<FString> Lines;
		for (const TPair<FString, TArray<FKey>>& Row : Profile->GetContextRowKeys())
		{
			Lines.Add(Row.Key + TEXT("=") + DescribeKeys(Row.Value));
		}
		Lines.Sort();
		return FString::Join(Lines, TEXT("; "));
	}

	UInputMappingContext* Play = nullptr;
	UInputAction* Jump = nullptr;
	UInputAction* Crouch = nullptr;
	UInputAction* Fire = nullptr;
	// Held by the fixture, so that the runtime and its hooks outlive StartPlay and last through
	// the test.
	TSharedPtr<FZQRuntime> Runtime;
};

// Follows two profile rows through restore, reset, a change made elsewhere and a capture. The
// steps share one player: Jump counts as changed by the framework from the first restore on, and
// the later checks rely on that.
TEST_F(FZQKeyProfileApplyTest, ProfileRowsAreMappedUnmappedAndReadBackInTheActiveProfile)
{
	StartPlay(true);
	FZQInputService& Input = Runtime->GetInputService();
	// Rows of player-mappable actions are named by mapping name and device, not by context path
	// and key as the other rows are.
	ASSERT_NE(FindRow(*Runtime, TEXT("ei:Jump:kbm")), nullptr) << JoinLines(DescribeRows(*Runtime));
	const UEnhancedPlayerMappableKeyProfile* Default = Settings()->GetActiveKeyProfile();
	ASSERT_NE(Default, nullptr);

	// Rebound: the player mapping takes the key; only profile rows leave the active profile in place.
	Input.RestoreSavedBindings(MakeBindingRows({{"ei:Jump:kbm", {"J", ""}}}), nullptr);
	TickFrames(1);
	EXPECT_EQ(Settings()->GetActiveKeyProfileId(), FString(TEXT("Default")));
	EXPECT_EQ(Settings()->GetKeyProfileWithId(UZQKeyProfile::ProfileId), nullptr);
	EXPECT_EQ(CurrentKey(Default, TEXT("Jump")), TEXT("J"));
	EXPECT_EQ(Mapped(Jump), TEXT("J"));

	// Set back to its default, the row is unmapped rather than mapped to the default key.
	Input.ResetActionBindings(TEXT("ei:Jump:kbm"), nullptr);
	TickFrames(1);
	FMapPlayerKeyArgs JumpArgs;
	JumpArgs.MappingName = TEXT("Jump");
	ASSERT_NE(Default->FindKeyMapping(JumpArgs), nullptr);
	EXPECT_FALSE(Default->FindKeyMapping(JumpArgs)->IsCustomized());
	EXPECT_EQ(Mapped(Jump), TEXT("SpaceBar"));
	EXPECT_EQ(DescribeBindingRows(Input.Bridge.PrimaryEntry.Overrides), FString());

	// A row the framework never changed follows what the player set through another menu: it is
	// read back, and is not the framework's to save. A row it changed stays its own.
	MapInEngine(TEXT("Crouch"), EKeys::V);
	// Jump was restored and reset above, so it is the framework's row. This K must lose against
	// it, whereas the V on Crouch must win.
	MapInEngine(TEXT("Jump"), EKeys::K);
	// Applying is also what reads the engine's customisations back, so changes made past the
	// service become visible here.
	Input.ApplyKeyProfile(GetLocalPlayer(0));
	TickFrames(1);
	EXPECT_EQ(DescribeBindingRows(Input.Bridge.PrimaryEntry.Overrides), TEXT("ei:Crouch:kbm=V,"));
	// A row that was read back is in two places: in the overrides, so that it is shown, and in
	// ProfileRows, which marks it as the engine's. The text after the comma is the empty second
	// slot.
	EXPECT_EQ(DescribeBindingRows(Input.Bridge.PrimaryEntry.ProfileRows), TEXT("ei:Crouch:kbm=V,"));
	// Rows in ProfileRows are left out of what is saved, so the same key is not stored by both the
	// engine and the framework.
	EXPECT_EQ(DescribeBindingRows(Input.GetSavedBindings(nullptr)), FString());
	EXPECT_EQ(Mapped(Crouch), TEXT("V"));
	// Back on its default and not on K: the framework's state was applied over the foreign change.
	EXPECT_EQ(Mapped(Jump), TEXT("SpaceBar"));

	// Once the customisation is gone, so is the row.
	MapInEngine(TEXT("Crouch"), EKeys::V, false);
	Input.ApplyKeyProfile(GetLocalPlayer(0));
	// No tick is needed before this check, because the reading back happens within
	// ApplyKeyProfile.
	EXPECT_EQ(DescribeBindingRows(Input.Bridge.PrimaryEntry.Overrides), FString());
	EXPECT_EQ(DescribeBindingRows(Input.Bridge.PrimaryEntry.ProfileRows), FString());

	// Read back and then changed by the player here, the row moves to the framework at commit.
	MapInEngine(TEXT("Crouch"), EKeys::V);
	Input.ApplyKeyProfile(GetLocalPlayer(0));
	ASSERT_EQ(DescribeBindingRows(Input.Bridge.PrimaryEntry.ProfileRows), TEXT("ei:Crouch:kbm=V,"));
	// Crouch is still the engine's row when the capture begins. Binding B takes it out of
	// ProfileRows, adds it to ChangedRows and so makes it part of the saved bindings.
	Input.BeginCapture(TEXT("ei:Crouch:kbm"), 0, nullptr);
	EXPECT_TRUE(Input.OfferCapturedKey(EKeys::B, nullptr));
	TickFrames(1);
	EXPECT_EQ(DescribeBindingRows(Input.Bridge.PrimaryEntry.ProfileRows), FString());
	EXPECT_TRUE(Input.Bridge.PrimaryEntry.ChangedRows.Contains(TEXT("ei:Crouch:kbm")));
	EXPECT_EQ(DescribeBindingRows(Input.GetSavedBindings(nullptr)), TEXT("ei:Crouch:kbm=B,"));
	EXPECT_EQ(Mapped(Crouch), TEXT("B"));
}

// Covers the rows of actions that are not player-mappable: how they get into the plugin's profile,
// and how one merged row is divided among its mappings.
TEST_F(FZQKeyProfileApplyTest, ContextRowsReachThePluginsProfileWithTheOtherProfilesCustomisations)
{
	// Three slots for a row that merges two mappings leave one slot without a mapping of its own,
	// which the extra slot case needs.
	StartPlay(true, R"(page keys "Keys" {
  bindings keyboard "Keyboard" {
    device kbm
    slots 3
  }
}
)");
	FZQInputService& Input = Runtime->GetInputService();
	const std::string Merged = "/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F";
	ASSERT_NE(FindRow(*Runtime, ZQText::ToFString(Merged)), nullptr) << JoinLines(DescribeRows(*Runtime));
	// Set in the default profile before the plugin's profile exists. Jump has to keep K when the
	// active profile changes, so the customisation must be copied over.
	MapInEngine(TEXT("Jump"), EKeys::K);
	// StartPlay may have applied settings already, so the check below counts from here.
	const int32 AppliesBefore = StandIn::GetApplySettingsCount(Settings());

	Input.RestoreSavedBindings(MakeBindingRows({{Merged, {"MiddleMouseButton", "F", ""}}}), nullptr);
	TickFrames(1);
	const UZQKeyProfile* Profile = Cast<UZQKeyProfile>(Settings()->GetKeyProfileWithId(UZQKeyProfile::ProfileId));
	ASSERT_NE(Profile, nullptr);
	EXPECT_EQ(Settings()->GetActiveKeyProfile(), Profile);
	EXPECT_EQ(Profile->GetProfileDisplayName().ToString(), TEXT("Custom"));
	EXPECT_EQ(CurrentKey(Profile, TEXT("Jump")), TEXT("K"));
	// Creating the profile, filling it and making it active must add up to a single apply and a
	// single save.
	EXPECT_EQ(StandIn::GetApplySettingsCount(Settings()), AppliesBefore + 1);
	EXPECT_EQ(StandIn::GetAsyncSaveSettingsCount(Settings()), 1);
	EXPECT_EQ(Mapped(Fire), TEXT("F,MiddleMouseButton"));
	EXPECT_EQ(Mapped(Jump), TEXT("K"));

	// Slot i is mapping i's key; a slot beyond the mappings goes to the first; only changed
	// mappings get an entry.
	struct FCase
	{
		const char* Name;
		zq::BindingOverrides Rows;
		const TCHAR* ProfileRows;
		const TCHAR* Fire;
	};
	// A slot equal to its mapping's default writes no entry: {"LeftMouseButton", "G", ""} yields
	// just F=G. In {"LeftMouseButton", "F", "G"} slot 2 has no mapping, so G joins the first,
	// whose entry must then name its own key as well: LeftMouseButton=LeftMouseButton,G. The row
	// of IMC_Old is split into one entry per key, and these still reach the Fire mappings of
	// IMC_Play through action and key name.
	const FCase Cases[] = {
		{"the first mapping rebound", MakeBindingRows({{Merged, {"MiddleMouseButton", "F", ""}}}), TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton=MiddleMouseButton"),
			TEXT("F,MiddleMouseButton")},
		{"the second mapping rebound", MakeBindingRows({{Merged, {"LeftMouseButton", "G", ""}}}), TEXT("/Game/Input/IMC_Play/IA_Fire/F=G"), TEXT("G,LeftMouseButton")},
		{"an extra slot", MakeBindingRows({{Merged, {"LeftMouseButton", "F", "G"}}}), TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton=LeftMouseButton,G"),
			TEXT("F,G,LeftMouseButton")},
		{"the first slot emptied", MakeBindingRows({{Merged, {"", "F", ""}}}), TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton="), TEXT("F")},
		{"a row of a context not loaded goes by its single-key ids", MakeBindingRows({{"/Game/Input/IMC_Old/IA_Fire/LeftMouseButton+F", {"MiddleMouseButton", "G"}}}),
			TEXT("/Game/Input/IMC_Old/IA_Fire/F=G; /Game/Input/IMC_Old/IA_Fire/LeftMouseButton=MiddleMouseButton"), TEXT("G,MiddleMouseButton")},
		{"profile rows only empty the plugin's profile", MakeBindingRows({{"ei:Jump:kbm", {"J", ""}}}), TEXT(""), TEXT("F,LeftMouseButton")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Restoring replaces the earlier rows instead of adding to them, so each case starts
		// without the rows of the one before.
		Input.RestoreSavedBindings(Case.Rows, nullptr);
		TickFrames(1);
		EXPECT_EQ(DescribeProfileRows(Profile), Case.ProfileRows);
		EXPECT_EQ(Mapped(Fire), Case.Fire);
		// The plugin's profile stays active even when the last case leaves it without rows. In the
		// test above, where no context row came up, it was not created at all.
		EXPECT_EQ(Settings()->GetActiveKeyProfile(), Profile);
	}
}

// Another profile already has the plugin's id, so the context rows have no place to go. Profile
// rows must still be applied, and the problem must be logged once.
TEST_F(FZQKeyProfileApplyTest, AProfileIdTakenByAnotherClassKeepsContextRowsOutAndSaysSo)
{
	// StartPlay cannot be used here: the foreign profile has to be created after the game starts,
	// when the settings object exists, but before the runtime is set up.
	Developer().bEnableUserSettings = true;
	StartGame(1);
	FPlayerMappableKeyProfileCreationArgs Args;
	Args.ProfileType = UEnhancedPlayerMappableKeyProfile::StaticClass();
	Args.ProfileStringIdentifier = UZQKeyProfile::ProfileId;
	// Keeps the default profile active, which the check on the active id relies on.
	Args.bSetAsCurrentProfile = false;
	ASSERT_NE(GetSubsystem(0)->GetUserSettings()->CreateNewKeyProfile(Args), nullptr);
	// The game's profile is in place before the plugin's rows are.
	Play = MakeAssetContext(TEXT("/Game/Input/IMC_Play"));
	Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean, TEXT("Jump"));
	Fire = MakeAction(TEXT("IA_Fire"), EInputActionValueType::Boolean);
	Play->MapKey(Jump, EKeys::SpaceBar);
	Play->MapKey(Fire, EKeys::LeftMouseButton);
	GetSubsystem(0)->AddMappingContext(Play, 0);
	Runtime = MakeInputRuntime("");
	FZQInputService& Input = Runtime->GetInputService();
	Input.Bridge.RememberContext(Play);
	Input.SetupFromRecipes();
	TickFrames(1);
	// Listening and clearing the log come after the setup and its tick, so that the counts below
	// cover the restore alone.
	UTestInputListener* Listener = Listen(0);
	ClearLog();

	// One row of each kind in a single restore: the context row to G has to fail without holding
	// back the profile row to J.
	Input.RestoreSavedBindings(MakeBindingRows({{"/Game/Input/IMC_Play/IA_Fire/LeftMouseButton", {"G", ""}}, {"ei:Jump:kbm", {"J", ""}}}), nullptr);
	TickFrames(1);
	EXPECT_EQ(CountLogLines(TEXT("The key profile of Tavro Settings could not be created: actions that are not player-mappable keep their keys.")), 1) << U8(DescribeLog());
	EXPECT_EQ(Settings()->GetActiveKeyProfileId(), FString(TEXT("Default")));
	EXPECT_EQ(Mapped(Fire), TEXT("LeftMouseButton"));
	// J arrives through the default profile, which does not depend on the plugin's.
	EXPECT_EQ(Mapped(Jump), TEXT("J"));
	// The restore causes one rebuild, even though one of its two rows could not be applied.
	EXPECT_EQ(Listener->Rebuilds, 1);
}

// Asks the plugin's profile directly which keys it gives single mappings, then checks the
// splitting of merged ids on which its rows depend.
TEST_F(FZQKeyProfileApplyTest, ThePluginsProfileAnswersEachMappingByItsRowIdThenItsLegacyId)
{
	Developer().bEnableUserSettings = true;
	StartGame(1);
	UInputMappingContext* Now = MakeAssetContext(TEXT("/Game/Input/IMC_Play"));
	UInputAction* Shoot = MakeAction(TEXT("IA_Fire"), EInputActionValueType::Boolean);
	UInputAction* Mappable = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean, TEXT("Jump"));
	// A mapping with a trigger made inside its context tells which context it belongs to.
	FEnhancedActionKeyMapping InContext = Now->MapKey(Shoot, EKeys::LeftMouseButton);
	// The trigger's outer object is the context, and that is the link from a mapping to its
	// context. It is added to a copy, so the mapping in the context itself stays without it.
	InContext.Triggers.Add(NewObject<UInputTriggerPressed>(Now));
	// Same action and same key as InContext but no trigger, so there is nothing to tell its
	// context by.
	const FEnhancedActionKeyMapping Loose = Now->MapKey(Shoot, EKeys::LeftMouseButton);
	const FEnhancedActionKeyMapping Other = Now->MapKey(Shoot, EKeys::H);
	const FEnhancedActionKeyMapping Emptied = Now->MapKey(Shoot, EKeys::E);
	const FEnhancedActionKeyMapping PlayerMappable = Now->MapKey(Mappable, EKeys::SpaceBar);
	FEnhancedActionKeyMapping NoAction = Loose;
	NoAction.Action = nullptr;
	// Registering the context is what gives the user settings the player-mappable Jump mapping,
	// which the last case expects on SpaceBar.
	GetSubsystem(0)->GetUserSettings()->RegisterInputMappingContext(Now);

	FPlayerMappableKeyProfileCreationArgs Args;
	Args.ProfileType = UZQKeyProfile::StaticClass();
	Args.ProfileStringIdentifier = UZQKeyProfile::ProfileId;
	UZQKeyProfile* Profile = Cast<UZQKeyProfile>(GetSubsystem(0)->GetUserSettings()->CreateNewKeyProfile(Args));
	ASSERT_NE(Profile, nullptr);
	TMap<FString, TArray<FKey>> Rows;
	// The same key twice, to show that it is handed out once: the case expects a count of 1.
	Rows.Add(TEXT("/Game/Input/IMC_Play/IA_Fire/LeftMouseButton"), {EKeys::MiddleMouseButton, EKeys::MiddleMouseButton});
	// Added after the row of IMC_Play, yet this is the row that Loose gets. The first row of a
	// legacy id is therefore not the one added first.
	Rows.Add(TEXT("/Game/Input/IMC_Old/IA_Fire/LeftMouseButton"), {EKeys::G});
	// An invalid key as the row's only content is still an answer: the count is 1 and the mapping
	// ends up without a usable key.
	Rows.Add(TEXT("/Game/Input/IMC_Old/IA_Fire/E"), {FKey()});
	Rows.Add(TEXT("IA_Fire"), {EKeys::Q});
	Profile->SetRows(Rows);
	// Ids with fewer than two "/" are not indexed by their legacy id.
	EXPECT_EQ(Profile->GetLegacyRowIds().Num(), 2);
	// The id without slashes is missing from the legacy index but is kept among the rows.
	EXPECT_EQ(DescribeKeys(Profile->GetContextRowKeys().FindRef(TEXT("IA_Fire"))), TEXT("Q"));

	struct FCase
	{
		const char* Name;
		const FEnhancedActionKeyMapping* Mapping;
		// Zero means that the profile has no say and the mapping keeps its own key. This differs
		// from one invalid key, which takes the key away.
		int32 Count;
		const TCHAR* Keys;
	};
	const FCase Cases[] = {
		{"its context's row first, each key once", &InContext, 1, TEXT("MiddleMouseButton")},
		{"without a context, the first row of its legacy id", &Loose, 1, TEXT("G")},
		{"a row of empty keys maps nothing", &Emptied, 1, TEXT("-")},
		{"no row keeps the mapping's key", &Other, 0, TEXT("")},
		{"no action", &NoAction, 0, TEXT("")},
		{"a player-mappable mapping is the engine profile's", &PlayerMappable, 1, TEXT("SpaceBar")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FKey> Keys;
		EXPECT_EQ(Profile->GetPlayerMappedKeysForRebuildControlMappings(*Case.Mapping, Keys), Case.Count);
		EXPECT_EQ(DescribeKeys(Keys), Case.Keys);
	}

	// The merged-row ids the profile and the migration split.
	struct FSplit
	{
		const TCHAR* Id;
		const TCHAR* Pieces;
	};
	// The part before the last slash is repeated for each key, so A+B+C gives three complete ids.
	// An id stays whole if a key on either side of the plus is empty, as in "SpaceBar+" and
	// "+Enter", or if it has no context and action in front, as in "/A+B".
	const FSplit Splits[] = {
		{TEXT("/Game/IMC/IA_Jump/SpaceBar+Enter"), TEXT("/Game/IMC/IA_Jump/SpaceBar | /Game/IMC/IA_Jump/Enter")},
		{TEXT("/Game/IMC/IA_Jump/A+B+C"), TEXT("/Game/IMC/IA_Jump/A | /Game/IMC/IA_Jump/B | /Game/IMC/IA_Jump/C")},
		{TEXT("/Game/IMC/IA_Jump/SpaceBar"), TEXT("/Game/IMC/IA_Jump/SpaceBar")},
		{TEXT("/Game/IMC/IA_Jump/SpaceBar+"), TEXT("/Game/IMC/IA_Jump/SpaceBar+")},
		{TEXT("/Game/IMC/IA_Jump/+Enter"), TEXT("/Game/IMC/IA_Jump/+Enter")},
		{TEXT("/A+B"), TEXT("/A+B")},
		{TEXT("A+B"), TEXT("A+B")},
		{TEXT(""), TEXT("")},
	};
	for (const FSplit& Split : Splits)
	{
		TArray<FString> Pieces;
		ZQInput::SplitMergedRowId(Split.Id, Pieces);
		EXPECT_EQ(FString::Join(Pieces, TEXT(" | ")), Split.Pieces) << U8(Split.Id);
	}
}

// Without user settings there is no profile to write to, so the context's own mappings are changed
// and must be restored on unhooking. The steps run in sequence on the same context.
TEST_F(FZQKeyProfileApplyTest, WithoutUserSettingsTheLoadedContextsTakeOneKeyPerMappingUntilUnhooked)
{
	StartPlay(false);
	FZQInputService& Input = Runtime->GetInputService();
	const std::string JumpRow = "/Game/Input/IMC_Play/IA_Jump/SpaceBar";
	const std::string FireRow = "/Game/Input/IMC_Play/IA_Fire/LeftMouseButton+F";
	ASSERT_NE(FindRow(*Runtime, ZQText::ToFString(FireRow)), nullptr) << JoinLines(DescribeRows(*Runtime));
	// Not sorted, unlike Mapped: the position shows which mapping has the key, in the order Jump,
	// Crouch, Fire, Fire.
	auto ContextKeys = [this]() {
		TArray<FKey> Keys;
		for (const FEnhancedActionKeyMapping& Mapping : Play->GetMappings())
		{
			Keys.Add(Mapping.Key);
		}
		return DescribeKeys(Keys);
	};
	struct FStep
	{
		const char* Name;
		TFunction<void()> Act;
		const TCHAR* Keys;
		// The number of mappings whose key currently differs from the original. The restore names
		// three keys but counts 2, because LeftMouseButton was there already.
		int32 Edits;
	};
	// Applying again must not count the edits twice or take J for Jump's original key; the reset
	// that follows would otherwise not find SpaceBar. Unhooking puts the remaining edit back, from
	// G to F, and leaves no edits behind.
	const FStep Steps[] = {
		{"restored", [&] { Input.RestoreSavedBindings(MakeBindingRows({{JumpRow, {"J", ""}}, {FireRow, {"LeftMouseButton", "G"}}}), nullptr); },
			TEXT("J,C,LeftMouseButton,G"), 2},
		{"applied again", [&] { Input.ApplyAllPlayers(); }, TEXT("J,C,LeftMouseButton,G"), 2},
		{"a player of its own changes nothing", [&] { Input.ApplyKeyProfile(GetLocalPlayer(0)); }, TEXT("J,C,LeftMouseButton,G"), 2},
		{"one row reset", [&] { Input.ResetActionBindings(ZQText::ToFString(JumpRow), nullptr); }, TEXT("SpaceBar,C,LeftMouseButton,G"), 1},
		{"unhooked", [&] { Input.Unhook(); }, TEXT("SpaceBar,C,LeftMouseButton,F"), 0},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Step.Act();
		// Checked without a tick, because the keys are written into the context during the call
		// itself.
		EXPECT_EQ(ContextKeys(), Step.Keys);
		EXPECT_EQ(Input.Bridge.ContextKeyEdits.Num(), Step.Edits);
	}
	// Several steps apply bindings, but the notice about the disabled user settings is expected
	// once for the whole run.
	EXPECT_EQ(CountLogLines(TEXT("Enhanced Input user settings are disabled (bEnableUserSettings=false): key bindings are applied to the loaded mapping contexts in memory (one key per mapping, the same for every local player; extra slots and per-player keys need the user settings).")), 1)
		<< U8(DescribeLog());
}
