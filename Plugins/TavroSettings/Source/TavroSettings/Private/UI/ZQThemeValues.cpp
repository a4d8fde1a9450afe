// The converters of theme property values into numbers, flags, texts, colours, fills and borders.
#include "UI/ZQThemeValues.h"

#include "UI/ZQColor.h"
#include "UI/ZQFill.h"
#include "ZQText.h"
#include "ZQTheme.h"

#include <cmath>

namespace
{
	using EKind = zq::ThemeValueKind;

	// The kinds whose number list ToNumber may read; a plain colour or fill is not among them.
	bool HasNumbers(EKind Kind)
	{
		return Kind == EKind::Number || Kind == EKind::Numbers || Kind == EKind::Border || Kind == EKind::NumbersColor;
	}

	bool IsText(EKind Kind)
	{
		return Kind == EKind::Word || Kind == EKind::String;
	}
}

namespace ZQThemeValues
{
	// Words are matched exactly as written, so "True" gives the default, whereas IsWord ignores
	// case. Of several numbers, the first decides.
	bool ToBool(const zq::ThemeValue* Value, bool Default)
	{
		if (!Value)
		{
			return Default;
		}
		switch (Value->Kind)
		{
		case EKind::Number:
		case EKind::Numbers:
			// A number value with an empty list counts as false, not as the default.
			if (Value->Numbers.empty())
			{
				return false;
			}
			// 0.5 and -1 are true, 0 is false; infinity or NaN gives the default.
			return std::isfinite(Value->Numbers[0]) ? Value->Numbers[0] != 0.0f : Default;
		case EKind::Word:
		case EKind::String:
			for (const char* Word : {"true", "on", "yes"})
			{
				if (Value->Word == Word)
				{
					return true;
				}
			}
			for (const char* Word : {"false", "off", "no", "none"})
			{
				if (Value->Word == Word)
				{
					return false;
				}
			}
			return Default;
		case EKind::Bool:
			return Value->Flag;
		default:
			return Default;
		}
	}

	// Flags and words convert too: true is 1, false and "none" are 0. "on" and "off", which ToBool
	// understands, give the default here.
	float ToNumber(const zq::ThemeValue* Value, float Default, int32 Index)
	{
		if (!Value)
		{
			return Default;
		}
		if (HasNumbers(Value->Kind))
		{
			// The range is checked before the cast to size_t, which would turn a negative index
			// into a huge one. With the numbers 4 and 8, index 1 gives 8 and index 2 the default.
			const bool bInRange = Index >= 0 && Index < int32(Value->Numbers.size());
			return bInRange && std::isfinite(Value->Numbers[size_t(Index)]) ? Value->Numbers[size_t(Index)] : Default;
		}
		if (IsText(Value->Kind))
		{
			if (Value->Word == "true")
			{
				return 1.0f;
			}
			return Value->Word == "false" || Value->Word == "none" ? 0.0f : Default;
		}
		if (Value->Kind == EKind::Bool)
		{
			return Value->Flag ? 1.0f : 0.0f;
		}
		return Default;
	}

	bool ToFill(const zq::ThemeValue* Value, FZQFill& OutFill)
	{
		if (!Value)
		{
			return false;
		}
		switch (Value->Kind)
		{
		case EKind::Color:
		// The numbers beside the colour are dropped.
		case EKind::NumbersColor:
			OutFill = FZQFill::MakeSolid(ToLinearColor(Value->Color));
			return true;
		case EKind::Fill:
		case EKind::Border:
			OutFill = FZQFill::FromThemeFill(Value->Fill);
			return true;
		case EKind::Word:
		case EKind::String:
			if (Value->Word == "none")
			{
				// "none" succeeds with a default-built fill, so it replaces what the caller held,
				// while an unknown word returns false and leaves it.
				OutFill = FZQFill();
				return true;
			}
			return false;
		default:
			return false;
		}
	}

	bool ToColor(const zq::ThemeValue* Value, FLinearColor& OutColor)
	{
		// A local fill takes the conversion, so a failure leaves OutColor as it was.
		FZQFill Fill;
		if (!ToFill(Value, Fill))
		{
			return false;
		}
		OutColor = Fill.GetAverageColor();
		return true;
	}

	// Parts the value does not state can survive: a bare number changes the width and keeps the
	// caller's fill.
	bool ToBorder(const zq::ThemeValue* Value, FZQBorderSide& OutBorder)
	{
		if (!Value)
		{
			return false;
		}
		switch (Value->Kind)
		{
		case EKind::Number:
		case EKind::Numbers:
			// An empty list or a number that is not finite sets the width to 0 and still succeeds.
			OutBorder.Width = ToNumber(Value, 0.0f, 0);
			return true;
		case EKind::Color:
			OutBorder.Width = 1.0f;
			OutBorder.Fill = FZQFill::MakeSolid(ToLinearColor(Value->Color));
			return true;
		case EKind::Fill:
			OutBorder.Width = 1.0f;
			OutBorder.Fill = FZQFill::FromThemeFill(Value->Fill);
			return true;
		case EKind::Border:
			// Here an unusable width falls back to 1, as for a colour or fill alone.
			OutBorder.Width = ToNumber(Value, 1.0f, 0);
			OutBorder.Fill = FZQFill::FromThemeFill(Value->Fill);
			return true;
		case EKind::Word:
		case EKind::String:
			if (Value->Word == "none")
			{
				OutBorder = FZQBorderSide();
				return true;
			}
			return false;
		default:
			return false;
		}
	}

	FString ToText(const zq::ThemeValue* Value, const FString& Default)
	{
		if (!Value)
		{
			return Default;
		}
		if (IsText(Value->Kind))
		{
			return ZQText::ToFString(Value->Word);
		}
		if (Value->Kind == EKind::Bool)
		{
			return Value->Flag ? TEXT("true") : TEXT("false");
		}
		return Default;
	}

	// Default must not be null: the loop reads it at once when the value gives no text.
	bool IsWord(const zq::ThemeValue* Value, const char* Word, const char* Default)
	{
		const char* Text = Value && IsText(Value->Kind) ? Value->Word.c_str() : (Value && Value->Kind == EKind::Bool ? (Value->Flag ? "true" : "false") : Default);
		for (; *Text && *Word; ++Text, ++Word)
		{
			if (FChar::ToLower(TCHAR(*Text)) != FChar::ToLower(TCHAR(*Word)))
			{
				return false;
			}
		}
		// Equal only if both ended together: "on" against "one" leaves the loop with 'e' unread
		// and fails.
		return *Text == *Word;
	}

	bool EffectColor(const zq::ThemeValue* Value, FLinearColor& OutColor)
	{
		if (!Value)
		{
			return false;
		}
		switch (Value->Kind)
		{
		case EKind::Color:
		case EKind::NumbersColor:
			OutColor = ToLinearColor(Value->Color);
			return true;
		case EKind::Fill:
		case EKind::Border:
			// A solid fill needs no stops; any other kind without them has no colour to average.
			if (Value->Fill.Kind == zq::ThemeFillKind::Solid || !Value->Fill.Stops.empty())
			{
				OutColor = FZQFill::FromEffectFill(Value->Fill).GetAverageColor();
				return true;
			}
			return false;
		default:
			return false;
		}
	}

	FLinearColor ToLinearColor(const zq::ThemeColor& Color)
	{
		return ZQColor::SRGBToLinear(FLinearColor(Color.R, Color.G, Color.B, Color.A));
	}
}
