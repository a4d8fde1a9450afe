// Statements and documents as the statement parser gives them.
#pragma once

#include "ZQDiagnostics.h"
#include "ZQLexer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq
{

// A view of a run of argument tokens; valid while the statement it came from lives.
struct TokenSpan
{
    const Token* first = nullptr;
    std::size_t count = 0;
    SourceLocation where;

    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    const Token* begin() const { return first; }
    const Token* end() const { return first == nullptr ? nullptr : first + count; }
    const Token& operator[](std::size_t index) const { return first[index]; }
};

// A list or a text kept beside its holder, on the heap once it is not empty: most statements have
// no comments, and carry one pointer for each kind of them. It reads as the value it holds.
template <typename T>
class SideValue
{
public:
    SideValue() noexcept = default;
    SideValue(const SideValue& other) : value(other.empty() ? nullptr : std::make_unique<T>(*other.value)) {}
    SideValue(SideValue&&) noexcept = default;
    SideValue& operator=(const SideValue& other)
    {
        SideValue copy(other);
        value = std::move(copy.value);
        return *this;
    }
    SideValue& operator=(SideValue&&) noexcept = default;
    ~SideValue() = default;

    // An empty value frees the room.
    SideValue& operator=(T replacement)
    {
        if (replacement.empty())
        {
            value.reset();
        }
        else if (value != nullptr)
        {
            *value = std::move(replacement);
        }
        else
        {
            value = std::make_unique<T>(std::move(replacement));
        }
        return *this;
    }

    const T& Get() const { return value != nullptr ? *value : Empty(); }
    operator const T&() const { return Get(); }
    // The value to change in place, made when there is none.
    T& Edit()
    {
        if (value == nullptr)
        {
            value = std::make_unique<T>();
        }
        return *value;
    }

    bool empty() const { return value == nullptr || value->empty(); }
    std::size_t size() const { return Get().size(); }
    auto begin() const { return Get().begin(); }
    auto end() const { return Get().end(); }
    void push_back(typename T::value_type item) { Edit().push_back(std::move(item)); }

private:
    static const T& Empty()
    {
        static const T empty;
        return empty;
    }

    std::unique_ptr<T> value;
};

std::string operator+(const std::string& left, const SideValue<std::string>& right);
std::string operator+(const SideValue<std::string>& left, const std::string& right);
std::string operator+(const char* left, const SideValue<std::string>& right);
std::string operator+(const SideValue<std::string>& left, const char* right);

// A head token, its arguments up to the end of the line and an optional block, with its comments.
struct Statement
{
    Token head;
    // Brackets and operators included; comments and line breaks excluded. A run of its document's
    // `arguments`, valid while they live.
    TokenRun args;
    std::vector<Statement> block;
    SourceLocation where;
    // Comment lines before the statement; an empty text marks blank lines at that place.
    SideValue<std::vector<std::string>> leadingComments;
    // Comments on the statement's own line, joined by a blank.
    SideValue<std::string> trailingComment;
    // Comment lines and blank-line markers after the block's last statement.
    SideValue<std::vector<std::string>> closingComments;
    bool hasBlock = false;

    // The arguments from `index` on; empty, with the statement's location, past the end.
    TokenSpan ArgsFrom(std::size_t index) const;

    // True when the block was written on the statement's line and holds no comments.
    bool FitsOnOneLine() const;
};

// One parsed recipe or theme text.
struct Document
{
    std::string name;
    // The text its tokens view; shared by copies of the document.
    std::shared_ptr<const DocumentSource> source;
    // The arguments of all its statements, in one list that their runs view; shared by copies of
    // the document, not by the model compiled from it.
    std::shared_ptr<const std::vector<Token>> arguments;
    std::vector<Statement> statements;
    // Comment lines and blank-line markers after the last statement.
    std::vector<std::string> endComments;
};

// Turns the token list of one text into statements, knowing no keyword. Reports ZQ201 to ZQ206
// and always reaches the End.
struct StatementParser
{
    static constexpr int MaxDepth = 64;

    // The statements' arguments are gathered at the front of this list, each moved down over
    // tokens already read, and their statements view them there: the list must outlive them.
    std::vector<Token>* tokens = nullptr;
    Diagnostics* diagnostics = nullptr;
    std::size_t pos = 0;
    // Where the next argument is gathered; never past `pos`.
    std::size_t gathered = 0;

    // Returns the line of the "}" that closed the block, or 0 when the End was reached.
    int ParseStatements(std::vector<Statement>& list, std::vector<std::string>& closing, int depth,
                        const Token* openBrace, bool atLineStart);
    // Returns the line of the last token taken into the statement.
    int ParseStatement(Statement& statement, int depth);
    // Returns the line of the block's "}", or `braceLine` when it did not close or was refused.
    int ParseBlock(Statement& statement, int depth, int braceLine);
    void ReportUnclosedBrackets(std::vector<const Token*>& openBrackets);
    // The current token is the first inside a "{": consumes up to and including its "}".
    void SkipBlock();
    void SkipToStatementEnd();

private:
    const Token& Current() const;
    Token& CurrentToTake();
    void Next();
    void Report(const SourceLocation& where, Diag code, std::string message, std::string hint);
    void Report(const SourceLocation& where, Diag code, std::string hint);

    // One list per depth that a block's statements are gathered in before they take their place.
    std::vector<std::vector<Statement>> levels_;
};

// The name of a text's locations; none for an empty name, so its diagnostics print "<input>".
DocumentName MakeSourceName(const std::string& name);

// Lexes (comments kept, every location named `documentName`) and parses one text into the
// document, which is emptied first. True when no error was added.
bool ParseText(std::string_view text, const std::string& documentName, Document& document,
               Diagnostics& diagnostics);
// The same for a text the document takes over: it keeps the text without a copy.
bool ParseTakenText(std::string text, const std::string& documentName, Document& document,
                    Diagnostics& diagnostics);

} // namespace zq
