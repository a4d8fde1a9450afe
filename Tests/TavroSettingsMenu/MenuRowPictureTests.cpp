// The settings page's rows as the software renderer draws them at 1920 x 1080, in the shipped base
// look, a second look of checkboxes, segments and a focus ring, and the base look's high contrast:
// every row kind with a focused row, a key-binding row and a locked row; switch tracks, the focus
// ring, the "Unbound" chip and a chip waiting for a key checked pixel by pixel.
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "Input/ZQInputService.h"
#include "UI/ZQFill.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "ZQCompile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
	const char* const RowPictureRecipe = R"(zqset 1
theme rows_base "Rows Base" extends base { }
theme rows_alt "Rows Alt" extends base {
  style toggle { kind checkbox }
  style choice { kind segmented }
  style slider { kind segments }
  style focus { kind ring; ends dot }
}
page video "Video" {
  section display "Display" {
    toggle vsync "Vertical Sync" {
      default true
    }
    toggle grain "Film Grain" {
      default false
    }
    slider bright "Brightness" {
      range 0 .. 100
      default 65
    }
    choice quality "Texture Quality" {
      options {
        low "Low"
        medium "Medium"
        high "High"
      }
      default medium
    }
    choice mode "Window Mode" {
      options {
        windowed "Windowed"
        full "Fullscreen"
      }
      default full
    }
    toggle dx12 "DirectX 12" {
      default true
      apply restart
    }
    button bench "Run Benchmark" {
      action event "Run"
    }
  }
}
)";

	bool WriteRowPicture(const StandIn::FRenderedImage& Image, const std::string& Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "settings-menu-rows";
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (Name + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}

	int32 Distance(const FColor& A, const FColor& B)
	{
		return FMath::Max3(FMath::Abs(int32(A.R) - int32(B.R)), FMath::Abs(int32(A.G) - int32(B.G)), FMath::Abs(int32(A.B) - int32(B.B)));
	}

	// The straight-alpha colour over the pixel, as the renderer mixes: in sRGB.
	FColor Over(const FColor& Under, const FLinearColor& Colour)
	{
		const FColor Top = Colour.ToFColorSRGB();
		const float A = FMath::Clamp(Colour.A, 0.0f, 1.0f);
		const auto Mix = [A](uint8 B, uint8 T) { return uint8(FMath::RoundToInt32(float(B) + (float(T) - float(B)) * A)); };
		return FColor(Mix(Under.R, Top.R), Mix(Under.G, Top.G), Mix(Under.B, Top.B), 255);
	}
}

class FMenuRowPictureTest : public FSettingsMenuTest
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
		Sources.sources.push_back({"rows.zqset", RowPictureRecipe});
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

	// The page with a key-binding row (one key, two defaults) and a locked row added, a row waiting
	// for a restart, the first toggle focused and every spring at rest.
	TSharedRef<SZQMenu> OpenRows(FZQRuntime& Runtime, const TCHAR* Theme, bool bHighContrast)
	{
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, GetLocalPlayer(0), Options);
		for (int32 Step = 0; Step < 60; ++Step)
		{
			Frame(*Menu, Pixels);
		}
		FZQMenuCore& Core = CoreOf(*Menu);
		if (bHighContrast)
		{
			Core.bHighContrast = true;
			Core.ApplyLook(false);
		}
		FZQSettingView Binding;
		Binding.Id = TEXT("input.jump");
		Binding.Kind = 5;
		Binding.Label = FText::FromString(TEXT("Jump"));
		Binding.Keys = {EKeys::SpaceBar};
		Binding.DefaultKeys = {EKeys::SpaceBar, EKeys::E};
		FZQSettingView Locked;
		Locked.Id = TEXT("render.upscaler");
		Locked.Kind = 2;
		Locked.Label = FText::FromString(TEXT("Upscaler"));
		Locked.ValueText = FText::FromString(TEXT("Native"));
		Locked.bLocked = true;
		Locked.DisabledReason = FText::FromString(TEXT("Set by another setting."));
		for (const FZQSettingView& View : {Binding, Locked})
		{
			FZQMenuRow Row;
			Row.Kind = EZQMenuRowKind::Setting;
			Row.Id = View.Id;
			Row.SettingIndex = Core.SettingViews.Add(View);
			Core.Rows.Add(Row);
		}
		// DirectX 12 waits for a restart.
		for (FZQSettingView& View : Core.SettingViews)
		{
			View.bRestartRequired = View.bRestartRequired || View.Id == TEXT("video.dx12");
		}
		Core.ComputeLayout(FVector2f(Pixels));
		Core.MeasureRowColumns();
		return Menu;
	}

	StandIn::FRenderedImage Render(SZQMenu& Menu, const std::string& Picture)
	{
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(Menu, Pixels, 1.0f, Elements);
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(0.02f, 0.02f, 0.03f, 1.0f);
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Options, Image));
		EXPECT_TRUE(WriteRowPicture(Image, Picture));
		return Image;
	}

	static const FZQRowPlacement* FindPlacement(const FZQMenuCore& Core, const TCHAR* Id)
	{
		return Core.RowPlacements.FindByPredicate([&Core, Id](const FZQRowPlacement& Placement) { return Core.Rows[Placement.Row].Id == Id; });
	}

	const FVector2D Pixels = FVector2D(1920.0, 1080.0);
};

