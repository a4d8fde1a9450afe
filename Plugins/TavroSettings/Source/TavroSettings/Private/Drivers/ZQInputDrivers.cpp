// Input drivers: sensitivities, inversion, stick dead zones, vibration and the glyph family of each
// local player, and the steps that carry a player's state to its Enhanced Input and controller.
#include "Drivers/ZQInputDrivers.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "Drivers/ZQDriverValues.h"
#include "Drivers/ZQPlayerEntries.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "Input/ZQInputRelay.h"
#include "Input/ZQInputService.h"
#include "InputModifiers.h"
#include "Runtime/IZQRuntimeServices.h"
#include "ZQText.h"

#include <cmath>

namespace
{
	// Bounds for what the sensitivity drivers store. The lower one is above zero, so a setting can
	// slow an axis down but not stop or reverse it.
	constexpr float SensitivityMin = 0.01f;
	constexpr float SensitivityMax = 100.0f;
	// Lies outside the valid component indices 0 to 2, so Swizzle hands it through unchanged and
	// PlaceComponent's dimension test rejects it again.
	constexpr uint8 NoComponent = 255;

	// The axis keys whose mappings get modifiers: device group (0 mouse, 1 right stick, 2 left
	// stick), whether the key is two-dimensional, and the components carrying its raw X and Y.
	struct FAxisKeyRow
	{
		// A reference, because the engine's key objects live in another module: binding to them
		// during static initialisation is fine, while copying them then could read keys that are
		// not built yet.
		const FKey& Key;
		uint8 Group;
		bool b2D;
		uint8 XComponent;
		uint8 YComponent;
	};
	// A one-dimensional key delivers its value in raw component 0 whatever its direction. MouseY
	// therefore has Y in component 0 and no X, while Mouse2D has X in 0 and Y in 1.
	const FAxisKeyRow AxisKeyRows[] = {
		{EKeys::Mouse2D, 0, true, 0, 1},
		{EKeys::MouseX, 0, false, 0, NoComponent},
		{EKeys::MouseY, 0, false, NoComponent, 0},
		{EKeys::Gamepad_Right2D, 1, true, 0, 1},
		{EKeys::Gamepad_RightX, 1, false, 0, NoComponent},
		{EKeys::Gamepad_RightY, 1, false, NoComponent, 0},
		{EKeys::Gamepad_Left2D, 2, true, 0, 1},
		{EKeys::Gamepad_LeftX, 2, false, 0, NoComponent},
		{EKeys::Gamepad_LeftY, 2, false, NoComponent, 0},
	};

	// Null for a key outside the table, such as a keyboard key; callers skip such mappings.
	const FAxisKeyRow* FindAxisKeyRow(const FKey& Key)
	{
		for (const FAxisKeyRow& Row : AxisKeyRows)
		{
			if (Row.Key == Key)
			{
				return &Row;
			}
		}
		return nullptr;
	}

