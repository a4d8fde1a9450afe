// The Blueprint function library: runtime state, values, pending values and the display
// confirmation, pages, menus, toasts and the loading screen, each found at the call.
#include "TavroSettingsLibrary.h"

#include "Blueprint/ZQLibraryPlayer.h"
#include "Blueprint/ZQLibraryValues.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Flow/ZQLoadingScreen.h"
#include "Runtime/ZQRuntime.h"
#include "TavroMenuSubsystem.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQUI.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>

namespace
{
	// The engine subsystem's runtime as it is, never started here.
	FZQRuntime* FindRuntimeAsItIs()
	{
		// The subsystem and its runtime are checked separately, since either can be missing, for
		// instance before the engine has made its subsystems. Functions that only look use this,
		// so that a query or an options list doesn't start the settings as a side effect.
		const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
		return Subsystem ? Subsystem->GetRuntime().Get() : nullptr;
	}

	// Player's own local player comes first, then the one the context object stands for, then the
	// first local player of a Game or PIE world. A null Player with a null context can therefore
	// still reach somebody, and the result is null only when all three give nothing.
	ULocalPlayer* ResolvePlayer(const UObject* WorldContextObject, const APlayerController* Player)
	{
		return ZQLibrary::ResolveLocalPlayer(WorldContextObject, Player);
	}

	// Quitting, returning to the main menu and menu facts belong to the game instance, not to one
	// player, so only the world is looked up here. ReturnNull keeps a bad context object from
	// raising an error, and the static GetSubsystem takes a null game instance and gives null
	// back.
	UTavroMenuSubsystem* FindMenuSubsystem(const UObject* WorldContextObject)
	{
		const UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
		return UGameInstance::GetSubsystem<UTavroMenuSubsystem>(World ? World->GetGameInstance() : nullptr);
	}

	// The setting of that id in the runtime's model; null without either.
	const zq::Setting* FindModelSetting(const FZQRuntime* Runtime, const FString& SettingId)
	{
		// A null runtime gives a null setting, so a caller that has tested the setting needs no
		// separate test of the runtime.
		return Runtime ? Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId)) : nullptr;
	}

	// The settings screen of the player behind the game viewport's world, else the message that
	// there is no player yet.
	bool OpenSettingsForViewportPlayer(const FTavroSettingsOpenOptions& Options)
	{
		// No context object is used on this path: the world comes from the engine's one game
		// viewport, which is null on a dedicated server, for example. Each step passes null on, so
		// a gap anywhere ends at the warning below.
		const UGameViewportClient* Viewport = GEngine ? GEngine->GameViewport.Get() : nullptr;
		const UWorld* World = Viewport ? Viewport->GetWorld() : nullptr;
		const UGameInstance* Game = World ? World->GetGameInstance() : nullptr;
		// The count is tested before element 0 is read, because indexing an empty TArray fails a
		// check. This is the first player in the list, whatever Options.Player holds.
		const ULocalPlayer* LocalPlayer = Game && Game->GetLocalPlayers().Num() > 0 ? Game->GetLocalPlayers()[0] : nullptr;
		if (UTavroSettingsPlayerSubsystem* Screens = LocalPlayer ? UTavroSettingsPlayerSubsystem::Get(LocalPlayer) : nullptr)
		{
			return Screens->OpenSettings(Options);
		}
		UE_LOG(LogTavroSettings, Warning, TEXT("OpenSettingsMenu: no local player to show the menu to yet. Call it after Begin Play."));
		return false;
	}
}

// Runtime state and information.

bool UTavroSettingsLibrary::AreSettingsLoaded()
{
	// Needs a runtime that exists and has already started. Asking doesn't start it, so a Blueprint
	// can poll this without changing the answer.
	const FZQRuntime* Runtime = FindRuntimeAsItIs();
	return Runtime && Runtime->IsStarted();
}

bool UTavroSettingsLibrary::IsRestartRequired()
{
	// Unlike AreSettingsLoaded, this goes through GetStartedRuntime, so the question itself may
	// start the runtime. False also covers the case where there is no runtime to ask.
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	return Runtime && Runtime->IsRestartRequired();
}

