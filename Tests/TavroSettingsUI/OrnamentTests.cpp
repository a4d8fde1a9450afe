// The ornament painter of part "ornament" from compiled themes: rules, corners and marks as
// recorded elements, the layers it returns, and the rectangles and styles that draw nothing.
#include "AllocationCounter.h"
#include "EngineTestHarness.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "SkinTestSupport.h"
#include "UI/ZQMenuSkin.h"

namespace
{
	// Two decimals at most, with trailing zeros and then the point removed: 2.4 goes from "2.40"
	// to "2.4", and 10 goes from "10.00" through "10." to "10". The point goes last so that the
	// zero of 10 survives.
	FString OrnamentNumber(double Value)
	{
		FString Text = FString::Printf(TEXT("%.2f"), Value);
		Text.RemoveFromEnd(TEXT("00"));
		Text.RemoveFromEnd(TEXT("0"));
		Text.RemoveFromEnd(TEXT("."));
		return Text;
	}

	// Consecutive alike elements counted: "2 x diamond L1", "lines L0 t1.5 from 10,10".
	FString DescribeOrnament(const FSlateWindowElementList& Elements)
	{
		// Parts and Counts run in parallel: the count at an index tells how many neighbouring
		// elements gave that same text.
		TArray<FString> Parts;
		TArray<int32> Counts;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			FString Part;
			// A line is identified by its first point, so it must have at least one. Anything else
			// is reported as a diamond without a position, which is why diamonds of different
			// corners can merge into one count.
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Line)
			{
				Part = FString::Printf(TEXT("%d-point line L%d t%s from %s,%s"), Element.Points.Num(), Element.GetLayer(), *OrnamentNumber(Element.Thickness),
					*OrnamentNumber(Element.Points[0].X), *OrnamentNumber(Element.Points[0].Y));
			}
			else
			{
				Part = FString::Printf(TEXT("diamond L%d"), Element.GetLayer());
			}
			// Only neighbours merge, so the drawing order stays visible. A corner flourish is
			// diamond, line, diamond; the last diamond of one corner and the first of the next
			// therefore read as "2 x diamond".
			if (Parts.Num() > 0 && Parts.Last() == Part)
			{
				++Counts.Last();
			}
			else
			{
				Parts.Add(Part);
				Counts.Add(1);
			}
		}
		TArray<FString> Joined;
		for (int32 Index = 0; Index < Parts.Num(); ++Index)
		{
			Joined.Add(Counts[Index] > 1 ? FString::Printf(TEXT("%d x %s"), Counts[Index], *Parts[Index]) : Parts[Index]);
		}
		return FString::Join(Joined, TEXT(", "));
	}

	// Every mesh element's vertices: position and colour, one mesh a line.
	std::string DescribeMeshes(const FSlateWindowElementList& Elements)
	{
		std::string Text;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			// Lines are left out, so this text covers just the meshes.
			if (Element.GetElementType() != FSlateDrawElement::EElementType::ET_CustomVerts)
			{
				continue;
			}
			Text += "L" + std::to_string(Element.GetLayer()) + ":";
			for (const FSlateVertex& Vertex : Element.Vertices)
			{
				char Part[64];
				// Positions are compared to a hundredth and colours as packed 8-bit channels,
				// alpha included, so a change of opacity shows up as well as a move.
				std::snprintf(Part, sizeof(Part), " %.2f,%.2f/%08x", Vertex.Position.X, Vertex.Position.Y, unsigned(Vertex.Color.DWColor()));
				Text += Part;
			}
			Text += "\n";
		}
		return Text;
	}
}

// Builds skins from one-line ornament properties by compiling a complete recipe around them, so
// the tests go through the same theme data that the painter reads.
class FZQOrnamentTest : public FEngineTest
{
protected:
	static TSharedRef<FZQMenuSkin> OrnamentSkin(const std::string& Ornament)
	{
		// Properties are written one per line.
		std::string Lines = Ornament;
		for (char& Char : Lines)
		{
			// Lets a case write "rules 2; size 4; gap 8" on one line although the recipe needs
			// three.
			Char = Char == ';' ? '\n' : Char;
		}
		const zq::Compilation Compiled = SkinTest::CompileRecipe("zqset 1\ntheme t {\n  palette { accent #FF0000 }\n  style ornament {\n" + Lines + "\n  }\n}\n");
		const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
		// If the recipe does not yield exactly one theme, the skin is returned without one. It
		// then draws nothing, so a case that expects elements fails in its comparison and no
		// missing theme is read.
		if (Compiled.themes.size() == 1)
		{
			Skin->SetTheme(Compiled.themes[0], false, FZQPalette(), FString(), 1.0f);
		}
		return Skin;
	}
};

