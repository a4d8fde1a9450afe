// The menu screen's input: keys, the left stick and the mouse move, activate and step its items,
// back leaves the pause menu, and every answered event stops at the screen.
#include "UI/SZQMenuScreen.h"

#include "Framework/Application/SlateApplication.h"
#include "Misc/App.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQMenuKeys.h"

namespace
{
	// The bounds are left, top, right, bottom. A point exactly on an edge is outside, so two rects
	// that touch can't both claim it, and a rect with no width or height contains nothing.
	bool MenuScreenContainsStrictly(const float Rect[4], const FVector2f& Point)
	{
		return Rect[0] < Point.X && Point.X < Rect[2] && Rect[1] < Point.Y && Point.Y < Rect[3];
	}
}

// A ControllerId of -1 takes events from every user. Otherwise the handlers answer Unhandled for
// another user's event, which leaves it free to travel on.
bool SZQMenuScreen::IsUserMatch(const FInputEvent& Event) const
{
	return ControllerId == -1 || int32(Event.GetUserIndex()) == ControllerId;
}

void SZQMenuScreen::AfterTrackerInput(bool bMethodChanged)
{
	if (!InputTracker || !bMethodChanged)
	{
		return;
	}
	// Outside method 0 the hovered index is dropped, so the next mouse move over the same item
	// counts as a change again and can take focus.
	if (InputTracker->Method != 0)
	{
		HoverIndex = -1;
	}
	if (FSlateApplication::IsInitialized())
	{
		// OnCursorQuery answers from the tracker's method, so Slate is told to ask again now
		// rather than leave the old cursor up.
		FSlateApplication::Get().QueryCursor();
	}
}

FReply SZQMenuScreen::OnKeyDown(const FGeometry& /*MyGeometry*/, const FKeyEvent& InKeyEvent)
{
	if (bClosing || !IsUserMatch(InKeyEvent) || ZQKeys::IsIgnoredKey(InKeyEvent))
	{
		return FReply::Unhandled();
	}
	// The tracker is fed before the key is sorted, so keys with no action below still count for
	// the input method.
	AfterTrackerInput(InputTracker->HandleKeyDown(InKeyEvent));

	const FKey Key = InKeyEvent.GetKey();
	const bool bRepeat = InKeyEvent.IsRepeat();
	if (ZQKeys::IsBackKey(InKeyEvent))
	{
		// Repeats of a held key do nothing here but are still answered as handled below.
		if (!bRepeat)
		{
			Back();
		}
	}
	else if (ZQKeys::IsAcceptKey(InKeyEvent))
	{
		if (!bRepeat)
		{
			ActivateItem(FocusIndex);
		}
	}
	else if (Key == EKeys::Up || Key == EKeys::Gamepad_DPad_Up || (Key == EKeys::Tab && InKeyEvent.IsShiftDown()))
	{
		// Shift+Tab has to be tested before the next branch, which takes Tab whatever the shift
		// state. Repeats pass in both branches, so a held key keeps moving.
		MoveFocus(-1);
	}
	else if (Key == EKeys::Down || Key == EKeys::Gamepad_DPad_Down || Key == EKeys::Tab)
	{
		MoveFocus(1);
	}
	else if (Key == EKeys::Left || Key == EKeys::Gamepad_DPad_Left)
	{
		if (!bRepeat)
		{
			StepItem(FocusIndex, -1);
		}
	}
	else if (Key == EKeys::Right || Key == EKeys::Gamepad_DPad_Right)
	{
		if (!bRepeat)
		{
			StepItem(FocusIndex, 1);
		}
	}
	// Keys that match no branch are handled too, so they don't reach what lies behind the menu.
	return FReply::Handled();
}

FReply SZQMenuScreen::OnKeyUp(const FGeometry& /*MyGeometry*/, const FKeyEvent& InKeyEvent)
{
	return !bClosing && IsUserMatch(InKeyEvent) && !ZQKeys::IsIgnoredKey(InKeyEvent) ? FReply::Handled() : FReply::Unhandled();
}

