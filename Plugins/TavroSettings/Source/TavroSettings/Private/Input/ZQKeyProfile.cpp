// The framework's Enhanced Input key profile: its rows, its answer to the per-mapping query of a
// rebuild, and the emptying of a player's.
#include "Input/ZQKeyProfile.h"

#include "Engine/LocalPlayer.h"
#include "EnhancedActionKeyMapping.h"
#include "EnhancedInputSubsystems.h"
#include "Input/ZQInputNames.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "InputTriggers.h"

const TCHAR* const UZQKeyProfile::ProfileId = TEXT("TavroSettings.Profile");

void UZQKeyProfile::SetRows(const TMap<FString, TArray<FKey>>& Rows)
{
	// A caller may pass back the map that GetContextRowKeys returned. The copy is then skipped and
	// only the legacy index is rebuilt.
	if (&Rows != &ContextRowKeys)
	{
		ContextRowKeys = Rows;
	}
	LegacyRowIds.Reset();
	for (const TPair<FString, TArray<FKey>>& Row : ContextRowKeys)
	{
		// "<context path>/<action>/<key>": the legacy id is its last two parts.
		int32 KeySlash = INDEX_NONE;
		// An id without two separators stays in ContextRowKeys and can be found by its full id,
		// but it gets no legacy id.
		if (!Row.Key.FindLastChar(TCHAR('/'), KeySlash) || KeySlash == 0)
		{
			continue;
		}
		// For "/Game/IMC_A/IA_Jump/SpaceBar" KeySlash is 19, the search in the first 19 characters
		// finds the slash at 11, and Mid(12) gives the legacy id "IA_Jump/SpaceBar".
		const int32 ActionSlash = Row.Key.Left(KeySlash).Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (ActionSlash == INDEX_NONE)
		{
			continue;
		}
		LegacyRowIds.FindOrAdd(Row.Key.Mid(ActionSlash + 1)).Add(Row.Key);
	}
	for (TPair<FString, TArray<FString>>& Legacy : LegacyRowIds)
	{
		// Map order is not something to rely on. Sorting makes FindContextRowKeys pick the same
		// row each time when several contexts share an action and key.
		Legacy.Value.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	}
}

int32 UZQKeyProfile::GetPlayerMappedKeysForRebuildControlMappings(const FEnhancedActionKeyMapping& DefaultMapping, TArray<FKey>& OutKeys) const
{
	if (DefaultMapping.IsPlayerMappable())
	{
		return Super::GetPlayerMappedKeysForRebuildControlMappings(DefaultMapping, OutKeys);
	}
	OutKeys.Reset();
	if (ContextRowKeys.IsEmpty() || !DefaultMapping.Action)
	{
		return 0;
	}
	const TArray<FKey>* Keys = FindContextRowKeys(DefaultMapping);
	// No row and an empty row differ: without a row the answer is 0 and the mapping keeps its key,
	// while an emptied row reaches the end and returns one invalid key.
	if (!Keys)
	{
		return 0;
	}
	for (const FKey& Key : *Keys)
	{
		// Unset slots and duplicates are dropped, so a row holding E, E and an invalid key yields
		// just E and returns 1.
		if (Key.IsValid())
		{
			OutKeys.AddUnique(Key);
		}
	}
	// A row the player emptied: one invalid key, so that the mapping maps nothing.
	if (OutKeys.IsEmpty())
	{
		OutKeys.Add(EKeys::Invalid);
	}
	return OutKeys.Num();
}

// Tries the exact row id first, which needs the context. A mapping with no modifiers or triggers
// of its own cannot reveal its context and is looked up by the legacy id alone.
const TArray<FKey>* UZQKeyProfile::FindContextRowKeys(const FEnhancedActionKeyMapping& Mapping) const
{
	// A mapping does not know its context: the modifiers and triggers it owns are made inside it.
	const UInputMappingContext* Context = nullptr;
	for (const UInputModifier* Modifier : Mapping.Modifiers)
	{
		if (Modifier && (Context = Modifier->GetTypedOuter<UInputMappingContext>()) != nullptr)
		{
			break;
		}
	}
	if (!Context)
	{
		for (const UInputTrigger* Trigger : Mapping.Triggers)
		{
			if (Trigger && (Context = Trigger->GetTypedOuter<UInputMappingContext>()) != nullptr)
			{
				break;
			}
		}
	}
	const FString LegacyId = ZQInput::MakeActionKeyId(Mapping.Action, Mapping.Key);
	if (Context)
	{
		if (const TArray<FKey>* Keys = ContextRowKeys.Find(ZQInput::MakeKeyRowId(Context, Mapping.Action, Mapping.Key)))
		{
			return Keys;
		}
	}
	if (const TArray<FString>* RowIds = LegacyRowIds.Find(LegacyId))
	{
		// If IMC_Car and IMC_Foot in the same folder both map IA_Use to E, the ids sort with
		// IMC_Car first, so its keys are the answer for both when the context is unknown.
		for (const FString& RowId : *RowIds)
		{
			if (const TArray<FKey>* Keys = ContextRowKeys.Find(RowId))
			{
				return Keys;
			}
		}
	}
	return nullptr;
}

namespace ZQInput
{
	void ClearPlayerKeyProfile(ULocalPlayer* Player)
	{
		UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player);
		const UEnhancedInputUserSettings* Settings = Subsystem ? Subsystem->GetUserSettings() : nullptr;
		UZQKeyProfile* Profile = Settings ? Cast<UZQKeyProfile>(Settings->GetKeyProfileWithId(UZQKeyProfile::ProfileId)) : nullptr;
		if (!Profile)
		{
			return;
		}
		Profile->SetRows(TMap<FString, TArray<FKey>>());
		// New rows take effect only when Enhanced Input queries the profile again, hence the
		// request. Subsystem cannot be null here, since the profile was reached through it.
		Subsystem->RequestRebuildControlMappings();
	}
}
