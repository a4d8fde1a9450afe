// The menu screen's items and animation: the frame step with its open, close, stagger, focus and
// nudge animations, the measures and styles of the items, and the one pass that paints them all
// and records where each item and arrow was drawn.
#include "UI/SZQMenuScreen.h"

#include "Flow/ZQMenus.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/App.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQAnim.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQIcons.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQStyleKey.h"
#include "Widgets/Layout/SBox.h"
#include "ZQEasing.h"

namespace
{
	constexpr float MenuScreenMaxStep = 0.1f;

	// The focused item's box style written over Out: the item part's style under focus, blended
	// towards pressed by Press, or part "focus" without an item part; no offset across the row.
	// Copied over a kept style, its fills' stops reuse the room they had.
	void AssignMenuFocusBoxStyle(const FZQMenuSkin& Skin, FName ItemPart, uint32 States, float Press, FZQBoxStyle& Out)
	{
		if (!Skin.HasTheme())
		{
			Out = FZQBoxStyle();
			return;
		}
		if (!ItemPart.IsNone())
		{
			// Without a press to blend in, the blend is the focus style itself.
			if (Press > 0.001f)
			{
				Out = Skin.BlendBoxStyle(ItemPart, States | EZQStyleState::Focus, 0.0f, 0.0f, Press);
			}
			else
			{
				Out = Skin.GetBoxStyle(ItemPart, States | EZQStyleState::Focus);
			}
			// Only the sideways offset is dropped. The vertical one stays, because PaintItem moves
			// the contents of a pressed row by it.
			Out.Offset.X = 0.0f;
			return;
		}
		Out = Skin.GetBoxStyle(FZQStyleParts::Get().Focus);
		Out.Offset = FVector2f(0.0f, 0.0f);
	}

	// The style of an item's number: its text style in the mono role, never upper-cased or tracked.
	FZQTextStyle MakeMenuIndexStyle(const FZQTextStyle& Text)
	{
		FZQTextStyle Style = Text;
		Style.Font = FName(TEXT("mono"));
		// The size is 0.6 of the label's, rounded to the nearest whole number and never below 18:
		// a label of 40 gives 24, one of 26 gives 16 and is raised to 18.
		Style.Size = FMath::Max(18.0f, FMath::FloorToFloat(0.6f * Text.Size + 0.5f));
		Style.bUpper = false;
		Style.Tracking = 0.0f;
		return Style;
	}

	const FText& MenuIndexText(int32 Index)
	{
		// Two digits for the first hundred items; formatted once each.
		static TArray<FText> Texts;
		if (Texts.Num() == 0)
		{
			Texts.Reserve(100);
			for (int32 Number = 1; Number <= 100; ++Number)
			{
				Texts.Add(FText::FromString(FString::Printf(TEXT("%02d"), Number)));
			}
		}
		// The index counts from zero and the text from one, so index 0 reads "01". The clamp keeps
		// the lookup inside the array.
		return Texts[FMath::Clamp(Index, 0, Texts.Num() - 1)];
	}
}

