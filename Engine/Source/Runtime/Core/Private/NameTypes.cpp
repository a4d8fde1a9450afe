#include "UObject/NameTypes.h"

#include "Containers/Map.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
	// The process-wide name table. Entry 0 is "None"; entries are never removed, so indices stay
	// valid for the life of the process.
	class FNameTable
	{
	public:
		static FNameTable& Get()
		{
			static FNameTable Table;
			return Table;
		}

		uint32 FindOrAdd(std::u16string_view Name, bool bAdd)
		{
			// The lowered key goes into a buffer each thread keeps, so that finding a name allocates
			// nothing once the buffer has grown, as the engine's lookups do not.
			thread_local std::u16string Key;
			Lower(Name, Key);
			std::lock_guard<std::mutex> Lock(Mutex);
			const auto Found = Index.find(Key);
			if (Found != Index.end())
			{
				return Found->second;
			}
			if (!bAdd)
			{
				return 0;
			}
			const uint32 NewIndex = uint32(Entries.size());
			Entries.emplace_back(Name);
			Index.emplace(Key, NewIndex);
			return NewIndex;
		}

		std::u16string GetEntry(uint32 EntryIndex)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return EntryIndex < Entries.size() ? Entries[EntryIndex] : std::u16string(u"None");
		}

	private:
		FNameTable()
		{
			Entries.emplace_back(u"None");
			Index.emplace(u"none", 0);
		}

		static void Lower(std::u16string_view Name, std::u16string& Out)
		{
			Out.assign(Name);
			for (char16_t& Char : Out)
			{
				Char = FChar::ToLower(Char);
			}
		}

		std::mutex Mutex;
		std::vector<std::u16string> Entries;
		std::unordered_map<std::u16string, uint32> Index;
	};

	// "Grain_2" splits into "Grain" and the number 2 (held as 3); digits with a leading zero,
	// or too many digits, stay part of the name.
	void SplitNumber(std::u16string_view Name, std::u16string_view& OutPlain, uint32& OutNumber)
	{
		OutPlain = Name;
		OutNumber = NAME_NO_NUMBER_INTERNAL;
		std::size_t Digits = 0;
		while (Digits < Name.size() && FChar::IsDigit(Name[Name.size() - 1 - Digits]))
		{
			++Digits;
		}
		if (Digits == 0 || Digits + 1 >= Name.size() || Digits > 10 || Name[Name.size() - 1 - Digits] != u'_')
		{
			return;
		}
		const std::u16string_view Number = Name.substr(Name.size() - Digits);
		if (Digits > 1 && Number[0] == u'0')
		{
			return;
		}
		uint64 Value = 0;
		for (char16_t Char : Number)
		{
			Value = Value * 10 + uint64(Char - u'0');
		}
		if (Value >= uint64(MAX_int32))
		{
			return;
		}
		OutPlain = Name.substr(0, Name.size() - Digits - 1);
		OutNumber = uint32(NAME_EXTERNAL_TO_INTERNAL(Value));
	}
}

FName::FName(const TCHAR* Name, EFindName FindType)
{
	Init(FStringView(Name), FindType);
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
{
	const FString Wide(Name);
	Init(FStringView(Wide), FindType);
}

FName::FName(FStringView Name, EFindName FindType)
{
	Init(Name, FindType);
}

FName::FName(const TCHAR* Name, int32 InNumber)
{
	const std::u16string_view View = Name ? std::u16string_view(Name) : std::u16string_view();
	if (!View.empty())
	{
		ComparisonIndex.Value = FNameTable::Get().FindOrAdd(View, true);
	}
	Number = uint32(InNumber);
}

void FName::Init(FStringView Name, EFindName FindType)
{
	const std::u16string_view View(Name.GetData(), std::size_t(Name.Len()));
	if (View.empty())
	{
		return;
	}
	std::u16string_view Plain;
	uint32 SplitValue = 0;
	SplitNumber(View, Plain, SplitValue);
	const uint32 Entry = FNameTable::Get().FindOrAdd(Plain, FindType == FNAME_Add);
	if (Entry == 0 && FindType == FNAME_Find)
	{
		const bool bIsNoneSpelling = Plain.size() == 4 && FCString::Strnicmp(Plain.data(), TEXT("None"), 4) == 0;
		if (!bIsNoneSpelling)
		{
			return;
		}
	}
	ComparisonIndex.Value = Entry;
	Number = SplitValue;
}

FString FName::GetPlainNameString() const
{
	const std::u16string Entry = FNameTable::Get().GetEntry(ComparisonIndex.Value);
	return FString(int32(Entry.size()), Entry.data());
}

FString FName::ToString() const
{
	FString Result = GetPlainNameString();
	if (Number != NAME_NO_NUMBER_INTERNAL)
	{
		Result += FString::Printf(TEXT("_%d"), int32(NAME_INTERNAL_TO_EXTERNAL(Number)));
	}
	return Result;
}

int32 FName::Compare(const FName& Other) const
{
	if (ComparisonIndex == Other.ComparisonIndex)
	{
		return int32(Number) - int32(Other.Number);
	}
	return GetPlainNameString().Compare(Other.GetPlainNameString(), ESearchCase::IgnoreCase);
}

FString FName::NameToDisplayString(const FString& InDisplayName, bool bIsBool)
{
	FString Source = InDisplayName;
	if (bIsBool && Source.Len() > 1 && Source[0] == TEXT('b') && FChar::IsUpper(Source[1]))
	{
		Source.RightChopInline(1);
	}
	FString Out;
	bool bWasSpace = false;
	bool bWasOpenParen = false;
	TCHAR Previous = 0;
	for (int32 Index = 0; Index < Source.Len(); ++Index)
	{
		TCHAR Char = Source[Index];
		if (Char == TEXT('_'))
		{
			Char = TEXT(' ');
		}
		const bool bUpper = FChar::IsUpper(Char);
		const bool bDigit = FChar::IsDigit(Char);
		const bool bLower = FChar::IsLower(Char);
		const TCHAR Next = Index + 1 < Source.Len() ? Source[Index + 1] : TCHAR(0);
		// A new word starts at a capital after a lower-case letter, at the last capital of a run
		// followed by a lower-case letter, and at the first digit after a letter; capitals right
		// after digits stay with them ("2D").
		bool bNewWord = false;
		if (Index > 0 && !bWasSpace && !bWasOpenParen)
		{
			if (bUpper && FChar::IsLower(Previous))
			{
				bNewWord = true;
			}
			else if (bUpper && FChar::IsUpper(Previous) && FChar::IsLower(Next))
			{
				bNewWord = true;
			}
			else if (bDigit && FChar::IsAlpha(Previous))
			{
				bNewWord = true;
			}
		}
		if (bNewWord)
		{
			Out.AppendChar(TEXT(' '));
		}
		if (Char == TEXT(' '))
		{
			if (!Out.IsEmpty() && !bWasSpace)
			{
				Out.AppendChar(TEXT(' '));
			}
		}
		else
		{
			Out.AppendChar((Out.IsEmpty() || bWasSpace || bNewWord) && bLower ? FChar::ToUpper(Char) : Char);
		}
		bWasSpace = Char == TEXT(' ');
		bWasOpenParen = Char == TEXT('(');
		Previous = Char;
	}
	Out.TrimEndInline();
	return Out;
}
