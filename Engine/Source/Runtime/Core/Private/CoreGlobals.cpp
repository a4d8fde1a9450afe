/*
 * Holds process-wide globals and answers platform, app, clock and exit calls from one settable
 * FCoreState instead of from the operating system. The StandIn functions write that state and the
 * FPlatform and FApp functions read it back. Work for the game thread goes into one locked queue
 * and waits there until RunGameThreadTasks is called, while other work runs on a fresh thread that
 * is joined at once. SetGameThreadToCurrent should be called on the intended thread before another
 * thread asks IsInGameThread, because the first asker otherwise takes the role.
 */
#include "CoreGlobals.h"

#include "Async/TaskGraphInterfaces.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformProperties.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Misc/ConfigCacheIni.h"
#include "CoreState.h"
#include "StandIn/CoreStandIn.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

// Null until a config cache is assigned, so code here tests it before use.
FConfigCacheIni* GConfig = nullptr;
FString GEngineIni;
FString GGameIni;
FString GGameUserSettingsIni;
FString GInputIni;
FString GScalabilityIni;
FString GHardwareIni;

bool GIsRunning = false;
bool GIsEditor = false;
bool GIsClient = true;
bool GIsServer = false;
bool GIsRequestingExit = false;
uint64 GFrameCounter = 0;

namespace UE::Core::Private
{
	FCoreState& GetCoreState()
	{
		// Built on the first call, which keeps it usable from other static initialisers whatever
		// their order. The language makes that first construction thread-safe, but access to the
		// fields needs the mutex or an atomic.
		static FCoreState State;
		return State;
	}

	namespace
	{
		struct FGameThreadQueue
		{
			std::mutex Mutex;
			std::deque<TUniqueFunction<void()>> Tasks;
			// No thread until one is named; read without the lock, as the engine reads its thread id.
			std::atomic<std::thread::id> GameThreadId{};
		};

		FGameThreadQueue& GetGameThreadQueue()
		{
			static FGameThreadQueue Queue;
			return Queue;
		}
	}

	void ClearGameThreadTasks()
	{
		FGameThreadQueue& Queue = GetGameThreadQueue();
		// Declared outside the lock's scope so that the dropped tasks are destroyed after the
		// mutex is released. A task whose captured objects post new work on destruction would
		// otherwise lock the same non-recursive mutex twice.
		std::deque<TUniqueFunction<void()>> Dropped;
		{
			std::lock_guard<std::mutex> Lock(Queue.Mutex);
			Dropped.swap(Queue.Tasks);
		}
	}
}

using UE::Core::Private::GetCoreState;

namespace
{
	// Bumped whenever the game thread is named, so that each thread's kept answer is asked again.
	std::atomic<uint32> GGameThreadNaming{1};

	struct FGameThreadAnswer
	{
		// Starts at 0 while GGameThreadNaming starts at 1, so a new thread's first question misses
		// the kept answer and takes the full path.
		uint32 Naming = 0;
		bool bInGameThread = false;
	};
	thread_local FGameThreadAnswer GGameThreadAnswer;
}

// The fast path is one atomic load and a compare with thread-local data. On a mismatch the thread
// compares its id with the named one and keeps the result under the naming number it read at the
// start. If the game thread is renamed in between, that number is already out of date and the next
// call asks again.
bool IsInGameThread()
{
	// Each thread keeps its answer until the game thread is named again, as the engine compares a
	// kept thread id with its own.
	const uint32 Naming = GGameThreadNaming.load(std::memory_order_acquire);
	if (GGameThreadAnswer.Naming == Naming)
	{
		return GGameThreadAnswer.bInGameThread;
	}
	auto& Queue = UE::Core::Private::GetGameThreadQueue();
	const std::thread::id Current = std::this_thread::get_id();
	// Until a game thread is named, the first thread that asks is taken to be it.
	std::thread::id Named = Queue.GameThreadId.load();
	// A default-constructed id stands for no thread, so it can serve as the mark for a game thread
	// not yet named.
	if (Named == std::thread::id())
	{
		// Only one of several racing threads wins this exchange. For a loser, the failed exchange
		// writes the winner's id into Named, so the comparison below is made against the real game
		// thread.
		if (Queue.GameThreadId.compare_exchange_strong(Named, Current))
		{
			// Raises the number so that answers kept earlier are dropped. The winner stores no
			// answer here: with the number going from 1 to 2, its next call misses once, finds its
			// own id and keeps true under 2.
			GGameThreadNaming.fetch_add(1, std::memory_order_acq_rel);
			return true;
		}
	}
	GGameThreadAnswer = FGameThreadAnswer{Naming, Named == Current};
	return Named == Current;
}

