// The value reader's options blocks, option lines and previews.
#include "Recipe/ZQValueReader.h"

#include "ZQHints.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zq::model_detail
{

namespace
{

// Reads options blocks, option lines and previews into a setting and its compile record, merging
// with what earlier layers left there. ReadOptions handles the source and the fallback and sends
// the other entries to ReadOption, which checks the head, finds or adds the option and then reads
// its block. OptionIds serves one block: it knows the ids listed so far and where each option
// sits, so it must be told of each new option. Set and unset lines are only recorded here;
// ResolveValueLines resolves their targets and values.
constexpr const char* kOptionSources[] = {
    "monitors",       "resolutions", "frame_limits",   "audio_devices",  "cultures",      "rhis",
    "quality_levels", "upscalers",   "upscaler_modes", "framegen_modes", "latency_modes",
};

// "image" is the one kind that takes a file; ReadPreview branches on that word, so the two must
// stay in step.
constexpr const char* kPreviewKinds[] = {"brightness", "subtitles", "colorblind", "image"};

constexpr const char* kOptionsUsage = "options { <id> \"Label\" \xE2\x80\xA6 } or options from <source>";
constexpr const char* kOptionUsage = "<id> \"Label\" [{ available when \xE2\x80\xA6; enabled when \xE2\x80\xA6 else "
                                     "\"\xE2\x80\xA6\"; set <setting> <value> }]";
constexpr const char* kPreviewUsage = "preview brightness|subtitles|colorblind, or preview image \"file.png\"";

} // namespace

// Picks the lookup once for the whole block. Existing options plus block lines is the most the
// list can grow to, so 3 options and 5 lines count as 8 against the threshold. Below it the lists
// are scanned, from it on the maps are used.
OptionIds::OptionIds(const std::vector<Option>& options, std::size_t blockLines)
    : indexed(options.size() + blockLines >= kIndexedOptionsFrom)
{
    if (!indexed)
    {
        listed.reserve(blockLines);
        return;
    }
    listedIds.reserve(blockLines);
    positions.reserve(options.size() + blockLines);
    for (std::size_t i = 0; i < options.size(); ++i)
    {
        // A later option of the same id stands for it, as the backward scan finds it.
        positions[options[i].id] = static_cast<std::int64_t>(i);
    }
}

// Returns true the first time this block lists the id and false on a repeat. Options of earlier
// layers are not counted: the constructor puts them into `positions` only, so a later layer may
// name them again.
bool OptionIds::List(const std::string& id)
{
    if (indexed)
    {
        return listedIds.emplace(id, 0).second;
    }
    if (std::find(listed.begin(), listed.end(), id) != listed.end())
    {
        return false;
    }
    listed.push_back(id);
    return true;
}

std::int64_t OptionIds::Position(const std::vector<Option>& options, const std::string& id) const
{
    if (indexed)
    {
        return positions.at(id);
    }
    // Scans from the back, so the last of several equal ids wins: for a, b, a the id a gives 2.
    // Testing before the decrement ends the loop cleanly at 0 and on an empty list.
    for (std::size_t i = options.size(); i-- > 0;)
    {
        if (options[i].id == id)
        {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

// Call it right after appending, since it reads the last option. The scanning mode needs no update
// because it looks at the list itself.
void OptionIds::Added(const std::vector<Option>& options)
{
    if (indexed)
    {
        positions[options.back().id] = static_cast<std::int64_t>(options.size() - 1);
    }
}

// A source and a block can stand together: the arguments are read first, then the block's entries.
// A malformed source ends the method before any entry is read.
void ValueReader::ReadOptions(const Statement& statement, Setting& setting, SettingCompileRecord& record)
{
    const TokenRun args = statement.args;
    if (args.empty() && !statement.hasBlock)
    {
        Error(statement.where, Diag::WrongShape, "'options' needs a block or a source",
              std::string("write ") + kOptionsUsage);
        return;
    }
    if (!args.empty())
    {
        if (!args[0].IsWord("from") || args.size() < 2 || args[1].kind != TokenKind::Word)
        {
            Error(args[0].where, Diag::WrongShape, "unexpected " + args[0].Describe() + " after 'options'",
                  std::string("write ") + kOptionsUsage);
            return;
        }
        std::vector<Parameter> parameters;
        // Parameters go into a local list, so a failure here leaves the setting's earlier source
        // and parameters untouched.
        if (!ReadParameters(args, 2, args.size(), parameters, "options from <source> [name=value \xE2\x80\xA6]"))
        {
            return;
        }
        const std::string& source = args[1].text;
        setting.optionSource = ViewOf(args[1]);
        setting.optionSourceParams = std::move(parameters);
        // A project adapter may serve a source of its own, so the word is kept.
        if (!IsOneOf(source, kOptionSources))
        {
            const std::vector<std::string> sources = WordList(kOptionSources);
            Warning(args[1].where, Diag::UnknownBindingName, "unknown option source " + Quote(source),
                    DidYouMeanHint(source, sources,
                                   "the adapter lists no option for it; the sources are: " + JoinNames(sources, 12)));
        }
    }
    // Each line of the block adds at most one option: the lists grow once, not per option.
    OptionIds seen(setting.options, statement.block.size());
    setting.options.reserve(setting.options.size() + statement.block.size());
    for (const Statement& entry : statement.block)
    {
        // Only a single argument that is not a string makes this the fallback line. `fallback
        // "Label"` goes on to ReadOption as an option whose id is "fallback".
        if (entry.head.IsWord("fallback") && entry.args.size() == 1 && entry.args[0].kind != TokenKind::String &&
            !entry.hasBlock)
        {
            setting.fallback = Keep(TokenValueText(entry.args[0]));
            record.fallbackLocation = entry.args[0].where;
            continue;
        }
        ReadOption(entry, setting, record, seen);
    }
}

// Checks everything on the line itself before ReadOption touches the setting, so a refused head
// adds or changes no option. The id is marked as listed before the label is checked, so it stays
// taken in this block even if the label is wrong.
bool ValueReader::ReadOptionHead(const Statement& statement, const Setting& setting, OptionIds& seen)
{
    const Token& head = statement.head;
    // A plain number is accepted as an id; only one with a unit is refused.
    if (head.kind == TokenKind::Number && !head.unit.empty())
    {
        Error(statement.where, Diag::WrongArgumentKind, "an option id cannot have a unit, found " + head.Describe(),
              "write the number alone, or a word in quotes");
        return false;
    }
    const std::string& id = head.text;
    if (id.empty())
    {
        Error(statement.where, Diag::WrongArgumentKind, "an option needs an id", std::string("write ") + kOptionUsage);
        return false;
    }
    if (!seen.List(id))
    {
        Error(statement.where, Diag::GivenTwice, "option " + Quote(id) + " is listed twice in " + Quote(setting.id),
              "keep one");
        return false;
    }
    const TokenRun args = statement.args;
    if (args.size() > 1 || (args.size() == 1 && args[0].kind != TokenKind::String))
    {
        // With two or more arguments the second is blamed, whatever the first is; with one, the
        // argument itself is at fault.
        const Token& offending = args.size() > 1 ? args[1] : args[0];
        Error(offending.where, Diag::WrongShape,
              "an option takes an id and a label in quotes, found " + offending.Describe(),
              std::string("write ") + kOptionUsage);
        return false;
    }

    return true;
}

// Adds the option or changes the existing one in place. What this layer does not write keeps its
// earlier state, which is why label, conditions and set lines are each stored only if given.
void ValueReader::ReadOption(const Statement& statement, Setting& setting, SettingCompileRecord& record,
                             OptionIds& seen)
{
    if (!ReadOptionHead(statement, setting, seen))
    {
        return;
    }
    const std::string& id = statement.head.text;
    const TokenRun args = statement.args;

    // A later layer that lists an existing id changes that option in its place.
    const std::int64_t position = seen.Position(setting.options, id);
    // The pointer is good for the rest of the method because nothing is appended to the list after
    // the branch below.
    Option* option = position >= 0 ? &setting.options[static_cast<std::size_t>(position)] : nullptr;
    if (option == nullptr)
    {
        Option& added = setting.options.emplace_back();
        added.id = Keep(id);
        added.location = statement.where;
        option = &added;
        seen.Added(setting.options);
    }
    const std::string defaultKey = QualifyId(setting.id, "opt." + id);
    const auto keyFound = record.optionKeys.find(id);
    // A key written by an earlier layer is fetched again, so a later layer that only changes the
    // label still passes that key on.
    std::string explicitKey = keyFound == record.optionKeys.end() ? std::string() : keyFound->second;
    if (args.size() == 1)
    {
        AssignText(option->label, args[0].text, defaultKey, explicitKey);
    }

    StateLines states;
    std::vector<Assignment> lines;
    bool wroteLines = false;
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInOption))
        {
            continue;
        }
        const std::string& word = line.head.text;
        // Caught before ReadStateCondition, so a `visible` line never reaches the shared condition
        // reader.
        if (word == "visible")
        {
            Error(line.where, Diag::UnknownKeyword, "an option has no 'visible' gate",
                  "write available when <condition> to hide it, or enabled when \xE2\x80\xA6 else "
                  "\"\xE2\x80\xA6\" to grey it");
            continue;
        }
        if (ReadStateCondition(line, states, true, defaultKey))
        {
            continue;
        }
        if (word == "set" || word == "unset")
        {
            // Set even if ReadSetLine then refuses the line; the record may gain an empty list,
            // which ResolveValueLines walks without effect.
            wroteLines = true;
            ReadSetLine(line, word, setting, lines);
        }
        else if (word == "label")
        {
            std::string text;
            if (ReadString(line, text, "label \"Label\""))
            {
                AssignText(option->label, text, defaultKey, explicitKey);
            }
        }
        else if (word == "key")
        {
            std::string key;
            if (ReadString(line, key, "key \"localization.key\""))
            {
                // The key goes to three places: the local for a label line further down this
                // block, the record for later layers, and the label that was already assigned.
                explicitKey = key;
                record.optionKeys[id] = key;
                option->label.key = Keep(key);
            }
        }
        else
        {
            UnknownKeyword(line, kInOption, kOptionKeywords);
        }
    }
    // This layer's conditions replace the whole earlier list and are not added to it; without such
    // a line the earlier list stays.
    if (states.hasEnabled)
    {
        EraseEmptyConditions(states.enabled);
        option->enabled = std::move(states.enabled);
    }
    if (states.hasAvailable)
    {
        EraseEmptyConditions(states.available);
        option->available = std::move(states.available);
    }
    if (wroteLines)
    {
        // Lines are appended behind those of earlier layers. ResolveValueLines depends on that
        // order: high from layer 0 followed by low from layer 1 ends as low.
        std::vector<Assignment>& recorded = record.optionLines[id];
        if (recorded.empty())
        {
            recorded = std::move(lines);
        }
        else
        {
            recorded.insert(recorded.end(), std::make_move_iterator(lines.begin()),
                            std::make_move_iterator(lines.end()));
        }
    }
}

// Checks only the shape of the line. Whether the target exists and accepts the value is left to
// ResolveValueLines, so a line may name a setting that has not been read yet.
void ValueReader::ReadSetLine(const Statement& line, const std::string& word, const Setting& setting,
                              std::vector<Assignment>& lines)
{
    const bool unset = word == "unset";
    if (!CheckNoBlock(line))
    {
        return;
    }
    // Each branch tests the count before it indexes: one word for `unset`, a word and a value
    // token for `set`.
    const bool wellFormed =
        unset ? line.args.size() == 1 && line.args[0].kind == TokenKind::Word
              : line.args.size() == 2 && line.args[0].kind == TokenKind::Word && IsValueToken(line.args[1]);
    if (!wellFormed)
    {
        if (unset)
        {
            Error(line.where, Diag::WrongShape, "'unset' takes the id of a setting an earlier layer sets",
                  "write unset graphics.foliage");
        }
        else
        {
            Error(line.where, Diag::WrongShape, "'set' takes a setting id and a value",
                  "write set graphics.shadows high");
        }
        return;
    }
    Assignment& assignment = lines.emplace_back();
    assignment.target = line.args[0].text;
    // Short target ids resolve against the page of the setting that holds the option.
    assignment.owner = setting.page;
    // The value of an unset line stays default-constructed; ResolveValueLines handles such lines
    // before it would read one.
    if (!unset)
    {
        assignment.value = line.args[1];
    }
    assignment.location = line.where;
    // The document's index lets ResolveValueLines tell a repeat within one document from an
    // override by a later one.
    assignment.layer = documentIndex;
    assignment.unset = unset;
}

// Writes to the setting only after all checks have passed, so a faulty line keeps the preview an
// earlier layer gave.
void ValueReader::ReadPreview(const Statement& statement, Setting& setting)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    if (args.empty() || args[0].kind != TokenKind::Word)
    {
        Error(statement.where, Diag::WrongShape, "'preview' needs a kind", std::string("write ") + kPreviewUsage);
        return;
    }
    const std::string& kind = args[0].text;
    if (!IsOneOf(kind, kPreviewKinds))
    {
        Error(args[0].where, Diag::WrongArgumentKind, "unknown preview " + Quote(kind),
              DidYouMeanHint(kind, WordList(kPreviewKinds), std::string("write ") + kPreviewUsage));
        return;
    }
    if (kind == "image")
    {
        if (args.size() != 2 || args[1].kind != TokenKind::String)
        {
            Error(statement.where, Diag::WrongShape, "an image preview needs its file in quotes",
                  "write preview image \"previews/fov.png\"");
            return;
        }
        setting.previewImage = ViewOf(args[1]);
        setting.preview = ViewOf(args[0]);
        return;
    }
    if (args.size() > 1)
    {
        Error(args[1].where, Diag::WrongShape, "unexpected " + args[1].Describe() + " after preview " + kind,
              std::string("write ") + kPreviewUsage);
        return;
    }
    // Drops a file left by an earlier `preview image`, so it does not linger beside a kind that
    // has none.
    setting.previewImage.clear();
    setting.preview = ViewOf(args[0]);
}

} // namespace zq::model_detail
