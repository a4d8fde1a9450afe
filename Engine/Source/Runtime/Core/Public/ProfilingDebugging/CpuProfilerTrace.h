// Mirrors the engine's ProfilingDebugging/CpuProfilerTrace.h.
#pragma once

// Every macro expands to nothing, so its arguments are not evaluated.
#define TRACE_CPUPROFILER_EVENT_SCOPE(Name)
#define TRACE_CPUPROFILER_EVENT_SCOPE_STR(Name)
#define TRACE_CPUPROFILER_EVENT_SCOPE_TEXT(Name)
#define TRACE_BOOKMARK(...)
