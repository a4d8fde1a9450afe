// Mirrors the engine's Templates/Casts.h: Cast, CastChecked, ExactCast.
#pragma once

#include "CoreMinimal.h"

#include <type_traits>

class UObject;
template <typename T>
class TObjectPtr;

namespace UE::CoreUObject::Private
{
	template <typename To, typename From>
	To* CastObject(From* Src)
	{
		using FromObject = std::remove_cv_t<From>;
		using ToObject = std::remove_cv_t<To>;
		if (Src == nullptr)
		{
			return nullptr;
		}
		if constexpr (std::is_base_of_v<ToObject, FromObject>)
		{
			return Src;
		}
		else
		{
			return Src->IsA(ToObject::StaticClass()) ? static_cast<To*>(Src) : nullptr;
		}
	}
}

// The object as a To when it is one (its class is To or derives from it), else null; the result
// is const when the object was.
template <typename To, typename From>
	requires(std::is_class_v<From>)
std::conditional_t<std::is_const_v<From>, const To, To>* Cast(From* Src)
{
	return UE::CoreUObject::Private::CastObject<std::conditional_t<std::is_const_v<From>, const To, To>>(Src);
}
template <typename To, typename From>
auto Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

template <typename To, typename From>
	requires(std::is_class_v<From>)
auto CastChecked(From* Src)
{
	auto* Result = Cast<To>(Src);
	checkf(Src == nullptr || Result != nullptr, TEXT("Cast of an object failed"));
	return Result;
}
template <typename To, typename From>
auto CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}

// The object as a To only when its class is exactly To.
template <typename To, typename From>
To* ExactCast(From* Src)
{
	return Src && Src->GetClass() == To::StaticClass() ? static_cast<To*>(Src) : nullptr;
}
