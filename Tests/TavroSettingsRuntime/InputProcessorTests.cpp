// The Slate pre-processors: gamepad accept routed along the focus path, key releases held back
// after a screen gives the input back, and no heap allocation from the processors on idle frames.
#include "AllocationCounter.h"
#include "EnhancedInputTest.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "HAL/PlatformTime.h"
#include "Input/Events.h"
#include "Input/ZQInputProcessors.h"
#include "Input/ZQPauseInput.h"
#include "RuntimeTestFixtures.h"
#include "SlateTestWidgets.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "Widgets/SWindow.h"

namespace
{
	FKeyEvent KeyEvent(const FKey& Key, uint32 User = 0, bool bRepeat = false)
	{
		// No modifier keys and zero character and key codes, so a processor can tell these events
		// apart only by key, user and repeat flag.
		return FKeyEvent(Key, FModifierKeysState(), User, bRepeat, 0, 0);
	}
}

class FZQInputProcessorTest : public FEnhancedInputTest
{
protected:
	// A window holding Outer around Inner; Inner has user 0's focus.
	void MakeFocusPath()
	{
		FSlateApplication::Create();
		Log = MakeShared<TArray<FString>>();
		// Both widgets write into one log, so it shows the order of events across them and not
		// just within each.
		SAssignNew(Outer, SRecordingWidget, Log.ToSharedRef()).Name(TEXT("outer"))[SAssignNew(Inner, SRecordingWidget, Log.ToSharedRef()).Name(TEXT("inner"))];
		Window = SNew(SWindow).ClientSize(FVector2D(200, 100))[Outer.ToSharedRef()];
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
		ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Inner));
		// Drops whatever the set-up logged, so a test's first comparison sees only its own events.
		Log->Reset();
	}

	TArray<FString> TakeLog()
	{
		// Moves the lines out and leaves the shared array in place, because the widgets keep
		// writing to that same array. The Reset makes it surely empty after the move.
		TArray<FString> Lines = MoveTemp(*Log);
		Log->Reset();
		return Lines;
	}

	TSharedPtr<TArray<FString>> Log;
	TSharedPtr<SRecordingWidget> Outer;
	TSharedPtr<SRecordingWidget> Inner;
	TSharedPtr<SWindow> Window;
};

TEST_F(FZQInputProcessorTest, PadAcceptIsRoutedDownTheFocusPathWhenTheTargetDeclines)
{
	MakeFocusPath();
	bool bTargetTakesNormalRoute = false;
	int32 Asked = 0;
	// Attached to the outer widget while the inner one has the focus, so the processor has to find
	// the target along the focus path. The lambda reads the flag by reference, which lets later
	// steps change the answer without attaching again.
	FZQPadAcceptTarget::Attach(*Outer, [&] {
		++Asked;
		return bTargetTakesNormalRoute;
	});
	FZQPadAcceptProcessor Processor;
	FSlateApplication& Slate = FSlateApplication::Get();
	const FKey Accept = EKeys::Gamepad_FaceButton_Bottom;

	struct FCase
	{
		const char* Name;
		TFunction<bool()> Send;
		bool bHandled;
		TArray<FString> Log;
	};
	// The order matters, as the cases share one processor: the press is taken, so its repeat and
	// release are too, but a second release finds nothing to end. A press goes as preview from
	// outer to inner, then as key down from inner to outer; a release only bubbles up. The
	// processor reports it handled even though neither widget did.
	const FCase Cases[] = {
		{"press", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(Accept)); }, true,
			{TEXT("outer.PreviewKeyDown Gamepad_FaceButton_Bottom"), TEXT("inner.PreviewKeyDown Gamepad_FaceButton_Bottom"), TEXT("inner.KeyDown Gamepad_FaceButton_Bottom"), TEXT("outer.KeyDown Gamepad_FaceButton_Bottom")}},
		{"held", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(Accept, 0, true)); }, true,
			{TEXT("outer.PreviewKeyDown Gamepad_FaceButton_Bottom repeat"), TEXT("inner.PreviewKeyDown Gamepad_FaceButton_Bottom repeat"), TEXT("inner.KeyDown Gamepad_FaceButton_Bottom repeat"), TEXT("outer.KeyDown Gamepad_FaceButton_Bottom repeat")}},
		{"released", [&] { return Processor.HandleKeyUpEvent(Slate, KeyEvent(Accept)); }, true, {TEXT("inner.KeyUp Gamepad_FaceButton_Bottom"), TEXT("outer.KeyUp Gamepad_FaceButton_Bottom")}},
		{"released again", [&] { return Processor.HandleKeyUpEvent(Slate, KeyEvent(Accept)); }, false, {}},
		{"a repeat of no taken press", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(Accept, 0, true)); }, false, {}},
		{"another key", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(EKeys::Gamepad_FaceButton_Right)); }, false, {}},
		{"another user without focus", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(Accept, 3)); }, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Case.Send(), Case.bHandled);
		EXPECT_EQ(TakeLog(), Case.Log);
	}

	// The first handled reply ends the route.
	Inner->SetReply(TEXT("PreviewKeyDown"), FReply::Handled());
	// The inner widget handles the preview, so no KeyDown follows and the log ends after two
	// lines.
	EXPECT_TRUE(Processor.HandleKeyDownEvent(Slate, KeyEvent(Accept)));
	EXPECT_EQ(TakeLog(), TArray<FString>({TEXT("outer.PreviewKeyDown Gamepad_FaceButton_Bottom"), TEXT("inner.PreviewKeyDown Gamepad_FaceButton_Bottom")}));
	// The release belongs to the processor because it took the press, whichever widget handled
	// that press.
	EXPECT_TRUE(Processor.HandleKeyUpEvent(Slate, KeyEvent(Accept)));
	TakeLog();

	// A target that answers true lets the press and its release go the normal way.
	bTargetTakesNormalRoute = true;
	Asked = 0;
	EXPECT_FALSE(Processor.HandleKeyDownEvent(Slate, KeyEvent(Accept)));
	EXPECT_FALSE(Processor.HandleKeyDownEvent(Slate, KeyEvent(Accept, 0, true)));
	EXPECT_FALSE(Processor.HandleKeyUpEvent(Slate, KeyEvent(Accept)));
	EXPECT_EQ(TakeLog(), TArray<FString>());
	// The target is asked on the press alone, and the repeat and the release follow that answer.
	// Asking again could split one press between the two routes if the answer changed while the
	// key was down.
	EXPECT_EQ(Asked, 1);

	// Focus outside any target: not the processor's.
	bTargetTakesNormalRoute = false;
	ASSERT_TRUE(Slate.SetUserFocus(0, Outer));
	TakeLog();
	// With no focused widget there is no path to search for a target, so the press below is left
	// to Slate. The log is emptied around the focus changes to keep their events out of the
	// comparison.
	Slate.ClearUserFocus(0);
	TakeLog();
	EXPECT_FALSE(Processor.HandleKeyDownEvent(Slate, KeyEvent(Accept)));
	EXPECT_EQ(TakeLog(), TArray<FString>());
}

