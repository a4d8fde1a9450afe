#include "Internationalization/Text.h"

#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextData.h"
#include "Internationalization/TextState.h"
#include "Math/UnrealMathUtility.h"
#include "TextCase.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
	TSharedRef<const FTextData> MakeLiteral(FString String, FTextData::EKind Kind = FTextData::EKind::Literal)
	{
		TSharedRef<FTextData> Data = MakeShared<FTextData>();
		Data->Kind = Kind;
		Data->Source = MoveTemp(String);
		return Data;
	}

	TSharedRef<const FTextData> MakeGenerated(TFunction<FString(bool)> Generator, bool bNumeric)
	{
		TSharedRef<FTextData> Data = MakeShared<FTextData>();
		Data->Kind = FTextData::EKind::Generated;
		Data->Generator = MoveTemp(Generator);
		Data->bNumeric = bNumeric;
		return Data;
	}

	FCultureRef ResolveCulture(const FCulturePtr& TargetCulture, bool bSource)
	{
		if (bSource)
		{
			return FInternationalization::Get().GetInvariantCulture();
		}
		return TargetCulture.IsValid() ? TargetCulture.ToSharedRef() : FInternationalization::Get().GetCurrentCulture();
	}

	double ApplyRounding(double Value, ERoundingMode Mode, bool bNegative)
	{
		switch (Mode)
		{
		case ERoundingMode::HalfToEven:
			return FMath::RoundHalfToEven(Value);
		case ERoundingMode::HalfFromZero:
			return FMath::RoundHalfFromZero(Value);
		case ERoundingMode::HalfToZero:
			return FMath::RoundHalfToZero(Value);
		case ERoundingMode::FromZero:
			return FMath::RoundFromZero(Value);
		case ERoundingMode::ToZero:
			return FMath::RoundToZero(Value);
		case ERoundingMode::ToNegativeInfinity:
			// The value is a magnitude here: towards negative infinity moves negative numbers away from zero.
			return bNegative ? std::ceil(Value) : std::floor(Value);
		case ERoundingMode::ToPositiveInfinity:
			return bNegative ? std::floor(Value) : std::ceil(Value);
		}
		return Value;
	}

	// Formats a magnitude given as integral digits and fractional digits (MaxFrac long).
	FString BuildNumberString(bool bNegative, std::string IntegralDigits, std::string FractionalDigits, const FNumberFormattingOptions& Options, const FCulture& Culture)
	{
		const FCulture::FNumberSymbols& Symbols = Culture.GetNumberSymbols();
		const int32 MinIntegral = FMath::Max(Options.MinimumIntegralDigits, 0);
		const int32 MaxIntegral = FMath::Max(Options.MaximumIntegralDigits, 1);
		while (IntegralDigits.size() > 1 && IntegralDigits[0] == '0')
		{
			IntegralDigits.erase(0, 1);
		}
		if (int32(IntegralDigits.size()) > MaxIntegral)
		{
			IntegralDigits = IntegralDigits.substr(IntegralDigits.size() - std::size_t(MaxIntegral));
		}
		while (int32(IntegralDigits.size()) < MinIntegral)
		{
			IntegralDigits.insert(0, 1, '0');
		}
		if (MinIntegral == 0 && IntegralDigits == "0")
		{
			IntegralDigits.clear();
		}
		const int32 MinFrac = FMath::Max(Options.MinimumFractionalDigits, 0);
		while (int32(FractionalDigits.size()) > MinFrac && !FractionalDigits.empty() && FractionalDigits.back() == '0')
		{
			FractionalDigits.pop_back();
		}
		while (int32(FractionalDigits.size()) < MinFrac)
		{
			FractionalDigits.push_back('0');
		}

		const bool bAllZero = IntegralDigits.find_first_not_of('0') == std::string::npos && FractionalDigits.find_first_not_of('0') == std::string::npos;
		FString Result;
		if (bNegative && !bAllZero)
		{
			Result += Symbols.MinusSign;
		}
		else if (Options.AlwaysSign)
		{
			Result += Symbols.PlusSign;
		}
		const std::size_t Count = IntegralDigits.size();
		for (std::size_t Index = 0; Index < Count; ++Index)
		{
			if (Options.UseGrouping && Index > 0 && (Count - Index) % 3 == 0)
			{
				Result += Symbols.GroupingSeparator;
			}
			Result.AppendChar(TCHAR(IntegralDigits[Index]));
		}
		if (!FractionalDigits.empty())
		{
			Result.AppendChar(Symbols.DecimalSeparator);
			for (char Digit : FractionalDigits)
			{
				Result.AppendChar(TCHAR(Digit));
			}
		}
		return Result;
	}

	FString FormatDouble(double Value, const FNumberFormattingOptions& Options, const FCulture& Culture)
	{
		if (std::isnan(Value))
		{
			return TEXT("NaN");
		}
		const bool bNegative = std::signbit(Value);
		if (std::isinf(Value))
		{
			return bNegative ? FString(TEXT("-∞")) : FString(TEXT("∞"));
		}
		const int32 MaxFrac = FMath::Clamp(FMath::Max(Options.MaximumFractionalDigits, Options.MinimumFractionalDigits), 0, 15);
		const double Magnitude = std::fabs(Value);
		const double Scale = std::pow(10.0, MaxFrac);
		const double Rounded = ApplyRounding(Magnitude * Scale, Options.RoundingMode, bNegative);
		std::string Integral;
		std::string Fraction;
		if (Rounded < 9007199254740992.0)
		{
			const uint64 Whole = uint64(Rounded);
			const uint64 Divisor = uint64(Scale);
			Integral = std::to_string(Whole / Divisor);
			if (MaxFrac > 0)
			{
				Fraction = std::to_string(Whole % Divisor);
				Fraction.insert(0, std::size_t(MaxFrac) - Fraction.size(), '0');
			}
		}
		else
		{
			char Buffer[512];
			std::snprintf(Buffer, sizeof(Buffer), "%.*f", MaxFrac, ApplyRounding(Magnitude * Scale, Options.RoundingMode, bNegative) / Scale);
			const std::string Text = Buffer;
			const std::size_t Dot = Text.find('.');
			Integral = Text.substr(0, Dot);
			Fraction = Dot == std::string::npos ? std::string() : Text.substr(Dot + 1);
		}
		return BuildNumberString(bNegative, Integral, Fraction, Options, Culture);
	}

	FString FormatInteger(bool bNegative, uint64 Magnitude, const FNumberFormattingOptions& Options, const FCulture& Culture)
	{
		return BuildNumberString(bNegative, std::to_string(Magnitude), std::string(), Options, Culture);
	}

	template <typename T>
	FText MakeNumberText(T Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
	{
		const FNumberFormattingOptions Copy = Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping();
		return FText(MakeGenerated(
			[Value, Copy, TargetCulture](bool bSource) -> FString {
				const FCultureRef Culture = ResolveCulture(TargetCulture, bSource);
				if constexpr (std::is_floating_point_v<T>)
				{
					return FormatDouble(double(Value), Copy, *Culture);
				}
				else if constexpr (std::is_signed_v<T>)
				{
					const bool bNegative = Value < 0;
					const uint64 Magnitude = bNegative ? uint64(0) - uint64(int64(Value)) : uint64(Value);
					return FormatInteger(bNegative, Magnitude, Copy, *Culture);
				}
				else
				{
					return FormatInteger(false, uint64(Value), Copy, *Culture);
				}
			},
			true));
	}

	FString ApplyPercentPattern(const FString& Number, const FCulture& Culture)
	{
		return Culture.GetNumberSymbols().PercentPattern.Replace(TEXT("{0}"), *Number, ESearchCase::CaseSensitive);
	}

	// Expands "{0}" and "{Name}"; a backquote makes the next character literal. Arguments that are
	// not given stay as written.
	FString ExpandPattern(const FString& Pattern, const TFunction<bool(const FString&, FString&)>& Lookup)
	{
		FString Result;
		const int32 Length = Pattern.Len();
		for (int32 Index = 0; Index < Length; ++Index)
		{
			const TCHAR Char = Pattern[Index];
			if (Char == TEXT('`') && Index + 1 < Length)
			{
				Result.AppendChar(Pattern[Index + 1]);
				++Index;
				continue;
			}
			if (Char == TEXT('{'))
			{
				int32 Close = INDEX_NONE;
				for (int32 Scan = Index + 1; Scan < Length; ++Scan)
				{
					if (Pattern[Scan] == TEXT('}'))
					{
						Close = Scan;
						break;
					}
					if (Pattern[Scan] == TEXT('{'))
					{
						break;
					}
				}
				if (Close != INDEX_NONE)
				{
					const FString Name = Pattern.Mid(Index + 1, Close - Index - 1);
					FString Value;
					if (!Name.IsEmpty() && Lookup(Name, Value))
					{
						Result += Value;
					}
					else
					{
						Result += Pattern.Mid(Index, Close - Index + 1);
					}
					Index = Close;
					continue;
				}
			}
			Result.AppendChar(Char);
		}
		return Result;
	}

	FString ArgumentString(const FFormatArgumentValue& Value, bool bSource)
	{
		if (Value.GetType() == FFormatArgumentValue::EType::Text)
		{
			return bSource ? Value.GetTextValue().BuildSourceString() : Value.GetTextValue().ToString();
		}
		const FCultureRef Culture = ResolveCulture(nullptr, bSource);
		const FNumberFormattingOptions& Options = FNumberFormattingOptions::DefaultWithGrouping();
		switch (Value.GetType())
		{
		case FFormatArgumentValue::EType::Int:
		{
			const int64 Number = Value.GetIntValue();
			return FormatInteger(Number < 0, Number < 0 ? uint64(0) - uint64(Number) : uint64(Number), Options, *Culture);
		}
		case FFormatArgumentValue::EType::UInt:
			return FormatInteger(false, Value.GetUIntValue(), Options, *Culture);
		case FFormatArgumentValue::EType::Float:
			return FormatDouble(double(Value.GetFloatValue()), Options, *Culture);
		case FFormatArgumentValue::EType::Double:
			return FormatDouble(Value.GetDoubleValue(), Options, *Culture);
		case FFormatArgumentValue::EType::Text:
			break;
		}
		return FString();
	}

	bool IsWhitespaceOnly(const FString& String)
	{
		for (TCHAR Char : String)
		{
			if (!FChar::IsWhitespace(Char))
			{
				return false;
			}
		}
		return true;
	}

	std::u16string_view ViewOf(const FString& String)
	{
		return std::u16string_view(*String, std::size_t(String.Len()));
	}

	FString FromU16(const std::u16string& Text)
	{
		return FString(int32(Text.size()), Text.data());
	}
}

