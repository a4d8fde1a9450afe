// The paused-by decisions and texts, and the test-pause chip's text.
#include "Flow/ZQPauseNotices.h"

#include "Flow/ZQMenus.h"
#include "InputCoreTypes.h"
#include "Runtime/ZQRuntime.h"

namespace ZQPauseNotices
{
	TArray<int32> Decide(TConstArrayView<FPlayerPause> Players)
	{
		TArray<int32> Notices;
		for (int32 Index = 0; Index < Players.Num(); ++Index)
		{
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
				Pausing = Index;
			}
		}
		for (int32 Index = 0; Index < Players.Num(); ++Index)
		{
			const FPlayerPause& Player = Players[Index];
			if (Player.bHasScreens)
			{
				Notices[Index] = !bPaused || Pausing == INDEX_NONE || Player.bPauseWanted ? Remove : Pausing + 1;
			}
		}
		return Notices;
	}

	FText FormatPausedBy(const FZQRuntime* Runtime, int32 PlayerNumber)
	{
		const FString Default = TEXT("Paused by Player {0}");
		const FText Pattern = Runtime ? Runtime->GetText(TEXT("paused_by_player"), Default) : FText::FromString(Default);
		return FText::Format(Pattern, FText::AsNumber(PlayerNumber));
	}

	FName GetNoticeKey()
	{
		static const FName Key(TEXT("TavroSettings.PausedBy"));
		return Key;
	}
}

namespace ZQMenus
{
	FText MakeTestPauseChipText(const TArray<FKey>& Keys, bool bGamepad)
	{
		const FKey* Chosen = Keys.FindByPredicate([bGamepad](const FKey& Key) { return Key.IsValid() && Key.IsGamepadKey() == bGamepad; });
		if (!Chosen)
		{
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
