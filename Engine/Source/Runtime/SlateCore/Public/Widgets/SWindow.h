// Mirrors the engine's Widgets/SWindow.h: SWindow, a top-level window and the root of a widget tree.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class FGenericWindow;

// A top-level window: its place and size on the desktop, the platform window behind it, and its content.
class SWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWindow)
		: _ClientSize(FVector2D(0.0, 0.0))
		, _ScreenPosition(FVector2D(0.0, 0.0))
	{
	}
	SLATE_ARGUMENT(FVector2D, ClientSize)
	SLATE_ARGUMENT(FVector2D, ScreenPosition)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	SWindow() = default;

	void Construct(const FArguments& InArgs);

	FVector2D GetPositionInScreen() const { return ScreenPosition; }
	FVector2D GetSizeInScreen() const { return Size; }
	void MoveWindowTo(FVector2D NewPosition) { ScreenPosition = NewPosition; }
	void Resize(FVector2D NewClientSize) { Size = NewClientSize; }
	// Where the window's widgets are: its place and size on the desktop.
	FGeometry GetWindowGeometryInScreen() const;

	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	TSharedRef<const SWidget> GetContent() const { return ChildSlot.GetWidget(); }

	// Null until the window has been given a native window.
	TSharedPtr<FGenericWindow> GetNativeWindow() const { return NativeWindow; }
	void SetNativeWindow(TSharedRef<FGenericWindow> InNativeWindow) { NativeWindow = InNativeWindow; }

	bool Advanced_IsWindow() const override { return true; }
	bool SupportsKeyboardFocus() const override { return true; }

private:
	FVector2D ScreenPosition = FVector2D(0.0, 0.0);
	FVector2D Size = FVector2D(0.0, 0.0);
	TSharedPtr<FGenericWindow> NativeWindow;
};
