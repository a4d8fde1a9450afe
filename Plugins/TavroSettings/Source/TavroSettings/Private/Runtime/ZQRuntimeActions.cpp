// Button actions: resets, pending values, the benchmark, export and import, Blueprint events and
// the requests a menu that shows a button carries out.
#include "Engine/LocalPlayer.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLog.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// The text written after the action word: the first parameter's value, else its name.
	FString GetActionArgument(const zq::Setting& Setting)
	{
		if (Setting.actionParams.empty())
		{
			return FString();
		}
		const zq::Parameter& First = Setting.actionParams.front();
		// A parameter with no value text passes its name instead. For example, name "page" with
		// value "audio" gives "audio", while the bare name "audio" with no value gives "audio" as
		// well.
		return ZQText::ToFString(First.value.text.empty() ? First.name : First.value.text);
	}

	// The words that act on values the machine and player 1 share.
	bool IsRestrictedWord(const FString& Word)
	{
		// Case is ignored here just as in ExecuteAction's chain, so "Benchmark" is restricted as
		// well as run. A new action word that changes shared values must be added here too, or
		// neither the check in ExecuteAction nor ActionTouchesSharedValues will count it.
		return Word.Equals(TEXT("benchmark"), ESearchCase::IgnoreCase) || Word.Equals(TEXT("calibrate_brightness"), ESearchCase::IgnoreCase)
			|| Word.Equals(TEXT("export_settings"), ESearchCase::IgnoreCase) || Word.Equals(TEXT("import_settings"), ESearchCase::IgnoreCase);
	}

	// The page a reset_page button resets: its argument, else the page that holds it.
	FString GetResetPageId(const zq::Setting& Button)
	{
		const FString Argument = GetActionArgument(Button);
		return Argument.IsEmpty() ? ZQText::ToFString(Button.page) : Argument;
	}
}

void FZQRuntime::RunAction(const FString& SettingId, ULocalPlayer* Player)
{
	ExecuteAction(SettingId, Player);
}

// Finds the button, checks that this player may use its word, then takes the one branch whose word
// matches. Work that needs a menu, such as opening a page or calibrating, is only posted as a
// request; the other known words call the runtime or broadcast an event.
void FZQRuntime::ExecuteAction(const FString& SettingId, ULocalPlayer* Player)
{
	const zq::Setting* Setting = GetModel().FindSetting(ZQText::ToStdString(SettingId));
	// An unknown id, or the id of a setting that is not a button, does nothing and logs nothing.
	if (!Setting || Setting->kind != zq::SettingKind::Button)
	{
		return;
	}
	const FString Word = ZQText::ToFString(Setting->action);
	const FString Argument = GetActionArgument(*Setting);
	// The edit check needs an entry to look at: a null player, or a player without an entry, goes
	// on to the action.
	if (Player && IsRestrictedWord(Word))
	{
		const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
		if (Entry && !CanEditSharedValues(*Entry))
		{
			return;
		}
	}

	const auto Is = [&Word](const TCHAR* Name) { return Word.Equals(Name, ESearchCase::IgnoreCase); };
	if (Is(TEXT("reset_page")))
	{
		ResetPage(GetResetPageId(*Setting), Player);
	}
	else if (Is(TEXT("reset_all")))
	{
		ResetAll(Player);
	}
	else if (Is(TEXT("apply")))
	{
		ApplyPending(Player);
	}
	else if (Is(TEXT("revert")))
	{
		DiscardPending(Player);
	}
	else if (Is(TEXT("benchmark")))
	{
		RunQualityBenchmark();
	}
	else if (Is(TEXT("calibrate_brightness")))
	{
		PostMenuRequest(TEXT("calibrate_brightness"), Player, SettingId, FText::GetEmpty());
	}
	else if (Is(TEXT("export_settings")))
	{
		// With bCommandlet set no export is started; the menu gets a message request carrying the
		// "export_failed" text instead.
		if (Options.bCommandlet)
		{
			PostMenuRequest(TEXT("message"), Player, FString(), GetText(TEXT("export_failed"), TEXT("The settings could not be exported.")));
		}
		else
		{
			ExportToFile(Player);
		}
	}
	else if (Is(TEXT("import_settings")))
	{
		ImportExportFile(Player);
	}
	else if (Is(TEXT("open_page")))
	{
		// The argument is the id of the page to open, passed on without checking that the model
		// has such a page.
		PostMenuRequest(TEXT("open_page"), Player, Argument, FText::GetEmpty());
	}
	else if (Is(TEXT("event")))
	{
		// The engine subsystem forwards its own runtime's events to the game's Blueprints.
		OnCustomEvent().Broadcast(Argument, SettingId);
	}
	else
	{
		// The key holds the unknown word, so "foo" is looked up as "action:foo". A key already in
		// ReportedNotices is passed over, which keeps repeated presses from filling the log.
		const FString Key = TEXT("action:") + Word;
		if (!ReportedNotices.Contains(Key))
		{
			NoteMissingAdapter(Key);
			UE_LOG(LogTavroSettings, Warning, TEXT("%s: unknown action '%s'."), *SettingId, *Word);
		}
	}
}

// True for the restricted words, and for a reset_page button whose page holds nothing of the
// player's own. Other words, reset_all among them, give false.
bool FZQRuntime::ActionTouchesSharedValues(const zq::Setting& Button, const FZQPlayerContext& Context) const
{
	const FString Word = ZQText::ToFString(Button.action);
	if (IsRestrictedWord(Word))
	{
		return true;
	}
	if (!Word.Equals(TEXT("reset_page"), ESearchCase::IgnoreCase) || !Context.Entry)
	{
		return false;
	}
	const zq::Page* Page = GetModel().FindPage(ZQText::ToStdString(GetResetPageId(Button)));
	// A page that has bindings is not counted as shared, whatever its settings are.
	if (!Page || !Page->bindings.empty())
	{
		return false;
	}
	const zq::Store* PlayerStore = Context.Entry->Store.Get();
	// Without a parent store there are no shared values beneath the player's own for the reset to
	// reach.
	if (!PlayerStore || !PlayerStore->GetParent())
	{
		return false;
	}
	for (const zq::Setting& Setting : GetModel().settings)
	{
		// One setting served by the player's own store is enough for false: on a page of three
		// settings where the store serves one, the reset still has something of the player's to
		// act on.
		if (Setting.page == Page->id && PlayerStore->Serves(Setting.id))
		{
			return false;
		}
	}
	return true;
}

void FZQRuntime::PostMenuRequest(FName Kind, ULocalPlayer* Player, const FString& Argument, const FText& Message)
{
	// There is a single request slot, so a new request replaces one that was not picked up yet.
	// The broadcast comes after all four fields are filled, so that listeners read a complete
	// request.
	ClearMenuRequest();
	MenuRequest.Kind = Kind;
	MenuRequest.Player = Player;
	MenuRequest.Argument = Argument;
	MenuRequest.Message = Message;
	OnValuesChanged().Broadcast();
}
