// The recipe lexer: character classes, the small Scan helpers and the token loop.
#include "ZQLexer.h"

#include "ZQHints.h"
#include "ZQValue.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>

namespace zq
{
namespace
{

// Character classes of the ASCII bytes, one table so each scanner's inner loop is one lookup.
enum CharFlag : unsigned char
{
    // Each class is a bit of its own, so one byte can be in several and one test can ask for
    // several: 'a' carries Letter and Hex (9), '7' carries Digit and Hex (10).
    Letter = 1,  // A-Z a-z
    Digit = 2,   // 0-9
    Under = 4,   // _
    Hex = 8,     // 0-9 a-f A-F
    Blank = 16,  // blank, tab, vertical tab, form feed
    Percent = 32 // %
};

// Runs at compile time. Bytes from 0x80 up keep no flags, so a character outside ASCII ends a
// word, number or unit and can't start one.
constexpr std::array<unsigned char, 256> MakeCharFlags()
{
    std::array<unsigned char, 256> flags{};
    for (int c = 'a'; c <= 'z'; ++c)
    {
        flags[c] |= Letter;
        flags[c - 'a' + 'A'] |= Letter;
    }
    for (int c = '0'; c <= '9'; ++c)
    {
        flags[c] |= Digit | Hex;
    }
    for (int c = 'a'; c <= 'f'; ++c)
    {
        flags[c] |= Hex;
        flags[c - 'a' + 'A'] |= Hex;
    }
    flags['_'] |= Under;
    flags['%'] |= Percent;
    flags[' '] |= Blank;
    flags['\t'] |= Blank;
    flags['\v'] |= Blank;
    flags['\f'] |= Blank;
    return flags;
}

constexpr std::array<unsigned char, 256> CharFlags = MakeCharFlags();

// True when the byte has at least one of the asked flags. The cast matters where char is signed: a
// byte such as 0xC3 would otherwise be a negative index.
bool Has(char c, unsigned char flag)
{
    return (CharFlags[static_cast<unsigned char>(c)] & flag) != 0;
}

bool IsIdChar(char c)
{
    return Has(c, Letter | Digit | Under);
}

// The bytes of the character at offset: a whole UTF-8 sequence, or one byte that starts none, which
// takes a column of its own so that the tokens around it never look touching.
std::size_t CharacterLength(std::string_view bytes, std::size_t offset)
{
    return static_cast<unsigned char>(bytes[offset]) < 0x80 ? 1 : DecodeUtf8OrReplace(bytes, offset).length;
}

constexpr const char* BadCharacterHint = "remove it, or put text in double quotes";
constexpr const char* Utf8Hint = "save the file as UTF-8";

// Most numbers of a recipe are short whole numbers; below 2^53 their double is exact, so this
// agrees with ParseNumber and skips the general conversion.
bool ReadWholeNumber(std::string_view digits, double& out)
{
    const bool negative = !digits.empty() && digits[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    // Fifteen digits are at most 999,999,999,999,999, below 2^53 (9,007,199,254,740,992), so
    // neither the sum nor the conversion loses anything. Longer input, a lone minus and empty text
    // return false and leave out untouched.
    if (digits.size() <= first || digits.size() - first > 15)
    {
        return false;
    }
    std::uint64_t value = 0;
    for (std::size_t i = first; i < digits.size(); ++i)
    {
        // A decimal point ends up here, which sends "1.5" to ParseNumber.
        if (!Has(digits[i], Digit))
        {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    }
    // The sign is applied to the double, not to the unsigned sum, so "-12" builds 12 first and
    // then becomes -12.0.
    out = negative ? -static_cast<double>(value) : static_cast<double>(value);
    return true;
}

// The high nibble comes first: 0x1B gives "1B".
std::string HexByte(unsigned char byte)
{
    constexpr const char* digits = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 0x0F]};
}

} // namespace

// The overloads below that end in a TokenText copy their left side into a string and finish here.
// The reserve lets both appends share one allocation.
std::string operator+(const std::string& left, TokenText right)
{
    std::string joined;
    joined.reserve(left.size() + right.size());
    return joined.append(left).append(right);
}

std::string operator+(TokenText left, const std::string& right)
{
    return std::string(left) + right;
}

std::string operator+(const char* left, TokenText right)
{
    return std::string(left) + right;
}

std::string operator+(TokenText left, const char* right)
{
    return std::string(left) + right;
}

std::string operator+(TokenText left, TokenText right)
{
    return std::string(left) + right;
}

// Copies the bytes into blocks_, with no terminator, so a reader must use the view's size. The
// view is good only while blocks_ holds its memory.
std::string_view TokenTexts::Keep(std::string_view text)
{
    if (text.empty())
    {
        return {};
    }
    char* kept = static_cast<char*>(blocks_.allocate(text.size(), 1));
    std::memcpy(kept, text.data(), text.size());
    return {kept, text.size()};
}

bool Token::IsWord(std::string_view word) const
{
    return kind == TokenKind::Word && text == word;
}

bool Token::IsSymbol(std::string_view symbol) const
{
    return kind == TokenKind::Symbol && text == symbol;
}

bool Token::IsComment() const
{
    // Comments share the Symbol kind with operators. The size test tells them apart, because
    // ScanOperator emits a slash only as a one-byte text.
    return kind == TokenKind::Symbol && text.size() > 1 && text[0] == '/' && (text[1] == '/' || text[1] == '*');
}

std::string Token::Describe() const
{
    constexpr std::size_t shownBytes = 40;
    switch (kind)
    {
    case TokenKind::String:
    {
        // Escaping comes before the length check, so the limit counts what is shown. Beyond 40
        // bytes the text is cut to 37 to leave room for the three dots.
        std::string shown = EscapeString(text);
        if (shown.size() > shownBytes)
        {
            shown = CutText(shown, shownBytes - 3) + "...";
        }
        return "string \"" + shown + "\"";
    }
    case TokenKind::Number:
        return "number " + text + unit;
    case TokenKind::Colour:
        return "color " + text;
    case TokenKind::Symbol:
        // A line break token holds a real line feed, which would split the message if it were
        // quoted like other symbols.
        return text == "\n" ? std::string("end of line") : Quote(text);
    case TokenKind::End:
        return "end of file";
    case TokenKind::Word:
        break;
    }
    return Quote(text);
}

namespace
{

// The texts kept until the process ends. Never destroyed, so tokens held by other statics stay
// valid while those are torn down; the set's nodes never move, so a kept text stays where it is as
// the set grows.
struct ProcessTexts
{
    // Guards kept, which threads that run lexers at the same time share.
    std::mutex lock;
    std::unordered_set<std::string> kept;

