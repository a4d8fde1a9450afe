// Mirrors the engine's UObject/NameTypes.h: FNameEntryId, FName, FNameLexicalLess, FNameFastLess, LexToString, LexFromString.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Templates/TypeHash.h"

enum EName : uint32
{
	NAME_None = 0,
};

enum EFindName
{
	// Finds an existing name only; a name never made before gives NAME_None.
	FNAME_Find,
	FNAME_Add,
};

#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_INTERNAL_TO_EXTERNAL(x) ((x) - 1)
#define NAME_EXTERNAL_TO_INTERNAL(x) ((x) + 1)
#define NAME_SIZE 1024

// Identifies a name's entry in the process-wide name table; stable for the process.
struct FNameEntryId
{
	constexpr FNameEntryId() = default;
	bool IsNone() const { return Value == 0; }
	uint32 ToUnstableInt() const { return Value; }
	static FNameEntryId FromUnstableInt(uint32 InValue)
	{
		FNameEntryId Id;
		Id.Value = InValue;
		return Id;
	}
	bool operator==(FNameEntryId Other) const { return Value == Other.Value; }
	bool operator<(FNameEntryId Other) const { return Value < Other.Value; }
	friend uint32 GetTypeHash(FNameEntryId Id) { return Id.Value; }

	uint32 Value = 0;
};

// An interned name with an optional number ("Grain_2" is the name "Grain" with number 3 inside).
// Equality and hashing ignore ASCII letter case; the spelling first made is the one shown.
class FName
{
public:
	constexpr FName() = default;
	constexpr FName(EName) {}
	FName(EName, int32 InNumber) : Number(static_cast<uint32>(InNumber)) {}
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	explicit FName(FStringView Name, EFindName FindType = FNAME_Add);
	explicit FName(const FString& Name, EFindName FindType = FNAME_Add) : FName(FStringView(Name), FindType) {}
	FName(int32 Length, const TCHAR* Name, EFindName FindType = FNAME_Add) : FName(FStringView(Name, Length), FindType) {}
	FName(const TCHAR* Name, int32 InNumber);
	FName(FName Other, int32 InNumber) : ComparisonIndex(Other.ComparisonIndex), Number(static_cast<uint32>(InNumber)) {}

	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	void AppendString(FString& Out) const { Out += ToString(); }
	FString GetPlainNameString() const;
	int32 GetNumber() const { return static_cast<int32>(Number); }
	void SetNumber(int32 InNumber) { Number = static_cast<uint32>(InNumber); }
	FNameEntryId GetComparisonIndex() const { return ComparisonIndex; }
	FNameEntryId GetDisplayIndex() const { return ComparisonIndex; }
	bool IsNone() const { return ComparisonIndex.IsNone() && Number == NAME_NO_NUMBER_INTERNAL; }
	bool IsValid() const { return true; }
	bool IsEqual(const FName& Other) const { return *this == Other; }

	// Lexical order, ignoring ASCII case; numbers decide between equal plain names.
	int32 Compare(const FName& Other) const;
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	bool FastLess(const FName& Other) const
	{
		return ComparisonIndex.Value != Other.ComparisonIndex.Value ? ComparisonIndex.Value < Other.ComparisonIndex.Value : Number < Other.Number;
	}

	bool operator==(const FName& Other) const { return ComparisonIndex == Other.ComparisonIndex && Number == Other.Number; }
	bool operator==(EName Other) const { return Other == NAME_None && IsNone(); }
	// No default order: callers choose FastLess (stable within a run) or LexicalLess.
	bool operator<(const FName& Other) const = delete;

	// "bMyValue" shown as "My Value": underscores become spaces and words are separated.
	static FString NameToDisplayString(const FString& InDisplayName, bool bIsBool);

	friend uint32 GetTypeHash(const FName& Name) { return Name.ComparisonIndex.Value + (Name.Number << 24) + Name.Number; }

private:
	void Init(FStringView Name, EFindName FindType);

	FNameEntryId ComparisonIndex;
	uint32 Number = NAME_NO_NUMBER_INTERNAL;
};

struct FNameLexicalLess
{
	bool operator()(const FName& A, const FName& B) const { return A.LexicalLess(B); }
};

struct FNameFastLess
{
	bool operator()(const FName& A, const FName& B) const { return A.FastLess(B); }
};

inline FString LexToString(const FName& Name)
{
	return Name.ToString();
}

inline void LexFromString(FName& OutValue, const TCHAR* Text)
{
	OutValue = FName(Text);
}
