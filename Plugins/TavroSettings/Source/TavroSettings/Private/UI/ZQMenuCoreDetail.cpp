// The detail pane of the settings menu: its texts and preview follow the focused row, its metrics
// (padding, text width, cost panel, default-keys line, body height, preview height), the height
// of a view's detail content and the description scale that fits it, and the detail band that
// grows over the list to hold the tallest detail.
#include "UI/ZQMenuCore.h"

#include "Runtime/ZQRuntime.h"
#include "UI/SZQPaintBox.h"
#include "UI/SZQPreview.h"
#include "UI/ZQIcons.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// The pane's padding when the theme gives part "detail" none.
	const FMargin DefaultDetailPadding(32.0f, 28.0f, 32.0f, 28.0f);
	// Floor for GetDetailContentWidth: a pane narrower than its padding plus the side column would
	// otherwise give the text a zero or negative width.
	constexpr float MinDetailTextWidth = 40.0f;
	// The description's size stops shrinking here. FitDetailTextScale turns it into a scale: a
	// body size of 24 may go down to 0.75, one of 18 or less stays at 1.
	constexpr float MinDetailBodyUnits = 18.0f;
	// The fixed preview allowances elsewhere contain this height: 84 is 72 plus a gap of 12 in the
	// wide arrangement, 92 is 72 plus a gap of 20 in the narrow one. Change them together.
	constexpr float MinPreviewHeight = 72.0f;

	// The side column of a wide pane.
	float DetailSideWidth(const FZQMenuLayout& Layout)
	{
		// A pane 1000 wide gives 380; one 700 wide is held at 300 and one 1400 wide at 460.
		return FMath::Clamp(0.38f * Layout.Detail.W, 300.0f, 460.0f);
	}

	bool IsShown(const TSharedPtr<SWidget>& Widget)
	{
		// Hidden widgets count as shown, because Slate still gives them room; Collapsed ones take
		// none.
		return Widget && Widget->GetVisibility() != EVisibility::Collapsed;
	}

	float DesiredHeight(const TSharedPtr<SWidget>& Widget)
	{
		// This is the size from the widget's last prepass, so it can trail a text that was set in
		// the same frame.
		return Widget ? float(Widget->GetDesiredSize().Y) : 0.0f;
	}

	// The band's spring follows the theme's "page" motion.
	void ReadBandMotion(const FZQMenuSkin& Skin, float& OutFrequency, float& OutDamping)
	{
		constexpr uint8 BandSpringCurve = 12;
		const zq::ThemeMotion Motion = Skin.GetMotion("page", 0.0f, 5);
		OutDamping = 1.0f;
		// Damping is kept at 1 or more so that the band does not swing past its target, which
		// would move the list's edge back and forth.
		if (Motion.Easing == BandSpringCurve && Motion.Frequency > 0.0f)
		{
			OutFrequency = Motion.Frequency;
			OutDamping = FMath::Max(Motion.Damping, 1.0f);
		}
		else
		{
			// Turns a duration into a frequency: a critically damped spring has about 1% of its
			// way left once angular frequency times time reaches 6.6. A duration of 0.25 gives
			// roughly 4.2; no duration gives 9.
			OutFrequency = Motion.Duration > 0.0f ? 6.6f / (2.0f * PI * Motion.Duration) : 9.0f;
		}
	}
}

// ---- What a view shows ----

bool FZQMenuCore::HasCostFigure(const FZQSettingView& View)
{
	// The figures are unsigned, and the cast makes 128 to 255 negative, meaning no figure. A
	// figure of 0 does count and gets a row with the word for level 0.
	return int8(View.CostGpu) >= 0 || int8(View.CostVram) >= 0 || int8(View.CostCpu) >= 0;
}

bool FZQMenuCore::HasDefaultKeys(const FZQSettingView& View)
{
	return View.Kind == 5 && View.DefaultKeys.Num() > 0;
}

bool FZQMenuCore::HasPreview(const FZQSettingView& View)
{
	return !View.PreviewKind.IsNone();
}

bool FZQMenuCore::ShowsReason(const FZQSettingView& View) const
{
	// A locked row shows the box even without a reason of its own, since a stock sentence fills
	// in. A row that is merely disabled needs its own text, or the box would be empty.
	return View.bLocked || (!View.bEnabled && !View.DisabledReason.IsEmpty());
}

namespace
{
	// Changed (a binding: its keys differ from its defaults), pending or waiting for a restart.
	bool HasDetailBadges(const FZQSettingView& View)
	{
		const bool bChanged = View.Kind == 5 ? FZQMenuCore::AreBindingsChanged(View) : View.bChanged;
		return bChanged || View.bPending || View.bRestartRequired;
	}
}