const FString& FTextData::GetDisplayString() const
{
	switch (Kind)
	{
	case EKind::Literal:
	case EKind::CultureInvariant:
		return Source;
	case EKind::Localized:
	case EKind::Generated:
	{
		const uint32 Revision = UE::Core::Private::GetTextRevision();
		if (CachedRevision != Revision)
		{
			if (Kind == EKind::Localized)
			{
				FString Translation;
				CachedDisplay = UE::Core::Private::FindTranslation(Namespace, Key, Source, Translation) ? Translation : Source;
			}
			else
			{
				CachedDisplay = Generator(false);
			}
			CachedRevision = Revision;
		}
		return CachedDisplay;
	}
	}
	return Source;
}

const FString& FTextData::GetSourceString() const
{
	if (Kind != EKind::Generated)
	{
		return Source;
	}
	if (!bSourceCached)
	{
		CachedSource = Generator(true);
		bSourceCached = true;
	}
	return CachedSource;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
	static const FNumberFormattingOptions Options;
	return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
	static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
	return Options;
}

bool FNumberFormattingOptions::IsIdentical(const FNumberFormattingOptions& Other) const
{
	return AlwaysSign == Other.AlwaysSign && UseGrouping == Other.UseGrouping && RoundingMode == Other.RoundingMode &&
		MinimumIntegralDigits == Other.MinimumIntegralDigits && MaximumIntegralDigits == Other.MaximumIntegralDigits &&
		MinimumFractionalDigits == Other.MinimumFractionalDigits && MaximumFractionalDigits == Other.MaximumFractionalDigits;
}

