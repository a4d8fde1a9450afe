// Where the menu's export goes, and the string-table CSV form of the texts for translators.
#pragma once

#include "CoreMinimal.h"

namespace ZQRuntimePrivate
{
	// Exported settings taken from the clipboard or a file are at most 4 MiB.
	inline constexpr int64 MaxExportBytes = 4194304;

	// "TavroSettings/Export.json" in the project's saved folder.
	FString GetExportPath();
	// The field escaped as the engine escapes special characters, its double quotes doubled, and
	// the whole in double quotes.
	FString QuoteCsvField(const FString& Field);
	// Creates the file's folder (with missing parents) and writes the text as UTF-8 without a
	// byte-order mark.
	bool WriteUtf8File(const FString& Path, const FString& Text);
}
