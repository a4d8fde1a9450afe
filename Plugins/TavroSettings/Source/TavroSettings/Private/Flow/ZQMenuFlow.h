// The two narrow sides of a game instance's menu flow: what the menu controller sees of its owner,
// the menu subsystem, and what the players' screens see of the menu controller, found by game
// instance so that they reach neither class.
#pragma once

#include "CoreMinimal.h"

class APlayerController;
class UGameInstance;
class ULocalPlayer;

// The menu subsystem as its controller sees it: its game instance and its events.
class IZQMenuOwner
{
public:
	virtual ~IZQMenuOwner() = default;

	// Null once the subsystem is gone.
	virtual UGameInstance* GetGameInstance() const = 0;
	virtual void NotifyPlay(APlayerController* Player) = 0;
	virtual void NotifyMenuEvent(FName EventName, APlayerController* Player) = 0;
	virtual void NotifyTravelStarted(bool bSeamless) = 0;
	virtual void NotifyTravelFinished() = 0;
	virtual void NotifyConnectionLost(const FText& Reason) = 0;
};

// The menu controller as the players' screens see it.
class IZQMenuFlow
{
public:
	virtual ~IZQMenuFlow() = default;

	// The travel fade runs (in any state but idle).
	virtual bool IsTravelFadeActive() const = 0;
	// The travel fade darkens or holds the screen black: menu items are not run meanwhile.
	virtual bool IsTravelFadeCovering() const = 0;
	// A main or pause menu item chosen or stepped by the player; false when it did nothing.
	virtual bool RunItem(FName ItemId, ULocalPlayer* Player) = 0;
	virtual bool StepItem(FName ItemId, int32 Direction, ULocalPlayer* Player) = 0;
};

namespace ZQMenuFlow
{
	// The menu controller registers itself for its game instance while its bindings live.
	void Register(const UGameInstance* GameInstance, IZQMenuFlow* Flow);
	void Unregister(const IZQMenuFlow* Flow);
	// The game instance's menu flow; null without a menu subsystem (a dedicated server).
	IZQMenuFlow* Find(const UGameInstance* GameInstance);
}
