// Small builders for the JSON tests.
#pragma once

#include "ZQJson.h"

#include <initializer_list>
#include <string>

// Small builders for the JSON tests: scalar values are made by setting a kind and its field.
namespace zq::json_test
{

inline JsonValue Number(double x)
{
    JsonValue value;
    value.kind = JsonKind::Number;
    value.number = x;
    return value;
}

inline JsonValue Bool(bool b)
{
    JsonValue value;
    value.kind = JsonKind::Bool;
    value.boolean = b;
    return value;
}

inline JsonValue Array(std::initializer_list<JsonValue> items)
{
    JsonValue value;
    value.kind = JsonKind::Array;
    for (const JsonValue& item : items)
    {
        value.Append(item);
    }
    return value;
}

inline std::string Write(const JsonValue& value, int indent, int depth = 0)
{
    std::string out;
    WriteJson(out, value, indent, depth);
    return out;
}

inline std::string Compact(const JsonValue& value)
{
    return Write(value, -1);
}

} // namespace zq::json_test
