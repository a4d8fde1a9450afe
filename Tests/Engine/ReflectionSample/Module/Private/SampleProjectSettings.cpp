/*
 * Supplies the constructor default for the pause keys and a fixed list of theme names.
 */
#include "SampleProjectSettings.h"

USampleProjectSettings::USampleProjectSettings(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PauseKeys = {TEXT("Escape"), TEXT("Gamepad_Special_Right")};
}

TArray<FString> USampleProjectSettings::GetThemeIds()
{
	return {TEXT("noir"), TEXT("ocean")};
}