void SZQMenuScreen::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	// The step is taken from LastTickTime and not from InDeltaTime, and all animations below
	// advance by this same value.
	const float Dt = ZQAnim::StepDelta(LastTickTime, MenuScreenMaxStep);
	Clock += Dt;
	const bool bTheme = Skin->HasTheme();

	FVector2D Room = AllottedGeometry.GetLocalSize();
	const float MenuScale = GetMenuScale();
	if (MenuScale > 0.0f)
	{
		// Local size times the accumulated scale gives the size on screen, and dividing by the
		// menu scale turns that into menu units. A width of 1920 at scale 1 with a menu scale of
		// 0.5 gives 3840.
		Room *= double(AllottedGeometry.GetAccumulatedLayoutTransform().GetScale() / MenuScale);
	}
	// An empty or collapsed geometry is ignored, so ViewSize keeps the last usable size.
	if (Room.X > 1.0 && Room.Y > 1.0)
	{
		ViewSize = Room;
	}

	if (bFocusPending)
	{
		// The request is used up even when focus is not set, so a menu that is already closing
		// does not take focus later.
		bFocusPending = false;
		if (FSlateApplication::IsInitialized() && !bClosing)
		{
			FSlateApplication::Get().SetUserFocus(uint32(FocusUser), SharedThis(this), EFocusCause::SetDirectly);
		}
	}

	if (Skin->IsCrossFading() && Skin->TickCrossFade(FApp::GetCurrentTime()))
	{
		DangerColor = Skin->GetColor("danger", FLinearColor(1.0f, 0.2f, 0.16f, 1.0f));
		LayoutItems();
		// The kept styles are keyed by hover, focus and press but not by the look, so they must be
		// dropped when the colours change. PaintItem sizes the array again.
		ItemStyleCache.Reset();
		ApplyTextStyles();
		ApplyBackdropStyle();
		Invalidate(EInvalidateWidgetReason::Paint);
	}

	RefreshItems();
	// This comes after RefreshItems, so that a layout marked dirty there is measured in the same
	// frame. Size changes of up to half a unit are ignored.
	if (bLayoutDirty || FMath::Abs(ViewSize.X - MeasuredViewSize.X) > 0.5 || FMath::Abs(ViewSize.Y - MeasuredViewSize.Y) > 0.5 ||
		!MeasuredTitle.Equals(Title.ToString(), ESearchCase::CaseSensitive))
	{
		FitTitle();
	}

	if (bOpening)
	{
		// Progress is linear in time and eased only where it is read. At a duration of 0.25 s, a
		// step of 0.05 s adds 0.2.
		OpenProgress = FMath::Min(OpenProgress + Dt / GetOpenDuration(), 1.0f);
		bOpening = OpenProgress < 1.0f;
	}
	if (bClosing && CloseProgress < 1.0f)
	{
		const float D = GetOpenDuration();
		float Duration = 0.75f * D;
		if (bTheme && !bReduceMotion)
		{
			// The theme may choose the closing time, but only between 0.1 s and the opening time:
			// with an opening of 0.25 s, a theme value of 0.4 s becomes 0.25 s and a missing one
			// 0.1875 s.
			Duration = FMath::Max(FMath::Min(Skin->GetMotionSeconds("screen_close", 0.75f * D), D), 0.1f);
		}
		CloseProgress = FMath::Min(CloseProgress + Dt / Duration, 1.0f);
		if (CloseProgress >= 1.0f && OnClosed)
		{
			// Taken out first: a completion that closes again starts a close of its own.
			TFunction<void()> Completion = MoveTemp(OnClosed);
			OnClosed = nullptr;
			// The completion may release the menu, so this reference keeps the widget alive while
			// it runs.
			const TSharedRef<SZQMenuScreen> Self = SharedThis(this);
			Completion();
		}
	}

	const FLookMetrics& Metrics = GetLookMetrics();
	const float HoverSeconds = Metrics.HoverSeconds;
	// A full change of focus weight takes HoverSeconds. With reduced motion the step of 1 covers
	// the whole range at once.
	const float WeightStep = bReduceMotion ? 1.0f : Dt / HoverSeconds;
	for (int32 Index = 0; Index < FocusWeights.Num(); ++Index)
	{
		const float Target = Index == FocusIndex ? 1.0f : 0.0f;
		// Clamping the target to one step around the current weight moves towards it without
		// overshooting: with a step of 0.2, 0.3 goes to 0.5 and 0.9 goes to 1.
		FocusWeights[Index] = FMath::Clamp(Target, FocusWeights[Index] - WeightStep, FocusWeights[Index] + WeightStep);
	}

	// The highlight's target is the top of the focused row. Height 60 and gap 4 put row 2 at 128;
	// a negative index counts as row 0.
	const float TargetY = (Metrics.Height + Metrics.Gap) * float(FMath::Max(FocusIndex, 0));
	// While bFocusYValid is false the highlight jumps to its row instead of gliding from an old
	// position. The jump sets the flag, so later changes are animated.
	if (bFocusYValid && !bReduceMotion && bTheme)
	{
		FocusY.target = TargetY;
		const zq::ThemeMotion& Motion = Metrics.FocusMotion;
		if (Motion.Easing == uint8(zq::Easing::Spring))
		{
			FocusY.Step(Dt, FMath::Max(Motion.Frequency, 1.0f), FMath::Max(Motion.Damping, 1.0f), false);
		}
		else
		{
			FocusY.position = zq::Approach(FocusY.position, TargetY, 4.0f / FMath::Max(Motion.Duration, 0.03f), Dt);
			// This branch keeps no speed, so a later switch to the spring starts from rest.
			FocusY.velocity = 0.0f;
		}
		// Both distance and speed must be small before the position snaps, since a spring can pass
		// its target at full speed.
		if (FMath::Abs(FocusY.position - TargetY) < 0.05f && FMath::Abs(FocusY.velocity) < 1.0f)
		{
			FocusY.position = FocusY.target = TargetY;
			FocusY.velocity = 0.0f;
		}
	}
	else
	{
		FocusY.position = FocusY.target = TargetY;
		FocusY.velocity = 0.0f;
		bFocusYValid = true;
	}

	// PulseProgress drives the nudge of an arrow in PaintItem, and at 1 the arrow is back at rest.
	if (PulseProgress < 1.0f)
	{
		const float PulseSeconds = bTheme ? FMath::Max(Skin->GetMotionSeconds("value", 0.15f), 0.05f) : 0.15f;
		PulseProgress = FMath::Min(PulseProgress + Dt / PulseSeconds, 1.0f);
	}

	if (bTestPause)
	{
		// The marker fades by its own rates and not by the menu's progress: about 0.15 s to appear
		// and 0.11 s to vanish.
		const float Target = bClosing ? 0.0f : 1.0f;
		if (bReduceMotion)
		{
			TestMarkOpacity = Target;
		}
		else if (TestMarkOpacity < Target)
		{
			TestMarkOpacity = FMath::Min(TestMarkOpacity + Dt * 6.6666665f, Target);
		}
		else
		{
			TestMarkOpacity = FMath::Max(TestMarkOpacity - Dt * 9.090909f, Target);
		}
	}

	// The direction follows the panel's alignment: 2 moves vertically, 3 towards the right and
	// other values towards the left. PaintItem picks the same directions for the rows, so the two
	// must be changed together.
	const FVector2D Slide = PanelHAlign == 2 ? FVector2D(0.0, 1.0) : PanelHAlign == 3 ? FVector2D(1.0, 0.0) : FVector2D(-1.0, 0.0);
	if (PanelBox)
	{
		float Opacity = zq::Ease(zq::Easing::OutCubic, OpenProgress);
		float Drift = 0.0f;
		if (bClosing)
		{
			const float Closed = zq::Ease(zq::Easing::InQuad, CloseProgress);
			// The closing fade multiplies the opening one, so a menu closed halfway through
			// opening fades from the opacity it had reached instead of jumping to full.
			Opacity *= 1.0f - Closed;
			Drift = Closed * OpenDistance * 0.5f;
		}
		if (Opacity != PanelBox->GetRenderOpacity())
		{
			PanelBox->SetRenderOpacity(Opacity);
			PanelBox->Invalidate(EInvalidateWidgetReason::Paint);
		}
		PanelBox->SetRenderTransform(TOptional<FSlateRenderTransform>(FSlateRenderTransform(Slide * double(Drift))));
	}
	if (TitleWidget)
	{
		// The title is element 0 of the stagger, and PaintItem gives row n the element n + 2, so
		// the title leads the rows.
		const float Shown = GetStaggerProgress(0);
		if (Shown != TitleWidget->GetRenderOpacity())
		{
			TitleWidget->SetRenderOpacity(Shown);
			TitleWidget->Invalidate(EInvalidateWidgetReason::Paint);
		}
		TitleWidget->SetRenderTransform(TOptional<FSlateRenderTransform>(FSlateRenderTransform(Slide * double((1.0f - Shown) * OpenDistance))));
	}
}

