// The detail pane's painters: its background, the state badges, the performance-cost panel with
// its measure, and the line of a key binding's default keys.
#include "UI/ZQMenuCore.h"

#include "UI/ZQBoxPaint.h"
#include "UI/ZQIcons.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"

namespace
{
	// The values only choose the mark drawn in PaintDetailBadge: restart has its own, the other
	// two share PaintRowMarkers.
	enum EDetailBadgeMarker : uint8
	{
		ChangedBadge = 0,
		PendingBadge = 1,
		RestartBadge = 2,
	};

	// A figure of 0..3, larger values counting as 3; negative (255 among them) for none.
	int32 CostLevelOf(uint8 Figure)
	{
		// The cap keeps the result a valid index into the four level words; -1 makes
		// PaintCostPanel skip the row, in line with HasCostFigure.
		return int8(Figure) < 0 ? -1 : FMath::Min(int32(Figure), 3);
	}
}

int32 FZQMenuCore::PaintDetailBackground(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	if (!Skin->HasTheme())
	{
		return Layer;
	}
	const FVector2f Size(Geometry.GetLocalSize());
	return FMath::Max(Layer, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), Size, Skin->GetBoxStyle(FZQStyleParts::Get().Detail), 1.0f));
}

int32 FZQMenuCore::PaintDetailBadges(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	const FZQSettingView* View = GetFocusedSettingView();
	if (!View || !Skin->HasTheme())
	{
		return Layer;
	}
	// The same test as in HasDetailBadges, which decides whether the badges get any height. If the
	// two differed, a badge could lack room or leave an empty line.
	const bool bChanged = View->Kind == 5 ? AreBindingsChanged(*View) : View->bChanged;
	// Each painted badge moves X past itself, so the next one follows without knowing which came
	// before. They stand side by side and can share a base layer.
	float X = 0.0f;
	int32 Highest = Layer;
	if (bChanged)
	{
		Highest = FMath::Max(Highest, PaintDetailBadge(Geometry, Elements, Layer, GetDetailTexts().Changed, ChangedBadge, X));
	}
	if (View->bPending)
	{
		Highest = FMath::Max(Highest, PaintDetailBadge(Geometry, Elements, Layer, GetDetailTexts().Pending, PendingBadge, X));
	}
	if (View->bRestartRequired)
	{
		Highest = FMath::Max(Highest, PaintDetailBadge(Geometry, Elements, Layer, GetDetailTexts().RestartRequired, RestartBadge, X));
	}
	// A badge's text is drawn on its top layer without raising the returned number, so the result
	// is lifted above it.
	return Highest + 2;
}

int32 FZQMenuCore::PaintDetailBadge(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FText& Text, uint8 Marker, float& X) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FVector2f PaneSize(Geometry.GetLocalSize());
	const FZQTextStyle& Style = Skin->GetTextStyle(Parts.Badge);
	// The label gets 50 more for the mark on the left and the margins, cut to what is left of the
	// pane. A label of 80 gives 130, with its text starting at 32 and having 92 of room.
	const float Width = FMath::Min(PaneSize.X - X, MeasureLabelWidth(Text, Style) + 50.0f);
	// Too narrow for the mark and a readable text, so the badge is left out. X stays put, and
	// later badges meet the same lack of room.
	if (Width <= 40.0f)
	{
		return Layer;
	}
	int32 Next = FMath::Max(Layer, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(X, 0.0f), FVector2f(Width, PaneSize.Y), Skin->GetBoxStyle(Parts.Badge), 1.0f));
	const FVector2f Centre(X + 18.0f, 0.5f * PaneSize.Y);
	if (Marker == RestartBadge)
	{
		Next = FMath::Max(Next, PaintRestartMarker(Elements, Next, Geometry, Centre, 16.0f, Style.Color));
	}
	else
	{
		Next = FMath::Max(Next, PaintRowMarkers(Geometry, Elements, Next, Centre, Marker == PendingBadge, 1.0f, 1.0f));
	}
	DrawShownText(Elements, Next, Geometry, FVector2f(X + 32.0f, 0.0f), FVector2f(FMath::Max(Width - 38.0f, 0.0f), PaneSize.Y), GetStyledText(Text, Style, Width - 38.0f),
		Style, FontResolver, 1.0f, 1.0f);
	X += Width + 8.0f;
	return Next;
}

