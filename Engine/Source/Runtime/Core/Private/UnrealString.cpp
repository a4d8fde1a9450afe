/*
 * Implements FString on top of a UTF-16 std::u16string, together with the FStringView comparisons
 * and the free functions that turn numbers, booleans and bytes into text and back. Searching,
 * prefix and suffix tests, splitting and replacing mostly come down to RangeEquals, which compares
 * a counted run of characters and relies on its caller to check the bounds first. Many const
 * methods copy the string and run the matching in-place method on the copy, so the in-place one
 * holds the logic. Positions and lengths are int32 at the interface and are cast to size_t for the
 * buffer, with INDEX_NONE meaning not found.
 */
#include "Containers/UnrealString.h"

#include "Misc/AssertionMacros.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
	// Case-insensitive comparison folds both characters with FChar::ToLower, the same folding that
	// GetTypeHash uses.
	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
	}

	// Compares exactly Count characters and does not stop at a terminator. Both pointers must have
	// Count readable characters, so callers compare lengths first; a Count of zero gives true.
	bool RangeEquals(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
	{
		if (SearchCase == ESearchCase::CaseSensitive)
		{
			return std::equal(A, A + Count, B);
		}
		return std::equal(A, A + Count, B, [](TCHAR X, TCHAR Y) { return FChar::ToLower(X) == FChar::ToLower(Y); });
	}

	// Matches the whole text, where "*" stands for any run of characters, including none, and "?"
	// for exactly one. Both arguments must be null-terminated. For text "abcb" and pattern "a*b",
	// the first "b" matches but leaves "cb" over, so the star is widened until the final "b"
	// matches and the result is true.
	bool WildcardMatch(const TCHAR* Text, const TCHAR* Pattern, ESearchCase::Type SearchCase)
	{
		// Iterative matcher with backtracking to the last "*".
		const TCHAR* StarPattern = nullptr;
		const TCHAR* StarText = nullptr;
		while (*Text)
		{
			if (*Pattern == TEXT('*'))
			{
				// Remember where the pattern resumes after the star and where its run begins. The
				// star first takes no characters, and a later star replaces this one as the point
				// to return to.
				StarPattern = ++Pattern;
				StarText = Text;
			}
			else if (*Pattern == TEXT('?') || (*Pattern && CharsEqual(*Pattern, *Text, SearchCase)))
			{
				++Pattern;
				++Text;
			}
			else if (StarPattern)
			{
				// On a mismatch, let the last star swallow one more character and retry the rest
				// of the pattern from there. StarText moves forward each time, so the loop ends.
				Pattern = StarPattern;
				Text = ++StarText;
			}
			else
			{
				return false;
			}
		}
		// The text is used up, so what is left of the pattern can match only if it consists of
		// stars.
		while (*Pattern == TEXT('*'))
		{
			++Pattern;
		}
		return *Pattern == 0;
	}

	// Parallel to EscapedForms: entry N here is written as entry N there. Both escaping methods
	// index the two arrays together, so any change must keep their order and length in step.
	const TCHAR EscapableChars[] = {TEXT('\\'), TEXT('\n'), TEXT('\r'), TEXT('\t'), TEXT('\''), TEXT('"')};
	const TCHAR* const EscapedForms[] = {TEXT("\\\\"), TEXT("\\n"), TEXT("\\r"), TEXT("\\t"), TEXT("\\'"), TEXT("\\\"")};
}

namespace UE::Core::Private
{
	// Hands out the string's own buffer by reference, so changes made through it alter the FString
	// directly.
	std::u16string& GetStringData(FString& String)
	{
		return String.Data;
	}
	const std::u16string& GetStringData(const FString& String)
	{
		return String.Data;
	}
}

// A null pointer gives an empty string, as the buffer is left default-constructed.
FString::FString(const TCHAR* String)
{
	if (String)
	{
		Data.assign(String, static_cast<std::size_t>(FCString::Strlen(String)));
	}
}

// Copies exactly Length characters without looking for a terminator, so String must have that
// many. A null pointer or a Length of zero or less gives an empty string.
FString::FString(int32 Length, const TCHAR* String)
{
	if (String && Length > 0)
	{
		Data.assign(String, static_cast<std::size_t>(Length));
	}
}

FString& FString::operator=(const TCHAR* String)
{
	if (String)
	{
		// Copy before touching Data, because String may point into this string's own buffer, as in
		// assigning a tail of the string to itself.
		std::u16string Copy(String, static_cast<std::size_t>(FCString::Strlen(String)));
		Data.swap(Copy);
	}
	else
	{
		Data.clear();
	}
	return *this;
}

