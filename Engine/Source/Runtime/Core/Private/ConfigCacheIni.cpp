/*
 * Parses ini text into sections of key and value entries, answers typed lookups from memory and
 * writes changed files back. Lookups and setters reach a file through Load, which parses it on
 * first use and keeps one entry per normalized name; for the engine's own files the project
 * default is parsed first and the saved file is combined on top. Setters change memory and mark
 * the file dirty, and Flush puts it on disk. For such a layered file ToText writes the differences
 * from the default in the prefix syntax that CombineFromText reads, so those two must change
 * together.
 */
#include "Misc/ConfigCacheIni.h"

#include "CoreState.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
	// Decides whether a value written bare would be misread. The reader trims each line and the
	// text after the equals sign, so whitespace at either end would be lost; a line break would
	// split the entry, and a leading quote could be taken for wrapping. Inner spaces, as in a b,
	// need no quotes.
	bool NeedsQuotes(const FString& Value)
	{
		// The tests below index the first and last character, so they need at least one.
		if (Value.IsEmpty())
		{
			return false;
		}
		return FChar::IsWhitespace(Value[0]) || FChar::IsWhitespace(Value[Value.Len() - 1]) || Value[0] == TEXT('"') || Value.Contains(TEXT("\n")) ||
			Value.Contains(TEXT("\r"));
	}

	// Wraps and escapes a value so that UnquoteValue gives it back. A value that needs no quotes
	// keeps its backslashes single, because the reader decodes escapes only between quotes.
	FString QuoteValue(const FString& Value)
	{
		if (!NeedsQuotes(Value))
		{
			return Value;
		}
		FString Result = TEXT("\"");
		for (TCHAR Char : Value)
		{
			switch (Char)
			{
			// Doubling tells a real backslash from an escape; otherwise a quoted C:\new would be
			// read back with a line break in it.
			case TEXT('\\'): Result += TEXT("\\\\"); break;
			case TEXT('"'): Result += TEXT("\\\""); break;
			case TEXT('\n'): Result += TEXT("\\n"); break;
			case TEXT('\r'): Result += TEXT("\\r"); break;
			default: Result.AppendChar(Char); break;
			}
		}
		Result += TEXT("\"");
		return Result;
	}

	// Undoes QuoteValue. Text without a quote at both ends, or a single quote character alone, is
	// returned unchanged, backslashes included.
	FString UnquoteValue(const FString& Value)
	{
		if (Value.Len() < 2 || Value[0] != TEXT('"') || Value[Value.Len() - 1] != TEXT('"'))
		{
			return Value;
		}
		FString Result;
		for (int32 Index = 1; Index < Value.Len() - 1; ++Index)
		{
			TCHAR Char = Value[Index];
			// The bound excludes the closing quote, so a backslash right before it has nothing to
			// escape and is kept as a plain character.
			if (Char == TEXT('\\') && Index + 1 < Value.Len() - 1)
			{
				++Index;
				switch (Value[Index])
				{
				case TEXT('n'): Char = TEXT('\n'); break;
				case TEXT('r'): Char = TEXT('\r'); break;
				case TEXT('t'): Char = TEXT('\t'); break;
				// Other escaped characters stand for themselves, which covers the doubled
				// backslash and the escaped quote.
				default: Char = Value[Index]; break;
				}
			}
			Result.AppendChar(Char);
		}
		return Result;
	}

	// Ties a global that holds an ini path to the name its project default is built from. Filename
	// is a pointer so that Load compares against the path the global holds at that moment, not the
	// one it had at static initialization.
	struct FBranch
	{
		FString* Filename;
		const TCHAR* BaseName;
	};

	// The engine's configuration files, layered over the project's Default<Name>.ini.
	const FBranch Branches[] = {
		{&GEngineIni, TEXT("Engine")},
		{&GGameIni, TEXT("Game")},
		{&GGameUserSettingsIni, TEXT("GameUserSettings")},
		{&GInputIni, TEXT("Input")},
		{&GScalabilityIni, TEXT("Scalability")},
		{&GHardwareIni, TEXT("Hardware")},
	};

	// Gives the key used in Files, so that spellings of a path which normalize alike share one
	// entry.
	FString NormalizedName(const FString& Filename)
	{
		FString Result = Filename;
		FPaths::NormalizeFilename(Result);
		return Result;
	}

	// A file that does not exist reads as empty text, and combining empty text changes nothing.
	FString ReadText(const FString& Path)
	{
		FString Text;
		if (IFileManager::Get().FileExists(*Path))
		{
			FFileHelper::LoadFileToString(Text, *Path);
		}
		return Text;
	}
}

