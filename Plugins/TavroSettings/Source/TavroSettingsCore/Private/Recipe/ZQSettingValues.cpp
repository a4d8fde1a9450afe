// The value reader's defaults, ranges, formats and costs.
#include "Recipe/ZQValueReader.h"

#include "ZQHints.h"

#include <iterator>
#include <utility>

namespace zq
{

namespace
{

// ReadFormat's usage text spells out the same names by hand, so a change here needs one there.
constexpr const char* kNamedFormats[] = {
    "int", "decimal1", "decimal2", "percent", "percent100", "degrees", "ms", "fps", "nits", "multiplier",
};

// A cost line's resources in the order of the setting's cost bytes, and its levels by number.
constexpr const char* kCostResources[] = {"gpu", "vram", "cpu"};
constexpr const char* kCostLevels[] = {"none", "minor", "moderate", "major"};
// Marks a resource the line did not name. It cannot be mistaken for a level, as those are the
// indices 0 to 3.
constexpr std::uint8_t kCostNotGiven = 255;

// Returns N when nothing matches, which callers compare with the array's size. Only Word tokens
// can match, so a quoted "gpu" is not taken for the resource.
template <std::size_t N>
std::size_t IndexOf(const Token& token, const char* const (&words)[N])
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (token.kind == TokenKind::Word && token.text == words[i])
        {
            return i;
        }
    }
    return N;
}

} // namespace

// Leaves kind untouched when the word is neither device, so callers must look at the result first.
bool ParseDeviceKind(const std::string& word, std::uint8_t& kind)
{
    if (word == "kbm")
    {
        kind = 0;
        return true;
    }
    if (word == "gamepad")
    {
        kind = 1;
        return true;
    }
    return false;
}

namespace model_detail
{

// Appends one entry only after every check has passed; a rejected line leaves the list as it was.
void ValueReader::ReadDefault(const Statement& statement, std::vector<Assignment>& defaults)
{
    const char* const usage = "write default <value> [on <platform>]";
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    if (args.empty())
    {
        Error(statement.where, Diag::WrongShape, "'default' needs a value", usage);
        return;
    }
    const Token& value = args[0];
    if (!IsValueToken(value))
    {
        Error(value.where, Diag::WrongArgumentKind,
              "a default is true, false, a number or an option id, found " + value.Describe(), usage);
        return;
    }
    std::string platform;
    // Two shapes are valid: "default 90" and "default 90 on console". In the first the platform
    // stays empty, and the empty name counts as a platform of its own in the duplicate check
    // below.
    if (args.size() == 3 && args[1].IsWord("on") && args[2].kind == TokenKind::Word)
    {
        platform = args[2].text;
        if (!IsOneOf(platform, kPlatformWords))
        {
            const std::vector<std::string> platforms = WordList(kPlatformWords);
            Error(args[2].where, Diag::WrongArgumentKind, "unknown platform " + Quote(platform),
                  DidYouMeanHint(platform, platforms, "the platforms are: " + JoinNames(platforms, 12)));
            return;
        }
    }
    else if (args.size() != 1)
    {
        // The count is neither 0 nor 1 here, so args[1] exists. "default 90 on" ends up here as
        // well.
        Error(args[1].where, Diag::WrongShape, "a platform default is written 'on <platform>'",
              "write default 90 on console");
        return;
    }
    // SettingReader passes the list of the current block, so this finds repeats within one block
    // only. A later declaration or override may give the same platform a new default.
    for (const Assignment& earlier : defaults)
    {
        if (earlier.platform == platform)
        {
            Error(statement.where, Diag::GivenTwice,
                  platform.empty() ? std::string("this setting already has a default")
                                   : "this setting already has a default on " + platform,
                  "keep one default per platform");
            return;
        }
    }
    Assignment entry;
    entry.platform = std::move(platform);
    entry.value = value;
    entry.location = statement.where;
    defaults.push_back(std::move(entry));
}

void ValueReader::ReadRange(const Statement& statement, SettingCompileRecord& record)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    if (args.size() != 3 || args[0].kind != TokenKind::Number || !args[1].IsSymbol("..") ||
        args[2].kind != TokenKind::Number)
    {
        Error(statement.where, Diag::WrongShape, "a range is two numbers joined by '..'",
              "write range <min> .. <max>, e.g. range 60 .. 120");
        return;
    }
    // Only the shape has been checked, not which end is larger. The record points at the two
    // tokens instead of copying them, so they must outlive its use.
    record.hasRange = true;
    record.rangeMin = &args[0];
    record.rangeMax = &args[2];
    record.rangeLocation = statement.where;
}

