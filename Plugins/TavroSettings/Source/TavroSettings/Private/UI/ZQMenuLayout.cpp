// The settings menu's arrangements: tabs (also the default), frame, cinema and rail, each designed on
// a 16:9 stage and shrunk toward the theme's minimums, the compact fallback, and the summary text.
#include "UI/ZQMenuLayout.h"

namespace
{
	// The figures every arrangement starts from.
	struct FLayoutStage
	{
		float Width = 0.0f;
		float Height = 0.0f;
		// Side margin, gap between parts, stage width and its left offset.
		float Side = 0.0f;
		float Gap = 0.0f;
		float Stage = 0.0f;
		float StageLeft = 0.0f;
		// Vertical margin and the height of a detail band.
		float Vertical = 0.0f;
		float BandHeight = 0.0f;
		// A starting height, passed through MeasureLayoutBasics before the arrangements use it.
		float Prompts = 56.0f;
	};

	float StageWidth(float Width, float Height, float MaxWidth)
	{
		// On a 3440 by 1440 screen the 16:9 width is 2560, so with a higher maximum the stage
		// leaves 440 free at each side.
		return FMath::Min3(Height * 16.0f / 9.0f, Width, MaxWidth);
	}

	// Takes up to the overflow off a figure, never below its minimum nor growing a figure already under it.
	void ShrinkToward(float& Value, float Minimum, float Overflow)
	{
		if (Overflow > 0.0f && Value > Minimum)
		{
			// With a value of 520 and a minimum of 360, an overflow of 100 gives 420 and one of
			// 300 stops at 360.
			Value = FMath::Max(Minimum, Value - Overflow);
		}
	}