// Makes Values the complete list for Key and returns whether that changed anything, which the
// setters use to decide on Dirty. With A=1, B=2, A=3, setting A to 9 and 8 gives A=9, A=8, B=2. An
// empty Values removes the key.
bool FConfigSection::SetValues(const FName& Key, const TArray<FString>& Values)
{
	TArray<FString> Existing;
	MultiFind(Key, Existing, true);
	// Only lists of equal length can be the same. When both are empty and the key is absent, the
	// loop compares nothing and the call reports no change.
	if (Existing.Num() == Values.Num() && (Existing.Num() > 0 || !Contains(Key)))
	{
		bool bSame = true;
		for (int32 Index = 0; Index < Values.Num(); ++Index)
		{
			// Equals is case sensitive by default, so a value that differs only in case counts as
			// changed.
			bSame = bSame && Existing[Index].Equals(Values[Index]);
		}
		if (bSame)
		{
			return false;
		}
	}
	// The key keeps its place: new values go where its first entry was.
	TArray<TPair<FName, FConfigValue>> Entries;
	for (const TPair<FName, FConfigValue>& Entry : *this)
	{
		Entries.Add(Entry);
	}
	// The section is rebuilt from the copy, which is what lets new values land in the middle
	// instead of at the end.
	Empty();
	bool bPlaced = false;
	const auto PlaceValues = [this, &Key, &Values, &bPlaced]() {
		for (const FString& Value : Values)
		{
			Add(Key, FConfigValue(Value));
		}
		bPlaced = true;
	};
	for (const TPair<FName, FConfigValue>& Entry : Entries)
	{
		// Later entries of Key match neither branch and drop out, since the first one already
		// brought in the whole list.
		if (Entry.Key != Key)
		{
			Add(Entry.Key, Entry.Value);
		}
		else if (!bPlaced)
		{
			PlaceValues();
		}
	}
	if (!bPlaced)
	{
		PlaceValues();
	}
	return true;
}

// Searches the sections in order. The pointer refers into Sections, so it holds only until a
// section is added or removed.
const FConfigSection* FConfigFile::Find(const FString& SectionName) const
{
	for (const auto& Pair : Sections)
	{
		if (Pair.Key == SectionName)
		{
			return &Pair.Value;
		}
	}
	return nullptr;
}

FConfigSection* FConfigFile::Find(const FString& SectionName)
{
	for (auto& Pair : Sections)
	{
		if (Pair.Key == SectionName)
		{
			return &Pair.Value;
		}
	}
	return nullptr;
}

// Adding can move the array's elements, so section pointers obtained before this call must be
// fetched again.
FConfigSection* FConfigFile::FindOrAddSection(const FString& SectionName)
{
	if (FConfigSection* Found = Find(SectionName))
	{
		return Found;
	}
	Sections.Add(TPair<FString, FConfigSection>(SectionName, FConfigSection()));
	return &Sections.Last().Value;
}

bool FConfigFile::RemoveSection(const FString& SectionName)
{
	return Sections.RemoveAll([&SectionName](const TPair<FString, FConfigSection>& Pair) { return Pair.Key == SectionName; }) > 0;
}

// Value is written only on success, so a caller can put a default in it beforehand.
bool FConfigFile::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value) const
{
	const FConfigSection* Found = Find(Section);
	const FConfigValue* Entry = Found ? Found->Find(FName(Key)) : nullptr;
	if (!Entry)
	{
		return false;
	}
	Value = Entry->GetValue();
	return true;
}

bool FConfigFile::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = FCString::ToBool(*Text);
	return true;
}

// The result tells whether the key exists, not whether its text is a number: text such as abc
// gives 0 and true.
bool FConfigFile::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = FCString::Atoi(*Text);
	return true;
}

bool FConfigFile::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value) const
{
	FString Text;
	if (!GetString(Section, Key, Text))
	{
		return false;
	}
	Value = FCString::Atof(*Text);
	return true;
}

// Value is cleared even when the section or key is missing, and the return is then 0.
int32 FConfigFile::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value) const
{
	Value.Reset();
	if (const FConfigSection* Found = Find(Section))
	{
		Found->MultiFind(FName(Key), Value, true);
	}
	return Value.Num();
}