bool FZQMenuCore::FocusedHasCost() const
{
	// The view can be null, for instance when the focused row is not a setting, so each of these
	// queries answers false then.
	const FZQSettingView* View = GetFocusedSettingView();
	return View && HasCostFigure(*View);
}

bool FZQMenuCore::FocusedHasDefaultKeys() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	return View && HasDefaultKeys(*View);
}

bool FZQMenuCore::FocusedShowsReason() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	return View && ShowsReason(*View);
}

bool FZQMenuCore::FocusedHasPreview() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	return View && HasPreview(*View);
}

// ---- Metrics ----

FMargin FZQMenuCore::GetDetailPadding() const
{
	if (!CachedDetailPadding.IsSet())
	{
		const FMargin Padding = Skin->GetBoxStyle(FZQStyleParts::Get().Detail).Padding;
		// The sum is tested, not each side: a theme that pads one side keeps its other zeros,
		// while one that gives four zeros gets the default.
		CachedDetailPadding = Padding.Left + Padding.Top + Padding.Right + Padding.Bottom > 0.0f ? Padding : DefaultDetailPadding;
	}
	return CachedDetailPadding.GetValue();
}

float FZQMenuCore::GetDetailContentWidth(const FZQSettingView* View) const
{
	const FMargin Padding = GetDetailPadding();
	float Width = Layout.Detail.W - Padding.Left - Padding.Right;
	// The side column takes width only from views that have something to put in it. With a pane
	// 1000 wide and 32 of padding on both sides, the text gets 936 without the column and 936 -
	// 380 - 36 = 520 with it.
	if (bWide && View && (HasCostFigure(*View) || HasDefaultKeys(*View) || HasPreview(*View)))
	{
		Width -= DetailSideWidth(Layout) + 36.0f;
	}
	// The reading measure can only narrow the text, never widen it. It counts for nothing while it
	// is 0, before UpdateDetailPane has measured it.
	if (Layout.bFactsOnRows && DetailReadingMeasure > 0.0f && DetailReadingMeasure < Width)
	{
		Width = DetailReadingMeasure;
	}
	return FMath::Max(Width, MinDetailTextWidth);
}

float FZQMenuCore::GetFocusedDetailWidth() const
{
	return GetDetailContentWidth(GetFocusedSettingView());
}

FVector2D FZQMenuCore::GetCostPanelSize(const FZQSettingView& View) const
{
	if (!HasCostFigure(View) || !Skin->HasTheme())
	{
		return FVector2D(0.0, 0.0);
	}
	// In the narrow arrangement the panel stands in the text column, so it shares the text's
	// width, reading measure included.
	const float Width = bWide ? DetailSideWidth(Layout) : GetDetailContentWidth(&View);
	const FZQCostPanelMetrics Metrics = MeasureCostPanel(Width);
	const int32 Figures = (int8(View.CostGpu) >= 0 ? 1 : 0) + (int8(View.CostVram) >= 0 ? 1 : 0) + (int8(View.CostCpu) >= 0 ? 1 : 0);
	// One row for the title, then one per figure, or two when label and bars are stacked: two
	// stacked figures at a row height of 30 give (2 * 2 + 1) * 30 = 150. PaintCostPanel steps down
	// in the same way.
	return FVector2D(Width, (Figures * (Metrics.bStacked ? 2 : 1) + 1) * Metrics.RowHeight);
}

FVector2D FZQMenuCore::GetDefaultLineSize(const FZQSettingView& View) const
{
	if (!HasDefaultKeys(View) || !Skin->HasTheme())
	{
		return FVector2D(0.0, 0.0);
	}
	const float Width = bWide ? DetailSideWidth(Layout) : GetDetailContentWidth(&View);
	float LabelWidth = 0.0f;
	return FVector2D(Width, MeasureDefaultLine(View, Width, LabelWidth, nullptr));
}

FVector2D FZQMenuCore::GetFocusedCostSize() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	return View ? GetCostPanelSize(*View) : FVector2D(0.0, 0.0);
}

FVector2D FZQMenuCore::GetFocusedDefaultLineSize() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	return View ? GetDefaultLineSize(*View) : FVector2D(0.0, 0.0);
}

