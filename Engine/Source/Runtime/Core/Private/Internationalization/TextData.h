#pragma once

#include "Containers/UnrealString.h"
#include "Templates/Function.h"

// The shared, immutable body of a text. Localized and generated texts rebuild their display
// string when the culture or the translations change.
class FTextData
{
public:
	enum class EKind : uint8
	{
		// From a string; shown as given.
		Literal,
		CultureInvariant,
		// From the text macros: namespace, key and source, shown translated when a translation exists.
		Localized,
		// Formats and numbers: rebuilt from their inputs in the current culture.
		Generated,
	};

	EKind Kind = EKind::Literal;
	FString Source;
	FString Namespace;
	FString Key;
	bool bNumeric = false;
	// Builds the display string (bSource false) or the source string (bSource true).
	TFunction<FString(bool bSource)> Generator;

	const FString& GetDisplayString() const;
	const FString& GetSourceString() const;

private:
	mutable FString CachedDisplay;
	mutable FString CachedSource;
	mutable uint32 CachedRevision = 0;
	mutable bool bSourceCached = false;
};
