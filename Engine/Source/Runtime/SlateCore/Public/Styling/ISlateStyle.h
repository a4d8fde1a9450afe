// Mirrors the engine's Styling/ISlateStyle.h: ISlateStyle, a named set of brushes.
#pragma once

#include "CoreMinimal.h"

struct FSlateBrush;

// A style: brushes found by name. A name it does not hold gives its default brush.
class ISlateStyle
{
public:
	virtual ~ISlateStyle() = default;

	virtual const FName& GetStyleSetName() const = 0;
	virtual const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr, const ISlateStyle* RequestingStyle = nullptr) const = 0;
	virtual const FSlateBrush* GetDefaultBrush() const = 0;
};
