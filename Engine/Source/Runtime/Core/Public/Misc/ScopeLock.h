// Mirrors the engine's Misc/ScopeLock.h: FScopeLock.
#pragma once

#include "HAL/CriticalSection.h"

// Holds a critical section from construction until Unlock or the end of the scope, whichever comes
// first; the pointer given must not be null.
class FScopeLock
{
public:
	explicit FScopeLock(FCriticalSection* InSynchObject) : SynchObject(InSynchObject) { SynchObject->Lock(); }
	~FScopeLock() { Unlock(); }
	FScopeLock(const FScopeLock&) = delete;
	FScopeLock& operator=(const FScopeLock&) = delete;
	void Unlock()
	{
		if (SynchObject)
		{
			SynchObject->Unlock();
			// Makes a second Unlock, or the destructor after it, do nothing.
			SynchObject = nullptr;
		}
	}

private:
	FCriticalSection* SynchObject;
};
