// The demo's Slate input pre-processor: while the style overlay is shown it takes the keyboard and
// the gamepad, so that the menus behind the overlay receive nothing.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "UObject/WeakObjectPtr.h"

// Slate offers key and analog events here before its widgets see them, and a true return ends
// their journey. Key presses and releases are passed to the demo subsystem, whose answer is
// returned as it stands. Analog input is not passed on, only held back while the subsystem's
// overlay is shown. Mouse and motion events are left to the widgets.
class UTavroDemoSubsystem;

class FTavroDemoInputProcessor final : public IInputProcessor
{
public:
	explicit FTavroDemoInputProcessor(UTavroDemoSubsystem* InOwner) : Owner(InOwner) {}
	~FTavroDemoInputProcessor() override = default;

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override;
	bool HandleMouseMoveEvent(FSlateApplication&, const FPointerEvent&) override { return false; }
	bool HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent&) override { return false; }
	bool HandleMouseButtonUpEvent(FSlateApplication&, const FPointerEvent&) override { return false; }
	bool HandleMouseButtonDoubleClickEvent(FSlateApplication&, const FPointerEvent&) override { return false; }
	bool HandleMouseWheelOrGestureEvent(FSlateApplication&, const FPointerEvent&, const FPointerEvent*) override { return false; }
	bool HandleMotionDetectedEvent(FSlateApplication&, const FMotionEvent&) override { return false; }
	const TCHAR* GetDebugName() const override { return TEXT("TavroSettingsDemo"); }

private:
	// Weak because Slate shares ownership of a registered processor, which could thus outlast the
	// subsystem. Once the owner is gone, the handlers return false and input flows on.
	TWeakObjectPtr<UTavroDemoSubsystem> Owner;
};