TArray<FString> UTavroSettingsLibrary::GetDiagnostics()
{
	// An empty list has two meanings: the compilation gave no diagnostics, or there was no runtime
	// to read them from.
	TArray<FString> Lines;
	if (const FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		for (const zq::Diagnostic& Diagnostic : Runtime->GetCompilation().diagnostics)
		{
			Lines.Add(ZQText::ToFString(Diagnostic.ToText()));
		}
	}
	return Lines;
}

FTavroScreenInfo UTavroSettingsLibrary::GetScreenInfo()
{
	const FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	// Without a runtime the caller gets a default-constructed struct, not an error, as with the
	// capability and the display confirmation below.
	return Runtime ? Runtime->GetScreen() : FTavroScreenInfo();
}

FTavroSettingsCapability UTavroSettingsLibrary::GetCapability(FString Name)
{
	const FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	return Runtime ? Runtime->GetCapability(Name) : FTavroSettingsCapability();
}

TArray<FString> UTavroSettingsLibrary::GetAllSettingIds()
{
	// The ids keep the model's own order; GetSettingIdOptions returns the same ids sorted and
	// without starting the runtime.
	TArray<FString> Ids;
	if (const FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		for (const zq::Setting& Setting : Runtime->GetModel().settings)
		{
			Ids.Add(ZQText::ToFString(Setting.id.str()));
		}
	}
	return Ids;
}

FText UTavroSettingsLibrary::GetSettingLabel(FString SettingId)
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	const zq::Setting* Setting = FindModelSetting(Runtime, SettingId);
	// Covers both a missing runtime and an unknown id. Past this point Runtime can't be null,
	// because FindModelSetting finds nothing without one.
	if (!Setting)
	{
		return FText();
	}
	// A known setting without label text shows its id, so the caller can tell it from an unknown
	// id, which gives empty text.
	return Setting->label.source.empty() ? FText::FromString(SettingId) : Runtime->MakeText(Setting->label);
}

FTavroSettingInfo UTavroSettingsLibrary::GetSettingInfo(const UObject* WorldContextObject, FString SettingId, APlayerController* Player)
{
	// The runtime is handed on even when null, so the answer for that case is made in
	// ZQUI::GetSettingInfo and not here. GetPageIds and GetPageInfo work the same way.
	return ZQUI::GetSettingInfo(UTavroSettingsSubsystem::GetStartedRuntime(), SettingId, ResolvePlayer(WorldContextObject, Player));
}

TArray<FString> UTavroSettingsLibrary::GetSettingIdOptions()
{
	TArray<FString> Ids;
	// Read from the runtime as it is: listing the choices must not start the settings. Before a
	// model is there, the list is simply empty.
	if (const FZQRuntime* Runtime = FindRuntimeAsItIs())
	{
		for (const zq::Setting& Setting : Runtime->GetModel().settings)
		{
			Ids.Add(ZQText::ToFString(Setting.id.str()));
		}
	}
	// The engine's string order, which ignores case.
	Ids.Sort();
	return Ids;
}

TArray<FString> UTavroSettingsLibrary::GetMenuItemIdOptions()
{
	// Items are listed menu by menu in model order and are neither sorted nor checked for repeats,
	// so an id used in two menus is listed twice.
	TArray<FString> Ids;
	if (const FZQRuntime* Runtime = FindRuntimeAsItIs())
	{
		for (const zq::Menu& Menu : Runtime->GetModel().menus)
		{
			for (const zq::MenuItem& Item : Menu.items)
			{
				Ids.Add(ZQText::ToFString(Item.id));
			}
		}
	}
	// Offers nine built-in ids when the model gives none, so the list has entries even without a
	// runtime. It is all or nothing: a model with a single menu item replaces the whole set.
	if (Ids.IsEmpty())
	{
		for (const TCHAR* Id : {TEXT("main.continue"), TEXT("main.play"), TEXT("main.settings"), TEXT("main.quit"), TEXT("pause.resume"),
				 TEXT("pause.settings"), TEXT("pause.main_menu"), TEXT("pause.leave_game"), TEXT("pause.quit")})
		{
			Ids.Add(Id);
		}
	}
	return Ids;
}

