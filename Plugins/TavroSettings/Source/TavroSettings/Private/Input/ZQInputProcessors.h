// The Slate input pre-processors the engine subsystem installs: gamepad accept and the debug key.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "InputCoreTypes.h"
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
