// Mirrors the engine's Delegates/Delegate.h: FDefaultDelegateUserPolicy.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/WeakObjectPtrTemplatesFwd.h"

#include <functional>
#include <memory>
#include <type_traits>

// Implements single and multicast delegates whose calls are type-erased behind one signature. Each
// Create function packs a callable, its extra arguments and an optional liveness test into a
// TBinding, which TDelegate holds through a shared pointer; the Bind and Add functions forward to
// these factories. TMulticastDelegate keeps an array of such delegates and walks it backwards in
// Broadcast. While a broadcast runs, LockCount makes removals blank their entries instead of
// shifting the array, and the outermost broadcast compacts it at the end. The macros at the end
// only name instances of these templates.
template <bool bConst, typename Class, typename FuncType>
struct TMemFunPtrType;
// Spelled as a nested Type, the method parameter does not take part in deduction: UserClass comes
// from the object and the extra types from the trailing arguments. The compiler then picks the
// fitting overload of a method by this exact signature.
template <typename Class, typename Ret, typename... Args>
struct TMemFunPtrType<false, Class, Ret(Args...)>
{
	using Type = Ret (Class::*)(Args...);
};
// The const form, used by the factory overloads that take a const object, so that such an object
// can bind const methods.
template <typename Class, typename Ret, typename... Args>
struct TMemFunPtrType<true, Class, Ret(Args...)>
{
	using Type = Ret (Class::*)(Args...) const;
};

// An empty tag: the policy takes part in the delegate's type and adds no behaviour here.
struct FDefaultDelegateUserPolicy
{
};

// The primary template has no body; a delegate exists only for a function type such as
// void(int32), which the specialisation below takes apart.
template <typename FuncType, typename UserPolicy = FDefaultDelegateUserPolicy>
class TDelegate;
// Defined below for a void return alone, since a broadcast has no single result to hand back.
template <typename FuncType, typename UserPolicy = FDefaultDelegateUserPolicy>
class TMulticastDelegate;
// A second name for the same type, so the two can be mixed freely in signatures.
template <typename FuncType, typename UserPolicy = FDefaultDelegateUserPolicy>
using TTSMulticastDelegate = TMulticastDelegate<FuncType, UserPolicy>;

namespace UE::Delegates::Private
{
	// What a delegate is bound to: the call, whether its owner still lives, and the owner for
	// removal by object.
	template <typename Ret, typename... ParamTypes>
	struct TBinding
	{
		// Takes the delegate's own parameters; extra arguments given at creation are already
		// stored inside the callable.
		std::function<Ret(ParamTypes...)> Call;
		// Empty when no owner is tracked; IsBound then treats the binding as live for as long as
		// it exists.
		std::function<bool()> IsAlive;
		// Used for comparison, not for calls, and it may outlive the object. With multiple
		// inheritance a base and a derived pointer to one object can differ, so removal must use a
		// pointer that converts to the same address.
		const void* Object = nullptr;
		// Made once with each binding, so copies of a delegate share the handle and rebinding
		// gives a new one.
		FDelegateHandle Handle{FDelegateHandle::GenerateNewHandle};
	};
}

// A single-cast delegate. Bindings to shared or object owners are weak: once the owner is gone the
// delegate counts as unbound and ExecuteIfBound does nothing.
template <typename Ret, typename... ParamTypes, typename UserPolicy>
class TDelegate<Ret(ParamTypes...), UserPolicy>
{
	using FBinding = UE::Delegates::Private::TBinding<Ret, ParamTypes...>;

public:
	using RetValType = Ret;
	using TFuncType = Ret(ParamTypes...);

	TDelegate() = default;
	// Not explicit, so nullptr can be returned or passed where an unbound delegate is meant.
	TDelegate(std::nullptr_t) {}

