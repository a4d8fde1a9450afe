// The framework's modal dialog: a dimmed backdrop and a framed box with an optional countdown ring
// or warning icon, a title, a message and up to three buttons, painted from the look. It animates
// its opening and closing, counts down, and reports the chosen button exactly once.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/Function.h"
#include "UI/ZQInputDeviceTracker.h"
#include "UI/ZQMenuSounds.h"
#include "UI/ZQTextPaint.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class FSlateRect;
class FSlateWindowElementList;
class FZQMenuSkin;
class FZQRuntime;
class SBox;
class STextBlock;
class SWidget;
class SZQPaintBox;
class SZQScaleRoot;
struct FZQBoxStyle;
struct FZQTextStyle;

// The dialog's contents made usable: at most three buttons, at least one ("ok" with the label given), every
// button with an id and a label, cancel and timeout ids that name a button, a default that names
// one or none, and a finite timeout of at least 0.
FTavroDialogSpec NormalizeDialogSpec(const FTavroDialogSpec& Spec, const FText& ImplicitLabel);

// One button's rectangle as last painted, in the button row's space.
struct FZQDialogButtonRect
{
	float Left = 0.0f;
	float Top = 0.0f;
	float Right = 0.0f;
	float Bottom = 0.0f;
	bool bValid = false;
};

class SZQDialog : public SCompoundWidget
{
public:
	using FOnButton = TFunction<void(FName)>;

	SLATE_BEGIN_ARGS(SZQDialog)
		: _UserIndex(-1)
		, _CallerSecondsLeft(0.0f)
		, _bCountdownFromCaller(false)
		, _bShowDim(true)
		, _bOwnScale(true)
		, _bMute(false)
	{
	}
	// Without one: default texts, a 1920 x 1080 space, no look events.
	SLATE_ARGUMENT(TSharedPtr<FZQRuntime>, Runtime)
	// Empty: the project's theme.
	SLATE_ARGUMENT(FString, ThemeId)
	SLATE_ARGUMENT(FTavroDialogSpec, Spec)
	// The Slate user the dialog belongs to; -1 answers every user.
	SLATE_ARGUMENT(int32, UserIndex)
	SLATE_ARGUMENT(float, CallerSecondsLeft)
	// The caller drives the countdown: the dialog neither counts nor answers on time-out.
	SLATE_ARGUMENT(bool, bCountdownFromCaller)
	SLATE_ARGUMENT(TFunction<float()>, CallerSecondsGetter)
	SLATE_ARGUMENT(bool, bShowDim)
	// A scale root of the dialog's own; a host that scales already passes false.
	SLATE_ARGUMENT(bool, bOwnScale)
	SLATE_ARGUMENT(FOnButton, OnButton)
	SLATE_ARGUMENT(bool, bMute)
	SLATE_END_ARGS()

	SZQDialog();
	~SZQDialog() override;

	void Construct(const FArguments& InArgs);

	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

	// Starts the close animation; the completion runs when it ends. A second close while closing
	// runs its completion after the first one's.
	void Close(TFunction<void()> Completion);
	// Answers once: the callback is moved out and called with the id.
	void Answer(FName ButtonId);
	// "back" and the cancel button's answer; false without answering when answered or closing.
	bool Cancel();
	// The button of that index: "confirm" and its answer; nothing when answered.
	void PressButton(int32 Index);
	void MoveButtonFocus(int32 Step);
	// Keyboard focus for the Slate user, retried each frame while not taken.
	void FocusForUser(int32 User);
	// The opener's open animation from closed.
	void StartOpening();

	// The starting input method: 0 mouse, 1 keyboard, 2 gamepad.
	static uint8 GetPromptWording(FZQRuntime* Runtime, int32 UserIndex);

	// The look: skin, fonts, sounds, destructive and danger colours, frame, icon and open motion.
	void RefreshLook();
	void ApplyTextStyles();
	TArray<float> MeasureButtonWidths() const;
	void ResolveButtonStyle(int32 Index, float Hover, float Focus, float Pressed, FZQBoxStyle& OutBox, FZQTextStyle& OutText) const;
	int32 FindInitialButton() const;
	bool HasWarningIcon() const;
	float GetWidth() const;
	FMargin GetPadding() const;
	bool MustStackButtons() const;
	FVector2D GetIndicatorSize() const;
	FVector2D GetButtonRowSize() const;
	float GetTitleWrapWidth() const;
	float GetMessageWrapWidth() const;
	// The button under the screen position, -1 for none or before the first paint.
	int32 HitTestButton(const FVector2D& ScreenPosition) const;

