// The input service's players: choosing and re-synchronising their entries, attaching them, their
// saved bindings, and the row views and category texts the menus and translators read.
#include "Input/ZQInputService.h"

#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "GameFramework/PlayerController.h"
#include "Input/ZQInputNames.h"
#include "Input/ZQInputRelay.h"
#include "Runtime/IZQRuntimeServices.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// The text's letters A to Z in lower case, every other character as it is.
	void LowerAsciiInline(FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (Text[Index] >= TCHAR('A') && Text[Index] <= TCHAR('Z'))
			{
				Text[Index] = TCHAR(Text[Index] - TCHAR('A') + TCHAR('a'));
			}
		}
	}
}

FZQInputService::FZQInputService(IZQRuntimeServices* InRuntime) : Bridge(*InRuntime), Runtime(InRuntime)
{
}

FZQInputService::~FZQInputService()
{
	Unhook();
}

void FZQInputService::RefreshPlayer(ULocalPlayer* Player)
{
	if (Player && !Bridge.IsPrimaryPlayer(Player))
	{
		SyncEntry(Bridge.FindOrAddPlayer(Player));
	}
}

bool FZQInputService::SyncEntry(FZQPlayerInput& Entry)
{
	ULocalPlayer* Player = Entry.OwnerPlayer.Get();
	if (&Entry == &Bridge.PrimaryEntry || !Player)
	{
		return false;
	}
	const zq::BindingOverrides* Bindings = Runtime->FindPlayerKeyBindings(Player);
	if (!Bindings || (Entry.bSynced && *Bindings == Entry.SyncedRows))
	{
		return false;
	}
	Entry.SyncedRows = *Bindings;
	Entry.bSynced = true;
	// A copy: applying may hand the rows back to the runtime's entry.
	const zq::BindingOverrides Rows = Entry.SyncedRows;
	ApplyPlayerRows(Entry, Rows);
	return true;
}

void FZQInputService::AttachPlayer(ULocalPlayer* Player)
{
	if (!Player || !Bridge.bManaged || !Runtime->ManagesKeyBindings())
	{
		return;
	}
	if (!Bridge.IsPrimaryPlayer(Player))
	{
		SyncEntry(Bridge.FindOrAddPlayer(Player));
	}
	Bridge.PlayerControllers.Add(Player, Player->PlayerController.Get());
	if (UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player))
	{
		bool bServed = false;
		for (int32 Index = Bridge.Relays.Num() - 1; Index >= 0; --Index)
		{
			UZQInputRelay* Relay = Bridge.Relays[Index];
			if (!Relay)
			{
				Bridge.Relays.RemoveAt(Index);
			}
			else if (!Relay->Player.IsValid())
			{
				Relay->Unbind();
				Bridge.Relays.RemoveAt(Index);
			}
			else if (Relay->Subsystem.Get() == Subsystem)
			{
				bServed = true;
			}
		}
		if (!bServed)
		{
			UZQInputRelay* Relay = NewObject<UZQInputRelay>();
			Relay->OnContextAdded = [this](ULocalPlayer* AddedFor, const UInputMappingContext* Context) { HandleContextAdded(AddedFor, Context); };
			Relay->Bind(Subsystem, Player);
			Bridge.Relays.Add(Relay);
		}
	}
	Bridge.PendingPlayers.AddUnique(Player);
	if (!Bridge.PendingTicker.IsValid())
	{
		Bridge.PendingTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettingsInputAttach"), 0.0f, [this](float) {
			ReapplyPendingPlayers();
			return false;
		});
	}
}

void FZQInputService::ReapplyPendingPlayers()
{
	Bridge.PendingTicker.Reset();
	const TArray<TWeakObjectPtr<ULocalPlayer>> Players = MoveTemp(Bridge.PendingPlayers);
	Bridge.PendingPlayers.Reset();
	BuildBindableRows();
	for (const TWeakObjectPtr<ULocalPlayer>& Player : Players)
	{
		if (Player.IsValid())
		{
			ApplyKeyProfile(Player.Get());
		}
	}
	Runtime->OnValuesChanged().Broadcast();
}

void FZQInputService::HandleWorldActorsInitialized(const FActorsInitializedParams&)
{
	ZQInput::ForEachLocalPlayer([this](ULocalPlayer* Player) {
		const TWeakObjectPtr<APlayerController>* Recorded = Bridge.PlayerControllers.Find(Player);
		if (!Recorded || Recorded->Get() != Player->PlayerController.Get())
		{
			AttachPlayer(Player);
		}
	});
}

