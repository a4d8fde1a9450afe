// The focus decoration of part "focus" from compiled themes: each kind for rows and for controls
// as recorded elements, the sweep and its clock, end markers, the colour's fallbacks and the
// layers returned; and the banded painting with faded ends shared by the rail and the row list.
#include "EngineTestHarness.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "SkinTestSupport.h"
#include "UI/ZQEdgeFade.h"
#include "UI/ZQMenuSkin.h"

namespace
{
	// Element kinds in painting order, with their layers: "box L3, box L3".
	FString DescribeFocusElements(const FSlateWindowElementList& Elements)
	{
		TArray<FString> Parts;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			const TCHAR* Kind = TEXT("other");
			switch (Element.GetElementType())
			{
			case FSlateDrawElement::EElementType::ET_Box:
				Kind = TEXT("box");
				break;
			case FSlateDrawElement::EElementType::ET_Line:
				Kind = TEXT("line");
				break;
			case FSlateDrawElement::EElementType::ET_CustomVerts:
				Kind = TEXT("mesh");
				break;
			default:
				break;
			}
			Parts.Add(FString::Printf(TEXT("%s L%d"), Kind, Element.GetLayer()));
		}
		return FString::Join(Parts, TEXT(", "));
	}
}

class FZQFocusDecorationTest : public FEngineTest
{
protected:
	static TSharedRef<FZQMenuSkin> FocusSkin(const std::string& Focus)
	{
		std::string Lines = Focus;
		for (char& Char : Lines)
		{
			Char = Char == ';' ? '\n' : Char;
		}
		const zq::Compilation Compiled =
			SkinTest::CompileRecipe("zqset 1\ntheme t {\n  palette { accent #00FF00 }\n  motion { sweep 2s linear }\n  style focus {\n" + Lines + "\n  }\n}\n");
		const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
		if (Compiled.themes.size() == 1)
		{
			Skin->SetTheme(Compiled.themes[0], false, FZQPalette(), FString(), 1.0f);
		}
		return Skin;
	}

	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(800.0, 600.0), FSlateLayoutTransform(1.0f));
};

TEST_F(FZQFocusDecorationTest, EachKindMarksRowsAndControlsApartAndReturnsTwoLayersOn)
{
	struct FCase
	{
		const char* Focus;
		bool bControl;
		const TCHAR* Elements;
	};
	const FCase Cases[] = {
		// "fill" leaves a row to its own focus state; a control still gets a ring.
		{"kind fill", false, TEXT("")},
		{"kind fill", true, TEXT("other L12")},
		{"kind outline", false, TEXT("")},
		{"kind outline", true, TEXT("other L12")},
		// The ring is a box style's border, two layers up.
		{"kind ring", false, TEXT("other L12")},
		{"kind ring", true, TEXT("other L12")},
		{"kind bar", false, TEXT("box L10")},
		{"kind bar", true, TEXT("box L10")},
		{"kind underline", false, TEXT("box L10")},
		{"kind brackets", false, TEXT("8-point")},
		{"kind ring; ends dot", false, TEXT("other L12, mesh L11, mesh L11")},
		{"kind bar; ends diamond", false, TEXT("box L10, mesh L11, mesh L11")},
		// End markers are for rows only.
		{"kind ring; ends dot", true, TEXT("other L12")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Focus) + (Case.bControl ? " (control)" : " (row)"));
		FSlateWindowElementList Elements;
		EXPECT_EQ(FocusSkin(Case.Focus)->DrawFocus(Elements, 10, Geometry, FVector2f(100.0f, 100.0f), FVector2f(300.0f, 60.0f), 1.0f, Case.bControl, 0.0, false), 12);
		const FString Drawn = DescribeFocusElements(Elements);
		if (FString(Case.Elements) == TEXT("8-point"))
		{
			EXPECT_GT(Elements.Num(), 0);
		}
		else
		{
			EXPECT_EQ(Drawn, FString(Case.Elements));
		}
	}
}

