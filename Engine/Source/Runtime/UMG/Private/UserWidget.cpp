// UUserWidget and its Slate widget SObjectWidget: creation for an owner, the widget tree and its bound properties, the construct and destruct hooks, the viewport and focus.

#include "Blueprint/UserWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Layout/WidgetPath.h"
#include "Slate/SObjectWidget.h"
#include "UMGLog.h"
#include "UMGWidgetBlueprints.h"
#include "UObject/UnrealType.h"
#include "Widgets/SNullWidget.h"

// Creates user widgets for several kinds of owner, fills and binds their trees, and ties their
// life to the Slate widget that shows them. Each CreateWidgetInstance overload picks an outer and
// the owning players, then CreateInstanceInternal makes the object and initialises it. When a
// Slate widget is first asked for, RebuildWidget wraps the tree's root in an SObjectWidget and
// OnWidgetRebuilt runs the construct hooks. The SObjectWidget keeps the user widget from garbage
// collection and forwards events to it, while the user widget refers back only weakly. Release or
// destruction of the Slate widget leads to NativeDestruct.
UUserWidget::UUserWidget()
{
	// The user widget's own area takes no hits, while its children still can.
	Visibility = ESlateVisibility::SelfHitTestInvisible;
}

UUserWidget* UUserWidget::CreateWidgetInstance(UWidget& OwningWidget, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	UUserWidget* OwningUserWidget = Cast<UUserWidget>(&OwningWidget);
	// A user widget with a tree takes the new widget into that tree; for other owners the new
	// widget shares the owner's outer, which is the same tree when the owner sits in one.
	UObject* Outer = OwningUserWidget && OwningUserWidget->WidgetTree ? static_cast<UObject*>(OwningUserWidget->WidgetTree) : OwningWidget.GetOuter();
	return CreateInstanceInternal(Outer, UserWidgetClass, WidgetName, OwningWidget.GetOwningLocalPlayer(), OwningWidget.GetOwningPlayer());
}

UUserWidget* UUserWidget::CreateWidgetInstance(UWidgetTree& OwningWidgetTree, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	// The owners are read once, here. Changing the outer user widget's player later does not
	// change the widgets already created in its tree.
	const UUserWidget* OwningUserWidget = Cast<UUserWidget>(OwningWidgetTree.GetOuter());
	return CreateInstanceInternal(&OwningWidgetTree, UserWidgetClass, WidgetName, OwningUserWidget ? OwningUserWidget->GetOwningLocalPlayer() : nullptr,
		OwningUserWidget ? OwningUserWidget->GetOwningPlayer() : nullptr);
}

UUserWidget* UUserWidget::CreateWidgetInstance(APlayerController& OwnerPC, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	ULocalPlayer* LocalPlayer = OwnerPC.GetLocalPlayer();
	UGameInstance* GameInstance = LocalPlayer ? LocalPlayer->GetGameInstance() : nullptr;
	// The game instance is preferred as outer because AddToViewport searches the outers for one
	// when there is no local player to give a viewport.
	return CreateInstanceInternal(GameInstance ? static_cast<UObject*>(GameInstance) : &OwnerPC, UserWidgetClass, WidgetName, LocalPlayer, &OwnerPC);
}

UUserWidget* UUserWidget::CreateWidgetInstance(UGameInstance& GameInstance, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	return CreateInstanceInternal(&GameInstance, UserWidgetClass, WidgetName, nullptr, nullptr);
}

UUserWidget* UUserWidget::CreateWidgetInstance(UWorld& World, TSubclassOf<UUserWidget> UserWidgetClass, FName WidgetName)
{
	UGameInstance* GameInstance = World.GetGameInstance();
	return CreateInstanceInternal(GameInstance ? static_cast<UObject*>(GameInstance) : &World, UserWidgetClass, WidgetName, nullptr, nullptr);
}

UUserWidget* UUserWidget::CreateInstanceInternal(UObject* Outer, TSubclassOf<UUserWidget> UserWidgetClass, FName InstanceName, ULocalPlayer* LocalPlayer, APlayerController* PlayerController)
{
	UClass* Class = UserWidgetClass.Get();
	if (!Class)
	{
		return nullptr;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUMG, Error, TEXT("CreateWidget: class %s is abstract"), *Class->GetName());
		return nullptr;
	}
	UUserWidget* NewWidget = NewObject<UUserWidget>(Outer, Class, InstanceName, RF_Transactional);
	// The owners must be set before Initialize: the tree builder may create nested user widgets,
	// which copy their players from this one, and NativeOnInitialized may ask for the player.
	NewWidget->OwningLocalPlayer = LocalPlayer;
	NewWidget->OwningPlayer = PlayerController;
	NewWidget->Initialize();
	return NewWidget;
}

