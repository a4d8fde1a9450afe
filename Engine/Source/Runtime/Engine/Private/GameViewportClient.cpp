// The game viewport client: its content overlay, the input that reaches the game, the scene
// viewport and the split-screen layout.

#include "Engine/GameViewportClient.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "GameFramework/PlayerController.h"
#include "InputKeyEventArgs.h"
#include "Slate/SceneViewport.h"
#include "StandIn/EngineStandIn.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWindow.h"

// One event shared by all viewports, so listeners must use the viewport passed to them to tell
// which one changed.
FOnViewportResized FViewport::ViewportResizedEvent;

void FSceneViewport::ResizeViewport(uint32 NewSizeX, uint32 NewSizeY)
{
	// The size is stored before the broadcast, so a listener that reads it back gets the new one.
	SizeXY = FIntPoint(static_cast<int32>(NewSizeX), static_cast<int32>(NewSizeY));
	ViewportResizedEvent.Broadcast(this, 0);
}

UGameViewportClient::~UGameViewportClient() = default;

void UGameViewportClient::BeginDestroy()
{
	// Slate can already be shut down when this object is collected, so the application is checked
	// before it is asked to destroy the window.
	if (OwnedWindow.IsValid() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().DestroyWindowImmediately(OwnedWindow.ToSharedRef());
	}
	Super::BeginDestroy();
}

void UGameViewportClient::Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool bCreateNewAudioDevice)
{
	(void)bCreateNewAudioDevice;
	World = WorldContext.World();
	// LayoutPlayers and FindControllerForSlateUser do nothing useful until this is set.
	GameInstance = OwningGameInstance;
}

void UGameViewportClient::AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder)
{
	// The overlay is held weakly; pinning keeps it alive for the length of this call. Content that
	// arrives while there is no overlay is dropped, not queued.
	const TSharedPtr<SOverlay> Overlay = ViewportOverlayWidget.Pin();
	if (!Overlay.IsValid())
	{
		return;
	}
	for (int32 Index = 0; Index < Overlay->GetNumWidgets(); ++Index)
	{
		// A widget already in the overlay keeps its slot and its old ZOrder. To move it to another
		// layer, remove it first.
		if (Overlay->GetSlot(Index).GetWidget() == ViewportContent)
		{
			return;
		}
	}
	Overlay->AddSlot(ZOrder)[ViewportContent];
}

void UGameViewportClient::RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent)
{
	if (const TSharedPtr<SOverlay> Overlay = ViewportOverlayWidget.Pin())
	{
		Overlay->RemoveSlot(ViewportContent);
	}
}

void UGameViewportClient::RemoveAllViewportWidgets()
{
	if (const TSharedPtr<SOverlay> Overlay = ViewportOverlayWidget.Pin())
	{
		Overlay->ClearChildren();
	}
}

void UGameViewportClient::SetViewportOverlayWidget(TSharedPtr<SWindow> InWindow, TSharedRef<SOverlay> InViewportOverlayWidget)
{
	Window = InWindow;
	ViewportOverlayWidget = InViewportOverlayWidget;
}

APlayerController* UGameViewportClient::FindControllerForSlateUser(int32 SlateUserIndex) const
{
	if (!GameInstance)
	{
		return nullptr;
	}
	for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
	{
		// Null slots and players without a Slate user are passed over. The controller of the
		// matching player may itself be null, which InputKey treats as no match.
		const TSharedPtr<FSlateUser> SlateUser = Player ? Player->GetSlateUser() : nullptr;
		if (SlateUser.IsValid() && SlateUser->GetUserIndex() == SlateUserIndex)
		{
			return Player->PlayerController;
		}
	}
	return nullptr;
}

bool UGameViewportClient::InputKey(const FInputKeyEventArgs& EventArgs)
{
	if (IgnoreInput())
	{
		return false;
	}
	// Input is routed from the device to its Slate user, then to the local player with that user
	// and on to the player's controller. A break anywhere in this chain returns false, so the
	// event counts as unhandled.
	const TOptional<int32> SlateUser = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetUserIndexForInputDevice(EventArgs.InputDevice) : TOptional<int32>();
	APlayerController* Controller = SlateUser.IsSet() ? FindControllerForSlateUser(SlateUser.GetValue()) : nullptr;
	if (!Controller)
	{
		return false;
	}
	// Recorded before the controller sees the event, so input it goes on to refuse is recorded
	// too.
	StandIn::RecordPlayerInput(Controller, EventArgs);
	return Controller->InputKey(EventArgs);
}

bool UGameViewportClient::InputAxis(const FInputKeyEventArgs& Args)
{
	// An axis event carries its own event type and amount, so it can take the same route as a key.
	return InputKey(Args);
}