	// Puts tabs above a list with the detail column beside it, all in one centred panel. When the
	// column does not fit, the list takes the full width and the detail becomes a band or waits
	// for a request. Returns false before it writes to the layout when the list would be too
	// narrow.
	bool LayOutTabs(FZQMenuLayout& Layout, const FLayoutStage& Stage, const FZQMenuLayoutOptions& Options, const IZQMenuLayoutLook& Look)
	{
		const FMargin Pad = Look.GetPanelPadding();
		const float PadX = Pad.Left + Pad.Right;
		float Content = Look.GetMetric("content_width", 860.0f);
		float Detail = Look.GetMetric("detail_width", 520.0f);
		// A theme may ask for less than the minimum. Lowering the minimum to the wish keeps such a
		// width as it is.
		const float ContentMin = FMath::Min(Look.GetMetric("list_min", 560.0f), Content);
		const float DetailMin = FMath::Min(Look.GetMetric("detail_min", 360.0f), Detail);
		const bool bForced = Options.bForceDetailsOnDemand;
		const float Gap = Stage.Gap;

		float Side = bForced ? 0.0f : Detail + Gap;
		float Outer = Stage.Stage - 2.0f * Stage.Side;
		if (Outer < Side + PadX + Content)
		{
			// The first thing to give way is the side margin: it is halved, but not below the
			// layout's own margin.
			Outer = Stage.Stage - 2.0f * FMath::Max(Stage.Side / 2.0f, Layout.Margin);
		}
		if (!bForced)
		{
			// The detail gives way before the list. Take a stage of 1400, margins of 72, a gap of
			// 40 and no padding: halved margins leave 1328 for 1420, so the detail drops from 520
			// to 428 and the list keeps its 860.
			ShrinkToward(Detail, DetailMin, Side + PadX + Content - Outer);
			// Side must follow the shrunk detail, or the list would be charged for the same
			// overflow again.
			Side = Detail + Gap;
			ShrinkToward(Content, ContentMin, Side + PadX + Content - Outer);
		}
		const bool bColumn = !bForced && PadX + Content + Side <= Outer;
		if (!bColumn)
		{
			Content = Outer - PadX;
		}
		if (Content < 520.0f)
		{
			return false;
		}
		if (bColumn)
		{
			// The panel closes around its parts, so spare width ends up outside it, equal on both
			// sides.
			Outer = PadX + Content + Side;
		}
		// A tenth of the height, at least 64 and at most the theme's figure: with the default of
		// 112 a height of 900 gives 90.
		const float Header = Options.bNoTitle ? 0.0f : FMath::Min(Look.GetMetric("header_height", 112.0f), FMath::Max(0.1f * Stage.Height, 64.0f));
		const float TabHeight = Look.GetMetric("tab_height", 64.0f);

		Layout.bTabs = true;
		const float PanelHeight = FMath::Max(0.0f, Stage.Height - 2.0f * Stage.Vertical - Stage.Prompts - 20.0f);
		const float X0 = (Stage.Stage - Outer) / 2.0f + Stage.StageLeft;
		Layout.Panel = {X0, Stage.Vertical, Outer, PanelHeight};
		const float X1 = X0 + Pad.Left;
		const float Y1 = Stage.Vertical + Pad.Top;
		const float Inner = FMath::Max(0.0f, Outer - PadX);
		const float InnerHeight = FMath::Max(0.0f, PanelHeight - Pad.Top - Pad.Bottom);
		if (!Options.bNoTitle)
		{
			Layout.Title = Layout.Header = {X1, Y1, Inner, Header};
		}
		Layout.Tabs = {X1, Y1 + Header, Inner, TabHeight};
		const float ListTop = Y1 + Header + TabHeight + 0.6f * Gap;
		Layout.List = {X1, ListTop, Content, FMath::Max(0.0f, Y1 + InnerHeight - ListTop)};
		Layout.ColumnX = X1;
		Layout.ColumnWidth = Inner;
		Layout.ColumnGap = Gap / 2.0f;

		// Details on demand are used when forced, or when a dense menu has lost its column;
		// otherwise a lost column becomes a band.
		if (bForced || (!bColumn && Options.bDense))
		{
			Layout.bDetailsOnDemand = true;
		}
		else if (!bColumn)
		{
			Layout.bDetailBand = true;
			// The list is shortened first, because the band's top is taken from the list's bottom.
			Layout.List.H -= Gap / 2.0f + Stage.BandHeight;
			Layout.Detail = {X1, Layout.List.Bottom() + Gap / 2.0f, Inner, Stage.BandHeight};
		}
		else
		{
			Layout.Detail = {Layout.List.Right() + Gap, Layout.List.Y, Detail, Layout.List.H};
		}
		Layout.Prompts = {X0, Stage.Vertical + PanelHeight + 20.0f, Outer, Stage.Prompts};
		return true;
	}

