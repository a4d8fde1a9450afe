#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Subsystems/SubsystemCollection.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/Object.h"
#include "World.generated.h"

class UGameInstance;

namespace StandIn
{
	struct FWorldAccess;
}

// A world: what it is for, its network role, its game instance and its subsystems, from
// initialisation through play to clean-up.
UCLASS()
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()

public:
	// A world in a package of its own ("/Temp/Untitled_N" unless named), initialised.
	static UWorld* CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName = NAME_None, UPackage* InWorldPackage = nullptr);

	// Makes the world subsystems for this world's type, then tells them all that they are made.
	void InitWorld();
	// Play begins: the world subsystems hear of it.
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }
	void BeginTearingDown();
	// Takes the world subsystems down; safe to repeat.
	void CleanupWorld();

	TEnumAsByte<EWorldType::Type> WorldType = EWorldType::None;
	bool bIsTearingDown = false;

	ENetMode GetNetMode() const { return NetMode; }
	bool IsNetMode(ENetMode Mode) const { return NetMode == Mode; }
	bool IsGameWorld() const;
	bool IsPlayInEditor() const { return WorldType == EWorldType::PIE; }
	bool IsPaused() const { return bPaused; }
	bool IsInitialized() const { return bIsWorldInitialized; }

	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	template <class T>
	T* GetGameInstance() const
	{
		return Cast<T>(OwningGameInstance);
	}
	void SetGameInstance(UGameInstance* NewGameInstance) { OwningGameInstance = NewGameInstance; }
	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	template <typename TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const UWorld* World)
	{
		return World ? World->GetSubsystem<TSubsystemClass>() : nullptr;
	}
	UWorldSubsystem* GetSubsystemBase(TSubclassOf<UWorldSubsystem> SubsystemClass) const
	{
		return SubsystemCollection.GetSubsystem<UWorldSubsystem>(SubsystemClass);
	}
	template <typename TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray() const
	{
		return SubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

private:
	friend struct StandIn::FWorldAccess;

	FSubsystemCollection<UWorldSubsystem> SubsystemCollection;
	UGameInstance* OwningGameInstance = nullptr;
	ENetMode NetMode = NM_Standalone;
	bool bPaused = false;
	bool bBegunPlay = false;
	bool bIsWorldInitialized = false;
};