float SZQMenuScreen::GetMenuScale() const
{
	// Zero means that there is no menu scale to apply. Tick then uses the widget's local size
	// unchanged, which also avoids a division by zero.
	if (!Runtime)
	{
		return 0.0f;
	}
	const FTavroScreenInfo& Screen = Runtime->GetScreen();
	return Screen.bAdaptive && Screen.MenuScale > 0.05f ? Screen.MenuScale : 0.0f;
}

float SZQMenuScreen::GetOpenDuration() const
{
	float Duration = 0.25f;
	if (Skin->HasTheme())
	{
		const float Open = Skin->GetMotionSeconds("open", 0.25f);
		// A missing "screen_open" falls back to "open", and that to 0.25 s. A theme value of 0.5 s
		// is cut to 0.3 s here, and reduced motion then limits it to 0.1 s.
		Duration = FMath::Clamp(Skin->GetMotionSeconds("screen_open", Open), 0.15f, 0.3f);
	}
	return bReduceMotion ? FMath::Min(Duration, 0.1f) : Duration;
}

// Each element waits its step times a delay, then runs for the time left. With D 0.25, N 4 and
// Stagger 0.03 the delay is cut to 0.028125, which leaves 0.1375 s per element. Element 2 at half
// progress gives (0.125 - 0.05625) / 0.1375 = 0.5 before easing.
float SZQMenuScreen::GetStaggerProgress(int32 Element) const
{
	if (OpenProgress >= 1.0f)
	{
		return 1.0f;
	}
	const float D = GetOpenDuration();
	const int32 N = FMath::Min(Items.Num() + 1, StaggerCap);
	// All delays together may take at most 45 percent of the opening, so long lists start their
	// rows closer together and still finish in time.
	const float Delay = N >= 1 && Stagger > 0.0f ? FMath::Min(Stagger, 0.45f * D / float(N)) : 0.0f;
	// Elements beyond N share the last start time.
	const int32 Step = FMath::Clamp(Element, 0, N);
	const float P = FMath::Clamp((D * OpenProgress - float(Step) * Delay) / FMath::Max(D - float(N) * Delay, 0.05f), 0.0f, 1.0f);
	return zq::Ease(OpenEasing, P);
}