	// Centres a box of the theme's size with the detail along its lower edge; this arrangement has
	// no detail column. Returns false when the stage cannot hold the theme's smallest box.
	bool LayOutFrame(FZQMenuLayout& Layout, const FLayoutStage& Stage, const FZQMenuLayoutOptions& Options, const IZQMenuLayoutLook& Look)
	{
		const FMargin Pad = Look.GetPanelPadding();
		const float Gap = Stage.Gap;
		const float Margin = FMath::Max(Stage.Side / 2.0f, Layout.Margin);
		const float Width = FMath::Min(Look.GetMetric("width", 1240.0f), Stage.Stage - 2.0f * Margin);
		// The height left after both margins, the prompts and the 16 between them and the box.
		// Centring the box within it keeps the prompts on the stage.
		const float Room = Stage.Height - 2.0f * Stage.Vertical - Stage.Prompts - 16.0f;
		const float Height = FMath::Min(Look.GetMetric("height", 880.0f), Room);
		if (Width < Look.GetMetric("width_min", 760.0f) || Height < Look.GetMetric("height_min", 520.0f))
		{
			return false;
		}
		Layout.bTabs = true;
		const float X0 = (Stage.Stage - Width) / 2.0f + Stage.StageLeft;
		const float Y0 = FMath::Max(0.0f, (Room - Height) / 2.0f) + Stage.Vertical;
		Layout.Panel = {X0, Y0, Width, Height};
		const float X1 = X0 + Pad.Left;
		const float Y1 = Y0 + Pad.Top;
		const float Inner = FMath::Max(0.0f, Width - Pad.Left - Pad.Right);
		const float InnerBottom = Y1 + FMath::Max(0.0f, Height - Pad.Top - Pad.Bottom);
		const float Header = Options.bNoTitle ? 0.0f : FMath::Min(Look.GetMetric("header_height", 92.0f), FMath::Max(0.085f * Stage.Height, 64.0f));
		const float TabHeight = Look.GetMetric("tab_height", 60.0f);
		// At most the theme's height and 32 percent of the inside, but at least 110. With the
		// default of 168 an inside of 600 gives 168 and one of 400 gives 128.
		const float Band = FMath::Max(FMath::Min(Look.GetMetric("detail_height", 168.0f), 0.32f * (InnerBottom - Y1)), 110.0f);
		if (!Options.bNoTitle)
		{
			Layout.Title = Layout.Header = {X1, Y1, Inner, Header};
		}
		Layout.Tabs = {X1, Y1 + Header, Inner, TabHeight};
		Layout.ColumnX = X1;
		Layout.ColumnWidth = Inner;
		Layout.ColumnGap = Gap / 2.0f;

		float ListBottom = InnerBottom;
		if (Options.bDense || Options.bForceDetailsOnDemand)
		{
			Layout.bDetailsOnDemand = true;
		}
		else
		{
			Layout.bDetailBand = true;
			Layout.Detail = {X1, InnerBottom - Band, Inner, Band};
			ListBottom = Layout.Detail.Y - Gap / 2.0f;
		}
		// Leaves at least 24 free on each side of the centred list.
		const float ListWidth = FMath::Max(0.0f, FMath::Min(Look.GetMetric("content_width", 940.0f), Inner - 48.0f));
		const float ListTop = Y1 + Header + TabHeight + Gap / 2.0f;
		Layout.List = {X1 + (Inner - ListWidth) / 2.0f, ListTop, ListWidth, FMath::Max(0.0f, ListBottom - ListTop)};
		Layout.Prompts = {X0, Y0 + Height + 16.0f, Width, Stage.Prompts};
		return true;
	}

