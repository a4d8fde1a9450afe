// The input tests' reflected classes.
#include "InputFixtures.h"

#include "CoreGlobals.h"
#include "InputAction.h"

// Gives the reflected test classes their behavior: a key profile that answers from a map, a
// modifier that scales, and a recorder that turns action events into text. The fixture's
// TakeEvents hands that text to the tests.
int32 UTestKeyProfile::GetPlayerMappedKeysForRebuildControlMappings(const FEnhancedActionKeyMapping& DefaultMapping, TArray<FKey>& OutKeys) const
{
	if (const TArray<FKey>* Keys = KeysByMappingName.Find(DefaultMapping.GetMappingName()))
	{
		// An entry with an empty array still counts as an answer: it returns 0 and Super is not
		// asked.
		OutKeys.Append(*Keys);
		return Keys->Num();
	}
	return Super::GetPlayerMappedKeysForRebuildControlMappings(DefaultMapping, OutKeys);
}

FInputActionValue UTestScaleModifier::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime)
{
	(void)PlayerInput;
	(void)DeltaTime;
	// The value type is kept, so 0.25 on a one-dimensional action with Scale 2 gives a
	// one-dimensional 0.5.
	return FInputActionValue(CurrentValue.GetValueType(), CurrentValue.Get<FVector>() * static_cast<double>(Scale));
}

namespace
{
	const TCHAR* EventName(ETriggerEvent Event)
	{
		switch (Event)
		{
		case ETriggerEvent::Started:
			return TEXT("Started");
		case ETriggerEvent::Triggered:
			return TEXT("Triggered");
		case ETriggerEvent::Completed:
			return TEXT("Completed");
		case ETriggerEvent::Ongoing:
			return TEXT("Ongoing");
		case ETriggerEvent::Canceled:
			return TEXT("Canceled");
		case ETriggerEvent::None:
			break;
		}
		return TEXT("None");
	}
}

void UTestActionRecorder::OnAction(const FInputActionInstance& Instance)
{
	// An instance without a source action is written as "?", which keeps the event in second place
	// for tests that split the text.
	const UInputAction* Action = Instance.GetSourceAction();
	Events.Add(FString::Printf(TEXT("%s %s %s @%llu"), Action ? *Action->GetName() : TEXT("?"), EventName(Instance.GetTriggerEvent()), *Instance.GetValue().ToString(),
		static_cast<unsigned long long>(GFrameCounter)));
}
