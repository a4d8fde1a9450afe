// UVisual and UWidget: the life of a widget's Slate widget, its visibility, enabled state, owning player, focus, navigation rules and parent.

#include "Components/Widget.h"

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "GameFramework/PlayerController.h"
#include "Types/NavigationMetaData.h"
#include "UMGLog.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SNullWidget.h"

// Implements the base widget as a lasting object whose settings outlive the Slate widget that
// displays them. TakeWidget builds that Slate widget on demand, remembers it weakly, pushes the
// stored settings into it and then calls OnWidgetRebuilt. Setters store their value first and
// write it through only when a Slate widget exists. Focus calls translate a player controller into
// a Slate user, and navigation rules are kept here and turned into metadata on the Slate widget.
DEFINE_LOG_CATEGORY(LogUMG);

namespace
{
	// The Slate user of a local controller's player, while Slate runs.
	TOptional<int32> FindSlateUserIndex(const APlayerController* PlayerController)
	{
		// A null or remote controller, a missing local player or Slate not running each end in an
		// unset result. Callers that find an index set may therefore use FSlateApplication::Get
		// without a check of their own.
		const ULocalPlayer* LocalPlayer = PlayerController && PlayerController->IsLocalController() ? PlayerController->GetLocalPlayer() : nullptr;
		const TSharedPtr<FSlateUser> SlateUser = LocalPlayer && FSlateApplication::IsInitialized() ? LocalPlayer->GetSlateUser() : nullptr;
		return SlateUser.IsValid() ? TOptional<int32>(SlateUser->GetUserIndex()) : TOptional<int32>();
	}

	// The widget's own Slate widget, to be written to; never the shared null widget a widget may
	// answer RebuildWidget with.
	TSharedPtr<SWidget> GetOwnSlateWidget(const TWeakPtr<SWidget>& Weak)
	{
		TSharedPtr<SWidget> Widget = Weak.Pin();
		// The null widget is one instance shared by everything that shows nothing, so hiding or
		// disabling it for one widget would affect the others.
		return Widget == SNullWidget::NullWidget ? nullptr : Widget;
	}

	// The user widget whose tree holds the widget.
	const UUserWidget* FindOwningUserWidget(const UWidget& Widget)
	{
		// Only the direct outer counts: a widget that was not created inside a widget tree has no
		// owning user widget, and so no owning player from here.
		const UWidgetTree* Tree = Cast<UWidgetTree>(Widget.GetOuter());
		return Tree ? Cast<UUserWidget>(Tree->GetOuter()) : nullptr;
	}
}

void UVisual::ReleaseSlateResources(bool)
{
}

TSharedRef<SWidget> UWidget::TakeWidget()
{
	// Only a weak pointer is kept, so the caller must hold the result. While someone does, each
	// call returns the same Slate widget; once it is gone, the next call builds a new one and
	// OnWidgetRebuilt runs again.
	if (const TSharedPtr<SWidget> Existing = MyWidget.Pin())
	{
		return Existing.ToSharedRef();
	}
	const TSharedRef<SWidget> NewWidget = RebuildWidget();
	// Must come before the two calls below: SynchronizeProperties reaches the Slate widget through
	// MyWidget and would otherwise change nothing, and construct hooks may ask for it too.
	MyWidget = NewWidget;
	SynchronizeProperties();
	OnWidgetRebuilt();
	return NewWidget;
}

TSharedPtr<SWidget> UWidget::GetCachedWidget() const
{
	return MyWidget.Pin();
}

TSharedRef<SWidget> UWidget::RebuildWidget()
{
	// An empty box rather than the null widget, so the base widget has a Slate widget of its own
	// that settings can be written to.
	return SNew(SBox);
}

void UWidget::OnWidgetRebuilt()
{
}

void UWidget::SynchronizeProperties()
{
	if (const TSharedPtr<SWidget> SafeWidget = GetOwnSlateWidget(MyWidget))
	{
		SafeWidget->SetEnabled(bIsEnabled);
		SafeWidget->SetVisibility(ConvertSerializedVisibilityToRuntime(Visibility));
		// Rules set before the Slate widget existed were only stored, and this applies them.
		BuildNavigation();
	}
}

void UWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	// Lets go without destroying: the old Slate widget lives on while others hold it, but later
	// setters no longer reach it, and TakeWidget will build a new one.
	MyWidget.Reset();
}

