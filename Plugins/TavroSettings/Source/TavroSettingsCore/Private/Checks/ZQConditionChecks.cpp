// The checks of what conditions read: setting ids, facts, compared words and changed() calls.
#include "Checks/ZQModelChecks.h"

#include "ZQHints.h"

#include <algorithm>
#include <iterator>

namespace zq::model_detail
{

namespace
{

// The fact namespaces a condition may read without a setting, in suggestion order.
constexpr const char* kFactNamespaces[] = {"cap", "platform", "input", "project", "menu",
                                           "screen", "game", "net", "player"};

constexpr const char* kCapabilities[] = {"hdr",        "vsync",   "monitors",      "window_modes",
                                         "raytracing", "dynamic_resolution", "audio_devices", "gamepad",
                                         "culture_switch", "rhi"};

constexpr const char* kInputFacts[] = {"gamepad", "keyboard", "mouse"};
constexpr const char* kMenuFacts[] = {"ingame", "mainmenu", "compact", "detail_on_demand"};
constexpr const char* kScreenFacts[] = {"desktop", "handheld", "tv"};
constexpr const char* kNetFacts[] = {"standalone", "client", "host"};
constexpr const char* kPlayerFacts[] = {"index", "primary"};

// A namespace whose names are a closed list, with what an unknown name is called and the hint
// shown when no name is close.
struct ClosedFacts
{
    const char* ns;
    const char* const* names;
    std::size_t count;
    const char* what;
    const char* fallback; // empty: list the names
};

const ClosedFacts kClosedFacts[] = {
    {"platform", kPlatformWords, std::size(kPlatformWords), "unknown platform ", ""},
    {"input", kInputFacts, std::size(kInputFacts), "unknown input fact ",
     "write input.gamepad, input.keyboard or input.mouse"},
    {"menu", kMenuFacts, std::size(kMenuFacts), "unknown menu fact ",
     "write menu.ingame, menu.mainmenu, menu.compact or menu.detail_on_demand"},
    {"screen", kScreenFacts, std::size(kScreenFacts), "unknown screen fact ",
     "write screen.desktop, screen.handheld or screen.tv"},
    {"net", kNetFacts, std::size(kNetFacts), "unknown network fact ", "write net.standalone, net.client or net.host"},
    {"player", kPlayerFacts, std::size(kPlayerFacts), "unknown player fact ", "write player.index or player.primary"},
};

bool Contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

void CheckValueReferences(CompileContext& context, const Condition& condition, const std::string& prefix)
{
    if (!condition.expr)
    {
        return;
    }
    // The context's list, which keeps its room from condition to condition.
    std::vector<ExprRef>& references = context.referenceScratch;
    references.clear();
    condition.expr->CollectRefs(references);
    for (const ExprRef& reference : references)
    {
        switch (reference.kind)
        {
        case ExprRefKind::Id:
            CheckConditionPaths(context, reference.name, prefix, reference.location);
            break;
        case ExprRefKind::Value:
            CheckComparedWord(context, reference, prefix);
            break;
        case ExprRefKind::Call:
            CheckChangedCalls(context, reference, prefix);
            break;
        }
    }
}

void CheckComparedWord(CompileContext& context, const ExprRef& reference, const std::string& prefix)
{
    const std::string& word = reference.value;
    const std::vector<std::string> factValues = ProjectFactValues(reference.name);
    const Setting* setting = context.ResolveSetting(reference.name, prefix);
    if (!factValues.empty() && setting == nullptr)
    {
        if (!Contains(factValues, word))
        {
            context.Warning(reference.location, Diag::ImpossibleComparison,
                            Quote(word) + " is not a value of " + Quote(reference.name),
                            DidYouMeanHint(word, factValues, "its values are: " + JoinNames(factValues, 12)));
        }
        return;
    }
    if (setting == nullptr || setting->kind != SettingKind::Choice)
    {
        return;
    }
    std::string hint;
    if (setting->optionSource.empty() || setting->optionSource == "quality_levels")
    {
        if (context.HasValue(*setting, word))
        {
            return;
        }
        hint = context.ValuesHint(*setting, word);
    }
    else if (setting->optionSource == "upscalers")
    {
        if (context.model->providers.empty() || context.hiddenProviders.count(word) != 0)
        {
            return;
        }
        std::vector<std::string> accepted;
        for (const Provider& provider : context.model->providers)
        {
            if (provider.kind == "upscaler" || provider.kind == "aa")
            {
                accepted.push_back(provider.id);
            }
        }
        if (Contains(accepted, word))
        {
            return;
        }
        hint = context.RecipeHint(word, {accepted}, "its options are: " + JoinNames(accepted, 12));
    }
    else
    {
        return;
    }
    context.Warning(reference.location, Diag::ImpossibleComparison,
                    Quote(word) + " is not an option of " + Quote(setting->id), std::move(hint));
}

void CheckConditionPaths(CompileContext& context, const std::string& path, const std::string& prefix,
                         const SourceLocation& where)
{
    if (context.ResolveSetting(path, prefix) != nullptr)
    {
        return;
    }
    const std::size_t dot = path.find('.');
    const std::string space = path.substr(0, dot);
    const std::string rest = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (!IsOneOf(space, kFactNamespaces))
    {
        std::vector<std::string> facts;
        for (const char* name : kFactNamespaces)
        {
            facts.push_back(std::string(name) + "." + rest);
        }
        context.Warning(where, Diag::UnknownConditionName, "unknown path " + Quote(path) + ": it reads as false",
                        context.RecipeHint(
                            path, {context.SettingIdSuggestions(), context.PageSettingNameSuggestions(prefix), facts},
                            "write a setting id (page.setting) or a fact (cap., platform., input., project., "
                            "menu., screen., game., net., player.)"));
        return;
    }
    if (rest.empty())
    {
        context.Warning(where, Diag::UnknownConditionName, Quote(path) + " names no fact",
                        "write " + space + ".<name>, e.g. platform.desktop");
        return;
    }
    for (const ClosedFacts& facts : kClosedFacts)
    {
        if (space != facts.ns)
        {
            continue;
        }
        const std::vector<std::string> names(facts.names, facts.names + facts.count);
        if (!Contains(names, rest))
        {
            const std::string fallback =
                facts.fallback[0] != '\0' ? std::string(facts.fallback) : "the platforms are: " + JoinNames(names, 12);
            context.Warning(where, Diag::UnknownConditionName, facts.what + Quote(path) + ": it reads as false",
                            DidYouMeanHint(rest, names, fallback));
        }
        return;
    }
    if (space != "cap")
    {
        return; // project. and game. names are the game's own
    }
    const std::size_t tailDot = rest.find('.');
    const std::string capability = rest.substr(0, tailDot);
    const std::string tail = tailDot == std::string::npos ? std::string() : rest.substr(tailDot + 1);
    if (IsOneOf(capability, kCapabilities) || context.hiddenProviders.count(capability) != 0)
    {
        return;
    }
    if (const Provider* provider = context.FindProvider(capability))
    {
        const bool known = tail.empty() || tail == "supported" || tail == "reason" ||
                           std::any_of(provider->facts.begin(), provider->facts.end(),
                                       [&tail](const ProviderFact& fact) { return fact.name == tail; });
        if (!known)
        {
            context.Warning(where, Diag::UnknownConditionName, "unknown capability " + Quote(path),
                            "write cap." + capability + ", cap." + capability + ".supported, cap." + capability +
                                ".reason or one of its `fact` names");
        }
        return;
    }
    if (context.model->providers.empty())
    {
        return;
    }
    std::vector<std::string> candidates = WordList(kCapabilities);
    const std::vector<std::string> providers = context.ProviderIds();
    candidates.insert(candidates.end(), providers.begin(), providers.end());
    context.Warning(
        where, Diag::UnknownConditionName, "unknown capability " + Quote(path) + ": it reads as false",
        context.RecipeHint(capability, {candidates}, "a capability is cap.<fact> or cap.<provider>[.supported]"));
}

void CheckChangedCalls(CompileContext& context, const ExprRef& reference, const std::string& prefix)
{
    if (reference.args.empty() || reference.args[0].empty())
    {
        return;
    }
    const std::string& argument = reference.args[0];
    if (reference.name == "changed")
    {
        if (context.ResolveSetting(argument, prefix) == nullptr)
        {
            context.Warning(
                reference.location, Diag::UnknownConditionName,
                "changed() names " + Quote(argument) + ", which is not a setting",
                context.RecipeHint(argument, {context.SettingIdSuggestions()}, "write changed(<setting id>)"));
        }
        return;
    }
    if (context.model->providers.empty() || context.hiddenProviders.count(argument) != 0)
    {
        return;
    }
    const Provider* provider = context.FindProvider(argument);
    if (provider == nullptr)
    {
        context.Warning(
            reference.location, Diag::UnknownConditionName,
            reference.name + "() names " + Quote(argument) + ", which is not a provider",
            context.RecipeHint(argument, {context.ProviderIds()}, "write " + reference.name + "(<provider id>)"));
        return;
    }
    if (reference.name != "supported" || reference.args.size() < 2 || reference.args[1].empty())
    {
        return;
    }
    const std::string& mode = reference.args[1];
    std::vector<std::string> modes;
    for (const ProviderMode& each : provider->modes)
    {
        modes.push_back(each.id);
    }
    if (!Contains(modes, mode))
    {
        context.Warning(reference.location, Diag::UnknownConditionName,
                        Quote(mode) + " is not a mode of provider " + Quote(provider->id),
                        context.RecipeHint(mode, {modes}, "its modes are: " + JoinNames(modes, 12)));
    }
}

} // namespace zq::model_detail
