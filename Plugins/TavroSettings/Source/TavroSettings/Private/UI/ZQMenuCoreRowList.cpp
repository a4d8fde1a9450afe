// The settings menu's row list: the staggered list of one page (visible rows, their open, press
// and shake motion, edge fades and the scrollbar), the row pass that paints each faded band (row
// boxes, the focus decoration, each row's content, one pointer region per row) and the focus frame.
#include "UI/ZQMenuCore.h"

#include "Rendering/DrawElements.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQEdgeFade.h"
#include "UI/ZQFill.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQRowDraws.h"
#include "UI/ZQStyleKey.h"
#include "ZQEasing.h"

// What one list paint hands the row pass of each band.
struct FZQRowPass
{
	// Geometry, elements, rows and views are held by reference, so a pass must not outlive the
	// paint call that made it.
	FZQRowPass(const FGeometry& InGeometry, FSlateWindowElementList& InElements, const TArray<FZQMenuRow>& InRows, const TArray<FZQSettingView>& InViews)
		: Geometry(InGeometry), Elements(InElements), Rows(InRows), Views(InViews)
	{
	}

	const FGeometry& Geometry;
	FSlateWindowElementList& Elements;
	const TArray<FZQMenuRow>& Rows;
	const TArray<FZQSettingView>& Views;
	// Layer is the fixed base for each band, while Highest grows from band to band and tells the
	// scrollbar where it may start.
	int32 Layer = 0;
	int32 Highest = 0;
	// Set for the band painted first, which draws every row and keeps its pointer regions.
	bool bFirst = true;
	bool bInteractive = false;
	bool bStagger = false;
	float StaggerSeconds = 0.0f;
	FZQMenuRect List;
	FVector2f Slide = FVector2f(0.0f, 0.0f);
	float Scroll = 0.0f;
	float Opacity = 1.0f;
};

namespace
{
	constexpr uint8 ListOutCubic = static_cast<uint8>(zq::Easing::OutCubic);

	// Alpha is clamped before the opacity is applied, so a style alpha above 1 cannot offset a
	// fade.
	FLinearColor ListAlpha(FLinearColor Colour, float Opacity)
	{
		Colour.A = FMath::Clamp(Colour.A, 0.0f, 1.0f) * Opacity;
		return Colour;
	}

	// The margin of 8 takes in rows whose drawing reaches past their rect. For a band from 100 to
	// 200, a row ending at 93 still counts and one ending at 92 does not.
	bool RowOverlapsBand(const FZQMenuRect& Rect, const FZQMenuRect& Band)
	{
		return Rect.Y < Band.Bottom() + 8.0f && Rect.Bottom() > Band.Y - 8.0f;
	}
}

