// The FPS counter widget: its setters, the measuring of its lines with tabular digits, and its paint.
#include "UI/SZQFpsCounter.h"

#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "UI/ZQBoxPaint.h"

namespace
{
	// Paints one line of text in a box at a corner of the area the widget covers. The setters
	// store what they are given and ask for a repaint; those that change the text or its look also
	// mark the metrics dirty. OnPaint then has CacheTextMetrics split the line into runs, with
	// each digit in a cell as wide as the widest digit, before it sizes the box, places it and
	// draws the runs from left to right. Measuring waits for the paint, so several setter calls in
	// between cost one measurement.
	bool IsCounterDigit(TCHAR Character)
	{
		return Character >= TEXT('0') && Character <= TEXT('9');
	}

	// The ten digits as texts, made once.
	const FText& GetDigitText(int32 Digit)
	{
		// The index is not checked, so callers pass 0 to 9; MeasureText does so by testing the
		// character with IsCounterDigit first.
		static const TArray<FText> Digits = [] {
			TArray<FText> Texts;
			for (TCHAR Character = TEXT('0'); Character <= TEXT('9'); ++Character)
			{
				Texts.Add(FText::FromString(FString::Chr(Character)));
			}
			return Texts;
		}();
		return Digits[Digit];
	}

	bool IsRightCorner(ETavroScreenCorner Corner)
	{
		return Corner == ETavroScreenCorner::TopRight || Corner == ETavroScreenCorner::BottomRight;
	}

	bool IsBottomCorner(ETavroScreenCorner Corner)
	{
		return Corner == ETavroScreenCorner::BottomLeft || Corner == ETavroScreenCorner::BottomRight;
	}
}

void SZQFpsCounter::Construct(const FArguments& InArgs)
{
	Corner = InArgs._Corner;
	// The overlay's core-ticker callback drives the counter; Slate never needs to tick it.
	SetCanTick(false);
}

