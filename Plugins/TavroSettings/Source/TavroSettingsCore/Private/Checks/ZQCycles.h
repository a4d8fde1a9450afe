// The cycle search the preset, force and rename checks share.
#pragma once

#include <cstddef>
#include <vector>

namespace zq::model_detail
{

// Which nodes lie on a cycle: a strongly connected component of more than one node, or a node with
// an edge to itself. Tarjan's algorithm with an explicit stack, so any graph size is safe.
std::vector<bool> NodesOnCycles(const std::vector<std::vector<std::size_t>>& edges);

} // namespace zq::model_detail
