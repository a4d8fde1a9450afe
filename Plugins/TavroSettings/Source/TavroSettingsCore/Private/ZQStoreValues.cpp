/*
 * Brings values into the form a setting's kind accepts and works out which default a setting has.
 * A value of kind None stands for "nothing usable": the coercions return it for input they refuse,
 * and PlatformDefault takes it as the sign to try its next source. RefreshDefault recomputes the
 * default of one entry and passes a changed one to SetDefault, which moves the current value along
 * only while nothing has been saved, pending or changed.
 */
#include "ZQStore.h"

#include "ZQStoreInternal.h"

#include <algorithm>
#include <cmath>

// Value equality, coercion to a setting's kind, and defaults by platform, engine and kind.
namespace zq
{

namespace
{

// A choice value is an option id: at most this many bytes.
constexpr std::size_t MaxChoiceBytes = 256;

// Any finite number other than zero is true, so 0.5 turns the toggle on, while text has to be one
// of the words ParseBoolWord knows: the number 2 gives true, the text "2" gives None.
Value CoerceToggle(const Value& value)
{
    switch (value.kind)
    {
    case ValueKind::Bool:
        return value;
    case ValueKind::Number:
        return std::isfinite(value.number) ? Value::FromBool(value.number != 0.0) : Value{};
    case ValueKind::String:
    {
        bool flag = false;
        return ParseBoolWord(value.text, flag) ? Value::FromBool(flag) : Value{};
    }
    case ValueKind::None:
        break;
    }
    return {};
}

Value CoerceSlider(const Setting& setting, const Value& value)
{
    double number = 0.0;
    switch (value.kind)
    {
    case ValueKind::Number:
        number = value.number;
        break;
    case ValueKind::Bool:
        number = value.boolean ? 1.0 : 0.0;
        break;
    case ValueKind::String:
        if (!ParseNumber(value.text.data(), value.text.size(), number))
        {
            return {};
        }
        break;
    case ValueKind::None:
        return {};
    }
    // This has to come before the clamp, which would turn an infinity into a valid-looking end of
    // the range.
    if (!std::isfinite(number))
    {
        return {};
    }
    // The range ends may be written either way round.
    const double low = std::min(setting.min, setting.max);
    const double high = std::max(setting.min, setting.max);
    const auto clampToRange = [&](double x) { return setting.hasRange ? std::min(std::max(x, low), high) : x; };
    number = clampToRange(number);
    if (setting.step > 0.0 && std::isfinite(setting.step))
    {
        const double base = setting.hasRange ? low : 0.0;
        // Steps count from the low end, not from zero: with a range of 5 to 25 and steps of 10, 12
        // becomes 15. The second clamp is needed because rounding can pass the end: with 0 to 10
        // and steps of 4, 10 rounds to 12 and comes back to 10, so the high end can be reached
        // even when it is off the grid.
        number = clampToRange(std::round((number - base) / setting.step) * setting.step + base);
        // Nine decimals take off the error of the multiplication: 0.1 steps give 0.3, not
        // 0.30000000000000004.
        if (std::fabs(number * 1e9) < 9e15)
        {
            // Larger numbers, from nine million up, skip this: scaled by 1e9 they come close to
            // 2^53, where a double has no room left for a fraction.
            number = std::round(number * 1e9) / 1e9;
        }
    }
    if (setting.wholeNumbers)
    {
        number = std::round(number);
        // Rounding can leave a range with fractional ends, so the nearest whole number inside is
        // taken: with a high end of 2.5, 2.5 rounds to 3 and becomes 2; with a low end of 1.2, 1.2
        // rounds to 1 and becomes 2.
        if (setting.hasRange && number < low)
        {
            number = std::ceil(low);
        }
        else if (setting.hasRange && number > high)
        {
            number = std::floor(high);
        }
    }
    if (number == 0.0)
    {
        number = 0.0; // no negative zero
    }
    // Checked again because the step arithmetic can overflow when no range holds it.
    return std::isfinite(number) ? Value::FromNumber(number) : Value{};
}

Value CoerceChoice(const Setting& setting, const Value& value)
{
    // Options are compared by text, so a number or a bool matches an option whose id is spelled as
    // ToText writes it.
    std::string text = value.ToText();
    if (text.empty() || text.size() > MaxChoiceBytes)
    {
        return {};
    }
    const bool isOption = std::any_of(setting.options.begin(), setting.options.end(),
                                      [&](const Option& option) { return option.id == text; });
    // The store does not see the ids an option source supplies.
    if (isOption || !setting.optionSource.empty())
    {
        return Value::FromString(std::move(text));
    }
    return {};
}

} // namespace

// A higher rank is a more specific platform. The lowest rank is 1, so every line beats the
// starting rank of -1 in PlatformDefault; names match exactly, and an unknown one ranks below the
// desktops.
std::int32_t PlatformRank(const std::string& platform)
{
    if (platform == "steamdeck")
    {
        return 5;
    }
    if (platform == "xbox" || platform == "playstation" || platform == "switch")
    {
        return 4;
    }
    if (platform == "handheld")
    {
        return 3;
    }
    if (platform == "windows" || platform == "linux" || platform == "mac")
    {
        return 2;
    }
    return 1;
}

// Values of different kinds are never equal, so true and the number 1 differ. NaN equals nothing,
// itself included.
bool Value::Equals(const Value& a, const Value& b)
{
    if (a.kind != b.kind)
    {
        return false;
    }
    switch (a.kind)
    {
    case ValueKind::None:
        return true;
    case ValueKind::Bool:
        return a.boolean == b.boolean;
    case ValueKind::Number:
    {
        if (a.number == b.number)
        {
            return true;
        }
        // An infinity is equal only to itself; the relative tolerance would take in every number.
        if (!std::isfinite(a.number) || !std::isfinite(b.number))
        {
            return false;
        }
        const double scale = std::max({std::fabs(a.number), std::fabs(b.number), 1.0});
        // The scale is at least 1, which makes the tolerance a fixed 1e-9 for small numbers; at
        // 1000000 it grows to 0.001.
        return std::fabs(a.number - b.number) <= 1e-9 * scale;
    }
    case ValueKind::String:
        return a.text == b.text;
    }
    return false;
}

// Matches exact lower-case words only, and leaves `out` untouched when it returns false.
bool ParseBoolWord(const std::string& text, bool& out)
{
    if (text == "true" || text == "on" || text == "yes" || text == "1")
    {
        out = true;
        return true;
    }
    if (text == "false" || text == "off" || text == "no" || text == "0")
    {
        out = false;
        return true;
    }
    return false;
}

// Buttons and infos hold no value, so whatever is given for them becomes None.
Value StoreOps::CoerceValue(const Store& /*store*/, const Setting& setting, const Value& value)
{
    if (value.kind == ValueKind::None)
    {
        return {};
    }
    switch (setting.kind)
    {
    case SettingKind::Toggle:
        return CoerceToggle(value);
    case SettingKind::Slider:
        return CoerceSlider(setting, value);
    case SettingKind::Choice:
        return CoerceChoice(setting, value);
    case SettingKind::Button:
    case SettingKind::Info:
        break;
    }
    return {};
}

Value StoreOps::PlatformDefault(const Store& store, const Setting& setting)
{
    // The most specific platform wins; of equal ranks the later line.
    Value best;
    std::int32_t bestRank = -1;
    for (const zq::PlatformDefault& line : setting.platformDefaults)
    {
        if (!store_detail::Contains(store.Platforms, line.platform))
        {
            continue;
        }
        const std::int32_t rank = PlatformRank(line.platform);
        if (rank < bestRank)
        {
            continue;
        }
        Value coerced = CoerceValue(store, setting, line.value);
        // The rank rises only with a usable value, so a bad line cannot hide a good one: if a
        // toggle's steamdeck line does not coerce, its linux line still counts.
        if (coerced.kind != ValueKind::None)
        {
            best = std::move(coerced);
            bestRank = rank;
        }
    }
    if (best.kind != ValueKind::None)
    {
        return best;
    }
    if (Value plain = CoerceValue(store, setting, setting.defaultValue); plain.kind != ValueKind::None)
    {
        return plain;
    }
    if (const auto engine = store.EngineDefaults.find(setting.id); engine != store.EngineDefaults.end())
    {
        // An engine default is returned as it is, without coercion to the setting's kind.
        return engine->second;
    }
    switch (setting.kind)
    {
    case SettingKind::Toggle:
        return Value::FromBool(false);
    case SettingKind::Slider:
        // Zero goes through the coercion so that it lands in the range: 10 to 100 gives 10.
        return CoerceValue(store, setting, Value::FromNumber(0.0));
    case SettingKind::Choice:
        if (IsImplicitPreset(setting))
        {
            // An implicit preset prefers the option the store finds for it; when there is none, it
            // starts at its first option like other choices.
            if (std::string matching = store.DefaultPresetOption(setting); !matching.empty())
            {
                return Value::FromString(std::move(matching));
            }
        }
        return setting.options.empty() ? Value{} : Value::FromString(setting.options.front().id);
    case SettingKind::Button:
    case SettingKind::Info:
        break;
    }
    return {};
}

void Store::RefreshDefault(const Setting& setting)
{
    StoreEntry* entry = OwnEntry(setting.id);
    if (entry == nullptr)
    {
        return;
    }
    const Value next = StoreOps::PlatformDefault(*this, setting);
    if (!Value::Equals(next, entry->Default))
    {
        SetDefault(setting.id, *entry, next);
    }
}

void Store::SetDefault(const std::string& id, StoreEntry& entry, const Value& newDefault)
{
    // Has to be worked out before Default is overwritten, since it compares the current value with
    // the old default. A saved or pending value counts as touched even when it equals that
    // default.
    const bool untouched = entry.Saved.kind == ValueKind::None && entry.Pending.kind == ValueKind::None &&
                           Value::Equals(entry.Current, entry.Default);
    entry.Default = newDefault;
    if (untouched)
    {
        entry.Current = newDefault;
        // An entry marked as needing a restart keeps its start value while its current value
        // moves.
        if (!entry.bRestartRequired)
        {
            StartValues[id] = newDefault;
        }
    }
}

} // namespace zq
