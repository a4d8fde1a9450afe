// The stock panels and widgets: boxes, the two box panels, borders, images and scale boxes.

#include "Layout/ArrangedChildren.h"
#include "Layout/LayoutUtils.h"
#include "Rendering/DrawElements.h"
#include "Styling/SlateBrush.h"
#include "Styling/WidgetStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScaleBox.h"
#include "Widgets/SBoxPanel.h"

// --- SBox ---

SBox::SBox() : ChildSlot(this) {}

// The size limits and padding are kept as attributes and read again at each layout, so a bound one
// can change later. The alignments are plain values and change through their setters.
void SBox::Construct(const FArguments& InArgs)
{
	WidthOverride = InArgs._WidthOverride;
	HeightOverride = InArgs._HeightOverride;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	MinDesiredHeight = InArgs._MinDesiredHeight;
	MaxDesiredWidth = InArgs._MaxDesiredWidth;
	MaxDesiredHeight = InArgs._MaxDesiredHeight;
	Padding = InArgs._Padding;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign);
	ChildSlot[InArgs._Content.Widget];
}

void SBox::SetContent(const TSharedRef<SWidget>& InContent)
{
	ChildSlot[InContent];
	Invalidate(EInvalidateWidgetReason::ChildOrder);
}

void SBox::SetHAlign(EHorizontalAlignment HAlign)
{
	ChildSlot.HAlign(HAlign);
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SBox::SetVAlign(EVerticalAlignment VAlign)
{
	ChildSlot.VAlign(VAlign);
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SBox::SetPadding(TAttribute<FMargin> InPadding)
{
	Padding = MoveTemp(InPadding);
	Invalidate(EInvalidateWidgetReason::Layout);
}

// The name given is both the member and the setter's suffix, so it must match the member exactly:
// WidthOverride yields SetWidthOverride with the parameter InWidthOverride. Each setter asks for a
// new layout, since the desired size depends on these values.
#define SBOX_SIZE_SETTER(Name) \
	void SBox::Set##Name(TAttribute<FOptionalSize> In##Name) \
	{ \
		Name = MoveTemp(In##Name); \
		Invalidate(EInvalidateWidgetReason::Layout); \
	}
SBOX_SIZE_SETTER(WidthOverride)
SBOX_SIZE_SETTER(HeightOverride)
SBOX_SIZE_SETTER(MinDesiredWidth)
SBOX_SIZE_SETTER(MinDesiredHeight)
SBOX_SIZE_SETTER(MaxDesiredWidth)
SBOX_SIZE_SETTER(MaxDesiredHeight)
#undef SBOX_SIZE_SETTER

namespace
{
	// The override when set, else the child's length kept within the minimum and maximum.
	float BoxDesiredLength(float ChildLength, const FOptionalSize& Override, const FOptionalSize& Min, const FOptionalSize& Max)
	{
		// A set override wins outright; the minimum and maximum aren't applied to it.
		if (Override.IsSet())
		{
			return Override.Get();
		}
		float Length = ChildLength;
		if (Min.IsSet())
		{
			Length = FMath::Max(Min.Get(), Length);
		}
		// The maximum comes last and so wins a conflict: a child of 10 with minimum 50 and maximum
		// 30 goes to 50, then to 30.
		if (Max.IsSet())
		{
			Length = FMath::Min(Max.Get(), Length);
		}
		return Length;
	}
}

// Padding is added before the limits, so they bound the whole box and not just the child. A child
// 100 wide with 10 of padding on each side asks for 120; a maximum of 110 gives 110, and a width
// override of 80 gives 80.
FVector2D SBox::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	if (Child->GetVisibility() == EVisibility::Collapsed)
	{
		// A collapsed child takes the whole box with it: neither padding nor overrides hold any
		// space.
		return FVector2D(0.0, 0.0);
	}
	const FVector2D ChildSize = Child->GetDesiredSize() + Padding.Get(FMargin()).GetDesiredSize();
	return FVector2D(BoxDesiredLength(static_cast<float>(ChildSize.X), WidthOverride.Get(FOptionalSize()), MinDesiredWidth.Get(FOptionalSize()), MaxDesiredWidth.Get(FOptionalSize())),
		BoxDesiredLength(static_cast<float>(ChildSize.Y), HeightOverride.Get(FOptionalSize()), MinDesiredHeight.Get(FOptionalSize()), MaxDesiredHeight.Get(FOptionalSize())));
}

// The overrides and limits play no part here. They shape what the box asks of its parent, while
// the child is placed in whatever space was allotted.
void SBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	ArrangeSingleChild(AllottedGeometry, ArrangedChildren, ChildSlot.GetWidget(), ChildSlot.GetHorizontalAlignment(), ChildSlot.GetVerticalAlignment(), Padding.Get(FMargin()));
}

// --- SBoxPanel ---

SBoxPanel::SBoxPanel(EOrientation InOrientation) : Children(this), Orientation(InOrientation) {}

void SBoxPanel::AttachSlot(TUniquePtr<FSlot> NewSlot, int32 Index)
{
	Children.InsertSlot(MoveTemp(NewSlot), Index);
	Invalidate(EInvalidateWidgetReason::ChildOrder);
}

// Returns the index the slot had, or INDEX_NONE when no slot holds the widget; in that case
// nothing changed and no invalidation is needed.
int32 SBoxPanel::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
	const int32 Index = Children.Remove(SlotWidget);
	if (Index != INDEX_NONE)
	{
		Invalidate(EInvalidateWidgetReason::ChildOrder);
	}
	return Index;
}

