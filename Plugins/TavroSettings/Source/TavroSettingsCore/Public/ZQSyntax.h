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

// A head token, its arguments up to the end of the line and an optional block, with its comments.
struct Statement
{
    Token head;
    // Brackets and operators included; comments and line breaks excluded. A run of its document's
    // `arguments`, valid while they live.
    TokenRun args;
    std::vector<Statement> block;
    bool hasBlock = false;
    SourceLocation where;
    // Comment lines before the statement; an empty text marks blank lines at that place.
    std::vector<std::string> leadingComments;
    // Comments on the statement's own line, joined by a blank.
    std::string trailingComment;
    // Comment lines and blank-line markers after the block's last statement.
    std::vector<std::string> closingComments;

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

} // namespace zq
