// The provider reader: providers, their detection, relations and modes.
#include "Recipe/ZQProviderReader.h"

#include "ZQHints.h"

#include <algorithm>
#include <utility>

namespace zq::model_detail
{

namespace
{

// The words a 'kind' line may hold. The usage text in CompileProvider's 'kind' branch spells out
// the same list by hand, so a new kind has to be added in both places.
constexpr const char* kProviderKinds[] = {"upscaler", "framegen", "latency", "aa"};
// The API names ReadRequires knows. A name outside this list draws a warning but is still stored,
// so the list steers hints rather than limiting recipes.
constexpr const char* kGraphicsApis[] = {"dx12", "dx11", "vulkan", "metal", "opengl"};

constexpr const char* kProviderUsage = "provider <id> \"Label\" { kind upscaler; \xE2\x80\xA6 }";
constexpr const char* kModeUsage = "mode <id> \"Label\" { percent 66.7 | percent call \xE2\x80\xA6; "
                                  "supported \xE2\x80\xA6; on_enter { \xE2\x80\xA6 } }";
constexpr const char* kOwnsUsage = "owns <setting id> \"Reason shown on the greyed setting.\"";
constexpr const char* kImpliesUsage =
    "implies <setting id> <value> \"Reason.\", e.g. implies render.latency reflex:on \"\xE2\x80\xA6\"";
constexpr const char* kFactUsage = "fact <name> [not] cvar <name> | fact <name> [not] call \"<class>\" <Function>";
constexpr const char* kSwapChainUsage = "swapchain <ProviderName> { cvar r.X = 0 }";
constexpr const char* kRequiresHint = "write requires rhi dx12 vulkan";

// Accepts a name either bare or in quotes. Plugins, console variables, mode ids and swap chain
// provider names go through here; provider and setting ids are held to bare words instead.
bool IsName(const Token& token)
{
    return token.kind == TokenKind::Word || token.kind == TokenKind::String;
}

// The root of the text keys generated for this provider: its label and reason use it directly, and
// modes, owns and implies append their own segments. Changing its form changes all those keys.
std::string ProviderKeyBase(const Provider& provider)
{
    return QualifyId("provider", provider.id);
}

// Lines of the provider block that name several things at once keep them per block, so that a
// later block that names none leaves the earlier lists in place.
struct DetectLines
{
    std::vector<std::string> plugins;
    std::vector<std::string> cvars;
    // Each flag is set together with the first name added to its list, and tells CompileProvider
    // that this block may replace the stored list.
    bool hasPlugins = false;
    bool hasCvars = false;
};

// Finds the first entry whose given string member equals the name, or returns null. The pointer
// leads into the vector itself, so adding an entry to that vector can leave it dangling.
template <typename Entry>
Entry* FindEntry(std::vector<Entry>& entries, const std::string Entry::*member, const std::string& name)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& entry) { return entry.*member == name; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

// Compiles one provider block. The header is checked before anything is declared, so a malformed
// one adds no provider. An id seen before reopens the same record, and the lines of the new block
// are applied on top of what earlier blocks left there.
void ProviderReader::CompileProvider(const Statement& statement)
{
    const TokenRun args = statement.args;
    const std::string usage = std::string("write ") + kProviderUsage;
    if (args.empty() || args[0].kind != TokenKind::Word || args[0].text.find('.') != std::string::npos)
    {
        Error(statement.where, Diag::WrongShape, "'provider' needs a simple id", usage);
        return;
    }
    if (args.size() > 2 || (args.size() == 2 && args[1].kind != TokenKind::String))
    {
        Error(args[1].where, Diag::WrongShape, "a provider takes an id and a label in quotes", usage);
        return;
    }
    const std::string& id = args[0].text;
    // One position serves both the provider and its compile record, so the two vectors must stay
    // in step. The references taken from them are used through the whole block, so nothing called
    // from the loop may add a provider.
    const std::size_t position = FindOrDeclare(model->providers, providerWork, providerIds, id, ns, statement.where);
    Provider& provider = model->providers[position];
    ProviderCompileRecord& record = providerWork[position];
    const std::string keyBase = ProviderKeyBase(provider);
    // The label is optional here, so a block that reopens a provider without one keeps the label
    // it already has.
    if (args.size() == 2)
    {
        AssignText(provider.label, args[1].text, keyBase, record.explicitKey);
    }

    DetectLines detect;
    for (const Statement& line : statement.block)
    {
        // A line that fails this check is skipped and the loop goes on, so one bad line does not
        // hide the messages of the lines after it.
        if (!ExpectKeyword(line, kInProvider))
        {
            continue;
        }
        const std::string& word = line.head.text;
        if (word == "kind")
        {
            ReadWord(line, provider.kind, WordList(kProviderKinds), "kind upscaler|framegen|latency|aa");
        }
        else if (word == "order")
        {
            // The mark is set only after the number was read, so a malformed order line does not
            // count as an order given.
            if (ReadWholeNumber(line, provider.order, "order <n>"))
            {
                record.orderGiven = true;
            }
        }
        else if (word == "detect")
        {
            ReadDetect(line, detect.plugins, detect.cvars, detect.hasPlugins, detect.hasCvars);
        }
        else if (word == "supported")
        {
            ReadWriteBlock(line, provider.supported, std::string());
        }
        else if (word == "reason")
        {
            ReadWriteBlock(line, provider.reason, keyBase);
        }
        else if (word == "requires")
        {
            ReadRequires(line, provider);
        }
        else if (word == "temporal")
        {
            ReadFlag(line, provider.temporal);
        }
        else if (word == "menu_suspend")
        {
            ReadFlag(line, provider.menuSuspend);
        }
        else if (word == "on_enable")
        {
            ReadActionBlock(line, provider.onEnable);
        }
        else if (word == "on_disable")
        {
            ReadActionBlock(line, provider.onDisable);
        }
        else if (word == "mode")
        {
            CompileProviderMode(line, provider, record);
        }
        else if (word == "default_mode")
        {
            if (CheckArgCount(line, 1, 1, "default_mode <mode id>") && CheckNoBlock(line))
            {
                // The mode id is stored as text and not looked up here, which lets default_mode
                // stand above the mode it names.
                provider.defaultMode = TokenValueText(line.args[0]);
            }
        }
        else if (word == "owns")
        {
            ReadOwns(line, provider);
        }
        else if (word == "implies")
        {
            ReadImplies(line, provider);
        }
        else if (word == "conflicts")
        {
            ReadConflicts(line, provider);
        }
        else if (word == "swapchain")
        {
            ReadSwapChain(line, provider);
        }
        else if (word == "fact")
        {
            ReadFact(line, provider);
        }
        else if (word == "label")
        {
            std::string label;
            if (ReadString(line, label, kLabelUsage))
            {
                AssignText(provider.label, label, keyBase, record.explicitKey);
            }
        }
        else if (word == "key")
        {
            std::string key;
            if (ReadString(line, key, kKeyUsage))
            {
                // The record keeps the key for label lines that come later, and the next line puts
                // it on a label already read. Because of both steps, 'key' and 'label' may come in
                // either order.
                record.explicitKey = key;
                provider.label.key = Keep(key);
            }
        }
        else
        {
            UnknownKeyword(line, kInProvider, kProviderKeywords);
        }
    }
    // The lists are replaced once, after the whole block, so several detect lines in one block add
    // up. If an earlier block gave a plugin and a cvar and this one has just a detect cvar line,
    // the cvars are replaced and the plugin stays.
    if (detect.hasPlugins)
    {
        provider.detectPlugins = std::move(detect.plugins);
    }
    if (detect.hasCvars)
    {
        provider.detectCvars = std::move(detect.cvars);
    }
}

// Appends the one name on the line to the caller's list for plugins or for console variables. A
// malformed line changes neither the lists nor the flags, so it cannot cause stored detection to
// be replaced.
void ProviderReader::ReadDetect(const Statement& statement, std::vector<std::string>& plugins,
                                std::vector<std::string>& cvars, bool& hasPlugins, bool& hasCvars)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    if (args.size() != 2 || !(args[0].IsWord("plugin") || args[0].IsWord("cvar")) || !IsName(args[1]))
    {
        Error(statement.where, Diag::WrongShape, "'detect' checks a plugin or a console variable",
              "write detect plugin DLSS, or detect cvar r.NGX.DLSS.Enable");
        return;
    }
    if (args[0].text == "plugin")
    {
        plugins.push_back(args[1].text);
        hasPlugins = true;
    }
    else
    {
        cvars.push_back(args[1].text);
        hasCvars = true;
    }
}

// Reads the APIs after 'rhi' and replaces the stored list as a whole. With 'requires rhi dx12'
// followed by 'requires rhi vulkan' the result is vulkan alone, so the APIs belong on one line.
void ProviderReader::ReadRequires(const Statement& statement, Provider& provider)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    if (args.size() < 2 || !args[0].IsWord("rhi"))
    {
        Error(statement.where, Diag::WrongShape, "'requires' lists the graphics APIs", kRequiresHint);
        return;
    }
    std::vector<std::string> apis;
    for (std::size_t i = 1; i < args.size(); ++i)
    {
        const Token& api = args[i];
        if (api.kind != TokenKind::Word)
        {
            Error(api.where, Diag::WrongArgumentKind, "an API name is a word, found " + api.Describe(), kRequiresHint);
            // Drops just this argument; the remaining names are still read, and the list stored at
            // the end holds whatever passed.
            continue;
        }
        if (!IsOneOf(api.text, kGraphicsApis))
        {
            const std::vector<std::string> known = WordList(kGraphicsApis);
            Warning(api.where, Diag::UnknownBindingName, "unknown graphics API " + Quote(api.text),
                    DidYouMeanHint(api.text, known, "the APIs are: " + JoinNames(known, 12)));
        }
        // Reached for unknown names too, since those got a warning and not an error.
        apis.push_back(api.text);
    }
    provider.requiredRhis = std::move(apis);
}