// Applies ini text on top of what the file already holds, which is how a saved file overrides its
// default. Over an existing A=1, the lines A=2 and A=3 leave 2 and 3, while +A=2 alone leaves 1
// and 2.
void FConfigFile::CombineFromText(const FString& Text)
{
	TArray<FString> Lines;
	Text.ParseIntoArrayLines(Lines, false);
	FConfigSection* Section = nullptr;
	// Plain keys already met since the last section header. The first plain line for a key drops
	// the values from earlier layers; later ones add to it, so repeated plain keys form a list.
	TArray<FName> PlainKeysSeen;
	for (const FString& RawLine : Lines)
	{
		const FString Line = RawLine.TrimStartAndEnd();
		if (Line.IsEmpty() || Line[0] == TEXT(';') || Line[0] == TEXT('#'))
		{
			continue;
		}
		if (Line[0] == TEXT('[') && Line[Line.Len() - 1] == TEXT(']'))
		{
			Section = FindOrAddSection(Line.Mid(1, Line.Len() - 2));
			// A header starts the count afresh, so a section that appears twice in one text has
			// its plain keys replaced again the second time.
			PlainKeysSeen.Reset();
			continue;
		}
		int32 Equals = INDEX_NONE;
		// Lines before the first header belong to no section and are ignored, as are lines without
		// an equals sign. The split is at the first one, so a value may itself contain more.
		if (!Section || !Line.FindChar(TEXT('='), Equals))
		{
			continue;
		}
		FString KeyText = Line.Left(Equals).TrimEnd();
		const FString Value = UnquoteValue(Line.Mid(Equals + 1).TrimStart());
		// Zero means no prefix and leads to the default case below.
		TCHAR Prefix = 0;
		if (!KeyText.IsEmpty() && (KeyText[0] == TEXT('+') || KeyText[0] == TEXT('-') || KeyText[0] == TEXT('.') || KeyText[0] == TEXT('!')))
		{
			Prefix = KeyText[0];
			KeyText.RightChopInline(1);
		}
		if (KeyText.IsEmpty())
		{
			continue;
		}
		const FName Key(*KeyText);
		switch (Prefix)
		{
		case TEXT('+'):
			// A plus adds the value only if the key does not have it yet; the dot below adds it
			// regardless. Both mark the key so that ToText later writes it as a list even with one
			// value.
			Section->AddUnique(Key, FConfigValue(Value));
			Section->MarkArrayKey(Key);
			break;
		case TEXT('.'):
			Section->Add(Key, FConfigValue(Value));
			Section->MarkArrayKey(Key);
			break;
		case TEXT('-'):
			// A minus removes only entries with this value, while an exclamation mark clears the
			// key and ignores the value after it.
			Section->Remove(Key, FConfigValue(Value));
			break;
		case TEXT('!'):
			Section->Remove(Key);
			break;
		default:
			if (!PlainKeysSeen.Contains(Key))
			{
				Section->Remove(Key);
				PlainKeysSeen.Add(Key);
			}
			Section->Add(Key, FConfigValue(Value));
			break;
		}
	}
}

