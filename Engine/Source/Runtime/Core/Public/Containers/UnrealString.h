// Mirrors the engine's Containers/UnrealString.h: FString, FStringView::FStringView, LexToString, LexToSanitizedString, LexFromString, LexTryParseString and more.
#pragma once

#include "Containers/Array.h"
#include "Containers/StringView.h"
#include "HAL/Platform.h"
#include "Misc/CString.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <string>
#include <type_traits>

// Stores UTF-16 text in one std::u16string and builds searching, cutting, joining, printf
// formatting and number conversion on top of it. Many members funnel into a few: Contains tests
// Find against INDEX_NONE, the ordering operators test the sign of Compare, and several FString
// overloads pass their zero-terminated buffer to the TCHAR version. Printf turns each argument
// into a tagged FPrintfArg and gives the array to FormatPrintf, so no C varargs are involved.
// Pointers from operator*, GetData and begin lead into the string's own buffer, so they must be
// fetched again after a change that may reallocate it.
class FString;

namespace UE::Core::Private
{
	// One argument of a printf-style format, captured by kind.
	struct FPrintfArg
	{
		// Tells which union member holds the value; reading another member than the one Kind names
		// is undefined.
		enum class EKind : uint8
		{
			Signed,
			Unsigned,
			Float,
			WideString,
			NarrowString,
			Pointer
		};
		EKind Kind = EKind::Signed;
		// All numbers are widened to 64 bits here, so the original width of an argument is no
		// longer known to the formatter.
		union
		{
			int64 Signed;
			uint64 Unsigned;
			double Float;
			// Borrowed, not copied: the text must stay alive until the formatting call returns.
			const TCHAR* WideString;
			const ANSICHAR* NarrowString;
			const void* Pointer;
		};
		// Sets the member that matches Kind's default, so a fresh argument is a valid signed zero.
		FPrintfArg() : Signed(0) {}
	};

	// Picks the tag at compile time from the argument's type. The order of the tests matters: bool
	// is also an integral type, and string pointers are also pointers, so the narrower tests come
	// first. Taking T by value makes arrays and literals decay to pointers before the tests see
	// them.
	template <typename T>
	FPrintfArg MakePrintfArg(T Value)
	{
		FPrintfArg Arg;
		using ValueType = std::remove_cv_t<T>;
		// Without this branch bool would fall through to the unsigned integers, as it is integral
		// but not signed.
		if constexpr (std::is_same_v<ValueType, bool>)
		{
			Arg.Kind = FPrintfArg::EKind::Signed;
			Arg.Signed = Value ? 1 : 0;
		}
		else if constexpr (std::is_enum_v<ValueType>)
		{
			// Scoped enums do not convert to integers by themselves, so the cast here lets callers
			// pass them without one.
			Arg.Kind = FPrintfArg::EKind::Signed;
			Arg.Signed = static_cast<int64>(Value);
		}
		else if constexpr (std::is_integral_v<ValueType> && std::is_signed_v<ValueType>)
		{
			Arg.Kind = FPrintfArg::EKind::Signed;
			Arg.Signed = static_cast<int64>(Value);
		}
		else if constexpr (std::is_integral_v<ValueType>)
		{
			// Character values land here too when their type is unsigned: u'A' is stored as
			// Unsigned 65.
			Arg.Kind = FPrintfArg::EKind::Unsigned;
			Arg.Unsigned = static_cast<uint64>(Value);
		}
		else if constexpr (std::is_floating_point_v<ValueType>)
		{
			Arg.Kind = FPrintfArg::EKind::Float;
			Arg.Float = static_cast<double>(Value);
		}
		else if constexpr (std::is_same_v<ValueType, const TCHAR*> || std::is_same_v<ValueType, TCHAR*>)
		{
			// is_same compares the pointee's const as well, so both spellings are listed; a null
			// TCHAR pointer keeps this kind and does not become Pointer.
			Arg.Kind = FPrintfArg::EKind::WideString;
			Arg.WideString = Value;
		}
		else if constexpr (std::is_same_v<ValueType, const ANSICHAR*> || std::is_same_v<ValueType, ANSICHAR*>)
		{
			Arg.Kind = FPrintfArg::EKind::NarrowString;
			Arg.NarrowString = Value;
		}
		else if constexpr (std::is_pointer_v<ValueType> || std::is_null_pointer_v<ValueType>)
		{
			// Reached by pointers to other types and by a literal nullptr, which becomes a null
			// address.
			Arg.Kind = FPrintfArg::EKind::Pointer;
			Arg.Pointer = static_cast<const void*>(Value);
		}
		else
		{
			// Every arithmetic type was taken by an earlier branch, so the condition is false for
			// whatever arrives here. It depends on T, which keeps the error from firing until such
			// an argument is really passed, for example an FString object instead of *String.
			static_assert(std::is_arithmetic_v<ValueType>, "Printf takes numbers, enums and pointers; pass *String for an FString");
		}
		return Arg;
	}