	// A console variable that cannot be found counts as not being in mode 2, so the legacy axis
	// configuration is then used.
	bool IsGlobalAxisConfigModeTwo()
	{
		const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("input.GlobalAxisConfigMode"));
		return Variable && Variable->GetInt() == 2;
	}

	// The tolerance is absolute. Neighbouring floats around 1 are already about 6e-8 apart, so
	// there it amounts to an exact comparison; it only forgives differences between much smaller
	// values.
	bool IsNearly(float A, float B)
	{
		return std::fabs(A - B) <= 1e-8f;
	}

	// Null when the player or its controller is missing, or when the controller's input is not an
	// Enhanced Input one.
	UEnhancedPlayerInput* GetEnhancedPlayerInput(const ULocalPlayer* Player)
	{
		const APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
		return Controller ? Cast<UEnhancedPlayerInput>(Controller->PlayerInput.Get()) : nullptr;
	}

	// The player input's own copies of its mappings, rebuilt from the contexts at every rebuild;
	// the engine hands them out read-only, and modifiers placed on them reach this player alone.
	TArrayView<FEnhancedActionKeyMapping> GetPlayerMappings(UEnhancedPlayerInput& PlayerInput)
	{
		// The view points into the player input's live array, so do nothing that rebuilds the
		// mappings while looping over it.
		const TConstArrayView<const FEnhancedActionKeyMapping> Mappings = PlayerInput.GetEnhancedActionMappingsView();
		return TArrayView<FEnhancedActionKeyMapping>(const_cast<FEnhancedActionKeyMapping*>(Mappings.GetData()), Mappings.Num());
	}

	// Where a swizzle moves each component.
	uint8 Swizzle(EInputAxisSwizzle Order, uint8 Index)
	{
		// Rows follow the order of the engine's enum, and each entry is the destination of the
		// component at that column. With YZX the result is (Y, Z, X), so X goes to 2, Y to 0 and Z
		// to 1.
		static const uint8 Places[][3] = {
			{1, 0, 2}, // YXZ
			{2, 1, 0}, // ZYX
			{0, 2, 1}, // XZY
			{2, 0, 1}, // YZX
			{1, 2, 0}, // ZXY
		};
		const uint8 OrderIndex = static_cast<uint8>(Order);
		// An unknown order, or an index that is already NoComponent, passes through as it is.
		return Index <= 2 && OrderIndex < UE_ARRAY_COUNT(Places) ? Places[OrderIndex][Index] : Index;
	}

	// The component a raw component ends up in after the mapping's swizzles; none when it falls
	// outside the action's value.
	uint8 PlaceComponent(uint8 Raw, const FEnhancedActionKeyMapping& Mapping, EInputActionValueType ValueType)
	{
		uint8 Index = Raw;
		// Swizzles build on each other, so they are followed in the order the mapping lists them.
		for (const UInputModifier* Modifier : Mapping.Modifiers)
		{
			if (const UInputModifierSwizzleAxis* SwizzleModifier = Cast<UInputModifierSwizzleAxis>(Modifier))
			{
				Index = Swizzle(SwizzleModifier->Order, Index);
			}
		}
		const uint8 Dimension = ValueType == EInputActionValueType::Axis3D ? 3 : (ValueType == EInputActionValueType::Axis2D ? 2 : 1);
		// MouseY starts at 0 and a YXZ swizzle moves it to 1. A 2D action keeps it there, while a
		// 1D action has no component 1 and the answer is NoComponent.
		return Index < Dimension ? Index : NoComponent;
	}

	// A mapping can carry two modifiers of this plugin, sensitivity (1) and dead zone (0). Asking
	// for the kind first lets SetupPlayerMappings run repeatedly without stacking a second one of
	// the same kind.
	bool HasOwnModifier(const FEnhancedActionKeyMapping& Mapping, uint8 bSensitivity)
	{
		for (const UInputModifier* Modifier : Mapping.Modifiers)
		{
			const UZQInputModifier* Own = Cast<UZQInputModifier>(Modifier);
			if (Own && Own->bSensitivity == bSensitivity)
			{
				return true;
			}
		}
		return false;
	}

	// Exact comparison works here because the scales are products of members, and 1 times 1 is
	// exactly 1. A negative dead zone means that none was chosen; 0 is a real choice and not a
	// default.
	bool HasDefaultValues(const FZQInputModifierValues& Values)
	{
		return Values.MouseScaleX == 1.0f && Values.MouseScaleY == 1.0f && Values.GamepadScaleX == 1.0f && Values.GamepadScaleY == 1.0f && !Values.bMouseInvertY &&
			!Values.bGamepadInvertY && Values.LeftStickDeadZone < 0.0f && Values.RightStickDeadZone < 0.0f;
	}

	// Sets a legacy axis key's sensitivity; a key without properties gets an entry of its own
	// unless the target is 1. True when something changed.
	bool SetAxisSensitivity(UPlayerInput& PlayerInput, const FKey& Key, float Sensitivity)
	{
		// The whole property set is read and written back, so the key's dead zone, exponent and
		// inversion survive a change of sensitivity.
		FInputAxisProperties Properties;
		if (PlayerInput.GetAxisProperties(Key, Properties))
		{
			if (IsNearly(Properties.Sensitivity, Sensitivity))
			{
				return false;
			}
			Properties.Sensitivity = Sensitivity;
			PlayerInput.SetAxisProperties(Key, Properties);
			return true;
		}
		if (IsNearly(Sensitivity, 1.0f))
		{
			return false;
		}
		// Dead zone 0 and exponent 1 are neutral, which leaves the sensitivity as the entry's only
		// effect.
		FInputAxisConfigEntry& Entry = PlayerInput.AxisConfig.AddDefaulted_GetRef();
		Entry.AxisKeyName = Key.GetFName();
		Entry.AxisProperties.DeadZone = 0.0f;
		Entry.AxisProperties.Sensitivity = Sensitivity;
		Entry.AxisProperties.Exponent = 1.0f;
		return true;
	}

	// The context's dead zone serves every player that has the context; the player's mapping gets a
	// copy of its own, so that one player's dead zone stays its own.
	UInputModifierDeadZone* MakePlayerDeadZone(UEnhancedPlayerInput& PlayerInput, UInputModifierDeadZone& DeadZone)
	{
		// The outer object marks a copy made by an earlier pass; it is reused, so repeated passes
		// do not create a new object each time.
		if (DeadZone.GetOuter() == &PlayerInput)
		{
			return &DeadZone;
		}
		UInputModifierDeadZone* Copy = NewObject<UInputModifierDeadZone>(&PlayerInput);
		Copy->LowerThreshold = DeadZone.LowerThreshold;
		Copy->UpperThreshold = DeadZone.UpperThreshold;
		Copy->Type = DeadZone.Type;
		return Copy;
	}

	// A key without properties reads as 1, matching SetAxisSensitivity, which creates no entry for
	// a target of 1.
	float ReadAxisSensitivity(UPlayerInput& PlayerInput, const FKey& Key)
	{
		FInputAxisProperties Properties;
		return PlayerInput.GetAxisProperties(Key, Properties) ? Properties.Sensitivity : 1.0f;
	}
}

