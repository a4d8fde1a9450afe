// The menu subsystem. Until the menu flow and the loading-screen bridge serve these calls each
// answers its fallback: false, empty or the default value.
#include "TavroMenuSubsystem.h"

void UTavroMenuSubsystem::AddLoadingScreenHold(UObject* /*Holder*/, FString /*Reason*/)
{
}

uint8 UTavroMenuSubsystem::GetLoadingPhase() const
{
	return static_cast<uint8>(GetLoadingScreenPhase());
}

ETavroSettingsLoadingPhase UTavroMenuSubsystem::GetLoadingScreenPhase() const
{
	return {};
}

TArray<FTavroMenuItemView> UTavroMenuSubsystem::GetMenuItems(ETavroScreen /*Menu*/, APlayerController* /*Player*/) const
{
	return {};
}

FText UTavroMenuSubsystem::GetMenuTitle(ETavroScreen /*Menu*/, APlayerController* /*Player*/) const
{
	return {};
}

void UTavroMenuSubsystem::HideLoadingScreen()
{
}

bool UTavroMenuSubsystem::IsLoadingScreenVisible() const
{
	return false;
}

void UTavroMenuSubsystem::QuitGame(bool /*bConfirm*/)
{
}

void UTavroMenuSubsystem::RemoveLoadingScreenHold(UObject* /*Holder*/)
{
}

void UTavroMenuSubsystem::ReturnToMainMenu(bool /*bConfirm*/)
{
}

bool UTavroMenuSubsystem::RunMenuItem(FName /*ItemId*/, APlayerController* /*Player*/)
{
	return false;
}

void UTavroMenuSubsystem::SetMenuFact(FName /*Name*/, bool /*bValue*/)
{
}

void UTavroMenuSubsystem::ShowLoadingScreen(FText /*Reason*/)
{
}

bool UTavroMenuSubsystem::ShowMainMenu()
{
	return false;
}

void UTavroMenuSubsystem::StartPlaying()
{
}

bool UTavroMenuSubsystem::StepMenuItem(FName /*ItemId*/, int32 /*Direction*/, APlayerController* /*Player*/)
{
	return false;
}
