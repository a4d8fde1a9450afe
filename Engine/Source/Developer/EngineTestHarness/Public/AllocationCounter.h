// Counts the heap allocations the current thread makes while a counter is alive. A test program
// that links it gets global allocation functions that report to it.
#pragma once

#include <cstdint>

class FAllocationCounter
{
public:
	FAllocationCounter();
	~FAllocationCounter();
	FAllocationCounter(const FAllocationCounter&) = delete;
	FAllocationCounter& operator=(const FAllocationCounter&) = delete;

	int64_t GetCount() const;

private:
	int64_t Start;
	bool bWasCounting;
};
