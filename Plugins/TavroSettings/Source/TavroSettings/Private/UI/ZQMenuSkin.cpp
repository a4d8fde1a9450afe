// A compiled theme made ready for the menus: style lookups with their caches, theme-wide values,
// motions, fonts and the palette cross-fade.
#include "UI/ZQMenuSkin.h"

#include "Misc/App.h"
#include "Recipes/ZQRecipeSources.h"
#include "Styling/CoreStyle.h"
#include "UI/ZQColor.h"
#include "UI/ZQRuntimeLook.h"
#include "UI/ZQThemeValues.h"
#include "ZQText.h"

#include <cmath>
#include <vector>

namespace
{
	const char* const HighContrastVariant = "high_contrast";
	// Asked of the palette so that an unknown name shows as a negative alpha.
	const zq::ThemeColor UnknownColor{-1.0f, -1.0f, -1.0f, -1.0f};

	// These two are values of ThemeMotion's Easing: GetMotionSeconds offers the first as its
	// fallback and compares against the second. They have to agree with the numbering the theme's
	// motions carry, or a spring would be timed by its Duration.
	constexpr uint8 OutCubicCurve = 5;
	constexpr uint8 SpringCurve = 12;
	// The settling time of a critically damped spring of 1 Hz.
	constexpr float SpringSecondsAtOneHertz = 0.7321127f;

	// The theme's selector of a part. Selectors are lower-case words, and an FName spells itself as
	// its name was first made, in whatever case: the lookup goes by the lower-case text.
	std::string SelectorOf(FName Part)
	{
		std::string Selector = ZQText::NameToUtf8(Part);
		for (char& Byte : Selector)
		{
			// Only the bytes of A to Z change. Bytes of multi-byte UTF-8 characters lie outside
			// that range, so a non-ASCII name passes through whole.
			Byte = Byte >= 'A' && Byte <= 'Z' ? char(Byte - 'A' + 'a') : Byte;
		}
		return Selector;
	}

	// The state names of the bits in the order the theme language lays state blocks over each other.
	std::vector<std::string> StateNames(uint32 States)
	{
		struct FStateName
		{
			uint32 Bit;
			const char* Name;
		};
		// The row order is the result's order, whatever the order the bits were combined in:
		// Pressed | Hover gives hover, then pressed. Moving a row changes which state wins when
		// two blocks set the same property. A bit without a row is dropped silently, so a new
		// state needs one here.
		static const FStateName Order[] = {
			{EZQStyleState::Off, "off"},
			{EZQStyleState::On, "on"},
			{EZQStyleState::Empty, "empty"},
			{EZQStyleState::Changed, "changed"},
			{EZQStyleState::Hover, "hover"},
			{EZQStyleState::Selected, "selected"},
			{EZQStyleState::Focus, "focus"},
			{EZQStyleState::Capture, "capture"},
			{EZQStyleState::Pressed, "pressed"},
			{EZQStyleState::Disabled, "disabled"},
		};
		std::vector<std::string> Names;
		for (const FStateName& State : Order)
		{
			if ((States & State.Bit) != 0)
			{
				Names.emplace_back(State.Name);
			}
		}
		return Names;
	}

	// A property name's length with its first, middle and last bytes: a few of the style's names
	// share it at most, and it costs no walk over the name.
	uint32 PropertyNameKey(const std::string& Name)
	{
		const size_t Size = Name.size();
		// An empty name has no first or last byte, and Size - 1 would wrap round.
		if (Size == 0)
		{
			return 0;
		}
		// For "radius" the length is 6 and the bytes are r, i and s, which gives 0x73697206. The
		// length is cut to its low byte and different names can collide, so equal keys prove
		// nothing until the names are compared.
		return uint32(Size & 0xFF) | uint32(uint8(Name[0])) << 8 | uint32(uint8(Name[Size / 2])) << 16 | uint32(uint8(Name[Size - 1])) << 24;
	}

	// The cached record of the key, read on a miss; the reference lives as long as the cache entry.
	template <typename RecordType, typename ReadType>
	const RecordType& FindOrRead(TMap<FZQStyleKey, TUniquePtr<RecordType>>& Cache, const FZQStyleKey& Key, ReadType&& Read)
	{
		if (const TUniquePtr<RecordType>* Found = Cache.Find(Key))
		{
			return **Found;
		}
		// Read runs before Add touches the map. A box or text read may fill StyleCache on the way,
		// which is a different map from the one being added to here.
		return *Cache.Add(Key, MakeUnique<RecordType>(Read()));
	}

