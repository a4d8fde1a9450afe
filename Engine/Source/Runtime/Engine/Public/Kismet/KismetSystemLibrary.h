// Mirrors the engine's Kismet/KismetSystemLibrary.h: UKismetSystemLibrary.
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetSystemLibrary.generated.h"

class APlayerController;

namespace EQuitPreference
{
	enum Type : uint8
	{
		Quit,
		Background,
	};
}

// The engine's system helpers for Blueprints.
UCLASS()
class ENGINE_API UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Recorded (StandIn::GetRecordedCalls); quitting runs the console command "quit" on the given
	// player, else on the first player of the object's world, and nothing happens without one.
	static void QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer, TEnumAsByte<EQuitPreference::Type> QuitPreference, bool bIgnorePlatformRestrictions);

	// Window sizes convenient on the primary display. The stand-in's rule: the usual sizes from
	// 800 x 600 to 3840 x 2160 that fit the primary display's work area as the display metrics a
	// test set give it, smallest first; false, and none, without a primary display.
	static bool GetConvenientWindowedResolutions(TArray<FIntPoint>& Resolutions);
};
