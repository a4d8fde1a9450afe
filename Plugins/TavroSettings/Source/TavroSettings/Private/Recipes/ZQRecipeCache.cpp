// The process-wide recipe cache: keys, lookups and compiles of recipe sets and project style sets.
#include "Recipes/ZQRecipeCache.h"

#include "HAL/FileManager.h"
#include "Hash/CityHash.h"
#include "Misc/FileHelper.h"
#include "ZQText.h"

namespace
{
	// Looks up compiled recipe sets and project style sets by a content hash and compiles them on
	// a miss. FindOrCompileIn hashes the source names and texts, serves a match if its imported
	// files are unchanged on disk, and otherwise compiles while recording each import it reads.
	// FindOrCompileStyle layers style text over such a set, using the set's parsed documents,
	// which can be dropped and parsed again from the kept texts. Both lists keep the most recently
	// used entry first and trim from the end, while callers keep their sets alive through shared
	// references.
	constexpr uint64 RecipeKeySeed = 0x5A515265636970ull;
	constexpr uint64 StyleKeySeed = 0x5A515374796C65ull;

	// A chain of seeded hashes, each result seeding the next.
	struct FKeyHasher
	{
		uint64 Value;

		void Bytes(const void* Data, uint64 Length)
		{
			Value = CityHash64WithSeed(static_cast<const char*>(Data), uint32(Length), Value);
		}
		void Number(uint64 Number)
		{
			uint8 LittleEndian[8];
			for (int32 Index = 0; Index < 8; ++Index)
			{
				LittleEndian[Index] = uint8(Number >> (8 * Index));
			}
			Bytes(LittleEndian, 8);
		}
		void Text(const std::string& Text)
		{
			// The length goes in ahead of the characters, so that neighbouring texts cannot run
			// together: "ab" then "c" hashes other input than "a" then "bc".
			Number(Text.size());
			if (!Text.empty())
			{
				Bytes(Text.data(), Text.size());
			}
		}
		void Text(const FString& Text)
		{
			// Counted in bytes, not characters: three characters make 6 where TCHAR has two bytes.
			const uint64 Length = uint64(Text.Len()) * sizeof(TCHAR);
			Number(Length);
			if (Length > 0)
			{
				Bytes(*Text, Length);
			}
		}
	};

	void ReadStatus(const FString& Path, FDateTime& OutTime, int64& OutSize)
	{
		const FFileStatData Status = IFileManager::Get().GetStatData(*Path);
		const bool bFile = Status.bIsValid && !Status.bIsDirectory;
		OutTime = bFile ? Status.ModificationTime : FDateTime();
		OutSize = bFile ? Status.FileSize : -1;
	}
}

bool FZQCompiledRecipes::IsStale() const
{
	for (const FZQRecipeImport& Import : Imports)
	{
		FDateTime Time;
		int64 Size = -1;
		ReadStatus(Import.Path, Time, Size);
		// An import recorded with size -1 matches as long as no file is there, and becomes stale
		// once one appears. Times are compared only for files that were read.
		if (Size != Import.Size || (Import.Size >= 0 && Time != Import.ModificationTime))
		{
			return true;
		}
	}
	return false;
}

const std::vector<zq::Document>& FZQCompiledRecipes::GetDocuments() const
{
	if (bReparseDocuments)
	{
		bReparseDocuments = false;
		zq::SourceSet Set;
		Set.sources = Sources;
		zq::CompileOptions Options;
		Options.textNamespace = "TavroSettings";
		// Imports are answered from the texts recorded at compile time, so the documents match the
		// compiled result even if the files on disk have changed since.
		Options.readImport = [this](const std::string& Path, std::string& Text) {
			const FString Wanted = ZQText::ToFString(Path);
			for (const FZQRecipeImport& Import : Imports)
			{
				if (Import.Size >= 0 && Import.Path.Equals(Wanted, ESearchCase::IgnoreCase))
				{
					Text = Import.Text;
					return true;
				}
			}
			return false;
		};
		zq::Diagnostics Dropped;
		Set.Parse(Documents, Dropped, Options);
	}
	return Documents;
}

void FZQCompiledRecipes::ReleaseDocuments() const
{
	if (!bReparseDocuments)
	{
		bReparseDocuments = true;
		// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
		// References handed out by GetDocuments must no longer be in use.
		std::vector<zq::Document>().swap(Documents);
	}
}

FZQRecipeCache& FZQRecipeCache::Get()
{
	static FZQRecipeCache Cache;
	return Cache;
}

// Covers the named sources in order but not the contents of imported files. Those are checked by
// IsStale, so two sets compiled at different times can carry the same key.
uint64 FZQRecipeCache::MakeKey(const FZQRecipeSources& Sources, const zq::CompileOptions& Options)
{
	FKeyHasher Hash{RecipeKeySeed};
	Hash.Text(Options.textNamespace);
	Hash.Number(1);
	const uint8 bHasReader = Options.readImport ? 1 : 0;
	Hash.Bytes(&bHasReader, 1);
	for (const TTuple<FString, FString>& Source : Sources)
	{
		Hash.Text(Source.Get<0>());
		Hash.Text(Source.Get<1>());
	}
	return Hash.Value;
}

