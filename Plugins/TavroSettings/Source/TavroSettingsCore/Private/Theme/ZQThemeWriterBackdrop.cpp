// The writer's backdrop lines: blur and shade, and fills whose alpha they scale.
#include "ZQThemeCompiler.h"
#include "Theme/ZQThemeWriterLines.h"

#include <algorithm>
#include <cmath>

namespace zq
{

namespace ThemeWriter
{

namespace
{

// How deep colour functions nest in a written colour: its deepest bracket.
int CallDepth(const std::string& text)
{
    // For "alpha(mix(a, b), 0.5)" the depth reaches 2, and text without brackets gives 0.
    int depth = 0;
    int deepest = 0;
    for (const char c : text)
    {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        deepest = std::max(deepest, depth);
    }
    return deepest;
}

// Keeps the result between 0 and 0.98: 0.9 at a factor of 1.2 would be 1.08 and is cut to 0.98.
// NaN needs its own test, as it fails the comparison with 0.
float ScaledAlpha(float alpha, float factor)
{
    const float scaled = factor * alpha;
    if (std::isnan(scaled) || scaled < 0.0f)
    {
        return 0.0f;
    }
    return std::min(scaled, 0.98f);
}

} // namespace

void WriteBackdropLines(std::string& text, const Theme& theme, const StyleEdits& edits)
{
    // A negative blur means no edit, and NaN fails this test too. Larger values are capped at 48
    // and written to one decimal.
    if (edits.Blur >= 0.0f)
    {
        AppendLine(text, "backdrop { blur " + RoundedText(std::min(edits.Blur, 48.0f), 10.0, 10.0) + " }");
    }
    if (std::fabs(edits.Shade - 1.0f) <= 0.0001f || std::isnan(edits.Shade))
    {
        return;
    }
    // The factor is limited to this range whatever the edit holds, so a shade of 2 scales by 1.2.
    // NaN has already returned above, as the clamp would let it through.
    const float factor = std::clamp(edits.Shade, 0.6f, 1.2f);
    const auto dim = theme.Backdrop.find("dim");
    if (dim != theme.Backdrop.end())
    {
        AppendLine(text, "backdrop { dim " + ScaleFillAlpha(dim->second, factor) + " }");
    }
    for (const char* selector : {"mainmenu", "pause"})
    {
        const ThemeValue* value = theme.FindStyleProperty(selector, "dim");
        // Only selectors that already have a dim of their own get a line.
        if (value != nullptr)
        {
            WriteStyleLine(text, {selector}, {"dim " + ScaleFillAlpha(*value, factor)});
        }
    }
}

// Writes the fill again with each alpha scaled. The words it was written with are used where they
// match the fill, so that palette names survive instead of becoming fixed hex colours.
std::string ScaleFillAlpha(const ThemeValue& value, float factor)
{
    const ThemeFill& fill = value.Fill;
    if (fill.Kind == ThemeFillKind::None)
    {
        return "none";
    }
    if (fill.Kind == ThemeFillKind::Solid)
    {
        return ColorWithAlpha(value.Word, fill.Color, ScaledAlpha(fill.Color.A, factor));
    }
    std::vector<std::string> written;
    // The written call must have one argument for the direction and one per stop. "gradient(down,
    // ink, accent)" splits into three and fits a fill of two stops; otherwise the stops are
    // written from their resolved colours.
    const bool useWritten = !value.Word.empty() && SplitCall(value.Word, "gradient", written) &&
                            written.size() == fill.Stops.size() + 1;
    std::string stops;
    for (std::size_t i = 0; i < fill.Stops.size(); ++i)
    {
        const ThemeColor& stop = fill.Stops[i];
        stops += (i == 0 ? "" : ", ") + ColorWithAlpha(useWritten ? written[i + 1] : std::string(), stop,
                                                       ScaledAlpha(stop.A, factor));
    }
    std::string direction;
    if (useWritten)
    {
        direction = written[0];
    }
    else
    {
        // Without usable words the direction is cut out of FillText's result, from the bracket to
        // the first comma, which saves working out the angle's name here.
        const std::string plain = FillText(fill);
        const std::size_t open = plain.find('(');
        const std::size_t comma = plain.find(',');
        direction = plain.substr(open + 1, comma == std::string::npos ? std::string::npos : comma - open - 1);
    }
    return "gradient(" + direction + ", " + stops + ")";
}

std::string ColorWithAlpha(const std::string& words, const ThemeColor& color, float alpha)
{
    if (!words.empty() && HasColorWord(words))
    {
        const std::string alphaText = RoundedText(alpha, 1000.0, 1000.0);
        std::vector<std::string> args;
        // An outer alpha call is replaced rather than wrapped again. "alpha(ink, 0.5)" at 0.3
        // becomes "alpha(ink, 0.3)", so repeated scaling adds no nesting.
        if (SplitCall(words, "alpha", args) && args.size() == 2)
        {
            return "alpha(" + DropOpaqueAlpha(args[0]) + ", " + alphaText + ")";
        }
        // Wrapped, the colour nests one function deeper; past the reader's limit it is written as hex.
        if (CallDepth(words) < ArgReader::MaxDepth)
        {
            return "alpha(" + DropOpaqueAlpha(words) + ", " + alphaText + ")";
        }
    }
    ThemeColor recoloured = color;
    recoloured.A = alpha;
    return ColorText(recoloured);
}

bool HasColorWord(const std::string& text)
{
    const std::vector<std::string> words = UncalledWords(text, 0);
    return std::any_of(words.begin(), words.end(), [](const std::string& word) { return word != "none"; });
}

// Splits at the commas of the outermost call only: "alpha(mix(a, b), 0.5)" gives "mix(a, b)" and
// "0.5". When it returns false, args may be unchanged or partly filled and must not be used.
bool SplitCall(const std::string& text, const std::string& name, std::vector<std::string>& args)
{
    if (text.size() < name.size() + 2 || text.compare(0, name.size(), name) != 0 || text[name.size()] != '(' ||
        text.back() != ')')
    {
        return false;
    }
    args.clear();
    std::string current;
    int depth = 0;
    for (std::size_t i = name.size() + 1; i + 1 < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '(')
        {
            // Depth counts brackets inside the call. If it drops below 0, the outer call closed
            // before the end of the text, as in "alpha(a) b(c)", so the text is not a single call.
            ++depth;
        }
        else if (c == ')' && --depth < 0)
        {
            return false;
        }
        if (c == ',' && depth == 0)
        {
            args.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // argument is gathered.
            current.clear();
        }
        else if (!(c == ' ' && current.empty()))
        {
            current += c;
        }
    }
    args.push_back(std::move(current));
    return depth == 0;
}

} // namespace ThemeWriter

} // namespace zq
