// The widgets laid over a game viewport.
#include "UI/ZQViewportContent.h"

#include "Engine/GameViewportClient.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SViewport.h"

namespace ZQViewportContent
{
	TSharedPtr<SWidget> GetCurrent(const UGameViewportClient& Client)
	{
		const TSharedPtr<SViewport> ViewportWidget = Client.GetGameViewportWidget();
		return ViewportWidget.IsValid() ? ViewportWidget->GetContent() : TSharedPtr<SWidget>();
	}

	void Remove(UGameViewportClient* Client, const TSharedPtr<SWidget>& Content, const TSharedRef<SWidget>& Widget)
	{
		if (!Content.IsValid())
		{
			return;
		}
		if (Client && GetCurrent(*Client) == Content)
		{
			Client->RemoveViewportWidgetContent(Widget);
			return;
		}
		// Content the client no longer shows, or of a client that is gone, is the viewport overlay the
		// widget was put in.
		static const FName OverlayType(TEXT("SOverlay"));
		if (Content->GetType() == OverlayType)
		{
			StaticCastSharedPtr<SOverlay>(Content)->RemoveSlot(Widget);
		}
	}
}
