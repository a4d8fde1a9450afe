// The storage behind JSON values: the arena of a parsed document, storage of a value's own, and
// the one way into the private parts of values for the reader and the value functions.
#pragma once

#include "ZQJson.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zq::json_detail
{

// The nodes and texts of one parsed document, allocated one after the other in large chunks and
// freed all at once when the last value that holds a part of the document goes. Values in the
// arena are never destroyed one by one: they own nothing outside it.
struct Arena
{
    std::atomic<std::size_t> references{1}; // the reader's hold until the document is complete

    explicit Arena(std::size_t firstChunkBytes) : nextChunkBytes(firstChunkBytes)
    {
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena();

    void* Allocate(std::size_t bytes, std::size_t alignment)
    {
        const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(next) + alignment - 1) & ~(alignment - 1);
        if (next == nullptr || at + bytes > reinterpret_cast<std::uintptr_t>(end))
        {
            return AllocateInNewChunk(bytes, alignment);
        }
        next = reinterpret_cast<char*>(at + bytes);
        return reinterpret_cast<void*>(at);
    }

    template <typename T>
    T* AllocateArray(std::size_t count)
    {
        return static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
    }

private:
    struct Chunk
    {
        Chunk* previous = nullptr;
    };

    void* AllocateInNewChunk(std::size_t bytes, std::size_t alignment);

    Chunk* chunks = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    std::size_t nextChunkBytes = 0;
};

// Drops one hold on the arena; the last one frees it.
void ReleaseArena(Arena& arena) noexcept;

// Storage of a value's own, on the heap: its entries in a vector the view is kept in step with.
template <typename Entry>
struct OwnedEntries : JsonEntries<Entry>
{
    std::vector<Entry> entries;
};

// The private parts of values, for the reader and the value functions alone.
struct Access
{
    template <typename Entry>
    static StorageHeader& Header(JsonEntries<Entry>& storage)
    {
        return storage.header;
    }

    // Points the view of storage at its entries.
    template <typename Entry>
    static void SetEntries(JsonEntries<Entry>& storage, const Entry* first, std::size_t count)
    {
        storage.first = first;
        storage.count = count;
    }

    template <typename Entry>
    static void Sync(OwnedEntries<Entry>& storage)
    {
        SetEntries(storage, storage.entries.data(), storage.entries.size());
    }

    // Points an empty text at bytes that live as long as the value that holds the text: a
    // document's arena.
    static void Borrow(JsonText& text, std::string_view bytes)
    {
        text.bytes = bytes.data();
        text.sizeAndOwned = bytes.size();
    }

    // Points an empty reference at storage without counting a user, for a value inside the
    // arena that holds the storage.
    template <typename Contents>
    static void Borrow(JsonStorageRef<Contents>& reference, Contents* storage)
    {
        reference.bits = reinterpret_cast<std::uintptr_t>(storage) | JsonStorageRef<Contents>::BorrowedBit;
    }

    // A reference that takes over a count its caller already holds.
    template <typename Contents>
    static JsonStorageRef<Contents> Adopt(Contents* storage)
    {
        JsonStorageRef<Contents> reference;
        reference.bits = reinterpret_cast<std::uintptr_t>(storage);
        return reference;
    }

    template <typename Contents>
    static Contents* Get(const JsonStorageRef<Contents>& reference)
    {
        return reference.Get();
    }

    // Empties the reference without releasing it; returns the storage when the reference held a
    // count of it, which the caller now holds.
    template <typename Contents>
    static Contents* Take(JsonStorageRef<Contents>& reference)
    {
        const std::uintptr_t bits = reference.bits;
        reference.bits = 0;
        return (bits & JsonStorageRef<Contents>::BorrowedBit) != 0 ? nullptr : reinterpret_cast<Contents*>(bits);
    }
};

} // namespace zq::json_detail
