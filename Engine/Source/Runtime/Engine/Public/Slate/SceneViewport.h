// Mirrors the engine's Slate/SceneViewport.h: FSceneViewport.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Rendering/RenderingCommon.h"
#include "UnrealClient.h"

class FViewportClient;
class SViewport;

// The game's viewport inside its Slate widget. Keys, axes and mouse buttons that reach it go to
// its viewport client.
class ENGINE_API FSceneViewport : public FViewport, public ISlateViewport
{
public:
	FSceneViewport(FViewportClient* InViewportClient, TSharedPtr<SViewport> InViewportWidget);

	// Takes the new size and tells FViewport::ViewportResizedEvent.
	void ResizeViewport(uint32 NewSizeX, uint32 NewSizeY);
	TSharedPtr<SViewport> GetViewportWidget() const { return ViewportWidget.Pin(); }
	FViewportClient* GetClient() const { return ViewportClient; }

	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

private:
	FReply SendKey(const FInputDeviceId DeviceId, const FKey& Key, EInputEvent Event);

	FViewportClient* ViewportClient;
	TWeakPtr<SViewport> ViewportWidget;
};
