// The settings page with its detail pane as the software renderer draws it at 1920 x 1080 in the
// shipped base look and in its high-contrast variant, with a focused row of each kind in turn: the
// focused row's box in the focus colours, the value cells right-aligned, the description's text and
// the cost panel's colour, and the description's contrast in high contrast.
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQColor.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "ZQCompile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// The page painters' fixture page: rows of every kind under one section, with descriptions and
	// a cost; key-binding rows join it as views.
	const char* const DetailPictureRecipe = R"(zqset 1
theme pic_detail "Picture Detail" extends base { }
page video "Video" {
  section display "Display" {
    toggle vsync "Vertical Sync" {
      desc "Waits for the display to finish a frame before showing the next, which removes tearing at the cost of a little latency."
    }
    slider bright "Brightness" {
      range 0 .. 100
      default 50
      desc "How bright the picture is. Raise it until the dark symbols of the calibration image are just visible."
    }
    choice shadows "Shadow Quality" {
      options {
        low "Low"
        medium "Medium"
        high "High"
      }
      default medium
      cost gpu major vram moderate
      desc "How detailed the shadows of the world are. Higher settings cost frame time on the graphics card."
    }
    toggle grain "Film Grain" {
      desc "A fine moving grain over the picture."
    }
    toggle blur "Motion Blur" {
      desc "Blurs fast movement."
    }
  }
}
)";

	int32 PixelDifference(const FColor& A, const FColor& B)
	{
		return FMath::Max3(FMath::Abs(int32(A.R) - int32(B.R)), FMath::Abs(int32(A.G) - int32(B.G)), FMath::Abs(int32(A.B) - int32(B.B)));
	}

	int32 CountPixelsNear(const StandIn::FRenderedImage& Image, const FZQMenuRect& Rect, const FColor& Color, int32 Tolerance)
	{
		int32 Count = 0;
		for (int32 Y = FMath::Max(0, FMath::FloorToInt32(Rect.Y)); Y < FMath::Min(Image.Height, FMath::CeilToInt32(Rect.Bottom())); ++Y)
		{
			for (int32 X = FMath::Max(0, FMath::FloorToInt32(Rect.X)); X < FMath::Min(Image.Width, FMath::CeilToInt32(Rect.Right())); ++X)
			{
				Count += PixelDifference(Image.GetPixel(X, Y), Color) <= Tolerance ? 1 : 0;
			}
		}
		return Count;
	}

	FLinearColor ToLinear(const FColor& Pixel)
	{
		return ZQColor::FromGamma(Pixel.R / 255.0f, Pixel.G / 255.0f, Pixel.B / 255.0f, 1.0f);
	}

	// The colours laid over the base in turn, blended in linear light or in sRGB throughout, as
	// renderers blend either way: whether the pixel shows either result.
	bool IsOver(const FColor& Pixel, const FColor& Base, std::initializer_list<FLinearColor> Overs, int32 Tolerance)
	{
		FLinearColor Linear = ToLinear(Base);
		FLinearColor Gamma(Base.R, Base.G, Base.B, 255.0f);
		for (const FLinearColor& Over : Overs)
		{
			Linear = FMath::Lerp(Linear, FLinearColor(Over.R, Over.G, Over.B, 1.0f), Over.A);
			const FColor OverSRGB = FLinearColor(Over.R, Over.G, Over.B, 1.0f).ToFColor(true);
			Gamma = FMath::Lerp(Gamma, FLinearColor(OverSRGB.R, OverSRGB.G, OverSRGB.B, 255.0f), Over.A);
		}
		const FColor InSRGB(uint8(FMath::RoundToInt32(Gamma.R)), uint8(FMath::RoundToInt32(Gamma.G)), uint8(FMath::RoundToInt32(Gamma.B)), 255);
		return PixelDifference(Pixel, Linear.ToFColor(true)) <= Tolerance || PixelDifference(Pixel, InSRGB) <= Tolerance;
	}

	FZQMenuRect RectOf(const FGeometry& Geometry)
	{
		const FVector2D Position = Geometry.GetAbsolutePosition();
		const FVector2D Size = Geometry.GetAbsoluteSize();
		return FZQMenuRect{float(Position.X), float(Position.Y), float(Size.X), float(Size.Y)};
	}
}

