// The fixture engine's test harness.
#pragma once