FZQCostPanelMetrics FZQMenuCore::MeasureCostPanel(float PaneWidth) const
{
	// Kept for one width while the look and the rows' texts hold.
	if (CachedCostPanelWidth >= 0.0f && FMath::Abs(CachedCostPanelWidth - PaneWidth) < 0.01f && CachedCostPanelGeneration == BuildGeneration)
	{
		return CachedCostPanel;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQTextStyle& Body = Skin->GetTextStyle(Parts.DetailBody);
	FZQCostPanelMetrics Metrics;
	Metrics.RowHeight = FMath::Max(MeasureStyleTextHeight(Body) + 6.0f, 30.0f);
	// One icon stands for the set: if it has a brush, each row gets a column of 30 for its 20-unit
	// icon.
	Metrics.IconWidth = ZQIcons::GetIconBrush(FName(TEXT("gpu")), 20.0f) ? 30.0f : 0.0f;
	for (int32 Row = 0; Row < 3; ++Row)
	{
		// Takes in the three labels, and below the four level words, whether or not the focused
		// view uses them, so the columns stay in place as focus moves.
		Metrics.LabelWidth = FMath::Max(Metrics.LabelWidth, MeasureLabelWidth(GetDetailTexts().CostRows[Row], Body));
	}
	for (int32 Level = 0; Level < 4; ++Level)
	{
		Metrics.LevelWidth = FMath::Max(Metrics.LevelWidth, MeasureLabelWidth(GetDetailTexts().CostLevels[Level], Body));
	}
	// The theme's size is a segment's height, and its width is 2.2 times that: 10 gives 22. Three
	// segments with gaps of 4 then take 3 * 22 + 2 * 4 = 74.
	Metrics.SegmentWidth = 2.2f * Skin->GetNumber(Parts.DetailCost, "size", 10.0f);
	Metrics.Gap = Skin->GetNumber(Parts.DetailCost, "gap", 4.0f);
	Metrics.BarsWidth = 3.0f * Metrics.SegmentWidth + 2.0f * Metrics.Gap;
	// The 28 is the painter's gap of 16 before the bars plus 12 after them. An icon column of 30,
	// labels of 110, bars of 74 and words of 90 need 332, so a pane of 300 stacks.
	Metrics.bStacked = PaneWidth + 0.5f < Metrics.IconWidth + Metrics.LabelWidth + 28.0f + Metrics.BarsWidth + Metrics.LevelWidth;
	CachedCostPanelWidth = PaneWidth;
	CachedCostPanelGeneration = BuildGeneration;
	CachedCostPanel = Metrics;
	return Metrics;
}

int32 FZQMenuCore::PaintCostPanel(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	const FZQSettingView* View = GetFocusedSettingView();
	if (!View || !HasCostFigure(*View) || !Skin->HasTheme())
	{
		return Layer;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const float PaneWidth = float(Geometry.GetLocalSize().X);
	FZQTextStyle Body = Skin->GetTextStyle(Parts.DetailBody);
	Body.Align = 0;
	FZQTextStyle Bold = Body;
	Bold.Font = FName(TEXT("bold"));
	const FZQCostPanelMetrics Metrics = MeasureCostPanel(PaneWidth);
	const FZQFill On = FZQFill::MakeSolid(Skin->GetStyleColor(Parts.DetailCost, "on", Skin->GetColor("accent", FLinearColor::White)));
	FLinearColor OffDefault = Body.Color;
	// Without a theme colour, unlit segments are a quarter as opaque as the body text, so they
	// stay visible but faint.
	OffDefault.A *= 0.25f;
	const FZQFill Off = FZQFill::MakeSolid(Skin->GetStyleColor(Parts.DetailCost, "off", OffDefault));
	const float Row = Metrics.RowHeight;

	const auto DrawFitted = [&](const FText& Text, const FZQTextStyle& Style, float X, float Y, float MaxWidth) {
		// The text is fetched for the room it has, then its box is measured from what came back,
		// with 2 units to spare.
		const FText Shown = GetStyledText(Text, Style, FMath::Max(MaxWidth, 0.0f));
		DrawShownText(Elements, Layer, Geometry, FVector2f(X, Y), FVector2f(MeasureLabelWidth(Shown, Style) + 2.0f, Row), Shown, Style, FontResolver, 1.0f, 1.0f);
	};
	const FZQDetailTexts& Texts = GetDetailTexts();
	DrawFitted(Texts.CostTitle, Bold, 0.0f, 0.0f, PaneWidth);

	const uint8 Figures[] = {View->CostGpu, View->CostVram, View->CostCpu};
	const float Segment = Metrics.SegmentWidth;
	const float SegmentHeight = Segment * 5.0f / 11.0f;
	// The title fills the first row, the extra one that GetCostPanelSize counts.
	float Top = Row;
	for (int32 CostRow = 0; CostRow < 3; ++CostRow)
	{
		const int32 Level = CostLevelOf(Figures[CostRow]);
		// A missing figure takes no row, so the rows below move up and the height matches the
		// number of figures.
		if (Level < 0)
		{
			continue;
		}
		static const FName CostIcons[] = {FName(TEXT("gpu")), FName(TEXT("vram")), FName(TEXT("cpu"))};
		const FName Icon = CostIcons[CostRow];
		// The column is kept even if this icon has no brush, so the labels stay aligned.
		if (Metrics.IconWidth > 0.0f && ZQIcons::GetIconBrush(Icon, 20.0f))
		{
			ZQPaint::DrawIcon(Elements, Layer, Geometry, Icon, FVector2f(0.0f, Top + 0.5f * (Row - 20.0f)), 20.0f, Body.Color);
		}
		DrawFitted(Texts.CostRows[CostRow], Body, Metrics.IconWidth, Top, Metrics.bStacked ? PaneWidth - Metrics.IconWidth : Metrics.LabelWidth);
		float X0 = Metrics.IconWidth + Metrics.LabelWidth + 16.0f;
		// Stacked, the label has the line to itself and the bars move to the next one, starting
		// under the label. Top thus advances twice for this figure.
		if (Metrics.bStacked)
		{
			X0 = Metrics.IconWidth;
			Top += Row;
		}
		for (int32 Index = 0; Index < 3; ++Index)
		{
			ZQPaint::FillRect(Elements, Layer, Geometry, FVector2f(X0 + Index * (Segment + Metrics.Gap), Top + 0.5f * (Row - SegmentHeight)), FVector2f(Segment, SegmentHeight),
				Index < Level ? On : Off, FVector4f(2.0f, 2.0f, 2.0f, 2.0f), 1.0f);
		}
		const float LevelX = X0 + Metrics.BarsWidth + 12.0f;
		DrawFitted(Texts.CostLevels[Level], Body, LevelX, Top, PaneWidth - LevelX);
		Top += Row;
	}
	return Layer + 1;
}

int32 FZQMenuCore::PaintDefaultLine(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	const FZQSettingView* View = GetFocusedSettingView();
	if (!View || View->Kind != 5 || !Skin->HasTheme())
	{
		return Layer;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	FZQTextStyle Body = Skin->GetTextStyle(Parts.DetailBody);
	Body.Align = 0;
	float LabelWidth = 0.0f;
	TArray<FZQMenuRect> ChipRects;
	// The same measure that sized the widget, run at the painted width, so the chips wrap as they
	// did when the height was reserved.
	MeasureDefaultLine(*View, float(Geometry.GetLocalSize().X), LabelWidth, &ChipRects);
	// Must equal the line height in MeasureDefaultLine. The label is drawn on the first line only,
	// level with the first chips.
	const float LineHeight = FMath::Max(Skin->GetNumber(Parts.Keycap, "height", 40.0f) + 4.0f, 44.0f);
	const FText Label = GetStyledText(GetDetailTexts().DefaultKey, Body, 0.0f);
	DrawShownText(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), FVector2f(LabelWidth + 2.0f, LineHeight), Label, Body, FontResolver, 1.0f, 1.0f);
	int32 Next = Layer + 1;
	const int32 Count = FMath::Min(ChipRects.Num(), View->DefaultKeys.Num());
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// The chips do not overlap, so they start from one layer, and the highest layer used is
		// returned.
		Next = FMath::Max(Next, PaintKeyChip(Geometry, Elements, Layer + 1, View->DefaultKeys[Index], View->Device, ChipRects[Index], 0, 1.0f));
	}
	return Next;
}