    static ProcessTexts& Get()
    {
        static auto* texts = new ProcessTexts();
        return *texts;
    }

    // Call with the lock held.
    std::string_view Keep(std::string_view text)
    {
        // emplace returns the element already there for a duplicate, so equal texts share one
        // copy, and a word used a thousand times is stored once.
        return text.empty() ? std::string_view() : std::string_view(*kept.emplace(text).first);
    }
};

// Points every text of the tokens that views `source` at a kept copy of that text alone.
void KeepTokenTextsForProcess(std::span<Token> tokens, std::string_view source)
{
    // Literals such as "\n" and "&&", and texts that were kept during the scan, lie outside the
    // source range. They already outlive the source and are left as they are.
    const auto inSource = [source](std::string_view text) {
        return !text.empty() && text.data() >= source.data() && text.data() < source.data() + source.size();
    };
    ProcessTexts& texts = ProcessTexts::Get();
    // Taken once for the whole list. The loop calls ProcessTexts::Keep and not KeepForProcess,
    // which would lock the same non-recursive mutex a second time.
    const std::lock_guard<std::mutex> guard(texts.lock);
    for (Token& token : tokens)
    {
        if (inSource(token.text))
        {
            token.text = texts.Keep(token.text);
        }
        if (inSource(token.unit))
        {
            token.unit = texts.Keep(token.unit);
        }
    }
}

} // namespace

// Takes the lock itself, so it must not be called by code that holds it.
std::string_view KeepForProcess(std::string_view text)
{
    if (text.empty())
    {
        return {};
    }
    ProcessTexts& texts = ProcessTexts::Get();
    const std::lock_guard<std::mutex> guard(texts.lock);
    return texts.Keep(text);
}

Token MakeToken(TokenKind kind, std::string text, const SourceLocation& where)
{
    Token token;
    token.kind = kind;
    // The text parameter ends with this call, so the token can't view it and gets a kept copy
    // instead.
    token.text = KeepForProcess(text);
    token.where = where;
    return token;
}

SourceLocation Lexer::Here() const
{
    return SourceLocation{documentName, line, column};
}

// Records a token at the given position and moves nothing; the caller advances. The reference is
// for filling in the unit, number, colour or text, and holds only until the next Emit, which may
// move the list's elements.
Token& Lexer::Emit(std::vector<Token>& tokens, TokenKind kind, int atLine, int atColumn, std::string_view tokenText)
{
    return tokens.emplace_back(kind, tokenText, documentName, atLine, atColumn);
}

// Notes whether the token just read can be the left side of a subtraction. Call it after
// advancing, because lastValueEnd must be the offset just past the token for Scan's test of a
// touching minus.
void Lexer::MarkValue(bool isValue)
{
    lastWasValue = isValue;
    lastValueEnd = pos;
}

// Moves over one character, so a two-byte letter adds one column. Only a line feed starts a new
// line here; callers deal with carriage returns themselves.
void Lexer::Advance()
{
    if (text[pos] == '\n')
    {
        ++pos;
        ++line;
        column = 1;
        return;
    }
    pos += CharacterLength(text, pos);
    ++column;
}

// Bytes equal columns only for ASCII without line breaks, so callers use this just for runs they
// have checked to be that.
void Lexer::AdvanceAscii(std::size_t count)
{
    pos += count;
    column += static_cast<int>(count);
}

// With no diagnostics list the message is dropped and scanning goes on in the same way, giving the
// same tokens.
void Lexer::Report(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    if (diagnostics != nullptr)
    {
        diagnostics->Error(where, code, std::move(message), std::move(hint));
    }
}

void Lexer::Report(const SourceLocation& where, Diag code, std::string hint)
{
    Report(where, code, DiagnosticMessage(code), std::move(hint));
}

// Used for texts that differ from the source and so can't be views of it. They go to the caller's
// store if there is one, else to the process store.
std::string_view Lexer::Keep(std::string_view value)
{
    return keptTexts != nullptr ? keptTexts->Keep(value) : KeepForProcess(value);
}

// Appends to the list and leaves earlier tokens alone. With keptTexts set, unchanged texts stay
// views of the source, which must then outlive the tokens. Without it, every view of the source is
// swapped for a process copy, so the source may go away afterwards.
void Lexer::Run(std::vector<Token>& tokens)
{
    const std::size_t firstToken = tokens.size();
    Scan(tokens);
    if (keptTexts == nullptr)
    {
        KeepTokenTextsForProcess(std::span<Token>(tokens).subspan(firstToken), text);
    }
}

void Lexer::Scan(std::vector<Token>& tokens)
{
    const std::size_t size = text.size();
    // Growing the list token by token would move every token several times. Recipe text runs at
    // 3.5 to 3.7 tokens a line, dense or sparse, and at most about one token per six bytes: the
    // lesser of the two sizes the list a little above the count; a text of longer lines grows it.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    // For 100 lines in 2400 bytes the two estimates are 400 and 375, so room is made for 375 + 16
    // = 391 more tokens.
    const std::size_t expected = tokens.size() + std::min(size / 6, lines * 15 / 4) + 16;
    if (tokens.capacity() < expected)
    {
        tokens.reserve(expected);
    }
    // Skips a UTF-8 byte order mark without counting a column, so the first token still stands at
    // column 1. The size test comes first to keep memcmp inside the text.
    if (size > 2 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0 && pos == 0)
    {
        pos = 3;
    }
    while (pos < size)
    {
        const char c = text[pos];
        const unsigned char flags = CharFlags[static_cast<unsigned char>(c)];
        if ((flags & Blank) != 0)
        {
            std::size_t end = pos + 1;
            while (end < size && Has(text[end], Blank))
            {
                ++end;
            }
            AdvanceAscii(end - pos);
            continue;
        }
        if ((flags & (Letter | Under)) != 0)
        {
            ScanWord(tokens);
            continue;
        }
        if ((flags & Digit) != 0)
        {
            ScanNumber(tokens);
            continue;
        }
        const char next = pos + 1 < size ? text[pos + 1] : '\0';
        switch (c)
        {
        case '\n':
        case '\r':
            ScanNewline(tokens);
            break;
        case '/':
            if (next == '/')
            {
                ScanLineComment(tokens);
            }
            else if (next == '*')
            {
                ScanBlockComment(tokens);
            }
            else
            {
                ScanOperator(tokens);
            }
            break;
        case '$':
            if (Has(next, Letter | Under))
            {
                ScanWord(tokens);
            }
            else
            {
                HandleBadCharacter(tokens);
            }
            break;
        case '-':
            // A minus touching the end of a value is a subtraction: a-1 and (x)-1, but a -1.
            if (Has(next, Digit) && !(lastWasValue && lastValueEnd == pos))
            {
                ScanNumber(tokens);
            }
            else
            {
                ScanOperator(tokens);
            }
            break;
        case '"':
            ScanString(tokens, '"');
            break;
        case '\'':
            // The text is still read as a string up to the matching quote, so one wrong quote
            // style gives one error and not one for each word inside.
            Report(Here(), Diag::SingleQuotedString, "write \"text\"");
            ScanString(tokens, '\'');
            break;
        case '#':
            ScanColour(tokens);
            break;
        default:
            // A failed ScanOperator has consumed nothing. HandleBadCharacter must therefore move
            // at least one byte on each of its paths, or this loop would not end.
            if (!ScanOperator(tokens))
            {
                HandleBadCharacter(tokens);
            }
            break;
        }
    }
    // Added even for empty text, so a reader of the list has a token to stop at.
    Emit(tokens, TokenKind::End, line, column);
}

void Lexer::ScanNewline(std::vector<Token>& tokens)
{
    // Emitted before the line is counted, so the token sits at the end of the line it closes. Its
    // text is "\n" whether the source has a line feed, a lone carriage return or both.
    Emit(tokens, TokenKind::Symbol, line, column, "\n");
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
    {
        ++pos;
    }
    ++pos;
    ++line;
    column = 1;
    // A minus that opens the next line is then a sign and not a subtraction from the line above.
    MarkValue(false);
}

// Stops in front of the line break and leaves it to ScanNewline, so a line that ends in a comment
// still gets its end token.
void Lexer::ScanLineComment(std::vector<Token>& tokens)
{
    const std::size_t start = pos;
    const int startColumn = column;
    std::size_t end = pos;
    int characters = 0;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
    {
        // A run of plain ASCII is one column a byte; only other bytes need decoding.
        const std::size_t runStart = end;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 && text[end] != '\n' &&
               text[end] != '\r')
        {
            ++end;
        }
        characters += static_cast<int>(end - runStart);
        if (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80)
        {
            ++characters;
            end += CharacterLength(text, end);
        }
    }
    pos = end;
    column += characters;
    if (keepComments)
    {
        // Trailing blanks and tabs are left out of the comment's text only; pos and column have
        // already passed them.
        std::size_t last = end;
        while (last > start && (text[last - 1] == ' ' || text[last - 1] == '\t'))
        {
            --last;
        }
        Emit(tokens, TokenKind::Symbol, line, startColumn, text.substr(start, last - start));
    }
}

