// Camera drivers: the field of view and the shake strength of each local player, carried to the
// players' cameras through the camera modifier.
#include "Drivers/ZQCameraDrivers.h"

#include "Camera/PlayerCameraManager.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Drivers/ZQCameraModifier.h"
#include "Drivers/ZQDriverValues.h"
#include "Drivers/ZQPlayerEntries.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsProjectSettings.h"

namespace
{
	// A new entry copies the category's current defaults, so a value stored earlier without a
	// player also reaches a player first met later.
	FZQCameraPlayerValues& FindOrAddEntry(FZQCameraDrivers& Category, ULocalPlayer* Player)
	{
		return ZQDrivers::FindOrAddPlayerEntry(Category.Players, Player, [&Category] { return FZQCameraPlayerValues{Category.DefaultFov, Category.DefaultShake}; });
	}

	// The context player's values, or the defaults without a player or entry.
	FZQCameraPlayerValues ReadValues(const FZQCameraDrivers& Category, const FZQDriverContext& Context)
	{
		// Looks up without adding, so a read leaves the map as it was.
		if (const FZQCameraPlayerValues* Found = Context.Player ? Category.Players.Find(Context.Player) : nullptr)
		{
			return *Found;
		}
		return FZQCameraPlayerValues{Category.DefaultFov, Category.DefaultShake};
	}

	// Stores one camera value for the context's player, or as the default and for every player.
	template <typename SetterType>
	void StoreValue(FZQCameraDrivers& Category, const FZQDriverContext& Context, SetterType&& Set)
	{
		if (Context.Player)
		{
			FZQCameraPlayerValues& Entry = FindOrAddEntry(Category, Context.Player);
			// Set gets both fields by reference and the caller's lambda writes just one, so
			// storing a shake strength keeps the player's field of view, and the reverse.
			Set(Entry.Fov, Entry.Shake);
			return;
		}
		Set(Category.DefaultFov, Category.DefaultShake);
		// Existing entries win over the defaults in ReadValues, so they are overwritten too,
		// including a value a player had set alone.
		for (TPair<TWeakObjectPtr<ULocalPlayer>, FZQCameraPlayerValues>& Entry : Category.Players)
		{
			Set(Entry.Value.Fov, Entry.Value.Shake);
		}
	}
}

class FZQCameraShakeDriver final : public FZQCameraDriverBase
{
public:
	using FZQCameraDriverBase::FZQCameraDriverBase;
	ZQ_DRIVER_KEY("camera.shake")

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		return zq::Value::FromNumber(ReadValues(*Category, Context).Shake);
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		const float Shake = ZQDrivers::ClampNumber(Value, 0.0, 1.0, 1.0);
		StoreValue(*Category, Context, [Shake](float&, float& StoredShake) { StoredShake = Shake; });
		// Despite its name this carries the shake strength as well, since ApplyToCamera writes
		// both values to the modifier.
		ZQCamera::ApplyFov(*Category, Context);
		return true;
	}
};

zq::Value FZQCameraFovDriver::Read(const FZQDriverContext& Context) const
{
	const float Fov = ReadValues(*Category, Context).Fov;
	// Zero or less means that no field of view was stored yet; the reference angle is shown
	// instead.
	return zq::Value::FromNumber(Fov > 0.0f ? Fov : GetDefault<UTavroSettingsProjectSettings>()->ReferenceFov);
}

bool FZQCameraFovDriver::Apply(const FZQDriverContext& Context, const zq::Value& Value)
{
	// The lower bound of 5 keeps a stored angle above zero, which Read and ApplyToCamera take as
	// "set"; 200 is stored as 170.
	const float Fov = ZQDrivers::ClampNumber(Value, 5.0, 170.0, GetDefault<UTavroSettingsProjectSettings>()->ReferenceFov);
	StoreValue(*Category, Context, [Fov](float& StoredFov, float&) { StoredFov = Fov; });
	ZQCamera::ApplyFov(*Category, Context);
	// True even when no camera was reached: the value stays in the category, and a later ApplyFov
	// can still carry it over.
	return true;
}

void FZQCameraFovDriver::ApplyToCamera(ULocalPlayer* Player, const FZQCameraPlayerValues& Values)
{
	APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	APlayerCameraManager* Manager = Controller ? Controller->PlayerCameraManager.Get() : nullptr;
	if (!Manager)
	{
		return;
	}
	// Without project settings the view follows the game's own field of view, against 90 degrees.
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	const ETavroSettingsFovMode Mode = Settings ? Settings->FovMode : ETavroSettingsFovMode::Relative;
	const float ReferenceFov = Settings ? Settings->ReferenceFov : 90.0f;
	UZQCameraModifier* Modifier = Cast<UZQCameraModifier>(Manager->FindCameraModifierByClass(UZQCameraModifier::StaticClass()));
	if (!Modifier)
	{
		// A modifier is added only when it would change something. An angle of 0 with shake 1 adds
		// none; an angle of 0 with shake 0.5 does.
		const bool bFovWanted = Values.Fov > 0.0f && Mode != ETavroSettingsFovMode::Off;
		if (!bFovWanted && Values.Shake == 1.0f)
		{
			return;
		}
		Modifier = Cast<UZQCameraModifier>(Manager->AddNewCameraModifier(UZQCameraModifier::StaticClass()));
		if (!Modifier)
		{
			return;
		}
	}
	// An existing modifier is updated even with neutral values; otherwise going back to shake 1
	// would leave the earlier strength in force.
	Modifier->DesiredFov = Values.Fov;
	Modifier->FovMode = Mode;
	Modifier->ReferenceFov = ReferenceFov;
	Modifier->ShakeScale = Values.Shake;
}

namespace ZQCamera
{
	void ApplyFov(FZQCameraDrivers& Category, const FZQDriverContext& Context)
	{
		const IZQRuntimeServices* Runtime = Context.Runtime ? Context.Runtime : Category.GetRuntime();
		// Leaving here skips just the cameras; the values were already stored by the caller.
		if (!Runtime || Runtime->GetOptions().bCommandlet || !Runtime->CanApplyEngineValues())
		{
			return;
		}
		if (Context.Player)
		{
			FZQCameraFovDriver::ApplyToCamera(Context.Player, ReadValues(Category, Context));
			return;
		}
		for (ULocalPlayer* Player : ZQDrivers::GetAllLocalPlayers())
		{
			// A copy: adding the next player's entry may move this one.
			const FZQCameraPlayerValues Values = FindOrAddEntry(Category, Player);
			FZQCameraFovDriver::ApplyToCamera(Player, Values);
		}
	}
}

namespace ZQBuiltinDrivers
{
	void RegisterCamera(IZQRuntimeServices& Runtime)
	{
		// Both drivers share this one object, so an apply through either sends the other's stored
		// value along with its own.
		const TSharedRef<FZQCameraDrivers> Category = MakeShared<FZQCameraDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQCameraFovDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQCameraShakeDriver>(Category));
	}
}