float FZQMenuCore::MeasureDefaultLine(const FZQSettingView& View, float Width, float& OutLabelWidth, TArray<FZQMenuRect>* OutChips) const
{
	// Lays the chips out in a flow after the label and returns the height of the lines. The size
	// query passes no OutChips; PaintDefaultLine passes an array, so the reserved height and the
	// painted chips come from the same steps.
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const float ChipHeight = Skin->GetNumber(Parts.Keycap, "height", 40.0f);
	// PaintDefaultLine repeats this expression to place the label, so both must change together.
	const float LineHeight = FMath::Max(ChipHeight + 4.0f, 44.0f);
	OutLabelWidth = MeasureLabelWidth(GetDetailTexts().DefaultKey, Skin->GetTextStyle(Parts.DetailBody));
	const float X0 = OutLabelWidth + 16.0f;
	const FMargin KeycapPadding = Skin->GetBoxStyle(Parts.Keycap).Padding;
	const float SideRoom = FMath::Max(KeycapPadding.Right, 6.0f) + FMath::Max(KeycapPadding.Left, 6.0f) + 8.0f;
	const float MinWidth = Skin->GetNumber(Parts.Keycap, "min_width", 104.0f);
	// The widest a chip may be. The floor keeps it positive when the label alone fills the line.
	const float Room = FMath::Max(Width - X0, ChipHeight);

	TArray<float, TInlineAllocator<8>> Chips;
	// Starts one gap short because the loop adds a gap after each chip and the last needs none:
	// with X0 at 100 and two chips of 104, 90 + 114 + 114 = 318, which is 100 + 104 + 10 + 104.
	float OneLine = X0 - 10.0f;
	for (const FKey& Key : View.DefaultKeys)
	{
		Chips.Add(FMath::Max(MeasureBinding(Key, View.Device, ChipHeight) + SideRoom, 1.5f * ChipHeight));
		OneLine += FMath::Max(Chips.Last(), MinWidth) + 10.0f;
	}
	// The theme's minimum chip width is kept only if the whole row fits with it. Otherwise the
	// chips fall back to their natural widths, so that fewer lines are needed.
	const bool bOneLine = Width + 0.5f >= OneLine;
	int32 ExtraLines = 0;
	float X = X0;
	bool bFirstOnLine = true;
	for (const float Natural : Chips)
	{
		const float ChipWidth = FMath::Min(bOneLine ? FMath::Max(Natural, MinWidth) : Natural, Room);
		// The first chip never wraps, so the label's line is not left without one. The half unit
		// absorbs rounding, as in the test for one line.
		if (!bFirstOnLine && X + ChipWidth > Width + 0.5f)
		{
			++ExtraLines;
			// Further lines start beside the label, not beneath it, so the chips keep a common
			// left edge.
			X = X0;
		}
		if (OutChips)
		{
			OutChips->Add(FZQMenuRect{X, ExtraLines * LineHeight + 0.5f * (LineHeight - ChipHeight), ChipWidth, ChipHeight});
		}
		X += ChipWidth + 10.0f;
		bFirstOnLine = false;
	}
	return ExtraLines * LineHeight + LineHeight;
}

float FZQMenuCore::GetFocusedRowExtraHeight(const FZQSettingView& View, bool bWithPreview) const
{
	// Sums what stands in the side column, with the same gaps as the Side sum in
	// MeasureDetailHeight. FitDetailTextScale relies on it to decide whether a wide pane's preview
	// fits.
	float Height = 0.0f;
	if (HasCostFigure(View))
	{
		Height += float(GetCostPanelSize(View).Y);
	}
	if (HasDefaultKeys(View))
	{
		Height += float(GetDefaultLineSize(View).Y) + 12.0f;
	}
	if (bWithPreview && HasPreview(View))
	{
		Height += 84.0f;
	}
	return Height;
}

float FZQMenuCore::GetDetailLineHeight() const
{
	if (CachedDetailLineHeight < 0.0f)
	{
		// MeasureDetailHeight reserves this same height for the badges. A negative cached value
		// means it has not been measured.
		CachedDetailLineHeight = FMath::Max(MeasureStyleTextHeight(Skin->GetTextStyle(FZQStyleParts::Get().Badge)) + 10.0f, 32.0f);
	}
	return CachedDetailLineHeight;
}

FVector2D FZQMenuCore::GetChangeBadgeSize() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	if (!View || !Skin->HasTheme() || !HasDetailBadges(*View))
	{
		return FVector2D(0.0, 0.0);
	}
	return FVector2D(200.0, GetDetailLineHeight());
}

float FZQMenuCore::GetDetailBodyHeight() const
{
	// Returns -1 while there is no pane area or no title widget, meaning unknown. Real results are
	// floored at 0, so the two cannot be confused.
	if (!Layout.Detail.HasArea() || !DetailTitle)
	{
		return -1.0f;
	}
	const FMargin Padding = GetDetailPadding();
	float Height = Layout.Detail.H;
	if (Layout.bDetailBand && Layout.Band.HasArea())
	{
		// Uses the height the band is heading for, not its moving one, so the description does not
		// vanish and return while the band grows.
		Height = Layout.Band.H + FMath::Clamp(DetailBand.target, 0.0f, Layout.BandGrowth);
	}
	Height -= Padding.Top + Padding.Bottom + 14.0f + DesiredHeight(DetailTitle);
	if (IsShown(DetailBadges))
	{
		Height -= 10.0f + DesiredHeight(DetailBadges);
	}
	if (IsShown(DetailReasonBox))
	{
		Height -= 14.0f + DesiredHeight(DetailReasonBox);
	}
	if (!bWide)
	{
		if (IsShown(NarrowSlot1))
		{
			Height -= 20.0f + DesiredHeight(NarrowSlot1);
		}
		if (IsShown(NarrowSlot2))
		{
			Height -= 16.0f + DesiredHeight(NarrowSlot2);
		}
		if (IsShown(NarrowSlot3))
		{
			// Takes the smallest preview plus its gap rather than the widget's desired height:
			// GetPreviewHeight itself depends on what the description leaves, so reading it here
			// would make the two chase each other.
			Height -= 92.0f;
		}
	}
	return FMath::Max(Height, 0.0f);
}

