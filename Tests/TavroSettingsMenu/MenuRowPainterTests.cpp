// The settings menu's row painters into the stand-in's element list: labels and reason lines,
// change markers, lock and restart marks with their drawn stand-ins, the cost meter, toggles,
// choices and sliders of each style kind, key chips, the focus frame, headings and rules.
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "UI/ZQColor.h"
#include "UI/ZQIcons.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"

#include <vector>

namespace
{
	// Each theme sets one look and leaves the rest alone, so a test opens the theme whose figures
	// it measures. Some values lie past what the painters draw as written, such as a ring width of
	// 1, 1 segment or a rule of 40, and the tests expect the raised or clamped result. The tests
	// name these themes by id and rely on the numbers, so a change here moves the expected sizes
	// below.
	const char* const PainterRowsRecipe = R"(zqset 1
theme plain "Plain" {
  layout tabs { }
}
theme marks "Marks" {
  layout tabs { }
  palette { accent #00FF00 }
  style row.marker { kind bar }
  style toggle { track_on #00FF00; track_off #FF0000 }
  style keycap { bg #FFFFFF80 }
}
theme kept "Kept" {
  layout tabs { }
  palette { accent #00FF00 }
  style row.label {
    color #FFFFFF
    hover { color #FFFF00 }
    focus { color accent }
    pressed { color #FF00FF }
    disabled { color #808080 }
    changed { color #00FFFF }
  }
  style row.value { focus { color #0000FF } }
  style toggle {
    track_on accent
    track_off #FF0000
    focus { opacity 0.5 }
  }
}
theme tog_segmented "Segmented Toggle" {
  layout tabs { }
  style toggle { kind segmented }
}
theme tog_checkbox "Checkbox" {
  layout tabs { }
  style toggle { kind checkbox }
}
theme tog_diamond "Diamond" {
  layout tabs { }
  style toggle { kind checkbox; shape diamond }
}
theme tog_text "Text Toggle" {
  layout tabs { }
  style toggle { kind text }
}
theme segments "Segments" {
  layout tabs { }
  style choice { kind segmented }
}
theme seg_default "S20" {
  layout tabs { }
  style slider { kind segments }
}
theme seg1 "S1" {
  layout tabs { }
  style slider { kind segments; segments 1 }
}
theme seg2 "S2" {
  layout tabs { }
  style slider { kind segments; segments 2 }
}
theme seg64 "S64" {
  layout tabs { }
  style slider { kind segments; segments 64 }
}
theme f_ring "Ring" {
  layout tabs { }
  style focus { kind ring; width 1; color #00FFFF }
}
theme f_brackets "Brackets" {
  layout tabs { }
  style focus { kind brackets; color #00FFFF }
}
theme f_bar "Bar" {
  layout tabs { }
  style focus { kind bar; width 1; color #00FFFF }
}
theme f_underline "Underline" {
  layout tabs { }
  style focus { kind underline; color #00FFFF }
}
theme f_sweep "Sweep" {
  layout tabs { }
  style focus { kind bar; sweep #FFFFFF; ends dot; ends_size 10 }
  motion sweep 0.2s linear
}
theme rules "Rules" {
  layout tabs { }
  style section { rule 0.5 #FFFFFF; align center }
}
theme rule_wide "Wide Rule" {
  layout tabs { }
  style section { rule 40 #FFFFFF }
  style mainmenu.title {
    rule 1 #FFFFFF
    rule_width 200
    rule_mark diamond
  }
}
page video "Video" {
  toggle vsync "Vertical Sync"
}
)";

	// The row spans x 100 to 1100 and y 100 to 160. Tests that measure one control or the focus
	// frame pass their own rectangles instead.
	const FZQMenuRect RowRect{100.0f, 100.0f, 1000.0f, 60.0f};

	// A root geometry of scale 1 with no offset, so the sizes and places read back from the
	// elements are the very units given to the painters.
	FGeometry RowsPage()
	{
		return FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
	}

	// The kinds used here are 0 for a toggle, 1 for a slider, 2 for a choice, 3 for a button row
	// and 5 for key bindings. Every view has the id "paint.row", which is the first half of the
	// hint names looked up later, as in "paint.row|note".
	FZQSettingView MakePaintView(uint8 Kind, const TCHAR* Label = TEXT("Row"))
	{
		FZQSettingView View;
		View.Id = TEXT("paint.row");
		View.Kind = Kind;
		View.Label = FText::FromString(Label);
		return View;
	}

	// Makes options o0, o1 and so on with the labels "Option 0", "Option 1". Selected may be -1
	// for a choice without a current option.
	FZQSettingView MakePaintChoice(int32 Count, int32 Selected)
	{
		FZQSettingView View = MakePaintView(2, TEXT("Quality"));
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FZQOptionView Option;
			Option.Id = FString::Printf(TEXT("o%d"), Index);
			Option.Label = FText::FromString(FString::Printf(TEXT("Option %d"), Index));
			View.Options.Add(Option);
		}
		View.SelectedIndex = Selected;
		// The index is checked first, so Selected = -1 gives an empty value text instead of
		// reading outside the array.
		View.ValueText = View.Options.IsValidIndex(Selected) ? View.Options[Selected].Label : FText::GetEmpty();
		return View;
	}

	// The result points at the list's own elements, so it must be read before the list is reset or
	// painted into again.
	std::vector<const FSlateDrawElement*> ElementsOf(const FSlateWindowElementList& Elements, FSlateDrawElement::EElementType Type)
	{
		std::vector<const FSlateDrawElement*> Found;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			if (Elements.GetElement(Index).GetElementType() == Type)
			{
				Found.push_back(&Elements.GetElement(Index));
			}
		}
		return Found;
	}

	// The drawn texts in order, joined by "|".
	std::string TextsOf(const FSlateWindowElementList& Elements)
	{
		std::string Joined;
		for (const FSlateDrawElement* Element : ElementsOf(Elements, FSlateDrawElement::EElementType::ET_Text))
		{
			// The bar goes in only once something has been joined, so two texts read "Off|On", and
			// a list without texts gives an empty string.
			Joined += (Joined.empty() ? "" : "|") + MenuTest::U8(Element->Text);
		}
		return Joined;
	}

	// Boxes of that size (within a hundredth), in order.
	std::vector<const FSlateDrawElement*> BoxesSized(const FSlateWindowElementList& Elements, float Width, float Height)
	{
		std::vector<const FSlateDrawElement*> Found;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			// Plain and rounded boxes count alike, so a look that rounds its corners is still
			// found by its size.
			const bool bBox = Element.GetElementType() == FSlateDrawElement::EElementType::ET_Box || Element.GetElementType() == FSlateDrawElement::EElementType::ET_RoundedBox;
			if (bBox && FMath::Abs(Element.GetLocalSize().X - Width) < 0.01 && FMath::Abs(Element.GetLocalSize().Y - Height) < 0.01)
			{
				Found.push_back(&Element);
			}
		}
		return Found;
	}

	// Every element of a paint as one line each: kind, layer, place, tint, and a text's string,
	// size and font, a box's brush colour, outline and corners, or a mesh's first vertex.
	std::string DescribeRowElements(const FSlateWindowElementList& Elements)
	{
		// Two paints are compared by these strings, so a difference smaller than the printed
		// decimals goes unseen: 0.01 of a unit for places and sizes, 0.001 for colours.
		FString Text;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			Text += FString::Printf(TEXT("%d L%d %.2f,%.2f %.2fx%.2f tint %.3f %.3f %.3f %.3f"), int32(Element.GetElementType()), Element.GetLayer(), Element.GetPosition().X,
				Element.GetPosition().Y, Element.GetLocalSize().X, Element.GetLocalSize().Y, Element.Tint.R, Element.Tint.G, Element.Tint.B, Element.Tint.A);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text)
			{
				// The font is printed as an address, which tells two font objects of the same size
				// apart. The string therefore only makes sense against another one from the same
				// run.
				Text += FString::Printf(TEXT(" \"%s\" %.2f %p"), *Element.Text, Element.FontInfo.Size, static_cast<const void*>(Element.FontInfo.GetCompositeFont()));
			}
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Box || Element.GetElementType() == FSlateDrawElement::EElementType::ET_RoundedBox)
			{
				const FLinearColor Fill = Element.Brush.TintColor.GetSpecifiedColor();
				const FSlateBrushOutlineSettings& Outline = Element.Brush.OutlineSettings;
				const FLinearColor Line = Outline.Color.GetSpecifiedColor();
				Text += FString::Printf(TEXT(" brush %.3f %.3f %.3f %.3f outline %.3f %.3f %.3f %.3f width %.2f radii %.2f %.2f %.2f %.2f"), Fill.R, Fill.G, Fill.B, Fill.A, Line.R, Line.G,
					Line.B, Line.A, Outline.Width, Outline.CornerRadii.X, Outline.CornerRadii.Y, Outline.CornerRadii.Z, Outline.CornerRadii.W);
			}
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_CustomVerts && Element.Vertices.Num() > 0)
			{
				// Only the vertex count and the first vertex are described; meshes that differ
				// further on read the same.
				const FSlateVertex& First = Element.Vertices[0];
				Text += FString::Printf(TEXT(" %d verts from %.2f,%.2f colour %u"), Element.Vertices.Num(), First.Position.X, First.Position.Y, First.Color.DWColor());
			}
			Text += TEXT("\n");
		}
		return MenuTest::U8(Text);
	}

	int32 CountKind(const TArray<FZQHitRegion>& Regions, uint8 Kind)
	{
		return Regions.FilterByPredicate([Kind](const FZQHitRegion& Region) { return Region.Kind == Kind; }).Num();
	}

	// Matches the end of the brush's resource name, so the icons may come from whichever folder
	// UseIcons has set.
	bool HasIcon(const FSlateWindowElementList& Elements, const TCHAR* File)
	{
		for (const FSlateDrawElement* Element : ElementsOf(Elements, FSlateDrawElement::EElementType::ET_Box))
		{
			if (Element->Brush.GetResourceName().ToString().EndsWith(File))
			{
				return true;
			}
		}
		return false;
	}
}

class FMenuRowPainterTest : public FSettingsMenuTest
{
protected:
	void SetUp() override
	{
		// The base class is set up first, as the game is then started through its helper. Runtime
		// is the address of the object that helper returns, so this class must not delete it.
		FSettingsMenuTest::SetUp();
		Runtime = &StartGameWithRecipe(1, PainterRowsRecipe);
		Runtime->GetRecipes().ResetStyleSet();
	}

	void TearDown() override
	{
		// The icon cache is reached through Get() and is shared between tests, so it is emptied
		// here before the base class takes the game down.
		FZQIconCache::Get().Empty();
		FSettingsMenuTest::TearDown();
	}

	// Runs the new menu for two frames before a test touches it. The caller has to hold the
	// returned reference for as long as it uses the core or the skin taken from it.
	TSharedRef<SZQMenu> OpenMenu(const TCHAR* Theme)
	{
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		const TSharedRef<SZQMenu> Menu = MakeMenu(Runtime, GetLocalPlayer(0), Options);
		Frame(*Menu);
		Frame(*Menu);
		return Menu;
	}

	// The shipped icons, or a folder without any.
	static void UseIcons(bool bShipped)
	{
		// The cache is emptied before the folder changes, so an icon loaded from the former folder
		// cannot answer for the new one. The folder that does not exist is what makes the painters
		// draw their own shapes.
		FZQIconCache& Cache = FZQIconCache::Get();
		Cache.Empty();
		Cache.IconsFolder = bShipped ? FString(UTF8_TO_TCHAR(TAVRO_THEMES_DIR)) + TEXT("/../icons") : FString(TEXT("/nonexistent/icons"));
		Cache.bIconsFolderSet = true;
	}

	// The element list and the hit regions are emptied before each paint, so whatever a test
	// counts afterwards comes from this one row. State may be null, and the default row has no
	// note lines.
	static int32 PaintOne(FZQMenuCore& Core, FSlateWindowElementList& Elements, const FZQSettingView& View, const FZQValueState* State = nullptr, const FZQMenuRow& Row = FZQMenuRow())
	{
		Elements.ResetElementList();
		Core.HitRegions.Reset();
		return Core.PaintRow(RowsPage(), Elements, 0, 0, Row, View, RowRect, State, 1.0f, true);
	}

	// Set in SetUp, so it is null only before that. OpenMenu and the theme lookup go through it.
	FZQRuntime* Runtime = nullptr;
};

TEST_F(FMenuRowPainterTest, LabelsAreShortenedWithOneEllipsisAndNotesReadOverTheRowOrTakeTheLabelColour)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FSlateWindowElementList Elements;
	FString Long;
	for (int32 Word = 0; Word < 40; ++Word)
	{
		// Forty times seven characters make a label of 280, far more than the row has room for.
		Long += TEXT("Shadow ");
	}
	PaintOne(Core, Elements, MakePaintView(1, *Long));
	// The label is the first text drawn, so it ends at the first bar. Without a bar find returns
	// npos and substr keeps the whole string.
	const std::string Label = TextsOf(Elements).substr(0, TextsOf(Elements).find('|'));
	// The ellipsis takes three bytes in UTF-8, so one that ends the label starts at size - 3. The
	// last one is looked for here and the first one below; both at the same place means there is
	// exactly one.
	EXPECT_EQ(Label.rfind("\xE2\x80\xA6"), Label.size() - 3) << Label;
	EXPECT_EQ(Label.find("\xE2\x80\xA6"), Label.size() - 3) << "one ellipsis";

	// The note colour: the first step towards the label colour that reads at 4.8 over black.
	const FLinearColor Black(0.0f, 0.0f, 0.0f, 1.0f);
	struct FCase
	{
		const char* Name;
		FLinearColor Start;
		bool bReadable;
	};
	// By the WCAG formula a colour over black has the ratio (L + 0.05) / 0.05. The first start
	// gives 17 and passes as it is; 0.02 gives 1.4, and white at an alpha of 0.05 shows as 0.05
	// and gives 2, so these two have to move.
	const FCase Cases[] = {
		{"a readable start stays", FLinearColor(0.8f, 0.8f, 0.8f, 1.0f), true},
		{"a dark start brightens", FLinearColor(0.02f, 0.02f, 0.02f, 1.0f), true},
		{"a transparent start gains alpha", FLinearColor(1.0f, 1.0f, 1.0f, 0.05f), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FLinearColor Note = Core.GetNoteTextColor(Case.Start, EZQStyleState::Disabled, 0.0f, 0.0f, 0.0f);
		// The note is laid over black by hand: the ground adds nothing, so what shows is the
		// colour times its alpha. Without this a nearly transparent white would count as full
		// white.
		const float Alpha = FMath::Clamp(Note.A, 0.0f, 1.0f);
		const FLinearColor Shown(Alpha * Note.R, Alpha * Note.G, Alpha * Note.B, 1.0f);
		EXPECT_GE(ZQColor::ContrastRatio(Shown, Black), 4.8f);
	}
	// A start that already reads comes back as it was, not moved a step towards the label colour.
	EXPECT_TRUE(Core.GetNoteTextColor(FLinearColor(0.8f, 0.8f, 0.8f, 1.0f), 0, 0.0f, 0.0f, 0.0f).Equals(FLinearColor(0.8f, 0.8f, 0.8f, 1.0f)));
	// A label colour no step makes readable (dark ink on the black ground) is the answer itself.
	FZQPalette Dark;
	Dark["bg"] = zq::ThemeColor{1.0f, 1.0f, 1.0f, 1.0f};
	Core.Skin->ApplyPaletteOverrides(Dark);
	// Read after the override, so that it is the label colour under the changed palette and not
	// the one the menu opened with.
	const FLinearColor Target = Core.Skin->GetTextStyle(FZQStyleParts::Get().RowLabel).Color;
	EXPECT_TRUE(Core.GetNoteTextColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), EZQStyleState::Disabled, 0.0f, 0.0f, 0.0f).Equals(Target));

	// Notes are drawn under the label, the first a hint target of the row.
	Core.LabelLineHeight = 26.0f;
	// Both line heights are set by hand, since the row is painted directly with a note the menu
	// did not lay out itself.
	Core.NoteLineHeight = 22.0f;
	FZQMenuRow Noted;
	Noted.LabelLines = {FText::FromString(TEXT("Needs DirectX 12."))};
	FZQValueState State;
	FZQSettingView Disabled = MakePaintView(0, TEXT("Ray Tracing"));
	// A disabled row carries the lock mark, which is why the lock hint is found below while the
	// restart and cost hints are not.
	Disabled.bEnabled = false;
	PaintOne(Core, Elements, Disabled, &State, Noted);
	// "Ray Tracing" is 11 characters, the bar 1 and the note 17, together 29. Texts the control
	// draws after them are left out of the comparison.
	EXPECT_EQ(TextsOf(Elements).substr(0, 29), "Ray Tracing|Needs DirectX 12.");
	FZQMenuRect Hint;
	// The state goes into the map after the paint, so that the entry holds the places the paint
	// recorded. The hint lookup names the row by its id, and finds them through this entry.
	Core.ValueStates.Add(Disabled.Id, State);
	EXPECT_TRUE(Core.FindHintRegion(TEXT("paint.row|note"), Hint));
	EXPECT_TRUE(Core.FindHintRegion(TEXT("paint.row|lock"), Hint));
	EXPECT_FALSE(Core.FindHintRegion(TEXT("paint.row|restart"), Hint));
	EXPECT_FALSE(Core.FindHintRegion(TEXT("paint.row|cost"), Hint));
}

TEST_F(FMenuRowPainterTest, MarkersAreFilledOrOutlinedAndLockAndRestartMarksFallBackToDrawnShapes)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("marks"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FSlateWindowElementList Elements;
	// The bar marker: 3.6 x 20.8 at size 8, a box when filled, a closed line when pending.
	struct FMarkerCase
	{
		const char* Name;
		bool bChanged;
		bool bPending;
		int32 Boxes;
		int32 Lines;
	};
	// The pair of flags is tried in all four combinations. When both are set the filled marker
	// wins, so a row never shows the box and the outline together.
	const FMarkerCase Markers[] = {
		{"changed", true, false, 1, 0},
		{"pending", false, true, 0, 1},
		{"changed and pending is filled", true, true, 1, 0},
		{"neither", false, false, 0, 0},
	};
	for (const FMarkerCase& Case : Markers)
	{
		SCOPED_TRACE(Case.Name);
		FZQSettingView View = MakePaintView(3);
		View.bChanged = Case.bChanged;
		View.bPending = Case.bPending;
		PaintOne(Core, Elements, View);
		EXPECT_EQ(int32(BoxesSized(Elements, 3.6f, 20.8f).size()), Case.Boxes);
		// The button's chevron is the one other line.
		EXPECT_EQ(int32(ElementsOf(Elements, FSlateDrawElement::EElementType::ET_Line).size()), Case.Lines + 1);
	}

	struct FIconCase
	{
		const char* Name;
		bool bIcons;
		bool bEnabled;
		bool bRestart;
		const TCHAR* Icon;
		// DrawnLock counts the box that is the padlock's body, Arcs the line elements. The padlock
		// needs one of each, the restart arrow a line alone, and an icon neither.
		int32 DrawnLock;
		int32 Arcs;
	};
	const FIconCase Icons[] = {
		{"a locked row's icon", true, false, false, TEXT("lock.svg"), 0, 0},
		{"the drawn padlock", false, false, false, nullptr, 1, 1},
		{"a restart row's icon", true, true, true, TEXT("restart.svg"), 0, 0},
		{"the drawn restart arrow", false, true, true, nullptr, 0, 1},
		{"a locked row that needs a restart shows the lock", true, false, true, TEXT("lock.svg"), 0, 0},
	};
	for (const FIconCase& Case : Icons)
	{
		SCOPED_TRACE(Case.Name);
		UseIcons(Case.bIcons);
		// This kind draws no line of its own, as the icon cases expect none, so every line counted
		// here belongs to the mark. A button row would add its chevron.
		FZQSettingView View = MakePaintView(4);
		View.bEnabled = Case.bEnabled;
		View.bRestartRequired = Case.bRestart;
		PaintOne(Core, Elements, View);
		if (Case.Icon)
		{
			EXPECT_TRUE(HasIcon(Elements, Case.Icon));
		}
		// Looks for the mark the row must not have. For the last case, disabled and in need of a
		// restart, this is what shows that the lock replaces the restart icon and does not stand
		// beside it.
		EXPECT_FALSE(HasIcon(Elements, Case.bEnabled ? TEXT("lock.svg") : TEXT("restart.svg")));
		EXPECT_EQ(int32(BoxesSized(Elements, 12.96f, 9.36f).size()), Case.DrawnLock);
		EXPECT_EQ(int32(ElementsOf(Elements, FSlateDrawElement::EElementType::ET_Line).size()), Case.Arcs);
	}
}

TEST_F(FMenuRowPainterTest, TheCostMeterShowsTheHighestFigureOnAFocusedRowThatHasAValueWorthItsCost)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	// The meter is a fact drawn on the row itself, so the layout is told to put facts there before
	// anything is painted.
	Core.Layout.bFactsOnRows = true;
	struct FCase
	{
		const char* Name;
		// Counts only where Option is null; with an option the view is made as a choice, whatever
		// stands here.
		uint8 Kind;
		bool bOn;
		const TCHAR* Option;
		// For all three figures 255 means that none is given, so it must be left out before the
		// highest is taken.
		uint8 Gpu;
		uint8 Vram;
		uint8 Cpu;
		int32 Level;
	};
	// The level is the highest figure present, at most 3: 1 and 3 with no third figure give 3, and
	// 9 gives 3 as well. A toggle that is off costs nothing, nor does a choice set to "off" or
	// "none" in either case of letters, even with figures of 2.
	const FCase Cases[] = {
		{"GPU 1, VRAM 3, no CPU figure", 1, false, nullptr, 1, 3, 255, 3},
		{"an off toggle", 0, false, nullptr, 2, 2, 2, 0},
		{"an on toggle", 0, true, nullptr, 2, 255, 255, 2},
		{"an \"off\" choice", 2, false, TEXT("off"), 2, 2, 2, 0},
		{"a \"NONE\" choice", 2, false, TEXT("NONE"), 2, 2, 2, 0},
		{"a \"high\" choice", 2, false, TEXT("high"), 1, 255, 255, 1},
		{"no figures", 1, false, nullptr, 255, 255, 255, 0},
		{"figures above 3", 1, false, nullptr, 9, 255, 255, 3},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQSettingView View = Case.Option ? MakePaintChoice(2, 0) : MakePaintView(Case.Kind);
		if (Case.Option)
		{
			// Only the id of the selected option is replaced; its label stays "Option 0". The
			// level must therefore come from the id, not from the text the player reads.
			View.Options[0].Id = Case.Option;
		}
		View.bValue = Case.bOn;
		View.CostGpu = Case.Gpu;
		View.CostVram = Case.Vram;
		View.CostCpu = Case.Cpu;
		EXPECT_EQ(Core.GetRowCostLevel(View), Case.Level);
	}
	// A focused row draws the vram icon and three lit segments of 22 x 10 after its label.
	UseIcons(true);
	FZQSettingView View = MakePaintView(1, TEXT("Textures"));
	// VRAM is the higher of the two figures, so its icon is the one that stands beside the meter.
	View.CostGpu = 1;
	View.CostVram = 3;
	FZQValueState Focused;
	Focused.Focus = 1.0f;
	FSlateWindowElementList Elements;
	PaintOne(Core, Elements, View, &Focused);
	EXPECT_TRUE(HasIcon(Elements, TEXT("vram.svg")));
	const std::vector<const FSlateDrawElement*> Segments = BoxesSized(Elements, 22.0f, 10.0f);
	ASSERT_EQ(Segments.size(), 3u);
	for (const FSlateDrawElement* Segment : Segments)
	{
		EXPECT_NEAR(Segment->Tint.A, Segments[0]->Tint.A, 1e-4f) << "all three lit";
	}
	// Not without focus, and not on a row with notes.
	Focused.Focus = 0.0f;
	PaintOne(Core, Elements, View, &Focused);
	EXPECT_EQ(BoxesSized(Elements, 22.0f, 10.0f).size(), 0u);
	Focused.Focus = 1.0f;
	FZQMenuRow Noted;
	// The focus is full again here, so it is the note alone that keeps the meter away.
	Noted.LabelLines = {FText::FromString(TEXT("A note"))};
	PaintOne(Core, Elements, View, &Focused, Noted);
	EXPECT_EQ(BoxesSized(Elements, 22.0f, 10.0f).size(), 0u);
}

TEST_F(FMenuRowPainterTest, ASwitchKnobFollowsAnOvershootingSpringWhileTheTrackColourStopsAtItsState)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("marks"));
	FZQMenuCore& Core = CoreOf(*Menu);
	// In this theme the accent and the toggle's track_on are the same green, so the accent serves
	// as the expected track colour. The two have to stay equal in the recipe.
	const FLinearColor On = Core.Skin->GetColor("accent", FLinearColor::White);
	// The recipe writes track_off as an sRGB hex colour while the tints are linear, so the
	// expected red is converted too.
	const FLinearColor Off = ZQColor::SRGBToLinear(FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	// The switch is 64 x 32 at the cell's right end, the knob 24 with a gap of 8.
	const float Left = 300.0f - 64.0f;
	struct FCase
	{
		const char* Name;
		bool bOn;
		// Spring is where the knob stands, 0 for off and 1 for on, and it may pass both ends.
		// Colour is the share of the on colour the track should then show, which stays between 0
		// and 1.
		float Spring;
		float Colour;
	};
	// The knob travels 64 - 24 - 8 = 32 and rests at x 240 or 272. A spring of 1.2 puts it at
	// 278.4, one of -0.2 at 233.6, just left of the track, while the colour holds at its end. Half
	// way on, the knob is at 256 but the colour is already at 0.65; on the way off no such jump is
	// made.
	const FCase Cases[] = {
		{"on past the end", true, 1.2f, 1.0f},
		{"on half way jumps to 65 %", true, 0.5f, 0.65f},
		{"off below the start", false, -0.2f, 0.0f},
		{"off at a quarter", false, 0.25f, 0.25f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQSettingView View = MakePaintView(0);
		View.bValue = Case.bOn;
		FZQValueState State;
		State.PositionSpring = zq::Spring{Case.Spring, 0.0f, Case.bOn ? 1.0f : 0.0f};
		FSlateWindowElementList Elements;
		Core.PaintToggleControl(RowsPage(), Elements, 0, View, FZQMenuRect{0.0f, 0.0f, 300.0f, 60.0f}, &State, 0, 0.0f, 1.0f, 0, true);
		// More than one box may have the track's or the knob's size, so the last one drawn is
		// measured.
		const std::vector<const FSlateDrawElement*> Track = BoxesSized(Elements, 64.0f, 32.0f);
		const std::vector<const FSlateDrawElement*> Knob = BoxesSized(Elements, 24.0f, 24.0f);
		ASSERT_FALSE(Track.empty());
		ASSERT_FALSE(Knob.empty());
		// The expected colour is mixed by the skin's own Lerp, so this pins the share of the two
		// colours and not the way they are blended. The tolerance is two steps of an 8-bit
		// channel.
		EXPECT_TRUE(Track.back()->Tint.Equals(FZQFill::Lerp(FZQFill::MakeSolid(Off), FZQFill::MakeSolid(On), Case.Colour).Color, 2.0f / 255.0f));
		EXPECT_NEAR(Knob.back()->GetPosition().X, Left + 4.0f + 32.0f * Case.Spring, 0.01);
	}
}

// A row's state keeps what was worked out for drawing it. Each case fills that store, changes one
// thing the look depends on and paints again, then paints once more from an emptied store. If the
// two differ, something stale was drawn.
TEST_F(FMenuRowPainterTest, KeptRowAndToggleLooksDrawExactlyWhatARowThatKeptNothingDraws)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Theme;
		bool bOn;
		// Gets everything the look can depend on, so one case can alter the view, another the
		// state, the rectangle or the skin. What it alters must show in the description, or the
		// inequality below fails.
		TFunction<void(FZQMenuCore&, FZQSettingView&, FZQValueState&, FZQMenuRect&)> Change;
	};
	const FCase Cases[] = {
		{"switched on", TEXT("marks"), false, [](FZQMenuCore&, FZQSettingView& View, FZQValueState& State, FZQMenuRect&) {
			 // The value and the spring are moved together, as the row would stand once the switch
			 // has come to rest.
			 View.bValue = true;
			 State.PositionSpring = zq::Spring{1.0f, 0.0f, 1.0f};
		 }},
		{"the knob part way", TEXT("marks"), false, [](FZQMenuCore&, FZQSettingView&, FZQValueState& State, FZQMenuRect&) { State.PositionSpring = zq::Spring{0.3f, 0.0f, 1.0f}; }},
		{"focused", TEXT("kept"), true, [](FZQMenuCore&, FZQSettingView&, FZQValueState& State, FZQMenuRect&) { State.Focus = 1.0f; }},
		{"half hovered and pressed", TEXT("kept"), true, [](FZQMenuCore&, FZQSettingView&, FZQValueState& State, FZQMenuRect&) {
			 State.Hover = 0.5f;
			 State.Press = 1.0f;
		 }},
		{"disabled", TEXT("kept"), true, [](FZQMenuCore&, FZQSettingView& View, FZQValueState&, FZQMenuRect&) { View.bEnabled = false; }},
		{"changed", TEXT("kept"), true, [](FZQMenuCore&, FZQSettingView& View, FZQValueState&, FZQMenuRect&) { View.bChanged = true; }},
		{"renamed", TEXT("plain"), true, [](FZQMenuCore&, FZQSettingView& View, FZQValueState&, FZQMenuRect&) { View.Label = FText::FromString(TEXT("Frame Limit")); }},
		{"a lower row", TEXT("plain"), true, [](FZQMenuCore&, FZQSettingView&, FZQValueState&, FZQMenuRect& Rect) { Rect.H = 36.0f; }},
		{"the palette changed", TEXT("kept"), true, [](FZQMenuCore& Core, FZQSettingView&, FZQValueState&, FZQMenuRect&) {
			 // Neither the view nor the state is touched here, so the kept look has to notice the
			 // change from the skin.
			 Core.Skin->ApplyPaletteOverrides({{"accent", zq::ThemeColor{0.9f, 0.2f, 0.6f, 1.0f}}});
		 }},
		{"a segmented toggle switched on", TEXT("tog_segmented"), false, [](FZQMenuCore&, FZQSettingView& View, FZQValueState& State, FZQMenuRect&) {
			 View.bValue = true;
			 State.PositionSpring = zq::Spring{1.0f, 0.0f, 1.0f};
		 }},
		// The label, shortened to the room the wider cell leaves, shows a stale cell width.
		{"a state text grown past its cell", TEXT("tog_text"), true, [](FZQMenuCore&, FZQSettingView& View, FZQValueState&, FZQMenuRect&) {
			 View.ValueText = FText::FromString(TEXT("On for every screen and every player"));
			 View.Label = FText::FromString(TEXT("Vertical sync waits for the display before each frame is shown, which ends tearing but adds a little latency"));
		 }},
		{"a checkbox switched off", TEXT("tog_checkbox"), true, [](FZQMenuCore&, FZQSettingView& View, FZQValueState& State, FZQMenuRect&) {
			 View.bValue = false;
			 State.PositionSpring = zq::Spring{0.0f, 0.0f, 0.0f};
		 }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A menu of its own for each case, so that the palette override of one does not reach the
		// next.
		const TSharedRef<SZQMenu> Menu = OpenMenu(Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		FZQSettingView View = MakePaintView(0, TEXT("Vertical Sync"));
		View.bValue = Case.bOn;
		FZQValueState State;
		State.PositionSpring = zq::Spring{Case.bOn ? 1.0f : 0.0f, 0.0f, Case.bOn ? 1.0f : 0.0f};
		FZQMenuRect Rect = RowRect;
		FSlateWindowElementList Elements;
		// Captures by reference, so each call sees what Change did to the view, the state and the
		// rectangle. The state is the same object throughout, which is what carries the kept draws
		// from one paint to the next.
		const auto Paint = [&] {
			Elements.ResetElementList();
			Core.PaintRow(RowsPage(), Elements, 0, 0, FZQMenuRow(), View, Rect, &State, 1.0f, false);
			return DescribeRowElements(Elements);
		};
		// The first paint fills the kept draws and its result is dropped; Before is then a paint
		// that could already use them.
		Paint();
		const std::string Before = Paint();
		Case.Change(Core, View, State, Rect);
		const std::string Warm = Paint();
		// A change that showed nowhere would make the comparison below pass without proving
		// anything.
		EXPECT_NE(Warm, Before);
		// Emptying only the kept draws leaves all other inputs as they were, so the next paint
		// works everything out afresh for the same look.
		State.Draws = FZQRowDraws();
		EXPECT_EQ(Paint(), Warm);
	}
}

TEST_F(FMenuRowPainterTest, ToggleKindsDrawTheirOwnShapesAndSegmentsAreTargetsForOffAndOn)
{
	struct FCase
	{
		const TCHAR* Theme;
		float CellHeight;
		// What the kind draws: boxes of that size, lines (ticks, outlines), texts and segments.
		float BoxWidth;
		float BoxHeight;
		int32 Boxes;
		int32 Lines;
		const char* Texts;
		int32 Segments;
	};
	const FCase Cases[] = {
		// A 40-high cell holds a 32-high control, not 36.
		{TEXT("tog_segmented"), 40.0f, 300.0f, 32.0f, 1, 0, "Off|On", 2},
		{TEXT("tog_checkbox"), 60.0f, 30.0f, 30.0f, 1, 1, "", 0},
		// A diamond: its outline and the filled diamond, no box.
		{TEXT("tog_diamond"), 60.0f, 30.0f, 30.0f, 0, 1, "", 0},
		{TEXT("tog_text"), 60.0f, 0.0f, 0.0f, 0, 0, "On", 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme));
		const TSharedRef<SZQMenu> Menu = OpenMenu(Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		FZQSettingView View = MakePaintView(0);
		View.bValue = true;
		FSlateWindowElementList Elements;
		// Regions left by the menu's own frames would be counted too, and they carry other row
		// numbers.
		Core.HitRegions.Reset();
		// Without a value state the control shows its final state: the full tick.
		Core.PaintToggleControl(RowsPage(), Elements, 0, View, FZQMenuRect{0.0f, 0.0f, 300.0f, Case.CellHeight}, nullptr, 0, 0.0f, 1.0f, 3, true);
		// Cases with a count of 0 skip the size lookup; for those the lines, texts and segments
		// tell the kinds apart.
		if (Case.Boxes > 0)
		{
			EXPECT_EQ(int32(BoxesSized(Elements, Case.BoxWidth, Case.BoxHeight).size()), Case.Boxes);
		}
		EXPECT_EQ(int32(ElementsOf(Elements, FSlateDrawElement::EElementType::ET_Line).size()), Case.Lines);
		EXPECT_EQ(TextsOf(Elements), Case.Texts);
		EXPECT_EQ(CountKind(Core.HitRegions, EZQHitKind::Segment), Case.Segments);
		for (const FZQHitRegion& Region : Core.HitRegions)
		{
			// The row number 3 given to the painter must come back in each region, since that is
			// how a click finds its row. The 300-wide cell splits at 150: the left half is index 0
			// for off, the right half 1 for on.
			EXPECT_EQ(Region.Row, 3);
			EXPECT_EQ(Region.Index, Region.X < 150.0f ? 0 : 1);
		}
	}
}

TEST_F(FMenuRowPainterTest, ChoicesShowChevronsDotsABarOrSegmentsByTheirOptions)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Theme;
		int32 Options;
		int32 Selected;
		// Regions of kinds previous/next and segment; track bar and thumb boxes; chevron alpha.
		int32 Steps;
		int32 Segments;
		int32 Bars;
		int32 Thumbs;
		float ChevronAlpha;
	};
	// The theme asks for segments, but they are drawn only for a few options: 2 and 5 get them,
	// while 6 falls back to chevrons. With 13 options a track replaces the dots, and a selection
	// of -1 leaves the track without its thumb. A single option keeps both chevron targets and
	// only dims the arrows.
	const FCase Cases[] = {
		{"one option is dimmed and has no dots", TEXT("plain"), 1, 0, 2, 0, 0, 0, 0.35f},
		{"two options as chevrons", TEXT("plain"), 2, 1, 2, 0, 0, 0, 1.0f},
		{"two options segmented", TEXT("segments"), 2, 1, 0, 2, 0, 0, 0.0f},
		{"five options segmented", TEXT("segments"), 5, 4, 0, 5, 0, 0, 0.0f},
		{"six options are never segmented", TEXT("segments"), 6, 2, 2, 0, 0, 0, 1.0f},
		{"thirteen options make a track", TEXT("plain"), 13, 6, 2, 0, 1, 1, 1.0f},
		{"no current option has no thumb", TEXT("plain"), 13, -1, 2, 0, 1, 0, 1.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedRef<SZQMenu> Menu = OpenMenu(Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		const FZQSettingView View = MakePaintChoice(Case.Options, Case.Selected);
		FSlateWindowElementList Elements;
		Core.HitRegions.Reset();
		// Five segments share a cell of 900. The other cases have 400, and the bar width below is
		// worked out from that.
		const FZQMenuRect Cell{0.0f, 0.0f, Case.Options == 5 ? 900.0f : 400.0f, 60.0f};
		Core.PaintChoiceControl(RowsPage(), Elements, 0, View, Cell, nullptr, 0, 0.0f, 1.0f, 0, true);
		EXPECT_EQ(CountKind(Core.HitRegions, EZQHitKind::PreviousValue) + CountKind(Core.HitRegions, EZQHitKind::NextValue), Case.Steps);
		EXPECT_EQ(CountKind(Core.HitRegions, EZQHitKind::Segment), Case.Segments);
		// 400 less 48 and 16 leaves 336, and 0.6 of that is 201.6, so the limit of 160 applies.
		const float Bar = FMath::Min(0.6f * (400.0f - 48.0f - 16.0f), 160.0f);
		EXPECT_EQ(int32(BoxesSized(Elements, Bar, 2.0f).size()), Case.Bars);
		// With 13 options the thumb is 160 / 13, about 12.3 wide; the floor of 10 would only count
		// for more than 16 options.
		EXPECT_EQ(int32(BoxesSized(Elements, FMath::Max(Bar / 13.0f, 10.0f), 4.0f).size()), Case.Thumbs);
		const std::vector<const FSlateDrawElement*> Lines = ElementsOf(Elements, FSlateDrawElement::EElementType::ET_Line);
		if (Case.Steps > 0)
		{
			ASSERT_EQ(Lines.size(), 2u);
			// The arrows take the ink of the value text, whose colour may have an alpha of its
			// own, so the dimming is measured against that and not against 1.
			const float Ink = Core.Skin->BlendTextStyle(FZQStyleParts::Get().RowValue, 0, 0.0f, 0.0f, 0.0f).Color.A;
			EXPECT_NEAR(Lines[0]->Tint.A, Ink * Case.ChevronAlpha, 1e-4f);
		}
		else
		{
			EXPECT_TRUE(Lines.empty());
		}
	}
}

TEST_F(FMenuRowPainterTest, SliderSegmentsAreTwoToSixtyFourAndTheTrackIsRecordedForDragging)
{
	struct FCase
	{
		const TCHAR* Theme;
		int32 Segments;
	};
	// The theme language takes 1 to 64 segments; below 3 the painter draws 2.
	const FCase Cases[] = {{TEXT("seg_default"), 20}, {TEXT("seg1"), 2}, {TEXT("seg2"), 2}, {TEXT("seg64"), 64}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme));
		const TSharedRef<SZQMenu> Menu = OpenMenu(Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		FSlateWindowElementList Elements;
		FZQSettingView View = MakePaintView(1);
		// At a value of 0 the full number of segments is still expected, so the count does not
		// depend on how much of the slider is filled.
		View.Fraction = 0.0;
		// A track of 400 - 72 - 16 = 312 split by gaps of 3.
		const float Width = (312.0f - float(Case.Segments - 1) * 3.0f) / float(Case.Segments);
		Core.PaintSliderControl(RowsPage(), Elements, 0, View, FZQMenuRect{0.0f, 0.0f, 400.0f, 60.0f}, nullptr, 0, 0.0f, 1.0f, 0, true);
		// The gaps come off before the track is divided: 20 segments are (312 - 57) / 20 = 12.75
		// wide, 2 are 154.5, and 64 are 123 / 64, about 1.92.
		EXPECT_EQ(int32(BoxesSized(Elements, Width, 6.0f).size()), Case.Segments);
	}
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FBarCase
	{
		const char* Name;
		float CellWidth;
		double Fraction;
		float Track;
		// The expected length of the filled part; -1 stands for no fill at all.
		float Fill;
	};
	// At 0.001 the fill would be 0.312 long and is raised to 6, the track's height; at exactly 0
	// none is drawn. In a cell of 60 the sum 60 - 72 - 16 is negative, so the track is held at 40,
	// and its fill at full value is as long.
	const FBarCase Bars[] = {
		{"at the minimum no fill", 400.0f, 0.0, 312.0f, -1.0f},
		{"a tiny value fills the track's height", 400.0f, 0.001, 312.0f, 6.0f},
		{"half", 400.0f, 0.5, 312.0f, 156.0f},
		{"a narrow cell keeps a 40 track", 60.0f, 1.0, 40.0f, 40.0f},
	};
	for (const FBarCase& Case : Bars)
	{
		SCOPED_TRACE(Case.Name);
		FSlateWindowElementList Elements;
		FZQSettingView View = MakePaintView(1);
		View.Fraction = Case.Fraction;
		FZQValueState State;
		// The spring already rests at the value, so the fill is measured at its end and not on the
		// way there.
		State.NumberSpring = zq::Spring{float(Case.Fraction), 0.0f, float(Case.Fraction)};
		// The region is read by index 0 below, so none may be left from the case before.
		Core.HitRegions.Reset();
		Core.PaintSliderControl(RowsPage(), Elements, 0, View, FZQMenuRect{10.0f, 0.0f, Case.CellWidth, 60.0f}, &State, 0, 0.0f, 1.0f, 2, true);
		// A full fill has the same size as the track, so the lookup finds both; otherwise only the
		// track matches.
		EXPECT_EQ(BoxesSized(Elements, Case.Track, 6.0f).size(), Case.Fill == Case.Track ? 2u : 1u);
		if (Case.Fill > 0.0f && Case.Fill != Case.Track)
		{
			EXPECT_EQ(BoxesSized(Elements, Case.Fill, 6.0f).size(), 1u);
		}
		// The cell starts at 10, so a track of 312 is recorded from 10 to 322. Dragging turns a
		// pointer position into a value by these two edges.
		EXPECT_FLOAT_EQ(State.TrackLeft, 10.0f);
		EXPECT_FLOAT_EQ(State.TrackRight, 10.0f + Case.Track);
		ASSERT_EQ(CountKind(Core.HitRegions, EZQHitKind::SliderTrack), 1);
		// The region to grab reaches 12 past the track on each side: it starts at 10 - 12 = -2 and
		// is 24 wider.
		EXPECT_FLOAT_EQ(Core.HitRegions[0].X, -2.0f);
		EXPECT_FLOAT_EQ(Core.HitRegions[0].W, Case.Track + 24.0f);
	}
}

TEST_F(FMenuRowPainterTest, BindingRowsShowAChipPerSlotWithUnboundSlotsAndAPulsingEllipsisWhileCapturing)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("marks"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FZQSettingView View = MakePaintView(5, TEXT("Jump"));
	View.Keys = {EKeys::SpaceBar};
	// One key is bound but there are two defaults, so the row has to show two slots, the second
	// one empty.
	View.DefaultKeys = {EKeys::SpaceBar, EKeys::E};
	FSlateWindowElementList Elements;
	Core.HitRegions.Reset();
	Core.PaintBindingColumns(RowsPage(), Elements, 0, View, FZQMenuRect{0.0f, 0.0f, 300.0f, 60.0f}, nullptr, 0, 0.0f, 1.0f, 4, true);
	// Two columns of (300 - 12) / 2 = 144; the empty one reads "Unbound".
	ASSERT_EQ(CountKind(Core.HitRegions, EZQHitKind::KeySlot), 2);
	// The second column starts after the first and its gap, at 144 + 12 = 156.
	EXPECT_FLOAT_EQ(Core.HitRegions[1].X, 156.0f);
	EXPECT_FLOAT_EQ(Core.HitRegions[1].W, 144.0f);
	EXPECT_EQ(Core.HitRegions[1].Index, 1);
	EXPECT_NE(TextsOf(Elements).find("Unbound"), std::string::npos);

	// A captured slot shows one ellipsis, its box pulsing between 0.7 and 1 with the period.
	const FZQBoxStyle& Capture = Core.Skin->GetBoxStyle(FZQStyleParts::Get().Keycap, EZQStyleState::Capture);
	// The period is worked out as the painter is expected to: the theme's "pulse" or 1.2 s, but no
	// less than half a second. The times below are parts of it, so they hold for whatever pulse
	// the skin has.
	const float Period = FMath::Max(Core.Skin->GetMotionSeconds("pulse", 1.2f), 0.5f);
	struct FCase
	{
		const char* Name;
		double Now;
		bool bReduceMotion;
		float Opacity;
	};
	// The opacity swings by 0.15 around 0.85: full at the start, 0.7 at the half and back through
	// the middle at a quarter. Reduced motion is tried at the half, where a pulse would show most.
	const FCase Cases[] = {
		{"at the period's start", 0.0, false, 1.0f},
		{"half way", 0.5 * Period, false, 0.7f},
		{"a quarter", 0.25 * Period, false, 0.85f},
		{"reduced motion never pulses", 0.5 * Period, true, 1.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.Now = Case.Now;
		Core.bReduceMotion = Case.bReduceMotion;
		Elements.ResetElementList();
		// The key E is passed in, yet the only text may be the ellipsis: while a slot is
		// capturing, its key is not shown. Starting at layer 10, the chip returns 12.
		const int32 Next = Core.PaintKeyChip(RowsPage(), Elements, 10, EKeys::E, 0, FZQMenuRect{0.0f, 0.0f, 144.0f, 40.0f}, EZQStyleState::Capture, 1.0f);
		EXPECT_EQ(Next, 12);
		EXPECT_EQ(TextsOf(Elements), "\xE2\x80\xA6");
		const std::vector<const FSlateDrawElement*> Boxes = BoxesSized(Elements, 144.0f, 40.0f);
		ASSERT_FALSE(Boxes.empty());
		// The capture style's background may be partly transparent, so the pulse is expected as a
		// factor on its alpha.
		EXPECT_NEAR(Boxes[0]->Tint.A, Capture.Background.Color.A * Case.Opacity, 1e-3f);
	}
	// A key-binding row whose keys are [A] against defaults [A, none] has not changed.
	FZQSettingView Same = MakePaintView(5);
	Same.Keys = {EKeys::A};
	// An empty key at the end of the defaults counts as no key, so lists of different lengths can
	// still be equal. A second default that is a real key and is missing from the row makes it
	// changed.
	Same.DefaultKeys = {EKeys::A, FKey()};
	EXPECT_FALSE(FZQMenuCore::AreBindingsChanged(Same));
	Same.DefaultKeys = {EKeys::A, EKeys::B};
	EXPECT_TRUE(FZQMenuCore::AreBindingsChanged(Same));
}

TEST_F(FMenuRowPainterTest, AnOpenMenusFocusFrameFollowsEachThemeItIsGiven)
{
	// One menu's skin through a sequence of looks: the frame it keeps from the last look must not
	// show through in the next.
	const FZQMenuRect Row{100.0f, 100.0f, 600.0f, 60.0f};
	struct FCase
	{
		const TCHAR* Theme;
		int32 Lines;
		float BarWidth;
		float BarHeight;
		// Circles at the ends of a sweep look's frame.
		int32 Meshes;
	};
	// Neighbouring looks differ in what they add: a bar, then four bracket lines, then an
	// underline, then a bar with two end dots. f_bar returns at the end, so that a dot or a wider
	// bar kept from the sweep look would show.
	const FCase Cases[] = {
		{TEXT("f_bar"), 0, 2.0f, 60.0f, 0},
		{TEXT("f_brackets"), 4, 0.0f, 0.0f, 0},
		{TEXT("f_underline"), 0, 600.0f, 3.0f, 0},
		{TEXT("f_sweep"), 0, 3.0f, 60.0f, 2},
		{TEXT("f_bar"), 0, 2.0f, 60.0f, 0},
	};
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	// Stops the moving band of the sweep look, so that only the frame itself is left to count.
	Core.bReduceMotion = true;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme));
		FString Used;
		const zq::Theme* Theme = Runtime->FindTheme(Case.Theme, Used);
		ASSERT_NE(Theme, nullptr);
		FZQMenuSkin& Skin = *Core.Skin;
		// The theme is set on the skin that is already in use instead of opening a new menu;
		// otherwise there would be no earlier frame that could show through.
		Skin.SetTheme(*Theme, false, {}, Skin.GetPluginFolder(), 1.0f);
		FSlateWindowElementList Elements;
		Core.PaintRowFocus(RowsPage(), Elements, 0, Row, 1.0f);
		EXPECT_EQ(int32(ElementsOf(Elements, FSlateDrawElement::EElementType::ET_Line).size()), Case.Lines);
		EXPECT_EQ(int32(ElementsOf(Elements, FSlateDrawElement::EElementType::ET_CustomVerts).size()), Case.Meshes);
		// A width of 0 marks a look without a bar, for which only lines and meshes are counted.
		if (Case.BarWidth > 0.0f)
		{
			EXPECT_EQ(BoxesSized(Elements, Case.BarWidth, Case.BarHeight).size(), 1u);
		}
	}
}

TEST_F(FMenuRowPainterTest, FocusKindsDrawRingsBracketsBarsAndUnderlinesAndTheSweepCrossesOnlyWithMotion)
{
	const FZQMenuRect Row{100.0f, 100.0f, 600.0f, 60.0f};
	struct FCase
	{
		const TCHAR* Theme;
		// Lines and boxes the decoration adds besides the focus box.
		int32 Lines;
		float BarWidth;
		float BarHeight;
	};
	const FCase Cases[] = {
		{TEXT("plain"), 0, 0.0f, 0.0f},
		{TEXT("f_brackets"), 4, 0.0f, 0.0f},
		// A width of 1 draws 2-unit lines.
		{TEXT("f_bar"), 0, 2.0f, 60.0f},
		{TEXT("f_underline"), 0, 600.0f, 3.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme));
		const TSharedRef<SZQMenu> Menu = OpenMenu(Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		FSlateWindowElementList Elements;
		Core.PaintRowFocus(RowsPage(), Elements, 0, Row, 1.0f);
		EXPECT_EQ(int32(ElementsOf(Elements, FSlateDrawElement::EElementType::ET_Line).size()), Case.Lines);
		if (Case.BarWidth > 0.0f)
		{
			EXPECT_EQ(BoxesSized(Elements, Case.BarWidth, Case.BarHeight).size(), 1u);
		}
	}
	// The ring: 2 wide (its width of 1 raised), 3 outside the row.
	{
		const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("f_ring"));
		FZQMenuCore& Core = CoreOf(*Menu);
		FSlateWindowElementList Elements;
		Core.PaintRowFocus(RowsPage(), Elements, 0, Row, 1.0f);
		bool bRing = false;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			// Two wide and 3 away, the ring reaches 5 past the row on each side: 600 + 10 = 610
			// wide, starting at 100 - 5 = 95. The focus box may be drawn as well, so every element
			// is looked at.
			bRing = bRing || (FMath::Abs(Element.GetLocalSize().X - 610.0) < 0.01 && FMath::Abs(Element.GetPosition().X - 95.0) < 0.01);
		}
		EXPECT_TRUE(bRing);
	}
	// The sweep: a period of 0.2 s is taken as 0.6; it crosses in the first 45 % of it.
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("f_sweep"));
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FSweepCase
	{
		const char* Name;
		double Now;
		bool bReduceMotion;
		// The left edge of the band. Below 0 it means that no band is expected, so a case cannot
		// use a moment at which the band still starts left of 0.
		float X;
	};
	// The band is 160 wide and runs from -60, just outside the row, over 760 to its right end at
	// 700. At 0.25 s it has done 0.25 / 0.6 / 0.45, about 0.926 of the way, and stands near 643.7.
	// At 0.5 s the period is 0.83 through, past the 0.45, and the band is gone.
	const FSweepCase Sweeps[] = {
		{"a quarter second in", 0.25, false, 100.0f - 160.0f + 760.0f * (0.25f / 0.6f / 0.45f)},
		{"after the crossing", 0.5, false, -1.0f},
		{"reduced motion", 0.25, true, -1.0f},
	};
	for (const FSweepCase& Case : Sweeps)
	{
		SCOPED_TRACE(Case.Name);
		// The clock is set by hand, so the place of the band does not depend on how long the test
		// takes.
		Core.Now = Case.Now;
		Core.bReduceMotion = Case.bReduceMotion;
		FSlateWindowElementList Elements;
		Core.PaintRowFocus(RowsPage(), Elements, 0, Row, 1.0f);
		const std::vector<const FSlateDrawElement*> Band = BoxesSized(Elements, 160.0f, 60.0f);
		ASSERT_EQ(Band.size(), Case.X < 0.0f ? 0u : 1u);
		if (!Band.empty())
		{
			EXPECT_NEAR(Band[0]->GetPosition().X, Case.X, 0.01);
		}
	}
}

