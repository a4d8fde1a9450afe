// Condition evaluation: node kinds, operand equality and order, name resolution through settings,
// facts, layers and the host, and the three condition functions.
#include "ZQStore.h"

#include "ZQHints.h"
#include "Store/ZQStoreInternal.h"

#include <cmath>
#include <string_view>

namespace zq
{

// An arithmetic node's kind is its operator.
static_assert(static_cast<int>(ArithmeticOp::Add) == static_cast<int>(ExprKind::Add));
static_assert(static_cast<int>(ArithmeticOp::Subtract) == static_cast<int>(ExprKind::Subtract));
static_assert(static_cast<int>(ArithmeticOp::Multiply) == static_cast<int>(ExprKind::Multiply));
static_assert(static_cast<int>(ArithmeticOp::Divide) == static_cast<int>(ExprKind::Divide));

namespace
{

// Tested in this order.
constexpr std::string_view FactNamespaces[] = {"cap.",    "platform.", "input.", "project.", "menu.",
                                               "screen.", "game.",     "net.",   "player."};
// Unknown names of these namespaces read as false instead of none.
constexpr std::string_view SoftNamespaces[] = {"game.", "net.", "player."};

bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix;
}

bool HasFactNamespace(const std::string& name)
{
    for (std::string_view prefix : FactNamespaces)
    {
        if (StartsWith(name, prefix))
        {
            return true;
        }
    }
    return false;
}

// A name under a soft namespace, with more after the namespace itself.
bool IsSoftName(const std::string& name)
{
    for (std::string_view prefix : SoftNamespaces)
    {
        if (StartsWith(name, prefix) && name.size() > prefix.size())
        {
            return true;
        }
    }
    return false;
}

bool IsPlatformWord(const std::string& word)
{
    for (const char* known : kPlatformWords)
    {
        if (word == known)
        {
            return true;
        }
    }
    return false;
}

// Returns null for a missing child, which lets EvalNode treat an incomplete node as having a none
// operand.
const Expr* ChildAt(const Expr& node, std::size_t index)
{
    return index < node.children.size() ? node.children[index].get() : nullptr;
}

} // namespace

// Equality as conditions see it, across kinds. None equals nothing, not even another none. The
// text "2" equals the number 2, and a bool meets a number by its numeric value.
bool Value::LooseEquals(const Value& a, const Value& b)
{
    if (a.kind == ValueKind::None || b.kind == ValueKind::None)
    {
        return false;
    }
    if (a.kind == b.kind)
    {
        return Value::Equals(a, b);
    }
    // Puts the string, if there is one, into `text`. With a bool and a number neither is a string,
    // so the next test fails and the last line compares them.
    const Value& text = a.kind == ValueKind::String ? a : b;
    const Value& other = a.kind == ValueKind::String ? b : a;
    if (text.kind == ValueKind::String)
    {
        if (other.kind == ValueKind::Bool)
        {
            // Only the exact lower-case words count: neither "True" nor "1" equals true.
            return text.text == (other.boolean ? "true" : "false");
        }
        double number = 0.0;
        // Text that is not a number, such as "high" against 3, is simply unequal.
        return ParseNumber(text.text.data(), text.text.size(), number) &&
               Value::Equals(Value::FromNumber(number), other);
    }
    // A bool and a number.
    return Value::Equals(Value::FromNumber(a.ToNumber()), Value::FromNumber(b.ToNumber()));
}

