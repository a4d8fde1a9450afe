// Mirrors the engine's Widgets/Layout/SBorder.h: SBorder, a brush behind one padded child.
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

// Holds one child in a slot and keeps beside it a brush, a tint, a disabled-effect switch and a
// press handler. Construct receives the declared arguments, and the setters replace single values
// later. Content, alignment and padding go straight to the child slot, while the brush, tint and
// handler land in private members. The brush is held as a raw pointer, so its owner must keep it
// alive for as long as the border can read it.
struct FSlateBrush;

// Paints its brush over its whole geometry, tinted by the brush, the widget style and its
// background colour, then its child one layer up. A mouse press goes to its handler when it has one.
class SBorder : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SBorder)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(2.0f))
		, _BorderImage(static_cast<const FSlateBrush*>(nullptr))
		, _BorderBackgroundColor(FLinearColor::White)
		, _ColorAndOpacity(FLinearColor::White)
		, _ForegroundColor(FSlateColor::UseForeground())
		, _ShowEffectWhenDisabled(true)
	{
	}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_EVENT(FPointerEventHandler, OnMouseButtonDown)
	SLATE_ATTRIBUTE(const FSlateBrush*, BorderImage)
	SLATE_ATTRIBUTE(FSlateColor, BorderBackgroundColor)
	SLATE_ATTRIBUTE(FLinearColor, ColorAndOpacity)
	SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
	SLATE_ATTRIBUTE(bool, ShowEffectWhenDisabled)
	SLATE_END_ARGS()

	SBorder() = default;
	void Construct(const FArguments& InArgs);

	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	void SetBorderImage(TAttribute<const FSlateBrush*> InBorderImage) { BorderImage = MoveTemp(InBorderImage); }
	void SetBorderBackgroundColor(TAttribute<FSlateColor> InColorAndOpacity) { BorderBackgroundColor = MoveTemp(InColorAndOpacity); }
	// Reads the attribute at the call and hands the slot the resulting margin; an unset attribute
	// gives a zero margin, not the declared default of 2.
	void SetPadding(TAttribute<FMargin> InPadding) { ChildSlot.Padding(InPadding.Get(FMargin())); }
	void SetHAlign(EHorizontalAlignment HAlign) { ChildSlot.HAlign(HAlign); }
	void SetVAlign(EVerticalAlignment VAlign) { ChildSlot.VAlign(VAlign); }
	void SetOnMouseButtonDown(FPointerEventHandler EventHandler) { MouseButtonDownHandler = MoveTemp(EventHandler); }

	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

protected:
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	TAttribute<const FSlateBrush*> BorderImage;
	TAttribute<FSlateColor> BorderBackgroundColor;
	TAttribute<bool> ShowDisabledEffect;
	// Named apart from the OnMouseButtonDown override, whose name the event argument shares. It
	// holds one handler, so setting another replaces it.
	FPointerEventHandler MouseButtonDownHandler;
};
