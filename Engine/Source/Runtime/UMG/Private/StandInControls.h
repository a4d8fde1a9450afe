// The stand-in's own Slate widgets behind the UMG controls: a button, a check box, a slider and a combo box, each with a plain look of its own.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

// What the four controls share: focus, a frame drawn by state, whether they and every widget
// above them are enabled, and for the button and check box the press: a left press and release
// over the control, or the accept key (not its repeats) while it has focus, activates it.
class SStandInControl : public SCompoundWidget
{
public:
	bool SupportsKeyboardFocus() const override { return true; }
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;

	bool IsPressed() const { return bPressed; }

protected:
	// What a press and release over the control, or the accept key, does.
	virtual void Activate() {}

	bool IsEnabledInTree() const;
	static bool IsAcceptKey(const FKeyEvent& InKeyEvent);
	// A box at Offset of Size in the control's colours: darker background, lighter edge, lighter still while pressed.
	void PaintFrame(const FGeometry& AllottedGeometry, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FVector2D& Offset, const FVector2D& Size, bool bHighlighted) const;
	void PaintText(const FGeometry& AllottedGeometry, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FVector2D& Offset, const FVector2D& Size, const FString& Text) const;
	float GetAlpha() const { return IsEnabledInTree() ? 1.0f : 0.5f; }

	bool bHovered = false;
	bool bPressed = false;
};

// A box around its content.
class SStandInButton : public SStandInControl
{
public:
	SLATE_BEGIN_ARGS(SStandInButton) {}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	void SetContent(const TSharedRef<SWidget>& InContent);
	void SetOnClicked(TFunction<void()> InOnClicked) { OnClicked = MoveTemp(InOnClicked); }

protected:
	void Activate() override;
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	TFunction<void()> OnClicked;
};

// A square box with a check mark while checked; activating it toggles it.
class SStandInCheckBox : public SStandInControl
{
public:
	SLATE_BEGIN_ARGS(SStandInCheckBox) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) {}
	void SetIsChecked(bool bInChecked) { bChecked = bInChecked; }
	bool IsChecked() const { return bChecked; }
	void SetOnCheckStateChanged(TFunction<void(bool)> InOnChanged) { OnCheckStateChanged = MoveTemp(InOnChanged); }

protected:
	void Activate() override;
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	bool bChecked = false;
	TFunction<void(bool)> OnCheckStateChanged;
};

// A track with a thumb at the value. A left press on it and a drag put the value where the pointer
// is along the track; keys go to its parents.
class SStandInSlider : public SStandInControl
{
public:
	SLATE_BEGIN_ARGS(SStandInSlider) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) {}
	void SetRange(float InMinValue, float InMaxValue);
	void SetValue(float InValue) { Value = InValue; }
	float GetValue() const { return Value; }
	void SetOnValueChanged(TFunction<void(float)> InOnValueChanged) { OnValueChanged = MoveTemp(InOnValueChanged); }

	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	void MoveTo(const FGeometry& MyGeometry, const FVector2D& ScreenPosition);

	float MinValue = 0.0f;
	float MaxValue = 1.0f;
	float Value = 0.0f;
	TFunction<void(float)> OnValueChanged;
};

// The selected option and a chevron. Opened, it lists the options below itself (taking their
// room in the layout, where the engine opens a menu window); a click on one, or the accept key
// on the one Up and Down highlight, picks it and closes the list.
class SStandInComboBox : public SStandInControl
{
public:
	SLATE_BEGIN_ARGS(SStandInComboBox) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) {}
	void SetOptions(const TArray<FString>& InOptions, int32 InSelectedIndex);
	void SetOnSelectionChanged(TFunction<void(int32, ESelectInfo::Type)> InOnPicked) { OnPicked = MoveTemp(InOnPicked); }
	bool IsOpen() const { return bOpen; }

	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	void SetOpen(bool bInOpen);
	void Pick(int32 Index, ESelectInfo::Type SelectionType);

	TArray<FString> Options;
	int32 SelectedIndex = INDEX_NONE;
	int32 HighlightedIndex = INDEX_NONE;
	bool bOpen = false;
	TFunction<void(int32, ESelectInfo::Type)> OnPicked;
};
