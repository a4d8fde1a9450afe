// Input drivers: their category object, the per-player input state and the base class.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"
#include "Drivers/ZQInputModifier.h"
#include "UObject/GCObject.h"
#include "UObject/WeakObjectPtr.h"

class APlayerController;
class UPlayerInput;
class UZQInputRelay;

// One local player's input values, as the drivers set them.
struct FZQPlayerInputDriverState
{
	FZQPlayerInputDriverState() : Values(MakeShared<FZQInputModifierValues>()) {}

	TSharedRef<FZQInputModifierValues> Values;
	float MouseSensitivity = 1.0f;
	float MouseSensitivityX = 1.0f;
	float MouseSensitivityY = 1.0f;
	float GamepadSensitivity = 1.0f;
	float GamepadSensitivityX = 1.0f;
	float GamepadSensitivityY = 1.0f;
	// Negative: not set, the engine's own force feedback holds.
	float Vibration = -1.0f;
	FString GlyphFamily = TEXT("auto");
};

// The legacy axis sensitivities of a player input before the mouse sensitivity first scaled them.
struct FZQOriginalAxisSensitivity
{
	float Mouse2D = 1.0f;
	float MouseX = 1.0f;
	float MouseY = 1.0f;
};

// What the input drivers share: the default input state and one state per local player.
class FZQInputDrivers : public FZQDrivers, public FGCObject, public TSharedFromThis<FZQInputDrivers>
{
public:
	using FZQDrivers::FZQDrivers;
	~FZQInputDrivers() override;

	// FGCObject
	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("TavroSettings.InputDrivers"); }

	// The default state for a null player; else the player's, made from the default state (with
	// values of its own) on first use.
	FZQPlayerInputDriverState& FindPlayerState(ULocalPlayer* Player);
	// Runs the change on the context player's state, or on the default state and then every
	// player's; the modifier values follow each change.
	void ForEachState(const FZQDriverContext& Context, const TFunctionRef<void(FZQPlayerInputDriverState&)>& Change);
	static void UpdateModifierValues(FZQPlayerInputDriverState& State);

	// Brings the engine input of the context's player, or of every local player, in line with
	// their states.
	void ApplyToPlayers(const FZQDriverContext& Context);
	// True when the legacy mouse axes changed, which asks for a rebuild of the player's mappings.
	bool ApplyAxisConfig(ULocalPlayer* Player);
	void ApplyForceFeedback(ULocalPlayer* Player);
	// Places the input modifiers on the player's mappings of the mouse and stick axes.
	void SetupPlayerMappings(ULocalPlayer* Player);
	// A relay that runs the three steps again after each rebuild of the player's mappings.
	void EnsureRelay(ULocalPlayer* Player);
	// Runs the axis, force-feedback and mapping steps for the player.
	void ReapplyToPlayer(ULocalPlayer* Player);

	// The runtime's glyph fact and the default family from the setting bound to input.glyphs.
	void SyncGlyphFamily();
	// Gives back what Attach and the applies changed in the engine: the modifiers, force feedback
	// and the legacy mouse axes' sensitivities.
	void Detach();
	// Puts the remembered first sensitivities of Mouse2D, MouseX and MouseY back on every engine
	// input object that still exists, and forgets them.
	void RestoreAxisSensitivities();

	bool bAttached = false;
	FZQPlayerInputDriverState DefaultState;
	TMap<TWeakObjectPtr<ULocalPlayer>, TSharedPtr<FZQPlayerInputDriverState>> PlayerStates;
	TMap<TWeakObjectPtr<UPlayerInput>, FZQOriginalAxisSensitivity> OriginalAxisSensitivity;
	// Controllers whose force feedback the drivers switched off.
	TSet<TWeakObjectPtr<APlayerController>> ForceFeedbackOff;
	TArray<TObjectPtr<UZQInputRelay>> Relays;
	FTSTicker::FDelegateHandle GlyphSyncTicker;

private:
	void UnbindRelays();
};

// Input drivers act on one local player at a time.
class FZQInputDriverBase : public TZQCategoryDriver<FZQInputDrivers>
{
public:
	using TZQCategoryDriver<FZQInputDrivers>::TZQCategoryDriver;
	bool IsAvailable(const FZQDriverContext&) const override { return true; }
	bool IsPerPlayer() const override { return true; }
	bool GetAuxFlag() const override { return true; }
	void Attach(IZQRuntimeServices& Runtime) override;
	void Detach(IZQRuntimeServices& Runtime) override;
};

namespace ZQCaps
{
	// The input category's Attach: the glyph fact, then the glyph family synced on the next tick.
	void RegisterInput(FZQInputDrivers& Category, IZQRuntimeServices& Runtime);
}

namespace ZQInput
{
	// The lower threshold of the engine dead-zone modifier that the player's mappings use on the
	// stick (1 right, 2 left); null: the first local player. 0 when there is none.
	float ReadDeadZone(const FZQInputDrivers& Category, uint8 Stick, ULocalPlayer* Player);
}
