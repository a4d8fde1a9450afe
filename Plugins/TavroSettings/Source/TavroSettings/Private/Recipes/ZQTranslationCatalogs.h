// Translation catalogs, the cultures a folder offers and the font families of the font folders.
#pragma once

#include "CoreMinimal.h"

namespace zq
{
	struct FontRegistry;
}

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

namespace ZQFontRegistry
{
	// Forgets the scanned font families; the next ScanPluginFonts scans again.
	void Clear();
}

// The font families of the plugin's and the project's font folders, scanned once per process.
const zq::FontRegistry& ScanPluginFonts();
