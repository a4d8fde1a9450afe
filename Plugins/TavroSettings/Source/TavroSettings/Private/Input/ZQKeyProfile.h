// The framework's Enhanced Input key profile, which answers Enhanced Input's per-mapping key query
// for the rows that are not player mappable.
#pragma once

#include "CoreMinimal.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "ZQKeyProfile.generated.h"

class ULocalPlayer;

// Made by the input service in each player's Enhanced Input user settings under ProfileId; never
// picked in the editor.
UCLASS(HideDropdown)
class UZQKeyProfile : public UEnhancedPlayerMappableKeyProfile
{
	GENERATED_BODY()

public:
	// The id of the profile in a player's user settings.
	static const TCHAR* const ProfileId;

	// Replaces the keys of every single-key context row and the index of their legacy ids.
	void SetRows(const TMap<FString, TArray<FKey>>& Rows);

	const TMap<FString, TArray<FKey>>& GetContextRowKeys() const { return ContextRowKeys; }
	const TMap<FString, TArray<FString>>& GetLegacyRowIds() const { return LegacyRowIds; }

private:
	// Single-key context row id to the keys that replace that mapping's key.
	TMap<FString, TArray<FKey>> ContextRowKeys;
	// "<action>/<key>" to the ids of ContextRowKeys ending in it, ascending, letter case ignored.
	TMap<FString, TArray<FString>> LegacyRowIds;
};

namespace ZQInput
{
	// Empties the plugin's key profile of the player and has Enhanced Input rebuild the player's
	// mappings; nothing for a null player, one without user settings or without that profile.
	void ClearPlayerKeyProfile(ULocalPlayer* Player);
}
