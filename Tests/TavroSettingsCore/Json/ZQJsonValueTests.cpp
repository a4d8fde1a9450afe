// Tests of JSON values: members, copies and sharing.
#include "ZQJson.h"
#include "Json/ZQJsonTestValues.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

using zq::JsonKind;
using zq::JsonValue;
using zq::json_test::Compact;
using zq::json_test::Number;

std::vector<std::string> Keys(const JsonValue& value)
{
    std::vector<std::string> keys;
    for (const auto& member : value.Members())
    {
        keys.push_back(member.first);
    }
    return keys;
}

TEST(JsonValue, ReadersNeverInsertAndFallBackToSharedConstants)
{
    JsonValue object;
    object.Set("a", Number(1));
    JsonValue array;
    array.Append(Number(1));
    const JsonValue text = JsonValue::FromString("5");

    for (const JsonValue* value : std::initializer_list<const JsonValue*>{&object, &array, &text})
    {
        SCOPED_TRACE(Compact(*value));
        const JsonValue& missing = value->Member("missing");
        EXPECT_EQ(&missing, &JsonValue::Null());
        EXPECT_EQ(missing.kind, JsonKind::Null);
    }
    EXPECT_EQ(object.Members().size(), 1u);
    EXPECT_EQ(&array.Members(), &JsonValue::Null().Members());
    EXPECT_EQ(&object.Items(), &JsonValue::Null().Items());
    EXPECT_EQ(&object.String(), &JsonValue::Null().String());
    EXPECT_EQ(object.Member("a").NumberOr(7), 1);

    EXPECT_EQ(text.NumberOr(7), 7);
    EXPECT_EQ(Number(0).NumberOr(7), 0);
    EXPECT_EQ(zq::json_test::Bool(true).NumberOr(7), 7);

    // A container kind with no storage reads as empty.
    EXPECT_TRUE(JsonValue::MakeObject().Members().empty());
    EXPECT_EQ(JsonValue::MakeObject().Member("a").kind, JsonKind::Null);
}

TEST(JsonValue, ChangingACopyLeavesTheOriginalAndSharesWhatIsUnchanged)
{
    JsonValue list;
    list.Append(Number(1));
    JsonValue a;
    a.Set("list", list);
    a.Set("n", Number(1));

    JsonValue b = a;
    EXPECT_EQ(a.object, b.object);
    b.Set("m", Number(2));
    b.Set("n", Number(3));
    EXPECT_EQ(Compact(a), R"({"list":[1],"n":1})");
    EXPECT_EQ(Compact(b), R"({"list":[1],"m":2,"n":3})");
    EXPECT_NE(a.object, b.object);
    // Only one level was copied: the nested array is still the same storage.
    EXPECT_EQ(a.Member("list").array, b.Member("list").array);

    JsonValue c = list;
    c.Append(Number(2));
    EXPECT_EQ(Compact(list), "[1]");
    EXPECT_EQ(Compact(c), "[1,2]");

    JsonValue d = a;
    d.Remove("n");
    EXPECT_EQ(Compact(a), R"({"list":[1],"n":1})");
    EXPECT_EQ(Compact(d), R"({"list":[1]})");

    // Changing a nested container of a copy, through the member that Set returns.
    JsonValue e = a;
    JsonValue& nested = e.Set("list", e.Member("list"));
    nested.Append(Number(9));
    EXPECT_EQ(Compact(a), R"({"list":[1],"n":1})");
    EXPECT_EQ(Compact(e), R"({"list":[1,9],"n":1})");
}

TEST(JsonValue, RemovingAnAbsentKeyDoesNotCopySharedStorage)
{
    JsonValue a;
    a.Set("x", Number(1));
    JsonValue b = a;
    b.Remove("absent");
    EXPECT_EQ(a.object, b.object);
    EXPECT_EQ(a.object.use_count(), 2);

    JsonValue text = JsonValue::FromString("x");
    text.Remove("x");
    EXPECT_EQ(text.kind, JsonKind::String);
    JsonValue empty = JsonValue::MakeObject();
    empty.Remove("x");
    EXPECT_EQ(empty.object, nullptr);
}

