// The theme pass: extends chains resolved, declarations merged and every theme compiled.
#include "ZQCompile.h"
#include "ZQHints.h"
#include "ZQThemeCompiler.h"

#include <utility>

namespace zq
{

// Returns the first match, or null. The pointer goes into the vector, so it is good only until the
// vector is changed or destroyed.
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

// If c extends b and b extends a, the walk holds c and b with a as the base; b is then laid over
// a, and c over that result. Both are stored, so a later theme that extends b starts from the
// finished b.
const ThemeDecl& ThemeExtendsResolver::Resolve(const std::string& id)
{
    // Walks up the extends chain without recursing, since a chain is as long as the recipes make
    // it, then lays each declaration of the walk over its resolved base, topmost base first.
    std::vector<const ThemeDecl*> walk;
    // Stays null while the walk goes on; every way out of the loop sets it, so it can be used
    // without a check below.
    const ThemeDecl* base = nullptr;
    std::string current = id;
    while (base == nullptr)
    {
        if (const auto resolved = Resolved.find(current); resolved != Resolved.end())
        {
            base = &resolved->second;
            break;
        }
        const auto found = Statements.Declarations.find(current);
        if (found == Statements.Declarations.end())
        {
            base = &Empty;
            break;
        }
        const ThemeDecl& declaration = found->second;
        // A theme that extends nothing is already complete, so its own declaration is used without
        // a copy.
        if (!declaration.Extends || declaration.Extends->Name.empty())
        {
            base = &declaration;
            break;
        }
        const LocatedName& extends = *declaration.Extends;
        const auto extended = Statements.Declarations.find(extends.Name);
        // An id known only from overrides has an entry but is not Declared, so it cannot be
        // extended either.
        if (extended == Statements.Declarations.end() || !extended->second.Declared)
        {
            std::vector<std::string> declared;
            for (const auto& [otherId, other] : Statements.Declarations)
            {
                if (other.Declared && otherId != current)
                {
                    declared.push_back(otherId);
                }
            }
            ReportErrorOnce(Sink, extends.Location, Diag::BadExtends,
                            "theme " + Quote(current) + " extends unknown theme " + Quote(extends.Name),
                            SuggestHint(extends.Name, declared));
            // The theme carries on as if it extended nothing. Storing it under its id lets later
            // walks through it stop at the first lookup.
            base = &Resolved.emplace(current, declaration).first->second;
            break;
        }
        // With a extending b and b extending a, the walk takes a, then b, then meets a again. The
        // bare declaration of a becomes the base, b is laid over it and a over b, so both themes
        // still get a result.
        if (InProgress.count(current) != 0)
        {
            ReportErrorOnce(Sink, extends.Location, Diag::BadExtends,
                            "theme " + Quote(current) + " extends itself through " + Quote(extends.Name),
                            "remove one of the extends");
            base = &declaration;
            break;
        }
        InProgress.insert(current);
        walk.push_back(&declaration);
        current = extends.Name;
    }
    for (auto step = walk.rbegin(); step != walk.rend(); ++step)
    {
        const ThemeDecl& declaration = **step;
        const std::string& layerId = declaration.Id;
        // Each id on the walk is taken out again here, so none stays in InProgress to be mistaken
        // for a loop in the next call.
        InProgress.erase(layerId);
        // Starts from a full copy of the base, then overwrites what identifies a theme, since the
        // id, namespace, location and directory must not be inherited.
        ThemeDecl laid = *base;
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
            // Without a label of its own, the theme takes over the base's label text but under its
            // own key. If dark extends a theme labelled Night, it gets the key theme.dark with the
            // source Night; with no label in the base, the source is dark.
            laid.Label =
                Text{declaration.TextNamespace, "theme." + layerId,
                     laid.Label ? std::string_view(laid.Label->source) : std::string_view(layerId)};
        }
        laid.Extends = declaration.Extends;
        laid.MergeFrom(declaration, false);
        ThemeDecl& stored = Resolved[layerId];
        stored = std::move(laid);
        base = &stored;
    }
    return *base;
}

// Compiles the declaration this compiler was given, which CompileThemes has already laid over its
// bases. An entry that fails is left out and the rest goes on, so a Theme always comes back. The
// palette comes first because tokens, backdrop and styles look up colours in it.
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
    // Runs before PaletteTexts, whose readers have no sink: this is the pass that reports faulty
    // lines, and it fills the cache the texts then use.
    theme.Palette = palette.ResolveAll();
    theme.PaletteTexts = PaletteTexts(palette, declaration.Palette);

    CompileLayout(theme);

    for (const auto& [role, span] : declaration.Fonts)
    {
        // Only a line that starts with a quoted string becomes a font; any other is passed over
        // here without a message. The document's file name is kept with it.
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
        // A new record for each event, because a failed line may leave it half written.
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
        // An effect name without a row has no known form to compile against, so it is skipped.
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
        // The order matters, as the second load replaces lines of the same name. If the theme has
        // hover as lighten(accent, 20%) and the variant changes only accent, the variant's styles
        // get a hover made from the new accent. That also needs a new resolver, since the theme's
        // has the old hover in its cache.
        LoadPalette(variantPalette, declaration.Palette);
        LoadPalette(variantPalette, variantDecl.Palette);
        ThemeVariant variant;
        // Only the names the variant writes itself are stored in it, not the theme's names it can
        // also see.
        for (const auto& [colorName, span] : variantDecl.Palette)
        {
            ThemeColor color;
            if (variantPalette.Resolve(colorName, span.where, color))
            {
                variant.Palette[colorName] = color;
            }
        }
        variant.PaletteTexts = PaletteTexts(variantPalette, variantDecl.Palette);
        variant.Styles = CompileStyles(variantDecl.Styles, variantPalette);
        theme.Variants[name] = std::move(variant);
    }
    return theme;
}

// Collects the statements of every document before it resolves any theme, so a theme can extend
// one from a later document. Null documents are skipped and earlier contents of themes are
// dropped. Themes are filled in even when the result is false.
bool CompileThemes(const std::vector<const Document*>& documents, std::vector<Theme>& themes,
                   Diagnostics& diagnostics, const CompileOptions& options)
{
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
    // Declared themes in statement order. This list also sets the order of the result and supplies
    // the suggestions below, so it is completed before the first error is reported.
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
            ReportErrorOnce(sink, declaration.DeclaredAt, Diag::OverrideOfUnknownTheme,
                            "override of unknown theme " + Quote(id), SuggestHint(id, baseIds));
        }
    }
    // One resolver serves all themes, so a base that several of them extend is laid out once.
    ThemeExtendsResolver resolver(sink, statements);
    for (const std::string& id : baseIds)
    {
        ThemeCompiler compiler(sink, resolver.Resolve(id));
        themes.push_back(compiler.MergeTheme());
    }
    return !sink.failed;
}

} // namespace zq
