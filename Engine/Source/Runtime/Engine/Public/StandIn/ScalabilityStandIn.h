// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// The hardware benchmark's answer, for tests. Reset with the world: level 2 in every group, full
// resolution, CPU and GPU results 100.

#include "Scalability.h"

namespace StandIn
{
	void SetBenchmarkResult(const Scalability::FQualityLevels& Levels);
}