bool UUserWidget::Initialize()
{
	if (bInitialized)
	{
		return false;
	}
	// Set before any work, so a call to Initialize from the tree builder or from
	// NativeOnInitialized returns false instead of building the tree again.
	bInitialized = true;
	if (!WidgetTree)
	{
		WidgetTree = NewObject<UWidgetTree>(this, TEXT("WidgetTree"), RF_Transient);
	}
	// Runs before the binding below, which can only find widgets that are already in the tree. A
	// class without a builder keeps its tree as it is.
	if (const StandIn::FWidgetBlueprintBuilder::FTreeBuilder* TreeBuilder = StandIn::UMG::FindTreeBuilder(GetClass()))
	{
		(*TreeBuilder)(*WidgetTree);
	}
	// As a Widget Blueprint's class binds its widget variables: each widget property to the tree's
	// widget of its name (names compare as names do) when that widget's class fits, else to nothing.
	for (TFieldIterator<FObjectProperty> It(GetClass()); It; ++It)
	{
		if (It->PropertyClass && It->PropertyClass->IsChildOf(UWidget::StaticClass()))
		{
			UWidget* Named = WidgetTree->FindWidget(It->GetFName());
			// The iterator also visits properties of parent classes, and a property without a
			// match is written as null, so a value put there before Initialize is lost.
			It->SetObjectPropertyValue_InContainer(this, Named && Named->IsA(It->PropertyClass) ? Named : nullptr);
		}
	}
	NativeOnInitialized();
	return true;
}

void UUserWidget::SetOwningLocalPlayer(ULocalPlayer* LocalPlayer)
{
	OwningLocalPlayer = LocalPlayer;
	// Both setters derive the other owner from the one given, so the pair stays consistent and
	// passing null clears both.
	OwningPlayer = LocalPlayer ? LocalPlayer->PlayerController.Get() : nullptr;
}

void UUserWidget::SetOwningPlayer(APlayerController* LocalPlayerController)
{
	OwningPlayer = LocalPlayerController;
	OwningLocalPlayer = LocalPlayerController ? LocalPlayerController->GetLocalPlayer() : nullptr;
}

APlayerController* UUserWidget::GetOwningPlayer() const
{
	// The local player's controller of the moment, as the engine's player context gives it.
	if (const ULocalPlayer* LocalPlayer = OwningLocalPlayer.Get())
	{
		return LocalPlayer->PlayerController;
	}
	// Reached only without a living local player, for example when the widget was made for a
	// controller that has none.
	return OwningPlayer.Get();
}

ULocalPlayer* UUserWidget::GetOwningLocalPlayer() const
{
	return OwningLocalPlayer.Get();
}

void UUserWidget::AddToViewport(int32 ZOrder)
{
	const ULocalPlayer* LocalPlayer = GetOwningLocalPlayer();
	const UGameInstance* GameInstance = GetTypedOuter<UGameInstance>();
	// The first viewport found wins: the owning local player's, then that of a game instance among
	// the outers, then the engine's.
	UGameViewportClient* Client = LocalPlayer && LocalPlayer->ViewportClient ? LocalPlayer->ViewportClient.Get()
		: GameInstance && GameInstance->GetGameViewportClient() ? GameInstance->GetGameViewportClient()
		: GEngine																				   ? GEngine->GameViewport.Get()
																								   : nullptr;
	if (!Client)
	{
		UE_LOG(LogUMG, Warning, TEXT("AddToViewport: %s has no game viewport to go on"), *GetName());
		return;
	}
	// This local reference keeps a newly made Slate widget alive until the viewport client has
	// been given it; the members below are weak and would not.
	const TSharedRef<SWidget> Content = TakeWidget();
	Viewport = Client;
	ViewportContent = Content;
	Client->AddViewportWidgetContent(Content, ZOrder);
}

