// The public driver interface: a driver that another module or the game provides once for every
// settings runtime of the process.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsValueTypes.h"

class ULocalPlayer;

// What a driver operation is asked for.
struct FTavroDriverContext
{
	// The setting's id, such as "display.vsync".
	FString SettingId;
	// The local player the call is for; null for the shared values.
	ULocalPlayer* Player = nullptr;
	// Every parameter of the setting's binding line, by name.
	TMap<FString, FString> Parameters;
};

class TAVROSETTINGS_API ITavroSettingsDriver
{
public:
	virtual ~ITavroSettingsDriver() = default;

	// The setting key the driver serves.
	virtual FName GetKey() const = 0;
	virtual bool IsAvailable(const FTavroDriverContext& Context) const = 0;
	// Shown on the row when the setting or one of its options cannot be used.
	virtual FText GetUnavailableReason(const FTavroDriverContext& Context) const = 0;
	// A value of type None when the engine value is not known.
	virtual FTavroSettingsValue Read(const FTavroDriverContext& Context) const = 0;
	// False when the engine refused the value.
	virtual bool Apply(const FTavroDriverContext& Context, const FTavroSettingsValue& Value) = 0;
	virtual void GetOptions(const FTavroDriverContext& Context, TArray<FTavroSettingOption>& OutOptions) const = 0;
	// Applied once per local player, with the player set.
	virtual bool IsPerPlayer() const = 0;
	virtual bool GetAuxFlag() const = 0;
	// Once after a batch of applies that touched this driver.
	virtual void FinishApply() = 0;

	// Adds the driver for every settings runtime of the process, replacing one of the same key.
	// Runtimes that become live afterwards take it, in place of a built-in driver of that key;
	// runtimes already live keep the drivers they have.
	static void RegisterProcessWide(TSharedRef<ITavroSettingsDriver> Driver);
};
