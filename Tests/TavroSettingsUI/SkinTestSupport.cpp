// What the look's tests share: theme texts compiled by the core, and records written as text.
#include "SkinTestSupport.h"

#include "StandIn/TextureStandIn.h"
#include "ZQTheme.h"

#include <cstdio>
#include <filesystem>

namespace SkinTest
{
	namespace
	{
		// The diagnostics come back unread inside the result, so a caller can try a text that the
		// theme language may refuse without failing the test. CompileValue relies on this for its
		// first attempt; CompileRecipe adds the check for errors.
		zq::Compilation CompileQuietly(const std::string& Text)
		{
			zq::SourceSet Sources;
			Sources.sources.push_back({"look.zqset", Text});
			zq::Compilation Compilation;
			Sources.Compile(Compilation, zq::CompileOptions());
			return Compilation;
		}

		// Looks in the theme named "t", so a text meant for this lookup has to declare its theme
		// under that name. A null Part selects the tokens, where Property is the token's name. The
		// result points into the compiled theme, so CompileValue keeps the compilation in a local
		// until it has copied the value.
		const zq::ThemeValue* FindCompiled(const zq::Compilation& Compilation, const char* Part, const std::string& Property)
		{
			const zq::Theme* Theme = zq::ThemeSet::Find(Compilation.themes, "t");
			if (!Theme)
			{
				return nullptr;
			}
			if (!Part)
			{
				const auto Found = Theme->Tokens.find(Property);
				return Found == Theme->Tokens.end() ? nullptr : &Found->second;
			}
			return Theme->FindStyleProperty(Part, Property);
		}

		void Append(std::string& Out, const char* Name, const std::string& Value)
		{
			// The separator depends on what Out already holds: "Size 24" goes into an empty text
			// as it is, and a second entry arrives as ", Color ...".
			Out += (Out.empty() ? "" : ", ") + std::string(Name) + " " + Value;
		}
	}

	zq::Compilation CompileRecipe(const std::string& Text)
	{
		zq::Compilation Compilation = CompileQuietly(Text);
		for (const zq::Diagnostic& Diagnostic : Compilation.diagnostics)
		{
			if (Diagnostic.severity == zq::Severity::Error)
			{
				// A non-fatal failure: the loop goes on to report further errors, and the caller
				// still gets the compilation, possibly without the theme it wanted.
				ADD_FAILURE() << Diagnostic.ToText();
			}
		}
		return Compilation;
	}

	zq::ThemeValue CompileValue(const char* Part, const std::string& Line)
	{
		const size_t Space = Line.find(' ');
		const std::string Property = Line.substr(0, Space);
		// "height 40" splits into "height" and "40". A line without a space is all property; the
		// npos check matters there, because npos + 1 wraps to 0 and substr would return the whole
		// line as the value.
		const std::string Value = Space == std::string::npos ? std::string() : Line.substr(Space + 1);
		const zq::Compilation Styled = CompileQuietly("zqset 1\ntheme t {\n  style " + std::string(Part) + " { " + Line + " }\n}\n");
		if (const zq::ThemeValue* Found = FindCompiled(Styled, Part, Property))
		{
			return *Found;
		}
		// Reached when the style block yielded no such property. The value alone is compiled as
		// token v, so the property's name no longer has a say in what is accepted.
		const zq::Compilation Token = CompileQuietly("zqset 1\ntheme t {\n  token v " + Value + "\n}\n");
		if (const zq::ThemeValue* Found = FindCompiled(Token, nullptr, "v"))
		{
			return *Found;
		}
		// Neither attempt gave a value, so the test is marked failed and an empty value lets the
		// caller run on.
		ADD_FAILURE() << "the theme language takes neither '" << Line << "' in " << Part << " nor its value as a token";
		return zq::ThemeValue();
	}

