// The runtime's cache of made texts: "namespace:key" (letter case ignored) to the text made for the
// current culture. Rows look every text up each time they are built, so a lookup allocates nothing
// and touches little memory: an open-addressed table of hashes points into the entries.
#pragma once

#include "CoreMinimal.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FZQTextCache
{
public:
	// A cache key read in place as Namespace, ":" and Key.
	struct FKey
	{
		std::string_view Namespace;
		std::string_view Key;
	};

	// Null when the key holds no text.
	const FText* Find(const FKey& Key) const;
	// Adds the text, or replaces the one the key holds.
	void Add(const FKey& Key, const FText& Text);
	// A key already joined as "namespace:key".
	void Add(std::string_view JoinedKey, const FText& Text);
	void Empty();
	int32 Num() const { return int32(Entries.size()); }

private:
	struct FEntry
	{
		uint64_t Hash = 0;
		// "namespace:key" with ASCII capitals in lower case.
		std::string FoldedKey;
		FText Text;
	};
	// A slot holds the high half of its entry's hash and the entry's place plus one; 0 is free.
	struct FSlot
	{
		uint32_t HashHigh = 0;
		uint32_t EntryPlusOne = 0;
	};

	// The slot of the key, or the free slot where it belongs.
	size_t FindSlot(uint64_t Hash, const FKey& Key) const;
	void Grow();

	std::vector<FSlot> Slots;
	std::vector<FEntry> Entries;
};
