// Mirrors the engine's Templates/UnrealTemplate.h: Swap, Exchange, GetNum, TGuardValue, FNoncopyable.
#pragma once

#include "HAL/Platform.h"

#include <type_traits>
#include <utility>

// Supplies the casts behind move semantics and perfect forwarding, plus small helpers built on
// them. Swap and Exchange move values through a temporary, so they need a movable type.
// TGuardValue and FNoncopyable are scope and base-class tools that forbid copying.
template <typename T>
[[nodiscard]] constexpr std::remove_reference_t<T>&& MoveTemp(T&& Value) noexcept
{
	// Moving from a const object would quietly become a copy, so it is rejected at compile time;
	// MoveTempIfPossible allows it.
	static_assert(!std::is_const_v<std::remove_reference_t<T>>, "MoveTemp called on a const object");
	return static_cast<std::remove_reference_t<T>&&>(Value);
}

template <typename T>
[[nodiscard]] constexpr std::remove_reference_t<T>&& MoveTempIfPossible(T&& Value) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Value);
}

template <typename T>
[[nodiscard]] constexpr T&& Forward(std::remove_reference_t<T>& Value) noexcept
{
	return static_cast<T&&>(Value);
}

template <typename T>
[[nodiscard]] constexpr T&& Forward(std::remove_reference_t<T>&& Value) noexcept
{
	return static_cast<T&&>(Value);
}

template <typename T>
[[nodiscard]] T CopyTemp(const T& Value)
{
	return Value;
}

template <typename T>
inline void Swap(T& A, T& B)
{
	T Temp = MoveTemp(A);
	A = MoveTemp(B);
	B = MoveTemp(Temp);
}

template <typename T>
inline T Exchange(T& Target, T NewValue)
{
	// The old value must leave Target before the assignment overwrites it.
	T Old = MoveTemp(Target);
	Target = MoveTemp(NewValue);
	return Old;
}

template <typename T, std::size_t N>
constexpr std::size_t GetNum(T (&)[N])
{
	return N;
}

// Saves a variable and restores it when the scope ends.
template <typename T>
class TGuardValue
{
public:
	TGuardValue(T& InReference, const T& NewValue)
		: Reference(InReference), OldValue(InReference)
	{
		Reference = NewValue;
	}
	// Restores by copy on every exit from the scope; Reference must outlive the guard.
	~TGuardValue() { Reference = OldValue; }
	TGuardValue(const TGuardValue&) = delete;
	TGuardValue& operator=(const TGuardValue&) = delete;

private:
	T& Reference;
	T OldValue;
};

class FNoncopyable
{
protected:
	FNoncopyable() = default;
	// Protected, so nothing can be deleted through an FNoncopyable pointer.
	~FNoncopyable() = default;

public:
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};

