// Mirrors the engine's Containers/ContainersFwd.h.
#pragma once

#include "Containers/ContainerAllocationPolicies.h"

// Declares the container templates and string classes so that headers can name them without their
// definitions. Default template arguments are given here because C++ accepts each only once, which
// is why the definitions in Array.h and Map.h repeat the parameters without defaults. TMap and
// TMultiMap default to key functions differing in the duplicates flag.
template <typename T, typename Allocator = FDefaultAllocator>
class TArray;
template <typename T>
class TArrayView;
template <typename T>
using TConstArrayView = TArrayView<const T>;
template <typename ElementType, bool bInAllowDuplicateKeys = false>
struct DefaultKeyFuncs;
template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>, typename Allocator = FDefaultSetAllocator>
class TSet;
template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys>
struct TDefaultMapHashableKeyFuncs;
template <typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator, typename KeyFuncs = TDefaultMapHashableKeyFuncs<InKeyType, InValueType, false>>
class TMap;
template <typename KeyType, typename ValueType, typename SetAllocator = FDefaultSetAllocator, typename KeyFuncs = TDefaultMapHashableKeyFuncs<KeyType, ValueType, true>>
class TMultiMap;
class FString;
class FName;
class FText;
