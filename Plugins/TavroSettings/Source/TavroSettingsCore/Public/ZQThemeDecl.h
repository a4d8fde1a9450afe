// Parsed theme declarations.
#pragma once

#include "ZQDiagnostics.h"
#include "ZQModel.h"
#include "ZQSyntax.h"
#include "ZQThemeSchema.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Parsed theme declarations: every value is kept as its raw argument tokens, which point into the
// statements of the parsed documents; the documents must outlive the declarations.
namespace zq
{

using ThemeSpanMap = std::map<std::string, TokenSpan, std::less<>>;

struct StyleDecl
{
    ThemeSpanMap Properties;
    std::map<std::string, ThemeSpanMap> States;
};

using StyleDeclMap = std::map<std::string, StyleDecl>;

struct VariantDecl
{
    ThemeSpanMap Palette;
    StyleDeclMap Styles;
};

// A name as written and where it was written.
struct LocatedName
{
    std::string Name;
    SourceLocation Location;
};

struct ThemeDecl
{
    std::string Id;
    std::string TextNamespace;
    std::optional<Text> Label;
    std::optional<LocatedName> Extends;
    std::string Directory;
    SourceLocation DeclaredAt;
    // Set once a `theme` header (not only `override theme`) of the id was filed.
    bool Declared = false;
    LocatedName Layout; // an empty name: no layout chosen
    ThemeSpanMap LayoutParams;
    ThemeSpanMap Palette;
    ThemeSpanMap Fonts;
    ThemeSpanMap Tokens;
    ThemeSpanMap Motion;
    ThemeSpanMap Sounds;
    ThemeSpanMap Backdrop;
    StyleDeclMap Styles;
    std::map<std::string, VariantDecl> Variants;

    // Lays `source` over this declaration: its entries replace or add, nothing is removed. Only
    // an override hands its label over.
    void MergeFrom(const ThemeDecl& source, bool isOverride);
};

void MergeSpans(ThemeSpanMap& destination, const ThemeSpanMap& source);
void MergeStyleDecls(StyleDeclMap& destination, const StyleDeclMap& source);

// "did you mean 'x'?" when a candidate is close, else empty: the hint of every theme diagnostic
// that names an unknown word.
std::string SuggestHint(const std::string& word, const std::vector<std::string>& candidates);

// The folder part of the document's name: the text before its last '/' or '\'.
std::string DocumentFolder(const Document& document);

// Collects the theme blocks of the documents of one pass into one declaration per theme id.
// Reading checks only the statements' form and vocabulary; values stay raw tokens.
struct ThemeStatements
{
    std::map<std::string, ThemeDecl> Declarations;
    std::vector<std::string> Order; // ids in order of their first header
    ReportOnceSink& Sink;
    const std::string& DefaultNamespace;
    std::string Namespace;
    std::string DocumentDirectory;

    ThemeStatements(ReportOnceSink& sink, const std::string& defaultNamespace);

    void CollectDocument(const Document& document);
    void ParseHeader(const Statement& statement, bool isOverride);
    void Parse(const std::vector<Statement>& block, ThemeDecl& declaration);

    void ParseStyle(const Statement& statement, StyleDeclMap& styles);
    // The block of one style item: its properties, and state blocks when the item names no state.
    void ParseStyleBlock(const ThemeSelectorInfo& selector, const std::string& selectorName,
                         const std::string& state, const Statement& statement, StyleDecl& style);
    void ParseProperty(const ThemeSelectorInfo& selector, const Statement& statement,
                       ThemeSpanMap& properties);
    void ParsePalette(const Statement& statement, ThemeSpanMap& palette);
    void AddPaletteEntry(const Token& name, TokenSpan value, ThemeSpanMap& palette);
    void ParseFont(const Statement& statement, ThemeDecl& declaration);
    void ParseVariant(const Statement& statement, ThemeDecl& declaration);
    void ParseLayout(const Statement& statement, ThemeDecl& declaration);
    void ParseMotion(const Token& event, TokenSpan value, ThemeDecl& declaration);
    void ParseSound(const Statement& statement, ThemeDecl& declaration);
    void ParseBackdrop(const Statement& statement, ThemeDecl& declaration);

private:
    void Error(const SourceLocation& where, Diag code, std::string message, std::string hint);
    void Warning(const SourceLocation& where, Diag code, std::string message, std::string hint);
    void FileDeclaration(ThemeDecl&& declaration);
};

} // namespace zq
