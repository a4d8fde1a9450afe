#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "CoreGlobals.h"
#include "HAL/IConsoleManager.h"
#include "Internationalization/Text.h"
#include "UObject/NameTypes.h"

#include <mutex>

// One section of a configuration file: its entries in file order. A key given several times is an
// array, one element per entry.
class FConfigSection
{
public:
	struct FEntry
	{
		FName Key;
		FString Value;
	};

	const FString* Find(const FName& Key) const;
	void MultiFind(const FName& Key, TArray<FString>& OutValues) const;
	bool Contains(const FName& Key) const { return Find(Key) != nullptr; }
	int32 Num() const { return Entries.Num(); }
	bool IsEmpty() const { return Entries.IsEmpty(); }
	const TArray<FEntry>& GetEntries() const { return Entries; }

	// Replaces every entry of the key with one entry; returns false when the value was already so.
	bool SetValue(const FName& Key, const FString& Value);
	bool SetValues(const FName& Key, const TArray<FString>& Values);
	int32 Remove(const FName& Key);
	void AddValue(const FName& Key, const FString& Value);
	void AddUniqueValue(const FName& Key, const FString& Value);
	void RemoveValue(const FName& Key, const FString& Value);
	void Empty() { Entries.Reset(); }
	bool IsArrayKey(const FName& Key) const;
	void MarkArrayKey(const FName& Key);

	bool operator==(const FConfigSection& Other) const;

private:
	TArray<FEntry> Entries;
	TArray<FName> ArrayKeys;
};

// A configuration file in memory: sections in file order.
class FConfigFile
{
public:
	const FConfigSection* FindSection(const FString& SectionName) const;
	FConfigSection* FindSection(const FString& SectionName);
	FConfigSection& FindOrAddSection(const FString& SectionName);
	bool RemoveSection(const FString& SectionName);
	void GetSectionNames(TArray<FString>& OutNames) const;
	int32 Num() const { return Sections.Num(); }
	const TArray<TPair<FString, FConfigSection>>& GetSections() const { return Sections; }

	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value) const;
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value) const;
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value) const;
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value) const;
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value) const;

	// Reads ini text into this file as a layer over what it holds: "Key=" replaces the key's earlier
	// values (further "Key=" lines of the same text add to it), "+Key=" adds a value not yet there,
	// ".Key=" adds always, "-Key=" removes a value, "!Key=" clears the key.
	void CombineFromText(const FString& Text);
	// The file as ini text, sections and entries in order; arrays written "+Key=" (".Key=" for a
	// repeated element); against a base, only what differs from the base.
	FString ToText(const FConfigFile* Base = nullptr) const;

	bool Dirty = false;
	FString Name;

private:
	TArray<TPair<FString, FConfigSection>> Sections;
};

// The configuration cache. The engine's files (GEngineIni, GGameIni, GGameUserSettingsIni …) are
// read from the project's Config/Default<Name>.ini under Saved/Config/Windows/<Name>.ini; a flush
// writes the saved file with what differs from the default one. Any other file name is read and
// written as it is. Disk text is stable: the same content always gives the same bytes, and a flush
// that changes nothing does not touch the file.
class FConfigCacheIni
{
public:
	FConfigCacheIni() = default;
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	bool IsReadyForUse() const { return true; }

	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
	bool GetText(const TCHAR* Section, const TCHAR* Key, FText& Value, const FString& Filename);
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	bool GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value, const FString& Filename);
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename);
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value, const FString& Filename);
	FString GetStr(const TCHAR* Section, const TCHAR* Key, const FString& Filename);
	bool GetBoolOrDefault(const TCHAR* Section, const TCHAR* Key, bool bDefault, const FString& Filename);
	int32 GetIntOrDefault(const TCHAR* Section, const TCHAR* Key, int32 Default, const FString& Filename);
	float GetFloatOrDefault(const TCHAR* Section, const TCHAR* Key, float Default, const FString& Filename);
	FString GetStringOrDefault(const TCHAR* Section, const TCHAR* Key, const FString& Default, const FString& Filename);
	// Every entry of the section as "Key=Value", in file order.
	bool GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename);
	bool GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames);
	bool DoesSectionExist(const TCHAR* Section, const FString& Filename);

	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
	void SetText(const TCHAR* Section, const TCHAR* Key, const FText& Value, const FString& Filename);
	void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename);
	void SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename);
	void SetInt64(const TCHAR* Section, const TCHAR* Key, int64 Value, const FString& Filename);
	void SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename);
	void SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename);
	void SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename);
	bool RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename);
	// Removes the section with every entry; the change reaches the disk at the next flush.
	bool EmptySection(const TCHAR* Section, const FString& Filename);

	// Writes the file (every changed file when the name is empty) when it changed; the file stays
	// cached unless bRemoveFromCache.
	void Flush(bool bRemoveFromCache, const FString& Filename = FString());
	// Drops the cached file so that the next read loads it from disk again.
	void UnloadFile(const FString& Filename);
	FConfigFile* Find(const FString& Filename);
	void GetConfigFilenames(TArray<FString>& OutFilenames) const;

	// Applies every entry of the section to console variables (name=value) at the given priority.
	void ApplyCVarSettingsFromIni(const TCHAR* Section, const TCHAR* IniFilename, uint32 SetBy, bool bAllowCheating = false);

	// Forgets every cached file; the stand-in's reset uses it.
	void Reset();

private:
	struct FEntry
	{
		FConfigFile Combined;
		FConfigFile Base;
		bool bLayered = false;
		FString SavedPath;
	};

	FEntry& Load(const FString& Filename);
	void WriteEntry(FEntry& Entry);

	mutable std::recursive_mutex Mutex;
	TMap<FString, TSharedPtr<FEntry>> Files;
};

// Reads a value of the engine's configuration files; the engine's own helper.
void ApplyCVarSettingsFromIni(const TCHAR* InSectionBaseName, const TCHAR* InIniFilename, uint32 SetBy, bool bAllowCheating = false);