// Reading values.

FTavroSettingsValue UTavroSettingsLibrary::GetSettingValue(const UObject* WorldContextObject, FString SettingId, APlayerController* Player)
{
	// Every getter in this group reads through GetSettingCoreValue and differs only in the
	// conversion after it, so a change to how values are found belongs there.
	return ZQLibrary::ToSettingsValue(ZQLibrary::GetSettingCoreValue(WorldContextObject, SettingId, Player));
}

bool UTavroSettingsLibrary::GetSettingBool(const UObject* WorldContextObject, FString SettingId, bool Fallback, APlayerController* Player)
{
	// The fallback goes to the conversion, not to the lookup, so ToBool decides from the value it
	// is given whether the fallback is needed. The float, int and string getters follow the same
	// pattern.
	return ZQLibrary::ToBool(ZQLibrary::GetSettingCoreValue(WorldContextObject, SettingId, Player), Fallback);
}

float UTavroSettingsLibrary::GetSettingFloat(const UObject* WorldContextObject, FString SettingId, float Fallback, APlayerController* Player)
{
	return ZQLibrary::ToFloat(ZQLibrary::GetSettingCoreValue(WorldContextObject, SettingId, Player), Fallback);
}

int32 UTavroSettingsLibrary::GetSettingInt(const UObject* WorldContextObject, FString SettingId, int32 Fallback, APlayerController* Player)
{
	return ZQLibrary::ToInt(ZQLibrary::GetSettingCoreValue(WorldContextObject, SettingId, Player), Fallback);
}

FString UTavroSettingsLibrary::GetSettingString(const UObject* WorldContextObject, FString SettingId, FString Fallback, APlayerController* Player)
{
	return ZQLibrary::ToString(ZQLibrary::GetSettingCoreValue(WorldContextObject, SettingId, Player), Fallback);
}

FText UTavroSettingsLibrary::FormatSettingValue(FString SettingId, const FTavroSettingsValue& Value)
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	const zq::Setting* Setting = FindModelSetting(Runtime, SettingId);
	// The function takes no player, so the shared store is the one handed to the formatter.
	zq::Store* Store = Runtime ? Runtime->GetSharedStore() : nullptr;
	// Formats the value passed in, not the one currently stored, so a caller can show the text of
	// a value before setting it. A non-null Setting or Store implies a runtime, which is why
	// Runtime is used here without its own test.
	return Setting && Store ? Runtime->FormatValue(*Setting, ZQLibrary::FromSettingsValue(Value), *Store) : FText();
}

// Changing values.

bool UTavroSettingsLibrary::SetSettingBool(const UObject* WorldContextObject, FString SettingId, bool Value, APlayerController* Player)
{
	// The final true is shared by the setters of this group; SetSettingValueAsPlayer is the one
	// that passes false. The result is whatever SetSettingCoreValue reports.
	return ZQLibrary::SetSettingCoreValue(WorldContextObject, SettingId, zq::Value::FromBool(Value), Player, true);
}

bool UTavroSettingsLibrary::SetSettingFloat(const UObject* WorldContextObject, FString SettingId, float Value, APlayerController* Player)
{
	// The core stores numbers as double, and widening keeps the float's own rounding: 0.1f arrives
	// as about 0.100000001490116, not 0.1. Compare such values with a tolerance.
	return ZQLibrary::SetSettingCoreValue(WorldContextObject, SettingId, zq::Value::FromNumber(double(Value)), Player, true);
}

bool UTavroSettingsLibrary::SetSettingString(const UObject* WorldContextObject, FString SettingId, FString Value, APlayerController* Player)
{
	// Core strings are std::string, so the text is converted before it is wrapped as a value.
	return ZQLibrary::SetSettingCoreValue(WorldContextObject, SettingId, zq::Value::FromString(ZQText::ToStdString(Value)), Player, true);
}