// Records a setting this provider owns, with an optional reason. There is one entry per setting
// id: a repeated line overwrites the reason of the entry, and a repeated line without a reason
// resets it to an empty text.
void ProviderReader::ReadOwns(const Statement& statement, Provider& provider)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    if (args.empty() || args.size() > 2 || args[0].kind != TokenKind::Word ||
        (args.size() == 2 && args[1].kind != TokenKind::String))
    {
        Error(statement.where, Diag::WrongShape, "'owns' takes a setting id and a reason",
              std::string("write ") + kOwnsUsage);
        return;
    }
    const std::string& setting = args[0].text;
    // The key carries the setting id, dots included, so owning render.latency gives the provider's
    // base key followed by .owns.render.latency. Rewording the reason in the recipe keeps the key.
    const Text reason =
        args.size() == 2 ? MakeText(ProviderKeyBase(provider) + ".owns." + setting, args[1].text) : Text{};
    bool found = false;
    for (OwnedSetting& entry : provider.owns)
    {
        if (entry.setting == setting)
        {
            entry.reason = reason;
            found = true;
        }
    }
    if (!found)
    {
        provider.owns.push_back(OwnedSetting{setting, reason});
    }
}

// Records the value a setting takes on through this provider. As with owns, a second line for the
// same setting replaces the value and the reason of the existing entry, and its place in the list
// stays.
void ProviderReader::ReadImplies(const Statement& statement, Provider& provider)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    // A quoted last argument is taken as the reason, and end stops before it. At least a setting
    // and one value token must remain: 'implies x "on"' leaves end at 1 and is refused, because
    // its quoted text counts as the reason.
    const bool hasReason = !args.empty() && args.back().kind == TokenKind::String;
    const std::size_t end = hasReason ? args.size() - 1 : args.size();
    if (end < 2 || args[0].kind != TokenKind::Word)
    {
        Error(statement.where, Diag::WrongShape, "'implies' takes a setting id, a value and a reason",
              std::string("write ") + kImpliesUsage);
        return;
    }
    const std::string& setting = args[0].text;
    // The lexer splits a value such as reflex:on into three tokens; the value is what was written.
    std::string value;
    // For 'implies render.latency reflex:on "Why."' there are five arguments and end is 4, so the
    // loop joins reflex, the colon and on into reflex:on. Spaces between value tokens are lost in
    // the same way.
    for (std::size_t i = 1; i < end; ++i)
    {
        value += TokenValueText(args[i]);
    }
    const Text reason =
        hasReason ? MakeText(ProviderKeyBase(provider) + ".implies." + setting, args.back().text) : Text{};
    bool found = false;
    for (ImpliedValue& entry : provider.implies)
    {
        if (entry.setting == setting)
        {
            entry.value = value;
            entry.reason = reason;
            found = true;
        }
    }
    if (!found)
    {
        provider.implies.push_back(ImpliedValue{setting, std::move(value), reason});
    }
}

