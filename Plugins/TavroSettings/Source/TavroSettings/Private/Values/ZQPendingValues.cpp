// Pending values applied, discarded and tested, the resets of one setting, a page or everything,
// each over the value scope of a local player or the shared values, and whether the game must restart.
#include "Runtime/ZQRuntime.h"

#include "Drivers/ZQSettingDriver.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <string>
#include <vector>

namespace
{
	// The entry of a player with values of its own (kept per player, in a document or in memory).
	FZQPlayerEntry* FindOwnValuesEntry(const FZQRuntime& Runtime, const ULocalPlayer* Player)
	{
		FZQPlayerEntry* Entry = Runtime.FindPlayerEntry(Player);
		return Entry && Entry->Mode != EZQPlayerMode::Shared && Entry->Store ? Entry : nullptr;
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
		ApplyScopePending(SharedValues);
		return;
	}
	ApplyScopePending(*Entry);
	// The change set's listeners may have let the player go.
	Entry = FindOwnValuesEntry(*this, Player);
	if (Entry && CanEditSharedValues(*Entry))
	{
		ApplyScopePending(SharedValues);
	}
}

void FZQRuntime::ApplyScopePending(FZQValueScope& Scope)
{
	// Confirm-mode values applied this way are saved with the rest; no countdown starts.
	FZQChangeSet Settings;
	AddHeldSettings(Scope, Scope.Store->ApplyPending(), Settings);
	if (Settings.Num() > 0)
	{
		ApplyChangeSet(Scope, Settings, EZQChangeOrigin::Change);
	}
}

void FZQRuntime::DiscardPending(ULocalPlayer* Player)
{
	FZQPlayerEntry* Entry = FindOwnValuesEntry(*this, Player);
	const bool bDiscardsShared = !Entry || CanEditSharedValues(*Entry);
	if (Entry)
	{
		DiscardScopePending(*Entry);
	}
	if (bDiscardsShared)
	{
		DiscardScopePending(SharedValues);
	}
	OnValuesChanged().Broadcast();
}

void FZQRuntime::DiscardScopePending(FZQValueScope& Scope)
{
	FZQChangeSet Settings;
	AddHeldSettings(Scope, Scope.Store->GetPendingIds(), Settings);
	Scope.Store->DiscardAllPending();
	for (const zq::Setting* Setting : Settings)
	{
		NotifyScopeSetting(Scope, *Setting);
	}
}

bool FZQRuntime::HasPending(ULocalPlayer* Player) const
{
	const FZQPlayerEntry* Entry = FindOwnValuesEntry(*this, Player);
	if (!Entry)
	{
		return ScopeHasPending(SharedValues);
	}
	return ScopeHasPending(*Entry) || (CanEditSharedValues(*Entry) && ScopeHasPending(SharedValues));
}

bool FZQRuntime::ScopeHasPending(const FZQValueScope& Scope)
{
	// Menus ask every frame, and most frames nothing waits: the store answers that in one pass over
	// its entries, without collecting their names.
	if (!Scope.Store->HasPending())
	{
		return false;
	}
	for (const std::string& Id : Scope.Store->GetPendingIds())
	{
		if (Scope.Holds(Id))
		{
			return true;
		}
	}
	return false;
}

void FZQRuntime::ResetSetting(const FString& SettingId, ULocalPlayer* Player)
{
	const zq::Setting* Setting = GetModel().FindSetting(ZQText::ToStdString(SettingId));
	if (!Setting)
	{
		return;
	}
	FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	if (Entry && Entry->Holds(Setting->id))
	{
		ResetScopeSetting(*Entry, *Setting);
	}
	else if (!Entry || CanEditSharedValues(*Entry))
	{
		ResetScopeSetting(SharedValues, *Setting);
	}
}

void FZQRuntime::ResetScopeSetting(FZQValueScope& Scope, const zq::Setting& Setting)
{
	const std::string Id = Setting.id;
	// Buttons and info rows hold no value to reset.
	if (!Scope.Store || !Scope.Store->FindEntry(Id))
	{
		return;
	}
	if (Scope.IsShared() && Confirmation.Contains(Id))
	{
		RevertDisplayChanges();
	}
	std::vector<std::string> Ids{Id};
	Scope.Store->ResetSetting(Id, &Ids);
	ApplyChangeSet(Scope, Ids, EZQChangeOrigin::Reset);
}

