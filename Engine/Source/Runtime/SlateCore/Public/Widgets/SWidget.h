#pragma once

#include "CoreMinimal.h"

// The base of every Slate widget. Widgets are held by shared references; layout, painting and
// input routing are not part of the stand-in yet.
class SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget() = default;
	virtual ~SWidget() = default;
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;
};