TEST(JsonValue, SetAndAppendReplaceAValueOfAnotherKind)
{
    JsonValue number = Number(5);
    number.Set("k", JsonValue::FromString("v"));
    EXPECT_EQ(number.kind, JsonKind::Object);
    EXPECT_EQ(number.number, 0);
    EXPECT_EQ(Compact(number), R"({"k":"v"})");

    JsonValue object;
    object.Set("k", Number(1));
    object.Append(Number(2));
    EXPECT_EQ(object.kind, JsonKind::Array);
    EXPECT_EQ(object.object, nullptr);
    EXPECT_EQ(Compact(object), "[2]");

    JsonValue flag = zq::json_test::Bool(true);
    flag.Append(JsonValue());
    EXPECT_FALSE(flag.boolean);
    EXPECT_EQ(Compact(flag), "[null]");

    JsonValue text = JsonValue::FromString("old");
    text.Append(Number(1));
    EXPECT_EQ(text.text, "");
}

TEST(JsonValue, SetReplacesTheWholeMemberAndReturnsIt)
{
    JsonValue object;
    JsonValue inner;
    inner.Append(Number(1));
    object.Set("k", inner);
    JsonValue& stored = object.Set("k", JsonValue::FromString("s"));
    EXPECT_EQ(&stored, &object.Member("k"));
    EXPECT_EQ(stored.kind, JsonKind::String);
    EXPECT_EQ(stored.array, nullptr);
    stored.Set("deep", Number(2));
    EXPECT_EQ(Compact(object), R"({"k":{"deep":2}})");

    // Setting a value into itself stores its old contents, not a cycle.
    object.Set("self", object);
    EXPECT_EQ(Compact(object), R"({"k":{"deep":2},"self":{"k":{"deep":2}}})");
}

TEST(JsonValue, MembersAreOrderedByBytes)
{
    JsonValue object;
    for (const char* key : {"b", "a", "c", "ab", "B", "\xC3\xA9", "z", ""})
    {
        object.Set(key, Number(1));
    }
    const std::vector<std::string> expected = {"", "B", "a", "ab", "b", "c", "z", "\xC3\xA9"};
    EXPECT_EQ(Keys(object), expected);
}

TEST(JsonValue, FromStringListsMakesOneArrayPerEntry)
{
    const std::map<std::string, std::vector<std::string>> lists = {
        {"move.jump", {"SpaceBar", "", "Gamepad_FaceButton_Bottom"}},
        {"move.crouch", {}},
    };
    EXPECT_EQ(Compact(JsonValue::FromStringLists(lists)),
              R"({"move.crouch":[],"move.jump":["SpaceBar","","Gamepad_FaceButton_Bottom"]})");
    const JsonValue none = JsonValue::FromStringLists({});
    EXPECT_EQ(none.kind, JsonKind::Object);
    EXPECT_EQ(Compact(none), "{}");
}

JsonValue Parse(const std::string& text)
{
    JsonValue value;
    std::string error;
    EXPECT_TRUE(zq::ParseJson(text, value, error, zq::JsonLimits{1u << 24, 64})) << error;
    return value;
}

// A parsed document lives in one arena: whatever part of it a value keeps must outlive the rest.
TEST(JsonValue, PartsOfAParsedDocumentOutliveIt)
{
    JsonValue list;
    JsonValue inner;
    std::string key;
    std::string text;
    {
        const JsonValue document = Parse(R"({"list":[1,{"k":"v"}],"name":"a long enough text to leave the small buffer"})");
        list = document.Member("list");
        inner = document.Member("list").Items()[1];
        key = std::string(document.Members()[0].first);
        text = document.Member("name").String();
    }
    EXPECT_EQ(Compact(list), R"([1,{"k":"v"}])");
    EXPECT_EQ(Compact(inner), R"({"k":"v"})");
    EXPECT_EQ(key, "list");
    EXPECT_EQ(text, "a long enough text to leave the small buffer");

    // A String copied out of a document has bytes of its own.
    JsonValue name;
    {
        name = Parse(R"({"n":"held"})").Member("n");
    }
    EXPECT_EQ(name.String(), "held");
    EXPECT_EQ(Parse(R"("top level text")").String(), "top level text");
}

