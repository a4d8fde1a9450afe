// The setting row a game places in its own layouts: one setting's label and value control, drawn
// with the menu's theme and its row painters, edited by keys, clicks and drags through the UI glue.
#pragma once

#include "CoreMinimal.h"
#include "Templates/UniquePtr.h"
#include "UI/ZQMenuSounds.h"
#include "UI/ZQTextPaint.h"
#include "UObject/WeakObjectPtr.h"
#include "Views/ZQPageViews.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"
#include "ZQMotion.h"
#include "ZQValue.h"

class FZQMenuCore;
class FZQMenuSkin;
class FZQRuntime;
class FZQWidgetSubscription;
class ULocalPlayer;
struct FZQTextStyle;

// A pointer target of the row's last paint, in local units.
struct FZQRowHitZone
{
	enum EKind : uint8
	{
		PreviousChevron = 0,
		NextChevron = 1,
		// Index: a choice's option, or a toggle's 0 off and 1 on.
		Segment = 2,
		SliderTrack = 3,
	};

	uint8 Kind = PreviousChevron;
	float X = 0.0f;
	float Y = 0.0f;
	float Width = 0.0f;
	float Height = 0.0f;
	int32 Index = -1;

	// Left and top edges inside, right and bottom outside.
	bool Contains(float PointX, float PointY) const { return PointX >= X && PointX < X + Width && PointY >= Y && PointY < Y + Height; }
};

// Repainted every frame. Without a runtime, or for a setting not shown on a page (unless read-only)
// or a key binding, it has no view: it paints nothing, sizes to nothing and ignores input.
class SZQSettingRow : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SZQSettingRow) : _ControllerId(-1), _bReadOnly(false) {}
	SLATE_ARGUMENT(TSharedPtr<FZQRuntime>, Runtime)
	SLATE_ARGUMENT(FString, SettingId)
	// Empty: the project's theme.
	SLATE_ARGUMENT(FString, ThemeId)
	SLATE_ARGUMENT(TWeakObjectPtr<ULocalPlayer>, Player)
	// The Slate user whose input the row takes; -1 for every user.
	SLATE_ARGUMENT(int32, ControllerId)
	// Shown only: no input, sounds or change calls.
	SLATE_ARGUMENT(bool, bReadOnly)
	// The value shown changed (not on the first refresh).
	SLATE_EVENT(FSimpleDelegate, OnChanged)
	SLATE_END_ARGS()

	SZQSettingRow();
	~SZQSettingRow();

	void Construct(const FArguments& InArgs);

	// A different id (letter case aside) is taken and shown at once; a new setting without animation.
	void SetSettingId(const FString& InSettingId);
	void SetThemeId(const FString& InThemeId);

	// The look, the view, the animation targets and the value text, read again.
	void FormatValue(bool bFromUserAction);
	// Accept: a toggle switched, a choice's next option, a button's action.
	void Activate();
	// Left (below 0) or right: a toggle set, a choice's neighbour, a slider's step.
	void Step(int32 Direction, bool bRepeat);
	// A slider set to its range's fraction, snapped to its step.
	void SetFromFraction(float Fraction, bool bWithSound);
	void PlayErrorFeedback();
	// The next option that can be chosen; a repeat stops at the ends. -1 when none.
	int32 FindNextOption(int32 Direction, bool bWrap) const;

	// Measures of the painting.
	float GetControlWidth() const;
	float GetLabelWidth() const;
	float GetToggleTextWidth() const;
	bool GetSegmentWidths(TArray<float>& OutWidths) const;
	// The text in the style's case, cut to the width with an ellipsis; cached.
	FText GetStyledText(const FText& Text, const FZQTextStyle& Style, float MaxWidth) const;
	// Under reduced motion overshooting curves ease as out_cubic.
	float GetEasedMotion(const std::string& MotionName, float T) const;

	// SWidget
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	bool SupportsKeyboardFocus() const override;
	void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

	// What the row shows and how far its animations are.
	const FZQSettingView& GetView() const { return View; }
	bool HasView() const { return bHasView; }
	const TArray<FZQRowHitZone>& GetHitZones() const { return HitZones; }
	const TSharedPtr<FZQMenuSkin>& GetSkin() const { return Skin; }
	float GetShakeTime() const { return ShakeTime; }
	float GetValueTextBlend() const { return ValueTextBlend; }
	const zq::Spring& GetPositionSpring() const { return PositionSpring; }
	bool IsDragging() const { return bDragging; }
	// The row's own sound player.
	FZQMenuSounds& GetSounds() { return Sounds; }

private:
	// Step 1 of every refresh: the skin of the theme, its fonts and sounds, reduced motion.
	void RefreshLook();
	void Subscribe();
	// The player while it lives; null for none.
	ULocalPlayer* GetPlayer() const;
	bool IsOwnUser(uint32 UserIndex) const;
	bool IsChoosable(int32 OptionIndex) const;
	// Through the UI glue; false when refused.
	bool SetValue(const zq::Value& Value);
	void ResetToDefault();
	void ChooseOption(int32 OptionIndex, int32 Direction, bool bRepeat, bool bFromClick);

	double LastTickTime = -1.0;
	TSharedPtr<FZQRuntime> Runtime;
	FString SettingId;
	FString ThemeId;
	TWeakObjectPtr<ULocalPlayer> Player;
	int32 ControllerId = -1;
	bool bReadOnly = false;
	FSimpleDelegate OnChanged;
	TSharedPtr<FZQMenuSkin> Skin;
	FZQFontResolver FontResolver;
	FZQMenuSounds Sounds;
	bool bReduceMotion = false;
	mutable TMap<FString, FText> StyledTextCache;
	FZQSettingView View;
	bool bHasView = false;
	FString ValueSignature;
	TSharedPtr<FZQWidgetSubscription> Subscription;
	float Hover = 0.0f;
	float Focus = 0.0f;
	float Press = 0.0f;
	zq::Spring NumberSpring;
	zq::Spring PositionSpring;
	float ValueTextBlend = 1.0f;
	int32 ValueTextDirection = 0;
	FText PreviousValueText;
	FText ValueText;
	float MarkerBlend = 1.0f;
	float ShakeTime = 0.0f;
	bool bMarkerShown = false;
	bool bInitialised = false;
	double LastChangeTime = -1000.0;
	double Clock = 0.0;
	bool bHovered = false;
	bool bFocused = false;
	bool bDragging = false;
	float DragStartX = 0.0f;
	float DragEndX = 0.0f;
	mutable TArray<FZQRowHitZone> HitZones;
	mutable float TrackStartX = 0.0f;
	mutable float TrackEndX = 0.0f;
	// The menu's row painters draw the controls from this core, given the row's skin, fonts and
	// state; it holds no events, pages or rows of its own.
	TUniquePtr<FZQMenuCore> Painter;
};
