/*
 * Numbers new delegate handles from one atomic counter, starting at 1.
 */
#include "Delegates/IDelegateInstance.h"

#include <atomic>

FDelegateHandle::FDelegateHandle(EGenerateNewHandleType)
{
	static std::atomic<uint64> NextID{1};
	ID = NextID++;
}