void SBoxPanel::ClearChildren()
{
	Children.Empty();
}

namespace
{
	// These helpers let one layout routine serve both orientations. A size of (30, 20) is 30 along
	// and 20 across in a horizontal panel, the reverse in a vertical one, and MakeVector turns
	// such a pair back into X and Y.
	double Along(const FVector2D& Vector, EOrientation Orientation) { return Orientation == Orient_Horizontal ? Vector.X : Vector.Y; }
	double Across(const FVector2D& Vector, EOrientation Orientation) { return Orientation == Orient_Horizontal ? Vector.Y : Vector.X; }
	FVector2D MakeVector(double AlongValue, double AcrossValue, EOrientation Orientation)
	{
		return Orientation == Orient_Horizontal ? FVector2D(AlongValue, AcrossValue) : FVector2D(AcrossValue, AlongValue);
	}

	// A maximum of zero or less means no cap. The cap covers the widget without its padding: a
	// desired 80 with a maximum of 50 gives 50, and callers add the padding on top.
	float CappedAutoLength(const SBoxPanel::FSlot& Slot, EOrientation Orientation)
	{
		const float Desired = static_cast<float>(Along(Slot.GetWidget()->GetDesiredSize(), Orientation));
		return Slot.GetMaxSize() > 0.0f ? FMath::Min(Slot.GetMaxSize(), Desired) : Desired;
	}
}

