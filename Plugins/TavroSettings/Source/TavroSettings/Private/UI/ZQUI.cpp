// What widgets and the Blueprint API ask of the runtime for a player's menus.
#include "UI/ZQUI.h"

#include "Blueprint/ZQLibraryValues.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "UI/ZQRuntimeLook.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"
#include "ZQValue.h"

namespace
{
	// What is left to do once an action ran: the toast of its word and the menu request it posted.
	void ShowActionToast(FZQRuntime& Runtime, ULocalPlayer* Player, const FString& Action)
	{
		UTavroSettingsPlayerSubsystem* Screens = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr;
		if (!Screens)
		{
			return;
		}
		FText Message;
		if (Action.Equals(TEXT("reset_all"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("reset_page"), ESearchCase::IgnoreCase))
		{
			Message = Runtime.GetText(TEXT("toast_reset"), TEXT("Defaults restored"));
		}
		else if (Action.Equals(TEXT("apply"), ESearchCase::IgnoreCase))
		{
			Message = Runtime.GetText(TEXT("toast_saved"), TEXT("Settings applied"));
		}
		if (Message.IsEmpty())
		{
			return;
		}
		FTavroToast Toast;
		Toast.Message = Message;
		Toast.Kind = ETavroToastKind::Success;
		Screens->ShowToast(Toast);
	}

	void RunUiAction(FZQRuntime& Runtime, ULocalPlayer* Player, const ZQUI::FOpenPage& OnOpenPage)
	{
		const FZQMenuRequest& Request = Runtime.GetMenuRequest();
		if (Request.Kind.IsNone())
		{
			return;
		}
		// A request meant for another local player that is still here waits for that player's menu.
		const ULocalPlayer* Addressee = Request.Player.Get();
		if (Addressee && Addressee != Player)
		{
			return;
		}
		if (Request.Kind == FName(TEXT("message")))
		{
			const FText Message = Request.Message;
			Runtime.ClearMenuRequest();
			if (UTavroSettingsPlayerSubsystem* Screens = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr)
			{
				FTavroToast Toast;
				Toast.Message = Message;
				Toast.Kind = ETavroToastKind::Info;
				Screens->ShowToast(Toast);
			}
			return;
		}
		if (Request.Kind == FName(TEXT("open_page")) && OnOpenPage)
		{
			const FString PageId = Request.Argument;
			Runtime.ClearMenuRequest();
			OnOpenPage(PageId);
			return;
		}
		// An open settings menu handles the request itself.
		if (!Runtime.IsMenuOpen())
		{
			Runtime.ClearMenuRequest();
		}
	}
}

namespace ZQUI
{
	bool GetBoolSetting(FZQRuntime* Runtime, const FString& Key)
	{
		if (!Runtime)
		{
			return false;
		}
		if (ZQRuntimeLook::ResolveFact(*Runtime, Key).IsTruthy())
		{
			return true;
		}
		const TOptional<zq::Value> Bound = ZQRuntimeLook::FindBoundSettingValue(*Runtime, Key);
		return Bound.IsSet() && Bound->IsTruthy();
	}

	bool SetValueWithConfirmation(FZQRuntime* Runtime, const FString& SettingId, const FTavroSettingsValue& Value, ULocalPlayer* Player)
	{
		if (!Runtime)
		{
			return false;
		}
		// 3: refused. A display change it leaves waiting is kept or reverted by the runtime's
		// countdown and the open menus.
		return Runtime->SetSettingValue(SettingId, ZQLibrary::FromSettingsValue(Value), false, Player) != 3;
	}

	void RunActionWithConfirmation(FZQRuntime* Runtime, const FString& SettingId, ULocalPlayer* Player, FOpenPage OnOpenPage)
	{
		if (!Runtime)
		{
			return;
		}
		const zq::Setting* Setting = Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId));
		if (!Setting || Setting->kind != zq::SettingKind::Button)
		{
			return;
		}
		const FZQSettingView View = Runtime->BuildRowView(SettingId, Player);
		if (!View.bEnabled || !View.ConfirmText.IsEmpty())
		{
			return;
		}
		Runtime->RunAction(SettingId, Player);
		ShowActionToast(*Runtime, Player, View.Action);
		RunUiAction(*Runtime, Player, OnOpenPage);
	}

	bool BuildRowView(FZQRuntime* Runtime, const FString& SettingId, ULocalPlayer* Player, FZQSettingView& OutView)
	{
		const zq::Setting* Setting = Runtime ? Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId)) : nullptr;
		if (!Setting)
		{
			OutView = FZQSettingView();
			return false;
		}
		const zq::Page* Page = Runtime->GetModel().FindPage(Setting->page.str());
		zq::Store* Store = Player ? Runtime->FindPlayerStore(Player) : nullptr;
		if (!Store)
		{
			Store = Runtime->GetSharedStore();
		}
		if (Page && !Page->hidden && Store && Store->IsPageShown(*Page))
		{
			const FZQPageView PageView = Runtime->BuildPageView(ZQText::ToFString(Page->id), Player);
			for (const FZQSectionView& Section : PageView.Sections)
			{
				for (const FZQSettingView& Row : Section.Rows)
				{
					if (Row.Kind != 5 && Row.Id.Equals(SettingId, ESearchCase::CaseSensitive))
					{
						OutView = Row;
						return true;
					}
				}
			}
		}
		// Hidden, not shown for the player, or filtered out by its conditions.
		OutView = Runtime->BuildRowView(SettingId, Player);
		return false;
	}
}
