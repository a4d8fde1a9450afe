// Opening the settings screen for whoever a Blueprint call or a debug key stands for.
#include "Flow/ZQMenus.h"

#include "Blueprint/ZQLibraryContext.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"

namespace ZQMenus
{
	// Looks for a player in two steps: the one the context object leads to, then the first player
	// of the game viewport's world. The first player found with a subsystem settles the result.
	// Without settings, a runtime or the engine it returns false and logs nothing.
	bool OpenSettingsMenuFor(const UTavroSettingsSubsystem* Settings, const UObject* Context, const FTavroSettingsOpenOptions& Options)
	{
		if (!Settings || !Settings->GetRuntime() || !GEngine)
		{
			return false;
		}
		const ULocalPlayer* Player = Context ? ZQLibrary::FindLocalPlayer(Context) : nullptr;
		if (UTavroSettingsPlayerSubsystem* Subsystem = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr)
		{
			// The subsystem's answer is final: a false here does not fall through to the
			// viewport's player, so the settings never open for somebody else instead.
			return Subsystem->OpenSettings(Options);
		}
		const UGameViewportClient* Viewport = GEngine->GameViewport.Get();
		const UWorld* World = Viewport ? Viewport->GetWorld() : nullptr;
		const ULocalPlayer* ViewportPlayer = World ? GEngine->GetFirstGamePlayer(World) : nullptr;
		if (UTavroSettingsPlayerSubsystem* Subsystem = ViewportPlayer ? UTavroSettingsPlayerSubsystem::Get(ViewportPlayer) : nullptr)
		{
			return Subsystem->OpenSettings(Options);
		}
		UE_LOG(LogTavroSettings, Warning, TEXT("OpenSettingsMenu: no local player to show the menu to yet. Call it after Begin Play."));
		return false;
	}
}
