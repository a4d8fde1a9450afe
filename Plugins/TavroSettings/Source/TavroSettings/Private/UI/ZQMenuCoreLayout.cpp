// The settings menu's layout: the safe part of the player's screen, the stage, the theme's
// arrangement retried denser while too few rows fit, the detail drawer and band; the row figures
// it is measured with; focusing a row, scrolling it into view, and the menu scale.
#include "UI/ZQMenuCore.h"

#include "Engine/LocalPlayer.h"
#include "UI/ZQColor.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"

namespace
{
	// What the arrangements read of the menu's look, through the core's skin and text measure.
	class FMenuLayoutLook final : public IZQMenuLayoutLook
	{
	public:
		// It keeps only references and dereferences the core's skin at once, so it needs a core
		// with a skin and must not outlive it. ComputeLayout makes one on the stack for a single
		// pass.
		explicit FMenuLayoutLook(const FZQMenuCore& InCore) : Core(InCore), Skin(*InCore.Skin) {}

		FString GetLayoutKind() const override { return Skin.GetLayoutKind(); }
		float GetMetric(const std::string& Name, float Default) const override { return Skin.GetMetric(Name, Default); }
		FMargin GetPanelPadding() const override { return Skin.GetBoxStyle(FZQStyleParts::Get().Panel).Padding; }
		float GetSubtitleTextHeight() const override { return Core.MeasureStyleTextHeight(Skin.GetTextStyle(FZQStyleParts::Get().Subtitle)); }
		bool WantsCompactPanel() const override
		{
			const FZQStyleParts& Parts = FZQStyleParts::Get();
			// True only when a panel is drawn and the theme's tab text has a contrast below 3 to 1
			// against its "bg" colour, black if the theme names none.
			return Skin.GetBoxStyle(Parts.Panel).IsVisible() && ZQColor::ContrastRatio(Skin.GetTextStyle(Parts.Tab).Color, Skin.GetColor("bg", FLinearColor::Black)) < 3.0f;
		}
		void MeasureLayoutBasics(FZQMenuLayout& Layout, bool bDense, float& PromptsHeight) const override { Core.MeasureLayoutBasics(Layout, bDense, PromptsHeight); }

	private:
		const FZQMenuCore& Core;
		const FZQMenuSkin& Skin;
	};

	// A safe margin as a usable inset: not a number or below 0 gives 0, at most a quarter of the side.
	float ClampInset(float Inset, float Side)
	{
		// An infinite margin counts as 0, not as the maximum. On a side of 1080 an inset of 400
		// becomes 270, so two opposite insets leave at least half the side.
		return FMath::IsFinite(Inset) ? FMath::Clamp(Inset, 0.0f, Side / 4.0f) : 0.0f;
	}

	// A rectangle moved onto the stage; one not set stays all 0, and no side is negative or not a number.
	void PlaceRect(FZQMenuRect& Rect, float OffsetX, float OffsetY)
	{
		// Without this test an unset rectangle would take on the offset as its position and no
		// longer be all 0.
		if (Rect.X == 0.0f && Rect.Y == 0.0f && Rect.W == 0.0f && Rect.H == 0.0f)
		{
			return;
		}
		const auto Finite = [](float Value) { return FMath::IsFinite(Value) ? Value : 0.0f; };
		Rect.X = Finite(Rect.X + OffsetX);
		Rect.Y = Finite(Rect.Y + OffsetY);
		Rect.W = FMath::Max(0.0f, Finite(Rect.W));
		Rect.H = FMath::Max(0.0f, Finite(Rect.H));
	}
}

