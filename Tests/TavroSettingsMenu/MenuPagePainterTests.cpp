// The settings page's painters on the stand-in: styled texts and their cache, the page painter's
// relayout and page change, the header, the rail's item regions, the tab strip's squeeze, scroll,
// opacities, key glyphs and regions, and the whole-tab scroll target.
#include "Rendering/DrawElements.h"
#include "AllocationCounter.h"
#include "Fonts/FontCache.h"
#include "SettingsMenuTest.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQTabs.h"
#include "ZQEasing.h"

namespace
{
	// Three pages; themes for the tab squeeze, a frame title, a rail and a page change.
	const char* const PainterRecipe = R"(zqset 1
theme pad24 "Pad 24" {
  layout tabs { }
  style tab { pad 0 24 }
  style tabs { gap 0 }
  style badge { bg #334455; size 18 }
}
theme pad12 "Pad 12" {
  layout tabs { }
  style tab { pad 0 12 }
  style tabs { gap 0 }
}
theme pad6 "Pad 6" {
  layout tabs { }
  style tab { pad 0 6 }
  style tabs { gap 0 }
}
theme framed "Framed" {
  layout frame { }
}
theme framed_left "Framed Left" {
  layout frame { }
  style title { align left }
}
theme railed "Railed" {
  layout rail { }
  style rail { pad 0; gap 0 }
  style rail.item { height 60 }
}
theme ruled "Ruled" {
  layout tabs { }
  style ornament {
    kind double_rule
    rules 2
  }
}
theme painted "Painted" {
  palette {
    ink #E0E0E0
    accent #FF8800
    gold #FFD700
  }
  layout tabs { }
  style tab {
    color ink
    hover { color accent }
    selected { color gold }
  }
  style title { color ink }
  style header { bg ink }
  style panel { bg ink }
}
theme painted_rail "Painted Rail" {
  palette { ink #E0E0E0 }
  layout rail { }
  style rail.item { color ink }
}
theme numbered "Numbered" {
  layout rail { }
  style rail.item { index true }
}
theme marked "Marked" {
  layout tabs { }
  style ornament {
    corners diamond
    marks diamond
  }
}
theme far "Far" {
  layout rail { }
  token page_distance 100
}
theme near "Near" {
  layout rail { }
  token page_distance -5
}
page video "Video" {
  toggle vsync "Vertical Sync"
  toggle grain "Film Grain"
}
page audio "Audio" {
  toggle mute "Mute"
}
page hud "HUD" {
  toggle hints "Hints"
  toggle dx12 "DirectX 12" {
    default false
    apply restart
  }
}
)";

	// A single page, which leaves nothing to switch to; the key glyph test uses it to see the
	// strip without its previous and next zones.
	const char* const OnePageRecipe = R"(zqset 1
theme plain "Plain" {
  layout tabs { }
}
page video "Video" {
  toggle vsync "Vertical Sync"
}
)";

	// Five pages with one-letter labels, so that each tab comes out at the least width of 64 and
	// the strip's scroll arithmetic can be written as round numbers.
	const char* const FivePageRecipe = R"(zqset 1
theme five "Five" {
  layout tabs { }
  style tab { pad 0 6 }
  style tabs { gap 0 }
}
page a "A" {
  toggle a1 "A"
}
page b "B" {
  toggle b1 "B"
}
page c "C" {
  toggle c1 "C"
}
page d "D" {
  toggle d1 "D"
}
page e "E" {
  toggle e1 "E"
}
)";

	// A root geometry at scale 1 without an offset, so the positions read back from elements and
	// hit regions are in the same units as the layout's rectangles.
	FGeometry PageGeometry(FVector2f Size)
	{
		return FGeometry::MakeRoot(FVector2D(Size), FSlateLayoutTransform(1.0f));
	}

	// Every element of a paint as one line each: kind, layer, place, tint, and the text and font or
	// the shaped run drawn (by identity, as the process-wide cache hands it out).
	std::string DescribeElements(const FSlateWindowElementList& Elements)
	{
		FString Text;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			// Places and sizes are rounded to two decimals and tints to three, so float noise
			// below that does not count as a difference.
			Text += FString::Printf(TEXT("%d L%d %.2f,%.2f %.2fx%.2f tint %.3f %.3f %.3f %.3f"), int32(Element.GetElementType()), Element.GetLayer(), Element.GetPosition().X,
				Element.GetPosition().Y, Element.GetLocalSize().X, Element.GetLocalSize().Y, Element.Tint.R, Element.Tint.G, Element.Tint.B, Element.Tint.A);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_ShapedText)
			{
				// An element without a run prints as zero glyphs instead of being dereferenced.
				Text += FString::Printf(TEXT(" run %p of %d glyphs"), static_cast<const void*>(Element.ShapedGlyphSequence.Get()),
					Element.ShapedGlyphSequence ? Element.ShapedGlyphSequence->GetGlyphsToRender().Num() : 0);
			}
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text)
			{
				Text += FString::Printf(TEXT(" \"%s\" %.2f %p"), *Element.Text, Element.FontInfo.Size, static_cast<const void*>(Element.FontInfo.GetCompositeFont()));
			}
			// Custom geometry is summed up by its vertex count and its first vertex; an empty
			// vertex list has no first one to read.
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_CustomVerts && Element.Vertices.Num() > 0)
			{
				const FSlateVertex& First = Element.Vertices[0];
				Text += FString::Printf(TEXT(" %d verts from %.2f,%.2f colour %u"), Element.Vertices.Num(), First.Position.X, First.Position.Y, First.Color.DWColor());
			}
			Text += TEXT("\n");
		}
		// Converted to a std::string so that a failed comparison prints readable text.
		return MenuTest::U8(Text);
	}
}

