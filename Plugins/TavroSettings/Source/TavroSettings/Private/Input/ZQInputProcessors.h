// The Slate input pre-processors the framework installs: gamepad accept, the debug key and key capture.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "InputCoreTypes.h"
#include "Templates/Function.h"
#include "UObject/WeakObjectPtr.h"

class UTavroSettingsSubsystem;

// Turns the gamepad's accept button into the accept of the focused accept target.
class FZQPadAcceptProcessor final : public IInputProcessor
{
public:
	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	const TCHAR* GetDebugName() const override { return TEXT("TavroSettingsPadAccept"); }
};

// Opens or closes the settings menu for the first local player on the project's debug key.
class FZQDebugKeyProcessor final : public IInputProcessor
{
public:
	FZQDebugKeyProcessor(const FKey& InKey, TWeakObjectPtr<UTavroSettingsSubsystem> InSubsystem);

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	const TCHAR* GetDebugName() const override { return TEXT("TavroSettingsDebugKey"); }

	const FKey& GetKey() const { return Key; }

private:
	FKey Key;
	TWeakObjectPtr<UTavroSettingsSubsystem> Subsystem;
};

// Hands the keys, mouse buttons and wheel turns of one Slate user to a key capture before anything
// else sees them; what the capture takes is consumed.
class FZQKeyCaptureProcessor final : public IInputProcessor
{
public:
	// True when the capture used the key.
	using FOnKey = TFunction<bool(const FKey&)>;

	FZQKeyCaptureProcessor(int32 InUserIndex, FOnKey InOnKey) : UserIndex(InUserIndex), OnKey(MoveTemp(InOnKey)) {}

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("TavroSettingsKeyCapture"); }

	int32 GetUserIndex() const { return UserIndex; }

private:
	bool Offer(const FKey& Key) const;

	int32 UserIndex = 0;
	FOnKey OnKey;
};