// Replaces the list of conflicting providers as a whole, so a later line does not add to an
// earlier one and a line without ids empties the list. The ids are not looked up, so they may name
// providers declared further on.
void ProviderReader::ReadConflicts(const Statement& statement, Provider& provider)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    std::vector<std::string> conflicts;
    for (const Token& other : statement.args)
    {
        if (other.kind != TokenKind::Word)
        {
            Error(other.where, Diag::WrongArgumentKind, "a provider id is a word, found " + other.Describe(),
                  "write conflicts dlss fsr");
            continue;
        }
        conflicts.push_back(other.text);
    }
    provider.conflicts = std::move(conflicts);
}

// Compiles one mode line inside a provider block. A mode id already present on the provider is
// updated in place, so a later block can change single lines of a mode and keep the rest.
void ProviderReader::CompileProviderMode(const Statement& statement, Provider& provider, ProviderCompileRecord& record)
{
    const TokenRun args = statement.args;
    if (args.empty() || !IsName(args[0]) || args.size() > 2 ||
        (args.size() == 2 && args[1].kind != TokenKind::String))
    {
        Error(statement.where, Diag::WrongShape, "a mode takes an id and a label in quotes",
              std::string("write ") + kModeUsage);
        return;
    }
    const std::string& id = args[0].text;
    // The pointer is held for the whole block. That works because no branch of the loop below adds
    // a mode; a branch that did could move the vector's storage and leave it dangling.
    ProviderMode* mode = FindEntry(provider.modes, &ProviderMode::id, id);
    if (mode == nullptr)
    {
        ProviderMode created;
        created.id = id;
        created.location = statement.where;
        provider.modes.push_back(std::move(created));
        mode = &provider.modes.back();
    }
    const std::string labelKey = ProviderKeyBase(provider) + ".mode." + id;
    const auto keyed = record.modeKeys.find(id);
    // An explicit key given in an earlier block is fetched again, so a new label in this block is
    // still assigned with that key and not just the generated one.
    std::string explicitKey = keyed == record.modeKeys.end() ? std::string() : keyed->second;
    if (args.size() == 2)
    {
        AssignText(mode->label, args[1].text, labelKey, explicitKey);
    }
    for (const Statement& line : statement.block)
    {
        if (!ExpectKeyword(line, kInMode))
        {
            continue;
        }
        const std::string& word = line.head.text;
        if (word == "supported")
        {
            ReadWriteBlock(line, mode->supported, std::string());
        }
        else if (word == "percent")
        {
            ReadWriteBlock(line, mode->percent, std::string());
        }
        else if (word == "on_enter")
        {
            ReadActionBlock(line, mode->onEnter);
        }
        else if (word == "label")
        {
            std::string label;
            if (ReadString(line, label, kLabelUsage))
            {
                AssignText(mode->label, label, labelKey, explicitKey);
            }
        }
        else if (word == "key")
        {
            std::string key;
            if (ReadString(line, key, kKeyUsage))
            {
                // The key goes to three places: the record, for later blocks of this mode; the
                // local copy, for label lines further down; and the current label, in case it was
                // read first.
                record.modeKeys[id] = key;
                explicitKey = key;
                mode->label.key = Keep(key);
            }
        }
        else
        {
            UnknownKeyword(line, kInMode, kModeKeywords);
        }
    }
}

