// The framework's Enhanced Input key profile, in which the players' rebound keys live.
#pragma once

#include "CoreMinimal.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "ZQKeyProfile.generated.h"

// Made by the input service in each player's Enhanced Input user settings; never picked in the
// editor. Until the service fills it, it answers as the engine's own profile does.
UCLASS(HideDropdown)
class UZQKeyProfile : public UEnhancedPlayerMappableKeyProfile
{
	GENERATED_BODY()
};
