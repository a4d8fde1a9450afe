// Mirrors the engine's Features/IModularFeature.h: IModularFeature.
#pragma once

// Base of every implementation registered with the modular features.
class IModularFeature
{
public:
	virtual ~IModularFeature() = default;
};