	// Compares each channel by itself, alpha included. BeginCrossFade uses it to skip a fade
	// between palettes that look the same.
	bool SameColor(const zq::ThemeColor& A, const zq::ThemeColor& B)
	{
		constexpr float Tolerance = 0.001f;
		return FMath::Abs(A.R - B.R) <= Tolerance && FMath::Abs(A.G - B.G) <= Tolerance && FMath::Abs(A.B - B.B) <= Tolerance && FMath::Abs(A.A - B.A) <= Tolerance;
	}
}

FZQCachedStyle::FZQCachedStyle(zq::ResolvedStyle&& InStyle) : Style(MoveTemp(InStyle))
{
	// The index is built from the member, since InStyle has been moved from by now. Its entries
	// point at names and values inside Style, so Style must not change afterwards, and a copied
	// record would point into the original; hence the deleted copies.
	Properties.Reserve(int32(Style.size()));
	for (const auto& [Name, Value] : Style)
	{
		Properties.Add(FProperty{PropertyNameKey(Name), &Name, &Value});
	}
}

// Compares the short keys first and the full name only on a key match. The pointer returned
// belongs to Style and dies with the cache record.
const zq::ThemeValue* FZQCachedStyle::Find(const std::string& Name) const
{
	const uint32 Key = PropertyNameKey(Name);
	for (const FProperty& Property : Properties)
	{
		if (Property.Key == Key && *Property.Name == Name)
		{
			return Property.Value;
		}
	}
	return nullptr;
}

void FZQMenuSkin::SetTheme(const zq::Theme& InTheme, bool bInHighContrast, const FZQPalette& InOverrides, const FString& InPluginFolder, float InUiScale)
{
	// The arguments may belong to this skin (its theme, its overrides): copy them before the reset.
	const TSharedPtr<const zq::Theme> ThemeCopy = MakeShared<const zq::Theme>(InTheme);
	FZQPalette Overrides = InOverrides;
	const FString Folder = InPluginFolder;

	Reset();
	Theme = ThemeCopy;
	// A theme without the variant falls back to its normal look, and the flag then stays false
	// even though high contrast was asked for.
	bHighContrast = bInHighContrast && Theme->Variants.count(HighContrastVariant) > 0;
	VariantName = bHighContrast ? HighContrastVariant : "";
	PaletteOverrides = MoveTemp(Overrides);
	// Theme and VariantName must be set by this point, as Resolve reads both.
	Resolve(PaletteOverrides);
	PluginFolder = Folder;
	ThemeFolder = ZQText::ToFString(Theme->Directory);
	ReadRoots = MakeShared<const FZQReadRoots>(PluginFolder, FString());
	// Infinity and NaN become 1 before the clamp, whose comparisons cannot order a NaN. A scale of
	// 3 becomes 2, and 0.2 becomes 0.5.
	UiScale = std::isfinite(InUiScale) ? FMath::Clamp(InUiScale, 0.5f, 2.0f) : 1.0f;
	// Reads a style, so it has to follow Resolve; the base record of "screen" is in the cache from
	// here on.
	FontScale = FMath::Clamp(ZQThemeValues::ToNumber(ResolveStyle(FName(TEXT("screen"))).Find("font_scale"), 1.0f), 0.5f, 2.0f);
}

void FZQMenuSkin::Reset()
{
	// Resolved was built from a raw pointer to the theme, so it is replaced while the theme is
	// still held.
	Resolved = zq::ResolvedTheme();
	LinearPalette.clear();
	Theme.Reset();
	VariantName.clear();
	PaletteOverrides.clear();
	bCrossFading = false;
	FadeFrom.clear();
	FadeTo.clear();
	EmptyStyleCaches();
	// Font caches are emptied here and in SetReadRoots but not by Resolve, so the steps of a
	// cross-fade do not throw them away.
	FontFamilyCache.Empty();
	FontInfoCache.Empty();
	FontFileCache.Empty();
	bHighContrast = false;
}

