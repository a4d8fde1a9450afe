// The key-binding set-up: which mapping contexts feed the rows, the engine hooks the input service
// keeps while the plugin manages key bindings, and their removal.
#include "Input/ZQInputService.h"

#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedInputSubsystems.h"
#include "Input/ZQInputNames.h"
#include "Input/ZQInputRelay.h"
#include "Input/ZQKeyProfile.h"
#include "InputMappingContext.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// A context soft reference of the project or of Enhanced Input's defaults, loaded when it is not.
	UInputMappingContext* ResolveContextReference(const TSoftObjectPtr<UInputMappingContext>& Reference)
	{
		UInputMappingContext* Context = Reference.Get();
		// Null for an empty reference or one whose asset cannot be loaded, so callers check the
		// result before they use it.
		return Context ? Context : Reference.LoadSynchronous();
	}

	bool IsDebugOrCheatContext(const UInputMappingContext* Context)
	{
		return ZQInput::IsDebugOrCheatName(Context->GetName());
	}
}

// Can run again whenever the recipes or the setting change, and takes one of four ways: management
// just switched off undoes everything, management already running refreshes only the device hooks,
// an unmanaged game gets one log line, and newly switched on management gets the full set-up.
void FZQInputService::SetupFromRecipes()
{
	if (Bridge.bManaged && !Runtime->ManagesKeyBindings())
	{
		// With its rows emptied, the profile answers 0 keys for mappings that are not player
		// mappable, so those fall back to the key in their context.
		ZQInput::ForEachLocalPlayer([](ULocalPlayer* Player) { ZQInput::ClearPlayerKeyProfile(Player); });
		Unhook();
	}
	// Comes after the possible Unhook, which also removes the device hooks. An unmanaged game
	// therefore still ends up with them in place.
	HookDevices();
	if (Bridge.bManaged)
	{
		// The delegates below are already bound. Going on would bind them a second time and
		// overwrite the stored handles, and Unhook could then remove only the newer binding.
		return;
	}
	if (!Runtime->ManagesKeyBindings())
	{
		if (!Bridge.bUnmanagedNoticeShown)
		{
			Bridge.bUnmanagedNoticeShown = true;
			UE_LOG(LogTavroSettings, Log, TEXT("Key bindings are the game's own (Manage Key Bindings is off): the plugin binds and saves no key."));
		}
		return;
	}
	// Set before players are attached, because HandleContextAdded drops every context while this
	// is false.
	Bridge.bManaged = true;
	TakeInContexts();
	// Both AddRaw bindings keep a plain pointer to this service. Their handles are stored so that
	// Unhook can take them off again before the pointer goes stale.
	Bridge.ResetEventHandle = Runtime->OnBindingsChanged().AddRaw(this, &FZQInputService::HandleBindingsReset);
	ZQInput::ForEachLocalPlayer([this](ULocalPlayer* Player) { AttachPlayer(Player); });
	WorldActorsHandle = FWorldDelegates::OnWorldInitializedActors.AddRaw(this, &FZQInputService::HandleWorldActorsInitialized);
	BuildBindableRows();
}

// Gathers contexts in a fixed order: project settings, the recipes' input block, their groups,
// their shared block, then Enhanced Input's own defaults. A context named in several of these
// places is handed to RememberContext each time.
void FZQInputService::TakeInContexts()
{
	if (const UTavroSettingsProjectSettings* Project = GetDefault<UTavroSettingsProjectSettings>())
	{
		for (const TSoftObjectPtr<UInputMappingContext>& Reference : Project->InputContexts)
		{
			UInputMappingContext* Context = ResolveContextReference(Reference);
			if (Context && !IsDebugOrCheatContext(Context))
			{
				Bridge.RememberContext(Context);
			}
		}
	}
	// The recipes name contexts in their input block, in their groups and in their shared block.
	const zq::InputBlock& Input = Runtime->GetModel().input;
	auto TakeInRecipeContext = [this](const std::string& Written) {
		const FString Path = ZQText::ToFString(Written);
		UInputMappingContext* Context = ZQInput::LoadContext(Path);
		if (!Context)
		{
			// Only a recipe path that fails to load is reported; an unresolved reference from the
			// project or engine settings is passed over silently. A debug or cheat context is
			// skipped without a warning too.
			UE_LOG(LogTavroSettings, Warning, TEXT("Input context '%s' (recipe) could not be loaded."), *Path);
		}
		else if (!IsDebugOrCheatContext(Context))
		{
			Bridge.RememberContext(Context);
		}
	};
	for (const std::string& Path : Input.contexts)
	{
		TakeInRecipeContext(Path);
	}
	for (const zq::InputGroup& Group : Input.groups)
	{
		for (const std::string& Path : Group.contexts)
		{
			TakeInRecipeContext(Path);
		}
	}
	for (const std::string& Path : Input.sharedContexts)
	{
		TakeInRecipeContext(Path);
	}
	if (const UEnhancedInputDeveloperSettings* Developer = GetDefault<UEnhancedInputDeveloperSettings>())
	{
		for (const FDefaultContextSetting& Setting : Developer->DefaultMappingContexts)
		{
			UInputMappingContext* Context = ResolveContextReference(Setting.InputMappingContext);
			if (Context && !IsDebugOrCheatContext(Context))
			{
				Bridge.RememberContext(Context);
			}
		}
	}
}

