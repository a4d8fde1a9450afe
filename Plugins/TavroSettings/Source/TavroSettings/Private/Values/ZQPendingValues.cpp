// Pending values applied, discarded and tested, the resets of one setting, a page or everything,
// for a local player or the shared values, and whether the game must restart.
#include "Drivers/ZQSettingDriver.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <string>
#include <vector>

namespace
{
	// The entry of a player with values of its own (kept per player, in a document or in memory).
	FZQRuntime::FZQPlayerEntry* FindOwnValuesEntry(const FZQRuntime& Runtime, const ULocalPlayer* Player)
	{
		FZQRuntime::FZQPlayerEntry* Entry = Runtime.FindPlayerEntry(Player);
		return Entry && Entry->Mode != FZQRuntime::EZQPlayerMode::Shared && Entry->Store ? Entry : nullptr;
	}

	// The ids as engine strings, each once; with an entry, only those it keeps.
	TArray<FString> ToSettingIds(const std::vector<std::string>& Ids, const FZQRuntime::FZQPlayerEntry* KeptBy = nullptr)
	{
		TArray<FString> Result;
		for (const std::string& Id : Ids)
		{
			if (!KeptBy || KeptBy->Keeps(Id))
			{
				Result.AddUnique(ZQText::ToFString(Id));
			}
		}
		return Result;
	}

	// The reset id followed by the ids the reset changed, each once.
	TArray<FString> ResetIds(const FString& SettingId, const std::vector<std::string>& Changed)
	{
		TArray<FString> Ids{SettingId};
		for (const std::string& Id : Changed)
		{
			Ids.AddUnique(ZQText::ToFString(Id));
		}
		return Ids;
	}

	// A binding block's device kind: the gamepad, or else keyboard and mouse.
	uint8 BindingDeviceKind(const zq::BindingsEntry& Block)
	{
		uint8 Kind = 0;
		return zq::ParseDeviceKind(Block.device, Kind) ? Kind : 0;
	}
}

void FZQRuntime::ApplyPending(ULocalPlayer* Player)
{
	FZQPlayerEntry* Entry = FindOwnValuesEntry(*this, Player);
	if (!Entry)
	{
		ApplySharedPending();
		return;
	}
	const TArray<FString> Ids = ToSettingIds(Entry->Store->ApplyPending(), Entry);
	if (Ids.Num() > 0)
	{
		ApplyPlayerChanges(*Entry, Ids, 0);
	}
	// The change set's listeners may have let the player go.
	Entry = FindOwnValuesEntry(*this, Player);
	if (Entry && CanEditSharedValues(*Entry))
	{
		ApplySharedPending();
	}
}

void FZQRuntime::ApplySharedPending()
{
	// Confirm-mode values applied this way are saved with the rest; no countdown starts.
	const TArray<FString> Ids = ToSettingIds(SharedStore->ApplyPending());
	if (Ids.Num() > 0)
	{
		ApplyChangeSet(Ids, 0);
	}
}

void FZQRuntime::DiscardPending(ULocalPlayer* Player)
{
	FZQPlayerEntry* Entry = FindOwnValuesEntry(*this, Player);
	if (!Entry)
	{
		DiscardSharedPending();
		return;
	}
	const TArray<FString> Ids = ToSettingIds(Entry->Store->GetPendingIds(), Entry);
	Entry->Store->DiscardAllPending();
	const bool bCanEditShared = CanEditSharedValues(*Entry);
	if (ULocalPlayer* Live = Entry->Player.Get())
	{
		for (const FString& Id : Ids)
		{
			OnSettingChanged().Broadcast(Id, Live);
		}
	}
	if (bCanEditShared)
	{
		DiscardSharedPending();
	}
	else
	{
		OnValuesChanged().Broadcast();
	}
}