FText::FText()
	: Data(GetEmpty().Data)
{
}

FText::FText(TSharedRef<const FTextData> InData)
	: Data(MoveTemp(InData))
{
}

const FText& FText::GetEmpty()
{
	static const FText Empty(MakeLiteral(FString(), FTextData::EKind::CultureInvariant));
	return Empty;
}

FText FText::FromString(const FString& String)
{
	return FText(MakeLiteral(String));
}

FText FText::FromString(FString&& String)
{
	return FText(MakeLiteral(MoveTemp(String)));
}

FText FText::FromStringView(FStringView String)
{
	return FText(MakeLiteral(FString(String)));
}

FText FText::FromName(const FName& Name)
{
	return FText(MakeLiteral(Name.ToString()));
}

FText FText::AsCultureInvariant(const FString& String)
{
	return FText(MakeLiteral(String, FTextData::EKind::CultureInvariant));
}

FText FText::AsCultureInvariant(FString&& String)
{
	return FText(MakeLiteral(MoveTemp(String), FTextData::EKind::CultureInvariant));
}

FText FText::AsCultureInvariant(FText Text)
{
	return FText(MakeLiteral(Text.ToString(), FTextData::EKind::CultureInvariant));
}

FText FText::AsLocalizable_Advanced(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* Source)
{
	return UE::Core::Private::CreateLocalizedText(Namespace, Key, Source);
}

