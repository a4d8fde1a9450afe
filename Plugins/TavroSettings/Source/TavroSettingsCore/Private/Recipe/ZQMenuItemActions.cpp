// The menu reader's item actions and arrow lines.
#include "Recipe/ZQMenuReader.h"

#include "ZQHints.h"

#include <iterator>

namespace zq::model_detail
{

namespace
{

// Reads the two item lines that connect a menu item to the game: its action and its pair of arrow
// events. ReadMenuAction turns the action word into a number through FindMenuAction, then checks
// the argument that this action takes. Both readers validate the whole line before they write to
// the item, so a line that fails leaves the item's earlier values standing.
constexpr const char* kActionUsage =
    "action play|resume|settings [<page>]|open_level \"<map>\"|restart|main_menu|quit, or action event \"<name>\"";
constexpr const char* kArrowsUsage =
    "arrows \"<left event>\" \"<right event>\", e.g. arrows \"previous_style\" \"next_style\"";

// The position of the word in kMenuActionWords becomes the kind, and ReadMenuAction compares that
// number with ActionKind values. The table must therefore keep the order of the MenuAction enum; a
// word inserted in one place alone would shift the meaning of those after it. On failure kind is
// left unchanged.
bool FindMenuAction(const std::string& word, std::uint8_t& kind)
{
    for (std::size_t i = 0; i < std::size(kMenuActionWords); ++i)
    {
        if (word == kMenuActionWords[i])
        {
            kind = static_cast<std::uint8_t>(i);
            return true;
        }
    }
    return false;
}

} // namespace

// Returns true when the action was stored, which CompileMenuItem records. On false the error has
// been reported and the item is unchanged.
bool MenuReader::ReadMenuAction(const Statement& statement, MenuItem& item)
{
    if (!CheckNoBlock(statement))
    {
        return false;
    }
    const TokenRun args = statement.args;
    if (args.empty() || args[0].kind != TokenKind::Word)
    {
        Error(args.empty() ? statement.where : args[0].where, Diag::WrongShape, "'action' needs an action name",
              std::string("write ") + kActionUsage);
        return false;
    }
    const std::string& word = args[0].text;
    std::uint8_t kind = 0;
    if (!FindMenuAction(word, kind))
    {
        const std::vector<std::string> words = WordList(kMenuActionWords);
        Error(args[0].where, Diag::WrongArgumentKind, "unknown menu action " + Quote(word),
              DidYouMeanHint(word, words,
                             "the actions are: " + JoinNames(words, 12) +
                                 "; for an action of your game, write action event \"<name>\""));
        return false;
    }
    // Stays empty for actions without an argument and is stored all the same, so overriding
    // open_level with quit also removes the old map path.
    std::string argument;
    if (kind == ActionKind(MenuAction::Settings))
    {
        // With more than two arguments, or a second one that is no word, args[1] exists, so the
        // error can point at it. The page id is taken as written; this function does not look the
        // page up.
        if (args.size() > 2 || (args.size() == 2 && args[1].kind != TokenKind::Word))
        {
            Error(args[1].where, Diag::WrongShape, "'settings' takes an optional page id",
                  "write action settings, or action settings controls");
            return false;
        }
        if (args.size() == 2)
        {
            argument = args[1].text;
        }
    }
    else if (kind == ActionKind(MenuAction::OpenLevel) || kind == ActionKind(MenuAction::Event))
    {
        // Both actions need exactly one quoted, non-empty argument and differ just in the message
        // they report.
        if (args.size() != 2 || args[1].kind != TokenKind::String || args[1].text.empty())
        {
            if (kind == ActionKind(MenuAction::OpenLevel))
            {
                Error(statement.where, Diag::WrongShape, "'open_level' needs the map path in quotes",
                      "write action open_level \"/Game/Maps/Level1\"");
            }
            else
            {
                Error(statement.where, Diag::WrongShape, "'event' needs the event name in quotes",
                      "write action event \"credits\"");
            }
            return false;
        }
        argument = args[1].text;
    }
    else if (args.size() > 1)
    {
        Error(args[1].where, Diag::WrongShape, "unexpected " + args[1].Describe() + " after action " + word,
              "write action " + word);
        return false;
    }
    item.action = kind;
    item.actionArg = std::move(argument);
    return true;
}

// The count is checked first, which makes the indexing of args[0] and args[1] below valid.
void MenuReader::ReadArrows(const Statement& statement, MenuItem& item)
{
    if (!CheckArgCount(statement, 2, 2, kArrowsUsage) || !CheckNoBlock(statement))
    {
        return;
    }
    // Both names are checked before either is stored, so an item never ends up with one new arrow
    // and one old one from a bad line.
    for (const Token& argument : statement.args)
    {
        if (argument.kind == TokenKind::String && !argument.text.empty())
        {
            continue;
        }
        Error(argument.where, Diag::WrongArgumentKind,
              argument.kind == TokenKind::String
                  ? std::string("'arrows' needs two event names, found an empty one")
                  : "'arrows' takes two event names in double quotes, found " + argument.Describe(),
              std::string("write ") + kArrowsUsage);
        return;
    }
    item.arrowLeft = statement.args[0].text;
    item.arrowRight = statement.args[1].text;
}

} // namespace zq::model_detail
