// The paused-by decisions and texts, and the test-pause chip's text.
#include "Flow/ZQPauseNotices.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Flow/ZQMenus.h"
#include "InputCoreTypes.h"
#include "Players/ZQDialogQueue.h"
#include "Players/ZQPlayerScreens.h"
#include "Runtime/ZQRuntime.h"
#include "Screens/ZQScreen.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsMenuTypes.h"
#include "UI/SZQScreenHost.h"
#include "UI/SZQToastStack.h"

namespace ZQPauseNotices
{
	// Gives one entry per player in the players' order, which lets UpdatePausedByNotice index the
	// result with its own player list. The first pass finds whether any player's screens own the
	// pause and which player to name; the second gives each player with screens a notice. With
	// player 0 holding the pause menu, wanting and owning the pause, and player 1 playing on, the
	// result is {0, 1}: nothing to show for the first, "Paused by Player 1" for the second.
	TArray<int32> Decide(TConstArrayView<FPlayerPause> Players)
	{
		TArray<int32> Notices;
		for (int32 Index = 0; Index < Players.Num(); ++Index)
		{
			// Every player starts as Skip, so one without screens keeps that value through both
			// passes.
			Notices.Add(Skip);
		}
		if (Players.Num() < 2)
		{
			return Notices;
		}
		bool bPaused = false;
		int32 Pausing = INDEX_NONE;
		for (int32 Index = 0; Index < Players.Num(); ++Index)
		{
			const FPlayerPause& Player = Players[Index];
			if (!Player.bHasScreens)
			{
				continue;
			}
			bPaused |= Player.bPauseOwned;
			// Only a pause menu names its player; a settings screen that pauses names nobody.
			if (Pausing == INDEX_NONE && Player.bPauseWanted && Player.bHasPauseMenu)
			{
				// The first match in player order wins. When two players both have a pause menu
				// open, the lower index is named.
				Pausing = Index;
			}
		}
		for (int32 Index = 0; Index < Players.Num(); ++Index)
		{
			const FPlayerPause& Player = Players[Index];
			if (Player.bHasScreens)
			{
				// The whole chain of conditions is tested before the choice. A player who wants
				// the pause too gets Remove, as do all players while nobody owns the pause or
				// nobody can be named.
				Notices[Index] = !bPaused || Pausing == INDEX_NONE || Player.bPauseWanted ? Remove : Pausing + 1;
			}
		}
		return Notices;
	}

	FText FormatPausedBy(const FZQRuntime* Runtime, int32 PlayerNumber)
	{
		const FText Pattern = Runtime ? Runtime->GetText(TEXT("paused_by_player"), TEXT("Paused by Player {0}")) : FText::FromString(TEXT("Paused by Player {0}"));
		return FText::Format(Pattern, FText::AsNumber(PlayerNumber));
	}

	FName GetNoticeKey()
	{
		static const FName Key(TEXT("TavroSettings.PausedBy"));
		return Key;
	}