bool FZQMenuSkin::Build(FZQRuntime& Runtime, const FString& ThemeId, bool bInHighContrast)
{
	const zq::Theme* Found = ZQRuntimeLook::FindTheme(Runtime, ThemeId);
	if (!Found)
	{
		Reset();
		return false;
	}
	// Passes no overrides, and SetTheme resets first, so earlier overrides and a running fade end
	// here. A caller that wants to fade must call CapturePalette before Build and BeginCrossFade
	// after it.
	SetTheme(*Found, bInHighContrast, FZQPalette(), ZQRuntimeLook::GetPluginFolder(Runtime), ZQRuntimeLook::GetUiScale(Runtime));
	// Has to come after SetTheme, which would overwrite these roots with its own.
	SetReadRoots(ZQRuntimeLook::GetReadRoots(Runtime));
	return true;
}

void FZQMenuSkin::SetReadRoots(const TSharedRef<const FZQReadRoots>& InReadRoots)
{
	ReadRoots = InReadRoots;
	// Answers found under other roots no longer hold.
	FontFamilyCache.Empty();
	FontInfoCache.Empty();
	FontFileCache.Empty();
	// Resolved styles do not depend on the roots and stay cached; the new number tells painters to
	// remake what they built with the old fonts.
	NextLookRevision();
}

// The root of the style lookups: box styles, text styles and single properties come through here,
// so they share one resolve per part and state set. Without a theme an empty record is cached,
// which Resolve discards once a theme arrives.
const FZQCachedStyle& FZQMenuSkin::FindOrResolve(FName Part, uint32 States) const
{
	return FindOrRead(StyleCache, FZQStyleKey(Part, States), [this, Part, States] {
		return Theme ? Resolved.ResolveStyle(SelectorOf(Part), StateNames(States)) : zq::ResolvedStyle();
	});
}

const zq::ResolvedStyle& FZQMenuSkin::ResolveStyle(FName Part, uint32 States) const
{
	return FindOrResolve(Part, States).Style;
}

const FZQBoxStyle& FZQMenuSkin::GetBoxStyle(FName Part, uint32 States) const
{
	return FindOrRead(BoxStyleCache, FZQStyleKey(Part, States), [this, Part, States] { return FZQBoxStyle::Read(ResolveStyle(Part, States)); });
}

const FZQTextStyle& FZQMenuSkin::GetTextStyle(FName Part, uint32 States) const
{
	return FindOrRead(TextStyleCache, FZQStyleKey(Part, States), [this, Part, States] { return FZQTextStyle::Read(ResolveStyle(Part, States)); });
}

// Each step blends from the result of the one before, so focus lies over hover and press over
// both. The targets are built from States, not from each other: the hover target has no Focus bit,
// and the press target has Focus but no added Hover. The result is a copy and outlives the caches.
FZQBoxStyle FZQMenuSkin::BlendBoxStyle(FName Part, uint32 States, float Hover, float Focus, float Press) const
{
	constexpr float MinWeight = 0.001f;
	FZQBoxStyle Style = GetBoxStyle(Part, States);
	// A weight this small is skipped, which also spares resolving a state that is not showing. A
	// NaN weight fails the comparison and is skipped too.
	if (Hover > MinWeight)
	{
		Style = FZQBoxStyle::Lerp(Style, GetBoxStyle(Part, States | EZQStyleState::Hover), Hover);
	}
	if (Focus > MinWeight)
	{
		Style = FZQBoxStyle::Lerp(Style, GetBoxStyle(Part, States | EZQStyleState::Focus), Focus);
	}
	if (Press > MinWeight)
	{
		Style = FZQBoxStyle::Lerp(Style, GetBoxStyle(Part, States | EZQStyleState::Pressed | EZQStyleState::Focus), Press);
	}
	return Style;
}

// Takes the same steps, targets and threshold as BlendBoxStyle. Change both together, or a part's
// text and box will drift apart during a transition.
FZQTextStyle FZQMenuSkin::BlendTextStyle(FName Part, uint32 States, float Hover, float Focus, float Press) const
{
	constexpr float MinWeight = 0.001f;
	FZQTextStyle Style = GetTextStyle(Part, States);
	if (Hover > MinWeight)
	{
		Style = FZQTextStyle::Lerp(Style, GetTextStyle(Part, States | EZQStyleState::Hover), Hover);
	}
	if (Focus > MinWeight)
	{
		Style = FZQTextStyle::Lerp(Style, GetTextStyle(Part, States | EZQStyleState::Focus), Focus);
	}
	if (Press > MinWeight)
	{
		Style = FZQTextStyle::Lerp(Style, GetTextStyle(Part, States | EZQStyleState::Pressed | EZQStyleState::Focus), Press);
	}
	return Style;
}

