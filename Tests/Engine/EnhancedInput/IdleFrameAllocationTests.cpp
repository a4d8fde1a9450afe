// An idle frame of a game with Enhanced Input makes no heap allocation once the first frame ran.
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedInputTest.h"
#include "InputModifiers.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The address sanitizer brings its own operator new; the count needs this file's.
#if !defined(__SANITIZE_ADDRESS__)
#define TAVRO_COUNT_ALLOCATIONS 1
#else
#define TAVRO_COUNT_ALLOCATIONS 0
#endif

namespace
{
	std::atomic<bool> bCountAllocations{false};
	std::atomic<int64> AllocationCount{0};

#if TAVRO_COUNT_ALLOCATIONS
	// Out of line, so that a debugger can stop at each counted allocation.
	[[gnu::noinline]] void CountAllocation()
	{
		AllocationCount.fetch_add(1, std::memory_order_relaxed);
	}

	void* Allocate(std::size_t Size)
	{
		if (bCountAllocations.load(std::memory_order_relaxed))
		{
			CountAllocation();
		}
		if (void* Memory = std::malloc(Size ? Size : 1))
		{
			return Memory;
		}
		throw std::bad_alloc();
	}

	void* AllocateAligned(std::size_t Size, std::align_val_t Alignment)
	{
		if (bCountAllocations.load(std::memory_order_relaxed))
		{
			CountAllocation();
		}
		const std::size_t Align = static_cast<std::size_t>(Alignment);
		if (void* Memory = std::aligned_alloc(Align, (Size + Align - 1) / Align * Align))
		{
			return Memory;
		}
		throw std::bad_alloc();
	}
#endif
}

#if TAVRO_COUNT_ALLOCATIONS
void* operator new(std::size_t Size)
{
	return Allocate(Size);
}
void* operator new[](std::size_t Size)
{
	return Allocate(Size);
}
void* operator new(std::size_t Size, std::align_val_t Alignment)
{
	return AllocateAligned(Size, Alignment);
}
void* operator new[](std::size_t Size, std::align_val_t Alignment)
{
	return AllocateAligned(Size, Alignment);
}
void operator delete(void* Memory) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory) noexcept
{
	std::free(Memory);
}
void operator delete(void* Memory, std::size_t) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory, std::size_t) noexcept
{
	std::free(Memory);
}
void operator delete(void* Memory, std::align_val_t) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory, std::align_val_t) noexcept
{
	std::free(Memory);
}
void operator delete(void* Memory, std::size_t, std::align_val_t) noexcept
{
	std::free(Memory);
}
void operator delete[](void* Memory, std::size_t, std::align_val_t) noexcept
{
	std::free(Memory);
}
#endif

class FIdleFrameAllocationTest : public FEnhancedInputTest
{
};

TEST_F(FIdleFrameAllocationTest, FourPlayersWithThreeContextsEachAllocateNothingWhileIdle)
{
	if (!TAVRO_COUNT_ALLOCATIONS)
	{
		GTEST_SKIP() << "allocations are counted in builds without the address sanitizer";
	}
	constexpr int32 NumPlayers = 4;
	StartGame(NumPlayers);
	for (int32 Player = 0; Player < NumPlayers; ++Player)
	{
		UEnhancedInputComponent* Component = PushComponent(Player);
		for (int32 ContextIndex = 0; ContextIndex < 3; ++ContextIndex)
		{
			UInputMappingContext* Context = MakeContext(*FString::Printf(TEXT("IMC_%d_%d"), Player, ContextIndex));
			UInputAction* Button = MakeAction(*FString::Printf(TEXT("IA_Button_%d_%d"), Player, ContextIndex), EInputActionValueType::Boolean);
			UInputAction* Stick = MakeAction(*FString::Printf(TEXT("IA_Stick_%d_%d"), Player, ContextIndex), EInputActionValueType::Axis2D);
			Context->MapKey(Button, EKeys::SpaceBar);
			Context->MapKey(Button, EKeys::Gamepad_FaceButton_Bottom);
			AddModifier<UInputModifierDeadZone>(Context, Context->MapKey(Stick, EKeys::Gamepad_Left2D));
			AddModifier<UInputModifierSwizzleAxis>(Context, Context->MapKey(Stick, EKeys::W));
			Record(Component, Button, ETriggerEvent::Started);
			Record(Component, Stick, ETriggerEvent::Triggered);
			GetSubsystem(Player)->AddMappingContext(Context, ContextIndex);
		}
	}
	// The first frames apply the contexts and run every path once.
	TickFrames(2);

	AllocationCount = 0;
	bCountAllocations = true;
	TickFrames(10);
	bCountAllocations = false;
	EXPECT_EQ(AllocationCount.load(), 0);
	EXPECT_TRUE(TakeEvents().IsEmpty());
}
