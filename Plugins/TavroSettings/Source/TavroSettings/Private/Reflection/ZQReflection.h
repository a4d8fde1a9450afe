// Calling reflected functions by name: finding classes and targets, turning text into parameter
// values, and reading results back into core values.
#pragma once

#include "CoreMinimal.h"
#include "ZQValue.h"

#include <vector>

class FProperty;
class FNumericProperty;
class FStructProperty;
class UClass;
class UEnum;
class UFunction;
class ULocalPlayer;
class UObject;

namespace zq
{
	struct BindSpec;
	struct Parameter;
}

// One argument of a call by name.
struct FZQReflectArg
{
	// Matched against the parameter names ignoring case.
	FString Name;
	FString Value;
	// For an object parameter; null when the text is to be used.
	UObject* Object = nullptr;
	// The argument was written `$output`: OutputX and OutputY hold the output size.
	bool bOutput = false;
	double OutputX = 0.0;
	double OutputY = 0.0;
};

struct FZQReflectCallResult
{
	bool bCalled = false;
	// None when nothing was read back.
	zq::Value Value;
	// The enumerator's name when the value read back is an enum.
	FString EnumName;
	// Empty on success.
	FString Error;
};

// What placeholders of a parameter's value text stand for.
struct FZQValueContext
{
	int32 OutputX = 0;
	int32 OutputY = 0;
	double Percent = 0.0;
	double Value = 0.0;
};

namespace ZQReflect
{
	// The class of a full object path ("/Script/Module.Class") or of a short class name; null for an
	// empty path, off the game thread, or when a short name matches several classes (OutError then
	// says so). Found classes are cached weakly for the rest of the process.
	UClass* FindClass(const FString& Path, FString* OutError = nullptr);
	// A recipe may call only what a designer could call from Blueprint.
	bool IsCallableFromBlueprints(const UFunction* Function);
	FZQReflectCallResult CallFunction(UObject* Target, UFunction* Function, const TArray<FZQReflectArg>& Args, const FString& OutputParam);
	// The first parameter of the function with that name, ignoring case.
	FProperty* FindParam(const UFunction* Function, const FString& Name);
	// The first parameter that is not the return value; null when there is none.
	FProperty* FindFirstInputParam(const UFunction* Function);
	bool ParamFromValue(const FProperty* Property, void* Memory, const FZQReflectArg& Arg, FString& OutError);
	bool ParseEnumValue(const UEnum* Enum, const FNumericProperty* Underlying, void* Memory, const FString& Text, FString& OutError);
	bool Parse2DValue(const FStructProperty* Property, void* Memory, const FZQReflectArg& Arg, FString& OutError);
	bool PropertyToValue(const FProperty* Property, const void* Memory, zq::Value& Out, FString& OutEnumName, FString& OutError);
	bool ParseBoolWord(const FString& Text, bool& bOut);
	bool Parse2D(const FString& Text, double& OutX, double& OutY);
	// Finds a function by name on the class and its super classes; a name the engine never saw finds nothing.
	UFunction* FindFunction(const UClass* Class, const FString& Name);
}

namespace ZQDrivers
{
	// The text of a parameter value: `$output` gives "WxH" of the output size, `$percent` and `$value`
	// the context's numbers, the words true and false "1" and "0", else the text itself.
	FString ExpandValuePlaceholders(const FString& ValueSource, const FZQValueContext& Context);
}

namespace ZQReflectDriver
{
	// The binding's parameters that name an input of the function, except the excluded name; each
	// keeps its name as written and its value text.
	TArray<FZQReflectArg> CollectCallArguments(const UFunction* Function, const std::vector<zq::Parameter>& Params, const FString& Excluded);
}

// A reflect binding resolved for a player (or none).
struct FZQReflectBinding
{
	const zq::BindSpec* Bind = nullptr;
	ULocalPlayer* Player = nullptr;

	// The object the binding calls: a subsystem of its scope, else the class default object.
	UObject* ResolveTarget() const;
};

struct FZQReflectCall
{
	static TArray<FZQReflectArg> MakeParams(const std::vector<zq::Parameter>& Params, const FZQValueContext& Context);
	static FZQReflectCallResult CallOnObject(UObject* Target, const FString& Function, const TArray<FZQReflectArg>& Args, const FString& OutputParam);
	static FZQReflectCallResult CallOnClassDefault(const FString& ClassPath, const FString& Function, const TArray<FZQReflectArg>& Args, const FString& OutputParam);
};
