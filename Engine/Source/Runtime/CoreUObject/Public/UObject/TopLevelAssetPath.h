// Mirrors the engine's UObject/TopLevelAssetPath.h: FTopLevelAssetPath.
#pragma once

#include "CoreMinimal.h"

// The path of a top-level object: package name and object name ("/Game/Maps/Menu.Menu").
struct COREUOBJECT_API FTopLevelAssetPath
{
	FTopLevelAssetPath() = default;
	FTopLevelAssetPath(FName InPackageName, FName InAssetName) : PackageName(InPackageName), AssetName(InAssetName) {}
	// The result of TrySetPath is dropped here; a caller that must know whether the text was
	// accepted calls TrySetPath itself.
	explicit FTopLevelAssetPath(const FString& Path) { TrySetPath(Path); }
	explicit FTopLevelAssetPath(const TCHAR* Path) { TrySetPath(FString(Path)); }
	explicit FTopLevelAssetPath(const UObject* Object);

	bool TrySetPath(const FString& Path);
	FName GetPackageName() const { return PackageName; }
	FName GetAssetName() const { return AssetName; }
	FString ToString() const;
	// Only the package name decides. A path with a package and no object name counts as valid, not
	// null.
	bool IsNull() const { return PackageName.IsNone(); }
	bool IsValid() const { return !PackageName.IsNone(); }
	void Reset() { *this = FTopLevelAssetPath(); }

	bool operator==(const FTopLevelAssetPath& Other) const { return PackageName == Other.PackageName && AssetName == Other.AssetName; }
	bool operator!=(const FTopLevelAssetPath& Other) const { return !(*this == Other); }
	// Combines the same two fields that operator== compares, so equal paths have equal hashes.
	friend uint32 GetTypeHash(const FTopLevelAssetPath& Path) { return HashCombine(GetTypeHash(Path.PackageName), GetTypeHash(Path.AssetName)); }

private:
	FName PackageName;
	FName AssetName;
};