void Lexer::ScanBlockComment(std::vector<Token>& tokens)
{
    const SourceLocation start = Here();
    const std::size_t startPos = pos;
    AdvanceAscii(2);
    bool closed = false;
    while (pos < text.size())
    {
        const char c = text[pos];
        if (c == '*' && pos + 1 < text.size() && text[pos + 1] == '/')
        {
            AdvanceAscii(2);
            closed = true;
            break;
        }
        // A carriage return with a line feed must count as one line: only the return is skipped
        // here, and Advance counts the line at the feed. A lone return counts the line itself.
        if (c == '\r')
        {
            ++pos;
            if (pos < text.size() && text[pos] == '\n')
            {
                continue; // the line feed that follows makes the break
            }
            ++line;
            column = 1;
            continue;
        }
        Advance();
    }
    if (!closed)
    {
        // Reported at the opening, not at the end of the text, where the scan has run to.
        Report(start, Diag::UnclosedBlockComment, "close it with */");
    }
    if (keepComments)
    {
        Token& comment = Emit(tokens, TokenKind::Symbol, start.line, start.column, text.substr(startPos, pos - startPos));
        // Comments from a text with CRLF line ends then equal those from one with plain line
        // feeds. The result is kept because scratch_ is used again by later tokens.
        if (comment.text.find('\r') != std::string_view::npos)
        {
            scratch_.clear();
            for (const char c : comment.text)
            {
                if (c != '\r')
                {
                    scratch_ += c;
                }
            }
            comment.text = Keep(scratch_);
        }
    }
    // A comment that spans lines swallows the line breaks inside it. If code follows on its last
    // line, one break is emitted in their place, so the statements before and after the comment
    // stay apart.
    if (line > start.line)
    {
        const int afterLine = line;
        const int afterColumn = column;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        {
            AdvanceAscii(1);
        }
        // When nothing but a line comment or a line end follows, ScanNewline will give the break,
        // and a second one here would look like an empty line.
        const bool lineGoesOn = pos < text.size() && text[pos] != '\r' && text[pos] != '\n' &&
                                !(text[pos] == '/' && pos + 1 < text.size() && text[pos + 1] == '/');
        if (lineGoesOn)
        {
            Emit(tokens, TokenKind::Symbol, afterLine, afterColumn, "\n");
            MarkValue(false);
        }
    }
}

