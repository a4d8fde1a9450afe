/*
 * Handles references to objects by path text, so that an object can be named without being in
 * memory. Incoming text is stripped of its class prefix and quotes, and the stored string is cut
 * at its first colon and dot to give package, asset and subobject parts. Resolving only finds an
 * object that already exists, while loading may bring it in. The soft pointer adds a weak cache
 * over its path, which it refills when the cached object is gone.
 */
#include "UObject/SoftObjectPath.h"

#include "ObjectState.h"
#include "PropertyText.h"
#include "UObject/SoftObjectPtr.h"

using namespace UE::CoreUObject::Private;

namespace
{
	// "Class'/Game/A.A'" and quoted paths become the plain path.
	FString CleanPath(const FString& InPath)
	{
		FString Path = InPath.TrimStartAndEnd();
		int32 Quote = INDEX_NONE;
		// For "Class'/Game/A.A'" the first quote is at 5 and the length is 16, so Mid(6, 9) gives
		// "/Game/A.A". The last test keeps a lone closing quote from counting as a pair.
		if (Path.EndsWith(TEXT("'")) && Path.FindChar(TCHAR('\''), Quote) && Quote < Path.Len() - 1)
		{
			Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
		}
		// Runs second, so double quotes inside the single ones go too. The length test stops one
		// quote character from serving as both ends.
		if (Path.Len() >= 2 && Path.StartsWith(TEXT("\"")) && Path.EndsWith(TEXT("\"")))
		{
			Path = Path.Mid(1, Path.Len() - 2);
		}
		// ExportTextItem writes an empty path as None, so this lets it read back as empty.
		if (Path.Equals(TEXT("None"), ESearchCase::IgnoreCase))
		{
			Path.Empty();
		}
		return Path;
	}
}

FTopLevelAssetPath::FTopLevelAssetPath(const UObject* Object)
{
	if (Object)
	{
		TrySetPath(Object->GetPathName());
	}
}

// Accepts only a rooted path with a dot and no subobject part: "/Game/A.A" gives package "/Game/A"
// and asset "A". On failure the previous value is cleared, not kept.
bool FTopLevelAssetPath::TrySetPath(const FString& InPath)
{
	const FString Path = CleanPath(InPath);
	int32 Dot = Path.Find(TEXT("."));
	if (Path.IsEmpty() || !Path.StartsWith(TEXT("/")) || Dot == INDEX_NONE || Path.Contains(TEXT(":")))
	{
		Reset();
		return false;
	}
	PackageName = FName(*Path.Left(Dot));
	AssetName = FName(*Path.Mid(Dot + 1));
	return true;
}

FString FTopLevelAssetPath::ToString() const
{
	if (IsNull())
	{
		return FString();
	}
	return AssetName.IsNone() ? PackageName.ToString() : PackageName.ToString() + TEXT(".") + AssetName.ToString();
}

FSoftObjectPath::FSoftObjectPath(const FTopLevelAssetPath& InAssetPath, const FString& InSubPathString)
{
	SetPath(InSubPathString.IsEmpty() ? InAssetPath.ToString() : InAssetPath.ToString() + TEXT(":") + InSubPathString);
}

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
	if (Object)
	{
		Path = Object->GetPathName();
	}
}

// Cleans the text but does not validate it, so a malformed path is stored too.
void FSoftObjectPath::SetPath(const FString& InPath)
{
	Path = CleanPath(InPath);
}

// For "/Game/Map.Map:Level.Actor" this gives "/Game/Map.Map"; the package is then "/Game/Map", the
// asset "Map" and the subpath "Level.Actor".
FString FSoftObjectPath::GetAssetPathString() const
{
	int32 Colon = INDEX_NONE;
	return Path.FindChar(TCHAR(':'), Colon) ? Path.Left(Colon) : Path;
}

FTopLevelAssetPath FSoftObjectPath::GetAssetPath() const
{
	return FTopLevelAssetPath(GetAssetPathString());
}

