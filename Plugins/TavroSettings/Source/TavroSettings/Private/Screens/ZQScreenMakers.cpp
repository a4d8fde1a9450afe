// The installed screen makers.
#include "Screens/ZQScreenMakers.h"

namespace
{
	// The maker lives in a function-local static, so it is constructed on first use, whatever the
	// order in which modules install or ask for it.
	ZQScreens::FSettingsScreenMaker& GetSettingsScreenMaker()
	{
		static ZQScreens::FSettingsScreenMaker Maker;
		return Maker;
	}

	ZQScreens::FDialogScreenMaker& GetProjectDialogScreenMaker()
	{
		static ZQScreens::FDialogScreenMaker Maker;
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
	// Calling an unset TFunction would assert, so the check turns "none installed" into null, the
	// same result as a maker that gives no screen.
	return Maker ? Maker(Context, Options) : nullptr;
}

void ZQScreens::SetProjectDialogScreenMaker(FDialogScreenMaker Maker)
{
	GetProjectDialogScreenMaker() = MoveTemp(Maker);
}

TSharedPtr<IZQScreen> ZQScreens::MakeProjectDialogScreen(const FZQScreenContext& Context, int32 DialogId, const FTavroDialogSpec& Spec, const TFunction<void(FName)>& OnAnswer)
{
	const FDialogScreenMaker& Maker = GetProjectDialogScreenMaker();
	// OnAnswer is only borrowed for the call, so a maker whose screen answers later has to copy
	// it.
	return Maker ? Maker(Context, DialogId, Spec, OnAnswer) : nullptr;
}
