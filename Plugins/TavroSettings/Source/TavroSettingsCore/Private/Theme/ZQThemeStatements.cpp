// Theme blocks read into declarations: headers, merging of overrides and the reports they file.
#include "ZQHints.h"
#include "ZQThemeDecl.h"

#include <utility>

namespace zq
{

std::string SuggestHint(const std::string& word, const std::vector<std::string>& candidates)
{
    return DidYouMeanHint(word, candidates, std::string());
}

// Cuts at the last slash of either kind, so "themes/dark.zq" gives "themes". A name without a
// slash gives an empty folder, and so does "/dark.zq", where the cut falls at 0.
std::string DocumentFolder(const Document& document)
{
    const std::size_t cut = document.name.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : document.name.substr(0, cut);
}

// The source wins: a name found in both maps takes the source's span whole, and a name found only
// in the destination stays as it was.
void MergeSpans(ThemeSpanMap& destination, const ThemeSpanMap& source)
{
    for (const auto& [name, span] : source)
    {
        destination[name] = span;
    }
}

// Works down to single properties, so a source that sets one property of a selector leaves that
// selector's other properties and states untouched.
void MergeStyleDecls(StyleDeclMap& destination, const StyleDeclMap& source)
{
    for (const auto& [selector, style] : source)
    {
        // Indexing creates an empty entry for a selector the destination lacks, so new and known
        // selectors take the same path. States[state] below relies on the same behaviour.
        StyleDecl& target = destination[selector];
        MergeSpans(target.Properties, style.Properties);
        for (const auto& [state, properties] : style.States)
        {
            MergeSpans(target.States[state], properties);
        }
    }
}

// Lays the source over this declaration: single values are replaced only where the source sets
// them, and the maps merge name by name. Id, Declared, DeclaredAt, Directory and TextNamespace are
// not touched here; FileDeclaration settles them before it calls this.
void ThemeDecl::MergeFrom(const ThemeDecl& source, bool isOverride)
{
    // Without isOverride a label in the source is ignored, while everything below is merged either
    // way.
    if (isOverride && source.Label)
    {
        Label = source.Label;
    }
    if (source.Extends)
    {
        Extends = source.Extends;
    }
    // The layout is replaced as a whole. An empty name counts as a source without a layout, which
    // must not wipe the one already held.
    if (!source.Layout.Name.empty())
    {
        Layout = source.Layout;
    }
    MergeSpans(LayoutParams, source.LayoutParams);
    MergeSpans(Palette, source.Palette);
    MergeSpans(Fonts, source.Fonts);
    MergeSpans(Tokens, source.Tokens);
    MergeSpans(Motion, source.Motion);
    MergeSpans(Sounds, source.Sounds);
    MergeSpans(Backdrop, source.Backdrop);
    MergeStyleDecls(Styles, source.Styles);
    for (const auto& [name, variant] : source.Variants)
    {
        VariantDecl& target = Variants[name];
        MergeSpans(target.Palette, variant.Palette);
        MergeStyleDecls(target.Styles, variant.Styles);
    }
}

ThemeStatements::ThemeStatements(ReportOnceSink& sink, const std::string& defaultNamespace)
    : Sink(sink), DefaultNamespace(defaultNamespace)
{
}

void ThemeStatements::Error(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    ReportErrorOnce(Sink, where, code, std::move(message), std::move(hint));
}

void ThemeStatements::Warning(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    ReportWarningOnce(Sink, where, code, std::move(message), std::move(hint));
}

// Goes through the document twice, first for the namespace and then for the themes. Starting again
// from DefaultNamespace keeps the namespace of a document read earlier from leaking into this one.
void ThemeStatements::CollectDocument(const Document& document)
{
    // The last namespace line of a document holds for all its themes, also those above it.
    Namespace = DefaultNamespace;
    for (const Statement& statement : document.statements)
    {
        if (statement.head.IsWord("namespace") && !statement.args.empty() &&
            statement.args[0].kind == TokenKind::String)
        {
            Namespace = statement.args[0].text;
        }
    }
    // Must be set before the second pass, because ParseHeader copies both Namespace and
    // DocumentDirectory into the declaration it builds.
    DocumentDirectory = DocumentFolder(document);
    for (const Statement& statement : document.statements)
    {
        if (statement.head.IsWord("theme"))
        {
            ParseHeader(statement, false);
        }
        else if (statement.head.IsWord("override") && !statement.args.empty() &&
                 statement.args[0].IsWord("theme"))
        {
            ParseHeader(statement, true);
        }
    }
}

// Reads the header from left to right and files the theme only if all of it is well formed. Each
// error returns before FileDeclaration, so a theme with a bad header leaves nothing behind, not
// even its block.
void ThemeStatements::ParseHeader(const Statement& statement, bool isOverride)
{
    const TokenRun args = statement.args;
    // In "override theme vanguard" the word theme is itself the first argument, so the id sits at
    // 1. In "theme vanguard" it sits at 0.
    const std::size_t idIndex = isOverride ? 1 : 0;
    if (args.size() <= idIndex || args[idIndex].kind != TokenKind::Word)
    {
        if (isOverride)
        {
            Error(statement.where, Diag::ThemeStatementShape, "override theme needs the id of a theme",
                  "override theme vanguard { \u2026 }");
        }
        else
        {
            Error(statement.where, Diag::ThemeStatementShape, "theme needs an id",
                  "theme my_style \"My Style\" { \u2026 }");
        }
        return;
    }
    const std::string& id = args[idIndex].text;
    ThemeDecl declaration;
    declaration.Id = id;
    declaration.TextNamespace = Namespace;
    declaration.Directory = DocumentDirectory;
    declaration.DeclaredAt = statement.where;
    declaration.Declared = !isOverride;

    // From here i points at the first argument not yet read, and each optional part moves it on.
    // For theme my_style "My Style" extends vanguard it goes 1, 2, 4, and 4 is the argument count,
    // so nothing is left over.
    std::size_t i = idIndex + 1;
    if (i < args.size() && args[i].kind == TokenKind::String)
    {
        // The text key is built from the id: vanguard gets "theme.vanguard" in the document's
        // namespace.
        declaration.Label = Text{Namespace, "theme." + id, args[i].text};
        ++i;
    }
    if (i < args.size() && args[i].IsWord("extends"))
    {
        if (i + 1 >= args.size() || args[i + 1].kind != TokenKind::Word)
        {
            Error(args[i].where, Diag::ThemeStatementShape, "extends needs the id of a theme",
                  "theme my_style extends vanguard { \u2026 }");
            return;
        }
        declaration.Extends = LocatedName{args[i + 1].text, args[i + 1].where};
        i += 2;
    }
    // Catches extra words as well as parts in the wrong order: a label after extends is still
    // unread here and ends up in this report.
    if (i < args.size())
    {
        Error(args[i].where, Diag::ThemeStatementShape, "unexpected " + args[i].Describe() + " in the theme header",
              "theme <id> [\"Label\"] [extends <id>] { \u2026 }");
        return;
    }
    if (!statement.hasBlock)
    {
        Error(statement.where, Diag::ThemeStatementShape, "theme " + Quote(id) + " needs a block",
              "theme " + id + " { \u2026 }");
        return;
    }
    // Errors inside the block are reported line by line but do not stop the filing, so the good
    // lines of a theme still count.
    Parse(statement.block, declaration);
    FileDeclaration(std::move(declaration));
}

// Keeps one declaration per id, whichever statement or document it came from. Order records an id
// when it is first seen, so later statements for the same theme do not move it.
void ThemeStatements::FileDeclaration(ThemeDecl&& declaration)
{
    const auto found = Declarations.find(declaration.Id);
    if (found == Declarations.end())
    {
        Order.push_back(declaration.Id);
        // The key gets its own copy of the id, since the declaration that holds it is moved from
        // in the same call.
        std::string id = declaration.Id;
        Declarations.emplace(std::move(id), std::move(declaration));
        return;
    }
    ThemeDecl& existing = found->second;
    // An override may be filed before the theme it changes. When the theme itself turns up, its
    // place, folder and namespace replace those taken from the override.
    if (declaration.Declared && !existing.Declared)
    {
        existing.Declared = true;
        existing.DeclaredAt = declaration.DeclaredAt;
        existing.Directory = declaration.Directory;
        existing.TextNamespace = declaration.TextNamespace;
    }
    existing.MergeFrom(declaration, true);
}

// Sorts each statement to the reader for its kind. A bad statement is reported and skipped, and
// the loop goes on with the next one.
void ThemeStatements::Parse(const std::vector<Statement>& block, ThemeDecl& declaration)
{
    for (const Statement& statement : block)
    {
        if (statement.head.kind != TokenKind::Word)
        {
            Error(statement.where, Diag::UnknownThemeStatement,
                  "expected a theme statement, found " + statement.head.Describe(),
                  "layout, palette, font, token, motion, sound, backdrop, style or variant");
            continue;
        }
        const std::string& head = statement.head.text;
        // The position in the keyword table is used as the enum value, so both must keep the same
        // order and length. A word not in the table leaves kind at the table's size, which is
        // meant to land in the Count case.
        std::size_t kind = 0;
        while (kind < std::size(kThemeStatementKeywords) && head != kThemeStatementKeywords[kind])
        {
            ++kind;
        }
        switch (static_cast<ThemeStatementKind>(kind))
        {
        case ThemeStatementKind::Layout:
            ParseLayout(statement, declaration);
            break;
        case ThemeStatementKind::Palette:
            ParsePalette(statement, declaration.Palette);
            break;
        case ThemeStatementKind::Font:
            ParseFont(statement, declaration);
            break;
        case ThemeStatementKind::Token:
            if (statement.args.size() < 2 || statement.args[0].kind != TokenKind::Word)
            {
                Error(statement.where, Diag::ThemeStatementShape, "token takes a name and a value",
                      "token radius_md 8");
                break;
            }
            // The value is every argument after the name, kept unread. A second token line with
            // the same name replaces the first.
            declaration.Tokens[statement.args[0].text] = statement.ArgsFrom(1);
            break;
        case ThemeStatementKind::Motion:
            // Motion has two forms: one motion on the line itself, or a block with one motion per
            // line, where the head of each line takes the place of the first argument. With
            // arguments on the line, a block is not looked at.
            if (!statement.args.empty())
            {
                ParseMotion(statement.args[0], statement.ArgsFrom(1), declaration);
                break;
            }
            for (const Statement& line : statement.block)
            {
                ParseMotion(line.head, line.ArgsFrom(0), declaration);
            }
            break;
        case ThemeStatementKind::Sound:
            ParseSound(statement, declaration);
            break;
        case ThemeStatementKind::Backdrop:
            ParseBackdrop(statement, declaration);
            break;
        case ThemeStatementKind::Style:
            ParseStyle(statement, declaration.Styles);
            break;
        case ThemeStatementKind::Variant:
            ParseVariant(statement, declaration);
            break;
        case ThemeStatementKind::Count:
            Error(statement.where, Diag::UnknownThemeStatement, Quote(head) + " is not a theme statement",
                  SuggestHint(head, ThemeStatementKeywords()));
            break;
        }
    }
}

} // namespace zq