	// Args must hold NumArgs entries in the order of the format's arguments; Printf passes null
	// with 0 when there are none.
	FString FormatPrintf(const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs);

	// Gives access to the private buffer through the friend declarations in FString. It returns a
	// reference, so edits through it change the string itself.
	std::u16string& GetStringData(FString& String);
	const std::u16string& GetStringData(const FString& String);
}

// UTF-16 text. Equality, ordering and hashing ignore ASCII letter case, as the engine's string does;
// Equals and Compare are case-sensitive unless told otherwise.
class FString
{
	friend std::u16string& UE::Core::Private::GetStringData(FString& String);
	friend const std::u16string& UE::Core::Private::GetStringData(const FString& String);

public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	FString(const TCHAR* String);
	FString(int32 Length, const TCHAR* String);
	// Narrow text is taken byte by byte as Latin-1; convert UTF-8 with UTF8_TO_TCHAR.
	FString(const ANSICHAR* String);
	FString(int32 Length, const ANSICHAR* String);
	// Copies exactly View.Len() characters, so the view does not need a terminator. It is explicit
	// because the copy may allocate.
	explicit FString(FStringView View) : Data(View.GetData(), static_cast<std::size_t>(View.Len())) {}
	// Rejects a literal nullptr at compile time; a pointer variable that happens to be null still
	// selects a pointer constructor.
	FString(std::nullptr_t) = delete;
	FString& operator=(const TCHAR* String);

	// Not null even for an empty string, since c_str() then points at the terminator.
	const TCHAR* operator*() const { return Data.c_str(); }
	// Counts UTF-16 code units without the terminator, so a character stored as a surrogate pair
	// counts as two.
	int32 Len() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	TCHAR& operator[](int32 Index);
	const TCHAR& operator[](int32 Index) const;
	void Empty(int32 Slack = 0);
	// Keeps the string's room: a text written again into it does not allocate.
	void Reset(int32 NewReservedSize = 0)
	{
		Data.clear();
		if (NewReservedSize > 0)
		{
			Reserve(NewReservedSize);
		}
	}
	// A negative count is treated as 0; cast directly, -1 would become the largest size_t and the
	// reserve would throw.
	void Reserve(int32 CharacterCount) { Data.reserve(static_cast<std::size_t>(CharacterCount > 0 ? CharacterCount : 0)); }
	void Shrink() { Data.shrink_to_fit(); }
	// Writable for Len() characters; writing there does not change the length.
	TCHAR* GetData() { return Data.data(); }
	const TCHAR* GetData() const { return Data.data(); }
	// Room for the terminator is not counted, because capacity() leaves it out.
	SIZE_T GetAllocatedSize() const { return Data.capacity() * sizeof(TCHAR); }

