// The reader of a document's own statements: its language version, renames and imported strings.
#pragma once

#include "Recipe/ZQLoadingReader.h"

namespace zq::model_detail
{

// Reads the statements that concern the document rather than the model's records.
class DocumentReader : public LoadingReader
{
public:
    using LoadingReader::LoadingReader;

    // Reads the document's namespace line, before its other statements.
    void BeginDocument(const Document& document);
    void CompileLanguageVersion(const Statement& statement, bool firstStatement);
    void CompileRename(const Statement& statement);
    void CompileStrings(const Statement& statement);
};

} // namespace zq::model_detail
