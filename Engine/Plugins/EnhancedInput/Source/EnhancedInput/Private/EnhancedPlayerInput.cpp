// The Enhanced Input player input: each evaluation turns key values into action values and events.
#include "EnhancedPlayerInput.h"

#include "EnhancedInputComponent.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"

namespace
{
	// The order in which one evaluation's events of an action reach its bindings.
	const ETriggerEvent EventOrder[] = {ETriggerEvent::Started, ETriggerEvent::Triggered, ETriggerEvent::Completed};

	// Events are combined into one mask per action, which relies on every event in use having a
	// bit of its own.
	uint8 EventBit(ETriggerEvent Event)
	{
		return static_cast<uint8>(Event);
	}

	// A value through a chain of modifiers, kept to the action's value type after each.
	FInputActionValue ApplyModifiers(const UEnhancedPlayerInput* PlayerInput, const TArray<TObjectPtr<UInputModifier>>& Modifiers, FInputActionValue Value, float DeltaTime)
	{
		// Taken from the incoming value, so a modifier that returns another type cannot change it.
		// For a Boolean action, a modifier result of 0.3 has become 1 before the next modifier
		// sees it.
		const EInputActionValueType ValueType = Value.GetValueType();
		for (UInputModifier* Modifier : Modifiers)
		{
			if (Modifier)
			{
				Value = FInputActionValue(ValueType, Modifier->ModifyRaw(PlayerInput, Value, DeltaTime).Get<FVector>());
			}
		}
		return Value;
	}

	// One binding due to run, with the action as it stood when its event happened.
	struct FPendingBinding
	{
		// Weak, because a handler that runs earlier in the same evaluation may destroy the
		// component.
		TWeakObjectPtr<UEnhancedInputComponent> Component;
		uint32 Handle = 0;
		FInputActionInstance Instance;
	};

	// Kept across evaluations so that an evaluation allocates nothing once bindings have run.
	TArray<FPendingBinding>& PendingBindings()
	{
		// One list serves every player input and any evaluation started from within a handler, so
		// each evaluation may touch only the entries it added itself.
		static TArray<FPendingBinding> Pending;
		return Pending;
	}
}

FInputActionValue UEnhancedPlayerInput::GetActionValue(const UInputAction* ForAction) const
{
	if (const FInputActionInstance* Instance = ActionInstanceData.Find(ForAction))
	{
		return Instance->GetValue();
	}
	// An action without instance data reads as zero in its own type, and a null action as false.
	return FInputActionValue(ForAction ? ForAction->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector);
}

const FInputActionInstance* UEnhancedPlayerInput::FindActionInstanceData(TObjectPtr<const UInputAction> ForAction) const
{
	return ActionInstanceData.Find(ForAction);
}

bool UEnhancedPlayerInput::IsKeyActuated(const FKey& Key) const
{
	return !GetRawVectorKeyValue(Key).IsNearlyZero(0.0);
}

