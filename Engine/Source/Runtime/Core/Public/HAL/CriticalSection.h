// Mirrors the engine's HAL/CriticalSection.h: FCriticalSection, FRWLock.
#pragma once

#include <mutex>
#include <shared_mutex>

// Recursive lock: its owning thread may lock again, with one Unlock per Lock.
class FCriticalSection
{
public:
	void Lock() { Mutex.lock(); }
	bool TryLock() { return Mutex.try_lock(); }
	void Unlock() { Mutex.unlock(); }

private:
	std::recursive_mutex Mutex;
};

// Many readers or one writer; a thread holding it must not lock again.
class FRWLock
{
public:
	void ReadLock() { Mutex.lock_shared(); }
	void ReadUnlock() { Mutex.unlock_shared(); }
	void WriteLock() { Mutex.lock(); }
	void WriteUnlock() { Mutex.unlock(); }

private:
	std::shared_mutex Mutex;
};
