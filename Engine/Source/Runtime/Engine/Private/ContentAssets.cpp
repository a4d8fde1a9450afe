// Assets in the project's Content folder: "Content/Input/IA_Jump.asset.ini" is the asset
// "/Game/Input/IA_Jump.IA_Jump", made on its first load from lines "Class=<class path>" and
// "<Property>=<value>" (an array property takes one element per line); "Content/UI/Logo.png" is the
// texture "/Game/UI/Logo.Logo", its pixels read on its first load.
#include "ContentAssets.h"

#include "Engine/Texture2D.h"
#include "EngineLog.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/TextureStandIn.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace
{
	const TCHAR* const AssetSuffix = TEXT(".asset.ini");

	// One usable line of an asset file, with key and value trimmed. Number counts from 1 and
	// serves the log messages.
	struct FAssetLine
	{
		int32 Number = 0;
		FString Key;
		FString Value;
	};

	void LogBadLine(const FString& File, int32 Line, const FString& Why)
	{
		UE_LOG(LogEngine, Warning, TEXT("%s:%d: %s; the line is skipped"), *File, Line, *Why);
	}

	// The file's "Key=Value" lines; blank lines and comments (";", "#") are skipped.
	TArray<FAssetLine> ReadLines(const FString& File, const FString& Text)
	{
		TArray<FString> Lines;
		// Passing false keeps empty lines in the array, so Index + 1 is the line's real number in
		// the file.
		Text.ParseIntoArrayLines(Lines, false);
		TArray<FAssetLine> Result;
		for (int32 Index = 0; Index < Lines.Num(); ++Index)
		{
			const FString Line = Lines[Index].TrimStartAndEnd();
			if (Line.IsEmpty() || Line.StartsWith(TEXT(";")) || Line.StartsWith(TEXT("#")))
			{
				continue;
			}
			FAssetLine Entry;
			Entry.Number = Index + 1;
			// The split is at the first "=", so a value may hold more of them: "A=B=C" gives the
			// key A and the value B=C.
			if (!Line.Split(TEXT("="), &Entry.Key, &Entry.Value) || Entry.Key.TrimStartAndEnd().IsEmpty())
			{
				LogBadLine(File, Entry.Number, FString::Printf(TEXT("'%s' is not <Property>=<value>"), *Line));
				continue;
			}
			Entry.Key = Entry.Key.TrimStartAndEnd();
			// A leading "+", as configuration files use for array entries, is accepted and
			// dropped: "+Tags" becomes "Tags".
			Entry.Key.RemoveFromStart(TEXT("+"));
			Entry.Value = Entry.Value.TrimStartAndEnd();
			Result.Add(Entry);
		}
		return Result;
	}

	// Imports the whole value; false when the text does not parse or leaves text over.
	bool ImportWhole(const FProperty* Property, const FString& Value, void* Address, UObject* Owner)
	{
		const TCHAR* End = Property->ImportText_Direct(*Value, Address, Owner, PPF_None, nullptr);
		if (!End)
		{
			return false;
		}
		// Blanks after the value are fine, but other text is not: where the property reads 12, "12
		// " passes and "12 x" fails.
		while (*End == TCHAR(' ') || *End == TCHAR('\t'))
		{
			++End;
		}
		return *End == TCHAR('\0');
	}

	// A line that cannot be applied is logged and passed over, so the rest of the file still takes
	// effect.
	void ApplyLine(UObject* Asset, const FString& File, const FAssetLine& Line)
	{
		FProperty* Property = Asset->GetClass()->FindPropertyByName(FName(*Line.Key));
		if (!Property)
		{
			LogBadLine(File, Line.Number, FString::Printf(TEXT("%s has no property %s"), *Asset->GetClass()->GetName(), *Line.Key));
			return;
		}
		if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			FScriptArrayHelper_InContainer Array(ArrayProperty, Asset);
			// The element has to exist before the import, which writes straight into its memory,
			// and is taken out again on failure. Three lines with a bad second one add two
			// elements, after those the class defaults already hold.
			const int32 Index = Array.AddValue();
			if (!ImportWhole(ArrayProperty->Inner, Line.Value, Array.GetRawPtr(Index), Asset))
			{
				Array.RemoveValues(Index);
				LogBadLine(File, Line.Number, FString::Printf(TEXT("cannot read %s=%s"), *Line.Key, *Line.Value));
			}
			return;
		}
		// A repeated key writes to the same place, so the last readable line wins.
		if (!ImportWhole(Property, Line.Value, Property->ContainerPtrToValuePtr<void>(Asset), Asset))
		{
			LogBadLine(File, Line.Number, FString::Printf(TEXT("cannot read %s=%s"), *Line.Key, *Line.Value));
		}
	}

	UObject* MakeAsset(const FString& File, UPackage* Package, FName Name)
	{
		FString Text;
		if (!FFileHelper::LoadFileToString(Text, *File))
		{
			UE_LOG(LogEngine, Warning, TEXT("%s: cannot be read"), *File);
			return nullptr;
		}
		const TArray<FAssetLine> Lines = ReadLines(File, Text);
		UClass* Class = nullptr;
		// The class is looked for in a pass of its own because the object cannot be made without
		// it, so the Class line may stand anywhere in the file.
		for (const FAssetLine& Line : Lines)
		{
			if (Line.Key.Equals(TEXT("Class"), ESearchCase::IgnoreCase))
			{
				Class = LoadObject<UClass>(nullptr, *Line.Value);
				if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
				{
					LogBadLine(File, Line.Number, FString::Printf(TEXT("%s is not a class an asset can be made of"), *Line.Value));
					Class = nullptr;
				}
				// The first Class line settles the matter; a later one is not tried, even when the
				// first was unusable.
				break;
			}
		}
		if (!Class)
		{
			UE_LOG(LogEngine, Warning, TEXT("%s: no Class line names the asset's class"), *File);
			return nullptr;
		}
		// RF_Standalone keeps the asset loaded while nothing refers to it, and RF_Public lets
		// objects in other packages refer to it.
		UObject* Asset = NewObject<UObject>(reinterpret_cast<UObject*>(Package), Class, Name, RF_Public | RF_Standalone);
		for (const FAssetLine& Line : Lines)
		{
			// Class is not a property, so ApplyLine would report it as an unknown one.
			if (!Line.Key.Equals(TEXT("Class"), ESearchCase::IgnoreCase))
			{
				ApplyLine(Asset, File, Line);
			}
		}
		return Asset;
	}
}