float FZQMenuCore::GetDetailWrapWidth() const
{
	const float Width = GetFocusedDetailWidth();
	// A cap of 0 or less means no cap.
	return DetailWrapCap > 0.0f ? FMath::Min(Width, DetailWrapCap) : Width;
}

EVisibility FZQMenuCore::GetDetailTextVisibility() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	if (!View || View->Description.IsEmpty())
	{
		return EVisibility::Collapsed;
	}
	const float BodyHeight = GetDetailBodyHeight();
	// An unknown height shows the text. Otherwise the description is dropped when not even one
	// line fits, instead of showing a sliced line. DetailLineHeight comes from RefreshDetailFont
	// and already includes the text scale.
	return BodyHeight == -1.0f || DetailLineHeight <= BodyHeight + 0.5f ? EVisibility::HitTestInvisible : EVisibility::Collapsed;
}

float FZQMenuCore::GetPreviewHeight() const
{
	const float Wanted = Skin->GetNumber(FZQStyleParts::Get().Detail, "preview_height", bWide ? 150.0f : 220.0f);
	if (!Layout.Detail.HasArea())
	{
		return Wanted;
	}
	// The spring's target again, so the preview keeps one size while the band moves.
	const float PaneHeight = Layout.bDetailBand && Layout.Band.HasArea()
		? Layout.Band.H + FMath::Max(FMath::Min(Layout.BandGrowth, DetailBand.target), 0.0f)
		: Layout.Detail.H;
	const FMargin Padding = GetDetailPadding();
	float Free = PaneHeight - Padding.Top - Padding.Bottom;
	if (bWide)
	{
		Free -= 12.0f;
	}
	else
	{
		Free -= 20.0f;
		// Each widget goes with the gap above it. The gaps repeat those in GetDetailBodyHeight, so
		// a spacing change has to reach both.
		const TPair<TSharedPtr<SWidget>, float> Pieces[] = {{DetailTitle, 0.0f}, {DetailBadges, 10.0f}, {DetailReasonBox, 14.0f}, {DescriptionBox, 14.0f},
			{NarrowSlot1, 20.0f}, {NarrowSlot2, 16.0f}};
		for (const TPair<TSharedPtr<SWidget>, float>& Piece : Pieces)
		{
			if (IsShown(Piece.Key))
			{
				Free -= DesiredHeight(Piece.Key) + Piece.Value;
			}
		}
	}
	// The preview takes its wanted height, cut to what is free, but the minimum wins last: wanting
	// 220 with 130 free gives 130, with 50 free it gives 72.
	return FMath::Max(FMath::Min(FMath::Max(Wanted, MinPreviewHeight), Free), MinPreviewHeight);
}

// ---- Detail height and the description's scale ----

