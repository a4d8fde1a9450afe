// The process-wide cache of compiled recipe sets and project style sets, shared by every runtime.
#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "Recipes/ZQRecipeSources.h"
#include "ZQCompile.h"

#include <string>
#include <vector>

class FZQReadRoots;

// One read of an imported recipe during a compile.
struct FZQRecipeImport
{
	FString Path;
	FDateTime ModificationTime;
	// -1 when the file was missing, a folder or unreadable.
	int64 Size = -1;
	std::string Text;
};

// One compiled recipe set. Its compile results never change; its parsed documents are released
// once a runtime has taken the set into use and parsed again on demand.
class FZQCompiledRecipes
{
public:
	// True when an imported file changed since the compile.
	bool IsStale() const;
	// The parsed documents, parsed again from the kept texts (never from disk) when released.
	const std::vector<zq::Document>& GetDocuments() const;
	void ReleaseDocuments() const;

	uint64 Key = 0;
	zq::Compilation Compilation;
	TArray<FZQRecipeImport> Imports;
	// Kept for full sets only.
	std::vector<zq::RecipeSource> Sources;

private:
	mutable std::vector<zq::Document> Documents;
	mutable bool bReparseDocuments = false;

	friend class FZQRecipeCache;
};

// The project's style edits compiled over a recipe set.
struct FZQProjectStyleSet
{
	uint64 Key = 0;
	std::vector<zq::Theme> Themes;
	zq::Diagnostics Diagnostics;
	// Set only when there was no style text: the themes in force are the base set's.
	TSharedPtr<const FZQCompiledRecipes> Base;
};

class FZQRecipeCache
{
public:
	using FSets = TArray<TSharedRef<const FZQCompiledRecipes>>;

	static FZQRecipeCache& Get();
	static uint64 MakeKey(const FZQRecipeSources& Sources, const zq::CompileOptions& Options);

	// The set of those sources and options, most recently used first; a miss compiles, counts
	// the compile and keeps at most MaxEntries sets.
	TSharedRef<const FZQCompiledRecipes> FindOrCompileIn(FSets& Sets, int32 MaxEntries, const FZQRecipeSources& Sources, const zq::CompileOptions& Options,
		int32& CompileCount, bool bModelOnly);
	TSharedRef<FZQProjectStyleSet> FindOrCompileStyle(const TSharedRef<const FZQCompiledRecipes>& Base, const FString& SourceName, const FString& StyleText,
		const zq::CompileOptions& Options);

	FSets FullSets;
	FSets BaseSets;
	struct FStyleEntry
	{
		TSharedRef<FZQProjectStyleSet> Set;
		TWeakPtr<const FZQCompiledRecipes> Base;
	};
	TArray<FStyleEntry> StyleSets;
	int32 FullCompileCount = 0;
	int32 BaseCompileCount = 0;
};

namespace ZQRuntimePrivate
{
	// The text namespace "TavroSettings" and a reader of imported files that lie in the read roots.
	zq::CompileOptions MakeCompileOptions(const FZQReadRoots& Roots);
}

namespace ZQRecipes
{
	// Every provider id of the model, each followed by ";", in model order.
	FString JoinProviderIds(const zq::Model& Model);
}