const SZQMenuScreen::FLookMetrics& SZQMenuScreen::GetLookMetrics() const
{
	const bool bTheme = Skin->HasTheme();
	const uint32 LookRevision = Skin->GetLookRevision();
	FLookMetrics& Metrics = LookMetrics;
	// The measures are kept until the look revision, either part name or the presence of a theme
	// changes. A new measure that depends on anything else needs its own key here.
	if (Metrics.bKept && Metrics.LookRevision == LookRevision && Metrics.Part == ItemPart && Metrics.ScreenPart == ScreenPart && Metrics.bTheme == bTheme)
	{
		return Metrics;
	}
	// Starting from a fresh struct also drops the kept focus box and its keys, so GetFocusBoxStyle
	// cannot return a box of the previous look.
	Metrics = FLookMetrics();
	Metrics.LookRevision = LookRevision;
	Metrics.Part = ItemPart;
	Metrics.ScreenPart = ScreenPart;
	Metrics.bTheme = bTheme;
	Metrics.bKept = true;
	if (bTheme)
	{
		const FZQStyleParts& Parts = FZQStyleParts::Get();
		const FName RowPart = ItemPart.IsNone() ? Parts.Row : ItemPart;
		const float Height = Skin->GetBoxStyle(RowPart).Height;
		// A height given by the theme is raised to at least 44, while a missing or zero height
		// becomes 60: 30 gives 44, 0 gives 60.
		Metrics.Height = Height > 0.0f ? FMath::Max(Height, 44.0f) : 60.0f;
		Metrics.Gap = !ItemPart.IsNone() ? FMath::Max(Skin->GetBoxStyle(ItemPart).Gap, 0.0f) : 4.0f;
		Metrics.Chevron = FMath::Clamp(Skin->GetNumber(Parts.Choice, "chevron_size", 12.0f), 4.0f, 40.0f);
		Metrics.Icon = !ItemPart.IsNone() ? FMath::Max(Skin->GetNumber(ItemPart, "icon_size", 0.0f), 0.0f) : 0.0f;
		Metrics.Margin = Skin->GetMetric("margin", 72.0f);
		Metrics.MarginMin = Skin->GetMetric("margin_min", 24.0f);
		if (!ScreenPart.IsNone())
		{
			const FZQBoxStyle& Panel = Skin->GetBoxStyle(ScreenPart);
			Metrics.PanelPadding = Panel.Padding;
			Metrics.PanelBoxWidth = Panel.Width;
		}
		// A width that is not above zero makes PaintItem stretch the rows across the whole area.
		Metrics.ItemBoxWidth = ItemPart.IsNone() ? -1.0f : Skin->GetBoxStyle(ItemPart).Width;
		Metrics.RowPadding = Skin->GetBoxStyle(RowPart, EZQStyleState::None).Padding;
		Metrics.DisabledRowPadding = Skin->GetBoxStyle(RowPart, EZQStyleState::Disabled).Padding;
		// The inset applies only to the separate focus part. An item part draws its highlight at
		// the full size of the row.
		Metrics.FocusInset = ItemPart.IsNone() ? Skin->GetNumber(Parts.Focus, "inset", 0.0f) : 0.0f;
		Metrics.FocusSlide = Skin->GetNumber(ItemPart.IsNone() ? Parts.RowLabel : ItemPart, "offset_x", 0.0f, EZQStyleState::Focus);
		Metrics.HoverSeconds = FMath::Max(Skin->GetMotionSeconds("hover", 0.12f), 0.05f);
		Metrics.FocusMotion = Skin->GetMotion("focus", 0.12f, uint8(zq::Easing::OutCubic));
	}
	Metrics.PressScale = Skin->GetParam("press_scale", 0.98f);
	return Metrics;
}

float SZQMenuScreen::GetItemHeight() const
{
	return GetLookMetrics().Height;
}

float SZQMenuScreen::GetItemGap() const
{
	return GetLookMetrics().Gap;
}

float SZQMenuScreen::GetChevronSize() const
{
	return GetLookMetrics().Chevron;
}

float SZQMenuScreen::GetIconSize() const
{
	return GetLookMetrics().Icon;
}

FVector2D SZQMenuScreen::GetItemsDesiredSize() const
{
	const int32 Count = Items.Num();
	// There is one gap fewer than there are rows: three rows of 60 with gaps of 4 need 188. An
	// empty list returns early, because the count of gaps would be -1.
	return Count == 0 ? FVector2D(0.0, 0.0) : FVector2D(200.0, double(Count) * GetItemHeight() + double(Count - 1) * GetItemGap());
}

void SZQMenuScreen::GetItemStyles(int32 Index, float Hover, float Focus, float Press, FZQBoxStyle& OutBox, FZQTextStyle& OutText) const
{
	OutBox = GetItemBoxStyle(Index, Hover);
	OutText = GetItemTextStyle(Index, Hover, Focus, Press);
}

