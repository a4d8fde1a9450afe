// The action reader's bind lines, parameter lists and call targets.
#include "Recipe/ZQActionReader.h"

#include "ZQHints.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zq::model_detail
{

namespace
{

constexpr const char* kBindKinds[] = {"store", "driver", "cvar", "reflect"};
constexpr const char* kCvarPriorities[] = {"game", "override", "current"};
constexpr const char* kReflectClauses[] = {"get", "set", "scope", "save"};
constexpr const char* kReflectScopes[] = {"engine", "gameinstance", "localplayer", "world"};

constexpr const char* kBindUsage =
    "bind store | driver <name> [p=v \xE2\x80\xA6] | cvar <name> [priority \xE2\x80\xA6] [scale <k>] "
    "[map { \xE2\x80\xA6 }] | reflect \"<class path>\" get <Getter> set <Setter>";
constexpr const char* kCvarUsage =
    "bind cvar <name> [priority game|override|current] [scale <k>] [map { <value> <cvar value> \xE2\x80\xA6 }]";
constexpr const char* kReflectUsage =
    "bind reflect \"/Script/Module.Class\" get <Getter> set <Setter> "
    "[scope engine|gameinstance|localplayer|world] [save <Fn>] [name=value \xE2\x80\xA6]";
constexpr const char* kCallUsage = "call \"/Script/Module.Class\" Function [Param=value \xE2\x80\xA6] [-> OutParam]";

const Parameter* FindParameterIn(const std::vector<Parameter>& list, const std::string& name)
{
    for (const Parameter& parameter : list)
    {
        if (parameter.name == name)
        {
            return &parameter;
        }
    }
    return nullptr;
}

} // namespace

bool ActionReader::ReadParameters(TokenRun tokens, std::size_t first, std::size_t end,
                                  std::vector<Parameter>& list, std::string_view usage)
{
    end = std::min(end, tokens.size());
    for (std::size_t i = first; i < end; i += 3)
    {
        const Token& name = tokens[i];
        if (name.kind != TokenKind::Word || i + 1 >= end || !tokens[i + 1].IsSymbol("="))
        {
            Error(name.where, Diag::WrongShape, "expected name=value, found " + name.Describe(), WriteHint(usage));
            return false;
        }
        if (i + 2 >= end)
        {
            Error(tokens[i + 1].where, Diag::WrongShape, "a value is missing after " + Quote(name.text + "="),
                  WriteHint(usage));
            return false;
        }
        const Token& value = tokens[i + 2];
        if (value.kind != TokenKind::Word && value.kind != TokenKind::String && value.kind != TokenKind::Number &&
            value.kind != TokenKind::Colour)
        {
            Error(value.where, Diag::WrongArgumentKind,
                  "a parameter value is a word, a number or a string, found " + value.Describe(), WriteHint(usage));
            return false;
        }
        if (FindParameterIn(list, name.text) != nullptr)
        {
            Error(name.where, Diag::GivenTwice, "parameter " + Quote(name.text) + " is given twice", "keep one");
            return false;
        }
        list.push_back(Parameter{ViewOf(name), value});
    }
    return true;
}

bool ActionReader::ReadBind(const Statement& statement, BindSpec& binding)
{
    const TokenRun args = statement.args;
    if (args.empty() || args[0].kind != TokenKind::Word)
    {
        Error(statement.where, Diag::WrongShape, "'bind' needs a kind of binding", std::string("write ") + kBindUsage);
        return false;
    }
    binding = BindSpec{};
    binding.location = statement.where;
    const std::string& kind = args[0].text;
    if (kind == "store")
    {
        binding.kind = 0;
        return CheckArgCount(statement, 1, 1, "bind store") && CheckNoBlock(statement);
    }
    if (kind == "driver")
    {
        binding.kind = 1;
        if (args.size() < 2 || args[1].kind != TokenKind::Word)
        {
            Error(statement.where, Diag::WrongShape, "'bind driver' needs a driver name",
                  "write bind driver display.vsync");
            return false;
        }
        binding.name = args[1].text;
        return CheckNoBlock(statement) &&
               ReadParameters(args, 2, args.size(), binding.params, "bind driver <name> [name=value \xE2\x80\xA6]");
    }
    if (kind == "cvar")
    {
        return ReadBindCvar(statement, binding);
    }
    if (kind == "reflect")
    {
        return ReadReflectBinding(statement, binding);
    }
    Error(args[0].where, Diag::WrongArgumentKind, "unknown binding " + Quote(kind),
          DidYouMeanHint(kind, WordList(kBindKinds), std::string("write ") + kBindUsage));
    return false;
}

bool ActionReader::ReadBindCvar(const Statement& statement, BindSpec& binding)
{
    const TokenRun args = statement.args;
    binding.kind = 2;
    if (args.size() < 2 || args[1].kind != TokenKind::Word)
    {
        Error(statement.where, Diag::WrongShape, "'bind cvar' needs a console variable name",
              "write bind cvar r.MotionBlurQuality");
        return false;
    }
    binding.name = args[1].text;
    bool hasMap = false;
    for (std::size_t i = 2; i < args.size();)
    {
        const Token& word = args[i];
        const bool hasNext = i + 1 < args.size();
        if (word.IsWord("priority") && hasNext && args[i + 1].kind == TokenKind::Word)
        {
            const std::string& priority = args[i + 1].text;
            if (!IsOneOf(priority, kCvarPriorities))
            {
                Error(args[i + 1].where, Diag::WrongArgumentKind, "unknown priority " + Quote(priority),
                      DidYouMeanHint(priority, WordList(kCvarPriorities), "write priority game|override|current"));
                return false;
            }
            binding.priority = ViewOf(args[i + 1]);
            i += 2;
        }
        else if (word.IsWord("scale") && hasNext && args[i + 1].kind == TokenKind::Number)
        {
            binding.scale = args[i + 1].number;
            i += 2;
        }
        else if (word.IsWord("map") && !hasNext)
        {
            hasMap = true;
            ++i;
        }
        else
        {
            Error(word.where, Diag::WrongShape, "unexpected " + word.Describe() + " in 'bind cvar'",
                  std::string("write ") + kCvarUsage);
            return false;
        }
    }
    if (statement.hasBlock && !hasMap)
    {
        Error(statement.where, Diag::WrongShape, "the block of 'bind cvar' is a map",
              "write bind cvar <name> map { off 0; on 1 }");
        return false;
    }
    if (hasMap && !statement.hasBlock)
    {
        Error(statement.where, Diag::WrongShape, "'map' needs a block",
              "write map { <value> <cvar value> \xE2\x80\xA6 }");
        return false;
    }
    for (const Statement& entry : statement.block)
    {
        const bool valueShaped = entry.args.size() == 1 && !entry.hasBlock &&
                                 (entry.args[0].kind == TokenKind::Word || entry.args[0].kind == TokenKind::String ||
                                  entry.args[0].kind == TokenKind::Number);
        if (!valueShaped)
        {
            Error(entry.where, Diag::WrongShape, "a map entry is a value and the console variable value",
                  "write <value> <cvar value>, e.g. high 3");
            return false;
        }
        std::string key = TokenValueText(entry.head);
        const bool taken = std::any_of(binding.map.begin(), binding.map.end(),
                                       [&key](const StringPair& pair) { return pair.first == key; });
        if (taken)
        {
            Error(entry.where, Diag::GivenTwice, "map entry " + Quote(key) + " is given twice", "keep one");
            return false;
        }
        binding.map.push_back(StringPair{Keep(key), Keep(TokenValueText(entry.args[0]))});
    }
    return true;
}

bool ActionReader::ReadReflectBinding(const Statement& statement, BindSpec& binding)
{
    const TokenRun args = statement.args;
    binding.kind = 3;
    if (!CheckNoBlock(statement))
    {
        return false;
    }
    if (args.size() < 2 || args[1].kind != TokenKind::String || args[1].text.empty())
    {
        Error(statement.where, Diag::WrongShape, "'bind reflect' needs the class path in quotes",
              std::string("write ") + kReflectUsage);
        return false;
    }
    binding.name = args[1].text;
    for (std::size_t i = 2; i < args.size();)
    {
        const Token& clause = args[i];
        const auto unexpected = [&] {
            Error(clause.where, Diag::WrongShape, "unexpected " + clause.Describe() + " in 'bind reflect'",
                  std::string("write ") + kReflectUsage);
            return false;
        };
        if (i + 1 == args.size())
        {
            return unexpected();
        }
        if (args[i + 1].IsSymbol("="))
        {
            std::vector<Parameter> one;
            if (!ReadParameters(args, i, std::min(i + 3, args.size()), one, kReflectUsage))
            {
                return false;
            }
            if (binding.FindParameter(one.front().name) != nullptr)
            {
                Error(clause.where, Diag::GivenTwice, "parameter " + Quote(clause.text) + " is given twice",
                      "keep one");
                return false;
            }
            binding.params.push_back(std::move(one.front()));
            i += 3;
            continue;
        }
        if (clause.kind != TokenKind::Word || !IsOneOf(clause.text, kReflectClauses) ||
            args[i + 1].kind != TokenKind::Word)
        {
            return unexpected();
        }
        const std::string& word = args[i + 1].text;
        if (clause.text == "get")
        {
            binding.getter = ViewOf(args[i + 1]);
        }
        else if (clause.text == "set")
        {
            binding.setter = ViewOf(args[i + 1]);
        }
        else if (clause.text == "save")
        {
            binding.save = ViewOf(args[i + 1]);
        }
        else if (IsOneOf(word, kReflectScopes))
        {
            binding.reflectScope = ViewOf(args[i + 1]);
        }
        else
        {
            Error(args[i + 1].where, Diag::WrongArgumentKind, "unknown scope " + Quote(word),
                  DidYouMeanHint(word, WordList(kReflectScopes), "write scope engine|gameinstance|localplayer|world"));
            return false;
        }
        i += 2;
    }
    if (binding.setter.empty())
    {
        Error(statement.where, Diag::RecordIncomplete, "'bind reflect' needs a setter",
              "write \xE2\x80\xA6 set SetMyValue");
        return false;
    }
    return true;
}

bool ActionReader::ReadCallTarget(TokenRun tokens, std::size_t first, std::size_t end,
                                  ActionStep& step, const SourceLocation& where)
{
    step = ActionStep{};
    step.kind = 0;
    step.location = where;
    end = std::min(end, tokens.size());
    const std::string usage = std::string("write ") + kCallUsage;
    if (first >= end || tokens[first].kind != TokenKind::String || tokens[first].text.empty())
    {
        Error(first < end ? tokens[first].where : where, Diag::MalformedBinding,
              "a call starts with the class path in quotes", usage);
        return false;
    }
    const Token& classPath = tokens[first];
    step.classPath = classPath.text;
    if (classPath.text.front() != '/')
    {
        Warning(classPath.where, Diag::MalformedBinding,
                "class path " + Quote(classPath.text) + " does not start with '/'",
                "write the full path, e.g. \"/Script/DLSSBlueprint.DLSSLibrary\"");
    }
    if (first + 1 >= end || tokens[first + 1].kind != TokenKind::Word)
    {
        Error(classPath.where, Diag::MalformedBinding, "the function name is missing after the class path", usage);
        return false;
    }
    step.function = tokens[first + 1].text;
    std::size_t parametersEnd = end;
    for (std::size_t i = first + 2; i < end; ++i)
    {
        if (!tokens[i].IsSymbol("->"))
        {
            continue;
        }
        if (i + 2 != end || tokens[i + 1].kind != TokenKind::Word)
        {
            Error(tokens[i].where, Diag::MalformedBinding, "'->' is followed by one output parameter, at the end",
                  usage);
            return false;
        }
        step.output = tokens[i + 1].text;
        parametersEnd = i;
        break;
    }
    return ReadParameters(tokens, first + 2, parametersEnd, step.params, kCallUsage);
}

} // namespace zq::model_detail