FString::FString(const ANSICHAR* String)
{
	if (String)
	{
		for (; *String; ++String)
		{
			// Going through unsigned char stops sign extension where char is signed: byte 0xE9
			// becomes 0x00E9 and not 0xFFE9. Each byte becomes one character, with no UTF-8
			// decoding.
			Data.push_back(TCHAR(static_cast<unsigned char>(*String)));
		}
	}
}

// Widens Length bytes one by one, zero bytes included. A null pointer or a Length of zero or less
// leaves the string empty.
FString::FString(int32 Length, const ANSICHAR* String)
{
	for (int32 Index = 0; Index < Length && String; ++Index)
	{
		Data.push_back(TCHAR(static_cast<unsigned char>(String[Index])));
	}
}

TCHAR& FString::operator[](int32 Index)
{
	// Index may equal Len(), which reaches the terminating null; that position must not be
	// overwritten with another character.
	checkf(Index >= 0 && Index <= Len(), TEXT("String index out of bounds: %d from a string of length %d"), Index, Len());
	return Data[static_cast<std::size_t>(Index)];
}

const TCHAR& FString::operator[](int32 Index) const
{
	checkf(Index >= 0 && Index <= Len(), TEXT("String index out of bounds: %d from a string of length %d"), Index, Len());
	return Data.c_str()[Index];
}

// Clears the text and then settles the memory: a positive Slack reserves room for that many
// characters, while zero or less asks the buffer to give up its spare capacity.
void FString::Empty(int32 Slack)
{
	Data.clear();
	if (Slack > 0)
	{
		Data.reserve(static_cast<std::size_t>(Slack));
	}
	else
	{
		Data.shrink_to_fit();
	}
}

// Appends Count characters as given, embedded nulls included. Null text or a Count of zero or less
// changes nothing.
FString& FString::Append(const TCHAR* Text, int32 Count)
{
	if (Text && Count > 0)
	{
		Data.append(Text, static_cast<std::size_t>(Count));
	}
	return *this;
}

FString& FString::Append(const TCHAR* Text)
{
	if (Text)
	{
		Data.append(Text);
	}
	return *this;
}

FString& FString::Append(const FString& Text)
{
	Data.append(Text.Data);
	return *this;
}

FString& FString::Append(FStringView Text)
{
	// The length is passed on explicitly, so the view's text does not have to be null-terminated.
	return Append(Text.GetData(), Text.Len());
}

FString& FString::AppendChar(TCHAR Char)
{
	Data.push_back(Char);
	return *this;
}

FString& FString::AppendInt(int32 Value)
{
	return Append(FromInt(Value));
}

// Joins Text as a path component, adding "/" only where one is needed: "a" and "b" give "a/b",
// while "a/" and "b" or "a" and "/b" gain no second slash. An empty string gets no leading
// separator, so appending "b" to it gives "b".
void FString::PathAppend(const TCHAR* Text, int32 Count)
{
	const bool bEndsWithSeparator = !Data.empty() && (Data.back() == TEXT('/') || Data.back() == TEXT('\\'));
	// An empty component still closes the path with a separator: "a" becomes "a/", while "a/" and
	// "" stay as they are.
	if (Count <= 0)
	{
		if (!Data.empty() && !bEndsWithSeparator)
		{
			Data.push_back(TEXT('/'));
		}
		return;
	}
	if (!Data.empty() && !bEndsWithSeparator && Text[0] != TEXT('/'))
	{
		Data.push_back(TEXT('/'));
	}
	Data.append(Text, static_cast<std::size_t>(Count));
}

FString& FString::operator/=(const FString& Text)
{
	PathAppend(*Text, Text.Len());
	return *this;
}

FString& FString::operator/=(const TCHAR* Text)
{
	PathAppend(Text, FCString::Strlen(Text));
	return *this;
}

void FString::InsertAt(int32 Index, TCHAR Char)
{
	// Index may equal Len(), which inserts at the end.
	check(Index >= 0 && Index <= Len());
	Data.insert(Data.begin() + Index, Char);
}

void FString::InsertAt(int32 Index, const FString& Text)
{
	check(Index >= 0 && Index <= Len());
	Data.insert(static_cast<std::size_t>(Index), Text.Data);
}

// The range must lie wholly inside the string; it is checked and not clamped. AllowShrinking has
// no effect here.
void FString::RemoveAt(int32 Index, int32 Count, EAllowShrinking AllowShrinking)
{
	(void)AllowShrinking;
	check(Index >= 0 && Count >= 0 && Index + Count <= Len());
	Data.erase(static_cast<std::size_t>(Index), static_cast<std::size_t>(Count));
}

