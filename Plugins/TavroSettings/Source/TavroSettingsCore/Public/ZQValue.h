// The core's one value type and its arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zq
{

enum class ValueKind : std::uint8_t
{
    None = 0,
    Bool = 1,
    Number = 2,
    String = 3,
};

// The operators of Value::Arithmetic, numbered as the condition node kinds that write them.
enum class ArithmeticOp : std::uint8_t
{
    Add = 13,
    Subtract = 14,
    Multiply = 15,
    Divide = 16,
};

// The one value type of the core: defaults, current, forced and saved values, condition constants
// and the results of evaluating conditions.
struct Value
{
    ValueKind kind = ValueKind::None;
    bool boolean = false;
    double number = 0.0;
    std::string text;

    static Value FromBool(bool b);
    static Value FromNumber(double d);
    static Value FromString(std::string s);

    bool IsTruthy() const;
    double ToNumber() const;
    std::string ToText() const;

    // None when either side is none; an operator outside the four divides.
    static Value Arithmetic(ArithmeticOp op, const Value& a, const Value& b);

    // The equality every change and comparison of stored values uses: same kind and content,
    // numbers within a relative 1e-9 (never below 1e-9); NaN equals nothing and an infinity only
    // itself. Two nones are equal.
    static bool Equals(const Value& a, const Value& b);

    // Equality of condition operands: none equals nothing; strings meet bools as "true"/"false"
    // and numbers when they parse whole; bools meet numbers as 1 and 0.
    static bool LooseEquals(const Value& a, const Value& b);
};

// The shortest text that reads back as the same double; fixed notation from 1e-6 up to 1e15.
std::string FormatNumber(double x);

// The room FormatNumberTo writes into.
inline constexpr std::size_t FormatNumberRoom = 64;

// Writes FormatNumber's text from first on, with room for FormatNumberRoom bytes; returns its end.
char* FormatNumberTo(char* first, double x);

// FormatNumber's text, written out in full where that would take an exponent, which the lexer
// does not read: the form of every number the core writes into recipe or theme text.
std::string FormatNumberForSource(double x);

// A number written with "%" as a fraction: divided by 100, so that 70% is the double nearest 0.7.
double PercentFraction(double percent);

// x rounded to `decimals` places (halves away from zero), written by FormatNumber.
std::string FormatRounded(double x, int decimals);

// True when the whole span is a finite decimal number; the out value is untouched otherwise.
bool ParseNumber(const char* text, std::size_t length, double& out);

} // namespace zq
