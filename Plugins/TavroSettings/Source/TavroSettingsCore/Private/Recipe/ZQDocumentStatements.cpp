// The document reader: namespace, language version, rename and strings lines.
#include "Recipe/ZQDocumentReader.h"

#include "ZQHints.h"

#include <cstdint>

namespace zq::model_detail
{

namespace
{

// Reads the lines that concern a document itself. BeginDocument has to run before the document's
// other statements, since it settles the namespace in ns that they are compiled under. Rename
// lines add pairs to model->renames and strings blocks fill model->strings, while the language
// version line is only checked and stores nothing. A faulty line is reported and reading goes on
// with the next one.
constexpr const char* kStringsHint = "write strings { apply \"Apply\" }";

// Ids may be bare or quoted, but a number or an empty string is refused.
bool IsIdToken(const Token& token)
{
    return (token.kind == TokenKind::Word || token.kind == TokenKind::String) && !token.text.empty();
}

// A namespace becomes part of catalog keys ("ns:key"), so it holds no separator, quote or
// control byte.
bool IsUsableNamespace(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    for (const char c : name)
    {
        // Plain char may be signed, and then the bytes of a non-ASCII letter would be negative and
        // fail the < 0x20 test. As unsigned bytes they are 0x80 or more and pass.
        const auto byte = static_cast<unsigned char>(c);
        if (c == ':' || c == '"' || c == ' ' || byte < 0x20 || byte == 0x7F)
        {
            return false;
        }
    }
    return true;
}

} // namespace

void DocumentReader::CompileLanguageVersion(const Statement& statement, bool firstStatement)
{
    if (!CheckArgCount(statement, 1, 1, "zqset 1") || !CheckNoBlock(statement))
    {
        return;
    }
    const Token& argument = statement.args[0];
    if (argument.kind != TokenKind::Number || !argument.unit.empty() || !IsWholeNumber(argument.number))
    {
        Error(argument.where, Diag::WrongArgumentKind, "'zqset' takes a whole number, found " + argument.Describe(),
              "write zqset 1");
        return;
    }
    // There is no return here: a misplaced line still has its version checked, so a late zqset 2
    // gives two errors.
    if (!firstStatement)
    {
        Error(statement.where, Diag::BadVersionLine, "'zqset' must be the first statement of the file",
              "move it to the top");
    }
    if (argument.number == 1.0)
    {
        return;
    }
    // Converting a double outside the int32 range is undefined, so such a number is shown as it
    // was written. In range, the conversion makes 2 print as "2" and not "2.000000".
    const bool fitsInt32 = argument.number >= -2147483648.0 && argument.number <= 2147483647.0;
    const std::string version =
        fitsInt32 ? std::to_string(static_cast<std::int32_t>(argument.number)) : argument.text;
    Error(argument.where, Diag::BadVersionLine,
          "this file is written for version " + version + " of the language; this plugin reads version 1",
          argument.number > 1.0 ? "update the plugin, or write zqset 1 and use only version 1 statements"
                                : "write zqset 1");
}

// Records one rename for each old id. Several old ids may share a new id here, and chains such as
// a to b, b to c are accepted; CheckRenames runs on the collected list in the finish pass.
void DocumentReader::CompileRename(const Statement& statement)
{
    if (!CheckArgCount(statement, 2, 2, "rename <old id> <new id>") || !CheckNoBlock(statement))
    {
        return;
    }
    if (!IsIdToken(statement.args[0]) || !IsIdToken(statement.args[1]))
    {
        Error(statement.where, Diag::WrongArgumentKind, "rename takes two setting ids",
              "write rename <old id> <new id>");
        return;
    }
    const std::string& oldId = statement.args[0].text;
    const std::string& newId = statement.args[1].text;
    if (oldId == newId)
    {
        Error(statement.where, Diag::BadRename, "a setting cannot be renamed to itself", "remove this line");
        return;
    }
    // renameLocations lasts for the whole pass, so a repeated old id is found across documents
    // too. The first line stays in force.
    const auto earlier = renameLocations.find(oldId);
    if (earlier != renameLocations.end())
    {
        Error(statement.where, Diag::BadRename,
              Quote(oldId) + " is already renamed at " + earlier->second.LineColumnText(),
              "keep one rename line per old id");
        return;
    }
    renameLocations.emplace(oldId, statement.where);
    model->renames.push_back(NamePair{oldId, newId, statement.where});
}

// Stray arguments are reported but the block is still read; without a block there is nothing to
// read, so that case returns.
void DocumentReader::CompileStrings(const Statement& statement)
{
    if (!statement.args.empty())
    {
        Error(statement.args[0].where, Diag::WrongShape, "'strings' takes a block only", kStringsHint);
    }
    if (!statement.hasBlock)
    {
        Error(statement.where, Diag::WrongShape, "'strings' needs a block", kStringsHint);
        return;
    }
    // Any word is a key here, so the lines are not keywords.
    for (const Statement& line : statement.block)
    {
        if (line.head.kind != TokenKind::Word)
        {
            Error(line.where, Diag::WrongArgumentKind, "a string key is an identifier, found " + line.head.Describe(),
                  "write <key> \"Text\", e.g. apply \"Apply\"");
            continue;
        }
        const std::string& key = line.head.text;
        std::string text;
        if (!ReadString(line, text, key + " \"Text\""))
        {
            continue;
        }
        // Assignment through the index means the last line for a key wins, across blocks and
        // documents. The key apply gets the text key ui.apply.
        model->strings[key] = MakeText("ui." + key, text);
    }
}

// Scans the whole document, so a namespace line counts wherever it stands. The first usable one
// wins; if there is none, ns keeps the default that CompileRecipes set.
void DocumentReader::BeginDocument(const Document& document)
{
    bool accepted = false;
    for (const Statement& statement : document.statements)
    {
        if (!statement.head.IsWord("namespace"))
        {
            continue;
        }
        std::string name;
        if (!ReadString(statement, name, "namespace \"Game.Settings\""))
        {
            continue;
        }
        // Only an accepted line makes a later one a duplicate: after an unusable name, a second
        // line can still set the namespace.
        if (accepted)
        {
            Error(statement.where, Diag::BadNamespace, "this file already has a namespace",
                  "keep one namespace line per file");
            continue;
        }
        if (!IsUsableNamespace(name))
        {
            Error(statement.args[0].where, Diag::BadNamespace, "namespace " + Quote(name) + " is not usable",
                  "write a non-empty name without spaces or ':', e.g. \"Game.Settings\"");
            continue;
        }
        ns = std::move(name);
        accepted = true;
    }
}

} // namespace zq::model_detail
