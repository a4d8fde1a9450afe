// Bind lines judged against the built-in driver catalogue and the setting they serve.
#include "Checks/ZQCompileChecksTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zq
{
namespace
{

using test::CompileText;
using test::InSetting;
using test::kEllipsis;
using test::Lines;
using test::LinesWithCodes;

// Both tests filter on the whole set, so a driver line that wrongly gives a map error, or the
// reverse, fails too. The list is a namespace-scope object initialised from braces, so its backing
// array lives as long as the program.
const std::initializer_list<std::string> kBindingCodes = {"ZQ404", "ZQ408", "ZQ412", "ZQ413", "ZQ414"};

// A driver line is judged in steps: the driver must exist, it must serve the setting's kind, and
// its parameters must be known, valid and complete.
TEST(ZQCompileChecksBindings, DriverBindingsAreCheckedAgainstTheCatalogue)
{
    struct Case
    {
        // The keyword that declares setting p.s; the same bind line can be right for one kind and
        // wrong for another.
        std::string kind;
        std::string line;
        Lines diagnostics;
    };
    // Points at the start of the bind line, which is where an unknown driver, a wrong kind or a
    // missing parameter is reported. Faults in a written parameter carry their own column.
    const std::string at = "test.zqset:3:5: warning ";
    // A parameter fault points at the value, even when the name is wrong: in "mode=on" the name
    // starts at column 29 and the report is at 34. The misspelt grp gives two warnings, since
    // group is then still missing. The axis of input.mouse_sensitivity may be left out, but a
    // value given for it must be in the list.
    const Case cases[] = {
        {"toggle", "bind driver display.vsync", {}},
        {"choice", "bind driver display.vsync",
         {at + "ZQ413: driver 'display.vsync' drives toggles; 'p.s' is a choice (declare the setting with a matching "
               "kind)"}},
        {"toggle", "bind driver display.frame_limit",
         {at + "ZQ413: driver 'display.frame_limit' drives sliders, choices; 'p.s' is a toggle (declare the setting "
               "with a matching kind)"}},
        // An unknown driver ends the check: no kinds warning follows.
        {"choice", "bind driver display.vsynk",
         {at + "ZQ412: unknown driver 'display.vsynk': the adapter hides 'p.s' (did you mean 'display.vsync'?)"}},
        {"choice", "bind driver my.own",
         {at + "ZQ412: unknown driver 'my.own': the adapter hides 'p.s' (use a driver of the adapter (see Drivers.md), "
               "or bind store)"}},
        {"slider", "bind driver render.scalability",
         {at + "ZQ412: driver 'render.scalability' needs group=" + kEllipsis +
          " (write bind driver render.scalability group=view_distance)"}},
        {"slider", "bind driver audio.channel",
         {at + "ZQ412: driver 'audio.channel' needs name=" + kEllipsis + " (write bind driver audio.channel name=<name>)"}},
        {"slider", "bind driver audio.channel name=music", {}},
        // A wrong value still counts as given.
        {"slider", "bind driver render.scalability group=shadows",
         {"test.zqset:3:42: warning ZQ412: 'shadows' is not a value of group= (did you mean 'shadow'?)"}},
        {"toggle", "bind driver display.hdr mode=on",
         {"test.zqset:3:34: warning ZQ412: driver 'display.hdr' has no parameter 'mode' (remove it)"}},
        {"slider", "bind driver render.scalability grp=shadow",
         {"test.zqset:3:40: warning ZQ412: driver 'render.scalability' has no parameter 'grp' (its parameter is group)",
          at + "ZQ412: driver 'render.scalability' needs group=" + kEllipsis +
              " (write bind driver render.scalability group=view_distance)"}},
        {"slider", "bind driver input.mouse_sensitivity", {}},
        {"slider", "bind driver input.mouse_sensitivity axis=z",
         {"test.zqset:3:46: warning ZQ412: 'z' is not a value of axis= (the values are: both, x, y)"}},
    };
    for (const Case& c : cases)
    {
        // The kind is part of the trace because "bind driver display.vsync" appears under two
        // kinds.
        SCOPED_TRACE(c.kind + ": " + c.line);
        EXPECT_EQ(LinesWithCodes(CompileText(InSetting(c.kind, c.line)), kBindingCodes), c.diagnostics);
    }
}

// Here the binding itself is well known, and what is judged is whether scale, the map entries and
// the accessors suit the setting's kind.
TEST(ZQCompileChecksBindings, ConsoleVariableAndReflectedBindings)
{
    struct Case
    {
        std::string kind;
        std::string lines;
        Lines diagnostics;
    };
    // Stops before the severity, because a wrong map entry is an error while scale and reflection
    // faults are warnings.
    const std::string at = "test.zqset:3:5: ";
    const Case cases[] = {
        {"slider", "bind cvar r.X scale 2", {}},
        {"toggle", "bind cvar r.X scale 2",
         {at + "warning ZQ404: 'scale' multiplies a slider value; 'p.s' is a toggle (remove scale, or use map)"}},
        {"toggle", "bind cvar r.X map {\n      true 1\n      false 0\n    }", {}},
        {"toggle", "bind cvar r.X map {\n      yes 1\n      no 0\n    }",
         {at + "error ZQ414: map entry 'yes' is not a value of toggle 'p.s' (map the values true and false)",
          at + "error ZQ414: map entry 'no' is not a value of toggle 'p.s' (map the values true and false)"}},
        {"choice", "bind cvar r.X map {\n      hihg 1\n      low 0\n    }",
         {at + "error ZQ414: map entry 'hihg' is not an option of 'p.s' (did you mean 'high'?)"}},
        // Options that arrive at run time are not checked; quality levels are known here.
        {"choice", "options from monitors\n    bind cvar r.X map {\n      any 1\n    }", {}},
        {"choice", "options from quality_levels\n    bind cvar r.X map {\n      cinematic 4\n      ultra 5\n    }",
         {"test.zqset:4:5: error ZQ414: map entry 'ultra' is not an option of 'p.s' (its options are: low, medium, "
          "high, epic, cinematic)"}},
        {"slider", "bind reflect \"/Script/Game.Options\" set SetX",
         {at + "warning ZQ408: 'p.s' reflects a setter without a getter and has no default (write get <Getter>, or a "
               "default)"}},
        {"slider", "bind reflect \"/Script/Game.Options\" get GetX set SetX", {}},
        {"slider", "bind reflect \"/Script/Game.Options\" set SetX\n    default 5", {}},
        {"button", "bind reflect \"/Script/Game.Options\" set SetX", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind + ": " + c.lines);
        // Cases that write their own "options from" line must not also get the options the helper
        // would add. The other choice case relies on those: low passes and hihg is matched to
        // high.
        const bool ownOptions = c.lines.find("options from") == std::string::npos;
        // Compares the full list, so a missing, extra or reordered diagnostic fails the case.
        EXPECT_EQ(LinesWithCodes(CompileText(InSetting(c.kind, c.lines, ownOptions)), kBindingCodes), c.diagnostics);
    }
}

} // namespace
} // namespace zq
