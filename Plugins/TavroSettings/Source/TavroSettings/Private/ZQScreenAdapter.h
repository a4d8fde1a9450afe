// The screen adapter: the screen profile and OS scale inputs of the runtime.
#pragma once

#include "CoreMinimal.h"

class FZQRuntime;

class FZQScreenAdapter
{
public:
	explicit FZQScreenAdapter(FZQRuntime& InRuntime) : Runtime(InRuntime) {}
	~FZQScreenAdapter();

	// Starts following the display, the console variables and the command line.
	void Start();
	// Removes what Start installed; safe to call more than once.
	void Stop();

private:
	FZQRuntime& Runtime;
};
