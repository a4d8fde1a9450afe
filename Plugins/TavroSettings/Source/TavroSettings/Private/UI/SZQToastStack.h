// The toast stack: short messages of four kinds that slide in at a corner of the screen, stay for
// a while and fade out. One lives in each player's screen host and one in a settings menu without
// a player of its own. It keeps at most the project's number of toasts on screen and queues the
// rest, follows the theme, and restyles live toasts without rebuilding them.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/Function.h"
#include "UI/ZQMenuSounds.h"
#include "UI/ZQStyleRecords.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class FZQMenuSkin;
class FZQRuntime;
class SBox;
class STextBlock;
class SVerticalBox;
class SZQScaleRoot;

// A project's own toast widget, made around the project's toast widget class. The stack places it,
// shows it once it is in the list and hides it when it starts to leave.
class IZQProjectToast
{
public:
	virtual ~IZQProjectToast() = default;
	virtual TSharedRef<SWidget> GetWidget() = 0;
	virtual void Show() = 0;
	virtual void Hide() = 0;
};

// One toast, queued or on screen.
struct FZQToastEntry
{
	FText Message;
	// ETavroToastKind; above 3 draws as an error.
	uint8 Kind = 0;
	float Duration = 0.0f;
	// 0: none.
	uint64 ReplaceKey = 0;
	// Never times out; only its key removes it.
	bool bSticky = false;
	float Lifetime = 3.0f;
	float Age = 0.0f;
	float EnterProgress = 0.0f;
	float ExitProgress = 0.0f;
	bool bDismissed = false;
	// The toast's outer box in the list.
	TSharedPtr<SWidget> Widget;
	TSharedPtr<STextBlock> TextBlock;
	TSharedPtr<IZQProjectToast> ProjectToast;
};

// The look of one kind of toast.
struct FZQToastKindStyle
{
	FZQBoxStyle Box;
	FZQTextStyle Text;
	FLinearColor IconColor = FLinearColor::White;
	FName Icon;
};

// The stack's resolved look, rebuilt as a whole.
struct FZQToastStyle
{
	// Info, success, warning, error.
	FZQToastKindStyle Kinds[4];
	float IconSize = 22.0f;
	FMargin Padding = FMargin(24.0f, 12.0f, 24.0f, 12.0f);
	float Width = 520.0f;
	float Gap = 10.0f;
	// From the screen's edges, beyond the safe area.
	float Margin = 24.0f;
	float MotionSeconds = 0.24f;
	// The slide-in's curve (zq::Easing); out_cubic.
	uint8 Easing = 5;
	float SlideDistance = 24.0f;
	// "...left" places the stack at the left edge, "top..." at the top.
	FString Corner = TEXT("bottom_right");

	bool IsLeft() const { return Corner.EndsWith(TEXT("left"), ESearchCase::IgnoreCase); }
	bool IsTop() const { return Corner.StartsWith(TEXT("top"), ESearchCase::IgnoreCase); }
};

// Puts a resolved text style on a text block: font, colour, alignment, case, line height, shadow.
void ApplyTextStyle(STextBlock& Block, FZQMenuSkin& Skin, const FZQTextStyle& Style, float LineHeight);

class SZQToastStack : public SCompoundWidget
{
public:
	using FMakeToastWidget = TFunction<TSharedPtr<IZQProjectToast>(const FZQToastEntry&)>;

	SLATE_BEGIN_ARGS(SZQToastStack) : _bMuted(false) { _Visibility = EVisibility::HitTestInvisible; }
	// Without one the stack never styles itself.
	SLATE_ARGUMENT(TSharedPtr<FZQRuntime>, Runtime)
	// Empty: the project's theme.
	SLATE_ARGUMENT(FString, ThemeId)
	// Kept clear around the toasts.
	SLATE_ATTRIBUTE(FMargin, SafeArea)
	// Unbound: built-in toasts.
	SLATE_ARGUMENT(FMakeToastWidget, MakeToastWidget)
	SLATE_ARGUMENT(bool, bMuted)
	SLATE_END_ARGS()

	SZQToastStack();
	~SZQToastStack() override;

	void Construct(const FArguments& InArgs);

	// Shows, updates or queues a toast. A live toast of the same key and kind is refreshed in
	// place; of another kind it leaves for the new one. A queued toast of the key is updated.
	void Push(const FTavroToast& Toast, uint64 ReplaceKey, bool bSticky);
	// Queued toasts of the key go at once, live ones leave; key 0 does nothing.
	void RemoveByKey(uint64 ReplaceKey);
	// Two ids that differ only in the case of ASCII letters, or two empty ids, are the same theme.
	void SetThemeId(const FString& InThemeId);

	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

	// clamp(1.5 + characters / 15, 3, 10) seconds.
	static float GetDefaultDuration(const FTavroToast& Toast);
	// The style in the holder, or the defaults while it holds none.
	static const FZQToastStyle& GetStyle(const TSharedPtr<FZQToastStyle>& Holder);

	const FString& GetThemeId() const { return ThemeId; }
	FMargin GetSafeArea() const { return SafeArea.Get(FMargin()); }
	const TArray<TSharedPtr<FZQToastEntry>>& GetLive() const { return Live; }
	const TArray<TSharedPtr<FZQToastEntry>>& GetQueue() const { return Queue; }
	const FZQToastStyle& GetStyle() const { return GetStyle(*StyleHolder); }
	// The stack's own sound player.
	FZQMenuSounds& GetSounds() { return Sounds; }
	// clamp(MaxVisibleToasts, 1, 5); 3 without project settings.
	static int32 GetVisibleLimit();

private:
	void UpdateLayout(bool bAllowCrossFade);
	TSharedPtr<FZQToastStyle> BuildStyle() const;
	void InstallStyle(const TSharedPtr<FZQToastStyle>& NewStyle);
	void RestyleToasts();
	void BuildToastWidget(const TSharedPtr<FZQToastEntry>& Entry);
	TSharedRef<SWidget> MakeToastContent(const TSharedPtr<FZQToastEntry>& Entry);
	void RemoveEntry(const TSharedPtr<FZQToastEntry>& Entry);
	void Dismiss(FZQToastEntry& Entry);
	FMargin GetStackPadding() const;

	double LastTickSeconds = -1.0;
	TSharedPtr<FZQRuntime> Runtime;
	FString ThemeId;
	TAttribute<FMargin> SafeArea;
	FMakeToastWidget MakeToastWidget;
	TSharedPtr<FZQMenuSkin> Skin;
	TSharedPtr<FZQToastStyle> Style;
	TSharedRef<TSharedPtr<FZQToastStyle>> StyleHolder;
	FZQMenuSounds Sounds;
	bool bMuted = false;
	TSharedPtr<SZQScaleRoot> ScaleRoot;
	TSharedPtr<SBox> Box;
	TSharedPtr<SVerticalBox> List;
	TArray<TSharedPtr<FZQToastEntry>> Live;
	TArray<TSharedPtr<FZQToastEntry>> Queue;
	// Entries that finished leaving this frame; kept to spare the frame an allocation.
	TArray<TSharedPtr<FZQToastEntry>> Leaving;
	bool bReduceMotion = false;
	bool bHighContrast = false;
	bool bLayoutDirty = true;
	FDelegateHandle RecipesHandle;
	FDelegateHandle ValuesHandle;
	FDelegateHandle LookHandle;
	FDelegateHandle ScreenHandle;
};
