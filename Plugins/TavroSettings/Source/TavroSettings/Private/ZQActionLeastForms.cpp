// A least form of the quality benchmark that the benchmark button runs, until the engine-value
// work lands.
#include "ZQRuntime.h"

bool FZQRuntime::RunQualityBenchmark()
{
	return false;
}