	// Works without a panel: the list stands at the left margin, the detail at the right one, and
	// the space between them takes up the slack.
	bool LayOutCinema(FZQMenuLayout& Layout, const FLayoutStage& Stage, const FZQMenuLayoutOptions& Options, const IZQMenuLayoutLook& Look)
	{
		const float Gap = Stage.Gap;
		const float Header = FMath::Min(Look.GetMetric("header_height", 220.0f), FMath::Max(0.21f * Stage.Height, 140.0f));
		const float ListWidth = Look.GetMetric("list_width", 760.0f);
		float Detail = Look.GetMetric("detail_width", 620.0f);
		const float ListMin = FMath::Min(Look.GetMetric("list_min", 560.0f), ListWidth);
		const float DetailMin = FMath::Min(Look.GetMetric("detail_min", 440.0f), Detail);
		const float WideGap = FMath::Max(4.0f * Gap, 96.0f);
		const float NarrowGap = FMath::Max(2.0f * Gap, 56.0f);

		// Starts from the margin that would centre both parts, caps it at the theme's list
		// position and never goes below the side margin. With the defaults, a gap of 40 and a
		// stage of 1920, centring asks for 190 and the cap makes it 160.
		const float Margin = FMath::Max(FMath::Min((Stage.Stage - (WideGap + ListWidth + Detail)) / 2.0f, FMath::Max(Look.GetMetric("list_x", 160.0f), Stage.Side)), Stage.Side);
		const float Inner = Stage.Stage - 2.0f * Margin;
		if (WideGap + ListWidth + Detail > Inner)
		{
			// The detail shrinks first; the next step takes from the list only what is still
			// missing.
			Detail = FMath::Max(Inner - ListWidth - WideGap, DetailMin);
		}
		const float Shown = Inner < WideGap + ListWidth + Detail ? FMath::Max(Inner - Detail - WideGap, ListMin) : ListWidth;
		// The column stays as long as the narrow gap is left between the parts. The half unit
		// forgives rounding in the sums.
		const bool bColumn = !Options.bForceDetailsOnDemand && NarrowGap + Shown + Detail <= Inner + 0.5f;
		const float Right = Stage.Stage + Stage.StageLeft - Margin;
		const float X = Margin + Stage.StageLeft;
		const float Span = Right - X;
		const float Column = bColumn ? FMath::Min(Span, ListWidth) : (Options.bForceDetailsOnDemand || ListWidth > Span) ? Span : ListWidth;
		// Gives up before anything is written when the stage is too low or a list without a column
		// would be too narrow.
		if (Stage.Height < 640.0f || (!bColumn && Column < 480.0f))
		{
			return false;
		}
		Layout.bTabs = true;
		const float TitleHeight = Options.bNoTitle ? 0.0f : 0.62f * Header;
		// The header is split into 62 percent title and 38 percent tabs: 220 gives 136.4 and 83.6.
		// Without a title only the part for the tabs remains, and the list moves up.
		Layout.Header = {X, Stage.Vertical, Span, 0.38f * Header + TitleHeight};
		if (!Options.bNoTitle)
		{
			Layout.Title = {X, Stage.Vertical, Span, TitleHeight};
		}
		Layout.Tabs = {X, Stage.Vertical + TitleHeight, Span, 0.38f * Header};
		const float ListTop = Stage.Vertical + TitleHeight + 0.38f * Header + 8.0f;
		const float PromptsTop = Stage.Height - Stage.Vertical - Stage.Prompts;
		const float ListBottom = PromptsTop - 0.6f * Gap;
		Layout.ColumnX = X;
		Layout.ColumnWidth = Column;
		Layout.ColumnGap = 0.6f * Gap;
		if (bColumn)
		{
			Layout.List = {X, ListTop, Shown, ListBottom - ListTop};
			Layout.Detail = {Right - Detail, ListTop, Detail, ListBottom - ListTop};
		}
		else if (Options.bForceDetailsOnDemand || Options.bDense)
		{
			Layout.bDetailsOnDemand = true;
			Layout.List = {X, ListTop, Column, ListBottom - ListTop};
		}
		else
		{
			const float Band = FMath::Max(FMath::Min(Look.GetMetric("detail_height", 210.0f), 0.3f * Stage.Height), 120.0f);
			Layout.bDetailBand = true;
			// Placed upward from the prompts; the list then ends above the band.
			Layout.Detail = {X, PromptsTop - Gap / 2.0f - Band, Column, Band};
			Layout.List = {X, ListTop, Column, Layout.Detail.Y - 0.6f * Gap - ListTop};
		}
		Layout.Prompts = {X, PromptsTop, Span, Stage.Prompts};
		return true;
	}

