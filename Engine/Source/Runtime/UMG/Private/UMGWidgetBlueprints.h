// The UMG module's side of stand-in Widget Blueprints: the tree builders of built classes.
#pragma once

#include "CoreMinimal.h"
#include "StandIn/UMGStandIn.h"

namespace StandIn::UMG
{
	// The tree builder of the class or of its nearest parent class that has one; null when none does.
	const FWidgetBlueprintBuilder::FTreeBuilder* FindTreeBuilder(const UClass* Class);
}
