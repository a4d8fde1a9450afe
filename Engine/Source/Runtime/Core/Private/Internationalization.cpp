/*
 * Keeps the current culture, a fixed table of known cultures and the translations added through
 * StandIn::AddTranslation, and finds the translation that fits. SetCurrentCulture looks a name up
 * in the table, and a real change raises the text revision before listeners are told.
 * FindTranslation expands the current culture's name into a list from most to least specific and
 * searches the translations in that order. The shared FTextState guards its translations and
 * localized names with a mutex, while its revision is an atomic counter. Language, locale and
 * culture are one and the same setting here.
 */
#include "Internationalization/Internationalization.h"

#include "Internationalization/Culture.h"
#include "Internationalization/TextState.h"
#include "Internationalization/TextLocalizationManager.h"
#include "StandIn/CoreStandIn.h"

#include <atomic>
#include <mutex>

namespace
{
	struct FCultureRow
	{
		const TCHAR* Name;
		const TCHAR* NativeName;
		const TCHAR* EnglishName;
		TCHAR Decimal;
		const TCHAR* Grouping;
		// {0} marks where the number goes: German puts a no-break space between number and sign,
		// and Turkish puts the sign first.
		const TCHAR* Percent;
	};

	// The cultures the stand-in knows, with the number symbols of their usual formatting.
	const FCultureRow CultureRows[] = {
		{TEXT("en"), TEXT("English"), TEXT("English"), TEXT('.'), TEXT(","), TEXT("{0}%")},
		{TEXT("en-US"), TEXT("English (United States)"), TEXT("English (United States)"), TEXT('.'), TEXT(","), TEXT("{0}%")},
		{TEXT("en-GB"), TEXT("English (United Kingdom)"), TEXT("English (United Kingdom)"), TEXT('.'), TEXT(","), TEXT("{0}%")},
		{TEXT("de"), TEXT("Deutsch"), TEXT("German"), TEXT(','), TEXT("."), TEXT("{0}\u00A0%")},
		{TEXT("de-DE"), TEXT("Deutsch (Deutschland)"), TEXT("German (Germany)"), TEXT(','), TEXT("."), TEXT("{0}\u00A0%")},
		{TEXT("fr"), TEXT("français"), TEXT("French"), TEXT(','), TEXT("\u202F"), TEXT("{0}\u202F%")},
		{TEXT("fr-FR"), TEXT("français (France)"), TEXT("French (France)"), TEXT(','), TEXT("\u202F"), TEXT("{0}\u202F%")},
		{TEXT("es"), TEXT("español"), TEXT("Spanish"), TEXT(','), TEXT("."), TEXT("{0}\u00A0%")},
		{TEXT("es-ES"), TEXT("español (España)"), TEXT("Spanish (Spain)"), TEXT(','), TEXT("."), TEXT("{0}\u00A0%")},
		{TEXT("es-419"), TEXT("español (Latinoamérica)"), TEXT("Spanish (Latin America)"), TEXT('.'), TEXT(","), TEXT("{0}\u00A0%")},
		{TEXT("it"), TEXT("italiano"), TEXT("Italian"), TEXT(','), TEXT("."), TEXT("{0}%")},
		{TEXT("pt-BR"), TEXT("português (Brasil)"), TEXT("Portuguese (Brazil)"), TEXT(','), TEXT("."), TEXT("{0}%")},
		{TEXT("pl"), TEXT("polski"), TEXT("Polish"), TEXT(','), TEXT("\u00A0"), TEXT("{0}%")},
		{TEXT("ru"), TEXT("русский"), TEXT("Russian"), TEXT(','), TEXT("\u00A0"), TEXT("{0}\u00A0%")},
		{TEXT("tr"), TEXT("Türkçe"), TEXT("Turkish"), TEXT(','), TEXT("."), TEXT("%{0}")},
		{TEXT("nl"), TEXT("Nederlands"), TEXT("Dutch"), TEXT(','), TEXT("."), TEXT("{0}%")},
		{TEXT("sv"), TEXT("svenska"), TEXT("Swedish"), TEXT(','), TEXT("\u00A0"), TEXT("{0}\u00A0%")},
		{TEXT("ja"), TEXT("日本語"), TEXT("Japanese"), TEXT('.'), TEXT(","), TEXT("{0}%")},
		{TEXT("ko"), TEXT("한국어"), TEXT("Korean"), TEXT('.'), TEXT(","), TEXT("{0}%")},
		{TEXT("zh-Hans"), TEXT("中文（简体）"), TEXT("Chinese (Simplified)"), TEXT('.'), TEXT(","), TEXT("{0}%")},
		{TEXT("zh-Hant"), TEXT("中文（繁體）"), TEXT("Chinese (Traditional)"), TEXT('.'), TEXT(","), TEXT("{0}%")},
	};

