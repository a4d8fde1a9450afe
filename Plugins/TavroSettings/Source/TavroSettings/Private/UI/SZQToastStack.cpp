// The toast stack's least form: the arguments it keeps and the toasts it queues.
#include "UI/SZQToastStack.h"

void SZQToastStack::Construct(const FArguments& InArgs)
{
	Runtime = InArgs._Runtime;
	ThemeId = InArgs._ThemeId;
	SafeArea = InArgs._SafeArea;
	bMuted = InArgs._bMuted;
}

void SZQToastStack::Push(const FTavroToast& Toast, uint64 ReplaceKey, bool bSticky)
{
	Queue.Add(FQueuedToast{Toast, ReplaceKey, bSticky});
}

void SZQToastStack::SetThemeId(const FString& InThemeId)
{
	if (!ThemeId.Equals(InThemeId, ESearchCase::IgnoreCase))
	{
		ThemeId = InThemeId;
	}
}