// Reads a named fact: a cvar or a call, optionally negated. The clause is handed to
// ReadWriteBlock, and the fact is stored only once that succeeds and did not yield a plain value.
void ProviderReader::ReadFact(const Statement& statement, Provider& provider)
{
    if (!CheckNoBlock(statement))
    {
        return;
    }
    const TokenRun args = statement.args;
    const std::string usage = std::string("write ") + kFactUsage;
    // The name must be one segment without dots. The two refused names are also keywords of the
    // provider block. More than two arguments are needed: the name, cvar or call, and what to
    // read.
    if (args.size() <= 2 || args[0].kind != TokenKind::Word || args[0].text.find('.') != std::string::npos ||
        args[0].text == "supported" || args[0].text == "reason")
    {
        Error(statement.where, Diag::WrongShape,
              "'fact' takes a simple name (not supported or reason), then a cvar or a call", usage);
        return;
    }
    const std::string& name = args[0].text;
    const bool negated = args[1].IsWord("not");
    // The clause alone, still headed by 'fact' so that its messages name the line.
    Statement clause;
    clause.head = statement.head;
    clause.where = statement.where;
    // Cuts off the name and, when present, the 'not'. 'fact ready not cvar r.X' has four
    // arguments, so the clause starts at the third and reads 'cvar r.X'; without the 'not' it
    // starts at the second.
    clause.args = args.subspan(negated ? 2 : 1);
    WriteSpec source;
    if (!ReadWriteBlock(clause, source, std::string()))
    {
        return;
    }
    if (source.isValue)
    {
        Error(statement.where, Diag::WrongShape, "a fact reads the plugin: a cvar or a call, not a value", usage);
        return;
    }
    // A repeated name replaces the negation, source and location together, so no part of the older
    // definition stays behind.
    if (ProviderFact* fact = FindEntry(provider.facts, &ProviderFact::name, name))
    {
        fact->negated = negated;
        fact->source = std::move(source);
        fact->location = statement.where;
        return;
    }
    provider.facts.push_back(ProviderFact{name, negated, std::move(source), statement.where});
}

