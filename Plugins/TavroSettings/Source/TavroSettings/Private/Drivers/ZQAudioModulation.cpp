// The calls of the optional Audio Modulation plugin that the audio drivers make, reached by class path.
#include "Drivers/ZQAudioModulation.h"

#include "CoreGlobals.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <cstddef>
#include <memory>

namespace
{
	const TCHAR* const ModulationStaticsPath = TEXT("/Script/AudioModulation.AudioModulationStatics");

	// The parameter block of a function call, initialised and destroyed with the function's layout.
	class FParameterBlock
	{
	public:
		// Allocates whole max_align_t units so that a parameter of any ordinary alignment fits.
		// The added unit covers the division's remainder and keeps the array non-empty: with
		// 16-byte units, 24 bytes of parameters give 24 / 16 + 1 = 2 units, and 0 bytes give 1.
		explicit FParameterBlock(UFunction& InFunction)
			: Function(InFunction)
			, Storage(new std::max_align_t[Function.ParmsSize / sizeof(std::max_align_t) + 1]())
		{
			Function.InitializeStruct(Get());
		}
		~FParameterBlock() { Function.DestroyStruct(Get()); }
		// A copy would run DestroyStruct twice on the same parameter values.
		FParameterBlock(const FParameterBlock&) = delete;
		FParameterBlock& operator=(const FParameterBlock&) = delete;

		uint8* Get() const { return reinterpret_cast<uint8*>(Storage.get()); }

	private:
		// Must stay declared before Storage, whose initialiser reads ParmsSize through this
		// reference.
		UFunction& Function;
		std::unique_ptr<std::max_align_t[]> Storage;
	};

	// Returns null for a missing name, a local variable or the return value. CastField passes that
	// null on, so the caller tests presence and type in one check.
	FProperty* FindParameter(const UFunction& Function, const TCHAR* Name)
	{
		FProperty* Property = Function.FindPropertyByName(FName(Name));
		return Property && Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm) ? Property : nullptr;
	}
}

namespace ZQAudio
{
	// Returns an empty string once the call has been made, otherwise the reason it was not. Leave
	// Value unset for a function that has no such parameter.
	FString CallBusMixFunction(const TCHAR* FunctionName, UObject* WorldContextObject, UObject* Bus, TOptional<float> Value)
	{
		if (!IsInGameThread())
		{
			return TEXT("reflection calls run on the game thread only");
		}
		// FindObject only finds a class already in memory and loads nothing, so an absent plugin
		// ends here with a message.
		UClass* Class = FindObject<UClass>(nullptr, ModulationStaticsPath);
		if (!Class)
		{
			return FString::Printf(TEXT("class %s is not loaded"), ModulationStaticsPath);
		}
		UFunction* Function = Class->FindFunctionByName(FName(FunctionName));
		if (!Function)
		{
			return FString::Printf(TEXT("%s has no function %s"), ModulationStaticsPath, FunctionName);
		}
		// Static library functions have no instance of their own, so the class default object
		// receives the call.
		UObject* Target = Class->GetDefaultObject();
		if (!Target)
		{
			return FString::Printf(TEXT("%s has no default object"), ModulationStaticsPath);
		}

		FParameterBlock Parameters(*Function);
		const FObjectPropertyBase* ContextParam = CastField<FObjectPropertyBase>(FindParameter(*Function, TEXT("WorldContextObject")));
		const FObjectPropertyBase* BusParam = CastField<FObjectPropertyBase>(FindParameter(*Function, TEXT("Bus")));
		const FNumericProperty* FadeParam = CastField<FNumericProperty>(FindParameter(*Function, TEXT("FadeTime")));
		const FNumericProperty* ValueParam = CastField<FNumericProperty>(FindParameter(*Function, TEXT("Value")));
		// Checked before anything is written, so a changed signature yields a message instead of a
		// write through a null property.
		if (!ContextParam || !BusParam || !FadeParam || (Value.IsSet() && !ValueParam))
		{
			return FString::Printf(TEXT("%s.%s takes other parameters"), ModulationStaticsPath, FunctionName);
		}
		// A null Bus skips this check and is passed on as null.
		if (Bus && !Bus->IsA(BusParam->PropertyClass))
		{
			return FString::Printf(TEXT("%s is not a %s"), *Bus->GetName(), *BusParam->PropertyClass->GetName());
		}
		ContextParam->SetObjectPropertyValue(ContextParam->ContainerPtrToValuePtr<void>(Parameters.Get()), WorldContextObject);
		BusParam->SetObjectPropertyValue(BusParam->ContainerPtrToValuePtr<void>(Parameters.Get()), Bus);
		// The setter takes a double and stores it at the property's own width, so float and double
		// parameters both work.
		FadeParam->SetFloatingPointPropertyValue(FadeParam->ContainerPtrToValuePtr<void>(Parameters.Get()), 0.1);
		if (Value.IsSet())
		{
			ValueParam->SetFloatingPointPropertyValue(ValueParam->ContainerPtrToValuePtr<void>(Parameters.Get()), double(Value.GetValue()));
		}
		Target->ProcessEvent(Function, Parameters.Get());
		return FString();
	}
}
