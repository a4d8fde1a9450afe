// Mirrors the engine's Misc/Attribute.h: TAttribute, a value that is either set or read from a getter.
#pragma once

#include "Delegates/Delegate.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"

#include <type_traits>

// A value a widget reads when it needs it: unset, a constant, or a getter called on each Get.
template <typename ObjectType>
class TAttribute
{
public:
	DECLARE_DELEGATE_RetVal(ObjectType, FGetter);

	TAttribute() = default;

	template <typename OtherType>
		requires(std::is_constructible_v<ObjectType, const OtherType&> && !std::is_same_v<std::decay_t<OtherType>, FGetter> && !std::is_same_v<std::decay_t<OtherType>, TAttribute>)
	TAttribute(const OtherType& InInitialValue) : Value(InInitialValue), bIsSet(true)
	{
	}
	TAttribute(ObjectType&& InInitialValue) : Value(MoveTemp(InInitialValue)), bIsSet(true) {}

	TAttribute(const FGetter& InGetter) : Getter(InGetter), bIsSet(true) {}
	TAttribute(FGetter&& InGetter) : Getter(MoveTemp(InGetter)), bIsSet(true) {}

	// Binds to a const member function of a shared object, which the attribute holds weakly.
	template <typename SourceType>
	TAttribute(TSharedRef<SourceType> InUserObject, ObjectType (SourceType::*InMethodPtr)() const) : Getter(FGetter::CreateSP(InUserObject, InMethodPtr)), bIsSet(true)
	{
	}
	template <typename SourceType>
	TAttribute(SourceType* InUserObject, ObjectType (SourceType::*InMethodPtr)() const) : Getter(FGetter::CreateRaw(InUserObject, InMethodPtr)), bIsSet(true)
	{
	}

	[[nodiscard]] static TAttribute Create(const FGetter& InGetter) { return TAttribute(InGetter); }
	template <typename LambdaType>
	[[nodiscard]] static TAttribute CreateLambda(LambdaType&& InCallable)
	{
		return TAttribute(FGetter::CreateLambda(Forward<LambdaType>(InCallable)));
	}
	template <typename SourceType>
	[[nodiscard]] static TAttribute CreateSP(const SourceType* InObject, ObjectType (SourceType::*InMethod)() const)
	{
		return TAttribute(FGetter::CreateSP(InObject, InMethod));
	}

	void Set(const ObjectType& InNewValue)
	{
		Getter.Unbind();
		Value = InNewValue;
		bIsSet = true;
	}
	void Bind(const FGetter& InGetter)
	{
		Getter = InGetter;
		bIsSet = true;
	}
	template <typename LambdaType>
	void BindLambda(LambdaType&& InCallable)
	{
		Bind(FGetter::CreateLambda(Forward<LambdaType>(InCallable)));
	}

	// The getter's answer when bound (kept, so a reference can be handed out), else the value.
	const ObjectType& Get() const
	{
		if (Getter.IsBound())
		{
			Value = Getter.Execute();
		}
		return Value;
	}
	const ObjectType& Get(const ObjectType& DefaultValue) const { return bIsSet ? Get() : DefaultValue; }

	bool IsSet() const { return bIsSet; }
	bool IsBound() const { return Getter.IsBound(); }
	const FGetter& GetBinding() const { return Getter; }

private:
	mutable ObjectType Value = ObjectType();
	FGetter Getter;
	bool bIsSet = false;
};

// Makes an attribute from a lambda, as MakeAttributeLambda does in the engine.
template <typename LambdaType>
auto MakeAttributeLambda(LambdaType&& InCallable)
{
	using ResultType = std::decay_t<decltype(InCallable())>;
	return TAttribute<ResultType>::CreateLambda(Forward<LambdaType>(InCallable));
}
