// The look text and the facts text that a loading-screen plugin reads: their model, value forms
// and writer. The texts are a wire format: every line, key and number form is fixed.
#include "Flow/ZQLoadingExportLook.h"

#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQUI.h"
#include "ZQResolvedTheme.h"
#include "ZQText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace
{
	// The easing names of the look text, by the theme language's easing index.
	constexpr const char* LookEasingNames[] = {"linear", "in_quad", "out_quad", "in_out_quad", "in_cubic", "out_cubic", "in_out_cubic",
		"out_quart", "out_quint", "out_expo", "in_out_sine", "out_back", "spring"};
	// The index of "spring" in the table above, which has 13 names; the two have to change
	// together, because FormatMotion adds the spring's parameters by this number.
	constexpr uint8 SpringEasing = 12;

	// Without a precision, to_chars gives the shortest digits that read back to the same value of
	// type T, so 0.1f is written "0.1" and not the longer digits of its double. It doesn't depend
	// on the locale, which a fixed text form needs.
	template <typename T>
	std::string FormatShortestFixed(T Value)
	{
		// Negative zero also equals zero and so loses its sign. Infinity and NaN have no number
		// form here and become "0" too.
		if (Value == T(0) || !std::isfinite(Value))
		{
			return "0";
		}
		// Fixed notation of a double needs up to about 330 digits.
		char Buffer[400];
		const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value, std::chars_format::fixed);
		return Result.ec == std::errc() ? std::string(Buffer, Result.ptr) : std::string("0");
	}

	uint32 ColorChannel(float Value)
	{
		// Tested first because NaN fails both range comparisons below and would reach the integer
		// conversion, which is undefined for it.
		if (std::isnan(Value))
		{
			return 0;
		}
		// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Clamping happens in double,
		// before the conversion, so values outside 0 to 1 end at 0 or 255.
		const double Scaled = std::floor(double(Value) * 255.0 + 0.5);
		return uint32(Scaled < 0.0 ? 0.0 : (Scaled > 255.0 ? 255.0 : Scaled));
	}

	// Absolute against the executable's base folder, with forward slashes.
	std::string AbsolutePath(const FString& Path)
	{
		FString Full = FPaths::ConvertRelativePathToFull(Path);
		Full.ReplaceInline(TEXT("\\"), TEXT("/"));
		return ZQText::ToStdString(Full);
	}

	std::string FactValueText(const zq::Value& Value)
	{
		// A value of another kind, including none, is written as "off", so a fact keeps its place
		// in the line.
		switch (Value.kind)
		{
		case zq::ValueKind::Bool:
			return Value.boolean ? "on" : "off";
		case zq::ValueKind::Number:
			return ZQBridge::FormatDouble(Value.number);
		case zq::ValueKind::String:
			return ZQBridge::QuoteText(Value.text);
		default:
			return "off";
		}
	}

	// Both scales go into one factor: a UI scale of 1.25 and a font scale of 1.2 give 1.5.
	float SkinFontScale(const FZQMenuSkin& Skin)
	{
		return Skin.GetUiScale() * Skin.GetFontScale();
	}
}

namespace ZQBridge
{
	std::string QuoteText(std::string_view Text)
	{
		std::string Out;
		Out.reserve(Text.size() + 2);
		Out += '"';
		for (const char Character : Text)
		{
			// Plain char may be signed; as an unsigned byte, the parts of a multi-byte UTF-8
			// character are 0x80 or more and pass through unchanged instead of testing as below
			// 0x20.
			const unsigned char Byte = static_cast<unsigned char>(Character);
			switch (Byte)
			{
			// A zero byte is dropped, not escaped.
			case 0x00:
				break;
			case '\t':
				Out += "\\t";
				break;
			case '\n':
				Out += "\\n";
				break;
			case '"':
				Out += "\\\"";
				break;
			case '\\':
				Out += "\\\\";
				break;
			default:
				if (Byte < 0x20 || Byte == 0x7F)
				{
					char Escape[16];
					const int32 Length = std::snprintf(Escape, sizeof(Escape), "\\u{%X}", unsigned(Byte));
					Out.append(Escape, size_t(Length));
				}
				else
				{
					Out += Character;
				}
				break;
			}
		}
		Out += '"';
		return Out;
	}

	std::string FormatFloat(float Value)
	{
		return FormatShortestFixed(Value);
	}

	std::string FormatDouble(double Value)
	{
		return FormatShortestFixed(Value);
	}

	std::string FormatColor(const FLookColor& Color)
	{
		// Red is the highest byte and alpha the lowest: (1, 0.5, 0, 1) gives #FF8000FF.
		const uint32 Packed = ColorChannel(Color.R) << 24 | ColorChannel(Color.G) << 16 | ColorChannel(Color.B) << 8 | ColorChannel(Color.A);
		char Text[16];
		const int32 Length = std::snprintf(Text, sizeof(Text), "#%08X", unsigned(Packed));
		return std::string(Text, size_t(Length));
	}

