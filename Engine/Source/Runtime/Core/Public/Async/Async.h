// Mirrors the engine's Async/Async.h: AsyncTask.
#pragma once

#include "Async/TaskGraphInterfaces.h"
#include "Templates/Function.h"

// Posts work to a named thread. Game-thread work waits in a queue that the test harness runs on
// its next tick; other threads run the work at once on a worker thread.
inline void AsyncTask(ENamedThreads::Type Thread, TUniqueFunction<void()> Function)
{
	UE::Tasks::Private::RunOnNamedThread(Thread, MoveTemp(Function));
}
