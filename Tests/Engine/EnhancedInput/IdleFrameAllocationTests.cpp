// An idle frame of a game with Enhanced Input makes no heap allocation once the first frame ran.
#include "AllocationCounter.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedInputTest.h"
#include "InputModifiers.h"

// Measures the heap allocations of frames in which no player gives any input. Four players each
// get a component, three contexts and bindings, then two frames run uncounted before ten are
// counted.
class FIdleFrameAllocationTest : public FEnhancedInputTest
{
};

TEST_F(FIdleFrameAllocationTest, FourPlayersWithThreeContextsEachAllocateNothingWhileIdle)
{
	constexpr int32 NumPlayers = 4;
	StartGame(NumPlayers);
	for (int32 Player = 0; Player < NumPlayers; ++Player)
	{
		UEnhancedInputComponent* Component = PushComponent(Player);
		for (int32 ContextIndex = 0; ContextIndex < 3; ++ContextIndex)
		{
			// Player and context numbers go into the names, which keeps objects in the shared
			// transient package distinct: player 2's first context is IMC_2_0.
			UInputMappingContext* Context = MakeContext(*FString::Printf(TEXT("IMC_%d_%d"), Player, ContextIndex));
			UInputAction* Button = MakeAction(*FString::Printf(TEXT("IA_Button_%d_%d"), Player, ContextIndex), EInputActionValueType::Boolean);
			UInputAction* Stick = MakeAction(*FString::Printf(TEXT("IA_Stick_%d_%d"), Player, ContextIndex), EInputActionValueType::Axis2D);
			Context->MapKey(Button, EKeys::SpaceBar);
			Context->MapKey(Button, EKeys::Gamepad_FaceButton_Bottom);
			AddModifier<UInputModifierDeadZone>(Context, Context->MapKey(Stick, EKeys::Gamepad_Left2D));
			AddModifier<UInputModifierSwizzleAxis>(Context, Context->MapKey(Stick, EKeys::W));
			Record(Component, Button, ETriggerEvent::Started);
			Record(Component, Stick, ETriggerEvent::Triggered);
			// The three contexts map the same keys at priorities 0, 1 and 2, so the idle frames
			// also cover overlapping mappings.
			GetSubsystem(Player)->AddMappingContext(Context, ContextIndex);
		}
	}
	// The first frames apply the contexts and run every path once.
	TickFrames(2);

	int64 NumAllocations = 0;
	{
		// The counter lives only around the measured frames. Its count is copied out first, so the
		// work of the expectations below is not part of it.
		const FAllocationCounter Counter;
		TickFrames(10);
		NumAllocations = Counter.GetCount();
	}
	EXPECT_EQ(NumAllocations, 0);
	EXPECT_TRUE(TakeEvents().IsEmpty());
}
