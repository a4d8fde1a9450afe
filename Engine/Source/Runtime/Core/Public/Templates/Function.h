// Mirrors the engine's Templates/Function.h.
#pragma once

#include "Templates/UnrealTemplate.h"

#include <functional>
#include <memory>
#include <type_traits>

// Three type-erased callables that differ in who owns the functor. TFunction keeps a copyable one
// in a std::function, TUniqueFunction keeps a heap-allocated one behind a virtual call, and
// TFunctionRef keeps just an address and a matching invoker. Their general converting constructors
// accept a functor when its result converts to Ret, or whatever it returns when Ret is void.
template <typename FuncType>
class TFunction;

// A copyable callable; empty until assigned.
template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)>
{
public:
	TFunction() = default;
	TFunction(std::nullptr_t) {}

	// The is_same test keeps this template from taking over copies of a non-const TFunction. A
	// null function pointer leaves Callable empty.
	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TFunction> && std::is_invocable_r_v<Ret, std::decay_t<FunctorType>&, ParamTypes...>)
	TFunction(FunctorType&& Functor)
		: Callable(Forward<FunctorType>(Functor))
	{
	}

	Ret operator()(ParamTypes... Params) const
	{
		// An empty std::function throws std::bad_function_call here.
		return Callable(Forward<ParamTypes>(Params)...);
	}

	bool IsSet() const { return static_cast<bool>(Callable); }
	explicit operator bool() const { return IsSet(); }
	void Reset() { Callable = nullptr; }
	bool operator==(std::nullptr_t) const { return !IsSet(); }

private:
	std::function<Ret(ParamTypes...)> Callable;
};

template <typename FuncType>
class TUniqueFunction;

// A move-only callable, so callbacks can own move-only state such as a unique pointer.
template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)>
{
	struct FCallableBase
	{
		virtual ~FCallableBase() = default;
		virtual Ret Call(ParamTypes... Params) = 0;
	};

	template <typename FunctorType>
	struct TCallable final : FCallableBase
	{
		explicit TCallable(FunctorType&& InFunctor) : Functor(MoveTemp(InFunctor)) {}
		explicit TCallable(const FunctorType& InFunctor) : Functor(InFunctor) {}
		Ret Call(ParamTypes... Params) override
		{
			// A void signature also accepts functors that return a value; the result is dropped
			// here.
			if constexpr (std::is_void_v<Ret>)
			{
				std::invoke(Functor, Forward<ParamTypes>(Params)...);
			}
			else
			{
				return std::invoke(Functor, Forward<ParamTypes>(Params)...);
			}
		}
		FunctorType Functor;
	};

public:
	TUniqueFunction() = default;
	TUniqueFunction(std::nullptr_t) {}
	TUniqueFunction(TUniqueFunction&&) = default;
	TUniqueFunction& operator=(TUniqueFunction&&) = default;
	TUniqueFunction(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(const TUniqueFunction&) = delete;

	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TUniqueFunction> && std::is_invocable_r_v<Ret, std::decay_t<FunctorType>&, ParamTypes...>)
	TUniqueFunction(FunctorType&& Functor)
	{
		if constexpr (std::is_pointer_v<std::decay_t<FunctorType>> || std::is_member_pointer_v<std::decay_t<FunctorType>>)
		{
			// A null function pointer must stay unset; wrapped, it would make IsSet true and fail
			// when called.
			if (!Functor)
			{
				return;
			}
		}
		Callable = std::make_unique<TCallable<std::decay_t<FunctorType>>>(Forward<FunctorType>(Functor));
	}

	template <typename OtherRet, typename... OtherParams>
	TUniqueFunction(TFunction<OtherRet(OtherParams...)>&& Other)
	{
		// Wrapping an empty TFunction would make IsSet true, so an empty source leaves this empty
		// too.
		if (Other.IsSet())
		{
			Callable = std::make_unique<TCallable<TFunction<OtherRet(OtherParams...)>>>(MoveTemp(Other));
		}
	}

	Ret operator()(ParamTypes... Params) const
	{
		// Callable must be set, as nothing tests it. The unique pointer does not pass on const, so
		// the functor may change its own state.
		return Callable->Call(Forward<ParamTypes>(Params)...);
	}

	bool IsSet() const { return Callable != nullptr; }
	explicit operator bool() const { return IsSet(); }
	void Reset() { Callable.reset(); }
	bool operator==(std::nullptr_t) const { return !IsSet(); }

private:
	std::unique_ptr<FCallableBase> Callable;
};

template <typename FuncType>
class TFunctionRef;

// A non-owning reference to a callable that outlives the call it is passed to.
template <typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	// Functor is not copied, so a stored reference must not outlive it; a temporary lasts until
	// the end of the full expression that made it.
	template <typename FunctorType>
		requires(!std::is_same_v<std::decay_t<FunctorType>, TFunctionRef> && std::is_invocable_r_v<Ret, FunctorType&, ParamTypes...>)
	TFunctionRef(FunctorType&& Functor)
		: Object(const_cast<void*>(static_cast<const void*>(std::addressof(Functor))))
		, Invoker(&Invoke<std::remove_reference_t<FunctorType>>)
	{
	}

	Ret operator()(ParamTypes... Params) const
	{
		return Invoker(Object, Forward<ParamTypes>(Params)...);
	}

private:
	// Invoker points at the instance for the functor's type, const included, so the cast back from
	// void* restores what the constructor removed.
	template <typename FunctorType>
	static Ret Invoke(void* Object, ParamTypes... Params)
	{
		if constexpr (std::is_void_v<Ret>)
		{
			std::invoke(*static_cast<FunctorType*>(Object), Forward<ParamTypes>(Params)...);
		}
		else
		{
			return std::invoke(*static_cast<FunctorType*>(Object), Forward<ParamTypes>(Params)...);
		}
	}

	void* Object;
	Ret (*Invoker)(void*, ParamTypes...);
};