// Undoes the managed set-up. Each handle is tested and then reset, so a repeated call finds
// nothing left to remove.
void FZQInputService::Unhook()
{
	if (Bridge.PendingTicker.IsValid())
	{
		// A ticker still pending would otherwise fire after the relays and pending players below
		// are gone.
		FTSTicker::RemoveTicker(Bridge.PendingTicker);
		Bridge.PendingTicker.Reset();
	}
	if (WorldActorsHandle.IsValid())
	{
		FWorldDelegates::OnWorldInitializedActors.Remove(WorldActorsHandle);
		WorldActorsHandle.Reset();
	}
	if (Bridge.ResetEventHandle.IsValid())
	{
		Runtime->OnBindingsChanged().Remove(Bridge.ResetEventHandle);
		Bridge.ResetEventHandle.Reset();
	}
	UnhookDevices();
	for (UZQInputRelay* Relay : Bridge.Relays)
	{
		if (Relay)
		{
			Relay->Unbind();
			// Garbage collection may destroy the relay object only some time after it leaves the
			// array, so its callback is cleared here rather than left to the relay's destruction.
			Relay->OnContextAdded = nullptr;
		}
	}
	Bridge.Relays.Empty();
	Bridge.PendingPlayers.Empty();
	// Runs before ContextRefs is emptied, while the contexts are still referenced.
	Bridge.RestoreContextKeys();
	Bridge.ContextRefs.Empty();
	// Lets the next SetupFromRecipes pass its early return and build everything again.
	Bridge.bManaged = false;
}

void FZQInputService::HandleContextAdded(ULocalPlayer*, const UInputMappingContext* Added)
{
	// Contexts the game makes at run time (the pause input's own among them) are never taken in.
	if (!Added || !Bridge.bManaged || !Runtime->ManagesKeyBindings() || !ZQInput::IsAssetObject(Added) || ZQInput::IsDebugOrCheatName(Added->GetName()))
	{
		return;
	}
	// Enhanced Input hands the context on as const; the set-up keeps the asset itself.
	const bool bChanged = Bridge.RememberContext(const_cast<UInputMappingContext*>(Added));
	// Kept apart from bChanged because a context can be remembered already and still be
	// unregistered for one player. With two players of whom only the second lacks it, bChanged may
	// be false while this becomes true.
	bool bRegistered = false;
	ZQInput::ForEachLocalPlayer([Added, &bRegistered](ULocalPlayer* Player) {
		const UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player);
		UEnhancedInputUserSettings* Settings = Subsystem ? Subsystem->GetUserSettings() : nullptr;
		if (Settings && !Settings->IsMappingContextRegistered(Added))
		{
			Settings->RegisterInputMappingContext(Added);
			bRegistered = true;
		}
	});
	// Adding a context that is known and registered for every player with user settings changes
	// nothing, so it causes no rebuild and no broadcast. Otherwise listeners are told last, after
	// the rows are rebuilt and applied.
	if (bChanged || bRegistered)
	{
		BuildBindableRows();
		ApplyAllPlayers();
		Runtime->OnValuesChanged().Broadcast();
	}
}
