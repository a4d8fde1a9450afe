// Mirrors the engine's Misc/CoreMiscDefines.h: FPlatformUserId, FInputDeviceId.
#pragma once

#include "HAL/Platform.h"
#include "Templates/TypeHash.h"

// A user of the platform (a signed-in player); none is -1.
struct FPlatformUserId
{
	// Stores the number unchecked, so passing -1 gives an id equal to PLATFORMUSERID_NONE.
	static constexpr FPlatformUserId CreateFromInternalId(int32 InInternalId)
	{
		FPlatformUserId Id;
		Id.InternalId = InInternalId;
		return Id;
	}
	constexpr int32 GetInternalId() const { return InternalId; }
	// Tests against INDEX_NONE alone, so another negative number such as -2 still counts as valid.
	constexpr bool IsValid() const { return InternalId != INDEX_NONE; }
	constexpr bool operator==(const FPlatformUserId& Other) const { return InternalId == Other.InternalId; }
	// Hashes the one field that operator== compares, so equal ids always hash alike, as a hashed
	// container needs.
	friend uint32 GetTypeHash(const FPlatformUserId& Id) { return GetTypeHash(Id.InternalId); }

private:
	int32 InternalId = INDEX_NONE;
};

// An input device; none is -1.
struct FInputDeviceId
{
	static constexpr FInputDeviceId CreateFromInternalId(int32 InInternalId)
	{
		FInputDeviceId Id;
		Id.InternalId = InInternalId;
		return Id;
	}
	constexpr int32 GetId() const { return InternalId; }
	constexpr bool IsValid() const { return InternalId != INDEX_NONE; }
	constexpr bool operator==(const FInputDeviceId& Other) const { return InternalId == Other.InternalId; }
	// Orders by the raw number, so the none id (-1) sorts before 0 and upwards.
	constexpr bool operator<(const FInputDeviceId& Other) const { return InternalId < Other.InternalId; }
	friend uint32 GetTypeHash(const FInputDeviceId& Id) { return GetTypeHash(Id.InternalId); }

private:
	int32 InternalId = INDEX_NONE;
};

inline constexpr FPlatformUserId PLATFORMUSERID_NONE = FPlatformUserId::CreateFromInternalId(INDEX_NONE);
inline constexpr FInputDeviceId INPUTDEVICEID_NONE = FInputDeviceId::CreateFromInternalId(INDEX_NONE);

// Declaring these constructors also suppresses the implicit default constructor, so a class using
// this must declare its own if it needs one. The expansion ends in a semicolon.
#define UE_NONCOPYABLE(TypeName) \
	TypeName(TypeName&&) = delete; \
	TypeName(const TypeName&) = delete; \
	TypeName& operator=(const TypeName&) = delete; \
	TypeName& operator=(TypeName&&) = delete;