FText FText::AsNumber(double Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture);
}
FText FText::AsNumber(float Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture);
}
FText FText::AsNumber(int8 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture);
}
FText FText::AsNumber(int16 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture);
}
FText FText::AsNumber(int32 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture);
}
FText FText::AsNumber(int64 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture);
}
FText FText::AsNumber(uint8 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture);
}
FText FText::AsNumber(uint16 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture);
}
FText FText::AsNumber(uint32 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture);
}
FText FText::AsNumber(uint64 Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return MakeNumberText(Value, Options, TargetCulture);
}

FText FText::AsPercent(double Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	const FNumberFormattingOptions Copy = Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping();
	return FText(MakeGenerated(
		[Value, Copy, TargetCulture](bool bSource) -> FString {
			const FCultureRef Culture = ResolveCulture(TargetCulture, bSource);
			return ApplyPercentPattern(FormatDouble(Value * 100.0, Copy, *Culture), *Culture);
		},
		true));
}

FText FText::AsPercent(float Value, const FNumberFormattingOptions* Options, const FCulturePtr& TargetCulture)
{
	return AsPercent(double(Value), Options, TargetCulture);
}

FText FText::AsMemory(uint64 NumBytes, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture, EMemoryUnitStandard UnitStandard)
{
	FNumberFormattingOptions Copy = Options ? *Options : FNumberFormattingOptions().SetMaximumFractionalDigits(1);
	return FText(MakeGenerated(
		[NumBytes, Copy, TargetCulture, UnitStandard](bool bSource) -> FString {
			static const TCHAR* const IECUnits[] = {TEXT("B"), TEXT("KiB"), TEXT("MiB"), TEXT("GiB"), TEXT("TiB"), TEXT("PiB"), TEXT("EiB")};
			static const TCHAR* const SIUnits[] = {TEXT("B"), TEXT("kB"), TEXT("MB"), TEXT("GB"), TEXT("TB"), TEXT("PB"), TEXT("EB")};
			const FCultureRef Culture = ResolveCulture(TargetCulture, bSource);
			const double Base = UnitStandard == EMemoryUnitStandard::IEC ? 1024.0 : 1000.0;
			int32 Unit = 0;
			double Value = double(NumBytes);
			while (Value >= Base && Unit < 6)
			{
				Value /= Base;
				++Unit;
			}
			const FString Number = Unit == 0 ? FormatInteger(false, NumBytes, Copy, *Culture) : FormatDouble(Value, Copy, *Culture);
			return Number + TEXT(" ") + (UnitStandard == EMemoryUnitStandard::IEC ? IECUnits[Unit] : SIUnits[Unit]);
		},
		false));
}

