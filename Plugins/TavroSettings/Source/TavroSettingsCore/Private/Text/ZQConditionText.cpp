// Condition trees back to text, and the names and operators they read.
#include "ZQCondition.h"

#include "ZQHints.h"

#include <algorithm>

namespace zq
{

namespace
{

// Relies on the enum keeping its comparison kinds side by side, Equal first and GreaterEqual last;
// a kind placed between them would have its left operand written by the comparison rule in
// AppendExpr.
bool IsComparison(ExprKind kind)
{
    return kind >= ExprKind::Equal && kind <= ExprKind::GreaterEqual;
}

bool IsBareWord(const Expr& e)
{
    return e.kind == ExprKind::Literal && e.bare;
}

// A bare literal is written from its name without quotes, and its value is not looked at.
// Otherwise the value's kind picks the form, so the text true comes out bare for a Bool but quoted
// for a String.
void AppendLiteral(std::string& out, const Expr& e)
{
    if (e.bare)
    {
        out += e.name;
        return;
    }
    switch (e.value.kind)
    {
    case ValueKind::Bool:
        out += e.value.boolean ? "true" : "false";
        break;
    case ValueKind::Number:
        out += FormatNumberForSource(e.value.number);
        break;
    case ValueKind::String:
        out += QuoteConditionString(e.value.text);
        break;
    case ValueKind::None:
        out += "none";
        break;
    }
}

// Declared ahead because AppendExpr and AppendList call each other.
void AppendList(std::string& out, const std::vector<ExprPtr>& items, std::size_t first);

// Every operand is written before its parent's closing text, so the whole text is built in one
// string; the recursion is bounded by the tree's height.
void AppendExpr(std::string& out, const Expr& e, int min)
{
    const ExprKindInfo& info = InfoOf(e.kind);
    switch (e.kind)
    {
    // Literals, references and calls return before the parenthesis test, so they are never
    // wrapped, whatever `min` is.
    case ExprKind::Literal:
        AppendLiteral(out, e);
        return;
    case ExprKind::Reference:
        out += e.name;
        return;
    case ExprKind::Call:
        out += e.name;
        out += '(';
        AppendList(out, e.children, 0);
        out += ')';
        return;
    default:
        break;
    }
    // `min` is the lowest level that may stand here without parentheses; each parent passes the
    // one its operand position needs.
    const bool wrap = info.level < min;
    if (wrap)
    {
        out += '(';
    }
    switch (e.kind)
    {
    case ExprKind::Not:
        out += info.text;
        out += ' ';
        AppendExpr(out, *e.children[0], info.level);
        break;
    case ExprKind::Negate:
        out += info.text;
        AppendExpr(out, *e.children[0], info.level);
        break;
    case ExprKind::In:
        // Child 0 is the value looked for and the list starts at child 1. Asking for the level of
        // Add puts parentheses round a left side that binds less tightly than a sum.
        AppendExpr(out, *e.children[0], InfoOf(ExprKind::Add).level);
        out += " in [";
        AppendList(out, e.children, 1);
        out += ']';
        break;
    default:
    {
        // A comparison's operands are sums: (a < b) == c keeps its parentheses.
        const int left = IsComparison(e.kind) ? InfoOf(ExprKind::Add).level : info.level;
        AppendExpr(out, *e.children[0], left);
        out += ' ';
        out += info.text;
        out += ' ';
        // One level higher on the right keeps the grouping of left-nested operators: (a + b) + c
        // is written a + b + c, while a + (b + c) keeps its parentheses.
        AppendExpr(out, *e.children[1], info.level + 1);
        break;
    }
    }
    if (wrap)
    {
        out += ')';
    }
}

void AppendList(std::string& out, const std::vector<ExprPtr>& items, std::size_t first)
{
    for (std::size_t i = first; i < items.size(); ++i)
    {
        if (i > first)
        {
            out += ", ";
        }
        AppendExpr(out, *items[i], 0);
    }
}

ExprRef MakeRef(ExprRefKind kind, const std::string& name, const SourceLocation& location)
{
    ExprRef ref;
    ref.kind = kind;
    ref.name = name;
    ref.location = location;
    return ref;
}

// The result carries the setting's name but the word's location, so a message about the value can
// point at the word itself. The word may be a reference or a literal, as its text is taken from
// `name` in both cases.
void AddComparedWord(std::vector<ExprRef>& list, const Expr& setting, const Expr& word)
{
    ExprRef ref = MakeRef(ExprRefKind::Value, setting.name, word.location);
    ref.value = word.name;
    list.push_back(std::move(ref));
}

} // namespace

std::string ExprToText(const Expr& expr, int level)
{
    std::string out;
    AppendExpr(out, expr, level);
    return out;
}

std::string QuoteConditionString(const std::string& text)
{
    return "\"" + EscapeString(text) + "\"";
}

// Appends to the list without clearing it, parents before children and left before right. Literals
// add nothing by themselves; a bare word counts only through the comparison or list it stands in.
void Expr::CollectRefs(std::vector<ExprRef>& list) const
{
    switch (kind)
    {
    case ExprKind::Literal:
        return;
    case ExprKind::Reference:
        list.push_back(MakeRef(ExprRefKind::Id, name, location));
        return;
    case ExprKind::Equal:
    case ExprKind::NotEqual:
    {
        const Expr& left = *children[0];
        const Expr& right = *children[1];
        if (left.kind == ExprKind::Reference && right.kind == ExprKind::Reference &&
            (left.bare || right.bare))
        {
            // With both bare, the right one is the word: quality == high.
            const Expr& word = right.bare ? right : left;
            const Expr& setting = right.bare ? left : right;
            // For quality == high with both sides bare, this adds an Id for quality and then a
            // Value with name quality and value high. Returning here keeps high from being listed
            // as an Id too.
            list.push_back(MakeRef(ExprRefKind::Id, setting.name, setting.location));
            AddComparedWord(list, setting, word);
            return;
        }
        break;
    }
    case ExprKind::In:
    {
        const Expr& left = *children[0];
        left.CollectRefs(list);
        // Words in the list are tied to a setting by name, so they are recorded only when the left
        // side is a plain reference. Items that are not bare words are passed over.
        if (left.kind == ExprKind::Reference)
        {
            for (std::size_t i = 1; i < children.size(); ++i)
            {
                if (IsBareWord(*children[i]))
                {
                    AddComparedWord(list, left, *children[i]);
                }
            }
        }
        return;
    }
    case ExprKind::Call:
    {
        ExprRef call = MakeRef(ExprRefKind::Call, name, location);
        for (const ExprPtr& arg : children)
        {
            if (arg->kind != ExprKind::Literal)
            {
                // An empty entry holds the place of an argument that is not a literal, so args[i]
                // still belongs to children[i].
                call.args.emplace_back();
            }
            else
            {
                call.args.push_back(arg->bare ? arg->name : arg->value.ToText());
            }
        }
        // The call goes in before the references of its arguments, which the second loop adds.
        list.push_back(std::move(call));
        for (const ExprPtr& arg : children)
        {
            if (arg->kind != ExprKind::Literal)
            {
                arg->CollectRefs(list);
            }
        }
        return;
    }
    default:
        break;
    }
    for (const ExprPtr& child : children)
    {
        child->CollectRefs(list);
    }
}

// Keeps first-seen order and skips ids already in `ids`, so one list can be filled from several
// expressions. Value references are ignored, since their setting is listed as an Id as well.
void CollectReadIds(const Expr& expr, std::vector<std::string>& ids)
{
    // A condition names a few ids: one allocation instead of growing 1, 2, 4.
    std::vector<ExprRef> refs;
    refs.reserve(4);
    expr.CollectRefs(refs);
    for (ExprRef& ref : refs)
    {
        std::string* read = nullptr;
        if (ref.kind == ExprRefKind::Id)
        {
            read = &ref.name;
        }
        else if (ref.kind == ExprRefKind::Call && ref.name == "changed" && !ref.args.empty() &&
                 !ref.args[0].empty())
        {
            // A call such as changed("volume") reads the setting named by its first argument. An
            // empty first argument, which is also what a non-literal one leaves, names nothing.
            read = &ref.args[0];
        }
        if (read && std::find(ids.begin(), ids.end(), *read) == ids.end())
        {
            ids.push_back(std::move(*read));
        }
    }
}

} // namespace zq
