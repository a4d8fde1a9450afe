// The presenter's and the recorder's lines.
#include "PlayersTestTypes.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "TavroScreenWidget.h"

// Turns the calls that the player tests provoke into short lines of text, so that a test can
// compare what happened, and in what order, with a list of strings. The presenter keeps its
// answer, callback, lines and widgets in static members, which a test can reach by naming the
// class alone and which outlive a single presenter object. The two recorders keep their lines per
// object instead. Screens and close reasons become words through the tables in the first unnamed
// namespace.
bool UPlayersTestPresenter::bTake = true;
TFunction<void()> UPlayersTestPresenter::OnPresent;
TArray<FString> UPlayersTestPresenter::Journal;
TArray<const UTavroScreenWidget*> UPlayersTestPresenter::Widgets;

namespace
{
	// Indexed by the enum's integer value with no range check, so the words must stay in the
	// enum's order and a new screen needs its word here before it is described.
	const TCHAR* const ScreenNames[] = {TEXT("Settings"), TEXT("MainMenu"), TEXT("PauseMenu"), TEXT("Dialog")};
	const TCHAR* const ReasonNames[] = {TEXT("Player"), TEXT("Code"), TEXT("Travel"), TEXT("Cleared")};

	FString DescribeRequest(const FTavroScreenRequest& Request)
	{
		return FString::Printf(TEXT("%s player=%s widget=%s"), ScreenNames[int32(Request.Screen)], Request.Player ? TEXT("yes") : TEXT("no"),
			Request.Widget ? TEXT("yes") : TEXT("no"));
	}
}

bool UPlayersTestPresenter::PresentScreen_Implementation(const FTavroScreenRequest& Request)
{
	Journal.Add(TEXT("present ") + DescribeRequest(Request));
	Widgets.Add(Request.Widget);
	// The line is in the journal before the callback runs, so whatever the callback sets off is
	// written after it. bTake is read last, so the callback can still change the answer.
	if (OnPresent)
	{
		OnPresent();
	}
	return bTake;
}

void UPlayersTestPresenter::DismissScreen_Implementation(const FTavroScreenRequest& Request)
{
	Journal.Add(TEXT("dismiss ") + DescribeRequest(Request));
	Widgets.Add(Request.Widget);
}

void UPlayersTestRecorder::Opened(ETavroScreen Screen)
{
	Add(FString(TEXT("opened ")) + ScreenNames[int32(Screen)]);
}

void UPlayersTestRecorder::Closed(ETavroScreen Screen, ETavroScreenCloseReason Reason)
{
	Add(FString::Printf(TEXT("closed %s %s"), ScreenNames[int32(Screen)], ReasonNames[int32(Reason)]));
}

void UPlayersTestRecorder::Setting(FString SettingId, const FTavroSettingsValue& Value)
{
	Add(TEXT("setting ") + SettingId + TEXT(" ") + Value.String);
}

void UPlayersTestRecorder::State()
{
	Add(TEXT("state"));
}

void UPlayersTestRecorder::Glyphs(ETavroGlyphFamily Family)
{
	Add(FString::Printf(TEXT("glyphs %d"), int32(Family)));
}

void UPlayersTestRecorder::Bindings()
{
	Add(TEXT("bindings"));
}

void UPlayersTestRecorder::Loaded()
{
	Add(TEXT("loaded"));
}

void UPlayersTestRecorder::Confirmation()
{
	Add(TEXT("confirmation"));
}

void UPlayersTestRecorder::MenuOpened()
{
	Add(TEXT("menu opened"));
}

void UPlayersTestRecorder::MenuClosed()
{
	Add(TEXT("menu closed"));
}

void UPlayersTestRecorder::Play(APlayerController* Player)
{
	// A null controller and a controller without a local player both end as "play none".
	const ULocalPlayer* LocalPlayer = Player ? Player->GetLocalPlayer() : nullptr;
	Add(LocalPlayer ? FString::Printf(TEXT("play %d"), LocalPlayer->GetControllerId()) : FString(TEXT("play none")));
}

void UPlayersTestRecorder::TravelFinished()
{
	Add(TEXT("travel finished"));
}

namespace
{
	// Writes the local player's index, where UPlayersTestRecorder::Play writes the controller id,
	// so the numbers in the two recorders' lines need not agree.
	FString DescribeFlowPlayer(const APlayerController* Player)
	{
		const ULocalPlayer* LocalPlayer = Player ? Player->GetLocalPlayer() : nullptr;
		return LocalPlayer ? FString::FromInt(LocalPlayer->GetLocalPlayerIndex()) : FString(TEXT("none"));
	}
}

void UPlayersTestFlowRecorder::Confirmed()
{
	Lines.Add(TEXT("confirmed"));
}

void UPlayersTestFlowRecorder::Cancelled()
{
	Lines.Add(TEXT("cancelled"));
}

void UPlayersTestFlowRecorder::Chosen(FName ButtonId)
{
	Lines.Add(TEXT("chosen ") + ButtonId.ToString());
}

void UPlayersTestFlowRecorder::MenuEvent(FName EventName, APlayerController* Player)
{
	Lines.Add(FString::Printf(TEXT("event %s player=%s"), *EventName.ToString(), *DescribeFlowPlayer(Player)));
}

void UPlayersTestFlowRecorder::Play(APlayerController* Player)
{
	Lines.Add(TEXT("play player=") + DescribeFlowPlayer(Player));
}
