// The text cache: keys hashed and compared with ASCII letters folded, read in place; linear probing
// over a table kept at most half full.
#include "Recipes/ZQTextCache.h"

#include <cstring>

namespace
{
	char FoldAsciiCase(char Byte)
	{
		// Bytes from 0x80 up pass through unchanged, so multi-byte UTF-8 letters keep their case
		// and stay valid.
		return Byte >= 'A' && Byte <= 'Z' ? char(Byte - 'A' + 'a') : Byte;
	}

	// Eight bytes at a time, ASCII capitals folded to lower case.
	uint64_t FoldWord(uint64_t Word)
	{
		constexpr uint64_t Ones = 0x0101010101010101ull;
		// Clearing each byte's top bit first means the sums below cannot carry into the next byte:
		// the largest is 0x7f + 0x3f = 0xbe.
		const uint64_t Low = Word & (Ones * 0x7f);
		// Adds 0x25 to each byte, so the top bit is set from '[' on: 0x5b + 0x25 = 0x80. The next
		// line adds 0x3f, which sets it from 'A' on: 0x41 + 0x3f = 0x80.
		const uint64_t AboveZ = Low + Ones * (0x7f - 'Z');
		const uint64_t FromA = Low + Ones * (0x80 - 'A');
		// The top bits differ just for 'A' to 'Z'; ~Word drops bytes that were 0x80 or more to
		// begin with. Shifted right by two, 0x80 becomes 0x20, the case bit: 0x41 | 0x20 = 0x61,
		// 'a'.
		const uint64_t Capitals = ~Word & (FromA ^ AboveZ) & (Ones * 0x80);
		return Word | (Capitals >> 2);
	}

	uint64_t MixWord(uint64_t Hash, uint64_t Word)
	{
		// The multiplication carries differences upward and the shift brings them back down, which
		// matters because the table index is taken from the low bits.
		Hash = (Hash ^ Word) * 0x9E3779B97F4A7C15ull;
		return Hash ^ (Hash >> 29);
	}

	uint64_t HashBytes(uint64_t Hash, std::string_view Bytes)
	{
		size_t At = 0;
		for (; At + 8 <= Bytes.size(); At += 8)
		{
			uint64_t Word = 0;
			// memcpy reads a word from any alignment; the bytes left over are gathered one by one
			// below, so nothing past the view's end is read.
			std::memcpy(&Word, Bytes.data() + At, 8);
			Hash = MixWord(Hash, FoldWord(Word));
		}
		uint64_t Tail = 0;
		for (size_t Index = 0; At + Index < Bytes.size(); ++Index)
		{
			Tail |= uint64_t(static_cast<unsigned char>(FoldAsciiCase(Bytes[At + Index]))) << (8 * Index);
		}
		// The tail has at most seven bytes, bits 0 to 55, which leaves the top byte free for the
		// size's low eight bits. A key with a trailing zero byte thus differs from one without it.
		return MixWord(Hash, Tail ^ (uint64_t(Bytes.size()) << 56));
	}

	uint64_t HashKey(const FZQTextCache::FKey& Key)
	{
		// The namespace's size is mixed in before the key starts, so "ab" with "c" and "a" with
		// "bc" feed different words into the hash.
		return HashBytes(HashBytes(0x243F6A8885A308D3ull, Key.Namespace), Key.Key);
	}

	// The text, folded eight bytes at a time, equals the folded bytes from Stored on.
	bool EqualsFolded(std::string_view Text, const char* Stored)
	{
		// Just Text is folded, since the stored bytes were folded when added. The caller must have
		// checked that Stored holds at least Text.size() bytes.
		size_t At = 0;
		for (; At + 8 <= Text.size(); At += 8)
		{
			uint64_t Word = 0;
			uint64_t StoredWord = 0;
			std::memcpy(&Word, Text.data() + At, 8);
			std::memcpy(&StoredWord, Stored + At, 8);
			if (FoldWord(Word) != StoredWord)
			{
				return false;
			}
		}
		for (; At < Text.size(); ++At)
		{
			if (FoldAsciiCase(Text[At]) != Stored[At])
			{
				return false;
			}
		}
		return true;
	}

	bool KeyEquals(const FZQTextCache::FKey& Key, const std::string& FoldedKey)
	{
		// The size test comes first because the later reads rely on it. For namespace "ui" and key
		// "On" the stored key must have 5 bytes, ':' at 2 and the key from 3.
		const size_t Colon = Key.Namespace.size();
		return FoldedKey.size() == Colon + 1 + Key.Key.size() && FoldedKey[Colon] == ':' && EqualsFolded(Key.Namespace, FoldedKey.data()) &&
			EqualsFolded(Key.Key, FoldedKey.data() + Colon + 1);
	}