class FMenuDetailPictureTest : public FSettingsMenuTest
{
protected:
	FZQRuntime& StartWithBaseLook()
	{
		StartGame(1);
		FZQRuntime& Runtime = RequireEngineRuntime();
		std::ifstream File(std::filesystem::path(TAVRO_THEMES_DIR) / "base.zqset");
		std::stringstream Base;
		Base << File.rdbuf();
		zq::SourceSet Sources;
		Sources.sources.push_back({"base.zqset", Base.str()});
		Sources.sources.push_back({"test.zqset", DetailPictureRecipe});
		zq::Compilation Compilation;
		EXPECT_TRUE(Sources.Compile(Compilation, zq::CompileOptions()));
		for (const zq::Diagnostic& Diagnostic : Compilation.diagnostics)
		{
			EXPECT_NE(Diagnostic.severity, zq::Severity::Error) << Diagnostic.ToText();
		}
		Runtime.UseCompilation(MoveTemp(Compilation), false);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// Two key-binding rows after the recipe's: one with chips, one locked without a reason.
	static void AddBindingRows(FZQMenuCore& Core)
	{
		FZQSettingView Jump;
		Jump.Id = TEXT("input.jump");
		Jump.Kind = 5;
		Jump.Label = FText::FromString(TEXT("Jump"));
		Jump.Description = FText::FromString(TEXT("Leaves the ground. Hold for a higher jump."));
		Jump.Keys = {EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom};
		Jump.DefaultKeys = {EKeys::E};
		FZQSettingView Pause;
		Pause.Id = TEXT("input.pause");
		Pause.Kind = 5;
		Pause.Label = FText::FromString(TEXT("Pause Menu"));
		Pause.bLocked = true;
		Pause.bEnabled = false;
		Pause.Keys = {EKeys::Escape};
		Pause.DefaultKeys = {EKeys::Escape};
		for (const FZQSettingView& View : {Jump, Pause})
		{
			FZQMenuRow Row;
			Row.Kind = EZQMenuRowKind::Setting;
			Row.Id = View.Id;
			Row.SettingIndex = Core.SettingViews.Add(View);
			Core.Rows.Add(Row);
		}
		Core.MeasureRowColumns();
	}

	StandIn::FRenderedImage Render(SZQMenu& Menu, const std::string& Picture)
	{
		FSlateWindowElementList& Elements = LastElements;
		Elements.ResetElementList();
		StandIn::LayOutAndPaint(Menu, Pixels, 1.0f, Elements);
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(0.02f, 0.02f, 0.03f, 1.0f);
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Options, Image));
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "settings-rows-detail";
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (Picture + ".png")).string();
		EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels));
		return Image;
	}

	void Settle(SZQMenu& Menu)
	{
		for (int32 Step = 0; Step < 40; ++Step)
		{
			Frame(Menu, Pixels);
		}
	}

	// The focused row's body as its region of the last paint.
	static const FZQHitRegion* FocusedBody(const FZQMenuCore& Core)
	{
		return Core.HitRegions.FindByPredicate([&Core](const FZQHitRegion& Region) { return Region.Kind == EZQHitKind::RowBody && Region.Row == Core.FocusedRow; });
	}

	// The union of the text elements that draw pieces of the text.
	FZQMenuRect TextRect(const FString& Whole) const
	{
		float Left = TNumericLimits<float>::Max(), Top = Left, Right = -Left, Bottom = -Left;
		for (int32 Index = 0; Index < LastElements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = LastElements.GetElement(Index);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text && Element.Text.Len() > 3 && Whole.Contains(Element.Text))
			{
				Left = FMath::Min(Left, float(Element.GetPosition().X));
				Top = FMath::Min(Top, float(Element.GetPosition().Y));
				Right = FMath::Max(Right, float(Element.GetPosition().X + Element.GetLocalSize().X));
				Bottom = FMath::Max(Bottom, float(Element.GetPosition().Y + Element.GetLocalSize().Y));
			}
		}
		return Right > Left ? FZQMenuRect{Left, Top, Right - Left, Bottom - Top} : FZQMenuRect{};
	}

	const FVector2D Pixels = FVector2D(1920.0, 1080.0);
	FSlateWindowElementList LastElements;
};