FZQInputDrivers::~FZQInputDrivers()
{
	// The relays go with the garbage collector; each holds this object weakly.
	FTSTicker::GetCoreTicker().RemoveTicker(GlyphSyncTicker);
}

// Unbinding comes before the array is emptied, since afterwards nothing here could reach a relay
// that is still bound.
void FZQInputDrivers::UnbindRelays()
{
	for (UZQInputRelay* Relay : Relays)
	{
		if (Relay)
		{
			Relay->Unbind();
		}
	}
	Relays.Reset();
}

// This class is not a UObject, so the collector learns of the relays only through this call.
// Without it they could be destroyed while still in use.
void FZQInputDrivers::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObjects(Relays);
}

// A null player means the default state. A player seen for the first time gets an entry that
// starts as a copy of the defaults, even when the caller only wants to read.
FZQPlayerInputDriverState& FZQInputDrivers::FindPlayerState(ULocalPlayer* Player)
{
	if (!Player)
	{
		return DefaultState;
	}
	const TSharedPtr<FZQPlayerInputDriverState>& State = ZQDrivers::FindOrAddPlayerEntry(PlayerStates, Player, [this] {
		TSharedPtr<FZQPlayerInputDriverState> Copy = MakeShared<FZQPlayerInputDriverState>(DefaultState);
		// Copying the state copies only the shared pointer to its values. Without a values object
		// of its own, the player's changes would land in the defaults.
		Copy->Values = MakeShared<FZQInputModifierValues>(*DefaultState.Values);
		return Copy;
	});
	return *State;
}

// With a player in the context only that player's state changes. Without one, the defaults and
// every known player change, so a global 2.0 replaces a player's own 3.0 and later players start
// from 2.0 too. The modifier scales are recomputed after each change and must not be left out.
void FZQInputDrivers::ForEachState(const FZQDriverContext& Context, const TFunctionRef<void(FZQPlayerInputDriverState&)>& Change)
{
	if (Context.Player)
	{
		FZQPlayerInputDriverState& State = FindPlayerState(Context.Player);
		Change(State);
		UpdateModifierValues(State);
		return;
	}
	Change(DefaultState);
	UpdateModifierValues(DefaultState);
	for (TPair<TWeakObjectPtr<ULocalPlayer>, TSharedPtr<FZQPlayerInputDriverState>>& Entry : PlayerStates)
	{
		Change(*Entry.Value);
		UpdateModifierValues(*Entry.Value);
	}
}

void FZQInputDrivers::UpdateModifierValues(FZQPlayerInputDriverState& State)
{
	// Outside mode 2 the engine's legacy axis configuration carries the overall mouse sensitivity.
	const float Overall = IsGlobalAxisConfigModeTwo() ? State.MouseSensitivity : 1.0f;
	// The existing object is updated in place, and its inversion flags and dead zones are left
	// alone. With an overall mouse sensitivity of 2 and an X of 1.5, MouseScaleX becomes 3 in mode
	// 2 and 1.5 otherwise. The gamepad scales contain the overall factor in either case.
	FZQInputModifierValues& Values = *State.Values;
	Values.MouseScaleX = Overall * State.MouseSensitivityX;
	Values.MouseScaleY = Overall * State.MouseSensitivityY;
	Values.GamepadScaleX = State.GamepadSensitivityX * State.GamepadSensitivity;
	Values.GamepadScaleY = State.GamepadSensitivityY * State.GamepadSensitivity;
}

// Pushes stored states to the engine, for one player or for all local players. When the runtime
// does not allow it, as in a commandlet, the call ends early but the states keep their new values.
void FZQInputDrivers::ApplyToPlayers(const FZQDriverContext& Context)
{
	const IZQRuntimeServices* Runtime = Context.Runtime ? Context.Runtime : GetRuntime();
	if (!Runtime || Runtime->GetOptions().bCommandlet || !Runtime->CanApplyEngineValues())
	{
		return;
	}
	TArray<ULocalPlayer*> Players;
	if (Context.Player)
	{
		Players.Add(Context.Player);
	}
	else
	{
		Players = ZQDrivers::GetAllLocalPlayers();
	}
	for (ULocalPlayer* Player : Players)
	{
		// The relay has to be bound before ApplyAxisConfig can request a rebuild, or nobody would
		// put the modifiers back afterwards.
		EnsureRelay(Player);
		// A changed axis configuration asked for a rebuild, after which the relay places the modifiers.
		const bool bRebuilding = ApplyAxisConfig(Player);
		ApplyForceFeedback(Player);
		if (!bRebuilding)
		{
			SetupPlayerMappings(Player);
		}
	}
}