TEST_F(FMenuRowPictureTest, SwitchTracksHoldTheirColoursAndTheUnboundChipHoldsItsText)
{
	FZQRuntime& Runtime = StartWithBaseLook();
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	struct FCase
	{
		const char* Picture;
		bool bHighContrast;
	};
	const FCase Cases[] = {{"rows-base", false}, {"rows-base-high-contrast", true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Picture);
		const TSharedRef<SZQMenu> Menu = OpenRows(Runtime, TEXT("rows_base"), Case.bHighContrast);
		FZQMenuCore& Core = CoreOf(*Menu);
		ASSERT_EQ(Core.Skin->IsHighContrastVariant(), Case.bHighContrast);
		const StandIn::FRenderedImage Image = Render(*Menu, Case.Picture);
		const FZQMenuSkin& Look = *Core.Skin;
		const float Pad = Look.GetBoxStyle(Parts.Row).Padding.Right;
		const float Width = Look.GetNumber(Parts.Toggle, "width", 64.0f);

		// The on switch's track centre is track_on; the off one track_off over the row.
		for (const bool bOn : {true, false})
		{
			SCOPED_TRACE(bOn ? "on" : "off");
			const FZQRowPlacement* Placement = FindPlacement(Core, bOn ? TEXT("video.vsync") : TEXT("video.grain"));
			ASSERT_NE(Placement, nullptr);
			const FZQMenuRect& Row = Placement->Rect;
			const int32 X = FMath::FloorToInt32(Row.Right() - Pad - Width / 2.0f);
			const int32 Y = FMath::FloorToInt32(Row.Y + Row.H / 2.0f);
			const uint32 States = bOn ? EZQStyleState::On : EZQStyleState::Off;
			const FZQFill Track = Look.GetStyleFill(Parts.Toggle, bOn ? "track_on" : "track_off", FZQFill(), States);
			ASSERT_TRUE(Track.IsVisible());
			// The row behind, two units above the track.
			const FColor Behind = Image.GetPixel(X, FMath::FloorToInt32(Row.Y + Row.H / 2.0f - 16.0f - 2.0f));
			EXPECT_LE(Distance(Image.GetPixel(X, Y), Over(Behind, Track.Color)), 2);
		}

		// "Unbound" in the binding row's second chip: its text pixels lie inside the chip.
		const FZQRowPlacement* Binding = FindPlacement(Core, TEXT("input.jump"));
		ASSERT_NE(Binding, nullptr);
		const FZQHitRegion* Chip = Core.HitRegions.FindByPredicate([Binding](const FZQHitRegion& Region) { return Region.Kind == EZQHitKind::KeySlot && Region.Row == Binding->Row && Region.Index == 1; });
		ASSERT_NE(Chip, nullptr);
		const FColor Ink = Look.GetTextStyle(Parts.Keycap, EZQStyleState::Empty).Color.ToFColorSRGB();
		int32 Inside = 0;
		int32 Outside = 0;
		for (int32 Y = FMath::FloorToInt32(Binding->Rect.Y); Y < FMath::CeilToInt32(Binding->Rect.Bottom()); ++Y)
		{
			// The chip and the room round it: the gap before it and the row's end after it.
			for (int32 X = FMath::FloorToInt32(Chip->X - 10.0f); X < FMath::CeilToInt32(Chip->X + Chip->W + 40.0f) && X < Image.Width; ++X)
			{
				const bool bInChip = X >= Chip->X && X < Chip->X + Chip->W && Y >= Chip->Y && Y < Chip->Y + Chip->H;
				if (Distance(Image.GetPixel(X, Y), Ink) <= 24)
				{
					++(bInChip ? Inside : Outside);
				}
			}
		}
		EXPECT_GT(Inside, 20);
		EXPECT_EQ(Outside, 0);
	}
}

