// The test program's global allocation functions, counting the allocations of threads that hold
// an FAllocationCounter.
#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace
{
	// The tallies are per thread and only grow: nothing resets them and frees do not subtract. A
	// counter therefore reports differences from its own starting values.
	thread_local bool bCounting = false;
	thread_local int64_t Count = 0;
	thread_local int64_t Bytes = 0;

	// Counts the request before it tries to allocate, so a failed request counts too. Failure is a
	// null return, which the nothrow operators pass on and AllocateOrThrow turns into bad_alloc.
	void* Allocate(std::size_t Size, std::size_t Alignment)
	{
		if (bCounting)
		{
			++Count;
			Bytes += static_cast<int64_t>(Size);
		}
		void* Memory = nullptr;
		// malloc guarantees alignment only up to max_align_t; where that is 16, a request for 64
		// goes to posix_memalign. Memory from both is released with free, so the delete operators
		// can ignore size and alignment.
		if (Alignment <= alignof(std::max_align_t))
		{
			// malloc(0) may return null, which would read as failure, so one byte is requested;
			// Bytes still grows by 0.
			Memory = std::malloc(Size > 0 ? Size : 1);
		}
		else if (posix_memalign(&Memory, Alignment, Size > 0 ? Size : 1) != 0)
		{
			Memory = nullptr;
		}
		return Memory;
	}

	void* AllocateOrThrow(std::size_t Size, std::size_t Alignment)
	{
		if (void* Memory = Allocate(Size, Alignment))
		{
			return Memory;
		}
		throw std::bad_alloc();
	}
}

// Counters nest by snapshot: if an outer one starts at Count 10 and an inner one at 13, two more
// allocations give 2 inside and 5 outside.
FAllocationCounter::FAllocationCounter() : Start(Count), StartBytes(Bytes), bWasCounting(bCounting)
{
	bCounting = true;
}

FAllocationCounter::~FAllocationCounter()
{
	// Restoring the saved flag, not clearing it, keeps an enclosing counter running. Counters must
	// end in reverse order, on the thread that made them.
	bCounting = bWasCounting;
}

int64_t FAllocationCounter::GetCount() const
{
	// Count is the calling thread's, so ask on the thread that made the counter.
	return Count - Start;
}

int64_t FAllocationCounter::GetBytes() const
{
	return Bytes - StartBytes;
}

void* operator new(std::size_t Size)
{
	return AllocateOrThrow(Size, alignof(std::max_align_t));
}
void* operator new[](std::size_t Size)
{
	return AllocateOrThrow(Size, alignof(std::max_align_t));
}
void* operator new(std::size_t Size, std::align_val_t Alignment)
{
	return AllocateOrThrow(Size, static_cast<std::size_t>(Alignment));
}
void* operator new[](std::size_t Size, std::align_val_t Alignment)
{
	return AllocateOrThrow(Size, static_cast<std::size_t>(Alignment));
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
	return Allocate(Size, alignof(std::max_align_t));
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept
{
	return Allocate(Size, alignof(std::max_align_t));
}
void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
	return Allocate(Size, static_cast<std::size_t>(Alignment));
}
void* operator new[](std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept
{
	return Allocate(Size, static_cast<std::size_t>(Alignment));
}
void operator delete(void* Memory) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory) noexcept
{
	std::free(Memory);
}
void operator delete(void* Memory, std::size_t) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory, std::size_t) noexcept
{
	std::free(Memory);
}
void operator delete(void* Memory, std::align_val_t) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory, std::align_val_t) noexcept
{
	std::free(Memory);
}
void operator delete(void* Memory, std::size_t, std::align_val_t) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory, std::size_t, std::align_val_t) noexcept
{
	std::free(Memory);
}
void operator delete(void* Memory, const std::nothrow_t&) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory, const std::nothrow_t&) noexcept
{
	std::free(Memory);
}
