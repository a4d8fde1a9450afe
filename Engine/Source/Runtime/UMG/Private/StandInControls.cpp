// The stand-in's own Slate widgets behind the UMG controls: their input and their plain look.

#include "StandInControls.h"

#include "Framework/Application/SlateApplication.h"
#include "InputCoreTypes.h"
#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"

namespace
{
	// Turns Slate mouse, key and focus events into clicks, toggles, slider values and option
	// picks, and draws each control from plain tinted boxes, text and lines. SStandInControl holds
	// the shared hover and press state: a press captures the mouse, and a release over the control
	// calls Activate, which the button and check box override. The slider reuses that press but
	// reports values while dragging, and the combo box replaces the mouse handling with its own
	// open list. Results leave through callbacks that may be unset. Input and opacity both depend
	// on IsEnabledInTree, so a disabled parent blocks and dims its controls.
	const FLinearColor EdgeColor(0.45f, 0.47f, 0.52f);
	const FLinearColor FillColor(0.10f, 0.11f, 0.13f);
	const FLinearColor HighlightColor(0.22f, 0.30f, 0.45f);
	const FLinearColor InkColor(0.92f, 0.93f, 0.95f);
	// Shared by the combo box's size, painting and hit test, which must agree for a click to land
	// on the row drawn there.
	constexpr float RowHeight = 24.0f;
	constexpr float TextSize = 12.0f;

	const FSlateBrush* WhiteBrush()
	{
		return FCoreStyle::Get().GetBrush("WhiteBrush");
	}

	void PaintBox(const FGeometry& Geometry, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FVector2D& Offset, const FVector2D& Size, const FLinearColor& Color)
	{
		FSlateDrawElement::MakeBox(OutDrawElements, static_cast<uint32>(LayerId), Geometry.ToPaintGeometry(Offset, Size), WhiteBrush(), ESlateDrawEffect::None, Color);
	}

	FLinearColor WithAlpha(FLinearColor Color, float Alpha)
	{
		// Multiplies rather than replaces, so a colour that is already translucent stays so in
		// proportion.
		Color.A *= Alpha;
		return Color;
	}
}

// --- SStandInControl ---

FReply SStandInControl::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsEnabledInTree())
	{
		return FReply::Unhandled();
	}
	bPressed = true;
	// With the mouse captured, the release arrives here even when the pointer has left the
	// control, so bPressed gets cleared.
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SStandInControl::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bPressed || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	// Cleared before Activate, so a callback that asks IsPressed sees the press as over.
	bPressed = false;
	// A release outside the control, or after it was disabled during the press, ends the press
	// without activating.
	if (IsEnabledInTree() && MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
	{
		Activate();
	}
	return FReply::Handled().ReleaseMouseCapture();
}

FReply SStandInControl::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	// A disabled control leaves the accept key unhandled, so its parents can still use it.
	if (!IsAcceptKey(InKeyEvent) || !IsEnabledInTree())
	{
		return FReply::Unhandled();
	}
	// A held accept key activates once; its repeats are still the control's.
	if (!InKeyEvent.IsRepeat())
	{
		Activate();
	}
	return FReply::Handled();
}

void SStandInControl::OnMouseEnter(const FGeometry&, const FPointerEvent&)
{
	bHovered = true;
}

void SStandInControl::OnMouseLeave(const FPointerEvent&)
{
	bHovered = false;
}

void SStandInControl::OnMouseCaptureLost(const FCaptureLostEvent&)
{
	// After losing capture the release may never arrive, and without this the control would stay
	// drawn as pressed.
	bPressed = false;
}

bool SStandInControl::IsEnabledInTree() const
{
	if (!IsEnabled())
	{
		return false;
	}
	// Walks up to the root, because IsEnabled tells only a widget's own state. GetAlpha comes
	// through here too, so the walk also runs while painting.
	for (TSharedPtr<SWidget> Parent = GetParentWidget(); Parent.IsValid(); Parent = Parent->GetParentWidget())
	{
		if (!Parent->IsEnabled())
		{
			return false;
		}
	}
	return true;
}

bool SStandInControl::IsAcceptKey(const FKeyEvent& InKeyEvent)
{
	// The test for an initialized application must come first, since Get needs one to exist.
	return FSlateApplication::IsInitialized() && FSlateApplication::Get().GetNavigationActionFromKey(InKeyEvent) == EUINavigationAction::Accept;
}