FReply SZQMenuScreen::OnAnalogValueChanged(const FGeometry& /*MyGeometry*/, const FAnalogInputEvent& InAnalogInputEvent)
{
	if (bClosing || !IsUserMatch(InAnalogInputEvent))
	{
		return FReply::Unhandled();
	}
	const FKey Key = InAnalogInputEvent.GetKey();
	const float Value = InAnalogInputEvent.GetAnalogValue();
	AfterTrackerInput(InputTracker->HandleAnalog(InAnalogInputEvent));
	if (Key != EKeys::Gamepad_LeftX && Key != EKeys::Gamepad_LeftY)
	{
		// Other axes have updated the tracker by now and are swallowed without moving anything.
		return FReply::Handled();
	}
	(Key == EKeys::Gamepad_LeftX ? StickX : StickY) = Value;
	const float Push = FMath::Max(FMath::Abs(StickX), FMath::Abs(StickY));
	// Two thresholds keep a wavering stick from firing twice. A push to 0.6 fires once; falling to
	// 0.4 and rising to 0.6 does nothing, and the stick must drop below 0.35 before it can fire
	// again.
	if (Push < 0.35f)
	{
		bStickArmed = true;
	}
	if (Push >= 0.5f && bStickArmed)
	{
		bStickArmed = false;
		// The stronger axis wins and a tie goes to the vertical one. Stick up is positive while
		// the item index grows downwards, hence the reversed sign.
		if (FMath::Abs(StickX) <= FMath::Abs(StickY))
		{
			MoveFocus(StickY > 0.0f ? -1 : 1);
		}
		else
		{
			StepItem(FocusIndex, StickX > 0.0f ? 1 : -1);
		}
	}
	return FReply::Handled();
}

FReply SZQMenuScreen::OnMouseButtonDown(const FGeometry& /*MyGeometry*/, const FPointerEvent& MouseEvent)
{
	if (bClosing || !IsUserMatch(MouseEvent))
	{
		return FReply::Unhandled();
	}
	AfterTrackerInput(InputTracker->HandleMouseButton());
	const FKey Button = MouseEvent.GetEffectingButton();
	if (Button == EKeys::ThumbMouseButton)
	{
		Back();
	}
	else if (Button == EKeys::LeftMouseButton)
	{
		const FVector2f Point(MouseEvent.GetScreenSpacePosition());
		// A press just records the item and its arrow zone and moves focus there, even to a
		// disabled item. The action waits for OnMouseButtonUp.
		PressedIndex = HitTestItem(Point);
		PressedArrow = PressedIndex != -1 ? HitTestArrow(PressedIndex, Point) : 0;
		if (PressedIndex != -1)
		{
			FocusIndex = PressedIndex;
		}
	}
	return FReply::Handled();
}

FReply SZQMenuScreen::OnMouseButtonUp(const FGeometry& /*MyGeometry*/, const FPointerEvent& MouseEvent)
{
	if (bClosing || !IsUserMatch(MouseEvent))
	{
		return FReply::Unhandled();
	}
	// The press is copied and cleared before anything else runs, so a delegate called below finds
	// no press pending. The release of another button cancels it as well.
	const int32 Pressed = PressedIndex;
	const int32 Zone = PressedArrow;
	PressedIndex = -1;
	PressedArrow = 0;
	if (MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton && Pressed != -1)
	{
		const FVector2f Point(MouseEvent.GetScreenSpacePosition());
		// The release must land on the same item and in the same zone. Pressing the left arrow
		// (-1) and letting go on the item's body (0) does nothing.
		if (HitTestItem(Point) == Pressed && HitTestArrow(Pressed, Point) == Zone)
		{
			if (Zone != 0)
			{
				StepItem(Pressed, Zone);
			}
			else
			{
				ActivateItem(Pressed);
			}
		}
	}
	return FReply::Handled();
}

FReply SZQMenuScreen::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (bClosing || !IsUserMatch(MouseEvent))
	{
		return FReply::Unhandled();
	}
	const float MenuScale = GetMenuScale();
	// The geometry's own scale stands in while the menu scale is not yet positive.
	const float Scale = MenuScale > 0.0f ? MenuScale : MyGeometry.GetAccumulatedLayoutTransform().GetScale();
	AfterTrackerInput(InputTracker->HandleMouseMove(MouseEvent, FApp::GetCurrentTime(), Scale));
	const int32 Hovered = HitTestItem(FVector2f(MouseEvent.GetScreenSpacePosition()));
	// Focus follows a change of hovered item, not each move, so small movements over one item
	// don't pull focus back after the keys have moved it.
	if (Hovered != HoverIndex)
	{
		HoverIndex = Hovered;
		// A held press blocks this, so dragging off the pressed item leaves focus where it was.
		if (InputTracker->Method == 0 && Hovered != -1 && PressedIndex == -1 && Hovered != FocusIndex)
		{
			FocusIndex = Hovered;
			PlaySound(FName(TEXT("hover")), 0.7f);
		}
	}
	return FReply::Handled();
}

FReply SZQMenuScreen::OnMouseWheel(const FGeometry& /*MyGeometry*/, const FPointerEvent& MouseEvent)
{
	return !bClosing && IsUserMatch(MouseEvent) ? FReply::Handled() : FReply::Unhandled();
}

FCursorReply SZQMenuScreen::OnCursorQuery(const FGeometry& /*MyGeometry*/, const FPointerEvent& /*CursorEvent*/) const
{
	return InputTracker && InputTracker->Method == 2 ? FCursorReply::Cursor(EMouseCursor::None) : FCursorReply::Unhandled();
}