// Without Base, writes everything, empty sections too. With Base, writes only what CombineFromText
// needs to turn Base into this file, so no differences give an empty string.
FString FConfigFile::ToText(const FConfigFile* Base) const
{
	FString Text;
	auto EmitSection = [&Text](const FString& Name, const TArray<FString>& Lines, bool bEvenIfEmpty) {
		if (Lines.IsEmpty() && !bEvenIfEmpty)
		{
			return;
		}
		if (!Text.IsEmpty())
		{
			Text += TEXT("\n");
		}
		Text += TEXT("[") + Name + TEXT("]\n");
		for (const FString& Line : Lines)
		{
			Text += Line + TEXT("\n");
		}
	};

	for (const auto& Pair : Sections)
	{
		const FConfigSection& Section = Pair.Value;
		const FConfigSection* BaseSection = Base ? Base->Find(Pair.Key) : nullptr;
		TArray<FName> Keys;
		Section.GetKeys(Keys);
		TArray<FString> Lines;
		for (const FName& Key : Keys)
		{
			TArray<FString> Values;
			Section.MultiFind(Key, Values, true);
			TArray<FString> BaseValues;
			if (BaseSection)
			{
				BaseSection->MultiFind(Key, BaseValues, true);
			}
			// Lists must match in number, order and case to be left out. A key that is new has no
			// base values and is therefore written.
			if (Base && Values.Num() == BaseValues.Num())
			{
				bool bSame = true;
				for (int32 Index = 0; Index < Values.Num(); ++Index)
				{
					bSame = bSame && Values[Index].Equals(BaseValues[Index]);
				}
				if (bSame)
				{
					continue;
				}
			}
			const FString KeyText = Key.ToString();
			// A single value that replaces several base values is also treated as a list, so the
			// base ones are cleared first.
			const bool bArray = Section.IsArrayKey(Key) || Values.Num() > 1 || BaseValues.Num() > 1;
			if (!bArray)
			{
				// GetKeys returned this key, so there is at least one value.
				Lines.Add(KeyText + TEXT("=") + QuoteValue(Values[0]));
				continue;
			}
			if (!BaseValues.IsEmpty())
			{
				// The plus lines below add to what the base supplies, so its values must be
				// cleared before them. The text after the equals sign has no effect when read.
				Lines.Add(TEXT("!") + KeyText + TEXT("=ClearArray"));
			}
			TArray<FString> Written;
			for (const FString& Value : Values)
			{
				// A plus would drop a repeated value on reading, so repeats get a dot: a, b, a is
				// written as +K=a, +K=b, .K=a.
				const bool bRepeat = Written.ContainsByPredicate([&Value](const FString& Other) { return Other.Equals(Value); });
				Lines.Add((bRepeat ? TEXT(".") : TEXT("+")) + KeyText + TEXT("=") + QuoteValue(Value));
				Written.Add(Value);
			}
		}
		if (BaseSection)
		{
			TArray<FName> Removed;
			for (const TPair<FName, FConfigValue>& Entry : *BaseSection)
			{
				if (!Section.Contains(Entry.Key))
				{
					// A key with several base values appears once per value, but one clearing line
					// is enough.
					Removed.AddUnique(Entry.Key);
				}
			}
			for (const FName& Key : Removed)
			{
				Lines.Add(TEXT("!") + Key.ToString() + TEXT("=ClearArray"));
			}
		}
		EmitSection(Pair.Key, Lines, Base == nullptr);
	}
	if (Base)
	{
		// The syntax has no way to delete a section, so one that is gone is recorded as a clearing
		// line for each of its base keys.
		for (const auto& Pair : Base->Sections)
		{
			if (Find(Pair.Key))
			{
				continue;
			}
			TArray<FName> Keys;
			Pair.Value.GetKeys(Keys);
			TArray<FString> Lines;
			for (const FName& Key : Keys)
			{
				Lines.Add(TEXT("!") + Key.ToString() + TEXT("=ClearArray"));
			}
			EmitSection(Pair.Key, Lines, false);
		}
	}
	return Text;
}

// Returns the cached entry or builds it. Callers hold Mutex, since nothing is locked here. A
// missing file also gets an entry, so a file created on disk afterwards is not noticed until the
// entry is removed.
FConfigCacheIni::FEntry& FConfigCacheIni::Load(const FString& Filename)
{
	const FString Name = NormalizedName(Filename);
	if (TSharedPtr<FEntry>* Found = Files.Find(Name))
	{
		return **Found;
	}
	TSharedPtr<FEntry> Entry = MakeShared<FEntry>();
	Entry->SavedPath = Name;
	Entry->Combined.Name = FName(*Name);
	for (const FBranch& Branch : Branches)
	{
		if (!Branch.Filename->IsEmpty() && NormalizedName(*Branch.Filename) == Name)
		{
			Entry->bLayered = true;
			// With the base name Engine this reads DefaultEngine.ini from the project's config
			// directory. Base stays untouched from here on, as WriteEntry compares against it.
			Entry->Base.CombineFromText(ReadText(FPaths::ProjectConfigDir() / TEXT("Default") + Branch.BaseName + TEXT(".ini")));
			Entry->Combined = Entry->Base;
			// The assignment above also copied Base's name, so the file's own name is put back.
			Entry->Combined.Name = FName(*Name);
			break;
		}
	}
	Entry->Combined.CombineFromText(ReadText(Name));
	Entry->Combined.Dirty = false;
	Files.Add(Name, Entry);
	return *Entry;
}

