// The runtime's cache of made texts: "namespace:key" (letter case ignored) to the text made for the
// current culture. Rows look every text up each time they are built, so a lookup allocates nothing
// and touches little memory: an open-addressed table of hashes points into the entries, and before
// it a table of the addresses keys were read from (the model's texts are read at the same addresses
// build after build), each checked against the bytes it held then.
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

	// Null when the key holds no text. A key found at an address not seen before is remembered by
	// it, which may allocate; a key at a remembered address allocates nothing.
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

	// Where a key was read from, the bytes it held there (in SeenBytes) and its entry; 0 is free.
	struct FSeenSlot
	{
		const char* Namespace = nullptr;
		const char* Key = nullptr;
		uint32_t NamespaceSize = 0;
		uint32_t KeySize = 0;
		uint32_t BytesAt = 0;
		uint32_t EntryPlusOne = 0;
	};

	// The slot of the key, or the free slot where it belongs.
	size_t FindSlot(uint64_t Hash, const FKey& Key) const;
	void Grow();
	// The entry of the key read at its address with the bytes it held when remembered, or 0.
	uint32_t FindSeen(const FKey& Key) const;
	void RememberSeen(const FKey& Key, uint32_t EntryPlusOne) const;

	std::vector<FSlot> Slots;
	std::vector<FEntry> Entries;
	mutable std::vector<FSeenSlot> SeenSlots;
	mutable std::string SeenBytes;
	mutable size_t NumSeen = 0;
};
