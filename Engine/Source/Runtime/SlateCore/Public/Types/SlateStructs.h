// Mirrors the engine's Types/SlateStructs.h: FOptionalSize, a size that may be left unset.
#pragma once

#include "CoreMinimal.h"

// A length in Slate units, or unset.
struct FOptionalSize
{
	FOptionalSize() = default;
	FOptionalSize(const float SpecifiedSize) : Size(SpecifiedSize) {}

	bool IsSet() const { return Size != Unspecified; }
	float Get() const { return Size; }
	bool operator==(const FOptionalSize& Other) const = default;

private:
	static constexpr float Unspecified = -1.0f;
	float Size = Unspecified;
};
