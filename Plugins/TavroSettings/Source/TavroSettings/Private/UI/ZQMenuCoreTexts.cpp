// The settings menu's own texts, looked up by key with their English defaults, its toasts (on the
// player's screen host when the player has one, else on the menu's own stack) and its styled texts.
#include "UI/ZQMenuCore.h"

#include "Runtime/ZQRuntime.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "UI/SZQToastStack.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQKeyGlyph.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"


// Without a runtime the English default is shown as it stands, so callers need no null check.
FText FZQMenuCore::GetText(const FString& Key, const FString& Default) const
{
	return Runtime ? Runtime->GetText(Key, Default) : FText::FromString(Default);
}

// One toast goes to one host: the player's screens when both player and subsystem exist, else the
// menu's own stack. With neither, as after ReleaseTree, the toast is dropped silently.
void FZQMenuCore::ShowToast(const FText& Text, uint8 Kind)
{
	if (Text.IsEmpty())
	{
		return;
	}
	FTavroToast Toast;
	Toast.Message = Text;
	// A number above Error is lowered to Error before the cast.
	Toast.Kind = ETavroToastKind(FMath::Min<uint8>(Kind, uint8(ETavroToastKind::Error)));
	Toast.DurationSeconds = 0.0f;
	if (ULocalPlayer* const LivePlayer = GetPlayer())
	{
		if (UTavroSettingsPlayerSubsystem* Screens = UTavroSettingsPlayerSubsystem::Get(LivePlayer))
		{
			Screens->ShowToast(Toast);
			return;
		}
	}
	if (ToastStack)
	{
		ToastStack->Push(Toast, 0, false);
	}
}