void FZQRuntime::DiscardSharedPending()
{
	const TArray<FString> Ids = ToSettingIds(SharedStore->GetPendingIds());
	SharedStore->DiscardAllPending();
	for (const FString& Id : Ids)
	{
		NotifySettingChanged(Id);
	}
	OnValuesChanged().Broadcast();
}

bool FZQRuntime::HasPending(ULocalPlayer* Player) const
{
	const FZQPlayerEntry* Entry = FindOwnValuesEntry(*this, Player);
	if (!Entry)
	{
		return SharedStore->HasPending();
	}
	for (const std::string& Id : Entry->Store->GetPendingIds())
	{
		if (Entry->Keeps(Id))
		{
			return true;
		}
	}
	return CanEditSharedValues(*Entry) && SharedStore->HasPending();
}

void FZQRuntime::ResetSetting(const FString& SettingId, ULocalPlayer* Player)
{
	FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	if (!Entry)
	{
		ResetSharedSetting(SettingId);
		return;
	}
	const std::string Id = ZQText::ToStdString(SettingId);
	if (Entry->Keeps(Id))
	{
		std::vector<std::string> Changed;
		Entry->Store->ResetSetting(Id, &Changed);
		ApplyPlayerChanges(*Entry, ResetIds(SettingId, Changed), 3);
	}
	else if (CanEditSharedValues(*Entry))
	{
		ResetSharedSetting(SettingId);
	}
}

void FZQRuntime::ResetSharedSetting(const FString& SettingId)
{
	const std::string Id = ZQText::ToStdString(SettingId);
	// Buttons and info rows hold no value to reset.
	if (!Compilation.model.FindSetting(Id) || !SharedStore->FindEntry(Id))
	{
		return;
	}
	if (ConfirmationIds.Contains(SettingId))
	{
		RevertDisplayChanges();
	}
	std::vector<std::string> Changed;
	SharedStore->ResetSetting(Id, &Changed);
	ApplyChangeSet(ResetIds(SettingId, Changed), 3);
}

void FZQRuntime::ResetPage(const FString& PageId, ULocalPlayer* Player)
{
	FZQPlayerEntry* Entry = FindOwnValuesEntry(*this, Player);
	if (!Entry)
	{
		ResetSharedPage(PageId);
		return;
	}
	const zq::Page* Page = Compilation.model.FindPage(ZQText::ToStdString(PageId));
	if (!Page)
	{
		return;
	}
	const bool bCanEditShared = CanEditSharedValues(*Entry);
	if (bCanEditShared)
	{
		RevertDisplayChanges();
	}
	std::vector<std::string> OwnChanged;
	std::vector<std::string> SharedChanged;
	bool bAsideRemoved = false;
	for (const zq::Setting& Setting : Compilation.model.settings)
	{
		if (Setting.page != Page->id)
		{
			continue;
		}
		bAsideRemoved |= Entry->AsideValues.erase(Setting.id) > 0;
		if (Entry->Keeps(Setting.id))
		{
			Entry->Store->ResetSetting(Setting.id, &OwnChanged);
		}
		else if (bCanEditShared && !PerPlayerIds.count(Setting.id))
		{
			SharedStore->ResetSetting(Setting.id, &SharedChanged);
		}
	}
	// The document keeps set-aside values; only an entry saved in one of its own needs the save.
	if (bAsideRemoved && Entry->Mode == EZQPlayerMode::OwnDocument)
	{
		ScheduleSave(1.0f);
	}
	// Copied: a listener of the change sets may compile the recipes again.
	const std::vector<zq::BindingsEntry> Blocks = Page->bindings;
	const TArray<FString> OwnIds = ToSettingIds(OwnChanged);
	if (OwnIds.Num() > 0)
	{
		ApplyPlayerChanges(*Entry, OwnIds, 3);
	}
	const TArray<FString> SharedIds = ToSettingIds(SharedChanged);
	if (SharedIds.Num() > 0)
	{
		ApplyChangeSet(SharedIds, 3);
	}
	for (const zq::BindingsEntry& Block : Blocks)
	{
		OnBindingsChanged().Broadcast(Player, BindingDeviceKind(Block));
	}
	OnValuesChanged().Broadcast();
}