FString FSoftObjectPath::GetLongPackageName() const
{
	const FString AssetPath = GetAssetPathString();
	int32 Dot = INDEX_NONE;
	return AssetPath.FindChar(TCHAR('.'), Dot) ? AssetPath.Left(Dot) : AssetPath;
}

FString FSoftObjectPath::GetAssetName() const
{
	const FString AssetPath = GetAssetPathString();
	int32 Dot = INDEX_NONE;
	return AssetPath.FindChar(TCHAR('.'), Dot) ? AssetPath.Mid(Dot + 1) : FString();
}

FString FSoftObjectPath::GetSubPathString() const
{
	int32 Colon = INDEX_NONE;
	return Path.FindChar(TCHAR(':'), Colon) ? Path.Mid(Colon + 1) : FString();
}

UObject* FSoftObjectPath::ResolveObject() const
{
	return Path.IsEmpty() ? nullptr : StaticFindObject(nullptr, nullptr, *Path);
}

UObject* FSoftObjectPath::TryLoad() const
{
	return Path.IsEmpty() ? nullptr : StaticLoadObject(nullptr, nullptr, *Path, nullptr, LOAD_None);
}

bool FSoftObjectPath::ExportTextItem(FString& ValueStr, const FSoftObjectPath&, UObject*, int32 PortFlags, UObject*) const
{
	if ((PortFlags & PPF_Delimited) != 0)
	{
		PropertyText::AppendQuoted(ValueStr, Path);
	}
	else
	{
		ValueStr += Path.IsEmpty() ? FString(TEXT("None")) : Path;
	}
	return true;
}

bool FSoftObjectPath::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject*, FOutputDevice*, FArchive*)
{
	FString Token;
	// Quoted reading is used in delimited text, or when the value itself starts with a double
	// quote.
	const TCHAR* End = PropertyText::ReadToken(Buffer, Token, (PortFlags & PPF_Delimited) != 0 || *PropertyText::SkipWhitespace(Buffer) == TCHAR('"'));
	if (!End)
	{
		return false;
	}
	SetPath(Token);
	// The caller's position moves only on success, so a failed read leaves both Buffer and the
	// path unchanged.
	Buffer = End;
	return true;
}

uint32 GetTypeHash(const FSoftObjectPath& Path)
{
	// Lower case makes paths that differ only in case hash alike.
	return GetTypeHash(Path.Path.ToLower());
}

FSoftClassPath::FSoftClassPath(const UClass* Class) : FSoftObjectPath(static_cast<const UObject*>(Class))
{
}

UClass* FSoftClassPath::ResolveClass() const
{
	return Cast<UClass>(ResolveObject());
}

// A null BaseClass accepts any class; an asset that is not a class, or not a child of BaseClass,
// gives null.
UClass* FSoftClassPath::TryLoadClassOf(UClass* BaseClass) const
{
	UClass* Class = Cast<UClass>(TryLoad());
	return Class && (!BaseClass || Class->IsChildOf(BaseClass)) ? Class : nullptr;
}

FSoftObjectPtr& FSoftObjectPtr::operator=(const UObject* Object)
{
	ObjectPath = FSoftObjectPath(Object);
	WeakPtr = Object;
	return *this;
}

FSoftObjectPtr& FSoftObjectPtr::operator=(const FSoftObjectPath& InPath)
{
	ObjectPath = InPath;
	// Without this reset, Get would go on returning the object of the previous path.
	WeakPtr.Reset();
	return *this;
}

// Never loads. A miss stores null in the cache, so the next call searches by path again and can
// find an object created since.
UObject* FSoftObjectPtr::Get() const
{
	if (UObject* Cached = WeakPtr.Get())
	{
		return Cached;
	}
	UObject* Found = ObjectPath.ResolveObject();
	WeakPtr = Found;
	return Found;
}

// Tries the cache and the in-memory search first, and loads only when both fail.
UObject* FSoftObjectPtr::LoadSynchronous() const
{
	if (UObject* Loaded = Get())
	{
		return Loaded;
	}
	UObject* Loaded = ObjectPath.TryLoad();
	WeakPtr = Loaded;
	return Loaded;
}
