// Mirrors the engine's Runtime/InputCore/Classes/InputCoreTypes.h: keys by name.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "InputCoreTypes.generated.h"

class FOutputDevice;
class UObject;

// A key, mouse axis or button, named as the engine names it ("MouseX", "SpaceBar"). Its text form
// is the name alone, so configuration reads "Key=F13".
USTRUCT(BlueprintType)
struct INPUTCORE_API FKey
{
	GENERATED_BODY()

	FKey() = default;
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}

	bool IsValid() const { return !KeyName.IsNone(); }
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }

	bool ExportTextItem(FString& ValueStr, FKey const& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

	friend bool operator==(const FKey& KeyA, const FKey& KeyB) { return KeyA.KeyName == KeyB.KeyName; }
	friend bool operator!=(const FKey& KeyA, const FKey& KeyB) { return !(KeyA == KeyB); }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	UPROPERTY(EditAnywhere, Category = "Input")
	FName KeyName;
};

// The keys the game framework names itself.
struct INPUTCORE_API EKeys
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