FSceneViewport::FSceneViewport(FViewportClient* InViewportClient, TSharedPtr<SViewport> InViewportWidget) : ViewportClient(InViewportClient), ViewportWidget(InViewportWidget)
{
	// The viewport fills its widget, which fills the window until widgets are arranged.
	if (InViewportWidget.IsValid())
	{
		const FVector2D Size = InViewportWidget->GetTickSpaceGeometry().GetLocalSize();
		// The casts drop fractions: a width of 1279.9 gives 1279.
		SizeXY = FIntPoint(static_cast<int32>(Size.X), static_cast<int32>(Size.Y));
	}
}

FReply FSceneViewport::SendKey(const FInputDeviceId DeviceId, const FKey& Key, EInputEvent Event)
{
	// The reply tells Slate whether to stop: an unhandled event goes on to parent widgets. Without
	// a client nothing is used.
	const bool bUsed = ViewportClient && ViewportClient->InputKey(FInputKeyEventArgs(this, DeviceId, Key, Event));
	return bUsed ? FReply::Handled() : FReply::Unhandled();
}

FReply FSceneViewport::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	return SendKey(InKeyEvent.GetInputDeviceId(), InKeyEvent.GetKey(), InKeyEvent.IsRepeat() ? IE_Repeat : IE_Pressed);
}

FReply FSceneViewport::OnKeyUp(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	return SendKey(InKeyEvent.GetInputDeviceId(), InKeyEvent.GetKey(), IE_Released);
}

FReply FSceneViewport::OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent& InAnalogInputEvent)
{
	// Built here and not through SendKey, because an analog event must carry its value along.
	const FInputKeyEventArgs Args(this, InAnalogInputEvent.GetInputDeviceId(), InAnalogInputEvent.GetKey(), IE_Axis, InAnalogInputEvent.GetAnalogValue(), false);
	return ViewportClient && ViewportClient->InputAxis(Args) ? FReply::Handled() : FReply::Unhandled();
}

FReply FSceneViewport::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	return SendKey(MouseEvent.GetInputDeviceId(), MouseEvent.GetEffectingButton(), IE_Pressed);
}

FReply FSceneViewport::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	return SendKey(MouseEvent.GetInputDeviceId(), MouseEvent.GetEffectingButton(), IE_Released);
}

void UGameViewportClient::GetViewportSize(FVector2D& OutViewportSize) const
{
	// Without a viewport the output is left untouched, so callers should set it beforehand.
	if (Viewport)
	{
		const FIntPoint Size = Viewport->GetSizeXY();
		OutViewportSize = FVector2D(Size.X, Size.Y);
	}
}

void UGameViewportClient::LayoutPlayers()
{
	// Position and size as fractions of the viewport, so the tables hold at any resolution.
	struct FShare
	{
		double OriginX, OriginY, SizeX, SizeY;
	};
	static const FShare OnePlayer[] = {{0.0, 0.0, 1.0, 1.0}};
	static const FShare TwoPlayers[] = {{0.0, 0.0, 1.0, 0.5}, {0.0, 0.5, 1.0, 0.5}};
	// The first of three players gets the full width of the top half. On a 1920 by 1080 viewport
	// the third starts at (960, 540) with 960 by 540 pixels.
	static const FShare ThreePlayers[] = {{0.0, 0.0, 1.0, 0.5}, {0.0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}};
	static const FShare FourPlayers[] = {{0.0, 0.0, 0.5, 0.5}, {0.5, 0.0, 0.5, 0.5}, {0.0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}};
	static const FShare* const Layouts[] = {OnePlayer, TwoPlayers, ThreePlayers, FourPlayers};

	if (!GameInstance)
	{
		return;
	}
	// Null slots are left out so that they take no share of the screen: a player, a null and
	// another player use the two-player layout.
	TArray<ULocalPlayer*> Players;
	for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
	{
		if (Player)
		{
			Players.Add(Player);
		}
	}
	// Layouts has an entry for one to four players, and the index below is the count minus one.
	// Raising MaxSplitscreenPlayers in the game instance needs a new table here and a change to
	// this limit, or the added players get no layout.
	if (Players.Num() == 0 || Players.Num() > 4)
	{
		return;
	}
	const FShare* Layout = Layouts[Players.Num() - 1];
	for (int32 Index = 0; Index < Players.Num(); ++Index)
	{
		Players[Index]->Origin = FVector2D(Layout[Index].OriginX, Layout[Index].OriginY);
		Players[Index]->Size = FVector2D(Layout[Index].SizeX, Layout[Index].SizeY);
	}
}