// Stretch slots count with their capped desired length, just as auto slots do, because the space
// to share isn't known yet. Horizontal children of 40x20 and 60x30 with 5 of padding on every side
// give 50 + 70 = 120 along and 40 across.
FVector2D SBoxPanel::ComputeDesiredSize(float) const
{
	double AlongTotal = 0.0;
	double AcrossMax = 0.0;
	for (const TUniquePtr<FSlot>& Slot : Children)
	{
		if (Slot->Widget->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FVector2D PaddingSize = Slot->GetPadding().GetDesiredSize();
		AlongTotal += CappedAutoLength(*Slot, Orientation) + Along(PaddingSize, Orientation);
		AcrossMax = FMath::Max(AcrossMax, Across(Slot->Widget->GetDesiredSize() + PaddingSize, Orientation));
	}
	return MakeVector(AlongTotal, AcrossMax, Orientation);
}

// Works in two passes, since a stretch slot's share depends on what all the others take. In a
// width of 300, an auto slot of 60 and stretch slots weighted 1 and 2, without padding, leave 240
// to share: the lengths are 60, 80 and 160, at offsets 0, 60 and 140.
void SBoxPanel::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D AllottedSize = AllottedGeometry.GetLocalSize();
	float StretchTotal = 0.0f;
	float FixedTotal = 0.0f;
	for (const TUniquePtr<FSlot>& Slot : Children)
	{
		// Both passes must skip the same children, or the space reserved here wouldn't match the
		// space handed out below.
		if (Slot->Widget->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		// Padding is fixed space for stretch slots too, so it comes off before the remainder is
		// shared.
		FixedTotal += static_cast<float>(Along(Slot->GetPadding().GetDesiredSize(), Orientation));
		if (Slot->SizeRule == SizeRule_Stretch)
		{
			StretchTotal += Slot->SizeValue;
		}
		else
		{
			FixedTotal += CappedAutoLength(*Slot, Orientation);
		}
	}
	// When the fixed lengths exceed the panel, stretch slots shrink to zero instead of going
	// negative, while auto slots keep their length and may run past the end.
	const float NonFixedSpace = FMath::Max(0.0f, static_cast<float>(Along(AllottedSize, Orientation)) - FixedTotal);

	float Offset = 0.0f;
	for (const TUniquePtr<FSlot>& Slot : Children)
	{
		const EVisibility ChildVisibility = Slot->Widget->GetVisibility();
		if (ChildVisibility == EVisibility::Collapsed)
		{
			continue;
		}
		float Length = CappedAutoLength(*Slot, Orientation);
		if (Slot->SizeRule == SizeRule_Stretch)
		{
			// The test avoids dividing by zero when the stretch weights add up to nothing.
			Length = StretchTotal > 0.0f ? NonFixedSpace * Slot->SizeValue / StretchTotal : 0.0f;
			// Space cut off by the cap isn't handed to other slots. With 240 shared 1 to 2 and a
			// maximum of 50 on the first, the lengths are 50 and 160, and 30 stays empty.
			Length = Slot->MaxSize > 0.0f ? FMath::Min(Slot->MaxSize, Length) : Length;
		}
		const FMargin Padding = Slot->GetPadding();
		const FVector2D ChildDesired = Slot->Widget->GetDesiredSize();
		const float PaddingBefore = Orientation == Orient_Horizontal ? Padding.Left : Padding.Top;
		const FAlignmentArrangeResult Cross = Orientation == Orient_Horizontal
			? AlignChildVertically(static_cast<float>(AllottedSize.Y), static_cast<float>(ChildDesired.Y), Padding, Slot->VAlignment)
			: AlignChildHorizontally(static_cast<float>(AllottedSize.X), static_cast<float>(ChildDesired.X), Padding, Slot->HAlignment);
		// A child the list doesn't accept is left out of it, yet the offset below still advances,
		// so its space stays reserved and its neighbours don't shift.
		if (ArrangedChildren.Accepts(ChildVisibility))
		{
			ArrangedChildren.AddWidget(AllottedGeometry.MakeChild(Slot->Widget, MakeVector(Length, Cross.Size, Orientation),
				FSlateLayoutTransform(MakeVector(Offset + PaddingBefore, Cross.Offset, Orientation))));
		}
		// The length excludes padding, so the padding on both sides is added here to reach the
		// next slot's start.
		Offset += Length + Padding.GetTotalSpaceAlong(Orientation == Orient_Horizontal);
	}
}

// --- SBorder ---

void SBorder::Construct(const FArguments& InArgs)
{
	BorderImage = InArgs._BorderImage;
	BorderBackgroundColor = InArgs._BorderBackgroundColor;
	ShowDisabledEffect = InArgs._ShowEffectWhenDisabled;
	MouseButtonDownHandler = InArgs._OnMouseButtonDown;
	SetColorAndOpacity(InArgs._ColorAndOpacity);
	SetForegroundColor(InArgs._ForegroundColor);
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding.Get(FMargin()));
	ChildSlot[InArgs._Content.Widget];
}