// Writes the entry unless nothing would change. A file that exists is still written when the text
// is empty, so that overrides it held earlier disappear.
void FConfigCacheIni::WriteEntry(FEntry& Entry)
{
	const FString Text = Entry.bLayered ? Entry.Combined.ToText(&Entry.Base) : Entry.Combined.ToText();
	IFileManager& FileManager = IFileManager::Get();
	const bool bExists = FileManager.FileExists(*Entry.SavedPath);
	if (!bExists && Text.IsEmpty())
	{
		return;
	}
	if (bExists)
	{
		FString OnDisk;
		// Identical content is not rewritten, which leaves the file's timestamp alone.
		if (FFileHelper::LoadFileToString(OnDisk, *Entry.SavedPath) && OnDisk.Equals(Text))
		{
			return;
		}
	}
	FileManager.MakeDirectory(*FPaths::GetPath(Entry.SavedPath), true);
	FFileHelper::SaveStringToFile(Text, *Entry.SavedPath, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// The empty name is rejected before Load, so it never becomes a cache entry. The typed getters
	// build on this one and parse their own copy after the lock is released.
	return !Filename.IsEmpty() && Load(Filename).Combined.GetString(Section, Key, Value);
}

bool FConfigCacheIni::GetText(const TCHAR* Section, const TCHAR* Key, FText& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FText::FromString(Text);
	return true;
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::ToBool(*Text);
	return true;
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::Atoi(*Text);
	return true;
}

bool FConfigCacheIni::GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::Atoi64(*Text);
	return true;
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::Atof(*Text);
	return true;
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = FCString::Atod(*Text);
	return true;
}

int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value, const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	Value.Reset();
	return Filename.IsEmpty() ? 0 : Load(Filename).Combined.GetArray(Section, Key, Value);
}

// A missing key and an empty value both give an empty string; GetString tells them apart.
FString FConfigCacheIni::GetStr(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	FString Value;
	GetString(Section, Key, Value, Filename);
	return Value;
}

bool FConfigCacheIni::GetBoolOrDefault(const TCHAR* Section, const TCHAR* Key, bool bDefault, const FString& Filename)
{
	bool Value = bDefault;
	return GetBool(Section, Key, Value, Filename) ? Value : bDefault;
}

// Default covers a missing key only. A present entry that is not a number gives 0.
int32 FConfigCacheIni::GetIntOrDefault(const TCHAR* Section, const TCHAR* Key, int32 Default, const FString& Filename)
{
	int32 Value = Default;
	return GetInt(Section, Key, Value, Filename) ? Value : Default;
}

float FConfigCacheIni::GetFloatOrDefault(const TCHAR* Section, const TCHAR* Key, float Default, const FString& Filename)
{
	float Value = Default;
	return GetFloat(Section, Key, Value, Filename) ? Value : Default;
}

FString FConfigCacheIni::GetStringOrDefault(const TCHAR* Section, const TCHAR* Key, const FString& Default, const FString& Filename)
{
	FString Value;
	return GetString(Section, Key, Value, Filename) ? Value : Default;
}

// Lists entries as Key=Value in stored order, with values unquoted. An existing section without
// entries returns true and an empty list.
bool FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	Result.Reset();
	if (Filename.IsEmpty())
	{
		return false;
	}
	const FConfigSection* Found = Load(Filename).Combined.Find(Section);
	if (!Found)
	{
		return false;
	}
	for (const TPair<FName, FConfigValue>& Entry : *Found)
	{
		Result.Add(Entry.Key.ToString() + TEXT("=") + Entry.Value.GetValue());
	}
	return true;
}

bool FConfigCacheIni::GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	OutSectionNames.Reset();
	if (Filename.IsEmpty())
	{
		return false;
	}
	for (const auto& Pair : Load(Filename).Combined.Sections)
	{
		OutSectionNames.Add(Pair.Key);
	}
	return true;
}

bool FConfigCacheIni::DoesSectionExist(const TCHAR* Section, const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return !Filename.IsEmpty() && Load(Filename).Combined.Contains(Section);
}

// Replaces all values of the key with this one and creates the section if needed. A null Value is
// stored as an empty string.
void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	if (Filename.IsEmpty())
	{
		return;
	}
	FEntry& Entry = Load(Filename);
	if (Entry.Combined.FindOrAddSection(Section)->SetValues(FName(Key), {FString(Value ? Value : TEXT(""))}))
	{
		Entry.Combined.Dirty = true;
	}
}

void FConfigCacheIni::SetText(const TCHAR* Section, const TCHAR* Key, const FText& Value, const FString& Filename)
{
	SetString(Section, Key, *Value.ToString(), Filename);
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%d"), Value), Filename);
}

