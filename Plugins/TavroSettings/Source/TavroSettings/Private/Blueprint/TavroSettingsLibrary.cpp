// The Blueprint function library. The calls the settings runtime does not serve yet answer their
// fallback: false, empty, the default value or the caller's Fallback.
#include "TavroSettingsLibrary.h"

#include "Blueprint/ZQLibraryPlayer.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/ZQEngineRuntime.h"
#include "Runtime/ZQRuntime.h"
#include "Styling/CoreStyle.h"
#include "TavroMenuSubsystem.h"
#include "TavroSettingsSubsystem.h"

namespace ZQLibrary
{
	ULocalPlayer* FindLocalPlayer(const UObject* WorldContextObject)
	{
		const UObject* Object = WorldContextObject;
		for (int32 Step = 0; Object && Step <= 16; ++Step, Object = Object->GetOuter())
		{
			if (const ULocalPlayer* LocalPlayer = Cast<ULocalPlayer>(Object))
			{
				return const_cast<ULocalPlayer*>(LocalPlayer);
			}
			if (const APlayerController* Controller = Cast<APlayerController>(Object))
			{
				if (ULocalPlayer* LocalPlayer = Controller->GetLocalPlayer())
				{
					return LocalPlayer;
				}
			}
		}
		return nullptr;
	}

	ULocalPlayer* ResolveLocalPlayer(const UObject* WorldContextObject, const APlayerController* Player)
	{
		return Player ? Player->GetLocalPlayer() : FindLocalPlayer(WorldContextObject);
	}

	TSharedPtr<FZQRuntime> GetRuntime()
	{
		const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
		return Subsystem ? Subsystem->GetRuntime() : nullptr;
	}
}

void UTavroSettingsLibrary::AddLoadingScreenHold(UObject* /*Holder*/, FString /*Reason*/)
{
}

void UTavroSettingsLibrary::ApplyPendingSettings(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
}

bool UTavroSettingsLibrary::AreSettingsLoaded()
{
	return false;
}

void UTavroSettingsLibrary::CloseAllMenus(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
}

void UTavroSettingsLibrary::CloseDialogs(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
}

void UTavroSettingsLibrary::CloseSettingsMenu(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
}

void UTavroSettingsLibrary::DiscardPendingSettings(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
}




FText UTavroSettingsLibrary::FormatSettingValue(FString /*SettingId*/, const FTavroSettingsValue& /*Value*/)
{
	return {};
}

TArray<FString> UTavroSettingsLibrary::GetAllSettingIds()
{
	return {};
}

FTavroSettingsCapability UTavroSettingsLibrary::GetCapability(FString Name)
{
	const FZQRuntime* Runtime = ZQEngineRuntime::Find();
	return Runtime ? Runtime->GetCapability(Name) : FTavroSettingsCapability();
}

ETavroGlyphFamily UTavroSettingsLibrary::GetCurrentGlyphFamily(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
	return {};
}

TArray<FString> UTavroSettingsLibrary::GetDiagnostics()
{
	return {};
}

FTavroDisplayConfirmation UTavroSettingsLibrary::GetDisplayConfirmation()
{
	return {};
}

FTavroInputGlyph UTavroSettingsLibrary::GetInputGlyph(const FKey& /*Key*/, ETavroGlyphFamily /*Family*/, float /*Size*/)
{
	return {};
}

FTavroInputGlyph UTavroSettingsLibrary::GetInputGlyphForAction(const UObject* /*WorldContextObject*/, const UInputAction* /*Action*/, ETavroGlyphFamily /*Family*/, float /*Size*/, APlayerController* /*Player*/)
{
	return {};
}

TArray<FString> UTavroSettingsLibrary::GetMenuItemIdOptions()
{
	return {};
}

TArray<FString> UTavroSettingsLibrary::GetPageIds(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
	return {};
}

FTavroPageInfo UTavroSettingsLibrary::GetPageInfo(const UObject* /*WorldContextObject*/, FString /*PageId*/, APlayerController* /*Player*/)
{
	return {};
}

FTavroScreenInfo UTavroSettingsLibrary::GetScreenInfo()
{
	return {};
}

bool UTavroSettingsLibrary::GetSettingBool(const UObject* /*WorldContextObject*/, FString /*SettingId*/, bool Fallback, APlayerController* /*Player*/)
{
	return Fallback;
}

float UTavroSettingsLibrary::GetSettingFloat(const UObject* /*WorldContextObject*/, FString /*SettingId*/, float Fallback, APlayerController* /*Player*/)
{
	return Fallback;
}

TArray<FString> UTavroSettingsLibrary::GetSettingIdOptions()
{
	return {};
}

FTavroSettingInfo UTavroSettingsLibrary::GetSettingInfo(const UObject* /*WorldContextObject*/, FString /*SettingId*/, APlayerController* /*Player*/)
{
	return {};
}

