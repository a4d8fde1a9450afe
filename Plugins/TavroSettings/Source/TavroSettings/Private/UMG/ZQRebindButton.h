// The rebind button's Slate widget: a themed keycap chip that shows one key slot's key, pulses
// while its capture runs, and clicks by mouse or accept key.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQTextPaint.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

class FZQMenuSkin;

// What the button shows, as its UMG widget pushes it.
struct FZQRebindButtonView
{
	FKey Key;
	// 0 keyboard and mouse, 1 Xbox, 2 PlayStation, 3 Nintendo, 4 generic pad.
	uint8 Family = 0;
	bool bCapturing = false;
	bool bEnabled = true;
	bool bReduceMotion = false;
	FText UnboundText = NSLOCTEXT("TavroSettings", "unbound", "Unbound");
};

class SZQRebindButton : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SZQRebindButton) {}
	SLATE_EVENT(FSimpleDelegate, OnClicked)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	// The only way in: the skin to draw with (none: text only) and what to show.
	void SetView(const TSharedPtr<FZQMenuSkin>& InSkin, const FZQRebindButtonView& InView);
	void SetFontResolver(FZQFontResolver InResolver) { FontResolver = MoveTemp(InResolver); }

	const FZQRebindButtonView& GetView() const { return View; }
	const TSharedPtr<FZQMenuSkin>& GetSkin() const { return Skin; }
	bool IsHovered() const { return bHovered; }
	bool IsPressed() const { return bPressed; }
	bool IsFocused() const { return bFocused; }

	// The text cut to the width: the longest prefix of whole characters that, its trailing white
	// space trimmed and followed by "…", fits ("…" alone when none does); upper-cased when the
	// style asks.
	static FText FitText(const FText& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Width);

	bool SupportsKeyboardFocus() const override { return View.bEnabled; }
	FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	bool HasThemedSkin() const;
	float GetChipHeight() const;
	static float GetIconSize(float ChipHeight) { return FMath::Clamp(ChipHeight - 6.0f, 18.0f, 44.0f); }
	float MeasureContent() const;
	FZQGlyphStyle MakeGlyphStyle(float IconSize) const;
	int32 PaintTextOnly(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId) const;
	int32 PaintFocus(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId, const FVector2f& ChipPos, const FVector2f& ChipSize) const;
	void SetFlag(bool& Flag, bool bValue);
	void UpdateVolatility();

	FSimpleDelegate OnClicked;
	TSharedPtr<FZQMenuSkin> Skin;
	FZQFontResolver FontResolver;
	FZQRebindButtonView View;
	bool bHovered = false;
	bool bPressed = false;
	bool bFocused = false;
	bool bPulsing = false;
};
