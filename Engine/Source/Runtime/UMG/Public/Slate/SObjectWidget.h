// Mirrors the engine's Runtime/UMG/Public/Slate/SObjectWidget.h: SObjectWidget, the Slate widget of a user widget.
#pragma once

#include "CoreMinimal.h"
#include "UObject/GCObject.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class UUserWidget;

// The Slate widget of a user widget: its tree's root as content, the user widget kept alive while
// it lives. Focus, key and mouse events go to the user widget's Native hooks; when it goes (or
// the user widget lets go of it) the user widget is destructed.
class UMG_API SObjectWidget : public SCompoundWidget, public FGCObject
{
public:
	SLATE_BEGIN_ARGS(SObjectWidget) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	~SObjectWidget() override;
	void Construct(const FArguments& InArgs, UUserWidget* InWidgetObject);

	UUserWidget* GetWidgetObject() const { return WidgetObject.Get(); }
	// Forgets the user widget, destructing it when it was constructed.
	void ResetWidget();

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override;

	bool SupportsKeyboardFocus() const override;
	FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	void OnFocusLost(const FFocusEvent& InFocusEvent) override;
	void OnFocusChanging(const FWeakWidgetPath& PreviousFocusPath, const FWidgetPath& NewWidgetPath, const FFocusEvent& InFocusEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;

private:
	// Weak as well as reported to the collector, so that a user widget destroyed outright reads null.
	TWeakObjectPtr<UUserWidget> WidgetObject;
};