int32 UTavroSettingsLibrary::GetSettingInt(const UObject* /*WorldContextObject*/, FString /*SettingId*/, int32 Fallback, APlayerController* /*Player*/)
{
	return Fallback;
}

FText UTavroSettingsLibrary::GetSettingLabel(FString /*SettingId*/)
{
	return {};
}


FString UTavroSettingsLibrary::GetSettingString(const UObject* /*WorldContextObject*/, FString /*SettingId*/, FString Fallback, APlayerController* /*Player*/)
{
	return Fallback;
}

FTavroSettingsValue UTavroSettingsLibrary::GetSettingValue(const UObject* /*WorldContextObject*/, FString /*SettingId*/, APlayerController* /*Player*/)
{
	return {};
}

bool UTavroSettingsLibrary::HasPendingSettings(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
	return false;
}

void UTavroSettingsLibrary::HideLoadingScreen(const UObject* /*WorldContextObject*/)
{
}



bool UTavroSettingsLibrary::IsAnyMenuOpen(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
	return false;
}

bool UTavroSettingsLibrary::IsRestartRequired()
{
	return false;
}

bool UTavroSettingsLibrary::IsSettingsMenuOpen(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
	return false;
}

void UTavroSettingsLibrary::KeepDisplayChanges()
{
}

bool UTavroSettingsLibrary::OpenMainMenu(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
	return false;
}

bool UTavroSettingsLibrary::OpenPauseMenu(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
	return false;
}

bool UTavroSettingsLibrary::OpenSettingsMenu(UObject* /*WorldContextObject*/, const FTavroSettingsOpenOptions& /*Options*/)
{
	return false;
}

void UTavroSettingsLibrary::QuitGameWithConfirmation(const UObject* /*WorldContextObject*/, bool /*bConfirm*/)
{
}

void UTavroSettingsLibrary::RemoveLoadingScreenHold(UObject* /*Holder*/)
{
}

void UTavroSettingsLibrary::ResetAllSettings(const UObject* /*WorldContextObject*/, APlayerController* /*Player*/)
{
}

void UTavroSettingsLibrary::ResetPage(const UObject* /*WorldContextObject*/, FString /*PageId*/, APlayerController* /*Player*/)
{
}

void UTavroSettingsLibrary::ResetSetting(const UObject* /*WorldContextObject*/, FString /*SettingId*/, APlayerController* /*Player*/)
{
}

void UTavroSettingsLibrary::ReturnToMainMenu(const UObject* /*WorldContextObject*/, bool /*bConfirm*/)
{
}

void UTavroSettingsLibrary::RevertDisplayChanges()
{
}

bool UTavroSettingsLibrary::RunQualityBenchmark()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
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

void UTavroSettingsLibrary::SetMenuFact(const UObject* WorldContextObject, FName Name, bool bValue)
{
	const UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	if (UTavroMenuSubsystem* Menus = UGameInstance::GetSubsystem<UTavroMenuSubsystem>(World ? World->GetGameInstance() : nullptr))
	{
		Menus->SetMenuFact(Name, bValue);
	}
}

void UTavroSettingsLibrary::SetPauseMenuAllowed(const UObject* /*WorldContextObject*/, bool /*bAllowed*/, APlayerController* /*Player*/)
{
}

bool UTavroSettingsLibrary::SetSettingBool(const UObject* /*WorldContextObject*/, FString /*SettingId*/, bool /*Value*/, APlayerController* /*Player*/)
{
	return false;
}

bool UTavroSettingsLibrary::SetSettingFloat(const UObject* /*WorldContextObject*/, FString /*SettingId*/, float /*Value*/, APlayerController* /*Player*/)
{
	return false;
}

bool UTavroSettingsLibrary::SetSettingString(const UObject* /*WorldContextObject*/, FString /*SettingId*/, FString /*Value*/, APlayerController* /*Player*/)
{
	return false;
}

bool UTavroSettingsLibrary::SetSettingValue(const UObject* /*WorldContextObject*/, FString /*SettingId*/, const FTavroSettingsValue& /*Value*/, APlayerController* /*Player*/)
{
	return false;
}

bool UTavroSettingsLibrary::SetSettingValueAsPlayer(const UObject* /*WorldContextObject*/, FString /*SettingId*/, const FTavroSettingsValue& /*Value*/, APlayerController* /*Player*/)
{
	return false;
}

void UTavroSettingsLibrary::ShowLoadingScreen(const UObject* /*WorldContextObject*/, FText /*Reason*/)
{
}

void UTavroSettingsLibrary::ShowToast(const UObject* /*WorldContextObject*/, FText /*Message*/, ETavroToastKind /*Kind*/, float /*DurationSeconds*/, APlayerController* /*Player*/)
{
}
