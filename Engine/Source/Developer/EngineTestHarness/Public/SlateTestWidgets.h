#pragma once

// Widgets for tests of Slate input: a leaf, and a compound widget that writes every event it gets
// to a shared log ("row.KeyDown SpaceBar") and answers with the replies a test gives it.
//
//   TSharedRef<TArray<FString>> Log = MakeShared<TArray<FString>>();
//   TSharedRef<SRecordingWidget> Row = SNew(SRecordingWidget, Log).Name(TEXT("row"));
//   Row->SetReply(TEXT("KeyDown"), FReply::Handled());

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/SLeafWidget.h"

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