void Lexer::ScanWord(std::vector<Token>& tokens)
{
    const std::size_t start = pos;
    const std::size_t size = text.size();
    // The first byte was checked by Scan. A dollar sign is accepted only in this place, as
    // IsIdChar refuses it.
    std::size_t end = pos + 1; // the '$' or the first letter
    while (true)
    {
        while (end < size && IsIdChar(text[end]))
        {
            ++end;
        }
        // A dot joins only when an id character follows, so "graphics.vsync" is one word, while
        // "a..b" stops before the first dot and leaves ".." to ScanOperator.
        if (end + 1 < size && text[end] == '.' && IsIdChar(text[end + 1]))
        {
            end += 2;
            continue;
        }
        break;
    }
    Emit(tokens, TokenKind::Word, line, column, text.substr(start, end - start));
    AdvanceAscii(end - start);
    MarkValue(true);
}

void Lexer::ScanNumber(std::vector<Token>& tokens)
{
    const std::size_t start = pos;
    const std::size_t size = text.size();
    const int startColumn = column;
    std::size_t end = pos;
    // Scan has already decided that a minus here is a sign, so it becomes part of the number's
    // text.
    if (text[end] == '-')
    {
        ++end;
    }
    while (end < size && Has(text[end], Digit))
    {
        ++end;
    }
    // The digit needed after the point keeps ranges whole: "1..5" reads as 1, then "..", then 5.
    if (end + 1 < size && text[end] == '.' && Has(text[end + 1], Digit))
    {
        end += 2;
        while (end < size && Has(text[end], Digit))
        {
            ++end;
        }
    }
    const std::size_t numberEnd = end;
    while (end < size && Has(text[end], Letter | Percent))
    {
        ++end;
    }
    const std::size_t unitEnd = end;
    // After the unit, more digits, an underscore or a second fraction mean this was no number:
    // "12px3", "10_000" and "1.2.3" are caught here.
    const bool malformed = end < size && (Has(text[end], Digit | Under) ||
                                          (text[end] == '.' && end + 1 < size && Has(text[end + 1], Digit)));
    if (!malformed)
    {
        Token& token = Emit(tokens, TokenKind::Number, line, startColumn, text.substr(start, numberEnd - start));
        // For "120ms" the text is "120", the unit "ms" and the number 120. Without letters the
        // unit is empty.
        token.unit = text.substr(numberEnd, unitEnd - numberEnd);
        // Units are compared in lower case, so "120MS" gets the unit "ms". The source can't be
        // changed in place, and a lower-case unit needs no copy.
        if (std::any_of(token.unit.begin(), token.unit.end(), [](char u) { return u >= 'A' && u <= 'Z'; }))
        {
            scratch_.assign(token.unit);
            for (char& u : scratch_)
            {
                if (u >= 'A' && u <= 'Z')
                {
                    u = static_cast<char>(u - 'A' + 'a');
                }
            }
            token.unit = Keep(scratch_);
        }
        double value = 0.0;
        if (ReadWholeNumber(token.text, value) || ParseNumber(token.text.data(), token.text.size(), value))
        {
            token.number = value;
        }
        else
        {
            // The token stays a Number with its default value, so a reader sees the right kind and
            // meets no second error from the shape of the line.
            Report(token.where, Diag::MalformedNumber, "'" + token.text + "' is out of range",
                   "write a smaller number");
        }
        AdvanceAscii(unitEnd - start);
        MarkValue(true);
        return;
    }
    // Takes in the rest of the malformed run, so "1.2.3" gives one error and one token. It is
    // emitted as a String, the kind it would have if the hint were followed.
    while (end < size && (Has(text[end], Letter | Digit | Under | Percent) ||
                          (text[end] == '.' && end + 1 < size && IsIdChar(text[end + 1]))))
    {
        ++end;
    }
    Token& token = Emit(tokens, TokenKind::String, line, startColumn, text.substr(start, end - start));
    Report(token.where, Diag::MalformedNumber, "'" + token.text + "' is not a number",
           "a unit is letters right after the number (120ms, 15%, 1.5x); write other text in quotes: \"" + token.text +
               "\"");
    AdvanceAscii(end - start);
    MarkValue(true);
}