void ValueReader::ReadFormat(const Statement& statement, Setting& setting)
{
    const std::string usage =
        "format int|decimal1|decimal2|percent|percent100|degrees|ms|fps|nits|multiplier, or format \"{0} px\"";
    if (!CheckArgCount(statement, 1, 1, usage) || !CheckNoBlock(statement))
    {
        return;
    }
    const Token& argument = statement.args[0];
    if (argument.kind == TokenKind::String)
    {
        // Only a warning: a pattern without the placeholder is still stored.
        if (argument.text.find("{0}") == std::string::npos)
        {
            Warning(argument.where, Diag::WrongArgumentKind,
                    "the pattern " + Quote(argument.text) + " has no {0}: the value will not show",
                    "write format \"{0} px\"");
        }
        setting.format = ViewOf(argument);
        return;
    }
    // Strings were handled above, so a quoted "percent" is a text pattern, while the bare word
    // percent is the named format.
    if (IndexOf(argument, kNamedFormats) < std::size(kNamedFormats))
    {
        setting.format = ViewOf(argument);
        return;
    }
    Error(argument.where, Diag::WrongArgumentKind, "unknown format " + argument.Describe(),
          DidYouMeanHint(argument.text, WordList(kNamedFormats), "write " + usage));
}

void ValueReader::ReadCost(const Statement& statement, Setting& setting)
{
    const std::string usage = "cost [gpu <level>] [vram <level>] [cpu <level>] with none|minor|moderate|major";
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    // An even count guarantees that args[i + 1] exists in the loop below.
    if (args.empty() || args.size() % 2 != 0)
    {
        Error(statement.where, Diag::WrongShape, "'cost' takes pairs of a resource and a level", "write " + usage);
        return;
    }
    // Levels are gathered here and copied to the setting only once the whole line is valid, so a
    // mistake in the last pair changes nothing.
    std::uint8_t levels[std::size(kCostResources)] = {kCostNotGiven, kCostNotGiven, kCostNotGiven};
    for (std::size_t i = 0; i < args.size(); i += 2)
    {
        const Token& resource = args[i];
        const std::size_t which = IndexOf(resource, kCostResources);
        if (which == std::size(kCostResources))
        {
            Error(resource.where, Diag::WrongArgumentKind, "unknown resource " + resource.Describe(),
                  DidYouMeanHint(resource.text, WordList(kCostResources), "write " + usage));
            return;
        }
        // The marker also shows whether the resource was seen: in "cost gpu minor gpu major" the
        // second gpu finds 1 instead of 255 and is reported.
        if (levels[which] != kCostNotGiven)
        {
            Error(resource.where, Diag::GivenTwice, resource.text + " is given twice", "keep one");
            return;
        }
        const Token& level = args[i + 1];
        const std::size_t number = IndexOf(level, kCostLevels);
        if (number == std::size(kCostLevels))
        {
            Error(level.where, Diag::WrongArgumentKind, "unknown cost level " + level.Describe(),
                  DidYouMeanHint(level.text, WordList(kCostLevels), "write none, minor, moderate or major"));
            return;
        }
        levels[which] = static_cast<std::uint8_t>(number);
    }
    // All three bytes are replaced. "cost gpu major vram minor" stores 3, 1 and 255, so a cpu
    // level from an earlier cost line is lost.
    setting.costGpu = levels[0];
    setting.costVram = levels[1];
    setting.costCpu = levels[2];
}

} // namespace model_detail
} // namespace zq