// Runs after a rebuild, which has replaced the mappings and dropped the modifiers placed on them.
// When the axis sensitivities already match, ApplyAxisConfig changes nothing and requests no
// further rebuild, which ends the cycle.
void FZQInputDrivers::ReapplyToPlayer(ULocalPlayer* Player)
{
	ApplyAxisConfig(Player);
	ApplyForceFeedback(Player);
	SetupPlayerMappings(Player);
}

// Keeps one relay per input subsystem and drops dead ones met on the way. A player without the
// subsystem gets none.
void FZQInputDrivers::EnsureRelay(ULocalPlayer* Player)
{
	UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player);
	if (!Subsystem)
	{
		return;
	}
	// Walking backwards lets RemoveAt shift only entries that were already visited.
	for (int32 Index = Relays.Num() - 1; Index >= 0; --Index)
	{
		UZQInputRelay* Relay = Relays[Index];
		if (!Relay)
		{
			Relays.RemoveAt(Index);
			continue;
		}
		if (!Relay->Player.IsValid())
		{
			Relay->Unbind();
			Relays.RemoveAt(Index);
			continue;
		}
		if (Relay->Subsystem.Get() == Subsystem)
		{
			return;
		}
	}
	UZQInputRelay* Relay = NewObject<UZQInputRelay>();
	// The relay stores this callback, so a strong pointer would keep the drivers alive through
	// their own relay. With the weak one, a late rebuild does nothing once they are gone.
	TWeakPtr<FZQInputDrivers> WeakThis = AsWeak();
	Relay->OnMappingsRebuilt = [WeakThis](ULocalPlayer* RebuiltFor) {
		const TSharedPtr<FZQInputDrivers> Drivers = WeakThis.Pin();
		if (Drivers && RebuiltFor)
		{
			Drivers->ReapplyToPlayer(RebuiltFor);
		}
	};
	Relay->Bind(Subsystem, Player);
	// The new relay has no other owner; being in this array is what keeps it from garbage
	// collection.
	Relays.Add(Relay);
}

// True only when a rebuild of the mappings was requested, which tells ApplyToPlayers to leave the
// modifiers to the relay.
bool FZQInputDrivers::ApplyAxisConfig(ULocalPlayer* Player)
{
	APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	UPlayerInput* PlayerInput = Controller ? Controller->PlayerInput.Get() : nullptr;
	if (!PlayerInput)
	{
		return false;
	}
	const float Sensitivity = FindPlayerState(Player).MouseSensitivity;
	// Dead player inputs are cleared out before the lookup, because removing or adding entries
	// later could invalidate the Original pointer.
	for (auto It = OriginalAxisSensitivity.CreateIterator(); It; ++It)
	{
		if (!It.Key().IsValid())
		{
			It.RemoveCurrent();
		}
	}
	// The sensitivities found before the first change stay the base for every later one. With an
	// original of 0.07, a setting of 2 writes 0.14 and a following 3 writes 0.21, not 0.42.
	const FZQOriginalAxisSensitivity* Original = OriginalAxisSensitivity.Find(PlayerInput);
	if (!Original)
	{
		// As long as the setting is 1 and nothing was ever changed, the configuration stays
		// untouched and no record is made.
		if (IsNearly(Sensitivity, 1.0f))
		{
			return false;
		}
		Original = &OriginalAxisSensitivity.Add(PlayerInput,
			FZQOriginalAxisSensitivity{ReadAxisSensitivity(*PlayerInput, EKeys::Mouse2D), ReadAxisSensitivity(*PlayerInput, EKeys::MouseX), ReadAxisSensitivity(*PlayerInput, EKeys::MouseY)});
	}
	// In this mode UpdateModifierValues has put the overall sensitivity into the mouse scales, so
	// the configuration is not written.
	if (IsGlobalAxisConfigModeTwo())
	{
		return false;
	}
	// Each key once; no short circuit.
	const bool bMouse2D = SetAxisSensitivity(*PlayerInput, EKeys::Mouse2D, Sensitivity * Original->Mouse2D);
	const bool bMouseX = SetAxisSensitivity(*PlayerInput, EKeys::MouseX, Sensitivity * Original->MouseX);
	const bool bMouseY = SetAxisSensitivity(*PlayerInput, EKeys::MouseY, Sensitivity * Original->MouseY);
	UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player);
	if (!(bMouse2D || bMouseX || bMouseY) || !Subsystem)
	{
		return false;
	}
	FModifyContextOptions Options;
	// A key held down during the rebuild has to be released before it acts again.
	Options.bIgnoreAllPressedKeysUntilRelease = true;
	Subsystem->RequestRebuildControlMappings(Options);
	return true;
}