ESlateVisibility UWidget::GetVisibility() const
{
	return Visibility;
}

void UWidget::SetVisibility(ESlateVisibility InVisibility)
{
	Visibility = InVisibility;
	if (const TSharedPtr<SWidget> SafeWidget = GetOwnSlateWidget(MyWidget))
	{
		SafeWidget->SetVisibility(ConvertSerializedVisibilityToRuntime(InVisibility));
	}
}

EVisibility UWidget::ConvertSerializedVisibilityToRuntime(ESlateVisibility Input)
{
	switch (Input)
	{
	case ESlateVisibility::Collapsed:
		return EVisibility::Collapsed;
	case ESlateVisibility::Hidden:
		return EVisibility::Hidden;
	case ESlateVisibility::HitTestInvisible:
		return EVisibility::HitTestInvisible;
	case ESlateVisibility::SelfHitTestInvisible:
		return EVisibility::SelfHitTestInvisible;
	// Covers Visible and any value outside the enumeration.
	default:
		return EVisibility::Visible;
	}
}

ESlateVisibility UWidget::ConvertRuntimeToSerializedVisibility(const EVisibility& Input)
{
	const TPair<EVisibility, ESlateVisibility> Pairs[] = {{EVisibility::Collapsed, ESlateVisibility::Collapsed}, {EVisibility::Hidden, ESlateVisibility::Hidden},
		{EVisibility::HitTestInvisible, ESlateVisibility::HitTestInvisible}, {EVisibility::SelfHitTestInvisible, ESlateVisibility::SelfHitTestInvisible}};
	for (const TPair<EVisibility, ESlateVisibility>& Pair : Pairs)
	{
		if (Pair.Key == Input)
		{
			return Pair.Value;
		}
	}
	// Visible is missing from the table because it is the answer for everything that matches no
	// pair.
	return ESlateVisibility::Visible;
}

bool UWidget::GetIsEnabled() const
{
	return bIsEnabled;
}

void UWidget::SetIsEnabled(bool bInIsEnabled)
{
	bIsEnabled = bInIsEnabled;
	if (const TSharedPtr<SWidget> SafeWidget = GetOwnSlateWidget(MyWidget))
	{
		SafeWidget->SetEnabled(bInIsEnabled);
	}
}

APlayerController* UWidget::GetOwningPlayer() const
{
	const UUserWidget* UserWidget = FindOwningUserWidget(*this);
	return UserWidget ? UserWidget->GetOwningPlayer() : nullptr;
}

ULocalPlayer* UWidget::GetOwningLocalPlayer() const
{
	const UUserWidget* UserWidget = FindOwningUserWidget(*this);
	return UserWidget ? UserWidget->GetOwningLocalPlayer() : nullptr;
}

void UWidget::SetUserFocus(APlayerController* PlayerController)
{
	const TSharedPtr<SWidget> SafeWidget = MyWidget.Pin();
	const TOptional<int32> UserIndex = FindSlateUserIndex(PlayerController);
	// Silently does nothing before TakeWidget has made a Slate widget or when the controller has
	// no Slate user.
	if (SafeWidget.IsValid() && UserIndex.IsSet())
	{
		FSlateApplication::Get().SetUserFocus(static_cast<uint32>(UserIndex.GetValue()), SafeWidget);
	}
}

void UWidget::SetKeyboardFocus()
{
	const TSharedPtr<SWidget> SafeWidget = MyWidget.Pin();
	if (SafeWidget.IsValid() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().SetKeyboardFocus(SafeWidget);
	}
}

bool UWidget::HasKeyboardFocus() const
{
	const TSharedPtr<SWidget> SafeWidget = MyWidget.Pin();
	return SafeWidget.IsValid() && FSlateApplication::IsInitialized() && SafeWidget->HasKeyboardFocus();
}

bool UWidget::HasUserFocus(APlayerController* PlayerController) const
{
	const TSharedPtr<SWidget> SafeWidget = MyWidget.Pin();
	const TOptional<int32> UserIndex = FindSlateUserIndex(PlayerController);
	// Slate answers with an optional focus cause; that it is set at all means this very widget has
	// the user's focus.
	return SafeWidget.IsValid() && UserIndex.IsSet() && SafeWidget->HasUserFocus(UserIndex.GetValue()).IsSet();
}

