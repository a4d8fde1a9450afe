// Mirrors the engine's Internationalization/Internationalization.h: FInternationalization.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "Internationalization/Culture.h"
#include "Internationalization/CulturePointer.h"
#include "Internationalization/Text.h"
#include "Misc/EnumClassFlags.h"

// The current culture (language and locale together) and the cultures the stand-in knows.
class FInternationalization
{
public:
	static FInternationalization& Get();
	// False once the system is torn down at process exit.
	static bool IsAvailable();

	DECLARE_EVENT(FInternationalization, FCultureChangedEvent);
	// Returned by reference so that handlers bind to the member itself; a handler added to a copy
	// would not be reached through this object.
	FCultureChangedEvent& OnCultureChanged() { return CultureChangedEvent; }

	FCultureRef GetCurrentCulture() const;
	FCultureRef GetCurrentLanguage() const;
	FCultureRef GetCurrentLocale() const;
	FCultureRef GetDefaultCulture() const;
	FCultureRef GetDefaultLanguage() const;
	FCultureRef GetInvariantCulture() const;
	// The result can be null, unlike the TSharedRef getters above, so test it before use.
	FCulturePtr GetCulture(const FString& Name) const;
	bool SetCurrentCulture(const FString& Name);
	bool SetCurrentLanguage(const FString& Name);
	bool SetCurrentLocale(const FString& Name);
	bool SetCurrentLanguageAndLocale(const FString& Name);
	// "de-AT" gives "de-AT" and "de".
	TArray<FString> GetPrioritizedCultureNames(const FString& Name) const;
	void GetCultureNames(TArray<FString>& OutCultureNames) const;

	FInternationalization();
	~FInternationalization();
	FInternationalization(const FInternationalization&) = delete;
	FInternationalization& operator=(const FInternationalization&) = delete;

private:
	FCultureChangedEvent CultureChangedEvent;
	// One pointer stands for language and locale together. It can be null while GetCurrentCulture
	// returns a TSharedRef, which cannot, so it must be set before that getter converts it.
	FCulturePtr CurrentCulture;
};

// Each flag has its own bit, so a set fits in one value: Game | Native is 2 | 8 = 10.
enum class ELocalizationLoadFlags : uint8
{
	None = 0,
	Editor = 1 << 0,
	Game = 1 << 1,
	Engine = 1 << 2,
	Native = 1 << 3,
	Additional = 1 << 4,
	ForceLocalizedGame = 1 << 5,
	SkipExisting = 1 << 6,
};
// An enum class has no bitwise operators of its own; this macro supplies them.
ENUM_CLASS_FLAGS(ELocalizationLoadFlags)

