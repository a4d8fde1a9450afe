// The value formats of slider rows: the ten named formats and the step's own format.
#include "Recipes/ZQValueFormats.h"

#include "Runtime/IZQRuntimeServices.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>
#include <string_view>

namespace
{
	double RoundToWholeHalfUp(double Number)
	{
		// Halves go up for negative numbers too: 2.5 gives 3 and -2.5 gives -2.
		return std::floor(Number + 0.5);
	}

	FNumberFormattingOptions FractionDigits(int32 MinFraction, int32 MaxFraction)
	{
		// Grouping is off, so 1000 shows without a thousands separator.
		return FNumberFormattingOptions().SetUseGrouping(false).SetMinimumFractionalDigits(MinFraction).SetMaximumFractionalDigits(MaxFraction);
	}

	FText FormattedNumber(double Value, int32 MinFraction, int32 MaxFraction)
	{
		const FNumberFormattingOptions Options = FractionDigits(MinFraction, MaxFraction);
		return FText::AsNumber(Value, &Options);
	}

	FText FormattedPercent(double Fraction)
	{
		const FNumberFormattingOptions Options = FractionDigits(0, 3);
		// AsPercent multiplies by 100 itself, so it takes a fraction: 0.125 shows as 12.5%.
		return FText::AsPercent(Fraction, &Options);
	}

	// A framework pattern with the argument as {0}.
	FText FormatPattern(const FText& Pattern, const FFormatArgumentValue& Argument)
	{
		return FText::Format(FTextFormat(Pattern), Argument);
	}

	// A format word the table does not name: as many fractional digits as the step needs.
	FText FormatByStep(const zq::Setting& Setting, double Value)
	{
		// Without a range the span counts as 1, so a missing step becomes 0.05.
		const double Span = Setting.hasRange ? Setting.max - Setting.min : 1.0;
		const double Step = Setting.step > 0.0 ? Setting.step : Span * 0.05;
		// A range of 0 to 10 without a step gives 0.5 and so one digit; 0 to 1 gives 0.05 and two.
		// Whole-number settings show none and are rounded half up first.
		const int32 MaxFraction = Setting.wholeNumbers || Step >= 1.0 ? 0 : Step >= 0.1 ? 1 : 2;
		const FText Shown = FormattedNumber(Setting.wholeNumbers ? RoundToWholeHalfUp(Value) : Value, 0, MaxFraction);
		// A format such as "{0} m" wraps the number; a word without "{0}" is ignored and the
		// number stands alone.
		return Setting.format.find("{0}") != zq::ModelText::npos ? FText::Format(FTextFormat::FromString(ZQText::ToFString(Setting.format)), Shown) : Shown;
	}
}

namespace ZQFormats
{
	FText FormatNumber(const IZQRuntimeServices& Runtime, const zq::Setting& Setting, double Value)
	{
		const auto Is = [&Setting](std::string_view Word) { return ZQText::EqualsIgnoringAsciiCase(Setting.format, Word); };
		if (Is("int"))
		{
			// Already whole, so the three digits allowed have nothing to show.
			return FormattedNumber(RoundToWholeHalfUp(Value), 0, 3);
		}
		if (Is("decimal1"))
		{
			return FormattedNumber(Value, 1, 1);
		}
		if (Is("decimal2"))
		{
			return FormattedNumber(Value, 2, 2);
		}
		if (Is("percent"))
		{
			return FormattedPercent(Value);
		}
		if (Is("percent100"))
		{
			// For settings that store 50 for 50%; "percent" expects 0.5 for the same text.
			return FormattedPercent(Value / 100.0);
		}
		if (Is("degrees"))
		{
			// Passed as a number, not as prepared text, so the pattern's own number formatting
			// applies and not FractionDigits.
			return FormatPattern(Runtime.GetText(TEXT("format_degrees"), TEXT("{0}°")), RoundToWholeHalfUp(Value));
		}
		if (Is("ms"))
		{
			return FormatPattern(Runtime.GetText(TEXT("format_ms"), TEXT("{0} ms")), FormattedNumber(Value, 0, 1));
		}
		if (Is("fps"))
		{
			// Rounded before the test, so 0.4 becomes 0 and reads as unlimited, while 0.5 becomes
			// 1 and shows a rate.
			const double Rounded = RoundToWholeHalfUp(Value);
			return Rounded <= 0.0 ? Runtime.GetText(TEXT("unlimited"), TEXT("Unlimited")) : FormatPattern(Runtime.GetText(TEXT("format_fps"), TEXT("{0} FPS")), Rounded);
		}
		if (Is("nits"))
		{
			return FormatPattern(Runtime.GetText(TEXT("format_nits"), TEXT("{0} nits")), RoundToWholeHalfUp(Value));
		}
		if (Is("multiplier"))
		{
			// One digit at least and two at most: 1 shows as ×1.0 and 1.25 as ×1.25.
			return FormatPattern(Runtime.GetText(TEXT("format_multiplier"), TEXT("×{0}")), FormattedNumber(Value, 1, 2));
		}
		return FormatByStep(Setting, Value);
	}
}