bool FString::RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase)
{
	const int32 PrefixLength = FCString::Strlen(Prefix);
	// An empty prefix counts as nothing removed, although StartsWith accepts it. A true result
	// therefore means the string got shorter, and a loop that strips repeated prefixes will end.
	if (PrefixLength == 0 || !StartsWith(Prefix, SearchCase))
	{
		return false;
	}
	Data.erase(0, static_cast<std::size_t>(PrefixLength));
	return true;
}

bool FString::RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase)
{
	const int32 SuffixLength = FCString::Strlen(Suffix);
	// As with RemoveFromStart, an empty suffix reports false because nothing would be removed.
	if (SuffixLength == 0 || !EndsWith(Suffix, SearchCase))
	{
		return false;
	}
	Data.erase(Data.size() - static_cast<std::size_t>(SuffixLength));
	return true;
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	// Comparing lengths first rejects unequal strings cheaply and keeps RangeEquals inside both
	// buffers.
	return Len() == Other.Len() && RangeEquals(Data.data(), Other.Data.data(), Len(), SearchCase);
}

// Gives an ordering, negative, zero or positive, from the null-terminated text, whereas Equals
// compares the full stored length.
int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

// An empty prefix matches every string. The length test must come first, since RangeEquals would
// otherwise read past the end of a shorter string.
bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLength = FCString::Strlen(Prefix);
	return PrefixLength <= Len() && RangeEquals(Data.data(), Prefix, PrefixLength, SearchCase);
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type SearchCase) const
{
	return Prefix.Len() <= Len() && RangeEquals(Data.data(), Prefix.Data.data(), Prefix.Len(), SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLength = FCString::Strlen(Suffix);
	// The comparison starts SuffixLength characters before the end; the length test beside it
	// keeps that offset from going negative.
	return SuffixLength <= Len() && RangeEquals(Data.data() + (Len() - SuffixLength), Suffix, SuffixLength, SearchCase);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type SearchCase) const
{
	return Suffix.Len() <= Len() && RangeEquals(Data.data() + (Len() - Suffix.Len()), Suffix.Data.data(), Suffix.Len(), SearchCase);
}

bool FString::MatchesWildcard(const TCHAR* Wildcard, ESearchCase::Type SearchCase) const
{
	// A null wildcard is treated as an empty pattern, which matches only empty text.
	return WildcardMatch(**this, Wildcard ? Wildcard : TEXT(""), SearchCase);
}

bool FString::IsNumeric() const
{
	// Empty text is ruled out here, before the character test is asked.
	return !IsEmpty() && FCString::IsNumeric(**this);
}

// Returns the index of a match, or INDEX_NONE when there is none or SubStr is null. The index
// counts from the start of the string in both directions.
int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 SubLength = FCString::Strlen(SubStr);
	if (SearchDir == ESearchDir::FromStart)
	{
		// INDEX_NONE means start at the beginning; other values are clamped into the string. An
		// empty SubStr matches at once and returns Start.
		const int32 Start = StartPosition == INDEX_NONE ? 0 : std::clamp(StartPosition, 0, Len());
		for (int32 Index = Start; Index + SubLength <= Len(); ++Index)
		{
			if (RangeEquals(Data.data() + Index, SubStr, SubLength, SearchCase))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// From the end: the last match that ends at or before StartPosition.
	const int32 End = (StartPosition < 0 || StartPosition > Len()) ? Len() : StartPosition;
	// Begin at the last place where the match still ends by End. In "abcabc", looking for "abc"
	// with StartPosition 5 begins at index 2 and finds the match at 0. An empty SubStr steps back
	// by one instead, so the search begins on a real character.
	for (int32 Index = End - std::max(SubLength, 1); Index >= 0; --Index)
	{
		if (Index + SubLength <= Len() && RangeEquals(Data.data() + Index, SubStr, SubLength, SearchCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// The search is case-sensitive. Index is written in either case and holds INDEX_NONE when the
// result is false.
bool FString::FindChar(TCHAR Char, int32& Index) const
{
	const std::size_t Found = Data.find(Char);
	Index = Found == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Found);
	return Index != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& Index) const
{
	const std::size_t Found = Data.rfind(Char);
	Index = Found == std::u16string::npos ? INDEX_NONE : static_cast<int32>(Found);
	return Index != INDEX_NONE;
}

// Count is clamped, so a negative value gives an empty string and one that is too large gives the
// whole string. LeftChop, Right and RightChop clamp in the same way.
FString FString::Left(int32 Count) const
{
	return FString(std::clamp(Count, 0, Len()), Data.data());
}

FString FString::LeftChop(int32 Count) const
{
	// Count is the number dropped from the end: "abcd" with 1 keeps 3 characters, "abc".
	return FString(std::clamp(Len() - Count, 0, Len()), Data.data());
}

FString FString::Right(int32 Count) const
{
	const int32 Length = std::clamp(Count, 0, Len());
	return FString(Length, Data.data() + (Len() - Length));
}

FString FString::RightChop(int32 Count) const
{
	const int32 Start = std::clamp(Count, 0, Len());
	return FString(Len() - Start, Data.data() + Start);
}

// Returns the part of the range from Start to Start + Count that lies inside the string. A
// negative Start uses up some of Count: on "abcdef", Start -2 and Count 5 end at 3 and give "abc".
FString FString::Mid(int32 Start, int32 Count) const
{
	if (Count < 0)
	{
		return FString();
	}
	// The sum is made in 64 bits because a very large Count, used to mean the rest of the string,
	// would overflow int32 once Start is added.
	const int64 End = std::clamp<int64>(int64(Start) + int64(Count), 0, Len());
	const int32 First = std::clamp(Start, 0, Len());
	return FString(int32(End) - First > 0 ? int32(End) - First : 0, Data.data() + First);
}

// Cuts at one match of InS and leaves the separator out of both halves. Either output may be null,
// and without a match both stay untouched.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	const int32 Index = Find(InS, SearchCase, SearchDir);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	// LeftS or RightS may point to this very string, so both halves are cut from a copy that the
	// first assignment cannot change.
	const FString Whole = *this;
	if (LeftS)
	{
		*LeftS = Whole.Left(Index);
	}
	if (RightS)
	{
		*RightS = Whole.Mid(Index + InS.Len());
	}
	return true;
}

// Splits on one case-sensitive delimiter and returns the number of pieces. "a,,b" split on ","
// gives "a", "" and "b", or just "a" and "b" when bCullEmpty is set. An empty string without
// culling gives one empty piece.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
	OutArray.Reset();
	const int32 DelimiterLength = FCString::Strlen(Delimiter);
	// An empty delimiter would match without advancing, so the whole string becomes the only
	// piece.
	if (DelimiterLength == 0)
	{
		if (!bCullEmpty || !IsEmpty())
		{
			OutArray.Add(*this);
		}
		return OutArray.Num();
	}
	int32 Start = 0;
	for (;;)
	{
		const int32 Found = Find(Delimiter, ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		// Without a further delimiter, the last piece runs to the end of the string, and the loop
		// stops after adding it.
		const int32 End = Found == INDEX_NONE ? Len() : Found;
		if (!bCullEmpty || End > Start)
		{
			OutArray.Add(Mid(Start, End - Start));
		}
		if (Found == INDEX_NONE)
		{
			break;
		}
		Start = Found + DelimiterLength;
	}
	return OutArray.Num();
}

// Splits on several delimiters in one pass. At each position the first matching entry in the array
// wins, so a delimiter that begins with another must be listed before it. Empty delimiters are
// skipped, since they would match without advancing.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* Delimiters, int32 NumDelimiters, bool bCullEmpty) const
{
	OutArray.Reset();
	int32 Start = 0;
	int32 Index = 0;
	while (Index < Len())
	{
		int32 MatchLength = 0;
		for (int32 D = 0; D < NumDelimiters; ++D)
		{
			const int32 Length = FCString::Strlen(Delimiters[D]);
			if (Length > 0 && Index + Length <= Len() && RangeEquals(Data.data() + Index, Delimiters[D], Length, ESearchCase::CaseSensitive))
			{
				MatchLength = Length;
				break;
			}
		}
		if (MatchLength > 0)
		{
			if (!bCullEmpty || Index > Start)
			{
				OutArray.Add(Mid(Start, Index - Start));
			}
			Index += MatchLength;
			Start = Index;
		}
		else
		{
			++Index;
		}
	}
	// Add the piece after the last delimiter. Without culling, text that ends in a delimiter
	// yields a final empty piece.
	if (!bCullEmpty || Len() > Start)
	{
		OutArray.Add(Mid(Start, Len() - Start));
	}
	return OutArray.Num();
}

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelimiter, bool bCullEmpty) const
{
	const TCHAR* Delimiters[] = {TEXT(" "), TEXT("\t"), TEXT("\r"), TEXT("\n"), TEXT("")};
	// The fifth slot holds the optional extra delimiter and is counted only when the caller
	// supplied one.
	Delimiters[4] = ExtraDelimiter ? ExtraDelimiter : TEXT("");
	return ParseIntoArray(OutArray, Delimiters, ExtraDelimiter ? 5 : 4, bCullEmpty);
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	// "\r\n" must come first: if "\r" were tried before it, each Windows line ending would count
	// as two breaks and add an empty line.
	const TCHAR* Delimiters[] = {TEXT("\r\n"), TEXT("\n"), TEXT("\r")};
	return ParseIntoArray(OutArray, Delimiters, 3, bCullEmpty);
}

FString FString::TrimStart() const&
{
	FString Result(*this);
	Result.TrimStartInline();
	return Result;
}

FString FString::TrimEnd() const&
{
	FString Result(*this);
	Result.TrimEndInline();
	return Result;
}

FString FString::TrimStartAndEnd() const&
{
	FString Result(*this);
	Result.TrimStartAndEndInline();
	return Result;
}

// Counts the leading whitespace first and erases it in one step, so the remaining text moves only
// once.
void FString::TrimStartInline()
{
	std::size_t Count = 0;
	while (Count < Data.size() && FChar::IsWhitespace(Data[Count]))
	{
		++Count;
	}
	Data.erase(0, Count);
}

void FString::TrimEndInline()
{
	std::size_t End = Data.size();
	while (End > 0 && FChar::IsWhitespace(Data[End - 1]))
	{
		--End;
	}
	Data.erase(End);
}

void FString::TrimStartAndEndInline()
{
	// Trimming the end first leaves fewer characters to move when the start is erased.
	TrimEndInline();
	TrimStartInline();
}

// Removes at most one quote from each end, and the two ends are independent: an unpaired quote
// goes too, and bQuotesRemoved is true if either was found. Doubled quotes at the ends lose only
// the outer one.
FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	bool bRemoved = false;
	FString Result(*this);
	if (!Result.IsEmpty() && Result.Data.front() == TEXT('"'))
	{
		Result.Data.erase(0, 1);
		bRemoved = true;
	}
	// The emptiness test is repeated because a string holding just one quote is already empty
	// after the first removal.
	if (!Result.IsEmpty() && Result.Data.back() == TEXT('"'))
	{
		Result.Data.pop_back();
		bRemoved = true;
	}
	if (bQuotesRemoved)
	{
		*bQuotesRemoved = bRemoved;
	}
	return Result;
}

// Works like TrimQuotes for any character, but in place: at most one occurrence goes from each
// end.
void FString::TrimCharInline(TCHAR Char, bool* bCharRemoved)
{
	bool bRemoved = false;
	if (!Data.empty() && Data.front() == Char)
	{
		Data.erase(0, 1);
		bRemoved = true;
	}
	if (!Data.empty() && Data.back() == Char)
	{
		Data.pop_back();
		bRemoved = true;
	}
	if (bCharRemoved)
	{
		*bCharRemoved = bRemoved;
	}
}

FString FString::ToUpper() const&
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const&
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (TCHAR& Char : Data)
	{
		Char = FChar::ToUpper(Char);
	}
}

void FString::ToLowerInline()
{
	for (TCHAR& Char : Data)
	{
		Char = FChar::ToLower(Char);
	}
}

FString FString::Reverse() const
{
	FString Result(*this);
	Result.ReverseString();
	return Result;
}

void FString::ReverseString()
{
	std::reverse(Data.begin(), Data.end());
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const&
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

// Builds the result in a separate buffer and returns the number of replacements. Matches are found
// from left to right without overlap, and inserted text is not searched again: replacing "aa" with
// "a" in "aaaa" gives "aa" and returns 2. A null To deletes the matches.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLength = FCString::Strlen(From);
	// An empty From would match everywhere without advancing, so it is refused here.
	if (FromLength == 0 || IsEmpty())
	{
		return 0;
	}
	const std::u16string Replacement = To ? To : u"";
	std::u16string Result;
	int32 Count = 0;
	int32 Index = 0;
	while (Index < Len())
	{
		if (Index + FromLength <= Len() && RangeEquals(Data.data() + Index, From, FromLength, SearchCase))
		{
			Result += Replacement;
			Index += FromLength;
			++Count;
		}
		else
		{
			Result.push_back(Data[static_cast<std::size_t>(Index)]);
			++Index;
		}
	}
	Data = MoveTemp(Result);
	return Count;
}

void FString::ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase)
{
	for (TCHAR& Char : Data)
	{
		if (CharsEqual(Char, From, SearchCase))
		{
			Char = To;
		}
	}
}

