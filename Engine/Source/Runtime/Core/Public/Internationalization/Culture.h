// Mirrors the engine's Internationalization/Culture.h: FCulture.
#pragma once

#include "Containers/UnrealString.h"
#include "Internationalization/CulturePointer.h"

// A culture of the stand-in's fixed table: its names and the number symbols it formats with.
class FCulture
{
public:
	struct FNumberSymbols
	{
		TCHAR DecimalSeparator = TEXT('.');
		FString GroupingSeparator = TEXT(",");
		FString PlusSign = TEXT("+");
		FString MinusSign = TEXT("-");
		// "{0}" stands for the number.
		FString PercentPattern = TEXT("{0}%");
	};

	FCulture(const FString& InName, const FString& InNativeName, const FString& InEnglishName, const FNumberSymbols& InSymbols);

	const FString& GetName() const { return Name; }
	const FString& GetNativeName() const { return NativeName; }
	const FString& GetEnglishName() const { return EnglishName; }
	const FString& GetDisplayName() const { return EnglishName; }
	FString GetTwoLetterISOLanguageName() const;
	FString GetThreeLetterISOLanguageName() const;
	FString GetNativeLanguage() const { return NativeName; }
	FString GetRegion() const;
	FString GetScript() const;
	const FNumberSymbols& GetNumberSymbols() const { return Symbols; }
	// Cultures whose language upper-cases "i" to a dotted capital.
	bool UsesTurkicCaseMapping() const;
	TArray<FString> GetPrioritizedParentCultureNames() const;

private:
	FString Name;
	FString NativeName;
	FString EnglishName;
	FNumberSymbols Symbols;
};