TEST_F(FZQFocusDecorationTest, BarsAndUnderlinesSitWhereTheKindPutsThemAndRingsKeepAGapRoundTheItem)
{
	struct FCase
	{
		const char* Focus;
		bool bControl;
		FVector2D Position;
		FVector2D Size;
	};
	// The item is (100, 100, 300 x 60); width 5 is the thickness.
	const FCase Cases[] = {
		{"kind bar; width 5", false, {100.0, 100.0}, {5.0, 60.0}},
		{"kind bar; width 5", true, {100.0, 164.0}, {300.0, 5.0}},
		{"kind underline; width 5", false, {100.0, 155.0}, {300.0, 5.0}},
		{"kind underline; width 5", true, {100.0, 164.0}, {300.0, 5.0}},
		// Thickness at least 2; the ring grows by inset + thickness: 3 + 2 for rows, 4 + 2 for controls.
		{"kind ring; width 1", false, {95.0, 95.0}, {310.0, 70.0}},
		{"kind ring; width 1", true, {94.0, 94.0}, {312.0, 72.0}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Focus) + (Case.bControl ? " (control)" : " (row)"));
		FSlateWindowElementList Elements;
		FocusSkin(Case.Focus)->DrawFocus(Elements, 0, Geometry, FVector2f(100.0f, 100.0f), FVector2f(300.0f, 60.0f), 1.0f, Case.bControl, 0.0, false);
		ASSERT_GE(Elements.Num(), 1);
		const FSlateDrawElement& Element = Elements.GetElement(0);
		if (Element.Vertices.Num() == 0)
		{
			EXPECT_NEAR(Element.GetPosition().X, Case.Position.X, 0.01);
			EXPECT_NEAR(Element.GetPosition().Y, Case.Position.Y, 0.01);
			EXPECT_NEAR(Element.GetLocalSize().X, Case.Size.X, 0.01);
			EXPECT_NEAR(Element.GetLocalSize().Y, Case.Size.Y, 0.01);
		}
		else
		{
			// A ring drawn as a mesh: its vertices span the grown rectangle.
			float MinX = 1e9f, MinY = 1e9f, MaxX = -1e9f, MaxY = -1e9f;
			for (const FSlateVertex& Vertex : Element.Vertices)
			{
				MinX = FMath::Min(MinX, Vertex.Position.X);
				MinY = FMath::Min(MinY, Vertex.Position.Y);
				MaxX = FMath::Max(MaxX, Vertex.Position.X);
				MaxY = FMath::Max(MaxY, Vertex.Position.Y);
			}
			EXPECT_NEAR(MinX, Case.Position.X, 1.01);
			EXPECT_NEAR(MinY, Case.Position.Y, 1.01);
			EXPECT_NEAR(MaxX - MinX, Case.Size.X, 2.01);
			EXPECT_NEAR(MaxY - MinY, Case.Size.Y, 2.01);
		}
	}
}

TEST_F(FZQFocusDecorationTest, TheSweepCrossesRowsInTheFirstPartOfItsPeriodAndNeverUnderReduceMotionOrOnControls)
{
	const TSharedRef<FZQMenuSkin> Skin = FocusSkin("kind bar; sweep #FFFFFF40; sweep_width 100");
	struct FCase
	{
		double Time;
		bool bControl;
		bool bReduceMotion;
		int32 Returned;
		// The sweep band's x, or -1 for none.
		float SweepX;
	};
	// Period 2 s: the band runs over the first 0.9 s, from x - 100 to x + 300.
	const FCase Cases[] = {
		{0.0, false, false, 13, 0.0f},
		{0.45, false, false, 13, 200.0f},
		{2.45, false, false, 13, 200.0f},
		{1.0, false, false, 12, -1.0f},
		{0.45, false, true, 12, -1.0f},
		{0.45, true, false, 12, -1.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "t " << Case.Time << (Case.bControl ? " control" : "") << (Case.bReduceMotion ? " reduce motion" : ""));
		FSlateWindowElementList Elements;
		EXPECT_EQ(Skin->DrawFocus(Elements, 10, Geometry, FVector2f(100.0f, 100.0f), FVector2f(300.0f, 60.0f), 1.0f, Case.bControl, Case.Time, Case.bReduceMotion), Case.Returned);
		const FSlateDrawElement* Sweep = nullptr;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			Sweep = Elements.GetElement(Index).GetLayer() == 10 && Case.Returned == 13 ? &Elements.GetElement(Index) : Sweep;
		}
		if (Case.SweepX < 0.0f)
		{
			EXPECT_EQ(Sweep, nullptr);
		}
		else
		{
			ASSERT_NE(Sweep, nullptr);
			EXPECT_NEAR(Sweep->GetPosition().X, Case.SweepX, 0.01);
			// Clipped to the item.
			EXPECT_EQ(Elements.GetClipZones(*Sweep).Num(), 1);
		}
	}
}

