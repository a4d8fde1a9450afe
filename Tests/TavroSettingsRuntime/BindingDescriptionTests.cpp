// Key bindings as the Blueprint API describes them: the Enhanced Input action behind each form of
// binding row id, and a bindings page's description with its key slots, keys and groups.
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "DriverTestSupport.h"
#include "Engine/LocalPlayer.h"
#include "InputServiceTest.h"
#include "TavroSettingsPageTypes.h"
#include "UI/ZQUI.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "Views/ZQPageViews.h"
#include "ZQText.h"

// The tests drive the ZQUI functions directly: an id goes in, and the action, the split parts or
// the page description comes back as text, compared with a table or a list of lines. A missing
// result prints as "-", so absence is an expected value like the others.
class FZQBindingDescriptionTest : public FZQInputServiceTest
{
protected:
	static FString ActionName(const UInputAction* Action) { return Action ? Action->GetName() : FString(TEXT("-")); }
};

TEST_F(FZQBindingDescriptionTest, EachFormOfRowIdLeadsToItsActionOrToNone)
{
	// Set before the game and its player start, because the "ei:" cases need the user settings
	// object; the assertion below ends the test if there is none.
	Developer().bEnableUserSettings = true;
	StartGame(1);
	UInputMappingContext* Play = MakeAssetContext(TEXT("/Game/Input/IMC_Play"));
	// IA_Jump is given a mapping name and IA_Fire is not, so IA_Fire is reached in the table
	// through its context path alone.
	Play->MapKey(MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean, TEXT("Jump")), EKeys::SpaceBar);
	Play->MapKey(MakeAction(TEXT("IA_Fire"), EInputActionValueType::Boolean), EKeys::F);
	UEnhancedInputUserSettings* Settings = GetSubsystem(0)->GetUserSettings();
	ASSERT_NE(Settings, nullptr);
	// The context is registered with the user settings but not added as an active one:
	// registration is enough for "ei:Jump:..." to find its mapping.
	Settings->RegisterInputMappingContext(Play);
	ULocalPlayer* Player = GetLocalPlayer(0);

	struct FCase
	{
		const TCHAR* RowId;
		// "ei:Jump:kbm" appears with and without a player because the name is looked up in that
		// player's settings; the context rows that resolve do so with no player at all.
		bool bWithPlayer;
		const char* Action;
	};
	// The key part of a context row is not checked against the mapping: "F+G" still leads to
	// IA_Fire, which is mapped to F. A path that names another object of the package,
	// IMC_Play.Other, finds nothing.
	const FCase Cases[] = {
		// The framework's own pause binding has no action, in any letter case.
		{TEXT("zq:pause:kbm"), true, "-"},
		{TEXT("ZQ:Pause:gamepad"), true, "-"},
		// A player-mappable key: "ei:" + mapping name + ":" + slot.
		{TEXT("ei:Jump:kbm"), true, "IA_Jump"},
		{TEXT("EI:Jump:0"), true, "IA_Jump"},
		{TEXT("ei:Jump:kbm"), false, "-"},
		{TEXT("ei::kbm"), true, "-"},
		{TEXT("ei:kbm"), true, "-"},
		{TEXT("ei:Nobody:kbm"), true, "-"},
		// A mapping-context row: the path completed by its last segment, the action name ignoring case.
		{TEXT("/Game/Input/IMC_Play/IA_Jump/SpaceBar"), false, "IA_Jump"},
		{TEXT("/Game/Input/IMC_Play.IMC_Play/ia_fire/F+G"), false, "IA_Fire"},
		{TEXT("/Game/Input/IMC_Play/IA_Crouch/C"), false, "-"},
		{TEXT("/Game/Input/IMC_Gone/IA_Jump/SpaceBar"), false, "-"},
		{TEXT("/Game/Input/IMC_Play.Other/IA_Jump/SpaceBar"), false, "-"},
		{TEXT("IA_Jump/SpaceBar"), false, "-"},
		{TEXT("/IA_Jump/SpaceBar"), false, "-"},
		{TEXT(""), true, "-"},
	};
	for (const FCase& Case : Cases)
	{
		FZQSettingView Row;
		Row.Kind = 5;
		Row.Id = Case.RowId;
		EXPECT_EQ(U8(ActionName(ZQUI::ResolveBindingAction(Row, Case.bWithPlayer ? Player : nullptr))), Case.Action) << U8(Case.RowId);
	}
}