// Null means the part lacks the property under these states. The typed getters below pass that
// null on to the ZQThemeValues readers along with their default.
const zq::ThemeValue* FZQMenuSkin::FindStyleValue(FName Part, const std::string& Name, uint32 States) const
{
	return FindOrResolve(Part, States).Find(Name);
}

bool FZQMenuSkin::HasStyleValue(FName Part, const std::string& Name, uint32 States) const
{
	return FindStyleValue(Part, Name, States) != nullptr;
}

float FZQMenuSkin::GetNumber(FName Part, const std::string& Name, float Default, uint32 States) const
{
	return ZQThemeValues::ToNumber(FindStyleValue(Part, Name, States), Default, 0);
}

FString FZQMenuSkin::GetString(FName Part, const std::string& Name, const FString& Default, uint32 States) const
{
	return ZQThemeValues::ToText(FindStyleValue(Part, Name, States), Default);
}

bool FZQMenuSkin::IsStyleWord(FName Part, const std::string& Name, const char* Word, const char* Default, uint32 States) const
{
	return ZQThemeValues::IsWord(FindStyleValue(Part, Name, States), Word, Default);
}

bool FZQMenuSkin::GetStyleBool(FName Part, const std::string& Name, bool Default, uint32 States) const
{
	return ZQThemeValues::ToBool(FindStyleValue(Part, Name, States), Default);
}

FLinearColor FZQMenuSkin::GetStyleColor(FName Part, const std::string& Name, const FLinearColor& Default, uint32 States) const
{
	// Loaded with the default first because the reader's outcome is not checked; a value it does
	// not take leaves the default standing. The fill and border getters work the same way.
	FLinearColor Color = Default;
	ZQThemeValues::ToColor(FindStyleValue(Part, Name, States), Color);
	return Color;
}

FZQFill FZQMenuSkin::GetStyleFill(FName Part, const std::string& Name, const FZQFill& Default, uint32 States) const
{
	FZQFill Fill = Default;
	ZQThemeValues::ToFill(FindStyleValue(Part, Name, States), Fill);
	return Fill;
}

FZQBorderSide FZQMenuSkin::GetStyleBorder(FName Part, const std::string& Name, const FZQBorderSide& Default, uint32 States) const
{
	FZQBorderSide Border = Default;
	ZQThemeValues::ToBorder(FindStyleValue(Part, Name, States), Border);
	return Border;
}

FZQRuleStyle FZQMenuSkin::GetRule(FName Part) const
{
	FZQRuleStyle Rule;
	if (!Theme || !HasStyleValue(Part, "rule"))
	{
		return Rule;
	}
	const FZQBorderSide Side = GetStyleBorder(Part, "rule", FZQBorderSide());
	// A width of 20 is drawn as 16, and a negative one as 0.
	Rule.Thickness = FMath::Clamp(Side.Width, 0.0f, 16.0f);
	Rule.Fill = Side.Fill;
	Rule.Width = GetNumber(Part, "rule_width", 0.0f);
	// The mark is 1 for diamond, 2 for dot and 0 for none or any other word.
	Rule.Mark = IsStyleWord(Part, "rule_mark", "diamond", "none") ? 1 : IsStyleWord(Part, "rule_mark", "dot", "none") ? 2 : 0;
	return Rule;
}

bool FZQMenuSkin::HasPart(const std::string& Part) const
{
	// Part goes to the theme as given, without SelectorOf, so it must already be in lower case.
	// The style cache is bypassed too: each call resolves the base block again.
	return Theme && !Resolved.ResolveStyle(Part, {}).empty();
}

FLinearColor FZQMenuSkin::GetColor(const std::string& Name, const FLinearColor& Default) const
{
	const auto Found = LinearPalette.find(Name);
	return Found != LinearPalette.end() ? Found->second : Default;
}

float FZQMenuSkin::GetMetric(const std::string& Name, float Default) const
{
	return Theme ? ZQThemeValues::ToNumber(Resolved.FindLayoutValue(Name), Default, 0) : Default;
}

