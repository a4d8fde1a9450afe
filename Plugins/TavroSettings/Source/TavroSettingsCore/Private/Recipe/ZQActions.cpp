// The action reader's setting actions and action lists: the steps a button or a provider runs.
#include "Recipe/ZQActionReader.h"

#include "ZQHints.h"

#include <iterator>
#include <utility>

namespace zq::model_detail
{

namespace
{

// The runtime actions a button may run, matched exactly.
constexpr const char* kButtonActions[] = {
    "reset_page",           "reset_all",       "apply",           "revert",    "benchmark",
    "calibrate_brightness", "export_settings", "import_settings", "open_page", "event",
};

// `code` is a console-variable priority only action steps may set.
constexpr const char* kStepPriorities[] = {"game", "override", "current", "code"};

// Shown when the action name is missing. It repeats the names of kButtonActions by hand, so a
// change to that list has to be made here too.
constexpr const char* kButtonActionUsage =
    "action <name> (reset_page, reset_all, apply, revert, benchmark, calibrate_brightness, export_settings, "
    "import_settings, open_page <page>, event \"<name>\")";
// Shared by both errors of a cvar line; its priorities repeat kStepPriorities and must be kept in
// step with them.
constexpr const char* kCvarStepHint = "write cvar <name> = <value> [priority game|override|current|code]";

} // namespace

// Checks the whole line before storing anything: each failure reports an error and returns with
// the setting's action and parameters as they were. The shape of the arguments depends on the
// name, with open_page and event taking one bare argument and the others going through
// ReadParameters.
void ActionReader::ReadSettingAction(const Statement& statement, Setting& setting)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    if (args.empty() || args[0].kind != TokenKind::Word)
    {
        Error(statement.where, Diag::WrongShape, "'action' needs an action name",
              std::string("write ") + kButtonActionUsage);
        return;
    }
    const std::string& name = args[0].text;
    if (!IsOneOf(name, kButtonActions))
    {
        // The suggestions come from the same list that the check uses, so a name added there is
        // offered here as well.
        Error(args[0].where, Diag::WrongArgumentKind, "unknown action " + Quote(name),
              DidYouMeanHint(name, std::vector<std::string>(std::begin(kButtonActions), std::end(kButtonActions)),
                             "for an action of your game, write action event \"<name>\""));
        return;
    }
    std::vector<Parameter> parameters;
    if (name == "open_page")
    {
        // The page id is a bare word, as in open_page controls; a quoted id is refused. The token
        // is stored under the fixed name "page", so the user never writes name=value here.
        if (args.size() != 2 || args[1].kind != TokenKind::Word)
        {
            Error(statement.where, Diag::WrongShape, "'open_page' needs a page id", "write action open_page controls");
            return;
        }
        parameters.push_back(Parameter{"page", args[1]});
    }
    else if (name == "event")
    {
        // Unlike a page id, the event name must be quoted, and it may not be empty.
        if (args.size() != 2 || args[1].kind != TokenKind::String || args[1].text.empty())
        {
            Error(statement.where, Diag::WrongShape, "'event' needs the event name in quotes",
                  "write action event \"OpenCredits\"");
            return;
        }
        parameters.push_back(Parameter{"name", args[1]});
    }
    else if (!ReadParameters(args, 1, args.size(), parameters, "action " + name + " [name=value \xE2\x80\xA6]"))
    {
        return;
    }
    setting.action = Keep(name);
    setting.actionParams = std::move(parameters);
}

bool ActionReader::ReadActionBlock(const Statement& statement, std::vector<ActionStep>& steps)
{
    if (!statement.args.empty())
    {
        const std::string& head = statement.head.text;
        Error(statement.args[0].where, Diag::WrongShape, Quote(head) + " takes a block of actions only",
              "write " + head + " { call \xE2\x80\xA6; cvar r.X = 1 }");
    }
    // ReadActions only appends, so the list is cleared here for the block to replace what it held.
    steps.clear();
    ReadActions(statement, steps);
    return true;
}

// Reads one step from each line of the block, in order, and appends it to the list. A line with an
// error is reported and adds no step, while the lines after it are still read, so one pass can
// report several mistakes.
void ActionReader::ReadActions(const Statement& statement, std::vector<ActionStep>& steps)
{
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInActions) || !CheckNoBlock(line))
        {
            continue;
        }
        const std::string& head = line.head.text;
        const TokenRun args = line.args;
        ActionStep step;
        // Set before the keyword is looked at, so steps of every kind carry the place of their
        // line.
        step.location = line.where;
        if (head == "call")
        {
            // The step is filled in by ReadCallTarget and kept only when that succeeds.
            if (ReadCallTarget(args, 0, args.size(), step, line.where))
            {
                steps.push_back(std::move(step));
            }
        }
        else if (head == "cvar")
        {
            // The count is tested first, which makes the three look-ups after it valid. In "cvar
            // r.X = 1" the tokens are r.X, the equals sign and 1.
            if (args.size() < 3 || args[0].kind != TokenKind::Word || !args[1].IsSymbol("=") || !IsValueToken(args[2]))
            {
                Error(line.where, Diag::MalformedBinding, "a cvar action is a name, '=' and a value", kCvarStepHint);
                continue;
            }
            // The kinds set in this function are 1 for cvar, 2 for unset and 3 for restore; code
            // that runs the steps has to agree on these numbers.
            step.kind = 1;
            step.cvar = args[0].text;
            step.value = args[2];
            // A priority makes exactly five tokens, as in "r.X = 1 priority code". Without one the
            // step's priority keeps its default.
            if (args.size() == 5 && args[3].IsWord("priority") && args[4].kind == TokenKind::Word &&
                IsOneOf(args[4].text, kStepPriorities))
            {
                step.priority = args[4].text;
            }
            else if (args.size() != 3)
            {
                // Token 3 exists here, since fewer than three tokens were refused above and
                // exactly three are accepted. An unknown priority name also ends up here, with the
                // error placed at the word "priority".
                Error(args[3].where, Diag::MalformedBinding, "unexpected " + args[3].Describe() + " after the value",
                      kCvarStepHint);
                continue;
            }
            steps.push_back(std::move(step));
        }
        else if (head == "unset" || head == "restore")
        {
            if (args.size() != 1 || args[0].kind != TokenKind::Word)
            {
                Error(line.where, Diag::MalformedBinding, Quote(head) + " takes one console variable name",
                      "write " + head + " r.ScreenPercentage");
                continue;
            }
            // Both keywords take the same single name and differ only in the kind of step; neither
            // sets a value.
            step.kind = head == "unset" ? 2 : 3;
            step.cvar = args[0].text;
            steps.push_back(std::move(step));
        }
        else
        {
            UnknownKeyword(line, kInActions, kActionKeywords);
        }
    }
}

} // namespace zq::model_detail
