// Motion lines, sound lines and layout parameters: records of their own, not theme values.
#include "ZQEasing.h"
#include "ZQHints.h"
#include "ZQThemeCompiler.h"
#include "ZQValue.h"

#include <utility>

namespace zq
{

namespace
{

// Menu motion longer than this feels sluggish; the long-running effects are exempt.
constexpr float MaxMenuMotionSeconds = 0.4f;

} // namespace

// Reads an optional duration, then an optional easing, at least one of the two. Parts that are not
// written leave the caller's values in motion. Fields are filled as they are read, so after a
// false result motion may be half written and must be dropped, as MergeTheme does.
bool ThemeCompiler::CompileMotion(const std::string& event, TokenSpan run, ThemeMotion& motion)
{
    std::vector<Token> expanded;
    if (!ExpandTokenRefs(run, expanded, 0, run.where))
    {
        return false;
    }
    ArgReader reader(SpanOf(expanded, run.where), nullptr, &Sink, run.where, "motion " + event);
    if (reader.AtEnd())
    {
        return reader.Fail("a duration and an easing");
    }
    // Remembers whether the line itself gave a duration, so that the length warning below does not
    // judge a value the line never wrote.
    bool hasDuration = false;
    if (reader.Peek()->kind == TokenKind::Number)
    {
        if (!reader.ReadDuration(motion.Duration))
        {
            return false;
        }
        hasDuration = true;
    }
    if (!reader.AtEnd())
    {
        std::string word;
        if (!reader.ReadWord(word))
        {
            return false;
        }
        // The position in this list is stored as the easing and cast to the Easing enum, so the
        // names must stay in the enum's order and their positions must fit in eight bits.
        const std::vector<std::string>& names = EasingNames();
        std::size_t easing = 0;
        while (easing < names.size() && names[easing] != word)
        {
            ++easing;
        }
        if (easing == names.size())
        {
            ReportErrorOnce(Sink, run.where, Diag::BadThemeValue, Quote(word) + " is not an easing",
                            SuggestHint(word, names));
            return false;
        }
        motion.Easing = static_cast<std::uint8_t>(easing);
        if (static_cast<Easing>(easing) == Easing::Spring)
        {
            const Token* frequency = reader.Peek();
            // A spring needs its frequency, with or without hz. Writing the test as !(number >
            // 0.0) refuses NaN along with zero and negative numbers.
            if (frequency == nullptr || frequency->kind != TokenKind::Number ||
                !(frequency->unit.empty() || frequency->unit == "hz") || !(frequency->number > 0.0))
            {
                return reader.Fail("a frequency in hertz (spring 4 1 = 4 Hz, critical damping)");
            }
            ++reader.Index;
            motion.Frequency = static_cast<float>(frequency->number);
            // Set before the optional second number is looked at, so spring 4 means the same as
            // spring 4 1.
            motion.Damping = 1.0f;
            const Token* damping = reader.Peek();
            if (damping != nullptr && damping->kind == TokenKind::Number)
            {
                // Zero is allowed here, unlike for the frequency, but a unit is not.
                if (!damping->unit.empty() || !(damping->number >= 0.0))
                {
                    return reader.Fail("a damping ratio (1 = critical, below 1 = overshoot)");
                }
                ++reader.Index;
                motion.Damping = static_cast<float>(damping->number);
            }
        }
    }
    if (!reader.AtEnd())
    {
        return reader.Fail("the end of the motion line");
    }
    // Only a warning, so the motion is still kept. The duration is in seconds: 0.5 is reported as
    // 500 ms, and exactly 400ms passes because the comparison is strict.
    if (hasDuration && event != "sweep" && event != "pulse" && event != "stagger" &&
        motion.Duration > MaxMenuMotionSeconds)
    {
        ReportWarningOnce(Sink, run.where, Diag::MotionTooLong,
                          "motion " + Quote(event) + " lasts " +
                              FormatRounded(static_cast<double>(motion.Duration) * 1000.0, 0) +
                              " ms: menu motion stays at or under 400 ms (see Styles.md)",
                          "use 400ms or less");
    }
    return true;
}

// Reads a quoted file or none, then any number of options, each a word and its number. Options may
// come in any order, and a repeated one overwrites the earlier value. As with motion, a false
// result can leave sound partly filled.
bool ThemeCompiler::CompileSound(TokenSpan run, ThemeSound& sound)
{
    std::vector<Token> expanded;
    if (!ExpandTokenRefs(run, expanded, 0, run.where))
    {
        return false;
    }
    ArgReader reader(SpanOf(expanded, run.where), nullptr, &Sink, run.where, "sound");
    const Token* file = reader.Peek();
    if (file != nullptr && file->IsWord("none"))
    {
        // Clears the file but reads on, so options after none are still checked and stored.
        sound.File.clear();
    }
    else if (file != nullptr && file->kind == TokenKind::String)
    {
        sound.File = file->text;
    }
    else
    {
        return reader.Fail("a file (\"sounds/confirm.wav\") or none");
    }
    // Keeps the name of the document that holds this line next to the file name, for none as well.
    sound.Document = run.where.FileName();
    ++reader.Index;
    while (!reader.AtEnd())
    {
        std::string option;
        if (!reader.ReadWord(option))
        {
            return false;
        }
        // Stays false for an unknown option, so that case leaves through the same exit as a number
        // out of range.
        bool read = false;
        if (option == "volume")
        {
            read = reader.ReadNumberWithin(0.0f, 4.0f, "a volume from 0 to 4", sound.Volume);
        }
        else if (option == "pitch")
        {
            read = reader.ReadNumberWithin(0.25f, 4.0f, "a pitch from 0.25 to 4", sound.Pitch);
        }
        else if (option == "vary")
        {
            read = reader.ReadNumberWithin(0.0f, 1.0f, "a variation from 0 to 1", sound.Vary);
        }
        else
        {
            static const std::vector<std::string> options = {"volume", "pitch", "vary"};
            ReportErrorOnce(Sink, run.where, Diag::BadThemeValue, Quote(option) + " is not a sound option",
                            SuggestHint(option, options));
        }
        if (!read)
        {
            return false;
        }
    }
    return true;
}

// Compiles the parameters that belong to the chosen layout kind, which is tabs when none is named.
// One that fails to compile is left out and the others go on.
void ThemeCompiler::CompileLayout(Theme& theme)
{
    theme.LayoutKind = Declaration.Layout.Name.empty() ? std::string("tabs") : Declaration.Layout.Name;
    const std::vector<std::string> parameters = LayoutParameters(theme.LayoutKind);
    // One shared row makes every layout parameter a length, whatever its name.
    static const ThemePropertyInfo lengthRow{"layout", ThemeValueForm::Length, nullptr};
    PaletteResolver noPalette;
    for (const auto& [name, span] : Declaration.LayoutParams)
    {
        // A parameter the chosen kind does not list is passed over without a message here.
        if (!ListContains(parameters, name))
        {
            continue;
        }
        ThemeValue value;
        if (CompileValue(lengthRow, name, span, noPalette, value))
        {
            theme.LayoutParams[name] = std::move(value);
        }
    }
}

} // namespace zq