void SZQFpsCounter::ChangeCorner(ETavroScreenCorner InCorner)
{
	Corner = InCorner;
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SZQFpsCounter::ChangeHidden(bool bInHidden)
{
	bHidden = bInHidden;
	SetVisibility(bHidden ? EVisibility::Collapsed : EVisibility::HitTestInvisible);
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SZQFpsCounter::ChangePlacement(float InScale, const FMargin& InSafeMargin)
{
	// SetPlacement also gets here when just the margin changed, so a tiny scale difference is
	// dropped again. Comparing with the stored value lets slow drift add up: from 1.0, a step to
	// 1.00006 is ignored, and 1.00012 is then taken.
	if (FMath::Abs(InScale - Scale) > 0.0001f)
	{
		Scale = InScale;
	}
	SafeMargin = InSafeMargin;
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SZQFpsCounter::SetStyle(const FZQCounterStyle& InStyle, FZQFontResolver InFontResolver)
{
	Style = InStyle;
	RunStyle = InStyle.Text;
	// Text between digits starts at its run's left edge, while a digit is centred in its cell; a
	// narrow 1 thus sits in the middle of the space a wide 8 would fill.
	RunStyle.Align = 0;
	DigitStyle = InStyle.Text;
	DigitStyle.Align = 1;
	FontResolver = MoveTemp(InFontResolver);
	bMetricsDirty = true;
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SZQFpsCounter::SetText(const FText& InText, const FText& InWidthTemplate)
{
	// Compares the displayed strings, so a newly built FText with the same characters does not
	// cause a new measurement.
	if (Text.ToString().Equals(InText.ToString(), ESearchCase::CaseSensitive) && WidthTemplate.ToString().Equals(InWidthTemplate.ToString(), ESearchCase::CaseSensitive))
	{
		return;
	}
	Text = InText;
	WidthTemplate = InWidthTemplate;
	bMetricsDirty = true;
	Invalidate(EInvalidateWidgetReason::Paint);
}

// Does nothing for an empty string, so two digits in a row leave no empty run between them.
// Emptying Pending lets the caller go on collecting into the same string.
float SZQFpsCounter::MeasureRun(FString& Pending, TArray<FRun>* OutRuns) const
{
	if (Pending.IsEmpty())
	{
		return 0.0f;
	}
	const FText RunText = FText::FromString(Pending);
	const float Width = ZQPaint::MeasureText(RunText, RunStyle, FontResolver, 1.0f).X;
	if (OutRuns)
	{
		OutRuns->Add(FRun{RunText, Width, false});
	}
	Pending.Reset();
	return Width;
}

// Collects characters until a digit comes, flushes them as one run, then adds the digit's cell.
// With a cell of 10 and "FPS " measuring 40, "FPS 144" gives four runs and a width of 40 + 3 * 10
// = 70.
float SZQFpsCounter::MeasureText(const FText& Line, float DigitCell, TArray<FRun>* OutRuns) const
{
	float Width = 0.0f;
	FString Pending;
	for (const TCHAR Character : Line.ToString())
	{
		if (!IsCounterDigit(Character))
		{
			Pending.AppendChar(Character);
			continue;
		}
		Width += MeasureRun(Pending, OutRuns);
		if (OutRuns)
		{
			OutRuns->Add(FRun{GetDigitText(Character - TEXT('0')), DigitCell, true});
		}
		Width += DigitCell;
	}
	// Flushes what follows the last digit, such as a unit, which the loop leaves pending.
	return Width + MeasureRun(Pending, OutRuns);
}

void SZQFpsCounter::CacheTextMetrics() const
{
	if (!bMetricsDirty)
	{
		return;
	}
	// Cleared before the early return below, so a counter without text or fonts is not measured
	// again until SetStyle or SetText marks it dirty.
	bMetricsDirty = false;
	Runs.Reset();
	LineWidth = 0.0f;
	TemplateWidth = 0.0f;
	LineHeight = 0.0f;
	if (!FontResolver || Text.IsEmpty())
	{
		return;
	}
	float DigitCell = 0.0f;
	for (int32 Digit = 0; Digit < 10; ++Digit)
	{
		const FVector2f Size = ZQPaint::MeasureText(GetDigitText(Digit), RunStyle, FontResolver, 1.0f);
		DigitCell = FMath::Max(DigitCell, Size.X);
		LineHeight = FMath::Max(LineHeight, Size.Y);
	}
	// The whole line can be taller than its digits, for example through accents or descenders.
	LineHeight = FMath::Max(LineHeight, ZQPaint::MeasureText(Text, RunStyle, FontResolver, 1.0f).Y);
	LineWidth = MeasureText(Text, DigitCell, &Runs);
	// Needs the width alone; passing the run list here would append the template's runs to the
	// line being drawn.
	TemplateWidth = WidthTemplate.IsEmpty() ? 0.0f : MeasureText(WidthTemplate, DigitCell, nullptr);
}

int32 SZQFpsCounter::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool) const
{
	if (bHidden || Text.IsEmpty() || !FontResolver)
	{
		return LayerId;
	}
	CacheTextMetrics();
	if (Runs.IsEmpty())
	{
		return LayerId;
	}

	// The counter keeps its size on screen at the menu scale, whatever the viewport's own scale.
	const float C = Scale > 0.0f ? Scale / FMath::Max(AllottedGeometry.GetAccumulatedLayoutTransformScale(), 0.01f) : 1.0f;
	// The child geometry is scaled by C and its size divided by C, so it still covers the same
	// area. With a menu scale of 1.5 in a viewport scaled by 2, C is 0.75: a local width of 960
	// becomes 1280 units, each 1.5 pixels wide.
	const FGeometry Geometry = AllottedGeometry.MakeChild(AllottedGeometry.GetLocalSize() / double(C), FSlateLayoutTransform(C, FVector2D(0.0, 0.0)));
	const FVector2f Area(Geometry.GetLocalSize());

	const FMargin& Padding = Style.Box.Padding;
	// Taking the wider of line and template keeps the box steady while the number of digits
	// changes, as long as the line fits the template.
	float W = FMath::Max(LineWidth, TemplateWidth) + Padding.Left + Padding.Right;
	if (Style.Box.MinWidth > 0.0f && Style.Box.MinWidth > W)
	{
		W = Style.Box.MinWidth;
	}
	// A fixed height replaces the vertical padding but never cuts below the line's height.
	const float H = Style.Box.Height > 0.0f ? FMath::Max(Style.Box.Height, LineHeight) : Padding.Top + LineHeight + Padding.Bottom;
	// An area 1920 wide with no safe margin and a box of 100 gives 1920 - 16 - 100 = 1804 in a
	// right corner, and 16 in a left one.
	const float X = IsRightCorner(Corner) ? Area.X - SafeMargin.Right - EdgeOffset - W : SafeMargin.Left + EdgeOffset;
	const float Y = IsBottomCorner(Corner) ? Area.Y - SafeMargin.Bottom - EdgeOffset - H : SafeMargin.Top + EdgeOffset;

	// Multiplied by C to get from the scaled child's units back to those of the allotted geometry.
	LastBox = FSlateRect(X * C, Y * C, (X + W) * C, (Y + H) * C);
	bLastBoxValid = true;
	const float Opacity = InWidgetStyle.GetColorAndOpacityTint().A;
	int32 Layer = FMath::Max(ZQPaint::DrawBox(OutDrawElements, LayerId, Geometry, FVector2f(X, Y), FVector2f(W, H), Style.Box, Opacity), LayerId);

	// The text hugs the box's right edge in the right corners, so that it grows towards the middle.
	float RunX = IsRightCorner(Corner) ? X + W - Padding.Right - LineWidth : X + Padding.Left;
	const float RunY = Y + (H - LineHeight) * 0.5f;
	for (const FRun& Run : Runs)
	{
		ZQPaint::DrawText(OutDrawElements, Layer, Geometry, FVector2f(RunX, RunY), FVector2f(Run.Width, LineHeight), Run.Text, Run.bDigit ? DigitStyle : RunStyle, FontResolver,
			1.0f, Opacity);
		RunX += Run.Width;
	}
	return Layer + 1;
}
