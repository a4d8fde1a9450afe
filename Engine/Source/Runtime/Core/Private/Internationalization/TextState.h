#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <atomic>
#include <mutex>

namespace UE::Core::Private
{
	// Translations and the revision that tells localized and generated texts to rebuild.
	struct FTextState
	{
		struct FTranslation
		{
			FString Culture;
			FString Namespace;
			FString Key;
			FString Source;
			FString Translation;
		};

		std::mutex Mutex;
		TArray<FTranslation> Translations;
		TArray<FString> LocalizedCultureNames;
		std::atomic<uint32> Revision{1};
	};

	FTextState& GetTextState();
	uint32 GetTextRevision();
	void BumpTextRevision();
	// The translation of a localized text in the current culture or its parents; the source must match.
	bool FindTranslation(const FString& Namespace, const FString& Key, const FString& Source, FString& OutTranslation);
	void ResetInternationalization();
}
