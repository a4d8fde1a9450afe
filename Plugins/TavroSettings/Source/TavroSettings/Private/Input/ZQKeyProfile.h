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

	// Enhanced Input's per-mapping query of a rebuild: a player-mappable mapping is answered as the
	// engine's profile answers it; any other with the keys of its context row, no keys when the
	// profile holds none for it (the mapping keeps its own key).
	int32 GetPlayerMappedKeysForRebuildControlMappings(const FEnhancedActionKeyMapping& DefaultMapping, TArray<FKey>& OutKeys) const override;
	// The keys that replace a context mapping's key: by its row id, else by its legacy
	// "<action>/<key>" id; null when the profile holds none.
	const TArray<FKey>* FindContextRowKeys(const FEnhancedActionKeyMapping& Mapping) const;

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
