// Mirrors the engine's UObject/ScriptDelegates.h: FScriptDelegate, FMulticastScriptDelegate, TBaseDynamicDelegate, TBaseDynamicMulticastDelegate.
#pragma once

// Dynamic delegates: bindings of an object and the name of one of its reflected functions, called
// through the reflection system with a parameter block. DECLARE_DYNAMIC_* declarations are read by
// the reflection generator, which writes the delegate classes into the header's X.generated.h.

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class UObject;
class UFunction;

namespace UE::Delegates::Private
{
	// "&UMyClass::HandleThing" -> "HandleThing", the name the dynamic-binding macros bind to.
	COREUOBJECT_API FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName);

	// Whether a handler's parameters match a delegate signature (same count, sizes and offsets).
	COREUOBJECT_API bool CanBindToSignature(const UObject* Object, FName FunctionName, const UFunction* Signature);
}

#define STATIC_FUNCTION_FNAME(str) UE::Delegates::Private::GetTrimmedMemberFunctionName(str)

// A single binding: an object held weakly and a function name.
class COREUOBJECT_API FScriptDelegate
{
public:
	FScriptDelegate() = default;

	void BindUFunction(UObject* InObject, const FName& InFunctionName);
	// Bound to a live object that has a reflected function of the bound name.
	bool IsBound() const;
	bool IsBoundToObject(const void* InUserObject) const;
	bool IsBoundToObjectEvenIfUnreachable(const void* InUserObject) const;
	// The binding's object is gone or it names no function; multicast lists drop such bindings.
	bool IsCompactable() const;
	void Unbind();
	void Clear() { Unbind(); }

	UObject* GetUObject();
	const UObject* GetUObject() const;
	UObject* GetUObjectEvenIfUnreachable() const;
	FName GetFunctionName() const { return FunctionName; }

	template <class UObjectTemplate>
	FString ToString() const
	{
		return Describe();
	}

	// Calls the bound function with a parameter block laid out as its parameters.
	template <class UObjectTemplate>
	void ProcessDelegate(void* Parameters) const
	{
		Invoke(Parameters);
	}

	bool operator==(const FScriptDelegate& Other) const;
	bool operator!=(const FScriptDelegate& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FScriptDelegate& Delegate) { return HashCombine(GetTypeHash(Delegate.Object), GetTypeHash(Delegate.FunctionName)); }

private:
	FString Describe() const;
	void Invoke(void* Parameters) const;

	FWeakObjectPtr Object;
	FName FunctionName;
};

// An ordered list of bindings. Adding drops bindings whose object died first; Broadcast calls a
// copy of the list in order, so handlers may add or remove bindings while it runs.
class COREUOBJECT_API FMulticastScriptDelegate
{
public:
	using FInvocationList = TArray<FScriptDelegate>;

	bool IsBound() const { return InvocationList.Num() > 0; }
	bool Contains(const FScriptDelegate& InDelegate) const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;

	// Appends without looking for an equal binding.
	void Add(const FScriptDelegate& InDelegate);
	void AddUnique(const FScriptDelegate& InDelegate);
	// Removes the first equal binding, then the dead ones.
	void Remove(const FScriptDelegate& InDelegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const UObject* Object);
	void Clear() { InvocationList.Empty(); }

	TArray<UObject*> GetAllObjects() const;
	TArray<UObject*> GetAllObjectsEvenIfUnreachable() const;
	int32 Num() const { return InvocationList.Num(); }

	template <class UObjectTemplate>
	FString ToString() const
	{
		return Describe();
	}

	template <class UObjectTemplate>
	void ProcessMulticastDelegate(void* Parameters) const
	{
		Broadcast(Parameters);
	}

	bool operator==(const FMulticastScriptDelegate& Other) const;

protected:
	void CompactInvocationList() const;
	FString Describe() const;
	void Broadcast(void* Parameters) const;
	void RemoveFirst(const UObject* InObject, FName InFunctionName);

	mutable FInvocationList InvocationList;
};

// Base of the generated single-cast delegate classes.
template <class DerivedType>
class TBaseDynamicDelegate : public FScriptDelegate
{
public:
	TBaseDynamicDelegate() = default;
	explicit TBaseDynamicDelegate(const FScriptDelegate& Other) : FScriptDelegate(Other) {}

	// Binds by name after checking that the function takes this delegate's parameters.
	void BindUFunction(UObject* InObject, const FName& InFunctionName)
	{
		if (UE::Delegates::Private::CanBindToSignature(InObject, InFunctionName, DerivedType::StaticSignatureFunction()))
		{
			FScriptDelegate::BindUFunction(InObject, InFunctionName);
		}
	}

