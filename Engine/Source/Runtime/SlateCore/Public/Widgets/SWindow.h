#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

class FGenericWindow;

// A top-level window: its place and size on the desktop and the platform window behind it.
class SWindow : public SWidget
{
public:
	FVector2D GetPositionInScreen() const { return ScreenPosition; }
	FVector2D GetSizeInScreen() const { return Size; }
	void MoveWindowTo(FVector2D NewPosition) { ScreenPosition = NewPosition; }
	void Resize(FVector2D NewClientSize) { Size = NewClientSize; }

	// Null until the window has been given a native window.
	TSharedPtr<FGenericWindow> GetNativeWindow() const { return NativeWindow; }
	void SetNativeWindow(TSharedRef<FGenericWindow> InNativeWindow) { NativeWindow = InNativeWindow; }

private:
	FVector2D ScreenPosition = FVector2D(0.0, 0.0);
	FVector2D Size = FVector2D(0.0, 0.0);
	TSharedPtr<FGenericWindow> NativeWindow;
};
