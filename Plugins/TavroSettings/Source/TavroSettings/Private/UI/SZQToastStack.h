// The toast stack: short messages that a menu or a player's screen host shows at a corner of the
// screen. Least form: it takes toasts in and holds them queued; showing them arrives with the
// stack's own work.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class FZQRuntime;

class SZQToastStack : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SZQToastStack) : _bMuted(false) { _Visibility = EVisibility::HitTestInvisible; }
	SLATE_ARGUMENT(TSharedPtr<FZQRuntime>, Runtime)
	// Empty: the project's theme.
	SLATE_ARGUMENT(FString, ThemeId)
	// Kept clear around the toasts.
	SLATE_ATTRIBUTE(FMargin, SafeArea)
	SLATE_ARGUMENT(bool, bMuted)
	SLATE_END_ARGS()

	// A toast queued with its replace key (0: none), in the order pushed.
	struct FQueuedToast
	{
		FTavroToast Toast;
		uint64 ReplaceKey = 0;
		bool bSticky = false;
	};

	void Construct(const FArguments& InArgs);

	void Push(const FTavroToast& Toast, uint64 ReplaceKey, bool bSticky);
	// Two ids that differ only in the case of ASCII letters, or two empty ids, are the same theme.
	void SetThemeId(const FString& InThemeId);

	const FString& GetThemeId() const { return ThemeId; }
	const TArray<FQueuedToast>& GetQueue() const { return Queue; }
	FMargin GetSafeArea() const { return SafeArea.Get(FMargin()); }

private:
	TSharedPtr<FZQRuntime> Runtime;
	FString ThemeId;
	TAttribute<FMargin> SafeArea;
	bool bMuted = false;
	TArray<FQueuedToast> Queue;
};
