// Mirrors the engine's Engine/GameViewportClient.h: UGameViewportClient.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Math/Vector2D.h"
#include "UObject/Object.h"
#include "ViewportClient.h"
#include "GameViewportClient.generated.h"

class APlayerController;
class FSceneViewport;
class FViewport;
class SOverlay;
class SViewport;
class SWidget;
class SWindow;
class UGameInstance;
class UWorld;
struct FWorldContext;

namespace StandIn
{
	struct FViewportAccess;
}

// The game's viewport on screen: the widgets laid over it by z order (in the overlay that is the
// viewport widget's content), how it treats the mouse, and the input that reaches the game.
UCLASS(Transient)
class ENGINE_API UGameViewportClient : public UObject, public FViewportClient
{
	GENERATED_BODY()

public:
	virtual void Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool bCreateNewAudioDevice = true);

	// Keys and axes the viewport's widgets left: to the controller of the local player whose Slate
	// user sent them, unless the client ignores input. True when a controller took the event.
	bool InputKey(const FInputKeyEventArgs& EventArgs) override;
	bool InputAxis(const FInputKeyEventArgs& Args) override;

	// Widgets over the game, in the viewport overlay's slots: lower z orders first; a widget
	// already shown keeps its place. Nothing happens without an overlay.
	virtual void AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder = 0);
	virtual void RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent);
	virtual void RemoveAllViewportWidgets();

	// The container viewport content goes into, and the window the viewport lives in.
	void SetViewportOverlayWidget(TSharedPtr<SWindow> InWindow, TSharedRef<SOverlay> InViewportOverlayWidget);
	TSharedPtr<SWindow> GetWindow() const { return Window.Pin(); }
	TSharedPtr<SViewport> GetGameViewportWidget() const { return GameViewportWidget.Pin(); }

	// Shares the viewport among the game's local players: one gets it whole; two split it top and
	// bottom; three give the top half to the first; four take a quarter each.
	virtual void LayoutPlayers();

	FSceneViewport* GetGameViewport() const { return Viewport; }
	// The viewport's size in pixels; unchanged without a viewport.
	void GetViewportSize(FVector2D& OutViewportSize) const;

	EMouseCaptureMode GetMouseCaptureMode() const { return MouseCaptureMode; }
	void SetMouseCaptureMode(EMouseCaptureMode Mode) { MouseCaptureMode = Mode; }
	EMouseLockMode GetMouseLockMode() const { return MouseLockMode; }
	void SetMouseLockMode(EMouseLockMode InMouseLockMode) { MouseLockMode = InMouseLockMode; }
	bool HideCursorDuringCapture() const { return bHideCursorDuringCapture; }
	void SetHideCursorDuringCapture(bool InHideCursorDuringCapture) { bHideCursorDuringCapture = InHideCursorDuringCapture; }
	virtual bool IgnoreInput() { return bIgnoreInput; }
	virtual void SetIgnoreInput(bool Ignore) { bIgnoreInput = Ignore; }

	UWorld* GetWorld() const override { return World; }
	UGameInstance* GetGameInstance() const { return GameInstance; }

	UPROPERTY()
	TObjectPtr<UWorld> World;

	UPROPERTY()
	TObjectPtr<UGameInstance> GameInstance;

	// The game window leaves the Slate application with the client.
	void BeginDestroy() override;
	~UGameViewportClient() override;

private:
	friend struct StandIn::FViewportAccess;

	// The local player's controller that a Slate user's input goes to.
	APlayerController* FindControllerForSlateUser(int32 SlateUserIndex) const;

	// Made by the stand-in when the game viewport opens; the widget's interface is the same object.
	FSceneViewport* Viewport = nullptr;
	TSharedPtr<FSceneViewport> OwnedViewport;
	TWeakPtr<SWindow> Window;
	// The engine's application owns windows; the stand-in's client keeps its game window.
	TSharedPtr<SWindow> OwnedWindow;
	TWeakPtr<SOverlay> ViewportOverlayWidget;
	TWeakPtr<SViewport> GameViewportWidget;

	EMouseCaptureMode MouseCaptureMode = EMouseCaptureMode::CapturePermanently;
	EMouseLockMode MouseLockMode = EMouseLockMode::LockOnCapture;
	bool bHideCursorDuringCapture = false;
	bool bIgnoreInput = false;
};