float FZQMenuCore::MeasureDetailHeight(const FZQSettingView& View, float BodyScale, bool bIncludePreview) const
{
	// Works from texts and styles, not from widgets, so it can measure views that are not focused.
	// The pane's padding is not included; UpdateDetailPane takes it off the available height.
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const float Width = GetDetailContentWidth(&View);
	float Height = MeasureTextBlock(View.Label, Skin->GetTextStyle(Parts.DetailTitle), 1.05f, Width);
	if (HasDetailBadges(View))
	{
		Height += GetDetailLineHeight() + 10.0f;
	}
	if (ShowsReason(View))
	{
		const FZQTextStyle& Reason = Skin->GetTextStyle(Parts.DetailReason);
		FZQTextStyle Bold = Reason;
		Bold.Font = FName(TEXT("bold"));
		const FZQDetailTexts& Texts = GetDetailTexts();
		// The same fallback as in RefreshDetailPane. ShowsReason lets an empty reason through only
		// for locked rows, so the stock sentence is measured just where it is shown.
		const FText& Shown = View.DisabledReason.IsEmpty() ? Texts.LockedReason : View.DisabledReason;
		Height += MeasureTextBlock(Texts.ReasonPrefix, Bold, 1.1f, Width) + 16.0f + MeasureTextBlock(Shown, Reason, 1.2f, Width);
	}
	if (!View.Description.IsEmpty())
	{
		FZQTextStyle Body = Skin->GetTextStyle(Parts.DetailBody);
		// Only the description shrinks. Title, reason, costs and keys keep their size, so a small
		// enough pane can stay too short at any scale.
		Body.Size *= BodyScale;
		Height += MeasureTextBlock(View.Description, Body, 1.25f, Width) + 14.0f;
	}
	const bool bPreview = bIncludePreview && HasPreview(View);
	// -1 marks a missing piece, so that a present one brings its gap along in the sums below.
	const float Cost = HasCostFigure(View) ? float(GetCostPanelSize(View).Y) : -1.0f;
	const float Keys = HasDefaultKeys(View) ? float(GetDefaultLineSize(View).Y) : -1.0f;
	// Side by side, the taller column decides; stacked, the heights add up. With text of 310,
	// costs of 120, keys of 44 and a preview, wide gives max(120 + 56 + 84, 310) = 310 and narrow
	// gives 310 + 140 + 60 + 92 = 602.
	if (bWide)
	{
		const float Side = FMath::Max(Cost, 0.0f) + (Keys >= 0.0f ? Keys + 12.0f : 0.0f) + (bPreview ? 84.0f : 0.0f);
		return FMath::Max(Side, Height);
	}
	return Height + (Cost >= 0.0f ? Cost + 20.0f : 0.0f) + (Keys >= 0.0f ? Keys + 16.0f : 0.0f) + (bPreview ? 92.0f : 0.0f);
}

float FZQMenuCore::FitDetailTextScale(const FZQSettingView& View, float AvailableHeight, bool bDecidePreviewFirst)
{
	// The inner floor of 1 guards against dividing by a zero size. The outer cap stops a body
	// style below the minimum from being scaled up.
	const float MinScale = FMath::Min(MinDetailBodyUnits / FMath::Max(Skin->GetTextStyle(FZQStyleParts::Get().DetailBody).Size, 1.0f), 1.0f);
	bPreviewFits = true;
	if (HasPreview(View))
	{
		if (bWide)
		{
			// Here the preview shares only the side column, so shrinking the text could not make
			// room for it. It is decided by that column alone.
			bPreviewFits = GetFocusedRowExtraHeight(View, true) <= AvailableHeight + 0.5f;
		}
		else if (bDecidePreviewFirst)
		{
			// In this mode the preview stays only if everything fits at full text size; otherwise
			// it goes before the text is shrunk.
			bPreviewFits = MeasureDetailHeight(View, 1.0f, true) <= AvailableHeight + 0.5f;
			return FindDetailTextScale(View, AvailableHeight, MinScale, bPreviewFits);
		}
		else
		{
			const float WithPreview = FindDetailTextScale(View, AvailableHeight, MinScale, true);
			// The search can stop at the smallest scale with the detail still too tall, so the
			// result is checked. If it fails, the preview is dropped and the search below starts
			// again from full size, often ending with larger text.
			if (MeasureDetailHeight(View, WithPreview, true) <= AvailableHeight + 0.5f)
			{
				return WithPreview;
			}
			bPreviewFits = false;
		}
	}
	return FindDetailTextScale(View, AvailableHeight, MinScale, false);
}

float FZQMenuCore::FindDetailTextScale(const FZQSettingView& View, float AvailableHeight, float MinScale, bool bIncludePreview) const
{
	// Nothing to shrink, so no text is measured.
	if (MinScale >= 0.999f)
	{
		return 1.0f;
	}
	float Scale = 1.0f;
	// Goes down in steps of 0.05 and ends exactly on the minimum: for 0.72 it tries 1, 0.95 and so
	// on to 0.75, then settles on 0.72. The second condition ends the loop even if the detail
	// never fits.
	while (MeasureDetailHeight(View, Scale, bIncludePreview && !bWide) > AvailableHeight + 0.5f && Scale - MinScale > 0.001f)
	{
		Scale = FMath::Max(Scale - 0.05f, MinScale);
	}
	return Scale;
}

void FZQMenuCore::RefreshDetailFont(float Scale)
{
	if (!Skin->HasTheme())
	{
		return;
	}
	FZQTextStyle Body = Skin->GetTextStyle(FZQStyleParts::Get().DetailBody);
	if (Scale != DetailTextScale && DetailDescription)
	{
		DetailTextScale = Scale;
		// Body is still unscaled here because GetFont is given the scale separately; its size is
		// multiplied only afterwards, for the line measure.
		DetailDescription->SetFont(Skin->GetFont(Body, Scale));
	}
	// Measured again only for another scale or look, so that an idle frame measures nothing.
	if (DetailLineHeightScale != Scale || DetailLineHeight <= 0.0f)
	{
		Body.Size *= Scale;
		// Two letters that reach above and below the line stand for one line of the description,
		// with the same 1.25 line height as in MeasureDetailHeight.
		DetailLineHeight = MeasureTextBlock(FText::FromString(TEXT("Ag")), Body, 1.25f, 0.0f);
		DetailLineHeightScale = Scale;
	}
}