TEST_F(FMenuDetailPictureTest, EachKindOfFocusedRowShowsItsFocusColoursDescriptionAndCostInTheThemeAndInHighContrast)
{
	FZQRuntime& Runtime = StartWithBaseLook();
	MenuTest::FMenuOptions Options;
	Options.ThemeId = TEXT("pic_detail");
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	struct FCase
	{
		const char* Name;
		const TCHAR* RowId;
		bool bCost;
	};
	const FCase Cases[] = {
		{"toggle", TEXT("video.vsync"), false},
		{"slider", TEXT("video.bright"), false},
		{"segmented-choice", TEXT("video.shadows"), true},
		{"key-binding", TEXT("input.jump"), false},
		{"locked", TEXT("input.pause"), false},
	};
	for (const bool bHighContrast : {false, true})
	{
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, GetLocalPlayer(0), Options);
		FZQMenuCore& Core = CoreOf(*Menu);
		Frame(*Menu, Pixels);
		Frame(*Menu, Pixels);
		if (bHighContrast)
		{
			Core.bHighContrast = true;
			Core.ApplyLook(false);
			ASSERT_TRUE(Core.Skin->IsHighContrastVariant());
		}
		AddBindingRows(Core);
		Frame(*Menu, Pixels);
		for (const FCase& Case : Cases)
		{
			const std::string Picture = std::string(bHighContrast ? "high-contrast-" : "base-") + Case.Name;
			SCOPED_TRACE(Picture);
			const int32 RowIndex = Core.Rows.IndexOfByPredicate([&Case](const FZQMenuRow& Row) { return Row.Id == Case.RowId; });
			ASSERT_NE(RowIndex, INDEX_NONE) << DescribeRows(Core);
			Core.FocusRow(RowIndex, true, false, true, true);
			Settle(*Menu);
			const StandIn::FRenderedImage Image = Render(*Menu, Picture);
			const FZQSettingView* View = Core.GetFocusedSettingView();
			ASSERT_NE(View, nullptr);
			EXPECT_EQ(MenuTest::U8(Core.DetailTitle->GetText().ToString()), MenuTest::U8(View->Label.ToString()));
			// The title is fitted to the pane as laid out, also for the row focused as the menu
			// opened, before its first layout: these short titles take one line.
			EXPECT_GT(Core.DetailTitleWrapWidth, 0.5f * Core.Layout.Detail.W);

			// The focused row's box: the row's focus fill (and the focus decoration's, where it
			// is drawn) over what an unfocused row shows at the same place.
			const FZQHitRegion* Body = FocusedBody(Core);
			ASSERT_NE(Body, nullptr);
			const FZQHitRegion* Other = Core.HitRegions.FindByPredicate([&Core](const FZQHitRegion& Region) {
				return Region.Kind == EZQHitKind::RowBody && Region.Row != Core.FocusedRow && Core.Rows[Region.Row].IsFocusable();
			});
			ASSERT_NE(Other, nullptr);
			// Sampled along the box's left padding, where no text lies: a passing light sweep
			// may brighten some of the points, never all.
			// The row's own focus look, a locked row's at its disabled opacity.
			FZQBoxStyle RowBox = Core.Skin->BlendBoxStyle(Parts.Row, !View->bEnabled || View->bLocked ? uint32(EZQStyleState::Disabled) : 0u, 0.0f, 1.0f, 0.0f);
			RowBox.BakeOpacity();
			const FLinearColor RowFocus = RowBox.Background.GetAverageColor();
			const FLinearColor FocusFill = Core.Skin->GetBoxStyle(Parts.Focus).Background.GetAverageColor();
			int32 Matches = 0;
			int32 Differs = 0;
			for (int32 Offset = 3; Offset < 18; Offset += 2)
			{
				const int32 SampleX = FMath::FloorToInt32(Body->X) + Offset;
				const FColor Focused = Image.GetPixel(SampleX, FMath::FloorToInt32(Body->Y + 0.5f * Body->H));
				const FColor Unfocused = Image.GetPixel(SampleX, FMath::FloorToInt32(Other->Y + 0.5f * Other->H));
				Matches += IsOver(Focused, Unfocused, {RowFocus}, 4) || IsOver(Focused, Unfocused, {RowFocus, FocusFill}, 4) ? 1 : 0;
				Differs += PixelDifference(Focused, Unfocused) > 0 ? 1 : 0;
			}
			EXPECT_GE(Matches, 1);
			EXPECT_GE(Differs, 4);
			// The focus box's edge holds its border, the theme's focus colour, over both fills.
			const FLinearColor FocusBorder = Core.Skin->GetBoxStyle(Parts.Focus).Border.Fill.GetAverageColor();
			ASSERT_GT(FocusBorder.A, 0.0f);
			int32 Edges = 0;
			for (int32 Offset = 0; Offset < 3; ++Offset)
			{
				const int32 SampleX = FMath::FloorToInt32(Body->X) + Offset;
				const FColor Unfocused = Image.GetPixel(SampleX, FMath::FloorToInt32(Other->Y + 0.5f * Other->H));
				Edges += IsOver(Image.GetPixel(SampleX, FMath::FloorToInt32(Body->Y + 0.5f * Body->H)), Unfocused, {RowFocus, FocusFill, FocusBorder}, 4) ? 1 : 0;
			}
			EXPECT_GE(Edges, 1);

			// The description's text is drawn in its place, in the body colour.
			const FZQMenuRect Description = TextRect(View->Description.ToString());
			const FColor Ink = Core.Skin->GetTextStyle(Parts.DetailBody).Color.ToFColor(true);
			if (!View->Description.IsEmpty())
			{
				ASSERT_TRUE(Description.HasArea());
				EXPECT_GT(CountPixelsNear(Image, Description, Ink, 60), 50);
			}
			else
			{
				// The locked text takes its place.
				EXPECT_TRUE(TextRect(TEXT("This action cannot be changed.")).HasArea());
			}

			// The cost panel's lit segments are in the cost colour.
			const FColor CostOn = Core.Skin->GetStyleColor(Parts.DetailCost, "on", Core.Skin->GetColor("accent", FLinearColor::White)).ToFColor(true);
			ASSERT_TRUE(Core.CostPane.IsValid());
			if (Case.bCost)
			{
				ASSERT_TRUE(Core.CostPane->HasPainted());
				EXPECT_GT(CountPixelsNear(Image, RectOf(Core.CostPane->GetPaintedGeometry()), CostOn, 6), 100);
			}

			// In high contrast the description stands out at 7:1 or more.
			if (bHighContrast && Description.HasArea())
			{
				const FColor Ground = Image.GetPixel(FMath::FloorToInt32(Description.X) - 4, FMath::FloorToInt32(Description.Y) - 4);
				float Best = 1.0f;
				for (int32 Y = FMath::FloorToInt32(Description.Y); Y < FMath::CeilToInt32(Description.Bottom()); ++Y)
				{
					for (int32 X = FMath::FloorToInt32(Description.X); X < FMath::CeilToInt32(Description.Right()); ++X)
					{
						Best = FMath::Max(Best, ZQColor::ContrastRatio(ToLinear(Image.GetPixel(X, Y)), ToLinear(Ground)));
					}
				}
				EXPECT_GE(Best, 7.0f);
			}
		}
	}
}