// Reduces both sides to an order of -1, 0 or 1 and then applies the operator. A none on either
// side makes all four operators false, so `a < b` being false does not mean that `a >= b` is true.
Value StoreOps::CompareOrdered(ExprKind kind, const Value& left, const Value& right)
{
    if (left.kind == ValueKind::None || right.kind == ValueKind::None)
    {
        return Value::FromBool(false);
    }
    int order = 0;
    double unused = 0.0;
    // Two strings compare as text only if at least one is not a number. "10" and "9" both parse,
    // so 10 is greater; "10" and "9a" compare as text, where "10" comes first.
    if (left.kind == ValueKind::String && right.kind == ValueKind::String &&
        (!ParseNumber(left.text.data(), left.text.size(), unused) ||
         !ParseNumber(right.text.data(), right.text.size(), unused)))
    {
        const int compared = left.text.compare(right.text);
        order = compared < 0 ? -1 : (compared > 0 ? 1 : 0);
    }
    else
    {
        const double a = left.ToNumber();
        const double b = right.ToNumber();
        // NaN has no order: every comparison with it is false.
        if (std::isnan(a) || std::isnan(b))
        {
            return Value::FromBool(false);
        }
        // Uses Value::Equals for the tie, so that <= and >= agree with what == calls equal for
        // numbers.
        order = Value::Equals(Value::FromNumber(a), Value::FromNumber(b)) ? 0 : (a < b ? -1 : 1);
    }
    switch (kind)
    {
    case ExprKind::Less:
        return Value::FromBool(order < 0);
    case ExprKind::LessEqual:
        return Value::FromBool(order <= 0);
    case ExprKind::Greater:
        return Value::FromBool(order > 0);
    case ExprKind::GreaterEqual:
        return Value::FromBool(order >= 0);
    default:
        break;
    }
    return Value::FromBool(false);
}

void StoreOps::Evaluator::Unresolved(const std::string& name)
{
    if (onUnresolved)
    {
        onUnresolved(name);
    }
}

// Nested nodes are evaluated through here too, so `depth` counts the nesting. A node at
// MaxExprHeight or deeper reads as none instead of recursing further.
Value StoreOps::Evaluator::Eval(const Expr& node)
{
    if (depth >= MaxExprHeight)
    {
        return {};
    }
    ++depth;
    Value result = EvalNode(node);
    --depth;
    return result;
}

// Computes one node by its kind, with children going back through Eval. A child that is absent
// reads as none.
Value StoreOps::Evaluator::EvalNode(const Expr& node)
{
    const Expr* first = ChildAt(node, 0);
    const Expr* second = ChildAt(node, 1);
    const auto operand = [this](const Expr* child) { return child != nullptr ? Eval(*child) : Value{}; };
    switch (node.kind)
    {
    case ExprKind::Literal:
        return node.value;
    case ExprKind::Reference:
    {
        Value value = store.ResolveValue(node.name);
        if (value.kind == ValueKind::None)
        {
            // Reported here and not in ResolveValue, because BareWordValue also resolves names and
            // may still accept an unknown one as text.
            Unresolved(node.name);
        }
        return value;
    }
    case ExprKind::Not:
        return Value::FromBool(!operand(first).IsTruthy());
    case ExprKind::Negate:
    {
        const Value value = operand(first);
        // None stays none, so negating an unknown name does not produce a number that could
        // satisfy a comparison.
        return value.kind == ValueKind::None ? Value{} : Value::FromNumber(-value.ToNumber());
    }
    case ExprKind::And:
        // The right side is evaluated only if the left has not decided the result, for And as for
        // Or. Names skipped this way are not reported as unresolved, and functions there are not
        // called.
        return Value::FromBool(operand(first).IsTruthy() && operand(second).IsTruthy());
    case ExprKind::Or:
        return Value::FromBool(operand(first).IsTruthy() || operand(second).IsTruthy());
    case ExprKind::Equal:
    case ExprKind::NotEqual:
    {
        if (first == nullptr || second == nullptr)
        {
            // A missing operand equals nothing, just as none does in LooseEquals, so only NotEqual
            // holds.
            return Value::FromBool(node.kind == ExprKind::NotEqual);
        }
        Value left;
        Value right;
        EvalEqualityOperands(*first, *second, left, right);
        // Because none equals nothing, an unresolved name gives false for == and true for !=.
        return Value::FromBool(Value::LooseEquals(left, right) == (node.kind == ExprKind::Equal));
    }
    case ExprKind::Less:
    case ExprKind::LessEqual:
    case ExprKind::Greater:
    case ExprKind::GreaterEqual:
    {
        // Evaluated in its own statement, since C++ does not fix the order of function arguments.
        // This keeps host calls and unresolved names in left-to-right order.
        const Value left = operand(first);
        return CompareOrdered(node.kind, left, operand(second));
    }
    case ExprKind::In:
        return EvalInList(node);
    case ExprKind::Add:
    case ExprKind::Subtract:
    case ExprKind::Multiply:
    case ExprKind::Divide:
    {
        const Value left = operand(first);
        // The cast relies on the static_asserts at the top of the file, so changing either enum's
        // operator values stops the build there.
        return Value::Arithmetic(static_cast<ArithmeticOp>(node.kind), left, operand(second));
    }
    case ExprKind::Call:
    {
        std::vector<Value> args;
        args.reserve(node.children.size());
        for (const ExprPtr& child : node.children)
        {
            args.push_back(operand(child.get()));
        }
        return store.CallFunction(node.name, args);
    }
    }
    return {};
}

