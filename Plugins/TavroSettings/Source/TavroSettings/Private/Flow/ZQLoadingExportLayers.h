// The layers text that a loading-screen plugin reads: the loading images, tips and level titles of
// every recipe, translated, with absolute paths.
#pragma once

#include "CoreMinimal.h"

#include <string>

class FZQRuntime;

namespace ZQBridge
{
	struct FLayerSource
	{
		// Absolute with forward slashes; a recipe asset without a source file gives its object path.
		FString Path;
		// The folder the recipe's relative paths resolve against.
		FString Root;
		FString Text;
	};

	// The recipes the runtime compiles, read again: the shipped folders, the project's recipe
	// folder and the project's recipe assets (an asset whose file is in that folder only once).
	TArray<FLayerSource> CollectLayerSources(FZQRuntime& Runtime);
	// Appends the recipe files directly inside the folder, in name order ignoring case; an empty
	// root makes each file's own folder its root.
	void ScanRecipeFolder(const FString& Folder, const FString& Root, TArray<FLayerSource>& Sources);
	// "zqset 1" and one layer per document with loading content. Imports are read only inside the
	// runtime's read roots.
	FString WriteLoadingLayers(FZQRuntime& Runtime, const TArray<FLayerSource>& Sources);
	// The runtime's translation of the key in the namespace; the English text when that is empty.
	std::string TranslateText(FZQRuntime& Runtime, const std::string& Namespace, const std::string& Key, const std::string& English);
}
