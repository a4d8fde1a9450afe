// The settings menu's own texts, looked up by key with their English defaults, and its toasts: on
// the player's screen host when the player has one, else on the menu's own stack.
#include "UI/ZQMenuCore.h"

#include "Runtime/ZQRuntime.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "UI/SZQToastStack.h"

FText FZQMenuCore::GetText(const FString& Key, const FString& Default) const
{
	return Runtime ? Runtime->GetText(Key, Default) : FText::FromString(Default);
}

void FZQMenuCore::ShowToast(const FText& Text, uint8 Kind)
{
	if (Text.IsEmpty())
	{
		return;
	}
	FTavroToast Toast;
	Toast.Message = Text;
	Toast.Kind = ETavroToastKind(FMath::Min<uint8>(Kind, uint8(ETavroToastKind::Error)));
	Toast.DurationSeconds = 0.0f;
	if (ULocalPlayer* const LivePlayer = GetPlayer())
	{
		if (UTavroSettingsPlayerSubsystem* Screens = UTavroSettingsPlayerSubsystem::Get(LivePlayer))
		{
			Screens->ShowToast(Toast);
			return;
		}
	}
	if (ToastStack)
	{
		ToastStack->Push(Toast, 0, false);
	}
}

void FZQMenuCore::ShowActionResultToast(const FString& Action)
{
	constexpr uint8 Success = uint8(ETavroToastKind::Success);
	if (Action.Equals(TEXT("reset_all"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("reset_page"), ESearchCase::IgnoreCase))
	{
		ShowToast(GetText(TEXT("toast_reset"), TEXT("Defaults restored")), Success);
	}
	else if (Action.Equals(TEXT("apply"), ESearchCase::IgnoreCase))
	{
		ShowToast(GetText(TEXT("toast_saved"), TEXT("Settings applied")), Success);
	}
}
