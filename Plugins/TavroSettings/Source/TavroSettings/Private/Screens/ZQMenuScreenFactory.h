// The screen object of an opened main or pause menu: it builds the menu screen widget for a player
// and drives its opening, closing and focus for the player's screens.
#pragma once

#include "CoreMinimal.h"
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

class FZQMenuScreen
{
public:
	explicit FZQMenuScreen(FZQMenuScreenParams Params);

	// A pause menu opened in a play-in-editor world while the project asks for the editor's test marker.
	static bool IsTestPause(ETavroScreen Kind, const UWorld* World);

	ETavroScreen GetKind() const { return Kind; }
	TSharedRef<SZQMenuScreen> GetWidget() const { return Widget; }
	void Open() { Widget->Open(); }
	void Close(TFunction<void()> OnClosed) { Widget->Close(MoveTemp(OnClosed)); }
	void FocusForUser() { Widget->FocusForUser(FMath::Max(UserIndex, 0)); }
	// The open progress eased out cubic.
	float GetOpenAmount() const;

private:
	ETavroScreen Kind;
	int32 UserIndex;
	TSharedRef<SZQMenuScreen> Widget;
};