// Uses two layers, the edge at LayerId and the fill at LayerId + 1, so callers draw their content
// from LayerId + 2.
void SStandInControl::PaintFrame(const FGeometry& AllottedGeometry, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FVector2D& Offset, const FVector2D& Size,
	bool bHighlighted) const
{
	const float Alpha = GetAlpha();
	PaintBox(AllottedGeometry, OutDrawElements, LayerId, Offset, Size, WithAlpha(EdgeColor, Alpha));
	// The fill is one unit smaller on each side, which leaves the box below showing as a border: a
	// 48 by 24 frame gets a 46 by 22 fill.
	const FVector2D Inset(1.0, 1.0);
	// A press or highlight wins over hover.
	const FLinearColor Fill = bPressed || bHighlighted ? HighlightColor : bHovered ? FillColor * 1.6f : FillColor;
	PaintBox(AllottedGeometry, OutDrawElements, LayerId + 1, Offset + Inset, Size - Inset * 2.0, WithAlpha(Fill, Alpha));
}

void SStandInControl::PaintText(const FGeometry& AllottedGeometry, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FVector2D& Offset, const FVector2D& Size,
	const FString& Text) const
{
	FSlateDrawElement::MakeText(OutDrawElements, static_cast<uint32>(LayerId), AllottedGeometry.ToPaintGeometry(Offset, Size), Text, FCoreStyle::GetDefaultFontStyle("Regular", TextSize),
		ESlateDrawEffect::None, WithAlpha(InkColor, GetAlpha()));
}

// --- SStandInButton ---

void SStandInButton::Construct(const FArguments&)
{
	ChildSlot.Padding(FMargin(8.0f, 4.0f)).HAlign(HAlign_Center).VAlign(VAlign_Center);
}

void SStandInButton::SetContent(const TSharedRef<SWidget>& InContent)
{
	ChildSlot[InContent];
}

void SStandInButton::Activate()
{
	if (OnClicked)
	{
		OnClicked();
	}
}

FVector2D SStandInButton::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	const FVector2D Content = SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier);
	// Sets a minimum size. Content of 20 by 10 becomes 36 by 18 with the padding from Construct,
	// and is then raised to 48 by 24.
	return FVector2D(FMath::Max(Content.X, 48.0), FMath::Max(Content.Y, static_cast<double>(RowHeight)));
}

int32 SStandInButton::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	PaintFrame(AllottedGeometry, OutDrawElements, LayerId, FVector2D(0.0, 0.0), AllottedGeometry.GetLocalSize(), false);
	// The content starts two layers up, above the edge and fill of the frame.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 2, InWidgetStyle, bParentEnabled);
}

// --- SStandInCheckBox ---

void SStandInCheckBox::Activate()
{
	// The state flips before the callback, so IsChecked already gives the new value there.
	// SetIsChecked changes it without calling back.
	bChecked = !bChecked;
	if (OnCheckStateChanged)
	{
		OnCheckStateChanged(bChecked);
	}
}

FVector2D SStandInCheckBox::ComputeDesiredSize(float) const
{
	return FVector2D(RowHeight, RowHeight);
}

int32 SStandInCheckBox::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle&, bool) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const double Side = FMath::Min(Size.X, Size.Y);
	// Keeps the box square, at the left and centred vertically: in 40 by 60, Side is 40 and the
	// box starts at Y 10.
	const FVector2D Offset(0.0, (Size.Y - Side) * 0.5);
	PaintFrame(AllottedGeometry, OutDrawElements, LayerId, Offset, FVector2D(Side, Side), false);
	if (bChecked)
	{
		// A quarter is left free on each side, so a box of 24 gets a mark of 12 starting 6 in.
		const double Inset = Side * 0.25;
		PaintBox(AllottedGeometry, OutDrawElements, LayerId + 2, Offset + FVector2D(Inset, Inset), FVector2D(Side - Inset * 2.0, Side - Inset * 2.0), WithAlpha(InkColor, GetAlpha()));
	}
	// Gives the same top layer whether or not the mark was drawn.
	return LayerId + 2;
}

// --- SStandInSlider ---

void SStandInSlider::SetRange(float InMinValue, float InMaxValue)
{
	// Value is not clamped to the new range here; OnPaint clamps only the position it draws.
	MinValue = InMinValue;
	MaxValue = InMaxValue;
}

FReply SStandInSlider::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	FReply Reply = SStandInControl::OnMouseButtonDown(MyGeometry, MouseEvent);
	// The base sets bPressed when it takes the press, so the value jumps to the pointer at once,
	// before any drag.
	if (bPressed)
	{
		MoveTo(MyGeometry, MouseEvent.GetScreenSpacePosition());
	}
	return Reply;
}

// Unlike the base, it doesn't ask where the pointer is or call Activate, as the value was already
// set by the press and moves.
FReply SStandInSlider::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!bPressed || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	bPressed = false;
	return FReply::Handled().ReleaseMouseCapture();
}

