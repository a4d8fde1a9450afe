// The framework's Enhanced Input key profile and the emptying of a player's.
#include "Input/ZQKeyProfile.h"

#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"

const TCHAR* const UZQKeyProfile::ProfileId = TEXT("TavroSettings.Profile");

void UZQKeyProfile::SetRows(const TMap<FString, TArray<FKey>>& Rows)
{
	ContextRowKeys = Rows;
	LegacyRowIds.Reset();
	for (const TPair<FString, TArray<FKey>>& Row : ContextRowKeys)
	{
		// "<context path>/<action>/<key>": the legacy id is its last two parts.
		int32 KeySlash = INDEX_NONE;
		if (!Row.Key.FindLastChar(TCHAR('/'), KeySlash) || KeySlash == 0)
		{
			continue;
		}
		const int32 ActionSlash = Row.Key.Left(KeySlash).Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (ActionSlash == INDEX_NONE)
		{
			continue;
		}
		LegacyRowIds.FindOrAdd(Row.Key.Mid(ActionSlash + 1)).Add(Row.Key);
	}
	for (TPair<FString, TArray<FString>>& Legacy : LegacyRowIds)
	{
		Legacy.Value.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	}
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
		Subsystem->RequestRebuildControlMappings();
	}
}