bool UUserWidget::IsInViewport() const
{
	// Judged by the weak pointers alone, so it also turns false when the viewport client or the
	// Slate widget has been destroyed without a call to RemoveFromParent.
	return Viewport.IsValid() && ViewportContent.IsValid();
}

void UUserWidget::RemoveFromParent()
{
	UGameViewportClient* Client = Viewport.Get();
	// Pinning holds the Slate widget through the removal. If the viewport had the last other
	// reference, the widget is destroyed as this method returns, and NativeDestruct then already
	// sees IsInViewport as false.
	const TSharedPtr<SWidget> Content = ViewportContent.Pin();
	Viewport.Reset();
	ViewportContent.Reset();
	if (Client && Content.IsValid())
	{
		Client->RemoveViewportWidgetContent(Content.ToSharedRef());
	}
	// The widget may sit in a panel instead of on the viewport; the base method takes it out of
	// there.
	Super::RemoveFromParent();
}

void UUserWidget::SetIsFocusable(bool InIsFocusable)
{
	bIsFocusable = InIsFocusable;
}

bool UUserWidget::IsFocusable() const
{
	return bIsFocusable;
}

void UUserWidget::SetDesiredFocusWidget(UWidget* Widget)
{
	DesiredFocusWidget = Widget;
}

UWidget* UUserWidget::GetDesiredFocusTarget() const
{
	return DesiredFocusWidget.Get();
}

TSharedRef<SWidget> UUserWidget::RebuildWidget()
{
	// Has an effect only for a widget that was made without CreateWidget; otherwise it returns
	// false at once.
	Initialize();
	UWidget* Root = WidgetTree ? WidgetTree->RootWidget.Get() : nullptr;
	// The root's Slate widget is taken first, so user widgets nested in the tree run their
	// construct hooks before this one. A tree without a root shows the null widget.
	const TSharedRef<SObjectWidget> NewWidget = SNew(SObjectWidget, this)[Root ? Root->TakeWidget() : SNullWidget::NullWidget];
	MyGCWidget = NewWidget;
	return NewWidget;
}

void UUserWidget::OnWidgetRebuilt()
{
	// Set before the hooks, so that if one of them releases the Slate widget, NativeDestruct still
	// runs.
	bConstructed = true;
	NativePreConstruct();
	NativeConstruct();
}

void UUserWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	// Pinned before the base call so the SObjectWidget can still be told afterwards. ResetWidget
	// then runs NativeDestruct now, even if something else goes on holding the Slate widget, and
	// by then GetCachedWidget already gives null.
	const TSharedPtr<SObjectWidget> SafeWidget = MyGCWidget.Pin();
	Super::ReleaseSlateResources(bReleaseChildren);
	MyGCWidget.Reset();
	if (SafeWidget.IsValid())
	{
		SafeWidget->ResetWidget();
	}
	if (bReleaseChildren && WidgetTree && WidgetTree->RootWidget)
	{
		WidgetTree->RootWidget->ReleaseSlateResources(true);
	}
}

// Reached from an explicit release and from the SObjectWidget's destructor. Clearing the flag
// before the hook gives one NativeDestruct for each construction, even if the hook releases again.
void UUserWidget::HandleSlateWidgetGone()
{
	if (bConstructed)
	{
		bConstructed = false;
		NativeDestruct();
	}
}

void UUserWidget::NativeOnInitialized()
{
}

void UUserWidget::NativePreConstruct()
{
}

void UUserWidget::NativeConstruct()
{
}

void UUserWidget::NativeDestruct()
{
}

bool UUserWidget::NativeSupportsKeyboardFocus() const
{
	return IsFocusable();
}

FReply UUserWidget::NativeOnFocusReceived(const FGeometry&, const FFocusEvent&)
{
	return FReply::Unhandled();
}

void UUserWidget::NativeOnFocusLost(const FFocusEvent&)
{
}

void UUserWidget::NativeOnFocusChanging(const FWeakWidgetPath& PreviousFocusPath, const FWidgetPath& NewWidgetPath, const FFocusEvent& InFocusEvent)
{
	const TSharedPtr<SObjectWidget> SafeWidget = MyGCWidget.Pin();
	if (!SafeWidget.IsValid())
	{
		return;
	}
	// Leaving is judged by the new path alone. A widget on both paths, as when focus moves between
	// two of its children, gets neither call; one that is only on the new path gets the added
	// call.
	if (!NewWidgetPath.ContainsWidget(SafeWidget.Get()))
	{
		NativeOnRemovedFromFocusPath(InFocusEvent);
	}
	else if (!PreviousFocusPath.ContainsWidget(SafeWidget.Get()))
	{
		NativeOnAddedToFocusPath(InFocusEvent);
	}
}

