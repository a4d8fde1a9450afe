/*
 * Turns the theme statements of parsed documents into finished themes. CompileThemes collects the
 * statements, reports overrides of themes that no document declares, then has ThemeExtendsResolver
 * lay each declared theme over the one it extends and ThemeCompiler build a Theme from the result.
 * One ReportOnceSink is shared by all these steps, and its failed flag decides the return value.
 * Themes come out in the order of the collected statements.
 */
#include "ZQCompile.h"
#include "ZQHints.h"
#include "ZQThemeCompiler.h"

#include <utility>

namespace zq
{

const Theme* ThemeSet::Find(const std::vector<Theme>& themes, const std::string& id)
{
    for (const Theme& theme : themes)
    {
        if (theme.Id == id)
        {
            return &theme;
        }
    }
    return nullptr;
}

ThemeExtendsResolver::ThemeExtendsResolver(ReportOnceSink& sink, const ThemeStatements& statements)
    : Sink(sink), Statements(statements)
{
}

// Works from the base upwards by recursion and keeps each laid-out theme in Resolved, so a base
// shared by several themes is laid out once. A theme that extends nothing is handed back straight
// from the statements, and an id with no declaration gives Empty.
const ThemeDecl& ThemeExtendsResolver::Resolve(const std::string& id)
{
    if (const auto resolved = Resolved.find(id); resolved != Resolved.end())
    {
        return resolved->second;
    }
    const auto found = Statements.Declarations.find(id);
    if (found == Statements.Declarations.end())
    {
        return Empty;
    }
    const ThemeDecl& declaration = found->second;
    if (!declaration.Extends || declaration.Extends->Name.empty())
    {
        return declaration;
    }
    const LocatedName& extends = *declaration.Extends;
    const auto base = Statements.Declarations.find(extends.Name);
    // A theme that is only overridden has an entry too, but without Declared it cannot serve as a
    // base.
    if (base == Statements.Declarations.end() || !base->second.Declared)
    {
        std::vector<std::string> declared;
        for (const auto& [otherId, other] : Statements.Declarations)
        {
            if (other.Declared && otherId != id)
            {
                declared.push_back(otherId);
            }
        }
        ReportErrorOnce(Sink, extends.Location, "ZQ608",
                        "theme " + Quote(id) + " extends unknown theme " + Quote(extends.Name),
                        SuggestHint(extends.Name, declared));
        // With no base to lay it on, the theme goes on with its own lines alone, and storing it
        // ends later lookups early.
        return Resolved.emplace(id, declaration).first->second;
    }
    // InProgress holds the ids whose bases are being resolved right now. If a extends b and b
    // extends a, resolving a enters b and then a again; that inner call reports the cycle and
    // returns the plain lines of a, so the recursion ends and both themes still get a result.
    if (InProgress.count(id) != 0)
    {
        ReportErrorOnce(Sink, extends.Location, "ZQ608",
                        "theme " + Quote(id) + " extends itself through " + Quote(extends.Name),
                        "remove one of the extends");
        return declaration;
    }
    InProgress.insert(id);
    // A copy, so that laying this theme's lines over it leaves the stored base unchanged for other
    // themes.
    ThemeDecl laid = Resolve(extends.Name);
    InProgress.erase(id);

    // The copy still carries the identity of the base, which has to be replaced by that of this
    // theme.
    laid.Id = declaration.Id;
    laid.TextNamespace = declaration.TextNamespace;
    laid.DeclaredAt = declaration.DeclaredAt;
    laid.Directory = declaration.Directory;
    laid.Declared = true;
    if (declaration.Label)
    {
        laid.Label = declaration.Label;
    }
    else
    {
        // A theme without a label shows its base's label text, or its own id if there is none, but
        // under its own namespace and key, so it can be translated separately.
        laid.Label = Text{declaration.TextNamespace, "theme." + id, laid.Label ? laid.Label->source : id};
    }
    laid.Extends = declaration.Extends;
    laid.MergeFrom(declaration, false);
    ThemeDecl& stored = Resolved[id];
    stored = std::move(laid);
    return stored;
}

// Expects a declaration that already has its base laid in. The palette is loaded first because
// tokens, backdrop and styles resolve their colours through it. A token, motion, sound or backdrop
// line that fails to compile is left out, and the rest of the theme is still built.
Theme ThemeCompiler::MergeTheme()
{
    const ThemeDecl& declaration = Declaration;
    Theme theme;
    theme.Id = declaration.Id;
    theme.Label = declaration.Label ? *declaration.Label
                                    : Text{declaration.TextNamespace, "theme." + declaration.Id, declaration.Id};
    theme.Extends = declaration.Extends ? declaration.Extends->Name : std::string();
    theme.Directory = declaration.Directory;
    theme.Location = declaration.DeclaredAt;

    PaletteResolver palette;
    palette.Sink = &Sink;
    LoadPalette(palette, declaration.Palette);
    theme.Palette = palette.ResolveAll();
    theme.PaletteTexts = PaletteTexts(palette, declaration.Palette);

    CompileLayout(theme);

    for (const auto& [role, span] : declaration.Fonts)
    {
        // Only a line that begins with a string gives a font; others are passed over without a
        // report here.
        if (!span.empty() && span[0].kind == TokenKind::String)
        {
            theme.Fonts.push_back(ThemeFont{role, span[0].text, span.where.FileName()});
        }
    }
    for (const auto& [name, span] : declaration.Tokens)
    {
        ThemeValue value;
        if (CompileTokenValue(span, palette, value))
        {
            theme.Tokens[name] = std::move(value);
        }
    }
    for (const auto& [event, span] : declaration.Motion)
    {
        ThemeMotion motion;
        if (CompileMotion(event, span, motion))
        {
            theme.Motion[event] = motion;
        }
    }
    for (const auto& [event, span] : declaration.Sounds)
    {
        ThemeSound sound;
        if (CompileSound(span, sound))
        {
            theme.Sounds[event] = std::move(sound);
        }
    }
    for (const auto& [name, span] : declaration.Backdrop)
    {
        const ThemePropertyInfo* row = FindPropertyInfo(BackdropEffects(), name);
        ThemeValue value;
        // A name with no row among the backdrop effects is skipped before CompileValue is called.
        if (row != nullptr && CompileValue(*row, name, span, palette, value))
        {
            theme.Backdrop[name] = std::move(value);
        }
    }
    theme.Styles = CompileStyles(declaration.Styles, palette);

    for (const auto& [name, variantDecl] : declaration.Variants)
    {
        // The variant's lines replace the theme's lines of the same name; the others stay visible.
        PaletteResolver variantPalette;
        variantPalette.Sink = &Sink;
        LoadPalette(variantPalette, declaration.Palette);
        LoadPalette(variantPalette, variantDecl.Palette);
        ThemeVariant variant;
        // Only the colours the variant itself declares are stored, though each is resolved against
        // both sets of lines and may build on a colour of the theme.
        for (const auto& [colorName, span] : variantDecl.Palette)
        {
            ThemeColor color;
            if (variantPalette.Resolve(colorName, span.where, color))
            {
                variant.Palette[colorName] = color;
            }
        }
        variant.PaletteTexts = PaletteTexts(variantPalette, variantDecl.Palette);
        // Compiled with the variant's palette, so the variant's styles see its replaced colours.
        variant.Styles = CompileStyles(variantDecl.Styles, variantPalette);
        theme.Variants[name] = std::move(variant);
    }
    return theme;
}

bool CompileThemes(const std::vector<const Document*>& documents, std::vector<Theme>& themes,
                   Diagnostics& diagnostics, const CompileOptions& options)
{
    // Earlier contents are dropped at once, even if the compile then fails.
    themes.clear();
    ReportOnceSink sink;
    sink.target = &diagnostics;
    ThemeStatements statements(sink, options.textNamespace);
    for (const Document* document : documents)
    {
        if (document != nullptr)
        {
            statements.CollectDocument(*document);
        }
    }
    // Gathered in full before the loop that reports, so a hint can also suggest a theme declared
    // after the override.
    std::vector<std::string> baseIds;
    for (const std::string& id : statements.Order)
    {
        if (statements.Declarations.at(id).Declared)
        {
            baseIds.push_back(id);
        }
    }
    for (const std::string& id : statements.Order)
    {
        const ThemeDecl& declaration = statements.Declarations.at(id);
        if (!declaration.Declared)
        {
            ReportErrorOnce(sink, declaration.DeclaredAt, "ZQ609", "override of unknown theme " + Quote(id),
                            SuggestHint(id, baseIds));
        }
    }
    // One resolver serves all themes, which lets them share the bases it has already laid out.
    ThemeExtendsResolver resolver(sink, statements);
    for (const std::string& id : baseIds)
    {
        ThemeCompiler compiler(sink, resolver.Resolve(id));
        themes.push_back(compiler.MergeTheme());
    }
    // The list is filled even when this returns false, so it can hold themes that were built
    // despite errors.
    return !sink.failed;
}

} // namespace zq