// Opens menus on a chosen theme and calls their painters directly, reading the core's layout,
// regions, springs and caches afterwards. Painting does not go through a window here: each test
// owns its element list.
class FMenuPagePainterTest : public FSettingsMenuTest
{
protected:
	// Makes a menu on the given theme and runs it for two frames before handing it out, so that
	// tests start from an opened menu and not from one still being built.
	TSharedRef<SZQMenu> OpenMenu(FZQRuntime& Runtime, const TCHAR* Theme)
	{
		// Every menu opens on the first page, not on the one the last menu switched to.
		Runtime.SetPlayerFact(GetLocalPlayer(0), TEXT("menu.last_page"), zq::Value());
		// The remembered page is cleared both as a player fact and as a runtime fact; several
		// tests open menus one after another on the same runtime and switch pages in between.
		Runtime.SetFactValue(TEXT("menu.last_page"), zq::Value());
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, GetLocalPlayer(0), Options);
		Frame(*Menu);
		Frame(*Menu);
		return Menu;
	}

	// Starts a one-player game on the recipe and resets the style set before a menu is made, so
	// that menus opened afterwards do not begin with styles set up earlier.
	FZQRuntime& Start(const char* Recipe = PainterRecipe)
	{
		FZQRuntime& Runtime = StartGameWithRecipe(1, Recipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// Empties the list first, so indexes and counts belong to this paint alone. Element pointers
	// taken from an earlier paint must not be used after it. Returns the layer PaintPage ends on,
	// which is the given layer when nothing was drawn.
	static int32 Paint(FZQMenuCore& Core, FSlateWindowElementList& Elements, FVector2f Size = FVector2f(1920.0f, 1080.0f), int32 Layer = 0)
	{
		Elements.ResetElementList();
		return Core.PaintPage(PageGeometry(Size), FSlateRect(0.0f, 0.0f, Size.X, Size.Y), Elements, Layer);
	}

	// Counts the targets of one kind that are in the core's list now. The list has to come from a
	// fresh paint or have been emptied by hand, or older targets are counted too.
	static int32 CountRegions(const FZQMenuCore& Core, uint8 Kind)
	{
		return Core.HitRegions.FilterByPredicate([Kind](const FZQHitRegion& Region) { return Region.Kind == Kind; }).Num();
	}
};

// The limits are measured from the expected results themselves, so the cases sit exactly on the
// edge between fitting and being cut whatever the font's real widths are.
TEST_F(FMenuPagePainterTest, StyledTextsKeepWhatFitsAndCutTheRestBeforeAnEllipsis)
{
	FZQRuntime& Runtime = Start();
	const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("pad24"));
	const FZQMenuCore& Core = CoreOf(*Menu);
	FZQTextStyle Style;
	Style.Size = 20.0f;
	// Measures with the plain style at scale 1. Upper-case cases pass text that is already in
	// capitals, because the width must be that of the letters shown, not of the source text.
	const auto Width = [&Core, &Style](const TCHAR* Text) { return ZQPaint::MeasureText(FText::FromString(Text), Style, Core.FontResolver, 1.0f).X; };
	FZQTextStyle Upper = Style;
	Upper.bUpper = true;
	struct FCase
	{
		const TCHAR* Text;
		bool bUpper;
		// Zero sets no limit: the text comes back whole, with only the case change applied.
		float MaxWidth;
		const TCHAR* Shown;
	};
	// A width equal to the text's own still fits. Taking 0.01 off the width of "Motion B…" loses
	// the B, and the space before it goes as well, which gives "Motion…". When not even one letter
	// fits, the ellipsis stands alone, but an empty text stays empty.
	const FCase Cases[] = {
		{TEXT("Motion Blur"), false, 0.0f, TEXT("Motion Blur")},
		{TEXT("Motion Blur"), true, 0.0f, TEXT("MOTION BLUR")},
		{TEXT("Motion Blur"), false, Width(TEXT("Motion Blur")), TEXT("Motion Blur")},
		// The first word, the space and one more letter, then the ellipsis.
		{TEXT("Motion Blur"), false, Width(TEXT("Motion B\u2026")), TEXT("Motion B\u2026")},
		{TEXT("Motion Blur"), false, Width(TEXT("Motion B\u2026")) - 0.01f, TEXT("Motion\u2026")},
		// A cut right after the space drops the space.
		{TEXT("Motion Blur"), false, Width(TEXT("Motion\u2026")), TEXT("Motion\u2026")},
		{TEXT("Motion Blur"), true, Width(TEXT("MOTION\u2026")) + 0.01f, TEXT("MOTION\u2026")},
		{TEXT("Motion Blur"), false, 1.0f, TEXT("\u2026")},
		{TEXT("W"), false, 1.0f, TEXT("\u2026")},
		{TEXT(""), false, 1.0f, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Text) + " in " + std::to_string(Case.MaxWidth));
		// The case change comes before the fitting: "Motion Blur" in capitals is cut to the width
		// of "MOTION…".
		EXPECT_EQ(MenuTest::U8(Core.GetStyledText(FText::FromString(Case.Text), Case.bUpper ? Upper : Style, Case.MaxWidth).ToString()), MenuTest::U8(Case.Shown));
	}
}