void FZQMenuCore::UpdateDetailBand()
{
	if (!Layout.bDetailBand || !Layout.Band.HasArea())
	{
		return;
	}
	const FZQMenuRect& Band = Layout.Band;
	// Uses the spring's current position, since this is the geometry of the present frame.
	const float Growth = FMath::Max(FMath::Min(Layout.BandGrowth, DetailBand.position), 0.0f);
	// The band grows upwards and its bottom edge stays: Y 800 and H 200 with a growth of 100
	// become Y 700 and H 300, both ending at 1000.
	Layout.Detail = FZQMenuRect{Band.X, Band.Y - Growth, FMath::Max(Band.W, 0.0f), FMath::Max(Band.H + Growth, 0.0f)};
	// Computed from the full list height each time, not from the current one, so repeated calls do
	// not keep shrinking the list.
	Layout.List.H = FMath::Max(Layout.ListHeightBesideBand - Growth, 0.0f);
}

// ---- Texts ----

namespace
{
	// The cost rows' key and English label: GPU, VRAM, CPU.
	const TCHAR* const CostRowTexts[][2] = {{TEXT("cost_gpu"), TEXT("GPU")}, {TEXT("cost_vram"), TEXT("VRAM")}, {TEXT("cost_cpu"), TEXT("CPU")}};

	FText CostRowLabel(const FZQMenuCore& Core, int32 Row)
	{
		// Row is not checked; it must be 0 to 2.
		const TCHAR* const* Texts = CostRowTexts[Row];
		return Core.GetText(Texts[0], Texts[1]);
	}

	// The level words of figures 0 to 3.
	const TCHAR* const CostLevelTexts[][2] = {{TEXT("cost_none"), TEXT("None")}, {TEXT("cost_minor"), TEXT("Minor")}, {TEXT("cost_moderate"), TEXT("Moderate")},
		{TEXT("cost_major"), TEXT("Major")}};

	FText CostLevelWord(const FZQMenuCore& Core, int32 Level)
	{
		// Level is not checked; it must be 0 to 3. The painter's CostLevelOf caps its figures to
		// that range.
		const TCHAR* const* Texts = CostLevelTexts[Level];
		return Core.GetText(Texts[0], Texts[1]);
	}
}

const FZQDetailTexts& FZQMenuCore::GetDetailTexts() const
{
	// Texts are looked up once per build generation, so painting and measuring each frame costs no
	// lookups. The returned reference shows new texts after the next generation's first call.
	if (DetailTexts.Generation != BuildGeneration)
	{
		DetailTexts.Generation = BuildGeneration;
		DetailTexts.Changed = GetText(TEXT("changed"), TEXT("Changed"));
		DetailTexts.Pending = GetText(TEXT("pending"), TEXT("Not applied yet"));
		DetailTexts.RestartRequired = GetText(TEXT("restart_required"), TEXT("Restart required"));
		DetailTexts.ReasonPrefix = GetText(TEXT("disabled_reason_prefix"), TEXT("Unavailable"));
		DetailTexts.LockedReason = GetText(TEXT("locked_reason"), TEXT("This action cannot be changed."));
		DetailTexts.CostTitle = GetText(TEXT("cost_title"), TEXT("Performance impact"));
		DetailTexts.DefaultKey = GetText(TEXT("default_key"), TEXT("Default"));
		for (int32 Row = 0; Row < 3; ++Row)
		{
			DetailTexts.CostRows[Row] = CostRowLabel(*this, Row);
		}
		for (int32 Level = 0; Level < 4; ++Level)
		{
			DetailTexts.CostLevels[Level] = CostLevelWord(*this, Level);
		}
	}
	return DetailTexts;
}

// ---- Following the focused row ----

