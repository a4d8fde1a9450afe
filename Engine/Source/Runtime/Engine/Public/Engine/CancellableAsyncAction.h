// Mirrors the engine's Engine/CancellableAsyncAction.h: UCancellableAsyncAction.
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintAsyncActionBase.h"
#include "CancellableAsyncAction.generated.h"

// An asynchronous action the game can cancel; it stays active while registered with a game instance.
UCLASS(Abstract)
class ENGINE_API UCancellableAsyncAction : public UBlueprintAsyncActionBase
{
	GENERATED_BODY()

public:
	// Ends the action without its results: it is ready to be destroyed.
	UFUNCTION(BlueprintCallable, Category = "Async Action")
	virtual void Cancel();

	UFUNCTION(BlueprintCallable, Category = "Async Action")
	virtual bool IsActive() const;

	virtual bool ShouldBroadcastDelegates() const;
	virtual bool IsRegistered() const;
};