// Focus and press are left at zero because the highlight is a box of its own in PaintItem. The
// kept style is keyed by hover alone, so it has to be dropped when an item's enabled state or the
// look changes.
FZQBoxStyle SZQMenuScreen::GetItemBoxStyle(int32 Index, float Hover) const
{
	FItemStyleCache* Cached = ItemStyleCache.IsValidIndex(Index) ? &ItemStyleCache[Index] : nullptr;
	if (Cached && Cached->BoxHover == Hover)
	{
		return Cached->Box;
	}
	const bool bEnabled = Items.IsValidIndex(Index) && Items[Index].bEnabled;
	FZQBoxStyle Box = Skin->BlendBoxStyle(ItemPart.IsNone() ? FZQStyleParts::Get().Row : ItemPart, bEnabled ? EZQStyleState::None : EZQStyleState::Disabled, Hover, 0.0f, 0.0f);
	if (Cached)
	{
		Cached->BoxHover = Hover;
		Cached->Box = Box;
	}
	return Box;
}

FZQTextStyle SZQMenuScreen::GetItemTextStyle(int32 Index, float Hover, float Focus, float Press) const
{
	if (ItemStyleCache.IsValidIndex(Index))
	{
		return KeepItemTextStyle(ItemStyleCache[Index], Index, Hover, Focus, Press);
	}
	return BlendItemTextStyle(Index, Hover, Focus, Press);
}

// Returns a reference into the cache, blended again only when one of the three weights differs.
// TextSerial counts the blends, which lets GetPreparedLabel notice a new style without comparing
// all its fields.
const FZQTextStyle& SZQMenuScreen::KeepItemTextStyle(FItemStyleCache& Cached, int32 Index, float Hover, float Focus, float Press) const
{
	if (Cached.TextHover != Hover || Cached.TextFocus != Focus || Cached.TextPress != Press)
	{
		Cached.Text = BlendItemTextStyle(Index, Hover, Focus, Press);
		Cached.TextHover = Hover;
		Cached.TextFocus = Focus;
		Cached.TextPress = Press;
		++Cached.TextSerial;
	}
	return Cached.Text;
}

FZQTextStyle SZQMenuScreen::BlendItemTextStyle(int32 Index, float Hover, float Focus, float Press) const
{
	const bool bEnabled = Items.IsValidIndex(Index) && Items[Index].bEnabled;
	const FName TextPart = ItemPart.IsNone() ? FZQStyleParts::Get().RowLabel : ItemPart;
	FZQTextStyle Text = Skin->BlendTextStyle(TextPart, bEnabled ? EZQStyleState::None : EZQStyleState::Disabled, Hover, Focus, Press);
	// bEnabled is true only for a valid index, so reading Items[Index] here stays in range.
	if (bEnabled && Items[Index].bDestructive)
	{
		// If the danger colour is not readable on the highlight, the text moves towards the normal
		// focus colour as focus grows. A red of 1.0 going to 0.2 stands at 0.6 at half focus.
		const FLinearColor Toward = bDangerReadable ? DangerColor : Skin->GetTextStyle(TextPart, EZQStyleState::Focus).Color;
		Text.Color = DangerColor + (Toward - DangerColor) * FMath::Clamp(Focus, 0.0f, 1.0f);
	}
	return Text;
}

const FZQBoxStyle& SZQMenuScreen::GetFocusBoxStyle(uint32 States, float Press) const
{
	// This call must come first: it renews LookMetrics after a change of look, and the keys
	// compared below live in that same struct.
	const FLookMetrics& Metrics = GetLookMetrics();
	if (Metrics.FocusBoxStates != States || Metrics.FocusBoxPress != Press)
	{
		AssignMenuFocusBoxStyle(*Skin, ItemPart, States, Press, LookMetrics.FocusBox);
		LookMetrics.FocusBoxStates = States;
		LookMetrics.FocusBoxPress = Press;
	}
	return LookMetrics.FocusBox;
}

void SZQMenuScreen::MeasureItems()
{
	ContentWidth = 0.0f;
	IndexWidth = 0.0f;
	if (!Skin->HasTheme() || !FontResolver)
	{
		return;
	}
	const FName TextPart = ItemPart.IsNone() ? FZQStyleParts::Get().RowLabel : ItemPart;
	const float Slide = Skin->GetNumber(TextPart, "offset_x", 0.0f, EZQStyleState::Focus);
	const float Icon = GetIconSize();
	const float Chevron = GetChevronSize();
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		FZQBoxStyle Box;
		FZQTextStyle Text;
		// Rows are measured at full focus, and the focus slide is added to their width, so a label
		// still has its room when it becomes focused.
		GetItemStyles(Index, 0.0f, 1.0f, 0.0f, Box, Text);
		if (bShowIndex && IndexWidth == 0.0f)
		{
			// The number column is measured once, from the text of the first row, and shared by
			// all rows so that the labels line up. Zero means not measured yet.
			IndexWidth = ZQPaint::MeasureText(MenuIndexText(0), MakeMenuIndexStyle(Text), FontResolver, 1.0f).X + 18.0f;
		}
		const float Label = ZQPaint::MeasureText(Items[Index].Label, Text, FontResolver, 1.0f).X;
		// This adds up what PaintItem lays out in a row. With a slide of 8, paddings of 20, no
		// number or icon, a label of 100 and chevrons of 12 the row needs 8 + 40 + 2 + 100 + 64 =
		// 214.
		const float Row = Slide + FMath::Max(Box.Padding.Left, 16.0f) + FMath::Max(Box.Padding.Right, 16.0f) + IndexWidth + (Icon > 0.0f ? Icon + 16.0f : 2.0f) + Label +
			(Items[Index].bArrows ? (Chevron * 2.0f + 8.0f) * 2.0f : 0.0f);
		ContentWidth = FMath::Max(ContentWidth, Row);
	}
}

