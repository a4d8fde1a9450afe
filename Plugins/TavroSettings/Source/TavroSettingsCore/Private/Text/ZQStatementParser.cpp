// The statement parser: tokens to statements with their arguments and blocks.
#include "ZQSyntax.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zq
{
namespace
{

bool IsSymbol(const Token& token, char symbol)
{
    return token.kind == TokenKind::Symbol && token.text.size() == 1 && token.text[0] == symbol;
}

// Line breaks arrive as symbol tokens holding "\n", which lets the parser treat them as statement
// ends or skip them inside brackets.
bool IsNewline(const Token& token)
{
    return IsSymbol(token, '\n');
}

const char* CloserOf(const Token& openBracket)
{
    return IsSymbol(openBracket, '(') ? ")" : "]";
}

void AppendComment(std::string& joined, const std::string& comment)
{
    if (!joined.empty())
    {
        joined += ' ';
    }
    joined += comment;
}

// Blank-line markers at the end of a closing list would only print nothing.
void MoveToClosing(std::vector<std::string>& pending, std::vector<std::string>& closing)
{
    for (std::string& text : pending)
    {
        closing.push_back(std::move(text));
    }
    pending.clear();
    while (!closing.empty() && closing.back().empty())
    {
        closing.pop_back();
    }
}

} // namespace

// The standard operator+ for strings is a template and does not look through a wrapper's
// conversions, so these four overloads unwrap with Get for either order of operands.
std::string operator+(const std::string& left, const SideValue<std::string>& right)
{
    return left + right.Get();
}

std::string operator+(const SideValue<std::string>& left, const std::string& right)
{
    return left.Get() + right;
}

std::string operator+(const char* left, const SideValue<std::string>& right)
{
    return left + right.Get();
}

std::string operator+(const SideValue<std::string>& left, const char* right)
{
    return left.Get() + right;
}

// The span points into the statement's arguments and copies none. With three arguments, index 1
// gives two; an index at or past the end leaves first and count at their defaults, while where
// still names the statement.
TokenSpan Statement::ArgsFrom(std::size_t index) const
{
    TokenSpan span;
    span.where = where;
    if (index < args.size())
    {
        span.first = args.data() + index;
        span.count = args.size() - index;
    }
    return span;
}

// Needs a token list that ends with an End token: Next refuses to step past it, which keeps pos a
// valid index.
const Token& StatementParser::Current() const
{
    return (*tokens)[pos];
}

Token& StatementParser::CurrentToTake()
{
    return (*tokens)[pos];
}

void StatementParser::Next()
{
    if (Current().kind != TokenKind::End)
    {
        ++pos;
    }
}

// Without a diagnostics sink, errors are dropped and parsing carries on the same way.
void StatementParser::Report(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    if (diagnostics != nullptr)
    {
        diagnostics->Error(where, code, std::move(message), std::move(hint));
    }
}

void StatementParser::Report(const SourceLocation& where, Diag code, std::string hint)
{
    Report(where, code, DiagnosticMessage(code), std::move(hint));
}

// Reads statements up to the "}" that matches openBrace, or to End, and returns the line of that
// brace, or 0 if End came first. Comments that found no following statement go to closing. A null
// openBrace means the top level, where a "}" is reported and skipped.
int StatementParser::ParseStatements(std::vector<Statement>& list, std::vector<std::string>& closing, int depth,
                                     const Token* openBrace, bool atLineStart)
{
    // The block's statements are gathered in this depth's list, which keeps its room from block to
    // block, and moved into `list` sized once.
    if (levels_.size() <= static_cast<std::size_t>(depth))
    {
        // Sized for all depths at once: growing the outer vector during a nested call would move
        // the lists and leave the callers' parsed references dangling.
        levels_.resize(static_cast<std::size_t>(std::max(depth, MaxDepth)) + 1);
    }
    std::vector<Statement>& parsed = levels_[static_cast<std::size_t>(depth)];
    parsed.clear();
    const auto deliver = [&] {
        list.reserve(list.size() + parsed.size());
        for (Statement& statement : parsed)
        {
            list.push_back(std::move(statement));
        }
        parsed.clear();
    };
    std::vector<std::string> pending;
    int lastEndLine = 0;
    while (true)
    {
        const Token& token = Current();
        bool lineStartsNext = false;
        if (token.kind == TokenKind::End)
        {
            if (openBrace != nullptr)
            {
                Report(openBrace->where, Diag::UnclosedBlock, "add '}' after its last statement");
            }
            MoveToClosing(pending, closing);
            deliver();
            return 0;
        }
        if (IsSymbol(token, '}'))
        {
            if (openBrace != nullptr)
            {
                const int closeLine = token.where.line;
                Next();
                MoveToClosing(pending, closing);
                deliver();
                return closeLine;
            }
            Report(token.where, Diag::StrayCloseBrace, "remove it, or check that the '{' above ends its statement line");
            Next();
        }
        else if (IsNewline(token))
        {
            // Only a line break at the start of a line marks an empty line. In "a\n\n\nb" the
            // first break ends a's line, the second adds a marker, and the third finds one already
            // pending, so b gets a single marker.
            if (atLineStart && (pending.empty() || !pending.back().empty()))
            {
                pending.emplace_back();
            }
            Next();
            lineStartsNext = true;
        }
        else if (IsSymbol(token, ';'))
        {
            Next();
        }
        else if (token.IsComment())
        {
            // Reached for a comment after a ";", as in "a; // c", since ParseStatement gathers
            // those before it. A comment on a line of its own, or after a statement that already
            // has one, waits for the next statement or the closing list.
            if (!atLineStart && !parsed.empty() && lastEndLine == token.where.line && parsed.back().trailingComment.empty())
            {
                parsed.back().trailingComment = std::string(CurrentToTake().text);
            }
            else
            {
                pending.push_back(std::move(CurrentToTake().text));
            }
            Next();
        }
        else if (IsSymbol(token, '{'))
        {
            Report(token.where, Diag::BraceOffStatementLine, "move '{' to the end of the line above");
            // After the error the block is still attached to the statement above if that has none,
            // so its contents are kept and checked.
            if (!parsed.empty() && !parsed.back().hasBlock)
            {
                lastEndLine = ParseBlock(parsed.back(), depth, token.where.line);
            }
            else
            {
                // With no statement to own it, the block is parsed for its errors and then thrown
                // away.
                Statement discarded;
                ParseBlock(discarded, depth, token.where.line);
            }
        }
        else if (token.kind == TokenKind::Word || token.kind == TokenKind::String || token.kind == TokenKind::Number)
        {
            // The reference stays valid through the nested parsing, because deeper blocks gather
            // in other entries of levels_.
            Statement& statement = parsed.emplace_back();
            statement.leadingComments = std::move(pending);
            // A moved-from vector has no guaranteed content, so it is emptied explicitly before
            // reuse.
            pending.clear();
            lastEndLine = ParseStatement(statement, depth);
        }
        else
        {
            Report(token.where, Diag::ExpectedStatement, "expected a statement, found " + token.Describe(),
                   "a statement starts with a keyword or an id, e.g. toggle vsync \"VSync\"");
            // The current token is none of those this skip stops at, so at least one token is
            // consumed and the loop moves on.
            SkipToStatementEnd();
        }
        atLineStart = lineStartsNext;
    }
}

// Takes the head, then packs the arguments into the front of the token list and gives the
// statement a view of them. Returns the line where the statement ends, which ParseStatements uses
// to match a later comment. The line break, ";" or "}" that ends it is left for the caller.
int StatementParser::ParseStatement(Statement& statement, int depth)
{
    statement.head = std::move(CurrentToTake());
    statement.where = statement.head.where;
    const int headColumn = statement.head.where.column;
    int lastLine = statement.head.where.line;
    Next();
    // Heads are not gathered, so the write position stays behind the read position. For "a x y { b
    // z }", x and y go to slots 0 and 1, z to slot 2; a views two arguments from slot 0, b one
    // from slot 2.
    const std::size_t firstArgument = gathered;
    // The view points into the token storage, so the list must not reallocate while a statement
    // uses it.
    const auto viewArguments = [&] {
        statement.args = TokenRun(tokens->data() + firstArgument, gathered - firstArgument);
    };
    // The open brackets as gathered, where later arguments never overwrite them.
    std::vector<const Token*> openBrackets;
    // Where the look past line breaks inside brackets landed, so a run of empty lines is looked
    // through once rather than once per line.
    std::size_t lookedPastUpTo = 0;
    const Token* continuation = nullptr;
    while (true)
    {
        const Token& token = Current();
        if (token.kind == TokenKind::End)
        {
            ReportUnclosedBrackets(openBrackets);
            break;
        }
        if (IsNewline(token))
        {
            if (openBrackets.empty())
            {
                break;
            }
            if (pos >= lookedPastUpTo)
            {
                std::size_t ahead = pos + 1;
                while ((*tokens)[ahead].kind != TokenKind::End &&
                       (IsNewline((*tokens)[ahead]) || (*tokens)[ahead].IsComment()))
                {
                    ++ahead;
                }
                lookedPastUpTo = ahead;
                continuation = &(*tokens)[ahead];
            }
            const Token& next = *continuation;
            // Inside open brackets, a following line continues the statement if it is indented
            // deeper than the head or starts with a closer. With the head at column 1, a "b" at
            // column 5 continues, but a word at column 1 ends the statement and the brackets are
            // reported, so one forgotten closer does not absorb the statements below.
            if (next.kind != TokenKind::End && next.where.column <= headColumn && !IsSymbol(next, ')') &&
                !IsSymbol(next, ']'))
            {
                ReportUnclosedBrackets(openBrackets);
                break;
            }
            Next();
            continue;
        }
        if (token.IsComment())
        {
            AppendComment(statement.trailingComment.Edit(), token.text);
            Next();
            continue;
        }
        if (IsSymbol(token, ';') || IsSymbol(token, '}'))
        {
            ReportUnclosedBrackets(openBrackets);
            break;
        }
        if (IsSymbol(token, '{'))
        {
            ReportUnclosedBrackets(openBrackets);
            // Must come before ParseBlock, which raises gathered with the arguments of the inner
            // statements.
            viewArguments();
            return ParseBlock(statement, depth, token.where.line);
        }
        const bool opens = IsSymbol(token, '(') || IsSymbol(token, '[');
        if (IsSymbol(token, ')') || IsSymbol(token, ']'))
        {
            const char* opener = IsSymbol(token, ')') ? "(" : "[";
            // A closer with no opener is reported and left out of the arguments.
            if (openBrackets.empty())
            {
                Report(token.where, Diag::UnbalancedBrackets, "'" + token.text + "' closes nothing",
                       std::string("remove it or add the matching '") + opener + "'");
                Next();
                continue;
            }
            const Token& open = *openBrackets.back();
            if (open.text != opener)
            {
                Report(token.where, Diag::UnbalancedBrackets,
                       "'" + token.text + "' does not match the '" + open.text + "' at " + open.where.LineColumnText(),
                       std::string("close it with '") + CloserOf(open) + "'");
            }
            // A mismatched closer still counts as closing the innermost bracket, so "(a]" gives
            // one error and not a second one for the "(".
            openBrackets.pop_back();
        }
        lastLine = token.where.line;
        Token& argument = (*tokens)[gathered++];
        if (&argument != &token)
        {
            argument = token;
        }
        if (opens)
        {
            openBrackets.push_back(&argument);
        }
        Next();
    }
    viewArguments();
    return lastLine;
}

// Expects the current token to be the "{". Returns the line of the matching "}", or braceLine if
// the text ends first or the block is skipped for its depth.
int StatementParser::ParseBlock(Statement& statement, int depth, int braceLine)
{
    // A copy: the block's arguments are gathered over the place the brace was read from.
    const Token brace = Current();
    Next();
    statement.hasBlock = true;
    // Comments before the first line break after the "{" all stand on its line, where the printer
    // writes them back.
    while (Current().IsComment())
    {
        AppendComment(statement.trailingComment.Edit(), Current().text);
        Next();
    }
    if (depth + 1 < MaxDepth)
    {
        std::vector<std::string> closing;
        const int closeLine = ParseStatements(statement.block, closing, depth + 1, &brace, false);
        statement.closingComments = std::move(closing);
        if (closeLine > 0 && Current().IsComment())
        {
            // Likewise after the "}": a second comment there must not fall to the next statement.
            const bool trailingFree = statement.trailingComment.empty();
            while (Current().IsComment())
            {
                // The choice is made once, before the loop, so several comments after the "}" stay
                // together. If the "{" line already had a comment, they go to the closing comments
                // and print above the "}".
                if (trailingFree)
                {
                    AppendComment(statement.trailingComment.Edit(), Current().text);
                }
                else
                {
                    statement.closingComments.push_back(std::move(CurrentToTake().text));
                }
                Next();
            }
        }
        return closeLine > 0 ? closeLine : braceLine;
    }
    Report(brace.where, Diag::BlocksTooDeep, "blocks are nested more than " + std::to_string(MaxDepth) + " levels deep",
           "flatten the recipe");
    // The contents are passed over unparsed, which limits the recursion while parsing resumes
    // after the matching brace.
    SkipBlock();
    return braceLine;
}

// Reports each bracket still open, outermost first, and empties the list so that none is reported
// twice.
void StatementParser::ReportUnclosedBrackets(std::vector<const Token*>& openBrackets)
{
    for (const Token* bracket : openBrackets)
    {
        Report(bracket->where, Diag::UnbalancedBrackets, "this '" + bracket->text + "' is never closed",
               std::string("add '") + CloserOf(*bracket) + "' before the end of the statement");
    }
    openBrackets.clear();
}

// Expects the opening "{" to be consumed already, hence level 1. For "a { b } c }" the level goes
// 2, 1, 0 and the skip ends after the last brace. Braces within strings do not count, as only
// symbol tokens match.
void StatementParser::SkipBlock()
{
    int level = 1;
    while (Current().kind != TokenKind::End)
    {
        const Token& token = Current();
        Next();
        if (IsSymbol(token, '{'))
        {
            ++level;
        }
        else if (IsSymbol(token, '}') && --level == 0)
        {
            return;
        }
    }
}

// Stops in front of the line break, ";" or "}" so that ParseStatements handles it. A "{" on the
// way takes its whole block along, or the inner lines would be read as statements of the outer
// level.
void StatementParser::SkipToStatementEnd()
{
    while (true)
    {
        const Token& token = Current();
        if (token.kind == TokenKind::End || IsNewline(token) || IsSymbol(token, ';') || IsSymbol(token, '}'))
        {
            return;
        }
        Next();
        if (IsSymbol(token, '{'))
        {
            SkipBlock();
            return;
        }
    }
}

DocumentName MakeSourceName(const std::string& name)
{
    return name.empty() ? DocumentName() : DocumentName::Of(name);
}

// Copies the text, because the document keeps its source; a caller that can give up its string
// avoids the copy with ParseTakenText.
bool ParseText(std::string_view text, const std::string& documentName, Document& document, Diagnostics& diagnostics)
{
    return ParseTakenText(std::string(text), documentName, document, diagnostics);
}

// Replaces the document's former content, lexes the text, then parses the tokens into statements.
// Even when it returns false, the document holds what could be parsed.
bool ParseTakenText(std::string text, const std::string& documentName, Document& document,
                    Diagnostics& diagnostics)
{
    document.name = documentName;
    document.statements.clear();
    document.endComments.clear();
    // The sink may already hold errors from other documents; with 2 before and 2 after, this parse
    // succeeded.
    const int errorsBefore = diagnostics.ErrorCount();

    auto source = std::make_shared<DocumentSource>();
    source->text = std::move(text);
    // The document shares ownership of the source, so the text the lexer works on outlives this
    // function.
    document.source = source;
    Lexer lexer;
    lexer.text = source->text;
    lexer.keptTexts = &source->kept;
    lexer.documentName = MakeSourceName(documentName);
    lexer.diagnostics = &diagnostics;
    lexer.keepComments = true;
    auto tokens = std::make_shared<std::vector<Token>>();
    lexer.Run(*tokens);

    StatementParser parser;
    parser.tokens = tokens.get();
    parser.diagnostics = &diagnostics;
    // Starting at a line start lets an empty first line leave a marker, which the printer then
    // drops at the top of its output.
    parser.ParseStatements(document.statements, document.endComments, 0, nullptr, true);
    // What is left past the gathered arguments was read and is needed no more; the list keeps its
    // place, so the statements' views stay valid.
    tokens->resize(parser.gathered);
    // The statements view their arguments in this list, so the document takes ownership of it; the
    // parser held just a plain pointer.
    document.arguments = std::move(tokens);
    return diagnostics.ErrorCount() <= errorsBefore;
}

} // namespace zq
