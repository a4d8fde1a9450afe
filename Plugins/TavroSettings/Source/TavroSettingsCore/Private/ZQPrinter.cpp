/*
 * Turns a parsed statement tree back into source text with four spaces per level. PrintDocument
 * walks the statements through PrintStatements, which recurses into blocks and picks for each the
 * one-line or the multi-line form. Token spacing comes from NeedsSpaceBetween, which in some
 * places consults the source positions to keep the spacing as written. Blank lines travel as empty
 * strings in the comment lists, and the lastLineBlank flag passed by reference merges runs of them
 * into one.
 */
#include "ZQPrinter.h"

#include "ZQHints.h"

namespace zq
{
namespace
{

void Indent(std::string& out, int depth)
{
    out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

std::size_t CountCodePoints(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
    {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Closing and end lists print without the blank-line markers at their end.
std::vector<std::string> WithoutTrailingBlanks(const std::vector<std::string>& comments)
{
    std::size_t count = comments.size();
    while (count > 0 && comments[count - 1].empty())
    {
        --count;
    }
    return std::vector<std::string>(comments.begin(), comments.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace

// Strings are quoted and escaped again from their stored text, and a number gets its unit back
// without a gap. An End token prints nothing.
std::string Token::SourceText() const
{
    switch (kind)
    {
    case TokenKind::String:
        return "\"" + EscapeString(text) + "\"";
    case TokenKind::Number:
        return text + unit;
    case TokenKind::End:
        return std::string();
    case TokenKind::Word:
    case TokenKind::Colour:
    case TokenKind::Symbol:
        break;
    }
    return text;
}

// Tells whether next starts right where this token ends: a four-letter word at column 5 touches a
// token at column 9. The width is that of the printed form, counted in code points. A line below 1
// counts as no position, so such a token touches nothing.
bool Token::Touches(const Token& next) const
{
    if (where.line < 1 || where.line != next.where.line)
    {
        return false;
    }
    // The names are compared by content when the pointers differ; a null name matches only another
    // null.
    const bool sameDocument = where.document == next.where.document ||
                              (where.document != nullptr && next.where.document != nullptr &&
                               *where.document == *next.where.document);
    if (!sameDocument)
    {
        return false;
    }
    return static_cast<long long>(next.where.column) ==
           static_cast<long long>(where.column) + static_cast<long long>(CountCodePoints(SourceText()));
}

// The order of the tests matters, as the first match decides. In f(a, b) the "(" touches the word
// and stays tight, "a" follows an opening bracket, the comma never takes a space before it, and
// "b" reaches the final true and gets one.
bool NeedsSpaceBetween(const Token& previous, const Token& next)
{
    if (next.IsSymbol(",") || next.IsSymbol(")") || next.IsSymbol("]"))
    {
        return false;
    }
    if (previous.IsSymbol("(") || previous.IsSymbol("["))
    {
        return false;
    }
    // "!" hugs its operand, but never an "=" it would turn into "!=".
    if (previous.IsSymbol("!"))
    {
        return next.IsSymbol("=") || next.IsSymbol("==");
    }
    if (next.IsSymbol("(") && previous.kind == TokenKind::Word)
    {
        return !previous.Touches(next);
    }
    // Both sides of "=" and ":" follow the source, so a=b and a = b each print as they were
    // written.
    if (next.IsSymbol("=") || next.IsSymbol(":"))
    {
        return !previous.Touches(next);
    }
    if (previous.kind != TokenKind::Symbol)
    {
        return true;
    }
    if (previous.IsSymbol("=") || previous.IsSymbol(":"))
    {
        return !previous.Touches(next);
    }
    return true;
}

std::string StatementLineText(const Statement& statement)
{
    std::string line = statement.head.SourceText();
    const Token* previous = &statement.head;
    for (const Token& argument : statement.args)
    {
        if (NeedsSpaceBetween(*previous, argument))
        {
            line += ' ';
        }
        line += argument.SourceText();
        previous = &argument;
    }
    return line;
}

// A block may stay on one line only if every nested statement starts on the line of the outer one
// and no comment sits inside. Blank-line markers do not count as comments, so they vanish in this
// form. The statement's own leading and trailing comments are not tested, since they print outside
// the braces.
bool Statement::FitsOnOneLine() const
{
    for (const std::string& comment : closingComments)
    {
        if (!comment.empty())
        {
            return false;
        }
    }
    for (const Statement& inner : block)
    {
        if (inner.where.line != where.line || !inner.trailingComment.empty())
        {
            return false;
        }
        for (const std::string& comment : inner.leadingComments)
        {
            if (!comment.empty())
            {
                return false;
            }
        }
        if (inner.hasBlock && !inner.FitsOnOneLine())
        {
            return false;
        }
    }
    return true;
}

// Writes no comments at all, so a statement with a block should pass FitsOnOneLine first, or its
// inner comments are lost. Nested blocks recurse, giving text like a { b 1; c {} }.
std::string OneLineText(const Statement& statement)
{
    std::string line = StatementLineText(statement);
    if (!statement.hasBlock)
    {
        return line;
    }
    if (statement.block.empty())
    {
        return line + " {}";
    }
    line += " { ";
    for (std::size_t i = 0; i < statement.block.size(); ++i)
    {
        if (i > 0)
        {
            line += "; ";
        }
        line += OneLineText(statement.block[i]);
    }
    return line + " }";
}

void PrintCommentLines(const std::vector<std::string>& comments, int depth, std::string& out, bool& lastLineBlank)
{
    for (const std::string& comment : comments)
    {
        if (!comment.empty())
        {
            Indent(out, depth);
            out += comment;
            out += '\n';
            lastLineBlank = false;
        }
        else
        {
            if (!lastLineBlank)
            {
                out += '\n';
            }
            lastLineBlank = true;
        }
    }
}

void PrintStatements(const std::vector<Statement>& statements, int depth, std::string& out, bool& lastLineBlank)
{
    for (const Statement& statement : statements)
    {
        PrintCommentLines(statement.leadingComments, depth, out, lastLineBlank);
        // The trailing comment ends the line that holds the head: after the closing brace in the
        // one-line form, after the opening brace in the other.
        const std::string tail = statement.trailingComment.empty() ? std::string() : " " + statement.trailingComment;
        Indent(out, depth);
        if (!statement.hasBlock)
        {
            out += StatementLineText(statement);
            out += tail;
            out += '\n';
        }
        else if (statement.FitsOnOneLine())
        {
            out += OneLineText(statement);
            out += tail;
            out += '\n';
        }
        else
        {
            out += StatementLineText(statement);
            out += " {";
            out += tail;
            out += '\n';
            // Each block starts with its own flag set to true, which drops blank lines directly
            // after the opening brace.
            bool blockLastLineBlank = true;
            PrintStatements(statement.block, depth + 1, out, blockLastLineBlank);
            PrintCommentLines(WithoutTrailingBlanks(statement.closingComments), depth + 1, out, blockLastLineBlank);
            Indent(out, depth);
            out += "}\n";
        }
        // Every branch above ended with a line of text, so the next blank marker may print again.
        lastLineBlank = false;
    }
}

std::string PrintDocument(const Document& document)
{
    std::string out;
    // Starting as true keeps blank lines off the top of the output.
    bool lastLineBlank = true;
    PrintStatements(document.statements, 0, out, lastLineBlank);
    PrintCommentLines(WithoutTrailingBlanks(document.endComments), 0, out, lastLineBlank);
    return out;
}

} // namespace zq
