// Tokens and the recipe lexer.
#pragma once

#include "ZQDiagnostics.h"
#include "ZQUtf8.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq
{

enum class TokenKind : int
{
    Word = 0,
    String = 1,
    Number = 2,
    Colour = 3,
    // Operators, punctuation, the newline token (a single line feed) and kept comments.
    Symbol = 4,
    End = 5,
};

// A token's text: a view into its document's source, into the texts kept beside it, or into the
// texts kept for tokens of no document. It still reads as the std::string it once was: it converts to one and joins
// strings with +.
struct TokenText : std::string_view
{
    using std::string_view::string_view;
    constexpr TokenText(std::string_view text) noexcept : std::string_view(text) {}
    operator std::string() const { return std::string(data(), size()); }
};

std::string operator+(const std::string& left, TokenText right);
std::string operator+(TokenText left, const std::string& right);
std::string operator+(const char* left, TokenText right);
std::string operator+(TokenText left, const char* right);
std::string operator+(TokenText left, TokenText right);

// Texts of a document's tokens that are not runs of its source (decoded strings, block comments
// without their carriage returns, units in lower case), in blocks that never move.
class TokenTexts
{
public:
    std::string_view Keep(std::string_view text);

private:
    std::pmr::monotonic_buffer_resource blocks_;
};


struct Token
{
    // User-provided so that value-initialising a token (emplace_back()) does not zero-fill it
    // before the member initialisers run: the lexer makes one per few bytes of text.
    Token() noexcept {}

    TokenKind kind = TokenKind::End;
    // Colour only: 0xRRGGBBAA, 0 when the colour is not valid.
    std::uint32_t colour = 0;
    // Word: the id as written; String: the decoded value; Number: sign, digits and fraction
    // without the unit; Colour: everything from '#'; Symbol: its text; End: empty.
    TokenText text;
    double number = 0.0;
    // Number only: the unit letters in lower case.
    TokenText unit;
    // The token's first character.
    SourceLocation where;

    bool IsWord(std::string_view word) const;
    bool IsSymbol(std::string_view symbol) const;
    bool IsComment() const;

    // What a message that ends in ", found " says was found: always one line.
    std::string Describe() const;

    // The token as the printer writes it back.
    std::string SourceText() const;

    // True when `next` starts right where this token's written form ends, on the same line of the
    // same document.
    bool Touches(const Token& next) const;

    // For the lexer, which builds each token in place inside its vector (a third faster than
    // filling a default token); other code makes tokens with MakeToken.
    Token(TokenKind tokenKind, std::string_view tokenText, DocumentName document, int line, int column)
        : kind(tokenKind), text(tokenText), where{document, line, column}
    {
    }
};

// Keeps a text of a token that belongs to no document until the process ends; each distinct text
// is kept once, so a snippet lexed again and again adds nothing. Safe from any thread.
std::string_view KeepForProcess(std::string_view text);

// The text of one parsed document and the texts kept beside it, which its tokens view. The
// document, its copies and the model compiled from it share it, so their tokens stay valid.
struct DocumentSource
{
    std::string text;
    TokenTexts kept;
};

// A view of a run of tokens kept elsewhere: a statement's arguments in its document's list.
using TokenRun = std::span<const Token>;

// A token whose text is kept until the process ends.
Token MakeToken(TokenKind kind, std::string text, const SourceLocation& where);

// One run over one UTF-8 text. Never fails: every problem becomes a ZQ1xx diagnostic and the scan
// goes on. A null `diagnostics` drops them.
struct Lexer
{
    std::string_view text;
    DocumentName documentName;
    // Given kept texts, the tokens view `text` and them, and both must outlive the tokens. Without,
    // each token views a copy of its own text kept until the process ends (KeepForProcess): for
    // short snippets only; every document is lexed with kept texts.
    TokenTexts* keptTexts = nullptr;
    Diagnostics* diagnostics = nullptr;
    bool keepComments = false;
    std::size_t pos = 0;
    int line = 1;
    int column = 1;
    bool lastWasValue = false;
    std::size_t lastValueEnd = std::numeric_limits<std::size_t>::max();

    // Appends every token of the text, End last.
    void Run(std::vector<Token>& tokens);

private:
    void Scan(std::vector<Token>& tokens);
    SourceLocation Here() const;
    Token& Emit(std::vector<Token>& tokens, TokenKind kind, int atLine, int atColumn, std::string_view tokenText = {});
    void MarkValue(bool isValue);
    // Steps over one character (a UTF-8 sequence, or a byte that starts none) in one column; a line
    // feed starts the next line.
    void Advance();
    void AdvanceAscii(std::size_t count);
    void Report(const SourceLocation& where, Diag code, std::string message, std::string hint);
    void Report(const SourceLocation& where, Diag code, std::string hint);
    std::string_view Keep(std::string_view value);

    void ScanNewline(std::vector<Token>& tokens);
    void ScanLineComment(std::vector<Token>& tokens);
    void ScanBlockComment(std::vector<Token>& tokens);
    void ScanWord(std::vector<Token>& tokens);
    void ScanNumber(std::vector<Token>& tokens);
    void ScanColour(std::vector<Token>& tokens);
    void ScanString(std::vector<Token>& tokens, char quote);
    void ScanEscape(std::string& value);
    // The decoded value of the string being scanned, from `first` on, once it differs from the source.
    std::string& DecodedValue(bool& decoded, std::size_t first);

    std::string scratch_;
    bool ScanOperator(std::vector<Token>& tokens);
    void HandleBadCharacter(std::vector<Token>& tokens);
};

} // namespace zq