// Decides how each side of == or != is read, with the choice rules first. In `quality == high`,
// where `quality` is a choice, `high` becomes the text "high" even if something else has that
// name. If both sides are choices, both are read as references.
void StoreOps::Evaluator::EvalEqualityOperands(const Expr& left, const Expr& right, Value& leftValue,
                                               Value& rightValue)
{
    const auto isChoice = [this](const Expr& node) {
        return node.kind == ExprKind::Reference && store.IsChoiceId(node.name);
    };
    const bool leftChoice = isChoice(left);
    const bool rightChoice = isChoice(right);
    // A bare word next to a choice is one of its option ids.
    if (right.bare && !rightChoice && leftChoice)
    {
        leftValue = Eval(left);
        rightValue = Value::FromString(right.name);
        return;
    }
    if (left.bare && !leftChoice && rightChoice)
    {
        leftValue = Value::FromString(left.name);
        rightValue = Eval(right);
        return;
    }
    // The other side goes first, because BareWordValue needs its value to decide whether the word
    // may stand for its own text.
    if (left.bare && !right.bare)
    {
        rightValue = Eval(right);
        leftValue = BareWordValue(left, rightValue);
        return;
    }
    // Two bare words end up here as well: the left one is evaluated as a name, and only the right
    // one can fall back to its text.
    if (right.bare)
    {
        leftValue = Eval(left);
        rightValue = BareWordValue(right, leftValue);
        return;
    }
    leftValue = Eval(left);
    rightValue = Eval(right);
}

// A resolved value wins over the word's text. Against anything but a string, an unknown word is
// reported and stays none.
Value StoreOps::Evaluator::BareWordValue(const Expr& word, const Value& other)
{
    Value value = store.ResolveValue(word.name);
    if (value.kind != ValueKind::None)
    {
        return value;
    }
    // A word that names nothing reads as its own text when compared with a string.
    if (other.kind == ValueKind::String)
    {
        return Value::FromString(word.name);
    }
    Unresolved(word.name);
    return value;
}

// The first child is the value sought and the rest are the candidates, compared with LooseEquals
// up to the first match. A none value is therefore in no list. Candidates go through plain Eval,
// without the choice and bare-word rules of ==.
Value StoreOps::Evaluator::EvalInList(const Expr& node)
{
    if (node.children.empty())
    {
        return Value::FromBool(false);
    }
    const Value value = Eval(*node.children[0]);
    for (std::size_t i = 1; i < node.children.size(); ++i)
    {
        if (Value::LooseEquals(value, Eval(*node.children[i])))
        {
            return Value::FromBool(true);
        }
    }
    return Value::FromBool(false);
}

// A condition without an expression counts as met. Each call starts a new evaluator, and names
// that resolve to nothing are added to the store's UnknownNames.
bool StoreOps::EvalExpr(Store& store, const Condition& condition)
{
    if (condition.expr == nullptr)
    {
        return true;
    }
    Evaluator evaluator{store, [&store](const std::string& name) { store.UnknownNames.insert(name); }};
    return evaluator.Eval(*condition.expr).IsTruthy();
}

// Tries setting entries first, then facts, and otherwise gives none. A forced value hides the
// entry's own; without one, conditions see a pending value before it is applied.
Value Store::ResolveValue(const std::string& id)
{
    // Declared outside the call so that it lives as long as `name`, which may refer to it.
    std::string joined;
    const std::string& name = ResolveIdInPlace(id, Scope, joined);
    if (const StoreEntry* entry = FindEntry(name))
    {
        Value forced = GetForcedValue(name);
        return forced.kind != ValueKind::None ? forced : entry->PendingOrCurrent();
    }
    if (HasFactNamespace(name))
    {
        Value fact = GetFact(name);
        // An absent fact under "game.", "net." or "player." becomes false and is not reported as
        // unresolved, unlike one under "cap.".
        if (fact.kind == ValueKind::None && IsSoftName(name))
        {
            return Value::FromBool(false);
        }
        return fact;
    }
    return {};
}

