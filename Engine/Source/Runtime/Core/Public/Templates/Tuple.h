// Mirrors the engine's Templates/Tuple.h: TTuple, GetTypeHash.
#pragma once

#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <tuple>
#include <type_traits>
#include <utility>

// Stores fixed groups of values. The general template wraps a std::tuple, while two elements use a
// specialization with named members Key and Value. Both offer Get, ApplyAfter and lexicographic
// comparison. The std specializations and the free get functions at the end route structured
// bindings such as auto& [K, V] through Get.
template <typename... Types>
struct TTuple
{
	TTuple() = default;
	template <typename... ArgTypes>
		requires(sizeof...(ArgTypes) == sizeof...(Types) && sizeof...(Types) > 0)
	explicit TTuple(ArgTypes&&... Args) : Storage(Forward<ArgTypes>(Args)...)
	{
	}

	template <std::size_t Index>
	auto& Get() &
	{
		return std::get<Index>(Storage);
	}
	template <std::size_t Index>
	const auto& Get() const&
	{
		return std::get<Index>(Storage);
	}
	// Hands an element of an expiring tuple out as an rvalue, so it can be moved from.
	template <std::size_t Index>
	auto&& Get() &&
	{
		return std::get<Index>(MoveTemp(Storage));
	}
	template <typename FuncType>
	decltype(auto) ApplyAfter(FuncType&& Func) const
	{
		return std::apply(Forward<FuncType>(Func), Storage);
	}

	bool operator==(const TTuple& Other) const { return Storage == Other.Storage; }
	bool operator!=(const TTuple& Other) const { return !(*this == Other); }
	bool operator<(const TTuple& Other) const { return Storage < Other.Storage; }

	std::tuple<Types...> Storage;
};

// The two-element tuple is the pair that maps iterate: its members are named Key and Value.
template <typename KeyType, typename ValueType>
struct TTuple<KeyType, ValueType>
{
	// Members of plain types stay uninitialized unless the pair is written with empty braces or
	// given values.
	TTuple() = default;
	template <typename K, typename V>
	TTuple(K&& InKey, V&& InValue) : Key(Forward<K>(InKey)), Value(Forward<V>(InValue))
	{
	}

	template <std::size_t Index>
	auto& Get() &
	{
		static_assert(Index < 2);
		// The constexpr branch leaves one return per Index, so the deduced type can differ between
		// Key and Value.
		if constexpr (Index == 0)
		{
			return Key;
		}
		else
		{
			return Value;
		}
	}
	template <std::size_t Index>
	const auto& Get() const&
	{
		static_assert(Index < 2);
		if constexpr (Index == 0)
		{
			return Key;
		}
		else
		{
			return Value;
		}
	}
	template <typename FuncType>
	decltype(auto) ApplyAfter(FuncType&& Func) const
	{
		return Func(Key, Value);
	}

	bool operator==(const TTuple& Other) const { return Key == Other.Key && Value == Other.Value; }
	bool operator!=(const TTuple& Other) const { return !(*this == Other); }
	bool operator<(const TTuple& Other) const
	{
		// Needs only operator< of the two types: (1, 9) comes before (2, 0) by key, and (2, 0)
		// before (2, 5) by value once neither key is smaller.
		if (Key < Other.Key)
		{
			return true;
		}
		if (Other.Key < Key)
		{
			return false;
		}
		return Value < Other.Value;
	}

	KeyType Key;
	ValueType Value;
};

template <typename KeyType, typename ValueType>
using TPair = TTuple<KeyType, ValueType>;

// Decay drops references and const, so the tuple holds its own copies; two arguments give a pair.
template <typename... Types>
TTuple<std::decay_t<Types>...> MakeTuple(Types&&... Args)
{
	return TTuple<std::decay_t<Types>...>(Forward<Types>(Args)...);
}

// Order matters: swapping key and value generally gives another hash.
template <typename KeyType, typename ValueType>
uint32 GetTypeHash(const TTuple<KeyType, ValueType>& Pair)
{
	return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
}

template <typename... Types>
struct std::tuple_size<TTuple<Types...>> : std::integral_constant<std::size_t, sizeof...(Types)>
{
};
template <std::size_t Index, typename... Types>
struct std::tuple_element<Index, TTuple<Types...>>
{
	using type = std::tuple_element_t<Index, std::tuple<Types...>>;
};

template <std::size_t Index, typename... Types>
decltype(auto) get(TTuple<Types...>& Tuple)
{
	return Tuple.template Get<Index>();
}
template <std::size_t Index, typename... Types>
decltype(auto) get(const TTuple<Types...>& Tuple)
{
	return Tuple.template Get<Index>();
}
