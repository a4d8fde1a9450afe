// The failure categories of travels and connections, and their messages.
#include "Flow/ZQTravelFailures.h"

#include "Runtime/ZQRuntime.h"

namespace
{
	// By category: its text key and English default.
	const TCHAR* const FailureTexts[][2] = {
		{TEXT("connection_lost"), TEXT("The connection to the game was lost. Check your connection, then join again.")},
		{TEXT("connection_version"), TEXT("Your game version does not match the host's. Update the game, then join again.")},
		{TEXT("connection_join"), TEXT("The game could not be joined. Check your connection, then try again.")},
		{TEXT("travel_failed"), TEXT("The level could not be opened. Try again; if it fails again, verify the game files.")},
	};
}

namespace ZQTravelFailures
{
	// The category's number is the row in FailureTexts, so the enum and the table must keep the
	// same order. A failure passes IsReported, is sorted by Classify and ends up here or in
	// GetMessage as a text: a client's ConnectionTimeout becomes ConnectionLost and takes row 0.
	FFailureText GetFailureText(ECategory Category)
	{
		// A number beyond the table, such as 7 with its four rows, falls back to row 0 instead of
		// reading past the end.
		const uint8 Index = uint8(Category) < UE_ARRAY_COUNT(FailureTexts) ? uint8(Category) : 0;
		return {FailureTexts[Index][0], FailureTexts[Index][1]};
	}

	FText GetMessage(const FZQRuntime* Runtime, ECategory Category)
	{
		const uint8 Index = uint8(Category) < UE_ARRAY_COUNT(FailureTexts) ? uint8(Category) : 0;
		const TCHAR* const* Row = FailureTexts[Index];
		// The English default goes along with the key to the runtime and is used directly when
		// there is none.
		return Runtime ? Runtime->GetText(Row[0], Row[1]) : FText::FromString(Row[1]);
	}

	ECategory Classify(ENetworkFailure::Type Type)
	{
		switch (Type)
		{
		case ENetworkFailure::NetDriverAlreadyExists:
		case ENetworkFailure::NetDriverCreateFailure:
		case ENetworkFailure::NetDriverListenFailure:
		case ENetworkFailure::PendingConnectionFailure:
			return ECategory::JoinFailed;
		case ENetworkFailure::OutdatedClient:
		case ENetworkFailure::OutdatedServer:
		case ENetworkFailure::NetGuidMismatch:
		case ENetworkFailure::NetChecksumMismatch:
			return ECategory::VersionMismatch;
		default:
			// Takes ConnectionLost, ConnectionTimeout and every network failure not listed above,
			// including types a newer engine may add.
			return ECategory::ConnectionLost;
		}
	}

	ECategory Classify(ETravelFailure::Type Type)
	{
		switch (Type)
		{
		case ETravelFailure::PackageMissing:
		case ETravelFailure::PackageVersion:
		case ETravelFailure::NoDownload:
			// Missing or mismatched packages point to differing game content, so they get the
			// advice to update rather than the one to verify files.
			return ECategory::VersionMismatch;
		case ETravelFailure::PendingNetGameCreateFailure:
			return ECategory::JoinFailed;
		default:
			return ECategory::TravelFailed;
		}
	}

	bool IsReported(FName NetDriverName, bool bClientDriver, ENetworkFailure::Type Type)
	{
		// Drivers under other names, such as a beacon's, are not the player's game session.
		if (NetDriverName != NAME_GameNetDriver && NetDriverName != NAME_PendingNetDriver)
		{
			return false;
		}
		switch (Type)
		{
		case ENetworkFailure::ConnectionLost:
		case ENetworkFailure::ConnectionTimeout:
		case ENetworkFailure::NetGuidMismatch:
		case ENetworkFailure::NetChecksumMismatch:
			// A listen server's own connections come and go; only a client has lost its game.
			return bClientDriver;
		default:
			// The remaining types are reported for a server too, so a host whose driver fails to
			// listen still gets a message.
			return true;
		}
	}
}