TEST(JsonValue, ChangingAParsedDocumentCopiesOneLevel)
{
    const JsonValue document = Parse(R"({"a":{"x":1},"b":[1,2]})");
    JsonValue changed = document;
    changed.Set("c", Number(3));
    changed.Remove("a");
    JsonValue list = changed.Member("b");
    list.Append(Number(3));
    changed.Set("b", list);
    EXPECT_EQ(Compact(document), R"({"a":{"x":1},"b":[1,2]})");
    EXPECT_EQ(Compact(changed), R"({"b":[1,2,3],"c":3})");
    // Members that did not change still share the document's storage.
    JsonValue kept = document;
    kept.Set("z", Number(0));
    EXPECT_EQ(kept.Member("a").object, document.Member("a").object);
    EXPECT_EQ(Compact(kept.Member("a")), R"({"x":1})");
}

// A key may view the very document a change drops: it stays readable until the change is made.
TEST(JsonValue, AKeyFromTheValueItselfOutlivesTheChange)
{
    JsonValue list = Parse(R"(["a key long enough to leave any small buffer"])");
    list.Set(list.Items()[0].String(), Number(1));
    EXPECT_EQ(Compact(list), R"({"a key long enough to leave any small buffer":1})");

    JsonValue object = Parse(R"({"a member named after itself":"a member named after itself","b":2})");
    object.Remove(object.Member("a member named after itself").String());
    EXPECT_EQ(Compact(object), R"({"b":2})");
}

// The same value with storage of its own at every level, built by Set and Append.
JsonValue Built(const JsonValue& parsed)
{
    switch (parsed.kind)
    {
    case JsonKind::String:
        return JsonValue::FromString(parsed.String());
    case JsonKind::Array:
    {
        JsonValue array;
        array.kind = JsonKind::Array;
        for (const JsonValue& item : parsed.Items())
        {
            array.Append(Built(item));
        }
        return array;
    }
    case JsonKind::Object:
    {
        JsonValue object = JsonValue::MakeObject();
        for (const auto& member : parsed.Members())
        {
            object.Set(member.first, Built(member.second));
        }
        return object;
    }
    default:
        return parsed;
    }
}

// The part of value a path of steps names: a step of digits is an item, any other a member.
const JsonValue& PartOf(const JsonValue& value, const std::string& step)
{
    return !step.empty() && step.find_first_not_of("0123456789") == std::string::npos
               ? value.Items()[std::stoul(step)]
               : value.Member(step);
}

// Walking a document by assigning each part to the value that holds it: the part is copied or taken
// whole before the value lets go of the storage the part lives in.
TEST(JsonValue, AValueAssignedAPartOfItselfKeepsThePart)
{
    struct Case
    {
        bool built; // the document rebuilt with storage of its own at every level
        const char* document;
        std::vector<std::string> steps; // one assignment per step
        const char* expected;
    };
    const Case cases[] = {
        {false, R"([{"a":1}])", {"0"}, R"({"a":1})"},
        {false, R"({"k":{"a":[1,2]}})", {"k"}, R"({"a":[1,2]})"},
        {false, R"({"k":[{"a":"xyz"}]})", {"k", "0"}, R"({"a":"xyz"})"},
        {true, R"([{}])", {"0"}, "{}"},
        {true, R"([{"s":"a long string value that is not small"}])", {"0"}, R"({"s":"a long string value that is not small"})"},
        {false, R"({"k":"a long string value that is not small"})", {"k"}, R"("a long string value that is not small")"},
        {true, R"({"k":"a long string value that is not small"})", {"k"}, R"("a long string value that is not small")"},
        // Every kind of item of a one-item parsed array.
        {false, R"(["a long string value that is not small"])", {"0"}, R"("a long string value that is not small")"},
        {false, "[5]", {"0"}, "5"},
        {false, "[true]", {"0"}, "true"},
        {false, "[null]", {"0"}, "null"},
        {false, "[[1,[2]]]", {"0", "1"}, "[2]"},
        {true, R"([{"k":[1,[2]]}])", {"0", "k", "1"}, "[2]"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.built ? "built " : "parsed ") + test.document);
        // Each value is the only holder of its storage: nothing else keeps the part alive.
        JsonValue copied = test.built ? Built(Parse(test.document)) : Parse(test.document);
        JsonValue moved = test.built ? Built(Parse(test.document)) : Parse(test.document);
        for (const std::string& step : test.steps)
        {
            copied = PartOf(copied, step);
            // Parts are read only, so std::move of one copies it too.
            moved = std::move(PartOf(moved, step));
        }
        EXPECT_EQ(Compact(copied), test.expected);
        EXPECT_EQ(Compact(moved), test.expected);
    }
}