// Places the visible rows, lets PaintWithEdgeFade call PaintRowList for each band, then adds the
// scrollbar. PaintRowList reads the placements from RowPlacements, so they must be complete before
// the first band.
int32 FZQMenuCore::PaintStaggeredList(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const TArray<FZQMenuRow>& InRows,
	const TArray<FZQSettingView>& InViews, float InScroll, float Opacity, FVector2f SlideOffset, bool bInteractive) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const FZQMenuRect& List = Layout.List;
	if (!List.HasArea())
	{
		return Layer;
	}
	// Written as a negated comparison so that a NaN opacity also ends here.
	if (!(Opacity > 0.001f))
	{
		// An arriving list is a target from its first frame, while it is still invisible.
		for (int32 Index = 0; bInteractive && Index < InRows.Num(); ++Index)
		{
			const FZQMenuRow& Row = InRows[Index];
			const float Y = List.Y + Row.Top - InScroll;
			if (Row.IsFocusable() && Y + Row.Height >= List.Y - 2.0f && Y <= List.Bottom() + 2.0f)
			{
				HitRegions.Add({EZQHitKind::RowBody, List.X + SlideOffset.X, Y + SlideOffset.Y, FMath::Max(List.W, 0.0f), FMath::Max(Row.Height, 0.0f), Index, -1, NAME_None});
			}
		}
		return Layer;
	}
	// The clip is 40 wider on both sides, leaving room for what is drawn beside the rows, such as
	// the focus ends. Top and bottom stay at the list's edges.
	const FZQMenuRect Clip{List.X - 40.0f, List.Y, FMath::Max(List.W + 80.0f, 0.0f), FMath::Max(List.H, 0.0f)};
	FZQListLook& ListLook = PageDraws.List;
	if (!ListLook.bKept || ListLook.LookRevision != Look.GetLookRevision())
	{
		ListLook.StaggerStep = Look.GetMotionSeconds("stagger", 0.02f);
		ListLook.OpenSeconds = Look.GetMotionSeconds("open", 0.24f);
		// At least one slot is kept even if the skin asks for zero or less.
		ListLook.StaggerCap = FMath::Max(FMath::FloorToInt32(Look.GetParam("stagger_cap", 10.0f)), 1);
		ListLook.PressScale = Look.GetParam("press_scale", 0.98f);
		ListLook.LookRevision = Look.GetLookRevision();
		ListLook.bKept = true;
	}
	const float Step = ListLook.StaggerStep;
	const float Open = ListLook.OpenSeconds;
	// Each row takes 0.8 of the open time to come in, never under 0.08 seconds; the default 0.24
	// gives 0.192.
	const float Rise = FMath::Max(0.8f * Open, 0.08f);
	const int32 Cap = ListLook.StaggerCap;
	// Staggering runs until the last slot has finished, plus a small margin. With the defaults
	// that is 10 * 0.02 + 0.192 + 0.05 = 0.442 seconds, after which rows are simply drawn in
	// place.
	const bool bStagger = bInteractive && bOpening && !bClosing && !bReduceMotion && float(Cap) * Step + Rise + 0.05f > OpenElapsed;
	const float PressScale = ListLook.PressScale;
	// The minimum of 1 keeps the slot division below away from zero.
	const float Pitch = FMath::Max(Layout.RowHeight + Layout.RowGap, 1.0f);
	const FVector2D PageSize = Geometry.GetLocalSize();

	RowPlacements.Reset();
	for (int32 Index = 0; Index < InRows.Num(); ++Index)
	{
		const FZQMenuRow& Row = InRows[Index];
		const float Y = List.Y + Row.Top - InScroll;
		// Rows outside the list by more than 2 units get no placement, hence neither drawing nor a
		// pointer region.
		if (Y + Row.Height < List.Y - 2.0f || Y > List.Bottom() + 2.0f)
		{
			continue;
		}
		FZQRowPlacement& Placement = RowPlacements.AddDefaulted_GetRef();
		Placement.Row = Index;
		Placement.Rect = FZQMenuRect{List.X + SlideOffset.X, Y + SlideOffset.Y, FMath::Max(List.W, 0.0f), FMath::Max(Row.Height, 0.0f)};
		Placement.Opacity = Opacity;
		Placement.Geometry = Geometry;
		if (bStagger)
		{
			// The slot comes from the row's place on screen, not its index, so a scrolled list
			// also opens from its top. With top 120, scroll 40 and pitch 40 it is slot 2, which
			// starts after 0.04 seconds. Rows past the cap start together.
			const int32 Slot = FMath::Clamp(FMath::FloorToInt32((Row.Top - InScroll) / Pitch), 0, Cap);
			const float Progress = EaseMotion("open", FMath::Clamp((OpenElapsed - float(Slot) * Step) / Rise, 0.0f, 1.0f), ListOutCubic);
			Placement.Opacity *= Progress;
			// The row starts 10 units low and settles as it fades in; at half progress it is still
			// 5 low.
			Placement.Rect.Y += 10.0f * (1.0f - Progress);
		}
		// This points into ValueStates and is read again by the band passes, so no state may be
		// added or removed until painting is done.
		Placement.State = ValueStates.Find(Row.Id);
		// Reduced motion drops only shake and press here. Placement.State stays set, because the
		// row pass still needs hover and focus from it.
		const FZQValueState* State = bInteractive && (Row.Kind == EZQMenuRowKind::Setting || Row.Kind == EZQMenuRowKind::Advanced) && !bReduceMotion ? Placement.State : nullptr;
		if (State)
		{
			if (State->ShakeTime > 0.0f)
			{
				const float Shake = State->ShakeTime;
				// The swing is up to 5 units and shrinks once ShakeTime is below 0.25; at 0.1 it
				// is at most 2. It moves the rect itself, so the pointer region moves along.
				Placement.Rect.X += 5.0f * FMath::Sin(70.0f * Shake) * FMath::Clamp(4.0f * Shake, 0.0f, 1.0f);
			}
			// The page size is a divisor for the pivot, so it must be positive.
			if (State->Press > 0.001f && Layout.ViewportSize.X > 0.0f && Layout.ViewportSize.Y > 0.0f && PageSize.X > 0.0 && PageSize.Y > 0.0)
			{
				const float Squeeze = 1.0f - PressScale;
				// A pressed row is squeezed more in height than in width: with a press scale of
				// 0.98, a full press gives 0.992 across and 0.96 down.
				const FSlateRenderTransform Squash(FScale2D(1.0f - 0.4f * Squeeze * State->Press, 1.0f - 2.0f * Squeeze * State->Press));
				const FZQMenuRect& Rect = Placement.Rect;
				// The pivot is given as a fraction of the page, so the row shrinks around its own
				// centre and not the page's.
				const FVector2D Pivot((Rect.X + Rect.W / 2.0f) / PageSize.X, (Rect.Y + Rect.H / 2.0f) / PageSize.Y);
				Placement.Geometry = Geometry.MakeChild(Squash, Pivot);
			}
		}
	}

	// Faded ends where rows run on past the list.
	const float Fade = FMath::Max(FMath::Min(0.25f * List.H, Layout.RowHeight), 0.0f);
	float MaxScroll = 0.0f;
	// ContentHeight is used only for the interactive list; another list works its length out from
	// its own last row.
	if (bInteractive)
	{
		MaxScroll = FMath::Max(ContentHeight - List.H, 0.0f);
	}
	else if (InRows.Num() > 0)
	{
		const FZQMenuRow& Last = InRows.Last();
		MaxScroll = FMath::Max(Last.Top + Last.Height + Look.GetBoxStyle(Parts.List).Padding.Bottom + Layout.RowGap - List.H, 0.0f);
	}
	// The fade grows with the distance scrolled, so it does not pop in: 12 units of scroll give a
	// fade of 12, up to the full size. At the very top there is none.
	const float TopFade = FMath::Min(FMath::Max(InScroll, 0.0f), Fade);
	const float BottomFade = FMath::Min(FMath::Max(MaxScroll - InScroll, 0.0f), Fade);

	FZQRowPass Pass(Geometry, Elements, InRows, InViews);
	Pass.Layer = Layer;
	Pass.Highest = Layer;
	Pass.bInteractive = bInteractive;
	Pass.bStagger = bStagger;
	Pass.StaggerSeconds = Rise;
	Pass.List = List;
	Pass.Slide = SlideOffset;
	Pass.Scroll = InScroll;
	Pass.Opacity = Opacity;
	// The callback may run for several bands, all sharing this one Pass. The code below relies on
	// Pass.Highest having been raised by then.
	ZQPaint::PaintWithEdgeFade(Elements, Geometry, Clip, true, TopFade, BottomFade, [this, &Pass](const FZQMenuRect& Band, float BandOpacity) { PaintRowList(Pass, Band, BandOpacity); });

	// One unit of tolerance keeps a scrollbar from appearing over a rounding difference.
	if (!bInteractive || !(ContentHeight > List.H + 1.0f))
	{
		return Pass.Highest + 1;
	}
	const float EndsSize = Look.GetNumber(Parts.Focus, "ends_size", 10.0f);
	// When the focus has end marks the track moves outward to clear them: size 10 gives 22 in
	// place of 14.
	const float Gap = Look.IsStyleWord(Parts.Focus, "ends", "none", "none") ? 14.0f : FMath::Max(1.4f * EndsSize + 8.0f, 14.0f);
	const float Width = Look.GetNumber(Parts.Scrollbar, "width", 4.0f);
	const float Radius = Look.GetNumber(Parts.Scrollbar, "radius", Width / 2.0f);
	const FVector4f Corners(Radius, Radius, Radius, Radius);
	const float TrackX = List.X + List.W + Gap;
	ZQPaint::FillRect(Elements, Pass.Highest + 1, Geometry, FVector2f(TrackX, List.Y), FVector2f(Width, List.H),
		Look.GetStyleFill(Parts.Scrollbar, "track", FZQFill::MakeSolid(FLinearColor(1.0f, 1.0f, 1.0f, 0.06f))), Corners, Opacity);
	// The thumb shows the visible share of the content: a list of 400 over content of 1600 gives
	// 100. The minimum of 32 keeps it easy to grab in long lists.
	const float Thumb = FMath::Max(FMath::Min(List.H * List.H / ContentHeight, List.H), 32.0f);
	// The thumb travels the track less its own length. In that example, scroll 600 of 1200 puts it
	// 150 of 300 down.
	const float ThumbY = List.Y + InScroll / FMath::Max(ContentHeight - List.H, 1.0f) * (List.H - Thumb);
	ZQPaint::FillRect(Elements, Pass.Highest + 2, Geometry, FVector2f(TrackX, ThumbY), FVector2f(Width, Thumb),
		Look.GetStyleFill(Parts.Scrollbar, "bg", FZQFill::MakeSolid(FLinearColor(1.0f, 1.0f, 1.0f, 0.35f))), Corners, Opacity);
	// Both regions are 10 wider than the drawn bar on each side, as the bar itself is thin. The
	// thumb's region overlies part of the track's and is added after it.
	HitRegions.Add({EZQHitKind::ScrollTrack, TrackX - 10.0f, List.Y, Width + 20.0f, List.H, -1, -1, NAME_None});
	HitRegions.Add({EZQHitKind::ScrollThumb, TrackX - 10.0f, ThumbY, Width + 20.0f, Thumb, -1, -1, NAME_None});
	return Pass.Highest + 4;
}

