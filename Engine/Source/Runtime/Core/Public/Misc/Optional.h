// Mirrors the engine's Misc/Optional.h: FNullOpt, TOptional, MakeOptional.
#pragma once

#include "Misc/AssertionMacros.h"
#include "Templates/UnrealTemplate.h"

#include <optional>
#include <type_traits>

// Wraps std::optional as a value that may be absent, with a tag type standing for the unset state.
// Presence lives in the wrapped optional alone; the dereferencing operators go through GetValue
// and its check, while Get and GetPtrOrNull handle the unset case without it.
struct FNullOpt
{
	// The explicit int parameter leaves the tag without a default constructor, so empty braces
	// cannot turn into a NullOpt by accident.
	explicit constexpr FNullOpt(int) {}
};
inline constexpr FNullOpt NullOpt{0};

template <typename T>
class TOptional
{
public:
	TOptional() = default;
	// Implicit, so a function returning a TOptional can simply return NullOpt.
	TOptional(FNullOpt) {}
	TOptional(const T& InValue) : Value(InValue) {}
	TOptional(T&& InValue) : Value(MoveTemp(InValue)) {}
	template <typename... ArgTypes>
	explicit TOptional(std::in_place_t, ArgTypes&&... Args) : Value(std::in_place, Forward<ArgTypes>(Args)...)
	{
	}

	TOptional& operator=(const T& InValue)
	{
		Value = InValue;
		return *this;
	}
	TOptional& operator=(T&& InValue)
	{
		Value = MoveTemp(InValue);
		return *this;
	}

	bool IsSet() const { return Value.has_value(); }
	explicit operator bool() const { return IsSet(); }
	void Reset() { Value.reset(); }
	void Set(const T& InValue) { Value = InValue; }
	void Set(T&& InValue) { Value = MoveTemp(InValue); }
	template <typename... ArgTypes>
	T& Emplace(ArgTypes&&... Args)
	{
		// A value already held is destroyed before the new one is built, so earlier references and
		// pointers to it must not be used afterwards.
		return Value.emplace(Forward<ArgTypes>(Args)...);
	}

	T& GetValue()
	{
		check(IsSet());
		return *Value;
	}
	const T& GetValue() const
	{
		check(IsSet());
		return *Value;
	}
	// Returns a reference, possibly to DefaultValue itself; if a temporary was passed, copy the
	// result before the full expression ends.
	const T& Get(const T& DefaultValue) const { return IsSet() ? *Value : DefaultValue; }
	T* GetPtrOrNull() { return IsSet() ? &*Value : nullptr; }
	const T* GetPtrOrNull() const { return IsSet() ? &*Value : nullptr; }
	T* operator->() { return &GetValue(); }
	const T* operator->() const { return &GetValue(); }
	T& operator*() { return GetValue(); }
	const T& operator*() const { return GetValue(); }

	// Two unset optionals are equal, and an unset one never equals a set one.
	bool operator==(const TOptional& Other) const { return Value == Other.Value; }
	bool operator!=(const TOptional& Other) const { return !(*this == Other); }

private:
	std::optional<T> Value;
};

template <typename T>
TOptional<std::decay_t<T>> MakeOptional(T&& Value)
{
	return TOptional<std::decay_t<T>>(Forward<T>(Value));
}
