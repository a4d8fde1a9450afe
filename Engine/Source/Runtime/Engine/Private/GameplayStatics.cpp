/*
 * Static helpers for game code: changing level, pausing, reading and writing raw save files,
 * quitting, and listing window sizes and cultures. Calls that depend on the world find it through
 * WorldOf from whatever context object they get, and return null or false, or change nothing, when
 * there is none. The save functions build their path with one shared function, so a slot name and
 * user index lead to the same file in each of them.
 */
#include "Kismet/GameplayStatics.h"

#include "MapChanges.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineLog.h"
#include "GameFramework/PlayerController.h"
#include "HAL/FileManager.h"
#include "Kismet/KismetInternationalizationLibrary.h"
#include "Kismet/KismetSystemLibrary.h"
#include "GenericPlatform/GenericApplication.h"
#include "StandIn/CoreStandIn.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "StandIn/EngineStandIn.h"

namespace
{
	UWorld* WorldOf(const UObject* WorldContextObject)
	{
		// A context object that leads to no world is logged by the engine and gives null, so
		// callers only need to test the result.
		return GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::LogAndReturnNull) : nullptr;
	}
}

FString StandIn::GetSaveGamePath(const FString& SlotName, int32 UserIndex)
{
	// Slot1 for user 0 becomes SaveGames/User0/Slot1.sav below the project's saved directory, so
	// users can reuse each other's slot names.
	return FPaths::ProjectSavedDir() / TEXT("SaveGames") / FString::Printf(TEXT("User%d"), UserIndex) / (SlotName + TEXT(".sav"));
}

UGameInstance* UGameplayStatics::GetGameInstance(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World ? World->GetGameInstance() : nullptr;
}

APlayerController* UGameplayStatics::GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex)
{
	const UWorld* World = WorldOf(WorldContextObject);
	if (!World)
	{
		return nullptr;
	}
	const TArray<APlayerController*> Controllers = World->GetPlayerControllers();
	return Controllers.IsValidIndex(PlayerIndex) ? Controllers[PlayerIndex] : nullptr;
}

void UGameplayStatics::OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute, FString Options)
{
	// Checked before recording, so a call without a world leaves no record and requests no map.
	if (!WorldOf(WorldContextObject))
	{
		return;
	}
	StandIn::RecordCall(FString::Printf(TEXT("OpenLevel %s absolute=%s options=%s"), *LevelName.ToString(), bAbsolute ? TEXT("true") : TEXT("false"), *Options));
	// Only the level name goes into the request; bAbsolute and Options appear in the recorded call
	// alone.
	StandIn::RequestMapChange(WorldOf(WorldContextObject)->GetGameInstance(), LevelName.ToString());
}

bool UGameplayStatics::SetGamePaused(const UObject* WorldContextObject, bool bPaused)
{
	UWorld* World = WorldOf(WorldContextObject);
	// The server decides on pausing in a network game, so a client is refused and gets false.
	if (!World || World->GetNetMode() == NM_Client)
	{
		return false;
	}
	StandIn::SetWorldPaused(World, bPaused);
	return true;
}

bool UGameplayStatics::IsGamePaused(const UObject* WorldContextObject)
{
	const UWorld* World = WorldOf(WorldContextObject);
	return World && World->IsPaused();
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
	return !SlotName.IsEmpty() && IFileManager::Get().FileExists(*StandIn::GetSaveGamePath(SlotName, UserIndex));
}

bool UGameplayStatics::SaveDataToSlot(const TArray<uint8>& InSaveData, const FString& SlotName, const int32 UserIndex)
{
	// Empty data is refused before the disk is touched, so an existing save is not overwritten
	// with nothing.
	if (SlotName.IsEmpty() || InSaveData.Num() == 0)
	{
		return false;
	}
	const FString Path = StandIn::GetSaveGamePath(SlotName, UserIndex);
	// The flag asks for missing parent folders as well, which a user's first save may need.
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
	return FFileHelper::SaveArrayToFile(InSaveData, *Path);
}

bool UGameplayStatics::LoadDataFromSlot(TArray<uint8>& OutSaveData, const FString& SlotName, const int32 UserIndex)
{
	// Emptied before the checks, so a missing save leaves an empty array and not the caller's
	// earlier data.
	OutSaveData.Reset();
	return DoesSaveGameExist(SlotName, UserIndex) && FFileHelper::LoadFileToArray(OutSaveData, *StandIn::GetSaveGamePath(SlotName, UserIndex));
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
	// A missing save gives false without reaching Delete. The flags require the file to exist,
	// remove it even when read-only and keep the file manager quiet.
	return DoesSaveGameExist(SlotName, UserIndex) && IFileManager::Get().Delete(*StandIn::GetSaveGamePath(SlotName, UserIndex), true, true, true);
}

void UKismetSystemLibrary::QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer, TEnumAsByte<EQuitPreference::Type> QuitPreference, bool bIgnorePlatformRestrictions)
{
	// Recorded before a controller is looked for, so a request that ends in the warning below is
	// recorded too.
	StandIn::RecordCall(FString::Printf(TEXT("QuitGame %s ignorerestrictions=%s"), QuitPreference == EQuitPreference::Background ? TEXT("Background") : TEXT("Quit"), bIgnorePlatformRestrictions ? TEXT("true") : TEXT("false")));
	APlayerController* Controller = SpecificPlayer;
	if (!Controller)
	{
		const UWorld* World = WorldOf(WorldContextObject);
		Controller = World ? World->GetFirstPlayerController() : nullptr;
	}
	if (!Controller)
	{
		UE_LOG(LogEngine, Warning, TEXT("QuitGame called without a player controller; nothing quits"));
		return;
	}
	// Sending a game to the background is a mobile platform's; everywhere else both preferences quit.
	Controller->ConsoleCommand(TEXT("quit"));
}

bool UKismetSystemLibrary::GetConvenientWindowedResolutions(TArray<FIntPoint>& Resolutions)
{
	Resolutions.Reset();
	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	const FPlatformRect& Work = Metrics.PrimaryDisplayWorkAreaRect;
	// The work area leaves out space such as the taskbar. When it is empty or inverted, the full
	// size of the primary display is the limit.
	const FIntPoint Limit = Work.Right > Work.Left && Work.Bottom > Work.Top ? FIntPoint(Work.Right - Work.Left, Work.Bottom - Work.Top)
																			: FIntPoint(Metrics.PrimaryDisplayWidth, Metrics.PrimaryDisplayHeight);
	if (Limit.X <= 0 || Limit.Y <= 0)
	{
		return false;
	}
	static const FIntPoint UsualSizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1280, 800}, {1366, 768}, {1440, 900}, {1600, 900}, {1680, 1050}, {1920, 1080},
		{1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160}};
	for (const FIntPoint& Size : UsualSizes)
	{
		// Both sides must fit. A work area of 1920 by 1040 rules out 1920 by 1080 and also 1680 by
		// 1050, leaving 1600 by 900 as the largest.
		if (Size.X <= Limit.X && Size.Y <= Limit.Y)
		{
			Resolutions.Add(Size);
		}
	}
	// True means the display could be measured, not that a size was found: a 640 by 480 limit
	// returns true with an empty array.
	return true;
}

TArray<FString> UKismetInternationalizationLibrary::GetLocalizedCultures(const ELocalizationLoadFlags LoadFlags)
{
	(void)LoadFlags;
	return StandIn::GetLocalizedCultureNames();
}
