// Mirrors the engine's Containers/Queue.h: TQueue.
#pragma once

#include "HAL/Platform.h"
#include "Templates/UnrealTemplate.h"

#include <deque>
#include <mutex>

// A deque guarded by one mutex, which each operation holds for its whole duration whichever mode
// is chosen. Elements enter at the back and leave from the front, and reading from an empty queue
// returns false instead of waiting.
enum class EQueueMode
{
	Mpsc,
	Spsc
};

// A first-in first-out queue, safe to fill from several threads.
template <typename T, EQueueMode Mode = EQueueMode::Spsc>
class TQueue
{
public:
	bool Enqueue(const T& Item)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Items.push_back(Item);
		return true;
	}
	bool Enqueue(T&& Item)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Items.push_back(MoveTemp(Item));
		return true;
	}
	bool Dequeue(T& OutItem)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (Items.empty())
		{
			return false;
		}
		// Moving out and popping share one lock, so no other consumer can see the moved-from front
		// element.
		OutItem = MoveTemp(Items.front());
		Items.pop_front();
		return true;
	}
	bool Pop()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (Items.empty())
		{
			return false;
		}
		Items.pop_front();
		return true;
	}
	bool Peek(T& OutItem) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		if (Items.empty())
		{
			return false;
		}
		OutItem = Items.front();
		return true;
	}
	// The answer may be outdated once the lock is released, so consumers should rely on the result
	// of Dequeue.
	bool IsEmpty() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Items.empty();
	}
	void Empty()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Items.clear();
	}

private:
	mutable std::mutex Mutex;
	std::deque<T> Items;
};
