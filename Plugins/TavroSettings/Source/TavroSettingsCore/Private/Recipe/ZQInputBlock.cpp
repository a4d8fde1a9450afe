// The input reader: the input block, its groups and shared contexts, and a page's bindings rows.
#include "Recipe/ZQInputReader.h"

#include "ZQHints.h"

#include <algorithm>
#include <utility>

namespace zq::model_detail
{

namespace
{

// Reads the input block with its groups and shared contexts, and the bindings rows of a page.
// CompileInputBlock sends each line to a helper that merges it into the one model->input, so
// several input blocks, even in different documents, build up a single record. Categories, action
// rules, groups and bindings rows are searched by name, pattern or id first and created only if
// not found, so a repeated statement amends the earlier one. CompileBindingsBlock stands apart: it
// writes to the page at the index it is given. Faulty lines are reported and skipped while their
// neighbours still take effect.
constexpr const char* kContextHint = "write context \"/Game/Input/IMC_Default\"";
constexpr const char* kReserveHint = "write reserve Escape F13";
constexpr const char* kCategoryHint = "write category \"Name\" [order <n>]";
constexpr const char* kGroupUsage = "group <id> \"Label\" { context \"/Game/Input/IMC_Default\" }";
constexpr const char* kSharedUsage = "shared { context \"/Game/Input/IMC_MouseLook\" }";
constexpr const char* kBindingsUsage = "bindings <id> \"Label\" { device kbm|gamepad; slots <n> }";

bool IsNonEmptyString(const Token& token)
{
    return token.kind == TokenKind::String && !token.text.empty();
}

// Adds the key names of one reserve line to keys, without duplicates. A faulty name is reported
// and skipped while the others on the line are kept: in reserve Escape 1.5 F13, Escape and F13 are
// added.
void ReadReservedKeys(LineReader& reader, const Statement& statement, std::vector<std::string>& keys)
{
    if (!reader.CheckNoBlock(statement))
    {
        return;
    }
    if (statement.args.empty())
    {
        reader.Error(statement.where, Diag::WrongShape, "'reserve' needs key names", kReserveHint);
        return;
    }
    for (const Token& argument : statement.args)
    {
        // Digit keys may be written bare, so a whole number counts as the name it is written as.
        const bool named = argument.kind == TokenKind::Word || argument.kind == TokenKind::String ||
                           (argument.kind == TokenKind::Number && argument.unit.empty() &&
                            IsWholeNumber(argument.number));
        if (!named)
        {
            reader.Error(argument.where, Diag::WrongArgumentKind, "a key name is a word, found " + argument.Describe(),
                         kReserveHint);
            continue;
        }
        PushUnique(keys, argument.text);
    }
}

// Creates a category or updates the one with the same name. The accepted shapes are a name alone,
// or a name followed by order and a whole number.
void ReadCategory(LineReader& reader, const Statement& statement, std::vector<InputCategory>& categories)
{
    if (!reader.CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    const bool named = !args.empty() && IsNonEmptyString(args[0]);
    // The int32 limits are tested here because the number is cast further down, and casting a
    // double outside them is undefined.
    const bool ordered = args.size() == 3 && args[1].IsWord("order") && args[2].kind == TokenKind::Number &&
                         args[2].unit.empty() && IsWholeNumber(args[2].number) &&
                         args[2].number >= -2147483648.0 && args[2].number <= 2147483647.0;
    // Two arguments, as in category "Move" order, fail here: the count is not 1, and ordered needs
    // exactly 3.
    if (!named || (args.size() != 1 && !ordered))
    {
        reader.Error(statement.where, Diag::WrongShape, "a category is a name in quotes and an optional order",
                     kCategoryHint);
        return;
    }
    const std::string& name = args[0].text;
    auto category = std::find_if(categories.begin(), categories.end(),
                                 [&](const InputCategory& existing) { return existing.name == name; });
    if (category == categories.end())
    {
        InputCategory added;
        added.name = name;
        // Categories without an order are numbered in steps of ten by their place in the list: 10
        // for the first, 20 for the second. The gaps leave room for an explicit order 15 between
        // them. The size is read before the push, hence the + 1.
        added.order = 10 * static_cast<std::int32_t>(categories.size() + 1);
        categories.push_back(std::move(added));
        // push_back may reallocate and invalidate the iterator, so it is set again to the new last
        // element.
        category = categories.end() - 1;
    }
    category->label = reader.MakeText(QualifyId("input.category", name), name);
    // A repeated category line without an order keeps the order it already had.
    if (ordered)
    {
        category->order = static_cast<std::int32_t>(args[2].number);
    }
}

// `hide action "<pattern>"` and `label action "<pattern>" "Label"`: both act on the rule of the pattern.
void ReadActionRule(LineReader& reader, const Statement& statement, std::vector<InputActionRule>& rules)
{
    if (!reader.CheckNoBlock(statement))
    {
        return;
    }
    const bool isLabel = statement.head.text == "label";
    const TokenRun args = statement.args;
    // The count is tested first, which makes the later reads of args[0] to args[2] valid. The
    // pattern must not be empty, but the label may be.
    const bool wellFormed = args.size() == (isLabel ? 3u : 2u) && args[0].IsWord("action") &&
                            IsNonEmptyString(args[1]) && (!isLabel || args[2].kind == TokenKind::String);
    if (!wellFormed)
    {
        reader.Error(statement.where, Diag::WrongShape,
                     Quote(statement.head.text) + " takes 'action', a pattern in quotes" +
                         (isLabel ? " and a label" : ""),
                     isLabel ? "write label action \"IA_Jump\" \"Jump\"" : "write hide action \"IA_Debug*\"");
        return;
    }
    const std::string& pattern = args[1].text;
    auto rule = std::find_if(rules.begin(), rules.end(),
                             [&](const InputActionRule& existing) { return existing.pattern == pattern; });
    // Hide and label lines with the same pattern share one rule, so hiding "IA_Debug*" and
    // labelling "IA_Debug*" gives one rule with both set. Patterns are compared as plain text, not
    // matched against each other.
    if (rule == rules.end())
    {
        InputActionRule added;
        added.pattern = pattern;
        rules.push_back(std::move(added));
        rule = rules.end() - 1;
    }
    if (isLabel)
    {
        rule->label = reader.MakeText(QualifyId("input.action", pattern), args[2].text);
    }
    else
    {
        rule->hidden = true;
    }
}

} // namespace

// Adds the quoted asset paths of one context line to list, without duplicates. Callers that need
// to know where a path was first written pass firstLocations; a null pointer leaves that out.
void InputReader::ReadContexts(const Statement& statement, std::vector<std::string>& list,
                               std::map<std::string, SourceLocation>* firstLocations)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    if (statement.args.empty())
    {
        Error(statement.where, Diag::WrongShape, "'context' needs an asset path in quotes", kContextHint);
        return;
    }
    for (const Token& argument : statement.args)
    {
        if (!IsNonEmptyString(argument))
        {
            Error(argument.where, Diag::WrongArgumentKind,
                  "a context is an asset path in quotes, found " + argument.Describe(), kContextHint);
            continue;
        }
        PushUnique(list, argument.text);
        if (firstLocations != nullptr)
        {
            // emplace does not touch an existing entry, so a path listed twice keeps the location
            // of its first mention.
            firstLocations->emplace(argument.text, argument.where);
        }
    }
}

// Stray arguments are reported but the block is still read, so its lines take effect all the same.
void InputReader::CompileInputBlock(const Statement& statement)
{
    if (!statement.args.empty())
    {
        Error(statement.args[0].where, Diag::WrongShape, "'input' takes a block only",
              "write input { reserve Escape }");
    }
    InputBlock& input = model->input;
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInInputBlock))
        {
            continue;
        }
        const std::string& word = line.head.text;
        if (word == "reserve")
        {
            ReadReservedKeys(*this, line, input.reservedKeys);
        }
        else if (word == "context")
        {
            ReadContexts(line, input.contexts, nullptr);
        }
        else if (word == "category")
        {
            ReadCategory(*this, line, input.categories);
        }
        else if (word == "hide" || word == "label")
        {
            ReadActionRule(*this, line, input.actionRules);
        }
        else if (word == "remap_unmappable")
        {
            std::string value;
            // A value other than true or false leaves the earlier setting unchanged; with several
            // valid lines, the last one wins.
            if (ReadWord(line, value, {"true", "false"}, "remap_unmappable true|false"))
            {
                input.remapUnmappable = value == "true";
            }
        }
        else if (word == "group")
        {
            CompileGroup(line);
        }
        else if (word == "shared")
        {
            CompileSharedBlock(line);
        }
        else
        {
            UnknownKeyword(line, kInInputBlock, kInputKeywords);
        }
    }
}