// The returned layer is the first one free for the caller: 4 + 2 = 6 as soon as something was
// drawn, even if it used layer 4 alone, and an unchanged 4 when nothing was.
TEST_F(FZQOrnamentTest, RulesCornersAndMarksDrawOnTheLayerAndTheOneAbove)
{
	struct FCase
	{
		const char* Name;
		std::string Ornament;
		FVector2f Size;
		int32 Returned;
		const TCHAR* Expected;
	};
	// A 300 x 200 rectangle at (0, 0), painted from layer 4.
	const FCase Cases[] = {
		{"double_rule: two rules 5 apart, 1.5 and 1 thick, 10 inside", "kind double_rule", {300, 200}, 6,
			TEXT("5-point line L4 t1.5 from 10,10, 5-point line L4 t1 from 15,15")},
		{"rules 7 draws 3", "rules 7", {300, 200}, 6, TEXT("5-point line L4 t1.5 from 10,10, 5-point line L4 t1 from 15,15, 5-point line L4 t1 from 20,20")},
		{"rules 2.9 draws 2", "rules 2.9", {300, 200}, 6, TEXT("5-point line L4 t1.5 from 10,10, 5-point line L4 t1 from 15,15")},
		{"a thick rule: inner rules 0.6 of it", "rules 2; size 4; gap 8", {300, 200}, 6, TEXT("5-point line L4 t4 from 10,10, 5-point line L4 t2.4 from 18,18")},
		{"thinner than 1 is 1", "rules 1; size 0.2", {300, 200}, 6, TEXT("5-point line L4 t1 from 10,10")},
		{"kind corners: flourishes", "kind corners", {300, 200}, 6,
			TEXT("diamond L5, 3-point line L5 t1.5 from 20,32, 2 x diamond L5, 3-point line L5 t1.5 from 280,32, 2 x diamond L5, "
				 "3-point line L5 t1.5 from 280,168, 2 x diamond L5, 3-point line L5 t1.5 from 20,168, diamond L5")},
		{"kind corners with corners none and no rules draws nothing", "kind corners; corners none", {300, 200}, 4, TEXT("")},
		{"corners diamond: the four diamonds alone", "corners diamond", {300, 200}, 6, TEXT("4 x diamond L5")},
		{"brackets 6 outside the rectangle, 1.6 x thickness", "corners bracket", {300, 200}, 6,
			TEXT("3-point line L4 t2.4 from 5.2,45.2, 3-point line L4 t2.4 from 254.8,5.2, 3-point line L4 t2.4 from 294.8,154.8, 3-point line L4 t2.4 from 45.2,194.8")},
		{"kind diamonds: edge marks", "kind diamonds", {300, 200}, 6, TEXT("4 x diamond L5")},
		{"a rectangle 20 wide with inset 10 draws nothing", "kind double_rule", {20, 200}, 4, TEXT("")},
		{"a larger inset", "kind double_rule; inset 40", {300, 200}, 6, TEXT("5-point line L4 t1.5 from 40,40, 5-point line L4 t1 from 45,45")},
		{"kind none", "kind none", {300, 200}, 4, TEXT("")},
	};
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(400.0, 300.0), FSlateLayoutTransform());
	for (const FCase& Case : Cases)
	{
		// A new list for each case, so the description holds that case's elements alone.
		FSlateWindowElementList Elements;
		EXPECT_EQ(OrnamentSkin(Case.Ornament)->DrawOrnament(Elements, 4, Geometry, FVector2f(0.0f, 0.0f), Case.Size, 1.0f), Case.Returned) << Case.Name;
		EXPECT_FSTREQ(DescribeOrnament(Elements), Case.Expected) << Case.Name;
	}
}

// The first element's tint stands for the ornament, as these cases use a single rule. The alpha is
// the colour's own times the opacity limited to 1: 80 in hex is 128 / 255, about 0.502, and prints
// as 0.5.
TEST_F(FZQOrnamentTest, TheAccentOrTheOrnamentsColourAtTheOpacity)
{
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(400.0, 300.0), FSlateLayoutTransform());
	struct FCase
	{
		const char* Name;
		std::string Ornament;
		float Opacity;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{"the palette's accent", "rules 1", 1.0f, TEXT("1 0 0 1")},
		{"at half opacity", "rules 1", 0.5f, TEXT("1 0 0 0.5")},
		{"opacity above 1 is 1", "rules 1", 3.0f, TEXT("1 0 0 1")},
		{"the ornament's own colour", "rules 1; color #00FF0080", 1.0f, TEXT("0 1 0 0.5")},
		{"opacity 0.001 draws nothing", "rules 1", 0.001f, TEXT("-")},
	};
	for (const FCase& Case : Cases)
	{
		FSlateWindowElementList Elements;
		OrnamentSkin(Case.Ornament)->DrawOrnament(Elements, 0, Geometry, FVector2f(0.0f, 0.0f), FVector2f(300.0f, 200.0f), Case.Opacity);
		// The transparent value only avoids reading an element from an empty list; the text for
		// that case is "-", so it cannot be mistaken for a drawn colour.
		const FLinearColor Tint = Elements.Num() > 0 ? Elements.GetElement(0).Tint : FLinearColor::Transparent;
		const FString Text = Elements.Num() == 0 ? FString(TEXT("-"))
											  : FString::Printf(TEXT("%s %s %s %s"), *OrnamentNumber(Tint.R), *OrnamentNumber(Tint.G), *OrnamentNumber(Tint.B), *OrnamentNumber(Tint.A));
		EXPECT_FSTREQ(Text, Case.Expected) << Case.Name;
	}

	// A skin without a theme draws no ornament.
	FSlateWindowElementList Elements;
	// The layer passed in comes back unchanged, as for an ornament that draws nothing.
	EXPECT_EQ(MakeShared<FZQMenuSkin>()->DrawOrnament(Elements, 2, Geometry, FVector2f(0.0f, 0.0f), FVector2f(300.0f, 200.0f), 1.0f), 2);
	EXPECT_EQ(Elements.Num(), 0);
}