bool IsRunningCommandlet()
{
	return GetCoreState().bRunningCommandlet;
}

bool IsRunningDedicatedServer()
{
	return false;
}

bool IsRunningGame()
{
	return true;
}

bool IsEngineExitRequested()
{
	return GetCoreState().bEngineExitRequested.load();
}

// Sets both the atomic flag that IsEngineExitRequested reads and the plain global
// GIsRequestingExit, which must stay in step. It only records the request and returns to the
// caller. A null reason is logged as empty text.
void RequestEngineExit(const TCHAR* ReasonString)
{
	UE_LOG(LogCore, Log, TEXT("Engine exit requested (reason: %s)"), ReasonString ? ReasonString : TEXT(""));
	GetCoreState().bEngineExitRequested = true;
	GIsRequestingExit = true;
}

void RequestEngineExit(const FString& ReasonString)
{
	RequestEngineExit(*ReasonString);
}

bool IsEngineStartupModuleLoadingComplete()
{
	return GetCoreState().bStartupModuleLoadingComplete;
}

void StandIn::SetGameThreadToCurrent()
{
	// The id is stored before the number is raised. In the other order a thread could see the new
	// number, read the old id and keep a wrong answer until the next naming.
	UE::Core::Private::GetGameThreadQueue().GameThreadId = std::this_thread::get_id();
	GGameThreadNaming.fetch_add(1, std::memory_order_acq_rel);
}

// Runs the tasks queued so far in posting order on the calling thread and returns how many ran. It
// does not check which thread calls it.
int32 StandIn::RunGameThreadTasks()
{
	auto& Queue = UE::Core::Private::GetGameThreadQueue();
	{
		// A frame without tasks allocates nothing.
		std::lock_guard<std::mutex> Lock(Queue.Mutex);
		if (Queue.Tasks.empty())
		{
			return 0;
		}
	}
	// Tasks posted while these run wait for the next call.
	std::deque<TUniqueFunction<void()>> Batch;
	{
		std::lock_guard<std::mutex> Lock(Queue.Mutex);
		// Swapping the queue out lets the tasks run without the lock, so a task may itself call
		// EnqueueGameThreadTask. With 3 tasks queued, the first of which posts another, this call
		// returns 3 and leaves 1 pending.
		Batch.swap(Queue.Tasks);
	}
	for (TUniqueFunction<void()>& Task : Batch)
	{
		Task();
	}
	return int32(Batch.size());
}

int32 StandIn::GetNumPendingGameThreadTasks()
{
	auto& Queue = UE::Core::Private::GetGameThreadQueue();
	std::lock_guard<std::mutex> Lock(Queue.Mutex);
	return int32(Queue.Tasks.size());
}

namespace UE::Tasks::Private
{
	void EnqueueGameThreadTask(TUniqueFunction<void()> Task)
	{
		auto& Queue = UE::Core::Private::GetGameThreadQueue();
		std::lock_guard<std::mutex> Lock(Queue.Mutex);
		Queue.Tasks.push_back(MoveTemp(Task));
	}

	void RunOnWorkerThread(TUniqueFunction<void()> Task)
	{
		std::thread Worker([&Task]() { Task(); });
		// The join makes the call synchronous and keeps the reference to Task valid for as long as
		// the worker uses it. The caller gains a different thread identity for the task, not
		// parallel work.
		Worker.join();
	}

	void RunOnNamedThread(ENamedThreads::Type Thread, TUniqueFunction<void()> Task)
	{
		// Only the low byte is compared, so a game thread value with extra flags in its higher
		// bits still matches. Such a task is queued even when the caller is the game thread
		// itself, and so has not run when this returns.
		if ((int32(Thread) & 0xff) == ENamedThreads::GameThread)
		{
			EnqueueGameThreadTask(MoveTemp(Task));
		}
		else
		{
			RunOnWorkerThread(MoveTemp(Task));
		}
	}
}

void StandIn::SetRunningCommandlet(bool bRunning)
{
	GetCoreState().bRunningCommandlet = bRunning;
}

// Unlike RequestEngineExit, this can also withdraw a request, and it logs nothing. Both flags are
// written here for the same reason as there.
void StandIn::SetEngineExitRequested(bool bRequested)
{
	GetCoreState().bEngineExitRequested = bRequested;
	GIsRequestingExit = bRequested;
}