	// Appending.
	FString& Append(const TCHAR* Text, int32 Count);
	FString& Append(const TCHAR* Text);
	FString& Append(const FString& Text);
	FString& Append(FStringView Text);
	FString& AppendChar(TCHAR Char);
	FString& AppendChars(const TCHAR* Text, int32 Count) { return Append(Text, Count); }
	FString& AppendInt(int32 Value);
	FString& operator+=(const FString& Text) { return Append(Text); }
	FString& operator+=(const TCHAR* Text) { return Append(Text); }
	FString& operator+=(TCHAR Char) { return AppendChar(Char); }
	FString& operator+=(FStringView Text) { return Append(Text); }
	// Joins paths: one "/" between the parts unless the left part already ends with a separator.
	void PathAppend(const TCHAR* Text, int32 Count);
	FString& operator/=(const FString& Text);
	FString& operator/=(const TCHAR* Text);
	void InsertAt(int32 Index, TCHAR Char);
	void InsertAt(int32 Index, const FString& Text);
	void RemoveAt(int32 Index, int32 Count = 1, EAllowShrinking AllowShrinking = EAllowShrinking::Yes);
	// Maps the bool onto the enum so both spellings share one implementation.
	void RemoveAt(int32 Index, int32 Count, bool bAllowShrinking) { RemoveAt(Index, Count, bAllowShrinking ? EAllowShrinking::Yes : EAllowShrinking::No); }
	bool RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	// Passes a bare pointer, so Prefix's length is lost and its text is read up to the first zero
	// character.
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) { return RemoveFromStart(*Prefix, SearchCase); }
	bool RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) { return RemoveFromEnd(*Suffix, SearchCase); }

	// Comparing.
	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	// Callers such as operator< rely on the sign alone: negative for less, zero for equal,
	// positive for greater.
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	// "*" matches any run of characters, "?" any one character.
	bool MatchesWildcard(const TCHAR* Wildcard, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool MatchesWildcard(const FString& Wildcard, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const { return MatchesWildcard(*Wildcard, SearchCase); }
	bool IsNumeric() const;

	// Searching.
	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		// StartPosition keeps its INDEX_NONE default here, so a caller who needs a start offset
		// must call Find directly.
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Char, int32& Index) const;
	bool FindLastChar(TCHAR Char, int32& Index) const;
	template <typename PredicateType>
	int32 FindLastCharByPredicate(PredicateType Predicate, int32 Count) const
	{
		// Count limits the search to the first Count characters and is clamped to the length. In
		// "abcab", looking for 'a' with Count 3 starts at index 2 and returns 0, while Count 5
		// returns 3. A Count of 0 makes the loop start at -1, so the result is INDEX_NONE.
		for (int32 Index = (Count < Len() ? Count : Len()) - 1; Index >= 0; --Index)
		{
			if (Predicate(Data[static_cast<std::size_t>(Index)]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename PredicateType>
	int32 FindLastCharByPredicate(PredicateType Predicate) const { return FindLastCharByPredicate(Predicate, Len()); }

	// Pieces.
	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = MAX_int32) const;
	// The inline cutters build a new string and move it in, so pointers into the old text and
	// reserved room should not be relied on afterwards.
	void LeftInline(int32 Count) { *this = Left(Count); }
	void LeftChopInline(int32 Count) { *this = LeftChop(Count); }
	void RightInline(int32 Count) { *this = Right(Count); }
	void RightChopInline(int32 Count) { *this = RightChop(Count); }
	void MidInline(int32 Start, int32 Count = MAX_int32) { *this = Mid(Start, Count); }
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* Delimiters, int32 NumDelimiters, bool bCullEmpty = true) const;
	int32 ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelimiter = nullptr, bool bCullEmpty = true) const;
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

	// Transforming.
	FString TrimStart() const&;
	FString TrimEnd() const&;
	FString TrimStartAndEnd() const&;
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;
	void TrimStartInline();
	void TrimEndInline();
	void TrimStartAndEndInline();
	void TrimQuotesInline(bool* bQuotesRemoved = nullptr) { *this = TrimQuotes(bQuotesRemoved); }
	void TrimCharInline(TCHAR Char, bool* bCharRemoved = nullptr);
	FString ToUpper() const&;
	FString ToLower() const&;
	void ToUpperInline();
	void ToLowerInline();
	FString Reverse() const;
	void ReverseString();
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const&;
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	void ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	// Backslash, line feed, carriage return, tab and both quotes become backslash escapes.
	FString ReplaceCharWithEscapedChar(const TArray<TCHAR>* Chars = nullptr) const;
	FString ReplaceEscapedCharWithChar(const TArray<TCHAR>* Chars = nullptr) const;
	FString ReplaceQuotesWithEscapedQuotes() const;
	FString LeftPad(int32 ChCount) const;
	FString RightPad(int32 ChCount) const;

	// Making.
	template <typename... Types>
	[[nodiscard]] static FString Printf(const TCHAR* Format, Types... Args)
	{
		// An array of zero elements is not legal C++, so a call without arguments takes its own
		// path.
		if constexpr (sizeof...(Types) == 0)
		{
			return UE::Core::Private::FormatPrintf(Format, nullptr, 0);
		}
		else
		{
			// The pack expands in call order: Printf(u"%d %s", 5, *Name) yields a Signed 5
			// followed by a WideString. The array lives on the stack until FormatPrintf has
			// returned its result.
			const UE::Core::Private::FPrintfArg PackedArgs[] = {UE::Core::Private::MakePrintfArg(Args)...};
			return UE::Core::Private::FormatPrintf(Format, PackedArgs, static_cast<int32>(sizeof...(Types)));
		}
	}
	template <typename... Types>
	FString& Appendf(const TCHAR* Format, Types... Args)
	{
		// The text is complete before Append touches this string, so the arguments may point into
		// this very string.
		return Append(Printf(Format, Args...));
	}
	static FString FromInt(int32 Value);
	// "%f" with trailing zeros removed down to the given number of decimals.
	static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);
	static FString Chr(TCHAR Char);
	static FString ChrN(int32 Count, TCHAR Char);
	static FString ConstructFromPtrSize(const TCHAR* Text, int32 Size) { return FString(Size, Text); }
	template <typename RangeType>
	static FString Join(const RangeType& Range, const TCHAR* Separator)
	{
		// The explicit const auto& return type hands each element on by reference, which avoids
		// copying every string.
		return JoinBy(Range, Separator, [](const auto& Element) -> const auto& { return Element; });
	}
	template <typename RangeType, typename ProjectionType>
	static FString JoinBy(const RangeType& Range, const TCHAR* Separator, ProjectionType Projection)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			// The separator goes before each element except the first, so none trails: a, b, c
			// joined with "," give "a,b,c". An empty element still gets its separators ("a,,c"),
			// and an empty range gives an empty string.
			if (!bFirst)
			{
				Result.Append(Separator);
			}
			bFirst = false;
			// The projection must return something an Append overload accepts, such as an FString,
			// an FStringView or a TCHAR pointer.
			Result.Append(Projection(Element));
		}
		return Result;
	}

	// Case-insensitive, as the engine's string operators are.
	bool operator==(const FString& Other) const { return Equals(Other, ESearchCase::IgnoreCase); }
	// A null pointer is compared as empty text, so an empty FString equals null.
	bool operator==(const TCHAR* Other) const { return FCString::Stricmp(Data.c_str(), Other ? Other : u"") == 0; }
	// Uses the same case rule as operator==; a plain Compare call would be case-sensitive by
	// default and could disagree with it.
	bool operator<(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) < 0; }
	bool operator<=(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) <= 0; }
	bool operator>(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) > 0; }
	bool operator>=(const FString& Other) const { return Compare(Other, ESearchCase::IgnoreCase) >= 0; }

	friend FString operator+(const FString& A, const FString& B);
	friend FString operator+(FString&& A, const FString& B);
	friend FString operator+(const FString& A, const TCHAR* B);
	friend FString operator+(FString&& A, const TCHAR* B);
	friend FString operator+(const TCHAR* A, const FString& B);
	friend FString operator/(const FString& A, const FString& B);
	friend FString operator/(const FString& A, const TCHAR* B);
	friend FString operator/(const TCHAR* A, const FString& B);

	// Must stay in step with operator==: two strings that compare equal have to give the same
	// hash, or hashed containers lose keys.
	friend uint32 GetTypeHash(const FString& String);

	// Lower-case names are what range-based for looks for; end() stops before the terminator.
	TCHAR* begin() { return Data.data(); }
	TCHAR* end() { return Data.data() + Data.size(); }
	const TCHAR* begin() const { return Data.data(); }
	const TCHAR* end() const { return Data.data() + Data.size(); }

