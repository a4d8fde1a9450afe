// Mirrors the engine's Framework/Application/IInputProcessor.h: IInputProcessor, which sees input before widgets.
#pragma once

#include "CoreMinimal.h"

// Defines the hooks through which an object can watch or consume input before widgets get it. Each
// handler defaults to false, which lets the event continue, so an implementation overrides just
// the events it cares about. Tick alone has no default and must be supplied.
class FSlateApplication;
class ICursor;
struct FCharacterEvent;
struct FKeyEvent;
struct FAnalogInputEvent;
struct FMotionEvent;
struct FPointerEvent;

// Sees input before Slate routes it to widgets; a handler that returns true consumes the event.
class IInputProcessor
{
public:
	virtual ~IInputProcessor() = default;

	// Called once per application tick, after OnPreTick and before the windows are painted,
	// whether or not input arrived.
	virtual void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) = 0;

	virtual bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent&) { return false; }
	virtual bool HandleKeyUpEvent(FSlateApplication&, const FKeyEvent&) { return false; }
	virtual bool HandleKeyCharEvent(FSlateApplication&, const FCharacterEvent&) { return false; }
	virtual bool HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent&) { return false; }
	virtual bool HandleMouseMoveEvent(FSlateApplication&, const FPointerEvent&) { return false; }
	virtual bool HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent&) { return false; }
	virtual bool HandleMouseButtonUpEvent(FSlateApplication&, const FPointerEvent&) { return false; }
	virtual bool HandleMouseButtonDoubleClickEvent(FSlateApplication&, const FPointerEvent&) { return false; }
	// The gesture event comes by pointer and may be null, so an override should test it before
	// reading it.
	virtual bool HandleMouseWheelOrGestureEvent(FSlateApplication&, const FPointerEvent&, const FPointerEvent*) { return false; }

	virtual bool HandleMotionDetectedEvent(FSlateApplication&, const FMotionEvent&) { return false; }

	virtual const TCHAR* GetDebugName() const { return TEXT(""); }
};
