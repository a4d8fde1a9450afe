// The menu controller's running and stepping of main and pause menu items for a player.
#include "Flow/ZQMenuController.h"

bool FZQMenuController::RunItem(FName /*ItemId*/, ULocalPlayer* /*Player*/)
{
	return false;
}

bool FZQMenuController::StepItem(FName /*ItemId*/, int32 /*Direction*/, ULocalPlayer* /*Player*/)
{
	return false;
}