// Writes special characters as their two-character escaped forms. Chars, when given, limits which
// of them are escaped; null means all in the table. Each source character is handled once, so the
// added backslashes are not escaped again.
FString FString::ReplaceCharWithEscapedChar(const TArray<TCHAR>* Chars) const
{
	FString Result;
	for (TCHAR Char : Data)
	{
		int32 Found = INDEX_NONE;
		for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(EscapableChars)); ++Index)
		{
			if (EscapableChars[Index] == Char && (!Chars || Chars->Contains(Char)))
			{
				Found = Index;
				break;
			}
		}
		if (Found == INDEX_NONE)
		{
			Result.AppendChar(Char);
		}
		else
		{
			Result.Append(EscapedForms[Found]);
		}
	}
	return Result;
}

// Reverses ReplaceCharWithEscapedChar in a single left-to-right pass. Since an escaped backslash
// is consumed as a pair, the text \\n with two backslashes becomes a backslash and the letter n,
// not a newline.
FString FString::ReplaceEscapedCharWithChar(const TArray<TCHAR>* Chars) const
{
	FString Result;
	for (int32 Index = 0; Index < Len(); ++Index)
	{
		const TCHAR Char = Data[static_cast<std::size_t>(Index)];
		// A backslash at the very end has nothing to combine with and is copied as it is.
		if (Char == TEXT('\\') && Index + 1 < Len())
		{
			bool bReplaced = false;
			for (int32 Form = 0; Form < int32(UE_ARRAY_COUNT(EscapableChars)); ++Form)
			{
				// Each escaped form starts with a backslash, so its second character alone
				// identifies it.
				if (EscapedForms[Form][1] == Data[static_cast<std::size_t>(Index + 1)] && (!Chars || Chars->Contains(EscapableChars[Form])))
				{
					Result.AppendChar(EscapableChars[Form]);
					// Skip the second character of the pair; the loop's own increment skips the
					// backslash.
					++Index;
					bReplaced = true;
					break;
				}
			}
			if (bReplaced)
			{
				continue;
			}
		}
		Result.AppendChar(Char);
	}
	return Result;
}