void FZQInputService::HandleBindingsReset(ULocalPlayer* Player, TOptional<uint8> DeviceKind)
{
	if (!Player)
	{
		return;
	}
	if (DeviceKind.IsSet())
	{
		ResetDeviceBindings(DeviceKind.GetValue(), Player);
		return;
	}
	ResetDeviceBindings(0, Player);
	ResetDeviceBindings(1, Player);
}

zq::BindingOverrides FZQInputService::GetSavedBindings(const ULocalPlayer* Player) const
{
	const FZQPlayerInput& Entry = Bridge.FindEntryFor(Player);
	if (Entry.ProfileRows.empty())
	{
		return Entry.Overrides;
	}
	zq::BindingOverrides Saved = Entry.Overrides;
	for (const auto& [RowId, Keys] : Entry.ProfileRows)
	{
		Saved.erase(RowId);
	}
	return Saved;
}

void FZQInputService::RestoreSavedBindings(const zq::BindingOverrides& Overrides, ULocalPlayer* Player)
{
	FZQPlayerInput& Entry = Bridge.FindOrAddPlayer(Player);
	if (&Entry != &Bridge.PrimaryEntry && Player)
	{
		if (const zq::BindingOverrides* Own = Runtime->FindPlayerKeyBindings(Player))
		{
			Entry.SyncedRows = *Own;
			Entry.bSynced = true;
		}
	}
	ApplyPlayerRows(Entry, Overrides);
}

void FZQInputService::ApplyPlayerRows(FZQPlayerInput& Entry, const zq::BindingOverrides& Rows)
{
	for (const auto& [RowId, Keys] : Entry.Overrides)
	{
		if (!Entry.ProfileRows.count(RowId))
		{
			Entry.ChangedRows.Add(ZQText::ToFString(RowId));
		}
	}
	Entry.ProfileRows.clear();
	Entry.Overrides = Rows;
	if (!Runtime->ManagesKeyBindings())
	{
		Entry.ChangedRows.Empty();
		Entry.KeyCapture.Reset();
		return;
	}
	Entry.KeyCapture.Reset();
	Runtime->OnValuesChanged().Broadcast();
	OnPlayerBindingsChanged.Broadcast(Entry.OwnerPlayer.Get());
}

void FZQInputService::ResetDeviceBindings(uint8 DeviceKind, ULocalPlayer* Player)
{
	if (!Runtime->ManagesKeyBindings())
	{
		return;
	}
	FZQPlayerInput& Entry = Bridge.FindOrAddPlayer(Player);
	SyncEntry(Entry);
	BindingTable.ResetDevice(Entry.Overrides, DeviceKind);
	for (const FZQBindingRowDef& Row : Bridge.RowDefs)
	{
		if (Row.Device == DeviceKind)
		{
			Entry.ChangedRows.Add(Row.Id);
		}
	}
	CommitPlayerRows(Entry);
}

void FZQInputService::CommitPlayerRows(FZQPlayerInput& Entry)
{
	Runtime->OnValuesChanged().Broadcast();
	OnPlayerBindingsChanged.Broadcast(Entry.OwnerPlayer.Get());
}

bool FZQInputService::MayApply() const
{
	return Bridge.bManaged && Runtime->CanApplyEngineValues() && Runtime->ManagesKeyBindings();
}

void FZQInputService::ApplyKeyProfile(ULocalPlayer* Player)
{
	if (!Player || !MayApply())
	{
		return;
	}
	if (!AreUserSettingsOn())
	{
		ApplyToMappingContexts();
		return;
	}
	UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player);
	UEnhancedInputUserSettings* Settings = Subsystem ? Subsystem->GetUserSettings() : nullptr;
	if (!Settings)
	{
		return;
	}
	// Applying the runtime's bindings of the player applied the entry already.
	if (SyncEntry(Bridge.FindOrAddPlayer(Player)))
	{
		return;
	}
	for (const FString& Path : Bridge.ContextPaths)
	{
		const TWeakObjectPtr<UInputMappingContext>* Loaded = Bridge.LoadedContexts.Find(Path);
		const UInputMappingContext* Context = Loaded ? Loaded->Get() : nullptr;
		if (Context && !Settings->IsMappingContextRegistered(Context))
		{
			Settings->RegisterInputMappingContext(Context);
		}
	}
	// The rows' keys reach the player's profiles once the key profile applies them; the mappings
	// are rebuilt after every apply.
	Subsystem->RequestRebuildControlMappings(FModifyContextOptions(), EInputMappingRebuildType::Rebuild);
}

