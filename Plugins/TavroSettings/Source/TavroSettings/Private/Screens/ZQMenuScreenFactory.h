// The screen object of an opened main or pause menu: it builds the menu screen widget for a player
// and drives its opening, closing and focus for the player's screens.
#pragma once

#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/Function.h"
#include "UI/SZQMenuScreen.h"

class FZQRuntime;
class ULocalPlayer;
class UWorld;

// What a menu screen is made with; the three delegates are the caller's.
struct FZQMenuScreenParams
{
	TSharedPtr<FZQRuntime> Runtime;
	ETavroScreen Kind = ETavroScreen::MainMenu;
	FString ThemeId;
	TWeakObjectPtr<ULocalPlayer> Player;
	// The player's Slate user; -1 takes every user's input.
	int32 UserIndex = -1;
	bool bTestPause = false;
	bool bMuteSounds = false;
	FZQOnMenuItemActivated OnItemActivated;
	FZQOnMenuItemStepped OnItemStepped;
	// Bound for the pause menu only: back does nothing on the main menu.
	FSimpleDelegate OnBack;
};

class FZQMenuScreen final : public IZQScreen
{
public:
	explicit FZQMenuScreen(FZQMenuScreenParams Params);

	// A pause menu opened in a play-in-editor world while the project asks for the editor's test marker.
	static bool IsTestPause(ETavroScreen Kind, const UWorld* World);

	ETavroScreen GetKind() const override { return Kind; }
	TSharedRef<SWidget> GetWidget() override { return Widget; }
	TSharedRef<SZQMenuScreen> GetMenuWidget() const { return Widget; }
	void Open() override { Widget->Open(); }
	float GetOpenProgress() const override { return GetOpenAmount(); }
	void Close(TFunction<void()> OnClosed) override { Widget->Close(MoveTemp(OnClosed)); }
	// Back never closes the main menu; the stack closes the pause menu.
	bool HandleBack() override { return Kind == ETavroScreen::MainMenu; }
	void FocusForUser(int32 InUserIndex) override { Widget->FocusForUser(FMath::Max(InUserIndex, 0)); }
	void CancelPendingFocus() override { Widget->CancelPendingFocus(); }
	bool IsModal() const override { return true; }
	// The open progress eased out cubic.
	float GetOpenAmount() const;

private:
	ETavroScreen Kind;
	TSharedRef<SZQMenuScreen> Widget;
};

namespace ZQScreens
{
	// The plugin's main or pause menu screen for the context's player: its items run through the
	// player's menu flow, and back on the pause menu closes it through the context. Null without a
	// runtime.
	TSharedPtr<IZQScreen> MakeMenuScreen(const FZQScreenContext& Context, ETavroScreen Kind);

	// Runs or steps a main or pause menu item for the player through the menu flow of the player's
	// game instance; nothing once the player or its menu flow is gone, or while the travel fade
	// darkens the screen.
	void RunItemForScreen(const TWeakObjectPtr<ULocalPlayer>& Player, FName ItemId);
	void StepItemForScreen(const TWeakObjectPtr<ULocalPlayer>& Player, FName ItemId, int32 Direction);
	// The pause menu's back closes it with reason Player; the main menu has no back (an empty callback).
	TFunction<void()> MakePauseBackHandler(ETavroScreen Kind, const FZQScreenContext& Context);
}