FString FString::ReplaceQuotesWithEscapedQuotes() const
{
	FString Result;
	bool bEscaped = false;
	for (TCHAR Char : Data)
	{
		if (Char == TEXT('"') && !bEscaped)
		{
			Result.AppendChar(TEXT('\\'));
		}
		// Tracks whether the next character is already escaped. A backslash that is itself escaped
		// does not escape what follows, so a quote after one backslash is left alone, while a
		// quote after two gets a new one.
		bEscaped = Char == TEXT('\\') && !bEscaped;
		Result.AppendChar(Char);
	}
	return Result;
}

FString FString::LeftPad(int32 ChCount) const
{
	// ChCount is the wanted total width, not the number of spaces to add. Text that is already
	// that long is returned whole, never cut.
	const int32 Pad = ChCount - Len();
	return Pad > 0 ? ChrN(Pad, TEXT(' ')) + *this : *this;
}

FString FString::RightPad(int32 ChCount) const
{
	const int32 Pad = ChCount - Len();
	return Pad > 0 ? *this + ChrN(Pad, TEXT(' ')) : *this;
}

FString FString::FromInt(int32 Value)
{
	return Printf(TEXT("%d"), Value);
}

// Prints with six decimals and then drops trailing zeros, keeping at least MinFractionalDigits
// digits. For 1.5 with a minimum of 1, "1.500000" becomes "1.5"; for 2.0 the minimum keeps "2.0".
FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
	FString Result = Printf(TEXT("%f"), Value);
	// Infinity and NaN print as words with no digits to trim.
	if (!std::isfinite(Value))
	{
		return Result;
	}
	int32 Dot = INDEX_NONE;
	Result.FindChar(TEXT('.'), Dot);
	if (Dot == INDEX_NONE)
	{
		return Result;
	}
	const int32 MinLength = Dot + 1 + (MinFractionalDigits > 0 ? MinFractionalDigits : 0);
	int32 End = Result.Len();
	while (End > MinLength && Result[End - 1] == TEXT('0'))
	{
		--End;
	}
	// With no digits required, "2.000000" has been cut to "2.", so the dot is dropped as well and
	// "2" remains.
	if (MinFractionalDigits <= 0 && End == Dot + 1)
	{
		End = Dot;
	}
	return Result.Left(End);
}