	// Built once and constant afterwards, so it is read without a lock.
	struct FCultureTable
	{
		FCultureTable()
		{
			for (const FCultureRow& Row : CultureRows)
			{
				FCulture::FNumberSymbols Symbols;
				Symbols.DecimalSeparator = Row.Decimal;
				Symbols.GroupingSeparator = Row.Grouping;
				Symbols.PercentPattern = Row.Percent;
				Cultures.Add(MakeShared<const FCulture>(Row.Name, Row.NativeName, Row.EnglishName, Symbols));
			}
			FCulture::FNumberSymbols InvariantSymbols;
			// Kept outside Cultures, so neither Find nor GetCultureNames returns it. It keeps the
			// default number symbols.
			Invariant = MakeShared<const FCulture>(TEXT(""), TEXT("Invariant Language (Invariant Country)"), TEXT("Invariant Language (Invariant Country)"), InvariantSymbols);
		}

		FCulturePtr Find(const FString& Name) const
		{
			// Both "en_US" and "en-US" are accepted. There is no fallback to a parent: "en-AU" is
			// not in the table and gives null, not "en".
			const FString Wanted = Name.Replace(TEXT("_"), TEXT("-"));
			for (const FCultureRef& Culture : Cultures)
			{
				if (Culture->GetName() == Wanted)
				{
					return Culture;
				}
			}
			return nullptr;
		}

		TArray<FCultureRef> Cultures;
		FCulturePtr Invariant;
	};

	const FCultureTable& GetCultureTable()
	{
		static const FCultureTable Table;
		return Table;
	}

	// Lives outside the singleton, so IsAvailable can be asked before it is built or after it is
	// destroyed without creating it.
	std::atomic<bool> bInternationalizationAlive{false};
}

namespace UE::Core::Private
{
	FTextState& GetTextState()
	{
		static FTextState State;
		return State;
	}

	uint32 GetTextRevision()
	{
		return GetTextState().Revision.load();
	}

	void BumpTextRevision()
	{
		++GetTextState().Revision;
	}

	bool FindTranslation(const FString& Namespace, const FString& Key, const FString& Source, FString& OutTranslation)
	{
		FTextState& State = GetTextState();
		// Worked out before State.Mutex is taken, so the lock covers nothing but the search.
		const TArray<FString> Cultures = FInternationalization::Get().GetPrioritizedCultureNames(FInternationalization::Get().GetCurrentCulture()->GetName());
		std::lock_guard<std::mutex> Lock(State.Mutex);
		// Cultures form the outer loop, so the more specific one wins whatever the order of
		// adding: for "de-DE", an entry for "de-DE" beats one for "de". Between equal entries the
		// first added wins.
		for (const FString& Culture : Cultures)
		{
			for (const FTextState::FTranslation& Entry : State.Translations)
			{
				// The source text must match as well, so a translation made for an older wording
				// is passed over.
				if (Entry.Culture == Culture && Entry.Namespace.Equals(Namespace) && Entry.Key.Equals(Key) && Entry.Source.Equals(Source))
				{
					OutTranslation = Entry.Translation;
					return true;
				}
			}
		}
		return false;
	}

	void ResetInternationalization()
	{
		FTextState& State = GetTextState();
		{
			// The lock ends with this block and is not held while the culture changes below.
			std::lock_guard<std::mutex> Lock(State.Mutex);
			State.Translations.Reset();
			State.LocalizedCultureNames.Reset();
		}
		// Listeners of the world being reset may be gone: they hear nothing of it.
		FInternationalization::Get().OnCultureChanged().Clear();
		FInternationalization::Get().SetCurrentCulture(TEXT("en"));
		// SetCurrentCulture raises the revision only when the culture differs. The translations
		// were dropped in any case, so it must rise here even if the culture was already "en".
		BumpTextRevision();
	}
}

