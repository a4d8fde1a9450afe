// Key-binding cells on the stand-in: the key, its glyph's text or icon, the capture prompts and the
// unbound text; captures that end for other cells, locked and shared rows, a family switch and a
// cell destroyed while capturing; the rebind button's key query with and without a player.
#include "Runtime/ZQRuntime.h"
#include "TavroRebindButton.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "UmgKeyBindingTest.h"

using namespace UmgTest;

TEST_F(FUmgKeyBindingTest, CellsShowTheirKeyItsIconOrTextTheCapturePromptOrUnbound)
{
	StartBindingGame();
	UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
	ASSERT_NE(Subsystem, nullptr);
	const FString SpaceText = UTavroSettingsLibrary::GetInputGlyph(EKeys::SpaceBar, ETavroGlyphFamily::KeyboardMouse, 64.f).Text.ToString();
	const bool bPadIcon = UTavroSettingsLibrary::GetInputGlyph(EKeys::Gamepad_FaceButton_Bottom, ETavroGlyphFamily::Xbox, 64.f).bHasBrush;
	const FString PadText = UTavroSettingsLibrary::GetInputGlyph(EKeys::Gamepad_FaceButton_Bottom, ETavroGlyphFamily::Xbox, 64.f).Text.ToString();
	struct FCase
	{
		const char* Name;
		UInputAction* Action;
		ETavroInputDevice Device;
		int32 Slot;
		FKey Key;
		FString Idle;       // as shown before the capture
		FString Capturing;  // while capturing; empty: the capture is refused
	};
	const FCase Cases[] = {
		{"the first keyboard key", Jump, ETavroInputDevice::KeyboardMouse, 0, EKeys::SpaceBar, TEXT("'") + SpaceText + TEXT("' | no icon | enabled"),
			TEXT("'Press a Key' | no icon | enabled")},
		{"the second keyboard key", Jump, ETavroInputDevice::KeyboardMouse, 1, EKeys::E, TEXT("'E' | no icon | enabled"), TEXT("'Press a Key' | no icon | enabled")},
		{"the pad's button", Jump, ETavroInputDevice::Gamepad, 0, EKeys::Gamepad_FaceButton_Bottom,
			bPadIcon ? FString(TEXT("'' | icon | enabled")) : TEXT("'") + PadText + TEXT("' | no icon | enabled"), TEXT("'Press a Button' | no icon | enabled")},
		{"a slot without a key", Fire, ETavroInputDevice::KeyboardMouse, 1, FKey(), TEXT("'Unbound' | no icon | enabled"),
			TEXT("'Press a Key' | no icon | enabled")},
		{"no action", nullptr, ETavroInputDevice::KeyboardMouse, 0, FKey(), TEXT("'Unbound' | no icon | disabled"), FString()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTavroKeyBindingWidget* Cell = ShowCell(Case.Action, Case.Device, Case.Slot);
		ASSERT_NE(Cell, nullptr);
		EXPECT_EQ(Cell->GetKey(), Case.Key);
		EXPECT_EQ(Describe(*Cell), Case.Idle);
		EXPECT_EQ(Cell->BeginCapture(), !Case.Capturing.IsEmpty());
		if (!Case.Capturing.IsEmpty())
		{
			EXPECT_TRUE(Cell->IsCapturing());
			EXPECT_EQ(Describe(*Cell), Case.Capturing);
			// Ended without a key, the cell shows its key again.
			Subsystem->CancelKeyCapture();
			EXPECT_FALSE(Cell->IsCapturing());
			EXPECT_EQ(Describe(*Cell), Case.Idle);
		}
		Cell->RemoveFromParent();
	}
	// A hand-placed cell's label is its action's binding-row label, else its readable name.
	UTavroKeyBindingWidget* Crouching = ShowCell(Crouch, ETavroInputDevice::KeyboardMouse, 0);
	EXPECT_EQ(TextOf(Crouching->LabelText), FString(TEXT("IA Crouch")));
}

TEST_F(FUmgKeyBindingTest, ACaptureEndsOnlyForItsOwnCellAndADestroyedCellCancelsIt)
{
	StartBindingGame();
	UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
	ASSERT_NE(Subsystem, nullptr);
	UTavroKeyBindingWidget* First = ShowCell(Jump, ETavroInputDevice::KeyboardMouse, 0);
	UTavroKeyBindingWidget* Second = ShowCell(Jump, ETavroInputDevice::KeyboardMouse, 1);
	UTavroKeyBindingWidget* Pad = ShowCell(Jump, ETavroInputDevice::Gamepad, 0);
	ASSERT_TRUE(First && Second && Pad);

	// The accept key on the focused key button starts the capture.
	First->KeyButton->SetUserFocus(GetPlayerController(0));
	PaintFrame();
	StandIn::SendKeyDown(EKeys::Enter);
	ASSERT_TRUE(First->IsCapturing());
	EXPECT_TRUE(Subsystem->IsCapturingKey());
	// Another cell's end, for the other slot of the same action, leaves this one capturing.
	Subsystem->OnKeyCaptureFinished.Broadcast(Jump, ETavroInputDevice::KeyboardMouse, 1, false, FKey());
	EXPECT_TRUE(First->IsCapturing());
	Subsystem->OnKeyCaptureFinished.Broadcast(Jump, ETavroInputDevice::Gamepad, 0, false, FKey());
	EXPECT_TRUE(First->IsCapturing());
	// The player presses K: the capture ends and the binding's change shows it.
	PaintFrame();
	StandIn::SendKeyDown(EKeys::K);
	StandIn::SendKeyUp(EKeys::K);
	EXPECT_FALSE(First->IsCapturing());
	EXPECT_EQ(First->GetKey(), EKeys::K);
	EXPECT_EQ(TextOf(First->KeyText), FString(TEXT("K")));

	// A family switch refreshes the gamepad cells only.
	const int32 KeyboardBefore = RefreshesOf(Second);
	const int32 PadBefore = RefreshesOf(Pad);
	Subsystem->OnGlyphFamilyChanged.Broadcast(ETavroGlyphFamily::PlayStation);
	EXPECT_EQ(RefreshesOf(Second), KeyboardBefore);
	EXPECT_EQ(RefreshesOf(Pad), PadBefore + 1);

	// Removed during its capture, a cell cancels it; an idle cell's removal cancels nothing.
	ASSERT_TRUE(Second->BeginCapture());
	Pad->RemoveFromParent();
	PaintFrame();
	EXPECT_TRUE(Subsystem->IsCapturingKey());
	Second->RemoveFromParent();
	PaintFrame();
	EXPECT_FALSE(Subsystem->IsCapturingKey());
	EXPECT_FALSE(Second->IsCapturing());
}

TEST_F(FUmgKeyBindingTest, LockedAndSharedRowCellsRefuseToCapture)
{
	StartBindingGame();
	FTavroBindingInfo Binding;
	Binding.Action = Jump;
	Binding.Label = FText::FromString(TEXT("Jump"));
	Binding.Keys = {EKeys::SpaceBar, EKeys::E};
	struct FCase
	{
		const char* Name;
		bool bLocked;
		bool bShared;
		UInputAction* Action;
		bool bCaptures;
	};
	const FCase Cases[] = {
		{"a free row", false, false, Jump, true},
		{"a locked row", true, false, Jump, false},
		{"an action of two rows", false, true, Jump, false},
		{"a row without action", false, false, nullptr, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTavroKeyBindingWidget* Cell = ShowCell(nullptr, ETavroInputDevice::KeyboardMouse, 0);
		Binding.bLocked = Case.bLocked;
		Binding.Action = Case.Action;
		Cell->SetupFromRow(Binding, ETavroInputDevice::KeyboardMouse, 1, false, Case.bShared, TEXT("binding:moves:0"));
		Cell->Refresh();
		// From the row: its keys and label, the label hidden when asked.
		EXPECT_EQ(Cell->GetKey(), EKeys::E);
		EXPECT_EQ(TextOf(Cell->LabelText), FString(TEXT("Jump")));
		EXPECT_EQ(Cell->LabelText->GetVisibility(), ESlateVisibility::Collapsed);
		EXPECT_EQ(Cell->KeyButton->GetIsEnabled(), Case.bCaptures);
		EXPECT_EQ(Cell->BeginCapture(), Case.bCaptures);
		Cell->RemoveFromParent();
		PaintFrame();
	}
}

TEST_F(FUmgKeyBindingTest, TheShownKeyComesFromThePlayerElseFromTheMappingContexts)
{
	FZQRuntime& Runtime = StartBindingGame();
	UTavroKeyBindingWidget* Context = ShowCell(Jump, ETavroInputDevice::KeyboardMouse, 0);
	// The player rebinds the first key; the mapping contexts keep SpaceBar.
	UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
	ASSERT_TRUE(Subsystem->BeginKeyCapture(Jump, ETavroInputDevice::KeyboardMouse, 0));
	PaintFrame();
	StandIn::SendKeyDown(EKeys::Q);
	StandIn::SendKeyUp(EKeys::Q);
	ASSERT_EQ(Subsystem->GetKeyForAction(Jump, ETavroInputDevice::KeyboardMouse, 0), EKeys::Q);
	struct FCase
	{
		const char* Name;
		const UObject* Context;
		UInputAction* Action;
		ETavroInputDevice Device;
		int32 Slot;
		FKey Key;
		uint8 Family;
	};
	const FCase Cases[] = {
		{"the player's first key", Context, Jump, ETavroInputDevice::KeyboardMouse, 0, EKeys::Q, 0},
		{"the player's second key", Context, Jump, ETavroInputDevice::KeyboardMouse, 1, EKeys::E, 0},
		{"the player's pad button", Context, Jump, ETavroInputDevice::Gamepad, 0, EKeys::Gamepad_FaceButton_Bottom, 1},
		// Without a player: slot 0 from the input service's primary entry, the others from the contexts.
		{"no player, first key", nullptr, Jump, ETavroInputDevice::KeyboardMouse, 0, EKeys::Q, 0},
		{"no player, second key", nullptr, Jump, ETavroInputDevice::KeyboardMouse, 1, EKeys::E, 0},
		{"no player, pad button", nullptr, Jump, ETavroInputDevice::Gamepad, 0, EKeys::Gamepad_FaceButton_Bottom, 1},
		{"no player, a slot beyond the mapped keys", nullptr, Jump, ETavroInputDevice::KeyboardMouse, 2, FKey(), 0},
		{"a negative slot", Context, Jump, ETavroInputDevice::KeyboardMouse, -1, FKey(), 0},
		{"no action", Context, nullptr, ETavroInputDevice::Gamepad, 0, FKey(), 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		uint8 Family = 99;
		EXPECT_EQ(UTavroRebindButton::GetShownKey(Case.Context, Case.Action, Case.Device, Case.Slot, Family), Case.Key);
		EXPECT_EQ(Family, Case.Family);
	}
	// The mapped key query alone: the service's key for slot 0, the contexts' keys beyond.
	EXPECT_EQ(UTavroRebindButton::FindMappedKey(Jump, ETavroInputDevice::KeyboardMouse, 0), EKeys::Q);
	EXPECT_EQ(UTavroRebindButton::FindMappedKey(Jump, ETavroInputDevice::KeyboardMouse, 1), EKeys::E);
	EXPECT_EQ(UTavroRebindButton::FindMappedKey(Fire, ETavroInputDevice::Gamepad, 0), FKey());
	EXPECT_TRUE(Runtime.ManagesKeyBindings());
}
