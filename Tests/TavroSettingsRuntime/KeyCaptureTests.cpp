// Key capture: the state machine of one capture through the keys it ignores, refuses, binds or
// holds as a conflict, the answers to a conflict, refused starts, and the player subsystem's capture.
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/Events.h"
#include "InputServiceTest.h"
#include "Misc/Paths.h"
#include "RuntimeTestFixtures.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "ZQText.h"

namespace
{
	// A row id is the context's asset path, the action's name and the key the context maps by
	// default. The id stays the same when the row is rebound: JumpRow still ends in SpaceBar after
	// Jump has been given H. Jump has one row for the keyboard and one for the pad, and these are
	// captured separately.
	const TCHAR* const JumpRow = TEXT("/Game/Input/IMC_OnFoot/IA_Jump/SpaceBar");
	const TCHAR* const JumpPadRow = TEXT("/Game/Input/IMC_OnFoot/IA_Jump/Gamepad_FaceButton_Bottom");
	const TCHAR* const FireRow = TEXT("/Game/Input/IMC_OnFoot/IA_Fire/LeftMouseButton");
	const TCHAR* const ThrottleRow = TEXT("/Game/Input/IMC_OnFoot/IA_Throttle/Gamepad_RightTriggerAxis");
	const TCHAR* const LookRow = TEXT("/Game/Input/IMC_OnFoot/IA_Look/Gamepad_Left2D");
	const TCHAR* const HornRow = TEXT("/Game/Input/IMC_Vehicle/IA_Horn/H");
}

// Builds the two contexts the capture tests share and turns capture state and overrides into short
// texts, so that a whole state can be compared with one string. The expected strings depend on the
// exact output of the two describe functions; a change to either format has to be carried through
// the step table.
class FZQKeyCaptureTest : public FZQInputServiceTest
{
protected:
	// On foot (no group): Jump on SpaceBar and the pad's bottom face button, Fire on the left
	// mouse button, Throttle on the right trigger, Look on the left stick; in the vehicle group
	// "Vehicle": Horn on H.
	TSharedRef<FZQRuntime> MakeCaptureRuntime()
	{
		UInputMappingContext* OnFoot = MakeAssetContext(TEXT("/Game/Input/IMC_OnFoot"));
		UInputMappingContext* Vehicle = MakeAssetContext(TEXT("/Game/Input/IMC_Vehicle"));
		Jump = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
		OnFoot->MapKey(Jump, EKeys::SpaceBar);
		OnFoot->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
		OnFoot->MapKey(MakeAction(TEXT("IA_Fire"), EInputActionValueType::Boolean), EKeys::LeftMouseButton);
		OnFoot->MapKey(MakeAction(TEXT("IA_Throttle"), EInputActionValueType::Axis1D), EKeys::Gamepad_RightTriggerAxis);
		OnFoot->MapKey(MakeAction(TEXT("IA_Look"), EInputActionValueType::Axis2D), EKeys::Gamepad_Left2D);
		Vehicle->MapKey(MakeAction(TEXT("IA_Horn"), EInputActionValueType::Boolean), EKeys::H);
		// The recipe names just the vehicle context. That is why a conflict on Horn is labelled
		// "Horn (Vehicle)" while one on Jump, whose context is in no group, is labelled "Jump".
		TSharedRef<FZQRuntime> Runtime = MakeInputRuntime(R"(input {
  group vehicle "Vehicle" {
    context "/Game/Input/IMC_Vehicle"
  }
}
)");
		BuildRowsOf(*Runtime, {OnFoot, Vehicle});
		return Runtime;
	}

	// Gives the state, then the action and slot being captured, then each conflicting slot in
	// brackets, then the message in quotes, as in "conflict IA_Fire:0 [IA_Jump 0 Jump] 'H is
	// already used by Jump.'". Conflicts and message are printed in the idle state too, so
	// leftovers from a finished capture would fail the comparison with "idle".
	static FString DescribeCapture(const FZQKeyCapture& Capture)
	{
		static const TCHAR* const States[] = {TEXT("idle"), TEXT("capturing"), TEXT("conflict")};
		// The state is used as an index into the names, so their order must match the state values
		// 0, 1 and 2. A higher value prints "?" instead of reading past the array.
		FString Text = Capture.CaptureState < 3 ? States[Capture.CaptureState] : TEXT("?");
		if (!Capture.IsIdle())
		{
			// GetPath drops the key at the end of the id and GetCleanFilename keeps the last name
			// left: "/Game/Input/IMC_OnFoot/IA_Jump/SpaceBar" becomes "IA_Jump".
			Text += FString::Printf(TEXT(" %s:%d"), *FPaths::GetCleanFilename(FPaths::GetPath(Capture.RowId)), Capture.KeySlot);
		}
		for (const FZQKeyConflict& Conflict : Capture.Conflicts)
		{
			Text += FString::Printf(TEXT(" [%s %d %s]"), *FPaths::GetCleanFilename(FPaths::GetPath(Conflict.RowId)), Conflict.KeySlot, *Conflict.Label.ToString());
		}
		if (!Capture.Message.IsEmpty())
		{
			Text += TEXT(" '") + Capture.Message.ToString() + TEXT("'");
		}
		return Text;
	}

	// The overrides with each row named by its action.
	static FString DescribeRowsByAction(const zq::BindingOverrides& Rows)
	{
		// The lines are not sorted here, so the text follows the iteration order of the overrides.
		// The expected texts have them in id order, which puts the rows of IMC_OnFoot before Horn
		// of IMC_Vehicle.
		TArray<FString> Lines;
		for (const auto& [Id, Keys] : Rows)
		{
			TArray<FString> Names;
			for (const std::string& Key : Keys)
			{
				// An empty string is a slot without a key. Printing it as "-" keeps the slot
				// positions visible: {"H", ""} becomes "H,-", which differs from a row with a
				// single slot such as Throttle's.
				Names.Add(Key.empty() ? FString(TEXT("-")) : ZQText::ToFString(Key));
			}
			Lines.Add(FPaths::GetCleanFilename(FPaths::GetPath(ZQText::ToFString(Id))) + TEXT("=") + FString::Join(Names, TEXT(",")));
		}
		return FString::Join(Lines, TEXT(" "));
	}

	UInputAction* Jump = nullptr;
};

