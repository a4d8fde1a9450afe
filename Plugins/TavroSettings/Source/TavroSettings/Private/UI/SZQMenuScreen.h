// The main and pause menu screen: a themed panel with a title or the project's title image, a
// column of menu items painted in one pass, a note line and a backdrop, with its opening, closing
// and focus animations and its keyboard, gamepad and mouse input.
#pragma once

#include "CoreMinimal.h"
#include "Flow/ZQMenuItemsKey.h"
#include "Layout/Margin.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/Function.h"
#include "UI/ZQFill.h"
#include "UI/ZQInputDeviceTracker.h"
#include "UI/ZQMenuSounds.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"
#include "UObject/StrongObjectPtr.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"
#include "ZQMotion.h"
#include "ZQTheme.h"

class FSlateRect;
class FSlateWindowElementList;
class FZQMenuSkin;
class FZQRuntime;
class SBox;
class STextBlock;
class SZQBackdrop;
class SZQPaintBox;
class SZQScaleRoot;
class ULocalPlayer;
class UTexture2D;
struct FSlateBrush;

DECLARE_DELEGATE_OneParam(FZQOnMenuItemActivated, FName);
class SZQMenuScreen;

// How the paint boxes and bound attributes of one content tree reach their screen: cleared when
// the tree is rebuilt or the screen goes, so that a box still held elsewhere paints nothing.
struct FZQMenuScreenLink
{
	SZQMenuScreen* Screen = nullptr;
};
DECLARE_DELEGATE_TwoParams(FZQOnMenuItemStepped, FName, int32);

// The divider rule under the menu screen's title: thickness (0..16), fill, length (0: the full
// width) and end mark (0 none, 1 diamond, 2 dot), read from a part's rule, rule_width and rule_mark.
struct FZQTitleRule
{
	float Thickness = 0.0f;
	FZQFill Fill;
	float Width = 0.0f;
	uint8 Mark = 0;

	static FZQTitleRule Read(const FZQMenuSkin& Skin, FName Part);
	bool IsVisible() const { return Thickness > 0.0f && Fill.IsVisible(); }
	// The vertical room it takes: the bar or its mark, and 28 around them; 0 when it draws nothing.
	float GetSpacing() const;
	// Grows in from the justified end (0 left, 1 centre, 2 right) as Progress runs 0..1. Returns
	// the layer plus 2.
	int32 Draw(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, int32 Justify, float Opacity,
		float Progress) const;
};

namespace ZQTextFit
{
	// The lines the words of the text take wrapped at the width; 1 without words or for a width of
	// 1 or less.
	int32 CountLines(const FText& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale, float Width);
	// Whether every word is at most the width wide; words of scripts that wrap without spaces fit.
	bool WordsFit(const FText& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale, float Width);
}

