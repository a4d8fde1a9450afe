// Mirrors the engine's UObject/SoftObjectPath.h: FSoftObjectPath, FSoftClassPath.
#pragma once

#include "UObject/TopLevelAssetPath.h"
#include "CoreMinimal.h"

class FOutputDevice;
class FArchive;
class UObject;
class UClass;

// A reference to an object by its path, resolved on demand: "/Game/Maps/Menu.Menu" or
// "/Game/Input/Contexts.Contexts:Sub". Paths compare ignoring case.
struct COREUOBJECT_API FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path)); }
	FSoftObjectPath(std::nullptr_t) {}
	FSoftObjectPath(const FTopLevelAssetPath& InAssetPath, const FString& InSubPathString = FString());
	FSoftObjectPath(const UObject* Object);

	void SetPath(const FString& Path);
	void Reset() { Path.Empty(); }

	FString ToString() const { return Path; }
	FString GetAssetPathString() const;
	FTopLevelAssetPath GetAssetPath() const;
	// The package part: "/Game/Maps/Menu".
	FString GetLongPackageName() const;
	FName GetLongPackageFName() const { return FName(*GetLongPackageName()); }
	// The object part: "Menu".
	FString GetAssetName() const;
	FName GetAssetFName() const { return FName(*GetAssetName()); }
	FString GetSubPathString() const;

	bool IsNull() const { return Path.IsEmpty(); }
	bool IsValid() const { return !Path.IsEmpty(); }
	bool IsAsset() const { return IsValid() && GetSubPathString().IsEmpty(); }
	bool IsSubobject() const { return !GetSubPathString().IsEmpty(); }

	// The object when it is loaded; nothing is loaded.
	UObject* ResolveObject() const;
	// The object, loaded when it is not in memory yet.
	UObject* TryLoad() const;

	bool ExportTextItem(FString& ValueStr, const FSoftObjectPath& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText, FArchive* InSerializingArchive = nullptr);

	bool operator==(const FSoftObjectPath& Other) const { return Path.Equals(Other.Path, ESearchCase::IgnoreCase); }
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FSoftObjectPath& Path);

	static FSoftObjectPath GetOrCreateIDForObject(const UObject* Object) { return FSoftObjectPath(Object); }

private:
	FString Path;
};

// The path of a class.
struct COREUOBJECT_API FSoftClassPath : public FSoftObjectPath
{
	using FSoftObjectPath::FSoftObjectPath;
	FSoftClassPath() = default;
	FSoftClassPath(const UClass* Class);

	UClass* ResolveClass() const;
	template <class T>
	UClass* TryLoadClass() const
	{
		return TryLoadClassOf(T::StaticClass());
	}

private:
	UClass* TryLoadClassOf(UClass* BaseClass) const;
};
