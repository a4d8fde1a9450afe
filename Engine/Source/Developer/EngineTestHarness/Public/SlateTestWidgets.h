// Widgets for tests of Slate: a leaf, a leaf of a given size that paints one white box in its
// colour and counts its ticks, and a compound widget that writes every event it gets to a shared
// log ("row.KeyDown SpaceBar", "row.MouseEnter") and answers with the replies a test gives it.
//
//   TSharedRef<TArray<FString>> Log = MakeShared<TArray<FString>>();
//   TSharedRef<SRecordingWidget> Row = SNew(SRecordingWidget, Log).Name(TEXT("row"));
//   Row->SetReply(TEXT("KeyDown"), FReply::Handled());
#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/SLeafWidget.h"
#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"
#include "Styling/WidgetStyle.h"

// A leaf of no size that paints nothing.
class STestLeaf : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STestLeaf) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) {}

protected:
	FVector2D ComputeDesiredSize(float) const override { return FVector2D(0.0, 0.0); }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&, bool) const override { return LayerId; }
};

// A leaf of a given desired size that paints the core style's white brush over its geometry,
// tinted by the widget style and its colour, and counts its ticks.
class STestBox : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STestBox)
		: _Size(FVector2D(10.0, 10.0))
		, _Color(FLinearColor::White)
	{
	}
	SLATE_ARGUMENT(FVector2D, Size)
	SLATE_ARGUMENT(FLinearColor, Color)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		Size = InArgs._Size;
		Color = InArgs._Color;
		Brush = FCoreStyle::Get().GetBrush("WhiteBrush");
	}

	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override
	{
		(void)InCurrentTime;
		(void)InDeltaTime;
		++NumTicks;
		LastTickGeometry = AllottedGeometry;
	}

	void SetSize(const FVector2D& InSize) { Size = InSize; }
	int32 NumTicks = 0;
	FGeometry LastTickGeometry;
	// The layout scale of the last prepass, as ComputeDesiredSize saw it.
	mutable float LastLayoutScale = 0.0f;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override
	{
		LastLayoutScale = LayoutScaleMultiplier;
		return Size;
	}
	int32 OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
		bool) const override
	{
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush, ESlateDrawEffect::None,
			InWidgetStyle.GetColorAndOpacityTint() * Color);
		return LayerId + 1;
	}

private:
	FVector2D Size;
	FLinearColor Color;
	const FSlateBrush* Brush = nullptr;
};

class SRecordingWidget : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SRecordingWidget)
		: _Focusable(true)
	{
	}
	SLATE_ARGUMENT(FString, Name)
	SLATE_ARGUMENT(bool, Focusable)
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, TSharedRef<TArray<FString>> InLog)
	{
		Name = InArgs._Name;
		bFocusable = InArgs._Focusable;
		Log = InLog;
		ChildSlot[InArgs._Content.Widget];
	}

	// The reply to an event by its log name (KeyDown, PreviewKeyDown, KeyUp, Analog, MouseDown,
	// PreviewMouseDown, MouseUp, MouseMove, Wheel, DoubleClick); unhandled when none is given.
	void SetReply(const FString& Event, const FReply& Reply) { Replies.Add(Event, Reply); }
	void ClearReplies() { Replies.Empty(); }
	const FString& GetName() const { return Name; }

	bool SupportsKeyboardFocus() const override { return bFocusable; }
	FReply OnFocusReceived(const FGeometry&, const FFocusEvent& InFocusEvent) override { return Record(TEXT("FocusReceived"), CauseName(InFocusEvent.GetCause())); }
	void OnFocusLost(const FFocusEvent& InFocusEvent) override { Record(TEXT("FocusLost"), CauseName(InFocusEvent.GetCause())); }
	void OnFocusChanging(const FWeakWidgetPath&, const FWidgetPath&, const FFocusEvent&) override { Record(TEXT("FocusChanging"), FString()); }
	FReply OnPreviewKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent) override { return Record(TEXT("PreviewKeyDown"), KeyText(InKeyEvent)); }
	FReply OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent) override { return Record(TEXT("KeyDown"), KeyText(InKeyEvent)); }
	FReply OnKeyUp(const FGeometry&, const FKeyEvent& InKeyEvent) override { return Record(TEXT("KeyUp"), KeyText(InKeyEvent)); }
	FReply OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent& InEvent) override { return Record(TEXT("Analog"), InEvent.GetKey().ToString()); }
	FReply OnPreviewMouseButtonDown(const FGeometry&, const FPointerEvent& InEvent) override { return Record(TEXT("PreviewMouseDown"), InEvent.GetEffectingButton().ToString()); }
	FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent& InEvent) override { return Record(TEXT("MouseDown"), InEvent.GetEffectingButton().ToString()); }
	FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent& InEvent) override { return Record(TEXT("MouseUp"), InEvent.GetEffectingButton().ToString()); }
	FReply OnMouseMove(const FGeometry&, const FPointerEvent&) override { return Record(TEXT("MouseMove"), FString()); }
	void OnMouseEnter(const FGeometry&, const FPointerEvent&) override { Record(TEXT("MouseEnter"), FString()); }
	void OnMouseLeave(const FPointerEvent&) override { Record(TEXT("MouseLeave"), FString()); }
	FReply OnMouseWheel(const FGeometry&, const FPointerEvent&) override { return Record(TEXT("Wheel"), FString()); }
	FReply OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&) override { return Record(TEXT("DoubleClick"), FString()); }
	void OnMouseCaptureLost(const FCaptureLostEvent&) override { Record(TEXT("CaptureLost"), FString()); }

private:
	static FString KeyText(const FKeyEvent& InKeyEvent) { return InKeyEvent.GetKey().ToString() + (InKeyEvent.IsRepeat() ? TEXT(" repeat") : TEXT("")); }
	static FString CauseName(EFocusCause Cause)
	{
		static const TCHAR* const Names[] = {TEXT("Mouse"), TEXT("Navigation"), TEXT("SetDirectly"), TEXT("Cleared"), TEXT("OtherWidgetLostFocus"), TEXT("WindowActivate")};
		return Names[static_cast<int32>(Cause)];
	}
	FReply Record(const TCHAR* Event, const FString& Detail)
	{
		Log->Add(Name + TEXT(".") + Event + (Detail.IsEmpty() ? FString() : TEXT(" ") + Detail));
		const FReply* Reply = Replies.Find(Event);
		return Reply ? *Reply : FReply::Unhandled();
	}

	FString Name;
	bool bFocusable = true;
	TSharedPtr<TArray<FString>> Log;
	TMap<FString, FReply> Replies;
};
