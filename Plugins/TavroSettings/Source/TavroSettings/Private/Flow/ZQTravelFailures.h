// What a failed travel or a lost connection means to the player: the four failure categories, the
// engine's failure types sorted into them, and their messages.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

class FZQRuntime;

namespace ZQTravelFailures
{
	// The categories, as FZQTravelFlags::FailureKind keeps them.
	enum class ECategory : uint8
	{
		ConnectionLost = 0,
		VersionMismatch = 1,
		JoinFailed = 2,
		TravelFailed = 3,
	};

	// A category's text key and its English default.
	struct FFailureText
	{
		const TCHAR* Key;
		const TCHAR* English;
	};
	FFailureText GetFailureText(ECategory Category);
	// The category's message in the runtime's language; the English default without a runtime.
	FText GetMessage(const FZQRuntime* Runtime, ECategory Category);

	ECategory Classify(ENetworkFailure::Type Type);
	ECategory Classify(ETravelFailure::Type Type);

	// Whether a network failure concerns the game: only the game's or the joining game's driver
	// counts, and a lost or timed-out connection (or a mismatch) only where that driver is a client.
	bool IsReported(FName NetDriverName, bool bClientDriver, ENetworkFailure::Type Type);
}