// Resolves the id against Scope just as ResolveValue does, so both mean the same setting.
bool Store::IsChoiceId(const std::string& id)
{
    std::string joined;
    const Setting* setting = FindSetting(ResolveIdInPlace(id, Scope, joined));
    return setting != nullptr && setting->kind == SettingKind::Choice;
}

// Walks from this store out to its parents. In each layer the stored facts come before that
// layer's host, so an inner host's answer wins over a parent's stored fact.
Value Store::GetFact(const std::string& name) const
{
    const bool gameFact = StartsWith(name, "game.");
    const Store* outermost = this;
    for (const Store* layer = this; layer != nullptr; layer = layer->Parent)
    {
        outermost = layer;
        if (const auto found = layer->Facts.find(name); found != layer->Facts.end())
        {
            return found->second;
        }
        // Reached only after the exact lookup failed, so an exact spelling wins within a layer.
        // Other namespaces stay case-sensitive.
        if (gameFact)
        {
            for (const auto& [key, value] : layer->Facts)
            {
                if (EqualsNoCase(key, name))
                {
                    return value;
                }
            }
        }
        if (layer->Host != nullptr)
        {
            Value answer = layer->Host->ResolveFact(name);
            // None from a host means it has no answer, and the search goes on to the parent layer.
            if (answer.kind != ValueKind::None)
            {
                return answer;
            }
        }
    }
    // Every layer above had its say first, so the outermost layer's platforms decide.
    constexpr std::string_view platformPrefix = "platform.";
    if (StartsWith(name, platformPrefix))
    {
        const std::string word = name.substr(platformPrefix.size());
        // A known platform word gives a definite true or false; an unknown one falls through to
        // none and can be reported as unresolved.
        if (IsPlatformWord(word))
        {
            return Value::FromBool(store_detail::Contains(outermost->Platforms, word));
        }
    }
    return {};
}

// Reads facts only, so a setting's id is not resolved here. Soft names that are absent read as
// false, as in ResolveValue.
Value Store::Lookup(const std::string& name) const
{
    Value fact = GetFact(name);
    if (fact.kind == ValueKind::None && IsSoftName(name))
    {
        return Value::FromBool(false);
    }
    return fact;
}

// The host is asked first and can replace the built-in functions by answering their names. An
// unknown function or a wrong number of arguments gives none.
Value Store::CallFunction(const std::string& name, const std::vector<Value>& args)
{
    StoreHost* host = GetHost();
    if (host != nullptr)
    {
        Value answer = host->CallConditionFunction(name, args);
        if (answer.kind != ValueKind::None)
        {
            return answer;
        }
    }
    if (args.empty())
    {
        return {};
    }
    const std::string first = args[0].ToText();
    if (name == "changed" && args.size() == 1)
    {
        const StoreEntry* entry = FindEntry(ResolveId(first, Scope));
        if (entry == nullptr)
        {
            return {};
        }
        // A pending value counts: with Default 5, Current 5 and Pending 8 the setting is already
        // changed.
        return Value::FromBool(!Value::Equals(entry->PendingOrCurrent(), entry->Default));
    }
    if (name == "active" && args.size() == 1)
    {
        // An unknown provider gives none, which keeps it apart from a known provider that is not
        // selected.
        if (Model.FindProvider(first) == nullptr)
        {
            return {};
        }
        for (const std::string& selector : ProviderSelectors)
        {
            const StoreEntry* entry = FindEntry(selector);
            // A selector reading "abc:2" names the provider "abc", while "abcd" does not.
            if (entry != nullptr && store_detail::NamesProvider(entry->PendingOrCurrent().ToText(), first))
            {
                return Value::FromBool(true);
            }
        }
        return Value::FromBool(false);
    }
    if (name == "supported" && (args.size() == 1 || args.size() == 2) && host != nullptr)
    {
        std::string fact = "cap." + first;
        // Two arguments "a" and "b" read the fact "cap.a.b.supported"; a single "a" reads
        // "cap.a.supported".
        if (args.size() == 2)
        {
            fact += "." + args[1].ToText();
        }
        return GetFact(fact + ".supported");
    }
    return {};
}

} // namespace zq
