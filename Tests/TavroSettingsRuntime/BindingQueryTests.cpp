// Binding queries and resets: a row's key per slot, an action's key by action or mapping name, the
// row of an input action, the player subsystem's key of an action no row shows, and the resets of
// a device kind, a page's blocks and everything.
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "InputServiceTest.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "UObject/Package.h"
#include "ZQText.h"

namespace
{
	// A row id is the context path, the action name and the key the context maps. That last part
	// is the default key and stays the same when the player rebinds the row, so these ids must
	// match the keys mapped in MakeKeys.
	const TCHAR* const QueryJumpRow = TEXT("/Game/Input/IMC_Keys/IA_Jump/SpaceBar");
	const TCHAR* const QueryJumpPadRow = TEXT("/Game/Input/IMC_Keys/IA_Jump/Gamepad_FaceButton_Bottom");
	const TCHAR* const QueryDashRow = TEXT("/Game/Input/IMC_Keys/IA_Dash/LeftShift");
}

class FZQBindingQueryTest : public FZQInputServiceTest
{
protected:
	// IMC_Keys: IA_Jump on SpaceBar and the pad's bottom face button, IA_Dash on LeftShift; with
	// user settings on, IA_Crouch player mappable as Crouch on C.
	UInputMappingContext* MakeKeys()
	{
		UInputMappingContext* Keys = MakeAssetContext(TEXT("/Game/Input/IMC_Keys"));
		Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
		Dash = MakeAction(TEXT("IA_Dash"), EInputActionValueType::Boolean);
		Crouch = MakeAction(TEXT("IA_Crouch"), EInputActionValueType::Boolean, TEXT("Crouch"));
		Keys->MapKey(Jump, EKeys::SpaceBar);
		Keys->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
		Keys->MapKey(Dash, EKeys::LeftShift);
		Keys->MapKey(Crouch, EKeys::C);
		return Keys;
	}

	// Null until MakeKeys has run, so a test calls it before it looks up a row by action.
	UInputAction* Jump = nullptr;
	UInputAction* Dash = nullptr;
	UInputAction* Crouch = nullptr;
};