float FZQMenuSkin::GetParam(const std::string& Name, float Default) const
{
	if (!Theme)
	{
		return Default;
	}
	// Tokens are read from the theme itself rather than from Resolved, so the palette overrides
	// have no part in them.
	const auto Found = Theme->Tokens.find(Name);
	return Found != Theme->Tokens.end() ? ZQThemeValues::ToNumber(&Found->second, Default, 0) : Default;
}

FString FZQMenuSkin::GetLayoutKind() const
{
	return Theme ? ZQText::ToFString(Resolved.GetLayoutKind()) : FString(TEXT("tabs"));
}

FString FZQMenuSkin::GetThemeId() const
{
	return Theme ? ZQText::ToFString(Theme->Id) : FString();
}

zq::ThemeMotion FZQMenuSkin::GetMotion(const std::string& Name, float Seconds, uint8 Curve) const
{
	zq::ThemeMotion Default;
	Default.Duration = Seconds;
	Default.Easing = Curve;
	Default.Frequency = 0.0f;
	Default.Damping = 1.0f;
	return Theme ? Resolved.GetMotion(Name, Default) : Default;
}

float FZQMenuSkin::GetMotionSeconds(const std::string& Name, float Seconds) const
{
	const zq::ThemeMotion Motion = GetMotion(Name, Seconds, OutCubicCurve);
	if (Motion.Easing == SpringCurve)
	{
		// A spring of 2 Hz takes about 0.37 s, while one of 0.5 Hz would take 1.46 s and is cut to
		// 0.6 s. The floor of 0.1 keeps a frequency of 0 from dividing by zero. Damping is not
		// read.
		return FMath::Clamp(SpringSecondsAtOneHertz / FMath::Max(Motion.Frequency, 0.1f), 0.05f, 0.6f);
	}
	return FMath::Clamp(Motion.Duration, 0.0f, 2.0f);
}

float FZQMenuSkin::GetValueAnimSeconds() const
{
	// A theme that sets this motion to 0 seconds still gets 0.1 s.
	return FMath::Clamp(GetMotionSeconds("value", 0.15f), 0.1f, 0.2f);
}

FZQPalette FZQMenuSkin::CapturePalette() const
{
	FZQPalette Palette;
	if (!Theme)
	{
		return Palette;
	}
	// Colours are read through Resolved, so a capture taken during a fade holds the mixed colours
	// then on show, and a following fade can start from them without a jump. A name that comes up
	// in several lists just stores the same colour again.
	const auto Capture = [this, &Palette](const std::string& Name) {
		const zq::ThemeColor Color = Resolved.GetColor(Name, UnknownColor);
		if (Color.A >= 0.0f)
		{
			Palette[Name] = Color;
		}
	};
	for (const auto& Entry : Theme->Palette)
	{
		Capture(Entry.first);
	}
	if (!VariantName.empty())
	{
		if (const auto Variant = Theme->Variants.find(VariantName); Variant != Theme->Variants.end())
		{
			for (const auto& Entry : Variant->second.Palette)
			{
				Capture(Entry.first);
			}
		}
	}
	for (const auto& Entry : PaletteOverrides)
	{
		Capture(Entry.first);
	}
	return Palette;
}

void FZQMenuSkin::ApplyPaletteOverrides(const FZQPalette& Colors)
{
	if (Theme)
	{
		// Colors may be the skin's own PaletteOverrides: Resolve reads its argument and leaves
		// that member alone.
		Resolve(Colors);
	}
}

void FZQMenuSkin::BeginCrossFade(const FZQPalette& From, float DurationSeconds)
{
	// A new start cancels a running fade; the skin's own palette shows again before it is captured.
	if (bCrossFading)
	{
		bCrossFading = false;
		FadeFrom.clear();
		FadeTo.clear();
		ApplyPaletteOverrides(PaletteOverrides);
	}
	// Written as a negated comparison so that a NaN duration is turned away along with zero and
	// negative ones.
	if (!Theme || !(DurationSeconds > 0.0f) || From.empty())
	{
		return;
	}
	FZQPalette To = CapturePalette();
	bool bDiffers = false;
	for (const auto& [Name, Color] : To)
	{
		const auto Before = From.find(Name);
		// Only names in both palettes count. A colour new to this look has nothing to fade from
		// and does not start a fade by itself.
		bDiffers = bDiffers || (Before != From.end() && !SameColor(Before->second, Color));
	}
	if (!bDiffers)
	{
		return;
	}
	FadeFrom = From;
	FadeTo = MoveTemp(To);
	FadeStartSeconds = FApp::GetCurrentTime();
	FadeSeconds = DurationSeconds;
	bCrossFading = true;

	// The old colours show at once and move towards the new ones from the first step.
	FZQPalette Shown = FadeTo;
	// A name without an old colour takes its final one from the start.
	for (auto& [Name, Color] : Shown)
	{
		if (const auto Before = FadeFrom.find(Name); Before != FadeFrom.end())
		{
			Color = Before->second;
		}
	}
	ApplyPaletteOverrides(Shown);
}

