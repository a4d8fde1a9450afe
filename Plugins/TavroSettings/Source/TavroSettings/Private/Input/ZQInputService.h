// The runtime's input part: the bindable rows of the game's mapping contexts, the engine hooks of
// the key-binding set-up, and each local player's input entry.
#pragma once

#include "CoreMinimal.h"
#include "Input/ZQInputBridge.h"
#include "ZQInputBindings.h"

#include <vector>

class IZQRuntimeServices;
class ULocalPlayer;
class UInputAction;
class UInputMappingContext;
struct FActorsInitializedParams;
enum class EInputDeviceConnectionState : uint8;
struct FZQSettingView;

namespace zq
{
	struct Text;
}

class FZQInputService
{
public:
	// A platform user's last device changed (0 keyboard and mouse, 1 gamepad).
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnUserDeviceChanged, int32, uint8);
	// A player's rows were applied or committed; null for the primary entry.
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnPlayerBindingsChanged, ULocalPlayer*);

	explicit FZQInputService(IZQRuntimeServices* InRuntime);
	~FZQInputService();
	FZQInputService(const FZQInputService&) = delete;
	FZQInputService& operator=(const FZQInputService&) = delete;

	// ---- Set-up and unhook ----

	// Takes in the mapping contexts of the project, the recipes and Enhanced Input's defaults,
	// installs the hooks and builds the rows; while the set-up stands a second call adds nothing.
	// Management turned off since the last call empties every player's plugin key profile and unhooks.
	void SetupFromRecipes();
	// Removes every hook and puts back the keys written into contexts; safe to call again.
	void Unhook();
	// A player's Enhanced Input subsystem added a context: an asset not taken in yet rebuilds the
	// rows and applies them.
	void HandleContextAdded(ULocalPlayer* Player, const UInputMappingContext* Context);

	// ---- Rows ----

	// Rebuilds every row and the tables made from them; empties them while key bindings are not managed.
	void BuildBindableRows();
	// The rows as the core's binding table, in row order, with the reserved keys.
	const zq::Bindings& GetBindingTable() const { return BindingTable; }
	// Category texts for translators: "General", then the rows' own categories, leaving out those
	// a recipe category labels.
	std::vector<zq::Text> GetBindingCategories() const;
	// The rows of a device kind as page rows for the player, in row order.
	TArray<FZQSettingView> BuildBindingRowViews(bool bGamepad, ULocalPlayer* Player) const;

	// ---- Queries (null: the primary entry; nothing is made) ----

	// The key of one slot of a row as the player has it; the invalid key for an unknown row or slot.
	FKey GetRowKey(const FString& RowId, int32 KeySlot, const ULocalPlayer* Player) const;
	// The first bound key of the first row of the device kind whose action (or, for a profile row,
	// mapping name) has that name, letter case ignored.
	FKey GetKeyForAction(const FString& Name, uint8 DeviceKind, const ULocalPlayer* Player) const;
	// The row of an input action on a device kind: the row whose action is that object, or whose
	// action is gone and whose name is the object's name.
	bool FindBindingSlot(const UInputAction* Action, bool bGamepad, FString& OutRowId, bool& bOutLocked, int32& OutSlotCount) const;

	// ---- Players ----

	// Whether the player reads and writes the primary entry (the bridge's test).
	bool IsPrimaryPlayer(const ULocalPlayer* Player) const { return Bridge.IsPrimaryPlayer(Player); }
	// Re-synchronises the entry of a player that keeps bindings of its own.
	void RefreshPlayer(ULocalPlayer* Player);
	// Takes the runtime's bindings of the entry's player when they changed; true when it applied them.
	bool SyncEntry(FZQPlayerInput& Entry);
	// A player's controller changed (or the set-up attaches everyone): its relay is made, and the
	// rows are rebuilt and applied on the next tick, once however many players came in one frame.
	void AttachPlayer(ULocalPlayer* Player);

	// ---- Bindings of the players ----

	// The rows the runtime saves for the player (null: the primary entry): its overrides without
	// those Enhanced Input keeps in its own key profile.
	zq::BindingOverrides GetSavedBindings(const ULocalPlayer* Player) const;
	// Saved rows (a document, an import) become the player's (null: the primary entry).
	void RestoreSavedBindings(const zq::BindingOverrides& Overrides, ULocalPlayer* Player);
	// Every row of a device kind (0 keyboard and mouse, 1 gamepad) back to its defaults.
	void ResetDeviceBindings(uint8 DeviceKind, ULocalPlayer* Player);
	// One row back to its defaults.
	void ResetActionBindings(const FString& RowId, ULocalPlayer* Player);
	// Replaces an entry's overrides with the rows and applies them.
	void ApplyPlayerRows(FZQPlayerInput& Entry, const zq::BindingOverrides& Rows);
	// Moves rows saved under single-key ids into the rows that now group those mappings.
	void MigrateSavedRows(FZQPlayerInput& Entry);
	// Applies one entry to Enhanced Input for every player it serves.
	void ApplyPlayerEntry(FZQPlayerInput& Entry);
	// Applies one player's entry to Enhanced Input, and every player's.
	void ApplyKeyProfile(ULocalPlayer* Player);
	void ApplyAllPlayers();

	// ---- Key capture (null: the primary entry) ----

	// Starts waiting for a key for a slot of a row.
	void BeginCapture(const FString& RowId, int32 KeySlot, ULocalPlayer* Player);
	// Nothing while idle; otherwise the capture ends and the runtime announces changed values.
	void CancelKeyCapture(ULocalPlayer* Player);
	// A copy of the player's capture; nothing is made.
	FZQKeyCapture GetCapture(const ULocalPlayer* Player) const;
	bool IsCapturing(const ULocalPlayer* Player) const;
	// A pressed key for the player's capture: true when a capture was waiting, so the key is the
	// capture's and reaches neither the game nor the menu.
	bool OfferCapturedKey(const FKey& Key, ULocalPlayer* Player);
	// Answers a conflict: 0 swaps, 1 replaces; then the captured key is bound.
	void ResolveConflict(int32 Mode, ULocalPlayer* Player);

	// ---- Devices of the platform users ----

	// Records a use of a device kind, and of the gamepad's input device id when it is one.
	void SetUserDevice(int32 PlatformUserId, uint8 DeviceKind, int32 InputDeviceId);
	// The device kind recorded for the user; false when none is.
	bool FindUserDevice(int32 PlatformUserId, uint8& OutDeviceKind) const;
	// The input device id of the gamepad the user used last; -1 when none is recorded.
	int32 GetControllerIndex(int32 PlatformUserId) const;
	// The glyph family name chosen for the player: its "input.glyphs" setting, the runtime's
	// fact, else "auto".
	FString GetGlyphFamilySetting(ULocalPlayer* Player) const;

	FOnUserDeviceChanged OnUserDeviceChanged;
	FOnPlayerBindingsChanged OnPlayerBindingsChanged;
	FZQInputBridge Bridge;