// Asks the menu model for its items and title whenever what they are worked out from changed, and
// rebuilds nothing while they stay the same. What an item does is its creator's business: activating or stepping one calls a delegate.
// Game thread only.
class SZQMenuScreen : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SZQMenuScreen)
		: _Kind(ETavroScreen::MainMenu), _ControllerId(-1), _bTestPause(false), _bMuteSounds(false), _TitleScale(1.0f)
	{}
		SLATE_ARGUMENT(TSharedPtr<FZQRuntime>, Runtime)
		// PauseMenu makes a pause menu, any other kind a main menu.
		SLATE_ARGUMENT(ETavroScreen, Kind)
		// Empty: the project's theme.
		SLATE_ARGUMENT(FString, ThemeId)
		SLATE_ARGUMENT(TWeakObjectPtr<ULocalPlayer>, Player)
		// The Slate user whose input the screen takes; -1 takes every user's.
		SLATE_ARGUMENT(int32, ControllerId)
		SLATE_EVENT(FZQOnMenuItemActivated, OnItemActivated)
		SLATE_EVENT(FZQOnMenuItemStepped, OnItemStepped)
		// Unbound on the main menu: back does nothing there.
		SLATE_EVENT(FSimpleDelegate, OnBack)
		SLATE_ARGUMENT(bool, bTestPause)
		SLATE_ARGUMENT(bool, bMuteSounds)
		// On the title font and image outside the frame layout; 0.1..1.
		SLATE_ARGUMENT(float, TitleScale)
	SLATE_END_ARGS()

	SZQMenuScreen();
	~SZQMenuScreen() override;

	void Construct(const FArguments& InArgs);

	// Restarts the open animation and plays "open".
	void Open();
	// Starts the close animation; the completion runs once when it ends. A second call while a
	// completion waits chains its own after it.
	void Close(TFunction<void()> InOnClosed);
	// Keyboard focus for the Slate user now and once more on the next frame.
	void FocusForUser(int32 UserIndex);
	// The focus is not set again on the next tick.
	void CancelPendingFocus() { bFocusPending = false; }
	float GetOpenProgress() const { return OpenProgress; }

	void RefreshItems();
	void RebuildContent();
	void ResolveStyles(bool bAllowFade);

	// SWidget
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;
	FReply OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FNavigationReply OnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent) override;
	bool SupportsKeyboardFocus() const override { return true; }

	// Screen operations of the input.
	void ActivateItem(int32 Index);
	void StepItem(int32 Index, int32 Direction);
	void MoveFocus(int32 Delta);
	bool Back();
	// The item whose rest rectangle holds the desktop point strictly, else -1.
	int32 HitTestItem(const FVector2f& AbsolutePoint) const;
	// -1 the item's left arrow zone, 1 its right one, 0 neither.
	int32 HitTestArrow(int32 Index, const FVector2f& AbsolutePoint) const;

	// Bound metrics.
	FMargin GetSafeInsets() const;
	FMargin GetMargins() const;
	FMargin GetPanelPadding() const;
	float GetPanelWidth() const;
	float GetTextWrapWidth() const;
	FVector2D GetLogoSize() const;
	FText GetNoteText() const;
	EVisibility GetNoteVisibility() const;
	FVector2D GetRuleDesiredSize() const;

	// Items and animation.
	float GetOpenDuration() const;
	float GetStaggerProgress(int32 Element) const;
	float GetItemHeight() const;
	float GetItemGap() const;
	float GetChevronSize() const;
	float GetIconSize() const;
	FVector2D GetItemsDesiredSize() const;
	void GetItemStyles(int32 Index, float Hover, float Focus, float Press, FZQBoxStyle& OutBox, FZQTextStyle& OutText) const;
	FZQBoxStyle GetItemBoxStyle(int32 Index, float Hover) const;
	FZQTextStyle GetItemTextStyle(int32 Index, float Hover, float Focus, float Press) const;
	const FZQBoxStyle& GetFocusBoxStyle(uint32 States, float Press) const;
	void MeasureItems();

	// The test-pause marker.
	FZQFontResolver MakeTestMarkFontResolver() const;
	FVector2D GetTestMarkSize() const;
	static void GetTestMarkTextStyles(FZQTextStyle& OutMark, FZQTextStyle& OutNote);

	// The item rows and arrow zones of the last paint, in the items paint box's space.
	struct FItemRect
	{
		float X0 = 0.0f;
		float Y0 = 0.0f;
		float X1 = 0.0f;
		float Y1 = 0.0f;
		uint8 bValid = 0;
	};
	struct FArrowZones
	{
		float Left[4] = {0.0f, 0.0f, 0.0f, 0.0f};
		uint8 bHasLeft = 0;
		float Right[4] = {0.0f, 0.0f, 0.0f, 0.0f};
		uint8 bHasRight = 0;
	};

	// State as tests and the screen's owner read it.
	uint8 GetKind() const { return Kind; }
	const TArray<FTavroMenuItemView>& GetItems() const { return Items; }
	const FText& GetTitle() const { return Title; }
	int32 GetFocusIndex() const { return FocusIndex; }
	int32 GetHoverIndex() const { return HoverIndex; }
	const TArray<float>& GetFocusWeights() const { return FocusWeights; }
	int32 GetContentRevision() const { return ContentRevision; }
	int32 GetOpenCount() const { return OpenCount; }
	bool IsClosing() const { return bClosing; }
	float GetCloseProgress() const { return CloseProgress; }
	float GetTitleFitScale() const { return TitleFitScale; }
	float GetTitleScale() const { return TitleScale; }
	float GetSqueeze() const { return Squeeze; }
	float GetTestMarkOpacity() const { return TestMarkOpacity; }
	float GetFocusY() const { return FocusY.position; }
	int32 GetPanelHAlign() const { return PanelHAlign; }
	int32 GetPanelVAlign() const { return PanelVAlign; }
	int32 GetTitleJustify() const { return TitleJustify; }
	bool IsFramed() const { return bFramed; }
	bool IsDangerReadable() const { return bDangerReadable; }
	float GetStagger() const { return Stagger; }
	int32 GetStaggerCap() const { return StaggerCap; }
	uint8 GetInputMethod() const { return InputTracker ? InputTracker->Method : 0; }
	FZQInputDeviceTracker* GetInputTracker() const { return InputTracker.Get(); }
	FName GetScreenPart() const { return ScreenPart; }
	FName GetTitlePart() const { return TitlePart; }
	FName GetItemPart() const { return ItemPart; }
	const TSharedPtr<FZQMenuSkin>& GetSkin() const { return Skin; }
	const TSharedPtr<FSlateBrush>& GetTitleBrush() const { return TitleBrush; }
	UTexture2D* GetTitleTexture() const { return TitleTexture.Get(); }
	const TArray<FItemRect>& GetItemRects() const { return ItemRects; }
	const TArray<FArrowZones>& GetArrowZones() const { return ArrowZones; }
	const TSharedPtr<SZQPaintBox>& GetItemsPainter() const { return ItemsPainter; }
	const TSharedPtr<SZQPaintBox>& GetTestMark() const { return TestMark; }
	const TSharedPtr<SWidget>& GetTitleWidget() const { return TitleWidget; }
	const TSharedPtr<STextBlock>& GetTitleText() const { return TitleText; }
	const TSharedPtr<SBox>& GetPanelBox() const { return PanelBox; }
	const FVector2D& GetViewSize() const { return ViewSize; }
	// The sound events played, in order, each as "<event> <volume>"; kept only while recording.
	void SetRecordSounds(bool bRecord) { bRecordSounds = bRecord; }
	TArray<FString>& GetRecordedSounds() { return RecordedSounds; }