namespace
{
	// Has the same signature as MakeAsset, so that RegisterFiles can take either as its Make
	// function.
	UObject* MakeTexture(const FString& File, UPackage* Package, FName Name)
	{
		int32 Width = 0;
		int32 Height = 0;
		TArray<FColor> Pixels;
		if (!StandIn::ReadPng(File, Width, Height, Pixels))
		{
			UE_LOG(LogEngine, Warning, TEXT("%s: not a PNG of at most %d pixels a side"), *File, StandIn::MaxTextureSize);
			return nullptr;
		}
		UTexture2D* Texture = NewObject<UTexture2D>(reinterpret_cast<UObject*>(Package), Name, RF_Public | RF_Standalone);
		StandIn::SetTexturePixels(*Texture, Width, Height, MoveTemp(Pixels));
		return Texture;
	}

	// Registers each file under the content folder whose name ends in Suffix as the asset of its path.
	void RegisterFiles(const FString& ContentDir, const TCHAR* Suffix, UObject* (*Make)(const FString&, UPackage*, FName))
	{
		TArray<FString> Files;
		IFileManager::Get().FindFilesRecursive(Files, *ContentDir, *(FString(TEXT("*")) + Suffix), true, false);
		// Sorting makes the order of registration independent of the order in which the file
		// system lists the files.
		Files.Sort();
		for (const FString& File : Files)
		{
			FString Relative = File;
			// The suffix is tested here because the chop below removes that many characters
			// without looking at them.
			if (!FPaths::MakePathRelativeTo(Relative, *ContentDir) || !Relative.EndsWith(Suffix))
			{
				continue;
			}
			// Chopping by length copes with a suffix that has two dots. "Maps/Sky/Dawn.png" loses
			// 4 characters, the asset name is "Dawn", and the object path becomes
			// "/Game/Maps/Sky/Dawn.Dawn".
			Relative.LeftChopInline(FCString::Strlen(Suffix));
			Relative.ReplaceInline(TEXT("\\"), TEXT("/"));
			const FString AssetName = FPaths::GetCleanFilename(Relative);
			const FString ObjectPath = TEXT("/Game/") + Relative + TEXT(".") + AssetName;
			// File is captured by value because the list it comes from is gone by the time the
			// asset is made.
			StandIn::RegisterAsset(ObjectPath, [File, Make](UPackage* Package, FName Name) { return Make(File, Package, Name); });
		}
	}
}

// Takes in file names only, so a malformed file causes a warning when its asset is made and not
// here. Files added to the folder afterwards are not known until this runs again.
void UE::Engine::Private::RegisterContentAssets()
{
	const FString ContentDir = FPaths::ProjectContentDir();
	RegisterFiles(ContentDir, AssetSuffix, &MakeAsset);
	RegisterFiles(ContentDir, TEXT(".png"), &MakeTexture);
}