FReply SBorder::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// Without a handler the press is reported as unhandled, which lets it go on to the widgets
	// above.
	return MouseButtonDownHandler.IsBound() ? MouseButtonDownHandler.Execute(MyGeometry, MouseEvent) : FReply::Unhandled();
}

// The box goes on the given layer and the content one layer higher, so the content is drawn over
// it. The content's layer doesn't depend on there being a brush.
int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const bool bEnabled = ShouldBeEnabled(bParentEnabled);
	if (const FSlateBrush* Brush = BorderImage.Get(nullptr))
	{
		const ESlateDrawEffect DrawEffects = ShowDisabledEffect.Get(true) && !bEnabled ? ESlateDrawEffect::DisabledEffect : ESlateDrawEffect::None;
		FSlateDrawElement::MakeBox(OutDrawElements, static_cast<uint32>(LayerId), AllottedGeometry.ToPaintGeometry(), Brush, DrawEffects,
			Brush->GetTint(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint() * BorderBackgroundColor.Get(FSlateColor(FLinearColor::White)).GetColor(InWidgetStyle));
	}
	// The border's own enabled state is passed on in place of the parent's, so disabling the
	// border also disables what it contains.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle, bEnabled);
}

// --- SImage ---

void SImage::Construct(const FArguments& InArgs)
{
	Image = InArgs._Image;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	DesiredSizeOverride = InArgs._DesiredSizeOverride;
	OnMouseButtonDownHandler = InArgs._OnMouseButtonDown;
}

FReply SImage::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	return OnMouseButtonDownHandler.IsBound() ? OnMouseButtonDownHandler.Execute(MyGeometry, MouseEvent) : FReply::Unhandled();
}

// The override counts even without a brush; with neither, the image asks for no space.
FVector2D SImage::ComputeDesiredSize(float) const
{
	const TOptional<FVector2D> Override = DesiredSizeOverride.Get(TOptional<FVector2D>());
	if (Override.IsSet())
	{
		return Override.GetValue();
	}
	const FSlateBrush* Brush = Image.Get(nullptr);
	return Brush ? Brush->GetImageSize() : FVector2D(0.0, 0.0);
}

int32 SImage::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	bool bParentEnabled) const
{
	if (const FSlateBrush* Brush = Image.Get(nullptr))
	{
		const ESlateDrawEffect DrawEffects = bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
		// The three colours multiply, so an unset colour, taken as white, leaves the other two
		// unchanged.
		const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint() * ColorAndOpacity.Get(FSlateColor(FLinearColor::White)).GetColor(InWidgetStyle) * Brush->GetTint(InWidgetStyle);
		FSlateDrawElement::MakeBox(OutDrawElements, static_cast<uint32>(LayerId), AllottedGeometry.ToPaintGeometry(), Brush, DrawEffects, Tint);
	}
	return LayerId;
}

// --- SScaleBox ---

void SScaleBox::Construct(const FArguments& InArgs)
{
	StretchDirection = InArgs._StretchDirection;
	Stretch = InArgs._Stretch;
	UserSpecifiedScale = InArgs._UserSpecifiedScale;
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign);
	ChildSlot[InArgs._Content.Widget];
}