void Lexer::ScanColour(std::vector<Token>& tokens)
{
    const std::size_t start = pos;
    const std::size_t size = text.size();
    std::size_t end = pos + 1;
    while (end < size && Has(text[end], Hex))
    {
        ++end;
    }
    const std::size_t digits = end - start - 1;
    // Judged on the leading hex digits alone; the next test can still overturn it. In "#ff00zz"
    // four digits look valid, but the z that follows makes the whole run invalid, and it is read
    // as one token.
    bool valid = digits == 3 || digits == 4 || digits == 6 || digits == 8;
    if (end < size && Has(text[end], Letter | Under))
    {
        valid = false;
        while (end < size && IsIdChar(text[end]))
        {
            ++end;
        }
    }
    Token& token = Emit(tokens, TokenKind::Colour, line, column, text.substr(start, end - start));
    if (valid)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 1; i <= digits; ++i)
        {
            const char h = token.text[i];
            const auto nibble = static_cast<std::uint32_t>(HexDigitValue(h));
            // Traced for #F80: F gives FF, 8 gives FF88, 0 gives FF8800, and the alpha byte added
            // after the loop makes FF8800FF. Eight digits fill the 32 bits exactly.
            value = (value << 4) | nibble;
            if (digits <= 4)
            {
                value = (value << 4) | nibble; // #RGB(A): each digit doubled
            }
        }
        if (digits == 3 || digits == 6)
        {
            // A colour written without alpha is opaque, and every stored value has the same
            // RRGGBBAA layout.
            value = (value << 8) | 0xFFu;
        }
        token.colour = value;
    }
    else
    {
        Report(token.where, Diag::MalformedColor, "'" + token.text + "' is not a color",
               "write #RGB, #RGBA, #RRGGBB or #RRGGBBAA with hex digits 0-9 and A-F");
    }
    AdvanceAscii(end - start);
    MarkValue(true);
}