// Fills the figures each arrangement starts from, out of text heights and box styles, with a fixed
// fallback where the theme's box height is not above 0. A label 30 high without a row box gives
// max(44, 52.5, 60) = 60; a row box of 40 gives 52.5.
void FZQMenuCore::MeasureLayoutBasics(FZQMenuLayout& OutLayout, bool bDense, float& PromptsHeight) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const float RowBox = Look.GetBoxStyle(Parts.Row).Height;
	OutLayout.RowHeight = FMath::Max3(44.0f, 1.75f * MeasureStyleTextHeight(Look.GetTextStyle(Parts.RowLabel)), RowBox > 0.0f ? RowBox : 60.0f);
	const float SectionText = MeasureStyleTextHeight(Look.GetTextStyle(Parts.Section));
	// Dense rows ignore the theme's section height. Section text 24 high gives 38.4 when dense and
	// otherwise max(56, 48) = 56 with the default height.
	OutLayout.SectionHeight = bDense ? 1.6f * SectionText : FMath::Max(Look.GetNumber(Parts.Section, "height", 56.0f), 2.0f * SectionText);
	OutLayout.RowGap = FMath::Max(0.0f, Look.GetBoxStyle(Parts.List).Gap);
	const float PromptsBox = Look.GetBoxStyle(Parts.Prompts).Height;
	const float PromptText = FMath::Max(MeasureStyleTextHeight(Look.GetTextStyle(Parts.Prompt)), Look.GetNumber(Parts.Glyph, "size", 30.0f));
	// The bar must hold the taller of the prompt text and its glyph: text of 24 beside a glyph of
	// 30 needs 45, which the default of 56 covers.
	PromptsHeight = FMath::Max(PromptsBox > 0.0f ? PromptsBox : 56.0f, 1.5f * PromptText);
	OutLayout.Margin = FMath::Max(0.0f, FMath::Min(Look.GetMetric("margin_min", 24.0f), Look.GetMetric("margin", 72.0f)));
}

float FZQMenuCore::MeasureStyleTextHeight(const FZQTextStyle& Style) const
{
	// The sample has a capital and a descender, so the height belongs to the style and not to the
	// letters of one label.
	return ZQPaint::MeasureText(FText::FromString(TEXT("Ag")), Style, FontResolver, 1.0f).Y;
}

