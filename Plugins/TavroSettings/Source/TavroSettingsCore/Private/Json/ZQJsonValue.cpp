// JSON values: texts, shared storage with its copy on write and its freeing, and members found by
// binary search.
#include "ZQJson.h"

#include "Json/ZQJsonStorage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace zq
{

// Implements JSON values whose arrays and objects are shared by reference count and copied only
// when changed. Storage either belongs to a parsed document's arena, where the arena carries one
// count for the whole document, or stands on the heap with a count of its own. Reads go through a
// view of the entries and fall back to shared empty values, while Set, Remove and Append open an
// OwnedChange, which first makes the storage exclusive and brings the view up to date when it
// ends. Members must stay sorted by key, because lookup and insertion both use binary search.
JsonText::JsonText(std::string_view text)
{
    if (!text.empty())
    {
        char* const copy = new char[text.size()];
        std::memcpy(copy, text.data(), text.size());
        bytes = copy;
        sizeAndOwned = text.size() | OwnedBit;
    }
}

namespace json_detail
{

Arena::~Arena()
{
    while (chunks != nullptr)
    {
        // The link lives inside the chunk, so it has to be read before the chunk is freed.
        Chunk* const previous = chunks->previous;
        chunks->~Chunk();
        ::operator delete(chunks);
        chunks = previous;
    }
}

void* Arena::AllocateInNewChunk(std::size_t bytes, std::size_t alignment)
{
    // Chunks double up to this size; a larger request gets a chunk of its own size.
    constexpr std::size_t largestChunk = std::size_t{1} << 16;
    // Adding the alignment leaves room for the worst padding, so the Allocate call below cannot
    // miss again: 100 bytes aligned to 8 ask for 108, and at most 7 go to padding.
    const std::size_t usable = std::max(nextChunkBytes, bytes + alignment);
    // The outer max keeps a first size above the limit from shrinking: 4096 grows to 8192, while
    // 100000 stays at 100000.
    nextChunkBytes = std::max(nextChunkBytes, std::min(nextChunkBytes * 2, largestChunk));
    Chunk* const chunk = new (::operator new(sizeof(Chunk) + usable)) Chunk{chunks};
    chunks = chunk;
    next = reinterpret_cast<char*>(chunk + 1);
    end = next + usable;
    return Allocate(bytes, alignment);
}

void ReleaseArena(Arena& arena) noexcept
{
    // Release and acquire together make everything other threads did with the document visible to
    // the thread that deletes it.
    if (arena.references.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        delete &arena;
    }
}

// Storage in an arena is counted on the arena, so one value taken from a document keeps the whole
// document alive. Relaxed order is enough because the caller already has a hold.
void Retain(StorageHeader& storage) noexcept
{
    (storage.arena != nullptr ? storage.arena->references : storage.references)
        .fetch_add(1, std::memory_order_relaxed);
}

// For storage in an arena this is the number of holds on the whole document, not on this one array
// or object.
std::size_t UseCount(const StorageHeader& storage) noexcept
{
    return (storage.arena != nullptr ? storage.arena->references : storage.references)
        .load(std::memory_order_relaxed);
}

namespace
{

// Storage whose last reference went, waiting to be freed. Freeing one storage drops its entries'
// references, and storage that loses its last one joins the list instead of being freed from
// inside, so that no depth of nesting deepens the call stack.
struct FreeList
{
    OwnedEntries<JsonValue>* arrays = nullptr;
    OwnedEntries<JsonMember>* objects = nullptr;

    template <typename Entry>
    void Drop(JsonStorageRef<JsonEntries<Entry>>& reference, OwnedEntries<Entry>*& list)
    {
        JsonEntries<Entry>* const storage = Access::Take(reference);
        // Take gives null for an empty reference and for a borrowed one; neither holds a count to
        // give back.
        if (storage == nullptr)
        {
            return;
        }
        StorageHeader& header = Access::Header(*storage);
        if (header.arena != nullptr)
        {
            ReleaseArena(*header.arena);
        }
        else if (header.references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            // Nobody else can reach the storage now, so its header can carry the link of the list.
            // The cast relies on storage without an arena being an OwnedEntries.
            header.nextToFree = list;
            list = static_cast<OwnedEntries<Entry>*>(storage);
        }
    }

    void Drop(JsonValue& value)
    {
        Drop(value.array, arrays);
        Drop(value.object, objects);
    }

    // The list must not be empty: its first storage is read without a check.
    template <typename Entry>
    static OwnedEntries<Entry>* Pop(OwnedEntries<Entry>*& list)
    {
        OwnedEntries<Entry>* const storage = list;
        list = static_cast<OwnedEntries<Entry>*>(Access::Header(*storage).nextToFree);
        return storage;
    }

    void FreeAll()
    {
        while (arrays != nullptr || objects != nullptr)
        {
            if (arrays != nullptr)
            {
                OwnedEntries<JsonValue>* const storage = Pop(arrays);
                for (JsonValue& item : storage->entries)
                {
                    Drop(item);
                }
                // The loop has emptied the references of the entries, so their destructors find
                // nothing to release and do not recurse.
                delete storage;
            }
            else
            {
                OwnedEntries<JsonMember>* const storage = Pop(objects);
                for (JsonMember& member : storage->entries)
                {
                    Drop(member.second);
                }
                delete storage;
            }
        }
    }
};

} // namespace

template <typename Entry>
void Release(JsonEntries<Entry>* storage) noexcept
{
    // Takes over the count the caller is giving up; Drop then empties this reference, so its
    // destructor does not release a second time.
    JsonStorageRef<JsonEntries<Entry>> last = Access::Adopt(storage);
    FreeList list;
    if constexpr (std::is_same_v<Entry, JsonValue>)
    {
        list.Drop(last, list.arrays);
    }
    else
    {
        list.Drop(last, list.objects);
    }
    list.FreeAll();
}

// The template is defined only in this source file, so both entry types are instantiated here for
// other files to link against.
template void Release<JsonValue>(JsonEntries<JsonValue>* storage) noexcept;
template void Release<JsonMember>(JsonEntries<JsonMember>* storage) noexcept;

} // namespace json_detail

namespace
{

using json_detail::Access;
using json_detail::OwnedEntries;

// Accessors return references, so a value without storage needs an empty object that outlives the
// call.
const JsonArray& EmptyItems()
{
    static const JsonArray empty;
    return empty;
}

const JsonObject& EmptyMembers()
{
    static const JsonObject empty;
    return empty;
}

const JsonText& EmptyText()
{
    static const JsonText empty;
    return empty;
}

// Keys compare byte by byte, so "Z" sorts before "a". Set and the lookups must share this order.
bool KeyBefore(const JsonMember& member, std::string_view key)
{
    return member.first.View() < key;
}

const JsonMember* FindMember(const JsonObject& members, std::string_view key)
{
    const JsonMember* const found = std::lower_bound(members.begin(), members.end(), key, KeyBefore);
    // lower_bound gives the first key not less than the one sought: with "a" and "c" stored, "b"
    // lands on "c", hence the test for equality.
    return found != members.end() && found->first.View() == key ? found : nullptr;
}

// Set and Append drop whatever the value held before it changes kind. The old contents are
// returned, for a caller whose key may view them to drop once the change is made.
JsonValue BecomeEmpty(JsonValue& value, JsonKind kind)
{
    JsonValue before;
    if (value.kind != kind)
    {
        before = std::move(value);
        // Starts from a fresh value so that no field of the old kind remains, whatever the move
        // left behind.
        value = JsonValue();
        value.kind = kind;
    }
    return before;
}

// Storage of the value's own for one change: created when missing, copied one level when shared
// or read from a document. The view follows the entries when the change ends.
template <typename Entry>
class OwnedChange
{
public:
    explicit OwnedChange(JsonStorageRef<JsonEntries<Entry>>& reference)
    {
        JsonEntries<Entry>* const storage = Access::Get(reference);
        if (storage != nullptr)
        {
            const json_detail::StorageHeader& header = Access::Header(*storage);
            // A count of one means no other value sees the storage, so it can be changed in place.
            // The acquire pairs with the release in Drop, so a former user's reads are over before
            // the change.
            if (header.arena == nullptr && header.references.load(std::memory_order_acquire) == 1)
            {
                owned = static_cast<OwnedEntries<Entry>*>(storage);
                return;
            }
        }
        auto copy = std::make_unique<OwnedEntries<Entry>>();
        if (storage != nullptr)
        {
            // Copying the entries shares any nested arrays and objects, which are copied in turn
            // only when they are changed themselves.
            copy->entries.assign(storage->begin(), storage->end());
            Access::Sync(*copy);
        }
        owned = copy.release();
        previous = std::exchange(reference, Access::Adopt<JsonEntries<Entry>>(owned));
    }
    OwnedChange(const OwnedChange&) = delete;
    OwnedChange& operator=(const OwnedChange&) = delete;
    // A change to the vector may move its entries, so the view is stale until this runs; do not
    // read the value through it while a change is open.
    ~OwnedChange()
    {
        Access::Sync(*owned);
    }

    std::vector<Entry>& Entries()
    {
        return owned->entries;
    }

private:
    OwnedEntries<Entry>* owned = nullptr;
    // The storage this value held before the copy, kept until the change is made: the key or the
    // value being stored may view it.
    JsonStorageRef<JsonEntries<Entry>> previous;
};

} // namespace

// A missing key or a value of another kind gives the shared null, so lookups can be chained
// without checks between them.
const JsonValue& JsonValue::Member(std::string_view key) const
{
    if (kind != JsonKind::Object || !object)
    {
        return Null();
    }
    const JsonMember* const found = FindMember(*object, key);
    return found != nullptr ? found->second : Null();
}

const JsonArray& JsonValue::Items() const
{
    return kind == JsonKind::Array && array ? *array : EmptyItems();
}

const JsonObject& JsonValue::Members() const
{
    return kind == JsonKind::Object && object ? *object : EmptyMembers();
}

const JsonText& JsonValue::String() const
{
    return kind == JsonKind::String ? text : EmptyText();
}

double JsonValue::NumberOr(double fallback) const
{
    return kind == JsonKind::Number ? number : fallback;
}

const JsonValue& JsonValue::Null()
{
    static const JsonValue null;
    return null;
}

JsonValue JsonValue::FromString(std::string_view text)
{
    JsonValue value;
    value.kind = JsonKind::String;
    value.text = JsonText(text);
    return value;
}

// No storage is allocated until the first Set.
JsonValue JsonValue::MakeObject()
{
    JsonValue value;
    value.kind = JsonKind::Object;
    return value;
}

JsonValue JsonValue::FromStringLists(const std::map<std::string, std::vector<std::string>>& lists)
{
    JsonValue result = MakeObject();
    for (const auto& [key, strings] : lists)
    {
        JsonValue list;
        list.kind = JsonKind::Array;
        // An empty list stays an array without storage, which Items reads as empty. The block also
        // ends the change, and so updates the view, before the list is moved into the result.
        if (!strings.empty())
        {
            OwnedChange<JsonValue> change(list.array);
            change.Entries().reserve(strings.size());
            for (const std::string& text : strings)
            {
                change.Entries().push_back(FromString(text));
            }
        }
        result.Set(key, std::move(list));
    }
    return result;
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue value)
{
    // Declared before the change so that it is destroyed after it: the key may point into the old
    // contents.
    const JsonValue before = BecomeEmpty(*this, JsonKind::Object);
    OwnedChange<JsonMember> change(object);
    std::vector<JsonMember>& members = change.Entries();
    auto at = members.end();
    // Keys arriving in ascending order, as from the map in FromStringLists, go straight to the end
    // without a search.
    if (!members.empty() && !(members.back().first.View() < key))
    {
        at = std::lower_bound(members.begin(), members.end(), key, KeyBefore);
    }
    if (at != members.end() && at->first.View() == key)
    {
        at->second = std::move(value);
    }
    else
    {
        // The key is copied into its own text before the insertion moves any members it may point
        // into.
        at = members.insert(at, JsonMember{JsonText(key), std::move(value)});
    }
    // The reference points into the vector, so a later insertion or removal can invalidate it.
    return at->second;
}

void JsonValue::Remove(std::string_view key)
{
    // Looking first keeps shared storage from being copied when there is nothing to remove.
    if (kind != JsonKind::Object || !object || FindMember(*object, key) == nullptr)
    {
        return;
    }
    OwnedChange<JsonMember> change(object);
    std::vector<JsonMember>& members = change.Entries();
    // Searches again because the change may have copied the members elsewhere; the check above
    // guarantees that the key is there.
    members.erase(std::lower_bound(members.begin(), members.end(), key, KeyBefore));
}

void JsonValue::Append(JsonValue value)
{
    BecomeEmpty(*this, JsonKind::Array);
    OwnedChange<JsonValue> change(array);
    change.Entries().push_back(std::move(value));
}

} // namespace zq
