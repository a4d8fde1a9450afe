// The FPS counter widget laid over a game viewport: a box in one screen corner inside the safe
// margin, its text drawn with tabular digits so that the box keeps its width while numbers change.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Layout/SlateRect.h"
#include "Misc/Optional.h"
#include "TavroSettingsScreenTypes.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

// The counter's resolved look: its box and its text.
struct FZQCounterStyle
{
	FZQBoxStyle Box;
	FZQTextStyle Text;
};

// Sizes nothing and never ticks: the overlay that owns it pushes text, look and placement, and it
// paints what it was given over the whole viewport it lies on.
class SZQFpsCounter : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SZQFpsCounter) : _Corner(ETavroScreenCorner::TopRight) { _Visibility = EVisibility::HitTestInvisible; }
	SLATE_ARGUMENT(ETavroScreenCorner, Corner)
	SLATE_END_ARGS()

	// One measured piece of a counter line: a digit in its cell, or the text between digits.
	struct FRun
	{
		FText Text;
		float Width = 0.0f;
		bool bDigit = false;
	};

	// Margin between the safe area's edge and the box.
	static constexpr float EdgeOffset = 16.0f;

	void Construct(const FArguments& InArgs);

	// Each setter repaints only when the value changed; the overlay calls the first three every
	// frame, so that their unchanged case stays inline.
	void SetCorner(ETavroScreenCorner InCorner)
	{
		if (Corner != InCorner)
		{
			ChangeCorner(InCorner);
		}
	}
	// Collapsed while hidden.
	void SetHidden(bool bInHidden)
	{
		if (bHidden != bInHidden)
		{
			ChangeHidden(bInHidden);
		}
	}
	// Scale: the menu scale the counter follows on screen (0: the viewport's own); a change of
	// 0.0001 or less counts as none.
	void SetPlacement(float InScale, const FMargin& InSafeMargin)
	{
		if (FMath::Abs(InScale - Scale) > 0.0001f || !(SafeMargin == InSafeMargin))
		{
			ChangePlacement(InScale, InSafeMargin);
		}
	}
	// Always measures again on the next paint.
	void SetStyle(const FZQCounterStyle& InStyle, FZQFontResolver InFontResolver);
	// Unchanged while both display strings stay the same.
	void SetText(const FText& InText, const FText& InWidthTemplate);

	// The width of a line with every digit counted as DigitCell; appends the line's runs in order
	// when OutRuns is given.
	float MeasureText(const FText& Line, float DigitCell, TArray<FRun>* OutRuns) const;
	// Measures digits, Text and WidthTemplate when the metrics are dirty.
	void CacheTextMetrics() const;

	ETavroScreenCorner GetCorner() const { return Corner; }
	bool IsHidden() const { return bHidden; }
	float GetScale() const { return Scale; }
	const FMargin& GetSafeMargin() const { return SafeMargin; }
	const FText& GetText() const { return Text; }
	const FText& GetWidthTemplate() const { return WidthTemplate; }
	const FZQCounterStyle& GetStyle() const { return Style; }
	const TArray<FRun>& GetRuns() const { return Runs; }
	float GetLineWidth() const { return LineWidth; }
	float GetTemplateWidth() const { return TemplateWidth; }
	float GetLineHeight() const { return LineHeight; }
	bool AreMetricsDirty() const { return bMetricsDirty; }
	// The box of the last paint in the allotted geometry's local units; unset before a paint drew one.
	TOptional<FSlateRect> GetLastBox() const { return bLastBoxValid ? TOptional<FSlateRect>(LastBox) : TOptional<FSlateRect>(); }

protected:
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
	FVector2D ComputeDesiredSize(float) const override { return FVector2D(0.0, 0.0); }

private:
	void ChangeCorner(ETavroScreenCorner InCorner);
	void ChangeHidden(bool bInHidden);
	void ChangePlacement(float InScale, const FMargin& InSafeMargin);
	// One step of MeasureText: the pending run of non-digits, measured, added and emptied.
	float MeasureRun(FString& Pending, TArray<FRun>* OutRuns) const;

	FZQCounterStyle Style;
	// The text style as runs are drawn: left-aligned, and centred for digits in their cells.
	FZQTextStyle RunStyle;
	FZQTextStyle DigitStyle;
	FZQFontResolver FontResolver;
	ETavroScreenCorner Corner = ETavroScreenCorner::TopRight;
	float Scale = 0.0f;
	FMargin SafeMargin;
	FText Text;
	FText WidthTemplate;
	bool bHidden = false;

	mutable TArray<FRun> Runs;
	mutable float LineWidth = 0.0f;
	mutable float TemplateWidth = 0.0f;
	mutable float LineHeight = 0.0f;
	mutable bool bMetricsDirty = true;
	mutable FSlateRect LastBox;
	mutable bool bLastBoxValid = false;
};
