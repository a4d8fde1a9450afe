// The input service's key capture: starting it on a row's slot, the keys offered to it, the
// conflicts a key meets and their answers, and cancelling it.
#include "Input/ZQInputService.h"

#include "Input/ZQInputNames.h"
#include "Runtime/IZQRuntimeServices.h"
#include "ZQText.h"

namespace
{
	constexpr uint8 UnspecifiedCaptureSlot = 7;

	// Keys a capture does not take, whatever the row: they are left to go on waiting.
	bool IsIgnoredCaptureKey(const FKey& Key, uint8 DeviceKind)
	{
		// The gamepad test must match the row's device: a keyboard key is ignored for device 1,
		// and a gamepad key for device 0.
		return !Key.IsValid() || Key.IsTouch() || Key.IsGesture() || Key.IsGamepadKey() != (DeviceKind == 1) || !Key.IsBindableToActions()
			|| Key == EKeys::Virtual_Accept || Key == EKeys::Virtual_Back || Key.IsDeprecated();
	}

	// A slot whose key is a trigger axis takes trigger axes only; any other slot takes no axis.
	bool IsKeyOfSlotKind(const FKey& Key, const FZQBindingRowDef& Row, int32 Slot)
	{
		FKey Reference = Row.DefaultKeys.IsValidIndex(Slot) ? Row.DefaultKeys[Slot] : FKey();
		// An empty slot takes its kind from the row's first slot. If slot 0 defaults to a trigger
		// axis and slot 1 is empty, slot 1 also accepts only one-dimensional gamepad axes.
		if (!Reference.IsValid() && !Row.DefaultKeys.IsEmpty())
		{
			Reference = Row.DefaultKeys[0];
		}
		if (Reference.IsValid() && Reference.IsAxis1D())
		{
			return Key.IsAxis1D() && Key.IsGamepadKey();
		}
		return !Key.IsAnalog();
	}
}

FZQKeyCapture FZQInputService::GetCapture(const ULocalPlayer* Player) const
{
	return Bridge.FindEntryFor(Player).KeyCapture;
}

bool FZQInputService::IsCapturing(const ULocalPlayer* Player) const
{
	return !Bridge.FindEntryFor(Player).KeyCapture.IsIdle();
}

// An unknown row, a locked row or a slot out of range leaves the present capture untouched.
// Otherwise any earlier capture of the player is replaced and state 1 waits for a key.
void FZQInputService::BeginCapture(const FString& RowId, int32 KeySlot, ULocalPlayer* Player)
{
	const int32* RowAt = Bridge.RowIndex.Find(RowId);
	if (!RowAt)
	{
		return;
	}
	const FZQBindingRowDef& Row = Bridge.RowDefs[*RowAt];
	if (Row.bLocked || KeySlot < 0 || KeySlot >= Row.DefaultKeys.Num())
	{
		return;
	}
	// A profile row's slot must name a key slot of Enhanced Input's player mappings.
	if (Row.bPlayerMappable && (KeySlot >= Row.ProfileSlots.Num() || Row.ProfileSlots[KeySlot].Slot == UnspecifiedCaptureSlot))
	{
		return;
	}
	const uint8 DeviceKind = Row.Device;
	FZQPlayerInput& Entry = Bridge.FindOrAddPlayer(Player);
	SyncEntry(Entry);
	FZQKeyCapture& Capture = Entry.KeyCapture;
	Capture.Reset();
	Capture.CaptureState = 1;
	Capture.RowId = RowId;
	Capture.KeySlot = KeySlot;
	Capture.DeviceKind = DeviceKind;
	Runtime->OnValuesChanged().Broadcast();
}

