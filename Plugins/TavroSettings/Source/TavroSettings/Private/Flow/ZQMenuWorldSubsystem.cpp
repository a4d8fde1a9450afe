// The world subsystem that hands a world's begin-play to the menu flow.
#include "Flow/ZQMenuWorldSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "TavroMenuSubsystem.h"

void UZQMenuWorldSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
	Super::OnWorldBeginPlay(InWorld);
	if (UTavroMenuSubsystem* Menus = UTavroMenuSubsystem::Get(InWorld.GetGameInstance()))
	{
		Menus->HandleWorldBeginPlay(InWorld);
	}
}

bool UZQMenuWorldSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}