	// Sets a rail of pages beside the list in place of tabs. It tries full widths, then shrunk
	// ones, then a rail of icons, and at last drops the detail column; false means that not even
	// that fits.
	bool LayOutRail(FZQMenuLayout& Layout, const FLayoutStage& Stage, const FZQMenuLayoutOptions& Options, const IZQMenuLayoutLook& Look)
	{
		const float Gap = Stage.Gap;
		const float RailWidth = Look.GetMetric("rail_width", 300.0f);
		const float ContentWidth = Look.GetMetric("content_width", 860.0f);
		const float DetailWidth = Look.GetMetric("detail_width", 480.0f);
		const float RailMin = FMath::Min(Look.GetMetric("rail_min", 220.0f), RailWidth);
		const float ContentMin = FMath::Min(Look.GetMetric("list_min", 560.0f), ContentWidth);
		const float DetailMin = FMath::Min(Look.GetMetric("detail_min", 360.0f), DetailWidth);
		const float Icons = FMath::Max(Look.GetMetric("rail_icons", 96.0f), 0.0f);
		// Icons help only when they are narrower than the smallest normal rail; a metric of zero
		// turns them off.
		const bool bIconsPossible = Icons > 0.0f && Icons < RailMin;
		bool bColumn = !Options.bForceDetailsOnDemand;

		float Rail = RailWidth;
		float Content = ContentWidth;
		float Detail = DetailWidth;
		// Captures by reference, so each call adds up the widths as they stand. That is why every
		// step in Squeeze takes only what the steps before it left over.
		const auto Need = [&]() { return Rail + Gap + Content + (bColumn ? Detail + Gap : 0.0f); };
		float Room = Stage.Stage - 2.0f * Stage.Side;
		if (Room < Need())
		{
			Room = Stage.Stage - 2.0f * FMath::Max(Stage.Side / 2.0f, Layout.Margin);
		}
		const auto Squeeze = [&]() {
			if (bColumn)
			{
				ShrinkToward(Detail, DetailMin, Need() - Room);
			}
			ShrinkToward(Content, ContentMin, Need() - Room);
			ShrinkToward(Rail, RailMin, Need() - Room);
		};
		Squeeze();
		if (Need() > Room && bIconsPossible)
		{
			// Starts again from the full widths, since the narrow rail frees room for the others.
			// With the defaults, a gap of 40 and room for 1150, the icons take 96, the detail
			// shrinks to 360 and the list gets 614.
			Content = ContentWidth;
			Detail = DetailWidth;
			Rail = Icons;
			Squeeze();
			if (Need() <= Room)
			{
				Layout.bIconRail = true;
			}
			else
			{
				// The icons did not help either. At the minimums the sum is still above the room,
				// so the test below drops the column.
				Content = ContentMin;
				Rail = RailMin;
				Detail = DetailMin;
			}
		}
		if (Need() > Room)
		{
			// The detail column cannot stay.
			bColumn = false;
			// Once the column is gone a normal rail may fit again; icons stay only when it does
			// not.
			Layout.bIconRail = bIconsPossible && Room < RailMin + Gap + ContentMin;
			Rail = Layout.bIconRail ? Icons : RailMin;
			Content = FMath::Max(Room - Rail - Gap, 480.0f);
			if (Rail + Gap + Content > Room)
			{
				// The icon flag may be set by now. That does no harm, as ComputeCompact begins
				// with a fresh layout.
				return false;
			}
		}
		if (Options.bForceDetailsOnDemand)
		{
			// Without a detail column the list takes the room that the column would have had.
			Content = FMath::Max(Room - Rail - Gap, Content);
		}

		const float Header = FMath::Min(Look.GetMetric("header_height", 140.0f), FMath::Max(0.13f * Stage.Height, 84.0f));
		const float TitleHeight = Options.bNoTitle ? 0.0f : 0.62f * Header;
		// Adds up the final widths, with the detail only if its column stayed, so the whole group
		// can be centred.
		const float Total = Need();
		const float X = (Stage.Stage - Total) / 2.0f + Stage.StageLeft;
		Layout.bTabs = false;
		Layout.Header = {X, Stage.Vertical, Total, 0.38f * Header + TitleHeight};
		if (!Options.bNoTitle)
		{
			Layout.Title = {X, Stage.Vertical, Rail + Gap + Content / 2.0f, TitleHeight};
		}
		const float Top = Stage.Vertical + 0.38f * Header + TitleHeight;
		const float ListHeight = FMath::Max(0.0f, Stage.Height - Stage.Vertical - Stage.Prompts - Gap / 2.0f - Top);
		Layout.PageHeader = {X + Rail + Gap, Stage.Vertical + TitleHeight, Content, 0.38f * Header};
		Layout.Rail = {X, Top, Rail, ListHeight};
		Layout.List = {X + Rail + Gap, Top, Content, ListHeight};
		Layout.ColumnX = Layout.List.X;
		Layout.ColumnWidth = Content;
		Layout.ColumnGap = Gap / 2.0f;

		if (Options.bForceDetailsOnDemand || (!bColumn && Options.bDense))
		{
			Layout.bDetailsOnDemand = true;
		}
		else if (!bColumn)
		{
			// Shortened before the band is placed, whose top follows from the list's new bottom.
			Layout.List.H -= Gap / 2.0f + Stage.BandHeight;
			Layout.Detail = {Layout.List.X, Layout.List.Bottom() + Gap / 2.0f, Content, Stage.BandHeight};
			Layout.bDetailBand = true;
		}
		else
		{
			Layout.Detail = {Layout.List.Right() + Gap, Top, Detail, ListHeight};
		}
		Layout.Prompts = {X, Stage.Height - Stage.Vertical - Stage.Prompts, Total, Stage.Prompts};
		return true;
	}
}

