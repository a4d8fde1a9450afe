// Mirrors the engine's UObject/Stack.h: FFrame.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Script.h"

class UObject;
class UFunction;
class FField;
class FFieldClass;
class FProperty;

// The frame of one reflected call: the function, the object and the parameter block. Native
// thunks read their parameters from Locals; P_GET_* step through them in declaration order.
struct COREUOBJECT_API FFrame
{
	FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame = nullptr, FField* InPropertyChainForCompiledIn = nullptr);

	UFunction* Node;
	UObject* Object;
	uint8* Code = nullptr;
	uint8* Locals;
	FFrame* PreviousFrame;
	// The next parameter that P_GET_* reads.
	FField* PropertyChainForCompiledIn;
	FProperty* MostRecentProperty = nullptr;
	uint8* MostRecentPropertyAddress = nullptr;

	// Copies the next parameter of the block into Result (or leaves a pointer to it for references).
	void StepCompiledIn(void* Result, const FFieldClass* ExpectedPropertyType = nullptr);
	template <class TProperty>
	void StepCompiledIn(void* Result)
	{
		StepCompiledIn(Result, TProperty::StaticClass());
	}
	// The address of the next parameter in the block; for out and reference parameters.
	template <class TProperty, typename TNativeType>
	TNativeType& StepCompiledInRef(void* TemporaryBuffer)
	{
		return *static_cast<TNativeType*>(StepCompiledInRefAddress(TemporaryBuffer));
	}
	void* StepCompiledInRefAddress(void* TemporaryBuffer);
};
