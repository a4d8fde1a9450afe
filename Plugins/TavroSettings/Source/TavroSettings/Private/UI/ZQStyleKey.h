// The state bits a style part is looked up under, and the key of the skin's style caches.
#pragma once

#include "CoreMinimal.h"

// The states of a painted part, each a state block of the theme language; combined as uint32 bits.
namespace EZQStyleState
{
	enum Type : uint32
	{
		None = 0,
		Hover = 0x1,
		Focus = 0x2,
		Pressed = 0x4,
		Disabled = 0x8,
		Selected = 0x10,
		Changed = 0x20,
		On = 0x40,
		Off = 0x80,
		Empty = 0x100,
		Capture = 0x200,
	};
}

// A style part under a set of states.
struct FZQStyleKey
{
	FName Part;
	uint32 States = EZQStyleState::None;

	FZQStyleKey() = default;
	FZQStyleKey(FName InPart, uint32 InStates) : Part(InPart), States(InStates) {}

	bool operator==(const FZQStyleKey& Other) const { return Part == Other.Part && States == Other.States; }
	friend uint32 GetTypeHash(const FZQStyleKey& Key) { return HashCombine(GetTypeHash(Key.Part), Key.States); }
};
