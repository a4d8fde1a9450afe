// The screen host of a local player and its input region: layers and toasts over the player's
// part of the viewport, visibility by what it holds, per-user hit testing, and the player's input
// taken while a screen wants it.
#include "UI/SZQScreenHost.h"

#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "Input/HittestGrid.h"
#include "Layout/ArrangedChildren.h"
#include "Runtime/ZQRuntime.h"
#include "Types/PaintArgs.h"
#include "UI/SZQToastStack.h"
#include "UI/ZQMenuKeys.h"
#include "Widgets/SOverlay.h"

namespace ZQScreens
{
	// Origin and size are fractions of the viewport: the right half of a split screen is origin
	// (0.5, 0), size (0.5, 1). Without a player, or with a side of 0.01 or less, the whole
	// viewport is used.
	void GetPlayerRect(const ULocalPlayer* Player, FVector2D& OutOrigin, FVector2D& OutSize)
	{
		OutOrigin = FVector2D(0.0, 0.0);
		OutSize = FVector2D(1.0, 1.0);
		if (Player && Player->Size.X > 0.01 && Player->Size.Y > 0.01)
		{
			OutOrigin = Player->Origin;
			OutSize = Player->Size;
		}
	}

	// The runtime's margin is for the whole screen, so a side keeps it only where the player's
	// part touches that screen edge. For the right half, the origin 0.5 drops the left inset,
	// while 0.5 + 0.5 = 1 keeps the right one. The 0.001 tolerance absorbs rounding in the
	// fractions.
	FMargin GetPlayerSafeInsets(const FZQRuntime* Runtime, const ULocalPlayer* Player)
	{
		if (!Runtime)
		{
			return FMargin();
		}
		FMargin Margin = Runtime->GetScreen().SafeMargin;
		FVector2D Origin;
		FVector2D Size;
		GetPlayerRect(Player, Origin, Size);
		if (Origin.X > 0.001)
		{
			Margin.Left = 0.0f;
		}
		if (Origin.Y > 0.001)
		{
			Margin.Top = 0.0f;
		}
		if (Origin.X + Size.X < 0.999)
		{
			Margin.Right = 0.0f;
		}
		if (Origin.Y + Size.Y < 0.999)
		{
			Margin.Bottom = 0.0f;
		}
		return Margin;
	}
}

// ---- SZQScreenRegion ----

void SZQScreenRegion::Construct(const FArguments& InArgs)
{
	UserIndex = InArgs._UserIndex;
	Active = InArgs._Active;
	OnBack = InArgs._OnBack;
	FocusTarget = InArgs._FocusTarget;
	ChildSlot[InArgs._Content.Widget];
}

SZQScreenRegion::~SZQScreenRegion() = default;

// Asked anew at every event; an unset attribute counts as inactive.
bool SZQScreenRegion::IsActive() const
{
	return Active.IsSet() && Active.Get();
}

// Keys and analog input belong to one user, so another player's pad passes through this region
// unhandled.
bool SZQScreenRegion::IsOwnEvent(const FInputEvent& Event) const
{
	return int32(Event.GetUserIndex()) == UserIndex;
}

FReply SZQScreenRegion::OnFocusReceived(const FGeometry& /*MyGeometry*/, const FFocusEvent& /*InFocusEvent*/)
{
	if (FocusTarget)
	{
		const TSharedPtr<SWidget> Target = FocusTarget();
		// The region itself is refused as a target, as focusing it would lead straight back here.
		// The final false moves the focus for the event's user alone.
		if (Target && Target.Get() != this && Target->SupportsKeyboardFocus())
		{
			return FReply::Handled().SetUserFocus(Target.ToSharedRef(), EFocusCause::SetDirectly, false);
		}
	}
	return FReply::Unhandled();
}