// Swaps in the new mappings and brings the per-action state in line, so that frames and instances
// exist for exactly the mapped actions. An action that stays mapped keeps its state, and a held
// key does not start it again; with bIgnorePressedKeys its state begins afresh.
void UEnhancedPlayerInput::ApplyRebuiltMappings(TArray<FEnhancedActionKeyMapping>&& NewMappings, bool bIgnorePressedKeys)
{
	EnhancedActionMappings = MoveTemp(NewMappings);

	TMap<const UInputAction*, FActionFrame> NewFrames;
	for (const FEnhancedActionKeyMapping& Mapping : EnhancedActionMappings)
	{
		const UInputAction* Action = Mapping.Action;
		// Several keys may map to one action; the first of them makes the frame they share.
		if (!Action || NewFrames.Contains(Action))
		{
			continue;
		}
		const FActionFrame* Existing = ActionFrames.Find(Action);
		FActionFrame Frame = Existing && !bIgnorePressedKeys ? *Existing : FActionFrame();
		NewFrames.Add(Action, Frame);
	}
	ActionFrames = MoveTemp(NewFrames);

	for (auto It = ActionInstanceData.CreateIterator(); It; ++It)
	{
		if (!ActionFrames.Contains(It->Key.Get()))
		{
			It.RemoveCurrent();
		}
	}
	for (const TPair<const UInputAction*, FActionFrame>& Pair : ActionFrames)
	{
		FInputActionInstance* Instance = ActionInstanceData.Find(Pair.Key);
		if (!Instance)
		{
			ActionInstanceData.Add(Pair.Key, FInputActionInstance(Pair.Key));
		}
		else if (bIgnorePressedKeys)
		{
			*Instance = FInputActionInstance(Pair.Key);
		}
	}

	if (bIgnorePressedKeys)
	{
		for (const FEnhancedActionKeyMapping& Mapping : EnhancedActionMappings)
		{
			// Only keys held at this moment are listed. ProcessInputStack reads them as zero until
			// they are released, so a key still down from before the rebuild cannot set off its
			// new action.
			if (IsKeyActuated(Mapping.Key))
			{
				KeysIgnoredUntilRelease.Add(Mapping.Key);
			}
		}
	}
}

void UEnhancedPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused)
{
	Super::ProcessInputStack(InputComponentStack, DeltaTime, bGamePaused);

	// A key counts again once it has been released.
	for (auto It = KeysIgnoredUntilRelease.CreateIterator(); It; ++It)
	{
		if (!IsKeyActuated(*It))
		{
			It.RemoveCurrent();
		}
	}

	for (const FEnhancedActionKeyMapping& Mapping : EnhancedActionMappings)
	{
		const UInputAction* Action = Mapping.Action;
		FActionFrame* Frame = Action ? ActionFrames.Find(Action) : nullptr;
		if (!Frame || (bGamePaused && !Action->bTriggerWhenPaused))
		{
			continue;
		}
		const FVector Raw = KeysIgnoredUntilRelease.Contains(Mapping.Key) ? FVector::ZeroVector : GetRawVectorKeyValue(Mapping.Key);
		const FVector Value = ApplyModifiers(this, Mapping.Modifiers, FInputActionValue(Action->ValueType, Raw), DeltaTime).Get<FVector>();
		// Cumulative mappings add up, so +1 and -1 from two keys cancel to 0. Otherwise the
		// largest magnitude wins: 0.4 and then 0.9 gives 0.9. A tie keeps the earlier mapping,
		// which comes from the context of higher priority.
		if (Action->AccumulationBehavior == EInputActionAccumulationBehavior::Cumulative)
		{
			Frame->Value += Value;
		}
		else if (Value.SizeSquared() > Frame->Value.SizeSquared())
		{
			Frame->Value = Value;
		}
	}

	TArray<FPendingBinding>& Pending = PendingBindings();
	// Above zero when a handler has started this evaluation from inside another one, whose entries
	// lie below this index.
	const int32 FirstPending = Pending.Num();
	bool bAnyEvents = false;
	for (TPair<const UInputAction*, FActionFrame>& Pair : ActionFrames)
	{
		const UInputAction* Action = Pair.Key;
		FActionFrame& Frame = Pair.Value;
		// Cleared before the pause check, or a paused action would raise its last events again on
		// every evaluation.
		Frame.Events = 0;
		if (bGamePaused && !Action->bTriggerWhenPaused)
		{
			continue;
		}
		const FInputActionValue Value = ApplyModifiers(this, Action->Modifiers, FInputActionValue(Action->ValueType, Frame.Value), DeltaTime);
		// Emptied for the next evaluation, whose mappings add to it or compare against it.
		Frame.Value = FVector::ZeroVector;
		// A key held for two evaluations and then released gives Started with Triggered, then
		// Triggered, then Completed, then nothing.
		const bool bActuated = Value.IsNonZero();
		if (bActuated)
		{
			Frame.Events = EventBit(ETriggerEvent::Triggered) | (Frame.bActuated ? 0 : EventBit(ETriggerEvent::Started));
		}
		else if (Frame.bActuated)
		{
			Frame.Events = EventBit(ETriggerEvent::Completed);
		}
		bAnyEvents |= Frame.Events != 0;

		FInputActionInstance& Instance = ActionInstanceData.FindOrAdd(Action, FInputActionInstance(Action));
		// The evaluation that starts an action counts as zero seconds. With a DeltaTime of 0.1,
		// three held evaluations read 0, 0.1 and 0.2.
		if (bActuated && !Frame.bActuated)
		{
			Instance.ElapsedProcessedTime = 0.0f;
			Instance.ElapsedTriggeredTime = 0.0f;
		}
		else if (bActuated)
		{
			Instance.ElapsedProcessedTime += DeltaTime;
			Instance.ElapsedTriggeredTime += DeltaTime;
		}
		Instance.Value = Value;
		Instance.TriggerEvent = bActuated ? ETriggerEvent::Triggered : (Frame.bActuated ? ETriggerEvent::Completed : ETriggerEvent::None);
		// Set last, because the choices of events, times and trigger state above compare with the
		// previous evaluation.
		Frame.bActuated = bActuated;
	}
	if (!bAnyEvents)
	{
		return;
	}

	// The bindings due are collected first, from the top of the stack, so that a handler may
	// change bindings, components and mappings without disturbing this evaluation.
	for (int32 Index = InputComponentStack.Num() - 1; Index >= 0; --Index)
	{
		UInputComponent* Component = InputComponentStack[Index];
		if (!Component)
		{
			continue;
		}
		if (UEnhancedInputComponent* EnhancedComponent = Cast<UEnhancedInputComponent>(Component))
		{
			// Events form the outer loop, so all Started bindings of a component come before its
			// Triggered ones, whatever order they were bound in.
			for (const ETriggerEvent Event : EventOrder)
			{
				for (const TUniquePtr<FEnhancedInputActionEventBinding>& Binding : EnhancedComponent->GetActionEventBindings())
				{
					const FActionFrame* Frame = Binding->GetTriggerEvent() == Event ? ActionFrames.Find(Binding->GetAction()) : nullptr;
					if (!Frame || (Frame->Events & EventBit(Event)) == 0)
					{
						continue;
					}
					Pending.AddDefaulted();
					FPendingBinding& Entry = Pending.Last();
					Entry.Component = EnhancedComponent;
					Entry.Handle = Binding->GetHandle();
					Entry.Instance = ActionInstanceData.FindChecked(Binding->GetAction());
					// The action's own instance says Triggered in the evaluation that starts it,
					// so the copy for a Started binding needs its own event.
					Entry.Instance.TriggerEvent = Event;
				}
			}
		}
		// Tested after the component's bindings are collected: blocking hides the components
		// below, not the component itself.
		if (Component->bBlockInput)
		{
			break;
		}
	}

	for (int32 Index = FirstPending; Index < Pending.Num(); ++Index)
	{
		// Copied out of the array, because a handler that starts another evaluation can make the
		// array grow and move its entries.
		const FPendingBinding Entry = Pending[Index];
		UEnhancedInputComponent* Component = Entry.Component.Get();
		if (!Component)
		{
			continue;
		}
		// The binding is looked up again by handle, since an earlier handler may have removed it;
		// then nothing runs.
		for (const TUniquePtr<FEnhancedInputActionEventBinding>& Binding : Component->GetActionEventBindings())
		{
			if (Binding->GetHandle() == Entry.Handle)
			{
				Binding->Execute(Entry.Instance);
				// The loop must end here, as the handler may have changed the array it walks.
				break;
			}
		}
	}
	// Drops only this evaluation's entries and keeps the memory; an outer evaluation still finds
	// its own.
	Pending.SetNum(FirstPending, EAllowShrinking::No);
}