// Answers to three action names, compared without case; any other action shows no toast.
void FZQMenuCore::ShowActionResultToast(const FString& Action)
{
	constexpr uint8 Success = uint8(ETavroToastKind::Success);
	if (Action.Equals(TEXT("reset_all"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("reset_page"), ESearchCase::IgnoreCase))
	{
		ShowToast(GetText(TEXT("toast_reset"), TEXT("Defaults restored")), Success);
	}
	else if (Action.Equals(TEXT("apply"), ESearchCase::IgnoreCase))
	{
		ShowToast(GetText(TEXT("toast_saved"), TEXT("Settings applied")), Success);
	}
}

namespace
{
	constexpr int32 MaxStyledTexts = 4096;

	int32 ToUnits(double Value)
	{
		// Value == Value fails only for NaN, which becomes 0. The clamp to two billion keeps the
		// rounded number inside int32, whose limit is 2147483647.
		return Value == Value ? static_cast<int32>(FMath::RoundToDouble(FMath::Clamp(Value, -2.0e9, 2.0e9))) : 0;
	}
}

FZQStyledTextKey FZQStyledTextKey::Make(const FText& Text, const FZQTextStyle& Style, float MaxWidth)
{
	FZQStyledTextKey Key;
	Key.Text = Text;
	Key.Font = int32(Style.Font.GetComparisonIndex().ToUnstableInt());
	Key.Size = ToUnits(10.0 * Style.Size);
	Key.Width = ToUnits(MaxWidth);
	Key.Tracking = ToUnits(1000.0 * Style.Tracking);
	Key.bUpper = Style.bUpper;
	// FNV-1a over the characters as shown (case counts), then the style's numbers.
	uint32 Hash = 2166136261u;
	for (const TCHAR Char : Text.ToString())
	{
		Hash = (Hash ^ uint32(Char)) * 16777619u;
	}
	Key.Hash = HashCombine(HashCombine(HashCombine(Hash, uint32(Key.Font)), HashCombine(uint32(Key.Size), uint32(Key.Width))),
		HashCombine(uint32(Key.Tracking), uint32(Key.bUpper)));
	return Key;
}

bool FZQStyledTextKey::operator==(const FZQStyledTextKey& Other) const
{
	// The numbers are compared first, so the strings are built only for a likely match. The full
	// text still decides, since two texts can share a hash.
	return Hash == Other.Hash && Font == Other.Font && Size == Other.Size && Width == Other.Width && Tracking == Other.Tracking && bUpper == Other.bUpper &&
		Text.ToString().Equals(Other.Text.ToString(), ESearchCase::CaseSensitive);
}

// Applies the style's case first, then cuts to the width, because capitals are wider. The result
// is already cased, so it belongs with DrawShownText. A width of zero or less means no limit.
FText FZQMenuCore::GetStyledText(const FText& Text, const FZQTextStyle& Style, float MaxWidth) const
{
	if (Text.IsEmpty())
	{
		return Text;
	}
	const FZQStyledTextKey Key = FZQStyledTextKey::Make(Text, Style, MaxWidth);
	if (const FText* Cached = StyledTextCache.Find(Key))
	{
		return *Cached;
	}
	// The cache is emptied whole instead of dropping single entries.
	if (StyledTextCache.Num() > MaxStyledTexts)
	{
		StyledTextCache.Reset();
	}
	FText Shown = ZQPaint::ApplyCase(Text, Style);
	const auto Width = [this, &Style](const FText& Candidate) {
		++StyledTextMeasures;
		return ZQPaint::MeasureText(Candidate, Style, FontResolver, 1.0f).X;
	};
	if (MaxWidth > 0.0f && Width(Shown) > MaxWidth)
	{
		// The longest cut whose ellipsis form fits; the ellipsis alone when none does.
		const FString Full = Shown.ToString();
		const auto Candidate = [&Full, &Style](int32 Count) {
			// Trailing blanks go before the ellipsis: "Shadow quality" cut at 7 characters gives
			// "Shadow…", not "Shadow …".
			FString Cut = Full.Left(Count);
			Cut.TrimEndInline();
			Cut.AppendChar(TCHAR(0x2026));
			return ZQPaint::ApplyCase(FText::FromString(MoveTemp(Cut)), Style);
		};
		// Halves the range of cut lengths. With 10 characters High starts at 9, as the whole text
		// has already failed: 5 fits, 7 does not, 6 fits, so 6 characters stay.
		int32 Low = 0;
		int32 High = Full.Len() - 1;
		while (Low < High)
		{
			// Rounds up so that the range always shrinks. With Low 3 and High 4, rounding down
			// would try 3 again and never end.
			const int32 Middle = (Low + High + 1) / 2;
			if (Width(Candidate(Middle)) > MaxWidth)
			{
				High = Middle - 1;
			}
			else
			{
				Low = Middle;
			}
		}
		Shown = Candidate(Low);
	}
	StyledTextCache.Add(Key, Shown);
	return Shown;
}

float FZQMenuCore::MeasureLabelWidth(const FText& Text, const FZQTextStyle& Style) const
{
	if (Text.IsEmpty())
	{
		return 0.0f;
	}
	// The zero width only fills the key; the label is measured unwrapped and uncut, and its widths
	// have a map of their own.
	const FZQStyledTextKey Key = FZQStyledTextKey::Make(Text, Style, 0.0f);
	if (const float* Cached = LabelWidthCache.Find(Key))
	{
		return *Cached;
	}
	if (LabelWidthCache.Num() > MaxStyledTexts)
	{
		LabelWidthCache.Reset();
	}
	++StyledTextMeasures;
	const float Width = ZQPaint::MeasureText(Text, Style, FontResolver, 1.0f).X;
	LabelWidthCache.Add(Key, Width);
	return Width;
}

// Remembers a single result; a negative zone means that none is measured yet. The wider glyph sets
// the zone for both: widths of 30 and 42 give 42 + 24 = 66.
float FZQMenuCore::MeasureTabGlyphZone(const FKey& PreviousKey, const FKey& NextKey, uint8 Family, const FZQGlyphStyle& Style) const
{
	if (TabGlyphZone < 0.0f || TabGlyphFamily != Family || TabGlyphSize != Style.Size || TabGlyphKey != PreviousKey)
	{
		++StyledTextMeasures;
		const float Previous = ZQGlyphs::ResolveKeyGlyph(PreviousKey, Family).MeasureWidth(Style, FontResolver);
		const float Next = ZQGlyphs::ResolveKeyGlyph(NextKey, Family).MeasureWidth(Style, FontResolver);
		TabGlyphZone = FMath::Max(Previous, Next) + 24.0f;
		TabGlyphFamily = Family;
		TabGlyphSize = Style.Size;
		TabGlyphKey = PreviousKey;
	}
	return TabGlyphZone;
}

// A name already present, in whatever case, has its rectangle replaced, so the list holds one
// region for a name.
void FZQMenuCore::AddNamedRegion(const FString& Name, const FZQMenuRect& Rect) const
{
	for (FZQNamedRegion& Region : NamedRegions)
	{
		if (Region.Name.Equals(Name, ESearchCase::IgnoreCase))
		{
			Region.Rect = Rect;
			return;
		}
	}
	NamedRegions.Add(FZQNamedRegion{Name, Rect});
}

// Gives null for an unknown name. The pointer leads into the array, so a later AddNamedRegion can
// leave it dangling.
const FZQNamedRegion* FZQMenuCore::FindNamedRegion(const FString& Name) const
{
	return NamedRegions.FindByPredicate([&Name](const FZQNamedRegion& Region) { return Region.Name.Equals(Name, ESearchCase::IgnoreCase); });
}

void FZQMenuCore::DrawShownText(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FText& Shown,
	const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale, float Opacity) const
{
	// The text was cased by GetStyledText, so the copy of the style switches the case change off.
	FZQTextStyle AsShown = Style;
	AsShown.bUpper = false;
	ZQPaint::DrawText(Elements, Layer, Geometry, Position, Size, Shown, AsShown, Resolver, Scale, Opacity);
}