	// Making.
	template <typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateLambda(FunctorType&& Functor, VarTypes&&... Vars)
	{
		// Functor and extra arguments are stored as decayed copies, and the extras follow the
		// call's own parameters: with an extra 7, Execute(3) runs Functor(3, 7). They are passed
		// as lvalues, not moved, because the binding may be called many times. The lambda is
		// mutable, so a functor's changes to its own state last from call to call. Null for both
		// remaining arguments means no owner, so RemoveAll cannot find this binding.
		return Make(
			[Functor = std::decay_t<FunctorType>(Forward<FunctorType>(Functor)), ... Vars = std::decay_t<VarTypes>(Forward<VarTypes>(Vars))](ParamTypes... Params) mutable -> Ret {
				return Functor(Forward<ParamTypes>(Params)..., Vars...);
			},
			nullptr, nullptr);
	}
	// The function must accept the extra arguments by their decayed types after the normal
	// parameters, matching how they are stored.
	template <typename... VarTypes>
	[[nodiscard]] static TDelegate CreateStatic(Ret (*Function)(ParamTypes..., std::decay_t<VarTypes>...), VarTypes&&... Vars)
	{
		return Make(
			[Function, ... Vars = std::decay_t<VarTypes>(Forward<VarTypes>(Vars))](ParamTypes... Params) mutable -> Ret {
				return Function(Forward<ParamTypes>(Params)..., Vars...);
			},
			nullptr, nullptr);
	}
	// No lifetime is tracked: the object must outlive the binding, or be unbound first, because
	// IsBound stays true after it is destroyed.
	template <typename UserClass, typename... VarTypes>
		requires(!std::is_const_v<UserClass>)
	[[nodiscard]] static TDelegate CreateRaw(UserClass* Object, typename TMemFunPtrType<false, UserClass, Ret(ParamTypes..., std::decay_t<VarTypes>...)>::Type Method, VarTypes&&... Vars)
	{
		return MakeRaw(Object, Method, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateRaw(const UserClass* Object, typename TMemFunPtrType<true, UserClass, Ret(ParamTypes..., std::decay_t<VarTypes>...)>::Type Method, VarTypes&&... Vars)
	{
		return MakeRaw(Object, Method, Forward<VarTypes>(Vars)...);
	}
	// Holding a TWeakPtr means the delegate does not keep the owner alive. The requires clause
	// leaves const owners to the next overload, which takes const methods.
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
		requires(!std::is_const_v<UserClass>)
	[[nodiscard]] static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& Object, typename TMemFunPtrType<false, UserClass, Ret(ParamTypes..., std::decay_t<VarTypes>...)>::Type Method, VarTypes&&... Vars)
	{
		return MakeSP(TWeakPtr<UserClass, Mode>(Object), Method, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& Object, typename TMemFunPtrType<true, UserClass, Ret(ParamTypes..., std::decay_t<VarTypes>...)>::Type Method, VarTypes&&... Vars)
	{
		return MakeSP(TWeakPtr<UserClass, Mode>(Object), Method, Forward<VarTypes>(Vars)...);
	}
	// A null shared pointer is accepted, but its weak pointer is not valid, so the resulting
	// delegate reports itself unbound.
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
		requires(!std::is_const_v<UserClass>)
	[[nodiscard]] static TDelegate CreateSP(const TSharedPtr<UserClass, Mode>& Object, typename TMemFunPtrType<false, UserClass, Ret(ParamTypes..., std::decay_t<VarTypes>...)>::Type Method, VarTypes&&... Vars)
	{
		return MakeSP(TWeakPtr<UserClass, Mode>(Object), Method, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const TSharedPtr<UserClass, Mode>& Object, typename TMemFunPtrType<true, UserClass, Ret(ParamTypes..., std::decay_t<VarTypes>...)>::Type Method, VarTypes&&... Vars)
	{
		return MakeSP(TWeakPtr<UserClass, Mode>(Object), Method, Forward<VarTypes>(Vars)...);
	}
	// Binds to an object that derives from TSharedFromThis.
	template <typename UserClass, typename... VarTypes>
		requires(!std::is_const_v<UserClass>)
	[[nodiscard]] static TDelegate CreateSP(UserClass* Object, typename TMemFunPtrType<false, UserClass, Ret(ParamTypes..., std::decay_t<VarTypes>...)>::Type Method, VarTypes&&... Vars)
	{
		// AsShared is called through Object, so it must be non-null and already owned by a shared
		// pointer. The cast is needed because AsShared may return a reference to a base class.
		return MakeSP(TWeakPtr<UserClass>(StaticCastSharedRef<UserClass>(Object->AsShared())), Method, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const UserClass* Object, typename TMemFunPtrType<true, UserClass, Ret(ParamTypes..., std::decay_t<VarTypes>...)>::Type Method, VarTypes&&... Vars)
	{
		return MakeSP(TWeakPtr<const UserClass>(StaticCastSharedRef<const UserClass>(Object->AsShared())), Method, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSPLambda(const TSharedRef<UserClass, Mode>& Owner, FunctorType&& Functor, VarTypes&&... Vars)
	{
		// The reference's address is stored as the owner, which is what lets RemoveAll find a
		// lambda that has no object of its own.
		return MakeWeakLambda(TWeakPtr<UserClass, Mode>(Owner), &Owner.Get(), Forward<FunctorType>(Functor), Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSPLambda(const TSharedPtr<UserClass, Mode>& Owner, FunctorType&& Functor, VarTypes&&... Vars)
	{
		return MakeWeakLambda(TWeakPtr<UserClass, Mode>(Owner), Owner.Get(), Forward<FunctorType>(Functor), Forward<VarTypes>(Vars)...);
	}
	// The object is held through TWeakObjectPtr, so the delegate counts as unbound once the object
	// is gone and does not prolong its life.
	template <typename UserClass, typename... VarTypes>
		requires(!std::is_const_v<UserClass>)
	[[nodiscard]] static TDelegate CreateUObject(UserClass* Object, typename TMemFunPtrType<false, UserClass, Ret(ParamTypes..., std::decay_t<VarTypes>...)>::Type Method, VarTypes&&... Vars)
	{
		return MakeUObject<UserClass>(Object, Method, Forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateUObject(const UserClass* Object, typename TMemFunPtrType<true, UserClass, Ret(ParamTypes..., std::decay_t<VarTypes>...)>::Type Method, VarTypes&&... Vars)
	{
		return MakeUObject<const UserClass>(Object, Method, Forward<VarTypes>(Vars)...);
	}
	// A lambda that runs only while the object lives.
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateWeakLambda(UserClass* Object, FunctorType&& Functor, VarTypes&&... Vars)
	{
		// A class deriving from enable_shared_from_this of itself is watched through its shared
		// ownership; other classes are treated as engine objects and watched through
		// TWeakObjectPtr. The choice is made at compile time, so the branch not taken need not
		// compile for the class.
		if constexpr (std::is_base_of_v<std::enable_shared_from_this<std::remove_const_t<UserClass>>, std::remove_const_t<UserClass>>)
		{
			return MakeWeakLambda(Object->AsWeak(), Object, Forward<FunctorType>(Functor), Forward<VarTypes>(Vars)...);
		}
		else
		{
			return MakeWeakLambda(TWeakObjectPtr<std::remove_const_t<UserClass>>(const_cast<std::remove_const_t<UserClass>*>(Object)), Object, Forward<FunctorType>(Functor), Forward<VarTypes>(Vars)...);
		}
	}

	// Binding.
	template <typename... ArgTypes>
	void BindLambda(ArgTypes&&... Args) { *this = CreateLambda(Forward<ArgTypes>(Args)...); }
	// Like the other Bind functions it replaces the whole binding, so the delegate gets a new
	// handle and copies made earlier keep the old call.
	template <typename... ArgTypes>
	void BindStatic(ArgTypes&&... Args) { *this = CreateStatic(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes>
	void BindRaw(ArgTypes&&... Args) { *this = CreateRaw(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes>
	void BindSP(ArgTypes&&... Args) { *this = CreateSP(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes>
	void BindSPLambda(ArgTypes&&... Args) { *this = CreateSPLambda(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes>
	void BindUObject(ArgTypes&&... Args) { *this = CreateUObject(Forward<ArgTypes>(Args)...); }
	template <typename... ArgTypes>
	void BindWeakLambda(ArgTypes&&... Args) { *this = CreateWeakLambda(Forward<ArgTypes>(Args)...); }
	// Drops this delegate's share only; copies, and a call now running, still hold the binding.
	void Unbind() { Binding.reset(); }

	// Calling.
	bool IsBound() const { return Binding && (!Binding->IsAlive || Binding->IsAlive()); }
	explicit operator bool() const { return IsBound(); }
	// Compares addresses without asking whether the owner lives, so expired bindings can still be
	// found and removed. A null Object matches nothing, which keeps ownerless lambdas from being
	// caught by RemoveAll(nullptr).
	bool IsBoundToObject(const void* Object) const { return Binding && Object && Binding->Object == Object; }
	// Null for an unbound delegate and also for ownerless lambda and static bindings, so null does
	// not mean unbound.
	const void* GetObjectForTimerManager() const { return Binding ? Binding->Object : nullptr; }
	Ret Execute(ParamTypes... Params) const
	{
		// A return value cannot be made up for a missing binding, so calling unbound is an error
		// here; use ExecuteIfBound or test IsBound first.
		checkf(IsBound(), TEXT("A delegate that is not bound was executed"));
		// The binding is kept alive during the call even if the delegate is rebound inside it.
		const std::shared_ptr<const FBinding> Keep = Binding;
		return Keep->Call(Forward<ParamTypes>(Params)...);
	}
	// R repeats Ret so that the requires clause depends on a template parameter of this function.
	// Delegates that return a value therefore lack this method, as a skipped call would have
	// nothing to return.
	template <typename R = Ret>
		requires(std::is_void_v<R>)
	bool ExecuteIfBound(ParamTypes... Params) const
	{
		// Covers both an empty delegate and one whose tracked owner has gone.
		if (!IsBound())
		{
			return false;
		}
		// The local share keeps the callable and its captures alive if the handler unbinds or
		// rebinds this delegate.
		const std::shared_ptr<const FBinding> Keep = Binding;
		Keep->Call(Forward<ParamTypes>(Params)...);
		return true;
	}
	// An unbound delegate gives a default handle, which TMulticastDelegate::Remove refuses.
	FDelegateHandle GetHandle() const { return Binding ? Binding->Handle : FDelegateHandle(); }
	// True when bound to an owner that no longer lives.
	bool IsCompactable() const { return !Binding || (Binding->IsAlive && !Binding->IsAlive()); }

	// Follows IsBound, so the comparison is also true when a binding remains but its owner has
	// gone.
	bool operator==(std::nullptr_t) const { return !IsBound(); }

private:
	// The factories all end here. Moving through one place means that every binding gets its
	// handle, liveness test and owner before it is published.
	template <typename CallType>
	static TDelegate Make(CallType&& Call, std::function<bool()> IsAlive, const void* Object)
	{
		TDelegate Result;
		// Filled while still mutable and then stored as a pointer to const, so delegates that
		// share the binding cannot alter its fields later.
		auto NewBinding = std::make_shared<FBinding>();
		NewBinding->Call = Forward<CallType>(Call);
		NewBinding->IsAlive = MoveTemp(IsAlive);
		NewBinding->Object = Object;
		Result.Binding = MoveTemp(NewBinding);
		return Result;
	}
	template <typename UserClass, typename MethodType, typename... VarTypes>
	static TDelegate MakeRaw(UserClass* Object, MethodType Method, VarTypes&&... Vars)
	{
		return Make(
			[Object, Method, ... Vars = std::decay_t<VarTypes>(Forward<VarTypes>(Vars))](ParamTypes... Params) mutable -> Ret {
				// Object is used directly, with no liveness check, as its null test function
				// promises none.
				return (Object->*Method)(Forward<ParamTypes>(Params)..., Vars...);
			},
			nullptr, Object);
	}
	template <typename UserClass, ESPMode Mode, typename MethodType, typename... VarTypes>
	static TDelegate MakeSP(TWeakPtr<UserClass, Mode> Weak, MethodType Method, VarTypes&&... Vars)
	{
		// Read once at creation, because the address can no longer be obtained from the weak
		// pointer after the owner dies. It is null when the owner is already gone.
		const void* Object = Weak.Pin().Get();
		return Make(
			[Weak, Method, ... Vars = std::decay_t<VarTypes>(Forward<VarTypes>(Vars))](ParamTypes... Params) mutable -> Ret {
				// Pinning holds a strong reference for the whole call, so the owner cannot be
				// destroyed halfway even if the handler drops the last other one.
				const TSharedPtr<UserClass, Mode> Pinned = Weak.Pin();
				// IsBound was asked earlier and the owner may have gone since, so the pin itself
				// is tested before use.
				checkf(Pinned.IsValid(), TEXT("A delegate whose shared owner is gone was executed"));
				return (Pinned.Get()->*Method)(Forward<ParamTypes>(Params)..., Vars...);
			},
			[Weak]() { return Weak.IsValid(); }, Object);
	}
	template <typename UserClass, typename MethodType, typename... VarTypes>
	static TDelegate MakeUObject(UserClass* Object, MethodType Method, VarTypes&&... Vars)
	{
		using FWeak = TWeakObjectPtr<std::remove_const_t<UserClass>>;
		// The weak pointer is made for the non-const type, so constness is removed for storage and
		// comes back through UserClass* when the target is fetched.
		FWeak Weak(const_cast<std::remove_const_t<UserClass>*>(Object));
		return Make(
			[Weak, Method, ... Vars = std::decay_t<VarTypes>(Forward<VarTypes>(Vars))](ParamTypes... Params) mutable -> Ret {
				// Resolved again on each call. Unlike the shared pointer case this gives a plain
				// pointer and does not hold the object during the method.
				UserClass* Target = Weak.Get();
				checkf(Target != nullptr, TEXT("A delegate whose object is gone was executed"));
				return (Target->*Method)(Forward<ParamTypes>(Params)..., Vars...);
			},
			[Weak]() { return Weak.IsValid(); }, Object);
	}
	// The liveness test sits in IsAlive, not in the call, so callers must check IsBound first, as
	// Execute, ExecuteIfBound and Broadcast do. The owner is not pinned while the functor runs.
	// Object is the key for removal and may be any address.
	template <typename WeakType, typename FunctorType, typename... VarTypes>
	static TDelegate MakeWeakLambda(WeakType Weak, const void* Object, FunctorType&& Functor, VarTypes&&... Vars)
	{
		return Make(
			[Functor = std::decay_t<FunctorType>(Forward<FunctorType>(Functor)), ... Vars = std::decay_t<VarTypes>(Forward<VarTypes>(Vars))](ParamTypes... Params) mutable -> Ret {
				return Functor(Forward<ParamTypes>(Params)..., Vars...);
			},
			[Weak]() { return Weak.IsValid(); }, Object);
	}

	// Add and Broadcast read Binding directly.
	template <typename OtherFuncType, typename OtherPolicy>
	friend class TMulticastDelegate;

	// Shared by all copies of the delegate, so copying is cheap and mutable state captured by a
	// lambda is common to the copies.
	std::shared_ptr<const FBinding> Binding;
};

// A multicast delegate. Broadcast calls every live binding synchronously, from the most recently
// added to the first, as the engine does; bindings added during a broadcast wait for the next one,
// and bindings removed during it are not called. A handler may broadcast again (re-entrant).
template <typename... ParamTypes, typename UserPolicy>
class TMulticastDelegate<void(ParamTypes...), UserPolicy>
{
public:
	using FDelegate = TDelegate<void(ParamTypes...), UserPolicy>;

	TMulticastDelegate() = default;
	// LockCount is left at 0 on purpose of use: the new list is not being walked, even when the
	// source is in the middle of a broadcast. The copied entries share their bindings, so a handle
	// from the source also works for removal here.
	TMulticastDelegate(const TMulticastDelegate& Other) : InvocationList(Other.InvocationList) {}
	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		if (this != &Other)
		{
			InvocationList = Other.InvocationList;
			// Drops entries that came over blanked or with a dead owner; it does nothing while
			// this delegate is broadcasting.
			Compact();
		}
		return *this;
	}

	FDelegateHandle Add(const FDelegate& Delegate)
	{
		// Tests for a binding, not for a live owner: a delegate whose owner has already gone is
		// still stored, and is dropped by a later compaction.
		if (!Delegate.Binding)
		{
			return FDelegateHandle();
		}
		InvocationList.Add(Delegate);
		// The handle belongs to the binding, so adding the same delegate twice returns the same
		// handle twice.
		return Delegate.GetHandle();
	}
	FDelegateHandle Add(FDelegate&& Delegate)
	{
		// The move leaves the caller's delegate unbound, and the const copy then selects the
		// overload above.
		const FDelegate Copy = MoveTemp(Delegate);
		return Add(Copy);
	}
	template <typename... ArgTypes>
	FDelegateHandle AddLambda(ArgTypes&&... Args) { return Add(FDelegate::CreateLambda(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes>
	FDelegateHandle AddStatic(ArgTypes&&... Args) { return Add(FDelegate::CreateStatic(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes>
	FDelegateHandle AddRaw(ArgTypes&&... Args) { return Add(FDelegate::CreateRaw(Forward<ArgTypes>(Args)...)); }
	// The owner is tracked weakly, so forgetting to remove the binding does no more than leave an
	// entry that the next compaction clears.
	template <typename... ArgTypes>
	FDelegateHandle AddSP(ArgTypes&&... Args) { return Add(FDelegate::CreateSP(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes>
	FDelegateHandle AddSPLambda(ArgTypes&&... Args) { return Add(FDelegate::CreateSPLambda(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes>
	FDelegateHandle AddUObject(ArgTypes&&... Args) { return Add(FDelegate::CreateUObject(Forward<ArgTypes>(Args)...)); }
	template <typename... ArgTypes>
	FDelegateHandle AddWeakLambda(ArgTypes&&... Args) { return Add(FDelegate::CreateWeakLambda(Forward<ArgTypes>(Args)...)); }

	// Removes the first entry with this handle and stops, so a delegate that was added twice needs
	// two calls. During a broadcast the entry is blanked and then has a default handle, so it is
	// not matched again.
	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid())
		{
			return false;
		}
		for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
		{
			if (InvocationList[Index].GetHandle() == Handle)
			{
				RemoveAtIndex(Index);
				return true;
			}
		}
		return false;
	}
	// Removes every binding to the object; returns how many were removed.
	int32 RemoveAll(const void* Object)
	{
		int32 Removed = 0;
		// Goes from the back because RemoveAt shifts later entries down; going forwards would skip
		// the one after each removal. Entries blanked during a broadcast have no binding, so they
		// are not counted a second time.
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			if (InvocationList[Index].IsBoundToObject(Object))
			{
				RemoveAtIndex(Index);
				++Removed;
			}
		}
		return Removed;
	}
	void Clear()
	{
		// Goes through RemoveAtIndex instead of emptying the array, since a running broadcast
		// still uses its indices.
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			RemoveAtIndex(Index);
		}
	}

	bool IsBound() const
	{
		// The array may hold blanked or expired entries, so a non-empty list alone does not mean
		// bound.
		for (const FDelegate& Delegate : InvocationList)
		{
			if (Delegate.IsBound())
			{
				return true;
			}
		}
		return false;
	}
	bool IsBoundToObject(const void* Object) const
	{
		for (const FDelegate& Delegate : InvocationList)
		{
			// Compares owner addresses only, so an expired binding not yet compacted can still
			// match.
			if (Delegate.IsBoundToObject(Object))
			{
				return true;
			}
		}
		return false;
	}
	int32 GetNumBindings() const
	{
		int32 Count = 0;
		for (const FDelegate& Delegate : InvocationList)
		{
			// Counts live bindings, so the result can be smaller than the size of InvocationList.
			Count += Delegate.IsBound() ? 1 : 0;
		}
		return Count;
	}

	void Broadcast(ParamTypes... Params) const
	{
		// Broadcast is const for its callers, yet it has to change the lock count and may compact
		// the list.
		TMulticastDelegate& Self = const_cast<TMulticastDelegate&>(*this);
		++Self.LockCount;
		// A handler's additions go to the end, above Index, so this walk does not reach them.
		// Removals leave their slot in place. With A, B, C stored, C runs first; if it removes A,
		// then B still runs at index 1, A is found unbound and skipped, and compaction leaves B,
		// C.
		for (int32 Index = InvocationList.Num() - 1; Index >= 0; --Index)
		{
			// Copied so the binding survives its own removal during the call.
			const FDelegate Delegate = InvocationList[Index];
			if (Delegate.IsBound())
			{
				// Params are passed as lvalues, not forwarded, so that one handler cannot move a
				// value away from the next. A parameter of reference type is shared, so changes to
				// it are seen by later handlers.
				Delegate.Binding->Call(Params...);
			}
		}
		// A nested broadcast ends with the count still above 0, so the outer loop's indices stay
		// valid and the outermost one does the cleaning.
		if (--Self.LockCount == 0)
		{
			Self.Compact();
		}
	}

private:
	void RemoveAtIndex(int32 Index)
	{
		// Blanking keeps the array's size and order while a Broadcast loop holds an index into it;
		// the empty slot is removed later by Compact.
		if (LockCount > 0)
		{
			InvocationList[Index].Unbind();
		}
		else
		{
			InvocationList.RemoveAt(Index);
		}
	}
	void Compact()
	{
		if (LockCount == 0)
		{
			// Removes both blanked entries and those whose tracked owner has gone. Bindings
			// without a liveness test stay until they are removed explicitly.
			InvocationList.RemoveAll([](const FDelegate& Delegate) { return Delegate.IsCompactable(); });
		}
	}

	// Kept in the order of adding, which Broadcast relies on to call the newest first.
	TArray<FDelegate> InvocationList;
	// The depth of nested broadcasts, not a thread lock; above 0 the array must not be shortened
	// by removals.
	int32 LockCount = 0;
};

using FSimpleDelegate = TDelegate<void()>;
using FSimpleMulticastDelegate = TMulticastDelegate<void()>;

// DECLARE_DELEGATE_OneParam(FOnValue, int32) ends up as typedef TDelegate<void(int32)> FOnValue.
// As a typedef it makes no new type: two names with one signature are interchangeable.
#define FUNC_DECLARE_DELEGATE(DelegateName, ReturnType, ...) typedef TDelegate<ReturnType(__VA_ARGS__)> DelegateName
// ReturnType has to be void, as no other specialisation of TMulticastDelegate is defined.
#define FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, ReturnType, ...) typedef TMulticastDelegate<ReturnType(__VA_ARGS__)> DelegateName
// Makes a real class instead of a typedef, so two events with the same parameters are different
// types. The final semicolon is left to the place of use.
#define FUNC_DECLARE_EVENT(OwningType, EventName, ReturnType, ...) \
	class EventName : public TMulticastDelegate<ReturnType(__VA_ARGS__)> \
	{ \
		friend class OwningType; \
	}

// The DECLARE_ macros take the semicolon written after them.
#define DECLARE_DELEGATE(DelegateName) FUNC_DECLARE_DELEGATE(DelegateName, void)
// The preprocessor splits arguments at commas, so a type such as TMap<int32, float> must be given
// an alias before it is passed as one parameter.
#define DECLARE_DELEGATE_OneParam(DelegateName, P1) FUNC_DECLARE_DELEGATE(DelegateName, void, P1)
#define DECLARE_DELEGATE_TwoParams(DelegateName, P1, P2) FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2)
#define DECLARE_DELEGATE_ThreeParams(DelegateName, P1, P2, P3) FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3)
#define DECLARE_DELEGATE_FourParams(DelegateName, P1, P2, P3, P4) FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3, P4)
#define DECLARE_DELEGATE_FiveParams(DelegateName, P1, P2, P3, P4, P5) FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5)
#define DECLARE_DELEGATE_SixParams(DelegateName, P1, P2, P3, P4, P5, P6) FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5, P6)
#define DECLARE_DELEGATE_SevenParams(DelegateName, P1, P2, P3, P4, P5, P6, P7) FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5, P6, P7)
#define DECLARE_DELEGATE_EightParams(DelegateName, P1, P2, P3, P4, P5, P6, P7, P8) FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5, P6, P7, P8)
#define DECLARE_DELEGATE_NineParams(DelegateName, P1, P2, P3, P4, P5, P6, P7, P8, P9) FUNC_DECLARE_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5, P6, P7, P8, P9)

// The return type comes first in this family. With a non-void type ExecuteIfBound is not
// available, so callers test IsBound and then call Execute.
#define DECLARE_DELEGATE_RetVal(R, DelegateName) FUNC_DECLARE_DELEGATE(DelegateName, R)
#define DECLARE_DELEGATE_RetVal_OneParam(R, DelegateName, P1) FUNC_DECLARE_DELEGATE(DelegateName, R, P1)
#define DECLARE_DELEGATE_RetVal_TwoParams(R, DelegateName, P1, P2) FUNC_DECLARE_DELEGATE(DelegateName, R, P1, P2)
#define DECLARE_DELEGATE_RetVal_ThreeParams(R, DelegateName, P1, P2, P3) FUNC_DECLARE_DELEGATE(DelegateName, R, P1, P2, P3)
#define DECLARE_DELEGATE_RetVal_FourParams(R, DelegateName, P1, P2, P3, P4) FUNC_DECLARE_DELEGATE(DelegateName, R, P1, P2, P3, P4)
#define DECLARE_DELEGATE_RetVal_FiveParams(R, DelegateName, P1, P2, P3, P4, P5) FUNC_DECLARE_DELEGATE(DelegateName, R, P1, P2, P3, P4, P5)
#define DECLARE_DELEGATE_RetVal_SixParams(R, DelegateName, P1, P2, P3, P4, P5, P6) FUNC_DECLARE_DELEGATE(DelegateName, R, P1, P2, P3, P4, P5, P6)

// This family has no return value variant; handlers that must answer can write through a reference
// parameter.
#define DECLARE_MULTICAST_DELEGATE(DelegateName) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void)
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, P1) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1)
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, P1, P2) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2)
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, P1, P2, P3) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2, P3)
#define DECLARE_MULTICAST_DELEGATE_FourParams(DelegateName, P1, P2, P3, P4) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2, P3, P4)
#define DECLARE_MULTICAST_DELEGATE_FiveParams(DelegateName, P1, P2, P3, P4, P5) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5)
#define DECLARE_MULTICAST_DELEGATE_SixParams(DelegateName, P1, P2, P3, P4, P5, P6) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5, P6)
#define DECLARE_MULTICAST_DELEGATE_SevenParams(DelegateName, P1, P2, P3, P4, P5, P6, P7) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5, P6, P7)
#define DECLARE_MULTICAST_DELEGATE_EightParams(DelegateName, P1, P2, P3, P4, P5, P6, P7, P8) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5, P6, P7, P8)
#define DECLARE_MULTICAST_DELEGATE_NineParams(DelegateName, P1, P2, P3, P4, P5, P6, P7, P8, P9) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, P1, P2, P3, P4, P5, P6, P7, P8, P9)

// Forwards to the plain multicast macros, so both spellings declare the same type for the same
// parameters.
#define DECLARE_TS_MULTICAST_DELEGATE(DelegateName) DECLARE_MULTICAST_DELEGATE(DelegateName)
#define DECLARE_TS_MULTICAST_DELEGATE_OneParam(DelegateName, P1) DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, P1)
#define DECLARE_TS_MULTICAST_DELEGATE_TwoParams(DelegateName, P1, P2) DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, P1, P2)
#define DECLARE_TS_MULTICAST_DELEGATE_ThreeParams(DelegateName, P1, P2, P3) DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, P1, P2, P3)

// OwningType must be the name of a class, as it is used in a friend declaration.
#define DECLARE_EVENT(OwningType, EventName) FUNC_DECLARE_EVENT(OwningType, EventName, void)
#define DECLARE_EVENT_OneParam(OwningType, EventName, P1) FUNC_DECLARE_EVENT(OwningType, EventName, void, P1)
#define DECLARE_EVENT_TwoParams(OwningType, EventName, P1, P2) FUNC_DECLARE_EVENT(OwningType, EventName, void, P1, P2)
#define DECLARE_EVENT_ThreeParams(OwningType, EventName, P1, P2, P3) FUNC_DECLARE_EVENT(OwningType, EventName, void, P1, P2, P3)
#define DECLARE_EVENT_FourParams(OwningType, EventName, P1, P2, P3, P4) FUNC_DECLARE_EVENT(OwningType, EventName, void, P1, P2, P3, P4)
#define DECLARE_EVENT_FiveParams(OwningType, EventName, P1, P2, P3, P4, P5) FUNC_DECLARE_EVENT(OwningType, EventName, void, P1, P2, P3, P4, P5)
// Derives from an existing event class instead of listing parameters again, so the signature and
// the calling rules come from ParentType while the result is still a type of its own.
#define DECLARE_DERIVED_EVENT(OwningType, ParentType, EventName) \
	class EventName : public ParentType \
	{ \
		friend class OwningType; \
	}