FText FText::AsMemory(uint64 NumBytes, EMemoryUnitStandard UnitStandard)
{
	return AsMemory(NumBytes, nullptr, nullptr, UnitStandard);
}

FText FText::Format(FTextFormat Pattern, FFormatNamedArguments Arguments)
{
	const FText PatternText = Pattern.GetSourceText();
	return FText(MakeGenerated(
		[PatternText, Arguments](bool bSource) -> FString {
			const FString PatternString = bSource ? PatternText.BuildSourceString() : PatternText.ToString();
			return ExpandPattern(PatternString, [&Arguments, bSource](const FString& Name, FString& Out) {
				const FFormatArgumentValue* Value = Arguments.Find(Name);
				if (!Value)
				{
					return false;
				}
				Out = ArgumentString(*Value, bSource);
				return true;
			});
		},
		false));
}

FText FText::Format(FTextFormat Pattern, FFormatOrderedArguments Arguments)
{
	const FText PatternText = Pattern.GetSourceText();
	return FText(MakeGenerated(
		[PatternText, Arguments](bool bSource) -> FString {
			const FString PatternString = bSource ? PatternText.BuildSourceString() : PatternText.ToString();
			return ExpandPattern(PatternString, [&Arguments, bSource](const FString& Name, FString& Out) {
				if (!Name.IsNumeric() || Name.Contains(TEXT(".")) || Name.StartsWith(TEXT("-")) || Name.StartsWith(TEXT("+")))
				{
					return false;
				}
				const int32 Index = FCString::Atoi(*Name);
				if (!Arguments.IsValidIndex(Index))
				{
					return false;
				}
				Out = ArgumentString(Arguments[Index], bSource);
				return true;
			});
		},
		false));
}

FText FText::Join(const FText& Delimiter, const TArray<FText>& Texts)
{
	return FText(MakeGenerated(
		[Delimiter, Texts](bool bSource) -> FString {
			FString Result;
			for (int32 Index = 0; Index < Texts.Num(); ++Index)
			{
				if (Index > 0)
				{
					Result += bSource ? Delimiter.BuildSourceString() : Delimiter.ToString();
				}
				Result += bSource ? Texts[Index].BuildSourceString() : Texts[Index].ToString();
			}
			return Result;
		},
		false));
}

const FString& FText::ToString() const
{
	return Data->GetDisplayString();
}

FString FText::BuildSourceString() const
{
	return Data->GetSourceString();
}

bool FText::IsEmpty() const
{
	return ToString().IsEmpty();
}

bool FText::IsEmptyOrWhitespace() const
{
	return IsWhitespaceOnly(ToString());
}

bool FText::IsNumeric() const
{
	return Data->bNumeric;
}

bool FText::IsTransient() const
{
	return false;
}

bool FText::IsCultureInvariant() const
{
	return Data->Kind == FTextData::EKind::CultureInvariant;
}

bool FText::ShouldGatherForLocalization() const
{
	return Data->Kind == FTextData::EKind::Localized;
}