TEST_F(FMenuPagePainterTest, TheStyledTextCacheKeysEveryStyleFactMeasuresOnlyOnAMissAndHoldsAtMost4096Texts)
{
	FZQRuntime& Runtime = Start();
	const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("pad24"));
	const FZQMenuCore& Core = CoreOf(*Menu);
	// Opening the menu may already have filled the cache; it is emptied so that the entry counts
	// below are those of this test's own calls.
	Core.StyledTextCache.Reset();
	FZQTextStyle Style;
	const FText Label = FText::FromString(TEXT("Brightness"));
	// The measure counter runs on over the core's life, so differences are compared and not its
	// absolute value.
	const int32 Before = Core.StyledTextMeasures;
	Core.GetStyledText(Label, Style, 50.0f);
	const int32 FirstMiss = Core.StyledTextMeasures - Before;
	// Shortening costs at most log2(n) + 2 measures: the full text and the search.
	EXPECT_GE(FirstMiss, 2);
	// "Brightness" has ten characters; log2 of 10 rounds up to 4, and 4 + 2 gives the bound of 6.
	EXPECT_LE(FirstMiss, 6);
	Core.GetStyledText(Label, Style, 50.0f);
	// The same text, style and width again is a hit: no further measure and no second entry.
	EXPECT_EQ(Core.StyledTextMeasures - Before, FirstMiss);
	EXPECT_EQ(Core.StyledTextCache.Num(), 1);
	// One fact is changed at a time from the same base style. A fact left out of the key would
	// return the text fitted for another style, and the entry count would stay below 5.
	FZQTextStyle Tracked = Style;
	Tracked.Tracking = 0.05f;
	FZQTextStyle Bigger = Style;
	Bigger.Size = 21.0f;
	FZQTextStyle Mono = Style;
	Mono.Font = FName(TEXT("mono"));
	Core.GetStyledText(Label, Tracked, 50.0f);
	Core.GetStyledText(Label, Bigger, 50.0f);
	Core.GetStyledText(Label, Mono, 50.0f);
	Core.GetStyledText(Label, Style, 51.0f);
	// Widths are keyed to the unit.
	Core.GetStyledText(Label, Style, 51.2f);
	// The first call, the three styles and the width 51 make five entries. The width 51.2 shares
	// the entry of 51.
	EXPECT_EQ(Core.StyledTextCache.Num(), 5);

	// Fills the cache with distinct short texts until it holds one more than 4096. The loop runs
	// on the entry count and not on the index, because five entries are already there.
	for (int32 Index = 0; Core.StyledTextCache.Num() <= 4096; ++Index)
	{
		Core.GetStyledText(FText::FromString(FString::Printf(TEXT("t%d"), Index)), Style, 0.0f);
	}
	EXPECT_EQ(Core.StyledTextCache.Num(), 4097);
	Core.GetStyledText(FText::FromString(TEXT("one more")), Style, 0.0f);
	// The next new text finds the cache over its limit, which empties it as a whole before the
	// text is added. That leaves one entry, not 4097 with the oldest dropped.
	EXPECT_EQ(Core.StyledTextCache.Num(), 1);
}

TEST_F(FMenuPagePainterTest, APagePaintsNothingWithoutALookOrRuntimeAndLaysOutAgainOnlyForSizeChangesAboveHalfAUnit)
{
	// A menu without runtime and player has no look to paint with. It must still hand back the
	// layer it was given, here 7, so that a caller can go on stacking from it.
	const TSharedRef<SZQMenu> Lone = MakeMenu(nullptr, nullptr);
	FSlateWindowElementList Elements;
	EXPECT_EQ(Paint(CoreOf(*Lone), Elements, FVector2f(1920.0f, 1080.0f), 7), 7);
	EXPECT_EQ(Elements.Num(), 0);

	FZQRuntime& Runtime = Start();
	const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("pad24"));
	FZQMenuCore& Core = CoreOf(*Menu);
	Paint(Core, Elements);
	ASSERT_EQ(Core.Layout.ViewportSize, FVector2f(1920.0f, 1080.0f));
	Core.bLayoutChanged = false;
	struct FCase
	{
		FVector2f Size;
		bool bNewLayout;
	};
	// Each size is compared with 1920 x 1080. A difference of exactly 0.5 on an axis keeps the
	// layout, and 0.6 on one axis is enough to replace it. Both 1920.5 and 1079.5 are exact as
	// floats, so the edge is really tested.
	const FCase Cases[] = {
		{{1920.5f, 1080.0f}, false},
		{{1920.0f, 1079.5f}, false},
		{{1920.6f, 1080.0f}, true},
		{{1920.6f, 1080.7f}, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Size.X << " x " << Case.Size.Y);
		// Restores the base layout for each case; without it the third case's new size would be
		// what the fourth is compared with.
		Core.ComputeLayout(FVector2f(1920.0f, 1080.0f));
		// Cleared after the layout call, so that a set flag can only come from the paint that
		// follows.
		Core.bLayoutChanged = false;
		EXPECT_GT(Paint(Core, Elements, Case.Size), 0);
		EXPECT_EQ(Core.bLayoutChanged, Case.bNewLayout);
		// When the layout is kept, it also keeps its old viewport size. Small changes are
		// therefore measured against the last real layout and cannot add up unnoticed.
		EXPECT_EQ(Core.Layout.ViewportSize, Case.bNewLayout ? Case.Size : FVector2f(1920.0f, 1080.0f));
	}
}

