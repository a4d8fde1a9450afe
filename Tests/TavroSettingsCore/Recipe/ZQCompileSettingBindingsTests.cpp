// Bind lines of settings, button actions, and the action lists that providers run: what each form
// stores and how a refused line is reported.
#include "Recipe/ZQCompiler.h"

#include "Recipe/ZQCompileSettingTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace zq
{
namespace
{

using test::CompileText;
using test::DiagnosticLines;
using test::InSetting;
using test::kEllipsis;
using test::Lines;
using test::ParameterTexts;
using test::SettingS;
using test::TextCase;

// Everything a binding holds, one field a line, so a case compares them at once.
Lines BindingFields(const BindSpec& bind)
{
    // Kind and name are listed in any case, the other fields just when they differ from their
    // defaults. An untouched binding therefore gives exactly "kind 0" and "name ", which is what
    // the test of refused lines compares with. The location is not part of the list; the tests
    // check it on its own.
    Lines fields = {"kind " + std::to_string(bind.kind), "name " + bind.name};
    for (const std::string& parameter : ParameterTexts(bind.params))
    {
        fields.push_back("param " + parameter);
    }
    if (!bind.priority.empty())
    {
        fields.push_back("priority " + bind.priority);
    }
    // 1.0 is the scale of a binding whose line names none, so a line for it would appear in rows
    // that never mention a scale.
    if (bind.scale != 1.0)
    {
        fields.push_back("scale " + FormatNumber(bind.scale));
    }
    // Entries come out in the order they were written, and both sides are text, so a unit or a
    // spelling such as 0.5 survives unchanged.
    for (const StringPair& entry : bind.map)
    {
        fields.push_back("map " + entry.first + " " + entry.second);
    }
    // Each pair holds a pointer to the field, so the strings are not copied. The labels decay to
    // const char*, which gives the four pairs one type although the literals differ in length. The
    // output order is fixed here: save comes before scope even when the bind line has them the
    // other way round.
    for (const auto& [label, text] : {std::pair{"get ", &bind.getter}, std::pair{"set ", &bind.setter},
                                      std::pair{"save ", &bind.save}, std::pair{"scope ", &bind.reflectScope}})
    {
        if (!text->empty())
        {
            fields.push_back(label + *text);
        }
    }
    return fields;
}

TEST(ZQCompileSettingBindings, EachFormOfBindFillsItsFields)
{
    struct Case
    {
        std::string kind;
        std::string line;
        // The full output of BindingFields, so a field that was filled by mistake fails the row
        // just as a missing one does.
        Lines fields;
    };
    // The kind number follows the word after bind: store is 0, driver 1, cvar 2 and reflect 3. A
    // word given twice is no error and the last one counts: priority game priority current stores
    // current, and scope engine scope world stores world. In a reflect line, name=value pairs may
    // stand among the named words, and a button can do with a setter alone.
    const Case cases[] = {
        {"toggle", "bind store", {"kind 0", "name "}},
        {"toggle", "bind driver display.vsync", {"kind 1", "name display.vsync"}},
        {"slider",
         "bind driver render.scalability group=shadow",
         {"kind 1", "name render.scalability", "param group=shadow"}},
        {"slider",
         "bind cvar r.X priority game scale 2 map {\n      0 off\n      1 on\n    }",
         {"kind 2", "name r.X", "priority game", "scale 2", "map 0 off", "map 1 on"}},
        // A number keeps its unit on both sides of an entry, so 50% and 0.5 are different keys.
        {"slider",
         "bind cvar r.Y priority game priority current map {\n      50% half\n      0.5 5ms\n    }",
         {"kind 2", "name r.Y", "priority current", "map 50% half", "map 0.5 5ms"}},
        {"toggle",
         "bind reflect \"/Script/Game.Options\" get GetX set SetX scope engine scope world save SaveX mode=2",
         {"kind 3", "name /Script/Game.Options", "param mode=2", "get GetX", "set SetX", "save SaveX", "scope world"}},
        {"button", "bind reflect \"/Script/Game.Options\" set Run", {"kind 3", "name /Script/Game.Options", "set Run"}},
    };
    for (const Case& c : cases)
    {
        const std::string text = InSetting(c.kind, c.line);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
        const BindSpec& bind = SettingS(compilation).bind;
        EXPECT_EQ(BindingFields(bind), c.fields);
        // The location is that of the bind statement itself, also for the rows whose map block
        // runs on over further lines.
        EXPECT_EQ(bind.location.line, 3);
    }
}

TEST(ZQCompileSettingBindings, ARefusedBindLineKeepsTheEarlierBinding)
{
    // The general hint, used when the kind of binding is missing or resembles none of the known
    // ones. A near miss such as Store gets a suggestion instead, and once the kind is known, the
    // hints below describe that form alone.
    const std::string bindHint = " (write bind store | driver <name> [p=v " + kEllipsis + "] | cvar <name> [priority " +
                                 kEllipsis + "] [scale <k>] [map { " + kEllipsis +
                                 " }] | reflect \"<class path>\" get <Getter> set <Setter>)";
    const std::string driverParams = " (write bind driver <name> [name=value " + kEllipsis + "])";
    // The priorities of a bind line are game, override and current. The cvar step of an action
    // list takes code as well, so the two lists must not be merged without changing what is
    // accepted here.
    const std::string cvarHint = " (write bind cvar <name> [priority game|override|current] [scale <k>] [map { <value> "
                                 "<cvar value> " +
                                 kEllipsis + " }])";
    const std::string reflectHint = " (write bind reflect \"/Script/Module.Class\" get <Getter> set <Setter> [scope "
                                    "engine|gameinstance|localplayer|world] [save <Fn>] [name=value " +
                                    kEllipsis + "])";
    // Each row yields a single message, placed as near to the mistake as possible. In bind driver
    // display.vsync mode= the name starts at column 31 and the missing value is reported at the
    // '=' in column 35. The word map has to be the last one before its block: followed by scale it
    // is unexpected, and at the end without a block it asks for one. Reading a map stops at the
    // first bad entry, so the row with true given twice says nothing about the #fff after it.
    const TextCase cases[] = {
        {InSetting("toggle", "bind"), {"test.zqset:3:5: error ZQ402: 'bind' needs a kind of binding" + bindHint}},
        {InSetting("toggle", "bind 3"), {"test.zqset:3:5: error ZQ402: 'bind' needs a kind of binding" + bindHint}},
        {InSetting("toggle", "bind Store"),
         {"test.zqset:3:10: error ZQ403: unknown binding 'Store' (did you mean 'store'?)"}},
        {InSetting("toggle", "bind memory"), {"test.zqset:3:10: error ZQ403: unknown binding 'memory'" + bindHint}},
        {InSetting("toggle", "bind store extra"),
         {"test.zqset:3:16: error ZQ402: unexpected 'extra' after 'bind' (write bind store)"}},
        {InSetting("toggle", "bind store {\n    }"),
         {"test.zqset:3:5: error ZQ402: 'bind' takes no block (remove the { " + kEllipsis + " } after it)"}},
        {InSetting("toggle", "bind driver"),
         {"test.zqset:3:5: error ZQ402: 'bind driver' needs a driver name (write bind driver display.vsync)"}},
        {InSetting("toggle", "bind driver \"display.vsync\""),
         {"test.zqset:3:5: error ZQ402: 'bind driver' needs a driver name (write bind driver display.vsync)"}},
        {InSetting("toggle", "bind driver display.vsync mode"),
         {"test.zqset:3:31: error ZQ402: expected name=value, found 'mode'" + driverParams}},
        {InSetting("toggle", "bind driver display.vsync mode="),
         {"test.zqset:3:35: error ZQ402: a value is missing after 'mode='" + driverParams}},
        {InSetting("toggle", "bind driver display.vsync mode = ,"),
         {"test.zqset:3:38: error ZQ403: a parameter value is a word, a number or a string, found ','" + driverParams}},
        {InSetting("toggle", "bind driver display.vsync a=1 a=2"),
         {"test.zqset:3:35: error ZQ405: parameter 'a' is given twice (keep one)"}},
        {InSetting("toggle", "bind driver display.vsync a=1, b=2"),
         {"test.zqset:3:34: error ZQ402: expected name=value, found ','" + driverParams}},
        {InSetting("toggle", "bind cvar"),
         {"test.zqset:3:5: error ZQ402: 'bind cvar' needs a console variable name (write bind cvar "
          "r.MotionBlurQuality)"}},
        {InSetting("toggle", "bind cvar r.X priority code"),
         {"test.zqset:3:28: error ZQ403: unknown priority 'code' (write priority game|override|current)"}},
        {InSetting("toggle", "bind cvar r.X priority urgent"),
         {"test.zqset:3:28: error ZQ403: unknown priority 'urgent' (did you mean 'current'?)"}},
        {InSetting("toggle", "bind cvar r.X map scale 2"),
         {"test.zqset:3:19: error ZQ402: unexpected 'map' in 'bind cvar'" + cvarHint}},
        {InSetting("toggle", "bind cvar r.X scale high"),
         {"test.zqset:3:19: error ZQ402: unexpected 'scale' in 'bind cvar'" + cvarHint}},
        {InSetting("toggle", "bind cvar r.X map"),
         {"test.zqset:3:5: error ZQ402: 'map' needs a block (write map { <value> <cvar value> " + kEllipsis + " })"}},
        {InSetting("toggle", "bind cvar r.X {\n      true 1\n    }"),
         {"test.zqset:3:5: error ZQ402: the block of 'bind cvar' is a map (write bind cvar <name> map { off 0; on 1 "
          "})"}},
        {InSetting("toggle", "bind cvar r.X map {\n      true 1 2\n    }"),
         {"test.zqset:4:7: error ZQ402: a map entry is a value and the console variable value (write <value> <cvar "
          "value>, e.g. high 3)"}},
        {InSetting("toggle", "bind cvar r.X map {\n      true 1\n      true 2\n      false #fff\n    }"),
         {"test.zqset:5:7: error ZQ405: map entry 'true' is given twice (keep one)"}},
        {InSetting("toggle", "bind reflect Game.Options set SetX"),
         {"test.zqset:3:5: error ZQ402: 'bind reflect' needs the class path in quotes" + reflectHint}},
        {InSetting("toggle", "bind reflect \"/Script/G.O\" get GetX"),
         {"test.zqset:3:5: error ZQ408: 'bind reflect' needs a setter (write " + kEllipsis + " set SetMyValue)"}},
        {InSetting("toggle", "bind reflect \"/Script/G.O\" set SetX get"),
         {"test.zqset:3:41: error ZQ402: unexpected 'get' in 'bind reflect'" + reflectHint}},
        {InSetting("toggle", "bind reflect \"/Script/G.O\" set \"SetX\""),
         {"test.zqset:3:32: error ZQ402: unexpected 'set' in 'bind reflect'" + reflectHint}},
        {InSetting("toggle", "bind reflect \"/Script/G.O\" set SetX scope wrld"),
         {"test.zqset:3:47: error ZQ403: unknown scope 'wrld' (did you mean 'world'?)"}},
        {InSetting("toggle", "bind reflect \"/Script/G.O\" set SetX scope everywhere"),
         {"test.zqset:3:47: error ZQ403: unknown scope 'everywhere' (write scope "
          "engine|gameinstance|localplayer|world)"}},
        {InSetting("toggle", "bind reflect \"/Script/G.O\" set SetX a=1 a=2"),
         {"test.zqset:3:45: error ZQ405: parameter 'a' is given twice (keep one)"}},
        {InSetting("toggle", "bind reflect \"/Script/G.O\" set SetX a="),
         {"test.zqset:3:42: error ZQ402: a value is missing after 'a='" + reflectHint}},
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const Compilation compilation = CompileText(c.text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        const BindSpec& bind = SettingS(compilation).bind;
        // The setting has no earlier bind line, so what must survive is the default binding. A
        // refused line is dropped whole: even where the name and part of a map were read without
        // trouble, none of it reaches the setting.
        EXPECT_EQ(BindingFields(bind), (Lines{"kind 0", "name "}));
        EXPECT_EQ(bind.location.line, 0);
    }
}

TEST(ZQCompileSettingActions, ButtonActionsNameARuntimeActionWithItsArguments)
{
    struct Case
    {
        std::string line;
        std::string action;
        Lines parameters;
    };
    // Arguments end up as named parameters whichever way they are written. The word after
    // open_page is stored as page and the string after event as name, while apply takes its
    // parameters as name=value pairs.
    const Case cases[] = {
        {"action reset_page", "reset_page", {}},
        {"action apply confirm=true", "apply", {"confirm=true"}},
        {"action open_page p", "open_page", {"page=p"}},
        {"action event \"OpenCredits\"", "event", {"name=OpenCredits"}},
    };
    for (const Case& c : cases)
    {
        const std::string text = InSetting("button", c.line, false);
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), Lines{});
        EXPECT_EQ(SettingS(compilation).action, c.action);
        EXPECT_EQ(ParameterTexts(SettingS(compilation).actionParams), c.parameters);
    }
    // The page parameter carries the page word's own place.
    const Compilation openPage = CompileText(InSetting("button", "action open_page p", false));
    // The keyword starts at column 5 and open_page fills columns 12 to 20, which puts p at 22.
    // With at(0) an empty parameter list throws and fails the test instead of being read out of
    // bounds.
    EXPECT_EQ(SettingS(openPage).actionParams.at(0).value.where.column, 22);
}

TEST(ZQCompileSettingActions, ARefusedActionLineKeepsTheEarlierAction)
{
    const std::string usage = " (write action <name> (reset_page, reset_all, apply, revert, benchmark, "
                              "calibrate_brightness, export_settings, import_settings, open_page <page>, event "
                              "\"<name>\"))";
    // These two messages have no place in front, because the rows add it. Both are reported at the
    // keyword, column 5, even when the argument itself is the wrong one.
    const std::string pageError = "error ZQ402: 'open_page' needs a page id (write action open_page controls)";
    const std::string eventError =
        "error ZQ402: 'event' needs the event name in quotes (write action event \"OpenCredits\")";
    struct Case
    {
        std::string line; // on line 4, after action reset_all with confirm=true
        Lines diagnostics;
    };
    // An action name is a bare word compared with its case. A near miss gets a suggestion, and a
    // name that resembles nothing, such as dance, is pointed to event. For open_page the argument
    // must be exactly one word, and for event a string that is not empty.
    const Case cases[] = {
        {"action", {"test.zqset:4:5: error ZQ402: 'action' needs an action name" + usage}},
        {"action \"apply\"", {"test.zqset:4:5: error ZQ402: 'action' needs an action name" + usage}},
        {"action Apply", {"test.zqset:4:12: error ZQ403: unknown action 'Apply' (did you mean 'apply'?)"}},
        {"action dance",
         {"test.zqset:4:12: error ZQ403: unknown action 'dance' (for an action of your game, write action event "
          "\"<name>\")"}},
        {"action open_page", {"test.zqset:4:5: " + pageError}},
        {"action open_page p q", {"test.zqset:4:5: " + pageError}},
        {"action open_page \"p\"", {"test.zqset:4:5: " + pageError}},
        {"action event", {"test.zqset:4:5: " + eventError}},
        {"action event 3", {"test.zqset:4:5: " + eventError}},
        {"action event \"\"", {"test.zqset:4:5: " + eventError}},
        {"action apply confirm",
         {"test.zqset:4:18: error ZQ402: expected name=value, found 'confirm' (write action apply [name=value " +
          kEllipsis + "])"}},
        {"action apply {\n    }",
         {"test.zqset:4:5: error ZQ402: 'action' takes no block (remove the { " + kEllipsis + " } after it)"}},
    };
    for (const Case& c : cases)
    {
        const std::string text =
            "page p \"P\" {\n  button s \"S\" {\n    action reset_all confirm=true\n    " + c.line + "\n  }\n}\n";
        SCOPED_TRACE(text);
        const Compilation compilation = CompileText(text);
        EXPECT_EQ(DiagnosticLines(compilation.diagnostics), c.diagnostics);
        // Name and parameters are checked together, so a refused line can neither replace the
        // action nor clear or extend the parameters of the earlier one.
        EXPECT_EQ(SettingS(compilation).action, "reset_all");
        EXPECT_EQ(ParameterTexts(SettingS(compilation).actionParams), Lines{"confirm=true"});
    }
}

// Action lists are read by the provider blocks; here the readers run on parsed statements.
class ZQCompileActionLists : public ::testing::Test
{
protected:
    // The compiler is declared after the three objects passed to it, so they are constructed by
    // the time it receives them.
    ZQCompileActionLists() : compiler(model, diagnostics, options) {}

    // Parses the text and runs the reader on its first statement. The steps are returned by value,
    // while the messages of the reader stay in diagnostics until a test compares or clears them.
    std::vector<ActionStep> Read(const std::string& text)
    {
        Document& document = documents.emplace_back();
        Diagnostics parseDiagnostics;
        EXPECT_TRUE(ParseText(text, "t.zqset", document, parseDiagnostics)) << parseDiagnostics.ToText();
        std::vector<ActionStep> steps(1); // emptied by the reader
        // GoogleTest's ASSERT macros return without a value and cannot be used in a function that
        // returns one. The expectation records the failure, and the if below keeps front() from
        // being called on an empty list.
        EXPECT_FALSE(document.statements.empty());
        if (!document.statements.empty())
        {
            // True is expected even for a block with refused steps or with stray arguments. The
            // result therefore does not say that the steps were in order; diagnostics has to be
            // checked for that.
            EXPECT_TRUE(compiler.ReadActionBlock(document.statements.front(), steps));
        }
        return steps;
    }

    Model model;
    Diagnostics diagnostics;
    CompileOptions options;
    model_detail::Compiler compiler;
    std::deque<Document> documents;
};

// Turns a step into one line with the fields that belong to its kind: 0 is a call, 1 a cvar, 2 an
// unset and 3 a restore.
std::string StepText(const ActionStep& step)
{
    switch (step.kind)
    {
    case 0:
        // The arrow is printed even when the call has no output parameter, so such a step ends in
        // "-> " with nothing after it.
        return "call " + step.classPath + " " + step.function + " [" + test::JoinLines(ParameterTexts(step.params)) +
               "] -> " + step.output;
    case 1:
        // Without a priority the line ends in a space, as in "cvar r.ScreenPercentage = 100 "; the
        // expected texts have to carry that space.
        return "cvar " + step.cvar + " = " + step.value.text + " " + step.priority;
    case 2:
        return "unset " + step.cvar;
    case 3:
        return "restore " + step.cvar;
    default:
        // Matches no expected text, so a step of an unknown kind fails the comparison.
        return "?";
    }
}

TEST_F(ZQCompileActionLists, EveryWellFormedStepIsKeptInOrder)
{
    const std::vector<ActionStep> steps = Read("on_enable {\n"
                                               "  call \"/Script/DLSSBlueprint.DLSSLibrary\" EnableDLSS Quality=2 "
                                               "Preset=\"K\" -> Ok\n"
                                               "  cvar r.ScreenPercentage = 100\n"
                                               "  cvar r.Tonemapper = \"aces\" priority code\n"
                                               "  unset r.X\n"
                                               "  restore r.Y\n"
                                               "}\n");
    EXPECT_EQ(DiagnosticLines(diagnostics), Lines{});
    Lines texts;
    for (const ActionStep& step : steps)
    {
        texts.push_back(StepText(step));
        EXPECT_EQ(step.location.column, 3);
    }
    // The priority code is accepted in an action list, although a bind line refuses it.
    EXPECT_EQ(texts,
              (Lines{"call /Script/DLSSBlueprint.DLSSLibrary EnableDLSS [Quality=2, Preset=K] -> Ok",
                     "cvar r.ScreenPercentage = 100 ", "cvar r.Tonemapper = aces code", "unset r.X", "restore r.Y"}));
    // Stops the test before steps[0] and steps[2] are read from a shorter list.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].location.line, 2);
    // The text of the value is aces without its quotes; the token kind is what still tells a
    // quoted value from a bare word.
    EXPECT_EQ(steps[2].value.kind, TokenKind::String);
}

TEST_F(ZQCompileActionLists, ABlockWithArgumentsIsReportedAndStillRead)
{
    const std::vector<ActionStep> steps = Read("on_enable extra {\n  unset r.X\n}\n");
    // The stray word is reported at its own place: on_enable fills columns 1 to 9, so extra starts
    // at 11.
    EXPECT_EQ(DiagnosticLines(diagnostics),
              Lines{"t.zqset:1:11: error ZQ402: 'on_enable' takes a block of actions only (write on_enable { call " +
                    kEllipsis + "; cvar r.X = 1 })"});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(StepText(steps[0]), "unset r.X");
    // A keyword without a block gives an empty list. This also shows that the reader clears its
    // output, since Read hands it a list that already holds one step.
    EXPECT_TRUE(Read("on_disable").empty());
}

TEST_F(ZQCompileActionLists, RefusedStepsAreDroppedAndTheListGoesOn)
{
    const std::string callHint =
        " (write call \"/Script/Module.Class\" Function [Param=value " + kEllipsis + "] [-> OutParam])";
    const std::string cvarHint = " (write cvar <name> = <value> [priority game|override|current|code])";
    struct Case
    {
        std::string line; // on line 2 from column 3, followed by a good step
        Lines diagnostics;
        Lines steps;
    };
    // A call without arguments is reported at the keyword in column 3, one with a wrong first
    // argument at that argument in column 8. A class path without a leading '/' is a warning, so
    // that step is kept. The output parameter must be one word at the very end, otherwise the
    // error points to the arrow. A wrong priority is reported at the word priority in column 16,
    // not at its value as in a bind line.
    const Case cases[] = {
        {"call", {"t.zqset:2:3: error ZQ502: a call starts with the class path in quotes" + callHint}, {}},
        {"call Script.X F", {"t.zqset:2:8: error ZQ502: a call starts with the class path in quotes" + callHint}, {}},
        {"call \"\" F", {"t.zqset:2:8: error ZQ502: a call starts with the class path in quotes" + callHint}, {}},
        {"call \"Script/X\" F",
         {"t.zqset:2:8: warning ZQ502: class path 'Script/X' does not start with '/' (write the full path, e.g. "
          "\"/Script/DLSSBlueprint.DLSSLibrary\")"},
         {"call Script/X F [] -> "}},
        {"call \"/Script/X\"",
         {"t.zqset:2:8: error ZQ502: the function name is missing after the class path" + callHint},
         {}},
        {"call \"/Script/X\" \"F\"",
         {"t.zqset:2:8: error ZQ502: the function name is missing after the class path" + callHint},
         {}},
        {"call \"/Script/X\" F -> a b",
         {"t.zqset:2:22: error ZQ502: '->' is followed by one output parameter, at the end" + callHint},
         {}},
        {"call \"/Script/X\" F -> 3",
         {"t.zqset:2:22: error ZQ502: '->' is followed by one output parameter, at the end" + callHint},
         {}},
        {"call \"/Script/X\" F x=1 -> Out", {}, {"call /Script/X F [x=1] -> Out"}},
        {"call \"/Script/X\" F x", {"t.zqset:2:22: error ZQ402: expected name=value, found 'x'" + callHint}, {}},
        {"cvar r.X 1", {"t.zqset:2:3: error ZQ502: a cvar action is a name, '=' and a value" + cvarHint}, {}},
        {"cvar r.X = #fff", {"t.zqset:2:3: error ZQ502: a cvar action is a name, '=' and a value" + cvarHint}, {}},
        {"cvar = 1", {"t.zqset:2:3: error ZQ502: a cvar action is a name, '=' and a value" + cvarHint}, {}},
        {"cvar r.X = 1 priority urgent",
         {"t.zqset:2:16: error ZQ502: unexpected 'priority' after the value" + cvarHint},
         {}},
        {"cvar r.X = 1 2", {"t.zqset:2:16: error ZQ502: unexpected number 2 after the value" + cvarHint}, {}},
        {"unset r.X r.Y",
         {"t.zqset:2:3: error ZQ502: 'unset' takes one console variable name (write unset r.ScreenPercentage)"},
         {}},
        {"restore \"r.X\"",
         {"t.zqset:2:3: error ZQ502: 'restore' takes one console variable name (write restore r.ScreenPercentage)"},
         {}},
        {"unset r.X {\n  }",
         {"t.zqset:2:3: error ZQ402: 'unset' takes no block (remove the { " + kEllipsis + " } after it)"},
         {}},
        {"restor r.X",
         {"t.zqset:2:3: error ZQ401: unknown keyword 'restor' in a list of actions (did you mean 'restore'?)"},
         {}},
        {"set r.X 1",
         {"t.zqset:2:3: error ZQ401: unknown keyword 'set' in a list of actions (the keywords here are: call, cvar, "
          "unset, restore)"},
         {}},
        {"\"call\"",
         {"t.zqset:2:3: error ZQ401: expected a keyword in a list of actions, found string \"call\" (a statement "
          "starts with a keyword, e.g. toggle, page, desc)"},
         {}},
    };
    for (const Case& c : cases)
    {
        // The good step at the end shows that the reader goes on after a refused one: restore r.Z
        // must be there whatever happened to the row's line.
        const std::string text = "on_enter {\n  " + c.line + "\n  restore r.Z\n}\n";
        SCOPED_TRACE(text);
        // The rows share one fixture, so the messages of the previous row have to go before Read
        // adds new ones.
        diagnostics.clear();
        Lines texts;
        for (const ActionStep& step : Read(text))
        {
            texts.push_back(StepText(step));
        }
        // The row lists what is left of its own line, mostly nothing, and the step that follows it
        // is added here.
        Lines expected = c.steps;
        expected.push_back("restore r.Z");
        // Compared after the loop, because Read runs in the loop header and has filled diagnostics
        // by then.
        EXPECT_EQ(DiagnosticLines(diagnostics), c.diagnostics);
        EXPECT_EQ(texts, expected);
    }
}

} // namespace
} // namespace zq
