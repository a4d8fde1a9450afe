// What the net mode lets a menu travel do.
#include "Flow/ZQTravelPlan.h"

FZQTravelPlan FZQTravelPlan::Make(EZQTravelRequest Request, ENetMode NetMode)
{
	if (Request == EZQTravelRequest::ReturnToMainMenu)
	{
		return {NetMode == NM_Standalone ? EZQTravelKind::OpenLevel : EZQTravelKind::ReturnToMainMenu, true};
	}
	switch (NetMode)
	{
	case NM_Standalone:
		return {EZQTravelKind::OpenLevel, true};
	case NM_ListenServer:
		return {EZQTravelKind::ServerTravel, true};
	default:
		return {};
	}
}