TEST_F(FMenuPagePainterTest, TheArrivingPageSlidesByTheClampedDistanceAndInPlaceUnderReduceMotion)
{
	FZQRuntime& Runtime = Start();
	struct FCase
	{
		const TCHAR* Theme;
		bool bReduceMotion;
		// How far below its resting place the arriving list starts. Without a token it is 20; a
		// token of 100 is held to 40 and one of -5 to 0. Reduce motion makes it 0 whatever the
		// token says.
		float Slide;
	};
	const FCase Cases[] = {
		{TEXT("railed"), false, 20.0f},
		{TEXT("far"), false, 40.0f},
		{TEXT("near"), false, 0.0f},
		{TEXT("far"), true, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme) + (Case.bReduceMotion ? " reduce motion" : ""));
		const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		FSlateWindowElementList Elements;
		Paint(Core, Elements);
		const FZQHitRegion* AtRest = Core.HitRegions.FindByPredicate([](const FZQHitRegion& Region) { return Region.Kind == EZQHitKind::RowBody; });
		ASSERT_NE(AtRest, nullptr);
		// The value is copied out because the next paint rebuilds the region list the pointer
		// leads into.
		const float RestY = AtRest->Y;
		Core.SwitchPage(1, 1);
		Core.bReduceMotion = Case.bReduceMotion;
		// Nothing ticks between the switch and the paint, so the change stands at its very start
		// and the row shows the full distance.
		ASSERT_EQ(Core.PageT, 0.0f);
		Paint(Core, Elements);
		const FZQHitRegion* Arriving = Core.HitRegions.FindByPredicate([](const FZQHitRegion& Region) { return Region.Kind == EZQHitKind::RowBody; });
		ASSERT_NE(Arriving, nullptr);
		// A rail layout moves the lists along the vertical axis; only the arriving list is a target.
		EXPECT_NEAR(Arriving->Y - RestY, Case.Slide, 0.01);
		// The leaving page's rows must not stay clickable during the change, so the count is that
		// of the current page's rows.
		EXPECT_EQ(CountRegions(Core, EZQHitKind::RowBody), Core.Rows.Num());
	}
	// A spring or overshooting curve eases as out_cubic under reduce motion.
	const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("railed"));
	FZQMenuCore& Core = CoreOf(*Menu);
	Core.bReduceMotion = true;
	// At half time out_cubic gives 1 - 0.5³ = 0.875, while the overshooting curve is already past
	// 1. The two results cannot be mistaken for each other.
	EXPECT_FLOAT_EQ(Core.EaseMotion("page", 0.5f, uint8(zq::Easing::OutBack)), zq::Ease(zq::Easing::OutCubic, 0.5f));
	Core.bReduceMotion = false;
	EXPECT_FLOAT_EQ(Core.EaseMotion("page", 0.5f, uint8(zq::Easing::OutBack)), zq::Ease(zq::Easing::OutBack, 0.5f));
}

TEST_F(FMenuPagePainterTest, AFrameLayoutCentresItsTitleUnlessTheTitleSetsAnAlignment)
{
	FZQRuntime& Runtime = Start();
	for (const TCHAR* Theme : {TEXT("framed"), TEXT("framed_left")})
	{
		SCOPED_TRACE(MenuTest::U8(Theme));
		const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		FSlateWindowElementList Elements;
		Paint(Core, Elements);
		ASSERT_TRUE(Core.Layout.Title.HasArea());
		// The title is the first text painted; "Settings" through the key "title".
		const FSlateDrawElement* Title = nullptr;
		// Stops at the first text found, so the check also depends on the title being painted
		// before any other text.
		for (int32 Index = 0; Index < Elements.Num() && !Title; ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			// A title may be drawn as a shaped run or as plain text; both carry the position and
			// size needed here.
			Title = Element.GetElementType() == FSlateDrawElement::EElementType::ET_ShapedText || Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text ? &Element
																																														 : nullptr;
		}
		ASSERT_NE(Title, nullptr);
		const FZQMenuRect& Rect = Core.Layout.Title;
		// The element's own box is as wide as the text, so its middle shows the alignment without
		// any knowledge of the font.
		const double Centre = Title->GetPosition().X + 0.5 * Title->GetLocalSize().X;
		if (FString(Theme) == TEXT("framed"))
		{
			EXPECT_NEAR(Centre, Rect.X + 0.5 * Rect.W, 1.0);
		}
		else
		{
			EXPECT_NEAR(Title->GetPosition().X, Rect.X, 0.5);
		}
	}
}

TEST_F(FMenuPagePainterTest, ARequiredRestartShowsItsNoticeAtTheHeadersRightEdgeSizedToItsText)
{
	FZQRuntime& Runtime = Start();
	const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("pad24"));
	FZQMenuCore& Core = CoreOf(*Menu);
	// The expected size is worked out from the badge style in use, so it follows the theme's size
	// of 18 for this part.
	const FZQTextStyle& Badge = Core.Skin->GetTextStyle(FZQStyleParts::Get().Badge);
	// The text's width plus 64 for what surrounds it.
	const float Width = ZQPaint::MeasureText(FText::FromString(TEXT("Restart required")), Badge, Core.FontResolver, 1.0f).X + 64.0f;
	// The text's height plus 12, but at least 34. A text 20 high would give 32 and so still a
	// notice of 34.
	const float Height = FMath::Max(Core.MeasureStyleTextHeight(Badge) + 12.0f, 34.0f);
	// Boxes carry no name, so the notice is recognised by its size, to within 0.01 on both axes.
	const auto FindNotice = [&](const FSlateWindowElementList& Elements) -> const FSlateDrawElement* {
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Box && FMath::IsNearlyEqual(float(Element.GetLocalSize().X), Width, 0.01f) &&
				FMath::IsNearlyEqual(float(Element.GetLocalSize().Y), Height, 0.01f))
			{
				return &Element;
			}
		}
		return nullptr;
	};
	FSlateWindowElementList Elements;
	Paint(Core, Elements);
	// Must come before the setting changes; it also shows that no other box of the header happens
	// to have the notice's size.
	EXPECT_EQ(FindNotice(Elements), nullptr);
	// This toggle is declared with a false default and "apply restart", so turning it on is what
	// makes the runtime ask for a restart.
	Runtime.SetSettingValue(TEXT("hud.dx12"), zq::Value::FromBool(true), false, GetLocalPlayer(0));
	ASSERT_TRUE(Runtime.IsRestartRequired());
	Paint(Core, Elements);
	const FSlateDrawElement* Notice = FindNotice(Elements);
	ASSERT_NE(Notice, nullptr);
	EXPECT_NEAR(Notice->GetPosition().X + Notice->GetLocalSize().X, Core.Layout.Header.Right(), 0.01);
	// Vertically the notice is centred on the title and not on the whole header.
	EXPECT_NEAR(Notice->GetPosition().Y + 0.5 * Height, Core.Layout.Title.Y + 0.5 * Core.Layout.Title.H, 0.01);
}

