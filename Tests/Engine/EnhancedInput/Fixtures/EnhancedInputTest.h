// The fixture of the Enhanced Input tests: a game whose players get keys and axis moves, with
// actions, contexts and bindings made in C++, and the action events each binding saw.
#pragma once

#include "CoreMinimal.h"
#include "EngineGameTest.h"
#include "InputAction.h"
#include "InputFixtures.h"
#include "InputMappingContext.h"
#include "Math/Vector2D.h"

class UEnhancedInputComponent;
class UEnhancedInputLocalPlayerSubsystem;
class UEnhancedPlayerInput;

class FEnhancedInputTest : public FEngineGameTest
{
protected:
	// An action in the transient package; player mappable under MappingName when one is given.
	static UInputAction* MakeAction(const TCHAR* Name, EInputActionValueType ValueType, const TCHAR* MappingName = nullptr, bool bTriggerWhenPaused = false);
	static UInputMappingContext* MakeContext(const TCHAR* Name);
	// The mapping takes its own player-mappable settings under MappingName.
	static void OverrideMappingName(FEnhancedActionKeyMapping& Mapping, const TCHAR* MappingName);
	// The mapping ignores player-mappable settings.
	static void IgnoreMappingSettings(FEnhancedActionKeyMapping& Mapping);
	template <class T>
	static T* AddModifier(UInputMappingContext* Context, FEnhancedActionKeyMapping& Mapping)
	{
		T* Modifier = NewObject<T>(Context);
		Mapping.Modifiers.Add(Modifier);
		return Modifier;
	}

	UEnhancedInputLocalPlayerSubsystem* GetSubsystem(int32 Player = 0) const;
	UEnhancedPlayerInput* GetEnhancedPlayerInput(int32 Player = 0) const;

	// Keys and axes reach the player's input as the viewport hands them on; they are evaluated at
	// the next frame.
	void Press(int32 Player, const FKey& Key) const;
	void Release(int32 Player, const FKey& Key) const;
	void MoveAxis(int32 Player, const FKey& Key, float Value) const;
	// Moves the two axes a two-dimensional key is made of (Gamepad_Left2D: Gamepad_LeftX and Gamepad_LeftY).
	void MoveAxis2D(int32 Player, const FKey& Key2D, FVector2D Value) const;

	// An Enhanced Input component on top of the player's input stack.
	UEnhancedInputComponent* PushComponent(int32 Player, int32 Priority = 0, bool bBlockInput = false) const;
	// Records the action's event on the component.
	void Record(UEnhancedInputComponent* Component, const UInputAction* Action, ETriggerEvent Event);
	// The events recorded since the last call: "<action> <event> <value> @<frame>".
	TArray<FString> TakeEvents();

	// Counts the player's rebuild broadcasts, added contexts and settings changes.
	UTestInputListener* Listen(int32 Player = 0) const;

	void TearDown() override;

private:
	UTestActionRecorder* Recorder = nullptr;
};
