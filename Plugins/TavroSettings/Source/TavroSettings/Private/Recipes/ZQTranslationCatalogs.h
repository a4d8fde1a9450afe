// Translation catalogs, the cultures a folder offers and the font files of a folder.
#pragma once

#include "CoreMinimal.h"

namespace ZQLoc
{
	// The cultures of the folder's .po files: each header's language, else the file's base name,
	// with "_" as "-", each once ignoring case.
	void CollectPoCultures(const FString& Folder, TArray<FString>& Cultures);
}

namespace ZQFonts
{
	// The .ttf then .otf file names directly inside the folder, all sorted ignoring case.
	void ScanFolder(const FString& Folder, TArray<FString>& FileNames);
}
