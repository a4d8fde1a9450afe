#pragma once

#include "CoreMinimal.h"

// A key, mouse axis or button, named as the engine names it ("MouseX", "SpaceBar").
struct FKey
{
	FKey() = default;
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}

	bool IsValid() const { return !KeyName.IsNone(); }
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	FName KeyName;
};

// The keys the game framework names itself.
struct EKeys
{
	static const FKey Invalid;
	static const FKey MouseX;
	static const FKey MouseY;
	static const FKey Mouse2D;
	static const FKey LeftMouseButton;
	static const FKey RightMouseButton;
	static const FKey Escape;
	static const FKey Enter;
	static const FKey SpaceBar;
	static const FKey Gamepad_Special_Right;
	static const FKey Gamepad_FaceButton_Bottom;
};