TEST_F(FMenuDetailPictureTest, ValueCellsEndAtOneXAndTheSliderAndChoiceColumnsStartAtOne)
{
	FZQRuntime& Runtime = StartWithBaseLook();
	MenuTest::FMenuOptions Options;
	Options.ThemeId = TEXT("pic_detail");
	const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, GetLocalPlayer(0), Options);
	FZQMenuCore& Core = CoreOf(*Menu);
	Frame(*Menu, Pixels);
	AddBindingRows(Core);
	Settle(*Menu);
	Render(*Menu, "value-columns");
	// Value cells are right-aligned in the rows, each as wide as its kind's column: the slider's
	// and the choice's columns (320 each in the base look) start at one x, and the choice's and
	// every key-binding row's cells end at one x. Each is read from the row's targets less their
	// grab margins: 12 each side of a slider's track, 8 outside a choice's chevrons; key chips
	// have none.
	TMap<int32, float> Starts;
	TMap<int32, float> Ends;
	for (const FZQHitRegion& Region : Core.HitRegions)
	{
		if (Region.Row < 0)
		{
			continue;
		}
		if (Region.Kind == EZQHitKind::SliderTrack)
		{
			Starts.Add(Region.Row, Region.X + 12.0f);
		}
		else if (Region.Kind == EZQHitKind::PreviousValue)
		{
			Starts.Add(Region.Row, Region.X + 8.0f);
		}
		else if (Region.Kind == EZQHitKind::NextValue)
		{
			Ends.Add(Region.Row, Region.X + Region.W - 8.0f);
		}
		else if (Region.Kind == EZQHitKind::KeySlot)
		{
			float& End = Ends.FindOrAdd(Region.Row, Region.X + Region.W);
			End = FMath::Max(End, Region.X + Region.W);
		}
	}
	const auto Spread = [](const TMap<int32, float>& Edges) {
		float Lowest = TNumericLimits<float>::Max();
		float Highest = -Lowest;
		for (const TPair<int32, float>& Edge : Edges)
		{
			Lowest = FMath::Min(Lowest, Edge.Value);
			Highest = FMath::Max(Highest, Edge.Value);
		}
		return Highest - Lowest;
	};
	EXPECT_EQ(Starts.Num(), 2);
	EXPECT_LE(Spread(Starts), 1.0f);
	// The choice and both key-binding rows.
	EXPECT_EQ(Ends.Num(), 3);
	EXPECT_LE(Spread(Ends), 1.0f);
	// They end where the row's padding begins.
	const FZQHitRegion* Body = Core.HitRegions.FindByPredicate([](const FZQHitRegion& Region) { return Region.Kind == EZQHitKind::RowBody && Region.Row >= 0; });
	ASSERT_NE(Body, nullptr);
	for (const TPair<int32, float>& End : Ends)
	{
		EXPECT_NEAR(End.Value, Body->X + Body->W - Core.Skin->GetBoxStyle(FZQStyleParts::Get().Row).Padding.Right, 1.0f) << End.Key;
	}
}