TEST_F(FMenuPagePainterTest, RailItemsAreTargetsWhereTwelveUnitsOfThemShowAndTheIndicatorFollowsThePage)
{
	FZQRuntime& Runtime = Start();
	const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("railed"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FSlateWindowElementList Elements;
	ASSERT_FALSE(Core.Layout.bTabs);
	// A copy, since the cases overwrite the layout's rail and the indicator check needs the real
	// one back.
	const FZQMenuRect Rail = Core.Layout.Rail;
	struct FCase
	{
		// The rail's height: three items of 60 without gaps or padding show 180.
		float Height;
		int32 Regions;
	};
	// The third item shows 11, then 12 units.
	const FCase Cases[] = {{180.0f, 3}, {131.0f, 2}, {132.0f, 3}, {11.0f, 0}, {12.0f, 1}};
	// Items start at 0, 60 and 120. A rail of 131 shows 11 units of the third, one too few for a
	// target, and 132 shows the needed 12. The same edge is tried on the first item with 11 and
	// 12.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Height);
		Core.Layout.Rail = FZQMenuRect{Rail.X, Rail.Y, Rail.W, Case.Height};
		Core.bSnapTabs = true;
		Core.PaintRail(PageGeometry(FVector2f(1920.0f, 1080.0f)), Elements, 0, 1.0f);
		EXPECT_EQ(CountRegions(Core, EZQHitKind::PageItem), Case.Regions);
		// PaintRail is called without the page painter around it, so the targets are removed by
		// hand to keep one case out of the next one's count.
		Core.HitRegions.Reset();
	}
	Core.Layout.Rail = Rail;
	Core.SwitchPage(2, 1);
	// Snapping puts the springs on their targets in this paint, so the indicator's end position
	// can be read without ticking through its movement.
	Core.bSnapTabs = true;
	Core.PaintRail(PageGeometry(FVector2f(1920.0f, 1080.0f)), Elements, 0, 1.0f);
	// The third item starts after two of 60, so the indicator stands at 120, with the item's
	// height of 60 as its length. All three items fit in the rail, so the scroll stays at 0.
	EXPECT_FLOAT_EQ(Core.TabSprings[0].position, 120.0f);
	EXPECT_FLOAT_EQ(Core.TabSprings[1].position, 60.0f);
	EXPECT_FLOAT_EQ(Core.TabSprings[2].position, 0.0f);
}

TEST_F(FMenuPagePainterTest, TabsTooWideBy30ShrinkBy10EachWhileTheirPaddingAllowsItElseTheyOverflowOrTurnCompact)
{
	FZQRuntime& Runtime = Start();
	struct FCase
	{
		const TCHAR* Theme;
		// Sharing 30 among three tabs asks 10 of each. That is within the 24 and the 12.01 the
		// first two themes can give, but beyond the 0.01 of the third.
		bool bSqueezed;
	};
	// Paddings 24 + 24 allow 48 - 24, 12 + 12 allow 12.01, 6 + 6 (side padding 12) allow 0.01.
	const FCase Cases[] = {{TEXT("pad24"), true}, {TEXT("pad12"), true}, {TEXT("pad6"), false}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme));
		const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		TArray<float> Widths;
		float Total = 0.0f;
		Core.MeasureTabWidths(false, Widths, Total);
		ASSERT_EQ(Widths.Num(), 3);
		FSlateWindowElementList Elements;
		// The zone taken by the key glyphs is known only after a paint, so the whole page is
		// painted once before the strip is narrowed.
		Paint(Core, Elements);
		const float Zone = Core.TabGlyphZone;
		ASSERT_GT(Zone, 0.0f);
		// The strip made 30 too narrow for the tabs between the key zones.
		const FZQMenuRect Strip = Core.Layout.Tabs;
		// Both key zones are added back, because the tabs get the strip's width less these zones:
		// exactly 30 less than their total.
		Core.Layout.Tabs = FZQMenuRect{Strip.X, Strip.Y, Total - 30.0f + 2.0f * Zone, Strip.H};
		Core.TabRects.Reset();
		Core.TabOpacity.Reset();
		Core.HitRegions.Reset();
		Core.PaintTabs(PageGeometry(FVector2f(1920.0f, 1080.0f)), Elements, 0, 1.0f);
		ASSERT_EQ(Core.TabRects.Num(), 3);
		for (int32 Tab = 0; Tab < 3; ++Tab)
		{
			if (Case.bSqueezed)
			{
				EXPECT_NEAR(Core.TabRects[Tab].W, Widths[Tab] - 10.0f, 0.01) << Tab;
			}
			else
			{
				// What replaces the squeeze, scrolling or compact tabs, is left open here; the
				// check is only that 10 was not taken off.
				EXPECT_TRUE(Core.TabRects[Tab].W != Widths[Tab] - 10.0f) << Tab;
			}
		}
	}
}

