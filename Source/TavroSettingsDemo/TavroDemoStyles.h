// The twenty styles that ship with the framework, in the demo's order, and which of them is current.
#pragma once

#include "CoreMinimal.h"

// One shipped style: its theme id in lower case and its display name.
struct FTavroDemoStyle
{
	FString Id;
	FText Name;
};

namespace TavroDemoStyles
{
	// Made on first use and kept until exit.
	const TArray<FTavroDemoStyle>& GetStyles();
	// The index of the project's Theme in the list, letter case ignored; -1 when it names none
	// (an empty Theme names none).
	int32 GetCurrentIndex();
	// The version name of the framework plugin's descriptor, "1.0.0" when it has none.
	FString GetPluginVersion();
}