// Builds the layout in a local copy and stores it near the end, so the steps must keep their
// order: insets, stage size, arrangement, move onto the screen, drawer, band growth. Only
// ValueColumnScale and the state of the detail pane carry over from before.
void FZQMenuCore::ComputeLayout(FVector2f ViewportSize)
{
	FZQMenuLayout Next;
	Next.ViewportSize = ViewportSize;
	Next.Kind = Skin->GetLayoutKind();
	Next.ValueColumnScale = Layout.ValueColumnScale;
	const float Width = ViewportSize.X;
	const float Height = ViewportSize.Y;
	// The comparisons are negated so that a size that is not a number also ends here, with an
	// empty layout that still records the size.
	if (!(Width > 1.0f) || !(Height > 1.0f) || !Skin->HasTheme())
	{
		Layout = Next;
		bDetailDirty = true;
		return;
	}

	// The safe area, of the edges of the screen that the player's part of it touches.
	FMargin Insets;
	if (bFullScreen && !bFixedDesign)
	{
		Insets = Screen.SafeMargin;
		const ULocalPlayer* const LivePlayer = GetPlayer();
		// Origin and size are fractions of the viewport. The left half of a split screen ends at
		// 0.5, so it drops the right inset and keeps the other three. With no usable size all four
		// insets stay.
		if (LivePlayer && LivePlayer->Size.X > 0.001 && LivePlayer->Size.Y > 0.001)
		{
			const FVector2D Origin = LivePlayer->Origin;
			const FVector2D End = LivePlayer->Origin + LivePlayer->Size;
			Insets.Left = Origin.X <= 0.001 ? Insets.Left : 0.0f;
			Insets.Top = Origin.Y <= 0.001 ? Insets.Top : 0.0f;
			Insets.Right = End.X >= 0.999 ? Insets.Right : 0.0f;
			Insets.Bottom = End.Y >= 0.999 ? Insets.Bottom : 0.0f;
		}
		Insets.Left = ClampInset(Insets.Left, Width);
		Insets.Right = ClampInset(Insets.Right, Width);
		Insets.Top = ClampInset(Insets.Top, Height);
		Insets.Bottom = ClampInset(Insets.Bottom, Height);
	}

	const float Available = FMath::Max(Height - Insets.Top - Insets.Bottom, 1.0f);
	const bool bAdaptive = !bFixedDesign && Screen.bAdaptive;
	const bool bStageMax = bAdaptive && Screen.StageMax.X >= 1.0 && Screen.StageMax.Y >= 1.0;
	// A screen with 1440 available and a stage maximum of 1080 gets a stage 1080 high, which
	// OffsetY below moves down by 180 plus the top inset.
	const float StageHeight = bStageMax ? FMath::Min(float(Screen.StageMax.Y), Available) : Available;
	const bool bHandheld = bAdaptive && Screen.Profile == ETavroScreenProfile::Handheld;

	FZQMenuLayoutOptions Options;
	Options.bHandheld = bHandheld;
	Options.bAllowDetailsOnDemand = bFixedDesign || Screen.bDetailsOnDemand;
	// A handheld screen forces details on demand only where they are allowed at all.
	Options.bForceDetailsOnDemand = bHandheld && Options.bAllowDetailsOnDemand;
	Options.MaxWidth = bStageMax ? float(Screen.StageMax.X) : TNumericLimits<float>::Max();
	Options.MinRows = FMath::Clamp(Skin->GetMetric("min_rows", 4.0f), 1.0f, 12.0f);
	const float AvailableWidth = FMath::Max(Width - Insets.Left - Insets.Right, 1.0f);

	const FMenuLayoutLook Look(*this);
	// Each retry gives up more to fit enough rows: first the title, then normal spacing, then the
	// whole arrangement for the compact one. The options add up, so later tries also go without
	// the title. The dense try is made only if details take room as a band or on demand. A first
	// result that is already compact is kept as it is.
	Next.Compute(AvailableWidth, StageHeight, Options, Look);
	if (!Next.bCompact && !Next.HasRoomForRows())
	{
		Options.bNoTitle = true;
		Next.Compute(AvailableWidth, StageHeight, Options, Look);
		if (!Next.bCompact && !Next.HasRoomForRows() && (Next.bDetailBand || Next.bDetailsOnDemand) && Options.bAllowDetailsOnDemand)
		{
			Options.bDense = true;
			Next.Compute(AvailableWidth, StageHeight, Options, Look);
		}
		if (!Next.HasRoomForRows())
		{
			Next.ComputeCompact(AvailableWidth, StageHeight, Options, Look);
		}
	}
	Next.ViewportSize = ViewportSize;
	Next.Kind = Skin->GetLayoutKind();
	Next.bFactsOnRows = bHandheld && Next.bDetailsOnDemand;
	Next.bHandheld = bHandheld;

	// The stage sits in the middle of the safe height.
	const float OffsetY = (Available - StageHeight) / 2.0f + Insets.Top;
	// The arrangement counts from the corner of the available area, so its rectangles have to be
	// moved by the insets. A rectangle missing from this list would stay behind on screens with a
	// safe margin.
	for (FZQMenuRect* Rect : {&Next.Panel, &Next.Header, &Next.Title, &Next.PageHeader, &Next.Tabs, &Next.Rail, &Next.List, &Next.Detail, &Next.Band, &Next.Prompts})
	{
		PlaceRect(*Rect, Insets.Left, OffsetY);
	}
	// Not part of a rectangle, so it is moved by hand, and before the drawer below takes its
	// position from it.
	Next.ColumnX += Insets.Left;
	// The content area is at most 16 to 9 and centred. A stage 1080 high in a width of 2560 is
	// 1920 wide and starts at 320 with no inset or width limit.
	const float Stage = FMath::Min3(StageHeight * 16.0f / 9.0f, AvailableWidth, Options.MaxWidth);
	Next.ContentX = (AvailableWidth - Stage) / 2.0f + Insets.Left;
	Next.ContentY = OffsetY;
	Next.ContentWidth = Stage;
	Next.ContentHeight = StageHeight;

	// The drawer of details on demand, over the list's bottom while they are open.
	float DrawerRoom = 0.0f;
	float Drawer = 0.0f;
	if (!Next.bDetailsOnDemand)
	{
		// Closed outright when the arrangement has no details on demand, so a later change back
		// does not bring an old drawer with it.
		bDetailOpen = false;
		DetailOpenT = 0.0f;
	}
	else if (bDetailOpen || DetailOpenT > 0.0f)
	{
		// The drawer may grow until two rows with their gaps remain, or to 60 percent of the list.
		// For a list of 600, a column gap of 20, rows of 60 and row gaps of 4 that is min(452,
		// 360) = 360. It starts at 96, so it can grow by 264.
		DrawerRoom = FMath::Max(0.0f, FMath::Min(Next.List.H - Next.ColumnGap - 2.0f * (Next.RowGap + Next.RowHeight), 0.6f * Next.List.H));
		Drawer = FMath::Min(DrawerRoom, 96.0f);
		if (Drawer > 1.0f)
		{
			Next.bDetailDrawer = true;
			// Marked as a band too, so that the growth steps below serve both the drawer and a
			// fixed band.
			Next.bDetailBand = true;
			Next.Detail = {Next.ColumnX, Next.List.Bottom() - Drawer, Next.ColumnWidth, Drawer};
			Next.List.H = FMath::Max(0.0f, Next.List.H - Drawer - Next.ColumnGap);
		}
	}
	Next.ValueColumnScale = Layout.ValueColumnScale;
	if (Next.bDetailBand && Next.Detail.HasArea())
	{
		Next.ListHeightBesideBand = Next.List.H;
		Next.Band = Next.Detail;
		// A fixed band may grow only into height the list can spare beyond its minimum rows and
		// one section heading, and at most to double its own height.
		const float RowsRoom = (Next.RowGap + Next.RowHeight) * Next.MinRows + Next.SectionHeight;
		Next.BandGrowth = FMath::Max(0.0f, Next.bDetailDrawer ? DrawerRoom - Drawer : FMath::Min(Next.List.H - RowsRoom, Next.Band.H));
	}

	Layout = Next;
	if (Layout.bDetailBand && Layout.Band.HasArea())
	{
		// The animated position can lie outside the range, so it is clamped. The band's bottom
		// edge stays put: its top rises by the growth and the list loses the same height.
		const float Growth = FMath::Clamp(DetailBand.position, 0.0f, Layout.BandGrowth);
		Layout.Detail = {Layout.Band.X, Layout.Band.Y - Growth, Layout.Band.W, Layout.Band.H + Growth};
		Layout.List.H = FMath::Max(0.0f, Layout.ListHeightBesideBand - Growth);
	}
	bDetailDirty = true;
}

