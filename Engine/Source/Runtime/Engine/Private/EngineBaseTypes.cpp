/*
 * Defines the shared net driver names and turns network and travel failure codes into text. Both
 * ToString functions return string literals, so the caller may keep the pointer and must not free
 * it. A value without a case of its own leaves the switch and gets the general text at the end.
 */
#include "Engine/EngineBaseTypes.h"

// AddNetDriver compares against this name to decide whether a driver also becomes the world's
// NetDriver.
const FName NAME_GameNetDriver(TEXT("GameNetDriver"));
const FName NAME_PendingNetDriver(TEXT("PendingNetDriver"));

const TCHAR* ENetworkFailure::ToString(ENetworkFailure::Type FailureType)
{
	// There is no default case, so a new enumerator needs its own line here or it reads as
	// unknown.
	switch (FailureType)
	{
	case NetDriverAlreadyExists: return TEXT("NetDriverAlreadyExists");
	case NetDriverCreateFailure: return TEXT("NetDriverCreateFailure");
	case NetDriverListenFailure: return TEXT("NetDriverListenFailure");
	case ConnectionLost: return TEXT("ConnectionLost");
	case ConnectionTimeout: return TEXT("ConnectionTimeout");
	case FailureReceived: return TEXT("FailureReceived");
	case OutdatedClient: return TEXT("OutdatedClient");
	case OutdatedServer: return TEXT("OutdatedServer");
	case PendingConnectionFailure: return TEXT("PendingConnectionFailure");
	case NetGuidMismatch: return TEXT("NetGuidMismatch");
	case NetChecksumMismatch: return TEXT("NetChecksumMismatch");
	}
	return TEXT("Unknown ENetworkFailure error occurred.");
}

const TCHAR* ETravelFailure::ToString(ETravelFailure::Type FailureType)
{
	switch (FailureType)
	{
	case NoLevel: return TEXT("NoLevel");
	case LoadMapFailure: return TEXT("LoadMapFailure");
	case InvalidURL: return TEXT("InvalidURL");
	case PackageMissing: return TEXT("PackageMissing");
	case PackageVersion: return TEXT("PackageVersion");
	case NoDownload: return TEXT("NoDownload");
	case TravelFailure: return TEXT("TravelFailure");
	case CheatCommands: return TEXT("CheatCommands");
	case PendingNetGameCreateFailure: return TEXT("PendingNetGameCreateFailure");
	case CloudSaveFailure: return TEXT("CloudSaveFailure");
	case ServerTravelFailure: return TEXT("ServerTravelFailure");
	case ClientTravelFailure: return TEXT("ClientTravelFailure");
	}
	return TEXT("Unknown ETravelFailure error occurred.");
}
