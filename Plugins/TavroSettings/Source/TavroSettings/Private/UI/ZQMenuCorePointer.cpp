// The settings menu's pointer: presses armed on the hit regions of the last paint and acted on when
// released over the same target, value arrows that repeat while held, slider and scrollbar drags,
// hover that focuses rows, the inline modal's buttons and prompts, a mouse button offered to a key
// capture, and the cursor. Every handler feeds the input-method tracker first.
#include "UI/ZQMenuCore.h"

#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQPaintBox.h"
#include "ZQValue.h"

namespace
{
	// Seconds between the first step, made on the press itself, and the first repeat.
	constexpr float PointerRepeatDelay = 0.35f;

	// The last region of the list under the position, in the paint box's space.
	int32 FindPointerRegion(const TArray<FZQHitRegion>& Regions, const TSharedPtr<SZQPaintBox>& Box, const FVector2D& ScreenPosition)
	{
		// Before the first paint there is no geometry to convert the position with, so nothing can
		// be hit.
		if (!Box || !Box->HasPainted())
		{
			return INDEX_NONE;
		}
		const FVector2D Local = Box->GetPaintedGeometry().AbsoluteToLocal(ScreenPosition);
		// Searched from the end, so that where regions overlap the one added last wins.
		for (int32 Index = Regions.Num() - 1; Index >= 0; --Index)
		{
			if (Regions[Index].Contains(float(Local.X), float(Local.Y)))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
}

// Keeps the scale in force when a value starts to be changed by the pointer. GetMenuScale then
// returns it in place of Screen.MenuScale, so a new menu scale does not reach its callers. A
// second call leaves the held value alone, and a fixed design holds none.
void FZQMenuCore::HoldMenuScale(const FGeometry& Geometry)
{
	if (bFixedDesign || HeldMenuScale > 0.0f)
	{
		return;
	}
	HeldMenuScale = Screen.bAdaptive && Screen.MenuScale > 0.05f ? Screen.MenuScale : Geometry.GetAccumulatedLayoutTransformScale();
}

// The press goes to the first taker in this order: dialog, key capture, inline modal, then the
// page. On the page, value arrows, segments, the slider and the scrollbar act at once; rows, page
// items and buttons are only armed here and act in HandleMouseButtonUp.
FReply FZQMenuCore::HandleMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& PointerEvent)
{
	// A menu bound to one controller ignores the pointers of other users; a negative id accepts
	// them all.
	if (!Runtime || bClosing || (ControllerId >= 0 && int32(PointerEvent.GetUserIndex()) != ControllerId))
	{
		return FReply::Unhandled();
	}
	// Fed before anything can swallow the press, so the prompts change to the mouse even under a
	// dialog.
	if (DeviceTracker.HandleMouseButton())
	{
		SetInputDevice();
	}
	if (DialogKind != 0)
	{
		return FReply::Handled();
	}
	const TSharedRef<SWidget> Self = Owner->AsShared();
	const FKey Button = PointerEvent.GetEffectingButton();
	ULocalPlayer* const LivePlayer = GetPlayer();
	FZQInputService& Input = Runtime->GetInputService();
	if (Input.IsCapturing(LivePlayer))
	{
		const FZQKeyCapture Capture = Input.GetCapture(LivePlayer);
		// Only a capture in state 1 whose device kind is not 1 can take a mouse button. In other
		// cases the press belongs to the buttons of the modal.
		if (Capture.CaptureState != 1 || Capture.DeviceKind == 1)
		{
			return HandleModalMouseDown(PointerEvent).CaptureMouse(Self);
		}
		// Tested before the button is offered, or the left button would be captured and the cancel
		// prompt could not be clicked.
		if (Button == EKeys::LeftMouseButton && FindPointerRegion(ModalPromptRegions, ModalPrompts, PointerEvent.GetScreenSpacePosition()) != INDEX_NONE)
		{
			Input.CancelKeyCapture(LivePlayer);
			Sounds.Play(TEXT("back"), 1.0f);
			SyncRuntimeRequests();
			return FReply::Handled();
		}
		// As for keys: a button the service refuses leaves the capture waiting, and a conflict
		// sounds in the conflict modal that follows.
		const bool bTaken = Input.OfferCapturedKey(Button, LivePlayer);
		// The state is read again because the offer may have moved it on. Taken with state 0 means
		// the capture is finished; a refusal, or a state still at 1, shakes the modal.
		const uint8 After = Input.GetCapture(LivePlayer).CaptureState;
		if (bTaken && After == 0)
		{
			Sounds.Play(TEXT("captured"), 1.0f);
		}
		else if (!bTaken || After == 1)
		{
			Sounds.Play(TEXT("error"), 0.6f);
			ModalShakeSeconds = 0.3f;
		}
		SyncRuntimeRequests();
		return FReply::Handled();
	}
	if (ModalKind != 0)
	{
		return HandleModalMouseDown(PointerEvent).CaptureMouse(Self);
	}
	if (Button == EKeys::ThumbMouseButton)
	{
		// The thumb button goes back on the press itself and does not wait for the release.
		LeaveOrClose();
		return FReply::Handled();
	}
	if (Button != EKeys::LeftMouseButton)
	{
		return FReply::Handled();
	}
	FZQHitRegion Hit;
	if (!HitTest(PointerEvent.GetScreenSpacePosition(), Hit))
	{
		// A press on an empty part of the page closes the open details, unless it falls inside the
		// detail pane.
		if (bDetailOpen && PagePaint && PagePaint->HasPainted())
		{
			const FVector2D Local = PagePaint->GetPaintedGeometry().AbsoluteToLocal(PointerEvent.GetScreenSpacePosition());
			const FZQMenuRect& Detail = Layout.Detail;
			const bool bInside = Local.X >= Detail.X && Local.X < Detail.X + Detail.W && Local.Y >= Detail.Y && Local.Y < Detail.Y + Detail.H;
			if (!bInside)
			{
				bDetailOpen = false;
				Sounds.Play(TEXT("back"), 1.0f);
			}
		}
		return FReply::Handled();
	}
	// The release is compared with this copy of the region, not with an index, because each paint
	// fills the region list anew.
	bPressed = true;
	PressedRegion = Hit;
	const int32 Row = Hit.Row;
	if (Rows.IsValidIndex(Row) && Rows[Row].IsFocusable())
	{
		// Focused without scrolling, since a list that moved under the pointer could put another
		// target there before the release.
		FocusRow(Row, false, false, false, false);
		FindOrAddValueState(Rows[Row].Id).Press = 1.0f;
	}
	const FZQSettingView* View = Rows.IsValidIndex(Row) && SettingViews.IsValidIndex(Rows[Row].SettingIndex) ? &SettingViews[Rows[Row].SettingIndex] : nullptr;
	switch (Hit.Kind)
	{
	case EZQHitKind::PreviousValue:
	case EZQHitKind::NextValue:
	{
		const int32 Direction = Hit.Kind == EZQHitKind::PreviousValue ? -1 : 1;
		HoldMenuScale(Geometry);
		AdjustValue(Row, Direction, false);
		// The row is tested again because changing a value can change the rows. Its id is stored
		// beside the index for the repeats.
		bAdjustRepeat = Rows.IsValidIndex(Row);
		AdjustRepeatRow = Row;
		AdjustRepeatRowId = Rows.IsValidIndex(Row) ? Rows[Row].Id : FString();
		AdjustRepeatDir = Direction;
		NextAdjustRepeatTime = Now + PointerRepeatDelay;
		break;
	}
	case EZQHitKind::Segment:
		if (View && Rows[Row].Kind == EZQMenuRowKind::Setting)
		{
			if (!View->bEnabled)
			{
				ShakeRow(Row);
			}
			else if (View->Kind == 0)
			{
				// Segment 0 is off and higher ones are on. Pressing the side that is already set
				// changes nothing and makes no sound.
				const bool bOn = Hit.Index >= 1;
				if (bOn != View->bValue)
				{
					// Copied before the value is set, because View points into an array that the
					// change may rebuild. The row to shake is found again by this id for the same
					// reason.
					const FString Id = View->Id;
					NoteValueChange(*View, bOn ? 1 : -1);
					const int32 Result = Runtime->SetSettingValue(Id, zq::Value::FromBool(bOn), false, LivePlayer);
					// Results 1 and 2 get the sound of success and 3 shakes the row; other results
					// stay silent.
					if (Result == 1 || Result == 2)
					{
						Sounds.Play(bOn ? TEXT("toggle_on") : TEXT("toggle_off"), 1.0f);
					}
					else if (Result == 3)
					{
						ShakeRow(Rows.IndexOfByPredicate([&Id](const FZQMenuRow& Each) { return Each.Id == Id; }));
					}
				}
			}
			else if (View->Kind == 2 && View->Options.IsValidIndex(Hit.Index))
			{
				const FZQOptionView& Option = View->Options[Hit.Index];
				if (!Option.bEnabled)
				{
					ShakeRow(Row);
				}
				else if (Hit.Index != View->SelectedIndex && !Option.bFallback)
				{
					const FString Id = View->Id;
					const std::string OptionId = TCHAR_TO_UTF8(*Option.Id);
					NoteValueChange(*View, Hit.Index > View->SelectedIndex ? 1 : -1);
					const int32 Result = Runtime->SetSettingValue(Id, zq::Value::FromString(OptionId), false, LivePlayer);
					if (Result == 1 || Result == 2)
					{
						Sounds.Play(TEXT("tick"), 1.0f);
					}
					else if (Result == 3)
					{
						ShakeRow(Rows.IndexOfByPredicate([&Id](const FZQMenuRow& Each) { return Each.Id == Id; }));
					}
				}
			}
		}
		break;
	case EZQHitKind::SliderTrack:
		if (View && View->bEnabled)
		{
			// The drag starts with a first move at the press position, so a click on the track
			// sets the value without any mouse movement.
			bSliderDrag = true;
			SliderDragRow = Row;
			SliderDragRowId = Rows[Row].Id;
			HoldMenuScale(Geometry);
			DragSlider(Row, PointerPos.X, true);
		}
		else
		{
			ShakeRow(Row);
		}
		break;
	case EZQHitKind::KeySlot:
		if (Rows.IsValidIndex(Row))
		{
			// The press selects the slot, and the release then confirms the row, so the slot is
			// already set by the time Confirm runs.
			FindOrAddValueState(Rows[Row].Id).SelectedSlot = Hit.Index;
		}
		break;
	case EZQHitKind::ScrollThumb:
		bScrollDrag = true;
		// Remembers where on the thumb it was gripped, so it does not jump to the pointer: a thumb
		// at 200 gripped at 215 keeps 15.
		ScrollGrabOffset = PointerPos.Y - Hit.Y;
		break;
	case EZQHitKind::ScrollTrack:
	{
		const float Viewport = GetListViewportHeight();
		const float MaxScroll = GetMaxScroll();
		// The point at the same share of the viewport as the scroll is of its range. At 500 of
		// 1000, with a viewport of 600 and the list at 100, it is 400. A press at 450 is below it,
		// so the target moves on by 510 and stops at 1000.
		const float Thumb = Scroll.position / FMath::Max(MaxScroll, 1.0f) * Viewport + Layout.List.Y;
		Scroll.target = FMath::Clamp(Scroll.target + (Thumb > PointerPos.Y ? -1.0f : 1.0f) * 0.85f * Viewport, 0.0f, MaxScroll);
		break;
	}
	default:
		break;
	}
	// The mouse is captured so that a release outside the widget still arrives here and ends the
	// press or drag.
	return FReply::Handled().CaptureMouse(Self);
}

// Ends repeats and drags first, then serves the modal, and last acts on the armed page region. A
// finished drag returns early, so it cannot also count as a click.
FReply FZQMenuCore::HandleMouseButtonUp(const FGeometry&, const FPointerEvent& PointerEvent)
{
	if (!Runtime || bClosing || (ControllerId >= 0 && int32(PointerEvent.GetUserIndex()) != ControllerId))
	{
		return FReply::Unhandled();
	}
	bAdjustRepeat = false;
	if (bSliderDrag || bScrollDrag)
	{
		bSliderDrag = false;
		bScrollDrag = false;
		bPressed = false;
		return FReply::Handled().ReleaseMouseCapture();
	}
	if (ModalKind != 0)
	{
		bPressed = false;
		return HandleModalMouseUp(PointerEvent).ReleaseMouseCapture();
	}
	FZQHitRegion Hit;
	if (bPressed && PointerEvent.GetEffectingButton() == EKeys::LeftMouseButton)
	{
		bPressed = false;
		// Sliding off the target before letting go cancels the click.
		if (HitTest(PointerEvent.GetScreenSpacePosition(), Hit) && Hit.IsSameTarget(PressedRegion))
		{
			const int32 Pages = PageList.Pages.Num();
			switch (Hit.Kind)
			{
			case EZQHitKind::RowBody:
			case EZQHitKind::KeySlot:
				Confirm(Hit.Row, true);
				break;
			case EZQHitKind::PageItem:
				SwitchPage(Hit.Index, Hit.Index > CurrentPageIndex ? 1 : -1);
				break;
			case EZQHitKind::PreviousPage:
			case EZQHitKind::NextPage:
				if (Pages >= 2)
				{
					const int32 Step = Hit.Kind == EZQHitKind::PreviousPage ? -1 : 1;
					// Adding the page count keeps the remainder from going negative: from page 0
					// of 5 a step back gives 4. At least two pages are required above, which also
					// rules out a division by 0.
					SwitchPage((CurrentPageIndex + Step + Pages) % Pages, Step);
				}
				break;
			case EZQHitKind::Button:
				if (Hit.Tag == TEXT("back"))
				{
					LeaveOrClose();
				}
				else if (Hit.Tag == TEXT("apply"))
				{
					ApplyPending();
				}
				else if (Hit.Tag == TEXT("reset_page"))
				{
					AskResetPage();
				}
				else if (Hit.Tag == TEXT("reset"))
				{
					// A prompt button stands for no row of its own, so reset and select act on the
					// focused row.
					ResetRow(FocusedRow);
				}
				else if (Hit.Tag == TEXT("select"))
				{
					Confirm(FocusedRow, false);
				}
				else if (Hit.Tag == TEXT("info"))
				{
					SetDetailOpen(!bDetailOpen, true);
				}
				else if ((Hit.Tag == TEXT("tab_prev") || Hit.Tag == TEXT("tab_next")) && Pages >= 2)
				{
					const int32 Step = Hit.Tag == TEXT("tab_prev") ? -1 : 1;
					SwitchPage((CurrentPageIndex + Step + Pages) % Pages, Step);
				}
				break;
			default:
				break;
			}
		}
	}
	return FReply::Handled().ReleaseMouseCapture();
}

// Updates the tracker and the pointer position, then passes the move to the first of these that
// applies: dialog, modal, slider drag, scrollbar drag, hover. A drag therefore never changes the
// hover or the focus.
FReply FZQMenuCore::HandleMouseMove(const FGeometry& Geometry, const FPointerEvent& PointerEvent)
{
	if (!Runtime || bClosing || (ControllerId >= 0 && int32(PointerEvent.GetUserIndex()) != ControllerId))
	{
		return FReply::Unhandled();
	}
	float TrackerScale = GetMenuScale();
	if (HeldMenuScale <= 0.0f && (bFixedDesign || !Screen.bAdaptive || Screen.MenuScale <= 0.05f))
	{
		// With no menu scale to go by, the widget's width against 1080 stands in: 1920 gives about
		// 1.78. The lower limit of 1 keeps the scale above 0.
		TrackerScale = FMath::Max(float(Geometry.GetAbsoluteSize().X), 1.0f) / 1080.0f;
	}
	if (DeviceTracker.HandleMouseMove(PointerEvent, Now, TrackerScale))
	{
		SetInputDevice();
	}
	if (PagePaint && PagePaint->HasPainted())
	{
		// Kept in the page's paint space, which the regions and the layout also use, and updated
		// even under a modal.
		PointerPos = FVector2f(PagePaint->GetPaintedGeometry().AbsoluteToLocal(PointerEvent.GetScreenSpacePosition()));
	}
	bPointerInside = true;
	if (DialogKind != 0)
	{
		return FReply::Handled();
	}
	if (ModalKind != 0)
	{
		const int32 Region = FindPointerRegion(ModalButtonRegions, ModalButtonRow, PointerEvent.GetScreenSpacePosition());
		const int32 Hovered = Region != INDEX_NONE ? ModalButtonRegions[Region].Index : -1;
		if (Hovered != ModalHoveredButton)
		{
			ModalHoveredButton = Hovered;
			// Hover takes the modal's focus only while the mouse is the active device and no modal
			// button is held down, so a press does not lose its focus on the way to the release.
			if (DeviceTracker.Method == 0 && ModalButtons.IsValidIndex(Hovered) && ModalPressedButton < 0 && Hovered != ModalFocusedButton)
			{
				ModalFocusedButton = Hovered;
				Sounds.Play(TEXT("hover"), 0.7f);
			}
		}
		return FReply::Handled();
	}
	if (bSliderDrag)
	{
		DragSlider(SliderDragRow, PointerPos.X, true);
		return FReply::Handled();
	}
	if (bScrollDrag)
	{
		const float Viewport = GetListViewportHeight();
		// The thumb is to the viewport as the viewport is to the content, but at least 32. A
		// viewport of 600 over content of 2400 gives a thumb of 150 and a track of 450. With the
		// list at 100 and a grip of 15, a pointer at 340 is halfway, so the scroll is 900.
		const float Thumb = FMath::Min(FMath::Max(Viewport, 1.0f), Viewport * Viewport / FMath::Max(ContentHeight, 1.0f));
		const float Track = FMath::Max(Viewport, 1.0f) - FMath::Max(Thumb, 32.0f);
		const float T = FMath::Clamp((PointerPos.Y - ScrollGrabOffset - Layout.List.Y) / FMath::Max(Track, 1.0f), 0.0f, 1.0f);
		// Both are set and the velocity cleared, so the list follows the thumb directly and does
		// not ease after it.
		Scroll.position = Scroll.target = T * FMath::Max(ContentHeight - Viewport, 0.0f);
		Scroll.velocity = 0.0f;
		return FReply::Handled();
	}
	FZQHitRegion Hit;
	const bool bHit = HitTest(PointerEvent.GetScreenSpacePosition(), Hit);
	const bool bChanged = bHit != bHoverValid || (bHit && !Hit.IsSameTarget(HoverRegion));
	bHoverValid = bHit;
	HoverRegion = bHit ? Hit : FZQHitRegion();
	HoverTargetKind = bHit ? Hit.Kind : uint8(0);
	HoverTargetIndex = bHit ? Hit.Index : -1;
	if (DeviceTracker.Method == 0)
	{
		const int32 Row = bHit && Rows.IsValidIndex(Hit.Row) ? Hit.Row : -1;
		// Focus follows the mouse only when the row under it changes. Moving within one row does
		// not take the focus back from where the keys have put it.
		if (Row != HoverRow)
		{
			HoverRow = Row;
			if (Rows.IsValidIndex(Row) && Rows[Row].IsFocusable() && !bPressed && Row != FocusedRow)
			{
				FocusRow(Row, false, false, false, false);
				Sounds.Play(TEXT("hover"), 0.7f);
			}
		}
		else if (bChanged && bHit && Hit.Kind >= EZQHitKind::PageItem && Hit.Kind <= EZQHitKind::Button)
		{
			// The test above is a range over EZQHitKind, so a kind added between PageItem and
			// Button gets this sound as well.
			Sounds.Play(TEXT("hover"), 0.6f);
		}
	}
	// Full screen the menu keeps all mouse moves; embedded it lets hover moves pass on to other
	// widgets.
	return bFullScreen ? FReply::Handled() : FReply::Unhandled();
}

// Arms a modal button or prompt and leaves the action to HandleModalMouseUp. A button is looked
// for first and takes the focus at once; a prompt counts only where no button was hit.
FReply FZQMenuCore::HandleModalMouseDown(const FPointerEvent& PointerEvent)
{
	const FKey Button = PointerEvent.GetEffectingButton();
	if (Button == EKeys::ThumbMouseButton)
	{
		BackOutOfInlineModal();
		return FReply::Handled();
	}
	if (Button != EKeys::LeftMouseButton)
	{
		return FReply::Handled();
	}
	ModalPressedButton = -1;
	bModalPromptPressed = false;
	const int32 Region = FindPointerRegion(ModalButtonRegions, ModalButtonRow, PointerEvent.GetScreenSpacePosition());
	if (Region != INDEX_NONE)
	{
		ModalPressedButton = ModalButtonRegions[Region].Index;
		ModalFocusedButton = ModalPressedButton;
	}
	else
	{
		bModalPromptPressed = FindPointerRegion(ModalPromptRegions, ModalPrompts, PointerEvent.GetScreenSpacePosition()) != INDEX_NONE;
	}
	return FReply::Handled();
}

FReply FZQMenuCore::HandleModalMouseUp(const FPointerEvent& PointerEvent)
{
	// Copied and cleared before anything is pressed, so the action starts with nothing armed,
	// whatever it does to the modal.
	const int32 Pressed = ModalPressedButton;
	const bool bPrompt = bModalPromptPressed;
	ModalPressedButton = -1;
	bModalPromptPressed = false;
	const FVector2D Position = PointerEvent.GetScreenSpacePosition();
	if (Pressed >= 0)
	{
		const int32 Region = FindPointerRegion(ModalButtonRegions, ModalButtonRow, Position);
		if (Region != INDEX_NONE && ModalButtonRegions[Region].Index == Pressed)
		{
			PressInlineModalButton(Pressed);
		}
	}
	else if (bPrompt && ModalPrompts && ModalPrompts->HasPainted())
	{
		const FVector2D Local = ModalPrompts->GetPaintedGeometry().AbsoluteToLocal(Position);
		const FZQHitRegion* Prompt = ModalPromptRegions.FindByPredicate([&Local](const FZQHitRegion& Each) { return Each.Contains(float(Local.X), float(Local.Y)); });
		if (Prompt && (Prompt->Tag == TEXT("cancel") || Prompt->Tag == TEXT("back")))
		{
			BackOutOfInlineModal();
		}
		else if (Prompt && Prompt->Tag == TEXT("select"))
		{
			// The select prompt presses the focused button, as it names none itself. Tags other
			// than these three do nothing.
			PressInlineModalButton(ModalFocusedButton);
		}
	}
	return FReply::Handled();
}

FCursorReply FZQMenuCore::HandleCursorQuery(const FPointerEvent& PointerEvent) const
{
	if (ControllerId >= 0 && int32(PointerEvent.GetUserIndex()) != ControllerId)
	{
		return FCursorReply::Unhandled();
	}
	// The cursor is hidden only while the gamepad is the active method, and it comes back as soon
	// as the menu starts to close.
	if (bClosing || DeviceTracker.Method != 2)
	{
		return FCursorReply::Cursor(EMouseCursor::Default);
	}
	return FCursorReply::Cursor(EMouseCursor::None);
}