void StandIn::SetEngineStartupModuleLoadingComplete(bool bComplete)
{
	GetCoreState().bStartupModuleLoadingComplete = bComplete;
}

void StandIn::SetIsRunning(bool bRunning)
{
	GIsRunning = bRunning;
}

void StandIn::SetUnattended(bool bUnattended)
{
	GetCoreState().bUnattended = bUnattended;
}

void StandIn::SetEnvironmentVariable(const FString& Name, const FString& Value)
{
	std::lock_guard<std::mutex> Lock(GetCoreState().Mutex);
	GetCoreState().Environment.Add(Name, Value);
}

void StandIn::ClearEnvironmentVariable(const FString& Name)
{
	std::lock_guard<std::mutex> Lock(GetCoreState().Mutex);
	GetCoreState().Environment.Remove(Name);
}

void StandIn::SetPrimaryGPUBrand(const FString& Brand)
{
	GetCoreState().PrimaryGPUBrand = Brand;
}

void StandIn::SetPlatformName(const FString& Name)
{
	GetCoreState().PlatformName = Name;
}

void StandIn::SetHandheldDevice(bool bIsHandheld)
{
	GetCoreState().bHandheldDevice = bIsHandheld;
}

void StandIn::SetClipboard(const FString& Text)
{
	std::lock_guard<std::mutex> Lock(GetCoreState().Mutex);
	GetCoreState().Clipboard = Text;
}

const FString& StandIn::GetClipboard()
{
	return GetCoreState().Clipboard;
}

FString FPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
	std::lock_guard<std::mutex> Lock(GetCoreState().Mutex);
	// Environment names are case-insensitive on the engine's main platform.
	return GetCoreState().Environment.FindRef(VariableName);
}

void FPlatformMisc::SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value)
{
	std::lock_guard<std::mutex> Lock(GetCoreState().Mutex);
	// A null or empty value removes the variable. Reading it back then gives an empty string,
	// since FindRef returns a default value for a missing key.
	if (!Value || !*Value)
	{
		GetCoreState().Environment.Remove(VariableName);
	}
	else
	{
		GetCoreState().Environment.Add(VariableName, Value);
	}
}

FString FPlatformMisc::GetPrimaryGPUBrand()
{
	return GetCoreState().PrimaryGPUBrand;
}

bool FPlatformMisc::IsDeviceGamingHandheld()
{
	return GetCoreState().bHandheldDevice;
}

void FPlatformMisc::RequestExit(bool bForce, const TCHAR* CallSite)
{
	(void)bForce;
	RequestEngineExit(CallSite ? CallSite : TEXT("FPlatformMisc::RequestExit"));
}

void FPlatformMisc::LowLevelOutputDebugString(const TCHAR* Message)
{
	// The message is passed as an argument, not as the format, so percent signs in it are printed
	// as they are.
	UE_LOG(LogCore, Log, TEXT("%s"), Message);
}

const TCHAR* FPlatformProperties::PlatformName()
{
	// The pointer leads into the stored string, so a later SetPlatformName can invalidate it.
	// Callers that keep the name should copy it; the directory and project name getters work the
	// same way.
	return *GetCoreState().PlatformName;
}

const TCHAR* FPlatformProcess::BaseDir()
{
	return *GetCoreState().BaseDir;
}

const TCHAR* FPlatformProcess::UserDir()
{
	return *GetCoreState().UserDir;
}

const TCHAR* FPlatformProcess::UserSettingsDir()
{
	return *GetCoreState().UserDir;
}

const TCHAR* FPlatformProcess::UserTempDir()
{
	return *GetCoreState().TempDir;
}

const TCHAR* FPlatformProcess::ExecutableName(bool bRemoveExtension)
{
	return bRemoveExtension ? TEXT("TavroSettingsDemo") : TEXT("TavroSettingsDemo.exe");
}

uint32 FPlatformProcess::GetCurrentProcessId()
{
	return 4242;
}

// Records the address instead of opening it, with any parameters joined on by one space: "a" and
// "b" are stored as "a b". Error, when given, is emptied to report success.
void FPlatformProcess::LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error)
{
	UE::Core::Private::FCoreState& State = GetCoreState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	FString Address = URL ? URL : TEXT("");
	if (Parms && *Parms)
	{
		Address += TEXT(" ");
		Address += Parms;
	}
	State.LaunchedURLs.Add(MoveTemp(Address));
	if (Error)
	{
		Error->Empty();
	}
}

