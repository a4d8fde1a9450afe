// The recipe pass over a set of documents, and its finish pass.
#include "Recipe/ZQCompiler.h"

#include "Checks/ZQModelChecks.h"

#include <cstddef>
#include <utility>

namespace zq
{

// Compiles a set of parsed documents into a model and themes. Compile runs the recipe pass and the
// theme pass over the same documents, CompileModel runs the recipe pass alone, and
// CompileThemeText compiles the themes again with one more text added. CompileRecipes drives a
// single Compiler through the documents in list order and calls Finish once at the end, because
// the checks and the final order need the whole model. Apart from CompileThemeText, success means
// that the error count did not grow.
Compilation::Compilation() = default;

bool SourceSet::Compile(Compilation& compilation, const CompileOptions& options) const
{
    // Diagnostics are added to, not cleared, so the result compares counts: a list that enters
    // with 3 errors and leaves with 3 is a success.
    const int errorsBefore = compilation.diagnostics.ErrorCount();
    compilation.documents.clear();
    compilation.model = Model();
    compilation.themes.clear();
    ParseDocuments(compilation.documents, compilation.diagnostics, options);
    // These pointers refer to elements of compilation.documents, so they are taken after parsing
    // has filled the vector; growing it later would invalidate them.
    const std::vector<const Document*> documents = DocumentPointers(compilation.documents);
    // The result is not used: themes are compiled even after recipe errors, and the final count
    // covers parsing and both passes.
    CompileRecipes(documents, compilation.model, compilation.diagnostics, options);
    CompileThemes(documents, compilation.themes, compilation.diagnostics, options);
    return compilation.diagnostics.ErrorCount() == errorsBefore;
}

// Works like Compile without themes. The parsed documents are local and die on return, so
// compilation.documents stays empty; the queued statement pointers are used up by Finish before
// that.
bool SourceSet::CompileModel(Compilation& compilation, const CompileOptions& options) const
{
    const int errorsBefore = compilation.diagnostics.ErrorCount();
    compilation.documents.clear();
    compilation.model = Model();
    compilation.themes.clear();
    std::vector<Document> parsed;
    ParseDocuments(parsed, compilation.diagnostics, options);
    CompileRecipes(DocumentPointers(parsed), compilation.model, compilation.diagnostics, options);
    return compilation.diagnostics.ErrorCount() == errorsBefore;
}

// Keeps the order of the documents. The pointers hold only while the vector is neither resized nor
// destroyed.
std::vector<const Document*> DocumentPointers(const std::vector<Document>& documents)
{
    std::vector<const Document*> pointers;
    pointers.reserve(documents.size());
    for (const Document& document : documents)
    {
        pointers.push_back(&document);
    }
    return pointers;
}

namespace
{

bool IsSettingHead(const Token& head)
{
    return head.kind == TokenKind::Word && (head.text == "toggle" || head.text == "slider" || head.text == "choice" ||
                                            head.text == "button" || head.text == "info");
}

// At least as many as the setting statements of the documents, at the top, in pages and in their
// sections, so that the setting lists are sized once instead of moving every setting as they grow.
std::size_t CountSettingStatements(const std::vector<const Document*>& documents)
{
    std::size_t count = 0;
    for (const Document* document : documents)
    {
        if (document == nullptr)
        {
            continue;
        }
        for (const Statement& statement : document->statements)
        {
            count += IsSettingHead(statement.head) ? 1 : 0;
            // A page with two toggles and a section of three sliders counts 2 + 3 = 5; the page
            // and section heads add nothing. Repeated declarations of one id each count, so the
            // total can be too high.
            for (const Statement& inPage : statement.block)
            {
                count += IsSettingHead(inPage.head) ? 1 : 0;
                for (const Statement& inSection : inPage.block)
                {
                    count += IsSettingHead(inSection.head) ? 1 : 0;
                }
            }
        }
    }
    return count;
}

// What the did-you-mean searches of one pass over the documents may spend.
std::size_t SuggestionSteps(const std::vector<const Document*>& documents)
{
    std::size_t bytes = 0;
    for (const Document* document : documents)
    {
        if (document != nullptr && document->source != nullptr)
        {
            bytes += document->source->text.size();
        }
    }
    // The fixed part gives even very short documents some steps; the rest grows with the size of
    // the source text.
    return model_detail::kSuggestionStepsAtLeast + model_detail::kSuggestionStepsPerByte * bytes;
}

} // namespace

bool CompileRecipes(const std::vector<const Document*>& documents, Model& model,
                    Diagnostics& diagnostics, const CompileOptions& options)
{
    const int errorsBefore = diagnostics.ErrorCount();
    model = Model();
    model_detail::Compiler compiler(model, diagnostics, options);
    compiler.suggestionBudget = SuggestionBudget(SuggestionSteps(documents));
    const std::size_t settings = CountSettingStatements(documents);
    model.settings.reserve(settings);
    compiler.settingWork.reserve(settings);
    compiler.settingIds.reserve(settings);
    for (std::size_t n = 0; n < documents.size(); ++n)
    {
        const Document* document = documents[n];
        if (document == nullptr)
        {
            continue;
        }
        if (document->source != nullptr)
        {
            model.sources.push_back(document->source);
        }
        // The index is the position in the caller's list, null entries included: after one leading
        // null, the first document read has index 1.
        compiler.documentIndex = static_cast<std::int32_t>(n);
        // Reset for each document so that one file's namespace does not carry over to the next.
        // BeginDocument may replace it, so this has to come first.
        compiler.ns = options.textNamespace;
        compiler.BeginDocument(*document);
        bool first = true;
        for (const Statement& statement : document->statements)
        {
            compiler.CompileTopLevel(statement, first);
            first = false;
        }
    }
    compiler.Finish();
    return diagnostics.ErrorCount() == errorsBefore;
}

// Returns false only when the text does not parse; theme errors are reported but still give true.
bool CompileThemeText(const std::vector<const Document*>& documents, const std::string& name,
                      const std::string& text, std::vector<Theme>& themes, Diagnostics& diagnostics,
                      const CompileOptions& options)
{
    Document document;
    Diagnostics parseDiagnostics;
    const bool parsed = ParseText(text, name, document, parseDiagnostics);
    diagnostics.Append(parseDiagnostics);
    if (!parsed)
    {
        return false;
    }
    std::vector<const Document*> withText = documents;
    withText.push_back(&document);
    std::vector<Theme> compiled;
    Diagnostics themeDiagnostics;
    CompileThemes(withText, compiled, themeDiagnostics, options);
    // The other documents' diagnostics were reported by their own compile.
    for (Diagnostic& diagnostic : themeDiagnostics)
    {
        // Diagnostics are told apart by file name alone, so name should differ from the file names
        // of the other documents.
        if (diagnostic.where.FileName() == name)
        {
            diagnostics.push_back(std::move(diagnostic));
        }
    }
    // The caller's themes are replaced only here, so a text that fails to parse leaves them
    // unchanged.
    themes = std::move(compiled);
    return true;
}

namespace model_detail
{

void Compiler::Finish()
{
    // Every step runs whatever an earlier one reported.
    ApplyVisibilityLines();
    for (std::size_t i = 0; i < model->settings.size(); ++i)
    {
        CheckSliderRange(i);
    }
    // A separate loop, so every slider range has been checked before the first value line is
    // resolved.
    for (std::size_t i = 0; i < model->settings.size(); ++i)
    {
        ResolveValueLines(i);
    }
    CheckPresetCycles(*this);
    CheckForceCycles(*this);
    for (std::size_t i = 0; i < model->settings.size(); ++i)
    {
        CheckSetting(*this, i);
    }
    for (std::size_t i = 0; i < model->pages.size(); ++i)
    {
        CheckPageLabel(*this, i);
    }
    for (std::size_t i = 0; i < model->providers.size(); ++i)
    {
        CheckProvider(*this, model->providers[i]);
    }
    CheckRenames(*this);
    CheckMenus(*this);
    CheckInputGroups(*this);
    OrderModel();
    // OrderModel can move records, so the id indexes are rebuilt after it; positions taken earlier
    // could point to the wrong record.
    RebuildIdIndex(model->pages, model->pageIndex);
    RebuildIdIndex(model->sections, model->sectionIndex);
    RebuildIdIndex(model->settings, model->settingIndex);
    RebuildIdIndex(model->providers, model->providerIndex);
}

// The namespace qualifier is needed: inside the class the bare name finds this member, not the
// free function that does the work.
void Compiler::ApplyVisibilityLines()
{
    model_detail::ApplyVisibilityLines(*this);
}

void Compiler::CheckMenuItemPages(const Menu& menu, MenuItem& item)
{
    model_detail::CheckMenuItemPages(*this, menu, item);
}

} // namespace model_detail
} // namespace zq