// Paints one band in three passes: row boxes, the focus frame, then row contents. Each pass has
// its own layers, so the moving frame passes over the boxes and beneath the text.
void FZQMenuCore::PaintRowList(FZQRowPass& Pass, const FZQMenuRect& Clip, float BandOpacity) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const bool bFirst = Pass.bFirst;
	// Cleared at once, so each later band knows the regions are already recorded.
	Pass.bFirst = false;
	const int32 Regions = HitRegions.Num();
	const int32 BoxLayer = Pass.Layer;
	// The frame uses layers from here up to 6 above, which is BoxLayer + 9; contents at BoxLayer +
	// 10 therefore stay on top. A further focus layer would need a larger offset.
	const int32 FocusLayer = BoxLayer + 3;
	const int32 ContentLayer = BoxLayer + 10;
	int32 Highest = Pass.Highest;

	// Row boxes in their states, and the rows as pointer targets.
	for (const FZQRowPlacement& Placement : RowPlacements)
	{
		const FZQMenuRow& Row = Pass.Rows[Placement.Row];
		// Headers and other rows that cannot take focus get neither box nor region. The first band
		// goes through every placement, whatever its own extent, since it alone leaves regions
		// behind.
		if (!Row.IsFocusable() || !(bFirst || RowOverlapsBand(Placement.Rect, Clip)))
		{
			continue;
		}
		uint32 States = EZQStyleState::None;
		if (Row.Kind == EZQMenuRowKind::Setting && Pass.Views.IsValidIndex(Row.SettingIndex))
		{
			const FZQSettingView& View = Pass.Views[Row.SettingIndex];
			const bool bChanged = View.Kind == 5 ? AreBindingsChanged(View) : View.bChanged;
			// Being locked disables the look only for kind 5; other kinds need bEnabled to be off.
			States = (!View.bEnabled || (View.Kind == 5 && View.bLocked) ? uint32(EZQStyleState::Disabled) : 0u) | (bChanged ? uint32(EZQStyleState::Changed) : 0u);
		}
		const FZQValueState* State = Pass.bInteractive ? Placement.State : nullptr;
		const float Hover = State ? zq::Ease(ListOutCubic, State->Hover) : 0.0f;
		const float Focus = State ? zq::Ease(ListOutCubic, State->Focus) : 0.0f;
		const float Press = State ? State->Press : 0.0f;
		// The row's box is kept in its record while its states, weights and look stay.
		TOptional<FZQRowBoxLook> FreshBox;
		// With a state the blended box is kept in it between frames. Without one, a temporary that
		// lives for this row takes its place and is blended each time.
		FZQRowBoxLook& Kept = State ? State->Draws.Box : FreshBox.Emplace();
		const FVector3f Weights(Hover, Focus, Press);
		if (!Kept.IsFor(States, Weights, Look.GetLookRevision(), bReduceMotion))
		{
			Kept.Box = Look.BlendBoxStyle(Parts.Row, States, Hover, Focus, Press);
			// Colours still change with the state; only the shift and scaling are taken out. That
			// makes the setting part of what the kept box is checked against.
			if (bReduceMotion)
			{
				Kept.Box.Offset = FVector2f(0.0f, 0.0f);
				Kept.Box.Scale = 1.0f;
			}
			Kept.States = States;
			Kept.Weights = Weights;
			Kept.LookRevision = Look.GetLookRevision();
			Kept.bReduceMotion = bReduceMotion;
			Kept.bKept = true;
		}
		const FZQMenuRect& Rect = Placement.Rect;
		Highest = FMath::Max(Highest, ZQPaint::DrawBox(Pass.Elements, BoxLayer, Placement.Geometry, FVector2f(Rect.X, Rect.Y), FVector2f(Rect.W, Rect.H), Kept.Box, BandOpacity * Placement.Opacity));
		if (Pass.bInteractive)
		{
			HitRegions.Add({EZQHitKind::RowBody, Rect.X, Rect.Y, Rect.W, Rect.H, Placement.Row, -1, NAME_None});
		}
	}

	// The focus frame at the animated focus, under the row contents; none while a key is captured.
	if (Pass.bInteractive && Rows.IsValidIndex(FocusedRow) && ModalKind != 2 && ModalKind != 3)
	{
		// The animated position is in content coordinates: with the list at 200, focus at 340 and
		// scroll 100, the frame lands at 440. The height is held at zero or more in case the
		// animation dips below it.
		const FZQMenuRect Frame{Pass.List.X + Pass.Slide.X, Pass.List.Y + FocusY.position - Pass.Scroll + Pass.Slide.Y, Pass.List.W, FMath::Max(FocusHeight.position, 0.0f)};
		// A frame still travelling from outside the list is skipped, even in the first band.
		if (RowOverlapsBand(Frame, Pass.List) && (bFirst || RowOverlapsBand(Frame, Clip)))
		{
			float Opacity = BandOpacity * Pass.Opacity;
			if (Pass.bStagger)
			{
				// The frame fades in without a slot delay, in step with the topmost row.
				Opacity *= EaseMotion("open", FMath::Min(OpenElapsed / FMath::Max(Pass.StaggerSeconds, 0.001f), 1.0f), ListOutCubic);
			}
			Highest = FMath::Max(Highest, PaintRowFocus(Pass.Geometry, Pass.Elements, FocusLayer, Frame, Opacity));
		}
	}

	// Each row's content by its kind.
	for (const FZQRowPlacement& Placement : RowPlacements)
	{
		if (!(bFirst || RowOverlapsBand(Placement.Rect, Clip)))
		{
			continue;
		}
		const FZQMenuRow& Row = Pass.Rows[Placement.Row];
		const FZQMenuRect& Rect = Placement.Rect;
		const float Opacity = BandOpacity * Placement.Opacity;
		const FGeometry& Geometry = Placement.Geometry;
		switch (Row.Kind)
		{
		case EZQMenuRowKind::Group:
			Highest = FMath::Max(Highest, PaintGroupHeader(Geometry, Pass.Elements, ContentLayer, Rect, Row.Label, Opacity));
			break;
		case EZQMenuRowKind::Section:
			Highest = FMath::Max(Highest, PaintSectionHeader(Geometry, Pass.Elements, ContentLayer, Rect, Row.Label, Opacity));
			break;
		case EZQMenuRowKind::Advanced:
		{
			const FZQValueState* State = Pass.bInteractive ? Placement.State : nullptr;
			const float Hover = State ? zq::Ease(ListOutCubic, State->Hover) : 0.0f;
			const float Focus = State ? zq::Ease(ListOutCubic, State->Focus) : 0.0f;
			const FZQTextStyle Text = Look.BlendTextStyle(Parts.RowLabel, EZQStyleState::None, Hover, Focus, 0.0f);
			const FMargin& Pad = Look.GetBoxStyle(Parts.Row).Padding;
			const float Inner = FMath::Max(Rect.W - Pad.Left - Pad.Right, 0.0f);
			// 40 units of the label's width are held back so that a long text does not run under
			// the arrow.
			DrawShownText(Pass.Elements, ContentLayer, Geometry, FVector2f(Rect.X + Pad.Left, Rect.Y), FVector2f(Inner, Rect.H), GetStyledText(Row.Label, Text, Inner - 40.0f), Text,
				FontResolver, 1.0f, 0.9f * Opacity);
			const FLinearColor Arrow = ListAlpha(Look.BlendTextStyle(Parts.RowValue, EZQStyleState::None, Hover, Focus, 0.0f).Color, Opacity);
			const float End = Rect.X + Pad.Left + Inner;
			const float Middle = Rect.Y + Rect.H / 2.0f;
			// Y grows downward, so with a positive tip the middle point is the highest and the
			// arrow points up for an expanded row; a negative one points it down.
			const float Tip = Row.bExpanded ? 3.5f : -3.5f;
			const FVector2f Points[] = {{End - 17.0f, Middle + Tip}, {End - 10.0f, Middle - Tip}, {End - 3.0f, Middle + Tip}};
			ZQPaint::DrawLines(Pass.Elements, ContentLayer, Geometry, MakeArrayView(Points), 2.5f, Arrow);
			Highest = FMath::Max(Highest, ContentLayer + 1);
			break;
		}
		case EZQMenuRowKind::Columns:
		{
			const int32 Slots = FMath::Max(CurrentPage.bBindings ? CurrentPage.Slots : 1, 1);
			const float Chip = Slots > 1 && BindingColumnWidth > 0.0f ? BindingColumnWidth : Look.GetNumber(Parts.Keycap, "min_width", 104.0f);
			const float Column = (float(Slots) * Chip + float(Slots - 1) * 12.0f) * Layout.ValueColumnScale;
			// Only the slots take up the column scale, the gaps stay at 12. Two slots of 104 make
			// a column of 220; at scale 0.8 it is 176, and each slot gets 82.
			const float Slot = (Column - float(Slots - 1) * 12.0f) / float(Slots);
			FZQTextStyle Caption = Look.GetTextStyle(Parts.Section);
			Caption.Align = 1;
			const float Right = Rect.X + Rect.W - Look.GetBoxStyle(Parts.Row).Padding.Right;
			for (int32 Index = 0; Index < Slots; ++Index)
			{
				const FText Shown = GetStyledText(GetBindingSlotLabel(Index), Caption, 0.0f);
				FZQTextStyle AsShown = Caption;
				// The shown text has been styled already, so upper-casing is switched off in the
				// copy used for measuring.
				AsShown.bUpper = false;
				// A long caption may use up to 12 more than its slot, half of it on each side
				// because it is centred on the slot.
				const float Width = FMath::Clamp(MeasureLabelWidth(Shown, AsShown) + 2.0f, Slot, Slot + 12.0f);
				const float X = Right - Column + float(Index) * (Slot + 12.0f) + Slot / 2.0f - Width / 2.0f;
				DrawShownText(Pass.Elements, ContentLayer, Geometry, FVector2f(X, Rect.Y), FVector2f(Width, Rect.H), Shown, Caption, FontResolver, 1.0f, Opacity);
			}
			Highest = FMath::Max(Highest, ContentLayer + 1);
			break;
		}
		default:
			// Rows of the remaining kinds need a valid view; one with a stale setting index is
			// left blank.
			if (Pass.Views.IsValidIndex(Row.SettingIndex))
			{
				const FZQValueState* State = Pass.bInteractive ? Placement.State : nullptr;
				// An index of -1 tells PaintRow that the row does not belong to the interactive
				// list.
				Highest = FMath::Max(Highest, PaintRow(Geometry, Pass.Elements, ContentLayer, Pass.bInteractive ? Placement.Row : -1, Row, Pass.Views[Row.SettingIndex], Rect, State, Opacity,
												  Pass.bInteractive));
			}
			break;
		}
	}

	// A later band draws rows the first drew already: their regions go again, one per row stays.
	if (!bFirst)
	{
		// Goes back to the count taken on entry, which also removes regions the row contents added
		// in this band.
		HitRegions.SetNum(Regions);
	}
	Pass.Highest = FMath::Max(Pass.Highest, Highest);
}

