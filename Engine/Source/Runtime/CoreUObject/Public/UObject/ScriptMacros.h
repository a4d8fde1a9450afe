// Mirrors the engine's UObject/ScriptMacros.h.
#pragma once

// Macros of native function thunks. The reflection generator writes the thunks of reflected
// functions; these are for hand-written ones (CustomThunk functions).

#include "UObject/Script.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"

// Builds native thunks whose signature matches FNativeFuncPtr. The P_ macros rely on the parameter
// names Context and Stack that it introduces. A thunk body reads its arguments with one P_GET_
// macro each, in the order of the function's parameters, because each one steps the frame onward;
// then it uses P_FINISH once, and only then calls the real function through P_THIS.
#define DECLARE_FUNCTION(func) static void func(UObject* Context, FFrame& Stack, RESULT_DECL)
#define DEFINE_FUNCTION(func) void func(UObject* Context, FFrame& Stack, RESULT_DECL)

#define P_THIS_OBJECT (Context)
// An unchecked cast: the object must really be a ClassType. P_THIS also needs ThisClass to name
// the class in the thunk's scope.
#define P_THIS_CAST(ClassType) static_cast<ClassType*>(P_THIS_OBJECT)
#define P_THIS P_THIS_CAST(ThisClass)
// !! turns the pointer into 1 or 0, so a non-null Code moves on by one and a null Code stays null.
#define P_FINISH Stack.Code += !!Stack.Code;
#define P_NATIVE_BEGIN
#define P_NATIVE_END

// Expands to two statements and declares a local, so it cannot be the body of an if without
// braces.
#define P_GET_PROPERTY(PropertyType, ParamName)                                     \
	PropertyType::TCppType ParamName = PropertyType::GetDefaultPropertyValue();     \
	Stack.StepCompiledIn<PropertyType>(&ParamName);
// The reference binds to whatever StepCompiledInRef returns, which need not be the Temp, so read
// and write only ParamName.
#define P_GET_PROPERTY_REF(PropertyType, ParamName)                                                              \
	PropertyType::TCppType ParamName##Temp = PropertyType::GetDefaultPropertyValue();                            \
	PropertyType::TCppType& ParamName = Stack.StepCompiledInRef<PropertyType, PropertyType::TCppType>(&ParamName##Temp);
#define P_GET_UBOOL(ParamName)             \
	bool ParamName = false;                \
	Stack.StepCompiledIn<FBoolProperty>(&ParamName);
#define P_GET_UBOOL_REF(ParamName)                                                  \
	bool ParamName##Temp = false;                                                   \
	bool& ParamName = Stack.StepCompiledInRef<FBoolProperty, bool>(&ParamName##Temp);
#define P_GET_OBJECT(ObjectType, ParamName)   \
	ObjectType* ParamName = nullptr;          \
	Stack.StepCompiledIn<FObjectPropertyBase>(&ParamName);
#define P_GET_STRUCT(StructType, ParamName) \
	StructType ParamName;                   \
	Stack.StepCompiledIn<FStructProperty>(&ParamName);
#define P_GET_STRUCT_REF(StructType, ParamName) \
	StructType ParamName##Temp;                 \
	StructType& ParamName = Stack.StepCompiledInRef<FStructProperty, StructType>(&ParamName##Temp);
// Starts from 0 even if the enum has no enumerator of that value.
#define P_GET_ENUM(EnumType, ParamName)                \
	EnumType ParamName = static_cast<EnumType>(0);     \
	Stack.StepCompiledIn<FProperty>(&ParamName);
#define P_GET_ENUM_REF(EnumType, ParamName)                \
	EnumType ParamName##Temp = static_cast<EnumType>(0);   \
	EnumType& ParamName = Stack.StepCompiledInRef<FProperty, EnumType>(&ParamName##Temp);
#define P_GET_TARRAY(ElementType, ParamName) \
	TArray<ElementType> ParamName;           \
	Stack.StepCompiledIn<FArrayProperty>(&ParamName);
// An element type with a comma, such as TPair<A, B>, would be split into two macro arguments; give
// it an alias first.
#define P_GET_TARRAY_REF(ElementType, ParamName)  \
	TArray<ElementType> ParamName##Temp;          \
	TArray<ElementType>& ParamName = Stack.StepCompiledInRef<FArrayProperty, TArray<ElementType>>(&ParamName##Temp);
