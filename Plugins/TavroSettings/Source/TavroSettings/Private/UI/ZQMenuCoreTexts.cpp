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

#include <cstdio>

FText FZQMenuCore::GetText(const FString& Key, const FString& Default) const
{
	return Runtime ? Runtime->GetText(Key, Default) : FText::FromString(Default);
}

void FZQMenuCore::ShowToast(const FText& Text, uint8 Kind)
{
	if (Text.IsEmpty())
	{
		return;
	}
	FTavroToast Toast;
	Toast.Message = Text;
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

	// Text, font role (by its name's id), size to a tenth, case, width to the unit and tracking to
	// a thousandth, written into the kept string as whole numbers, so that a warm lookup is quick
	// and allocates nothing.
	const FString& MakeStyledKey(FString& Key, const FText& Text, const FZQTextStyle& Style, float MaxWidth)
	{
		const auto Units = [](double Value) { return Value == Value ? static_cast<long long>(FMath::RoundToDouble(FMath::Clamp(Value, -1.0e15, 1.0e15))) : 0LL; };
		Key.Reset();
		Key += Text.ToString();
		ANSICHAR Figures[96];
		const int32 Count = std::snprintf(Figures, sizeof(Figures), "|%u|%lld|%d|%lld|%lld", Style.Font.GetComparisonIndex().ToUnstableInt(), Units(10.0 * Style.Size),
			Style.bUpper ? 1 : 0, Units(MaxWidth), Units(1000.0 * Style.Tracking));
		for (int32 Index = 0; Index < Count && Index < int32(sizeof(Figures)) - 1; ++Index)
		{
			Key.AppendChar(TCHAR(Figures[Index]));
		}
		return Key;
	}
}

FText FZQMenuCore::GetStyledText(const FText& Text, const FZQTextStyle& Style, float MaxWidth) const
{
	if (Text.IsEmpty())
	{
		return Text;
	}
	const FString& Key = MakeStyledKey(StyledTextKey, Text, Style, MaxWidth);
	if (const FText* Cached = StyledTextCache.Find(Key))
	{
		return *Cached;
	}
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
			FString Cut = Full.Left(Count);
			Cut.TrimEndInline();
			Cut.AppendChar(TCHAR(0x2026));
			return ZQPaint::ApplyCase(FText::FromString(MoveTemp(Cut)), Style);
		};
		int32 Low = 0;
		int32 High = Full.Len() - 1;
		while (Low < High)
		{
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
	StyledTextCache.Add(StyledTextKey, Shown);
	return Shown;
}

float FZQMenuCore::MeasureLabelWidth(const FText& Text, const FZQTextStyle& Style) const
{
	if (Text.IsEmpty())
	{
		return 0.0f;
	}
	const FString& Key = MakeStyledKey(StyledTextKey, Text, Style, 0.0f);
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
	LabelWidthCache.Add(StyledTextKey, Width);
	return Width;
}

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

const FZQNamedRegion* FZQMenuCore::FindNamedRegion(const FString& Name) const
{
	return NamedRegions.FindByPredicate([&Name](const FZQNamedRegion& Region) { return Region.Name.Equals(Name, ESearchCase::IgnoreCase); });
}

void FZQMenuCore::DrawShownText(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FText& Shown,
	const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale, float Opacity) const
{
	FZQTextStyle AsShown = Style;
	AsShown.bUpper = false;
	ZQPaint::DrawText(Elements, Layer, Geometry, Position, Size, Shown, AsShown, Resolver, Scale, Opacity);
}