// A member that Set returns is a part that can be moved from: the value takes it whole.
TEST(JsonValue, AValueMovedAPartOfItselfTakesThePart)
{
    for (const bool built : {false, true})
    {
        SCOPED_TRACE(built ? "built" : "parsed");
        const JsonValue document = Parse(R"({"k":[{"a":"a long string value that is not small"}],"z":[3]})");
        JsonValue value = built ? Built(document) : document;
        JsonValue& part = value.Set("k", value.Member("k"));
        value = std::move(part);
        EXPECT_EQ(Compact(value), R"([{"a":"a long string value that is not small"}])");

        JsonValue& list = value.Set("list", value);
        list.Append(JsonValue::FromString("another string long enough to need the heap"));
        value = std::move(list);
        EXPECT_EQ(Compact(value), R"([{"a":"a long string value that is not small"},"another string long enough to need the heap"])");
    }
}

// Assigning a value, a text or a storage reference to itself, by copy or by move, keeps it whole.
TEST(JsonValue, SelfAssignmentKeepsTheValue)
{
    const char* const document = R"({"k":[1,{"a":"a long string value that is not small"}],"s":"text"})";
    for (const bool built : {false, true})
    {
        SCOPED_TRACE(built ? "built" : "parsed");
        JsonValue value = built ? Built(Parse(document)) : Parse(document);
        JsonValue& same = value;
        value = same;
        EXPECT_EQ(Compact(value), document);
        value = std::move(same);
        EXPECT_EQ(Compact(value), document);

        zq::JsonStorageRef<zq::JsonObject>& sameObject = value.object;
        const zq::JsonObject* const storage = &*value.object;
        value.object = sameObject;
        EXPECT_EQ(&*value.object, storage);
        value.object = std::move(sameObject);
        EXPECT_EQ(&*value.object, storage);
        EXPECT_EQ(value.object.use_count(), 1);
        EXPECT_EQ(Compact(value), document);

        JsonValue text = value.Member("k").Items()[1].Member("a");
        zq::JsonText& sameText = text.text;
        text.text = sameText;
        EXPECT_EQ(text.String(), "a long string value that is not small");
        text.text = std::move(sameText);
        EXPECT_EQ(text.String(), "a long string value that is not small");
    }
    zq::JsonText owned("a text of its own, long enough for the heap");
    zq::JsonText& sameOwned = owned;
    owned = sameOwned;
    owned = std::move(sameOwned);
    EXPECT_EQ(owned, "a text of its own, long enough for the heap");
}

// Values nested far deeper than any document the reader takes are written and freed without
// recursion.
TEST(JsonValue, DeepValuesAreWrittenAndFreedWithoutRecursion)
{
    constexpr int levels = 200000;
    std::string expected;
    {
        JsonValue value = Number(1);
        for (int i = 0; i < levels; ++i)
        {
            JsonValue outer;
            if (i % 2 == 0)
            {
                outer.Append(std::move(value));
            }
            else
            {
                outer.Set("k", std::move(value));
            }
            value = std::move(outer);
        }
        std::string text;
        zq::WriteJson(text, value, -1, 0);
        EXPECT_EQ(text.size(), 200000u / 2 * (2 + 6) + 1);
        EXPECT_EQ(text.substr(0, 12), R"({"k":[{"k":[)");
    }
    // A shared inner part stays when the outer value goes.
    JsonValue inner;
    {
        JsonValue outer;
        outer.Set("k", Number(2));
        JsonValue wrap;
        wrap.Append(outer);
        inner = wrap.Items()[0];
    }
    EXPECT_EQ(Compact(inner), R"({"k":2})");
}

} // namespace
