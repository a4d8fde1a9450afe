// The widgets laid over a game viewport: the content widget they go into, and taking one out again
// where it was put, while the viewport's client or content may have gone or changed.
#pragma once

#include "CoreMinimal.h"

class SWidget;
class UGameViewportClient;

namespace ZQViewportContent
{
	// The client's content widget now (the viewport overlay that viewport widgets go into); null
	// without a viewport widget.
	TSharedPtr<SWidget> GetCurrent(const UGameViewportClient& Client);
	// Takes the widget out of the content it was added to: through the client while the client
	// lives and still shows that content, else from the content itself while it lives. Nothing
	// for a content that is gone.
	void Remove(UGameViewportClient* Client, const TSharedPtr<SWidget>& Content, const TSharedRef<SWidget>& Widget);
}
