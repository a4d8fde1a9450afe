// Mirrors the engine's Stats/Stats.h: TStatId.
#pragma once

// Profiling statistics are not gathered by the stand-in; the declarations compile to nothing.
#define DECLARE_STATS_GROUP(GroupDesc, GroupId, GroupCat)
#define DECLARE_CYCLE_STAT(CounterName, StatId, GroupId)
#define DECLARE_CYCLE_STAT_EXTERN(CounterName, StatId, GroupId, API)
#define DEFINE_STAT(Stat)
#define SCOPE_CYCLE_COUNTER(Stat)
#define QUICK_SCOPE_CYCLE_COUNTER(Stat)
#define DECLARE_SCOPE_CYCLE_COUNTER(CounterName, Stat, GroupId)
#define GET_STATID(Stat) TStatId()
#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatId, GroupId) return TStatId();
#define CSV_SCOPED_TIMING_STAT(Category, StatName)
#define LLM_SCOPE(Tag)

struct TStatId
{
};
