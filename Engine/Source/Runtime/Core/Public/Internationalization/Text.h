// Mirrors the engine's Internationalization/Text.h: FNumberFormattingOptions, FText, FFormatArgumentValue, FFormatArgumentData, FTextFormat, FTextInspector and more.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Internationalization/CulturePointer.h"
#include "Misc/Optional.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"

#include <cfloat>
#include <type_traits>

// Carries player-facing text from its creation to the string shown. An FText is a handle on
// shared, constant FTextData; the factory functions and text macros produce such handles, and
// ToString reads the result. For formatting, the variadic templates wrap their arguments as
// FFormatArgumentValue, collect them in an array or a map, and pass them with an FTextFormat
// pattern to one of the two non-template Format overloads. The template bodies stand after the
// class because they need the complete FFormatArgumentValue, which in turn holds an FText by
// value; the forward declarations here break that circle.
class FText;
class FTextFormat;
struct FFormatArgumentValue;
class FTextData;

using FFormatNamedArguments = TMap<FString, FFormatArgumentValue>;
using FFormatOrderedArguments = TArray<FFormatArgumentValue>;

// The reading direction of text.
namespace TextBiDi
{
	enum class ETextDirection : uint8
	{
		LeftToRight,
		RightToLeft,
		Mixed,
	};

	// The direction of the text's first strongly directional character (left to right when it has
	// none). The stand-in knows strong characters by code point range: Hebrew, Arabic, Syriac,
	// Thaana, N'Ko and their presentation forms read right to left, every other letter left to right.
	ETextDirection ComputeBaseDirection(const FString& InString);
}

namespace ETextComparisonLevel
{
	enum Type
	{
		Default,
		Primary,
		Secondary,
		Tertiary,
		Quaternary,
		Quinary
	};
}

// The values are separate bits, 1 and 2, so both can travel in one argument.
enum class ETextIdenticalModeFlags : uint8
{
	None = 0,
	DeepCompare = 1 << 0,
	LexicalCompareInvariants = 1 << 1,
};

// The three Half modes differ only at exact ties: 2.5 goes to 2, 3 and 2 in the order listed.
enum ERoundingMode
{
	HalfToEven,
	HalfFromZero,
	HalfToZero,
	FromZero,
	ToZero,
	ToNegativeInfinity,
	ToPositiveInfinity,
};

enum class EMemoryUnitStandard
{
	// Powers of two with IEC unit names: KiB, MiB, GiB.
	IEC,
	// Powers of ten with SI unit names: kB, MB, GB.
	SI
};

struct FNumberFormattingOptions
{
	FNumberFormattingOptions() = default;

	bool AlwaysSign = false;
	bool UseGrouping = true;
	ERoundingMode RoundingMode = ERoundingMode::HalfToEven;
	int32 MinimumIntegralDigits = 1;
	// With IEEE doubles this is 308 + 15 + 1 = 324. The largest double has 309 integral digits, so
	// the default limit cuts none off.
	int32 MaximumIntegralDigits = DBL_MAX_10_EXP + DBL_DIG + 1;
	int32 MinimumFractionalDigits = 0;
	// Together with HalfToEven this makes 0.0625, an exact tie at three digits, come out as 0.062.
	int32 MaximumFractionalDigits = 3;

	// The setters change this object and return it, so calls can be chained. They store the value
	// as given, so the caller keeps each minimum at or below its maximum.
	FNumberFormattingOptions& SetAlwaysSign(bool bValue) { AlwaysSign = bValue; return *this; }
	FNumberFormattingOptions& SetUseGrouping(bool bValue) { UseGrouping = bValue; return *this; }
	FNumberFormattingOptions& SetRoundingMode(ERoundingMode Value) { RoundingMode = Value; return *this; }
	FNumberFormattingOptions& SetMinimumIntegralDigits(int32 Value) { MinimumIntegralDigits = Value; return *this; }
	FNumberFormattingOptions& SetMaximumIntegralDigits(int32 Value) { MaximumIntegralDigits = Value; return *this; }
	FNumberFormattingOptions& SetMinimumFractionalDigits(int32 Value) { MinimumFractionalDigits = Value; return *this; }
	FNumberFormattingOptions& SetMaximumFractionalDigits(int32 Value) { MaximumFractionalDigits = Value; return *this; }