void Lexer::ScanString(std::vector<Token>& tokens, char quote)
{
    const SourceLocation start = Here();
    // Emitted before the text is known. The reference stays good to the end because neither this
    // loop nor ScanEscape emits a token.
    Token& token = Emit(tokens, TokenKind::String, start.line, start.column);
    AdvanceAscii(1);
    const std::size_t size = text.size();
    // The value is a run of the source until an escape or a dropped byte makes it differ.
    const std::size_t first = pos;
    // The end of the value when it is a plain view of the source. It is set at each stop of the
    // loop, before the byte there is consumed, so the closing quote is left out.
    std::size_t last = pos;
    bool decoded = false;
    bool reportedUtf8 = false;
    bool closed = false;
    while (pos < size)
    {
        // Plain bytes are copied as one run: the common case of a string without escapes.
        std::size_t run = pos;
        while (run < size)
        {
            const auto b = static_cast<unsigned char>(text[run]);
            // A tab may stand in a string as it is. DEL and the other control bytes stop the run
            // and reach the last branch of the loop.
            if (b == static_cast<unsigned char>(quote) || b == '\\' || b >= 0x7F || (b < 0x20 && b != '\t'))
            {
                break;
            }
            ++run;
        }
        if (run > pos)
        {
            // Until decoding starts nothing is copied, as the view from first to last already
            // covers the run.
            if (decoded)
            {
                scratch_.append(text.data() + pos, run - pos);
            }
            AdvanceAscii(run - pos);
            if (pos == size)
            {
                break;
            }
        }
        const char c = text[pos];
        const auto byte = static_cast<unsigned char>(c);
        last = pos;
        if (c == quote)
        {
            AdvanceAscii(1);
            closed = true;
            break;
        }
        // A string can't cross lines. The break is left in place, so an unclosed quote costs one
        // line and ScanNewline still ends it.
        if (c == '\r' || c == '\n')
        {
            break;
        }
        if (c == '\\')
        {
            // DecodedValue runs before ScanEscape moves pos, so the copy it makes ends just before
            // the backslash.
            ScanEscape(DecodedValue(decoded, first));
        }
        else if (byte >= 0x80)
        {
            const DecodedCharacter character = DecodeUtf8OrReplace(text, pos);
            if (character.valid)
            {
                if (decoded)
                {
                    scratch_.append(text.data() + pos, character.length);
                }
                pos += character.length;
                ++column;
            }
            else
            {
                // Reported once for each string, since text in another encoding would otherwise
                // give an error for nearly every accented letter.
                if (!reportedUtf8)
                {
                    Report(Here(), Diag::InvalidUtf8, "this string is not valid UTF-8", Utf8Hint);
                    reportedUtf8 = true;
                }
                DecodedValue(decoded, first) += "\xEF\xBF\xBD";
                Advance();
            }
        }
        else
        {
            Report(Here(), Diag::BadStringCharacter, "a string cannot hold a raw control character",
                   "write \\n for a line break, \\t for a tab, or \\u{hex} for another character");
            // Called for its effect: it copies what came before, so the control byte can be left
            // out of the value.
            DecodedValue(decoded, first);
            AdvanceAscii(1);
        }
    }
    // A run that reaches the end of the text leaves the loop before last is updated, so the end is
    // set here.
    if (!closed && pos == size)
    {
        last = size;
    }
    token.text = decoded ? Keep(scratch_) : text.substr(first, last - first);
    if (!closed)
    {
        Report(start, Diag::UnclosedString, std::string("close it with ") + quote + "; write \\n for a line break");
    }
    MarkValue(true);
}