// The stretch mode picks a scale, then the direction limits it. Content of 100x100 in 200x100 has
// ratios 2 and 1: ScaleToFit gives 1 and ScaleToFill gives 2, which DownOnly brings back to 1.
float SScaleBox::ComputeContentScale(const FVector2D& AllottedSize, const FVector2D& ContentDesiredSize) const
{
	// Empty content would mean a division by zero below, so it stays at scale 1 whatever the mode.
	if (ContentDesiredSize.X <= 0.0 || ContentDesiredSize.Y <= 0.0)
	{
		return 1.0f;
	}
	const float ScaleX = static_cast<float>(AllottedSize.X / ContentDesiredSize.X);
	const float ScaleY = static_cast<float>(AllottedSize.Y / ContentDesiredSize.Y);
	float Scale = 1.0f;
	switch (Stretch.Get(EStretch::ScaleToFit))
	{
	case EStretch::ScaleToFit:
		Scale = FMath::Min(ScaleX, ScaleY);
		break;
	case EStretch::ScaleToFitX:
		Scale = ScaleX;
		break;
	case EStretch::ScaleToFitY:
		Scale = ScaleY;
		break;
	case EStretch::ScaleToFill:
		Scale = FMath::Max(ScaleX, ScaleY);
		break;
	case EStretch::UserSpecified:
		Scale = UserSpecifiedScale.Get(1.0f);
		break;
	default:
		// Returns at once, so the direction limit isn't consulted for the remaining modes.
		return 1.0f;
	}
	switch (StretchDirection.Get(EStretchDirection::Both))
	{
	case EStretchDirection::DownOnly:
		return FMath::Min(Scale, 1.0f);
	case EStretchDirection::UpOnly:
		return FMath::Max(Scale, 1.0f);
	default:
		return Scale;
	}
}

// Nothing is computed here: the answer is the scale OnArrangeChildren last stored, so each path
// there that places the child must store its scale.
float SScaleBox::GetRelativeLayoutScale(int32, float) const
{
	return LastContentScale;
}

FVector2D SScaleBox::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	if (Child->GetVisibility() == EVisibility::Collapsed)
	{
		return FVector2D(0.0, 0.0);
	}
	const FVector2D ChildSize = Child->GetDesiredSize();
	// Just the user's scale is known before space is allotted. The other modes derive theirs from
	// the allotted size, so they report the child's unscaled size.
	return Stretch.Get(EStretch::ScaleToFit) == EStretch::UserSpecified ? ChildSize * static_cast<double>(UserSpecifiedScale.Get(1.0f)) : ChildSize;
}

void SScaleBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	const EVisibility ChildVisibility = Child->GetVisibility();
	if (!ArrangedChildren.Accepts(ChildVisibility))
	{
		return;
	}
	const FVector2D AllottedSize = AllottedGeometry.GetLocalSize();
	// Fill gives the child the whole area at scale 1 and uses neither its desired size nor the
	// slot's alignment.
	if (Stretch.Get(EStretch::ScaleToFit) == EStretch::Fill)
	{
		LastContentScale = 1.0f;
		ArrangedChildren.AddWidget(ChildVisibility, AllottedGeometry.MakeChild(Child, AllottedSize, FSlateLayoutTransform()));
		return;
	}
	const FVector2D ContentDesired = Child->GetDesiredSize();
	const float Scale = ComputeContentScale(AllottedSize, ContentDesired);
	LastContentScale = Scale;
	const FVector2D Scaled = ContentDesired * static_cast<double>(Scale);
	const FAlignmentArrangeResult X = AlignChild<Orient_Horizontal>(static_cast<float>(AllottedSize.X), static_cast<float>(Scaled.X), FMargin(), ChildSlot.GetHorizontalAlignment(), false);
	const FAlignmentArrangeResult Y = AlignChild<Orient_Vertical>(static_cast<float>(AllottedSize.Y), static_cast<float>(Scaled.Y), FMargin(), ChildSlot.GetVerticalAlignment(), false);
	// Alignment works on the scaled size, but the child is laid out in its own units, so the
	// result is divided by the scale that the transform applies again. Content of 50x50 fitted
	// into 200x100 gets scale 2 and covers 100x100; centred, it sits at X = 50 with a local size
	// of 50x50.
	ArrangedChildren.AddWidget(ChildVisibility,
		AllottedGeometry.MakeChild(Child, FVector2D(X.Size, Y.Size) / static_cast<double>(Scale), FSlateLayoutTransform(Scale, FVector2D(X.Offset, Y.Offset))));
}
