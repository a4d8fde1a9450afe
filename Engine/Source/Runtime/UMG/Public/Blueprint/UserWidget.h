// Mirrors the engine's Runtime/UMG/Public/Blueprint/UserWidget.h: UUserWidget, the base of widgets laid out in the widget editor, and CreateWidget.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Templates/SubclassOf.h"
#include "UserWidget.generated.h"

class APlayerController;
class FWeakWidgetPath;
class FWidgetPath;
class SObjectWidget;
class UGameInstance;
class UGameViewportClient;
class ULocalPlayer;
class UWidgetTree;
class UWorld;

// A widget whose content a widget Blueprint lays out in its widget tree. Made by CreateWidget,
// which builds the tree, binds the class's widget properties to the tree's widgets of their names
// and runs NativeOnInitialized. Its Slate widget (an SObjectWidget around the tree's root) runs
// NativePreConstruct and NativeConstruct when it is made, NativeDestruct once when it goes, and
// passes focus, key and mouse events to the Native hooks.
UCLASS(Abstract, EditInlineNew, BlueprintType, Blueprintable)
class UMG_API UUserWidget : public UWidget
{
	GENERATED_BODY()

public:
	UUserWidget();

	// What CreateWidget calls for each kind of owner: a widget (its players and its tree), a widget
	// tree, a player controller (that controller and its local player), a game instance or a world
	// (no player until SetOwningLocalPlayer). Null for a null or abstract class.
	static UUserWidget* CreateWidgetInstance(UWidget& OwningWidget, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);
	static UUserWidget* CreateWidgetInstance(UWidgetTree& OwningWidgetTree, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);
	static UUserWidget* CreateWidgetInstance(APlayerController& OwnerPC, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);
	static UUserWidget* CreateWidgetInstance(UGameInstance& GameInstance, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);
	static UUserWidget* CreateWidgetInstance(UWorld& World, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName);

	// Builds the widget tree, binds the widget properties and runs NativeOnInitialized, once; false
	// when it ran already.
	virtual bool Initialize();

	UFUNCTION(BlueprintCallable, Category = "Player")
	void SetOwningLocalPlayer(ULocalPlayer* LocalPlayer);
	UFUNCTION(BlueprintCallable, Category = "Player")
	void SetOwningPlayer(APlayerController* LocalPlayerController);
	APlayerController* GetOwningPlayer() const override;
	ULocalPlayer* GetOwningLocalPlayer() const override;

	// On the game viewport of the owning player (else of the game) at that Z order.
	UFUNCTION(BlueprintCallable, Category = "User Interface|Viewport")
	void AddToViewport(int32 ZOrder = 0);
	UFUNCTION(BlueprintPure, Category = "User Interface|Viewport")
	bool IsInViewport() const;
	void RemoveFromParent() override;

	UFUNCTION(BlueprintCallable, Category = "Interaction")
	void SetIsFocusable(bool InIsFocusable);
	UFUNCTION(BlueprintPure, Category = "Interaction")
	bool IsFocusable() const;

	// The widget focus should go to when this one is given focus; null when none was set.
	UFUNCTION(BlueprintCallable, Category = "Interaction")
	void SetDesiredFocusWidget(UWidget* Widget);
	UFUNCTION(BlueprintCallable, Category = "Interaction")
	UWidget* GetDesiredFocusTarget() const;

	void ReleaseSlateResources(bool bReleaseChildren) override;

	UPROPERTY(Transient)
	TObjectPtr<UWidgetTree> WidgetTree;

	// Whether the widget's Slate widget takes keyboard focus.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Interaction")
	bool bIsFocusable = false;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
	void OnWidgetRebuilt() override;

	virtual void NativeOnInitialized();
	virtual void NativePreConstruct();
	virtual void NativeConstruct();
	virtual void NativeDestruct();

	virtual bool NativeSupportsKeyboardFocus() const;
	virtual FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent);
	virtual void NativeOnFocusLost(const FFocusEvent& InFocusEvent);
	// Tells NativeOnAddedToFocusPath and NativeOnRemovedFromFocusPath apart.
	virtual void NativeOnFocusChanging(const FWeakWidgetPath& PreviousFocusPath, const FWidgetPath& NewWidgetPath, const FFocusEvent& InFocusEvent);
	virtual void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent);
	virtual void NativeOnRemovedFromFocusPath(const FFocusEvent& InFocusEvent);
	virtual FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
	virtual FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);

private:
	friend class SObjectWidget;

	static UUserWidget* CreateInstanceInternal(UObject* Outer, TSubclassOf<UUserWidget> UserWidgetClass, FName InstanceName, ULocalPlayer* LocalPlayer, APlayerController* PlayerController);
	// The Slate widget is gone or let go of: NativeDestruct when it was constructed.
	void HandleSlateWidgetGone();

	TWeakObjectPtr<ULocalPlayer> OwningLocalPlayer;
	TWeakObjectPtr<APlayerController> OwningPlayer;
	TWeakObjectPtr<UWidget> DesiredFocusWidget;
	TWeakPtr<SObjectWidget> MyGCWidget;
	// The viewport AddToViewport put the widget on, and the Slate widget it put there, until RemoveFromParent.
	TWeakObjectPtr<UGameViewportClient> Viewport;
	TWeakPtr<SWidget> ViewportContent;
	bool bInitialized = false;
	bool bConstructed = false;
};

// A user widget of the class for the owner: a widget, a widget tree, a player controller, a game
// instance or a world. Null for a null owner.
template <typename WidgetT = UUserWidget, typename OwnerType = UObject>
WidgetT* CreateWidget(OwnerType OwningObject, TSubclassOf<UUserWidget> UserWidgetClass = WidgetT::StaticClass(), FName WidgetName = NAME_None)
{
	static_assert(std::is_base_of_v<UUserWidget, WidgetT>, "CreateWidget makes user widgets; other widgets come from UWidgetTree::ConstructWidget");
	if (OwningObject)
	{
		return Cast<WidgetT>(UUserWidget::CreateWidgetInstance(*OwningObject, UserWidgetClass, WidgetName));
	}
	return nullptr;
}
