// Condition expressions: their tree, parser, text and evaluation.
#pragma once

#include "ZQDiagnostics.h"
#include "ZQLexer.h"
#include "ZQValue.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq
{

enum class ExprKind : std::uint8_t
{
    Literal = 0,
    Reference = 1,
    Not = 2,
    Negate = 3,
    And = 4,
    Or = 5,
    Equal = 6,
    NotEqual = 7,
    Less = 8,
    LessEqual = 9,
    Greater = 10,
    GreaterEqual = 11,
    In = 12,
    Add = 13,
    Subtract = 14,
    Multiply = 15,
    Divide = 16,
    Call = 17,
};

// How a kind of node is written and how tightly it binds (a higher level binds tighter); the
// parser reads operators through this table and the printer writes them with it.
struct ExprKindInfo
{
    ExprKind kind;
    std::string_view text;
    int level;
};

inline constexpr ExprKindInfo ExprKinds[] = {
    {ExprKind::Literal, "", 8},
    {ExprKind::Reference, "", 8},
    {ExprKind::Not, "not", 3},
    {ExprKind::Negate, "-", 7},
    {ExprKind::And, "and", 2},
    {ExprKind::Or, "or", 1},
    {ExprKind::Equal, "==", 4},
    {ExprKind::NotEqual, "!=", 4},
    {ExprKind::Less, "<", 4},
    {ExprKind::LessEqual, "<=", 4},
    {ExprKind::Greater, ">", 4},
    {ExprKind::GreaterEqual, ">=", 4},
    {ExprKind::In, "in", 4},
    {ExprKind::Add, "+", 5},
    {ExprKind::Subtract, "-", 5},
    {ExprKind::Multiply, "*", 6},
    {ExprKind::Divide, "/", 6},
    {ExprKind::Call, "", 8},
};

constexpr bool ExprKindsInOrder()
{
    for (std::size_t i = 0; i < std::size(ExprKinds); ++i)
    {
        if (static_cast<std::size_t>(ExprKinds[i].kind) != i)
        {
            return false;
        }
    }
    return std::size(ExprKinds) == static_cast<std::size_t>(ExprKind::Call) + 1;
}
static_assert(ExprKindsInOrder(), "ExprKinds has one row per ExprKind, in enum order");

constexpr const ExprKindInfo& InfoOf(ExprKind kind)
{
    return ExprKinds[static_cast<std::size_t>(kind)];
}

// Groups, 'not', unary '-' and call arguments that are whole conditions nest this deep at most.
inline constexpr int MaxConditionNesting = 64;

// No tree is taller than this, so walking or destroying one recurses at most this deep, however
// long a chain of 'and' or '+' its text holds.
inline constexpr int MaxExprHeight = 256;

enum class ExprRefKind : std::uint8_t
{
    Id = 0,
    Value = 1,
    Call = 2,
};

// One thing a condition reads: an id or fact path, a bare word compared with one, or a call.
struct ExprRef
{
    ExprRefKind kind = ExprRefKind::Id;
    std::string name;              // the id read, the id a word is compared with, or the function
    std::string value;             // the compared word (Value)
    std::vector<std::string> args; // the text of each argument (Call); empty for a non-literal one
    SourceLocation location;
};

// One node of a condition tree. Trees are immutable once built and shared by pointer.
struct Expr
{
    ExprKind kind = ExprKind::Literal;
    Value value;      // the constant of a Literal
    std::string name; // the id of a Reference, the function of a Call, the word of a bare Literal
    bool bare = false; // a Reference without '.', or a Literal made from a bare word
    std::vector<std::shared_ptr<const Expr>> children;
    SourceLocation location; // the token the node was made from
    int height = 1;          // nodes on the longest path down to a leaf, this one included

    // Appends what the tree reads, in walk order, repeats included.
    void CollectRefs(std::vector<ExprRef>& list) const;
};

using ExprPtr = std::shared_ptr<const Expr>;

ExprPtr MakeExpr(ExprKind kind, std::vector<ExprPtr> children, const SourceLocation& location);
ExprPtr MakeLiteral(Value value, const SourceLocation& location);
// A String literal holding the word, marked bare so it can be told apart from a quoted string.
ExprPtr MakeWordLiteral(const Token& word);

// What a statement keeps of one condition; an empty `expr` means no condition (or a failed one).
struct Condition
{
    ExprPtr expr;
    std::vector<std::string> reads; // CollectReadIds of the tree
    std::string text;               // ExprToText of the tree at level 0
};

struct ConditionFunction
{
    std::string_view name;
    int minArgs;
    int maxArgs;
    std::string_view usage;
};

inline constexpr ConditionFunction ConditionFunctions[] = {
    {"supported", 1, 2, "supported(<provider>[, <mode>])"},
    {"active", 1, 1, "active(<provider>)"},
    {"changed", 1, 1, "changed(<setting>)"},
};

// 'and', 'or', 'not' and 'in': never a reference, a list item or a bare argument.
bool IsConditionKeyword(const Token& token);
bool IsComparisonOperator(const Token& token);
// Only for tokens that IsComparisonOperator accepted.
ExprKind ComparisonKind(const Token& token);
// The token's number, scaled by 0.01 when its unit is "%"; other units are ignored.
Value NumberTokenValue(const Token& token);

// Parses tokens [from, to) of a statement as one condition. Reports at most one error, so the
// caller gets either a whole tree or nothing.
class ExprParser
{
public:
    ExprParser(TokenRun tokens, std::size_t from, std::size_t to,
               Diagnostics& diagnostics);

    // Null when the range is empty or holds an error.
    ExprPtr ParseCondition();

private:
    ExprPtr ParseOr();
    ExprPtr ParseAnd();
    ExprPtr ParseNot();
    ExprPtr ParseComparison();
    ExprPtr ParseInList(ExprPtr left, const Token& in);
    ExprPtr ParseSum();
    ExprPtr ParseProduct();
    ExprPtr ParseNegate();
    ExprPtr ParsePrimary();
    ExprPtr ParseCall(const Token& name);
    // One left-associative level: operands joined by any of the operators, built by a loop.
    ExprPtr ParseChain(std::span<const ExprKind> operators, ExprPtr (ExprParser::*operand)());
    // A prefix operator over an operand of `operand`'s level (not not a); `otherwise` parses what
    // follows when the current token is not that operator.
    ExprPtr ParsePrefix(ExprKind kind, ExprPtr (ExprParser::*operand)(), ExprPtr (ExprParser::*otherwise)());
    // The operand one nesting level deeper; ZQ308 past the limit.
    ExprPtr ParseNested(ExprPtr (ExprParser::*level)());
    // An operator node, or ZQ308 at the operator when it would be taller than MaxExprHeight.
    std::shared_ptr<Expr> MakeOperator(ExprKind kind, std::vector<ExprPtr> children,
                                       const SourceLocation& at);

    bool EnterNesting();
    void Report(const SourceLocation& where, Diag code, std::string message, std::string hint);
    void Report(const SourceLocation& where, Diag code, std::string hint);
    const Token* Current() const;
    const Token* Next() const;
    bool AtWord(std::string_view word) const;
    bool AtSymbol(std::string_view symbol) const;
    // The current token spells this operator ('and' or '&&', '+', ...).
    bool AtOperator(ExprKind kind) const;
    SourceLocation EndLocation() const;
    SourceLocation CurrentLocation() const;
    std::string DescribeCurrent() const;

    TokenRun tokens;
    std::size_t position = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    Diagnostics& diagnostics;
    bool failed = false;
    int depth = 0;
};

// The canonical text of a tree for a context of the given level (0 for a whole condition), with
// parentheses only where the tree's shape needs them.
std::string ExprToText(const Expr& expr, int level);

// A string literal of the condition language: quotes, backslashes and control bytes escaped, so
// that the lexer reads it back as the same text.
std::string QuoteConditionString(const std::string& text);

// Appends the ids the tree reads (references and the setting of changed()) not yet in `ids`.
void CollectReadIds(const Expr& expr, std::vector<std::string>& ids);

} // namespace zq
