// The compile's entry points: source sets, options, compilations and their results.
#pragma once

#include "ZQDiagnostics.h"
#include "ZQModel.h"
#include "ZQSyntax.h"
#include "ZQTheme.h"

#include <functional>
#include <string>
#include <vector>

namespace zq
{

struct CompileOptions
{
    // The namespace of the texts of a document that has no `namespace` line.
    std::string textNamespace;
    // Reads a recipe named by an `import` line that is not among the sources: true and its text
    // when found. The caller decides which files may be read; an empty reader finds nothing.
    std::function<bool(const std::string& path, std::string& text)> readImport;
    // Whether the resolved path of an import that is not among the sources may be read at all; a
    // refused path is reported at its import line and never reaches the reader. Empty allows all.
    std::function<bool(const std::string& path)> mayImport;
};

// The result of one compile: every parsed document (imports first), the model, the themes and
// every diagnostic.
struct Compilation
{
    std::vector<Document> documents;
    Model model;
    std::vector<Theme> themes;
    Diagnostics diagnostics;

    Compilation();
};

struct RecipeSource
{
    std::string name; // a path such as catalog/display.zqset; relative imports start from it
    std::string text;
};

// The named recipe texts of one compile, in the caller's order.
struct SourceSet
{
    std::vector<RecipeSource> sources;

    // The recipe pass and the theme pass; true when compiling added no error.
    bool Compile(Compilation& compilation, const CompileOptions& options) const;
    // The recipe pass only: fills the model and the diagnostics, leaves documents and themes empty.
    bool CompileModel(Compilation& compilation, const CompileOptions& options) const;
    // Empties the documents and parses the sources and their imports into them, imports first.
    bool Parse(std::vector<Document>& documents, Diagnostics& diagnostics,
               const CompileOptions& options) const;
    // Appends one document per loaded recipe, every recipe after the recipes it imports.
    void ParseDocuments(std::vector<Document>& documents, Diagnostics& diagnostics,
                        const CompileOptions& options) const;
};

// The recipe pass over parsed documents (null entries are skipped but keep their number); true
// when it added no error.
bool CompileRecipes(const std::vector<const Document*>& documents, Model& model,
                    Diagnostics& diagnostics, const CompileOptions& options);

std::vector<const Document*> DocumentPointers(const std::vector<Document>& documents);

// Compiles one more theme text against already parsed documents; on a parse error the themes are
// kept. Reports only the diagnostics located in that text.
bool CompileThemeText(const std::vector<const Document*>& documents, const std::string& name,
                      const std::string& text, std::vector<Theme>& themes, Diagnostics& diagnostics,
                      const CompileOptions& options);

// Backslashes as '/', empty and "." segments dropped, ".." folded into the segment before it.
std::string NormalizePath(const std::string& path);
// The text before the last '/', empty when there is none.
std::string DirectoryOf(const std::string& path);

} // namespace zq
