// Counts the heap allocations the current thread makes while a counter is alive, and the bytes
// they ask for. A test program that links it gets global allocation functions that report to it.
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
	int64_t GetBytes() const;

private:
	int64_t Start;
	int64_t StartBytes;
	bool bWasCounting;
};
