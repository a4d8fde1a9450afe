// The cycle search, and the checks of presets and force rules that reach themselves.
#include "Checks/ZQModelChecks.h"

#include "ZQHints.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zq::model_detail
{

std::vector<bool> NodesOnCycles(const std::vector<std::vector<std::size_t>>& edges)
{
    constexpr std::size_t kUnvisited = static_cast<std::size_t>(-1);
    const std::size_t count = edges.size();
    std::vector<std::size_t> order(count, kUnvisited);
    std::vector<std::size_t> low(count, 0);
    std::vector<bool> stacked(count, false);
    std::vector<bool> onCycle(count, false);
    std::vector<std::size_t> component;
    std::vector<std::pair<std::size_t, std::size_t>> frames; // node, next edge
    std::size_t visited = 0;
    for (std::size_t root = 0; root < count; ++root)
    {
        if (order[root] != kUnvisited)
        {
            continue;
        }
        frames.emplace_back(root, 0);
        while (!frames.empty())
        {
            const std::size_t node = frames.back().first;
            std::size_t& next = frames.back().second;
            if (next == 0)
            {
                order[node] = low[node] = visited++;
                component.push_back(node);
                stacked[node] = true;
            }
            if (next < edges[node].size())
            {
                const std::size_t target = edges[node][next++];
                if (target == node)
                {
                    onCycle[node] = true;
                }
                else if (order[target] == kUnvisited)
                {
                    frames.emplace_back(target, 0);
                }
                else if (stacked[target])
                {
                    low[node] = std::min(low[node], order[target]);
                }
                continue;
            }
            if (low[node] == order[node])
            {
                const bool ring = component.back() != node;
                std::size_t member;
                do
                {
                    member = component.back();
                    component.pop_back();
                    stacked[member] = false;
                    onCycle[member] = onCycle[member] || ring;
                } while (member != node);
            }
            frames.pop_back();
            if (!frames.empty())
            {
                const std::size_t parent = frames.back().first;
                low[parent] = std::min(low[parent], low[node]);
            }
        }
    }
    return onCycle;
}

void CheckPresetCycles(CompileContext& context)
{
    // One pass over the whole graph finds the presets on a cycle, so that only the first of them
    // is walked: walking from every preset would cost the square of a long chain.
    std::vector<std::vector<std::size_t>> edges(context.model->settings.size());
    for (std::size_t i = 0; i < context.model->settings.size(); ++i)
    {
        for (const Option& option : context.model->settings[i].options)
        {
            for (const SetLine& line : option.sets)
            {
                const std::int64_t target = context.SettingIndex(line.setting);
                if (target >= 0)
                {
                    edges[i].push_back(static_cast<std::size_t>(target));
                }
            }
        }
    }
    const std::vector<bool> onCycle = NodesOnCycles(edges);
    for (std::size_t index = 0; index < context.model->settings.size(); ++index)
    {
        const Setting& preset = context.model->settings[index];
        const bool isPreset = preset.kind == SettingKind::Choice &&
                              std::any_of(preset.options.begin(), preset.options.end(),
                                          [](const Option& option) { return !option.sets.empty(); });
        if (!isPreset || !onCycle[index])
        {
            continue;
        }
        std::vector<std::string> stack{preset.id};
        std::unordered_set<std::string, IdHash> pushed;
        while (!stack.empty())
        {
            const std::string current = std::move(stack.back());
            stack.pop_back();
            const std::int64_t position = context.SettingIndex(current);
            if (position < 0)
            {
                continue;
            }
            for (const Option& option : context.model->settings[static_cast<std::size_t>(position)].options)
            {
                for (const SetLine& line : option.sets)
                {
                    if (line.setting == preset.id)
                    {
                        context.Error(preset.location, Diag::BadPreset,
                                      "presets " + Quote(preset.id) + " and " + Quote(current) + " set each other",
                                      "remove one of the set lines");
                        return;
                    }
                    if (pushed.insert(line.setting).second)
                    {
                        stack.push_back(line.setting);
                    }
                }
            }
        }
    }
}

void CheckForceCycles(CompileContext& context)
{
    // Setting id → the forced settings its force conditions read, without repeats, in first-found order.
    std::map<std::string, std::vector<std::string>> graph;
    std::unordered_map<std::string, std::unordered_set<std::string, IdHash>, IdHash> edgesOf;
    for (const Setting& setting : context.model->settings)
    {
        if (setting.forceRules.empty())
        {
            continue;
        }
        std::vector<std::string>& edges = graph[setting.id];
        std::unordered_set<std::string, IdHash>& seen = edgesOf[setting.id];
        for (const ForceRule& rule : setting.forceRules)
        {
            for (const std::string& read : rule.when.reads)
            {
                const Setting* target = context.ResolveSetting(read, setting.page);
                if (target != nullptr && !target->forceRules.empty() && seen.insert(target->id).second)
                {
                    edges.push_back(target->id);
                }
            }
        }
    }

    // An explicit stack keeps the walk safe on recipes of any size.
    struct Frame
    {
        const std::string* id;
        const std::vector<std::string>* edges;
        std::size_t next;
    };
    enum : std::uint8_t { Unvisited = 0, OnPath = 1, Finished = 2 };
    std::unordered_map<std::string, std::uint8_t, IdHash> state;
    std::unordered_map<std::string, std::size_t, IdHash> pathPosition;
    std::vector<const std::string*> path;
    std::vector<Frame> frames;
    std::set<std::string> onCycle;

    const auto enter = [&](const std::string& id, const std::vector<std::string>& edges) {
        state[id] = OnPath;
        pathPosition[id] = path.size();
        path.push_back(&id);
        frames.push_back(Frame{&id, &edges, 0});
    };
    const auto report = [&](const std::string& first) {
        const std::size_t from = pathPosition[first];
        std::string message;
        if (path.size() - from == 1)
        {
            message = "the force rule of " + Quote(first) + " reads its own value";
        }
        else
        {
            std::string names;
            for (std::size_t i = from; i < path.size(); ++i)
            {
                names += (i == from ? "" : ", ") + Quote(*path[i]);
            }
            message = "the force rules of " + names + " read each other";
        }
        const std::int64_t position = context.SettingIndex(first);
        const Setting* setting = position >= 0 ? &context.model->settings[static_cast<std::size_t>(position)] : nullptr;
        const SourceLocation where =
            setting != nullptr && !setting->forceRules.empty() ? setting->forceRules.front().location : SourceLocation{};
        context.Error(where, Diag::BadForce, std::move(message),
                      "a forced value cannot depend on itself; remove one of the conditions");
        for (std::size_t i = from; i < path.size(); ++i)
        {
            onCycle.insert(*path[i]);
        }
    };

    for (const auto& [root, rootEdges] : graph)
    {
        if (state[root] != Unvisited)
        {
            continue;
        }
        enter(root, rootEdges);
        while (!frames.empty())
        {
            Frame& frame = frames.back();
            if (frame.next == frame.edges->size())
            {
                state[*frame.id] = Finished;
                path.pop_back();
                frames.pop_back();
                continue;
            }
            const std::string& next = (*frame.edges)[frame.next++];
            const std::uint8_t nextState = state[next];
            if (nextState == OnPath)
            {
                report(next);
            }
            else if (nextState == Unvisited)
            {
                const auto target = graph.find(next);
                enter(target->first, target->second);
            }
        }
    }

    for (const std::string& id : onCycle)
    {
        const std::int64_t position = context.SettingIndex(id);
        if (position >= 0)
        {
            context.model->settings[static_cast<std::size_t>(position)].forceRules.clear();
        }
    }
}

} // namespace zq::model_detail