void FZQMenuCore::RefreshDetailPane(bool bForce)
{
	// The title stands for the whole pane: the reason and description widgets are used below
	// without a check, so they have to be created along with it.
	if (!DetailTitle)
	{
		return;
	}
	const FZQMenuRow* Row = Rows.IsValidIndex(FocusedRow) ? &Rows[FocusedRow] : nullptr;
	const FZQSettingView* View = GetFocusedSettingView();
	const FString RowId = Row ? Row->Id : FString();
	// FString's == ignores case, so the comparison is spelled out. A different row restarts the
	// fade; a refresh of the same row does not.
	if (!RowId.Equals(DetailRowId, ESearchCase::CaseSensitive))
	{
		DetailRowId = RowId;
		DetailFadeT = 0.0f;
	}
	// A row without a setting view still shows its own label as the title, with the other texts
	// empty.
	const FText Title = View ? View->Label : Row ? Row->Label : FText::GetEmpty();
	DetailTitle->SetText(Title);
	// The balanced width is kept with the row's fit while its build and the pane's width hold.
	const float ContentWidth = GetDetailContentWidth(View);
	// Fit points into the map, so nothing may be added to DetailFits until its last use below.
	FZQDetailFit& Fit = DetailFits.FindOrAdd(RowId);
	if (Fit.TitleGeneration != BuildGeneration || Fit.TitleContentWidth != ContentWidth || Fit.TitleScale != DetailScale)
	{
		Fit.TitleGeneration = BuildGeneration;
		Fit.TitleContentWidth = ContentWidth;
		Fit.TitleScale = DetailScale;
		Fit.TitleWrapWidth = FMath::Min(GetBalancedWrapWidth(Title, Skin->GetTextStyle(FZQStyleParts::Get().DetailTitle), 1.05f, ContentWidth), ContentWidth);
	}
	DetailTitleWrapWidth = Fit.TitleWrapWidth;
	const FZQDetailTexts& Texts = GetDetailTexts();
	DetailReasonPrefix->SetText(Texts.ReasonPrefix);
	DetailReason->SetText(View && View->bLocked && View->DisabledReason.IsEmpty() ? Texts.LockedReason : View ? View->DisabledReason : FText::GetEmpty());
	DetailDescription->SetText(View ? View->Description : FText::GetEmpty());

	const FName NewKind = View ? View->PreviewKind : NAME_None;
	const FString NewArg = View ? View->PreviewImage : FString();
	// The preview is rebuilt only when its kind or image changes, as moving between rows is
	// frequent. bForce rebuilds it for the same content, which is how a new text style or accent
	// reaches it.
	if (bForce || NewKind != PreviewKind || !NewArg.Equals(PreviewArg, ESearchCase::CaseSensitive))
	{
		// Noted even when there is no PreviewBox yet, so a box created later is filled here only
		// by a forced refresh or the next change.
		PreviewKind = NewKind;
		PreviewArg = NewArg;
		if (PreviewBox)
		{
			if (!NewKind.IsNone() && Runtime)
			{
				const FZQStyleParts& Parts = FZQStyleParts::Get();
				SZQPreview::FArguments Args;
				Args.Runtime(Runtime)
					.PreviewKind(BindAttribute<FName>([](const FZQMenuCore& Core) { return Core.PreviewKind; }, NAME_None))
					.PreviewArg(BindAttribute<FString>([](const FZQMenuCore& Core) { return Core.PreviewArg; }, FString()))
					.FontResolver(FontResolver)
					.TextStyle(Skin->GetTextStyle(Parts.DetailBody))
					.Accent(Skin->GetColor("accent", FLinearColor::White));
				const TSharedRef<SZQPreview> Preview = MakeShared<SZQPreview>();
				Preview->Construct(Args);
				PreviewBox->SetContent(Preview);
				PreviewWidget = Preview;
			}
			else
			{
				PreviewBox->SetContent(SNullWidget::NullWidget);
				PreviewWidget.Reset();
			}
		}
	}
}