void StandIn::AddTranslation(const FString& Culture, const FString& Namespace, const FString& Key, const FString& Source, const FString& Translation)
{
	UE::Core::Private::FTextState& State = UE::Core::Private::GetTextState();
	{
		std::lock_guard<std::mutex> Lock(State.Mutex);
		// Stored with dashes, because FindTranslation compares it with names from
		// GetPrioritizedCultureNames, which use dashes too.
		State.Translations.Add({Culture.Replace(TEXT("_"), TEXT("-")), Namespace, Key, Source, Translation});
	}
	// Adding a translation can change the result for text already looked up, so the revision has
	// to move.
	UE::Core::Private::BumpTextRevision();
}

void StandIn::SetLocalizedCultureNames(const TArray<FString>& CultureNames)
{
	UE::Core::Private::FTextState& State = UE::Core::Private::GetTextState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	State.LocalizedCultureNames = CultureNames;
}

FCulture::FCulture(const FString& InName, const FString& InNativeName, const FString& InEnglishName, const FNumberSymbols& InSymbols)
	: Name(InName), NativeName(InNativeName), EnglishName(InEnglishName), Symbols(InSymbols)
{
}

FString FCulture::GetTwoLetterISOLanguageName() const
{
	int32 Dash = INDEX_NONE;
	// Cuts at the first dash: "es-419" gives "es", and a name without a dash is returned whole.
	return Name.FindChar(TEXT('-'), Dash) ? Name.Left(Dash) : Name;
}

FString FCulture::GetThreeLetterISOLanguageName() const
{
	static const TCHAR* const Pairs[][2] = {{TEXT("en"), TEXT("eng")}, {TEXT("de"), TEXT("deu")}, {TEXT("fr"), TEXT("fra")}, {TEXT("es"), TEXT("spa")},
		{TEXT("it"), TEXT("ita")}, {TEXT("pt"), TEXT("por")}, {TEXT("pl"), TEXT("pol")}, {TEXT("ru"), TEXT("rus")}, {TEXT("tr"), TEXT("tur")},
		{TEXT("nl"), TEXT("nld")}, {TEXT("sv"), TEXT("swe")}, {TEXT("ja"), TEXT("jpn")}, {TEXT("ko"), TEXT("kor")}, {TEXT("zh"), TEXT("zho")}};
	const FString Language = GetTwoLetterISOLanguageName();
	for (const auto& Pair : Pairs)
	{
		if (Language == Pair[0])
		{
			return Pair[1];
		}
	}
	// A language without an entry in Pairs keeps the code it has in its name.
	return Language;
}

FString FCulture::GetRegion() const
{
	TArray<FString> Parts;
	Name.ParseIntoArray(Parts, TEXT("-"));
	for (int32 Index = 1; Index < Parts.Num(); ++Index)
	{
		// A part of four characters is taken as the script, any other length as the region:
		// "es-419" gives "419", and "zh-Hans" has no region.
		if (Parts[Index].Len() != 4)
		{
			return Parts[Index];
		}
	}
	return FString();
}

FString FCulture::GetScript() const
{
	TArray<FString> Parts;
	Name.ParseIntoArray(Parts, TEXT("-"));
	for (int32 Index = 1; Index < Parts.Num(); ++Index)
	{
		// The counterpart of GetRegion: "zh-Hans" gives "Hans", and "en-US" gives an empty string.
		if (Parts[Index].Len() == 4)
		{
			return Parts[Index];
		}
	}
	return FString();
}

bool FCulture::UsesTurkicCaseMapping() const
{
	const FString Language = GetTwoLetterISOLanguageName();
	// These languages pair dotted and dotless i separately, so ordinary case conversion gives
	// wrong letters.
	return Language == TEXT("tr") || Language == TEXT("az");
}

TArray<FString> FCulture::GetPrioritizedParentCultureNames() const
{
	return FInternationalization::Get().GetPrioritizedCultureNames(Name);
}

FInternationalization& FInternationalization::Get()
{
	static FInternationalization Instance;
	return Instance;
}

bool FInternationalization::IsAvailable()
{
	return bInternationalizationAlive.load();
}

// Calling GetCultureTable here completes the table before this object, so at exit the table is
// destroyed after it.
FInternationalization::FInternationalization()
	: CurrentCulture(GetCultureTable().Find(TEXT("en")))
{
	bInternationalizationAlive = true;
}

FInternationalization::~FInternationalization()
{
	bInternationalizationAlive = false;
}