FString FString::Chr(TCHAR Char)
{
	FString Result;
	Result.AppendChar(Char);
	return Result;
}

// A Count of zero or less gives an empty string.
FString FString::ChrN(int32 Count, TCHAR Char)
{
	FString Result;
	if (Count > 0)
	{
		Result.Data.assign(static_cast<std::size_t>(Count), Char);
	}
	return Result;
}

FString operator+(const FString& A, const FString& B)
{
	FString Result(A);
	Result.Append(B);
	return Result;
}

FString operator+(FString&& A, const FString& B)
{
	// The left operand is a temporary, so its buffer is extended and moved out; a chain of
	// additions then avoids copying the text at each step.
	A.Append(B);
	return MoveTemp(A);
}

FString operator+(const FString& A, const TCHAR* B)
{
	FString Result(A);
	Result.Append(B);
	return Result;
}

FString operator+(FString&& A, const TCHAR* B)
{
	A.Append(B);
	return MoveTemp(A);
}

FString operator+(const TCHAR* A, const FString& B)
{
	FString Result(A);
	Result.Append(B);
	return Result;
}

// Joins two paths by the separator rules of PathAppend and leaves both operands unchanged.
FString operator/(const FString& A, const FString& B)
{
	FString Result(A);
	Result /= B;
	return Result;
}