TEST_F(FMenuRowPainterTest, HeadingsDrawTheirRulesAtLeastOneUnitThickAndNoPiecesBesideACentredHeadingTooWide)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("rules"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FSlateWindowElementList Elements;
	// A rule of 0.5 under a group heading is 1 thick.
	EXPECT_EQ(Core.PaintGroupHeader(RowsPage(), Elements, 4, FZQMenuRect{0.0f, 0.0f, 800.0f, 60.0f}, FText::FromString(TEXT("Display")), 1.0f), 6);
	// The rule runs the full 800 of the heading, and the theme's 0.5 is raised to 1 so that it
	// stays visible.
	EXPECT_EQ(BoxesSized(Elements, 800.0f, 1.0f).size(), 1u);
	// A centred section heading: two pieces, none when the text fills the row.
	const float Pad = Core.Skin->GetBoxStyle(FZQStyleParts::Get().Section).Padding.Left + Core.Skin->GetBoxStyle(FZQStyleParts::Get().Section).Padding.Right;
	struct FCase
	{
		const char* Name;
		const TCHAR* Label;
		int32 Pieces;
	};
	FString Wide;
	for (int32 Word = 0; Word < 60; ++Word)
	{
		// Sixty times nine characters make 540, more than 800 units can hold, so no room is left
		// for a rule on either side.
		Wide += TEXT("Graphics ");
	}
	const FCase Cases[] = {{"a short heading", TEXT("Display"), 2}, {"a heading too wide", *Wide, 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Elements.ResetElementList();
		// The style's padding is added to the width, so the heading has exactly 800 inside it,
		// whatever the theme's padding is.
		Core.PaintSectionHeader(RowsPage(), Elements, 0, FZQMenuRect{0.0f, 0.0f, 800.0f + Pad, 60.0f}, FText::FromString(Case.Label), 1.0f);
		int32 Pieces = 0;
		for (const FSlateDrawElement* Box : ElementsOf(Elements, FSlateDrawElement::EElementType::ET_Box))
		{
			// A piece is known by its height alone, the theme's 0.5 or the raised 1. The two
			// comparisons are joined before the question mark, so a box counts once at most.
			Pieces += FMath::Abs(Box->GetLocalSize().Y - 0.5) < 0.01 || FMath::Abs(Box->GetLocalSize().Y - 1.0) < 0.01 ? 1 : 0;
		}
		EXPECT_EQ(Pieces, Case.Pieces);
	}

	// Rules read by the skin: thickness clamped to 16; the room they take.
	const TSharedRef<SZQMenu> WideMenu = OpenMenu(TEXT("rule_wide"));
	// The skin belongs to the second menu, which has to stay open while the reference is used.
	const FZQMenuSkin& Skin = *CoreOf(*WideMenu).Skin;
	EXPECT_FLOAT_EQ(Skin.GetRule(FZQStyleParts::Get().Section).Thickness, 16.0f);
	const FZQRuleStyle Ornament = Skin.GetRule(FName(TEXT("mainmenu.title")));
	EXPECT_EQ(Ornament.Mark, 1);
	EXPECT_FLOAT_EQ(Ornament.Width, 200.0f);
	// The theme gives rows no rule, and a thickness of 0 is how the skin says so.
	EXPECT_FLOAT_EQ(Skin.GetRule(FZQStyleParts::Get().Row).Thickness, 0.0f);
	struct FSpacing
	{
		float Thickness;
		uint8 Mark;
		float Room;
	};
	// A plain rule takes 28 besides its own thickness, 29 for 1, and either mark adds 9, giving
	// 38, or 40 for a thickness of 3. A thickness of 0 takes no room even with a mark set, since
	// there is no rule to keep clear of.
	const FSpacing Spacings[] = {{1.0f, 1, 38.0f}, {3.0f, 1, 40.0f}, {1.0f, 0, 29.0f}, {1.0f, 2, 38.0f}, {0.0f, 1, 0.0f}};
	for (const FSpacing& Case : Spacings)
	{
		FZQRuleStyle Rule;
		Rule.Thickness = Case.Thickness;
		Rule.Mark = Case.Mark;
		Rule.Fill = FZQFill::MakeSolid(FLinearColor::White);
		// The mark is an 8-bit number, which a stream would print as a character, so it is widened
		// for the message.
		EXPECT_FLOAT_EQ(Rule.GetSpacing(), Case.Room) << Case.Thickness << " " << int32(Case.Mark);
	}
}
