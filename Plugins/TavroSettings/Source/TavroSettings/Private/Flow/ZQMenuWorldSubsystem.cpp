// The world subsystem that hands a world's begin-play to the menu flow.
#include "Flow/ZQMenuWorldSubsystem.h"

void UZQMenuWorldSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
	Super::OnWorldBeginPlay(InWorld);
}

bool UZQMenuWorldSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}
