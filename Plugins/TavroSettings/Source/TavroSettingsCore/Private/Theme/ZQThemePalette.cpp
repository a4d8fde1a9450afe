// Resolving palette names to colours, through names that refer to other names.
#include "ZQHints.h"
#include "ZQThemeCompiler.h"

#include <set>

namespace zq
{

// Looks in Overrides, then the cache, then the declared line, and last in Fallback. An override
// wins over a cached colour and is not cached itself. out is left alone when the result is false.
bool PaletteResolver::Resolve(const std::string& name, const SourceLocation& at, ThemeColor& out)
{
    if (const auto overridden = Overrides.find(name); overridden != Overrides.end())
    {
        out = overridden->second;
        return true;
    }
    if (const auto cached = Resolved.find(name); cached != Resolved.end())
    {
        out = cached->second;
        return true;
    }
    const auto fallback = Fallback.find(name);
    const auto declared = Declarations.find(name);
    if (declared == Declarations.end())
    {
        // A name that exists only as a fallback is no error; the message is for names found
        // nowhere.
        if (fallback != Fallback.end())
        {
            out = fallback->second;
            return true;
        }
        if (Sink != nullptr)
        {
            ReportErrorOnce(*Sink, at, Diag::UnknownColor, "unknown color " + Quote(name), SuggestHint(name, Names()));
        }
        return false;
    }
    // With a declared as b and b as a, resolving a opens a, then b, then meets a again and stops
    // here. It is tested before the depth limit, so a loop is reported as a loop.
    if (InProgress.count(name) != 0)
    {
        if (Sink != nullptr)
        {
            ReportErrorOnce(*Sink, LocationOf(name), Diag::UnknownColor,
                            "palette color " + Quote(name) + " refers to itself",
                            "define it with a #hex color or another palette name");
        }
        return false;
    }
    bool read = false;
    ThemeColor color;
    // Each open name is one more level of recursion through ReadColor, so the size of InProgress
    // is the depth. The flag keeps this to one message per resolver.
    if (InProgress.size() >= MaxDepth)
    {
        if (Sink != nullptr && !reportedDepth)
        {
            reportedDepth = true;
            ReportErrorOnce(*Sink, at, Diag::UnknownColor,
                            "palette color " + Quote(name) + " is more than " + std::to_string(MaxDepth) +
                                " palette names deep",
                            "define it with a #hex color, or refer to a color nearer to its value");
        }
    }
    else
    {
        // The name stays open only while its own line is read and is closed on success and failure
        // alike; left open, its next lookup would look like a loop.
        InProgress.insert(name);
        ArgReader reader(SpanOf(declared->second, LocationOf(name)), this, Sink, LocationOf(name), name);
        bool usedPalette = false;
        std::string text;
        read = reader.ReadColor(color, text, usedPalette);
        // The line must be one colour and nothing more, so a second colour after the first makes
        // it fail.
        if (read && !reader.AtEnd())
        {
            read = reader.Fail("the end of the color");
        }
        InProgress.erase(name);
    }
    if (read)
    {
        // Only a colour read from its line is cached. A fallback used after a failed read is not,
        // so the next lookup tries the line again.
        Resolved[name] = color;
        out = color;
        return true;
    }
    if (fallback != Fallback.end())
    {
        out = fallback->second;
        return true;
    }
    return false;
}

// Returns every known name that resolves, including those known only from Overrides or Fallback.
// Names that fail are left out.
std::map<std::string, ThemeColor> PaletteResolver::ResolveAll()
{
    std::map<std::string, ThemeColor> colors;
    for (const std::string& name : Names())
    {
        ThemeColor color;
        if (Resolve(name, LocationOf(name), color))
        {
            colors[name] = color;
        }
    }
    return colors;
}

// The set merges names held in more than one map and puts them in sorted order.
std::vector<std::string> PaletteResolver::Names() const
{
    std::set<std::string> names;
    for (const auto& entry : Declarations)
    {
        names.insert(entry.first);
    }
    for (const auto& entry : Overrides)
    {
        names.insert(entry.first);
    }
    for (const auto& entry : Fallback)
    {
        names.insert(entry.first);
    }
    return std::vector<std::string>(names.begin(), names.end());
}

// A name without a recorded line gets a default location.
SourceLocation PaletteResolver::LocationOf(const std::string& name) const
{
    const auto found = Locations.find(name);
    return found == Locations.end() ? SourceLocation() : found->second;
}

} // namespace zq
