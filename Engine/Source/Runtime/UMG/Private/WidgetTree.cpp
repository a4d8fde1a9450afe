// UWidgetTree: finding and walking a user widget's widgets, and making new ones in it.

#include "Blueprint/WidgetTree.h"

#include "Blueprint/UserWidget.h"
#include "Components/PanelWidget.h"

namespace
{
	// Walks a user widget's tree from the root, visiting a panel before its children, and creates
	// new widgets inside that tree. FindWidget and GetAllWidgets are both built on ForEachWidget,
	// which hands the root to this recursive helper. An empty tree gives no calls.
	void ForWidgetAndChildren(UWidget* Widget, TFunctionRef<void(UWidget*)> Predicate)
	{
		if (!Widget)
		{
			return;
		}
		Predicate(Widget);
		if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
		{
			for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
			{
				ForWidgetAndChildren(Panel->GetChildAt(Index), Predicate);
			}
		}
	}
}

UWidget* UWidgetTree::FindWidget(const FName& Name) const
{
	UWidget* Found = nullptr;
	ForEachWidget([&Found, &Name](UWidget* Widget) {
		// The walk cannot be stopped early, so this test keeps the first match when a later widget
		// has the same name.
		if (!Found && Widget->GetFName() == Name)
		{
			Found = Widget;
		}
	});
	return Found;
}

void UWidgetTree::GetAllWidgets(TArray<UWidget*>& Widgets) const
{
	ForEachWidget([&Widgets](UWidget* Widget) { Widgets.Add(Widget); });
}

void UWidgetTree::ForEachWidget(TFunctionRef<void(UWidget*)> Predicate) const
{
	ForWidgetAndChildren(RootWidget, Predicate);
}

UWidget* UWidgetTree::ConstructWidgetOfClass(TSubclassOf<UWidget> WidgetClass, FName WidgetName)
{
	UClass* Class = WidgetClass.Get();
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	if (Class->IsChildOf(UUserWidget::StaticClass()))
	{
		// CreateWidget also passes on the owning players and runs Initialize, which plain
		// NewObject would not.
		return CreateWidget(this, Class, WidgetName);
	}
	return NewObject<UWidget>(this, Class, WidgetName, RF_Transactional);
}