bool UTavroSettingsLibrary::SetSettingValue(const UObject* WorldContextObject, FString SettingId, const FTavroSettingsValue& Value, APlayerController* Player)
{
	return ZQLibrary::SetSettingCoreValue(WorldContextObject, SettingId, ZQLibrary::FromSettingsValue(Value), Player, true);
}

bool UTavroSettingsLibrary::SetSettingValueAsPlayer(const UObject* WorldContextObject, FString SettingId, const FTavroSettingsValue& Value,
	APlayerController* Player)
{
	// The same conversion and call as SetSettingValue except for the last argument, so the two
	// must be kept in step when one of them changes.
	return ZQLibrary::SetSettingCoreValue(WorldContextObject, SettingId, ZQLibrary::FromSettingsValue(Value), Player, false);
}

void UTavroSettingsLibrary::ResetSetting(const UObject* WorldContextObject, FString SettingId, APlayerController* Player)
{
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		// Returns nothing, so a call without a runtime is silently dropped; the page and full
		// resets do the same. The player is resolved first, and may still be null when it reaches
		// the runtime.
		Runtime->ResetSetting(SettingId, ResolvePlayer(WorldContextObject, Player));
	}
}

void UTavroSettingsLibrary::ResetPage(const UObject* WorldContextObject, FString PageId, APlayerController* Player)
{
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		Runtime->ResetPage(PageId, ResolvePlayer(WorldContextObject, Player));
	}
}

void UTavroSettingsLibrary::ResetAllSettings(const UObject* WorldContextObject, APlayerController* Player)
{
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		Runtime->ResetAll(ResolvePlayer(WorldContextObject, Player));
	}
}

// Pending values and the display confirmation.

void UTavroSettingsLibrary::ApplyPendingSettings(const UObject* WorldContextObject, APlayerController* Player)
{
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		// Applying, discarding and asking for pending values all resolve the player the same way.
		// Pass the same context and Player to each, or they may act on different players in split
		// screen.
		Runtime->ApplyPending(ResolvePlayer(WorldContextObject, Player));
	}
}

void UTavroSettingsLibrary::DiscardPendingSettings(const UObject* WorldContextObject, APlayerController* Player)
{
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		Runtime->DiscardPending(ResolvePlayer(WorldContextObject, Player));
	}
}

bool UTavroSettingsLibrary::HasPendingSettings(const UObject* WorldContextObject, APlayerController* Player)
{
	const FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	// False when there is no runtime, as well as when nothing is pending for the resolved player.
	return Runtime && Runtime->HasPending(ResolvePlayer(WorldContextObject, Player));
}

FTavroDisplayConfirmation UTavroSettingsLibrary::GetDisplayConfirmation()
{
	const FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	return Runtime ? Runtime->GetDisplayConfirmation() : FTavroDisplayConfirmation();
}

void UTavroSettingsLibrary::KeepDisplayChanges()
{
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		// Keep and revert take no player, because the confirmation is read from and answered on
		// the one runtime, whoever's screen asks for it.
		Runtime->KeepDisplayChanges();
	}
}

void UTavroSettingsLibrary::RevertDisplayChanges()
{
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		Runtime->RevertDisplayChanges();
	}
}

// Pages.

TArray<FString> UTavroSettingsLibrary::GetPageIds(const UObject* WorldContextObject, APlayerController* Player)
{
	return ZQUI::GetVisiblePageIds(UTavroSettingsSubsystem::GetStartedRuntime(), ResolvePlayer(WorldContextObject, Player));
}

FTavroPageInfo UTavroSettingsLibrary::GetPageInfo(const UObject* WorldContextObject, FString PageId, APlayerController* Player)
{
	return ZQUI::BuildPageInfo(UTavroSettingsSubsystem::GetStartedRuntime(), PageId, ResolvePlayer(WorldContextObject, Player));
}