// Receives what the focused widget inside left unhandled. While active it takes every key of its
// user except the ignored ones, so they do not bubble on to widgets further out.
FReply SZQScreenRegion::OnKeyDown(const FGeometry& /*MyGeometry*/, const FKeyEvent& InKeyEvent)
{
	if (!IsActive() || !IsOwnEvent(InKeyEvent) || ZQKeys::IsIgnoredKey(InKeyEvent))
	{
		return FReply::Unhandled();
	}
	// A repeat of the back key is still taken below, but does not go back a second time.
	if (!InKeyEvent.IsRepeat() && ZQKeys::IsBackKey(InKeyEvent))
	{
		OnBack.ExecuteIfBound();
	}
	return FReply::Handled();
}

FReply SZQScreenRegion::OnKeyUp(const FGeometry& /*MyGeometry*/, const FKeyEvent& InKeyEvent)
{
	// Takes the release on the same terms as the press, so an outer widget does not see one
	// without the other.
	return IsActive() && IsOwnEvent(InKeyEvent) && !ZQKeys::IsIgnoredKey(InKeyEvent) ? FReply::Handled() : FReply::Unhandled();
}

FReply SZQScreenRegion::OnAnalogValueChanged(const FGeometry& /*MyGeometry*/, const FAnalogInputEvent& InAnalogInputEvent)
{
	return IsActive() && IsOwnEvent(InAnalogInputEvent) ? FReply::Handled() : FReply::Unhandled();
}

FReply SZQScreenRegion::OnMouseButtonDown(const FGeometry& /*MyGeometry*/, const FPointerEvent& MouseEvent)
{
	if (!IsActive())
	{
		return FReply::Unhandled();
	}
	// The mouse is shared: whoever clicks, a thumb button over this region goes back.
	if (MouseEvent.GetEffectingButton() == EKeys::ThumbMouseButton)
	{
		OnBack.ExecuteIfBound();
	}
	// Clicks the content did not want end here while the region is active, instead of bubbling
	// out.
	return FReply::Handled();
}

FReply SZQScreenRegion::OnMouseButtonUp(const FGeometry& /*MyGeometry*/, const FPointerEvent& /*MouseEvent*/)
{
	return IsActive() ? FReply::Handled() : FReply::Unhandled();
}

FReply SZQScreenRegion::OnMouseWheel(const FGeometry& /*MyGeometry*/, const FPointerEvent& /*MouseEvent*/)
{
	return IsActive() ? FReply::Handled() : FReply::Unhandled();
}

FReply SZQScreenRegion::OnMouseButtonDoubleClick(const FGeometry& /*MyGeometry*/, const FPointerEvent& /*MouseEvent*/)
{
	return IsActive() ? FReply::Handled() : FReply::Unhandled();
}

FNavigationReply SZQScreenRegion::OnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent)
{
	// Stops directional navigation at the region, so the focus cannot wander out of an active
	// screen.
	return IsActive() ? FNavigationReply::Stop() : SCompoundWidget::OnNavigation(MyGeometry, InNavigationEvent);
}

// ---- SZQScreenHost ----

void SZQScreenHost::Construct(const FArguments& InArgs)
{
	Runtime = InArgs._Runtime;
	Player = InArgs._Player;
	UserIndex = InArgs._UserIndex;
	// Bound rather than set: Slate asks for the visibility, so adding a layer or changing
	// LayerState needs no further call to show or hide the host.
	SetVisibility(TAttribute<EVisibility>::CreateSP(this, &SZQScreenHost::GetHostVisibility));

	SAssignNew(Layers, SOverlay).Visibility(EVisibility::SelfHitTestInvisible);
	// Sits in the overlay slot after the layers, so toasts are drawn over every layer, whatever
	// its ZOrder.
	SAssignNew(ToastStack, SZQToastStack)
		.Runtime(Runtime)
		.SafeArea(TAttribute<FMargin>::CreateSP(this, &SZQScreenHost::GetToastSafeArea))
		.MakeToastWidget(InArgs._MakeToastWidget);

	// The host owns the region, so a shared pointer in the region's attribute would make a cycle
	// and keep both alive.
	TWeakPtr<SZQScreenHost> WeakHost = SharedThis(this);
	ChildSlot[SAssignNew(Region, SZQScreenRegion)
			.UserIndex(UserIndex)
			.Active(MakeAttributeLambda([WeakHost]() {
				const TSharedPtr<SZQScreenHost> Host = WeakHost.Pin();
				return Host.IsValid() && Host->LayerState != 0;
			}))
			.OnBack(InArgs._OnBack)
			.FocusTarget(InArgs._FocusTarget)
			.Visibility(TAttribute<EVisibility>::CreateSP(this, &SZQScreenHost::GetRegionVisibility))
		[SNew(SOverlay).Visibility(EVisibility::SelfHitTestInvisible) + SOverlay::Slot()[Layers.ToSharedRef()] + SOverlay::Slot()[ToastStack.ToSharedRef()]]];
}

