// The writer's palette, font and motion lines.
#include "ZQEasing.h"
#include "ZQHints.h"
#include "ZQThemeSchema.h"
#include "Theme/ZQThemeWriterLines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zq
{

// Families on this list may still take the display and title roles. ChooseFontFaces checks the
// family name against it and then refuses the body role.
const std::vector<std::string>& DisplayFontFamilies()
{
    static const std::vector<std::string> families = {
        "Fredoka", "Barlow Condensed", "Cinzel", "Cormorant Garamond", "Fraunces", "Orbitron", "ZQ Orbit",
    };
    return families;
}

namespace ThemeWriter
{

namespace
{

// A value of StyleEdits::Motion. Zero means no edit, and any other non-zero value takes the slower
// pace in WriteMotionLines.
constexpr std::uint8_t kSnappy = 1;
// ThemeMotion holds its easing as a plain index, so the enum value is cast once here for the
// comparisons below.
constexpr std::uint8_t kSpring = static_cast<std::uint8_t>(Easing::Spring);
// Where the theme pass starts every motion line: a spring line written without a duration has it.
constexpr float kDefaultMotionDuration = ThemeMotion{}.Duration;

// The events whose motion the writer paces, in the order their lines are written; sweep and pulse
// keep the theme's own timing.
constexpr const char* kPacedMotionEvents[] = {
    "hover", "press", "focus", "value", "tab", "page", "open", "close", "screen_open", "screen_close",
    "stagger", "modal", "toast", "marker", "scroll",
};

// Tests the ASCII ranges directly, so the result depends neither on the locale nor on whether char
// is signed.
bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A pace's duration limited to the event's bounds, rounded to whole milliseconds.
float PacedDuration(float duration, const std::string& event)
{
    // The limits apply before the rounding. For "hover", 0.2 s at factor 0.8 gives 0.16, which is
    // cut to 0.15. For "stagger", 0.02 s at factor 1.25 gives 0.025 and passes unchanged.
    const DurationRange bounds = DurationBounds(event);
    const float limited = duration > bounds.Longest ? bounds.Longest
                          : duration < bounds.Shortest ? bounds.Shortest
                                                       : duration;
    return static_cast<float>(std::round(static_cast<double>(limited) * 1000.0) / 1000.0);
}

std::string DurationText(float duration)
{
    // One second or more is written in seconds with up to four decimals, and anything shorter in
    // milliseconds with up to two. So 1.25 becomes "1.25s", and 0.15 becomes round(15000) / 100,
    // or "150ms".
    if (duration >= 1.0f)
    {
        return RoundedText(duration, 10000.0, 10000.0) + "s";
    }
    return RoundedText(duration, 100000.0, 100.0) + "ms";
}

// Text with at most four decimals: 1.23456 becomes 1.2346.
std::string D4(float x)
{
    return RoundedText(x, 10000.0, 10000.0);
}

} // namespace

// Accepts an ASCII letter or underscore followed by letters, digits or underscores, and refuses
// reserved colour names. An empty name fails first, which is what makes reading name[0]
// meaningful.
bool IsPaletteName(const std::string& name)
{
    if (name.empty() || !(IsAsciiLetter(name[0]) || name[0] == '_'))
    {
        return false;
    }
    for (const char c : name)
    {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '_')
        {
            return false;
        }
    }
    return !ListContains(ReservedColorNames(), name);
}

// An exact spelling wins, then the first entry that differs by case alone. A name the theme does
// not have comes back unchanged, so an edit can add a new colour.
std::string MatchPaletteName(const Theme& theme, const std::string& name)
{
    if (theme.Palette.count(name) != 0)
    {
        return name;
    }
    for (const auto& entry : theme.Palette)
    {
        if (EqualsNoCase(entry.first, name))
        {
            return entry.first;
        }
    }
    return name;
}

std::map<std::string, ThemeColor> EditedPalette(const Theme& theme, const StyleEdits& edits)
{
    std::map<std::string, ThemeColor> edited;
    for (const auto& [key, color] : edits.Palette)
    {
        const std::string name = MatchPaletteName(theme, key);
        // An edit spelled as the theme spells the colour wins over one that matched it only
        // without regard to case.
        if (name == key)
        {
            edited[name] = color;
        }
        else
        {
            // emplace leaves an existing entry alone, so a loose match replaces neither an exact
            // spelling seen earlier nor an earlier loose match. With "Ink" in the theme, edits for
            // "INK" and "Ink" end with the colour of "Ink" in either order.
            edited.emplace(name, color);
        }
    }
    return edited;
}

// Writes the edited colours, then the colours that depend on the accent. accent_hi and on_accent
// are derived when the accent is edited and they are not, since the theme's old values were chosen
// for the old accent.
void WritePaletteLines(std::string& text, const Theme& theme, const StyleEdits& edits)
{
    const std::map<std::string, ThemeColor> edited = EditedPalette(theme, edits);
    for (const auto& [name, color] : edited)
    {
        if (IsPaletteName(name))
        {
            AppendLine(text, "palette " + name + " " + ColorText(color));
        }
    }
    const auto accent = edited.find("accent");
    if (accent == edited.end())
    {
        return;
    }
    if (edited.count("accent_hi") == 0)
    {
        // Written as an expression over the name, so it follows the accent line that the loop
        // above has put in the block.
        AppendLine(text, "palette accent_hi lighten(accent, 0.18)");
    }
    if (edited.count("on_accent") == 0)
    {
        const ThemeColor black{0.0f, 0.0f, 0.0f, 1.0f};
        const ThemeColor white{1.0f, 1.0f, 1.0f, 1.0f};
        // Whichever of black and white contrasts more with the new accent is the starting choice;
        // a tie goes to black.
        ThemeColor chosen = ContrastRatio(black, accent->second) >= ContrastRatio(white, accent->second) ? black : white;
        const auto own = theme.Palette.find("on_accent");
        if (own != theme.Palette.end())
        {
            // The theme's own colour is measured and written as opaque, so a translucent on_accent
            // loses its transparency here. At a ratio of 4.5 or more it is kept, even if black or
            // white would contrast more.
            ThemeColor opaque = own->second;
            opaque.A = 1.0f;
            if (ContrastRatio(opaque, accent->second) >= 4.5f)
            {
                chosen = opaque;
            }
        }
        AppendLine(text, "palette on_accent " + ColorText(chosen));
    }
}

// Picks files by weight. Weights 300, 400, 600 and 700 give Display 700, Title 600, Body 400 and
// Bold 600.
FontFaceChoice ChooseFontFaces(const FontFamily& family)
{
    FontFaceChoice choice;
    if (family.faces.empty())
    {
        // A family without faces leaves both flags false, so WriteFontLines writes nothing for it.
        // The early return also guards back() and front() below.
        return choice;
    }
    std::vector<FontFace> faces = family.faces;
    // Sorting a copy leaves the registry's family untouched. Later steps rely on ascending weight:
    // back() is the heaviest face, and the first face above the body's weight is the nearest one.
    // The pointers taken below point into this vector, so it must not change after the sort.
    std::stable_sort(faces.begin(), faces.end(),
                     [](const FontFace& a, const FontFace& b) { return a.weight < b.weight; });
    const auto withWeight = [&faces](std::int32_t weight) -> const FontFace* {
        for (const FontFace& face : faces)
        {
            if (face.weight == weight)
            {
                return &face;
            }
        }
        return nullptr;
    };
    const FontFace& heaviest = faces.back();
    choice.Display = heaviest.path;
    const FontFace* title = withWeight(600);
    choice.Title = title != nullptr ? title->path : heaviest.path;

    // Weights 400, 500 and 600 are tried in that order before any other face is considered.
    const FontFace* body = withWeight(400);
    if (body == nullptr)
    {
        body = withWeight(500);
    }
    if (body == nullptr)
    {
        body = withWeight(600);
    }
    if (body == nullptr)
    {
        body = &faces.front();
        for (const FontFace& face : faces)
        {
            // The strict comparison keeps the lighter face on a tie: with 100 and 700, both 300
            // away from 400, the body is 100.
            if (std::abs(face.weight - 400) < std::abs(body->weight - 400))
            {
                body = &face;
            }
        }
    }
    choice.Body = body->path;
    // Bold starts as the body face and stays so when nothing heavier exists. CanBody is then
    // false, because bold text would look the same as body text.
    choice.Bold = body->path;
    for (const FontFace& face : faces)
    {
        if (face.weight > body->weight)
        {
            choice.Bold = face.path;
            break;
        }
    }
    choice.CanTitle = !family.monospace;
    // Compares file paths, so a family whose body and bold weights come from one file cannot be
    // the body font either.
    choice.CanBody = !family.monospace && !ListContains(DisplayFontFamilies(), family.name) &&
                     choice.Bold != choice.Body;
    return choice;
}

// The title and text fonts are handled independently. A family that is unknown or unfit for its
// role leaves that pair of font lines out, and the other pair can still be written.
void WriteFontLines(std::string& text, const StyleEdits& edits, const FontRegistry& fonts)
{
    const FontFamily* title = edits.TitleFont.empty() ? nullptr : fonts.FindFamily(edits.TitleFont);
    if (title != nullptr)
    {
        const FontFaceChoice choice = ChooseFontFaces(*title);
        if (choice.CanTitle)
        {
            AppendLine(text, "font display " + QuoteString(choice.Display));
            AppendLine(text, "font title " + QuoteString(choice.Title));
        }
    }
    const FontFamily* body = edits.TextFont.empty() ? nullptr : fonts.FindFamily(edits.TextFont);
    if (body != nullptr)
    {
        const FontFaceChoice choice = ChooseFontFaces(*body);
        if (choice.CanBody)
        {
            AppendLine(text, "font body " + QuoteString(choice.Body));
            AppendLine(text, "font bold " + QuoteString(choice.Bold));
        }
    }
}

// Bounds in seconds. The close range is about three quarters of the open range, so the ratio
// WriteMotionLines sets survives the limits: an open of 0.3 gives a close of 0.225, and an open of
// 0.15 gives 0.1125, just above 0.11.
DurationRange DurationBounds(const std::string& event)
{
    if (event == "hover" || event == "press")
    {
        return {0.08f, 0.15f};
    }
    if (event == "open" || event == "screen_open")
    {
        return {0.15f, 0.3f};
    }
    if (event == "close" || event == "screen_close")
    {
        return {0.11f, 0.225f};
    }
    if (event == "stagger")
    {
        return {0.01f, 0.03f};
    }
    return {0.1f, 0.3f};
}

std::string MotionText(const ThemeMotion& motion)
{
    if (motion.Easing == kSpring)
    {
        // The exact float comparison below works because WriteMotionLines changes a spring's
        // frequency and leaves its duration as the theme had it.
        std::string text = "spring " + D4(motion.Frequency) + " " + D4(motion.Damping);
        // A spring line without a duration would reset it: the curve runs over the duration.
        if (motion.Duration != kDefaultMotionDuration)
        {
            text = DurationText(motion.Duration) + " " + text;
        }
        return text;
    }
    const std::vector<std::string>& easings = EasingNames();
    // An easing index past the end of the name list falls back to the first name instead of
    // reading out of range.
    const std::string& easing = motion.Easing < easings.size() ? easings[motion.Easing] : easings[0];
    return DurationText(motion.Duration) + " " + easing;
}

// Paces the motions the theme already has; an event it lacks gets no line. Timed motions have
// their duration multiplied by the factor, while springs have their frequency divided by it, since
// a higher frequency moves faster.
void WriteMotionLines(std::string& text, const Theme& theme, const StyleEdits& edits)
{
    if (edits.Motion == 0)
    {
        return;
    }
    const float factor = edits.Motion == kSnappy ? 0.8f : 1.25f;
    // A close runs three quarters of its paced open.
    std::map<std::string, float> opened;
    // Paced opens are worked out before the main loop so that a close can be derived from them.
    // Spring opens are left out because they have no paced duration, and a close paired with one
    // scales its own duration.
    for (const char* event : {"open", "screen_open"})
    {
        const auto found = theme.Motion.find(event);
        if (found != theme.Motion.end() && found->second.Easing != kSpring)
        {
            opened[event] = PacedDuration(found->second.Duration * factor, event);
        }
    }
    for (const char* event : kPacedMotionEvents)
    {
        const auto found = theme.Motion.find(event);
        if (found == theme.Motion.end())
        {
            continue;
        }
        ThemeMotion motion = found->second;
        if (motion.Easing == kSpring)
        {
            // A frequency of 10 becomes 12.5 at factor 0.8 and 8 at factor 1.25. The result is
            // held between 5 and 16 and rounded to two decimals.
            const float frequency = std::clamp(motion.Frequency / factor, 5.0f, 16.0f);
            motion.Frequency = static_cast<float>(std::round(static_cast<double>(frequency) * 100.0) / 100.0);
        }
        else
        {
            float duration = motion.Duration * factor;
            const std::string name = event;
            const char* opening = name == "close" ? "open" : name == "screen_close" ? "screen_open" : nullptr;
            if (opening != nullptr && opened.count(opening) != 0)
            {
                // Replaces the close's own scaled duration. An open of 0.25 s at factor 0.8 is
                // paced to 0.2, so its close gets 0.15 whatever the theme gave it.
                duration = opened[opening] * 0.75f;
            }
            motion.Duration = PacedDuration(duration, name);
        }
        AppendLine(text, std::string("motion ") + event + " " + MotionText(motion));
    }
}

std::string SoundText(const std::string& event, const ThemeSound* sound)
{
    if (sound == nullptr || sound->File.empty())
    {
        return "sound " + event + " none";
    }
    std::string text = "sound " + event + " " + QuoteString(sound->File) + " volume " + D4(sound->Volume);
    // Pitch 1 and vary 0 are neutral, so they are left out of the line, with a small tolerance for
    // float error.
    if (std::fabs(sound->Pitch - 1.0f) > 0.0001f)
    {
        text += " pitch " + D4(sound->Pitch);
    }
    if (sound->Vary > 0.0001f)
    {
        text += " vary " + D4(sound->Vary);
    }
    return text;
}

void WriteSoundLines(std::string& text, const Theme& theme, const std::vector<Theme>& themes,
                     const StyleEdits& edits)
{
    // Choosing the theme's own id asks for the sounds it already has, so no lines are needed.
    if (edits.Sounds.empty() || edits.Sounds == theme.Id)
    {
        return;
    }
    // A null source past this point means "none" was chosen, and the loop then silences each
    // event. An unknown theme id returns instead, leaving the theme's sounds as they are.
    const Theme* source = nullptr;
    if (edits.Sounds != "none")
    {
        source = ThemeSet::Find(themes, edits.Sounds);
        if (source == nullptr)
        {
            return;
        }
    }
    for (const std::string& event : SoundEvents())
    {
        const ThemeSound* sound = nullptr;
        if (source != nullptr)
        {
            const auto found = source->Sounds.find(event);
            // An event the source theme lacks is written as "none", so the edited theme's own
            // sound for it does not mix with the borrowed set.
            sound = found == source->Sounds.end() ? nullptr : &found->second;
        }
        AppendLine(text, SoundText(event, sound));
    }
}

} // namespace ThemeWriter

} // namespace zq