TEST_F(FZQFocusDecorationTest, TheColourIsThePartsThenItsBorderFillThenTheAccentWithTheOpacityInItsAlpha)
{
	struct FCase
	{
		const char* Focus;
		float Opacity;
		const char* Tint;
	};
	const FCase Cases[] = {
		{"kind bar; color #FF0000", 1.0f, "1.000 0.000 0.000 1.000"},
		{"kind bar; color #FF000000; border 2 #0000FF", 1.0f, "0.000 0.000 1.000 1.000"},
		{"kind bar; color #FF000000", 1.0f, "0.000 1.000 0.000 1.000"},
		{"kind bar", 0.5f, "0.000 1.000 0.000 0.500"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Focus);
		FSlateWindowElementList Elements;
		FocusSkin(Case.Focus)->DrawFocus(Elements, 0, Geometry, FVector2f(10.0f, 10.0f), FVector2f(100.0f, 40.0f), Case.Opacity, false, 0.0, false);
		ASSERT_EQ(Elements.Num(), 1);
		EXPECT_EQ(SkinTest::Text(Elements.GetElement(0).Tint), Case.Tint);
	}
	// Nothing for a size or opacity that cannot show, or without a theme.
	FSlateWindowElementList Elements;
	EXPECT_EQ(FocusSkin("kind ring")->DrawFocus(Elements, 4, Geometry, FVector2f(0.0f, 0.0f), FVector2f(0.0f, 40.0f), 1.0f, false, 0.0, false), 4);
	EXPECT_EQ(FocusSkin("kind ring")->DrawFocus(Elements, 4, Geometry, FVector2f(0.0f, 0.0f), FVector2f(10.0f, 40.0f), 0.001f, false, 0.0, false), 4);
	EXPECT_EQ(MakeShared<FZQMenuSkin>()->DrawFocus(Elements, 4, Geometry, FVector2f(0.0f, 0.0f), FVector2f(10.0f, 40.0f), 1.0f, true, 0.0, false), 4);
	EXPECT_EQ(Elements.Num(), 0);
}

TEST_F(FZQFocusDecorationTest, EdgeFadesAreCutToFourTenthsOfTheLengthAndPaintedInStripsFainterTowardTheEdge)
{
	struct FCountCase
	{
		float Fade;
		int32 Strips;
	};
	const FCountCase Counts[] = {{0.5f, 0}, {0.99f, 0}, {1.0f, 2}, {8.0f, 2}, {9.0f, 3}, {40.0f, 10}, {64.0f, 16}, {80.0f, 16}, {500.0f, 16}};
	for (const FCountCase& Case : Counts)
	{
		EXPECT_EQ(ZQPaint::CountFadeStrips(Case.Fade), Case.Strips) << Case.Fade;
	}

	// A band 100 long with fades of 80 and 0: the start fade is cut to 40 in ten strips of 4.
	FSlateWindowElementList Elements;
	TArray<FString> Bands;
	ZQPaint::PaintWithEdgeFade(Elements, Geometry, FZQMenuRect{0.0f, 200.0f, 50.0f, 100.0f}, true, 80.0f, 0.0f, [&Bands](const FZQMenuRect& Clip, float Opacity) {
		Bands.Add(FString::Printf(TEXT("%.0f+%.0f@%.2f"), Clip.Y, Clip.H, Opacity));
	});
	EXPECT_EQ(FString::Join(Bands, TEXT(" ")),
		TEXT("240+60@1.00 200+4@0.01 204+4@0.06 208+4@0.16 212+4@0.28 216+4@0.43 220+4@0.57 224+4@0.72 228+4@0.84 232+4@0.94 236+4@0.99"));
}
