// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

#include "Logging/LogCategory.h"

namespace UE::Logging::Private
{
	// Restores the default verbosity of every registered category.
	void ResetLogCategories();
	FLogCategoryBase* FindLogCategory(const FName& Name);
}
