// The top-level dispatcher: each statement of a document to the reader of its family.
#include "Recipe/ZQCompiler.h"

#include "ZQHints.h"

#include <iterator>

namespace zq::model_detail
{

namespace
{

// Routes one top-level statement at a time to the reader of its family. FindTopLevelKeyword turns
// the head word into an enumerator by its position in kTopLevelKeywords, so the table and the enum
// must keep the same order. CompileTopLevel then calls the reader at once, queues hide and enable
// lines for the finish pass, or does nothing where another pass reads the statement. Sections and
// settings written outside a page first have to find the page or setting they belong to.
bool FindTopLevelKeyword(const std::string& word, TopLevelKeyword& keyword)
{
    for (std::size_t i = 0; i < std::size(kTopLevelKeywords); ++i)
    {
        if (word == kTopLevelKeywords[i])
        {
            keyword = static_cast<TopLevelKeyword>(i);
            return true;
        }
    }
    return false;
}

} // namespace

void Compiler::CompileTopLevel(const Statement& statement, bool firstStatement)
{
    if (!ExpectKeyword(statement, kAtTopLevel))
    {
        return;
    }
    TopLevelKeyword keyword{};
    if (!FindTopLevelKeyword(statement.head.text, keyword))
    {
        UnknownKeyword(statement, kAtTopLevel, kTopLevelKeywords);
        return;
    }
    switch (keyword)
    {
    case TopLevelKeyword::Zqset:
        CompileLanguageVersion(statement, firstStatement);
        break;
    case TopLevelKeyword::Namespace:
        break; // read by BeginDocument before the document's statements
    case TopLevelKeyword::Import: {
        // The import itself was resolved while the sources were parsed; only its shape is checked.
        std::string path;
        // The path goes into a local that is dropped afterwards; the call is made for the errors
        // ReadString reports.
        ReadString(statement, path, "import \"relative/path.zqset\"");
        break;
    }
    case TopLevelKeyword::Version:
        CompileSchemaVersion(statement);
        break;
    case TopLevelKeyword::Rename:
        CompileRename(statement);
        break;
    case TopLevelKeyword::Strings:
        CompileStrings(statement);
        break;
    case TopLevelKeyword::Page:
        CompilePage(statement);
        break;
    case TopLevelKeyword::Section:
        CompileTopLevelSection(statement);
        break;
    case TopLevelKeyword::Toggle:
    case TopLevelKeyword::Slider:
    case TopLevelKeyword::Choice:
    case TopLevelKeyword::Button:
    case TopLevelKeyword::Info: {
        // The head has already matched one of the five setting words, so the result of
        // ParseSettingKind is not checked.
        SettingKind kind = SettingKind::Toggle;
        ParseSettingKind(statement.head.text, kind);
        CompileTopLevelSetting(statement, kind);
        break;
    }
    case TopLevelKeyword::Override:
        // The first argument picks the reader: the bare words theme and menu are taken here,
        // before CompileOverride could read them as an id. An override without arguments also goes
        // to CompileOverride.
        if (!statement.args.empty() && statement.args[0].IsWord("theme"))
        {
            break; // the theme pass compiles theme overrides
        }
        if (!statement.args.empty() && statement.args[0].IsWord("menu"))
        {
            CompileMenu(statement, true);
            break;
        }
        CompileOverride(statement, std::string());
        break;
    case TopLevelKeyword::Hide:
        // Only the statement's address is queued, so the parsed documents must stay alive and in
        // place until Finish applies the lines. Waiting until then lets a hide line stand before
        // the declaration it concerns.
        visibilityLines.push_back(VisibilityLine{false, &statement});
        break;
    case TopLevelKeyword::Enable:
        visibilityLines.push_back(VisibilityLine{true, &statement});
        break;
    case TopLevelKeyword::Input:
        CompileInputBlock(statement);
        break;
    case TopLevelKeyword::Provider:
        CompileProvider(statement);
        break;
    case TopLevelKeyword::Theme:
        break; // the theme pass compiles themes
    case TopLevelKeyword::Menu:
        CompileMenu(statement, false);
        break;
    case TopLevelKeyword::Loading:
        CompileLoading(statement);
        break;
    case TopLevelKeyword::Count:
        break;
    }
}

// Stores the schema version once it is known to be positive. A later version line replaces an
// earlier one, and a refused line such as version 0 leaves the stored value as it was.
void Compiler::CompileSchemaVersion(const Statement& statement)
{
    std::int32_t version = 0;
    if (!ReadWholeNumber(statement, version, "version <n>"))
    {
        return;
    }
    if (version <= 0)
    {
        Error(statement.args[0].where, Diag::WrongArgumentKind, "the schema version starts at 1",
              "write version 1, then raise it");
        return;
    }
    model->schemaVersion = version;
}

// Compiles a section that names its page inside its own id, then hands over to CompileSection with
// that page. The dot is required because no enclosing page supplies the first part.
void Compiler::CompileTopLevelSection(const Statement& statement)
{
    if (statement.args.empty() || statement.args[0].kind != TokenKind::Word ||
        statement.args[0].text.find('.') == std::string::npos)
    {
        Error(statement.where, Diag::WrongShape, "a section outside a page needs an absolute id <page>.<section>",
              "write it inside its page: page <id> { section <id> \"Label\" { \xE2\x80\xA6 } }");
        return;
    }
    const std::string& id = statement.args[0].text;
    // The page is the part before the first dot: graphics.shadows gives graphics, and a.b.c gives
    // a.
    const std::string pageId = id.substr(0, id.find('.'));
    // The page is looked up now, while statements are still being read in order, so one declared
    // further down does not count yet.
    if (PageIndex(pageId) < 0)
    {
        Error(statement.args[0].where, Diag::UnknownReference, "page " + Quote(pageId) + " does not exist",
              "declare the page first: page " + pageId + " \"Label\" { \xE2\x80\xA6 }");
        return;
    }
    CompileSection(statement, pageId);
}

// Reopens an existing setting on the page it already has and returns what DeclareSetting returns,
// or -1 after an error. A missing or quoted id is treated like an unknown one.
std::int64_t Compiler::CompileTopLevelSetting(const Statement& statement, SettingKind kind)
{
    const std::int64_t existing =
        !statement.args.empty() && statement.args[0].kind == TokenKind::Word ? SettingIndex(statement.args[0].text)
                                                                              : -1;
    if (existing < 0)
    {
        Error(statement.where, Diag::UnknownReference, "a new setting is declared inside a page",
              "write page <page id> { " + statement.head.text +
                  " <id> \"Label\" { \xE2\x80\xA6 } }, or override an existing id");
        return -1;
    }
    // Outside a page a declaration only reopens the setting; it never moves it.
    const std::string pageId = model->settings[static_cast<std::size_t>(existing)].page;
    return DeclareSetting(statement, kind, pageId, std::string());
}

} // namespace zq::model_detail
