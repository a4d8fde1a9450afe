// Mirrors the engine's Containers/ContainerAllocationPolicies.h: FDefaultAllocator, TSizedDefaultAllocator, TInlineAllocator, TFixedAllocator, FDefaultSetAllocator, TInlineSetAllocator.
#pragma once

#include "HAL/Platform.h"

// Allocation policies are accepted for source compatibility; every container of the stand-in
// allocates from the heap.
class FDefaultAllocator
{
};
template <int32 IndexSize>
class TSizedDefaultAllocator
{
};
template <uint32 NumInlineElements, typename SecondaryAllocator = FDefaultAllocator>
class TInlineAllocator
{
};
template <uint32 NumInlineElements>
class TFixedAllocator
{
};
class FDefaultSetAllocator
{
};
template <uint32 NumInlineElements>
class TInlineSetAllocator
{
};