TSharedRef<const FZQCompiledRecipes> FZQRecipeCache::FindOrCompileIn(FSets& Sets, int32 MaxEntries, const FZQRecipeSources& Sources,
	const zq::CompileOptions& Options, int32& CompileCount, bool bModelOnly)
{
	const uint64 Key = MakeKey(Sources, Options);
	for (int32 Index = 0; Index < Sets.Num(); ++Index)
	{
		if (Sets[Index]->Key != Key)
		{
			continue;
		}
		if (Sets[Index]->IsStale())
		{
			// A key is in the list at most once, since a set is inserted only after a miss, so the
			// search can end here and compile afresh.
			Sets.RemoveAt(Index);
			break;
		}
		const TSharedRef<const FZQCompiledRecipes> Found = Sets[Index];
		Sets.RemoveAt(Index);
		Sets.Insert(Found, 0);
		return Found;
	}

	const TSharedRef<FZQCompiledRecipes> Set = MakeShared<FZQCompiledRecipes>();
	Set->Key = Key;
	zq::CompileOptions Recording = Options;
	if (Options.readImport)
	{
		FZQCompiledRecipes* Target = &Set.Get();
		// Wraps the caller's reader to log each read for IsStale and GetDocuments. Target is a raw
		// pointer, so this reader must not run after Set is gone.
		Recording.readImport = [Target, Reader = Options.readImport](const std::string& Path, std::string& Text) {
			const bool bRead = Reader(Path, Text);
			FZQRecipeImport& Import = Target->Imports.AddDefaulted_GetRef();
			Import.Path = ZQText::ToFString(Path);
			ReadStatus(Import.Path, Import.ModificationTime, Import.Size);
			if (bRead)
			{
				Import.Text = Text;
			}
			else
			{
				Import.ModificationTime = FDateTime();
				Import.Size = -1;
			}
			return bRead;
		};
	}
	for (const TTuple<FString, FString>& Source : Sources)
	{
		Set->Sources.push_back({ZQText::ToStdString(Source.Get<0>()), ZQText::ToStdString(Source.Get<1>())});
	}
	zq::SourceSet SourceSet;
	SourceSet.sources = Set->Sources;
	if (bModelOnly)
	{
		SourceSet.CompileModel(Set->Compilation, Recording);
		std::vector<zq::RecipeSource>().swap(Set->Sources);
	}
	else
	{
		SourceSet.Compile(Set->Compilation, Recording);
		// The documents move out of the compilation into the mutable member, so that
		// ReleaseDocuments can free them while the rest of the set stays constant.
		Set->Documents = MoveTemp(Set->Compilation.documents);
		Set->Compilation.documents.clear();
	}

	// CompileRecipes compares this count before and after the call to tell a compile from a hit.
	++CompileCount;
	Sets.Insert(Set, 0);
	if (Sets.Num() > MaxEntries)
	{
		Sets.RemoveAt(MaxEntries, Sets.Num() - MaxEntries);
	}
	return Set;
}

TSharedRef<FZQProjectStyleSet> FZQRecipeCache::FindOrCompileStyle(const TSharedRef<const FZQCompiledRecipes>& Base, const FString& SourceName,
	const FString& StyleText, const zq::CompileOptions& Options)
{
	FKeyHasher Hash{StyleKeySeed};
	Hash.Number(8);
	Hash.Bytes(&Base->Key, 8);
	Hash.Text(SourceName);
	Hash.Text(StyleText);
	Hash.Text(Options.textNamespace);
	const uint64 Key = Hash.Value;

	// Without style text nothing is compiled or cached: the result only points at the base set,
	// whose themes then apply.
	if (StyleText.IsEmpty())
	{
		const TSharedRef<FZQProjectStyleSet> Unstyled = MakeShared<FZQProjectStyleSet>();
		Unstyled->Key = Key;
		Unstyled->Base = Base;
		return Unstyled;
	}
	for (int32 Index = 0; Index < StyleSets.Num(); ++Index)
	{
		// The key alone is not enough: a base recompiled because an import changed has the same
		// key but other themes. The weak pointer tells the two apart without keeping an old base
		// alive.
		if (StyleSets[Index].Set->Key == Key && StyleSets[Index].Base.Pin().Get() == &Base.Get())
		{
			const FStyleEntry Found = StyleSets[Index];
			StyleSets.RemoveAt(Index);
			StyleSets.Insert(Found, 0);
			return Found.Set;
		}
	}

	const TSharedRef<FZQProjectStyleSet> Set = MakeShared<FZQProjectStyleSet>();
	Set->Key = Key;
	const std::vector<zq::Document>& Documents = Base->GetDocuments();
	if (!zq::CompileThemeText(zq::DocumentPointers(Documents), ZQText::ToStdString(SourceName), ZQText::ToStdString(StyleText), Set->Themes, Set->Diagnostics,
			Options))
	{
		// Style text that fails to compile leaves the base themes in force, and its diagnostics
		// stay in the set to be reported.
		Set->Themes = Base->Compilation.themes;
	}
	StyleSets.Insert(FStyleEntry{Set, Base}, 0);
	if (StyleSets.Num() > 6)
	{
		StyleSets.RemoveAt(6, StyleSets.Num() - 6);
	}
	return Set;
}