TEST_F(FZQBindingQueryTest, RowKeysAndActionKeysAnswerThePlayersKeyElseTheDefault)
{
	Developer().bEnableUserSettings = true;
	StartGame(1);
	UInputMappingContext* Keys = MakeKeys();
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime("");
	BuildRowsOf(*Runtime, {Keys});
	FZQInputService& Input = Runtime->GetInputService();
	// Without the profile row the two Crouch cases would fail for the wrong reason, so the test
	// stops here and prints the rows that were built.
	ASSERT_NE(FindRow(*Runtime, TEXT("ei:Crouch:kbm")), nullptr) << JoinLines(DescribeRows(*Runtime));
	// Dash has no key in its first slot and E in its second. An override replaces the whole row,
	// so slot 0 answers "-" and does not fall back to LeftShift.
	Input.Bridge.PrimaryEntry.Overrides = MakeBindingRows({{ZQText::ToStdString(QueryDashRow), {"", "E"}}});
	struct FRowCase
	{
		const TCHAR* Row;
		int32 Slot;
		const TCHAR* Key;
	};
	// A slot outside the row, -1 or 2 here, and an unknown row answer with no key instead of
	// failing.
	const FRowCase RowCases[] = {
		{QueryJumpRow, 0, TEXT("SpaceBar")},
		{QueryJumpRow, 1, TEXT("-")},
		{QueryJumpRow, 2, TEXT("-")},
		{QueryJumpRow, -1, TEXT("-")},
		{QueryDashRow, 0, TEXT("-")},
		{QueryDashRow, 1, TEXT("E")},
		{TEXT("/Game/Input/IMC_Keys/IA_Swim/S"), 0, TEXT("-")},
	};
	for (const FRowCase& Case : RowCases)
	{
		EXPECT_EQ(DescribeKeys({Input.GetRowKey(Case.Row, Case.Slot, nullptr)}), Case.Key) << U8(Case.Row) << " " << Case.Slot;
	}
	struct FActionCase
	{
		const TCHAR* Name;
		uint8 Device;
		const TCHAR* Key;
	};
	// Device 0 is keyboard and mouse, 1 the gamepad. Names ignore case, as "ia_jump" and "crouch"
	// show. For IA_Dash on device 0 the empty slot 0 is passed over and E from slot 1 is returned;
	// on device 1 it has no row and so no key.
	const FActionCase ActionCases[] = {
		{TEXT("IA_Jump"), 0, TEXT("SpaceBar")},
		{TEXT("ia_jump"), 1, TEXT("Gamepad_FaceButton_Bottom")},
		// The first bound key over the slots.
		{TEXT("IA_Dash"), 0, TEXT("E")},
		{TEXT("IA_Dash"), 1, TEXT("-")},
		// A profile row answers by its action name and by its mapping name.
		{TEXT("IA_Crouch"), 0, TEXT("C")},
		{TEXT("crouch"), 0, TEXT("C")},
		{TEXT("IA_Swim"), 0, TEXT("-")},
	};
	for (const FActionCase& Case : ActionCases)
	{
		EXPECT_EQ(DescribeKeys({Input.GetKeyForAction(Case.Name, Case.Device, nullptr)}), Case.Key) << U8(Case.Name) << " " << int32(Case.Device);
	}

	// The row of an action: its own object, else, once that is gone, a row of the same name.
	UInputAction* Namesake = NewObject<UInputAction>(CreatePackage(TEXT("/Game/Other/IA_Dash")), TEXT("IA_Dash"));
	struct FSlotCase
	{
		const char* Name;
		const UInputAction* Action;
		bool bGamepad;
		const TCHAR* Found;
	};
	FString RowId;
	// Starts as true so that the later check for false proves that FindBindingSlot wrote it.
	bool bLocked = true;
	int32 Slots = 0;
	const FSlotCase SlotCases[] = {
		{"the action's row", Dash, false, QueryDashRow},
		{"a device kind without its row", Dash, true, nullptr},
		{"a namesake while the row's action lives", Namesake, false, nullptr},
		{"the gamepad row", Jump, true, QueryJumpPadRow},
		{"no action", nullptr, false, nullptr},
	};
	for (const FSlotCase& Case : SlotCases)
	{
		SCOPED_TRACE(Case.Name);
		// A failed search is expected to leave the id empty, so the id found by the case before
		// must not linger.
		RowId.Reset();
		const bool bFound = Input.FindBindingSlot(Case.Action, Case.bGamepad, RowId, bLocked, Slots);
		EXPECT_EQ(bFound, Case.Found != nullptr);
		EXPECT_EQ(RowId, Case.Found ? Case.Found : TEXT(""));
		if (bFound)
		{
			EXPECT_FALSE(bLocked);
			// The settings text is empty, so these are the slot counts without a bindings block:
			// two for a keyboard row, one for a gamepad row.
			EXPECT_EQ(Slots, Case.bGamepad ? 1 : 2);
		}
	}
	// A reloaded asset: the row's action is gone, the new object of that name finds it.
	Input.Bridge.RowDefs[*Input.Bridge.RowIndex.Find(QueryDashRow)].Action.Reset();
	// The same call with Namesake failed in the table. The one difference is that the row's
	// reference to its action was cleared, which lets the match by name take over.
	EXPECT_TRUE(Input.FindBindingSlot(Namesake, false, RowId, bLocked, Slots));
	EXPECT_EQ(RowId, QueryDashRow);
}

