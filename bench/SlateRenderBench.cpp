// The software renderer and the real-font measure beside their peers in the same run: a full-HD
// frame of about 300 elements beside Cairo drawing the same shapes and glyphs, a full-screen blur
// beside pixman's separable Gaussian convolution, and 10,000 menu strings measured on a warm cache
// beside shaping them with HarfBuzz and summing the advances.
#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "EngineTestHarness.h"
#include "Fonts/FontCache.h"
#include "Fonts/FontMeasure.h"
#include "Layout/Geometry.h"
#include "Misc/Paths.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateFontStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "Styling/CoreStyle.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <hb-ft.h>
#include <hb.h>
#include <pixman.h>

#include <cmath>
#include <vector>

namespace
{
	// The frame cases and the blur cases all draw at this size, so each pair works on the same
	// number of pixels.
	constexpr int32 FrameWidth = 1920;
	constexpr int32 FrameHeight = 1080;

	// The position goes into the layout transform and the size stays local, so coordinates given
	// relative to an element, such as the gradient stops, start at 0 in its own corner and not in
	// the window's.
	FPaintGeometry RectAt(double X, double Y, double Width, double Height)
	{
		return FGeometry::MakeRoot(FVector2D(Width, Height), FSlateLayoutTransform(FVector2D(X, Y))).ToPaintGeometry();
	}

	// Index must not be negative. The first word changes with each index and the second every 13,
	// so 15 gives "Audio Quality 15". Word pairs repeat after 169 indexes; the number at the end
	// keeps the strings distinct, which matters where a cache is measured.
	FString MenuString(int32 Index)
	{
		// The two 13s below are the length of this list and have to change with it.
		static const TCHAR* Words[] = {TEXT("Graphics"), TEXT("Quality"), TEXT("Audio"), TEXT("Master Volume"), TEXT("Controls"), TEXT("Invert Look"), TEXT("Subtitles"),
			TEXT("Field of View"), TEXT("Resolution"), TEXT("Brightness"), TEXT("Motion Blur"), TEXT("Apply"), TEXT("Reset to Defaults")};
		return FString::Printf(TEXT("%s %s %d"), Words[Index % 13], Words[(Index / 13) % 13], Index);
	}

	// The shapes of one menu frame, placed alike for both renderers.
	struct FFrameShapes
	{
		// X and Y are the top left corner in window pixels. The same four numbers also describe a
		// line, which runs from the top left to the bottom right corner, and a triangle, which has
		// the top edge as its base and its tip at the middle of the bottom edge. Only the entries
		// of Boxes have bRounded read.
		struct FBox
		{
			double X, Y, W, H;
			bool bRounded;
		};
		std::vector<FBox> Boxes;
		std::vector<FBox> Gradients;
		std::vector<std::pair<double, double>> TextOrigins;
		std::vector<FBox> Lines;
		std::vector<FBox> Meshes;
		std::vector<FBox> Clips;

		FFrameShapes()
		{
			for (int32 Index = 0; Index < 150; ++Index)
			{
				// Ten columns by fifteen rows, every third box rounded. Index 37 is column 7, row
				// 3: X = 40 + 7 * 185 = 1335, Y = 40 + 3 * 68 = 244, and square because 37 % 3 is
				// 1. The last box ends at 1875 by 1048, inside the frame.
				Boxes.push_back({40.0 + (Index % 10) * 185.0, 40.0 + (Index / 10) * 68.0, 170.0, 56.0, Index % 3 == 0});
			}
			for (int32 Index = 0; Index < 20; ++Index)
			{
				Gradients.push_back({60.0 + (Index % 5) * 360.0, 100.0 + (Index / 5) * 240.0, 300.0, 40.0, false});
			}
			for (int32 Index = 0; Index < 80; ++Index)
			{
				TextOrigins.emplace_back(50.0 + (Index % 8) * 230.0, 50.0 + (Index / 8) * 100.0);
			}
			for (int32 Index = 0; Index < 20; ++Index)
			{
				Lines.push_back({100.0 + Index * 80.0, 900.0, 60.0, 40.0, false});
				Meshes.push_back({100.0 + Index * 80.0, 960.0, 60.0, 60.0, false});
			}
			for (int32 Index = 0; Index < 10; ++Index)
			{
				// Both frame cases take a new zone every 15 boxes, so 150 boxes use exactly these
				// ten. More boxes need more zones, or the index into Clips runs past the end. The
				// zones overlap, and the last one, from 1710 to 2110, reaches beyond the right
				// edge of the frame.
				Clips.push_back({Index * 190.0, 0.0, 400.0, 1080.0, false});
			}
		}
	};

