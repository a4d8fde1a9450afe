// The printer: a parsed document in canonical layout.
#pragma once

#include "ZQSyntax.h"

#include <string>
#include <vector>

namespace zq
{

// The document in canonical layout: four blanks per block level, one statement per line, comments
// and (single) blank lines where they were, one-line blocks kept on one line.
std::string PrintDocument(const Document& document);

// Appends the statements at `depth`; `lastLineBlank` tells whether the text ends in a blank line
// (or at a place where one must not be written) and is updated.
void PrintStatements(const std::vector<Statement>& statements, int depth, std::string& out,
                     bool& lastLineBlank);

// Appends comment lines; an empty text writes one blank line unless the last line was blank.
void PrintCommentLines(const std::vector<std::string>& comments, int depth, std::string& out,
                       bool& lastLineBlank);

// Head and arguments on one line, without indentation.
std::string StatementLineText(const Statement& statement);

// The statement with its whole block on one line.
std::string OneLineText(const Statement& statement);

bool NeedsSpaceBetween(const Token& previous, const Token& next);

} // namespace zq
