// The process-wide skins of each live runtime: one per theme id and contrast mode, built again when
// the runtime's UI scale, recipes or chosen theme change.
#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"

class FZQMenuSkin;
class FZQRuntime;

namespace zq
{
	struct Theme;
}

// Holds runtimes weakly: an entry whose runtime is gone is dropped on the next lookup. A skin once
// handed out is never changed here; a rebuild puts a new skin in its place. Game thread only.
class FZQSkinRegistry
{
public:
	struct FSkinElement
	{
		// "<theme id as asked>|<high contrast 0 or 1>".
		FString Key;
		TSharedPtr<FZQMenuSkin> Skin;
		// The compiled theme the skin was built from, for identity only.
		const zq::Theme* Theme = nullptr;
		// "<UI scale>|<compile generation>|<id of the theme used>".
		FString Signature;
	};

	struct FEntry
	{
		TWeakPtr<FZQRuntime> Runtime;
		// Finds the entry; never used without the weak reference resolving.
		const FZQRuntime* RuntimePtr = nullptr;
		TMap<FString, FSkinElement> Skins;
		FDelegateHandle RecipesReloadedHandle;
	};

	// The runtime's skin for the theme id (empty: the project's theme) at its high-contrast setting;
	// null when the runtime has no theme.
	static TSharedPtr<FZQMenuSkin> FindOrCreate(FZQRuntime& Runtime, const FString& ThemeId);

	static TArray<TUniquePtr<FEntry>>& Get();
	// Drops the entries of runtimes that are gone, then finds or adds the runtime's entry.
	static FEntry& FindOrAddEntry(FZQRuntime& Runtime);
	static FSkinElement& AddSkin(TMap<FString, FSkinElement>& Skins, const FString& Key);
	static void ClearSkins(TMap<FString, FSkinElement>& Skins);
	// After a recipe reload: the runtime's skins go, to be built again when next asked for.
	static void HandleRuntimeChanged(const TWeakPtr<FZQRuntime>& Runtime);
	static void DestroyEntries(TArray<TUniquePtr<FEntry>>& Entries);
};
