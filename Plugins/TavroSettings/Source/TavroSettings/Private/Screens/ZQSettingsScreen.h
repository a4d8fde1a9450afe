// The settings screen on a player's screen stack: the settings menu widget built for the player,
// its open progress as the skin's open motion eases it, and the maker the screen stacks build it with.
#pragma once

#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"
#include "TavroSettingsMenuTypes.h"

class SZQMenu;

class FZQSettingsScreen final : public IZQScreen
{
public:
	// The menu opens on the options' page, else on the page the player had open last.
	FZQSettingsScreen(const FZQScreenContext& Context, const FTavroSettingsOpenOptions& Options);

	ETavroScreen GetKind() const override { return ETavroScreen::Settings; }
	TSharedRef<SWidget> GetWidget() override;
	void Open() override;
	// 1 without an open animation; else the skin's open curve (back and spring eased out cubic
	// under reduced motion).
	float GetOpenProgress() const override;
	void Close(TFunction<void()> OnClosed) override;
	// False when the menu has no runtime or is closing already, so that the stack closes it.
	bool HandleBack() override;
	void FocusForUser(int32 InUserIndex) override;
	void CancelPendingFocus() override;
	bool IsModal() const override { return true; }

	const TSharedRef<SZQMenu>& GetMenu() const { return Menu; }

private:
	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	TSharedPtr<FZQRuntime> Runtime;
	int32 UserIndex = 0;
	TFunction<void()> RequestClose;
	TSharedRef<SZQMenu> Menu;
};

namespace ZQScreens
{
	// The plugin's settings screen for the context's player; null without a runtime.
	TSharedPtr<IZQScreen> MakeBuiltInSettingsScreen(const FZQScreenContext& Context, const FTavroSettingsOpenOptions& Options);
	// The players' stacks build their settings screens with the plugin's own maker.
	void InstallSettingsScreenMaker();
}
