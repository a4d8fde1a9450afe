// The readers of the statements inside a theme block. They check form and vocabulary only: an
// unknown name is a warning that skips its line, a malformed line an error that skips it.
#include "ZQEasing.h"
#include "ZQHints.h"
#include "ZQThemeDecl.h"

#include <set>
#include <utility>

namespace zq
{

namespace
{

// A word as itself, any other token by its description, for messages that quote what was written.
std::string WordOrDescription(const Token& token)
{
    // Lets messages quote a plain word exactly as written and still say something useful about a
    // number, string or symbol.
    return token.kind == TokenKind::Word ? token.text : token.Describe();
}

// One entry of the comma separated list after "style". An empty State means the selector's base
// look, and Location is that of the selector, so warnings point at the entry concerned.
struct StyleItem
{
    std::string Selector;
    std::string State;
    SourceLocation Location;
};

} // namespace

// Works in two passes. The first reads the whole selector list, and any fault of form there drops
// the statement before anything is stored. The second checks the names, where an unknown selector
// or state costs only its own entry. "style row, row.label:focus" gives two entries that share one
// block.
void ThemeStatements::ParseStyle(const Statement& statement, StyleDeclMap& styles)
{
    const TokenRun args = statement.args;
    const char* itemHint = "style row:focus { \u2026 }";
    std::vector<StyleItem> items;
    // The header does not advance i; the steps in the body do. Each round consumes at least the
    // selector word, so the loop ends.
    for (std::size_t i = 0; i < args.size();)
    {
        if (args[i].kind != TokenKind::Word)
        {
            Error(args[i].where, Diag::ThemeStatementShape, "expected a selector, found " + args[i].Describe(),
                  itemHint);
            return;
        }
        StyleItem item{args[i].text, std::string(), args[i].where};
        ++i;
        if (i < args.size() && args[i].kind == TokenKind::Symbol && args[i].text == ":")
        {
            ++i;
            // Reported at the statement, because after a closing "row:" there is no token at i
            // whose place could be used.
            if (i >= args.size() || args[i].kind != TokenKind::Word)
            {
                Error(statement.where, Diag::ThemeStatementShape, "expected a state after ':'", itemHint);
                return;
            }
            item.State = args[i].text;
            ++i;
        }
        // After an entry comes either the end of the arguments or a comma. Two words side by side,
        // as in "row title", are refused here instead of being read as two entries.
        if (i < args.size())
        {
            if (args[i].kind != TokenKind::Symbol || args[i].text != ",")
            {
                Error(args[i].where, Diag::ThemeStatementShape, "unexpected " + args[i].Describe() + " in the selector",
                      "style row, row.label { \u2026 }");
                return;
            }
            ++i;
        }
        items.push_back(std::move(item));
    }
    if (items.empty())
    {
        Error(statement.where, Diag::ThemeStatementShape, "style needs a selector", "style row { bg #000000 }");
        return;
    }
    if (!statement.hasBlock)
    {
        Error(statement.where, Diag::ThemeStatementShape, "style needs a block of properties",
              "style row { bg #000000 }");
        return;
    }
    const std::vector<std::string>& states = WidgetStates();
    // An item written twice would read the same block into the same map again.
    std::set<std::pair<std::string, std::string>> read;
    for (const StyleItem& item : items)
    {
        const ThemeSelectorInfo* selector = FindSelector(item.Selector);
        if (selector == nullptr)
        {
            Warning(item.Location, Diag::UnknownSelector, Quote(item.Selector) + " is not a selector",
                    SuggestHint(item.Selector, ThemeSelectorNames()));
            continue;
        }
        // An empty state is the base look and must pass without the lookup, since it is not in the
        // list of states.
        if (!item.State.empty() && !ListContains(states, item.State))
        {
            Warning(item.Location, Diag::UnknownState, Quote(item.State) + " is not a state",
                    SuggestHint(item.State, states));
            continue;
        }
        // The key is the pair, so "row, row:focus" reads the block for both, while a second "row"
        // is passed over.
        if (!read.emplace(item.Selector, item.State).second)
        {
            continue;
        }
        // The entry is created only after all name checks, so the map holds known selectors alone.
        // A later style statement for the same selector adds to the entry already there, and a
        // property written again replaces the earlier value.
        StyleDecl& style = styles[item.Selector];
        // The block is checked anew for each entry against that selector's own properties. In
        // "style row, title", a "bg" line is stored for "row" and warned about for "title".
        ParseStyleBlock(*selector, item.Selector, item.State, statement, style);
    }
}

void ThemeStatements::ParseStyleBlock(const ThemeSelectorInfo& selector, const std::string& selectorName,
                                      const std::string& state, const Statement& statement, StyleDecl& style)
{
    const std::vector<std::string>& states = WidgetStates();
    // Lines without a block go here. Creating other states further down cannot disturb this
    // reference, since nested blocks are read only when state is empty and the target is then the
    // base map.
    ThemeSpanMap& target = state.empty() ? style.Properties : style.States[state];
    for (const Statement& line : statement.block)
    {
        if (!line.hasBlock)
        {
            ParseProperty(selector, line, target);
            continue;
        }
        // A line with a block would open a state, which makes no sense once the selector already
        // names one. Only that line is skipped; plain properties around it are still read.
        if (!state.empty())
        {
            const std::string written = selectorName + ":" + state;
            Warning(line.where, Diag::UnknownState, "a state block cannot be nested in 'style " + written + "'",
                    "write style " + written + " { \u2026 }");
            continue;
        }
        // The head may be a token other than a word, so its kind is checked before its text is
        // compared. Only a word gets a spelling hint.
        if (line.head.kind != TokenKind::Word || !ListContains(states, line.head.text))
        {
            const std::string written = WordOrDescription(line.head);
            Warning(line.where, Diag::UnknownState, Quote(written) + " is not a state",
                    line.head.kind == TokenKind::Word ? SuggestHint(written, states) : std::string());
            continue;
        }
        const std::string& blockState = line.head.text;
        if (!line.args.empty())
        {
            Error(line.args[0].where, Diag::ThemeStatementShape, "a state block takes no argument",
                  blockState + " { \u2026 }");
            continue;
        }
        // The same map that "style row:focus" would fill, so both ways of writing a state add to
        // each other, and the value read last wins.
        ThemeSpanMap& stateProperties = style.States[blockState];
        for (const Statement& inner : line.block)
        {
            if (inner.hasBlock)
            {
                Warning(inner.where, Diag::UnknownState,
                        "states do not nest: " + Quote(inner.head.text) + " inside " + Quote(blockState),
                        "list the properties of each state in its own block");
                continue;
            }
            // Properties in a state are checked against the same selector as the base ones, so a
            // state cannot open up further properties.
            ParseProperty(selector, inner, stateProperties);
        }
    }
}

// Checks that the name belongs to the selector and that some value follows. The value itself is
// stored as a run of tokens and is read only later, in CompileValue, so "height banana" passes
// here and fails there.
void ThemeStatements::ParseProperty(const ThemeSelectorInfo& selector, const Statement& statement,
                                    ThemeSpanMap& properties)
{
    if (statement.head.kind != TokenKind::Word)
    {
        Error(statement.where, Diag::ThemeStatementShape, "expected a property, found " + statement.head.Describe(),
              std::string());
        return;
    }
    const std::string& name = statement.head.text;
    if (selector.FindProperty(name) == nullptr)
    {
        Warning(statement.where, Diag::UnknownThemeProperty,
                Quote(name) + " is not a property of " + Quote(selector.Name),
                SuggestHint(name, selector.PropertyNames()));
        return;
    }
    if (statement.args.empty())
    {
        Error(statement.where, Diag::BadThemeValue, Quote(name) + " needs a value", std::string());
        return;
    }
    // Assignment, not insertion: of two lines with the same property in one map, the later one
    // stays.
    properties[name] = statement.ArgsFrom(0);
}

// Accepts a single entry on the statement's own line, "palette accent #FFB000", or a block with
// one entry per line. Variants use it too, with their own map as the target.
void ThemeStatements::ParsePalette(const Statement& statement, ThemeSpanMap& palette)
{
    const TokenRun args = statement.args;
    if (args.size() >= 2 && args[0].kind == TokenKind::Word)
    {
        // On the inline form the name is the first argument and the color starts at the second. In
        // a block the name is the head of the line, so there all arguments belong to the color.
        AddPaletteEntry(args[0], statement.ArgsFrom(1), palette);
        return;
    }
    if (!args.empty())
    {
        Error(statement.where, Diag::ThemeStatementShape, "palette takes a block of colors",
              "palette { accent #FFB000 }");
        return;
    }
    for (const Statement& line : statement.block)
    {
        // A malformed line is reported and skipped by itself, and the entries after it are still
        // read.
        if (line.args.empty() || line.hasBlock)
        {
            Error(line.where, Diag::ThemeStatementShape, "a palette entry is a name and a color", "accent #FFB000");
            continue;
        }
        AddPaletteEntry(line.head, line.ArgsFrom(0), palette);
    }
}

void ThemeStatements::AddPaletteEntry(const Token& name, TokenSpan value, ThemeSpanMap& palette)
{
    if (name.kind != TokenKind::Word)
    {
        Error(name.where, Diag::ThemeStatementShape, "a palette name is a word, found " + name.Describe(),
              "accent #FFB000");
        return;
    }
    // Checked before storing, so a reserved name cannot enter the map from either form of the
    // palette statement.
    if (ListContains(ReservedColorNames(), name.text))
    {
        Error(name.where, Diag::ThemeStatementShape, Quote(name.text) + " is reserved and cannot name a color",
              "accent #FFB000");
        return;
    }
    // The value takes the place of the name, so messages that use the span's location point at the
    // start of the entry. The span is a parameter by value, and the caller's copy is unchanged.
    value.where = name.where;
    palette[name.text] = value;
}

void ThemeStatements::ParseFont(const Statement& statement, ThemeDecl& declaration)
{
    const TokenRun args = statement.args;
    // Exactly two arguments, and the file must be a quoted string. Whether such a file exists is
    // not looked at here.
    if (args.size() != 2 || args[0].kind != TokenKind::Word || args[1].kind != TokenKind::String)
    {
        Error(statement.where, Diag::ThemeStatementShape, "font takes a role and a file",
              "font body \"fonts/Inter_Regular.ttf\"");
        return;
    }
    const std::string& role = args[0].text;
    if (!ListContains(FontRoles(), role))
    {
        Warning(args[0].where, Diag::UnknownThemeName, Quote(role) + " is not a font role",
                SuggestHint(role, FontRoles()));
        return;
    }
    // Stores the span from the file argument on. A second font statement for the same role
    // replaces the first.
    declaration.Fonts[role] = statement.ArgsFrom(1);
}

void ThemeStatements::ParseVariant(const Statement& statement, ThemeDecl& declaration)
{
    const TokenRun args = statement.args;
    if (args.size() != 1 || args[0].kind != TokenKind::Word || !statement.hasBlock)
    {
        Error(statement.where, Diag::ThemeStatementShape, "variant takes a name and a block",
              "variant high_contrast { palette { \u2026 } }");
        return;
    }
    const std::string& name = args[0].text;
    if (!ListContains(MenuVariants(), name))
    {
        // Kept all the same: a game may resolve a variant of its own.
        Warning(args[0].where, Diag::UnknownThemeName, Quote(name) + " is not a variant the menu uses",
                SuggestHint(name, MenuVariants()));
    }
    // Reuses the entry when the name was seen before, so two blocks for the same variant add up
    // instead of the second replacing the first.
    VariantDecl& variant = declaration.Variants[name];
    static const std::vector<std::string> variantKeywords = {"palette", "style"};
    // The lines go through the same readers as the main theme, so a variant's palette and styles
    // obey the same rules but land in its own maps.
    for (const Statement& line : statement.block)
    {
        if (line.head.IsWord("palette"))
        {
            ParsePalette(line, variant.Palette);
        }
        else if (line.head.IsWord("style"))
        {
            ParseStyle(line, variant.Styles);
        }
        else
        {
            Error(line.where, Diag::UnknownThemeStatement,
                  "a variant holds palette and style blocks only, found " + Quote(line.head.text),
                  SuggestHint(line.head.text, variantKeywords));
        }
    }
}

// The kind is optional. An unknown kind drops the whole statement, parameters included, because
// there would be no list to check them against.
void ThemeStatements::ParseLayout(const Statement& statement, ThemeDecl& declaration)
{
    const TokenRun args = statement.args;
    std::string kind;
    if (!args.empty())
    {
        const Token& word = args[0];
        if (word.kind != TokenKind::Word || !ListContains(LayoutKinds(), word.text))
        {
            std::string hint;
            if (word.kind == TokenKind::Word)
            {
                hint = SuggestHint(word.text, LayoutKinds());
            }
            // Covers both a token that is not a word and a word for which no suggestion was found,
            // so the error has a hint either way.
            if (hint.empty())
            {
                hint = "rail, tabs, cinema or frame";
            }
            Error(word.where, Diag::BadThemeValue, Quote(WordOrDescription(word)) + " is not a layout", hint);
            return;
        }
        kind = word.text;
        // Stored before the check for extra arguments. In "layout rail wide { … }" the extra word
        // is reported, but the layout and its parameters still count.
        declaration.Layout = LocatedName{kind, word.where};
        if (args.size() > 1)
        {
            Error(args[1].where, Diag::ThemeStatementShape, "unexpected " + args[1].Describe() + " after the layout",
                  "layout rail { rail_width 300 }");
        }
    }
    // With a kind, only its own parameters pass; without one, those of any layout do. "tab_height
    // 40" is accepted under a bare "layout" and warned about under "layout rail".
    const std::vector<std::string> allowed = kind.empty() ? AllLayoutParameters() : LayoutParameters(kind);
    for (const Statement& line : statement.block)
    {
        if (line.head.kind != TokenKind::Word || line.args.empty() || line.hasBlock)
        {
            Error(line.where, Diag::ThemeStatementShape, "a layout parameter is a name and a length", "margin 48");
            continue;
        }
        const std::string& name = line.head.text;
        if (!ListContains(allowed, name))
        {
            Warning(line.where, Diag::UnknownThemeName,
                    Quote(name) + " is not a parameter of " +
                        (kind.empty() ? std::string("any layout") : "the " + Quote(kind) + " layout"),
                    SuggestHint(name, allowed));
            continue;
        }
        // One map holds the parameters of all layout statements, so a later statement replaces
        // single values and leaves the others in place.
        declaration.LayoutParams[name] = line.ArgsFrom(0);
    }
}

// Takes the event and its value apart, so it does not depend on how the statement around them was
// laid out. The duration and easing are not read here, only that some value is present.
void ThemeStatements::ParseMotion(const Token& event, TokenSpan value, ThemeDecl& declaration)
{
    if (event.kind != TokenKind::Word || !ListContains(MotionEvents(), event.text))
    {
        Warning(event.where, Diag::UnknownThemeName, Quote(WordOrDescription(event)) + " is not a motion name",
                event.kind == TokenKind::Word ? SuggestHint(event.text, MotionEvents()) : std::string());
        return;
    }
    const std::string& name = event.text;
    if (value.empty())
    {
        Error(event.where, Diag::BadThemeValue, "motion " + Quote(name) + " needs a duration and an easing",
              name + " 120ms out_cubic   or   " + name + " spring 4 1");
        return;
    }
    // Moves the reported place from the value to the event name, as palette entries do.
    value.where = event.where;
    declaration.Motion[name] = value;
}

void ThemeStatements::ParseSound(const Statement& statement, ThemeDecl& declaration)
{
    const TokenRun args = statement.args;
    if (args.size() < 2 || args[0].kind != TokenKind::Word)
    {
        Error(statement.where, Diag::ThemeStatementShape, "sound takes an event and a file",
              "sound confirm \"sounds/confirm.wav\" volume 0.8");
        return;
    }
    const std::string& event = args[0].text;
    if (!ListContains(SoundEvents(), event))
    {
        Warning(args[0].where, Diag::UnknownThemeName, Quote(event) + " is not a sound event",
                SuggestHint(event, SoundEvents()));
        return;
    }
    // Keeps all that follows the event, so for "confirm \"sounds/confirm.wav\" volume 0.8" the
    // span holds the file and the volume setting. Their form is not checked here.
    declaration.Sounds[event] = statement.ArgsFrom(1);
}

void ThemeStatements::ParseBackdrop(const Statement& statement, ThemeDecl& declaration)
{
    // Built once from the effect table and used for spelling hints only; the check below asks the
    // table itself.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const ThemePropertyInfo& row : BackdropEffects())
        {
            list.emplace_back(row.Name);
        }
        return list;
    }();
    for (const Statement& line : statement.block)
    {
        if (line.head.kind != TokenKind::Word || line.hasBlock)
        {
            Error(line.where, Diag::ThemeStatementShape, "a backdrop property is a name and a value", "blur 24");
            continue;
        }
        const std::string& name = line.head.text;
        if (FindPropertyInfo(BackdropEffects(), name) == nullptr)
        {
            Warning(line.where, Diag::UnknownThemeProperty, Quote(name) + " is not a backdrop property",
                    SuggestHint(name, names));
            continue;
        }
        // Tested after the name, so an unknown property without a value gets the warning about its
        // name and not a demand for a value.
        if (line.args.empty())
        {
            Error(line.where, Diag::BadThemeValue, Quote(name) + " needs a value", std::string());
            continue;
        }
        declaration.Backdrop[name] = line.ArgsFrom(0);
    }
}

} // namespace zq