void UUserWidget::NativeOnAddedToFocusPath(const FFocusEvent&)
{
}

void UUserWidget::NativeOnRemovedFromFocusPath(const FFocusEvent&)
{
}

FReply UUserWidget::NativeOnKeyDown(const FGeometry&, const FKeyEvent&)
{
	return FReply::Unhandled();
}

FReply UUserWidget::NativeOnKeyUp(const FGeometry&, const FKeyEvent&)
{
	return FReply::Unhandled();
}

FReply UUserWidget::NativeOnMouseButtonDown(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}

FReply UUserWidget::NativeOnMouseButtonUp(const FGeometry&, const FPointerEvent&)
{
	return FReply::Unhandled();
}

// --- SObjectWidget ---

SObjectWidget::~SObjectWidget()
{
	// Does nothing if ReleaseSlateResources has already cut the link to the user widget.
	ResetWidget();
}

void SObjectWidget::Construct(const FArguments& InArgs, UUserWidget* InWidgetObject)
{
	WidgetObject = InWidgetObject;
	ChildSlot[InArgs._Content.Widget];
}

void SObjectWidget::ResetWidget()
{
	if (UUserWidget* Widget = WidgetObject.Get())
	{
		// Cleared before the call, so a second reset during NativeDestruct finds no widget and
		// cannot notify twice. From here on, events are no longer forwarded.
		WidgetObject.Reset();
		Widget->HandleSlateWidgetGone();
	}
}

void SObjectWidget::AddReferencedObjects(FReferenceCollector& Collector)
{
	// As long as the Slate widget lives and has not been reset, its user widget is not collected;
	// after ResetWidget nothing is reported and the object may go.
	if (UUserWidget* Widget = WidgetObject.Get())
	{
		Collector.AddReferencedObject(Widget);
	}
}

FString SObjectWidget::GetReferencerName() const
{
	return TEXT("SObjectWidget");
}

bool SObjectWidget::SupportsKeyboardFocus() const
{
	const UUserWidget* Widget = WidgetObject.Get();
	// Once reset, the Slate widget refuses keyboard focus, whatever bIsFocusable says.
	return Widget && Widget->NativeSupportsKeyboardFocus();
}

FReply SObjectWidget::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
	UUserWidget* Widget = WidgetObject.Get();
	return Widget ? Widget->NativeOnFocusReceived(MyGeometry, InFocusEvent) : FReply::Unhandled();
}

void SObjectWidget::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	if (UUserWidget* Widget = WidgetObject.Get())
	{
		Widget->NativeOnFocusLost(InFocusEvent);
	}
}

void SObjectWidget::OnFocusChanging(const FWeakWidgetPath& PreviousFocusPath, const FWidgetPath& NewWidgetPath, const FFocusEvent& InFocusEvent)
{
	if (UUserWidget* Widget = WidgetObject.Get())
	{
		Widget->NativeOnFocusChanging(PreviousFocusPath, NewWidgetPath, InFocusEvent);
	}
}

FReply SObjectWidget::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	UUserWidget* Widget = WidgetObject.Get();
	// Without a user widget the key counts as unhandled, so Slate can offer it to the parent
	// widgets; the other reply handlers do the same.
	return Widget ? Widget->NativeOnKeyDown(MyGeometry, InKeyEvent) : FReply::Unhandled();
}

FReply SObjectWidget::OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	UUserWidget* Widget = WidgetObject.Get();
	return Widget ? Widget->NativeOnKeyUp(MyGeometry, InKeyEvent) : FReply::Unhandled();
}

FReply SObjectWidget::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	UUserWidget* Widget = WidgetObject.Get();
	return Widget ? Widget->NativeOnMouseButtonDown(MyGeometry, MouseEvent) : FReply::Unhandled();
}

FReply SObjectWidget::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	UUserWidget* Widget = WidgetObject.Get();
	return Widget ? Widget->NativeOnMouseButtonUp(MyGeometry, MouseEvent) : FReply::Unhandled();
}
