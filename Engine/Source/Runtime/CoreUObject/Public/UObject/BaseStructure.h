// The stand-in's own: TBaseStructure, which the engine declares in UObject/Class.h (included from there).
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class UScriptStruct;

// The script struct of a C++ type that is not a USTRUCT of its own (the core maths types).
template <typename T>
struct TBaseStructure
{
	static UScriptStruct* Get() { return T::StaticStruct(); }
};

#define TAVRO_DECLARE_BASE_STRUCTURE(Type)          \
	template <>                                     \
	struct COREUOBJECT_API TBaseStructure<Type>     \
	{                                               \
		static UScriptStruct* Get();                \
	};                                              \
	template <>                                     \
	COREUOBJECT_API UScriptStruct* StaticStruct<Type>();

template <typename T>
UScriptStruct* StaticStruct()
{
	return TBaseStructure<T>::Get();
}
