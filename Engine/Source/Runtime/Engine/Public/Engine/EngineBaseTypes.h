// Mirrors the engine's Engine/EngineBaseTypes.h: ENetworkFailure::ToString, ETravelFailure::ToString.
#pragma once

#include "CoreMinimal.h"

// The network role of a world.
enum ENetMode
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
	NM_MAX,
};

// When the game viewport captures the mouse.
enum class EMouseCaptureMode : uint8
{
	NoCapture,
	CapturePermanently,
	CapturePermanently_IncludingInitialMouseDown,
	CaptureDuringMouseDown,
	CaptureDuringRightMouseDown,
};

// When the game viewport keeps the mouse inside itself.
enum class EMouseLockMode : uint8
{
	DoNotLock,
	LockOnCapture,
	LockAlways,
	LockInFullscreen,
};

// Why a network connection failed, as the engine's network-failure event reports it.
namespace ENetworkFailure
{
	enum Type
	{
		NetDriverAlreadyExists,
		NetDriverCreateFailure,
		NetDriverListenFailure,
		ConnectionLost,
		ConnectionTimeout,
		FailureReceived,
		OutdatedClient,
		OutdatedServer,
		PendingConnectionFailure,
		NetGuidMismatch,
		NetChecksumMismatch,
	};

	ENGINE_API const TCHAR* ToString(Type FailureType);
}

// Why a travel failed, as the engine's travel-failure event reports it.
namespace ETravelFailure
{
	enum Type
	{
		NoLevel,
		LoadMapFailure,
		InvalidURL,
		PackageMissing,
		PackageVersion,
		NoDownload,
		TravelFailure,
		CheatCommands,
		PendingNetGameCreateFailure,
		CloudSaveFailure,
		ServerTravelFailure,
		ClientTravelFailure,
	};

	ENGINE_API const TCHAR* ToString(Type FailureType);
}

// The names the engine gives the net drivers of a game and of a game still joining its server.
ENGINE_API extern const FName NAME_GameNetDriver;
ENGINE_API extern const FName NAME_PendingNetDriver;

// How a URL of a travel is read against the current one.
enum ETravelType
{
	TRAVEL_Absolute,
	TRAVEL_Partial,
	TRAVEL_Relative,
	TRAVEL_MAX,
};

// What happened to a key in one input event.
enum EInputEvent : int
{
	IE_Pressed = 0,
	IE_Released = 1,
	IE_Repeat = 2,
	IE_DoubleClick = 3,
	IE_Axis = 4,
	IE_MAX = 5,
};
