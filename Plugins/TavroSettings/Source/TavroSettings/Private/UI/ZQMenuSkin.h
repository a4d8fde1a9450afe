// A compiled theme made ready for the menus at one UI scale and contrast mode: cached box and text
// styles per style part and state, single properties, palette colours, metrics, tokens, motions,
// and the cross-fade of its palette when the look changes.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Templates/UniquePtr.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"
#include "ZQResolvedTheme.h"

#include <map>
#include <string>
#include <unordered_map>

class FSlateWindowElementList;
class FZQReadRoots;
class FZQRuntime;
struct FGeometry;

// Colours by palette name, sRGB as the theme writes them.
using FZQPalette = std::map<std::string, zq::ThemeColor>;

// A resolved style as the skin caches it, with its properties indexed by a short key of their names
// (length and three bytes) so that a single property is found without walking the tree of names.
struct FZQCachedStyle
{
	explicit FZQCachedStyle(zq::ResolvedStyle&& InStyle);
	FZQCachedStyle(const FZQCachedStyle&) = delete;
	FZQCachedStyle& operator=(const FZQCachedStyle&) = delete;

	const zq::ThemeValue* Find(const std::string& Name) const;

	zq::ResolvedStyle Style;

private:
	struct FProperty
	{
		uint32 Key;
		const std::string* Name;
		const zq::ThemeValue* Value;
	};
	TArray<FProperty> Properties;
};

// How many records each of a skin's caches holds.
struct FZQSkinCacheCounts
{
	int32 Styles = 0;
	int32 BoxStyles = 0;
	int32 TextStyles = 0;
	int32 FontFamilies = 0;
	int32 FontFiles = 0;
};

// A font of the skin as its style asks for it: the role and the exact numbers the font is made from.
struct FZQSkinFontKey
{
	int32 Role = 0;
	uint32 Pixels = 0;
	uint32 Tracking = 0;
	uint32 OutlineSize = 0;
	uint32 OutlineColor[4] = {0, 0, 0, 0};

	bool operator==(const FZQSkinFontKey& Other) const = default;
	friend uint32 GetTypeHash(const FZQSkinFontKey& Key)
	{
		uint32 Hash = HashCombine(HashCombine(uint32(Key.Role), Key.Pixels), HashCombine(Key.Tracking, Key.OutlineSize));
		for (const uint32 Channel : Key.OutlineColor)
		{
			Hash = HashCombine(Hash, Channel);
		}
		return Hash;
	}
};

// Made empty (no theme) and given one by Build or SetTheme. Every painter asks it for the look of a
// style part under EZQStyleState bits; without a theme every answer is the record's default or the
// caller's. A style returned by reference stays valid until the caches are emptied (SetTheme, Reset,
// a palette change): use it at once, never keep it across frames. Game thread only.
class FZQMenuSkin : public TSharedFromThis<FZQMenuSkin>
{
public:
	FZQMenuSkin() = default;
	FZQMenuSkin(const FZQMenuSkin&) = delete;
	FZQMenuSkin& operator=(const FZQMenuSkin&) = delete;

	// Puts a copy of the theme in, with the "high_contrast" variant when asked for and the theme has
	// it, the palette overrides over its colours, the UI scale clamped to 0.5..2 and the font scale
	// of part "screen".
	void SetTheme(const zq::Theme& InTheme, bool bInHighContrast, const FZQPalette& InOverrides, const FString& InPluginFolder, float InUiScale);
	// Drops the theme, its variant and overrides, a running cross-fade and every cache; the folders
	// and scales stay.
	void Reset();
	// The runtime's theme for the id (empty: the project's Theme), else noir, base or its first
	// theme, at the runtime's UI scale and with its read roots; false (and the skin reset) when the
	// runtime has no themes.
	bool Build(FZQRuntime& Runtime, const FString& ThemeId, bool bInHighContrast);
	// The folders the theme's font files must lie in. SetTheme puts the plugin folder's roots in
	// place; Build, and an owner with a runtime after SetTheme, give the runtime's.
	void SetReadRoots(const TSharedRef<const FZQReadRoots>& InReadRoots);