TEST_F(FMenuPagePainterTest, TheStripShowsQAndEOrTheShouldersAndNoKeysForOnePage)
{
	{
		FZQRuntime& Runtime = Start();
		const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("pad24"));
		FZQMenuCore& Core = CoreOf(*Menu);
		FSlateWindowElementList Elements;
		struct FCase
		{
			// Methods 0 and 1 both show the keyboard's Q, and 2 shows the left shoulder button.
			uint8 Device;
			FKey Previous;
		};
		const FCase Cases[] = {{0, EKeys::Q}, {1, EKeys::Q}, {2, EKeys::Gamepad_LeftShoulder}};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(int32(Case.Device));
			Core.DeviceTracker.Method = Case.Device;
			// A repaint with nothing but the input method changed. The glyph must follow at once,
			// and the targets must be rebuilt and not added to, or the counts below would grow
			// with each case.
			Paint(Core, Elements);
			EXPECT_EQ(Core.TabGlyphKey, Case.Previous);
			EXPECT_EQ(CountRegions(Core, EZQHitKind::PreviousPage), 1);
			EXPECT_EQ(CountRegions(Core, EZQHitKind::NextPage), 1);
			EXPECT_EQ(CountRegions(Core, EZQHitKind::PageItem), 3);
		}
	}
	// The block above has ended, so its menu reference is gone before a new game with another
	// recipe starts.
	FZQRuntime& Runtime = Start(OnePageRecipe);
	const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FSlateWindowElementList Elements;
	Paint(Core, Elements);
	EXPECT_EQ(CountRegions(Core, EZQHitKind::PreviousPage), 0);
	EXPECT_EQ(CountRegions(Core, EZQHitKind::NextPage), 0);
	EXPECT_EQ(CountRegions(Core, EZQHitKind::PageItem), 1);
	// Without key zones the one tab starts where the strip does, or is centred in it.
	EXPECT_GE(Core.TabRects[0].X, Core.Layout.Tabs.X);
}