	uint64_t HashAddresses(const FZQTextCache::FKey& Key)
	{
		// Works on the addresses alone and reads no text. One address is multiplied first, so that
		// swapping the two gives another value.
		uint64_t Hash = uint64_t(reinterpret_cast<uintptr_t>(Key.Namespace.data())) ^ (uint64_t(reinterpret_cast<uintptr_t>(Key.Key.data())) * 0x9E3779B97F4A7C15ull);
		Hash ^= Hash >> 29;
		Hash *= 0xBF58476D1CE4E5B9ull;
		return Hash ^ (Hash >> 32);
	}

	// Keys read from ever new addresses (texts made on the fly) must not grow the table without end:
	// past this many addresses per entry it is emptied and filled again.
	constexpr size_t SeenPerEntry = 4;

	// A joined key read back as its namespace and key, at its first ':'.
	FZQTextCache::FKey SplitKey(std::string_view Joined)
	{
		// Later colons stay in the key: "a:b:c" gives "a" and "b:c". Without a colon the namespace
		// is a view with null data, which RememberSeen declines to remember.
		const size_t Colon = Joined.find(':');
		return Colon == std::string_view::npos ? FZQTextCache::FKey{std::string_view(), Joined} : FZQTextCache::FKey{Joined.substr(0, Colon), Joined.substr(Colon + 1)};
	}
}

size_t FZQTextCache::FindSlot(uint64_t Hash, const FKey& Key) const
{
	// The mask stands in for a modulo, which needs a power of two; Grow starts at 64 slots and
	// doubles. The probe ends because Add keeps at least half the slots free.
	const size_t Mask = Slots.size() - 1;
	const uint32_t HashHigh = uint32_t(Hash >> 32);
	for (size_t At = size_t(Hash) & Mask;; At = (At + 1) & Mask)
	{
		const FSlot& Slot = Slots[At];
		if (Slot.EntryPlusOne == 0)
		{
			return At;
		}
		// Comparing the high half first passes over most other keys without reading Entries.
		if (Slot.HashHigh == HashHigh)
		{
			const FEntry& Entry = Entries[Slot.EntryPlusOne - 1];
			if (Entry.Hash == Hash && KeyEquals(Key, Entry.FoldedKey))
			{
				return At;
			}
		}
	}
}

const FText* FZQTextCache::Find(const FKey& Key) const
{
	// Needed before FindSlot: with no entries Slots may be empty, and its size minus one would
	// wrap around.
	if (Entries.empty())
	{
		return nullptr;
	}
	if (const uint32_t Seen = FindSeen(Key))
	{
		// The pointer leads into Entries, so it may dangle after an Add of a new key or after
		// Empty.
		return &Entries[Seen - 1].Text;
	}
	const FSlot& Slot = Slots[FindSlot(HashKey(Key), Key)];
	if (Slot.EntryPlusOne == 0)
	{
		return nullptr;
	}
	RememberSeen(Key, Slot.EntryPlusOne);
	return &Entries[Slot.EntryPlusOne - 1].Text;
}

uint32_t FZQTextCache::FindSeen(const FKey& Key) const
{
	if (SeenSlots.empty())
	{
		return 0;
	}
	const size_t Mask = SeenSlots.size() - 1;
	for (size_t At = size_t(HashAddresses(Key)) & Mask;; At = (At + 1) & Mask)
	{
		const FSeenSlot& Slot = SeenSlots[At];
		if (Slot.EntryPlusOne == 0)
		{
			return 0;
		}
		// Sizes count too, since texts of different length can start at the same address.
		if (Slot.Key == Key.Key.data() && Slot.Namespace == Key.Namespace.data() && Slot.KeySize == Key.Key.size() && Slot.NamespaceSize == Key.Namespace.size())
		{
			// The same address may hold other bytes by now; then the key is looked up by its bytes.
			const char* Bytes = SeenBytes.data() + Slot.BytesAt;
			const bool bSame = std::memcmp(Bytes, Key.Namespace.data(), Key.Namespace.size()) == 0 && std::memcmp(Bytes + Slot.NamespaceSize, Key.Key.data(), Key.Key.size()) == 0;
			return bSame ? Slot.EntryPlusOne : 0;
		}
	}
}