	std::string FormatMotion(const zq::ThemeMotion& Motion)
	{
		// A duration of 0.15f widens to slightly more than 0.15, so this gives about 150.000006.
		// Narrowing to float brings back 150, and 150 / 1000 as a float is 0.15f again, so the
		// short "150" is kept.
		const double Milliseconds = double(Motion.Duration) * 1000.0;
		std::string Text = FormatFloat(float(Milliseconds));
		double ReadBack = 0.0;
		// The single-precision form only where it still gives the duration back.
		if (!zq::ParseNumber(Text.data(), Text.size(), ReadBack) || float(ReadBack / 1000.0) != Motion.Duration)
		{
			Text = FormatDouble(Milliseconds);
		}
		Text += "ms ";
		// An index beyond the table is written as "out_cubic" and doesn't read past its end.
		Text += Motion.Easing < std::size(LookEasingNames) ? LookEasingNames[Motion.Easing] : "out_cubic";
		// The spring is followed by frequency and damping, for example "spring 2 0.5"; the other
		// easings end at their name.
		if (Motion.Easing == SpringEasing)
		{
			Text += ' ';
			Text += FormatFloat(Motion.Frequency);
			Text += ' ';
			Text += FormatFloat(Motion.Damping);
		}
		return Text;
	}

	std::string FormatPairs(const std::vector<std::pair<std::string, std::string>>& Pairs)
	{
		if (Pairs.empty())
		{
			return "{}";
		}
		std::string Out = "{";
		for (size_t Index = 0; Index < Pairs.size(); ++Index)
		{
			// The separator goes before each pair but the first, so nothing trails before the
			// closing brace: "{ a 1; b 2 }".
			Out += Index == 0 ? " " : "; ";
			Out += Pairs[Index].first;
			Out += ' ';
			Out += Pairs[Index].second;
		}
		return Out + " }";
	}

	std::string WriteLoadingLook(const FLoadingLook& Look)
	{
		std::string Out = "zqlook 1\n";
		// The line is left out only when the source is empty and the revision is 0; either one
		// alone brings both parts in.
		if (!Look.Source.empty() || Look.Revision != 0)
		{
			Out += "source " + QuoteText(Look.Source) + " revision " + std::to_string(Look.Revision) + "\n";
		}
		// A scale that is zero, negative or not finite would make text vanish or break its size,
		// so 1 is written in its place.
		const bool bUsableScale = std::isfinite(Look.FontScale) && Look.FontScale > 0.0f;
		Out += "font_scale " + FormatFloat(bUsableScale ? Look.FontScale : 1.0f) + "\n";
		if (!Look.Facts.empty())
		{
			Out += "facts {";
			for (size_t Index = 0; Index < Look.Facts.size(); ++Index)
			{
				Out += Index == 0 ? " " : "; ";
				Out += Look.Facts[Index].Name + " " + FactValueText(Look.Facts[Index].Value);
			}
			Out += " }\n";
		}
		for (const FLookTheme& Theme : Look.Themes)
		{
			// A theme with no content still gets a line with its id, so the reader sees that it
			// was named.
			if (Theme.Palette.empty() && Theme.Fonts.empty() && Theme.Motion.empty())
			{
				Out += "theme " + Theme.Id + " {}\n";
				continue;
			}
			Out += "theme " + Theme.Id + " {\n";
			if (!Theme.Palette.empty())
			{
				Out += "    palette {";
				for (size_t Index = 0; Index < Theme.Palette.size(); ++Index)
				{
					Out += Index == 0 ? " " : "; ";
					Out += Theme.Palette[Index].first + " " + FormatColor(Theme.Palette[Index].second);
				}
				Out += " }\n";
			}
			for (const auto& [Role, Path] : Theme.Fonts)
			{
				Out += "    font " + Role + " " + QuoteText(Path) + "\n";
			}
			if (!Theme.Motion.empty())
			{
				std::vector<std::pair<std::string, std::string>> Pairs;
				for (const auto& [Event, Motion] : Theme.Motion)
				{
					Pairs.emplace_back(Event, FormatMotion(Motion));
				}
				Out += "    motion " + FormatPairs(Pairs) + "\n";
			}
			Out += "}\n";
		}
		return Out;
	}

