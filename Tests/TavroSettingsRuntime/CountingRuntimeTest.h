// The fixture of the value, confirmation and reset tests: a game whose engine runtime uses a recipe over
// two counting drivers, test.shared and the per-player test.player.
#pragma once

#include "DriverTestSupport.h"
#include "RuntimeTestFixtures.h"

class FTavroCountingRuntimeTest : public FTavroRuntimeTest
{
protected:
	// A game of that many local players whose runtime uses the recipe; no save is scheduled yet.
	FZQRuntime& StartWith(const std::string& Recipe, int32 NumPlayers)
	{
		StartGame(NumPlayers);
		FZQRuntime& Runtime = RequireEngineRuntime();
		Shared = MakeShared<FCountingDriver>(TEXT("test.shared"), false);
		PerPlayer = MakeShared<FCountingDriver>(TEXT("test.player"), true);
		Runtime.RegisterDriver(Shared.ToSharedRef());
		Runtime.RegisterDriver(PerPlayer.ToSharedRef());
		EXPECT_TRUE(UseRecipe(Runtime, Recipe));
		Runtime.GetSavedDocuments().SetDirty(false);
		return Runtime;
	}

	// Both drivers' applies, shared ones first, then forgotten.
	FString TakeApplies()
	{
		TArray<FString> All = MoveTemp(Shared->Applies);
		All.Append(MoveTemp(PerPlayer->Applies));
		Shared->Applies.Reset();
		PerPlayer->Applies.Reset();
		return FString::Join(All, TEXT(", "));
	}

	static std::string Joined(const TArray<FString>& Ids) { return U8(FString::Join(Ids, TEXT(","))); }

	TSharedPtr<FCountingDriver> Shared;
	TSharedPtr<FCountingDriver> PerPlayer;
};