bool UWidget::HasUserFocusedDescendants(APlayerController* PlayerController) const
{
	const TSharedPtr<SWidget> SafeWidget = MyWidget.Pin();
	const TOptional<int32> UserIndex = FindSlateUserIndex(PlayerController);
	// The index is tested first because a set index also proves that Slate is initialised, which
	// the call after it needs.
	return SafeWidget.IsValid() && UserIndex.IsSet() && FSlateApplication::Get().HasUserFocusedDescendants(SafeWidget.ToSharedRef(), UserIndex.GetValue());
}

void UWidget::SetNavigationRuleBase(EUINavigation Direction, EUINavigationRule Rule)
{
	// Explicit and custom rules need their target or handler, which only their own setters take.
	if (Direction >= EUINavigation::Num || Rule == EUINavigationRule::Explicit || Rule == EUINavigationRule::Custom || Rule == EUINavigationRule::CustomBoundary
		|| Rule == EUINavigationRule::Invalid)
	{
		UE_LOG(LogUMG, Warning, TEXT("SetNavigationRuleBase: %s takes Escape, Stop or Wrap in a direction"), *GetName());
		return;
	}
	// The null target also drops the one an earlier explicit rule left for this direction.
	NavigationRules[static_cast<int32>(Direction)] = FNavigationRule{Rule, nullptr};
	// Never cleared in these methods: once one direction has a rule, BuildNavigation writes all
	// directions, not just the one that was set.
	bHasNavigationRules = true;
	BuildNavigation();
}

void UWidget::SetNavigationRuleExplicit(EUINavigation Direction, UWidget* InWidget)
{
	// Num is the number of directions, so this value or a higher one would index past the
	// directions that BuildNavigation reads.
	if (Direction >= EUINavigation::Num)
	{
		return;
	}
	// A null widget is accepted and comes out as Escape when the rules are built.
	NavigationRules[static_cast<int32>(Direction)] = FNavigationRule{EUINavigationRule::Explicit, InWidget};
	bHasNavigationRules = true;
	BuildNavigation();
}

void UWidget::BuildNavigation()
{
	const TSharedPtr<SWidget> SafeWidget = GetOwnSlateWidget(MyWidget);
	// Widgets that were given no rule return here and get no navigation metadata at all.
	if (!SafeWidget.IsValid() || !bHasNavigationRules)
	{
		return;
	}
	// Existing metadata is reused, so repeated calls update one object instead of adding another
	// each time.
	TSharedPtr<FNavigationMetaData> MetaData = SafeWidget->GetMetaData<FNavigationMetaData>();
	if (!MetaData.IsValid())
	{
		MetaData = MakeShared<FNavigationMetaData>();
		SafeWidget->AddMetadata(MetaData.ToSharedRef());
	}
	for (int32 Index = 0; Index < static_cast<int32>(EUINavigation::Num); ++Index)
	{
		const EUINavigation Direction = static_cast<EUINavigation>(Index);
		const FNavigationRule& Rule = NavigationRules[Index];
		const UWidget* Target = Rule.Target.Get();
		// The target is resolved now, not when the user navigates. If its Slate widget has not
		// been made yet, the direction becomes Escape until the rules are built again by a setter
		// or by SynchronizeProperties.
		const TSharedPtr<SWidget> TargetWidget = Target ? Target->GetCachedWidget() : nullptr;
		switch (Rule.Rule)
		{
		case EUINavigationRule::Explicit:
			if (TargetWidget.IsValid())
			{
				MetaData->SetNavigationExplicit(Direction, TargetWidget);
			}
			else
			{
				MetaData->SetNavigationEscape(Direction);
			}
			break;
		case EUINavigationRule::Stop:
			MetaData->SetNavigationStop(Direction);
			break;
		case EUINavigationRule::Wrap:
			MetaData->SetNavigationWrap(Direction);
			break;
		// Escape itself ends here, as does any rule without a case above.
		default:
			MetaData->SetNavigationEscape(Direction);
			break;
		}
	}
}

UPanelWidget* UWidget::GetParent() const
{
	// A widget without a slot, such as a tree's root, has no parent panel.
	return Slot ? Slot->Parent.Get() : nullptr;
}

void UWidget::RemoveFromParent()
{
	if (UPanelWidget* Parent = GetParent())
	{
		Parent->RemoveChild(this);
	}
}
