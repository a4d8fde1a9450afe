// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/EnhancedInputComponent.h: bindings of action events.
#pragma once

#include "CoreMinimal.h"
#include "Components/InputComponent.h"
#include "Delegates/Delegate.h"
#include "InputAction.h"
#include "Templates/UniquePtr.h"
#include "EnhancedInputComponent.generated.h"

// Stores handlers for action events and calls them through one common interface. Each BindAction
// overload or lambda variant picks the delegate signature matching its handler, and AddBinding
// wraps it in a heap-allocated binding that the component owns. Execute then hands the handler
// nothing, the value or the whole instance, depending on that signature. The returned reference
// gives access to the handle, which identifies the binding for later removal.
DECLARE_DELEGATE(FEnhancedInputActionHandlerSignature);
DECLARE_DELEGATE_OneParam(FEnhancedInputActionHandlerValueSignature, const FInputActionValue&);
DECLARE_DELEGATE_OneParam(FEnhancedInputActionHandlerInstanceSignature, const FInputActionInstance&);

// One binding of an action's trigger event.
struct ENHANCEDINPUT_API FEnhancedInputActionEventBinding
{
	FEnhancedInputActionEventBinding(const UInputAction* InAction, ETriggerEvent InTriggerEvent) : Action(InAction), TriggerEvent(InTriggerEvent), Handle(NextHandle()) {}
	// Virtual because the component destroys derived bindings, with their delegates, through
	// pointers to this base.
	virtual ~FEnhancedInputActionEventBinding() = default;

	// Null once the action has been destroyed, since the binding holds it only weakly.
	const UInputAction* GetAction() const { return Action.Get(); }
	ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
	uint32 GetHandle() const { return Handle; }

	virtual void Execute(const FInputActionInstance& ActionData) const = 0;
	// Whether the binding calls into this object.
	virtual bool IsBoundToObject(const void* Object) const = 0;

private:
	static uint32 NextHandle();

	// This struct is not reflected, so the garbage collector does not see the field; a weak
	// pointer reads null after collection where a raw one would dangle.
	TWeakObjectPtr<const UInputAction> Action;
	ETriggerEvent TriggerEvent = ETriggerEvent::None;
	uint32 Handle = 0;
};

// A binding that calls a delegate of one of the handler signatures.
template <typename TSignature>
struct TEnhancedInputActionEventDelegateBinding : public FEnhancedInputActionEventBinding
{
	TEnhancedInputActionEventDelegateBinding(const UInputAction* InAction, ETriggerEvent InTriggerEvent) : FEnhancedInputActionEventBinding(InAction, InTriggerEvent) {}

	void Execute(const FInputActionInstance& ActionData) const override
	{
		// The signature is chosen at compile time, so only the call that fits the delegate's
		// parameters is instantiated. An unbound delegate, or one whose UObject is gone, is
		// skipped silently.
		if constexpr (std::is_same_v<TSignature, FEnhancedInputActionHandlerSignature>)
		{
			Delegate.ExecuteIfBound();
		}
		else if constexpr (std::is_same_v<TSignature, FEnhancedInputActionHandlerValueSignature>)
		{
			Delegate.ExecuteIfBound(ActionData.GetValue());
		}
		else
		{
			Delegate.ExecuteIfBound(ActionData);
		}
	}
	bool IsBoundToObject(const void* Object) const override { return Delegate.IsBoundToObject(Object); }

	TSignature Delegate;
};

// An input component whose bindings are Enhanced Input action events.
UCLASS(Transient)
class ENHANCEDINPUT_API UEnhancedInputComponent : public UInputComponent
{
	GENERATED_BODY()

public:
	// The handler's parameter list selects the overload. UserClass is deduced from both the object
	// and the method pointer, so the two must name the same class; a method inherited from a base
	// class needs a cast or an explicit template argument.
	template <class UserClass>
	FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object, void (UserClass::*Func)())
	{
		return AddBinding<FEnhancedInputActionHandlerSignature>(Action, TriggerEvent, [&](auto& Delegate) { Delegate.BindUObject(Object, Func); });
	}
	template <class UserClass>
	FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object, void (UserClass::*Func)(const FInputActionValue&))
	{
		return AddBinding<FEnhancedInputActionHandlerValueSignature>(Action, TriggerEvent, [&](auto& Delegate) { Delegate.BindUObject(Object, Func); });
	}
	template <class UserClass>
	FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object, void (UserClass::*Func)(const FInputActionInstance&))
	{
		return AddBinding<FEnhancedInputActionHandlerInstanceSignature>(Action, TriggerEvent, [&](auto& Delegate) { Delegate.BindUObject(Object, Func); });
	}
	// A lambda is tied to no object, so IsBoundToObject is false for it; keep the handle to remove
	// it individually.
	template <typename FunctorType>
	FEnhancedInputActionEventBinding& BindActionValueLambda(const UInputAction* Action, ETriggerEvent TriggerEvent, FunctorType&& Lambda)
	{
		return AddBinding<FEnhancedInputActionHandlerValueSignature>(Action, TriggerEvent, [&](auto& Delegate) { Delegate.BindLambda(Forward<FunctorType>(Lambda)); });
	}
	template <typename FunctorType>
	FEnhancedInputActionEventBinding& BindActionInstanceLambda(const UInputAction* Action, ETriggerEvent TriggerEvent, FunctorType&& Lambda)
	{
		return AddBinding<FEnhancedInputActionHandlerInstanceSignature>(Action, TriggerEvent, [&](auto& Delegate) { Delegate.BindLambda(Forward<FunctorType>(Lambda)); });
	}

	const TArray<TUniquePtr<FEnhancedInputActionEventBinding>>& GetActionEventBindings() const { return EnhancedActionEventBindings; }
	bool RemoveBindingByHandle(const uint32 Handle);
	void ClearBindingsForObject(UObject* InOwner);
	void ClearActionEventBindings() { EnhancedActionEventBindings.Reset(); }

	void ClearActionBindings() override;
	bool HasBindings() const override;

private:
	template <typename TSignature, typename FBind>
	FEnhancedInputActionEventBinding& AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent, FBind&& Bind)
	{
		// Kept as the derived type until the delegate is bound, because the base has no Delegate
		// member.
		TUniquePtr<TEnhancedInputActionEventDelegateBinding<TSignature>> Binding = MakeUnique<TEnhancedInputActionEventDelegateBinding<TSignature>>(Action, TriggerEvent);
		Bind(Binding->Delegate);
		// Taken before the move, which leaves Binding null. The reference survives array growth,
		// as only the pointers relocate, but it dangles once the binding is removed.
		FEnhancedInputActionEventBinding& Added = *Binding;
		EnhancedActionEventBindings.Add(MoveTemp(Binding));
		return Added;
	}

	// Sole owner of the bindings, appended in the order they were made.
	TArray<TUniquePtr<FEnhancedInputActionEventBinding>> EnhancedActionEventBindings;
};