// Runs and saves.

bool UTavroSettingsLibrary::RunQualityBenchmark()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	// False doesn't tell a missing runtime from a benchmark that reported failure.
	return Runtime && Runtime->RunQualityBenchmark();
}

void UTavroSettingsLibrary::SaveSettingsNow()
{
	// Started first when it can be, so that the documents read at start are not written over blind.
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		Runtime->SaveDocuments();
	}
}

// Menus, screens, dialogs and toasts.

bool UTavroSettingsLibrary::OpenMainMenu(const UObject* WorldContextObject, APlayerController* Player)
{
	UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Player);
	// Main and pause menus need a player subsystem and have no second way to one: without it the
	// call returns false and logs nothing here.
	return Screens && Screens->OpenMainMenu();
}

bool UTavroSettingsLibrary::OpenPauseMenu(const UObject* WorldContextObject, APlayerController* Player)
{
	UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Player);
	return Screens && Screens->OpenPauseMenu();
}

bool UTavroSettingsLibrary::OpenSettingsMenu(UObject* WorldContextObject, const FTavroSettingsOpenOptions& Options)
{
	// The player comes from the options, and the whole options struct is passed on, so the
	// subsystem sees the same Player that was used to find it.
	if (UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Options.Player))
	{
		return Screens->OpenSettings(Options);
	}
	const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
	// Reached only when no player subsystem was found. The tests run left to right, so the
	// viewport attempt, which logs a warning when it fails, happens only with a runtime and an
	// engine in place; otherwise the call returns false quietly.
	return Settings && Settings->GetRuntime() && GEngine && OpenSettingsForViewportPlayer(Options);
}

void UTavroSettingsLibrary::CloseSettingsMenu(const UObject* WorldContextObject, APlayerController* Player)
{
	if (UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Player))
	{
		Screens->CloseScreensOfKind(ETavroScreen::Settings, ETavroScreenCloseReason::Code);
		// Stops here so that a found player closes only their own settings screen. Without this
		// return the code below would close everybody's.
		return;
	}
	// No player could be found, so the settings screens of all player subsystems are closed.
	// IsSettingsMenuOpen has the same fallback, so the two agree about which screens count.
	if (UTavroSettingsSubsystem::Get())
	{
		ZQLibrary::ForEachPlayerSubsystem([](UTavroSettingsPlayerSubsystem& Screens) { Screens.CloseScreensOfKind(ETavroScreen::Settings, ETavroScreenCloseReason::Code); });
	}
}

void UTavroSettingsLibrary::CloseAllMenus(const UObject* WorldContextObject, APlayerController* Player)
{
	// Unlike CloseSettingsMenu, there is no fallback to the other players: when none is found,
	// nothing is closed. CloseDialogs behaves alike.
	if (UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Player))
	{
		Screens->CloseAllScreens();
	}
}

void UTavroSettingsLibrary::CloseDialogs(const UObject* WorldContextObject, APlayerController* Player)
{
	if (UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Player))
	{
		Screens->CloseAllDialogs();
	}
}

bool UTavroSettingsLibrary::IsAnyMenuOpen(const UObject* WorldContextObject, APlayerController* Player)
{
	const UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Player);
	return Screens && Screens->IsAnyScreenOpen();
}

bool UTavroSettingsLibrary::IsSettingsMenuOpen(const UObject* WorldContextObject, APlayerController* Player)
{
	if (const UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Player))
	{
		// With a player found, only their screen counts, even if another player has the settings
		// open.
		return Screens->IsScreenOpen(ETavroScreen::Settings);
	}
	bool bOpen = false;
	if (UTavroSettingsSubsystem::Get())
	{
		// True if at least one player has the settings open. The || skips the query for the
		// remaining players once one is found, though the loop still visits them.
		ZQLibrary::ForEachPlayerSubsystem([&bOpen](UTavroSettingsPlayerSubsystem& Screens) { bOpen = bOpen || Screens.IsScreenOpen(ETavroScreen::Settings); });
	}
	return bOpen;
}