	static const FNumberFormattingOptions& DefaultWithGrouping();
	static const FNumberFormattingOptions& DefaultNoGrouping();
	bool IsIdentical(const FNumberFormattingOptions& Other) const;
};

// Text shown to players: literal, localized (namespace, key, source) or generated (numbers,
// formats). Localized and generated texts follow the current culture whenever they are read.
class FText
{
	friend class FTextInspector;

public:
	// Data is a TSharedRef and cannot be null, so even a default-constructed text must be given a
	// data object.
	FText();
	FText(const FText&) = default;
	FText(FText&&) noexcept = default;
	FText& operator=(const FText&) = default;
	FText& operator=(FText&&) noexcept = default;

	static const FText& GetEmpty();

	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromStringView(FStringView String);
	static FText FromName(const FName& Name);
	static FText AsCultureInvariant(const FString& String);
	static FText AsCultureInvariant(FString&& String);
	static FText AsCultureInvariant(FText Text);
	// A text with no translation that is never gathered for localization.
	static FText AsLocalizable_Advanced(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* Source);

	// One overload for each integer width keeps every such argument an exact match. Sending a
	// 64-bit value through double instead could change it: 2^53 + 1 would become 2^53.
	static FText AsNumber(double Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(float Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(int8 Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(int16 Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(int32 Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(int64 Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(uint8 Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(uint16 Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(uint32 Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(uint64 Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	// The value times 100 with the culture's percent sign.
	static FText AsPercent(double Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsPercent(float Value, const FNumberFormattingOptions* Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	// The standard sets the divisor as well as the unit name: 1536 bytes are 1.5 KiB in IEC but
	// 1.536 kB in SI.
	static FText AsMemory(uint64 NumBytes, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr, EMemoryUnitStandard UnitStandard = EMemoryUnitStandard::IEC);
	static FText AsMemory(uint64 NumBytes, EMemoryUnitStandard UnitStandard);

	static FText Format(FTextFormat Pattern, FFormatNamedArguments Arguments);
	static FText Format(FTextFormat Pattern, FFormatOrderedArguments Arguments);
	// The constraint removes this overload when an argument is itself a named map or ordered
	// array, whatever its constness or reference kind, so those calls reach the two overloads
	// above. It also demands at least one argument.
	template <typename... ArgTypes>
		requires(sizeof...(ArgTypes) > 0 && (!std::is_same_v<std::decay_t<ArgTypes>, FFormatNamedArguments> && ...) && (!std::is_same_v<std::decay_t<ArgTypes>, FFormatOrderedArguments> && ...))
	static FText Format(FTextFormat Pattern, ArgTypes&&... Args);
	template <typename... ArgTypes>
	static FText FormatNamed(FTextFormat Pattern, ArgTypes&&... Args);
	template <typename... ArgTypes>
	static FText FormatOrdered(FTextFormat Pattern, ArgTypes&&... Args);
	static FText Join(const FText& Delimiter, const TArray<FText>& Texts);

	const FString& ToString() const;
	FString BuildSourceString() const;
	bool IsEmpty() const;
	bool IsEmptyOrWhitespace() const;
	bool IsNumeric() const;
	bool IsTransient() const;
	bool IsCultureInvariant() const;
	bool IsFromStringTable() const { return false; }
	bool ShouldGatherForLocalization() const;

	// Full case mapping in the current culture (so "ß" becomes "SS").
	FText ToUpper() const;
	FText ToLower() const;
	static FText TrimPreceding(const FText& Text);
	static FText TrimTrailing(const FText& Text);
	static FText TrimPrecedingAndTrailing(const FText& Text);

	// Default and Tertiary compare case; Primary and Secondary ignore it.
	bool EqualTo(const FText& Other, ETextComparisonLevel::Type ComparisonLevel = ETextComparisonLevel::Default) const;
	bool EqualToCaseIgnored(const FText& Other) const { return EqualTo(Other, ETextComparisonLevel::Secondary); }
	int32 CompareTo(const FText& Other, ETextComparisonLevel::Type ComparisonLevel = ETextComparisonLevel::Default) const;
	int32 CompareToCaseIgnored(const FText& Other) const { return CompareTo(Other, ETextComparisonLevel::Secondary); }
	// The same text data, or (deep) the same kind and source.
	bool IdenticalTo(const FText& Other, ETextIdenticalModeFlags CompareModeFlags = ETextIdenticalModeFlags::None) const;

	// Internal: made by the text macros and the formatting functions.
	explicit FText(TSharedRef<const FTextData> InData);
	const TSharedRef<const FTextData>& GetData() const { return Data; }

private:
	// Copies of a text share this object by reference count. It is const because a change would
	// show in all of them, so operations such as ToUpper return a new FText.
	TSharedRef<const FTextData> Data;
};

// A tagged value: Type says which member was set. The getters do not check it, so call GetType
// first; reading a union member other than the one set is undefined in C++.
struct FFormatArgumentValue
{
	enum class EType : uint8
	{
		Int,
		UInt,
		Float,
		Double,
		Text
	};

	FFormatArgumentValue() : Type(EType::Text), IntValue(0), TextValue(FText::GetEmpty()) {}
	// Integers are widened to 64 bits and keep only their signedness: int8 -5 is stored as Int -5,
	// uint8 200 as UInt 200. A bool promotes to int32, so true is stored as Int 1.
	FFormatArgumentValue(int8 Value) : Type(EType::Int), IntValue(Value) {}
	FFormatArgumentValue(int16 Value) : Type(EType::Int), IntValue(Value) {}
	FFormatArgumentValue(int32 Value) : Type(EType::Int), IntValue(Value) {}
	FFormatArgumentValue(int64 Value) : Type(EType::Int), IntValue(Value) {}
	FFormatArgumentValue(uint8 Value) : Type(EType::UInt), UIntValue(Value) {}
	FFormatArgumentValue(uint16 Value) : Type(EType::UInt), UIntValue(Value) {}
	FFormatArgumentValue(uint32 Value) : Type(EType::UInt), UIntValue(Value) {}
	FFormatArgumentValue(uint64 Value) : Type(EType::UInt), UIntValue(Value) {}
	// A float covers only four of the union's eight bytes, so the whole is zeroed through IntValue
	// first; the assignment then makes FloatValue the active member.
	FFormatArgumentValue(float Value) : Type(EType::Float), IntValue(0) { FloatValue = Value; }
	FFormatArgumentValue(double Value) : Type(EType::Double), DoubleValue(Value) {}
	// The constructors are implicit so that Format can take plain values. None takes an FString;
	// wrap a string with FText::FromString first.
	FFormatArgumentValue(const FText& Value) : Type(EType::Text), IntValue(0), TextValue(Value) {}
	FFormatArgumentValue(FText&& Value) : Type(EType::Text), IntValue(0), TextValue(MoveTemp(Value)) {}

	EType GetType() const { return Type; }
	int64 GetIntValue() const { return IntValue; }
	uint64 GetUIntValue() const { return UIntValue; }
	float GetFloatValue() const { return FloatValue; }
	double GetDoubleValue() const { return DoubleValue; }
	const FText& GetTextValue() const { return TextValue; }
	// The argument as the format shows it in the current culture.
	FString ToFormattedString() const;

private:
	EType Type;
	union
	{
		int64 IntValue;
		uint64 UIntValue;
		float FloatValue;
		double DoubleValue;
	};
	// Kept outside the union because FText has a non-trivial copy and destructor, which would
	// delete the implicit ones of this struct. For numbers it is just a default text.
	FText TextValue;
};

struct FFormatArgumentData
{
	FString ArgumentName;
	FFormatArgumentValue ArgumentValue;
};

// A parsed pattern: "{0}" and "{Name}" are arguments, a backquote makes the next character literal.
class FTextFormat
{
public:
	FTextFormat();
	// Implicit, so a text such as a LOCTEXT can be passed straight to FText::Format as the
	// pattern.
	FTextFormat(const FText& InText);
	static FTextFormat FromString(const FString& InString);
	static FTextFormat FromString(FString&& InString);
	const FText& GetSourceText() const { return SourceText; }
	// Reads the text on each call instead of caching a string, so a localized pattern follows a
	// change of culture.
	FString GetSourceString() const { return SourceText.ToString(); }
	void GetFormatArgumentNames(TArray<FString>& OutArgumentNames) const;
	bool IsValid() const { return true; }

private:
	FText SourceText;
};

// Gives read access to what a text is made of. Namespace and key come as optionals and the source
// as a pointer, so check each before use.
class FTextInspector
{
public:
	static TOptional<FString> GetNamespace(const FText& Text);
	static TOptional<FString> GetKey(const FText& Text);
	static const FString* GetSourceString(const FText& Text);
	static const FString& GetDisplayString(const FText& Text);
	static bool ShouldGatherForLocalization(const FText& Text) { return Text.ShouldGatherForLocalization(); }
};

template <typename... ArgTypes>
	requires(sizeof...(ArgTypes) > 0 && (!std::is_same_v<std::decay_t<ArgTypes>, FFormatNamedArguments> && ...) && (!std::is_same_v<std::decay_t<ArgTypes>, FFormatOrderedArguments> && ...))
FText FText::Format(FTextFormat Pattern, ArgTypes&&... Args)
{
	// The comma fold below runs left to right, so an argument's position is its index: in
	// Format(Pattern, 5, Name), "{0}" is 5 and "{1}" is Name.
	FFormatOrderedArguments Arguments;
	(Arguments.Emplace(Forward<ArgTypes>(Args)), ...);
	// This resolves to the FFormatOrderedArguments overload; the constraint rules this template
	// out, so it does not call itself.
	return Format(MoveTemp(Pattern), MoveTemp(Arguments));
}

template <typename... ArgTypes>
FText FText::FormatOrdered(FTextFormat Pattern, ArgTypes&&... Args)
{
	// Unlike the variadic Format, this accepts no arguments at all: the fold is then empty and the
	// pattern is formatted with an empty array.
	FFormatOrderedArguments Arguments;
	(Arguments.Emplace(Forward<ArgTypes>(Args)), ...);
	return Format(MoveTemp(Pattern), MoveTemp(Arguments));
}

namespace UE::Core::Private
{
	// Ends the recursion once all pairs are used up.
	inline void AddNamedArguments(FFormatNamedArguments&) {}
	template <typename NameType, typename ValueType, typename... RestTypes>
	void AddNamedArguments(FFormatNamedArguments& Arguments, NameType&& Name, ValueType&& Value, RestTypes&&... Rest)
	{
		// Each step takes one pair: ("Count", 3, "Name", Text) adds Count, then Name, then reaches
		// the empty overload. A repeated name replaces the earlier value, as TMap::Add keeps one
		// value per key.
		Arguments.Add(FString(Forward<NameType>(Name)), FFormatArgumentValue(Forward<ValueType>(Value)));
		AddNamedArguments(Arguments, Forward<RestTypes>(Rest)...);
	}
}

template <typename... ArgTypes>
FText FText::FormatNamed(FTextFormat Pattern, ArgTypes&&... Args)
{
	// An odd count would leave a name without a value and match no AddNamedArguments overload;
	// this reports it in plain words.
	static_assert(sizeof...(ArgTypes) % 2 == 0, "FormatNamed takes name and value pairs");
	FFormatNamedArguments Arguments;
	UE::Core::Private::AddNamedArguments(Arguments, Forward<ArgTypes>(Args)...);
	return Format(MoveTemp(Pattern), MoveTemp(Arguments));
}

namespace UE::Core::Private
{
	FText CreateLocalizedText(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* Source);
}

inline FString LexToString(const FText& Text)
{
	return Text.ToString();
}

// LOCTEXT_NAMESPACE must be defined as a string literal where the macro is used. TEXT expands its
// argument before pasting the prefix, so a namespace defined as "Menu" becomes u"Menu".
#define LOCTEXT(InKey, InTextLiteral) ::UE::Core::Private::CreateLocalizedText(TEXT(LOCTEXT_NAMESPACE), TEXT(InKey), TEXT(InTextLiteral))
#define NSLOCTEXT(InNamespace, InKey, InTextLiteral) ::UE::Core::Private::CreateLocalizedText(TEXT(InNamespace), TEXT(InKey), TEXT(InTextLiteral))
// The literal converts to a temporary FString, which selects the FString&& overload.
#define INVTEXT(InTextLiteral) FText::AsCultureInvariant(TEXT(InTextLiteral))