// Switches the value from a view to scratch_ on the first difference; later calls just return it.
// For a\tb typed with the backslash it copies "a", ScanEscape appends the tab, and the next run
// appends "b".
std::string& Lexer::DecodedValue(bool& decoded, std::size_t first)
{
    if (!decoded)
    {
        scratch_.assign(text.data() + first, pos - first);
        decoded = true;
    }
    return scratch_;
}

void Lexer::ScanEscape(std::string& value)
{
    const SourceLocation at = Here();
    const std::size_t size = text.size();
    AdvanceAscii(1);
    // A backslash at a line end adds nothing and leaves the break, which ScanString then takes as
    // the unclosed end.
    if (pos >= size || text[pos] == '\r' || text[pos] == '\n')
    {
        return;
    }
    const char c = text[pos];
    switch (c)
    {
    case '"':
    case '\\':
        value += c;
        AdvanceAscii(1);
        return;
    case 'n':
        value += '\n';
        AdvanceAscii(1);
        return;
    case 't':
        value += '\t';
        AdvanceAscii(1);
        return;
    case 'u':
        break;
    default:
    {
        // The bad character is kept (the backslash dropped); bytes that are not UTF-8 become
        // U+FFFD so the string's value stays valid text.
        const DecodedCharacter decoded = DecodeUtf8OrReplace(text, pos);
        std::string shown;
        if (decoded.valid)
        {
            shown.assign(text.data() + pos, decoded.length);
        }
        else
        {
            shown = "\xEF\xBF\xBD";
        }
        value += shown;
        Report(at, Diag::BadStringCharacter, "unknown escape '\\" + EscapeControls(shown) + "'",
               "write \\\" \\\\ \\n \\t or \\u{hex}; a single backslash is \\\\");
        Advance();
        return;
    }
    }
    AdvanceAscii(1); // the u
    if (pos >= size || text[pos] != '{')
    {
        Report(at, Diag::BadStringCharacter, "\\u needs a code point in braces", "write \\u{1F600}");
        return;
    }
    AdvanceAscii(1);
    std::uint32_t codePoint = 0;
    std::size_t digits = 0;
    // A seventh digit is read just to show that the escape is too long. Seven digits are 28 bits,
    // so codePoint can't overflow.
    while (digits < 7 && pos < size && Has(text[pos], Hex))
    {
        const char h = text[pos];
        codePoint = (codePoint << 4) | static_cast<std::uint32_t>(HexDigitValue(h));
        ++digits;
        AdvanceAscii(1);
    }
    const bool inRange = (codePoint >= 1 && codePoint <= 0xD7FF) || (codePoint >= 0xE000 && codePoint <= 0x10FFFF);
    if (digits >= 1 && digits <= 6 && pos < size && text[pos] == '}' && inRange)
    {
        AdvanceAscii(1);
        AppendUtf8(value, codePoint);
        return;
    }
    Report(at, Diag::BadStringCharacter, "invalid \\u{\xE2\x80\xA6} escape",
           "write 1 to 6 hex digits of a Unicode code point, e.g. \\u{E9}");
    // A carriage return ends the line here too, or the skip would run into the next line.
    while (pos < size && text[pos] != '\n' && text[pos] != '\r' && text[pos] != '"')
    {
        // Read before Advance moves on, so the closing brace is skipped with the bad escape. A
        // double quote is left in place, so it can still close the string.
        const bool brace = text[pos] == '}';
        Advance();
        if (brace)
        {
            break;
        }
    }
}