// Each case paints once in a base state, changes one thing and paints again. The second painting
// is then compared with that of a newly built skin, so meshes wrongly kept from the first would
// differ.
TEST_F(FZQOrnamentTest, ARepaintedOrnamentKeepsItsDiamondsUntilWhatTheyAreMadeOfMoves)
{
	// Diamond corners and marks: eight meshes. After each change the ornament must show what a
	// skin that kept nothing draws, and a repaint with nothing changed must allocate nothing.
	const std::string Ornament = "corners diamond; marks diamond";
	// Shared by the cases in order, so the accent set by one case is still in force in the next.
	const TSharedRef<FZQMenuSkin> Skin = OrnamentSkin(Ornament);
	// Its corner flourishes contain diamonds too, so drawing it in between would expose meshes
	// that one skin took over from another.
	const TSharedRef<FZQMenuSkin> Flourished = OrnamentSkin("kind corners");
	struct FCase
	{
		const char* Name;
		FVector2f Position;
		float Opacity;
		float Scale;
		// Runs between the two paintings; position, opacity and scale are changed through the
		// arguments of the second one.
		TFunction<void()> Between;
		// Nothing the meshes are made of moved: the repaint must allocate nothing.
		bool bUnchanged = false;
	};
	const FCase Cases[] = {
		{"as it was", {0, 0}, 1.0f, 1.0f, [] {}, true},
		{"moved", {12, 7}, 1.0f, 1.0f, [] {}},
		{"fainter", {0, 0}, 0.5f, 1.0f, [] {}},
		{"at another scale", {0, 0}, 1.0f, 1.5f, [] {}},
		{"with another accent", {0, 0}, 1.0f, 1.0f, [&Skin] { Skin->ApplyPaletteOverrides({{"accent", zq::ThemeColor{0.0f, 0.0f, 1.0f, 1.0f}}}); }},
		{"after another skin's ornament", {0, 0}, 1.0f, 1.0f,
			[&Flourished] {
				FSlateWindowElementList Other;
				Flourished->DrawOrnament(Other, 0, FGeometry::MakeRoot(FVector2D(400.0, 300.0), FSlateLayoutTransform()), FVector2f(0.0f, 0.0f), FVector2f(300.0f, 200.0f), 1.0f);
			}},
	};
	for (const FCase& Case : Cases)
	{
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(400.0, 300.0), FSlateLayoutTransform(Case.Scale));
		FSlateWindowElementList Elements;
		// Paints the base state at the origin, full opacity and scale 1, so there are meshes to
		// keep or rebuild when the second painting comes.
		Skin->DrawOrnament(Elements, 0, FGeometry::MakeRoot(FVector2D(400.0, 300.0), FSlateLayoutTransform()), FVector2f(0.0f, 0.0f), FVector2f(300.0f, 200.0f), 1.0f);
		Case.Between();
		// The list is emptied and used again, because a new one would allocate while it grew and
		// spoil the count for the unchanged repaint.
		Elements.ResetElementList();
		int64 Allocations = 0;
		{
			// The scope holds just the repaint. Describing the meshes builds strings, which would
			// otherwise be counted as allocations of the painter.
			const FAllocationCounter Counter;
			Skin->DrawOrnament(Elements, 0, Geometry, Case.Position, FVector2f(300.0f, 200.0f), Case.Opacity);
			Allocations = Counter.GetCount();
		}
		const std::string Kept = DescribeMeshes(Elements);

		// A skin of its own theme and palette has a look revision of its own, so it builds afresh.
		const TSharedRef<FZQMenuSkin> Fresh = OrnamentSkin(Ornament);
		// Copies the current palette, including an accent overridden by this or an earlier case;
		// without it the new skin would draw in the recipe's red.
		Fresh->ApplyPaletteOverrides(Skin->CapturePalette());
		FSlateWindowElementList FreshElements;
		Fresh->DrawOrnament(FreshElements, 0, Geometry, Case.Position, FVector2f(300.0f, 200.0f), Case.Opacity);
		EXPECT_EQ(Kept, DescribeMeshes(FreshElements)) << Case.Name;
		// Four corners and four edge marks. This also rules out two empty descriptions passing as
		// equal.
		EXPECT_EQ(Elements.Num(), 8) << Case.Name;
		if (Case.bUnchanged)
		{
			EXPECT_EQ(Allocations, 0) << Case.Name;
		}
	}
}