void SZQScreenHost::AddLayer(TSharedRef<SWidget> Widget, int32 ZOrder)
{
	Layers->AddSlot(ZOrder)[Widget];
}

bool SZQScreenHost::RemoveLayer(TSharedRef<SWidget> Widget)
{
	return Layers->RemoveSlot(Widget);
}

// Queued toasts count as well as live ones, so the host stays up while some still wait. The
// pointer checks cover a call made before Construct has created both widgets.
bool SZQScreenHost::HasContent() const
{
	return (Layers && Layers->GetNumWidgets() > 0) || (ToastStack && (ToastStack->GetLive().Num() > 0 || ToastStack->GetQueue().Num() > 0));
}

EVisibility SZQScreenHost::GetHostVisibility() const
{
	return LayerState == 0 && !HasContent() ? EVisibility::Collapsed : EVisibility::SelfHitTestInvisible;
}

// With a non-zero LayerState the region is hit over its whole area, even where no layer draws.
// With content alone, such as a toast, only the content's own widgets can be hit and the rest lets
// the pointer through.
EVisibility SZQScreenHost::GetRegionVisibility() const
{
	if (LayerState != 0)
	{
		return EVisibility::Visible;
	}
	return HasContent() ? EVisibility::SelfHitTestInvisible : EVisibility::Collapsed;
}

FMargin SZQScreenHost::GetToastSafeArea() const
{
	return ZQScreens::GetPlayerSafeInsets(Runtime.Get(), Player.Get());
}

void SZQScreenHost::GetPlayerRect(FVector2D& OutOrigin, FVector2D& OutSize) const
{
	ZQScreens::GetPlayerRect(Player.Get(), OutOrigin, OutSize);
}

// Gives the region the player's part of the host: in 1920 by 1080, origin (0.5, 0) and size (0.5,
// 1) make it 960 by 1080 at (960, 0). The scale stays 1, so content is cropped to the part, not
// shrunk.
void SZQScreenHost::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	if (!ArrangedChildren.Accepts(Child->GetVisibility()))
	{
		return;
	}
	FVector2D Origin;
	FVector2D Size;
	GetPlayerRect(Origin, Size);
	const FVector2D Allotted = AllottedGeometry.GetLocalSize();
	ArrangedChildren.AddWidget(AllottedGeometry.MakeChild(Child, Size * Allotted, FSlateLayoutTransform(1.0f, Origin * Allotted)));
}

int32 SZQScreenHost::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// The variable is looked up once, but its value is read at every paint, so switching it takes
	// effect at run time.
	static IConsoleVariable* const PerUserHitTesting = IConsoleManager::Get().FindConsoleVariable(TEXT("Slate.AllowPerUserHitTesting"));
	if (!PerUserHitTesting || !PerUserHitTesting->GetBool())
	{
		return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	}
	FHittestGrid& Grid = Args.GetHittestGrid();
	const int32 PreviousUser = Grid.GetUserIndex();
	// Widgets enter the hit-test grid as they paint, under the user index set at that moment, so
	// the index has to be in place before the base class paints the children.
	Grid.SetUserIndex(UserIndex);
	const int32 Result = SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	// The same grid goes on to the widgets painted after this one, which would otherwise be
	// recorded for this player.
	Grid.SetUserIndex(PreviousUser);
	return Result;
}
