#include "Engine/GameViewportClient.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Slate/SceneViewport.h"

FOnViewportResized FViewport::ViewportResizedEvent;

void FSceneViewport::ResizeViewport(uint32 NewSizeX, uint32 NewSizeY)
{
	SizeXY = FIntPoint(static_cast<int32>(NewSizeX), static_cast<int32>(NewSizeY));
	ViewportResizedEvent.Broadcast(this, 0);
}

UGameViewportClient::~UGameViewportClient()
{
	delete Viewport;
}

void UGameViewportClient::Init(FWorldContext& WorldContext, UGameInstance* OwningGameInstance, bool bCreateNewAudioDevice)
{
	(void)bCreateNewAudioDevice;
	World = WorldContext.World();
	GameInstance = OwningGameInstance;
}

void UGameViewportClient::AddViewportWidgetContent(TSharedRef<SWidget> ViewportContent, const int32 ZOrder)
{
	for (const FContentEntry& Entry : Content)
	{
		if (Entry.Widget == ViewportContent)
		{
			return;
		}
	}
	int32 InsertIndex = Content.Num();
	for (int32 Index = 0; Index < Content.Num(); ++Index)
	{
		if (Content[Index].ZOrder > ZOrder)
		{
			InsertIndex = Index;
			break;
		}
	}
	Content.Insert(FContentEntry{ViewportContent, ZOrder}, InsertIndex);
}

void UGameViewportClient::RemoveViewportWidgetContent(TSharedRef<SWidget> ViewportContent)
{
	Content.RemoveAll([&ViewportContent](const FContentEntry& Entry) { return Entry.Widget == ViewportContent; });
}

void UGameViewportClient::RemoveAllViewportWidgets()
{
	Content.Empty();
}

void UGameViewportClient::SetViewportOverlayWidget(TSharedPtr<SWindow> InWindow, TSharedRef<SOverlay> InViewportOverlayWidget)
{
	Window = InWindow;
	ViewportOverlayWidget = InViewportOverlayWidget;
}

void UGameViewportClient::GetViewportSize(FVector2D& OutViewportSize) const
{
	if (Viewport)
	{
		const FIntPoint Size = Viewport->GetSizeXY();
		OutViewportSize = FVector2D(Size.X, Size.Y);
	}
}

void UGameViewportClient::LayoutPlayers()
{
	struct FShare
	{
		double OriginX, OriginY, SizeX, SizeY;
	};
	static const FShare OnePlayer[] = {{0.0, 0.0, 1.0, 1.0}};
	static const FShare TwoPlayers[] = {{0.0, 0.0, 1.0, 0.5}, {0.0, 0.5, 1.0, 0.5}};
	static const FShare ThreePlayers[] = {{0.0, 0.0, 1.0, 0.5}, {0.0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}};
	static const FShare FourPlayers[] = {{0.0, 0.0, 0.5, 0.5}, {0.5, 0.0, 0.5, 0.5}, {0.0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}};
	static const FShare* const Layouts[] = {OnePlayer, TwoPlayers, ThreePlayers, FourPlayers};

	if (!GameInstance)
	{
		return;
	}
	TArray<ULocalPlayer*> Players;
	for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
	{
		if (Player)
		{
			Players.Add(Player);
		}
	}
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
