// The settings menu's text measure: the height a text takes in a text block of a style at a wrap
// width, laid out by a hidden text block, and the balanced wrap width that evens out a short
// paragraph's lines. Both share one cache.
#include "UI/ZQMenuCore.h"

#include "Framework/Application/SlateApplication.h"
#include "UI/ZQMenuSkin.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr int32 MaxTextMeasures = 4096;

	bool HasTextRenderer()
	{
		return FSlateApplication::IsInitialized() && FSlateApplication::Get().GetRenderer() != nullptr;
	}

	// The words of the text at blanks, tabs and line breaks.
	void SplitWords(const FString& Text, TArray<FString>& OutWords)
	{
		int32 Start = 0;
		for (int32 Index = 0; Index <= Text.Len(); ++Index)
		{
			const bool bBreak = Index == Text.Len() || Text[Index] == TEXT(' ') || Text[Index] == TEXT('\t') || Text[Index] == TEXT('\n') || Text[Index] == TEXT('\r');
			if (bBreak)
			{
				if (Index > Start)
				{
					OutWords.Add(Text.Mid(Start, Index - Start));
				}
				Start = Index + 1;
			}
		}
	}
}

float FZQMenuCore::MeasureTextBlock(const FText& Text, const FZQTextStyle& Style, float LineHeight, float WrapWidth) const
{
	if (Text.IsEmpty() || !MeasureText || !Skin->HasTheme() || !HasTextRenderer())
	{
		return 0.0f;
	}
	const FZQTextMeasureKey Key = FZQTextMeasureKey::MakeHeight(Text, Style, LineHeight, WrapWidth, DetailScale);
	if (const float* Known = TextHeightCache.Find(Key))
	{
		return *Known;
	}
	if (TextHeightCache.Num() > MaxTextMeasures)
	{
		ZQCache::ResetMap32(TextHeightCache);
	}
	STextBlock& Block = *MeasureText;
	Block.SetFont(Skin->GetFont(Style, 1.0f));
	Block.SetTransformPolicy(Style.bUpper ? ETextTransformPolicy::ToUpper : ETextTransformPolicy::None);
	Block.SetLineHeightPercentage(LineHeight);
	Block.SetWrapTextAt(WrapWidth);
	Block.SetShadowOffset(FVector2D(Style.ShadowOffset.X, Style.ShadowOffset.Y));
	Block.SetText(Text);
	Block.SlatePrepass(DetailScale);
	++TextBlockMeasures;
	const float Height = float(Block.GetDesiredSize().Y);
	TextHeightCache.Add(Key, Height);
	return Height;
}

float FZQMenuCore::GetBalancedWrapWidth(const FText& Text, const FZQTextStyle& Style, float LineHeight, float MaxWidth) const
{
	if (Text.IsEmpty() || MaxWidth <= 40.0f || !Skin->HasTheme())
	{
		return MaxWidth;
	}
	const FZQTextMeasureKey Key = FZQTextMeasureKey::MakeBalanced(Text, Style, LineHeight, MaxWidth);
	if (const float* Known = TextHeightCache.Find(Key))
	{
		return *Known;
	}
	float Result = MaxWidth;
	const float Height = MeasureTextBlock(Text, Style, LineHeight, MaxWidth);
	// A text that takes one line at the maximum width takes at least as much unwrapped, so its
	// unwrapped layout is spared; one line is measured once per style.
	static const FText OneLineSample = FText::FromString(TEXT("Ag"));
	const bool bOneLine = Height <= MeasureTextBlock(OneLineSample, Style, LineHeight, 0.0f) + 1.0f;
	if (!bOneLine && Height > MeasureTextBlock(Text, Style, LineHeight, 0.0f) + 1.0f)
	{
		TArray<FString> Words;
		SplitWords(Text.ToString(), Words);
		float Widest = 0.0f;
		for (const FString& Word : Words)
		{
			Widest = FMath::Max(Widest, ZQPaint::MeasureText(FText::FromString(Word), Style, FontResolver, 1.0f).X);
		}
		float Low = FMath::Min(Widest, MaxWidth);
		float High = MaxWidth;
		for (int32 Round = 0; Round < 10 && High - Low > 1.0f; ++Round)
		{
			const float Mid = 0.5f * (Low + High);
			if (MeasureTextBlock(Text, Style, LineHeight, Mid) <= Height + 0.5f)
			{
				High = Mid;
			}
			else
			{
				Low = Mid;
			}
		}
		Result = FMath::Min(High + 4.0f, MaxWidth);
	}
	TextHeightCache.Add(Key, Result);
	return Result;
}
