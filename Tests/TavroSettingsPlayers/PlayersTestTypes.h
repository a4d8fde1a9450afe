// The reflected helpers of the player tests: a screen presenter that takes or declines screens and
// writes what it was asked, a recorder of the player subsystem's Blueprint events, a user widget
// and a recorder of the dialog nodes' and the menu flow's events.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroScreenPresenter.h"
#include "TavroSettingsInputTypes.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsValueTypes.h"
#include "Templates/Function.h"
#include "UObject/Object.h"
#include "PlayersTestTypes.generated.h"

class APlayerController;

// Writes "present <kind> player=<yes|no> widget=<yes|no>" and "dismiss ..." to Journal, and keeps
// each request's widget.
UCLASS()
class UPlayersTestPresenter : public UTavroScreenPresenter
{
	GENERATED_BODY()

public:
	bool PresentScreen_Implementation(const FTavroScreenRequest& Request) override;
	void DismissScreen_Implementation(const FTavroScreenRequest& Request) override;

	static bool bTake;
	// Runs inside PresentScreen, before it answers.
	static TFunction<void()> OnPresent;
	static TArray<FString> Journal;
	static TArray<const UTavroScreenWidget*> Widgets;
};

// Writes one line per event: "opened <kind>", "closed <kind> <reason>", "setting <id> <text>",
// "state", "glyphs <family>", "bindings", "loaded", "confirmation",
// "menu opened", "menu closed", and of the menu subsystem's: "play <controller id|none>",
// "travel finished".
UCLASS()
class UPlayersTestRecorder : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void Opened(ETavroScreen Screen);
	UFUNCTION()
	void Closed(ETavroScreen Screen, ETavroScreenCloseReason Reason);
	UFUNCTION()
	void Setting(FString SettingId, const FTavroSettingsValue& Value);
	UFUNCTION()
	void State();
	UFUNCTION()
	void Glyphs(ETavroGlyphFamily Family);
	UFUNCTION()
	void Bindings();
	UFUNCTION()
	void Loaded();
	UFUNCTION()
	void MenuOpened();
	UFUNCTION()
	void MenuClosed();
	UFUNCTION()
	void Confirmation();
	UFUNCTION()
	void Play(APlayerController* Player);
	UFUNCTION()
	void TravelFinished();

	void Add(const FString& Line) { (Sink ? *Sink : Lines).Add(Line); }

	TArray<FString> Lines;
	// Another journal to write to instead, so that the lines fall in with the test's own.
	TArray<FString>* Sink = nullptr;
};

// A user widget a player owns, as a Widget Blueprint of the game's would be.
UCLASS()
class UPlayersTestUserWidget : public UUserWidget
{
	GENERATED_BODY()
};

// Writes "confirmed", "cancelled", "chosen <id>", "event <name> player=<index>" and
// "play player=<index>" (the controller's local player index, or none) to Lines.
UCLASS()
class UPlayersTestFlowRecorder : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void Confirmed();
	UFUNCTION()
	void Cancelled();
	UFUNCTION()
	void Chosen(FName ButtonId);
	UFUNCTION()
	void MenuEvent(FName EventName, APlayerController* Player);
	UFUNCTION()
	void Play(APlayerController* Player);

	TArray<FString> Lines;
};