private:
	// The only state of the class, which is why the defaulted copy and move members are enough.
	std::u16string Data;
};

// Defined here because it needs the complete FString. The view borrows the buffer, so it must not
// outlive the string or a change to it.
inline FStringView::FStringView(const FString& String) : View(*String, static_cast<std::size_t>(String.Len())) {}

// Lexical conversions.
FString LexToString(int32 Value);
FString LexToString(uint32 Value);
FString LexToString(int64 Value);
FString LexToString(uint64 Value);
FString LexToString(float Value);
FString LexToString(double Value);
FString LexToString(bool Value);
FString LexToSanitizedString(float Value);
FString LexToSanitizedString(double Value);
// Identity overloads for text let generic code call LexToString without a special case for
// strings.
inline FString LexToString(const FString& Value) { return Value; }
inline FString LexToString(const TCHAR* Value) { return FString(Value); }
// These return nothing, so a caller that must tell bad text from a real value needs
// LexTryParseString, which returns a bool.
void LexFromString(int8& OutValue, const TCHAR* Text);
void LexFromString(int16& OutValue, const TCHAR* Text);
void LexFromString(int32& OutValue, const TCHAR* Text);
void LexFromString(int64& OutValue, const TCHAR* Text);
void LexFromString(uint8& OutValue, const TCHAR* Text);
void LexFromString(uint16& OutValue, const TCHAR* Text);
void LexFromString(uint32& OutValue, const TCHAR* Text);
void LexFromString(uint64& OutValue, const TCHAR* Text);
void LexFromString(float& OutValue, const TCHAR* Text);
void LexFromString(double& OutValue, const TCHAR* Text);
void LexFromString(bool& OutValue, const TCHAR* Text);
void LexFromString(FString& OutValue, const TCHAR* Text);
bool LexTryParseString(int32& OutValue, const TCHAR* Text);
bool LexTryParseString(int64& OutValue, const TCHAR* Text);
bool LexTryParseString(float& OutValue, const TCHAR* Text);
bool LexTryParseString(double& OutValue, const TCHAR* Text);
bool LexTryParseString(bool& OutValue, const TCHAR* Text);

FString BytesToHex(const uint8* Bytes, int32 Count);
uint8 FParseHexDigit(TCHAR Char);

#include "Containers/StringConv.h"
