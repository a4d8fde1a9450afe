// Mirrors the engine's Runtime/UMG/Public/Blueprint/WidgetTree.h: UWidgetTree, the widgets a user widget is made of.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Templates/SubclassOf.h"
#include "WidgetTree.generated.h"

// The widgets of one user widget, from the root down through the panels' children.
UCLASS()
class UMG_API UWidgetTree : public UObject
{
	GENERATED_BODY()

public:
	// The first widget of the tree with that name, or null.
	UWidget* FindWidget(const FName& Name) const;
	template <typename WidgetT>
	WidgetT* FindWidget(const FName& Name) const
	{
		return Cast<WidgetT>(FindWidget(Name));
	}

	// The root, then each panel's children in order, depth first; not into other user widgets' trees.
	void GetAllWidgets(TArray<UWidget*>& Widgets) const;
	void ForEachWidget(TFunctionRef<void(UWidget*)> Predicate) const;

	// A widget of the class made in this tree (a user widget through CreateWidget); null for a
	// null or abstract class.
	template <typename WidgetT>
	WidgetT* ConstructWidget(TSubclassOf<UWidget> WidgetClass = WidgetT::StaticClass(), FName WidgetName = NAME_None)
	{
		return Cast<WidgetT>(ConstructWidgetOfClass(WidgetClass, WidgetName));
	}

	UPROPERTY()
	TObjectPtr<UWidget> RootWidget;

private:
	UWidget* ConstructWidgetOfClass(TSubclassOf<UWidget> WidgetClass, FName WidgetName);
};