TEST_F(FZQBindingQueryTest, ResetsReturnADeviceKindAPagesBlocksOrEverythingToTheDefaults)
{
	StartGame(1);
	UInputMappingContext* Keys = MakeKeys();
	// Each page holds one block for one device kind, so resetting a page must give the same result
	// as resetting that device kind.
	const TSharedRef<FZQRuntime> Runtime = MakeInputRuntime(R"(page keys "Keys" {
  bindings keyboard "Keyboard" {
    device kbm
  }
}
page pad "Pad" {
  bindings pad "Gamepad" {
    device gamepad
  }
}
)");
	BuildRowsOf(*Runtime, {Keys});
	FZQInputService& Input = Runtime->GetInputService();
	ULocalPlayer* Player = GetLocalPlayer(0);
	// All three rows differ from their defaults, so what a case leaves behind shows exactly which
	// rows its reset reached.
	const zq::BindingOverrides Changed = MakeBindingRows({
		{ZQText::ToStdString(QueryJumpRow), {"J", ""}},
		{ZQText::ToStdString(QueryJumpPadRow), {"Gamepad_FaceButton_Top"}},
		{ZQText::ToStdString(QueryDashRow), {"E", ""}},
	});
	struct FCase
	{
		const char* Name;
		TFunction<void()> Reset;
		const TCHAR* Left;
	};
	// Left lists the surviving overrides by row id, which puts Dash before Jump. The comma in
	// "SpaceBar=J," separates J from the empty second slot. A reset row vanishes from the list
	// instead of being stored with its default key, so resetting everything leaves an empty text.
	const FCase Cases[] = {
		{"the gamepad", [&] { Input.ResetDeviceBindings(1, Player); },
			TEXT("/Game/Input/IMC_Keys/IA_Dash/LeftShift=E,; /Game/Input/IMC_Keys/IA_Jump/SpaceBar=J,")},
		{"keyboard and mouse", [&] { Input.ResetDeviceBindings(0, Player); }, TEXT("/Game/Input/IMC_Keys/IA_Jump/Gamepad_FaceButton_Bottom=Gamepad_FaceButton_Top")},
		{"one row", [&] { Input.ResetActionBindings(QueryDashRow, Player); },
			TEXT("/Game/Input/IMC_Keys/IA_Jump/Gamepad_FaceButton_Bottom=Gamepad_FaceButton_Top; /Game/Input/IMC_Keys/IA_Jump/SpaceBar=J,")},
		{"the page of the pad's block", [&] { Runtime->ResetPage(TEXT("pad"), nullptr); },
			TEXT("/Game/Input/IMC_Keys/IA_Dash/LeftShift=E,; /Game/Input/IMC_Keys/IA_Jump/SpaceBar=J,")},
		{"the page of the keyboard's block", [&] { Runtime->ResetPage(TEXT("keys"), nullptr); }, TEXT("/Game/Input/IMC_Keys/IA_Jump/Gamepad_FaceButton_Bottom=Gamepad_FaceButton_Top")},
		{"everything", [&] { Runtime->ResetAll(nullptr); }, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Both the overrides and the dirty flag are set back before each reset; otherwise a case
		// could pass on the changes of the one before it.
		Input.Bridge.PrimaryEntry.Overrides = Changed;
		Runtime->GetSavedDocuments().SetDirty(false);
		Case.Reset();
		EXPECT_EQ(DescribeBindingRows(Input.GetSavedBindings(nullptr)), Case.Left);
		EXPECT_TRUE(Runtime->GetSavedDocuments().IsDirty());
	}
	// Not managed, a reset leaves the rows alone.
	Runtime->GetMutableOptions().ManageKeyBindings = false;
	// The last case has removed every override, so they are put back to give the unmanaged resets
	// something they could wrongly clear.
	Input.Bridge.PrimaryEntry.Overrides = Changed;
	Input.ResetDeviceBindings(0, nullptr);
	Input.ResetActionBindings(QueryDashRow, nullptr);
	EXPECT_EQ(Input.Bridge.PrimaryEntry.Overrides, Changed);
}

TEST_F(FZQBindingQueryTest, ThePlayerSubsystemAnswersAnActionNoRowShowsFromEnhancedInput)
{
	StartGame(1);
	UInputMappingContext* Own = MakeAssetContext(TEXT("/Game/Input/IMC_Own"));
	UInputAction* Wave = MakeAction(TEXT("IA_Wave"), EInputActionValueType::Boolean);
	// The gamepad key is mapped between the two keyboard keys on purpose: slots count within a
	// device kind, in mapping order, so W is slot 0 and Q is slot 1.
	Own->MapKey(Wave, EKeys::W);
	Own->MapKey(Wave, EKeys::Gamepad_FaceButton_Left);
	Own->MapKey(Wave, EKeys::Q);
	// The context goes straight to Enhanced Input and no binding rows are built from it, so an
	// answer has to come from the player's active mappings.
	GetSubsystem(0)->AddMappingContext(Own, 0);
	// Enhanced Input rebuilds its mappings on a later tick after a context is added, so the query
	// needs a frame in between.
	TickFrames(1);
	const UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
	ASSERT_NE(Subsystem, nullptr);
	struct FCase
	{
		const UInputAction* Action;
		ETavroInputDevice Device;
		int32 Slot;
		const TCHAR* Key;
	};
	// A slot past the last key, a negative slot and a null action all answer with no key.
	const FCase Cases[] = {
		{Wave, ETavroInputDevice::KeyboardMouse, 0, TEXT("W")},
		{Wave, ETavroInputDevice::KeyboardMouse, 1, TEXT("Q")},
		{Wave, ETavroInputDevice::KeyboardMouse, 2, TEXT("-")},
		{Wave, ETavroInputDevice::Gamepad, 0, TEXT("Gamepad_FaceButton_Left")},
		{Wave, ETavroInputDevice::Gamepad, 1, TEXT("-")},
		{Wave, ETavroInputDevice::KeyboardMouse, -1, TEXT("-")},
		{nullptr, ETavroInputDevice::KeyboardMouse, 0, TEXT("-")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(DescribeKeys({Subsystem->GetKeyForAction(Case.Action, Case.Device, Case.Slot)}), Case.Key) << int32(Case.Device) << " " << Case.Slot;
	}
	EXPECT_FALSE(Subsystem->IsCapturingKey());
}