FText FText::ToUpper() const
{
	const bool bTurkic = FInternationalization::Get().GetCurrentCulture()->UsesTurkicCaseMapping();
	return FText(MakeLiteral(FromU16(UE::Core::Private::ToUpperFull(ViewOf(ToString()), bTurkic))));
}

FText FText::ToLower() const
{
	const bool bTurkic = FInternationalization::Get().GetCurrentCulture()->UsesTurkicCaseMapping();
	return FText(MakeLiteral(FromU16(UE::Core::Private::ToLowerFull(ViewOf(ToString()), bTurkic))));
}

FText FText::TrimPreceding(const FText& Text)
{
	return FText(MakeLiteral(Text.ToString().TrimStart()));
}

FText FText::TrimTrailing(const FText& Text)
{
	return FText(MakeLiteral(Text.ToString().TrimEnd()));
}

FText FText::TrimPrecedingAndTrailing(const FText& Text)
{
	return FText(MakeLiteral(Text.ToString().TrimStartAndEnd()));
}

bool FText::EqualTo(const FText& Other, ETextComparisonLevel::Type ComparisonLevel) const
{
	return CompareTo(Other, ComparisonLevel) == 0;
}

int32 FText::CompareTo(const FText& Other, ETextComparisonLevel::Type ComparisonLevel) const
{
	const std::u16string_view A = ViewOf(ToString());
	const std::u16string_view B = ViewOf(Other.ToString());
	// Primary strength: letters regardless of accents and case; then accents; then case.
	const std::u16string PrimaryA = UE::Core::Private::FoldForComparison(A, true);
	const std::u16string PrimaryB = UE::Core::Private::FoldForComparison(B, true);
	if (const int32 Primary = PrimaryA.compare(PrimaryB); Primary != 0 || ComparisonLevel == ETextComparisonLevel::Primary)
	{
		return Primary < 0 ? -1 : (Primary > 0 ? 1 : 0);
	}
	const std::u16string SecondaryA = UE::Core::Private::FoldForComparison(A, false);
	const std::u16string SecondaryB = UE::Core::Private::FoldForComparison(B, false);
	if (const int32 Secondary = SecondaryA.compare(SecondaryB); Secondary != 0 || ComparisonLevel == ETextComparisonLevel::Secondary)
	{
		return Secondary < 0 ? -1 : (Secondary > 0 ? 1 : 0);
	}
	// Lower case sorts before upper case at the tertiary level, so compare with the cases swapped.
	for (std::size_t Index = 0; Index < A.size() && Index < B.size(); ++Index)
	{
		if (A[Index] != B[Index])
		{
			const bool bLowerA = FChar::IsLower(A[Index]) || (A[Index] >= 0xDF && A[Index] <= 0xFF);
			return bLowerA ? -1 : 1;
		}
	}
	return A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
}

bool FText::IdenticalTo(const FText& Other, ETextIdenticalModeFlags CompareModeFlags) const
{
	if (Data == Other.Data)
	{
		return true;
	}
	const bool bDeep = (uint8(CompareModeFlags) & uint8(ETextIdenticalModeFlags::DeepCompare)) != 0;
	const bool bLexicalInvariants = (uint8(CompareModeFlags) & uint8(ETextIdenticalModeFlags::LexicalCompareInvariants)) != 0;
	if (Data->Kind != Other.Data->Kind)
	{
		return false;
	}
	switch (Data->Kind)
	{
	case FTextData::EKind::Localized:
		return Data->Namespace.Equals(Other.Data->Namespace) && Data->Key.Equals(Other.Data->Key) && Data->Source.Equals(Other.Data->Source);
	case FTextData::EKind::CultureInvariant:
	case FTextData::EKind::Literal:
		return bLexicalInvariants && Data->Source.Equals(Other.Data->Source);
	case FTextData::EKind::Generated:
		return bDeep && BuildSourceString().Equals(Other.BuildSourceString()) && ToString().Equals(Other.ToString());
	}
	return false;
}

FString FFormatArgumentValue::ToFormattedString() const
{
	return ArgumentString(*this, false);
}

