// Mirrors the engine's Misc/ConfigCacheIni.h: FConfigValue, FConfigSection, FConfigFile, FConfigCacheIni, ApplyCVarSettingsFromIni.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "CoreGlobals.h"
#include "HAL/IConsoleManager.h"
#include "Internationalization/Text.h"
#include "UObject/NameTypes.h"

#include <mutex>

// One value of a configuration entry, as the file holds it.
class FConfigValue
{
public:
	FConfigValue() = default;
	FConfigValue(const FString& InValue) : SavedValue(InValue) {}
	FConfigValue(const TCHAR* InValue) : SavedValue(InValue) {}

	const FString& GetValue() const { return SavedValue; }
	const FString& GetSavedValue() const { return SavedValue; }

	bool operator==(const FConfigValue& Other) const { return SavedValue.Equals(Other.SavedValue, ESearchCase::CaseSensitive); }
	bool operator!=(const FConfigValue& Other) const { return !(*this == Other); }

private:
	FString SavedValue;
};

// One section of a configuration file: its entries in file order. A key given several times is an
// array, one element per entry.
class FConfigSection : public TMultiMap<FName, FConfigValue>
{
public:
	// The key's values, in file order when bMaintainOrder.
	template <typename Allocator>
	void MultiFind(const FName Key, TArray<FConfigValue, Allocator>& OutValues, const bool bMaintainOrder = false) const
	{
		TMultiMap<FName, FConfigValue>::MultiFind(Key, OutValues, bMaintainOrder);
	}
	template <typename Allocator>
	void MultiFind(const FName Key, TArray<FString, Allocator>& OutValues, const bool bMaintainOrder = false) const
	{
		TArray<FConfigValue> Values;
		MultiFind(Key, Values, bMaintainOrder);
		for (const FConfigValue& Value : Values)
		{
			OutValues.Add(Value.GetValue());
		}
	}

	bool operator==(const FConfigSection& Other) const { return TMultiMap<FName, FConfigValue>::operator==(Other); }
	bool operator!=(const FConfigSection& Other) const { return !(*this == Other); }

private:
	friend class FConfigFile;
	friend class FConfigCacheIni;

	// Replaces every entry of the key with the values, where its first entry was; false when the
	// key already held exactly these.
	bool SetValues(const FName& Key, const TArray<FString>& Values);
	bool IsArrayKey(const FName& Key) const { return ArrayKeys.Contains(Key); }
	void MarkArrayKey(const FName& Key) { ArrayKeys.AddUnique(Key); }

	// Keys read or set as arrays ("+Key=", ".Key=", SetArray), written back as arrays.
	TArray<FName> ArrayKeys;
};

// A configuration file in memory: sections in file order.
class FConfigFile
{
public:
	const FConfigSection* Find(const FString& SectionName) const;
	FConfigSection* Find(const FString& SectionName);
	// The section, made empty at the end of the file when it is not there.
	FConfigSection* FindOrAddSection(const FString& SectionName);
	bool Contains(const FString& SectionName) const { return Find(SectionName) != nullptr; }

	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value) const;
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value) const;
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value) const;
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value) const;
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value) const;

	bool Dirty = false;
	FName Name;

private:
	friend class FConfigCacheIni;

	bool RemoveSection(const FString& SectionName);
	// Reads ini text into this file as a layer over what it holds: "Key=" replaces the key's earlier
	// values (further "Key=" lines of the same text add to it), "+Key=" adds a value not yet there,
	// ".Key=" adds always, "-Key=" removes a value, "!Key=" clears the key.
	void CombineFromText(const FString& Text);
	// The file as ini text, sections and entries in order; arrays written "+Key=" (".Key=" for a
	// repeated element); against a base, only what differs from the base.
	FString ToText(const FConfigFile* Base = nullptr) const;

	TArray<TPair<FString, FConfigSection>> Sections;
};

class FConfigCacheIni;
namespace UE::Core::Private
{
	// Forgets every cached file; the stand-in's world reset calls it.
	void ResetConfigCache(FConfigCacheIni& Cache);
}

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

private:
	friend void UE::Core::Private::ResetConfigCache(FConfigCacheIni& Cache);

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