// A negative vibration means that nothing was chosen, and the controller keeps its own settings.
// The negated comparison also turns away NaN.
void FZQInputDrivers::ApplyForceFeedback(ULocalPlayer* Player)
{
	const float Vibration = FindPlayerState(Player).Vibration;
	APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	if (!(Vibration >= 0.0f) || !Controller)
	{
		return;
	}
	Controller->ForceFeedbackScale = FMath::Clamp(Vibration, 0.0f, 1.0f);
	if (Vibration == 0.0f)
	{
		// Only a controller that was on is recorded. The set therefore lists exactly those that
		// may be switched on again here or in Detach.
		if (Controller->bForceFeedbackEnabled)
		{
			Controller->bForceFeedbackEnabled = false;
			ForceFeedbackOff.Add(Controller);
		}
	}
	else if (ForceFeedbackOff.Remove(Controller) > 0)
	{
		// A controller the game itself switched off stays off.
		Controller->bForceFeedbackEnabled = true;
	}
}

// Adds the plugin's modifiers to the player's axis mappings. It may run any number of times
// between rebuilds, since it checks for its own modifiers and dead zone copies before making new
// ones.
void FZQInputDrivers::SetupPlayerMappings(ULocalPlayer* Player)
{
	FZQPlayerInputDriverState& State = FindPlayerState(Player);
	if (HasDefaultValues(*State.Values))
	{
		return;
	}
	UEnhancedPlayerInput* PlayerInput = GetEnhancedPlayerInput(Player);
	if (!PlayerInput)
	{
		return;
	}
	for (FEnhancedActionKeyMapping& Mapping : GetPlayerMappings(*PlayerInput))
	{
		// A mapping without an action falls through to Boolean and is skipped; on/off actions have
		// nothing to scale either.
		const FAxisKeyRow* Row = Mapping.Action ? FindAxisKeyRow(Mapping.Key) : nullptr;
		const EInputActionValueType ValueType = Mapping.Action ? Mapping.Action->ValueType : EInputActionValueType::Boolean;
		if (!Row || ValueType == EInputActionValueType::Boolean)
		{
			continue;
		}
		// Groups 0 and 1 are the mouse and the right stick. The left stick gets no sensitivity or
		// inversion, only a dead zone.
		if (Row->Group <= 1 && !HasOwnModifier(Mapping, 1))
		{
			// After the game's own modifiers, so that it scales what they give.
			UZQInputModifier* Modifier = NewObject<UZQInputModifier>(PlayerInput);
			Modifier->bSensitivity = 1;
			Modifier->Device = Row->Group;
			Modifier->bRadial = Row->b2D;
			// Mouse2D on a 2D action without swizzles gives 0 here and 1 for the inversion. MouseX
			// gives 0 and NoComponent, so inverting Y leaves it alone.
			Modifier->SensitivityAxis = PlaceComponent(Row->XComponent, Mapping, ValueType);
			Modifier->InvertAxis = PlaceComponent(Row->YComponent, Mapping, ValueType);
			Modifier->SetValues(State.Values);
			Mapping.Modifiers.Add(Modifier);
		}
		if (Row->Group == 0)
		{
			continue;
		}
		const float DeadZone = Row->Group == 1 ? State.Values->RightStickDeadZone : State.Values->LeftStickDeadZone;
		// Unset, so the game's own dead zones keep their thresholds.
		if (!(DeadZone >= 0.0f))
		{
			continue;
		}
		// The game's own dead zones take the value where there are any.
		bool bEngineDeadZone = false;
		for (TObjectPtr<UInputModifier>& Modifier : Mapping.Modifiers)
		{
			if (UInputModifierDeadZone* EngineDeadZone = Cast<UInputModifierDeadZone>(Modifier.Get()))
			{
				EngineDeadZone = MakePlayerDeadZone(*PlayerInput, *EngineDeadZone);
				// The loop variable is a reference, so this swaps the shared modifier for the
				// player's copy inside the mapping itself.
				Modifier = EngineDeadZone;
				// The lower threshold stays 0.01 below the upper one and never goes negative. A
				// chosen 0.2 stays 0.2 under an upper threshold of 1, but becomes 0.14 under one
				// of 0.15.
				EngineDeadZone->LowerThreshold = FMath::Max(0.0f, FMath::Min(EngineDeadZone->UpperThreshold - 0.01f, DeadZone));
				bEngineDeadZone = true;
			}
		}
		// A second dead zone on top of the game's would cut the stick's range twice.
		if (!bEngineDeadZone && !HasOwnModifier(Mapping, 0))
		{
			// First, so that it sees the raw value.
			UZQInputModifier* Modifier = NewObject<UZQInputModifier>(PlayerInput);
			Modifier->bSensitivity = 0;
			Modifier->Device = Row->Group;
			Modifier->bRadial = Row->b2D;
			Modifier->SetValues(State.Values);
			Mapping.Modifiers.Insert(Modifier, 0);
		}
	}
}

