// The runtime's input part: key-binding rows, key capture and the players' key bindings.
#pragma once

#include "CoreMinimal.h"
#include "Input/ZQInputBridge.h"
#include "Input/ZQKeyCapture.h"
#include "UObject/WeakObjectPtr.h"

#include <vector>

class IZQRuntimeServices;
class ULocalPlayer;
struct FZQSettingView;

namespace zq
{
	struct Text;
}

class FZQInputService
{
public:
	explicit FZQInputService(IZQRuntimeServices* InRuntime);
	~FZQInputService();

	// (Re)builds the key-binding set-up from the compiled recipes.
	void SetupFromRecipes();
	// Removes every hook of the input service.
	void Unhook();

	// The key bindings to save for the player (null: the shared player's), without the rows still
	// being changed.
	zq::BindingOverrides GetSavedBindings(const ULocalPlayer* Player) const;
	// Bindings read from a document or an import become the player's (null: the shared player's).
	void RestoreSavedBindings(const zq::BindingOverrides& Overrides, ULocalPlayer* Player);
	// Back to the defaults for one device kind (0 keyboard and mouse, 1 gamepad) of the player (null:
	// the shared player's); the key profile that holds the defaults arrives with the input work.
	void ResetDeviceBindings(uint8 DeviceKind, ULocalPlayer* Player);

	// Least forms until the bindable rows land: the key-binding rows of one device kind for a player
	// (none yet), and the category texts for translators ("General" first).
	TArray<FZQSettingView> BuildBindingRowViews(bool bGamepad, ULocalPlayer* Player) const;
	std::vector<zq::Text> GetBindingCategories() const;

	// Least forms until key capture and the players' devices land: each player's capture (null:
	// the shared values' player), and the device and controller last recorded for a platform user.
	FZQKeyCapture GetCapture(const ULocalPlayer* Player) const;
	bool IsCapturing(const ULocalPlayer* Player) const;
	// Waits for a key for a slot of an unlocked key-binding row; anything else leaves it idle.
	void BeginCapture(const FZQSettingView& Row, int32 KeySlot, uint8 DeviceKind, ULocalPlayer* Player);
	// Nothing while idle; otherwise the capture ends and the runtime announces changed values.
	void CancelKeyCapture(ULocalPlayer* Player);
	// DeviceKind 1 is the gamepad; false when nothing is recorded for the user.
	bool FindUserDevice(FPlatformUserId UserId, uint8& OutDeviceKind) const;
	// -1 when nothing is recorded for the user.
	int32 GetControllerIndex(FPlatformUserId UserId) const;
	void RecordUserDevice(FPlatformUserId UserId, uint8 DeviceKind, int32 ControllerIndex);

	FZQInputBridge Bridge;

private:
	struct FZQUserDevice
	{
		uint8 DeviceKind = 0;
		int32 ControllerIndex = -1;
	};

	IZQRuntimeServices* Runtime;
	zq::BindingOverrides SharedBindings;
	FZQKeyCapture SharedCapture;
	TMap<TWeakObjectPtr<ULocalPlayer>, FZQKeyCapture> PlayerCaptures;
	TMap<int32, FZQUserDevice> UserDevices;
};
