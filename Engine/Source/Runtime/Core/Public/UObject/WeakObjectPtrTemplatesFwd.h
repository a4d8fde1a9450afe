// Mirrors the engine's UObject/WeakObjectPtrTemplatesFwd.h.
#pragma once

// Declared here so that delegates can bind object methods weakly; the object module defines them.
// Define TWeakObjectPtr without repeating these default arguments.
class UObject;
struct FWeakObjectPtr;
template <class T = UObject, class TWeakObjectPtrBase = FWeakObjectPtr>
struct TWeakObjectPtr;