// Creates a group or reopens the one with the same id, then merges label, key and contexts into
// it. The id must be a bare word without a dot or a leading $.
void InputReader::CompileGroup(const Statement& statement)
{
    const TokenRun args = statement.args;
    if (args.empty() || args[0].kind != TokenKind::Word || args[0].text.find('.') != std::string::npos ||
        args[0].text.starts_with('$'))
    {
        Error(args.empty() ? statement.where : args[0].where, Diag::WrongShape,
              "'group' needs an id, a simple identifier", std::string("write ") + kGroupUsage);
        return;
    }
    if (args.size() > 2 || (args.size() == 2 && args[1].kind != TokenKind::String))
    {
        // Points at the first argument out of place. In group a b "L" that is b; in group a "L"
        // "M" it is "M". args[2] is read only when args[1] is a string, which here means there are
        // more than two arguments.
        const Token& misplaced = args[1].kind != TokenKind::String ? args[1] : args[2];
        Error(misplaced.where, Diag::WrongShape,
              "a group takes an id and a label in quotes, found " + misplaced.Describe(),
              std::string("write ") + kGroupUsage + "; contexts go inside the block");
        return;
    }
    const std::string& id = args[0].text;
    CheckIdCharacters(id, args[0].where);

    std::vector<InputGroup>& groups = model->input.groups;
    auto found = std::find_if(groups.begin(), groups.end(), [&](const InputGroup& group) { return group.id == id; });
    if (found == groups.end())
    {
        InputGroup added;
        added.id = id;
        added.location = statement.where;
        groups.push_back(std::move(added));
        found = groups.end() - 1;
        // The namespace is recorded only when the group is created, so reopening it from a
        // document with another namespace does not change it.
        groupWork[id].ns = ns;
    }
    InputGroup& group = *found;
    // This record is kept by id outside the model, so an explicit key or a context location from
    // an earlier statement is still known when the group is reopened.
    GroupWork& work = groupWork[id];
    const std::string defaultKey = QualifyId("input.group", id);
    if (args.size() == 2)
    {
        AssignText(group.label, args[1].text, defaultKey, work.explicitKey);
    }
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInGroup))
        {
            continue;
        }
        const std::string& word = line.head.text;
        std::string text;
        if (word == "context")
        {
            ReadContexts(line, group.contexts, &work.contextLocations);
        }
        else if (word == "label")
        {
            if (ReadString(line, text, kLabelUsage))
            {
                AssignText(group.label, text, defaultKey, work.explicitKey);
            }
        }
        else if (word == "key")
        {
            if (ReadString(line, text, kKeyUsage))
            {
                // The key is set on the label already read and also remembered for labels still to
                // come, so key and label lines may stand in either order. The move has to come
                // last, since Keep still needs the text.
                group.label.key = Keep(text);
                work.explicitKey = std::move(text);
            }
        }
        else
        {
            UnknownKeyword(line, kInGroup, kGroupKeywords);
        }
    }
}