TEST_F(FZQInputProcessorTest, ThePressOfADisabledWidgetIsNotOfferedToIt)
{
	MakeFocusPath();
	// With a null callback there is nothing to ask, and the processor routes the press itself.
	FZQPadAcceptTarget::Attach(*Outer, nullptr);
	Inner->SetEnabled(false);
	FZQPadAcceptProcessor Processor;
	EXPECT_TRUE(Processor.HandleKeyDownEvent(FSlateApplication::Get(), KeyEvent(EKeys::Gamepad_FaceButton_Bottom)));
	const TArray<FString> Lines = TakeLog();
	// Only the inner widget's lines are ruled out. The press still counts as handled, so Slate
	// does not send it a second time.
	EXPECT_FALSE(Lines.ContainsByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("inner.")); }));
}

TEST_F(FZQInputProcessorTest, KeysPressedInsideAScreenHaveTheirReleasesSwallowedForOneAndAHalfSeconds)
{
	FSlateApplication::Create();
	FSlateApplication& Slate = FSlateApplication::Get();
	FZQKeyReleaseProcessor Processor;
	// Held before the screen opened: not recorded.
	Processor.HandleKeyDownEvent(Slate, KeyEvent(EKeys::W));
	// Recording is for user 0 only, which is why keys and releases of user 1 pass untouched below.
	Processor.BeginRecording(0);
	struct FCase
	{
		const char* Name;
		TFunction<bool()> Send;
		bool bHandled;
	};
	// While recording, the processor only watches and returns false for everything. At the end
	// Escape and W are still down: Enter was released inside, SpaceBar was user 1's, and a repeat
	// of A is not a new press. W counts because it was pressed again inside.
	const FCase Inside[] = {
		{"Escape down", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(EKeys::Escape)); }, false},
		{"Enter down", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(EKeys::Enter)); }, false},
		{"another user's key", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(EKeys::SpaceBar, 1)); }, false},
		{"Enter released inside", [&] { return Processor.HandleKeyUpEvent(Slate, KeyEvent(EKeys::Enter)); }, false},
		{"the earlier W released inside", [&] { return Processor.HandleKeyUpEvent(Slate, KeyEvent(EKeys::W)); }, false},
		{"W down again", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(EKeys::W)); }, false},
		{"a repeat of A", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(EKeys::A, 0, true)); }, false},
	};
	for (const FCase& Case : Inside)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Case.Send(), Case.bHandled);
	}
	StandIn::SetClock(100.0);
	Processor.EndRecording(FPlatformTime::Seconds());
	EXPECT_TRUE(Processor.bSwallowReleases);
	// The deadline is the time given to EndRecording plus 1.5 seconds: 100.0 + 1.5 = 101.5.
	EXPECT_DOUBLE_EQ(Processor.ReleaseDeadline, 101.5);
	// Each recorded key has one release swallowed, so a second Escape goes through. Presses are
	// not held back, and Q, pressed after recording ended, keeps its release. W stays recorded
	// here for the deadline check that follows.
	const FCase After[] = {
		{"Escape released after", [&] { return Processor.HandleKeyUpEvent(Slate, KeyEvent(EKeys::Escape)); }, true},
		{"Escape released twice", [&] { return Processor.HandleKeyUpEvent(Slate, KeyEvent(EKeys::Escape)); }, false},
		{"A never recorded", [&] { return Processor.HandleKeyUpEvent(Slate, KeyEvent(EKeys::A)); }, false},
		{"another user's release", [&] { return Processor.HandleKeyUpEvent(Slate, KeyEvent(EKeys::W, 1)); }, false},
		{"a press after the screen", [&] { return Processor.HandleKeyDownEvent(Slate, KeyEvent(EKeys::Q)); }, false},
		{"its release", [&] { return Processor.HandleKeyUpEvent(Slate, KeyEvent(EKeys::Q)); }, false},
	};
	for (const FCase& Case : After)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Case.Send(), Case.bHandled);
	}
	// Past the deadline the held W's release is the game's.
	StandIn::AdvanceClock(1.6);
	// The clock is now at 101.6, past 101.5, so W's release goes through although it was recorded.
	// This also turns swallowing off, as the next line checks.
	EXPECT_FALSE(Processor.HandleKeyUpEvent(Slate, KeyEvent(EKeys::W)));
	EXPECT_FALSE(Processor.bSwallowReleases);

	// A screen closed with nothing held swallows nothing.
	Processor.BeginRecording(0);
	Processor.EndRecording(FPlatformTime::Seconds());
	EXPECT_FALSE(Processor.bSwallowReleases);
}

