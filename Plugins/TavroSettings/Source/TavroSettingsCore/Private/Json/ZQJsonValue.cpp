#include "ZQJson.h"

#include <utility>

namespace zq
{

namespace
{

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

const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

// Set and Append drop whatever the value held before it changes kind.
void BecomeEmpty(JsonValue& value, JsonKind kind)
{
    if (value.kind != kind)
    {
        value = JsonValue();
        value.kind = kind;
    }
}

// Gives the value storage of its own: created when missing, copied one level when shared.
template <typename Container>
Container& OwnStorage(std::shared_ptr<Container>& storage)
{
    if (!storage)
    {
        storage = std::make_shared<Container>();
    }
    else if (storage.use_count() > 1)
    {
        storage = std::make_shared<Container>(*storage);
    }
    return *storage;
}

} // namespace

const JsonValue& JsonValue::Member(const std::string& key) const
{
    if (kind != JsonKind::Object || !object)
    {
        return Null();
    }
    const auto found = object->find(key);
    return found == object->end() ? Null() : found->second;
}

const JsonArray& JsonValue::Items() const
{
    return kind == JsonKind::Array && array ? *array : EmptyItems();
}

const JsonObject& JsonValue::Members() const
{
    return kind == JsonKind::Object && object ? *object : EmptyMembers();
}

const std::string& JsonValue::String() const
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

JsonValue JsonValue::FromString(std::string text)
{
    JsonValue value;
    value.kind = JsonKind::String;
    value.text = std::move(text);
    return value;
}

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
        if (!strings.empty())
        {
            list.array = std::make_shared<JsonArray>();
            list.array->reserve(strings.size());
            for (const std::string& text : strings)
            {
                list.array->push_back(FromString(text));
            }
        }
        result.Set(key, std::move(list));
    }
    return result;
}

JsonValue& JsonValue::Set(std::string key, JsonValue value)
{
    BecomeEmpty(*this, JsonKind::Object);
    JsonObject& members = OwnStorage(object);
    JsonValue& member = members[std::move(key)];
    member = std::move(value);
    return member;
}

void JsonValue::Remove(const std::string& key)
{
    if (kind != JsonKind::Object || !object || object->find(key) == object->end())
    {
        return;
    }
    OwnStorage(object).erase(key);
}

void JsonValue::Append(JsonValue value)
{
    BecomeEmpty(*this, JsonKind::Array);
    OwnStorage(array).push_back(std::move(value));
}

} // namespace zq