// Merges the context lines of a shared block into the one shared list. Stray arguments are only
// reported, but a missing block ends the reading.
void InputReader::CompileSharedBlock(const Statement& statement)
{
    const std::string hint = std::string("write ") + kSharedUsage;
    if (!statement.args.empty())
    {
        Error(statement.args[0].where, Diag::WrongShape, "'shared' takes a block only", hint);
    }
    if (!statement.hasBlock)
    {
        Error(statement.where, Diag::WrongShape, "'shared' needs a block", hint);
        return;
    }
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInShared))
        {
            continue;
        }
        if (line.head.text == "context")
        {
            // All shared blocks use the same location map, whereas each group has its own in its
            // work record.
            ReadContexts(line, model->input.sharedContexts, &contextLocations);
        }
        else
        {
            UnknownKeyword(line, kInShared, kSharedKeywords);
        }
    }
}

// Creates a bindings row on the page or reopens the one with the same id. pageIndex is used
// without a range check, so it must be a valid index into model->pages.
void InputReader::CompileBindingsBlock(const Statement& statement, std::size_t pageIndex)
{
    const TokenRun args = statement.args;
    if (args.empty() || args.size() > 2 || args[0].kind != TokenKind::Word ||
        (args.size() == 2 && args[1].kind != TokenKind::String))
    {
        Error(statement.where, Diag::WrongShape, "'bindings' takes an id and an optional label",
              std::string("write ") + kBindingsUsage);
        return;
    }
    Page& page = model->pages[pageIndex];
    const std::string id = QualifyLocalId(args[0].text, page.id);
    auto entry = std::find_if(page.bindings.begin(), page.bindings.end(),
                              [&](const BindingsEntry& existing) { return existing.id == id; });
    // Remembered now because entry points to a real row from here on; the device check at the end
    // needs to know whether the row is new.
    const bool created = entry == page.bindings.end();
    if (created)
    {
        BindingsEntry added;
        added.id = id;
        added.location = statement.where;
        page.bindings.push_back(std::move(added));
        entry = page.bindings.end() - 1;
    }

    // The label and key of this statement only: a reopened entry does not inherit an earlier key.
    bool labelGiven = args.size() == 2;
    std::string label = labelGiven ? args[1].text : std::string();
    std::string key;
    bool deviceRead = false;
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInBindings))
        {
            continue;
        }
        const std::string& word = line.head.text;
        if (word == "device")
        {
            std::string device;
            if (ReadWord(line, device, {"kbm", "gamepad"}, "device kbm|gamepad"))
            {
                entry->device = std::move(device);
                deviceRead = true;
            }
        }
        else if (word == "slots")
        {
            std::int32_t slots = 0;
            if (!ReadWholeNumber(line, slots, "slots <1-4>"))
            {
                continue;
            }
            // A count outside 1 to 4 is refused before it is stored, so slots 5 leaves the row
            // with the value it had.
            if (slots < 1 || slots > 4)
            {
                Error(line.args[0].where, Diag::WrongArgumentKind, "a bindings page shows 1 to 4 keys per action",
                      "write slots 2");
                continue;
            }
            entry->slots = slots;
        }
        else if (word == "label")
        {
            if (ReadString(line, label, kLabelUsage))
            {
                labelGiven = true;
            }
        }
        else if (word == "key")
        {
            ReadString(line, key, kKeyUsage);
        }
        else
        {
            UnknownKeyword(line, kInBindings, kBindingsKeywords);
        }
    }
    // The text is put together after the loop, so label and key may come in any order. A label
    // without a key gets the default key built from the row's id; a key without a label changes
    // only the key and leaves the existing text.
    if (labelGiven)
    {
        entry->label = MakeText(key.empty() ? QualifyId("bindings", id) : key, label);
    }
    else if (!key.empty())
    {
        entry->label.key = Keep(key);
    }
    // Only a new row must name its device; a reopening may leave it out, because the statement
    // that created the row was already held to this. The incomplete row stays on the page after
    // the error.
    if (created && !deviceRead)
    {
        Error(statement.where, Diag::RecordIncomplete, "bindings " + Quote(id) + " has no device",
              "write device kbm or device gamepad");
    }
}

} // namespace zq::model_detail