private:
	int32 GetInitialFocus() const;
	uint8 GetInitialInputMethod() const;
	void LoadTitleImage();
	void LayoutItems();
	TSharedRef<SWidget> BuildContent();
	void ApplyTextStyles();
	void ApplyBackdropStyle();
	void FitTitle();
	void UnbindPainters();
	// Plays through the sound player, and records while asked.
	void PlaySound(FName Event, float Volume);
	FZQTextStyle BlendItemTextStyle(int32 Index, float Hover, float Focus, float Press) const;
	// After a tracker call: hover follows only the mouse, and the cursor is asked again.
	void AfterTrackerInput(bool bMethodChanged);
	bool IsUserMatch(const FInputEvent& Event) const;
	float GetMenuScale() const;

	void HandleScreenChanged();
	void HandleRecipesReloaded();
	void HandleLookChanged();
	void HandleValuesChanged();

	int32 PaintPanel(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId) const;
	int32 PaintRule(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId) const;
	int32 PaintItem(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId) const;
	int32 PaintTestMark(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId) const;

	double LastTickTime = -1.0;
	TSharedPtr<FZQRuntime> Runtime;
	uint8 Kind = 1;
	FString ThemeId;
	TWeakObjectPtr<ULocalPlayer> Player;
	int32 ControllerId = -1;
	FZQOnMenuItemActivated OnItemActivated;
	FZQOnMenuItemStepped OnItemStepped;
	FSimpleDelegate OnBack;
	bool bTestPause = false;
	float TestMarkOpacity = 0.0f;
	TSharedPtr<FZQMenuSkin> Skin;
	FZQFontResolver FontResolver;
	TUniquePtr<FZQMenuSounds> Sounds;
	bool bMuteSounds = false;
	TUniquePtr<FZQInputDeviceTracker> InputTracker;
	bool bReduceMotion = false;
	bool bHighContrast = false;
	bool bOpaqueBackdrop = false;
	FName ScreenPart;
	FName TitlePart;
	FName ItemPart;
	FLinearColor DangerColor = FLinearColor(1.0f, 0.0f, 0.0f, 1.0f);

	// Layout parameters, read by LayoutItems.
	int32 PanelHAlign = 1;
	int32 PanelVAlign = 2;
	int32 TitleJustify = 0;
	FZQTitleRule TitleRule;
	float TitleGap = 28.0f;
	bool bShowIndex = false;
	bool bFramed = false;
	bool bDangerReadable = true;
	FLinearColor MutedColor = FLinearColor::White;
	FLinearColor AccentColor = FLinearColor::White;
	float OpenDistance = 14.0f;
	float OpenScale = 1.0f;
	float Stagger = 0.02f;
	int32 StaggerCap = 10;
	uint8 OpenEasing = 5;

	TSharedPtr<SZQScaleRoot> ScaleRoot;
	TSharedPtr<SBox> ContentBox;
	TSharedPtr<SZQBackdrop> Backdrop;
	TSharedPtr<SBox> PanelBox;
	TSharedPtr<SZQPaintBox> PanelPainter;
	TSharedPtr<SWidget> TitleWidget;
	TSharedPtr<STextBlock> TitleText;
	TSharedPtr<SZQPaintBox> RulePainter;
	TSharedPtr<SZQPaintBox> ItemsPainter;
	TSharedPtr<STextBlock> NoteText;
	TSharedPtr<SZQPaintBox> TestMark;
	TSharedPtr<FZQMenuScreenLink> PaintLink;
	TStrongObjectPtr<UTexture2D> TitleTexture;
	TSharedPtr<FSlateBrush> TitleBrush;

	TArray<FTavroMenuItemView> Items;
	// The model's answer, refilled in place when what it is worked out from changed.
	TArray<FTavroMenuItemView> NewItems;
	// What Items and Title were last worked out from: while it holds, a tick asks the model nothing.
	FZQMenuItemsKey ItemsKey;
	FText Title;
	float ContentWidth = 0.0f;
	float IndexWidth = 0.0f;
	mutable TArray<FItemRect> ItemRects;
	mutable TArray<FArrowZones> ArrowZones;
	TArray<float> FocusWeights;
	int32 FocusIndex = 0;
	int32 HoverIndex = -1;
	int32 PressedIndex = -1;
	int32 PressedArrow = 0;
	int32 PulseIndex = -1;
	int32 PulseDirection = 0;
	float PulseProgress = 1.0f;
	zq::Spring FocusY;
	bool bFocusYValid = false;
	double Clock = 0.0;
	float TitleFitScale = 1.0f;
	float TitleScale = 1.0f;
	float Squeeze = 0.0f;
	FVector2D MeasuredViewSize = FVector2D(0.0, 0.0);
	FString MeasuredTitle;
	bool bLayoutDirty = true;
	FVector2D ViewSize = FVector2D(1920.0, 1080.0);
	float OpenProgress = 1.0f;
	float CloseProgress = 0.0f;
	int32 ContentRevision = 0;
	int32 OpenCount = 0;
	bool bOpening = false;
	bool bClosing = false;
	TFunction<void()> OnClosed;
	bool bFocusPending = false;
	int32 FocusUser = 0;
	float StickX = 0.0f;
	float StickY = 0.0f;
	bool bStickArmed = true;
	FDelegateHandle ScreenChangedHandle;
	FDelegateHandle RecipesReloadedHandle;
	FDelegateHandle LookChangedHandle;
	FDelegateHandle ValuesChangedHandle;

	// Each item's styles at the weights they were last blended for, and its label made ready in the
	// style, look and fonts it was last drawn in: an idle frame blends, shapes and measures nothing.
	struct FItemStyleCache
	{
		float BoxHover = -1.0f;
		FZQBoxStyle Box;
		float TextHover = -1.0f;
		float TextFocus = -1.0f;
		float TextPress = -1.0f;
		FZQTextStyle Text;
		// Grows each time Text is blended anew; the label records the one it was prepared in.
		uint32 TextSerial = 1;
		uint32 LabelTextSerial = 0;
		FText LabelText;
		uint32 LabelLookRevision = 0;
		FZQPreparedText Label;
	};
	// The item's kept text style at those weights, blended again only when they changed.
	const FZQTextStyle& KeepItemTextStyle(FItemStyleCache& Cached, int32 Index, float Hover, float Focus, float Press) const;
	// The numbers of the look that the layout, the items and their animation read every frame, read
	// again when the look, the screen part or the item part changes.
	struct FLookMetrics
	{
		float Height = 60.0f;
		float Gap = 4.0f;
		float Chevron = 12.0f;
		float Icon = 0.0f;
		float Margin = 72.0f;
		float MarginMin = 24.0f;
		FMargin PanelPadding;
		float PanelBoxWidth = 0.0f;
		float ItemBoxWidth = -1.0f;
		FMargin RowPadding;
		FMargin DisabledRowPadding;
		float PressScale = 0.98f;
		float FocusInset = 0.0f;
		float FocusSlide = 0.0f;
		float HoverSeconds = 0.12f;
		zq::ThemeMotion FocusMotion;
		// The focus box as last blended, with the states and press it was blended for.
		uint32 FocusBoxStates = ~0u;
		float FocusBoxPress = -1.0f;
		FZQBoxStyle FocusBox;
		uint32 LookRevision = 0;
		FName Part;
		FName ScreenPart;
		bool bTheme = false;
		bool bKept = false;
	};
	mutable FLookMetrics LookMetrics;
	const FLookMetrics& GetLookMetrics() const;
	// The item's label, prepared again only when its text, style, the look or the fonts changed.
	const FZQPreparedText& GetPreparedLabel(int32 Index, const FGeometry& Geometry, const FZQTextStyle& Style) const;
	mutable TArray<FItemStyleCache> ItemStyleCache;

	bool bRecordSounds = false;
	TArray<FString> RecordedSounds;
};