TEST_F(FZQBindingDescriptionTest, ARowIdSplitsAtItsLastTwoSlashes)
{
	struct FCase
	{
		const TCHAR* RowId;
		// "<context path> <action name>", or "-" when it does not split.
		const char* Parts;
	};
	// For "a/b/c/d" the last slash cuts off d and the one before it parts a/b from c. An empty key
	// part still splits, while an empty action name or an empty path does not.
	const FCase Cases[] = {
		{TEXT("/Game/IMC/IA_Jump/SpaceBar"), "/Game/IMC IA_Jump"},
		{TEXT("/Game/IMC/IA_Jump/"), "/Game/IMC IA_Jump"},
		{TEXT("a/b/c/d"), "a/b c"},
		{TEXT("/Game/IMC//SpaceBar"), "-"},
		{TEXT("/IA_Jump/SpaceBar"), "-"},
		{TEXT("IA_Jump/SpaceBar"), "-"},
		{TEXT("/SpaceBar"), "-"},
		{TEXT("SpaceBar"), "-"},
		{TEXT(""), "-"},
	};
	for (const FCase& Case : Cases)
	{
		FString Path;
		FString Action;
		// Path and Action are read only after a successful split; their content after a failed one
		// is left open.
		const bool bSplit = ZQUI::SplitBindingRowId(Case.RowId, Path, Action);
		EXPECT_EQ(bSplit ? U8(Path + TEXT(" ") + Action) : std::string("-"), Case.Parts) << U8(Case.RowId);
	}
}

TEST_F(FZQBindingDescriptionTest, ABindingsPageIsDescribedWithItsKeySlotsKeysAndGroups)
{
	StartGame(1);
	UInputMappingContext* OnFoot = MakeAssetContext(TEXT("/Game/Input/IMC_OnFoot"));
	UInputAction* Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	OnFoot->MapKey(Jump, EKeys::SpaceBar);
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
}
page misc "Misc" {
  toggle on "On" {
    default true
  }
}
page secret "Secret" {
  toggle on "On"
}
hide secret
)");
	BuildRowsOf(*Runtime, {OnFoot});
	// The override is keyed by the row's id and fills both slots. Crouch gets none, so it shows
	// its default C and an empty second slot.
	Runtime->GetInputService().Bridge.PrimaryEntry.Overrides["/Game/Input/IMC_OnFoot/IA_Jump/SpaceBar"] = {"SpaceBar", "J"};

	const FTavroPageInfo Page = ZQUI::BuildPageInfo(&*Runtime, TEXT("keys"), nullptr);
	EXPECT_EQ(U8(Page.Id + TEXT(" ") + Page.Label.ToString()), "keys Keys");
	EXPECT_TRUE(Page.bBindings);
	EXPECT_EQ(Page.Device, ETavroInputDevice::KeyboardMouse);
	EXPECT_EQ(Page.KeySlots, 2);
	TArray<FString> Lines;
	for (const FTavroSectionInfo& Section : Page.Sections)
	{
		for (const FTavroBindingInfo& Binding : Section.Bindings)
		{
			Lines.Add(FString::Printf(TEXT("%s: %s %s %s '%s' %s%s"), *Section.Id, *Binding.Label.ToString(), *ActionName(Binding.Action), *Binding.GroupId.ToString(),
				*Binding.GroupLabel.ToString(), *DescribeKeys(Binding.Keys), Binding.bLocked ? TEXT(" locked") : TEXT("")));
		}
		// Key rows are listed as bindings, so a bindings section must not name them as settings
		// too.
		EXPECT_TRUE(Section.SettingIds.IsEmpty()) << U8(Section.Id);
	}
	// The rows keep the order in which the context maps them, and the labels drop "IA_" although
	// neither action has a mapping name.
	const TArray<FString> Expected = {
		TEXT("keys.keyboard.0: Jump IA_Jump onfoot 'On Foot' SpaceBar,J"),
		TEXT("keys.keyboard.0: Crouch IA_Crouch onfoot 'On Foot' C,-"),
	};
	EXPECT_EQ(Lines, Expected) << JoinLines(Lines);

	// A settings page fills the caller's map; a hidden or unknown page gives the default description.
	TMap<FString, FTavroSettingInfo> Infos;
	// Sections carry just setting ids; the details land in the map under the full id, page and
	// setting joined by a dot.
	const FTavroPageInfo Misc = ZQUI::BuildPageInfo(&*Runtime, TEXT("misc"), nullptr, &Infos);
	ASSERT_EQ(Misc.Sections.Num(), 1);
	EXPECT_EQ(U8(FString::Join(Misc.Sections[0].SettingIds, TEXT(" "))), "misc.on");
	ASSERT_TRUE(Infos.Contains(TEXT("misc.on")));
	EXPECT_TRUE(Infos[TEXT("misc.on")].bVisible);
	EXPECT_EQ(Misc.KeySlots, 1);
	// A hidden page must look the same to a caller as one that does not exist, including the
	// default of one key slot.
	for (const TCHAR* Hidden : {TEXT("secret"), TEXT("nowhere"), TEXT("")})
	{
		const FTavroPageInfo None = ZQUI::BuildPageInfo(&*Runtime, Hidden, nullptr);
		EXPECT_TRUE(None.Id.IsEmpty() && None.Sections.IsEmpty() && None.KeySlots == 1) << U8(Hidden);
	}
	EXPECT_EQ(U8(FString::Join(ZQUI::GetVisiblePageIds(&*Runtime, nullptr), TEXT(" "))), "keys misc");
}