// Reads the focus style once per look revision and keeps it for PaintRowFocus and
// PaintFocusDecoration. A new style value used by them belongs here, before the revision is
// stored.
const FZQFocusLook& FZQMenuCore::KeepFocusLook() const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	FZQFocusLook& Kept = PageDraws.Focus;
	if (Kept.bKept && Kept.LookRevision == Look.GetLookRevision())
	{
		return Kept;
	}
	const FZQBoxStyle& Box = Look.GetBoxStyle(Parts.Focus);
	Kept.Inset = Look.GetNumber(Parts.Focus, "inset", 0.0f);
	Kept.bSweep = Look.HasStyleValue(Parts.Focus, "sweep");
	Kept.Sweep = Kept.bSweep ? Look.GetStyleFill(Parts.Focus, "sweep", FZQFill()) : FZQFill();
	Kept.SweepPeriod = FMath::Max(Look.GetMotionSeconds("sweep", 2.6f), 0.6f);
	Kept.SweepWidth = Look.GetNumber(Parts.Focus, "sweep_width", 160.0f);
	Kept.Colour = Look.GetStyleColor(Parts.Focus, "color", FLinearColor::Transparent);
	// Without a visible colour of its own the decoration takes the average of the focus border,
	// and failing that the accent.
	if (!(Kept.Colour.A > 0.0f))
	{
		Kept.Colour = Box.Border.Width > 0.0f && Box.Border.Fill.IsVisible() ? Box.Border.Fill.GetAverageColor() : Look.GetColor("accent", FLinearColor::White);
	}
	using EKind = FZQFocusLook::EKind;
	// Stays if none of the words matches; PaintFocusDecoration then draws no shape for the kind,
	// though the ends may still appear.
	Kept.Kind = EKind::Other;
	for (const TPair<EKind, const char*>& Word : {TPair<EKind, const char*>(EKind::Brackets, "brackets"), TPair<EKind, const char*>(EKind::Bar, "bar"),
			 TPair<EKind, const char*>(EKind::Underline, "underline"), TPair<EKind, const char*>(EKind::Ring, "ring"), TPair<EKind, const char*>(EKind::Outline, "outline"),
			 TPair<EKind, const char*>(EKind::Fill, "fill")})
	{
		if (Look.IsStyleWord(Parts.Focus, "kind", Word.Value, "fill"))
		{
			Kept.Kind = Word.Key;
			break;
		}
	}
	Kept.Width = FMath::Max(Look.GetNumber(Parts.Focus, "width", 3.0f), 2.0f);
	Kept.BracketLength = Look.GetNumber(Parts.Focus, "length", 14.0f);
	Kept.RingBorder = Look.GetStyleFill(Parts.Focus, "border", FZQFill());
	// Any word other than none or dot ends up as a diamond.
	Kept.Ends = Look.IsStyleWord(Parts.Focus, "ends", "none", "none") ? FZQFocusLook::EEnds::None
				: Look.IsStyleWord(Parts.Focus, "ends", "dot", "none")	? FZQFocusLook::EEnds::Dot
																		: FZQFocusLook::EEnds::Diamond;
	Kept.EndsSize = Look.GetNumber(Parts.Focus, "ends_size", 10.0f);
	Kept.LookRevision = Look.GetLookRevision();
	Kept.bKept = true;
	return Kept;
}