	template <class UserClass, class MethodType>
	void __Internal_BindDynamic(UserClass* InUserObject, MethodType, FName InFunctionName)
	{
		static_assert(std::is_same_v<MethodType, typename DerivedType::template TMethodPtr<UserClass>>
				|| std::is_same_v<MethodType, typename DerivedType::template TConstMethodPtr<UserClass>>,
			"the handler's parameters do not match the dynamic delegate's signature");
		BindUFunction(ToObject(InUserObject), InFunctionName);
	}

	template <class UserClass>
	static UObject* ToObject(UserClass* InUserObject)
	{
		return const_cast<UObject*>(static_cast<const UObject*>(InUserObject));
	}
};

// Base of the generated multicast delegate classes; FDelegate is the matching single-cast type.
template <class DerivedType>
class TBaseDynamicMulticastDelegate : public FMulticastScriptDelegate
{
public:
	void Add(const FScriptDelegate& InDelegate)
	{
		if (UE::Delegates::Private::CanBindToSignature(InDelegate.GetUObjectEvenIfUnreachable(), InDelegate.GetFunctionName(), DerivedType::StaticSignatureFunction()))
		{
			FMulticastScriptDelegate::Add(InDelegate);
		}
	}
	void AddUnique(const FScriptDelegate& InDelegate)
	{
		if (UE::Delegates::Private::CanBindToSignature(InDelegate.GetUObjectEvenIfUnreachable(), InDelegate.GetFunctionName(), DerivedType::StaticSignatureFunction()))
		{
			FMulticastScriptDelegate::AddUnique(InDelegate);
		}
	}
	using FMulticastScriptDelegate::Remove;

	template <class UserClass, class MethodType>
	void __Internal_AddDynamic(UserClass* InUserObject, MethodType InMethod, FName InFunctionName)
	{
		CheckMethod<UserClass>(InMethod);
		FScriptDelegate Delegate;
		Delegate.BindUFunction(TBaseDynamicDelegate<DerivedType>::ToObject(InUserObject), InFunctionName);
		Add(Delegate);
	}
	template <class UserClass, class MethodType>
	void __Internal_AddUniqueDynamic(UserClass* InUserObject, MethodType InMethod, FName InFunctionName)
	{
		CheckMethod<UserClass>(InMethod);
		FScriptDelegate Delegate;
		Delegate.BindUFunction(TBaseDynamicDelegate<DerivedType>::ToObject(InUserObject), InFunctionName);
		AddUnique(Delegate);
	}
	template <class UserClass, class MethodType>
	void __Internal_RemoveDynamic(UserClass* InUserObject, MethodType InMethod, FName InFunctionName)
	{
		CheckMethod<UserClass>(InMethod);
		Remove(TBaseDynamicDelegate<DerivedType>::ToObject(InUserObject), InFunctionName);
	}
	template <class UserClass, class MethodType>
	bool __Internal_IsAlreadyBound(UserClass* InUserObject, MethodType InMethod, FName InFunctionName) const
	{
		CheckMethod<UserClass>(InMethod);
		return Contains(TBaseDynamicDelegate<DerivedType>::ToObject(InUserObject), InFunctionName);
	}

private:
	// The handler must take exactly the delegate's parameters.
	template <class UserClass, class MethodType>
	static void CheckMethod(MethodType)
	{
		static_assert(std::is_same_v<MethodType, typename DerivedType::template TMethodPtr<UserClass>>
				|| std::is_same_v<MethodType, typename DerivedType::template TConstMethodPtr<UserClass>>,
			"the handler's parameters do not match the dynamic delegate's signature");
	}
};

#define BindDynamic(UserObject, FuncName) __Internal_BindDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define AddDynamic(UserObject, FuncName) __Internal_AddDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define AddUniqueDynamic(UserObject, FuncName) __Internal_AddUniqueDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define RemoveDynamic(UserObject, FuncName) __Internal_RemoveDynamic(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))
#define IsAlreadyBound(UserObject, FuncName) __Internal_IsAlreadyBound(UserObject, FuncName, STATIC_FUNCTION_FNAME(TEXT(#FuncName)))

// The generator writes the delegate class for the line of each declaration.
#define TAVRO_DYNAMIC_DELEGATE_BODY BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _DELEGATE)
#define DECLARE_DYNAMIC_DELEGATE(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_OneParam(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_TwoParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_ThreeParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_FourParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_FiveParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_SixParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_SevenParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_EightParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_NineParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_RetVal(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_RetVal_ThreeParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_RetVal_FourParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_RetVal_FiveParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_RetVal_SixParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_RetVal_SevenParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_RetVal_EightParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_DELEGATE_RetVal_NineParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SixParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_SevenParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_EightParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
#define DECLARE_DYNAMIC_MULTICAST_DELEGATE_NineParams(...) TAVRO_DYNAMIC_DELEGATE_BODY