// Takes over the glyph setting's current value, as the default family and as the runtime's fact.
// If the value is not text, both stay as they were.
void FZQInputDrivers::SyncGlyphFamily()
{
	IZQRuntimeServices* Runtime = GetRuntime();
	const zq::Value Value = FindSettingValueByDriver(*this, TEXT("input.glyphs"));
	if (!Runtime || Value.kind != zq::ValueKind::String)
	{
		return;
	}
	DefaultState.GlyphFamily = ZQText::ToFString(Value.text);
	Runtime->SetFactValue(TEXT("input.glyphs"), Value);
}

// Takes back what the drivers did to the engine. The flag makes repeated calls harmless, which
// matters because each driver of the category calls this.
void FZQInputDrivers::Detach()
{
	if (!bAttached)
	{
		return;
	}
	bAttached = false;
	FTSTicker::GetCoreTicker().RemoveTicker(GlyphSyncTicker);
	GlyphSyncTicker.Reset();
	// Goes before the clean-up below, so that a rebuild can no longer trigger ReapplyToPlayer and
	// put the modifiers back.
	UnbindRelays();
	for (ULocalPlayer* Player : ZQDrivers::GetAllLocalPlayers())
	{
		if (UEnhancedPlayerInput* PlayerInput = GetEnhancedPlayerInput(Player))
		{
			for (FEnhancedActionKeyMapping& Mapping : GetPlayerMappings(*PlayerInput))
			{
				Mapping.Modifiers.RemoveAll([](const TObjectPtr<UInputModifier>& Modifier) { return Cast<UZQInputModifier>(Modifier.Get()) != nullptr; });
			}
		}
	}
	for (const TWeakObjectPtr<APlayerController>& Controller : ForceFeedbackOff)
	{
		if (APlayerController* Live = Controller.Get())
		{
			Live->bForceFeedbackEnabled = true;
		}
	}
	ForceFeedbackOff.Reset();
	RestoreAxisSensitivities();
}

// Writes back the recorded sensitivities of the player inputs that still exist. Emptying the map
// makes a later change record its base anew.
void FZQInputDrivers::RestoreAxisSensitivities()
{
	for (const TPair<TWeakObjectPtr<UPlayerInput>, FZQOriginalAxisSensitivity>& Entry : OriginalAxisSensitivity)
	{
		if (UPlayerInput* PlayerInput = Entry.Key.Get())
		{
			SetAxisSensitivity(*PlayerInput, EKeys::Mouse2D, Entry.Value.Mouse2D);
			SetAxisSensitivity(*PlayerInput, EKeys::MouseX, Entry.Value.MouseX);
			SetAxisSensitivity(*PlayerInput, EKeys::MouseY, Entry.Value.MouseY);
		}
	}
	OriginalAxisSensitivity.Reset();
}

// All input drivers share one category. The first to attach sets it up, and the others find it
// attached already.
void FZQInputDriverBase::Attach(IZQRuntimeServices& Runtime)
{
	ZQCaps::RegisterInput(*Category, Runtime);
}

void FZQInputDriverBase::Detach(IZQRuntimeServices&)
{
	Category->Detach();
}

namespace ZQCaps
{
	void RegisterInput(FZQInputDrivers& Category, IZQRuntimeServices& Runtime)
	{
		if (Category.bAttached)
		{
			return;
		}
		Category.bAttached = true;
		// A starting value until the ticker below reads the actual setting.
		Runtime.SetFactValue(TEXT("input.glyphs"), zq::Value::FromString("auto"));
		TWeakPtr<FZQInputDrivers> WeakCategory = Category.AsWeak();
		// The reading waits for a later tick instead of happening during the attach. Returning
		// false makes it run once, and the weak pointer lets the category go before then.
		Category.GlyphSyncTicker = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([WeakCategory](float) {
			if (const TSharedPtr<FZQInputDrivers> Pinned = WeakCategory.Pin())
			{
				Pinned->GlyphSyncTicker.Reset();
				Pinned->SyncGlyphFamily();
			}
			return false;
		}));
	}
}

