// The condition expression parser: tokens to a checked condition tree.
#include "ZQCondition.h"

#include "ZQHints.h"
#include "ZQLexer.h"

#include <algorithm>
#include <span>
#include <utility>

namespace zq
{

namespace
{

// Words that cannot serve as names or list values. `true` and `false` are not among them, because
// they are values.
constexpr const char* ConditionKeywords[] = {"and", "or", "not", "in"};

const char* const ListHint = "write values separated by commas: [dlss, fsr]";

bool IsBoolWord(const Token& token)
{
    return token.IsWord("true") || token.IsWord("false");
}

// Also true for `true` and `false`, so callers test for a value literal or IsBoolWord first where
// the difference matters.
bool IsPlainWord(const Token& token)
{
    return token.kind == TokenKind::Word && !IsConditionKeyword(token);
}

// The literal a Number, String, true or false token stands for; null for any other token.
ExprPtr MakeValueLiteral(const Token& token)
{
    switch (token.kind)
    {
    case TokenKind::Number:
        return MakeLiteral(NumberTokenValue(token), token.where);
    case TokenKind::String:
        return MakeLiteral(Value::FromString(token.text), token.where);
    default:
        break;
    }
    if (IsBoolWord(token))
    {
        return MakeLiteral(Value::FromBool(token.IsWord("true")), token.where);
    }
    return nullptr;
}

// Returns a writable node so that the caller can still fill in its value, name or children.
std::shared_ptr<Expr> NewNode(ExprKind kind, const SourceLocation& location)
{
    auto node = std::make_shared<Expr>();
    node->kind = kind;
    node->location = location;
    return node;
}

// The children of an operator, moved in: a braced list would copy each pointer.
std::vector<ExprPtr> Operands(ExprPtr first)
{
    std::vector<ExprPtr> children;
    children.reserve(1);
    children.push_back(std::move(first));
    return children;
}

std::vector<ExprPtr> Operands(ExprPtr left, ExprPtr right)
{
    std::vector<ExprPtr> children;
    children.reserve(2);
    children.push_back(std::move(left));
    children.push_back(std::move(right));
    return children;
}

// One more than the tallest child, or 1 without children, as for a call with no arguments. The
// children must not be null.
int HeightOver(const std::vector<ExprPtr>& children)
{
    int height = 1;
    for (const ExprPtr& child : children)
    {
        height = std::max(height, child->height + 1);
    }
    return height;
}

std::shared_ptr<Expr> NewNode(ExprKind kind, std::vector<ExprPtr> children, int height,
                              const SourceLocation& location)
{
    auto node = NewNode(kind, location);
    node->children = std::move(children);
    node->height = height;
    return node;
}

constexpr ExprKind ComparisonKinds[] = {ExprKind::Equal, ExprKind::NotEqual, ExprKind::Less,
                                        ExprKind::LessEqual, ExprKind::Greater, ExprKind::GreaterEqual};

// Compares the symbol's text with each comparison's entry from InfoOf; null for anything else,
// including a quoted string that holds the same characters.
const ExprKindInfo* FindComparison(const Token& token)
{
    if (token.kind != TokenKind::Symbol)
    {
        return nullptr;
    }
    for (ExprKind kind : ComparisonKinds)
    {
        if (InfoOf(kind).text == token.text)
        {
            return &InfoOf(kind);
        }
    }
    return nullptr;
}

const ConditionFunction* FindFunction(const std::string& name)
{
    for (const ConditionFunction& function : ConditionFunctions)
    {
        if (function.name == name)
        {
            return &function;
        }
    }
    return nullptr;
}

// With a minimum of 1, a maximum of 2 and 3 given, the text reads "takes 1 or 2 arguments, not 3".
// The plural follows the maximum, not the number given.
std::string WrongArgumentCount(const ConditionFunction& function, std::size_t count)
{
    std::string counts = std::to_string(function.minArgs);
    if (function.maxArgs != function.minArgs)
    {
        counts += " or " + std::to_string(function.maxArgs);
    }
    return "'" + std::string(function.name) + "' takes " + counts + " argument" +
           (function.maxArgs > 1 ? "s" : "") + ", not " + std::to_string(count);
}

} // namespace

// Applies no MaxExprHeight limit, unlike ExprParser::MakeOperator.
ExprPtr MakeExpr(ExprKind kind, std::vector<ExprPtr> children, const SourceLocation& location)
{
    // Measured before the call below, since moving the children out leaves nothing to measure.
    const int height = HeightOver(children);
    return NewNode(kind, std::move(children), height, location);
}

ExprPtr MakeLiteral(Value value, const SourceLocation& location)
{
    auto node = NewNode(ExprKind::Literal, location);
    node->value = std::move(value);
    return node;
}

// Holds the word both as a string value and as a name, with `bare` set, so that dlss can still be
// told from the quoted "dlss".
ExprPtr MakeWordLiteral(const Token& word)
{
    auto node = NewNode(ExprKind::Literal, word.where);
    node->value = Value::FromString(word.text);
    node->name = word.text;
    node->bare = true;
    return node;
}

bool IsConditionKeyword(const Token& token)
{
    return token.kind == TokenKind::Word && IsOneOf(token.text, ConditionKeywords);
}

bool IsComparisonOperator(const Token& token)
{
    return FindComparison(token) != nullptr;
}

// Falls back to Equal for a token that is no comparison, so check with IsComparisonOperator first,
// as ParseComparison does.
ExprKind ComparisonKind(const Token& token)
{
    const ExprKindInfo* info = FindComparison(token);
    return info ? info->kind : ExprKind::Equal;
}

// A percentage becomes its fraction: 50% gives 0.5. Other units do not change the number.
Value NumberTokenValue(const Token& token)
{
    return Value::FromNumber(token.unit == "%" ? PercentFraction(token.number) : token.number);
}

ExprParser::ExprParser(TokenRun tokens, std::size_t from, std::size_t to,
                       Diagnostics& diagnostics)
    : tokens(tokens), diagnostics(diagnostics)
{
    // Clamping keeps start <= end <= tokens.size() for whatever bounds are passed: with 10 tokens,
    // from 12 to 20 becomes the empty range at 10.
    end = std::min(to, tokens.size());
    start = std::min(from, end);
    position = start;
}

// Descends from the loosest binding to the tightest: or, and, not, comparison, sum, product,
// negation, primary. Each level starts at `position`, leaves it behind what it consumed, and
// returns null only after an error has been reported.
ExprPtr ExprParser::ParseCondition()
{
    if (position >= end)
    {
        Report(EndLocation(), Diag::ConditionMissing, "a condition is missing",
               "write a condition, e.g. graphics.hdr or platform.desktop");
        return nullptr;
    }
    ExprPtr result = ParseOr();
    // A complete condition must use up the range. After a failure `position` stands somewhere in
    // the middle, so the leftover token says nothing useful.
    if (!failed && position < end)
    {
        const Token& left = tokens[position];
        // ParseComparison catches the '=' in `a = b`; one that follows a finished comparison, as
        // in `a == b = c`, arrives here.
        if (left.IsSymbol("="))
        {
            Report(left.where, Diag::AssignmentInCondition, "'=' is not a comparison", "write == to compare");
        }
        else if (left.IsSymbol(")"))
        {
            Report(left.where, Diag::UnbalancedConditionParens, "')' closes nothing",
                   "remove it or add the matching '('");
        }
        else
        {
            Report(left.where, Diag::TextAfterCondition, "unexpected " + left.Describe() + " after the condition",
                   "join conditions with 'and' or 'or'");
        }
    }
    // A leftover token sets `failed` as well, so the tree built for the part before it is
    // discarded.
    return failed ? nullptr : result;
}

// Takes whole `and` chains as operands, so `a or b and c` groups as `a or (b and c)`.
ExprPtr ExprParser::ParseOr()
{
    static constexpr ExprKind operators[] = {ExprKind::Or};
    return ParseChain(operators, &ExprParser::ParseAnd);
}

ExprPtr ExprParser::ParseAnd()
{
    static constexpr ExprKind operators[] = {ExprKind::And};
    return ParseChain(operators, &ExprParser::ParseNot);
}

// Binds looser than a comparison: `not a == b` negates the whole of `a == b`. Its operand is this
// level again, which admits `not not a`.
ExprPtr ExprParser::ParseNot()
{
    return ParsePrefix(ExprKind::Not, &ExprParser::ParseNot, &ExprParser::ParseComparison);
}

// Accepts at most one comparison or `in` after the first sum; a sum on its own passes through
// unchanged.
ExprPtr ExprParser::ParseComparison()
{
    ExprPtr left = ParseSum();
    const Token* op = Current();
    if (!left || !op)
    {
        return left;
    }
    if (IsComparisonOperator(*op))
    {
        ++position;
        ExprPtr right = ParseSum();
        if (!right)
        {
            return nullptr;
        }
        // Without this check `a < b < c` would stop at the second '<' and be reported as stray
        // text, with no hint on how to write it.
        if (Current() && IsComparisonOperator(*Current()))
        {
            Report(Current()->where, Diag::ChainedComparison, "write a < b and b < c");
            return nullptr;
        }
        return MakeOperator(ComparisonKind(*op), Operands(std::move(left), std::move(right)), op->where);
    }
    if (op->IsWord("in"))
    {
        ++position;
        return ParseInList(std::move(left), *op);
    }
    if (op->IsSymbol("="))
    {
        Report(op->where, Diag::AssignmentInCondition, "'=' is not a comparison", "write == to compare");
        return nullptr;
    }
    return left;
}

// Called with `position` just behind `in`. The resulting node has the tested value as its first
// child and the list items after it.
ExprPtr ExprParser::ParseInList(ExprPtr left, const Token& in)
{
    const Token* open = Current();
    if (!open || !open->IsSymbol("["))
    {
        Report(CurrentLocation(), Diag::MalformedList, "'in' needs a list in brackets", "write x in [a, b]");
        return nullptr;
    }
    ++position;
    std::vector<ExprPtr> items = Operands(std::move(left));
    for (;;)
    {
        const Token* token = Current();
        if (!token)
        {
            Report(open->where, Diag::MalformedList, "this '[' is never closed", "end the list with ]");
            return nullptr;
        }
        if (token->IsSymbol("]"))
        {
            ++position;
            // The tested value is already in `items`, so a size of 1 means that the brackets held
            // nothing.
            if (items.size() == 1)
            {
                Report(open->where, Diag::MalformedList, "the list is empty", "write at least one value: [dlss]");
                return nullptr;
            }
            return MakeOperator(ExprKind::In, std::move(items), in.where);
        }
        // Value literals are tried first because `true` also passes IsPlainWord and would
        // otherwise become the text "true".
        ExprPtr item = MakeValueLiteral(*token);
        if (!item && IsPlainWord(*token))
        {
            item = MakeWordLiteral(*token);
        }
        if (!item)
        {
            Report(token->where, Diag::MalformedList, "a list holds values, found " + token->Describe(), ListHint);
            return nullptr;
        }
        items.push_back(std::move(item));
        ++position;
        // The loop accepts ']' straight after a comma, so `[dlss, fsr,]` is a valid list of two.
        if (AtSymbol(","))
        {
            ++position;
        }
        else if (!AtSymbol("]"))
        {
            Report(CurrentLocation(), Diag::MalformedList,
                   "expected ',' or ']' in the list, found " + DescribeCurrent(), ListHint);
            return nullptr;
        }
    }
}

// Groups from the left, so `a - b - c` is `(a - b) - c`. It has its own loop instead of ParseChain
// because a negative number token can act as operator and operand at once.
ExprPtr ExprParser::ParseSum()
{
    ExprPtr left = ParseProduct();
    while (left && Current())
    {
        const Token& op = *Current();
        if (AtOperator(ExprKind::Add) || AtOperator(ExprKind::Subtract))
        {
            const ExprKind kind = AtOperator(ExprKind::Add) ? ExprKind::Add : ExprKind::Subtract;
            ++position;
            ExprPtr right = ParseProduct();
            if (!right)
            {
                return nullptr;
            }
            left = MakeOperator(kind, Operands(std::move(left), std::move(right)), op.where);
        }
        else if (op.kind == TokenKind::Number && !op.text.empty() && op.text[0] == '-')
        {
            // The lexer reads "a -1" as a word and the number -1; after an operand it subtracts.
            ++position;
            // The sign moves from the number to the operator: for `a -1` the token holds -1, which
            // is flipped to 1 under a Subtract node.
            Value subtrahend = NumberTokenValue(op);
            subtrahend.number = -subtrahend.number;
            left = MakeOperator(ExprKind::Subtract,
                                Operands(std::move(left), MakeLiteral(std::move(subtrahend), op.where)),
                                op.where);
        }
        else
        {
            break;
        }
    }
    return left;
}

// Multiplication and division share one level and group from the left: `a / b * c` is `(a / b) *
// c`.
ExprPtr ExprParser::ParseProduct()
{
    static constexpr ExprKind operators[] = {ExprKind::Multiply, ExprKind::Divide};
    return ParseChain(operators, &ExprParser::ParseNegate);
}

// Binds tighter than a product, so `-a * b` is `(-a) * b`.
ExprPtr ExprParser::ParseNegate()
{
    return ParsePrefix(ExprKind::Negate, &ExprParser::ParseNegate, &ExprParser::ParsePrimary);
}

// Reads one value, parenthesised condition, call or setting name. The order of the tests matters:
// literals come before words so that `true` does not turn into a reference.
ExprPtr ExprParser::ParsePrimary()
{
    const Token* token = Current();
    if (!token)
    {
        Report(EndLocation(), Diag::ConditionMissing, "the condition ends too early",
               "complete it, e.g. graphics.hdr and cap.hdr");
        return nullptr;
    }
    if (ExprPtr literal = MakeValueLiteral(*token))
    {
        ++position;
        return literal;
    }
    if (token->IsSymbol("("))
    {
        ++position;
        // Parentheses leave no node of their own: `((a))` yields the node of `a`. They add nothing
        // to the tree's height, so the nesting counter is what limits them.
        ExprPtr inner = ParseNested(&ExprParser::ParseOr);
        if (!inner)
        {
            return nullptr;
        }
        if (!AtSymbol(")"))
        {
            // Points at the opening parenthesis, the place to look for the mistake, and not at the
            // spot where parsing stopped.
            Report(token->where, Diag::UnbalancedConditionParens, "this '(' is never closed",
                   "add ')' after the condition it groups");
            return nullptr;
        }
        ++position;
        return inner;
    }
    if (IsPlainWord(*token))
    {
        ++position;
        // The word is already consumed; an opening parenthesis behind it makes it a function name,
        // otherwise it is a reference.
        if (AtSymbol("("))
        {
            return ParseCall(*token);
        }
        auto node = NewNode(ExprKind::Reference, token->where);
        node->name = token->text;
        // A name without a dot is bare: `hdr` is, `graphics.hdr` is not.
        node->bare = token->text.find('.') == std::string::npos;
        return node;
    }
    if (token->IsSymbol("="))
    {
        Report(token->where, Diag::AssignmentInCondition, "'=' is not a comparison", "write == to compare");
        return nullptr;
    }
    Report(token->where, Diag::ConditionMissing, "expected a value or a setting, found " + token->Describe(),
           "write a setting id, a fact (cap.hdr, platform.desktop), a number, a string, true or false");
    return nullptr;
}

// Expects `position` on the '(' behind the name, which ParsePrimary has checked; `*Current()`
// below relies on it.
ExprPtr ExprParser::ParseCall(const Token& name)
{
    const ConditionFunction* function = FindFunction(name.text);
    if (!function)
    {
        std::vector<std::string> names;
        for (const ConditionFunction& known : ConditionFunctions)
        {
            names.emplace_back(known.name);
        }
        Report(name.where, Diag::UnknownFunction, "unknown function '" + name.text + "'",
               DidYouMeanHint(name.text, names, "the functions are supported(), active() and changed()"));
        return nullptr;
    }
    const std::string usageHint = "write " + std::string(function->usage);
    const Token& open = *Current();
    ++position;
    std::vector<ExprPtr> args;
    if (!AtSymbol(")"))
    {
        for (;;)
        {
            const Token* first = Current();
            if (!first)
            {
                // Nothing after the '(' or after a ','.
                Report(open.where, Diag::UnbalancedConditionParens, "this '(' is never closed",
                       "add ')' after the arguments");
                return nullptr;
            }
            const Token* after = Next();
            ExprPtr arg;
            // A word standing alone between separators is passed as text, so `supported(dlss)`
            // receives the word dlss and not the value of a setting with that name. In `a == b`
            // the word is followed by an operator, so the argument is parsed as a condition.
            if (IsPlainWord(*first) && !IsBoolWord(*first) && after &&
                (after->IsSymbol(",") || after->IsSymbol(")")))
            {
                arg = MakeWordLiteral(*first);
                ++position;
            }
            else
            {
                arg = ParseNested(&ExprParser::ParseOr);
                if (!arg)
                {
                    return nullptr;
                }
            }
            args.push_back(std::move(arg));
            // Another argument must follow the comma: in `f(a, )` the ')' reaches ParsePrimary and
            // is an error, unlike the trailing comma that ParseInList accepts.
            if (AtSymbol(","))
            {
                ++position;
                continue;
            }
            if (AtSymbol(")"))
            {
                break;
            }
            Report(CurrentLocation(), Diag::UnbalancedConditionParens,
                   "expected ',' or ')' after an argument, found " + DescribeCurrent(), usageHint);
            return nullptr;
        }
    }
    // Both an empty argument list and the loop's break arrive here with ')' as the current token.
    ++position;
    const std::size_t count = args.size();
    // Checked only once the call is closed, so that the message can give the full number of
    // arguments.
    if (count < static_cast<std::size_t>(function->minArgs) ||
        count > static_cast<std::size_t>(function->maxArgs))
    {
        Report(name.where, Diag::WrongArgumentCount, WrongArgumentCount(*function, count), usageHint);
        return nullptr;
    }
    std::shared_ptr<Expr> call = MakeOperator(ExprKind::Call, std::move(args), name.where);
    // MakeOperator returns null when the arguments make the tree too tall.
    if (call)
    {
        call->name = name.text;
    }
    return call;
}

// Parses operands joined by operators of equal rank and groups them from the left: `a and b and c`
// becomes `(a and b) and c`. It loops instead of recursing, but each link raises the tree by at
// least one level, so a long chain ends at MaxExprHeight.
ExprPtr ExprParser::ParseChain(std::span<const ExprKind> operators, ExprPtr (ExprParser::*operand)())
{
    ExprPtr left = (this->*operand)();
    while (left)
    {
        const auto op = std::find_if(operators.begin(), operators.end(),
                                     [this](ExprKind kind) { return AtOperator(kind); });
        if (op == operators.end())
        {
            break;
        }
        const SourceLocation at = Current()->where;
        ++position;
        ExprPtr right = (this->*operand)();
        if (!right)
        {
            return nullptr;
        }
        // If the tree gets too tall this is null, which ends the loop and passes the failure on.
        left = MakeOperator(*op, Operands(std::move(left), std::move(right)), at);
    }
    return left;
}

// With the operator present, `operand` parses what follows it; without it, `otherwise` parses the
// next tighter level and no node is added.
ExprPtr ExprParser::ParsePrefix(ExprKind kind, ExprPtr (ExprParser::*operand)(),
                                ExprPtr (ExprParser::*otherwise)())
{
    if (!AtOperator(kind))
    {
        return (this->*otherwise)();
    }
    const Token& op = *Current();
    ++position;
    // Goes through the nesting counter because a run such as `not not not a` recurses once for
    // each operator.
    ExprPtr inner = ParseNested(operand);
    if (!inner)
    {
        return nullptr;
    }
    return MakeOperator(kind, Operands(std::move(inner)), op.where);
}

// Every recursion back to the same or a looser level passes through here, which bounds the call
// stack. `depth` is lowered again even if the inner parse fails, but not if EnterNesting refused,
// since it was then never raised.
ExprPtr ExprParser::ParseNested(ExprPtr (ExprParser::*level)())
{
    if (!EnterNesting())
    {
        return nullptr;
    }
    ExprPtr operand = (this->*level)();
    --depth;
    return operand;
}

// Complements the nesting limit: `a + b + c` with many more terms nests nothing while parsing, yet
// builds a tall tree. The node is returned writable so that ParseCall can add the function's name.
std::shared_ptr<Expr> ExprParser::MakeOperator(ExprKind kind, std::vector<ExprPtr> children,
                                               const SourceLocation& at)
{
    const int height = HeightOver(children);
    if (height > MaxExprHeight)
    {
        Report(at, Diag::ConditionTooDeep, "simplify it");
        return nullptr;
    }
    return NewNode(kind, std::move(children), height, at);
}

// Raises `depth` only when it returns true; the caller must then lower it once.
bool ExprParser::EnterNesting()
{
    if (depth >= MaxConditionNesting)
    {
        Report(CurrentLocation(), Diag::ConditionTooDeep, "simplify it");
        return false;
    }
    ++depth;
    return true;
}

void ExprParser::Report(const SourceLocation& where, Diag code, std::string message, std::string hint)
{
    // Only the first error is kept, since those after it would mostly follow from the same
    // mistake. One parser thus reports at most one error.
    if (failed)
    {
        return;
    }
    failed = true;
    diagnostics.Error(where, code, std::move(message), std::move(hint));
}

void ExprParser::Report(const SourceLocation& where, Diag code, std::string hint)
{
    Report(where, code, DiagnosticMessage(code), std::move(hint));
}

// Null at the end of the parser's range, even if the line has more tokens, so nothing behind a
// condition is read as part of it.
const Token* ExprParser::Current() const
{
    return position < end ? &tokens[position] : nullptr;
}

bool ExprParser::AtWord(std::string_view word) const
{
    return Current() && Current()->IsWord(word);
}

bool ExprParser::AtSymbol(std::string_view symbol) const
{
    return Current() && Current()->IsSymbol(symbol);
}

// The logical operators have two spellings each, a word and a symbol; other kinds are matched by
// the symbol InfoOf gives.
bool ExprParser::AtOperator(ExprKind kind) const
{
    switch (kind)
    {
    case ExprKind::And:
        return AtWord("and") || AtSymbol("&&");
    case ExprKind::Or:
        return AtWord("or") || AtSymbol("||");
    case ExprKind::Not:
        return AtWord("not") || AtSymbol("!");
    default:
        return AtSymbol(InfoOf(kind).text);
    }
}

const Token* ExprParser::Next() const
{
    return position + 1 < end ? &tokens[position + 1] : nullptr;
}

// Finds a place for an error that has no token of its own: the last token of the range or, if the
// range is empty, the token before it. A condition missing after a keyword is thus reported at
// that keyword.
SourceLocation ExprParser::EndLocation() const
{
    if (start < end)
    {
        return tokens[end - 1].where;
    }
    if (start > 0)
    {
        return tokens[start - 1].where;
    }
    // Reached only with an empty range at the very front, where the line's first token is the
    // nearest one.
    if (position < tokens.size())
    {
        return tokens[position].where;
    }
    return {};
}

SourceLocation ExprParser::CurrentLocation() const
{
    return Current() ? Current()->where : EndLocation();
}

std::string ExprParser::DescribeCurrent() const
{
    return Current() ? Current()->Describe() : "the end of the line";
}

} // namespace zq
