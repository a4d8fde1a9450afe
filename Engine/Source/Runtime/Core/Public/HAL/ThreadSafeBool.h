// Mirrors the engine's HAL/ThreadSafeBool.h: FThreadSafeBool.
#pragma once

#include <atomic>

// Holds one flag in a std::atomic<bool>, so single reads and writes need no lock; AtomicSet
// returns the previous value, while a read followed by a write stays two steps.
class FThreadSafeBool
{
public:
	FThreadSafeBool(bool bValue = false) : Value(bValue) {}
	FThreadSafeBool(const FThreadSafeBool& Other) : Value(bool(Other)) {}
	FThreadSafeBool& operator=(const FThreadSafeBool& Other)
	{
		Value = bool(Other);
		return *this;
	}
	FThreadSafeBool& operator=(bool bNewValue)
	{
		Value = bNewValue;
		return *this;
	}
	operator bool() const { return Value.load(); }
	bool AtomicSet(bool bNewValue) { return Value.exchange(bNewValue); }

private:
	std::atomic<bool> Value;
};