bool FZQMenuLayout::HasRoomForRows() const
{
	// Five rows of 60 with gaps of 4 and a section of 40 need 360; the half unit lets a list of
	// 359.5 pass.
	return List.H + 0.5f >= (RowHeight + RowGap) * MinRows + SectionHeight;
}

// Starts from a cleared layout, gathers the look's basic measures, derives the stage and tries the
// arrangement the look names. An area too small for them, or an arrangement that returns false,
// leads to ComputeCompact.
void FZQMenuLayout::Compute(float Width, float Height, const FZQMenuLayoutOptions& Options, const IZQMenuLayoutLook& Look)
{
	*this = FZQMenuLayout();
	Kind = Look.GetLayoutKind();
	MinRows = Options.MinRows;
	bNoTitle = Options.bNoTitle;
	FLayoutStage Stage;
	// Comes before the stage figures, because the layout's margin is read right below.
	Look.MeasureLayoutBasics(*this, Options.bDense, Stage.Prompts);

	Stage.Width = Width;
	Stage.Height = Height;
	Stage.Side = Options.bHandheld ? Margin : Look.GetMetric("margin", 72.0f);
	Stage.Gap = Look.GetMetric("gap", 40.0f);
	Stage.Stage = StageWidth(Width, Height, Options.MaxWidth);
	Stage.StageLeft = (Width - Stage.Stage) / 2.0f;
	// Six tenths of the side margin within 20 to 64: 72 gives 43.2.
	Stage.Vertical = FMath::Clamp(0.6f * Stage.Side, 20.0f, 64.0f);
	Stage.BandHeight = FMath::Clamp(0.22f * Height, 120.0f, 240.0f);
	if (Width < 880.0f || Height < 560.0f)
	{
		ComputeCompact(Width, Height, Options, Look);
		return;
	}
	bool bLaidOut = false;
	// Comparing an FString this way ignores case. A kind not named here falls through to the tabs.
	if (Kind == TEXT("rail"))
	{
		bLaidOut = LayOutRail(*this, Stage, Options, Look);
	}
	else if (Kind == TEXT("cinema"))
	{
		bLaidOut = LayOutCinema(*this, Stage, Options, Look);
	}
	else if (Kind == TEXT("frame"))
	{
		bLaidOut = LayOutFrame(*this, Stage, Options, Look);
	}
	else
	{
		bLaidOut = LayOutTabs(*this, Stage, Options, Look);
	}
	if (!bLaidOut)
	{
		// A failed attempt needs no undoing, since ComputeCompact clears the layout again.
		ComputeCompact(Width, Height, Options, Look);
	}
}

