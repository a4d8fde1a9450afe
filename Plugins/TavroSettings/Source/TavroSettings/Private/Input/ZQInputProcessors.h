// The Slate input pre-processors the framework installs: device watching, gamepad accept in the
// framework's own widgets, key capture, the debug key and key releases held back after a screen.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "InputCoreTypes.h"
#include "Templates/Function.h"
#include "Types/ISlateMetaData.h"
#include "UObject/WeakObjectPtr.h"

class FZQInputService;
class SWidget;
class UTavroSettingsSubsystem;

// Watches every key, stick, mouse move, button and wheel to record which device each platform
// user used last; it never consumes input.
class FZQDevicesProcessor final : public IInputProcessor
{
public:
	explicit FZQDevicesProcessor(FZQInputService* InService) : InputService(InService) {}

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override;
	bool HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonDoubleClickEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("TavroSettingsDevices"); }

	// Cleared before the processor is unregistered; from then on every handler only returns.
	FZQInputService* InputService = nullptr;

private:
	// Records a use for the user of the event's input device; nothing for the invalid user.
	void Record(FInputDeviceId DeviceId, uint8 DeviceKind, int32 ControllerDeviceId) const;
	void RecordPointer(const FPointerEvent& Event) const;

	// Per device and analog key: whether its next strong deflection counts as a gamepad use.
	TMap<TPair<int32, FName>, bool> StickArmed;
};

// Metadata of a widget that takes the gamepad's accept button itself: the callback answers true
// to let the button take Slate's normal route for the widget.
class FZQPadAcceptTarget final : public ISlateMetaData
{
public:
	SLATE_METADATA_TYPE(FZQPadAcceptTarget, ISlateMetaData)

	using FCallback = TFunction<bool()>;
	explicit FZQPadAcceptTarget(FCallback InCallback) : Callback(MoveTemp(InCallback)) {}

	static void Attach(SWidget& Widget, FCallback Callback);

	FCallback Callback;
};

// Under CommonUI, whose action router takes the accept button first, hands the button of a user
// whose focus is inside a framework widget down that user's focus path instead.
class FZQPadAcceptProcessor final : public IInputProcessor
{
public:
	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("TavroSettingsPadAccept"); }

	// The one the engine subsystem installed under CommonUI; null without one.
	static TSharedPtr<FZQPadAcceptProcessor> GetInstalled();

private:
	// The innermost widget of the user's focus path that carries a pad-accept target.
	static TSharedPtr<FZQPadAcceptTarget> FindTarget(FSlateApplication& SlateApp, int32 UserIndex);
	// Offers the event down the user's focus path as Slate would; true when a widget handled it.
	static bool RouteAlongFocusPath(FSlateApplication& SlateApp, const FKeyEvent& Event, bool bKeyDown);

	// Users whose accept press the processor took, so that its repeats and release are taken too.
	TSet<int32> ConsumedUsers;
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

// The project's debug key; what it opens arrives with the player screens.
class FZQDebugKeyProcessor final : public IInputProcessor
{
public:
	// What the key does: the players' side installs it, as the processors reach no player.
	using FAction = TFunction<bool()>;

	FZQDebugKeyProcessor(const FKey& InKey, TWeakObjectPtr<UTavroSettingsSubsystem> InSubsystem);

	// Process-wide; null leaves the key unhandled.
	static void SetAction(FAction InAction);

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	// The debug key, not repeated, while the settings subsystem lives: the installed action's answer.
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("TavroSettingsDebugKey"); }

	const FKey& GetKey() const { return DebugKey; }

private:
	FKey DebugKey;
	TWeakObjectPtr<UTavroSettingsSubsystem> SettingsSubsystem;
};

// Records the keys one user presses while a screen has the input, and afterwards swallows their
// releases, so that a key pressed in a menu does not reach the game as a bare release.
class FZQKeyReleaseProcessor final : public IInputProcessor
{
public:
	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("TavroSettingsKeyRelease"); }

	// A screen takes the user's input: recording starts afresh.
	void BeginRecording(int32 InUserIndex);
	// The screen gives the input back: the releases of keys still held are swallowed until the
	// deadline, 1.5 seconds from Now (platform seconds).
	void EndRecording(double Now);

	TSet<FKey> HeldKeys;
	int32 UserIndex = 0;
	bool bRecording = false;
	bool bSwallowReleases = false;
	double ReleaseDeadline = 0.0;
};