namespace ZQInput
{
	// Answers with the lower threshold of the first engine dead zone found on one of the stick's
	// mappings, or 0 if there is none. Stick uses the group numbers of AxisKeyRows, and a null
	// player stands for the first local one.
	float ReadDeadZone(const FZQInputDrivers&, uint8 Stick, ULocalPlayer* Player)
	{
		const UEnhancedPlayerInput* PlayerInput = GetEnhancedPlayerInput(Player ? Player : ZQDrivers::GetFirstLocalPlayer());
		if (!PlayerInput)
		{
			return 0.0f;
		}
		for (const FEnhancedActionKeyMapping& Mapping : PlayerInput->GetEnhancedActionMappingsView())
		{
			const FAxisKeyRow* Row = FindAxisKeyRow(Mapping.Key);
			if (!Row || Row->Group != Stick)
			{
				continue;
			}
			for (const UInputModifier* Modifier : Mapping.Modifiers)
			{
				if (const UInputModifierDeadZone* DeadZone = Cast<UInputModifierDeadZone>(Modifier))
				{
					return DeadZone->LowerThreshold;
				}
			}
		}
		return 0.0f;
	}
}

// The drivers. Each stores its value in the players' states, then pushes the states to the engine.

namespace
{
	// Without the parameter the axis is "both", which matches neither "x" nor "y" and so leads
	// Select to the overall member.
	bool IsAxis(const FZQDriverContext& Context, const TCHAR* Word)
	{
		return Context.GetParam(TEXT("axis"), TEXT("both")).Equals(Word, ESearchCase::IgnoreCase);
	}

	// 1 right, 2 left; any other word sets both sticks.
	uint8 SelectStick(const FZQDriverContext& Context)
	{
		const FString Stick = Context.GetParam(TEXT("stick"), FString());
		return Stick.Equals(TEXT("right"), ESearchCase::IgnoreCase) ? 1 : (Stick.Equals(TEXT("left"), ESearchCase::IgnoreCase) ? 2 : 0);
	}
}

// A sensitivity driver: its axis parameter picks the overall, X or Y member of a device's triple.
template <float FZQPlayerInputDriverState::*Both, float FZQPlayerInputDriverState::*X, float FZQPlayerInputDriverState::*Y>
class TZQSensitivityDriver : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		return zq::Value::FromNumber(Select(Context, Category->FindPlayerState(Context.Player)));
	}

	// ForEachState has to come first, as ApplyToPlayers only passes on what is stored. The result
	// is true even when the engine could not be reached, since the value is kept.
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		const float Sensitivity = ZQDrivers::ClampNumber(Value, SensitivityMin, SensitivityMax, 1.0);
		Category->ForEachState(Context, [&Context, Sensitivity](FZQPlayerInputDriverState& State) { Select(Context, State) = Sensitivity; });
		Category->ApplyToPlayers(Context);
		return true;
	}

private:
	// Read and Apply both go through this reference, so they cannot disagree on the member. For
	// the mouse driver, axis "y" gives MouseSensitivityY.
	static float& Select(const FZQDriverContext& Context, FZQPlayerInputDriverState& State)
	{
		return IsAxis(Context, TEXT("x")) ? State.*X : (IsAxis(Context, TEXT("y")) ? State.*Y : State.*Both);
	}
};

// An inversion driver: one flag of the values the modifiers read.
template <bool FZQInputModifierValues::*Flag>
class TZQInvertDriver : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		return zq::Value::FromBool((*Category->FindPlayerState(Context.Player).Values).*Flag);
	}

	// The flag sits directly in the modifier values, and the recomputation of the scales in
	// ForEachState does not touch it.
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		const bool bInvert = Value.IsTruthy();
		Category->ForEachState(Context, [bInvert](FZQPlayerInputDriverState& State) { (*State.Values).*Flag = bInvert; });
		Category->ApplyToPlayers(Context);
		return true;
	}
};

// The overall value travels by axis configuration or by modifier depending on the mode; the X and
// Y values always go through the modifiers.
class FZQMouseSensitivityDriver final
	: public TZQSensitivityDriver<&FZQPlayerInputDriverState::MouseSensitivity, &FZQPlayerInputDriverState::MouseSensitivityX, &FZQPlayerInputDriverState::MouseSensitivityY>
{
public:
	using TZQSensitivityDriver::TZQSensitivityDriver;
	ZQ_DRIVER_KEY("input.mouse_sensitivity")
};

class FZQMouseInvertYDriver final : public TZQInvertDriver<&FZQInputModifierValues::bMouseInvertY>
{
public:
	using TZQInvertDriver::TZQInvertDriver;
	ZQ_DRIVER_KEY("input.mouse_invert_y")
};

// Acts on the right stick only, because SetupPlayerMappings gives the left stick no sensitivity
// modifier.
class FZQGamepadSensitivityDriver final
	: public TZQSensitivityDriver<&FZQPlayerInputDriverState::GamepadSensitivity, &FZQPlayerInputDriverState::GamepadSensitivityX, &FZQPlayerInputDriverState::GamepadSensitivityY>
{
public:
	using TZQSensitivityDriver::TZQSensitivityDriver;
	ZQ_DRIVER_KEY("input.gamepad_sensitivity")
};