// Reads the console variable lines for one named swap chain provider. A provider may have several
// of these blocks under different names; a second block with the same name replaces the steps of
// the first and does not append to them.
void ProviderReader::ReadSwapChain(const Statement& statement, Provider& provider)
{
    const TokenRun args = statement.args;
    const std::string usage = std::string("write ") + kSwapChainUsage;
    if (args.size() != 1 || !IsName(args[0]))
    {
        Error(statement.where, Diag::WrongShape, "'swapchain' takes the name of the engine's swap chain provider",
              usage);
        return;
    }
    std::vector<ActionStep> read;
    // ReadActions accepts more than is allowed here, so the steps are read first and filtered
    // afterwards. A refused step is reported at its own location, and the remaining ones are kept
    // in their written order.
    ReadActions(statement, read);
    // Swap-chain lines are applied by the launch plan before any plugin has loaded, so only
    // console variables can be set there.
    std::vector<ActionStep> steps;
    for (ActionStep& step : read)
    {
        if (step.kind != 1)
        {
            Error(step.location, Diag::MalformedBinding,
                  "a swapchain block holds cvar lines only: it runs before the plugins start", usage);
            continue;
        }
        steps.push_back(std::move(step));
    }
    const std::string& name = args[0].text;
    if (SwapChainLine* line = FindEntry(provider.swapchains, &SwapChainLine::provider, name))
    {
        line->steps = std::move(steps);
        line->location = statement.where;
        return;
    }
    provider.swapchains.push_back(SwapChainLine{name, std::move(steps), statement.where});
}

} // namespace zq::model_detail