void FZQTextCache::RememberSeen(const FKey& Key, uint32_t EntryPlusOne) const
{
	if (Key.Namespace.data() == nullptr || Key.Key.data() == nullptr)
	{
		return;
	}
	// With 100 entries the limit is 4 * 100 + 64 = 464 remembered keys; the next one starts the
	// table afresh. The second test keeps byte offsets within the 32 bits of BytesAt.
	if (NumSeen + 1 > SeenPerEntry * Entries.size() + 64 || SeenBytes.size() + Key.Namespace.size() + Key.Key.size() > size_t(UINT32_MAX))
	{
		SeenSlots.clear();
		SeenBytes.clear();
		NumSeen = 0;
	}
	// Keeps the table at most half full, so FindSeen's probe meets a free slot: with 64 slots, the
	// 33rd key doubles them to 128.
	if ((NumSeen + 1) * 2 > SeenSlots.size())
	{
		std::vector<FSeenSlot> Old = MoveTemp(SeenSlots);
		SeenSlots.assign(FMath::Max<size_t>(64, Old.size() * 2), FSeenSlot());
		const size_t Mask = SeenSlots.size() - 1;
		for (const FSeenSlot& Slot : Old)
		{
			if (Slot.EntryPlusOne != 0)
			{
				// The views are rebuilt for their addresses alone; the text once there may be gone
				// and is not read.
				size_t At = size_t(HashAddresses(FKey{std::string_view(Slot.Namespace, Slot.NamespaceSize), std::string_view(Slot.Key, Slot.KeySize)})) & Mask;
				while (SeenSlots[At].EntryPlusOne != 0)
				{
					At = (At + 1) & Mask;
				}
				SeenSlots[At] = Slot;
			}
		}
	}
	const size_t Mask = SeenSlots.size() - 1;
	size_t At = size_t(HashAddresses(Key)) & Mask;
	// A slot with the same two addresses is written over whatever its sizes, so an address pair
	// keeps just its latest key.
	while (SeenSlots[At].EntryPlusOne != 0 && !(SeenSlots[At].Key == Key.Key.data() && SeenSlots[At].Namespace == Key.Namespace.data()))
	{
		At = (At + 1) & Mask;
	}
	// Counted also when a slot is written over, so that the bytes kept stay bounded too.
	++NumSeen;
	// BytesAt is the size before the append below, so the two lines must stay in this order.
	SeenSlots[At] = FSeenSlot{Key.Namespace.data(), Key.Key.data(), uint32_t(Key.Namespace.size()), uint32_t(Key.Key.size()), uint32_t(SeenBytes.size()), EntryPlusOne};
	SeenBytes.append(Key.Namespace).append(Key.Key);
}

void FZQTextCache::Add(const FKey& Key, const FText& Text)
{
	// Growing comes before FindSlot because it replaces Slots, which would leave the slot
	// reference dangling. With 64 slots, the 33rd entry triggers it.
	if ((Entries.size() + 1) * 2 > Slots.size())
	{
		Grow();
	}
	const uint64_t Hash = HashKey(Key);
	FSlot& Slot = Slots[FindSlot(Hash, Key)];
	if (Slot.EntryPlusOne != 0)
	{
		// The entry keeps its place, so remembered addresses lead to the new text as well.
		Entries[Slot.EntryPlusOne - 1].Text = Text;
		return;
	}
	std::string Folded;
	Folded.reserve(Key.Namespace.size() + 1 + Key.Key.size());
	Folded.append(Key.Namespace).append(1, ':').append(Key.Key);
	for (char& Byte : Folded)
	{
		Byte = FoldAsciiCase(Byte);
	}
	Entries.push_back(FEntry{Hash, MoveTemp(Folded), Text});
	// The push comes first, so the new size is already the entry's place plus one.
	Slot = FSlot{uint32_t(Hash >> 32), uint32_t(Entries.size())};
	RememberSeen(Key, uint32_t(Entries.size()));
}

void FZQTextCache::Add(std::string_view JoinedKey, const FText& Text)
{
	Add(SplitKey(JoinedKey), Text);
}

void FZQTextCache::Empty()
{
	// The tables go together, since both kinds of slot hold places in Entries.
	Slots.clear();
	Entries.clear();
	SeenSlots.clear();
	SeenBytes.clear();
	NumSeen = 0;
}

void FZQTextCache::Grow()
{
	Slots.assign(FMath::Max<size_t>(64, Slots.size() * 2), FSlot());
	const size_t Mask = Slots.size() - 1;
	for (size_t Index = 0; Index < Entries.size(); ++Index)
	{
		// Entries hold no key twice and keep their full hash, so they are placed again without
		// hashing or comparing keys.
		size_t At = size_t(Entries[Index].Hash) & Mask;
		while (Slots[At].EntryPlusOne != 0)
		{
			At = (At + 1) & Mask;
		}
		Slots[At] = FSlot{uint32_t(Entries[Index].Hash >> 32), uint32_t(Index + 1)};
	}
}