// Runs one long capture session on a single runtime. The steps build on each other: a bind made by
// one step is the starting point of those after it, so a step cannot be moved or removed without
// working out the expected rows again.
TEST_F(FZQKeyCaptureTest, ACaptureIgnoresRefusesBindsOrHoldsEachKeyAsTheTableSays)
{
	const TSharedRef<FZQRuntime> Runtime = MakeCaptureRuntime();
	FZQInputService& Input = Runtime->GetInputService();
	// The conflict steps need Horn's row. Stopping here with the list of rows tells more than a
	// long series of failed steps.
	ASSERT_NE(FindRow(*Runtime, HornRow), nullptr) << JoinLines(DescribeRows(*Runtime));
	int32 Announced = 0;
	Runtime->OnValuesChanged().AddLambda([&Announced] { ++Announced; });
	enum class EDo
	{
		Begin,
		Offer,
		Swap,
		Replace,
		Cancel,
	};
	// Row and Slot are read by Begin alone, Key and bTaken by Offer alone; other steps carry
	// fillers there. The last three fields are checked after every step.
	struct FStep
	{
		const char* Name;
		EDo Do;
		const TCHAR* Row;
		int32 Slot;
		FKey Key;
		// Whether the offer was consumed, not whether the key was bound. An ignored or reserved
		// key is taken as well while the capture waits; in conflict or when idle the key is left
		// to others.
		bool bTaken;
		const TCHAR* Capture;
		// The complete overrides after the step, not just its change. The text stays empty until
		// the first swap, because taking the slot's own key ends the capture without writing an
		// override.
		const TCHAR* Rows;
		// Announcements made by this step alone: one when the capture or its message changes, none
		// when a key is ignored or there was nothing to cancel.
		int32 Announced;
	};
	// Swapping hands the old key of the captured slot to the other row: Jump slot 0 goes from
	// SpaceBar to H, and Horn gets SpaceBar. From the empty Jump slot 1 there is nothing to hand
	// over, so Horn ends as "-,-". Replacing gives nothing back: Fire takes H, Jump slot 0 becomes
	// "-", and Fire's left mouse button is not passed on.
	const FStep Steps[] = {
		{"begun", EDo::Begin, JumpRow, 0, FKey(), false, TEXT("capturing IA_Jump:0"), TEXT(""), 1},
		{"a gamepad key on a keyboard row", EDo::Offer, nullptr, 0, EKeys::Gamepad_FaceButton_Top, true, TEXT("capturing IA_Jump:0"), TEXT(""), 0},
		{"an axis on a digital slot", EDo::Offer, nullptr, 0, EKeys::MouseX, true, TEXT("capturing IA_Jump:0"), TEXT(""), 0},
		{"a virtual key", EDo::Offer, nullptr, 0, EKeys::Virtual_Accept, true, TEXT("capturing IA_Jump:0"), TEXT(""), 0},
		{"no key", EDo::Offer, nullptr, 0, FKey(), true, TEXT("capturing IA_Jump:0"), TEXT(""), 0},
		{"a reserved key", EDo::Offer, nullptr, 0, EKeys::F13, true, TEXT("capturing IA_Jump:0 'F13 cannot be bound.'"), TEXT(""), 1},
		{"the slot's own key", EDo::Offer, nullptr, 0, EKeys::SpaceBar, true, TEXT("idle"), TEXT(""), 1},
		{"begun again", EDo::Begin, JumpRow, 0, FKey(), false, TEXT("capturing IA_Jump:0"), TEXT(""), 1},
		{"a key of a row in a group", EDo::Offer, nullptr, 0, EKeys::H, true, TEXT("conflict IA_Jump:0 [IA_Horn 0 Horn (Vehicle)] 'H is already used by Horn (Vehicle).'"), TEXT(""), 1},
		{"a key while in conflict is not taken", EDo::Offer, nullptr, 0, EKeys::K, false, TEXT("conflict IA_Jump:0 [IA_Horn 0 Horn (Vehicle)] 'H is already used by Horn (Vehicle).'"), TEXT(""), 0},
		{"swapped", EDo::Swap, nullptr, 0, FKey(), false, TEXT("idle"), TEXT("IA_Jump=H,- IA_Horn=SpaceBar,-"), 1},
		{"an empty slot begun", EDo::Begin, JumpRow, 1, FKey(), false, TEXT("capturing IA_Jump:1"), TEXT("IA_Jump=H,- IA_Horn=SpaceBar,-"), 1},
		{"a key the horn now has", EDo::Offer, nullptr, 0, EKeys::SpaceBar, true, TEXT("conflict IA_Jump:1 [IA_Horn 0 Horn (Vehicle)] 'Space Bar is already used by Horn (Vehicle).'"), TEXT("IA_Jump=H,- IA_Horn=SpaceBar,-"), 1},
		{"swapped from an empty slot clears", EDo::Swap, nullptr, 0, FKey(), false, TEXT("idle"), TEXT("IA_Jump=H,SpaceBar IA_Horn=-,-"), 1},
		{"fire begun", EDo::Begin, FireRow, 0, FKey(), false, TEXT("capturing IA_Fire:0"), TEXT("IA_Jump=H,SpaceBar IA_Horn=-,-"), 1},
		{"a key of a row without a group", EDo::Offer, nullptr, 0, EKeys::H, true, TEXT("conflict IA_Fire:0 [IA_Jump 0 Jump] 'H is already used by Jump.'"), TEXT("IA_Jump=H,SpaceBar IA_Horn=-,-"), 1},
		{"replaced", EDo::Replace, nullptr, 0, FKey(), false, TEXT("idle"), TEXT("IA_Fire=H,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 1},
		{"fire begun again", EDo::Begin, FireRow, 0, FKey(), false, TEXT("capturing IA_Fire:0"), TEXT("IA_Fire=H,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 1},
		{"a conflict", EDo::Offer, nullptr, 0, EKeys::SpaceBar, true, TEXT("conflict IA_Fire:0 [IA_Jump 1 Jump] 'Space Bar is already used by Jump.'"), TEXT("IA_Fire=H,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 1},
		{"cancelled in conflict", EDo::Cancel, nullptr, 0, FKey(), false, TEXT("idle"), TEXT("IA_Fire=H,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 1},
		{"cancelled while idle", EDo::Cancel, nullptr, 0, FKey(), false, TEXT("idle"), TEXT("IA_Fire=H,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 0},
		{"a second start while one runs starts anew", EDo::Begin, FireRow, 1, FKey(), false, TEXT("capturing IA_Fire:1"), TEXT("IA_Fire=H,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 1},
		{"", EDo::Begin, JumpRow, 0, FKey(), false, TEXT("capturing IA_Jump:0"), TEXT("IA_Fire=H,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 1},
		{"escape cancels", EDo::Offer, nullptr, 0, EKeys::Escape, true, TEXT("idle"), TEXT("IA_Fire=H,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 1},
		{"a free key", EDo::Begin, FireRow, 0, FKey(), false, TEXT("capturing IA_Fire:0"), TEXT("IA_Fire=H,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 1},
		{"is bound at once", EDo::Offer, nullptr, 0, EKeys::G, true, TEXT("idle"), TEXT("IA_Fire=G,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 1},
		{"the trigger", EDo::Begin, ThrottleRow, 0, FKey(), false, TEXT("capturing IA_Throttle:0"), TEXT("IA_Fire=G,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 1},
		{"takes no button", EDo::Offer, nullptr, 0, EKeys::Gamepad_FaceButton_Right, true, TEXT("capturing IA_Throttle:0"), TEXT("IA_Fire=G,- IA_Jump=-,SpaceBar IA_Horn=-,-"), 0},
		{"but another trigger", EDo::Offer, nullptr, 0, EKeys::Gamepad_LeftTriggerAxis, true, TEXT("idle"),
			TEXT("IA_Fire=G,- IA_Jump=-,SpaceBar IA_Throttle=Gamepad_LeftTriggerAxis IA_Horn=-,-"), 1},
		{"a pad button", EDo::Begin, JumpPadRow, 0, FKey(), false, TEXT("capturing IA_Jump:0"), TEXT("IA_Fire=G,- IA_Jump=-,SpaceBar IA_Throttle=Gamepad_LeftTriggerAxis IA_Horn=-,-"), 1},
		{"takes no stick", EDo::Offer, nullptr, 0, EKeys::Gamepad_LeftX, true, TEXT("capturing IA_Jump:0"), TEXT("IA_Fire=G,- IA_Jump=-,SpaceBar IA_Throttle=Gamepad_LeftTriggerAxis IA_Horn=-,-"), 0},
		{"and no keyboard key", EDo::Offer, nullptr, 0, EKeys::K, true, TEXT("capturing IA_Jump:0"), TEXT("IA_Fire=G,- IA_Jump=-,SpaceBar IA_Throttle=Gamepad_LeftTriggerAxis IA_Horn=-,-"), 0},
		{"the menu button cancels", EDo::Offer, nullptr, 0, EKeys::Gamepad_Special_Right, true, TEXT("idle"), TEXT("IA_Fire=G,- IA_Jump=-,SpaceBar IA_Throttle=Gamepad_LeftTriggerAxis IA_Horn=-,-"), 1},
		{"idle takes nothing", EDo::Offer, nullptr, 0, EKeys::J, false, TEXT("idle"), TEXT("IA_Fire=G,- IA_Jump=-,SpaceBar IA_Throttle=Gamepad_LeftTriggerAxis IA_Horn=-,-"), 0},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		// Reset before the action, so that the count covers this step and not the ones before it.
		Announced = 0;
		switch (Step.Do)
		{
		case EDo::Begin:
			// The null player stands for the primary entry, whose overrides are read below. What
			// the start did is judged by the state text.
			Input.BeginCapture(Step.Row, Step.Slot, nullptr);
			break;
		case EDo::Offer:
			EXPECT_EQ(Input.OfferCapturedKey(Step.Key, nullptr), Step.bTaken);
			break;
		case EDo::Swap:
			// Answer 0 swaps the two slots' keys. The pending key comes from the capture itself,
			// so nothing else is passed.
			Input.ResolveConflict(0, nullptr);
			break;
		case EDo::Replace:
			// Answer 1 takes the key and leaves the other slot empty.
			Input.ResolveConflict(1, nullptr);
			break;
		case EDo::Cancel:
			// Cancelling in conflict drops the pending key: Fire keeps H although SpaceBar had
			// been offered.
			Input.CancelKeyCapture(nullptr);
			break;
		}
		const FString Capture = DescribeCapture(Input.GetCapture(nullptr));
		EXPECT_EQ(Capture, Step.Capture);
		// A capture held in conflict still counts as capturing, so IsCapturing has to be true in
		// both states that are not idle.
		EXPECT_EQ(Input.IsCapturing(nullptr), !Input.GetCapture(nullptr).IsIdle());
		EXPECT_EQ(DescribeRowsByAction(Input.Bridge.PrimaryEntry.Overrides), Step.Rows);
		EXPECT_EQ(Announced, Step.Announced);
	}
	// Every bind was committed: a save is due.
	EXPECT_TRUE(Runtime->GetSavedDocuments().IsDirty());
}

// Checks the starts that must leave the service idle and silent, then a row that disappears
// between the start of a capture and its key.
TEST_F(FZQKeyCaptureTest, StartsOnRowsThatCannotTakeTheKeyAreRefusedAndAGoneRowCancels)
{
	const TSharedRef<FZQRuntime> Runtime = MakeCaptureRuntime();
	FZQInputService& Input = Runtime->GetInputService();
	int32 Announced = 0;
	Runtime->OnValuesChanged().AddLambda([&Announced] { ++Announced; });
	struct FCase
	{
		const char* Name;
		const TCHAR* Row;
		int32 Slot;
	};
	// Slots count from 0, so a keyboard row accepts 0 and 1 and a gamepad row just 0. Slot 2 on
	// the first and slot 1 on the second are the nearest values out of range.
	const FCase Cases[] = {
		{"an unknown row", TEXT("/Game/Input/IMC_OnFoot/IA_Swim/S"), 0},
		{"a locked row", LookRow, 0},
		{"a negative slot", JumpRow, -1},
		{"a slot beyond the keyboard's two", JumpRow, 2},
		{"a slot beyond the gamepad's one", JumpPadRow, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Input.BeginCapture(Case.Row, Case.Slot, nullptr);
		EXPECT_FALSE(Input.IsCapturing(nullptr));
		// The counter is not reset between the cases, so a single announcement from an earlier
		// refusal would fail here too.
		EXPECT_EQ(Announced, 0);
	}
	// Shows that Look was refused for being locked and not for being absent, which is what the
	// unknown row above already covers.
	ASSERT_NE(FindRow(*Runtime, LookRow), nullptr);
	EXPECT_TRUE(FindRow(*Runtime, LookRow)->bLocked);

	// The row went while the capture waited: the next key cancels it and is not bound anywhere.
	Input.BeginCapture(FireRow, 0, nullptr);
	// The capture holds the row's id, so taking the id out of the index is enough to leave it
	// without a row.
	Input.Bridge.RowIndex.Remove(FireRow);
	// The key is reported as taken although it ends up nowhere: the capture was still waiting when
	// the key arrived.
	EXPECT_TRUE(Input.OfferCapturedKey(EKeys::K, nullptr));
	EXPECT_FALSE(Input.IsCapturing(nullptr));
	EXPECT_TRUE(Input.Bridge.PrimaryEntry.Overrides.empty());
}

// Sends real Slate events to the player subsystem and watches three things: whether Slate reports
// the event as handled, whether the capture is still running, and what the finish delegate
// recorded.
TEST_F(FZQKeyCaptureTest, ThePlayerSubsystemCapturesThroughItsPreProcessorAndAnnouncesTheEnd)
{
	// Slate has to exist before anything calls FSlateApplication::Get, as the key and pointer
	// events below do.
	FSlateApplication::Create();
	// Set before the game starts, so that the runtime already finds it on startup.
	Project().bManageKeyBindings = true;
	StartGame(1);
	UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
	ASSERT_NE(Subsystem, nullptr);
	// The player subsystem works with the runtime that the game started, so the rows must be built
	// in that one and not in a separate runtime as in the tests above.
	FZQRuntime* Engine = UTavroSettingsSubsystem::GetStartedRuntime();
	ASSERT_NE(Engine, nullptr);
	UInputMappingContext* OnFoot = MakeAssetContext(TEXT("/Game/Input/IMC_OnFoot"));
	UInputAction* Action = MakeAction(TEXT("IA_Jump"), EInputActionValueType::Boolean);
	OnFoot->MapKey(Action, EKeys::SpaceBar);
	// The action gets just a SpaceBar row. This is what makes the gamepad start below a refused
	// one.
	BuildRowsOf(*Engine, {OnFoot});
	FZQInputService& Input = Engine->GetInputService();
	ASSERT_NE(FindRow(*Engine, JumpRow), nullptr) << JoinLines(DescribeRows(*Engine));

	// A dynamic delegate does not keep its object alive; the strong pointer protects the recorder
	// from garbage collection during the test.
	TStrongObjectPtr<URuntimeTestCaptureRecorder> Recorder(NewObject<URuntimeTestCaptureRecorder>());
	Subsystem->OnKeyCaptureFinished.AddDynamic(Recorder.Get(), &URuntimeTestCaptureRecorder::Record);
	// A reference to the recorder's own array, so resetting it between the sections clears what
	// was recorded.
	TArray<FString>& Finished = Recorder->Lines;
	// Returns Slate's answer, which is true when something handled the key. The user index decides
	// whose key it is: player 0's capture does not react to user 3.
	auto Press = [](const FKey& Key, int32 UserIndex, bool bRepeat = false) {
		return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), uint32(UserIndex), bRepeat, 0, 0));
	};

	// Refused starts: no action, a negative slot, a device the action has no row on, a slot beyond.
	EXPECT_FALSE(Subsystem->BeginKeyCapture(nullptr, ETavroInputDevice::KeyboardMouse, 0));
	EXPECT_FALSE(Subsystem->BeginKeyCapture(Action, ETavroInputDevice::KeyboardMouse, -1));
	EXPECT_FALSE(Subsystem->BeginKeyCapture(Action, ETavroInputDevice::Gamepad, 0));
	EXPECT_FALSE(Subsystem->BeginKeyCapture(Action, ETavroInputDevice::KeyboardMouse, 2));
	EXPECT_FALSE(Subsystem->IsCapturingKey());

	// Slot 1 is empty at this point, so the bind below fills a free slot and the recorded line
	// ends in slot 1.
	ASSERT_TRUE(Subsystem->BeginKeyCapture(Action, ETavroInputDevice::KeyboardMouse, 1));
	EXPECT_TRUE(Subsystem->IsCapturingKey());
	// A second start while one runs is refused.
	EXPECT_FALSE(Subsystem->BeginKeyCapture(Action, ETavroInputDevice::KeyboardMouse, 0));
	// Another user's key, a repeat and an ignored key go on as before; the capture's key is consumed.
	EXPECT_FALSE(Press(EKeys::K, 3));
	// A pad button cannot go on a keyboard slot, yet it is consumed, and the capture goes on
	// waiting for a usable key.
	EXPECT_TRUE(Press(EKeys::Gamepad_FaceButton_Top, 0));
	EXPECT_TRUE(Subsystem->IsCapturingKey());
	EXPECT_TRUE(Press(EKeys::K, 0));
	EXPECT_FALSE(Subsystem->IsCapturingKey());
	EXPECT_EQ(Finished, TArray<FString>({TEXT("IA_Jump 0 1 bound K")})) << JoinLines(Finished);
	// The public getter must agree with the recorded line: K sits in slot 1, the slot that was
	// asked for.
	EXPECT_EQ(DescribeKeys({Subsystem->GetKeyForAction(Action, ETavroInputDevice::KeyboardMouse, 1)}), TEXT("K"));
	// Once it ended the capture takes no key.
	Press(EKeys::L, 0);
	// What Slate answers for L is left open. What counts is that no second line was recorded and
	// slot 1 still holds K.
	EXPECT_EQ(Finished.Num(), 1);
	EXPECT_EQ(DescribeKeys({Subsystem->GetKeyForAction(Action, ETavroInputDevice::KeyboardMouse, 1)}), TEXT("K"));

	// Cancelled by the game; then nothing more happens on a second cancel.
	Finished.Reset();
	ASSERT_TRUE(Subsystem->BeginKeyCapture(Action, ETavroInputDevice::KeyboardMouse, 0));
	Subsystem->CancelKeyCapture();
	Subsystem->CancelKeyCapture();
	EXPECT_FALSE(Subsystem->IsCapturingKey());
	// Here the capture belongs to the local player, so the service is asked with that player and
	// not with null.
	EXPECT_FALSE(Input.IsCapturing(GetLocalPlayer(0)));
	// One line for two cancels: the second finds no capture and announces nothing.
	EXPECT_EQ(Finished, TArray<FString>({TEXT("IA_Jump 0 0 not bound -")})) << JoinLines(Finished);

	// Escape ends the capture without a key.
	Finished.Reset();
	ASSERT_TRUE(Subsystem->BeginKeyCapture(Action, ETavroInputDevice::KeyboardMouse, 0));
	EXPECT_TRUE(Press(EKeys::Escape, 0));
	EXPECT_EQ(Finished, TArray<FString>({TEXT("IA_Jump 0 0 not bound -")})) << JoinLines(Finished);

	// The wheel offers a scroll key by its direction, a mouse button itself.
	Finished.Reset();
	// Only the button and the wheel movement matter to a capture; the other values are neutral.
	auto Pointer = [](const FKey& Button, float WheelDelta) { return FPointerEvent(0, 0, FVector2D(), FVector2D(), TSet<FKey>(), Button, WheelDelta, FModifierKeysState()); };
	ASSERT_TRUE(Subsystem->BeginKeyCapture(Action, ETavroInputDevice::KeyboardMouse, 0));
	// A wheel event without movement has no direction and so no key. It is passed on and the
	// capture stays open, which is why the next event needs no new start.
	EXPECT_FALSE(FSlateApplication::Get().ProcessMouseWheelOrGestureEvent(Pointer(FKey(), 0.0f), nullptr));
	// A negative delta is a scroll down, so -1.0 binds MouseScrollDown.
	EXPECT_TRUE(FSlateApplication::Get().ProcessMouseWheelOrGestureEvent(Pointer(FKey(), -1.0f), nullptr));
	// The scroll ended the first capture, so the mouse button needs a start of its own, this time
	// for slot 1.
	ASSERT_TRUE(Subsystem->BeginKeyCapture(Action, ETavroInputDevice::KeyboardMouse, 1));
	EXPECT_TRUE(FSlateApplication::Get().ProcessMouseButtonDownEvent(nullptr, Pointer(EKeys::RightMouseButton, 0.0f)));
	EXPECT_EQ(Finished, TArray<FString>({TEXT("IA_Jump 0 0 bound MouseScrollDown"), TEXT("IA_Jump 0 1 bound RightMouseButton")})) << JoinLines(Finished);
}