TArray<FString> StandIn::GetLaunchedURLs()
{
	UE::Core::Private::FCoreState& State = GetCoreState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	return State.LaunchedURLs;
}

// Returns at once and leaves the clock alone, so a loop that sleeps until a time is reached needs
// AdvanceClock or SetClock to be called from elsewhere.
void FPlatformProcess::Sleep(float Seconds)
{
	(void)Seconds;
}

double FPlatformTime::Seconds()
{
	return GetCoreState().Clock.load();
}

uint32 FPlatformTime::Cycles()
{
	// Keeps the low 32 bits, so the count wraps after about 4295 seconds of clock time. Use
	// Cycles64 for longer spans.
	return uint32(Cycles64());
}

uint64 FPlatformTime::Cycles64()
{
	// One cycle is a microsecond of the virtual clock: 1.5 seconds gives 1500000.
	return uint64(GetCoreState().Clock.load() * 1e6);
}

void StandIn::SetClock(double Seconds)
{
	GetCoreState().Clock = Seconds;
}

void StandIn::AdvanceClock(double DeltaSeconds)
{
	double Expected = GetCoreState().Clock.load();
	// A failed exchange reloads Expected with the current value, so the sum is worked out afresh
	// and no step is lost. Two threads that each add 0.5 to 1.0 end at 2.0.
	while (!GetCoreState().Clock.compare_exchange_weak(Expected, Expected + DeltaSeconds))
	{
	}
}

double StandIn::GetClock()
{
	return GetCoreState().Clock.load();
}

bool FApp::IsUnattended()
{
	// As the engine: set by the -unattended switch of the command line, or by a test.
	return GetCoreState().bUnattended || FParse::Param(FCommandLine::Get(), TEXT("unattended"));
}

const TCHAR* FApp::GetProjectName()
{
	return *GetCoreState().ProjectName;
}

void FApp::SetProjectName(const TCHAR* InProjectName)
{
	GetCoreState().ProjectName = InProjectName;
}

double FApp::GetCurrentTime()
{
	return GetCoreState().AppCurrentTime;
}

void FApp::SetCurrentTime(double Seconds)
{
	GetCoreState().AppCurrentTime = Seconds;
}

double FApp::GetLastTime()
{
	return GetCoreState().AppLastTime;
}

// Call this before SetCurrentTime in a frame, or the last time becomes equal to the new one. The
// delta time is a separate field and is not worked out from these two.
void FApp::UpdateLastTime()
{
	GetCoreState().AppLastTime = GetCoreState().AppCurrentTime;
}

double FApp::GetDeltaTime()
{
	return GetCoreState().AppDeltaTime;
}

void FApp::SetDeltaTime(double Seconds)
{
	GetCoreState().AppDeltaTime = Seconds;
}

double FApp::GetGameTime()
{
	return GetCoreState().AppGameTime;
}

void FApp::SetGameTime(double Seconds)
{
	GetCoreState().AppGameTime = Seconds;
}

float FApp::GetVolumeMultiplier()
{
	return GetCoreState().VolumeMultiplier;
}

void FApp::SetVolumeMultiplier(float InVolumeMultiplier)
{
	GetCoreState().VolumeMultiplier = InVolumeMultiplier;
}

float FApp::GetUnfocusedVolumeMultiplier()
{
	return GetCoreState().UnfocusedVolumeMultiplier;
}

void FApp::SetUnfocusedVolumeMultiplier(float InVolumeMultiplier)
{
	// The state is updated even without a config cache; only the write to the engine ini depends
	// on GConfig.
	GetCoreState().UnfocusedVolumeMultiplier = InVolumeMultiplier;
	// The engine keeps the choice for the next start.
	if (GConfig)
	{
		GConfig->SetFloat(TEXT("Audio"), TEXT("UnfocusedVolumeMultiplier"), InVolumeMultiplier, GEngineIni);
	}
}

const TCHAR* LexToString(EBuildConfiguration Configuration)
{
	switch (Configuration)
	{
	case EBuildConfiguration::Debug:
		return TEXT("Debug");
	case EBuildConfiguration::DebugGame:
		return TEXT("DebugGame");
	case EBuildConfiguration::Development:
		return TEXT("Development");
	case EBuildConfiguration::Shipping:
		return TEXT("Shipping");
	case EBuildConfiguration::Test:
		return TEXT("Test");
	default:
		return TEXT("Unknown");
	}
}