private:
	// The closing step after a change of an entry's overrides: defaults dropped, applied, handed
	// over, saved and announced.
	void CommitPlayerRows(FZQPlayerInput& Entry);
	// Gives an entry of a player with values of its own, without the engine profile's rows, to the runtime.
	void HandOverPlayerRows(FZQPlayerInput& Entry);
	// The text naming a conflicting row: its label, with its group's when the group has one.
	FText MakeConflictLabel(const FZQBindingRowDef& Row) const;
	// The runtime's key-binding reset event: one device kind of the player, or both, keyboard and mouse first.
	void HandleBindingsReset(ULocalPlayer* Player, TOptional<uint8> DeviceKind);
	// A world's actors were initialised: players whose controller changed are attached again.
	void HandleWorldActorsInitialized(const FActorsInitializedParams& Params);
	// The deferred re-apply of the players attached since the last tick.
	void ReapplyPendingPlayers();
	// The applies are allowed: managed, set up, and a runtime that may change the engine.
	bool MayApply() const;
	// Applies the primary entry's keys to the loaded contexts, for Enhanced Input without user settings.
	void ApplyToMappingContexts();
	// Enhanced Input's user settings are enabled for the project.
	static bool AreUserSettingsOn();
	void TakeInContexts();
	// The devices pre-processor and the device-connection binding, each made once.
	void HookDevices();
	void UnhookDevices();
	// A disconnected gamepad is forgotten as the controller of every user who used it last.
	void HandleDeviceConnectionChange(EInputDeviceConnectionState NewState, FPlatformUserId User, FInputDeviceId DeviceId);

	IZQRuntimeServices* Runtime;
	zq::Bindings BindingTable;
	FDelegateHandle WorldActorsHandle;
};