void FZQInputService::ApplyToMappingContexts()
{
	// The contexts in memory are shared by every player: each rebuilds its mappings from them.
	ZQInput::ForEachLocalPlayer([](ULocalPlayer* Player) {
		if (UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player))
		{
			Subsystem->RequestRebuildControlMappings(FModifyContextOptions(), EInputMappingRebuildType::Rebuild);
		}
	});
}

void FZQInputService::ApplyAllPlayers()
{
	if (!MayApply())
	{
		return;
	}
	if (!AreUserSettingsOn())
	{
		ApplyToMappingContexts();
		return;
	}
	ZQInput::ForEachLocalPlayer([this](ULocalPlayer* Player) { ApplyKeyProfile(Player); });
}

bool FZQInputService::AreUserSettingsOn()
{
	const UEnhancedInputDeveloperSettings* Developer = GetDefault<UEnhancedInputDeveloperSettings>();
	return Developer && Developer->bEnableUserSettings;
}

TArray<FZQSettingView> FZQInputService::BuildBindingRowViews(bool bGamepad, ULocalPlayer* Player) const
{
	const FZQPlayerInput& Entry = Bridge.FindEntryFor(Player);
	const uint8 Device = bGamepad ? 1 : 0;
	TArray<FZQSettingView> Views;
	for (const FZQBindingRowDef& Row : Bridge.RowDefs)
	{
		if (Row.Device != Device)
		{
			continue;
		}
		FZQSettingView& View = Views.AddDefaulted_GetRef();
		View.Id = Row.Id;
		View.Kind = 5;
		View.Label = Row.Label;
		View.Category = Row.Category;
		View.Device = Row.Device;
		View.bLocked = Row.bLocked != 0;
		if (Bridge.ConflictGroups.IsValidIndex(Row.GroupIndex))
		{
			View.GroupId = Bridge.ConflictGroups[Row.GroupIndex].Id;
			View.GroupLabel = Bridge.ConflictGroups[Row.GroupIndex].Label;
		}
		FString Search = Row.Label.ToString() + TEXT(" ") + Row.Category.ToString();
		const std::string RowId = ZQText::ToStdString(Row.Id);
		for (int32 Slot = 0; Slot < Row.DefaultKeys.Num(); ++Slot)
		{
			const std::string KeyName = BindingTable.GetKey(Entry.Overrides, RowId, Slot);
			const FKey Key = ZQInput::KeyFromName(KeyName);
			View.Keys.Add(Key);
			View.DefaultKeys.Add(Row.DefaultKeys[Slot]);
			View.bChanged |= KeyName != ZQInput::KeyToName(Row.DefaultKeys[Slot]);
			if (Key.IsValid())
			{
				Search += TEXT(" ") + Key.GetDisplayName(true).ToString();
			}
		}
		LowerAsciiInline(Search);
		View.SearchText = FText::FromString(MoveTemp(Search));
	}
	return Views;
}

std::vector<zq::Text> FZQInputService::GetBindingCategories() const
{
	std::vector<zq::Text> Categories;
	TSet<FString> Offered;
	const std::vector<zq::InputCategory>& RecipeCategories = Runtime->GetModel().input.categories;
	auto Offer = [&](const FString& Name) {
		bool bOffered = false;
		Offered.Add(Name, &bOffered);
		if (bOffered)
		{
			return;
		}
		// A category the recipes label goes out with the recipes' own texts.
		for (const zq::InputCategory& Category : RecipeCategories)
		{
			if (!Category.label.source.empty() && ZQText::ToFString(Category.name).Equals(Name, ESearchCase::IgnoreCase))
			{
				return;
			}
		}
		Categories.push_back(ZQInput::MakeCategoryText(Name));
	};
	Offer(TEXT("General"));
	for (const FZQBindingRowDef& Row : Bridge.RowDefs)
	{
		if (!Row.bCategoryGiven && !Row.CategoryName.IsEmpty())
		{
			Offer(Row.CategoryName);
		}
	}
	return Categories;
}
