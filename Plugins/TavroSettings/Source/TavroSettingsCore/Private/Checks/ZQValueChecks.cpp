// The checks of a written value against its setting, and slider numbers in the setting's unit.
#include "Checks/ZQModelChecks.h"

#include "ZQHints.h"

#include <algorithm>
#include <utility>

namespace zq
{

// Turns one parsed token into the typed value a setting can hold, or reports why it cannot.
// ReadSettingValue branches on the setting's kind: a slider's number goes through ScaleByUnit
// before it meets the range, and a choice's token is flattened to text by TokenValueText before it
// is looked up among the options. A refused value adds one error and returns false with the output
// untouched. An unknown unit is only a warning, and the number is still used.
bool IsValueToken(const Token& token)
{
    return token.kind == TokenKind::Word || token.kind == TokenKind::String || token.kind == TokenKind::Number;
}

// A number token holds its unit apart from its text, so an option id such as 120hz is joined again
// here from 120 and hz.
std::string TokenValueText(const Token& token)
{
    return token.kind == TokenKind::Number ? token.text + token.unit : token.text;
}

namespace model_detail
{

namespace
{

// The hint in ScaleByUnit spells out the same list by hand, so a unit added here has to be added
// there too.
constexpr const char* kKnownUnits[] = {"%", "ms", "s", "deg", "px", "x", "hz", "fps", "nits"};

// A slider value may stray this far past a bound, so that bounds written as decimals still hold.
constexpr double kRangeTolerance = 1e-9;

} // namespace

// With some other option source ReadSettingValue takes whatever id is written, without comparing
// it to a list.
bool HasCheckableOptions(const Setting& setting)
{
    return setting.optionSource.empty() || setting.optionSource == "quality_levels";
}

double ScaleByUnit(CompileContext& context, const Setting& setting, const Token& number)
{
    const std::string& unit = number.unit;
    if (!unit.empty() && !IsOneOf(unit, kKnownUnits))
    {
        context.Warning(number.where, Diag::UnknownUnit, "unit " + Quote(unit) + " is not known: it is ignored",
                        "the units are %, ms, s, deg, px, x, hz, fps, nits");
    }
    if (unit == "%")
    {
        // For a percent100 setting 50% stays 50; the other formats store what PercentFraction
        // makes of it.
        return setting.format == "percent100" ? number.number : PercentFraction(number.number);
    }
    if (unit == "s" && setting.format == "ms")
    {
        // A setting counted in ms reads 0.25s as 250.
        return number.number * 1000.0;
    }
    return number.number;
}

// The location in where serves only the kinds that hold no value; the other errors point at the
// token itself.
bool ReadSettingValue(CompileContext& context, const Setting& setting, const Token& token, const SourceLocation& where,
                      const std::string& subject, Value& out)
{
    // Quoted only when a message needs it.
    const auto id = [&] { return Quote(setting.id); };
    switch (setting.kind)
    {
    case SettingKind::Toggle:
        if (!token.IsWord("true") && !token.IsWord("false"))
        {
            context.Error(token.where, Diag::ValueDoesNotFit,
                          subject + " of " + id() + " is true or false (a toggle), not " + token.Describe(),
                          "write true or false");
            return false;
        }
        out = Value::FromBool(token.text == "true");
        return true;
    case SettingKind::Slider: {
        if (token.kind != TokenKind::Number)
        {
            context.Error(token.where, Diag::ValueDoesNotFit,
                          subject + " of " + id() + " is a number (a slider), not " + token.Describe(),
                          "write a number in its range");
            return false;
        }
        // Scaling comes first because the bounds are in the setting's own unit: 0.25s against a
        // range of 0 .. 500 ms is compared as 250.
        const double x = ScaleByUnit(context, setting, token);
        // Written so that NaN is outside every range.
        if (setting.hasRange && !(x >= setting.min - kRangeTolerance && x <= setting.max + kRangeTolerance))
        {
            context.Error(token.where, Diag::ValueDoesNotFit,
                          subject + " " + FormatNumber(x) + " is outside the range " + FormatNumber(setting.min) +
                              " .. " + FormatNumber(setting.max) + " of " + id(),
                          "write a value in the range, or widen the range");
            return false;
        }
        out = Value::FromNumber(x);
        return true;
    }
    case SettingKind::Choice: {
        if (token.kind != TokenKind::Word && token.kind != TokenKind::String && token.kind != TokenKind::Number)
        {
            context.Error(token.where, Diag::ValueDoesNotFit,
                          subject + " of " + id() + " is an option id, not " + token.Describe(),
                          "write one of its option ids");
            return false;
        }
        std::string option = TokenValueText(token);
        if (HasCheckableOptions(setting))
        {
            if (!context.HasValue(setting, option))
            {
                context.Error(token.where, Diag::ValueDoesNotFit, Quote(option) + " is not an option of " + id(),
                              context.ValuesHint(setting, option));
                return false;
            }
        }
        out = Value::FromString(std::move(option));
        return true;
    }
    // These kinds leave the switch for the error below it, since no token could fit them.
    case SettingKind::Button:
    case SettingKind::Info:
        break;
    }
    context.Error(where, Diag::ValueDoesNotFit, id() + " is a " + KindName(setting.kind) + ": it holds no value",
                  "set only toggles, sliders and choices");
    return false;
}

} // namespace model_detail
} // namespace zq