class FZQProcessorIdleTest : public FTavroRuntimeTest
{
};

TEST_F(FZQProcessorIdleTest, AnIdleFrameOfFourPlayersMakesNoHeapAllocationInTheProcessors)
{
	FSlateApplication::Create();
	StartGame(4);
	FZQRuntime* Runtime = GetEngineRuntime();
	ASSERT_TRUE(Runtime && Runtime->IsStarted());
	// Players 0 and 1 pause through Enhanced Input, 2 and 3 through the Slate fallback.
	TArray<TUniquePtr<FZQPauseInput>> Pauses;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		APlayerController* Controller = GetPlayerController(Index);
		if (Index >= 2)
		{
			// A plain UPlayerInput is not an Enhanced Input one, which forces the Slate fallback.
			// It must be replaced before EnsureForPlayer, which picks the mode from what the
			// controller has then.
			Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
		}
		Pauses.Add(MakeUnique<FZQPauseInput>(GetLocalPlayer(Index), [] { return false; }));
		Pauses.Last()->EnsureForPlayer(Controller);
		// Mode 1 is Enhanced Input and mode 2 the Slate fallback. Without this check the test
		// could measure only one of the two.
		EXPECT_EQ(Pauses.Last()->GetMode(), Index >= 2 ? 2 : 1);
	}
	// Read after the pauses are set up, so that the list includes the processors they registered.
	const TArray<TSharedPtr<IInputProcessor>> Processors = StandIn::GetInputPreProcessors();
	TArray<FString> Names;
	for (const TSharedPtr<IInputProcessor>& Processor : Processors)
	{
		Names.Add(Processor->GetDebugName());
	}
	// One device processor and one fallback for each of players 2 and 3. Pinning the list makes
	// sure the zero at the end covers these three and not an empty set.
	EXPECT_EQ(Names, TArray<FString>({TEXT("TavroSettingsDevices"), TEXT("TavroSettingsPauseFallback"), TEXT("TavroSettingsPauseFallback")}));

	// An idle frame: each processor ticks and each pad reports its resting sticks.
	const FKey Axes[] = {EKeys::Gamepad_LeftX, EKeys::Gamepad_LeftY, EKeys::Gamepad_RightX, EKeys::Gamepad_RightY};
	FSlateApplication& Slate = FSlateApplication::Get();
	const TSharedPtr<ICursor> Cursor = Slate.GetPlatformCursor();
	ASSERT_TRUE(Cursor.IsValid());
	auto IdleFrame = [&] {
		for (const TSharedPtr<IInputProcessor>& Processor : Processors)
		{
			Processor->Tick(0.016f, Slate, Cursor.ToSharedRef());
			for (int32 Pad = 0; Pad < 4; ++Pad)
			{
				for (const FKey& Axis : Axes)
				{
					// Pads 0 to 3 each report four axes at 0.02, a stick that rests slightly off
					// centre. That makes 16 events for each processor in a frame, 48 in all.
					Processor->HandleAnalogInputEvent(Slate, FAnalogInputEvent(Axis, FModifierKeysState(), FInputDeviceId::CreateFromInternalId(Pad), false, 0, 0, 0.02f));
				}
			}
		}
	};
	// One frame runs uncounted, so that work done only the first time is not held against the idle
	// frames.
	IdleFrame();
	const FAllocationCounter Counter;
	for (int32 Frame = 0; Frame < 60; ++Frame)
	{
		IdleFrame();
	}
	EXPECT_EQ(Counter.GetCount(), 0);
	// Runs after the count is read, so allocations made while the pauses are taken down cannot
	// affect it.
	Pauses.Reset();
}
