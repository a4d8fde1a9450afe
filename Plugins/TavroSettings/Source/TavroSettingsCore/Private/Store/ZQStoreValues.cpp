// Value equality, coercion to a setting's kind, and defaults by platform, engine and kind.
#include "ZQStore.h"

#include "Store/ZQStoreInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace zq
{

namespace
{

// A choice value is an option id: at most this many bytes.
constexpr std::size_t MaxChoiceBytes = 256;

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

// A grid with more points than this between 0 and a number is finer than the number's own
// precision: a number snapped to it would not stay where it was put.
constexpr double FinestGrid = 1099511627776.0; // 2^40

// The fewest decimal places, at most nine, whose decimal reads back as x; -1 when there are more,
// or when x is too large to scale exactly.
int DecimalPlaces(double x)
{
    double scale = 1.0;
    for (int places = 0; places <= 9; ++places, scale *= 10.0)
    {
        const double scaled = std::round(x * scale);
        if (std::fabs(scaled) >= 1e15)
        {
            return -1;
        }
        if (scaled / scale == x)
        {
            return places;
        }
    }
    return -1;
}

// The x in [0, modulus) with a * x = 1 (mod modulus), for a coprime to the modulus.
std::int64_t ModularInverse(std::int64_t a, std::int64_t modulus)
{
    std::int64_t r0 = modulus;
    std::int64_t r1 = a % modulus;
    std::int64_t t0 = 0;
    std::int64_t t1 = 1;
    while (r1 != 0)
    {
        const std::int64_t q = r0 / r1;
        r0 = std::exchange(r1, r0 - q * r1);
        t0 = std::exchange(t1, t0 - q * t1);
    }
    return (t0 % modulus + modulus) % modulus;
}

// The whole numbers of a slider's step grid: first + k * period for every whole k, between first
// and last with a range. A period of 0 when the grid, within the range, holds none.
struct WholeGrid
{
    double first = 0.0;
    double last = 0.0;
    double period = 0.0;
};

bool IsWhole(double x)
{
    return std::isfinite(x) && std::floor(x) == x;
}

WholeGrid WholeGridOf(const Setting& setting)
{
    const double low = std::min(setting.min, setting.max);
    const double high = std::max(setting.min, setting.max);
    const double base = setting.hasRange ? low : 0.0;
    const double step = setting.step;
    WholeGrid grid;
    if (IsWhole(base) && IsWhole(step))
    {
        grid.first = base;
        grid.period = step;
    }
    else
    {
        // In units of the last decimal place, base + k * step is whole when b + k * s = 0 (mod m).
        const int basePlaces = DecimalPlaces(base);
        const int stepPlaces = DecimalPlaces(step);
        if (basePlaces < 0 || stepPlaces < 0)
        {
            return {};
        }
        static constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
        const double scale = powersOfTen[std::max(basePlaces, stepPlaces)];
        // Only the fraction of the base counts; the step must scale to a whole number exactly.
        if (!(step * scale < 9007199254740992.0))
        {
            return {};
        }
        const auto b = static_cast<std::int64_t>(std::round((base - std::floor(base)) * scale));
        const auto s = static_cast<std::int64_t>(std::round(step * scale));
        const auto m = static_cast<std::int64_t>(scale);
        const std::int64_t g = std::gcd(s, m);
        if (b % g != 0)
        {
            return {};
        }
        const std::int64_t modulus = m / g;
        const std::int64_t wanted = ((-b / g) % modulus + modulus) % modulus;
        const std::int64_t k = wanted * ModularInverse((s / g) % modulus, modulus) % modulus;
        grid.first = std::round(base + static_cast<double>(k) * step);
        grid.period = static_cast<double>(s / g);
    }
    if (setting.hasRange)
    {
        if (grid.first > high)
        {
            return {};
        }
        grid.last = grid.first + std::floor((high - grid.first) / grid.period) * grid.period;
    }
    return grid;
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
    if (!std::isfinite(number))
    {
        return {};
    }
    // The range ends may be written either way round.
    const double low = std::min(setting.min, setting.max);
    const double high = std::max(setting.min, setting.max);
    const auto clampToRange = [&](double x) { return setting.hasRange ? std::min(std::max(x, low), high) : x; };
    const auto result = [](double x) {
        return std::isfinite(x) ? Value::FromNumber(x == 0.0 ? 0.0 : x) : Value{}; // no negative zero
    };
    number = clampToRange(number);
    const bool stepped = setting.step > 0.0 && std::isfinite(setting.step);

    // The range holds first, then whole numbers, then the step: a rule that cannot hold together
    // with those before it gives way, so that a coerced value always coerces to itself.
    if (setting.wholeNumbers)
    {
        const WholeGrid grid = stepped ? WholeGridOf(setting) : WholeGrid{};
        if (grid.period > 0.0)
        {
            if (std::max(std::fabs(number), std::fabs(grid.first)) < grid.period * FinestGrid)
            {
                number = grid.first + std::round((number - grid.first) / grid.period) * grid.period;
            }
            number = std::round(number);
            return result(setting.hasRange ? std::min(std::max(number, grid.first), grid.last) : number);
        }
        const double lowWhole = std::ceil(low);
        const double highWhole = std::floor(high);
        if (!setting.hasRange || lowWhole <= highWhole)
        {
            number = std::round(number);
            return result(setting.hasRange ? std::min(std::max(number, lowWhole), highWhole) : number);
        }
    }
    const double base = setting.hasRange ? low : 0.0;
    if (stepped && std::max(std::fabs(number), std::fabs(base)) < setting.step * FinestGrid)
    {
        number = std::round((number - base) / setting.step) * setting.step + base;
        // Nine decimals take off the error of the multiplication: 0.1 steps give 0.3, not
        // 0.30000000000000004. Only on a grid coarse enough that this cannot reach another point.
        if (setting.step >= 1e-8 && std::fabs(number * 1e9) < 9e15)
        {
            number = std::round(number * 1e9) / 1e9;
        }
    }
    return result(clampToRange(number));
}

Value CoerceChoice(const Setting& setting, const Value& value)
{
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

std::int32_t PlatformRank(const std::string& platform)
{
    for (std::size_t i = 0; i < std::size(kPlatformWords); ++i)
    {
        if (platform == kPlatformWords[i])
        {
            return kPlatformRanks[i];
        }
    }
    return 1;
}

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
        return std::fabs(a.number - b.number) <= 1e-9 * scale;
    }
    case ValueKind::String:
        return a.text == b.text;
    }
    return false;
}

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

bool StoreOps::StepGridHoldsWholeNumber(const Setting& setting)
{
    return !(setting.step > 0.0 && std::isfinite(setting.step)) || WholeGridOf(setting).period > 0.0;
}

double StoreOps::WholeNumberSpacing(const Setting& setting)
{
    const bool stepped = setting.step > 0.0 && std::isfinite(setting.step);
    const WholeGrid grid = stepped ? WholeGridOf(setting) : WholeGrid{};
    return grid.period > 0.0 ? grid.period : 1.0;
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
        return engine->second;
    }
    switch (setting.kind)
    {
    case SettingKind::Toggle:
        return Value::FromBool(false);
    case SettingKind::Slider:
        return CoerceValue(store, setting, Value::FromNumber(0.0));
    case SettingKind::Choice:
        if (IsImplicitPreset(setting))
        {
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
    const bool untouched = entry.Saved.kind == ValueKind::None && entry.Pending.kind == ValueKind::None &&
                           Value::Equals(entry.Current, entry.Default);
    entry.Default = newDefault;
    if (untouched)
    {
        entry.Current = newDefault;
        if (!entry.bRestartRequired)
        {
            StartValues[id] = newDefault;
        }
    }
}

} // namespace zq