bool FZQMenuSkin::TickCrossFade(double Now)
{
	if (!bCrossFading)
	{
		return false;
	}
	// With a start at 10 s and a length of 0.2 s, a Now of 10.05 gives 0.25. The clamp holds a Now
	// before the start at 0, and the floor guards the division.
	const double Progress = FMath::Clamp((Now - FadeStartSeconds) / FMath::Max(double(FadeSeconds), 0.001), 0.0, 1.0);
	if (Progress >= 1.0)
	{
		bCrossFading = false;
		FadeFrom.clear();
		FadeTo.clear();
		// Resolving with the stored overrides, instead of FadeTo, leaves no trace of the fade.
		// This works because the steps never write to PaletteOverrides.
		ApplyPaletteOverrides(PaletteOverrides);
		return true;
	}
	const float Remaining = 1.0f - float(Progress);
	// At a progress of 0.25 the remainder is 0.75 and its cube about 0.42, so the colours are
	// already 58% of the way there.
	const float Eased = 1.0f - Remaining * Remaining * Remaining;
	// Each step mixes afresh from the two stored ends, not from the last step's result, so skipped
	// frames and rounding do not add up.
	FZQPalette Mixed = FadeTo;
	for (auto& [Name, Color] : Mixed)
	{
		const auto Before = FadeFrom.find(Name);
		if (Before == FadeFrom.end())
		{
			continue;
		}
		const zq::ThemeColor& From = Before->second;
		Color.R = ZQColor::MixSRGB(From.R, Color.R, Eased);
		Color.G = ZQColor::MixSRGB(From.G, Color.G, Eased);
		Color.B = ZQColor::MixSRGB(From.B, Color.B, Eased);
		// Alpha is mixed directly, as it carries no sRGB curve.
		Color.A = From.A + (Color.A - From.A) * Eased;
	}
	// Empties the style caches, so a style reference taken before this step is dead after it.
	ApplyPaletteOverrides(Mixed);
	return true;
}

FZQSkinCacheCounts FZQMenuSkin::GetCacheCounts() const
{
	FZQSkinCacheCounts Counts;
	Counts.Styles = StyleCache.Num();
	Counts.BoxStyles = BoxStyleCache.Num();
	Counts.TextStyles = TextStyleCache.Num();
	Counts.FontFamilies = FontFamilyCache.Num();
	Counts.FontFiles = FontFileCache.Num();
	return Counts;
}

void FZQMenuSkin::Resolve(const FZQPalette& Overrides)
{
	Resolved = zq::ResolvedTheme(Theme.Get(), VariantName, Overrides);
	LinearPalette.clear();
	for (const auto& [Name, Color] : Resolved.Palette)
	{
		// As for the palette itself, a colour of negative alpha reads as unknown.
		if (Color.A >= 0.0f)
		{
			LinearPalette.emplace(Name, ZQThemeValues::ToLinearColor(Color));
		}
	}
	// Cached styles may hold colours of the previous palette, so they go whenever Resolved is
	// replaced.
	EmptyStyleCaches();
}

void FZQMenuSkin::EmptyStyleCaches()
{
	StyleCache.Empty();
	BoxStyleCache.Empty();
	TextStyleCache.Empty();
	NextLookRevision();
}

void FZQMenuSkin::NextLookRevision()
{
	// Game thread only, as the skin is.
	static uint32 LastRevision = 0;
	// The counter is shared by all skins, which keeps their numbers apart. Counting up before
	// assigning makes the first number 1, distinct from the 0 of a skin not yet set up.
	LookRevision = ++LastRevision;
}