// Stacks the focus box, the moving sweep and the decoration from Layer upward, and returns the
// layer above the highest one used.
int32 FZQMenuCore::PaintRowFocus(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& RowRect, float Opacity) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const FZQBoxStyle& Box = Look.GetBoxStyle(Parts.Focus);
	const FZQFocusLook& Kept = KeepFocusLook();
	const float Inset = Kept.Inset;
	// A positive inset draws the frame inside the row and a negative one outside; the size cannot
	// fall below zero.
	const FZQMenuRect Frame{RowRect.X + Inset, RowRect.Y + Inset, FMath::Max(RowRect.W - 2.0f * Inset, 0.0f), FMath::Max(RowRect.H - 2.0f * Inset, 0.0f)};
	int32 Highest = FMath::Max(Layer + 1, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(Frame.X, Frame.Y), FVector2f(Frame.W, Frame.H), Box, Opacity));

	if (!bReduceMotion && Kept.bSweep)
	{
		const float Period = Kept.SweepPeriod;
		// The sweep crosses in the first 45 percent of the period and rests for the remainder:
		// 1.17 of 2.6 seconds. The remainder is taken in double, as a large clock value would lose
		// precision in float.
		const float Phase = float(FMath::Fmod(Now, double(Period))) / Period / 0.45f;
		if (Phase < 1.0f && Kept.Sweep.IsVisible())
		{
			const float Band = Kept.SweepWidth;
			// The band starts wholly left of the frame and ends wholly right of it, so the clip
			// hides it at both ends. The PopClip below must stay paired with this push.
			ZQPaint::PushClipRect(Elements, Geometry, Frame);
			// With a frame of 600 and a band of 160, phase 0.5 puts the band's left edge at 220
			// inside the frame.
			ZQPaint::FillRect(Elements, Layer + 3, Geometry, FVector2f(Frame.X - Band + (Frame.W + Band) * Phase, Frame.Y), FVector2f(Band, Frame.H), Kept.Sweep,
				FVector4f(0.0f, 0.0f, 0.0f, 0.0f), Opacity);
			Elements.PopClip();
			Highest = FMath::Max(Highest, Layer + 4);
		}
	}
	return FMath::Max(Highest, PaintFocusDecoration(Geometry, Elements, Layer + 4, Frame, Opacity, Kept.Colour, false));
}

