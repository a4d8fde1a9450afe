// The theme value reader: words, lengths, numbers and fractions taken one token at a time.
#include "ZQHints.h"
#include "ZQThemeCompiler.h"
#include "ZQValue.h"

#include <utility>

namespace zq
{

// Reads typed values from a run of tokens, replaces references to declared tokens, and converts
// between tokens and text. A reader walks a run it does not own, so the tokens must outlive it; a
// successful read moves past its token, while a failed one leaves the position alone and goes
// through Fail. Reference expansion copies the tokens of each named value in place, depth first,
// under limits on depth and total length. The text functions drop line breaks and end markers, so
// what remains is the value itself.
ArgReader::ArgReader(TokenSpan run, PaletteResolver* palette, ReportOnceSink* sink, SourceLocation location,
                     std::string name)
    : First(run.first), Count(run.first == nullptr ? 0 : run.count), Palette(palette), Sink(sink),
      Location(std::move(location)), Name(std::move(name))
{
}

// Gives null past the end of the run, which the read methods treat as a token of the wrong kind.
const Token* ArgReader::Peek(std::size_t ahead) const
{
    return Index + ahead < Count ? First + Index + ahead : nullptr;
}

bool ArgReader::NextIsSymbol(std::size_t ahead, std::string_view symbol) const
{
    const Token* token = Peek(ahead);
    return token != nullptr && token->kind == TokenKind::Symbol && token->text == symbol;
}

// Returns false so that a read method can fail in one statement. The first failure alone is
// reported, since later ones may merely follow from it, and the flag is set even without a sink.
// Index must still be at the offending token, because the message describes that token.
bool ArgReader::Fail(const std::string& what, const std::string& hint)
{
    if (!Failed && Sink != nullptr)
    {
        const Token* next = Peek();
        ReportErrorOnce(*Sink, next != nullptr ? next->where : Location, Diag::BadThemeValue,
                        Quote(Name) + ": expected " + what + ", found " +
                            (next != nullptr ? next->Describe() : std::string("the end of the line")),
                        hint);
    }
    Failed = true;
    return false;
}

bool ArgReader::ExpectSymbol(const char* symbol)
{
    if (!NextIsSymbol(0, symbol))
    {
        return Fail("'" + std::string(symbol) + "'");
    }
    ++Index;
    return true;
}

bool ArgReader::ReadWord(std::string& out)
{
    const Token* token = Peek();
    if (token == nullptr || token->kind != TokenKind::Word)
    {
        return Fail("a word");
    }
    out = token->text;
    ++Index;
    return true;
}

bool ArgReader::ReadLength(float& out)
{
    const Token* token = Peek();
    if (token == nullptr || token->kind != TokenKind::Number || !(token->unit.empty() || token->unit == "px"))
    {
        return Fail("a length (12 or 12px, in units at 1080p)");
    }
    out = static_cast<float>(token->number);
    ++Index;
    return true;
}

bool ArgReader::ReadNumber(float& out)
{
    const Token* token = Peek();
    if (token == nullptr || token->kind != TokenKind::Number ||
        !(token->unit.empty() || token->unit == "%" || token->unit == "x"))
    {
        return Fail("a number (0.5, 50% or 1.05x)");
    }
    // Only the percent sign changes the value; 1.05x is read as 1.05.
    const double value = token->unit == "%" ? PercentFraction(token->number) : token->number;
    out = static_cast<float>(value);
    ++Index;
    return true;
}

bool ArgReader::ReadFraction(float& out)
{
    return ReadNumberWithin(0.0f, 1.0f, "a number between 0 and 1 (or 0% to 100%)", out);
}

// Writes the output after the range test has passed, so a refused number leaves the caller's value
// unchanged. Both limits are allowed, and the negated test refuses NaN too.
bool ArgReader::ReadNumberWithin(float low, float high, const char* what, float& out)
{
    const std::size_t start = Index;
    float value = 0.0f;
    if (!ReadNumber(value))
    {
        return false;
    }
    if (!(value >= low && value <= high))
    {
        Index = start; // the message names the number itself
        return Fail(what);
    }
    out = value;
    return true;
}

// Gives seconds: 120ms becomes 0.12. The unit is required, so a bare 120 is refused, as is a
// negative time.
bool ArgReader::ReadDuration(float& out)
{
    const Token* token = Peek();
    if (token == nullptr || token->kind != TokenKind::Number || !(token->unit == "ms" || token->unit == "s") ||
        !(token->number >= 0.0))
    {
        return Fail("a duration (120ms or 0.12s)");
    }
    out = static_cast<float>(token->unit == "ms" ? token->number * 0.001 : token->number);
    ++Index;
    return true;
}

// Writes the tokens as one line with normal spacing: the tokens rgb ( 1 , 2 ) become "rgb(1, 2)".
// A bracket stays attached to a word before it, but gets a space after a number or a comma.
std::string TokensToText(TokenSpan run)
{
    std::string text;
    const Token* previous = nullptr;
    for (const Token& token : run)
    {
        // Skipping leaves previous unchanged, so tokens on both sides of a line break are spaced
        // as if they stood on one line.
        if (token.kind == TokenKind::End || (token.kind == TokenKind::Symbol && token.text == "\n"))
        {
            continue;
        }
        const bool isSymbol = token.kind == TokenKind::Symbol;
        if (previous != nullptr)
        {
            const bool afterOpen = previous->kind == TokenKind::Symbol && previous->text == "(";
            const bool beforeClose = isSymbol && (token.text == "," || token.text == ")");
            const bool callOpen = isSymbol && token.text == "(" && previous->kind == TokenKind::Word;
            if (!afterOpen && !beforeClose && !callOpen)
            {
                text += ' ';
            }
        }
        switch (token.kind)
        {
        case TokenKind::String:
            // Puts back the quotes and escapes, so that a quote or line break inside the string
            // does not end it when the text is read again.
            text += '"';
            for (const char c : token.text)
            {
                switch (c)
                {
                case '"':
                    text += "\\\"";
                    break;
                case '\\':
                    text += "\\\\";
                    break;
                case '\n':
                    text += "\\n";
                    break;
                case '\t':
                    text += "\\t";
                    break;
                default:
                    text += c;
                    break;
                }
            }
            text += '"';
            break;
        case TokenKind::Number:
            // The unit is stored apart from the digits, so both parts are needed to write 12px.
            text += token.text;
            text += token.unit;
            break;
        default:
            text += token.text;
            break;
        }
        previous = &token;
    }
    return text;
}

// Lexing problems go to a local list that is thrown away, so callers learn of a bad text only
// through the tokens they get.
std::vector<Token> TokenizeText(const std::string& text)
{
    Diagnostics dropped;
    Lexer lexer;
    lexer.text = text;
    lexer.diagnostics = &dropped;
    std::vector<Token> lexed;
    lexer.Run(lexed);
    std::vector<Token> tokens;
    tokens.reserve(lexed.size());
    for (Token& token : lexed)
    {
        if (token.kind == TokenKind::End || (token.kind == TokenKind::Symbol && token.text == "\n"))
        {
            continue;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::string ThemeNumberText(double number)
{
    return FormatNumberForSource(number);
}

ThemeCompiler::ThemeCompiler(ReportOnceSink& sink, const ThemeDecl& declaration)
    : Sink(sink), Declaration(declaration)
{
}

// The index must be inside the run. A word that no token declares is an ordinary word and not an
// error here.
bool ThemeCompiler::IsTokenRef(TokenSpan run, std::size_t index) const
{
    const Token& token = run[index];
    if (token.kind != TokenKind::Word)
    {
        return false;
    }
    // A word before "(" names a function, whatever tokens exist.
    if (index + 1 < run.count && run[index + 1].kind == TokenKind::Symbol && run[index + 1].text == "(")
    {
        return false;
    }
    return Declaration.Tokens.count(token.text) != 0;
}

// Without references the result is the caller's own run and nothing is copied. Otherwise it points
// into storage, which must then stay alive and unchanged while the result is used. On failure the
// result is not set, and storage may hold part of the value.
bool ThemeCompiler::ResolveTokenRefs(TokenSpan run, std::vector<Token>& storage, TokenSpan& expanded)
{
    bool hasRef = false;
    for (std::size_t i = 0; i < run.count && !hasRef; ++i)
    {
        hasRef = IsTokenRef(run, i);
    }
    if (!hasRef)
    {
        expanded = run;
        return true;
    }
    storage.clear();
    // Passes the place where the value is used; it stays the same through all levels, so errors
    // point there and not at a token's declaration.
    if (!ExpandTokenRefs(run, storage, 0, run.where))
    {
        return false;
    }
    expanded = SpanOf(storage, run.where);
    return true;
}

bool ThemeCompiler::ExpandTokenRefs(TokenSpan run, std::vector<Token>& out, int depth, const SourceLocation& at)
{
    std::vector<std::string> chain;
    return Expand(run, out, depth, at, chain);
}

// Finishes one reference before taking the next token, so order is kept. If gap stands for "4 pad"
// and pad for "8", then "gap 2" becomes 4 8 2.
bool ThemeCompiler::Expand(TokenSpan run, std::vector<Token>& out, int depth, const SourceLocation& at,
                           std::vector<std::string>& chain)
{
    for (std::size_t i = 0; i < run.count; ++i)
    {
        if (!IsTokenRef(run, i))
        {
            // Counts everything written so far across all levels. The depth limit alone would not
            // do: tokens that each name the next one twice double the length at every level.
            if (out.size() >= MaxExpandedTokens)
            {
                ReportErrorOnce(Sink, at, Diag::BadThemeValue,
                                "token references make this value longer than " + std::to_string(MaxExpandedTokens) +
                                    " tokens",
                                "refer to fewer tokens, or give the tokens plain values");
                return false;
            }
            out.push_back(run[i]);
            continue;
        }
        const std::string& word = run[i].text;
        // Loops are not looked for earlier; this limit is what ends their recursion. The chain of
        // names then decides whether the message speaks of a loop or of too many levels.
        if (depth >= MaxTokenDepth)
        {
            bool onChain = false;
            for (const std::string& name : chain)
            {
                onChain = onChain || name == word;
            }
            if (onChain)
            {
                ReportErrorOnce(Sink, at, Diag::BadThemeValue, "token " + Quote(word) + " refers to itself",
                                "give the token a plain value");
            }
            else
            {
                ReportErrorOnce(Sink, at, Diag::BadThemeValue,
                                "token " + Quote(word) + " is more than " + std::to_string(MaxTokenDepth) +
                                    " token references deep",
                                "refer to a token nearer to its value");
            }
            return false;
        }
        chain.push_back(word);
        // The lookup cannot miss, because IsTokenRef has just found the word among the declared
        // tokens.
        const bool expanded = Expand(Declaration.Tokens.at(word), out, depth + 1, at, chain);
        // Keeps the chain to the names on the current path, so a token used twice side by side is
        // not taken for a loop.
        chain.pop_back();
        if (!expanded)
        {
            return false;
        }
    }
    return true;
}

} // namespace zq