	void UpdatePausedByNotice(UGameInstance* GameInstance)
	{
		// This is a copy of the player list, and both loops below walk it, so a player's index
		// means the same in Pauses, Notices and Players.
		const TArray<ULocalPlayer*> Players = GameInstance ? GameInstance->GetLocalPlayers() : TArray<ULocalPlayer*>();
		if (Players.Num() < 2)
		{
			return;
		}
		TArray<FPlayerPause> Pauses;
		for (ULocalPlayer* Player : Players)
		{
			const UTavroSettingsPlayerSubsystem* Subsystem = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr;
			const FZQPlayerScreens* Screens = Subsystem ? Subsystem->GetScreens() : nullptr;
			// An entry is added even for a null player or one without a subsystem; leaving it out
			// would shift every later player's notice.
			FPlayerPause& Pause = Pauses.AddDefaulted_GetRef();
			// Screens can only be set when Subsystem is, so the dialog queue can be read without
			// another null test.
			Pause.bHasScreens = Screens && Subsystem->GetDialogQueue();
			if (Pause.bHasScreens)
			{
				Pause.bPauseWanted = Screens->IsPauseWanted();
				Pause.bPauseOwned = Screens->IsPauseOwned();
				Pause.bHasPauseMenu = Screens->GetEntries().ContainsByPredicate(
					[](const TSharedRef<FZQScreenEntry>& Entry) { return Entry->Kind == ETavroScreen::PauseMenu; });
			}
		}
		const TArray<int32> Notices = Decide(Pauses);
		// The toast stack tells keys apart by the name's value.
		const FName Name = GetNoticeKey();
		// The name's comparison index fills the upper 32 bits and its number the lower 32: index 5
		// with number 0 gives 5 << 32, or 21474836480. The index can differ from run to run, so
		// the key must not be saved.
		const uint64 Key = (uint64(Name.GetComparisonIndex().ToUnstableInt()) << 32) | uint32(Name.GetNumber());
		for (int32 Index = 0; Index < Players.Num(); ++Index)
		{
			UTavroSettingsPlayerSubsystem* Subsystem = Notices[Index] == Skip ? nullptr : UTavroSettingsPlayerSubsystem::Get(Players[Index]);
			FZQPlayerScreens* Screens = Subsystem ? Subsystem->GetScreens() : nullptr;
			FZQDialogQueue* Queue = Subsystem ? Subsystem->GetDialogQueue() : nullptr;
			if (!Screens || !Queue)
			{
				continue;
			}
			if (Notices[Index] == Remove)
			{
				// Removal comes before the closing test below, so a notice can still be taken away
				// while the player's dialog queue closes. A player without a host or a stack has
				// nothing to remove.
				if (SZQToastStack* Stack = Screens->GetHost() ? Screens->GetHost()->GetToastStack() : nullptr)
				{
					Stack->RemoveByKey(Key);
				}
				continue;
			}
			if (Queue->IsClosing())
			{
				continue;
			}
			// The shared pointer keeps the host alive for as long as the raw stack pointer taken
			// from it is in use.
			const TSharedPtr<SZQScreenHost> Host = Screens->EnsureHost();
			SZQToastStack* Stack = Host ? Host->GetToastStack() : nullptr;
			if (!Stack)
			{
				continue;
			}
			Stack->SetThemeId(Screens->GetActiveTheme());
			const TSharedPtr<FZQRuntime> Runtime = Screens->GetRuntime();
			FTavroToast Toast;
			Toast.Message = FormatPausedBy(Runtime.Get(), Notices[Index]);
			Toast.Kind = ETavroToastKind::Info;
			Toast.DurationSeconds = 0.0f;
			Stack->Push(Toast, Key, true);
		}
	}
}

namespace ZQMenus
{
	// Prefers the first valid key of the device in use. For the keys {Gamepad_Special_Right, P}
	// without a gamepad the chip reads "P · Settings (test pause)", and with one it reads "Start ·
	// Settings (test pause)".
	FText MakeTestPauseChipText(const TArray<FKey>& Keys, bool bGamepad)
	{
		const FKey* Chosen = Keys.FindByPredicate([bGamepad](const FKey& Key) { return Key.IsValid() && Key.IsGamepadKey() == bGamepad; });
		if (!Chosen)
		{
			// With no key for that device, the first valid key of the other one is named. With no
			// valid key at all, Chosen stays null and the text keeps "Esc".
			Chosen = Keys.FindByPredicate([](const FKey& Key) { return Key.IsValid(); });
		}
		FText KeyText = NSLOCTEXT("TavroSettings", "TestPauseKeyEsc", "Esc");
		if (Chosen && *Chosen == EKeys::Gamepad_Special_Right)
		{
			KeyText = NSLOCTEXT("TavroSettings", "TestPauseKeyStart", "Start");
		}
		else if (Chosen && *Chosen != EKeys::Escape)
		{
			KeyText = Chosen->GetDisplayName(false);
		}
		return FText::Format(NSLOCTEXT("TavroSettings", "TestPauseChip", "{0} \u00B7 Settings (test pause)"), KeyText);
	}
}
