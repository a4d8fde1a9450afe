// Least forms of the player entries' document numbers and the input service's saved bindings, on
// which loading and saving documents rely until the player-entry and input work lands.
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "ZQRuntime.h"

int32 FZQRuntime::ChooseDocumentNumber(const FZQPlayerEntry& Entry, bool bUsesPlatformUserIndex) const
{
	const ULocalPlayer* Player = Entry.Player.Get();
	const int32 LocalIndex = Player ? Player->GetLocalPlayerIndex() : -1;
	if (Entry.Mode != EZQPlayerMode::OwnDocument)
	{
		return FMath::Max(LocalIndex, 0);
	}
	const auto IsTaken = [this, &Entry](int32 Number) {
		for (const TUniquePtr<FZQPlayerEntry>& Other : Players)
		{
			if (Other.Get() != &Entry && Other->Mode == EZQPlayerMode::OwnDocument && Other->DocumentNumber == Number)
			{
				return true;
			}
		}
		return false;
	};
	const int32 PlatformIndex = Player ? Player->GetPlatformUserIndex() : -1;
	if (bUsesPlatformUserIndex && PlatformIndex > 0 && !IsTaken(PlatformIndex))
	{
		return PlatformIndex;
	}
	if (LocalIndex >= 1 && !IsTaken(LocalIndex))
	{
		return LocalIndex;
	}
	int32 Number = 1;
	while (IsTaken(Number))
	{
		++Number;
	}
	return Number;
}

void FZQInputService::RestoreSavedBindings(const zq::BindingOverrides& Overrides, ULocalPlayer* /*Player*/)
{
	SharedBindings = Overrides;
}

zq::BindingOverrides FZQInputService::GetSavedBindings(const ULocalPlayer* /*Player*/) const
{
	return SharedBindings;
}
