// The settings screen: the settings menu widget on a player's stack, its open progress, and the
// installed maker of the screen.
#include "Screens/ZQSettingsScreen.h"

#include "Screens/ZQScreenMakers.h"
#include "UI/SZQMenu.h"
#include "UI/ZQMenuCore.h"
#include "ZQEasing.h"

namespace
{
	TSharedRef<SZQMenu> MakeSettingsMenu(const FZQScreenContext& Context, const FTavroSettingsOpenOptions& Options)
	{
		return SNew(SZQMenu)
			.Runtime(Context.Runtime)
			.Player(Context.LocalPlayer)
			.ControllerId(Context.UserIndex)
			.ThemeId(Options.Theme)
			.InitialPage(Options.Page)
			.OnScreenBack(FSimpleDelegate::CreateLambda([RequestClose = Context.RequestClose]() {
				// The lambda owns a copy of the request, because the context is only a reference
				// during construction and back arrives much later. An empty request is skipped, as
				// calling it would assert.
				if (RequestClose)
				{
					RequestClose();
				}
			}));
	}
}

// The menu is built in the initialiser list because a TSharedRef member can never be null or
// assigned later.
FZQSettingsScreen::FZQSettingsScreen(const FZQScreenContext& Context, const FTavroSettingsOpenOptions& Options)
	: LocalPlayer(Context.LocalPlayer), Runtime(Context.Runtime), UserIndex(Context.UserIndex), RequestClose(Context.RequestClose), Menu(MakeSettingsMenu(Context, Options))
{
}

TSharedRef<SWidget> FZQSettingsScreen::GetWidget()
{
	return Menu;
}

void FZQSettingsScreen::Open()
{
	Menu->Open();
}

float FZQSettingsScreen::GetOpenProgress() const
{
	const FZQMenuCore* Core = Menu->GetCore();
	// Only a menu in the middle of opening reports partial progress. Without a core, or once the
	// opening has ended, the screen counts as fully open.
	if (!Core || !Core->bOpening)
	{
		return 1.0f;
	}
	return Core->EaseMotion("open", Core->OpenT, uint8(zq::Easing::OutCubic));
}

void FZQSettingsScreen::Close(TFunction<void()> OnClosed)
{
	Menu->Close(MoveTemp(OnClosed));
}

bool FZQSettingsScreen::HandleBack()
{
	return Menu->HandleBack();
}

void FZQSettingsScreen::FocusForUser(int32 InUserIndex)
{
	// A negative index is raised to 0, so -1 focuses for user 0 while 2 stays 2.
	Menu->FocusForUser(FMath::Max(InUserIndex, 0));
}

void FZQSettingsScreen::CancelPendingFocus()
{
	Menu->CancelPendingFocus();
}

TSharedPtr<IZQScreen> ZQScreens::MakeBuiltInSettingsScreen(const FZQScreenContext& Context, const FTavroSettingsOpenOptions& Options)
{
	// The constructor does not check the runtime itself, so this is the place where a context
	// without one is turned away.
	if (!Context.Runtime)
	{
		return nullptr;
	}
	return MakeShared<FZQSettingsScreen>(Context, Options);
}

void ZQScreens::InstallSettingsScreenMaker()
{
	SetSettingsScreenMaker(&MakeBuiltInSettingsScreen);
}
