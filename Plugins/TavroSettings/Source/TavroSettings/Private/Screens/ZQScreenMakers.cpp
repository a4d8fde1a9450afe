// The installed screen makers.
#include "Screens/ZQScreenMakers.h"

namespace
{
	ZQScreens::FSettingsScreenMaker& GetSettingsScreenMaker()
	{
		static ZQScreens::FSettingsScreenMaker Maker;
		return Maker;
	}
}

void ZQScreens::SetSettingsScreenMaker(FSettingsScreenMaker Maker)
{
	GetSettingsScreenMaker() = MoveTemp(Maker);
}

TSharedPtr<IZQScreen> ZQScreens::MakeSettingsScreen(const FZQScreenContext& Context, const FTavroSettingsOpenOptions& Options)
{
	const FSettingsScreenMaker& Maker = GetSettingsScreenMaker();
	return Maker ? Maker(Context, Options) : nullptr;
}
