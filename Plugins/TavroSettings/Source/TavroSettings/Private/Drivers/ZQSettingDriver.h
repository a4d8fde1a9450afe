// The setting-driver interface: what carries one setting's value between the runtime and the engine.
#pragma once

#include "CoreMinimal.h"
#include "ZQValue.h"

class IZQRuntimeServices;
class ULocalPlayer;

namespace zq
{
	struct Setting;
}

// The call context of a driver operation on a setting.
struct FZQDriverContext
{
	IZQRuntimeServices* Runtime = nullptr;
	const zq::Setting* Setting = nullptr;
	// Set only when the runtime reads or applies a per-player value.
	ULocalPlayer* Player = nullptr;

	// The text of the named parameter of the setting's binding, else a copy of the default.
	FString GetParam(const FString& Name, const FString& Default) const;
};

// One option row of a choice, as drivers and option providers give it.
struct FZQDriverOption
{
	FString Id;
	FText Label;
	bool bAvailable = true;
	FText Reason;
	FText GroupLabel;
	FText ModeLabel;
	bool bFallback = false;
};

class FZQSettingDriver
{
public:
	virtual ~FZQSettingDriver() = default;

	virtual FName GetKey() const = 0;
	// An unavailable driver is never asked to apply.
	virtual bool IsAvailable(const FZQDriverContext& Context) const;
	virtual FText GetUnavailableReason(const FZQDriverContext& Context) const;
	// None when the engine value is not known.
	virtual zq::Value Read(const FZQDriverContext& Context) const = 0;
	// False when the engine refused the value.
	virtual bool Apply(const FZQDriverContext& Context, const zq::Value& Value) = 0;
	virtual void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const;
	virtual bool RequiresRestart(const FZQDriverContext& Context, const zq::Value& Value) const;
	// The runtime applies a per-player driver once per local player, with the player set.
	virtual bool IsPerPlayer() const;
	// The engine's own saved user settings keep the value too.
	virtual bool IsEngineSaved() const;
	// Applied again at start even when the engine already reports the value.
	virtual bool NeedsReapply(const FZQDriverContext& Context, const zq::Value& Value) const;
	// A further flag that nothing in the framework consults.
	virtual bool GetAuxFlag() const;
	// Once after a batch of applies that touched this driver.
	virtual void FinishApply(IZQRuntimeServices& Runtime);
	// Joins a running runtime: publishes capabilities and installs engine hooks.
	virtual void Attach(IZQRuntimeServices& Runtime);
	// The recipes were reloaded.
	virtual void Refresh(IZQRuntimeServices& Runtime);
	// Leaves the runtime: gives back the engine state its category changed and removes its hooks.
	virtual void Detach(IZQRuntimeServices& Runtime);
};