void FZQMenuCore::UpdateDetailPane(float Step)
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const bool bTheme = Skin->HasTheme();
	if (Layout.bFactsOnRows && bTheme)
	{
		const float Measure = MeasureSampleHelp(Skin->GetTextStyle(Parts.DetailBody));
		// The tolerance keeps tiny measuring differences from causing the views to be measured
		// again. The dirty flag is consumed in the band branch below; without a band,
		// FitFocusedDetail notices the new width or scale by itself.
		if (FMath::Abs(Measure - DetailReadingMeasure) > 0.5f)
		{
			DetailReadingMeasure = Measure;
			bDetailDirty = true;
		}
	}
	// The layout scale is known only from painted geometry, so it is picked up the frame after the
	// first paint.
	if (DetailBackground && DetailBackground->HasPainted())
	{
		const float Scale = DetailBackground->GetPaintedGeometry().GetAccumulatedLayoutTransformScale();
		if (FMath::Abs(Scale - DetailScale) > 0.001f)
		{
			DetailScale = Scale;
			bDetailDirty = true;
		}
	}

	const FMargin Padding = GetDetailPadding();
	const FZQSettingView* View = GetFocusedSettingView();
	// The title was fitted to the pane as it was at the last refresh; a pane laid out since (the
	// first layout after the menu opens, a resize, a new scale) fits it again.
	if (DetailTitle)
	{
		const FZQDetailFit* Fit = DetailFits.Find(DetailRowId);
		if (Fit && (Fit->TitleContentWidth != GetDetailContentWidth(View) || Fit->TitleScale != DetailScale))
		{
			RefreshDetailPane(false);
		}
	}
	float TextScale = 1.0f;
	if (!Layout.bDetailBand || !Layout.Band.HasArea() || !bTheme)
	{
		// Without a band the spring starts afresh, so no old growth or speed is carried into a
		// later band layout.
		DetailBand = zq::Spring();
		bPreviewFits = true;
		if (Layout.Detail.HasArea() && View)
		{
			TextScale = FitFocusedDetail(*View, Layout.Detail.H - Padding.Top - Padding.Bottom);
		}
	}
	else
	{
		if (bDetailDirty)
		{
			bDetailDirty = false;
			// Despite its name, this holds the greatest full detail height over the setting views,
			// at full text size and with previews. Sizing the band by it keeps the band still as
			// focus moves between rows.
			DetailReasonMax = 0.0f;
			for (const FZQSettingView& Each : SettingViews)
			{
				DetailReasonMax = FMath::Max(DetailReasonMax, MeasureDetailHeight(Each, 1.0f, true));
			}
			DetailFits.Reset();
		}
		// With 56 of padding, a tallest detail of 400 and a band of 300, the band wants 156 more;
		// a BandGrowth of 120 cuts that to 120.
		const float Target = FMath::Clamp(Padding.Top + Padding.Bottom + DetailReasonMax - Layout.Band.H, 0.0f, Layout.BandGrowth);
		if (FMath::Abs(Target - DetailBand.target) > 0.5f)
		{
			DetailBand.target = Target;
			// The list takes its final height before scrolling, so the focused row is brought into
			// the room that will remain once the band has grown. UpdateDetailBand then sets the
			// height for this frame.
			Layout.List.H = FMath::Max(0.0f, Layout.ListHeightBesideBand - Target);
			ScrollToFocused(bSnapDetail || bReduceMotion);
		}
		if (bSnapDetail || bReduceMotion)
		{
			// Clearing the velocity as well keeps the spring from drifting away from the target on
			// the next ordinary step. The snap request holds for one update.
			DetailBand.position = DetailBand.target;
			DetailBand.velocity = 0.0f;
			bSnapDetail = false;
		}
		else
		{
			float Frequency = 9.0f;
			float Damping = 1.0f;
			ReadBandMotion(*Skin, Frequency, Damping);
			DetailBand.Step(Step, Frequency, Damping, false);
		}
		UpdateDetailBand();
		// Measured against the fully grown band, so the text scale does not change during the
		// growth. If the tallest detail fits there, no row needs fitting and the scale stays 1.
		const float Available = Layout.Band.H + Layout.BandGrowth - Padding.Top - Padding.Bottom;
		if (DetailReasonMax <= Available + 0.5f)
		{
			bPreviewFits = true;
		}
		else if (View)
		{
			TextScale = FitFocusedDetail(*View, Available);
		}
	}
	RefreshDetailFont(TextScale);
}

float FZQMenuCore::FitFocusedDetail(const FZQSettingView& View, float AvailableHeight)
{
	// A row's fit is kept until its build, the height, the text width, the layout scale, the
	// arrangement or the look (which empties the memo) moves, so that moving focus back and forth
	// measures nothing.
	const float Width = GetDetailContentWidth(&View);
	// The entry is shared with the title's fit, which RefreshDetailPane may have created first;
	// bFitted tells whether this half has been filled.
	FZQDetailFit* Fit = DetailFits.Find(FocusedRowId);
	if (!Fit || !Fit->bFitted || Fit->Generation != BuildGeneration || FMath::Abs(Fit->Height - AvailableHeight) > 0.01f || Fit->Width != Width
		|| Fit->LayoutScale != DetailScale || Fit->bWide != bWide)
	{
		// Bounds the memo. It has to be emptied before the entry is added, or the reference below
		// would dangle.
		if (DetailFits.Num() >= 4096)
		{
			DetailFits.Reset();
		}
		FZQDetailFit& Made = DetailFits.FindOrAdd(FocusedRowId);
		Made.bFitted = true;
		Made.Generation = BuildGeneration;
		Made.Height = AvailableHeight;
		Made.Width = Width;
		Made.LayoutScale = DetailScale;
		Made.bWide = bWide;
		Made.Scale = FitDetailTextScale(View, AvailableHeight, false);
		// FitDetailTextScale sets bPreviewFits as a side effect, so it is read only after that
		// call. A later hit restores it together with the scale.
		Made.bPreviewFits = bPreviewFits;
		return Made.Scale;
	}
	bPreviewFits = Fit->bPreviewFits;
	return Fit->Scale;
}
