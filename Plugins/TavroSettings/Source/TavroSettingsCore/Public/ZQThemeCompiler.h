// The theme compiler: theme statements to compiled themes.
#pragma once

#include "ZQDiagnostics.h"
#include "ZQLexer.h"
#include "ZQSyntax.h"
#include "ZQTheme.h"
#include "ZQThemeDecl.h"
#include "ZQThemeSchema.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The value compilers of the theme pass: the argument cursor with its readers, palette
// resolution, token references and the compile context of one theme.
namespace zq
{

// A cursor over the arguments of one theme value. Every failure is a ZQ606 error naming what was
// expected and what was found; a reader reports only its first failure, and one made without a
// sink never reports.
struct ArgReader
{
    static constexpr int MaxDepth = 16; // colour functions nest at most this deep

    const Token* First = nullptr;
    std::size_t Count = 0;
    PaletteResolver* Palette = nullptr;
    ReportOnceSink* Sink = nullptr;
    SourceLocation Location;
    std::string Name;
    std::size_t Index = 0;
    bool Failed = false;
    int Depth = 0; // nested colour functions

    ArgReader(TokenSpan run, PaletteResolver* palette, ReportOnceSink* sink, SourceLocation location,
              std::string name);

    // The token `ahead` places after the next one, or null past the end.
    const Token* Peek(std::size_t ahead = 0) const;
    bool AtEnd() const { return Index >= Count; }
    bool NextIsSymbol(std::size_t ahead, std::string_view symbol) const;

    // Always false: "'name': expected <what>, found <next token>".
    bool Fail(const std::string& what, const std::string& hint = {});
    bool ExpectSymbol(const char* symbol);
    bool ReadWord(std::string& out);
    bool ReadLength(float& out);
    bool ReadNumber(float& out);
    bool ReadFraction(float& out);
    // A number as ReadNumber reads it, from low to high; out of range, the message names it.
    bool ReadNumberWithin(float low, float high, const char* what, float& out);
    bool ReadDuration(float& out);

    // `usedPalette` is only ever set, so one flag can collect several reads.
    bool ReadColor(ThemeColor& out, std::string& text, bool& usedPalette);
    // The call of a colour function whose name is the next token, "(" after it.
    bool ReadColorCall(const Token& token, ThemeColor& out, std::string& text, bool& usedPalette);
    bool ReadColorAmount(float& out, std::string& text);
    bool ReadFill(ThemeFill& out, std::string& text, bool& usedPalette);
};

// Turns palette names into colours on demand, caching what it resolved and refusing names that
// refer to themselves. Without a sink it reports nothing and only answers false.
struct PaletteResolver
{
    static constexpr std::size_t MaxDepth = 16;

    std::map<std::string, std::vector<Token>> Declarations; // token references already expanded
    std::map<std::string, SourceLocation> Locations;
    std::map<std::string, ThemeColor> Overrides; // win over everything
    std::map<std::string, ThemeColor> Fallback;  // for names without a declaration that reads
    ReportOnceSink* Sink = nullptr;
    std::map<std::string, ThemeColor> Resolved;
    std::set<std::string> InProgress;

    bool Resolve(const std::string& name, const SourceLocation& at, ThemeColor& out);
    std::map<std::string, ThemeColor> ResolveAll();
    // Every declared, overridden and fallback name, once each, in byte order.
    std::vector<std::string> Names() const;
    SourceLocation LocationOf(const std::string& name) const;

private:
    // One report for a chain too deep: every longer chain fails the same way.
    bool reportedDepth = false;
};

// The arguments written back as text: single blanks between tokens, none inside brackets or
// before a comma, strings quoted and escaped.
std::string TokensToText(TokenSpan run);
// The tokens of a stored value text, to read it again; line breaks and the End are dropped.
std::vector<Token> TokenizeText(const std::string& text);
// A number as theme text: FormatNumber's shortest form, but written out in full where that form
// would take an exponent, which the lexer does not read.
std::string ThemeNumberText(double number);

inline TokenSpan SpanOf(const std::vector<Token>& tokens, const SourceLocation& where)
{
    return TokenSpan{tokens.empty() ? nullptr : tokens.data(), tokens.size(), where};
}

// The compile context of one theme: its laid-over declaration and the pass's sink.
struct ThemeCompiler
{
    static constexpr int MaxTokenDepth = 8;
    static constexpr std::size_t MaxExpandedTokens = 4096;

    ReportOnceSink& Sink;
    const ThemeDecl& Declaration;

    ThemeCompiler(ReportOnceSink& sink, const ThemeDecl& declaration);

    // The run with token references expanded into `storage`, or the run itself when it has none.
    bool ResolveTokenRefs(TokenSpan run, std::vector<Token>& storage, TokenSpan& expanded);
    // Appends the run to `out` with every token reference replaced by the token's own arguments.
    bool ExpandTokenRefs(TokenSpan run, std::vector<Token>& out, int depth, const SourceLocation& at);

    void LoadPalette(PaletteResolver& resolver, const ThemeSpanMap& palette);
    std::map<std::string, std::string> PaletteTexts(PaletteResolver& resolver, const ThemeSpanMap& palette);

    bool CompileValue(const ThemePropertyInfo& row, const std::string& name, TokenSpan run,
                      PaletteResolver& palette, ThemeValue& out);
    void CompileProperties(const ThemeSelectorInfo& selector, const ThemeSpanMap& properties,
                           PaletteResolver& palette, ThemePropertyMap& out);
    ThemeStyleMap CompileStyles(const StyleDeclMap& styles, PaletteResolver& palette);
    bool CompileTokenValue(TokenSpan run, PaletteResolver& palette, ThemeValue& out);

    bool CompileMotion(const std::string& event, TokenSpan run, ThemeMotion& motion);
    bool CompileSound(TokenSpan run, ThemeSound& sound);
    void CompileLayout(Theme& theme);

    Theme MergeTheme();

private:
    bool IsTokenRef(TokenSpan run, std::size_t index) const;
    bool Expand(TokenSpan run, std::vector<Token>& out, int depth, const SourceLocation& at,
                std::vector<std::string>& chain);
};

// Lays each declaration over the declaration it extends, once per pass.
struct ThemeExtendsResolver
{
    ReportOnceSink& Sink;
    const ThemeStatements& Statements;
    std::map<std::string, ThemeDecl> Resolved;
    std::set<std::string> InProgress;
    ThemeDecl Empty;

    ThemeExtendsResolver(ReportOnceSink& sink, const ThemeStatements& statements);

    // Valid while the resolver and the collector live.
    const ThemeDecl& Resolve(const std::string& id);
};

} // namespace zq