	zq::ResolvedStyle CompileStyle(const char* Part, const std::string& Lines)
	{
		zq::ResolvedStyle Style;
		size_t Start = 0;
		while (Start < Lines.size())
		{
			size_t End = Lines.find(';', Start);
			// The last line needs no ';': without one it runs to the end of the text, and Start
			// then lands past the end and stops the loop.
			End = End == std::string::npos ? Lines.size() : End;
			std::string Line = Lines.substr(Start, End - Start);
			// For "height 40; width 200" the second piece is " width 200", and its leading space
			// would otherwise make the property name empty. A piece of nothing but spaces gives
			// npos, which erases it whole, so it is skipped below.
			Line.erase(0, Line.find_first_not_of(' '));
			if (!Line.empty())
			{
				// A property given twice keeps its later value.
				Style[Line.substr(0, Line.find(' '))] = CompileValue(Part, Line);
			}
			Start = End + 1;
		}
		return Style;
	}

	std::string PixelText(const StandIn::FRenderedImage& Image, int32 X, int32 Y)
	{
		const FColor Color = Image.GetPixel(X, Y);
		return std::to_string(Color.R) + "," + std::to_string(Color.G) + "," + std::to_string(Color.B);
	}

	bool WritePicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "skin";
		std::error_code Error;
		// The error_code overload reports trouble without throwing, and a folder that already
		// exists is no error. The caller learns the outcome from the write itself.
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}

	std::string Text(float Number)
	{
		char Buffer[32];
		// %g keeps six significant digits and drops trailing zeros: 4.0 gives "4" and 0.03 gives
		// "0.03", the way the tables spell them.
		std::snprintf(Buffer, sizeof(Buffer), "%g", double(Number));
		return Buffer;
	}

	std::string Text(const FLinearColor& Color)
	{
		char Buffer[64];
		std::snprintf(Buffer, sizeof(Buffer), "%.3f %.3f %.3f %.3f", double(Color.R), double(Color.G), double(Color.B), double(Color.A));
		return Buffer;
	}

	std::string Text(const FZQFill& Fill)
	{
		switch (Fill.Kind)
		{
		case FZQFill::KindNone:
			return "none";
		case FZQFill::KindSolid:
			return "solid(" + Text(Fill.Color) + ")";
		// A gradient shows its own Color besides the stops, because the two are separate fields
		// and a wrong Color would not show in the stops.
		default:
		{
			std::string Stops;
			for (const FLinearColor& Stop : Fill.Stops)
			{
				Stops += (Stops.empty() ? "" : "; ") + Text(Stop);
			}
			return "gradient@" + Text(Fill.Angle) + "(" + Stops + ") color " + Text(Fill.Color);
		}
		}
	}

	std::string Text(const FZQBorderSide& Border)
	{
		return Text(Border.Width) + " " + Text(Border.Fill);
	}

	std::string Changes(const FZQBoxStyle& Box)
	{
		const FZQBoxStyle Default;
		std::string Out;
		const auto Side = [&Out](const char* Name, const FZQBorderSide& Value) {
			// Either field is enough to list a side, so "border 3" shows as "Border 3 none", and a
			// side of zero width that has a fill is listed too.
			if (Value.Width != 0.0f || Value.Fill.Kind != FZQFill::KindNone)
			{
				Append(Out, Name, Text(Value));
			}
		};
		if (Box.Background.Kind != FZQFill::KindNone)
		{
			Append(Out, "Background", Text(Box.Background));
		}
		Side("Border", Box.Border);
		Side("BorderLeft", Box.BorderLeft);
		Side("BorderRight", Box.BorderRight);
		Side("BorderTop", Box.BorderTop);
		Side("BorderBottom", Box.BorderBottom);
		if (Box.Radius[0] != 0.0f || Box.Radius[1] != 0.0f || Box.Radius[2] != 0.0f || Box.Radius[3] != 0.0f)
		{
			Append(Out, "Radius", Text(Box.Radius[0]) + " " + Text(Box.Radius[1]) + " " + Text(Box.Radius[2]) + " " + Text(Box.Radius[3]));
		}
		const auto Number = [&Out](const char* Name, float Value, float DefaultValue) {
			if (Value != DefaultValue)
			{
				Append(Out, Name, Text(Value));
			}
		};
		Number("Chamfer", Box.Chamfer, Default.Chamfer);
		if (Box.CornerMask != Default.CornerMask)
		{
			char Mask[8];
			std::snprintf(Mask, sizeof(Mask), "0x%02X", unsigned(Box.CornerMask));
			Append(Out, "CornerMask", Mask);
		}
		if (Box.ShadowOffset != Default.ShadowOffset)
		{
			Append(Out, "ShadowOffset", Text(Box.ShadowOffset.X) + " " + Text(Box.ShadowOffset.Y));
		}
		Number("ShadowBlur", Box.ShadowBlur, Default.ShadowBlur);
		if (Box.ShadowColor != Default.ShadowColor)
		{
			Append(Out, "ShadowColor", Text(Box.ShadowColor));
		}
		Number("GlowSize", Box.GlowSize, Default.GlowSize);
		if (Box.GlowColor != Default.GlowColor)
		{
			Append(Out, "GlowColor", Text(Box.GlowColor));
		}
		if (Box.Padding.Left != 0.0f || Box.Padding.Top != 0.0f || Box.Padding.Right != 0.0f || Box.Padding.Bottom != 0.0f)
		{
			// The sides carry letters because the theme's order differs: "pad 1 2 3 4" means top,
			// right, bottom, left and shows here as l=4 t=1 r=2 b=3.
			Append(Out, "Padding", "l=" + Text(Box.Padding.Left) + " t=" + Text(Box.Padding.Top) + " r=" + Text(Box.Padding.Right) + " b=" + Text(Box.Padding.Bottom));
		}
		// Height and the three widths default to -1, so a size of 0 counts as a change and is
		// listed.
		Number("Height", Box.Height, Default.Height);
		Number("Width", Box.Width, Default.Width);
		Number("MinWidth", Box.MinWidth, Default.MinWidth);
		Number("MaxWidth", Box.MaxWidth, Default.MaxWidth);
		Number("Gap", Box.Gap, Default.Gap);
		Number("Opacity", Box.Opacity, Default.Opacity);
		Number("Scale", Box.Scale, Default.Scale);
		if (Box.Offset != Default.Offset)
		{
			Append(Out, "Offset", Text(Box.Offset.X) + " " + Text(Box.Offset.Y));
		}
		return Out;
	}

	std::string Changes(const FZQTextStyle& Style)
	{
		const FZQTextStyle Default;
		std::string Out;
		if (Style.Font != Default.Font)
		{
			// A name spells itself as it was first made; roles are lower-case words.
			Append(Out, "Font", TCHAR_TO_UTF8(*Style.Font.ToString().ToLower()));
		}
		if (Style.Size != Default.Size)
		{
			Append(Out, "Size", Text(Style.Size));
		}
		if (Style.Color != Default.Color)
		{
			Append(Out, "Color", Text(Style.Color));
		}
		if (Style.bUpper)
		{
			Append(Out, "bUpper", "true");
		}
		if (Style.Tracking != Default.Tracking)
		{
			Append(Out, "Tracking", Text(Style.Tracking));
		}
		if (Style.ShadowOffset != Default.ShadowOffset)
		{
			Append(Out, "ShadowOffset", Text(Style.ShadowOffset.X) + " " + Text(Style.ShadowOffset.Y));
		}
		if (Style.ShadowColor != Default.ShadowColor)
		{
			Append(Out, "ShadowColor", Text(Style.ShadowColor));
		}
		if (Style.Align != Default.Align)
		{
			Append(Out, "Align", std::to_string(Style.Align));
		}
		if (Style.OutlineSize != Default.OutlineSize)
		{
			Append(Out, "OutlineSize", Text(Style.OutlineSize));
		}
		if (Style.OutlineColor != Default.OutlineColor)
		{
			Append(Out, "OutlineColor", Text(Style.OutlineColor));
		}
		return Out;
	}
}