void UTavroSettingsLibrary::SetPauseMenuAllowed(const UObject* WorldContextObject, bool bAllowed, APlayerController* Player)
{
	if (UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Player))
	{
		Screens->SetPauseMenuAllowed(bAllowed);
	}
}

void UTavroSettingsLibrary::ShowToast(const UObject* WorldContextObject, FText Message, ETavroToastKind Kind, float DurationSeconds, APlayerController* Player)
{
	UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Player);
	// Without a player subsystem there is nowhere to show the toast, so it is dropped and not kept
	// for later.
	if (!Screens)
	{
		return;
	}
	// Only the message, kind and duration are set, so other toast fields keep their defaults. A
	// negative duration counts as none: -3 becomes 0, while 2.5 stays 2.5.
	FTavroToast Toast;
	Toast.Message = Message;
	Toast.Kind = Kind;
	// 0 lets the toast stack size the duration by the message; NaN is no duration either.
	Toast.DurationSeconds = DurationSeconds > 0.0f ? DurationSeconds : 0.0f;
	Screens->ShowToast(Toast);
}

void UTavroSettingsLibrary::QuitGameWithConfirmation(const UObject* WorldContextObject, bool bConfirm)
{
	if (UTavroMenuSubsystem* Menus = FindMenuSubsystem(WorldContextObject))
	{
		// The flag is passed on as it is; the menu subsystem handles any confirmation. Without a
		// game instance the call does nothing.
		Menus->QuitGame(bConfirm);
	}
}

void UTavroSettingsLibrary::ReturnToMainMenu(const UObject* WorldContextObject, bool bConfirm)
{
	if (UTavroMenuSubsystem* Menus = FindMenuSubsystem(WorldContextObject))
	{
		Menus->ReturnToMainMenu(bConfirm);
	}
}

void UTavroSettingsLibrary::SetMenuFact(const UObject* WorldContextObject, FName Name, bool bValue)
{
	if (UTavroMenuSubsystem* Menus = FindMenuSubsystem(WorldContextObject))
	{
		// Set on the game instance's subsystem, so contexts of different players in one game reach
		// the same fact.
		Menus->SetMenuFact(Name, bValue);
	}
}

// The loading screen: the caller's context goes to the plugin.

void UTavroSettingsLibrary::ShowLoadingScreen(const UObject* WorldContextObject, FText Reason)
{
	if (ZQLoadingScreen::IsAvailable())
	{
		// The cast is there because CallShow takes a non-const object while the Blueprint
		// signature promises a const context. Availability is tested before every call in this
		// section, and a missing provider gets a warning instead.
		ZQLoadingScreen::CallShow(const_cast<UObject*>(WorldContextObject), Reason);
	}
	else
	{
		ZQLoadingScreen::WarnNoProvider();
	}
}

void UTavroSettingsLibrary::HideLoadingScreen(const UObject* WorldContextObject)
{
	if (ZQLoadingScreen::IsAvailable())
	{
		ZQLoadingScreen::CallHide(const_cast<UObject*>(WorldContextObject));
	}
	else
	{
		ZQLoadingScreen::WarnNoProvider();
	}
}

void UTavroSettingsLibrary::AddLoadingScreenHold(UObject* Holder, FString Reason)
{
	if (ZQLoadingScreen::IsAvailable())
	{
		// The hold is tied to Holder, not to a world context, so the caller must pass the same
		// object again to RemoveLoadingScreenHold.
		ZQLoadingScreen::CallAddHold(Holder, Reason);
	}
	else
	{
		ZQLoadingScreen::WarnNoProvider();
	}
}

void UTavroSettingsLibrary::RemoveLoadingScreenHold(UObject* Holder)
{
	if (ZQLoadingScreen::IsAvailable())
	{
		// No reason is passed, so the holder alone says which hold is meant.
		ZQLoadingScreen::CallRemoveHold(Holder);
	}
	else
	{
		ZQLoadingScreen::WarnNoProvider();
	}
}
