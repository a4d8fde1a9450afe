// Bindings of action events on an input component.
#include "EnhancedInputComponent.h"

// Hands out binding handles and removes bindings by handle, by bound object or all at once, where
// removal by handle returns false if no binding carries it.
uint32 FEnhancedInputActionEventBinding::NextHandle()
{
	static uint32 LastHandle = 0;
	// Incremented before it is returned, so the first handle is 1 and not 0.
	return ++LastHandle;
}

bool UEnhancedInputComponent::RemoveBindingByHandle(const uint32 Handle)
{
	return EnhancedActionEventBindings.RemoveAll([Handle](const TUniquePtr<FEnhancedInputActionEventBinding>& Binding) { return Binding->GetHandle() == Handle; }) > 0;
}

void UEnhancedInputComponent::ClearBindingsForObject(UObject* InOwner)
{
	EnhancedActionEventBindings.RemoveAll([InOwner](const TUniquePtr<FEnhancedInputActionEventBinding>& Binding) { return Binding->IsBoundToObject(InOwner); });
}

void UEnhancedInputComponent::ClearActionBindings()
{
	Super::ClearActionBindings();
	ClearActionEventBindings();
}

bool UEnhancedInputComponent::HasBindings() const
{
	return !EnhancedActionEventBindings.IsEmpty() || Super::HasBindings();
}