FReply SStandInSlider::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bPressed)
	{
		return FReply::Unhandled();
	}
	MoveTo(MyGeometry, MouseEvent.GetScreenSpacePosition());
	return FReply::Handled();
}

FReply SStandInSlider::OnKeyDown(const FGeometry&, const FKeyEvent&)
{
	// Bypasses the base, which would consume the accept key for an Activate that does nothing
	// here.
	return FReply::Unhandled();
}

void SStandInSlider::MoveTo(const FGeometry& MyGeometry, const FVector2D& ScreenPosition)
{
	// Disabled in mid-drag, the slider ignores movement but stays pressed until the release or the
	// loss of capture.
	if (!IsEnabledInTree())
	{
		return;
	}
	const double Width = MyGeometry.GetLocalSize().X;
	// Clamping lets a captured drag run past either end. With a range of 0 to 10 and a width of
	// 160, local X 40 gives 0.25 and so the value 2.5; a zero width gives the minimum.
	const double Fraction = Width > 0.0 ? FMath::Clamp(MyGeometry.AbsoluteToLocal(ScreenPosition).X / Width, 0.0, 1.0) : 0.0;
	const float NewValue = MinValue + static_cast<float>(Fraction) * (MaxValue - MinValue);
	// Moves that leave the value unchanged, such as dragging beyond an end, make no callback.
	if (NewValue != Value)
	{
		Value = NewValue;
		if (OnValueChanged)
		{
			OnValueChanged(NewValue);
		}
	}
}

FVector2D SStandInSlider::ComputeDesiredSize(float) const
{
	return FVector2D(160.0, RowHeight);
}

int32 SStandInSlider::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle&, bool) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const double Range = MaxValue - MinValue;
	// An empty or reversed range draws the thumb at the left instead of dividing by zero or a
	// negative number.
	const double Fraction = Range > 0.0 ? FMath::Clamp((Value - MinValue) / Range, 0.0, 1.0) : 0.0;
	const double TrackHeight = 4.0;
	const double ThumbWidth = 10.0;
	const float Alpha = GetAlpha();
	PaintBox(AllottedGeometry, OutDrawElements, LayerId, FVector2D(0.0, (Size.Y - TrackHeight) * 0.5), FVector2D(Size.X, TrackHeight), WithAlpha(EdgeColor, Alpha));
	PaintBox(AllottedGeometry, OutDrawElements, LayerId + 1, FVector2D(0.0, (Size.Y - TrackHeight) * 0.5), FVector2D(Size.X * Fraction, TrackHeight), WithAlpha(HighlightColor, Alpha));
	// Centres the thumb on the value but keeps it on the track: at width 160 and fraction 1, 155
	// is cut to 150. The inner Max keeps the upper limit from going negative on a track narrower
	// than the thumb.
	const double ThumbX = FMath::Clamp(Size.X * Fraction - ThumbWidth * 0.5, 0.0, FMath::Max(Size.X - ThumbWidth, 0.0));
	PaintBox(AllottedGeometry, OutDrawElements, LayerId + 2, FVector2D(ThumbX, 0.0), FVector2D(ThumbWidth, Size.Y), WithAlpha(bPressed ? InkColor : InkColor * 0.8f, Alpha));
	return LayerId + 2;
}

// --- SStandInComboBox ---

void SStandInComboBox::SetOptions(const TArray<FString>& InOptions, int32 InSelectedIndex)
{
	Options = InOptions;
	SelectedIndex = InSelectedIndex;
	// Keeps the highlight within a shorter list: index 4 becomes 2 with three options. INDEX_NONE
	// stays as it is.
	HighlightedIndex = FMath::Min(HighlightedIndex, Options.Num() - 1);
}

void SStandInComboBox::SetOpen(bool bInOpen)
{
	// An empty list refuses to open. When it does open, the highlight starts on the selection, or
	// on the first row if nothing is selected.
	bOpen = bInOpen && Options.Num() > 0;
	HighlightedIndex = bOpen ? FMath::Max(SelectedIndex, 0) : INDEX_NONE;
}

void SStandInComboBox::Pick(int32 Index, ESelectInfo::Type SelectionType)
{
	// Closes before the callback, which may then set new options freely. SelectedIndex isn't
	// changed here; the shown choice changes through SetOptions.
	SetOpen(false);
	if (OnPicked)
	{
		OnPicked(Index, SelectionType);
	}
}