TEST_F(FMenuPagePainterTest, OverflowingTabsFadeWithTheScrollWhileTheCurrentTabStays)
{
	FZQRuntime& Runtime = Start(FivePageRecipe);
	const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("five"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FSlateWindowElementList Elements;
	Paint(Core, Elements);
	TArray<float> Widths;
	float Total = 0.0f;
	Core.MeasureTabWidths(false, Widths, Total);
	// Five tabs of the least width 64 that padding 6 + 6 cannot squeeze; a span of three and a
	// half beside the chevron zones, so that the strip overflows without turning compact.
	ASSERT_EQ(Widths, (TArray<float>{64.0f, 64.0f, 64.0f, 64.0f, 64.0f}));
	// Each chevron zone is 0.7 * 12 + 18 = 26.4 wide, together 52.8.
	const float Chevrons = 2.0f * (0.7f * 12.0f + 18.0f);
	const FZQMenuRect Strip = Core.Layout.Tabs;
	// After the key and chevron zones are taken off, 3.5 * 64 = 224 remain for five tabs of 320 in
	// all.
	Core.Layout.Tabs = FZQMenuRect{Strip.X, Strip.Y, 2.0f * Core.TabGlyphZone + Chevrons + 3.5f * 64.0f, Strip.H};
	Core.SwitchPage(2, 1);
	// Does by hand the clearing that a strip painted on its own does not get. Springs are left
	// alone, so a scroll position set between two calls is what the next one draws.
	const auto PaintStrip = [&]() {
		Core.TabRects.Reset();
		Core.TabOpacity.Reset();
		Core.NamedRegions.Reset();
		Core.HitRegions.Reset();
		Core.PaintTabs(PageGeometry(FVector2f(1920.0f, 1080.0f)), Elements, 0, 1.0f);
	};
	Core.bSnapTabs = true;
	PaintStrip();
	// The middle three centred: 64 - (224 - 192) / 2.
	EXPECT_FLOAT_EQ(Core.TabSprings[2].target, 48.0f);
	// At 48 the view runs to 272. The first tab ends at 64 and the last starts at 256, so each
	// would show a strip of 16; cut tabs are hidden instead.
	EXPECT_EQ(Core.TabOpacity, (TArray<float>{0.0f, 1.0f, 1.0f, 1.0f, 0.0f}));
	// Tabs are hidden on both sides, so both ends have their chevron.
	EXPECT_NE(Core.FindNamedRegion(TEXT("tabs|start")), nullptr);
	EXPECT_NE(Core.FindNamedRegion(TEXT("tabs|END")), nullptr);
	// 24 short of the target: the fourth tab is not yet whole in the span and fades in by 1/32
	// a unit; the current tab never fades.
	struct FCase
	{
		float Scroll;
		TArray<float> Opacity;
	};
	// At 24 the view ends at 248, before the fourth tab's end at 256, and the distance of 24 to
	// the target gives 1 - 24/32 = 0.25. At 40 the view reaches 264 and holds that tab whole, so
	// it is fully shown although the scroll is still 8 short.
	const FCase Cases[] = {
		{24.0f, {0.0f, 1.0f, 1.0f, 0.25f, 0.0f}},
		{40.0f, {0.0f, 1.0f, 1.0f, 1.0f, 0.0f}},
		// 48 away the view is all the scroll's: the first tab is whole in it, the fourth not.
		{0.0f, {1.0f, 1.0f, 1.0f, 0.0f, 0.0f}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Scroll);
		// Moves the scroll and leaves its target at 48. This relies on the snap having been used
		// up by the first strip paint; otherwise the position would jump back to the target.
		Core.TabSprings[2].position = Case.Scroll;
		PaintStrip();
		ASSERT_EQ(Core.TabOpacity.Num(), 5);
		for (int32 Tab = 0; Tab < 5; ++Tab)
		{
			EXPECT_NEAR(Core.TabOpacity[Tab], Case.Opacity[Tab], 1e-5) << Tab;
		}
		// Only tabs at least half shown are targets.
		int32 Targets = 0;
		for (float Each : Case.Opacity)
		{
			Targets += Each >= 0.5f ? 1 : 0;
		}
		// An upper bound: at most 2 targets at a scroll of 24, and at most 3 at 40 and at 0.
		EXPECT_LE(CountRegions(Core, EZQHitKind::PageItem), Targets);
	}
}

// Plain arithmetic on widths, so no game, menu or fixture is needed.
TEST(ZQTabsTest, TheScrollTargetShowsTheTabWithItsNeighboursAndCentresTheWholeTabsThatFit)
{
	struct FCase
	{
		const char* Name;
		TArray<float> Widths;
		float Gap;
		int32 Index;
		float Visible;
		// The scroll before the call. It matters in the case without an index, where 500 is
		// brought back to the furthest useful scroll, 300 - 150 = 150.
		float Current;
		float Target;
	};
	// For "middle" the tab starts at 220 and takes the one before it along: the pair starts at
	// 110, less 20 spare gives 90. With 340 visible, three tabs of 320 leave 10 each side, so 110
	// - 10 = 100. Targets may be negative, as "first" shows, because centring also applies at the
	// ends.
	const FCase Cases[] = {
		// Five tabs of 100 with gaps of 10 in 250: two whole tabs (210) centred, 20 spare each side.
		{"first", {100, 100, 100, 100, 100}, 10, 0, 250, 0, -20},
		{"middle", {100, 100, 100, 100, 100}, 10, 2, 250, 0, 90},
		{"last", {100, 100, 100, 100, 100}, 10, 4, 250, 0, 310},
		// In 340 the neighbours of the middle tab fit beside it: all three centred.
		{"middle with neighbours", {100, 100, 100, 100, 100}, 10, 2, 340, 0, 100},
		// A tab wider than the span alone.
		{"too wide", {100, 400, 100}, 0, 1, 300, 0, 100},
		{"no index", {100, 100, 100}, 0, -1, 150, 500, 150},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(ZQTabs::ComputeScrollTarget(Case.Current, Case.Widths, Case.Gap, Case.Index, Case.Visible), Case.Target, 0.01) << Case.Name;
	}
	TArray<float> Offsets;
	float Total = 0.0f;
	// Each offset is the one before plus its width and a gap: 30 + 5 = 35, then 35 + 40 + 5 = 80.
	// The total is 80 + 50 = 130, with no gap after the last tab.
	ZQTabs::ComputeOffsets(TArray<float>{30.0f, 40.0f, 50.0f}, 5.0f, Offsets, Total);
	EXPECT_EQ(Offsets, (TArray<float>{0.0f, 35.0f, 80.0f}));
	EXPECT_EQ(Total, 130.0f);
}

TEST_F(FMenuPagePainterTest, AWarmPagePaintMeasuresNoTextAndAllocatesOnlyTheEnginesPointsOfEachLine)
{
	// The engine takes a line's points by value, so each line element costs its one array; every
	// other element of a warm frame reuses what the caches and the element list already hold.
	FZQRuntime& Runtime = Start();
	// The restart case has to stay last: the changed value remains in the shared runtime, and a
	// later case would show the notice too.
	const struct
	{
		const TCHAR* Theme;
		int32 Lines;
		// With a Restart-mode value changed, so that the header shows its notice; the last case.
		bool bRestart = false;
	} Cases[] = {
		{TEXT("pad24"), 0},
		{TEXT("ruled"), 2},
		{TEXT("marked"), 0},
		{TEXT("railed"), 0},
		{TEXT("numbered"), 0},
		{TEXT("pad24"), 0, true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme) + (Case.bRestart ? " with a restart" : ""));
		if (Case.bRestart)
		{
			Runtime.SetSettingValue(TEXT("hud.dx12"), zq::Value::FromBool(true), false, GetLocalPlayer(0));
			ASSERT_TRUE(Runtime.IsRestartRequired());
		}
		const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		FSlateWindowElementList Elements;
		Paint(Core, Elements);
		// Two paints fill the caches and let the element list grow to its size before anything is
		// counted.
		Paint(Core, Elements);
		const int32 Measures = Core.StyledTextMeasures;
		int64 Allocations = 0;
		{
			// The counter lives in its own block around the single paint, and its count is read at
			// once, so the loop and the checks below are not counted.
			const FAllocationCounter Counter;
			Paint(Core, Elements);
			Allocations = Counter.GetCount();
		}
		int32 Lines = 0;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			Lines += Elements.GetElement(Index).GetElementType() == FSlateDrawElement::EElementType::ET_Line ? 1 : 0;
		}
		// Checked apart from the allocations. Otherwise a theme that stopped drawing its lines
		// would still pass, with 0 equal to 0.
		EXPECT_EQ(Lines, Case.Lines);
		EXPECT_EQ(Allocations, Lines);
		EXPECT_EQ(Core.StyledTextMeasures, Measures);
	}
}

