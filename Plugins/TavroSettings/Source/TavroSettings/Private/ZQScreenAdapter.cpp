// The screen adapter. What it follows arrives with the screen profile work; until then it
// installs nothing, so stopping has nothing to remove.
#include "ZQScreenAdapter.h"

FZQScreenAdapter::~FZQScreenAdapter()
{
	Stop();
}

void FZQScreenAdapter::Start()
{
}

void FZQScreenAdapter::Stop()
{
}
