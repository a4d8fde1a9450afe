// The main or pause menu drawn by a project's widget: the screen that shows it, keeps its title
// and items up to date while open and lets go of it when closed.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"
#include "TavroSettingsMenuTypes.h"
#include "UObject/StrongObjectPtr.h"

class FZQRuntime;
class SBox;
class UTavroMenuScreenWidget;
class UClass;

class FZQWidgetMenuScreen final : public IZQScreen, public TSharedFromThis<FZQWidgetMenuScreen>
{
public:
	FZQWidgetMenuScreen(ETavroScreen InKind, const FZQScreenContext& Context, UTavroMenuScreenWidget* InWidget);
	~FZQWidgetMenuScreen() override;
	FZQWidgetMenuScreen(const FZQWidgetMenuScreen&) = delete;
	FZQWidgetMenuScreen& operator=(const FZQWidgetMenuScreen&) = delete;

	ETavroScreen GetKind() const override { return Kind; }
	TSharedRef<SWidget> GetWidget() override;
	void Open() override;
	float GetOpenProgress() const override { return 1.0f; }
	void Close(TFunction<void()> OnClosed) override;
	// Back never closes the main menu; the stack closes the pause menu.
	bool HandleBack() override { return Kind == ETavroScreen::MainMenu; }
	void FocusForUser(int32 UserIndex) override;
	void CancelPendingFocus() override {}
	bool IsModal() const override { return true; }

	// The widget's title and items anew; OnMenuRefresh fires only when something it shows changed.
	void Refresh();
	// The menu's title and items for the player; nothing without a runtime.
	void BuildItems(FText& OutTitle, TArray<FTavroMenuItemView>& OutItems) const;
	void ReleaseWidget();
	// What the widget is shown first, set before the screen opens.
	void FillItems();

	UTavroMenuScreenWidget* GetMenuWidget() const { return Widget.Get(); }

private:
	void RemoveTicker();

	ETavroScreen Kind;
	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	TSharedPtr<FZQRuntime> Runtime;
	TStrongObjectPtr<UTavroMenuScreenWidget> Widget;
	TSharedPtr<SBox> Box;
	FText Title;
	TArray<FTavroMenuItemView> Items;
	FTSTicker::FDelegateHandle RefreshTicker;
};

namespace ZQScreens
{
	// The project settings' class for the main menu (MainMenu) or the pause menu (PauseMenu) when
	// usable; null for any other kind.
	UClass* FindMenuWidgetClass(ETavroScreen Kind);
	UTavroMenuScreenWidget* CreateMenuWidget(const FZQScreenContext& Context, UClass* Class);
}