FString operator/(const FString& A, const TCHAR* B)
{
	FString Result(A);
	Result /= B;
	return Result;
}

FString operator/(const TCHAR* A, const FString& B)
{
	FString Result(A);
	Result /= B;
	return Result;
}

uint32 GetTypeHash(const FString& String)
{
	// FNV-1a over the lower-cased characters, so the hash agrees with the case-insensitive ==.
	uint32 Hash = 2166136261u;
	for (TCHAR Char : String.Data)
	{
		const TCHAR Lower = FChar::ToLower(Char);
		// Each 16-bit character is fed in as two bytes, low byte first, so the result does not
		// depend on the machine's byte order.
		Hash = (Hash ^ uint32(Lower & 0xff)) * 16777619u;
		Hash = (Hash ^ uint32(Lower >> 8)) * 16777619u;
	}
	return Hash;
}

// View comparisons use both explicit lengths, so neither view has to be null-terminated.
bool FStringView::Equals(FStringView Other, ESearchCase::Type SearchCase) const
{
	return Len() == Other.Len() && RangeEquals(GetData(), Other.GetData(), Len(), SearchCase);
}

bool FStringView::StartsWith(FStringView Prefix, ESearchCase::Type SearchCase) const
{
	return Prefix.Len() <= Len() && RangeEquals(GetData(), Prefix.GetData(), Prefix.Len(), SearchCase);
}

bool FStringView::EndsWith(FStringView Suffix, ESearchCase::Type SearchCase) const
{
	return Suffix.Len() <= Len() && RangeEquals(GetData() + (Len() - Suffix.Len()), Suffix.GetData(), Suffix.Len(), SearchCase);
}

FString LexToString(int32 Value)
{
	return FString::Printf(TEXT("%d"), Value);
}

FString LexToString(uint32 Value)
{
	return FString::Printf(TEXT("%u"), Value);
}

FString LexToString(int64 Value)
{
	return FString::Printf(TEXT("%lld"), Value);
}

FString LexToString(uint64 Value)
{
	return FString::Printf(TEXT("%llu"), Value);
}

FString LexToString(float Value)
{
	// Uses "%f", so six decimals are kept: 1.5f gives "1.500000". LexToSanitizedString trims the
	// zeros.
	return FString::Printf(TEXT("%f"), double(Value));
}

FString LexToString(double Value)
{
	return FString::Printf(TEXT("%f"), Value);
}

FString LexToString(bool Value)
{
	return Value ? FString(TEXT("true")) : FString(TEXT("false"));
}

FString LexToSanitizedString(float Value)
{
	return FString::SanitizeFloat(Value);
}

FString LexToSanitizedString(double Value)
{
	return FString::SanitizeFloat(Value);
}

void LexFromString(int8& OutValue, const TCHAR* Text)
{
	OutValue = int8(FCString::Atoi(Text));
}

void LexFromString(int16& OutValue, const TCHAR* Text)
{
	OutValue = int16(FCString::Atoi(Text));
}

void LexFromString(int32& OutValue, const TCHAR* Text)
{
	OutValue = FCString::Atoi(Text);
}

void LexFromString(int64& OutValue, const TCHAR* Text)
{
	OutValue = FCString::Atoi64(Text);
}

void LexFromString(uint8& OutValue, const TCHAR* Text)
{
	// Parsed as int and then narrowed, so values outside the type wrap around: "300" is stored as
	// 44.
	OutValue = uint8(FCString::Atoi(Text));
}

