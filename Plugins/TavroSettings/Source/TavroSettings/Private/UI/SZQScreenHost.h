// A local player's screen host over its part of the split-screen viewport: the layers of its
// screens and its toast stack, inside a region that takes the player's input while a screen wants it.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class FZQRuntime;
class SOverlay;
class IZQProjectToast;
class SZQToastStack;
struct FZQToastEntry;
class ULocalPlayer;

// Holds the player's input while active: keys, sticks and mouse buttons of its player are
// answered as handled (Alt, the console keys and the like pass), the back key and the mouse's
// thumb button become a back request, and focus received is handed to the focus target.
class SZQScreenRegion : public SCompoundWidget
{
public:
	using FFocusTarget = TFunction<TSharedPtr<SWidget>()>;

	SLATE_BEGIN_ARGS(SZQScreenRegion) : _UserIndex(0), _Active(false) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(int32, UserIndex)
		SLATE_ATTRIBUTE(bool, Active)
		SLATE_EVENT(FSimpleDelegate, OnBack)
		FArguments& FocusTarget(FFocusTarget InFocusTarget)
		{
			_FocusTarget = MoveTemp(InFocusTarget);
			return Me();
		}
		FFocusTarget _FocusTarget;
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// False when Active was never set; a bound getter is asked each time.
	bool IsActive() const;
	int32 GetUserIndex() const { return UserIndex; }

	~SZQScreenRegion() override;
	FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FNavigationReply OnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent) override;
	bool SupportsKeyboardFocus() const override { return true; }

private:
	bool IsOwnEvent(const FInputEvent& Event) const;

	int32 UserIndex = 0;
	TAttribute<bool> Active;
	FSimpleDelegate OnBack;
	FFocusTarget FocusTarget;
};

// Collapsed while it has nothing to show; the region blocks what is behind it only while a screen
// wants input. Confined to the player's split-screen rectangle.
class SZQScreenHost : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SZQScreenHost) : _UserIndex(0) {}
		SLATE_ARGUMENT(TSharedPtr<FZQRuntime>, Runtime)
		SLATE_ARGUMENT(TWeakObjectPtr<ULocalPlayer>, Player)
		SLATE_ARGUMENT(int32, UserIndex)
		SLATE_EVENT(FSimpleDelegate, OnBack)
		// The project's own widget for a toast of the host's stack; none draws the toast itself.
		SLATE_ARGUMENT(TFunction<TSharedPtr<IZQProjectToast>(const FZQToastEntry&)>, MakeToastWidget)
		FArguments& FocusTarget(SZQScreenRegion::FFocusTarget InFocusTarget)
		{
			_FocusTarget = MoveTemp(InFocusTarget);
			return Me();
		}
		SZQScreenRegion::FFocusTarget _FocusTarget;
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// Higher z orders draw above and take pointer input first.
	void AddLayer(TSharedRef<SWidget> Widget, int32 ZOrder);
	// True when the widget was a layer.
	bool RemoveLayer(TSharedRef<SWidget> Widget);
	TSharedPtr<SZQScreenRegion> GetRegion() const { return Region; }
	// The stack stays owned by the host.
	SZQToastStack* GetToastStack() const { return ToastStack.Get(); }
	// 1 while an open screen wants input, else 0; any value but 0 counts as active. Read on every
	// input event and frame, so nothing is invalidated.
	void SetLayerState(int32 InLayerState) { LayerState = InLayerState; }
	int32 GetLayerState() const { return LayerState; }

	EVisibility GetHostVisibility() const;
	EVisibility GetRegionVisibility() const;
	// The runtime's safe margin, each side kept only where the player's rectangle touches that
	// edge of the viewport.
	FMargin GetToastSafeArea() const;
	// The player's rectangle as fractions of the viewport: the whole of it without a player or for
	// a share of 0.01 or less.
	void GetPlayerRect(FVector2D& OutOrigin, FVector2D& OutSize) const;

protected:
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
	bool HasContent() const;

	TSharedPtr<FZQRuntime> Runtime;
	TWeakObjectPtr<ULocalPlayer> Player;
	int32 UserIndex = 0;
	int32 LayerState = 0;
	TSharedPtr<SZQScreenRegion> Region;
	TSharedPtr<SOverlay> Layers;
	TSharedPtr<SZQToastStack> ToastStack;
};

namespace ZQScreens
{
	// The safe margin of the runtime's screen state with each side kept only where the player's
	// rectangle touches that edge of the viewport; zero without a runtime.
	FMargin GetPlayerSafeInsets(const FZQRuntime* Runtime, const ULocalPlayer* Player);
	// The player's split-screen rectangle as viewport fractions; the whole viewport without a
	// player or for a share of 0.01 or less.
	void GetPlayerRect(const ULocalPlayer* Player, FVector2D& OutOrigin, FVector2D& OutSize);
}