// The last resort, which has no failing case: tabs, one column and the detail as a band, or on
// demand where the options allow it.
void FZQMenuLayout::ComputeCompact(float Width, float Height, const FZQMenuLayoutOptions& Options, const IZQMenuLayoutLook& Look)
{
	*this = FZQMenuLayout();
	Kind = Look.GetLayoutKind();
	MinRows = Options.MinRows;
	float PromptsHeight = 56.0f;
	// Asks for the dense measures whatever the options say.
	Look.MeasureLayoutBasics(*this, true, PromptsHeight);
	RowGap = FMath::Min(RowGap, 4.0f);
	bCompact = true;
	bTabs = true;
	// Below 600 the title's height goes to the list.
	bNoTitle = Height < 600.0f;

	const float StageSpan = StageWidth(Width, Height, Options.MaxWidth);
	// A stage 1000 wide gets a padding of 25; the limits are 16 and 32.
	const float Pad = FMath::Clamp(0.025f * StageSpan, 16.0f, 32.0f);
	const float StageLeft = (Width - StageSpan) / 2.0f;
	const float X = Pad + StageLeft;
	const float Inner = FMath::Max(0.0f, StageSpan - 2.0f * Pad);
	const float TitleHeight = bNoTitle ? 0.0f : FMath::Max(1.4f * Look.GetSubtitleTextHeight(), 40.0f);
	if (!bNoTitle)
	{
		Title = Header = {X, Pad / 2.0f, Inner, TitleHeight};
	}
	Tabs = {X, Pad / 2.0f + TitleHeight, Inner, FMath::Clamp(Look.GetMetric("tab_height", 56.0f), 44.0f, 64.0f)};
	Prompts = {X, Height - Pad / 2.0f - PromptsHeight, Inner, PromptsHeight};
	if (Look.WantsCompactPanel())
	{
		Panel = {Pad / 2.0f + StageLeft, Pad / 4.0f, FMath::Max(0.0f, StageSpan - Pad), FMath::Max(0.0f, Prompts.Y - 6.0f - Pad / 4.0f)};
	}
	ColumnX = X;
	ColumnWidth = Inner;
	ColumnGap = 10.0f;
	const float BandHeight = FMath::Clamp(0.24f * Height, 96.0f, 220.0f);
	// Built from the bottom up: prompts, then the band, then the list in what is left below the
	// tabs.
	Detail = {X, Prompts.Y - 8.0f - BandHeight, Inner, BandHeight};
	bDetailBand = true;
	const float ListTop = Tabs.Bottom() + 8.0f;
	List = {X, ListTop, Inner - 24.0f, Detail.Y - 10.0f - ListTop};
	// The row test reads the list's height, so the list must first be laid out with the band in
	// place. If too few rows fit, the list takes over the band's room: at a height of 560 that is
	// 134.4 for the band and 8 for its gap.
	if (Options.bAllowDetailsOnDemand && (Options.bForceDetailsOnDemand || !HasRoomForRows()))
	{
		bDetailBand = false;
		Detail = FZQMenuRect();
		bDetailsOnDemand = true;
		List.H = Prompts.Y - 10.0f - ListTop;
	}
}

FString FZQMenuLayout::Describe() const
{
	FString Text = bCompact ? FString(TEXT("compact")) : Kind;
	if (bIconRail)
	{
		Text += TEXT(", icon rail");
	}
	// On demand is tested before the band, and neither flag means a column. A rail of icons with a
	// band reads "rail, icon rail, detail band".
	Text += bDetailsOnDemand ? TEXT(", details on demand") : bDetailBand ? TEXT(", detail band") : TEXT(", detail column");
	if (bNoTitle)
	{
		Text += TEXT(", no title");
	}
	if (bFactsOnRows)
	{
		Text += TEXT(", facts on the rows");
	}
	return Text;
}