int32 SZQMenuScreen::PaintItem(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId) const
{
	const int32 Count = Items.Num();
	// The rectangles are recorded anew by each paint, so none remains from a longer list or a lost
	// theme.
	ItemRects.Reset();
	if (ItemStyleCache.Num() != Count)
	{
		ItemStyleCache.SetNum(Count);
	}
	if (!Skin->HasTheme() || Count == 0)
	{
		ArrowZones.Reset();
		return LayerId;
	}
	ItemRects.SetNum(Count);
	ArrowZones.SetNum(Count);
	// Resizing keeps old entries, so each one is cleared. Otherwise a row that lost its arrows
	// would keep their zones.
	for (FArrowZones& Zones : ArrowZones)
	{
		Zones = FArrowZones();
	}
	const FVector2f Local(Geometry.GetLocalSize());
	const FLookMetrics& Metrics = GetLookMetrics();
	const float H = Metrics.Height;
	const float G = Metrics.Gap;
	const float Pitch = H + G;
	const float Icon = Metrics.Icon;
	const float BoxWidth = Metrics.ItemBoxWidth;
	// A fixed row width never cuts below the measured content, but the area still limits it: with
	// 400 available, content 300 and box width 250 give rows of 300.
	const float Wide = BoxWidth > 0.0f ? FMath::Max(ContentWidth, BoxWidth) : Local.X;
	const float RowWidth = FMath::Max(FMath::Min(FMath::Max(Local.X, 1.0f), Wide), 1.0f);
	const float RowX = PanelHAlign == 2 ? (Local.X - RowWidth) * 0.5f : PanelHAlign == 3 ? Local.X - RowWidth : 0.0f;
	const float PressScale = bReduceMotion ? 1.0f : Metrics.PressScale;
	const bool bMouseMode = InputTracker && InputTracker->Method == 0;
	// Pressing an arrow does not count as pressing the row, so the row is not scaled down then.
	const int32 Pressed = PressedArrow == 0 ? PressedIndex : -1;
	const FVector2f Slide = PanelHAlign == 2 ? FVector2f(0.0f, 1.0f) : PanelHAlign == 3 ? FVector2f(1.0f, 0.0f) : FVector2f(-1.0f, 0.0f);

	// Pass 1: the row boxes.
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const float D = GetStaggerProgress(Index + 2);
		const bool bHovered = bMouseMode && Index == HoverIndex;
		const float Hover = bHovered ? 1.0f : 0.0f;
		// Rows grow from OpenScale to full size as they appear: with an OpenScale of 0.96, half
		// progress gives 0.98.
		const float Grow = (1.0f - OpenScale) * D + OpenScale;
		const float E = (1.0f - D) * OpenDistance;
		const FVector2f RowPosition(Slide.X * E + RowX, Slide.Y * E + float(Index) * Pitch);
		if (Grow == 1.0f && Index != Pressed && ItemStyleCache[Index].BoxHover == Hover)
		{
			// At rest the kept style draws as it is.
			ZQPaint::DrawBox(Elements, LayerId, Geometry, RowPosition, FVector2f(RowWidth, H), ItemStyleCache[Index].Box, D);
		}
		else
		{
			// This is a copy, so the scaling below does not build up in the kept style from frame
			// to frame.
			FZQBoxStyle Box = GetItemBoxStyle(Index, Hover);
			Box.Scale *= Grow;
			if (Index == Pressed)
			{
				Box.Scale *= PressScale;
			}
			ZQPaint::DrawBox(Elements, LayerId, Geometry, RowPosition, FVector2f(RowWidth, H), Box, D);
		}
		// The rectangle leaves out the opening slide and the scaling, so it marks where the row
		// rests even while it is drawn elsewhere.
		FItemRect& Rect = ItemRects[Index];
		Rect.X0 = RowX;
		Rect.Y0 = float(Index) * Pitch;
		Rect.X1 = RowX + RowWidth;
		Rect.Y1 = float(Index) * Pitch + H;
		Rect.bValid = 1;
	}

	// Pass 2: the focus highlight.
	int32 Top = LayerId + 3;
	// One kept per painting thread and written over each frame, so that an idle frame copies the
	// focus box's gradient stops into the room they had.
	thread_local FZQBoxStyle FocusBox;
	FocusBox.Offset = FVector2f(0.0f, 0.0f);
	if (Items.IsValidIndex(FocusIndex))
	{
		const float F = GetStaggerProgress(FocusIndex + 2);
		const bool bPressed = Pressed == FocusIndex;
		// The kept box is copied before it is scaled, for the same reason as the row boxes.
		FocusBox = GetFocusBoxStyle(Items[FocusIndex].bEnabled ? uint32(EZQStyleState::None) : uint32(EZQStyleState::Disabled), bPressed ? 1.0f : 0.0f);
		FocusBox.Scale *= ((1.0f - OpenScale) * F + OpenScale) * (bPressed ? PressScale : 1.0f);
		const float Inset = Metrics.FocusInset;
		const float Q = (1.0f - F) * OpenDistance;
		// The vertical position comes from the animated FocusY and not from the row index, which
		// lets the highlight glide between rows while the rows stay put.
		const FVector2f Position(Slide.X * Q + Inset + RowX, Inset + FocusY.position + Slide.Y * Q);
		const FVector2f Size(FMath::Max(RowWidth - 2.0f * Inset, 1.0f), FMath::Max(H - 2.0f * Inset, 1.0f));
		const int32 AfterBox = ZQPaint::DrawBox(Elements, LayerId + 3, Geometry, Position, Size, FocusBox, F);
		const float Scale = FMath::Max(FocusBox.Scale, 0.0f);
		const FVector2f Scaled = Size * Scale;
		// The focus decoration gets the rectangle after scaling about its centre: a width of 200
		// at 0.98 becomes 196 and starts 2 further in.
		const FVector2f Decorated = Position + (Size - Scaled) * 0.5f + FocusBox.Offset;
		Top = FMath::Max(Top, AfterBox);
		// Top rises past everything drawn for the highlight, so the texts and icons of pass 3 lie
		// above it.
		Top = FMath::Max(Top, Skin->DrawFocus(Elements, Top + 1, Geometry, Decorated, Scaled, F, false, Clock, bReduceMotion));
	}

	// Pass 3: numbers, icons, chevrons and labels.
	const float FocusSlide = Metrics.FocusSlide;
	const float Chevron = Metrics.Chevron;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FTavroMenuItemView& Item = Items[Index];
		const float D = GetStaggerProgress(Index + 2);
		const bool bHovered = bMouseMode && Index == HoverIndex;
		const float Weight = FocusWeights.IsValidIndex(Index) ? FocusWeights[Index] : (Index == FocusIndex ? 1.0f : 0.0f);
		const float F = zq::Ease(zq::Easing::OutCubic, Weight);
		const FMargin& RowPadding = Item.bEnabled ? Metrics.RowPadding : Metrics.DisabledRowPadding;
		// Keep this as a reference. GetPreparedLabel recognises the kept style by its address, and
		// a copy would make it compare whole styles.
		const FZQTextStyle& Text = KeepItemTextStyle(ItemStyleCache[Index], Index, bHovered ? 1.0f : 0.0f, F, Index == Pressed ? 1.0f : 0.0f);
		const float X = Slide.X * (1.0f - D) * OpenDistance + RowX;
		float K = float(Index) * Pitch + Slide.Y * (1.0f - D) * OpenDistance;
		if (Index == FocusIndex && Index == Pressed)
		{
			// The contents of a pressed row follow the vertical offset of its highlight, so both
			// move as one.
			K += FocusBox.Offset.Y;
		}
		const float Glide = bReduceMotion ? 0.0f : FocusSlide * F;
		// L is the left edge of the free space and moves right past the number, the icon and the
		// left arrow. O does the same from the right, and the label gets what lies between.
		float L = FMath::Max(RowPadding.Left, 16.0f) + X + Glide;
		FLinearColor Tint = Text.Color;
		Tint.A *= D;
		if (bShowIndex)
		{
			FZQTextStyle Number = MakeMenuIndexStyle(Text);
			Number.ShadowColor = FLinearColor::Transparent;
			Number.Align = 0;
			Number.Color = MutedColor + (AccentColor - MutedColor) * F;
			ZQPaint::DrawText(Elements, Top + 1, Geometry, FVector2f(L, K), FVector2f(IndexWidth, H), MenuIndexText(Index), Number, FontResolver, 1.0f, D);
			L += IndexWidth;
		}
		if (Icon > 0.0f)
		{
			const FName IconName = ZQMenus::GetItemIdNames(Item);
			if (!IconName.IsNone() && ZQIcons::GetIconBrush(IconName, Icon))
			{
				ZQPaint::DrawIcon(Elements, Top + 1, Geometry, IconName, FVector2f(L, K + (H - Icon) * 0.5f), Icon, Tint);
			}
			// The space is used up even when the item has no icon, so the labels of all rows start
			// in one line.
			L += Icon + 14.0f;
		}
		float O = X + RowWidth - FMath::Max(RowPadding.Right, 16.0f);
		if (Item.bArrows)
		{
			// The arrow last used is pushed outwards by 4 units and returns as the pulse runs: at
			// a progress of 0.25 it is still 3 units out.
			const float Nudge = Index == PulseIndex && !bReduceMotion ? (1.0f - PulseProgress) * 4.0f : 0.0f;
			const float CentreY = K + H * 0.5f;
			const FVector2f LeftCentre(L + Chevron - (PulseDirection < 0 ? Nudge : 0.0f), CentreY);
			const FVector2f RightCentre(O - Chevron + (PulseDirection > 0 ? Nudge : 0.0f), CentreY);
			const float Thickness = FMath::Max(0.2f * Chevron, 2.0f);
			ZQPaint::DrawChevron(Elements, Top + 1, Geometry, LeftCentre, 1.4f * Chevron, -1.0f, Thickness, Tint);
			ZQPaint::DrawChevron(Elements, Top + 1, Geometry, RightCentre, 1.4f * Chevron, 1.0f, Thickness, Tint);
			// An arrow's zone is three chevrons wide but at least 44, so a chevron of 12 gets 44
			// and one of 20 gets 60.
			const float Half = FMath::Max(3.0f * Chevron, 44.0f) * 0.5f;
			// The focus glide and the opening slide are taken out again, so the zone stays still
			// while the drawn arrow moves.
			const float RestLeft = L + Chevron - Glide - (X - RowX);
			const float RestRight = O - Chevron - (X - RowX);
			FArrowZones& Zones = ArrowZones[Index];
			const float Y0 = float(Index) * Pitch;
			// Each zone is cut off at the outer edge of its row.
			const float Left[4] = {FMath::Max(RestLeft - Half, RowX), Y0, RestLeft + Half, Y0 + H};
			const float Right[4] = {RestRight - Half, Y0, FMath::Min(RestRight + Half, RowX + RowWidth), Y0 + H};
			for (int32 Side = 0; Side < 4; ++Side)
			{
				Zones.Left[Side] = Left[Side];
				Zones.Right[Side] = Right[Side];
			}
			Zones.bHasLeft = 1;
			Zones.bHasRight = 1;
			// Each arrow takes two chevrons and 8 units from its side, 32 for a chevron of 12,
			// which is the room MeasureItems adds for it.
			L += 2.0f * Chevron + 8.0f;
			O -= 2.0f * Chevron + 8.0f;
		}
		ZQPaint::DrawPreparedText(Elements, Top + 2, Geometry, FVector2f(L, K), FVector2f(FMath::Max(O - L, 1.0f), H), GetPreparedLabel(Index, Geometry, Text), D);
	}
	// Labels lie on Top + 2, one layer above numbers, icons and chevrons, so the next free layer
	// is Top + 3.
	return Top + 3;
}

