#pragma once

#include "CoreMinimal.h"
#include "SampleTypes.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "SampleObject.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FSampleValueChanged, const FString&, SettingId, int32, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FSampleSimpleEvent);
DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(int32, FSampleScorer, int32, Input);

// Functions of every kind, reached by name, and the handlers that dynamic delegates bind to.
UCLASS(Blueprintable)
class USampleObject : public UObject
{
	GENERATED_BODY()

public:
	// A delegate type declared inside the class: its signature belongs to the class.
	DECLARE_DYNAMIC_DELEGATE_OneParam(FSampleCodeHandler, int32, Code);

	UFUNCTION(BlueprintCallable, Category = "Sample")
	int32 AddNumbers(int32 A, int32 B) const;

	UFUNCTION(BlueprintPure, Category = "Sample")
	static FString Describe(ESampleQuality Quality, const FSampleEntry& Entry);

	UFUNCTION(BlueprintCallable, Category = "Sample")
	bool SplitSize(const FIntPoint& Size, int32& OutWidth, int32& OutHeight);

	UFUNCTION(BlueprintCallable, Category = "Sample")
	ESampleQuality NextQuality(ESampleQuality Quality) const;

	UFUNCTION(BlueprintPure, Category = "Sample")
	TArray<FName> GetTags() const;

	UFUNCTION(BlueprintCallable, Category = "Sample")
	void SetTarget(UObject* InTarget, UPARAM(ref) float& Weight);

	// The native default declines a request of fewer than four entries.
	UFUNCTION(BlueprintNativeEvent, Category = "Sample")
	bool PresentScreen(const FSampleEntry& Request);

	UFUNCTION(BlueprintImplementableEvent, Category = "Sample")
	void OnRefresh(const FText& Title, int32 Count);

	UFUNCTION()
	void HandleValueChanged(const FString& SettingId, int32 Value);

	UFUNCTION()
	void HandleSimple();

	UFUNCTION()
	int32 Score(int32 Input);

	UFUNCTION()
	void HandleCode(int32 Code);

	UPROPERTY(BlueprintAssignable)
	FSampleValueChanged OnValueChanged;

	UPROPERTY(BlueprintAssignable)
	FSampleSimpleEvent OnSimple;

	UPROPERTY()
	FSampleScorer Scorer;

	UPROPERTY()
	FSampleCodeHandler CodeHandler;

	UPROPERTY(EditAnywhere)
	TObjectPtr<UObject> Target;

	UPROPERTY()
	TArray<TObjectPtr<USampleObject>> Children;

	UPROPERTY()
	TWeakObjectPtr<UObject> WeakTarget;

	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<USampleObject> Picture;

	UPROPERTY(EditAnywhere)
	TSubclassOf<USampleObject> ChildClass;

	UPROPERTY(EditAnywhere)
	TEnumAsByte<ESampleLegacy::Type> Legacy;

	UPROPERTY(EditAnywhere)
	double Ratio = 0.5;

	UPROPERTY(EditAnywhere)
	FName Tag = TEXT("Sample");

	// What the handlers received, in order (not reflected).
	TArray<FString> Received;
	int32 RefreshCount = 0;

private:
	UFUNCTION()
	void HandleSelection(FString Item, ESampleLegacy::Type Selection);
};

// Never named by the tests' code: found by path only, so it must still be registered.
UCLASS(Abstract)
class USampleAbstract : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Value = 1;
};