bool Lexer::ScanOperator(std::vector<Token>& tokens)
{
    const char c = text[pos];
    // The longer operator wins, so "<=" is one token and not "<" and "=". A length of 0 means no
    // operator starts here.
    const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    std::size_t length = 0;
    switch (c)
    {
    case '.':
        // A single point, ampersand or bar has no meaning alone; length 0 passes it to
        // HandleBadCharacter, which has a message for each.
        length = next == '.' ? 2 : 0;
        break;
    case '=':
    case '!':
    case '<':
    case '>':
        length = next == '=' ? 2 : 1;
        break;
    case '&':
        length = next == '&' ? 2 : 0;
        break;
    case '|':
        length = next == '|' ? 2 : 0;
        break;
    case '-':
        length = next == '>' ? 2 : 1;
        break;
    case '{':
    case '}':
    case '(':
    case ')':
    case '[':
    case ']':
    case ',':
    case ';':
    case ':':
    case '+':
    case '*':
    case '/':
        length = 1;
        break;
    default:
        break;
    }
    if (length == 0)
    {
        return false;
    }
    Emit(tokens, TokenKind::Symbol, line, column, text.substr(pos, length));
    AdvanceAscii(length);
    // A closing parenthesis or bracket ends a value, so the minus in (x)-1 subtracts. After other
    // operators a minus before a digit is a sign.
    MarkValue(length == 1 && (c == ')' || c == ']'));
    return true;
}

void Lexer::HandleBadCharacter(std::vector<Token>& tokens)
{
    const SourceLocation at = Here();
    const char c = text[pos];
    const auto byte = static_cast<unsigned char>(c);
    // The doubled operator is emitted in place of the single one, so the expression can still be
    // read. The token's text has two bytes, but only one is consumed.
    if (c == '&' || c == '|')
    {
        const bool isAnd = c == '&';
        Report(at, Diag::UnexpectedCharacter,
               isAnd ? "a single '&' is not an operator" : "a single '|' is not an operator",
               isAnd ? "write && (or 'and')" : "write || (or 'or')");
        Emit(tokens, TokenKind::Symbol, at.line, at.column, isAnd ? "&&" : "||");
        AdvanceAscii(1);
        MarkValue(false);
        return;
    }
    if (c == '.')
    {
        Report(at, Diag::UnexpectedCharacter, "unexpected '.'",
               "numbers need a digit on both sides of the point (0.5) and paths have no spaces or final dot "
               "(graphics.vsync)");
        // The point is dropped without a token, and reading goes on with the next byte.
        AdvanceAscii(1);
        return;
    }
    if (byte >= 0x80)
    {
        const DecodedCharacter decoded = DecodeUtf8OrReplace(text, pos);
        if (decoded.valid)
        {
            Report(at, Diag::NonAsciiInCode,
                   "unexpected character '" + std::string(text.substr(pos, decoded.length)) + "' outside a string",
                   "ids use the letters a-z, digits and '_'; put text in double quotes");
            // Moves over the whole character but counts one column, so later positions on the line
            // stay right.
            pos += decoded.length;
            ++column;
        }
        else
        {
            Report(at, Diag::InvalidUtf8, "this file is not valid UTF-8", Utf8Hint);
            Advance();
        }
        return;
    }
    // Control bytes are shown by number, 0x1B as U+001B, because printed raw they could upset the
    // message.
    if (byte < 0x20 || byte == 0x7F)
    {
        Report(at, Diag::UnexpectedCharacter, "unexpected character U+00" + HexByte(byte), BadCharacterHint);
    }
    else
    {
        Report(at, Diag::UnexpectedCharacter, std::string("unexpected character '") + c + "'", BadCharacterHint);
    }
    // The byte is dropped without a token, so the words around it reach the reader as if it were
    // not there.
    AdvanceAscii(1);
}

} // namespace zq