void FConfigCacheIni::SetInt64(const TCHAR* Section, const TCHAR* Key, int64 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%lld"), Value), Filename);
}

// Six decimals are kept, so 0.1234567 is stored as 0.123457.
void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%f"), double(Value)), Filename);
}

void FConfigCacheIni::SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%f"), Value), Filename);
}

void FConfigCacheIni::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	if (Filename.IsEmpty())
	{
		return;
	}
	FEntry& Entry = Load(Filename);
	FConfigSection* ConfigSection = Entry.Combined.FindOrAddSection(Section);
	if (ConfigSection->SetValues(FName(Key), Value))
	{
		Entry.Combined.Dirty = true;
	}
	// The mark is set even if the values were the same, so that a list with one element is saved
	// with a plus. On its own it does not make the file dirty.
	ConfigSection->MarkArrayKey(FName(Key));
}

bool FConfigCacheIni::RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	if (Filename.IsEmpty())
	{
		return false;
	}
	FEntry& Entry = Load(Filename);
	FConfigSection* Found = Entry.Combined.Find(Section);
	if (!Found || Found->Remove(FName(Key)) == 0)
	{
		return false;
	}
	Entry.Combined.Dirty = true;
	return true;
}

// Removes the section itself, whereas RemoveKey leaves a section in place even after its last key
// is gone.
bool FConfigCacheIni::EmptySection(const TCHAR* Section, const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	if (Filename.IsEmpty())
	{
		return false;
	}
	FEntry& Entry = Load(Filename);
	if (!Entry.Combined.RemoveSection(Section))
	{
		return false;
	}
	Entry.Combined.Dirty = true;
	return true;
}

// An empty Filename means all loaded files. A named file that is not loaded is skipped, as it can
// have no changes in memory.
void FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// The names are copied because entries may be removed from Files during the loop.
	TArray<FString> Names;
	if (Filename.IsEmpty())
	{
		Files.GetKeys(Names);
	}
	else if (Files.Contains(NormalizedName(Filename)))
	{
		Names.Add(NormalizedName(Filename));
	}
	for (const FString& Name : Names)
	{
		FEntry& Entry = *Files.FindChecked(Name);
		if (Entry.Combined.Dirty)
		{
			WriteEntry(Entry);
			Entry.Combined.Dirty = false;
		}
		if (bRemoveFromCache)
		{
			// This destroys what Entry refers to, so it has to come last.
			Files.Remove(Name);
		}
	}
}

// Drops the entry without writing, so unsaved changes are lost; the next access reads the disk
// again.
void FConfigCacheIni::UnloadFile(const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	Files.Remove(NormalizedName(Filename));
}

// Loads the file if needed. The pointer outlives the lock and is good until the entry is flushed
// out, unloaded or reset. Edits made through it are saved only if Dirty is set.
FConfigFile* FConfigCacheIni::Find(const FString& Filename)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return Filename.IsEmpty() ? nullptr : &Load(Filename).Combined;
}

void FConfigCacheIni::GetConfigFilenames(TArray<FString>& OutFilenames) const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	Files.GetKeys(OutFilenames);
}

// GetSection hands over copies and releases its lock, so change callbacks run by the variables do
// not run under it. Repeated keys are applied in order, and the last one wins.
void FConfigCacheIni::ApplyCVarSettingsFromIni(const TCHAR* Section, const TCHAR* IniFilename, uint32 SetBy, bool bAllowCheating)
{
	TArray<FString> Lines;
	if (!GetSection(Section, Lines, IniFilename))
	{
		return;
	}
	for (const FString& Line : Lines)
	{
		FString Key;
		FString Value;
		if (Line.Split(TEXT("="), &Key, &Value))
		{
			OnSetCVarFromIniEntry(IniFilename, *Key, *Value, SetBy, bAllowCheating, false, NAME_None);
		}
	}
}

// Forgets all files without saving them, so later lookups parse from disk again.
void UE::Core::Private::ResetConfigCache(FConfigCacheIni& Cache)
{
	std::lock_guard<std::recursive_mutex> Lock(Cache.Mutex);
	Cache.Files.Empty();
}

void ApplyCVarSettingsFromIni(const TCHAR* InSectionBaseName, const TCHAR* InIniFilename, uint32 SetBy, bool bAllowCheating)
{
	if (GConfig)
	{
		GConfig->ApplyCVarSettingsFromIni(InSectionBaseName, InIniFilename, SetBy, bAllowCheating);
	}
}
