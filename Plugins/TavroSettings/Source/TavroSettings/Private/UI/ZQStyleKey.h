// The standard style parts, the state bits a part is looked up under, and the key of the skin's
// style caches.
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

// The style parts of the menus, each named as the theme's style selector. Painters pass these; any
// other name (a custom part such as "pause.item") is looked up the same way.
struct FZQStyleParts
{
	// Made on first use, on any thread; the same table for the whole process.
	static const FZQStyleParts& Get();

	FName Screen;
	FName Panel;
	FName Header;
	FName Title;
	FName Subtitle;
	FName Tabs;
	FName Tab;
	FName TabIndicator;
	FName Rail;
	FName RailItem;
	FName List;
	FName Section;
	FName Row;
	FName RowLabel;
	FName RowValue;
	FName RowMarker;
	FName Focus;
	FName Toggle;
	FName Choice;
	FName Slider;
	FName Keycap;
	FName Glyph;
	FName Button;
	FName ButtonPrimary;
	FName Detail;
	FName DetailTitle;
	FName DetailBody;
	FName DetailReason;
	FName DetailCost;
	FName Badge;
	FName Prompts;
	FName Prompt;
	FName Modal;
	FName ModalDim;
	FName ModalTitle;
	FName ModalBody;
	FName Toast;
	FName Scrollbar;
	FName Ornament;

private:
	FZQStyleParts();
};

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