void LexFromString(uint16& OutValue, const TCHAR* Text)
{
	OutValue = uint16(FCString::Atoi(Text));
}

void LexFromString(uint32& OutValue, const TCHAR* Text)
{
	// Parsed in 64 bits because the upper half of the uint32 range, such as 4000000000, does not
	// fit in an int32.
	OutValue = uint32(FCString::Atoi64(Text));
}

void LexFromString(uint64& OutValue, const TCHAR* Text)
{
	OutValue = FCString::Strtoui64(Text, nullptr, 10);
}

void LexFromString(float& OutValue, const TCHAR* Text)
{
	OutValue = FCString::Atof(Text);
}

void LexFromString(double& OutValue, const TCHAR* Text)
{
	OutValue = FCString::Atod(Text);
}

void LexFromString(bool& OutValue, const TCHAR* Text)
{
	OutValue = FCString::ToBool(Text);
}

void LexFromString(FString& OutValue, const TCHAR* Text)
{
	OutValue = Text;
}

namespace
{
	// Shared by the numeric LexTryParseString overloads. Parse reports through End where it
	// stopped, and the text is accepted only if nothing but whitespace follows: "42 " passes and
	// "42x" fails. OutValue is written only on success, so a caller's default survives a failure.
	template <typename ValueType, typename ParseType>
	bool TryParseWhole(ValueType& OutValue, const TCHAR* Text, ParseType Parse)
	{
		if (!Text || !*Text)
		{
			return false;
		}
		TCHAR* End = nullptr;
		const ValueType Value = Parse(Text, &End);
		while (End && *End && FChar::IsWhitespace(*End))
		{
			++End;
		}
		// End equal to Text means no number was read at all, as with "abc".
		if (!End || End == Text || *End != 0)
		{
			return false;
		}
		OutValue = Value;
		return true;
	}
}

bool LexTryParseString(int32& OutValue, const TCHAR* Text)
{
	return TryParseWhole<int32>(OutValue, Text, [](const TCHAR* S, TCHAR** E) { return FCString::Strtoi(S, E, 10); });
}

bool LexTryParseString(int64& OutValue, const TCHAR* Text)
{
	return TryParseWhole<int64>(OutValue, Text, [](const TCHAR* S, TCHAR** E) { return FCString::Strtoi64(S, E, 10); });
}

bool LexTryParseString(float& OutValue, const TCHAR* Text)
{
	return TryParseWhole<float>(OutValue, Text, [](const TCHAR* S, TCHAR** E) { return float(FCString::Strtod(S, E)); });
}

bool LexTryParseString(double& OutValue, const TCHAR* Text)
{
	return TryParseWhole<double>(OutValue, Text, [](const TCHAR* S, TCHAR** E) { return FCString::Strtod(S, E); });
}

// Accepts only the listed words after trimming whitespace. Null or any other text returns false
// and leaves OutValue unchanged, so the return value tells whether parsing worked, not what was
// parsed.
bool LexTryParseString(bool& OutValue, const TCHAR* Text)
{
	if (!Text)
	{
		return false;
	}
	const FString Trimmed = FString(Text).TrimStartAndEnd();
	if (Trimmed == TEXT("true") || Trimmed == TEXT("yes") || Trimmed == TEXT("on") || Trimmed == TEXT("1"))
	{
		OutValue = true;
		return true;
	}
	if (Trimmed == TEXT("false") || Trimmed == TEXT("no") || Trimmed == TEXT("off") || Trimmed == TEXT("0"))
	{
		OutValue = false;
		return true;
	}
	return false;
}

FString BytesToHex(const uint8* Bytes, int32 Count)
{
	FString Result;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// Two digits per byte, padded with zero, keep the output at a fixed width: bytes 0x0A and
		// 0xFF give "0AFF".
		Result += FString::Printf(TEXT("%02X"), Bytes[Index]);
	}
	return Result;
}

// Accepts both letter cases: "b" and "B" give 11. Any other character gives 0, the same as the
// digit "0", so callers that must tell them apart have to check the character first.
uint8 FParseHexDigit(TCHAR Char)
{
	if (Char >= TEXT('0') && Char <= TEXT('9'))
	{
		return uint8(Char - TEXT('0'));
	}
	if (Char >= TEXT('a') && Char <= TEXT('f'))
	{
		return uint8(Char - TEXT('a') + 10);
	}
	if (Char >= TEXT('A') && Char <= TEXT('F'))
	{
		return uint8(Char - TEXT('A') + 10);
	}
	return 0;
}