FTextFormat::FTextFormat()
	: SourceText(FText::GetEmpty())
{
}

FTextFormat::FTextFormat(const FText& InText)
	: SourceText(InText)
{
}

FTextFormat FTextFormat::FromString(const FString& InString)
{
	return FTextFormat(FText::FromString(InString));
}

FTextFormat FTextFormat::FromString(FString&& InString)
{
	return FTextFormat(FText::FromString(MoveTemp(InString)));
}

void FTextFormat::GetFormatArgumentNames(TArray<FString>& OutArgumentNames) const
{
	ExpandPattern(SourceText.ToString(), [&OutArgumentNames](const FString& Name, FString&) {
		if (!OutArgumentNames.Contains(Name))
		{
			OutArgumentNames.Add(Name);
		}
		return false;
	});
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
	if (Text.Data->Kind == FTextData::EKind::Localized)
	{
		return Text.Data->Namespace;
	}
	return TOptional<FString>();
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
	if (Text.Data->Kind == FTextData::EKind::Localized)
	{
		return Text.Data->Key;
	}
	return TOptional<FString>();
}

const FString* FTextInspector::GetSourceString(const FText& Text)
{
	return &Text.Data->GetSourceString();
}

const FString& FTextInspector::GetDisplayString(const FText& Text)
{
	return Text.ToString();
}

namespace UE::Core::Private
{
	FText CreateLocalizedText(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* Source)
	{
		TSharedRef<FTextData> Data = MakeShared<FTextData>();
		Data->Kind = FTextData::EKind::Localized;
		Data->Namespace = Namespace ? Namespace : TEXT("");
		Data->Key = Key ? Key : TEXT("");
		Data->Source = Source ? Source : TEXT("");
		return FText(TSharedRef<const FTextData>(Data));
	}
}

TextBiDi::ETextDirection TextBiDi::ComputeBaseDirection(const FString& InString)
{
	const auto IsRightToLeft = [](uint32 CodePoint) {
		return (CodePoint >= 0x0590 && CodePoint <= 0x08FF) || (CodePoint >= 0xFB1D && CodePoint <= 0xFDFF) || (CodePoint >= 0xFE70 && CodePoint <= 0xFEFF) ||
			(CodePoint >= 0x10800 && CodePoint <= 0x10FFF) || (CodePoint >= 0x1E800 && CodePoint <= 0x1EFFF);
	};
	// Letters outside the blocks of punctuation, symbols and marks that carry no direction.
	const auto IsLeftToRight = [](uint32 CodePoint) {
		if (CodePoint < 0x80)
		{
			return (CodePoint >= 'A' && CodePoint <= 'Z') || (CodePoint >= 'a' && CodePoint <= 'z');
		}
		return CodePoint >= 0x00C0 && CodePoint != 0x00D7 && CodePoint != 0x00F7 && !(CodePoint >= 0x0300 && CodePoint <= 0x036F) &&
			!(CodePoint >= 0x2000 && CodePoint <= 0x2BFF) && !(CodePoint >= 0x3000 && CodePoint <= 0x303F) && !(CodePoint >= 0xFE00 && CodePoint <= 0xFE0F);
	};
	for (int32 Index = 0; Index < InString.Len(); ++Index)
	{
		uint32 CodePoint = static_cast<uint32>(InString[Index]);
		if (CodePoint >= 0xD800 && CodePoint <= 0xDBFF && Index + 1 < InString.Len())
		{
			const uint32 Low = static_cast<uint32>(InString[Index + 1]);
			if (Low >= 0xDC00 && Low <= 0xDFFF)
			{
				CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (Low - 0xDC00);
				++Index;
			}
		}
		if (IsRightToLeft(CodePoint))
		{
			return ETextDirection::RightToLeft;
		}
		if (IsLeftToRight(CodePoint))
		{
			return ETextDirection::LeftToRight;
		}
	}
	return ETextDirection::LeftToRight;
}