FReply SZQMenuScreen::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// Slate reports the second press of a quick pair as a double click instead of a button down.
	// Without this, every other fast click on an arrow would be lost.
	return OnMouseButtonDown(MyGeometry, MouseEvent);
}

FNavigationReply SZQMenuScreen::OnNavigation(const FGeometry& /*MyGeometry*/, const FNavigationEvent& /*InNavigationEvent*/)
{
	// OnKeyDown and the stick move the focus index themselves; stopping Slate's navigation keeps
	// widget focus on the screen.
	return FNavigationReply::Stop();
}

int32 SZQMenuScreen::HitTestItem(const FVector2f& AbsolutePoint) const
{
	// The item rects are in the painter's local space, so there is no geometry to convert the
	// point with until the first paint.
	if (!ItemsPainter || !ItemsPainter->HasPainted())
	{
		return -1;
	}
	const FVector2f Local(ItemsPainter->GetPaintedGeometry().AbsoluteToLocal(FVector2D(AbsolutePoint)));
	for (int32 Index = 0; Index < ItemRects.Num(); ++Index)
	{
		const FItemRect& Rect = ItemRects[Index];
		const float Bounds[4] = {Rect.X0, Rect.Y0, Rect.X1, Rect.Y1};
		if (Rect.bValid && MenuScreenContainsStrictly(Bounds, Local))
		{
			return Index;
		}
	}
	return -1;
}

// Returns -1 for the left arrow, 1 for the right and 0 for neither, so the result can go straight
// to StepItem as its direction.
int32 SZQMenuScreen::HitTestArrow(int32 Index, const FVector2f& AbsolutePoint) const
{
	if (!Items.IsValidIndex(Index) || !Items[Index].bArrows || !ArrowZones.IsValidIndex(Index) || !ItemsPainter || !ItemsPainter->HasPainted())
	{
		return 0;
	}
	const FVector2f Local(ItemsPainter->GetPaintedGeometry().AbsoluteToLocal(FVector2D(AbsolutePoint)));
	const FArrowZones& Zones = ArrowZones[Index];
	if (Zones.bHasLeft && MenuScreenContainsStrictly(Zones.Left, Local))
	{
		return -1;
	}
	return Zones.bHasRight && MenuScreenContainsStrictly(Zones.Right, Local) ? 1 : 0;
}

void SZQMenuScreen::ActivateItem(int32 Index)
{
	if (!Items.IsValidIndex(Index) || bClosing)
	{
		return;
	}
	if (!Items[Index].bEnabled)
	{
		PlaySound(FName(TEXT("error")), 1.0f);
		return;
	}
	PlaySound(FName(TEXT("confirm")), 1.0f);
	// The id is copied because the delegate may replace the items while it runs.
	const FName Id = Items[Index].Id;
	// A delegate that closes or releases the screen must not destroy it under this call.
	const TSharedRef<SZQMenuScreen> Self = SharedThis(this);
	OnItemActivated.ExecuteIfBound(Id);
}

void SZQMenuScreen::StepItem(int32 Index, int32 Direction)
{
	if (!Items.IsValidIndex(Index) || !Items[Index].bArrows || Direction == 0 || bClosing)
	{
		return;
	}
	if (!Items[Index].bEnabled)
	{
		PlaySound(FName(TEXT("error")), 1.0f);
		return;
	}
	// The pulse starts over at 0 on each accepted step. It is set before the delegate runs, and a
	// disabled item returns above without touching it.
	PulseIndex = Index;
	PulseProgress = 0.0f;
	PulseDirection = Direction < 0 ? -1 : 1;
	PlaySound(FName(TEXT("tick")), 1.0f);
	const FName Id = Items[Index].Id;
	const TSharedRef<SZQMenuScreen> Self = SharedThis(this);
	OnItemStepped.ExecuteIfBound(Id, PulseDirection);
}

void SZQMenuScreen::MoveFocus(int32 Delta)
{
	const int32 Count = Items.Num();
	if (Count < 2)
	{
		return;
	}
	// Wraps at both ends. With 4 items, going up from 0 gives -1 % 4 = -1, then -1 + 4 = 3; the
	// inner sum is needed because C++ keeps the sign of the remainder.
	FocusIndex = ((FocusIndex + Delta) % Count + Count) % Count;
	PlaySound(FName(TEXT("move")), 0.8f);
}

// Returns true if a handler was bound and run. With none bound there is no sound either, and the
// key or button is still handled by the caller.
bool SZQMenuScreen::Back()
{
	if (!OnBack.IsBound() || bClosing)
	{
		return false;
	}
	PlaySound(FName(TEXT("back")), 1.0f);
	const TSharedRef<SZQMenuScreen> Self = SharedThis(this);
	OnBack.ExecuteIfBound();
	return true;
}