	int32 PaintDim(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintFrame(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintIndicator(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;
	int32 PaintButtons(const FGeometry& Geometry, const FSlateRect& Clip, FSlateWindowElementList& Elements, int32 Layer) const;

	// State the input handlers, the menu and the tests read.
	const FText& GetTitle() const { return Title; }
	const FText& GetMessage() const { return Message; }
	const TArray<FTavroDialogButton>& GetButtons() const { return Buttons; }
	FName GetCancelButton() const { return CancelButton; }
	FName GetTimeoutButton() const { return TimeoutButton; }
	float GetTimeoutSeconds() const { return TimeoutSeconds; }
	float GetSecondsLeft() const { return SecondsLeft; }
	// The seconds the ring shows: the caller's when it drives the countdown.
	float GetShownSeconds() const;
	bool IsAnswered() const { return bAnswered; }
	bool IsClosing() const { return bClosing; }
	float GetOpenT() const { return OpenT; }
	float GetCloseT() const { return CloseT; }
	int32 GetFocusedButton() const { return FocusedButton; }
	int32 GetHoveredButton() const { return HoveredButton; }
	int32 GetPressedButton() const { return PressedButton; }
	const TArray<FZQDialogButtonRect>& GetButtonRects() const { return ButtonRects; }
	const FZQInputDeviceTracker& GetDeviceTracker() const { return DeviceTracker; }
	FZQInputDeviceTracker& GetDeviceTracker() { return DeviceTracker; }
	FZQMenuSounds& GetSounds() { return Sounds; }
	const TSharedRef<FZQMenuSkin>& GetSkin() const { return Skin; }
	const FVector2f& GetLayoutSize() const { return LayoutSize; }
	bool IsReduceMotion() const { return bReduceMotion; }
	float GetOpenDistance() const { return OpenDistance; }
	float GetOpenScale() const { return OpenScale; }
	TSharedPtr<SWidget> GetRootBox() const;
	TSharedPtr<SZQPaintBox> GetFramePaint() const { return FrameBox; }
	TSharedPtr<SZQPaintBox> GetButtonRowPaint() const { return ButtonRowBox; }
	TSharedPtr<SZQPaintBox> GetIndicatorPaint() const { return IndicatorBox; }
	TSharedPtr<STextBlock> GetTitleBlock() const { return TitleText; }
	TSharedPtr<STextBlock> GetMessageBlock() const { return MessageText; }
	bool HasIndicator() const;

	bool SupportsKeyboardFocus() const override { return true; }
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

private:
	// Whether an event of the user reaches the dialog: not answered, not closing, the user matches.
	bool AcceptsUser(int32 User) const;
	// The tracker changed its method: hover ends off the mouse and the cursor is asked again.
	void NoteMethodChange(bool bChanged);
	float GetOpenSeconds() const;
	float GetDimOpacity() const;

	double LastTickTime = -1.0;
	TSharedPtr<FZQRuntime> Runtime;
	FString ThemeId;
	FText Title;
	FText Message;
	TArray<FTavroDialogButton> Buttons;
	FName DefaultButton;
	FName CancelButton;
	float TimeoutSeconds = 0.0f;
	FName TimeoutButton;
	int32 UserIndex = -1;
	float CallerSecondsLeft = 0.0f;
	bool bCountdownFromCaller = false;
	TFunction<float()> CallerSecondsGetter;
	bool bShowDim = true;
	FOnButton OnButton;
	bool bOwnScale = true;
	TSharedRef<FZQMenuSkin> Skin;
	FZQFontResolver FontResolver;
	FZQMenuSounds Sounds;
	bool bMuteSounds = false;
	FZQInputDeviceTracker DeviceTracker;
	bool bReduceMotion = false;
	bool bHighContrast = false;
	bool bHasDestructivePart = false;
	FLinearColor DestructiveColor = FLinearColor(1.0f, 0.0f, 0.0f, 1.0f);
	bool bFrameOrnaments = false;
	float WarningIconSize = 0.0f;
	float OpenDistance = 16.0f;
	float OpenScale = 1.0f;
	TSharedPtr<SZQScaleRoot> ScaleRoot;
	TSharedPtr<SZQPaintBox> DimBox;
	TSharedPtr<SBox> RootBox;
	TSharedPtr<SZQPaintBox> FrameBox;
	TSharedPtr<SZQPaintBox> IndicatorBox;
	TSharedPtr<STextBlock> TitleText;
	TSharedPtr<STextBlock> MessageText;
	TSharedPtr<SZQPaintBox> ButtonRowBox;
	FVector2f LayoutSize = FVector2f(1920.0f, 1080.0f);
	int32 FocusedButton = 0;
	int32 HoveredButton = -1;
	int32 PressedButton = -1;
	TArray<float> ButtonFocus;
	mutable TArray<FZQDialogButtonRect> ButtonRects;
	float OpenT = 0.0f;
	bool bOpening = false;
	bool bClosing = false;
	float CloseT = 0.0f;
	TFunction<void()> OnClosed;
	bool bAnswered = false;
	float SecondsLeft = 0.0f;
	bool bFocusPending = false;
	int32 FocusUser = 0;
	// The stick's axes move the focus once per push past 0.5 after falling under 0.35.
	bool bStickXArmed = true;
	bool bStickYArmed = true;
	FDelegateHandle ScreenChangedHandle;
	FDelegateHandle LookChangedHandle;
};
