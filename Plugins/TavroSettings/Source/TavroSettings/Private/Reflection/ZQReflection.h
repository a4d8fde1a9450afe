// Calling reflected functions by name: finding classes and targets, turning text into parameter
// values, and reading results back into core values.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"
#include "ZQValue.h"

#include <string>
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

// A parameter's kind, as the conversion of a text into it goes.
enum class EZQParamKind : uint8
{
	String,
	Bool,
	Enum,
	Numeric,
	Name,
	Text,
	Struct,
	Object,
	Unsupported,
};

// Where a reflect binding's target lives: a subsystem of one of four scopes, else the class default object.
enum class EZQReflectScope : uint8
{
	ClassDefault,
	Engine,
	GameInstance,
	LocalPlayer,
	World,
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
	// ParamFromValue in two steps, the kind found once for a parameter converted again and again.
	EZQParamKind ClassifyParam(const FProperty* Property);
	bool ParamFromText(EZQParamKind Kind, const FProperty* Property, void* Memory, const FZQReflectArg& Arg, FString& OutError);
	bool ParseEnumValue(const UEnum* Enum, const FNumericProperty* Underlying, void* Memory, const FString& Text, FString& OutError);
	bool Parse2DValue(const FStructProperty* Property, void* Memory, const FZQReflectArg& Arg, FString& OutError);
	bool PropertyToValue(const FProperty* Property, const void* Memory, zq::Value& Out, FString& OutEnumName, FString& OutError);
	bool ParseBoolWord(const FString& Text, bool& bOut);
	bool Parse2D(const FString& Text, double& OutX, double& OutY);
	// Finds a function by name on the class and its super classes; a name the engine never saw finds nothing.
	UFunction* FindFunction(const UClass* Class, const FString& Name);
	// The scope a binding's target lives in: the one written (ignoring case; another word means the
	// class default object), else the subsystem kind of the class.
	EZQReflectScope ResolveScope(const UClass* Class, const FString& WrittenScope);
	// The scope's subsystem of the class (the binding's player for a local player's, else the first
	// local player), else the class default object; null when the scope has none.
	UObject* FindScopedTarget(UClass* Class, EZQReflectScope Scope, ULocalPlayer* Player);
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

// One reflected function's call, prepared once for a binding: the parameters its texts name found,
// those texts converted into a parameter block that is kept and reused, and the parameter that takes
// the setting's value, if any, converted anew for each call. Calls give what FZQReflectCall::CallOnObject
// gives for the same function and arguments. The block's values are destroyed before every garbage
// collection, so that a function that goes away never leaves one behind; the next call makes them again.
class FZQPreparedCall
{
public:
	FZQPreparedCall() = default;
	~FZQPreparedCall();
	FZQPreparedCall(const FZQPreparedCall&) = delete;
	FZQPreparedCall& operator=(const FZQPreparedCall&) = delete;

	// The function prepared for, while it exists.
	UFunction* GetFunction() const { return PreparedFunction.Get(); }
	// It has a parameter for the value of each call.
	bool TakesValue() const { return bHasValue; }
	// A call runs: its block is in use.
	bool IsInCall() const { return bInCall; }
	// The binding's parameters that name an input of the function take their texts; ValueParam, when
	// given, takes the value text of each call and is left out of those.
	void Prepare(UFunction* Function, const FProperty* ValueParam, const std::vector<zq::Parameter>& Params);
	// The value for the next call: its text as an engine string, whose room is kept, or as UTF-8 that
	// lives until the call, which a text parameter takes without an engine string between.
	FString& GetValueText()
	{
		ValueUtf8 = nullptr;
		return Value.Arg.Value;
	}
	void SetValueUtf8(const std::string& Text) { ValueUtf8 = &Text; }
	// What CallOnObject gives for the target, the function and the arguments: the value text, then the
	// binding's texts. On the game thread only; Function is the one prepared for, as GetFunction gave
	// it, and the call is not in use.
	FZQReflectCallResult Call(UObject* Target, UFunction* Function);
	// The same without a result to build: true when the function ran, with OutError empty on
	// success; OutResult, when given, takes the return value.
	bool Invoke(UObject* Target, UFunction* Function, FString& OutError, FZQReflectCallResult* OutResult = nullptr);
	// Destroys the block's values; the next call makes them again. Nothing while a call runs.
	void EmptyParms();

private:
	struct FArgument
	{
		FProperty* Property = nullptr;
		EZQParamKind Kind = EZQParamKind::Unsupported;
		FZQReflectArg Arg;
		// The call may write it (an output, or any parameter of a function without native code): it is
		// converted again before every call.
		bool bConvertEachCall = false;
	};
	bool ConvertArgument(const FArgument& Argument, FString& OutError) const;
	// The value for this call into its parameter.
	bool ConvertValue(FString& OutError);
	// Allocates and initialises the block and converts the binding's texts into it; false only when
	// the block cannot be allocated.
	bool FillParms(const UFunction* Function);

	TWeakObjectPtr<UFunction> PreparedFunction;
	FString FunctionName;
	bool bCallable = false;
	FProperty* ReturnValue = nullptr;
	bool bHasValue = false;
	// The value's parameter is a text, which a UTF-8 value is written into without a conversion between.
	bool bValueTakesText = false;
	FArgument Value;
	const std::string* ValueUtf8 = nullptr;
	TArray<FArgument> Constants;
	// Set when a binding text did not convert: each call reports it, after the value's conversion.
	FString ConstantError;
	uint8* Parms = nullptr;
	int32 ParmsAlignment = 1;
	bool bParmsFilled = false;
	// Once the block is filled: the function is callable, the binding's texts converted without
	// fault and none converted again for each call, and nothing comes back; only the value is written.
	bool bOnlyValueEachCall = false;
	bool bInCall = false;
	FDelegateHandle PreGarbageCollectHandle;
};