void FZQRuntime::ResetSharedPage(const FString& PageId)
{
	const zq::Page* Page = Compilation.model.FindPage(ZQText::ToStdString(PageId));
	if (!Page)
	{
		return;
	}
	RevertDisplayChanges();
	std::vector<std::string> Changed;
	SharedStore->ResetPage(*Page, &Changed);
	const std::vector<zq::BindingsEntry> Blocks = Page->bindings;
	const TArray<FString> Ids = ToSettingIds(Changed);
	if (Ids.Num() > 0)
	{
		ApplyChangeSet(Ids, 3);
	}
	for (const zq::BindingsEntry& Block : Blocks)
	{
		Input->ResetDeviceBindings(BindingDeviceKind(Block), nullptr);
	}
	ScheduleSave(1.0f);
	OnValuesChanged().Broadcast();
}

void FZQRuntime::ResetAll(ULocalPlayer* Player)
{
	FZQPlayerEntry* Entry = FindOwnValuesEntry(*this, Player);
	if (!Entry)
	{
		ResetAllShared();
		return;
	}
	const bool bCanEditShared = CanEditSharedValues(*Entry);
	if (bCanEditShared)
	{
		RevertDisplayChanges();
	}
	std::vector<std::string> OwnChanged;
	Entry->Store->ResetAll(&OwnChanged);
	Entry->AsideValues.clear();
	std::vector<std::string> SharedChanged;
	if (bCanEditShared)
	{
		for (const zq::Setting& Setting : Compilation.model.settings)
		{
			if (!PerPlayerIds.count(Setting.id))
			{
				SharedStore->ResetSetting(Setting.id, &SharedChanged);
			}
		}
	}
	const bool bOwnDocument = Entry->Mode == EZQPlayerMode::OwnDocument;
	const TArray<FString> OwnIds = ToSettingIds(OwnChanged, Entry);
	if (OwnIds.Num() > 0)
	{
		ApplyPlayerChanges(*Entry, OwnIds, 3);
	}
	const TArray<FString> SharedIds = ToSettingIds(SharedChanged);
	if (SharedIds.Num() > 0)
	{
		ApplyChangeSet(SharedIds, 3);
	}
	OnBindingsChanged().Broadcast(Player, TOptional<uint8>());
	if (bOwnDocument)
	{
		ScheduleSave(1.0f);
	}
	OnValuesChanged().Broadcast();
}

void FZQRuntime::ResetAllShared()
{
	RevertDisplayChanges();
	std::vector<std::string> Changed;
	SharedStore->ResetAll(&Changed);
	const TArray<FString> Ids = ToSettingIds(Changed);
	if (Ids.Num() > 0)
	{
		ApplyChangeSet(Ids, 3);
	}
	Input->ResetDeviceBindings(0, nullptr);
	Input->ResetDeviceBindings(1, nullptr);
	ScheduleSave(1.0f);
	OnValuesChanged().Broadcast();
}

bool FZQRuntime::IsRestartRequired()
{
	for (const zq::Setting& Setting : Compilation.model.settings)
	{
		const zq::StoreEntry* Entry = SharedStore->FindOwnEntry(Setting.id);
		if (!Entry)
		{
			continue;
		}
		if (Setting.applyMode == zq::ApplyMode::Restart)
		{
			if (Entry->bRestartRequired)
			{
				return true;
			}
			continue;
		}
		const FZQSettingDriver* Driver = Setting.bind.kind == 1 ? FindDriver(Setting) : nullptr;
		if (Driver && !Driver->IsPerPlayer() && Driver->RequiresRestart(FZQDriverContext{this, &Setting, nullptr}, Entry->Current))
		{
			return true;
		}
	}
	return false;
}
