// The text measure cache's key: made from a text and the style's facts, hashed once.
#include "UI/ZQTextMeasureKey.h"

#include "UI/ZQStyleRecords.h"

namespace
{
	int32 MeasureUnits(double Value, double Precision)
	{
		// A value that is not a number becomes 0. The clamp stays inside the int32 range, so the
		// cast cannot overflow. Sizes 16 and 16.004 both become 1600 and share an entry.
		return Value == Value ? static_cast<int32>(FMath::RoundToDouble(FMath::Clamp(Value * Precision, -2.0e9, 2.0e9))) : 0;
	}

	// Leaves ShadowY, Scale and Hash at 0. Callers set what else they need and call HashMeasureKey
	// last, since a later change would leave the hash stale.
	FZQTextMeasureKey MakeMeasureKey(uint8 Kind, const FText& Text, const FZQTextStyle& Style, float LineHeight, float Width)
	{
		FZQTextMeasureKey Key;
		Key.Kind = Kind;
		Key.Text = Text;
		Key.bUpper = Style.bUpper;
		// The comparison index ignores letter case, as FName equality does, and holds only within
		// this process.
		Key.Font = int32(Style.Font.GetComparisonIndex().ToUnstableInt());
		Key.Size = MeasureUnits(Style.Size, 100.0);
		Key.Tracking = MeasureUnits(Style.Tracking, 1000.0);
		Key.LineHeight = MeasureUnits(LineHeight, 100.0);
		Key.Width = MeasureUnits(Width, 10.0);
		return Key;
	}

	// FNV-1a over the length, at most the first and last 32 characters with ASCII letters folded
	// to lower case (the comparison settles the rest), then the numbers.
	void HashMeasureKey(FZQTextMeasureKey& Key)
	{
		constexpr int32 Sampled = 32;
		const FString& Text = Key.Text.ToString();
		const int32 Length = Text.Len();
		const TCHAR* const Chars = *Text;
		uint32 Hash = (2166136261u ^ uint32(Length)) * 16777619u;
		const auto Mix = [&Hash, Chars](int32 Index) {
			const TCHAR Char = Chars[Index];
			// Texts that compare equal must hash equal, so letter case is folded here as well.
			Hash = (Hash ^ uint32(Char >= TEXT('A') && Char <= TEXT('Z') ? Char + 32 : Char)) * 16777619u;
		};
		// Up to 64 characters are all mixed in. Two texts of 100 characters that differ only at
		// index 50 get the same hash, and operator== tells them apart.
		if (Length <= 2 * Sampled)
		{
			for (int32 Index = 0; Index < Length; ++Index)
			{
				Mix(Index);
			}
		}
		else
		{
			for (int32 Index = 0; Index < Sampled; ++Index)
			{
				Mix(Index);
				Mix(Length - 1 - Index);
			}
		}
		for (const int32 Number : {int32(Key.Kind), int32(Key.bUpper), Key.Font, Key.Size, Key.Tracking, Key.ShadowY, Key.LineHeight, Key.Width, Key.Scale})
		{
			Hash = (Hash ^ uint32(Number)) * 16777619u;
		}
		Key.Hash = Hash;
	}

}

FZQTextMeasureKey FZQTextMeasureKey::MakeHeight(const FText& Text, const FZQTextStyle& Style, float LineHeight, float WrapWidth, float LayoutScale)
{
	FZQTextMeasureKey Key = MakeMeasureKey(Height, Text, Style, LineHeight, WrapWidth);
	Key.ShadowY = MeasureUnits(Style.ShadowOffset.Y, 10.0);
	Key.Scale = MeasureUnits(LayoutScale, 1000.0);
	HashMeasureKey(Key);
	return Key;
}

FZQTextMeasureKey FZQTextMeasureKey::MakeBalanced(const FText& Text, const FZQTextStyle& Style, float LineHeight, float MaxWidth)
{
	FZQTextMeasureKey Key = MakeMeasureKey(BalancedWidth, Text, Style, LineHeight, MaxWidth);
	HashMeasureKey(Key);
	return Key;
}

bool FZQTextMeasureKey::operator==(const FZQTextMeasureKey& Other) const
{
	// The cheap numbers go first; characters are compared only when the two texts do not share
	// their data.
	return Hash == Other.Hash && Kind == Other.Kind && bUpper == Other.bUpper && Font == Other.Font && Size == Other.Size && Tracking == Other.Tracking
		&& ShadowY == Other.ShadowY && LineHeight == Other.LineHeight && Width == Other.Width && Scale == Other.Scale
		&& (Text.IdenticalTo(Other.Text) || Text.ToString().Equals(Other.Text.ToString(), ESearchCase::IgnoreCase));
}
