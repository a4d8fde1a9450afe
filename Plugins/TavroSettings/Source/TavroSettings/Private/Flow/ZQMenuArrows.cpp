// The event an arrow step of a menu item sends.
#include "Flow/ZQMenus.h"

#include "ZQText.h"

namespace ZQMenus
{
	FString ArrowEvent(const zq::MenuItem& Item, int32 Direction)
	{
		if (Direction == 0 || Item.arrowLeft.empty() || Item.arrowRight.empty())
		{
			return FString();
		}
		return ZQText::ToFString(Direction < 0 ? Item.arrowLeft : Item.arrowRight);
	}
}
