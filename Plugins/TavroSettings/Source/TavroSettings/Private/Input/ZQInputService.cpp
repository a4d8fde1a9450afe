// The runtime's input service. The key-binding set-up arrives with the input work; until then it
// installs no hook, so unhooking has nothing to remove.
#include "Input/ZQInputService.h"

FZQInputService::~FZQInputService()
{
	Unhook();
}

void FZQInputService::SetupFromRecipes()
{
}

void FZQInputService::Unhook()
{
}
