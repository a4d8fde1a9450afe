// What the player tests share: a game of one to four local players on the stand-in with the
// settings runtime, a test screen that writes its operations to a journal and whose open progress
// and close completion the test sets, entries pushed onto a player's stack, and the viewport's layers.
#pragma once

#include "Brushes/SlateColorBrush.h"
#include "CoreMinimal.h"
#include "Engine/GameViewportClient.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelFade.h"
#include "Framework/Application/SlateApplication.h"
#include "Players/ZQDialogQueue.h"
#include "Players/ZQPlayerScreens.h"
#include "PlayersTestTypes.h"
#include "RuntimeTestFixtures.h"
#include "Screens/ZQScreen.h"
#include "Screens/ZQScreenMakers.h"
#include "StandIn/EngineStandIn.h"
#include "TavroMenuSubsystem.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/SZQScreenHost.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SOverlay.h"
#include "ZQText.h"

#include <string>

namespace PlayersTest
{
	inline const TCHAR* KindName(ETavroScreen Kind)
	{
		const TCHAR* const Names[] = {TEXT("Settings"), TEXT("MainMenu"), TEXT("PauseMenu"), TEXT("Dialog")};
		return Names[int32(Kind)];
	}

	inline const TCHAR* DialogStyleName(ETavroDialogButtonStyle Style)
	{
		const TCHAR* const Names[] = {TEXT("normal"), TEXT("primary"), TEXT("destructive")};
		return Names[int32(Style)];
	}

	inline std::string U8(const FString& Text)
	{
		return ZQText::ToStdString(Text);
	}

	// A screen of a solid colour: "<name> open", "<name> close", "<name> back", "<name> focus <user>",
	// "<name> cancel focus" go to the journal.
	class FTestScreen final : public IZQScreen
	{
	public:
		FTestScreen(ETavroScreen InKind, FString InName, TArray<FString>& InJournal, const FLinearColor& Color = FLinearColor::White)
			: Kind(InKind), Name(MoveTemp(InName)), Journal(InJournal), Brush(Color)
		{
			Widget = SNew(SBorder).BorderImage(&Brush);
		}

		ETavroScreen GetKind() const override { return Kind; }
		TSharedRef<SWidget> GetWidget() override { return Widget.ToSharedRef(); }
		void Open() override
		{
			Journal.Add(Name + TEXT(" open"));
			if (OnOpen)
			{
				OnOpen();
			}
		}
		float GetOpenProgress() const override { return OpenProgress; }
		void Close(TFunction<void()> OnClosed) override
		{
			Journal.Add(Name + TEXT(" close"));
			if (bClosesAtOnce)
			{
				OnClosed();
			}
			else
			{
				PendingClose = MoveTemp(OnClosed);
			}
		}
		bool HandleBack() override
		{
			Journal.Add(Name + TEXT(" back"));
			return bBackHandled;
		}
		void FocusForUser(int32 UserIndex) override { Journal.Add(FString::Printf(TEXT("%s focus %d"), *Name, UserIndex)); }
		void CancelPendingFocus() override { Journal.Add(Name + TEXT(" cancel focus")); }
		bool IsModal() const override { return true; }

		ETavroScreen Kind;
		FString Name;
		TArray<FString>& Journal;
		FSlateColorBrush Brush;
		TSharedPtr<SBorder> Widget;
		float OpenProgress = 1.0f;
		bool bClosesAtOnce = true;
		bool bBackHandled = false;
		TFunction<void()> PendingClose;
		TFunction<void()> OnOpen;
	};
}

class FPlayersTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		FSlateApplication::Create();
		UPlayersTestPresenter::Journal.Reset();
		UPlayersTestPresenter::bTake = true;
		UPlayersTestPresenter::OnPresent = nullptr;
	}

	void TearDown() override
	{
		ZQScreens::SetSettingsScreenMaker(nullptr);
		UPlayersTestPresenter::OnPresent = nullptr;
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->ScreenPresenterClass = nullptr;
		Project->bPauseByDefault = false;
		Project->bPauseGameInStandalone = true;
		FTavroRuntimeTest::TearDown();
	}

	static UTavroSettingsPlayerSubsystem& Subsystem(ULocalPlayer* Player)
	{
		UTavroSettingsPlayerSubsystem* Found = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr;
		if (!Found)
		{
			ADD_FAILURE() << "no player subsystem";
			std::abort();
		}
		return *Found;
	}
	UTavroSettingsPlayerSubsystem& Subsystem(int32 Index = 0) const { return Subsystem(GetLocalPlayer(Index)); }
	FZQPlayerScreens& Screens(int32 Index = 0) const { return *Subsystem(Index).GetScreens(); }

	// A test screen pushed onto the player's stack (a dialog gets its shown record first); null when
	// the push failed.
	TSharedPtr<PlayersTest::FTestScreen> Push(int32 PlayerIndex, ETavroScreen Kind, const TCHAR* Name, bool bPause = false, const FLinearColor& Color = FLinearColor::White)
	{
		FZQPlayerScreens& Stack = Screens(PlayerIndex);
		const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
		Entry->Id = Stack.TakeNextId();
		Entry->Kind = Kind;
		Entry->bPauseGame = bPause;
		const TSharedRef<PlayersTest::FTestScreen> Screen = MakeShared<PlayersTest::FTestScreen>(Kind, Name, Journal, Color);
		Entry->Screen = Screen;
		if (Kind == ETavroScreen::Dialog)
		{
			FZQDialogQueue& Queue = *Subsystem(PlayerIndex).GetDialogQueue();
			Entry->DialogId = Queue.Add();
			Queue.MarkShown(Entry->DialogId, Entry->Id);
		}
		return Stack.Push(Entry) ? TSharedPtr<PlayersTest::FTestScreen>(Screen) : nullptr;
	}

	// The names of the player's test screens, oldest first.
	std::string DescribeNames(int32 PlayerIndex = 0) const
	{
		TArray<FString> Parts;
		for (const TSharedRef<FZQScreenEntry>& Entry : Screens(PlayerIndex).GetEntries())
		{
			Parts.Add(static_cast<const PlayersTest::FTestScreen*>(Entry->Screen.Get())->Name);
		}
		return PlayersTest::U8(FString::Join(Parts, TEXT(" ")));
	}

	// "<name>#<id>" of the player's entries, oldest first.
	std::string DescribeStack(int32 PlayerIndex = 0) const
	{
		TArray<FString> Parts;
		for (const TSharedRef<FZQScreenEntry>& Entry : Screens(PlayerIndex).GetEntries())
		{
			const PlayersTest::FTestScreen* Screen = static_cast<const PlayersTest::FTestScreen*>(Entry->Screen.Get());
			Parts.Add(FString::Printf(TEXT("%s#%d"), Screen ? *Screen->Name : TEXT("?"), Entry->Id));
		}
		return PlayersTest::U8(FString::Join(Parts, TEXT(" ")));
	}

	// The z order of a widget in the overlay it is a slot of; -1 when it is none.
	static int32 ZOrderOf(const TSharedPtr<SWidget>& Widget)
	{
		const TSharedPtr<SWidget> Parent = Widget ? Widget->GetParentWidget() : nullptr;
		SOverlay* Overlay = static_cast<SOverlay*>(Parent.Get());
		for (int32 Index = 0; Overlay && Index < Overlay->GetNumWidgets(); ++Index)
		{
			if (Overlay->GetSlot(Index).GetWidget() == Widget)
			{
				return Overlay->GetSlot(Index).GetZOrder();
			}
		}
		return -1;
	}

	// Binds the recorder to the player's screen events.
	UPlayersTestRecorder* RecordScreens(int32 PlayerIndex = 0)
	{
		UPlayersTestRecorder* Recorder = NewObject<UPlayersTestRecorder>();
		Recorders.Emplace(Recorder);
		Subsystem(PlayerIndex).OnScreenOpened.AddDynamic(Recorder, &UPlayersTestRecorder::Opened);
		Subsystem(PlayerIndex).OnScreenClosed.AddDynamic(Recorder, &UPlayersTestRecorder::Closed);
		return Recorder;
	}

	static std::string Take(TArray<FString>& Lines)
	{
		const std::string Text = PlayersTest::U8(FString::Join(Lines, TEXT(", ")));
		Lines.Reset();
		return Text;
	}
	std::string TakeJournal() { return Take(Journal); }

	// The engine's recorded calls. A travel the menus start waits behind the fade: the frames until
	// it runs are ticked first, then the fade is ended so that the next case starts on a clear screen.
	std::string TakeCalls()
	{
		UTavroMenuSubsystem* Menus = GetGameInstance() ? GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>() : nullptr;
		FZQMenuController* Controller = Menus ? Menus->GetMenuController() : nullptr;
		FZQTravelFade* Fade = Controller ? Controller->GetTravelFade() : nullptr;
		for (int32 Frame = 0; Fade && Fade->IsCovering() && StandIn::GetRecordedCalls().IsEmpty() && Frame < 60; ++Frame)
		{
			Tick();
		}
		if (Fade && Fade->IsActive())
		{
			Fade->End();
		}
		const std::string Calls = PlayersTest::U8(FString::Join(StandIn::GetRecordedCalls(), TEXT(", ")));
		StandIn::ClearRecordedCalls();
		return Calls;
	}

	TArray<FString> Journal;
	TArray<TStrongObjectPtr<UPlayersTestRecorder>> Recorders;
};