TEST_F(FMenuPagePainterTest, KeptLabelsAndLooksDrawAsAFreshPaintWhateverChangedBetweenFrames)
{
	// Each change between two frames, after which the warm frame must show what a core that kept
	// nothing draws; a kept draw left stale by the change shows as a difference.
	FZQRuntime& Runtime = Start();
	const struct
	{
		const char* Name;
		const TCHAR* Theme;
		// Applied straight to the core between two paints, without a frame in which the menu could
		// refresh itself. The painters alone have to notice the difference.
		TFunction<void(FZQMenuCore&)> Change;
		// The size of the paints after the change; the first two are always 1920 x 1080. Where the
		// change does nothing, the size is the change.
		FVector2f Size;
		// 1 when the change must leave a tab strip, 0 a rail, -1 either.
		int32 Tabs = -1;
	} Cases[] = {
		{"a page renamed", TEXT("pad24"), [](FZQMenuCore& Core) { Core.PageList.Pages[1].Label = FText::FromString(TEXT("Sound and Music")); }, {1920, 1080}},
		{"the current page's title renamed", TEXT("pad24"), [](FZQMenuCore& Core) { Core.PageList.Pages[0].Label = FText::FromString(TEXT("Display")); }, {1920, 1080}},
		{"the menu titled", TEXT("pad24"), [](FZQMenuCore& Core) { Core.Title = FText::FromString(TEXT("Options")); }, {1920, 1080}},
		{"the palette changed", TEXT("painted"), [](FZQMenuCore& Core) { Core.Skin->ApplyPaletteOverrides({{"ink", zq::ThemeColor{0.9f, 0.2f, 0.6f, 1.0f}}}); }, {1920, 1080}},
		{"a smaller page", TEXT("pad24"), [](FZQMenuCore&) {}, {1280, 720}},
		{"a tab half hovered", TEXT("painted"), [](FZQMenuCore& Core) { Core.TabHoverRamps = TArray<float>{0.0f, 0.0f, 0.5f}; }, {1920, 1080}},
		{"another page current",
			TEXT("painted"),
			[](FZQMenuCore& Core) {
				Core.SwitchPage(2, 1);
				// The ramps are set to their end state by hand because nothing ticks here: the
				// third tab is drawn fully selected and the others not at all.
				Core.TabRamps = TArray<float>{0.0f, 0.0f, 1.0f};
			},
			{1920, 1080}},
		{"a rail page renamed", TEXT("railed"), [](FZQMenuCore& Core) { Core.PageList.Pages[2].Label = FText::FromString(TEXT("Heads-up")); }, {1920, 1080}},
		{"the rail's palette changed", TEXT("painted_rail"),
			[](FZQMenuCore& Core) { Core.Skin->ApplyPaletteOverrides({{"ink", zq::ThemeColor{0.1f, 0.8f, 0.3f, 1.0f}}}); }, {1920, 1080}},
		{"ruled, on a smaller page", TEXT("ruled"), [](FZQMenuCore&) {}, {1366, 768}},
		{"a numbered rail's page renamed", TEXT("numbered"), [](FZQMenuCore& Core) { Core.PageList.Pages[1].Label = FText::FromString(TEXT("Sound")); }, {1920, 1080}},
		// Too small for a rail: the rail's items become tabs.
		{"a rail turned tabs", TEXT("painted_rail"), [](FZQMenuCore& Core) { ASSERT_FALSE(Core.Layout.bTabs); }, {700, 560}, 1},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		FSlateWindowElementList Elements;
		Paint(Core, Elements);
		Paint(Core, Elements);
		const std::string Before = DescribeElements(Elements);
		Case.Change(Core);
		Paint(Core, Elements, Case.Size);
		const std::string Warm = DescribeElements(Elements);
		// Guards the comparison below: a change that altered nothing on screen would make it pass
		// without testing anything.
		EXPECT_NE(Warm, Before);
		if (Case.Tabs >= 0)
		{
			EXPECT_EQ(Core.Layout.bTabs, Case.Tabs == 1);
		}
		// Drops the kept draws of the page and of each row, so the next paint has to build them
		// again from the same state, size and look.
		Core.PageDraws = FZQPageDraws();
		for (TPair<FString, FZQValueState>& Row : Core.ValueStates)
		{
			Row.Value.Draws = FZQRowDraws();
		}
		Paint(Core, Elements, Case.Size);
		// Runs are compared by pointer here as well. A rebuilt label still matches because the
		// shared cache hands out the same run for the same text and font.
		EXPECT_EQ(Warm, DescribeElements(Elements));
	}
}

TEST_F(FMenuPagePainterTest, APageTextMadeAfreshWithTheSameCharactersKeepsItsLabelsAndMeasuresNothing)
{
	FZQRuntime& Runtime = Start();
	const TSharedRef<SZQMenu> Menu = OpenMenu(Runtime, TEXT("pad24"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FSlateWindowElementList Elements;
	Paint(Core, Elements);
	const std::string Before = DescribeElements(Elements);
	// The rows fit their labels through the emptied caches every time; the page's kept labels
	// add nothing to that, whether their texts are the same or made afresh.
	const auto MeasuresOfAColdCache = [&Core, &Elements] {
		// Both caches are emptied so that any label fitted again has to be measured and shows in
		// the counter. A page label rebuilt without need would otherwise be hidden by a cache hit.
		Core.StyledTextCache.Reset();
		Core.LabelWidthCache.Reset();
		// The rows' own kept labels are dropped too, so that they measure through the caches.
		for (TPair<FString, FZQValueState>& Row : Core.ValueStates)
		{
			Row.Value.Draws = FZQRowDraws();
		}
		const int32 Measures = Core.StyledTextMeasures;
		Paint(Core, Elements);
		return Core.StyledTextMeasures - Measures;
	};
	const int32 RowMeasures = MeasuresOfAColdCache();
	// Proves that the counter moves for the rows; with a baseline of 0 the comparison below would
	// say little.
	EXPECT_GT(RowMeasures, 0);
	for (FZQPageView& Page : Core.PageList.Pages)
	{
		// Gives each label a new text object with the same characters, as a refreshed page list
		// might. Kept labels therefore have to be matched by content and not by the text's
		// identity.
		Page.Label = FText::FromString(Page.Label.ToString());
	}
	// The rows cost the same as before, so an equal count means the page's own labels added no
	// measure.
	EXPECT_EQ(MeasuresOfAColdCache(), RowMeasures);
	EXPECT_EQ(DescribeElements(Elements), Before);
}