FCultureRef FInternationalization::GetCurrentCulture() const
{
	// CurrentCulture is never null: it starts as "en", and SetCurrentCulture stores only cultures
	// it has found.
	return CurrentCulture.ToSharedRef();
}

FCultureRef FInternationalization::GetCurrentLanguage() const
{
	return GetCurrentCulture();
}

FCultureRef FInternationalization::GetCurrentLocale() const
{
	return GetCurrentCulture();
}

FCultureRef FInternationalization::GetDefaultCulture() const
{
	return GetCultureTable().Find(TEXT("en")).ToSharedRef();
}

FCultureRef FInternationalization::GetDefaultLanguage() const
{
	return GetDefaultCulture();
}

FCultureRef FInternationalization::GetInvariantCulture() const
{
	return GetCultureTable().Invariant.ToSharedRef();
}

FCulturePtr FInternationalization::GetCulture(const FString& Name) const
{
	return GetCultureTable().Find(Name);
}

bool FInternationalization::SetCurrentCulture(const FString& Name)
{
	const FCulturePtr Culture = GetCulture(Name);
	// An unknown name leaves the current culture as it was.
	if (!Culture.IsValid())
	{
		return false;
	}
	// Comparing pointers is enough, since the table holds one shared object per culture. Setting
	// the same culture again raises no revision and tells no one.
	if (Culture != CurrentCulture)
	{
		CurrentCulture = Culture;
		UE::Core::Private::BumpTextRevision();
		// Comes last, so a listener that reads the culture or rebuilds its text already sees the
		// new state.
		CultureChangedEvent.Broadcast();
	}
	return true;
}

bool FInternationalization::SetCurrentLanguage(const FString& Name)
{
	return SetCurrentCulture(Name);
}

bool FInternationalization::SetCurrentLocale(const FString& Name)
{
	return SetCurrentCulture(Name);
}

bool FInternationalization::SetCurrentLanguageAndLocale(const FString& Name)
{
	return SetCurrentCulture(Name);
}

// Builds names from the parts alone, without asking the table: "zh-Hant-TW" gives "zh-Hant-TW",
// "zh-TW", "zh-Hant", "zh", and "en_US" gives "en-US", "en". An empty name gives an empty list.
TArray<FString> FInternationalization::GetPrioritizedCultureNames(const FString& Name) const
{
	TArray<FString> Parts;
	Name.Replace(TEXT("_"), TEXT("-")).ParseIntoArray(Parts, TEXT("-"));
	TArray<FString> Result;
	if (Parts.IsEmpty())
	{
		return Result;
	}
	const FString& Language = Parts[0];
	FString Script;
	FString Region;
	// Length four means script, as in GetScript. If several parts are of the same kind, the last
	// one is kept.
	for (int32 Index = 1; Index < Parts.Num(); ++Index)
	{
		(Parts[Index].Len() == 4 ? Script : Region) = Parts[Index];
	}
	auto AddUnique = [&Result](const FString& Candidate) {
		if (!Result.Contains(Candidate))
		{
			Result.Add(Candidate);
		}
	};
	if (!Script.IsEmpty() && !Region.IsEmpty())
	{
		AddUnique(Language + TEXT("-") + Script + TEXT("-") + Region);
	}
	if (!Region.IsEmpty())
	{
		AddUnique(Language + TEXT("-") + Region);
	}
	if (!Script.IsEmpty())
	{
		AddUnique(Language + TEXT("-") + Script);
	}
	AddUnique(Language);
	return Result;
}

void FInternationalization::GetCultureNames(TArray<FString>& OutCultureNames) const
{
	OutCultureNames.Reset();
	for (const FCultureRef& Culture : GetCultureTable().Cultures)
	{
		OutCultureNames.Add(Culture->GetName());
	}
}

FTextLocalizationManager& FTextLocalizationManager::Get()
{
	static FTextLocalizationManager Instance;
	return Instance;
}

TArray<FString> StandIn::GetLocalizedCultureNames()
{
	UE::Core::Private::FTextState& State = UE::Core::Private::GetTextState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	// Returns a copy made under the lock, so the caller can read it freely afterwards.
	return State.LocalizedCultureNames;
}

uint16 FTextLocalizationManager::GetTextRevision() const
{
	// Keeps the low 16 bits, so 65536 becomes 0. Compare such revisions for equality, not for
	// order.
	return uint16(UE::Core::Private::GetTextRevision());
}