FReply SStandInComboBox::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsEnabledInTree())
	{
		return FReply::Unhandled();
	}
	// Row 0 is the first option, as the closed box takes the first 24 units and gives -1. For
	// example, Y 60 is 2.5 rows down, floored to 2, so Row is 1.
	const int32 Row = static_cast<int32>(FMath::FloorToDouble(MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()).Y / RowHeight)) - 1;
	if (bOpen && Options.IsValidIndex(Row))
	{
		Pick(Row, ESelectInfo::OnMouseClick);
		return FReply::Handled();
	}
	// A press that hits no option toggles the list, so pressing the box itself while open closes
	// it without a pick.
	SetOpen(!bOpen);
	// Opened by the mouse, the list takes the player's focus so that keys reach it.
	return bOpen ? FReply::Handled().SetUserFocus(AsShared(), EFocusCause::Mouse) : FReply::Handled();
}

FReply SStandInComboBox::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	// The press already did the work, so the release is only consumed to keep it from the parents.
	return MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton && IsEnabledInTree() ? FReply::Handled() : FReply::Unhandled();
}

FReply SStandInComboBox::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	// Testing the application here also covers the direct Get calls further down.
	if (!IsEnabledInTree() || !FSlateApplication::IsInitialized())
	{
		return FReply::Unhandled();
	}
	if (IsAcceptKey(InKeyEvent))
	{
		// Repeats are consumed without effect; otherwise holding the key would open the list and
		// then pick at once.
		if (!InKeyEvent.IsRepeat())
		{
			if (!bOpen)
			{
				SetOpen(true);
			}
			else if (Options.IsValidIndex(HighlightedIndex))
			{
				Pick(HighlightedIndex, ESelectInfo::OnKeyPress);
			}
		}
		return FReply::Handled();
	}
	// While closed, only the accept key is used, so Back and the directions go on to the parents.
	if (!bOpen)
	{
		return FReply::Unhandled();
	}
	if (FSlateApplication::Get().GetNavigationActionFromKey(InKeyEvent) == EUINavigationAction::Back)
	{
		SetOpen(false);
		return FReply::Handled();
	}
	const EUINavigation Direction = FSlateApplication::Get().GetNavigationDirectionFromKey(InKeyEvent);
	if (Direction == EUINavigation::Up || Direction == EUINavigation::Down)
	{
		// The highlight stops at both ends instead of wrapping: with three options, Down on index
		// 2 stays at 2.
		HighlightedIndex = FMath::Clamp(HighlightedIndex + (Direction == EUINavigation::Down ? 1 : -1), 0, Options.Num() - 1);
		return FReply::Handled();
	}
	// An open list keeps focus from moving away under it.
	return Direction != EUINavigation::Invalid ? FReply::Handled() : FReply::Unhandled();
}

void SStandInComboBox::OnFocusLost(const FFocusEvent&)
{
	// Closes without a pick, so OnPicked is not called.
	SetOpen(false);
}

FVector2D SStandInComboBox::ComputeDesiredSize(float) const
{
	// Three options when open make four rows, 96 high, so opening changes the desired size.
	return FVector2D(200.0, RowHeight * (bOpen ? 1 + Options.Num() : 1));
}

int32 SStandInComboBox::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle&, bool) const
{
	const double Width = AllottedGeometry.GetLocalSize().X;
	const FVector2D RowSize(Width, RowHeight);
	const FVector2D TextInset(6.0, 4.0);
	PaintFrame(AllottedGeometry, OutDrawElements, LayerId, FVector2D(0.0, 0.0), RowSize, false);
	// Without a valid selection the box shows no text.
	PaintText(AllottedGeometry, OutDrawElements, LayerId + 2, TextInset, RowSize - TextInset * 2.0, Options.IsValidIndex(SelectedIndex) ? Options[SelectedIndex] : FString());
	// The chevron: two strokes of a "v" at the right end.
	const double ChevronX = Width - 16.0;
	// At width 200 the strokes run from X 184 to 194, with the point at Y 15.
	FSlateDrawElement::MakeLines(OutDrawElements, static_cast<uint32>(LayerId + 2), AllottedGeometry.ToPaintGeometry(),
		{FVector2D(ChevronX, 9.0), FVector2D(ChevronX + 5.0, 15.0), FVector2D(ChevronX + 10.0, 9.0)}, ESlateDrawEffect::None, WithAlpha(InkColor, GetAlpha()), true, 2.0f);
	if (bOpen)
	{
		for (int32 Index = 0; Index < Options.Num(); ++Index)
		{
			// Mirrors the row calculation in OnMouseButtonDown, so both must change together:
			// option 0 starts at Y 24. The rows don't overlap and can share the same layers.
			const FVector2D Offset(0.0, RowHeight * (Index + 1));
			PaintFrame(AllottedGeometry, OutDrawElements, LayerId, Offset, RowSize, Index == HighlightedIndex);
			PaintText(AllottedGeometry, OutDrawElements, LayerId + 2, Offset + TextInset, RowSize - TextInset * 2.0, Options[Index]);
		}
	}
	return LayerId + 2;
}
