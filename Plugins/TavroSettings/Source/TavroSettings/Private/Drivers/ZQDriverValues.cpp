// Setting values as drivers take them: clamped numbers and the shared text forms.
#include "Drivers/ZQDriverValues.h"

#include "Drivers/ZQConsoleVariables.h"

#include "HAL/IConsoleManager.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>
#include <cstdio>

namespace ZQDrivers
{
	float ClampNumber(const zq::Value& Value, double Min, double Max, double Fallback)
	{
		double Number = Fallback;
		switch (Value.kind)
		{
		case zq::ValueKind::Number:
			Number = Value.number;
			break;
		case zq::ValueKind::Bool:
			Number = Value.boolean ? 1.0 : 0.0;
			break;
		case zq::ValueKind::String:
			// A failed parse may have written to Number, so the fallback is put back.
			if (!zq::ParseNumber(Value.text.c_str(), Value.text.size(), Number))
			{
				Number = Fallback;
			}
			break;
		default:
			break;
		}
		// Comparisons with NaN are false, so it has to be replaced before the clamp. The fallback
		// is clamped as well: a value without a number, with a range of 0.5 to 2 and a fallback of
		// 0, gives 0.5.
		if (std::isnan(Number))
		{
			Number = Fallback;
		}
		return static_cast<float>(FMath::Clamp(Number, Min, Max));
	}

	std::optional<double> ParseNumberText(const FString& InText)
	{
		const FString Text = InText.TrimStartAndEnd();
		if (Text.Equals(TEXT("true"), ESearchCase::IgnoreCase))
		{
			return 1.0;
		}
		if (Text.Equals(TEXT("false"), ESearchCase::IgnoreCase))
		{
			return 0.0;
		}
		const std::string Utf8 = ZQText::ToStdString(Text);
		double Number = 0.0;
		if (!Utf8.empty() && zq::ParseNumber(Utf8.data(), Utf8.size(), Number))
		{
			return Number;
		}
		return std::nullopt;
	}

	bool TextMatches(const FString& A, const FString& B)
	{
		const std::optional<double> NumberA = ParseNumberText(A);
		const std::optional<double> NumberB = ParseNumberText(B);
		if (NumberA && NumberB)
		{
			// The floor of 1 keeps the tolerance usable near zero. Against 60 the tolerance is
			// 0.006, so 60.005 matches; against 0 it is 0.0001. Since words are parsed first,
			// "true" also matches "1".
			return std::fabs(*NumberA - *NumberB) <= FMath::Max(std::fabs(*NumberB), 1.0) * 0.0001;
		}
		return A.TrimStartAndEnd().Equals(B.TrimStartAndEnd(), ESearchCase::IgnoreCase);
	}

	FString FloatText(double Value)
	{
		FString Text;
		FloatText(Value, Text);
		return Text;
	}

	void FloatText(double Value, FString& Out)
	{
		// Six decimals of a double in fixed notation take at most 317 characters.
		char Digits[400];
		const int Written = std::snprintf(Digits, sizeof(Digits), "%.6f", Value);
		// A negative result (failure) becomes an empty text, and a count beyond the buffer is cut
		// to what was written.
		int Length = FMath::Clamp(Written, 0, int(sizeof(Digits)) - 1);
		// The loop stops at the point, so zeros of the whole part survive: 100 is printed as
		// "100.000000", shrinks to "100." and then to "100", while 1.5 stays "1.5".
		while (Length > 0 && Digits[Length - 1] == '0')
		{
			--Length;
		}
		if (Length > 0 && Digits[Length - 1] == '.')
		{
			--Length;
		}
		// A tiny negative such as -0.0000001 prints as "-0.000000" and has shrunk to "-0" by now.
		if (Length == 2 && Digits[0] == '-' && Digits[1] == '0')
		{
			Length = 1;
			Digits[0] = '0';
		}
		Out.Reset(Length);
		for (int Index = 0; Index < Length; ++Index)
		{
			Out.AppendChar(TCHAR(Digits[Index]));
		}
	}

	TArray<FString> ValueTexts(const zq::Setting& Setting, const zq::Value& Value)
	{
		switch (Setting.kind)
		{
		case zq::SettingKind::Toggle:
			if (Value.IsTruthy())
			{
				return {TEXT("true"), TEXT("on"), TEXT("1")};
			}
			return {TEXT("false"), TEXT("off"), TEXT("0")};
		case zq::SettingKind::Slider:
			return {ZQText::ToFString(zq::FormatNumber(Value.ToNumber()))};
		default:
			return {ZQText::ToFString(Value.ToText())};
		}
	}

	zq::Value ValueFromText(const zq::Setting& Setting, const FString& Text)
	{
		switch (Setting.kind)
		{
		case zq::SettingKind::Toggle:
		{
			const FString Word = Text.TrimStartAndEnd();
			// Any text other than these three spellings is false, including "2" and "yes".
			return zq::Value::FromBool(Word.Equals(TEXT("true"), ESearchCase::IgnoreCase) || Word.Equals(TEXT("on"), ESearchCase::IgnoreCase) || Word == TEXT("1"));
		}
		case zq::SettingKind::Slider:
		{
			// A slider also accepts the words: "true" gives 1 and "false" gives 0.
			const std::optional<double> Number = ParseNumberText(Text);
			return Number ? zq::Value::FromNumber(*Number) : zq::Value();
		}
		default:
			// Other kinds keep the text exactly as given, surrounding spaces included.
			return zq::Value::FromString(ZQText::ToStdString(Text));
		}
	}

	FString ValueToString(const zq::Value& Value)
	{
		return Value.kind == zq::ValueKind::None ? FString() : ZQText::ToFString(Value.ToText());
	}

	FName GetSetByTag()
	{
		return ZQCVars::GetSetByTag();
	}

	void SetConsoleVariable(const TCHAR* Name, const FString& Value, uint32 Priority)
	{
		// Zero means that the caller named no priority, so it selects the drivers' usual setter.
		if (Priority == 0)
		{
			ZQCVars::SetConsoleVariableText(Name, Value);
			return;
		}
		ZQCVars::SetConsoleVariable(Name, Value, Priority);
	}

	bool IsImageTechnologySetting(const zq::Setting& Setting)
	{
		static const TCHAR* const Keys[] = {TEXT("render.upscaler"), TEXT("render.upscaler_mode"), TEXT("render.sharpness"), TEXT("render.frame_generation"), TEXT("render.latency"), TEXT("render.ray_reconstruction")};
		if (Setting.bind.kind != 1)
		{
			return false;
		}
		// FName comparison ignores case, so this check is looser than the byte-for-byte key lookup
		// in FindSettingValueByDriver.
		const FName Bound(ZQText::ToFString(Setting.bind.name));
		for (const TCHAR* Key : Keys)
		{
			if (Bound == FName(Key))
			{
				return true;
			}
		}
		return false;
	}
}
