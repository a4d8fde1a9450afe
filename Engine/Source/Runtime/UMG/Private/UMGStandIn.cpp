// Stand-in Widget Blueprints: Blueprint classes of user widgets with the functions that build their trees.

#include "UMGWidgetBlueprints.h"

#include "StandIn/CoreStandIn.h"
#include "UObject/Class.h"

namespace
{
	// Holds one map, shared by the whole module, from a built class to the function that fills its
	// widget tree. Build adds an entry once the base builder has returned a class, and
	// FindTreeBuilder reads it back for a class or its parents. A world reset empties the map
	// through a callback registered during static initialisation.
	TMap<const UClass*, StandIn::FWidgetBlueprintBuilder::FTreeBuilder>& GetTreeBuilders()
	{
		static TMap<const UClass*, StandIn::FWidgetBlueprintBuilder::FTreeBuilder> TreeBuilders;
		return TreeBuilders;
	}

	struct FTreeBuildersReset
	{
		// The classes themselves go with the world's run-time classes.
		FTreeBuildersReset()
		{
			StandIn::RegisterWorldReset(TEXT("UMG"), 50, []() { GetTreeBuilders().Empty(); });
		}
	};
	const FTreeBuildersReset TreeBuildersReset;
}

StandIn::FWidgetBlueprintBuilder::FWidgetBlueprintBuilder(UClass* InParentClass, const FString& InClassName, const FString& InPackageName)
	: FBlueprintClassBuilder(InParentClass, InClassName, InPackageName)
{
}

StandIn::FWidgetBlueprintBuilder& StandIn::FWidgetBlueprintBuilder::WidgetTree(FTreeBuilder InTreeBuilder)
{
	TreeBuilder = MoveTemp(InTreeBuilder);
	return *this;
}

StandIn::FWidgetBlueprintBuilder& StandIn::FWidgetBlueprintBuilder::Override(FName FunctionName, FBody Body)
{
	FBlueprintClassBuilder::Override(FunctionName, MoveTemp(Body));
	return *this;
}

UClass* StandIn::FWidgetBlueprintBuilder::Build()
{
	UClass* Class = FBlueprintClassBuilder::Build();
	if (Class && TreeBuilder)
	{
		// Adding a class that is already in the map replaces its function.
		GetTreeBuilders().Add(Class, TreeBuilder);
	}
	return Class;
}

const StandIn::FWidgetBlueprintBuilder::FTreeBuilder* StandIn::UMG::FindTreeBuilder(const UClass* Class)
{
	// With only a grandparent registered, the loop misses twice and returns the grandparent's
	// function on the third pass.
	for (; Class; Class = Class->GetSuperClass())
	{
		if (const FWidgetBlueprintBuilder::FTreeBuilder* Found = GetTreeBuilders().Find(Class))
		{
			// Points into the map, so use it before anything is added or reset.
			return Found;
		}
	}
	return nullptr;
}
