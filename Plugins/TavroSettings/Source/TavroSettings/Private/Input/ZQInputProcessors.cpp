// The Slate input pre-processors the framework installs. What pad accept and the debug key do with
// key events arrives with the menus' input handling; until then they let every event through.
#include "Input/ZQInputProcessors.h"

#include "Input/Events.h"

void FZQPadAcceptProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

FZQDebugKeyProcessor::FZQDebugKeyProcessor(const FKey& InKey, TWeakObjectPtr<UTavroSettingsSubsystem> InSubsystem)
	: Key(InKey), Subsystem(MoveTemp(InSubsystem))
{
}

void FZQDebugKeyProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

void FZQKeyCaptureProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

bool FZQKeyCaptureProcessor::Offer(const FKey& Key) const
{
	// A copy: the callback may end the capture and with it this processor.
	const FOnKey Callback = OnKey;
	return Callback && Callback(Key);
}

bool FZQKeyCaptureProcessor::HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	return int32(InKeyEvent.GetUserIndex()) == UserIndex && !InKeyEvent.IsRepeat() && Offer(InKeyEvent.GetKey());
}

bool FZQKeyCaptureProcessor::HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent& MouseEvent)
{
	return int32(MouseEvent.GetUserIndex()) == UserIndex && Offer(MouseEvent.GetEffectingButton());
}

bool FZQKeyCaptureProcessor::HandleMouseWheelOrGestureEvent(FSlateApplication&, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	if (int32(InWheelEvent.GetUserIndex()) != UserIndex || InGestureEvent || InWheelEvent.GetWheelDelta() == 0.0f)
	{
		return false;
	}
	return Offer(InWheelEvent.GetWheelDelta() > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown);
}
