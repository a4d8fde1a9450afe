// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Stand-in Widget Blueprints. Engine-side code never includes this header.
//
//   UClass* RowClass = StandIn::FWidgetBlueprintBuilder(UMyRowWidget::StaticClass(), TEXT("WBP_Row"))
//       .WidgetTree([](UWidgetTree& Tree) {
//           UHorizontalBox* Box = Tree.ConstructWidget<UHorizontalBox>();
//           Box->AddChild(Tree.ConstructWidget<UCheckBox>(UCheckBox::StaticClass(), TEXT("CheckBox")));
//           Tree.RootWidget = Box;
//       })
//       .Build();

#include "CoreMinimal.h"
#include "StandIn/ObjectStandIn.h"
#include "Templates/Function.h"

class UWidgetTree;

namespace StandIn
{
	// A Blueprint subclass of a user widget class with a function that builds its widget tree, as
	// the widget editor lays one out. CreateWidget runs the function of the widget's class (or of
	// its nearest parent class that has one) on the new widget's tree, then binds the class's
	// widget properties to the tree's widgets of their names. The class and its function
	// live until the world is reset.
	class UMG_API FWidgetBlueprintBuilder : public FBlueprintClassBuilder
	{
	public:
		using FTreeBuilder = TFunction<void(UWidgetTree& Tree)>;

		FWidgetBlueprintBuilder(UClass* InParentClass, const FString& InClassName, const FString& InPackageName = FString(TEXT("/Game/Blueprints")));

		FWidgetBlueprintBuilder& WidgetTree(FTreeBuilder InTreeBuilder);
		FWidgetBlueprintBuilder& Override(FName FunctionName, FBody Body);
		// Null (with an error in the log) when an override names no event of the parent.
		UClass* Build();

	private:
		FTreeBuilder TreeBuilder;
	};
}
