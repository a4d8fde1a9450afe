// The printer: a parsed document in canonical layout.
#include "ZQPrinter.h"

#include "ZQHints.h"

#include <string_view>

namespace zq
{
namespace
{

// Adds four spaces per level, so depth 0 adds nothing. The cast would turn a negative depth into a
// huge count; the printer starts from 0 and only adds to it.
void Indent(std::string& out, int depth)
{
    out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. The two
// bytes C3 A9 of "é" count as 1, which lets Touches compare the result with columns.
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

// A trailing comment joins the comments of every line of a statement written over lines. On one
// printed line a line comment would swallow the first line of a later comment and leave its rest as
// code, so the comments from the first that cannot follow on the line get lines of their own.
struct TrailingComments
{
    // A view into the string given to SplitTrailingComment, which has to outlive it.
    std::string_view onLine;
    std::vector<std::string> ownLines;
};

// Walks the joined text comment by comment. While nothing has been sent to ownLines, onLine grows
// as a prefix of the input; after the first misfit, each later comment goes to ownLines too, which
// keeps their order.
TrailingComments SplitTrailingComment(std::string_view joined)
{
    TrailingComments split{joined, {}};
    // Without a line break there is nothing that could spill onto a second line, so the whole
    // text, even when empty, stays on the line.
    if (joined.find('\n') == std::string_view::npos)
    {
        return split;
    }
    bool afterLineComment = false;
    bool afterLinesComment = false;
    std::size_t onLineEnd = 0;
    std::size_t at = 0;
    while (at < joined.size())
    {
        const bool block = joined.compare(at, 2, "/*") == 0;
        std::size_t end = joined.size();
        if (block)
        {
            const std::size_t close = joined.find("*/", at + 2);
            // A block comment without its close takes the rest of the text, so the walk still
            // ends.
            end = close == std::string_view::npos ? joined.size() : close + 2;
        }
        else if (const std::size_t lineBreak = joined.find('\n', at); lineBreak != std::string_view::npos)
        {
            // A line comment holds no line break: it ends before the block comment that does, the
            // first one opened after the last close before the break.
            const std::size_t lastClose = joined.rfind("*/", lineBreak);
            const std::size_t from = lastClose == std::string_view::npos || lastClose < at + 2 ? at + 1 : lastClose - 2;
            const std::size_t opener = joined.find(" /*", from);
            if (opener < lineBreak)
            {
                end = opener;
            }
        }
        const std::string_view comment = joined.substr(at, end - at);
        const bool spansLines = comment.find('\n') != std::string_view::npos;
        const bool fitsOnLine = split.ownLines.empty() && !(afterLineComment && spansLines) &&
                                !(afterLinesComment && block);
        if (fitsOnLine)
        {
            onLineEnd = end;
            afterLineComment = afterLineComment || !block;
            afterLinesComment = block && spansLines;
        }
        else
        {
            split.ownLines.emplace_back(comment);
        }
        // Steps over the single space that AppendComment puts between two comments.
        at = end < joined.size() && joined[end] == ' ' ? end + 1 : end;
    }
    split.onLine = joined.substr(0, onLineEnd);
    return split;
}

} // namespace

// Rebuilds a token as the printer writes it: strings are escaped and quoted again, and numbers get
// their unit back. Touches measures this same text, so a change here also shifts which tokens
// count as adjacent.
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

// Tells whether the next token starts exactly where this one ends: "vsync" at column 3 touches a
// token at column 8, as 3 + 5 = 8. A line below 1 counts as no position and touches nothing.
bool Token::Touches(const Token& next) const
{
    if (where.line < 1 || where.line != next.where.line)
    {
        return false;
    }
    // Two null names count as the same document, and distinct name objects match when their values
    // are equal.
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

// The order of the checks matters: closers and commas come first, so they get no space before them
// whatever precedes. Where the author's spacing is kept, around "=", ":" and a "(" after a word,
// Touches decides; elsewhere the layout is fixed.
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
    if (next.IsSymbol("=") || next.IsSymbol(":"))
    {
        return !previous.Touches(next);
    }
    // A word, string, number or colour is parted from what follows, except for the symbols handled
    // above.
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

// Prints head and arguments without block or comments. Each gap depends on the pair of tokens
// beside it, so previous has to advance with every argument: f(a, b) gets its one space after the
// comma.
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

// True when the block can be printed between braces on the statement's line without losing a
// comment. Blank-line markers are ignored, so an empty block spread over lines becomes "{}". The
// statement's own trailing comment is no obstacle, as it prints after the "}".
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
        // Inner statements must start on the outer statement's line, and a trailing comment on one
        // of them would swallow the statements and the brace after it.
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

// Call it on a block only after FitsOnOneLine has agreed, since comments inside are left out.
// Nested blocks recurse, giving a { b; c {} }.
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

// An empty string marks a blank line. lastLineBlank carries over between calls, so a run of
// markers prints one blank line even when it is split over two lists.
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
        const TrailingComments trailing = SplitTrailingComment(statement.trailingComment.Get());
        const std::string tail = trailing.onLine.empty() ? std::string() : " " + std::string(trailing.onLine);
        Indent(out, depth);
        if (!statement.hasBlock)
        {
            out += StatementLineText(statement);
            out += tail;
            out += '\n';
            PrintCommentLines(trailing.ownLines, depth, out, lastLineBlank);
        }
        else if (statement.FitsOnOneLine())
        {
            out += OneLineText(statement);
            out += tail;
            out += '\n';
            PrintCommentLines(trailing.ownLines, depth, out, lastLineBlank);
        }
        else
        {
            out += StatementLineText(statement);
            out += " {";
            out += tail;
            out += '\n';
            // Starting as blank drops an empty line right after the "{". The block has its own
            // flag, so the outer one is untouched by what prints inside.
            bool blockLastLineBlank = true;
            PrintCommentLines(trailing.ownLines, depth + 1, out, blockLastLineBlank);
            PrintStatements(statement.block, depth + 1, out, blockLastLineBlank);
            PrintCommentLines(WithoutTrailingBlanks(statement.closingComments), depth + 1, out, blockLastLineBlank);
            Indent(out, depth);
            out += "}\n";
        }
        // Set here for all three layouts, because the statement's last line is written directly
        // and not through PrintCommentLines.
        lastLineBlank = false;
    }
}

// Prints the statements, then the comments left after the last one. The flag starts as true so
// that the output does not open with a blank line; an empty document gives an empty string.
std::string PrintDocument(const Document& document)
{
    std::string out;
    bool lastLineBlank = true;
    PrintStatements(document.statements, 0, out, lastLineBlank);
    PrintCommentLines(WithoutTrailingBlanks(document.endComments), 0, out, lastLineBlank);
    return out;
}

} // namespace zq