// An invalid or unfocusable row leaves the focus as it was. Focusing the same row again still
// scrolls to it, but does not refresh the details or play a sound.
void FZQMenuCore::FocusRow(int32 RowIndex, bool bSnap, bool bSound, bool bQuiet, bool bScroll)
{
	if (!Rows.IsValidIndex(RowIndex) || !Rows[RowIndex].IsFocusable())
	{
		return;
	}
	const int32 Previous = FocusedRow;
	FocusedRow = RowIndex;
	FocusedRowId = Rows[RowIndex].Id;
	// A snap already asked for is kept, even if a later call does not want one.
	bSnapFocus = bSnapFocus || bSnap;
	if (bScroll)
	{
		ScrollToFocused(bSnap);
	}
	if (RowIndex == Previous)
	{
		return;
	}
	RefreshDetailPane(false);
	if (bSound)
	{
		Sounds.Play(TEXT("move"), bQuiet ? 0.5f : 1.0f);
	}
}

// Returns the offset that shows the row with a margin on both sides, moving no further than
// needed. With a viewport of 600, rows of 60 and a target of 0, a row at 700 ends at 832 with its
// margin of 72, so the target becomes 232.
float FZQMenuCore::ScrollTargetForRow(int32 RowIndex) const
{
	const float Viewport = GetListViewportHeight();
	if (!Rows.IsValidIndex(RowIndex) || !(Viewport > 0.0f))
	{
		return Scroll.target;
	}
	if (RowIndex == FirstFocusableRow())
	{
		// Going to the very top also shows whatever headings stand above the first row.
		return 0.0f;
	}
	const float Margin = FMath::Min(1.2f * Layout.RowHeight, 0.3f * Viewport);
	// A row is shown under the headings directly above it.
	int32 TopRow = RowIndex;
	while (TopRow > 0 && !Rows[TopRow - 1].IsFocusable())
	{
		--TopRow;
	}
	const float Top = Rows[TopRow].Top;
	const float Bottom = Rows[RowIndex].Top + Rows[RowIndex].Height + Margin;
	// Measured from the target and not the current position, so quick moves build on where the
	// list is heading. If headings and row do not both fit, the row's bottom edge wins.
	float Target = FMath::Min(Top - Margin, Scroll.target);
	if (Bottom > Target + Viewport)
	{
		Target = Bottom - Viewport;
	}
	return FMath::Clamp(Target, 0.0f, GetMaxScroll());
}

void FZQMenuCore::ScrollToFocused(bool bSnap)
{
	if (!Rows.IsValidIndex(FocusedRow) || !(GetListViewportHeight() > 0.0f))
	{
		return;
	}
	Scroll.target = ScrollTargetForRow(FocusedRow);
	if (bSnap)
	{
		// Position and velocity are set together, or leftover speed would carry the list past its
		// target.
		Scroll.position = Scroll.target;
		Scroll.velocity = 0.0f;
	}
}

// The held scale comes before the screen's own. A result of 0 means there is no menu scale to use,
// and the caller needs its own fallback, as HandleMouseMove has.
float FZQMenuCore::GetMenuScale() const
{
	if (HeldMenuScale > 0.0f)
	{
		return HeldMenuScale;
	}
	if (!bFixedDesign && Screen.bAdaptive && Screen.MenuScale > 0.05f)
	{
		return Screen.MenuScale;
	}
	return 0.0f;
}
