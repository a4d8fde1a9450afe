// The input service's binding queries: the key of a row's slot, the first key of an action by
// name, and the row of an input action on a device kind.
#include "Input/ZQInputService.h"

#include "Input/ZQInputNames.h"
#include "InputAction.h"
#include "ZQText.h"

FKey FZQInputService::GetRowKey(const FString& RowId, int32 KeySlot, const ULocalPlayer* Player) const
{
	return ZQInput::KeyFromName(BindingTable.GetKey(Bridge.FindEntryFor(Player).Overrides, ZQText::ToStdString(RowId), KeySlot));
}

FKey FZQInputService::GetKeyForAction(const FString& Name, uint8 DeviceKind, const ULocalPlayer* Player) const
{
	const FZQPlayerInput& Entry = Bridge.FindEntryFor(Player);
	for (const FZQBindingRowDef& Row : Bridge.RowDefs)
	{
		if (Row.Device != DeviceKind)
		{
			continue;
		}
		if (!Row.Name.Equals(Name, ESearchCase::IgnoreCase) && !(Row.bPlayerMappable && Row.MappingName.ToString().Equals(Name, ESearchCase::IgnoreCase)))
		{
			continue;
		}
		const std::string RowId = ZQText::ToStdString(Row.Id);
		for (int32 Slot = 0; Slot < Row.DefaultKeys.Num(); ++Slot)
		{
			const FKey Key = ZQInput::KeyFromName(BindingTable.GetKey(Entry.Overrides, RowId, Slot));
			if (Key.IsValid())
			{
				return Key;
			}
		}
		return EKeys::Invalid;
	}
	return EKeys::Invalid;
}

bool FZQInputService::FindBindingSlot(const UInputAction* Action, bool bGamepad, FString& OutRowId, bool& bOutLocked, int32& OutSlotCount) const
{
	if (!Action)
	{
		return false;
	}
	const uint8 DeviceKind = bGamepad ? 1 : 0;
	for (const FZQBindingRowDef& Row : Bridge.RowDefs)
	{
		if (Row.Device != DeviceKind)
		{
			continue;
		}
		// A reloaded action asset is a new object: a row whose action is gone matches by name.
		const UInputAction* RowAction = Row.Action.Get();
		if (RowAction ? RowAction != Action : !Row.Name.Equals(Action->GetName(), ESearchCase::IgnoreCase))
		{
			continue;
		}
		OutRowId = Row.Id;
		bOutLocked = Row.bLocked != 0;
		OutSlotCount = Row.DefaultKeys.Num();
		return true;
	}
	return false;
}
