// Mirrors the engine's Async/TaskGraphInterfaces.h: FGraphEvent, FFunctionGraphTask.
#pragma once

#include "Stats/Stats.h"
#include "HAL/Platform.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

namespace ENamedThreads
{
	enum Type : int32
	{
		UnusedAnchor = -1,
		RHIThread = 0,
		GameThread,
		ActualRenderingThread,
		AnyThread = 0xff,
		AnyHiPriThreadNormalTask = 0x100,
		AnyHiPriThreadHiPriTask,
		AnyNormalThreadNormalTask,
		AnyNormalThreadHiPriTask,
		AnyBackgroundThreadNormalTask,
		AnyBackgroundHiPriTask,
		GameThread_Local = GameThread
	};
}

namespace UE::Tasks::Private
{
	// Queues a task for the game thread; the stand-in runs the queue when the test harness ticks.
	void EnqueueGameThreadTask(TUniqueFunction<void()> Task);
	// Runs a task off the game thread and waits for it, so that results stay deterministic.
	void RunOnWorkerThread(TUniqueFunction<void()> Task);
	void RunOnNamedThread(ENamedThreads::Type Thread, TUniqueFunction<void()> Task);
}

class FGraphEvent
{
public:
	bool IsComplete() const { return true; }
	void Wait() {}
};
using FGraphEventRef = TSharedPtr<FGraphEvent>;

class FFunctionGraphTask
{
public:
	static FGraphEventRef CreateAndDispatchWhenReady(TUniqueFunction<void()> InFunction, TStatId StatId = TStatId(), const void* Prerequisites = nullptr,
		ENamedThreads::Type DesiredThread = ENamedThreads::AnyThread)
	{
		(void)StatId;
		(void)Prerequisites;
		UE::Tasks::Private::RunOnNamedThread(DesiredThread, MoveTemp(InFunction));
		return MakeShared<FGraphEvent>();
	}
};

#define QUICK_USE_CYCLE_STAT(StatId, GroupId) TStatId()
#define TStatId_None TStatId()
