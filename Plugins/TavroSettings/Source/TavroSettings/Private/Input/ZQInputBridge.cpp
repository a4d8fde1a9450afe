// The input service's records of the players' key bindings and which of them is the primary one.
#include "Input/ZQInputBridge.h"

#include "Drivers/ZQPlayerEntries.h"
#include "Runtime/IZQRuntimeServices.h"

bool FZQInputBridge::IsPrimaryPlayer(const ULocalPlayer* Player) const
{
	return Runtime.UsesSharedValues(Player);
}

const FZQInputRecord* FZQInputBridge::FindPlayerRecord(const ULocalPlayer* Player) const
{
	return Player ? PlayerRecords.Find(const_cast<ULocalPlayer*>(Player)) : nullptr;
}

FZQInputRecord& FZQInputBridge::FindOrAddPlayerRecord(ULocalPlayer* Player)
{
	return ZQDrivers::FindOrAddPlayerEntry(PlayerRecords, Player, [] { return FZQInputRecord(); });
}

const FZQInputRecord& FZQInputBridge::FindRecordFor(const ULocalPlayer* Player) const
{
	if (const FZQInputRecord* Own = FindPlayerRecord(Player))
	{
		return *Own;
	}
	return IsPrimaryPlayer(Player) ? PrimaryRecord : OtherPlayersRecord;
}