	FString GetSourceText()
	{
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("TavroSettings"));
		// A missing plugin or an empty version name both lead to the fallback version, so the
		// source text is not left without one.
		const FString Version = Plugin.IsValid() ? Plugin->GetDescriptor().VersionName : FString();
		return TEXT("TavroSettings ") + (Version.IsEmpty() ? FString(TEXT("1.0.0")) : Version);
	}

	FLoadingLook MakeLookModel(FZQRuntime& Runtime, ULocalPlayer* Player, int32 Revision)
	{
		FLoadingLook Look;
		Look.Source = ZQText::ToStdString(GetSourceText());
		// The callers cast an unsigned revision to int32, so a count above 2147483647 arrives
		// negative and is written as 0.
		Look.Revision = Revision < 0 ? 0 : Revision;
		Look.Facts = CollectLoadingFacts(Runtime, Player);
		return Look;
	}

	TSharedPtr<FZQMenuSkin> MakeExportSkin(FZQRuntime& Runtime, const FString& ThemeId)
	{
		const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
		// The skin is built afresh for each export. High contrast is read without a player, and a
		// failed build gives null, which both exports handle.
		if (!Skin->Build(Runtime, ThemeId, ZQUI::GetBoolSetting(&Runtime, TEXT("access.high_contrast"))))
		{
			return nullptr;
		}
		return Skin;
	}

	FLoadingLook CollectThemeFacts(FZQRuntime& Runtime, const FString& ThemeId, int32 Revision)
	{
		FLoadingLook Look = MakeLookModel(Runtime, nullptr, Revision);
		const TSharedPtr<FZQMenuSkin> Skin = MakeExportSkin(Runtime, ThemeId);
		if (!Skin.IsValid() || !Skin->GetTheme())
		{
			// Without a usable theme the look still carries source, revision and facts; the font
			// scale keeps its default and no theme is written.
			return Look;
		}
		const zq::Theme& Theme = *Skin->GetTheme();
		Look.FontScale = SkinFontScale(*Skin);
		FLookTheme Entry;
		Entry.Id = Theme.Id;

		// A set gives each name once and in sorted order, so the palette line is the same from one
		// export to the next.
		std::set<std::string> PaletteNames;
		for (const auto& [Name, Color] : Theme.Palette)
		{
			PaletteNames.insert(Name);
		}
		// The variant may name colours that the base palette lacks, so its names are added before
		// any colour is resolved.
		if (Skin->IsHighContrastVariant())
		{
			if (const auto Variant = Theme.Variants.find("high_contrast"); Variant != Theme.Variants.end())
			{
				for (const auto& [Name, Color] : Variant->second.Palette)
				{
					PaletteNames.insert(Name);
				}
			}
		}
		if (const UTavroSettingsProjectSettings* Project = GetDefault<UTavroSettingsProjectSettings>())
		{
			for (const TPair<FName, FLinearColor>& Override : Project->PaletteOverrides)
			{
				std::string Name = ZQText::ToStdString(Override.Key.ToString());
				// An override that differs from a theme colour only in case takes the theme's
				// spelling; otherwise "Accent" and "accent" would both be written for one colour.
				for (const auto& [ThemeName, Color] : Theme.Palette)
				{
					if (ZQText::EqualsIgnoringAsciiCase(ThemeName, Name))
					{
						Name = ThemeName;
						break;
					}
				}
				PaletteNames.insert(MoveTemp(Name));
			}
		}
		// A negative alpha marks a name that the resolved theme doesn't know; the test below drops
		// it, so no invented colour reaches the text.
		const zq::ThemeColor Missing{-1.0f, -1.0f, -1.0f, -1.0f};
		for (const std::string& Name : PaletteNames)
		{
			const zq::ThemeColor Color = Skin->GetResolvedTheme().GetColor(Name, Missing);
			if (Color.A >= 0.0f)
			{
				Entry.Palette.emplace_back(Name, FLookColor{Color.R, Color.G, Color.B, Color.A});
			}
		}

		// These five roles are asked for even when the theme declares none of them, and the
		// theme's own roles join them. The set removes doubles and sorts the font lines.
		std::set<std::string> Roles{"display", "title", "body", "bold", "mono"};
		for (const zq::ThemeFont& Font : Theme.Fonts)
		{
			Roles.insert(Font.Role);
		}
		for (const std::string& Role : Roles)
		{
			const FString File = Skin->GetFontFamily(FName(ZQText::ToFString(Role)));
			// A role for which the skin gives no file gets no line.
			if (!File.IsEmpty())
			{
				Entry.Fonts.emplace_back(Role, AbsolutePath(File));
			}
		}

		// Just these two screen events are exported, in this fixed order, and one that the theme
		// doesn't define is left out.
		for (const char* Event : {"screen_close", "screen_open"})
		{
			if (const auto Motion = Theme.Motion.find(Event); Motion != Theme.Motion.end())
			{
				Entry.Motion.emplace_back(Event, Motion->second);
			}
		}
		Look.Themes.push_back(MoveTemp(Entry));
		return Look;
	}

	FString ExportLook(FZQRuntime& Runtime, const FString& ThemeId, int32 Revision)
	{
		return ZQText::ToFString(WriteLoadingLook(CollectThemeFacts(Runtime, ThemeId, Revision)));
	}

	FString ExportFacts(FZQRuntime& Runtime, ULocalPlayer* Player, int32 Revision)
	{
		// The facts are the player's, and no theme is added, so the text ends after the facts
		// line.
		FLoadingLook Look = MakeLookModel(Runtime, Player, Revision);
		// An empty theme id is passed because the skin is needed for its font scale alone; if it
		// can't be built, the look keeps its default scale.
		if (const TSharedPtr<FZQMenuSkin> Skin = MakeExportSkin(Runtime, FString()))
		{
			Look.FontScale = SkinFontScale(*Skin);
		}
		return ZQText::ToFString(WriteLoadingLook(Look));
	}
}
