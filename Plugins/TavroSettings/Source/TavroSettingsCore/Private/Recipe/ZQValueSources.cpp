// The action reader's write blocks: the call, cvar or value clause a value is written through.
#include "Recipe/ZQActionReader.h"

#include "ZQHints.h"

#include <utility>

namespace zq::model_detail
{

namespace
{

// Parses the statement that says how a value is written: through a call, through a console
// variable, or as a fixed number or true/false, with an optional map of reason texts behind it.
// ReadWriteBlock gathers everything in a local spec and hands it over at the very end, so the
// caller's spec is untouched whenever it returns false. The usage hints are built from the
// statement's own head word, which lets several keywords share one reader.
constexpr const char* kMapHint = "write \xE2\x80\xA6 map { NotSupported \"Reason shown to the player.\" }";
constexpr const char* kEntryHint = "write NotSupportedIncompatibleHardware \"Requires an NVIDIA RTX graphics card.\"";

std::string SourceUsage(const std::string& head)
{
    return head + " call \"<class>\" <Function> [Param=value \xE2\x80\xA6] [-> Out] | " + head + " cvar <name> | " +
           head + " <number>";
}

} // namespace

bool ActionReader::ReadWriteBlock(const Statement& statement, WriteSpec& out, const std::string& keyBase)
{
    const std::string& head = statement.head.text;
    const TokenRun args = statement.args;
    WriteSpec spec;
    spec.given = true;

    // The clause ends before a trailing map word. For `call "C" F map` there are four arguments
    // and clauseEnd drops to 3, so the branches below are not handed the word map as part of the
    // clause.
    std::size_t clauseEnd = args.size();
    const bool mapAsked = clauseEnd > 0 && args[clauseEnd - 1].IsWord("map");
    if (mapAsked)
    {
        --clauseEnd;
    }
    if (clauseEnd == 0)
    {
        Error(statement.where, Diag::WrongShape, Quote(head) + " needs a call, a cvar or a value",
              "write " + SourceUsage(head));
        return false;
    }
    const Token& first = args[0];
    if (first.IsWord("call"))
    {
        if (!ReadCallTarget(args, 1, clauseEnd, spec.call, statement.where))
        {
            return false;
        }
    }
    else if (first.IsWord("cvar"))
    {
        if (clauseEnd != 2 || args[1].kind != TokenKind::Word)
        {
            Error(statement.where, Diag::WrongShape, Quote(head) + " cvar takes one console variable name",
                  "write " + SourceUsage(head));
            return false;
        }
        spec.cvar = args[1].text;
    }
    else if (clauseEnd == 1 && (first.kind == TokenKind::Number || first.IsWord("true") || first.IsWord("false")))
    {
        // true becomes 1.0 and false 0.0. isValue is set too, because a 0.0 alone would not show
        // that a value was written.
        spec.value = first.kind == TokenKind::Number ? first.number : (first.text == "true" ? 1.0 : 0.0);
        spec.isValue = true;
    }
    else
    {
        Error(first.where, Diag::WrongShape, "unexpected " + first.Describe() + " after " + Quote(head),
              "write " + SourceUsage(head));
        return false;
    }

    // The word map and the block must come together. One without the other is an error, and the
    // message names whichever of the two is at odds.
    if (mapAsked != statement.hasBlock)
    {
        Error(statement.where, Diag::WrongShape,
              mapAsked ? std::string("'map' needs a block") : "the block of " + Quote(head) + " is a map", kMapHint);
        return false;
    }
    // An empty keyBase means the caller takes no map: the text keys below would have nothing to
    // start from.
    if (mapAsked && keyBase.empty())
    {
        Error(statement.where, Diag::WrongShape, "only 'reason' takes a map", "remove the map");
        return false;
    }
    for (const Statement& entry : statement.block)
    {
        const bool named = entry.head.kind == TokenKind::Word || entry.head.kind == TokenKind::String;
        if (!named || entry.args.size() != 1 || entry.args[0].kind != TokenKind::String || entry.hasBlock)
        {
            // A malformed entry is reported and skipped, while the remaining entries are still
            // read and the method can still return true. Callers learn of it from the reported
            // error, not from the result.
            Error(entry.where, Diag::WrongShape, "a reason entry is an enum name and a text in quotes", kEntryHint);
            continue;
        }
        const std::string& name = entry.head.text;
        const std::string& text = entry.args[0].text;
        // With keyBase `a.b` and an entry named NotSupported the text key is
        // `a.b.reason.NotSupported`. Both lists grow together, so the same index in each belongs
        // to the same entry.
        spec.reasonTexts.push_back(MakeText(keyBase + ".reason." + name, text));
        spec.reasonEntries.push_back(StringPair{ViewOf(entry.head), ViewOf(entry.args[0])});
    }
    out = std::move(spec);
    return true;
}

} // namespace zq::model_detail