TEST_F(FMenuRowPictureTest, TheFocusRingOfTheSecondLookHoldsTheFocusColour)
{
	FZQRuntime& Runtime = StartWithBaseLook();
	const TSharedRef<SZQMenu> Menu = OpenRows(Runtime, TEXT("rows_alt"), false);
	FZQMenuCore& Core = CoreOf(*Menu);
	const StandIn::FRenderedImage Image = Render(*Menu, "rows-alt");
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Core.Skin;
	const FLinearColor Focus = Look.GetStyleColor(Parts.Focus, "color", FLinearColor::Transparent);
	ASSERT_GT(Focus.A, 0.9f);
	// The ring runs 3 outside the focus frame, its width at least 2; sample its middle on the left.
	const float Width = FMath::Max(Look.GetNumber(Parts.Focus, "width", 3.0f), 2.0f);
	const float Inset = Look.GetNumber(Parts.Focus, "inset", 0.0f);
	const FZQMenuRect& List = Core.Layout.List;
	const float Top = List.Y + Core.FocusY.position - Core.Scroll.position + Inset;
	const int32 X = FMath::FloorToInt32(List.X + Inset - 3.0f - Width / 2.0f);
	int32 Ring = 0;
	for (int32 Y = FMath::FloorToInt32(Top + 8.0f); Y < FMath::FloorToInt32(Top + Core.FocusHeight.position - 2.0f * Inset - 8.0f); ++Y)
	{
		Ring += Distance(Image.GetPixel(X, Y), Focus.ToFColorSRGB()) <= 3 ? 1 : 0;
	}
	EXPECT_GT(Ring, FMath::FloorToInt32(Core.FocusHeight.position - 2.0f * Inset - 16.0f) - 2);
}

TEST_F(FMenuRowPictureTest, AChipWaitingForAKeyShowsTheEllipsisInsideIt)
{
	FZQRuntime& Runtime = StartWithBaseLook();
	const TSharedRef<SZQMenu> Menu = OpenRows(Runtime, TEXT("rows_base"), false);
	FZQMenuCore& Core = CoreOf(*Menu);
	// The binding row's first chip waits for a key, the capture's modal open over the page.
	FZQKeyCapture& Capture = Runtime.GetInputService().Bridge.FindOrAddPlayer(GetLocalPlayer(0)).KeyCapture;
	Capture.CaptureState = 1;
	Capture.RowId = TEXT("input.jump");
	Capture.KeySlot = 0;
	for (int32 Step = 0; Step < 30; ++Step)
	{
		Frame(*Menu, Pixels);
	}
	ASSERT_EQ(Core.ModalKind, 2);
	Core.ComputeLayout(FVector2f(Pixels));
	const StandIn::FRenderedImage Image = Render(*Menu, "rows-base-capture");

	const FZQRowPlacement* Binding = FindPlacement(Core, TEXT("input.jump"));
	ASSERT_NE(Binding, nullptr);
	const auto ChipOf = [&Core, Binding](int32 Slot) {
		return Core.HitRegions.FindByPredicate([Binding, Slot](const FZQHitRegion& Region) { return Region.Kind == EZQHitKind::KeySlot && Region.Row == Binding->Row && Region.Index == Slot; });
	};
	struct FCase
	{
		const char* Name;
		int32 Slot;
		// The widest run of text across the chip, at most and at least.
		int32 MaxWidth;
		int32 MinWidth;
	};
	// "…" is one narrow glyph; the second chip, which is not waiting, keeps its "Unbound".
	const FCase Cases[] = {{"the waiting chip shows \"\u2026\"", 0, 24, 6}, {"the other chip keeps \"Unbound\"", 1, 200, 40}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FZQHitRegion* Chip = ChipOf(Case.Slot);
		ASSERT_NE(Chip, nullptr);
		// Text pixels are those apart from the chip's own fill, under the modal's scrim,, sampled just inside its left edge.
		const int32 CentreY = FMath::FloorToInt32(Chip->Y + Chip->H / 2.0f);
		const FColor Fill = Image.GetPixel(FMath::FloorToInt32(Chip->X + 4.0f), CentreY);
		int32 Left = Image.Width;
		int32 Right = -1;
		int32 Count = 0;
		for (int32 Y = FMath::CeilToInt32(Chip->Y + 4.0f); Y < FMath::FloorToInt32(Chip->Y + Chip->H - 4.0f); ++Y)
		{
			for (int32 X = FMath::CeilToInt32(Chip->X + 6.0f); X < FMath::FloorToInt32(Chip->X + Chip->W - 6.0f); ++X)
			{
				if (Distance(Image.GetPixel(X, Y), Fill) > 16)
				{
					++Count;
					Left = FMath::Min(Left, X);
					Right = FMath::Max(Right, X);
				}
			}
		}
		ASSERT_GT(Count, 3);
		EXPECT_LE(Right - Left + 1, Case.MaxWidth);
		EXPECT_GE(Right - Left + 1, Case.MinWidth);
		EXPECT_NEAR((Left + Right) / 2.0f, Chip->X + Chip->W / 2.0f, 6.0f) << "centred in the chip";
	}
	Runtime.GetInputService().CancelKeyCapture(GetLocalPlayer(0));
}
