// The reflected helper of the travel tests: a recorder of the menu subsystem's Blueprint events.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TravelTestTypes.generated.h"

// Writes one line per event: "visible <true|false>", "travel <seamless|map>", "lost <reason>".
UCLASS()
class UTravelTestRecorder : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void Visible(bool bVisible);
	UFUNCTION()
	void TravelStarted(bool bSeamless);
	UFUNCTION()
	void ConnectionLost(const FText& Reason);

	TArray<FString> Journal;
};