class FZQGamepadInvertYDriver final : public TZQInvertDriver<&FZQInputModifierValues::bGamepadInvertY>
{
public:
	using TZQInvertDriver::TZQInvertDriver;
	ZQ_DRIVER_KEY("input.gamepad_invert_y")
};

class FZQGamepadDeadZoneDriver final : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;
	ZQ_DRIVER_KEY("input.gamepad_deadzone")

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		// One number has to answer here even when no stick is named, and then it is the left
		// stick's.
		const uint8 Stick = SelectStick(Context) == 1 ? 1 : 2;
		const FZQInputModifierValues& Values = *Category->FindPlayerState(Context.Player).Values;
		const float DeadZone = Stick == 1 ? Values.RightStickDeadZone : Values.LeftStickDeadZone;
		// With nothing chosen, the dead zone found in the player's mappings is reported instead of
		// the negative marker.
		return zq::Value::FromNumber(DeadZone < 0.0f ? ZQInput::ReadDeadZone(*Category, Stick, Context.Player) : DeadZone);
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		const float DeadZone = ZQDrivers::ClampNumber(Value, 0.0, 0.9, 0.0);
		const uint8 Stick = SelectStick(Context);
		// Stick 0 passes both tests and sets both sticks; 1 sets only the right and 2 only the
		// left.
		Category->ForEachState(Context, [DeadZone, Stick](FZQPlayerInputDriverState& State) {
			if (Stick != 2)
			{
				State.Values->RightStickDeadZone = DeadZone;
			}
			if (Stick != 1)
			{
				State.Values->LeftStickDeadZone = DeadZone;
			}
		});
		Category->ApplyToPlayers(Context);
		return true;
	}
};

class FZQVibrationDriver final : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;
	ZQ_DRIVER_KEY("input.vibration")

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const float Vibration = Category->FindPlayerState(Context.Player).Vibration;
		// Below zero no vibration was chosen yet, and the controller's present state is reported
		// instead.
		if (Vibration >= 0.0f)
		{
			return zq::Value::FromNumber(Vibration);
		}
		const ULocalPlayer* Player = Context.Player ? Context.Player : ZQDrivers::GetFirstLocalPlayer();
		const APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
		if (!Controller)
		{
			return zq::Value::FromNumber(1.0);
		}
		// A controller with force feedback switched off reads as 0, whatever its scale says.
		return zq::Value::FromNumber(Controller->bForceFeedbackEnabled ? FMath::Clamp(Controller->ForceFeedbackScale, 0.0f, 1.0f) : 0.0f);
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		const float Vibration = ZQDrivers::ClampNumber(Value, 0.0, 1.0, 1.0);
		// Storing 0 makes ApplyForceFeedback switch force feedback off, not merely scale it to
		// nothing.
		Category->ForEachState(Context, [Vibration](FZQPlayerInputDriverState& State) { State.Vibration = Vibration; });
		Category->ApplyToPlayers(Context);
		return true;
	}
};

// Unlike the other input drivers it has nothing to place on the mappings: it stores the family and
// publishes it as facts.
class FZQGlyphsDriver final : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;
	ZQ_DRIVER_KEY("input.glyphs")

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		return zq::Value::FromString(ZQText::ToStdString(Category->FindPlayerState(Context.Player).GlyphFamily));
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		// Anything that is not text, and empty text, falls back to "auto".
		const std::string Family = Value.kind == zq::ValueKind::String && !Value.text.empty() ? Value.text : std::string("auto");
		const FString FamilyText = ZQText::ToFString(Family);
		Category->ForEachState(Context, [&FamilyText](FZQPlayerInputDriverState& State) { State.GlyphFamily = FamilyText; });
		IZQRuntimeServices* Runtime = Context.Runtime;
		if (!Runtime)
		{
			return true;
		}
		// The primary player's family, or the one for every player, is also the runtime's.
		const zq::Value FamilyValue = zq::Value::FromString(Family);
		// A choice by a player who is not the primary one leaves the general fact alone and
		// appears only as that player's fact below.
		if (!Context.Player || Runtime->GetInputService().Bridge.IsPrimaryPlayer(Context.Player))
		{
			Runtime->SetFactValue(TEXT("input.glyphs"), FamilyValue);
		}
		if (Context.Player)
		{
			Runtime->SetPlayerFact(Context.Player, TEXT("input.glyphs"), FamilyValue);
		}
		return true;
	}
};

namespace ZQBuiltinDrivers
{
	// The drivers hold the one category together, so a value stored by one is seen by the others,
	// and it lives as long as any of them does.
	void RegisterInput(IZQRuntimeServices& Runtime)
	{
		const TSharedRef<FZQInputDrivers> Category = MakeShared<FZQInputDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQMouseSensitivityDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQMouseInvertYDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQGamepadSensitivityDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQGamepadInvertYDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQGamepadDeadZoneDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQVibrationDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQGlyphsDriver>(Category));
	}
}