	// The part's properties under the states: the base block, then each state's block in the theme
	// language's order (off, on, empty, changed, hover, selected, focus, capture, pressed, disabled).
	const zq::ResolvedStyle& ResolveStyle(FName Part, uint32 States = EZQStyleState::None) const;
	const FZQBoxStyle& GetBoxStyle(FName Part, uint32 States = EZQStyleState::None) const;
	const FZQTextStyle& GetTextStyle(FName Part, uint32 States = EZQStyleState::None) const;
	// The style under the states blended towards the same states with Hover, then with Focus, then
	// with Pressed and Focus, by each weight above 0.001.
	FZQBoxStyle BlendBoxStyle(FName Part, uint32 States, float Hover, float Focus, float Press) const;
	FZQTextStyle BlendTextStyle(FName Part, uint32 States, float Hover, float Focus, float Press) const;

	// Single properties of a part; the default when absent or of a form the property does not take.
	bool HasStyleValue(FName Part, const std::string& Name, uint32 States = EZQStyleState::None) const;
	float GetNumber(FName Part, const std::string& Name, float Default, uint32 States = EZQStyleState::None) const;
	FString GetString(FName Part, const std::string& Name, const FString& Default, uint32 States = EZQStyleState::None) const;
	bool GetStyleBool(FName Part, const std::string& Name, bool Default, uint32 States = EZQStyleState::None) const;
	// Whether the property's word (Default when it has none) is Word, letter case aside; reads
	// what GetString reads without making a string, for painters that test a word every frame.
	bool IsStyleWord(FName Part, const std::string& Name, const char* Word, const char* Default, uint32 States = EZQStyleState::None) const;
	// A gradient gives its mean colour.
	FLinearColor GetStyleColor(FName Part, const std::string& Name, const FLinearColor& Default, uint32 States = EZQStyleState::None) const;
	FZQFill GetStyleFill(FName Part, const std::string& Name, const FZQFill& Default, uint32 States = EZQStyleState::None) const;
	FZQBorderSide GetStyleBorder(FName Part, const std::string& Name, const FZQBorderSide& Default, uint32 States = EZQStyleState::None) const;
	// The part's divider rule from "rule", "rule_width" and "rule_mark"; empty without a theme or a rule.
	FZQRuleStyle GetRule(FName Part) const;
	// Whether the theme gives the part any property in its base block.
	bool HasPart(const std::string& Part) const;

	// Theme-wide values: a palette colour (linear), a layout value, a token, the theme's id.
	FLinearColor GetColor(const std::string& Name, const FLinearColor& Default) const;
	float GetMetric(const std::string& Name, float Default) const;
	float GetParam(const std::string& Name, float Default) const;
	FString GetThemeId() const;
	// The theme's layout kind as written; "tabs" without a theme.
	FString GetLayoutKind() const;
	// The font file of a text role, else of "body"; empty when neither has one. Cached per role.
	FString GetFontFamily(FName Role) const;

	// The theme's motion of the event, else {Seconds, Curve, no spring}.
	zq::ThemeMotion GetMotion(const std::string& Name, float Seconds, uint8 Curve) const;
	// The event's length: a spring's settling time (0.05..0.6 s), else its seconds (0..2 s).
	float GetMotionSeconds(const std::string& Name, float Seconds) const;
	// The "value" motion's length, 0.1..0.2 s.
	float GetValueAnimSeconds() const;

	// The style's font at the skin's font and UI scales times Scale: its role's font file with the
	// engine's script fallbacks, or the engine's default font when the role has no file.
	FSlateFontInfo GetFont(const FZQTextStyle& Style, float Scale) const;
	// A resolver that keeps this skin alive and asks GetFont. The skin must be held by a shared pointer.
	FZQFontResolver MakeFontResolver() const;
	// The font file that a font role's file names, looked for beside its base folder, beside the
	// theme's folder and in the plugin folder, then among the plugin's fonts; a candidate outside
	// the read roots counts as missing. Empty when none exists; answers, empty ones too, are cached.
	FString FindFontFile(const FString& File, const FString& BaseFolder) const;
	// The ornaments of part "ornament" over the rectangle: rules, corners and edge marks. Returns
	// the layer plus 2 when something was drawn, else the layer.
	int32 DrawOrnament(FSlateWindowElementList& OutDrawElements, int32 LayerId, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size,
		float Opacity) const;