void FZQRuntime::ResetPage(const FString& PageId, ULocalPlayer* Player)
{
	FZQPlayerEntry* Entry = FindOwnValuesEntry(*this, Player);
	const zq::Page* Page = GetModel().FindPage(ZQText::ToStdString(PageId));
	if (!Page)
	{
		return;
	}
	// A player with values of its own resets them, and the shared ones only where it may change them.
	const bool bResetsShared = !Entry || CanEditSharedValues(*Entry);
	if (bResetsShared)
	{
		RevertDisplayChanges();
	}
	std::vector<std::string> OwnChanged;
	std::vector<std::string> SharedChanged;
	if (Entry)
	{
		ResetEntryPage(*Entry, *Page, bResetsShared, OwnChanged, SharedChanged);
	}
	else
	{
		SharedValues.Store->ResetPage(*Page, &SharedChanged);
	}
	// Copied: a listener of the change sets may compile the recipes again.
	const std::vector<zq::BindingsEntry> Blocks = Page->bindings;
	if (Entry && !OwnChanged.empty())
	{
		ApplyChangeSet(*Entry, OwnChanged, EZQChangeOrigin::Reset);
	}
	if (!SharedChanged.empty())
	{
		ApplyChangeSet(SharedValues, SharedChanged, EZQChangeOrigin::Reset);
	}
	for (const zq::BindingsEntry& Block : Blocks)
	{
		ResetPlayerBindings(Player, Entry != nullptr, BindingDeviceKind(Block));
	}
	if (!Entry)
	{
		ScheduleSave(1.0f);
	}
	OnValuesChanged().Broadcast();
}

void FZQRuntime::ResetEntryPage(FZQPlayerEntry& Entry, const zq::Page& Page, bool bResetsShared, std::vector<std::string>& OwnChanged,
	std::vector<std::string>& SharedChanged)
{
	bool bAsideRemoved = false;
	for (const zq::Setting& Setting : GetModel().settings)
	{
		if (Setting.page != Page.id)
		{
			continue;
		}
		bAsideRemoved |= Entry.AsideValues.erase(Setting.id) > 0;
		if (Entry.Holds(Setting.id))
		{
			Entry.Store->ResetSetting(Setting.id, &OwnChanged);
		}
		else if (bResetsShared && !PerPlayerIds.count(Setting.id))
		{
			SharedValues.Store->ResetSetting(Setting.id, &SharedChanged);
		}
	}
	// The document keeps set-aside values; only an entry saved in one of its own needs the save.
	if (bAsideRemoved && Entry.Mode == EZQPlayerMode::OwnDocument)
	{
		ScheduleSave(1.0f);
	}
}

void FZQRuntime::ResetAll(ULocalPlayer* Player)
{
	FZQPlayerEntry* Entry = FindOwnValuesEntry(*this, Player);
	const bool bResetsShared = !Entry || CanEditSharedValues(*Entry);
	if (bResetsShared)
	{
		RevertDisplayChanges();
	}
	std::vector<std::string> OwnChanged;
	std::vector<std::string> SharedChanged;
	if (!Entry)
	{
		SharedValues.Store->ResetAll(&SharedChanged);
	}
	else
	{
		Entry->Store->ResetAll(&OwnChanged);
		Entry->AsideValues.clear();
		// The per-player ids of the shared store are player 1's own.
		for (const zq::Setting& Setting : GetModel().settings)
		{
			if (bResetsShared && !PerPlayerIds.count(Setting.id))
			{
				SharedValues.Store->ResetSetting(Setting.id, &SharedChanged);
			}
		}
	}
	const bool bSaves = !Entry || Entry->Mode == EZQPlayerMode::OwnDocument;
	FZQChangeSet Own;
	if (Entry)
	{
		AddHeldSettings(*Entry, OwnChanged, Own);
	}
	if (Own.Num() > 0)
	{
		ApplyChangeSet(*Entry, Own, EZQChangeOrigin::Reset);
	}
	if (!SharedChanged.empty())
	{
		ApplyChangeSet(SharedValues, SharedChanged, EZQChangeOrigin::Reset);
	}
	ResetPlayerBindings(Player, Entry != nullptr, TOptional<uint8>());
	if (bSaves)
	{
		ScheduleSave(1.0f);
	}
	OnValuesChanged().Broadcast();
}

void FZQRuntime::ResetPlayerBindings(ULocalPlayer* Player, bool bOwnValues, TOptional<uint8> DeviceKind)
{
	// A player with values of its own has its key bindings reset by the input service on request;
	// the shared player's belong to the input service itself.
	if (bOwnValues)
	{
		OnBindingsChanged().Broadcast(Player, DeviceKind);
		return;
	}
	for (const uint8 Kind : {uint8(0), uint8(1)})
	{
		if (!DeviceKind || *DeviceKind == Kind)
		{
			Input->ResetDeviceBindings(Kind, nullptr);
		}
	}
}

bool FZQRuntime::IsRestartRequired()
{
	for (const zq::Setting& Setting : GetModel().settings)
	{
		// Only Restart-mode values and drivers can ask for a restart; the menu asks every frame.
		const bool bRestartMode = Setting.applyMode == zq::ApplyMode::Restart;
		if (!bRestartMode && Setting.bind.kind != 1)
		{
			continue;
		}
		const zq::StoreEntry* Entry = SharedValues.Store->FindOwnEntry(Setting.id);
		if (!Entry)
		{
			continue;
		}
		if (bRestartMode)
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
