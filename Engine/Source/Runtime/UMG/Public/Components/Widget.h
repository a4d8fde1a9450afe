// Mirrors the engine's Runtime/UMG/Public/Components/Widget.h: UWidget, the base of UMG widgets, each of which makes and keeps a Slate widget.
#pragma once

#include "Components/SlateWrapperTypes.h"
#include "Components/Visual.h"
#include "CoreMinimal.h"
#include "Layout/Visibility.h"
#include "Types/SlateEnums.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widget.generated.h"

class APlayerController;
class SWidget;
class ULocalPlayer;
class UPanelSlot;
class UPanelWidget;

// The base class of every UMG widget. Its Slate widget is made by the first TakeWidget and kept
// (weakly: its Slate parents hold it) until ReleaseSlateResources or until nothing holds it; the
// widget's visibility, enabled state and navigation rules are pushed to it when it is made and
// whenever they change.
UCLASS(Abstract, BlueprintType, Blueprintable)
class UMG_API UWidget : public UVisual
{
	GENERATED_BODY()

public:
	// The Slate widget: made on the first call (RebuildWidget, then SynchronizeProperties), the
	// same one afterwards while it lives.
	TSharedRef<SWidget> TakeWidget();
	// The Slate widget made last, while it lives; null before TakeWidget.
	TSharedPtr<SWidget> GetCachedWidget() const;

	// Pushes the widget's properties to its Slate widget; overrides call the base first.
	virtual void SynchronizeProperties();
	void ReleaseSlateResources(bool bReleaseChildren) override;

	UFUNCTION(BlueprintCallable, Category = "Widget")
	ESlateVisibility GetVisibility() const;
	UFUNCTION(BlueprintCallable, Category = "Widget")
	virtual void SetVisibility(ESlateVisibility InVisibility);
	static EVisibility ConvertSerializedVisibilityToRuntime(ESlateVisibility Input);
	static ESlateVisibility ConvertRuntimeToSerializedVisibility(const EVisibility& Input);

	UFUNCTION(BlueprintPure, Category = "Widget")
	bool GetIsEnabled() const;
	UFUNCTION(BlueprintCallable, Category = "Widget")
	virtual void SetIsEnabled(bool bInIsEnabled);

	// The player of the user widget whose tree holds this widget; null outside one.
	UFUNCTION(BlueprintCallable, Category = "Player")
	virtual APlayerController* GetOwningPlayer() const;
	virtual ULocalPlayer* GetOwningLocalPlayer() const;

	// Focus for the controller's Slate user, or for the keyboard's; nothing before TakeWidget.
	UFUNCTION(BlueprintCallable, Category = "Widget")
	void SetUserFocus(APlayerController* PlayerController);
	UFUNCTION(BlueprintCallable, Category = "Widget")
	void SetKeyboardFocus();
	UFUNCTION(BlueprintCallable, Category = "Widget")
	bool HasKeyboardFocus() const;
	UFUNCTION(BlueprintCallable, Category = "Widget")
	bool HasUserFocus(APlayerController* PlayerController) const;
	UFUNCTION(BlueprintCallable, Category = "Widget")
	bool HasUserFocusedDescendants(APlayerController* PlayerController) const;

	// Navigation out of the widget in a direction: Escape (the default), Stop or Wrap; Explicit
	// moves focus to the target's Slate widget, and escapes while the target has none.
	void SetNavigationRuleBase(EUINavigation Direction, EUINavigationRule Rule);
	void SetNavigationRuleExplicit(EUINavigation Direction, UWidget* InWidget);

	// The panel whose slot holds the widget.
	UFUNCTION(BlueprintCallable, Category = "Widget")
	UPanelWidget* GetParent() const;
	// Out of its panel (a user widget also out of the viewport).
	UFUNCTION(BlueprintCallable, Category = "Widget")
	virtual void RemoveFromParent();

	// The slot of the panel that holds the widget; null outside a panel.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Layout")
	TObjectPtr<UPanelSlot> Slot;

protected:
	// Makes the widget's Slate widget; TakeWidget calls it.
	virtual TSharedRef<SWidget> RebuildWidget();
	// After TakeWidget made a new Slate widget and synchronised the properties.
	virtual void OnWidgetRebuilt();
	// Writes the navigation rules into the Slate widget's navigation metadata.
	void BuildNavigation();

private:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Behavior", meta = (AllowPrivateAccess = "true"))
	bool bIsEnabled = true;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Behavior", meta = (AllowPrivateAccess = "true"))
	ESlateVisibility Visibility = ESlateVisibility::Visible;

	friend class UUserWidget;

	struct FNavigationRule
	{
		EUINavigationRule Rule = EUINavigationRule::Escape;
		TWeakObjectPtr<UWidget> Target;
	};
	FNavigationRule NavigationRules[static_cast<int32>(EUINavigation::Num)];
	bool bHasNavigationRules = false;

	TWeakPtr<SWidget> MyWidget;
};