	// The element list is built once, text shaping included, and the timed loop only renders it.
	// The layers rise from 0 for the background through boxes, gradients and text to 4 for lines
	// and triangles, the order in which BM_CairoFrame issues its drawing calls.
	void BM_SoftwareRendererFrame(benchmark::State& State)
	{
		FEngineTestWorld World;
		StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
		const FFrameShapes Shapes;
		const FSlateColorBrush Flat(FLinearColor(0.1f, 0.12f, 0.2f, 0.9f));
		const FSlateRoundedBoxBrush Rounded(FLinearColor(0.2f, 0.25f, 0.4f, 0.9f), 8.0f, FLinearColor(0.9f, 0.7f, 0.2f), 2.0f);
		const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 14.0f);
		FSlateWindowElementList Elements;
		FSlateDrawElement::MakeBox(Elements, 0, RectAt(0.0, 0.0, FrameWidth, FrameHeight), &Flat);
		// Clip is both the index of the next zone and the sign that one is already pushed: it is 0
		// only before the first push.
		int32 Clip = 0;
		for (size_t Index = 0; Index < Shapes.Boxes.size(); ++Index)
		{
			if (Index % 15 == 0)
			{
				if (Clip > 0)
				{
					// The old zone is popped before the next is pushed, so one zone is active at a
					// time and neighbours don't narrow each other. The first covers X 0 to 400, so
					// of boxes 0 to 14 only those in columns 0 and 1 lie inside it.
					Elements.PopClip();
				}
				const FFrameShapes::FBox& Zone = Shapes.Clips[Clip++];
				Elements.PushClip(FSlateClippingZone(FSlateRect(static_cast<float>(Zone.X), static_cast<float>(Zone.Y), static_cast<float>(Zone.X + Zone.W), static_cast<float>(Zone.Y + Zone.H))));
			}
			const FFrameShapes::FBox& Box = Shapes.Boxes[Index];
			FSlateDrawElement::MakeBox(Elements, 1, RectAt(Box.X, Box.Y, Box.W, Box.H), Box.bRounded ? static_cast<const FSlateBrush*>(&Rounded) : &Flat);
		}
		// Takes off the tenth zone, which the loop leaves pushed, so that gradients, text, lines
		// and triangles are drawn unclipped.
		Elements.PopClip();
		// Stop positions are local to the element. The second stop sits at 300, the width of every
		// entry in Gradients, and has to follow that width if it changes.
		const TArray<FSlateGradientStop> Stops = {FSlateGradientStop(FVector2D(0.0, 0.0), FLinearColor(1.0f, 0.2f, 0.1f)), FSlateGradientStop(FVector2D(300.0, 0.0), FLinearColor(0.1f, 0.2f, 1.0f))};
		for (const FFrameShapes::FBox& Gradient : Shapes.Gradients)
		{
			// Orient_Vertical goes with stops that are spaced along X: the colour changes from
			// left to right, as in the Cairo pattern.
			FSlateDrawElement::MakeGradient(Elements, 2, RectAt(Gradient.X, Gradient.Y, Gradient.W, Gradient.H), Stops, Orient_Vertical);
		}
		for (size_t Index = 0; Index < Shapes.TextOrigins.size(); ++Index)
		{
			const FShapedGlyphSequenceRef Text = FSlateFontCache().ShapeBidirectionalText(MenuString(static_cast<int32>(Index)), Font, 1.0f, TextBiDi::ETextDirection::LeftToRight,
				ETextShapingMethod::Auto);
			FSlateDrawElement::MakeShapedText(Elements, 3, RectAt(Shapes.TextOrigins[Index].first, Shapes.TextOrigins[Index].second, 200.0, 24.0), Text, ESlateDrawEffect::None,
				FLinearColor::White, FLinearColor::Transparent);
		}
		for (const FFrameShapes::FBox& Line : Shapes.Lines)
		{
			// The geometry sits at the origin with scale 1, so the two points can be given
			// directly in window coordinates.
			FSlateDrawElement::MakeLines(Elements, 4, RectAt(0.0, 0.0, 1.0, 1.0), {FVector2D(Line.X, Line.Y), FVector2D(Line.X + Line.W, Line.Y + Line.H)}, ESlateDrawEffect::None,
				FLinearColor::White, true, 2.0f);
		}
		for (const FFrameShapes::FBox& Mesh : Shapes.Meshes)
		{
			TArray<FSlateVertex> Vertices;
			for (const FVector2D& Corner : {FVector2D(Mesh.X, Mesh.Y), FVector2D(Mesh.X + Mesh.W, Mesh.Y), FVector2D(Mesh.X + 0.5 * Mesh.W, Mesh.Y + Mesh.H)})
			{
				FSlateVertex Vertex;
				// Custom vertices come without a paint geometry, so their positions are already
				// window coordinates.
				Vertex.Position = FVector2f(Corner);
				Vertex.Color = FColor(240, 180, 50, 255);
				Vertices.Add(Vertex);
			}
			FSlateDrawElement::MakeCustomVerts(Elements, 4, FSlateResourceHandle(), Vertices, {0, 1, 2}, nullptr, 0, 0);
		}
		StandIn::FRenderedImage Image;
		for (auto _ : State)
		{
			StandIn::RenderFrame(Elements, FrameWidth, FrameHeight, StandIn::FRenderOptions(), Image);
			benchmark::DoNotOptimize(Image.Pixels.GetData());
		}
		// The calls above make 1 background, 150 boxes, 20 gradients, 80 texts, 20 lines and 20
		// triangles, 291 in all.
		State.counters["elements"] = Elements.Num();
	}
	BENCHMARK(BM_SoftwareRendererFrame)->Unit(benchmark::kMillisecond);

	// Expects R to be at most half of W and of H. The arcs go clockwise from the top right corner,
	// since Y points down; Cairo joins each arc to the one before with a straight edge, and
	// closing the path adds the top edge.
	void CairoRoundedRect(cairo_t* Context, double X, double Y, double W, double H, double R)
	{
		// Without a new sub-path, the first arc would be joined by a line to whatever point the
		// context was at.
		cairo_new_sub_path(Context);
		cairo_arc(Context, X + W - R, Y + R, R, -M_PI / 2, 0);
		cairo_arc(Context, X + W - R, Y + H - R, R, 0, M_PI / 2);
		cairo_arc(Context, X + R, Y + H - R, R, M_PI / 2, M_PI);
		cairo_arc(Context, X + R, Y + R, R, M_PI, 3 * M_PI / 2);
		cairo_close_path(Context);
	}

	// Setup shapes the text and places each glyph; the timed loop then issues every drawing call
	// again, because Cairo draws at once and keeps no element list.
	void BM_CairoFrame(benchmark::State& State)
	{
		FEngineTestWorld World;
		const FFrameShapes Shapes;
		FT_Library Library = nullptr;
		FT_Init_FreeType(&Library);
		FT_Face Face = nullptr;
		FT_New_Face(Library, TCHAR_TO_UTF8(*(FPaths::EngineContentDir() / TEXT("Slate/Fonts/Roboto-Regular.ttf"))), 0, &Face);
		cairo_font_face_t* CairoFace = cairo_ft_font_face_create_for_ft_face(Face, 0);
		// The glyphs of each text run, shaped once as the software renderer's runs were.
		FT_Set_Char_Size(Face, 0, static_cast<FT_F26Dot6>(14.0 * 4.0 / 3.0 * 64.0), 72, 72);
		// Made after the size is set on the face, because HarfBuzz takes its scale from the face
		// at this point. Advances then come in 1/64 pixel.
		hb_font_t* Font = hb_ft_font_create_referenced(Face);
		std::vector<std::vector<cairo_glyph_t>> Runs;
		for (size_t Index = 0; Index < Shapes.TextOrigins.size(); ++Index)
		{
			hb_buffer_t* Buffer = hb_buffer_create();
			const FString Text = MenuString(static_cast<int32>(Index));
			// The cast holds only where TCHAR is 16 bits wide; the length is in UTF-16 units.
			hb_buffer_add_utf16(Buffer, reinterpret_cast<const uint16_t*>(*Text), Text.Len(), 0, Text.Len());
			// hb_shape needs a direction, and this fills in direction, script and language from
			// the text.
			hb_buffer_guess_segment_properties(Buffer);
			hb_shape(Font, Buffer, nullptr, 0);
			unsigned int Count = 0;
			const hb_glyph_info_t* Infos = hb_buffer_get_glyph_infos(Buffer, &Count);
			const hb_glyph_position_t* Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
			std::vector<cairo_glyph_t> Glyphs;
			double Pen = Shapes.TextOrigins[Index].first;
			for (unsigned int Glyph = 0; Glyph < Count; ++Glyph)
			{
				// After shaping, codepoint holds a glyph index and not a character. Cairo wants
				// absolute baseline positions, so the pen starts at the run's X and the baseline
				// lies 18 pixels below its Y.
				Glyphs.push_back({Infos[Glyph].codepoint, Pen, Shapes.TextOrigins[Index].second + 18.0});
				Pen += Positions[Glyph].x_advance / 64.0;
			}
			Runs.push_back(std::move(Glyphs));
			// The info and position arrays belong to the buffer, so it may go only after the
			// glyphs are copied out.
			hb_buffer_destroy(Buffer);
		}
		cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, FrameWidth, FrameHeight);
		for (auto _ : State)
		{
			// A fresh context for each frame resets clip, font and antialiasing; otherwise the
			// setting turned off for the triangles would carry over into the next frame's shapes.
			cairo_t* Context = cairo_create(Surface);
			cairo_set_source_rgba(Context, 0.1, 0.12, 0.2, 0.9);
			cairo_paint(Context);
			int32 Clip = 0;
			for (size_t Index = 0; Index < Shapes.Boxes.size(); ++Index)
			{
				if (Index % 15 == 0)
				{
					if (Clip > 0)
					{
						// cairo_clip can only shrink the clip, so the earlier zone is removed by
						// restoring the state saved before it.
						cairo_restore(Context);
					}
					const FFrameShapes::FBox& Zone = Shapes.Clips[Clip++];
					cairo_save(Context);
					cairo_rectangle(Context, Zone.X, Zone.Y, Zone.W, Zone.H);
					cairo_clip(Context);
				}
				const FFrameShapes::FBox& Box = Shapes.Boxes[Index];
				if (Box.bRounded)
				{
					CairoRoundedRect(Context, Box.X, Box.Y, Box.W, Box.H, 8.0);
					cairo_set_source_rgba(Context, 0.2, 0.25, 0.4, 0.9);
					// Keeps the path, so the border can be stroked along the same outline.
					cairo_fill_preserve(Context);
					cairo_set_source_rgb(Context, 0.9, 0.7, 0.2);
					cairo_set_line_width(Context, 2.0);
					cairo_stroke(Context);
				}
				else
				{
					cairo_rectangle(Context, Box.X, Box.Y, Box.W, Box.H);
					cairo_set_source_rgba(Context, 0.1, 0.12, 0.2, 0.9);
					cairo_fill(Context);
				}
			}
			cairo_restore(Context);
			for (const FFrameShapes::FBox& Gradient : Shapes.Gradients)
			{
				cairo_pattern_t* Pattern = cairo_pattern_create_linear(Gradient.X, 0.0, Gradient.X + Gradient.W, 0.0);
				cairo_pattern_add_color_stop_rgb(Pattern, 0.0, 1.0, 0.2, 0.1);
				cairo_pattern_add_color_stop_rgb(Pattern, 1.0, 0.1, 0.2, 1.0);
				cairo_rectangle(Context, Gradient.X, Gradient.Y, Gradient.W, Gradient.H);
				cairo_set_source(Context, Pattern);
				cairo_fill(Context);
				cairo_pattern_destroy(Pattern);
			}
			cairo_set_font_face(Context, CairoFace);
			// Must equal the size the runs were shaped at, 14 * 4 / 3 or about 18.67 pixels, or
			// the glyphs would not fit their advances.
			cairo_set_font_size(Context, 14.0 * 4.0 / 3.0);
			cairo_set_source_rgb(Context, 1.0, 1.0, 1.0);
			for (const std::vector<cairo_glyph_t>& Run : Runs)
			{
				cairo_show_glyphs(Context, Run.data(), static_cast<int>(Run.size()));
			}
			cairo_set_line_width(Context, 2.0);
			for (const FFrameShapes::FBox& Line : Shapes.Lines)
			{
				cairo_move_to(Context, Line.X, Line.Y);
				cairo_line_to(Context, Line.X + Line.W, Line.Y + Line.H);
				cairo_stroke(Context);
			}
			cairo_set_source_rgb(Context, 0.94, 0.7, 0.2);
			// Set after the lines, so that only the triangles get hard edges.
			cairo_set_antialias(Context, CAIRO_ANTIALIAS_NONE);
			for (const FFrameShapes::FBox& Mesh : Shapes.Meshes)
			{
				cairo_move_to(Context, Mesh.X, Mesh.Y);
				cairo_line_to(Context, Mesh.X + Mesh.W, Mesh.Y);
				cairo_line_to(Context, Mesh.X + 0.5 * Mesh.W, Mesh.Y + Mesh.H);
				cairo_close_path(Context);
				cairo_fill(Context);
			}
			cairo_destroy(Context);
			// Cairo requires a flush before the pixels are read directly.
			cairo_surface_flush(Surface);
			benchmark::DoNotOptimize(cairo_image_surface_get_data(Surface));
		}
		cairo_surface_destroy(Surface);
		hb_font_destroy(Font);
		cairo_font_face_destroy(CairoFace);
		FT_Done_Face(Face);
		FT_Done_FreeType(Library);
	}
	BENCHMARK(BM_CairoFrame)->Unit(benchmark::kMillisecond);

	void BM_SoftwareRendererBlur(benchmark::State& State)
	{
		FEngineTestWorld World;
		const float Sigma = static_cast<float>(State.range(0));
		FSlateWindowElementList Elements;
		FSlateDrawElement::MakePostProcessPass(Elements, 0, RectAt(0.0, 0.0, FrameWidth, FrameHeight), FVector4f(0.0f, Sigma, FrameWidth, FrameHeight), 0);
		StandIn::FRenderedImage Image;
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(0.3f, 0.5f, 0.7f);
		// This untimed call gives Image its size and clear colour. RenderElements in the loop
		// takes neither, and Image carries over from one pass to the next.
		StandIn::RenderFrame(Elements, FrameWidth, FrameHeight, Options, Image);
		for (auto _ : State)
		{
			StandIn::RenderElements(Elements, FVector2D(0.0, 0.0), Image);
			benchmark::DoNotOptimize(Image.Pixels.GetData());
		}
	}
	BENCHMARK(BM_SoftwareRendererBlur)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

	// pixman's separable convolution with Gaussian weights of the same sigma (3 sigma each side).
	void BM_PixmanSeparableGaussian(benchmark::State& State)
	{
		const double Sigma = static_cast<double>(State.range(0));
		// Sigma 8 gives radius 24 and 49 weights; sigma 24 gives radius 72 and 145 weights.
		const int32 Radius = static_cast<int32>(std::ceil(3.0 * Sigma));
		const int32 Width = 2 * Radius + 1;
		std::vector<double> Weights(Width);
		double Sum = 0.0;
		for (int32 Index = 0; Index < Width; ++Index)
		{
			Weights[Index] = std::exp(-0.5 * (Index - Radius) * (Index - Radius) / (Sigma * Sigma));
			Sum += Weights[Index];
		}
		// pixman expects kernel width, height and the phase bits of both axes, then the X weights
		// and the Y weights. Zero phase bits mean one weight array per axis, so sigma 8 makes 4 +
		// 2 * 49 = 102 values.
		std::vector<pixman_fixed_t> Params = {pixman_int_to_fixed(Width), pixman_int_to_fixed(Width), pixman_int_to_fixed(0), pixman_int_to_fixed(0)};
		for (int32 Axis = 0; Axis < 2; ++Axis)
		{
			for (const double Weight : Weights)
			{
				// Dividing by the sum makes the weights add up to about 1, which keeps the
				// brightness.
				Params.push_back(pixman_double_to_fixed(Weight / Sum));
			}
		}
		std::vector<uint32_t> Source(FrameWidth * FrameHeight, 0xFF4D80B3u);
		std::vector<uint32_t> Target(FrameWidth * FrameHeight, 0);
		// The image uses the vector's memory directly, so Source and Target must outlive the
		// images. The stride is in bytes.
		pixman_image_t* From = pixman_image_create_bits(PIXMAN_a8r8g8b8, FrameWidth, FrameHeight, Source.data(), FrameWidth * 4);
		pixman_image_t* To = pixman_image_create_bits(PIXMAN_a8r8g8b8, FrameWidth, FrameHeight, Target.data(), FrameWidth * 4);
		pixman_image_set_filter(From, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, Params.data(), static_cast<int>(Params.size()));
		// Repeats the edge pixels outward; by default pixman reads transparent pixels outside the
		// image, which would fade the borders.
		pixman_image_set_repeat(From, PIXMAN_REPEAT_PAD);
		for (auto _ : State)
		{
			pixman_image_composite32(PIXMAN_OP_SRC, From, nullptr, To, 0, 0, 0, 0, 0, 0, FrameWidth, FrameHeight);
			benchmark::DoNotOptimize(Target.data());
		}
		pixman_image_unref(From);
		pixman_image_unref(To);
	}
	// pixman applies the two weight arrays as a full two-dimensional kernel, so one iteration takes seconds.
	BENCHMARK(BM_PixmanSeparableGaussian)->Arg(8)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);

	void BM_RealFontMeasureWarm(benchmark::State& State)
	{
		FEngineTestWorld World;
		StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
		const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 14.0f);
		const TSharedRef<FSlateFontMeasure> Measure = FSlateFontMeasure::Create();
		TArray<FString> Strings;
		for (int32 Index = 0; Index < 10000; ++Index)
		{
			// 2000 distinct strings, each five times. Measuring them here fills the cache before
			// timing starts.
			Strings.Add(MenuString(Index % 2000));
			Measure->Measure(Strings.Last(), Font);
		}
		for (auto _ : State)
		{
			double Total = 0.0;
			for (const FString& Text : Strings)
			{
				Total += Measure->Measure(Text, Font).X;
			}
			benchmark::DoNotOptimize(Total);
		}
	}
	BENCHMARK(BM_RealFontMeasureWarm)->Unit(benchmark::kMillisecond);

	void BM_HarfBuzzShapeAndSum(benchmark::State& State)
	{
		FEngineTestWorld World;
		FT_Library Library = nullptr;
		FT_Init_FreeType(&Library);
		FT_Face Face = nullptr;
		FT_New_Face(Library, TCHAR_TO_UTF8(*(FPaths::EngineContentDir() / TEXT("Slate/Fonts/Roboto-Regular.ttf"))), 0, &Face);
		// 14 * 4 / 3 * 64 is 1194.67, cut to 1194 in units of 1/64 point; at 72 dpi a point is a
		// pixel, so this is about 18.66 pixels.
		FT_Set_Char_Size(Face, 0, static_cast<FT_F26Dot6>(14.0 * 4.0 / 3.0 * 64.0), 72, 72);
		hb_font_t* Font = hb_ft_font_create_referenced(Face);
		TArray<FString> Strings;
		for (int32 Index = 0; Index < 10000; ++Index)
		{
			Strings.Add(MenuString(Index % 2000));
		}
		hb_buffer_t* Buffer = hb_buffer_create();
		for (auto _ : State)
		{
			double Total = 0.0;
			for (const FString& Text : Strings)
			{
				// One buffer serves all strings. Clearing also drops the guessed direction and
				// script, so they are guessed again for each string.
				hb_buffer_clear_contents(Buffer);
				hb_buffer_add_utf16(Buffer, reinterpret_cast<const uint16_t*>(*Text), Text.Len(), 0, Text.Len());
				hb_buffer_guess_segment_properties(Buffer);
				hb_shape(Font, Buffer, nullptr, 0);
				unsigned int Count = 0;
				const hb_glyph_position_t* Positions = hb_buffer_get_glyph_positions(Buffer, &Count);
				for (unsigned int Glyph = 0; Glyph < Count; ++Glyph)
				{
					Total += Positions[Glyph].x_advance / 64.0;
				}
			}
			benchmark::DoNotOptimize(Total);
		}
		hb_buffer_destroy(Buffer);
		hb_font_destroy(Font);
		// Closing the library also frees the face opened from it. The HarfBuzz font goes first
		// because it holds a reference to that face.
		FT_Done_FreeType(Library);
	}
	BENCHMARK(BM_HarfBuzzShapeAndSum)->Unit(benchmark::kMillisecond);
}