// Returns the row's shaped label and prepares it again only if the look, the style, the geometry
// or the text has changed. Index must be valid in both Items and ItemStyleCache, which PaintItem
// ensures by sizing the cache first.
const FZQPreparedText& SZQMenuScreen::GetPreparedLabel(int32 Index, const FGeometry& Geometry, const FZQTextStyle& Style) const
{
	FItemStyleCache& Kept = ItemStyleCache[Index];
	const FText& Label = Items[Index].Label;
	const uint32 LookRevision = Skin->GetLookRevision();
	// The kept style, not blended again since the label was prepared in it, needs no comparing.
	const bool bKeptStyle = &Style == &Kept.Text;
	const bool bSameStyle = (bKeptStyle && Kept.LabelTextSerial == Kept.TextSerial) || Kept.Label.Style == Style;
	bool bCurrent = Kept.Label.bReady && Kept.LabelLookRevision == LookRevision && bSameStyle && ZQPaint::IsPreparedTextCurrent(Kept.Label, Geometry);
	// Texts that share their data need no further check. Different ones may still read the same,
	// so their strings are compared before the label is prepared again.
	if (bCurrent && !Kept.LabelText.IdenticalTo(Label))
	{
		bCurrent = Kept.LabelText.ToString().Equals(Label.ToString(), ESearchCase::CaseSensitive);
	}
	if (!bCurrent)
	{
		ZQPaint::PrepareText(Kept.Label, Geometry, Label, Style, FontResolver, 1.0f);
		Kept.LabelLookRevision = LookRevision;
	}
	// The serial is stored even when the label was kept, so a style that was blended again with an
	// equal result is compared in full only once.
	Kept.LabelTextSerial = bKeptStyle ? Kept.TextSerial : 0;
	if (!Kept.LabelText.IdenticalTo(Label))
	{
		// Taking over the new text object, even with equal wording, lets the quick identity check
		// succeed in the next frame.
		Kept.LabelText = Label;
	}
	return Kept.Label;
}
