// Mirrors the engine's Widgets/SNullWidget.h: the widget that stands for no widget.
#pragma once

#include "CoreMinimal.h"

class SWidget;

// One shared, collapsed widget that empty slots hold; it never takes a parent.
class SNullWidget
{
public:
	static TSharedRef<SWidget> NullWidget;
};