// Returns true when the capture used up the key, even if it was ignored or refused. False means no
// capture was waiting, which includes one in state 2 that awaits an answer to a conflict.
bool FZQInputService::OfferCapturedKey(const FKey& Key, ULocalPlayer* Player)
{
	FZQPlayerInput& Entry = Bridge.FindOrAddPlayer(Player);
	SyncEntry(Entry);
	FZQKeyCapture& Capture = Entry.KeyCapture;
	if (Capture.CaptureState != 1)
	{
		return false;
	}
	const int32* RowAt = Bridge.RowIndex.Find(Capture.RowId);
	// Escape and the gamepad's right special button end the capture, so neither can be bound
	// through it. The capture also ends if its row has disappeared since it began.
	if (!RowAt || Key == EKeys::Escape || Key == EKeys::Gamepad_Special_Right)
	{
		CancelKeyCapture(Player);
		return true;
	}
	const FZQBindingRowDef& Row = Bridge.RowDefs[*RowAt];
	if (IsIgnoredCaptureKey(Key, Capture.DeviceKind) || !IsKeyOfSlotKind(Key, Row, Capture.KeySlot))
	{
		return true;
	}
	const FText KeyText = Key.GetDisplayName(true);
	// The state stays 1 after a reserved key, so the player sees the message and can press another
	// one.
	if (Bridge.ReservedKeys.Contains(Key.GetFName()))
	{
		Capture.Message = FText::Format(FTextFormat(Runtime->GetText(TEXT("capture_reserved"), TEXT("{0} cannot be bound."))), KeyText);
		Runtime->OnValuesChanged().Broadcast();
		return true;
	}
	const std::string RowId = ZQText::ToStdString(Capture.RowId);
	const std::string KeyName = ZQInput::KeyToName(Key);
	// The slot already holds this key: the capture ends with nothing to commit.
	if (BindingTable.GetKey(Entry.Overrides, RowId, Capture.KeySlot) == KeyName)
	{
		Capture.Reset();
		Runtime->OnValuesChanged().Broadcast();
		return true;
	}
	TArray<FZQKeyConflict> Conflicts;
	for (const zq::BindingConflict& Found : BindingTable.FindConflicts(Entry.Overrides, RowId, Capture.KeySlot, KeyName))
	{
		// Rows the current rows do not hold keep the key beside the new binding.
		if (const int32* ConflictAt = Bridge.RowIndex.Find(ZQText::ToFString(Found.ActionId)))
		{
			const FZQBindingRowDef& Other = Bridge.RowDefs[*ConflictAt];
			Conflicts.Add(FZQKeyConflict{Other.Id, Found.Slot, MakeConflictLabel(Other)});
		}
	}
	if (!Conflicts.IsEmpty())
	{
		// Nothing is written yet. The key and its conflicts are kept until ResolveConflict or a
		// cancel; the message names the first conflict only, while the list holds them all.
		Capture.CaptureState = 2;
		Capture.CapturedKey = Key;
		Capture.Message = FText::Format(FTextFormat(Runtime->GetText(TEXT("capture_conflict"), TEXT("{0} is already used by {1}."))), KeyText, Conflicts[0].Label);
		Capture.Conflicts = MoveTemp(Conflicts);
		Runtime->OnValuesChanged().Broadcast();
		return true;
	}
	// Copied out first, because Reset clears the capture it is read from.
	const int32 Slot = Capture.KeySlot;
	Capture.Reset();
	if (BindingTable.Bind(Entry.Overrides, RowId, Slot, KeyName, zq::ConflictPolicy::Allow))
	{
		CommitPlayerRows(Entry);
	}
	else
	{
		// No commit follows a refused bind, so listeners are told here that the capture has ended.
		Runtime->OnValuesChanged().Broadcast();
	}
	return true;
}

// Say the capturing slot holds F and the player pressed G, which another row uses. Mode 0 gives
// that row F, mode 1 empties its slot, and any other mode leaves G on both.
void FZQInputService::ResolveConflict(int32 Mode, ULocalPlayer* Player)
{
	FZQPlayerInput& Entry = Bridge.FindOrAddPlayer(Player);
	SyncEntry(Entry);
	if (Entry.KeyCapture.CaptureState != 2)
	{
		return;
	}
	const FZQKeyCapture Capture = Entry.KeyCapture;
	const std::string RowId = ZQText::ToStdString(Capture.RowId);
	// Read before the final Bind, which replaces this key with the captured one.
	const std::string Previous = BindingTable.GetKey(Entry.Overrides, RowId, Capture.KeySlot);
	for (const FZQKeyConflict& Conflict : Capture.Conflicts)
	{
		const int32* ConflictAt = Bridge.RowIndex.Find(Conflict.RowId);
		// Locked rows and rows that no longer exist are passed over in every mode, so a locked row
		// keeps its key beside the new binding.
		if (!ConflictAt || Bridge.RowDefs[*ConflictAt].bLocked)
		{
			continue;
		}
		const std::string ConflictId = ZQText::ToStdString(Conflict.RowId);
		if (Mode == 0)
		{
			// A swap hands over the capturing slot's key, unless there is none to give.
			if (Previous.empty() || BindingTable.IsReservedKey(Previous))
			{
				BindingTable.ClearSlot(Entry.Overrides, ConflictId, Conflict.KeySlot);
			}
			else
			{
				BindingTable.Bind(Entry.Overrides, ConflictId, Conflict.KeySlot, Previous, zq::ConflictPolicy::Allow);
			}
		}
		else if (Mode == 1)
		{
			BindingTable.ClearSlot(Entry.Overrides, ConflictId, Conflict.KeySlot);
		}
	}
	BindingTable.Bind(Entry.Overrides, RowId, Capture.KeySlot, ZQInput::KeyToName(Capture.CapturedKey), zq::ConflictPolicy::Allow);
	Entry.KeyCapture.Reset();
	CommitPlayerRows(Entry);
}

void FZQInputService::CancelKeyCapture(ULocalPlayer* Player)
{
	FZQKeyCapture& Capture = Bridge.FindOrAddPlayer(Player).KeyCapture;
	if (Capture.IsIdle())
	{
		return;
	}
	Capture.Reset();
	Runtime->OnValuesChanged().Broadcast();
}

FText FZQInputService::MakeConflictLabel(const FZQBindingRowDef& Row) const
{
	// A GroupIndex of -1 fails the index test and gives the plain row label. With the fallback
	// text, a row Jump in a group labelled Vehicle reads "Jump (Vehicle)".
	if (Bridge.ConflictGroups.IsValidIndex(Row.GroupIndex) && !Bridge.ConflictGroups[Row.GroupIndex].Label.IsEmpty())
	{
		return FText::Format(FTextFormat(Runtime->GetText(TEXT("input_conflict_group"), TEXT("{0} ({1})"))), Row.Label, Bridge.ConflictGroups[Row.GroupIndex].Label);
	}
	return Row.Label;
}
