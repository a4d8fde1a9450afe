#pragma once

#include "ZQDiagnostics.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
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

struct Token
{
    // User-provided so that value-initialising a token (emplace_back()) does not zero-fill it
    // before the member initialisers run: the lexer makes one per few bytes of text.
    Token() noexcept {}

    TokenKind kind = TokenKind::End;
    // Word: the id as written; String: the decoded value; Number: sign, digits and fraction
    // without the unit; Colour: everything from '#'; Symbol: its text; End: empty.
    std::string text;
    double number = 0.0;
    // Number only: the unit letters in lower case.
    std::string unit;
    // Colour only: 0xRRGGBBAA, 0 when the colour is not valid.
    std::uint32_t colour = 0;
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
    Token(TokenKind tokenKind, std::string_view tokenText, const std::shared_ptr<const std::string>& document,
          int line, int column)
        : kind(tokenKind), text(tokenText), where{document, line, column}
    {
    }
};

Token MakeToken(TokenKind kind, std::string text, const SourceLocation& where);

struct DecodedCharacter
{
    std::size_t length = 1;
    std::uint32_t codePoint = 0xFFFD;
    bool valid = false;
};

// One character at `offset`: a well-formed sequence gives its length and code point; any other
// byte gives length 1, U+FFFD and not valid.
DecodedCharacter DecodeUtf8OrReplace(std::string_view bytes, std::size_t offset);

// Appends the UTF-8 form of the code point; the caller checks that it is a valid one.
void AppendUtf8(std::string& out, std::uint32_t codePoint);

// The value of a hexadecimal digit of either case, or -1 for any other byte.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// One run over one UTF-8 text. Never fails: every problem becomes a ZQ1xx diagnostic and the scan
// goes on. A null `diagnostics` drops them.
struct Lexer
{
    std::string_view text;
    std::shared_ptr<const std::string> documentName;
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
    SourceLocation Here() const;
    Token& Emit(std::vector<Token>& tokens, TokenKind kind, int atLine, int atColumn, std::string_view tokenText = {});
    void MarkValue(bool isValue);
    // Steps over one character (a UTF-8 sequence, or a byte that starts none) in one column; a line
    // feed starts the next line.
    void Advance();
    void AdvanceAscii(std::size_t count);
    void Report(const SourceLocation& where, Diag code, std::string message, std::string hint);
    void Report(const SourceLocation& where, Diag code, std::string hint);

    void ScanNewline(std::vector<Token>& tokens);
    void ScanLineComment(std::vector<Token>& tokens);
    void ScanBlockComment(std::vector<Token>& tokens);
    void ScanWord(std::vector<Token>& tokens);
    void ScanNumber(std::vector<Token>& tokens);
    void ScanColour(std::vector<Token>& tokens);
    void ScanString(std::vector<Token>& tokens, char quote);
    void ScanEscape(std::string& value);
    bool ScanOperator(std::vector<Token>& tokens);
    void HandleBadCharacter(std::vector<Token>& tokens);
};

} // namespace zq