	// The focus decoration of part "focus" around the rectangle: a ring, bar, underline or corner
	// brackets, a light sweep and end markers. Rows (bControl false) and controls such as dialog
	// buttons are marked apart. Returns the layer plus 2, plus 3 with a sweep drawn; the layer
	// when nothing can be drawn.
	int32 DrawFocus(FSlateWindowElementList& OutDrawElements, int32 LayerId, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, float Opacity,
		bool bControl, double TimeSeconds, bool bReducedMotion) const;

	// Palette colours as now resolved (variant and overrides applied): the base palette's names,
	// the variant's, then the overrides'.
	FZQPalette CapturePalette() const;
	// Resolves the theme again with these colours in place of the skin's own overrides (which stay
	// stored) and empties the style caches.
	void ApplyPaletteOverrides(const FZQPalette& Colors);
	// Starts fading from the palette captured before a look change to the current one, from now on
	// the application clock, and shows the old colours at once; cancels a running fade first.
	// Nothing starts without a theme, for a duration of 0, or for palettes within 0.001.
	void BeginCrossFade(const FZQPalette& From, float DurationSeconds);
	// One step of a running fade at Now (application clock seconds), eased out cubic and mixed in
	// linear light; the last step restores the skin's own palette. True when the palette changed.
	bool TickCrossFade(double Now);

	bool HasTheme() const { return Theme.IsValid(); }
	const zq::Theme* GetTheme() const { return Theme.Get(); }
	const zq::ResolvedTheme& GetResolvedTheme() const { return Resolved; }
	bool IsHighContrastVariant() const { return bHighContrast; }
	const std::string& GetVariantName() const { return VariantName; }
	const FZQPalette& GetPaletteOverrides() const { return PaletteOverrides; }
	bool IsCrossFading() const { return bCrossFading; }
	const FString& GetPluginFolder() const { return PluginFolder; }
	const FString& GetThemeFolder() const { return ThemeFolder; }
	float GetUiScale() const { return UiScale; }
	float GetFontScale() const { return FontScale; }
	FZQSkinCacheCounts GetCacheCounts() const;
	// Moves on whenever a style or font the skin answered may have changed; numbers are never
	// reused across skins, so a painter may keep what it made from the skin under this number.
	uint32 GetLookRevision() const { return LookRevision; }

private:
	const FZQCachedStyle& FindOrResolve(FName Part, uint32 States) const;
	const zq::ThemeValue* FindStyleValue(FName Part, const std::string& Name, uint32 States) const;
	// Resolves the theme with these palette overrides and empties the style caches.
	void Resolve(const FZQPalette& Overrides);
	void EmptyStyleCaches();
	void NextLookRevision();

	TSharedPtr<const zq::Theme> Theme;
	zq::ResolvedTheme Resolved;
	// The resolved palette decoded to linear once per resolve, so that a colour lookup is one find.
	std::unordered_map<std::string, FLinearColor> LinearPalette;
	bool bHighContrast = false;
	std::string VariantName;
	FZQPalette PaletteOverrides;

	bool bCrossFading = false;
	FZQPalette FadeFrom;
	FZQPalette FadeTo;
	double FadeStartSeconds = 0.0;
	float FadeSeconds = 0.0f;

	// The base of relative font paths, and the folder of the theme's own recipe file.
	FString PluginFolder;
	FString ThemeFolder;
	TSharedPtr<const FZQReadRoots> ReadRoots;
	float UiScale = 1.0f;
	float FontScale = 1.0f;

	// Records live on the heap, so a reference survives the map growing.
	mutable TMap<FZQStyleKey, TUniquePtr<FZQCachedStyle>> StyleCache;
	mutable TMap<FZQStyleKey, TUniquePtr<FZQBoxStyle>> BoxStyleCache;
	mutable TMap<FZQStyleKey, TUniquePtr<FZQTextStyle>> TextStyleCache;
	// Font file by role, and by theme font entry and base file.
	mutable TMap<FName, FString> FontFamilyCache;
	mutable TMap<FString, FString> FontFileCache;
	// Fonts by role and the exact style numbers that make them, while the process-wide font
	// cache keeps its generation.
	mutable TMap<FZQSkinFontKey, FSlateFontInfo> FontInfoCache;
	mutable uint32 FontInfoGeneration = 0;
	uint32 LookRevision = 0;
};