// Draws the shape for the kept kind, then the end marks. The alternate form varies some shapes,
// gives Outline and Fill a ring they otherwise lack, and has no end marks.
int32 FZQMenuCore::PaintFocusDecoration(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& Rect, float Opacity, const FLinearColor& Colour,
	bool bAlternate) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const FZQFocusLook& Kept = KeepFocusLook();
	using EKind = FZQFocusLook::EKind;
	const float Width = Kept.Width;
	// Opacity is already in this colour, which is why the fills below pass 1. The ring is the
	// exception: it takes the plain colour and hands the opacity to DrawBox.
	const FLinearColor Ink = ListAlpha(Colour, Opacity);
	const FZQFill Solid = FZQFill::MakeSolid(Ink);
	const FVector4f Square(0.0f, 0.0f, 0.0f, 0.0f);
	if (Kept.Kind == EKind::Brackets)
	{
		const float Grow = bAlternate ? 6.0f : 0.0f;
		ZQPaint::DrawCornerBrackets(Elements, Layer, Geometry, FVector2f(Rect.X - Grow, Rect.Y - Grow), FVector2f(Rect.W + 2.0f * Grow, Rect.H + 2.0f * Grow),
			Kept.BracketLength, Width, Ink);
	}
	else if (Kept.Kind == EKind::Bar)
	{
		if (bAlternate)
		{
			ZQPaint::FillRect(Elements, Layer, Geometry, FVector2f(Rect.X, Rect.Bottom() + 4.0f), FVector2f(Rect.W, Width), Solid, Square, 1.0f);
		}
		else
		{
			ZQPaint::FillRect(Elements, Layer, Geometry, FVector2f(Rect.X, Rect.Y), FVector2f(Width, Rect.H), Solid, Square, 1.0f);
		}
	}
	else if (Kept.Kind == EKind::Underline)
	{
		ZQPaint::FillRect(Elements, Layer, Geometry, FVector2f(Rect.X, Rect.Bottom() - Width), FVector2f(Rect.W, Width), Solid, Square, 1.0f);
	}
	else if (Kept.Kind == EKind::Ring || (bAlternate && (Kept.Kind == EKind::Outline || Kept.Kind == EKind::Fill)))
	{
		const FZQBoxStyle& Box = Look.GetBoxStyle(Parts.Focus);
		const float Gap = bAlternate ? 4.0f : 3.0f;
		FZQBoxStyle Ring;
		Ring.Border.Width = Width;
		// Only a gradient replaces the decoration colour.
		const FZQFill& Border = Kept.RingBorder;
		Ring.Border.Fill = Border.Kind == FZQFill::KindGradient ? Border : FZQFill::MakeSolid(Colour);
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			// Adding the gap to each corner keeps the ring's curve in step with the box inside it.
			Ring.Radius[Corner] = Box.Radius[Corner] + Gap;
		}
		// A box without a chamfer must stay without one, so zero is not widened.
		Ring.Chamfer = Box.Chamfer > 0.0f ? Box.Chamfer + Gap / 2.0f : 0.0f;
		Ring.CornerMask = Box.CornerMask;
		// The ring's outer edge lies beyond both gap and line: with a width of 3 that is 6 units
		// out, or 7 in the alternate form.
		const float Grow = Gap + Width;
		ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(Rect.X - Grow, Rect.Y - Grow), FVector2f(Rect.W + 2.0f * Grow, Rect.H + 2.0f * Grow), Ring, Opacity);
	}
	if (!bAlternate && Kept.Ends != FZQFocusLook::EEnds::None)
	{
		const float Size = Kept.EndsSize;
		const float MidY = Rect.Y + Rect.H / 2.0f;
		const bool bDot = Kept.Ends == FZQFocusLook::EEnds::Dot;
		// The marks are centred 0.9 of their size outside the rect, so size 10 puts them 9 units
		// off each side.
		for (const float X : {Rect.X - 0.9f * Size, Rect.Right() + 0.9f * Size})
		{
			if (bDot)
			{
				ZQPaint::DrawCircle(Elements, Layer + 2, Geometry, FVector2f(X, MidY), 0.35f * Size, Ink, 0.0f, FLinearColor::Transparent);
			}
			else
			{
				ZQPaint::DrawDiamond(Elements, Layer + 2, Geometry, FVector2f(X, MidY), Size, Ink);
			}
		}
	}
	// Covers the end marks on Layer + 2 whether or not they were drawn, so callers get a steady
	// count.
	return Layer + 3;
}
