// The core's value type: conversions, arithmetic and the number texts the core reads and writes.
#include "ZQValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace zq
{

Value Value::FromBool(bool b)
{
    Value v;
    v.kind = ValueKind::Bool;
    v.boolean = b;
    return v;
}

Value Value::FromNumber(double d)
{
    Value v;
    v.kind = ValueKind::Number;
    v.number = d;
    return v;
}

Value Value::FromString(std::string s)
{
    Value v;
    v.kind = ValueKind::String;
    v.text = std::move(s);
    return v;
}

bool Value::IsTruthy() const
{
    switch (kind)
    {
    case ValueKind::Bool:
        return boolean;
    case ValueKind::Number:
        return number != 0.0 && !std::isnan(number);
    case ValueKind::String:
        return !text.empty();
    case ValueKind::None:
        break;
    }
    return false;
}

double Value::ToNumber() const
{
    switch (kind)
    {
    case ValueKind::Bool:
        return boolean ? 1.0 : 0.0;
    case ValueKind::Number:
        return number;
    case ValueKind::String:
    {
        double parsed = 0.0;
        return ParseNumber(text.data(), text.size(), parsed) ? parsed : 0.0;
    }
    case ValueKind::None:
        break;
    }
    return 0.0;
}

std::string Value::ToText() const
{
    switch (kind)
    {
    case ValueKind::Bool:
        return boolean ? "true" : "false";
    case ValueKind::Number:
        return FormatNumber(number);
    case ValueKind::String:
        return text;
    case ValueKind::None:
        break;
    }
    return {};
}

Value Value::Arithmetic(ArithmeticOp op, const Value& a, const Value& b)
{
    if (a.kind == ValueKind::None || b.kind == ValueKind::None)
    {
        return {};
    }
    const double x = a.ToNumber();
    const double y = b.ToNumber();
    switch (op)
    {
    case ArithmeticOp::Add:
        return FromNumber(x + y);
    case ArithmeticOp::Subtract:
        return FromNumber(x - y);
    case ArithmeticOp::Multiply:
        return FromNumber(x * y);
    case ArithmeticOp::Divide:
    default:
        break;
    }
    // Division by zero is no value rather than an infinity.
    if (y == 0.0 || std::isnan(y))
    {
        return {};
    }
    return FromNumber(x / y);
}

std::string FormatNumber(double x)
{
    char buffer[FormatNumberRoom];
    return std::string(buffer, FormatNumberTo(buffer, x));
}

char* FormatNumberTo(char* first, double x)
{
    const auto put = [first](std::string_view text) { return std::copy(text.begin(), text.end(), first); };
    if (std::isnan(x))
    {
        return put("nan");
    }
    if (std::isinf(x))
    {
        return put(x > 0 ? "inf" : "-inf");
    }
    if (x == 0.0)
    {
        return put("0");
    }
    const double m = std::fabs(x);
    char* const last = first + FormatNumberRoom;
    if (x < 0)
    {
        *first++ = '-';
    }
    // A whole number below 1e15 is exact, and its digits are its shortest text.
    if (m < 1e15 && m == std::floor(m))
    {
        return std::to_chars(first, last, static_cast<std::uint64_t>(m)).ptr;
    }
    // Room enough for any shortest fixed text below 1e15 (six zeros after the point, 17 digits)
    // and for any shortest general text.
    const bool everyday = m >= 1e-6 && m < 1e15;
    return (everyday ? std::to_chars(first, last, m, std::chars_format::fixed) : std::to_chars(first, last, m)).ptr;
}

std::string FormatNumberForSource(double x)
{
    std::string text = FormatNumber(x);
    if (std::isfinite(x) && text.find('e') != std::string::npos)
    {
        // Enough for every finite double in fixed notation: 309 integer digits, or 324 decimals.
        char buffer[400];
        const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
        text.assign(buffer, written.ptr);
    }
    return text;
}

double PercentFraction(double percent)
{
    return percent / 100.0;
}

std::string FormatRounded(double x, int decimals)
{
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                             1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    const double scale = powersOfTen[std::clamp(decimals, 0, 17)];
    const double scaled = x * scale;
    // Beyond 2^53 a double has no fraction left at this scale; rounding would only lose digits.
    if (std::fabs(scaled) > 9007199254740992.0)
    {
        return FormatNumber(x);
    }
    double rounded = std::round(scaled) / scale;
    if (rounded == 0.0 || std::isnan(rounded))
    {
        rounded = 0.0;
    }
    return FormatNumber(rounded);
}

namespace
{

const char* SkipDigits(const char* p, const char* end)
{
    while (p != end && *p >= '0' && *p <= '9')
    {
        ++p;
    }
    return p;
}

// The decimal exponent of the leading significant digit of a mantissa that is not all zeros; only
// its sign is used, to tell an overflow from an underflow.
long long LeadingDigitExponent(const char* digits, const char* mantissaEnd, long long exponent)
{
    const char* const point = std::find(digits, mantissaEnd, '.');
    const char* const lead =
        std::find_if(digits, mantissaEnd, [](char c) { return c >= '1' && c <= '9'; });
    return (lead < point ? point - lead - 1 : point - lead) + exponent;
}

} // namespace

bool ParseNumber(const char* text, std::size_t length, double& out)
{
    if (text == nullptr || length == 0)
    {
        return false;
    }
    const char* p = text;
    const char* const end = text + length;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    const char* const digits = p;
    p = SkipDigits(p, end);
    if (p == digits)
    {
        return false;
    }
    if (p != end && *p == '.')
    {
        const char* const fraction = p + 1;
        p = SkipDigits(fraction, end);
        if (p == fraction)
        {
            return false;
        }
    }
    const char* const mantissaEnd = p;
    long long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        bool negativeExponent = false;
        if (p != end && (*p == '+' || *p == '-'))
        {
            negativeExponent = *p == '-';
            ++p;
        }
        const char* const exponentDigits = p;
        p = SkipDigits(p, end);
        if (p == exponentDigits)
        {
            return false;
        }
        // Saturated: past a billion only the sign of the result's magnitude is still in question.
        for (const char* d = exponentDigits; d != p && exponent < 1000000000; ++d)
        {
            exponent = exponent * 10 + (*d - '0');
        }
        if (negativeExponent)
        {
            exponent = -exponent;
        }
    }
    if (p != end)
    {
        return false;
    }

    // The grammar is checked; the conversion itself is the correctly rounded one of the library.
    double magnitude = 0.0;
    const std::from_chars_result parsed =
        std::from_chars(digits, end, magnitude, std::chars_format::general);
    if (parsed.ptr != end)
    {
        return false;
    }
    if (parsed.ec == std::errc::result_out_of_range)
    {
        if (LeadingDigitExponent(digits, mantissaEnd, exponent) >= 0)
        {
            return false;
        }
        magnitude = 0.0;
    }
    else if (parsed.ec != std::errc{} || !std::isfinite(magnitude))
    {
        return false;
    }
    out = negative ? -magnitude : magnitude;
    return true;
}

} // namespace zq
