// An idle Slate frame allocates nothing once it has run: the plugin ticks every frame with several
// users, processors and a deep focus path.

#include "EngineTestHarness.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "SlateTestWidgets.h"
#include "Widgets/SWindow.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The counting operator new below takes its memory from malloc and its delete gives it back with
// free; GCC sees the pair through inlining and cannot tell they match.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace
{
	std::atomic<bool> bCounting{false};
	std::atomic<int64> NumAllocations{0};
}

namespace
{
	void* CountedAllocation(std::size_t Size)
	{
		if (bCounting.load())
		{
			++NumAllocations;
		}
		return std::malloc(Size ? Size : 1);
	}
}

// Every form of the global operators, so that memory from one is never given back through another.
void* operator new(std::size_t Size)
{
	if (void* Memory = CountedAllocation(Size))
	{
		return Memory;
	}
	throw std::bad_alloc();
}

void* operator new[](std::size_t Size)
{
	return operator new(Size);
}

void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
	return CountedAllocation(Size);
}

void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept
{
	return CountedAllocation(Size);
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

void operator delete(void* Memory, const std::nothrow_t&) noexcept
{
	std::free(Memory);
}

void operator delete[](void* Memory, const std::nothrow_t&) noexcept
{
	std::free(Memory);
}

namespace
{
	class FTickingProcessor : public IInputProcessor
	{
	public:
		void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override { ++NumTicks; }
		int32 NumTicks = 0;
	};
}

class FSlateIdleFrameTest : public FEngineTest
{
};

TEST_F(FSlateIdleFrameTest, AnIdleFrameWithUsersProcessorsAndADeepFocusPathAllocatesNothingAfterTheFirst)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	for (int32 UserIndex = 1; UserIndex < 4; ++UserIndex)
	{
		Application.RegisterNewUser(UserIndex);
	}
	TArray<TSharedRef<FTickingProcessor>> Processors;
	for (int32 Index = 0; Index < 6; ++Index)
	{
		Processors.Add(MakeShared<FTickingProcessor>());
		Application.RegisterInputPreProcessor(Processors.Last(), Index % 2 ? EInputPreProcessorType::Game : EInputPreProcessorType::PreGame);
	}
	int32 PreTicks = 0;
	Application.OnPreTick().AddLambda([&PreTicks](float) { ++PreTicks; });

	// A window and seven widgets inside each other: a focus path eight deep.
	const TSharedRef<TArray<FString>> Log = MakeShared<TArray<FString>>();
	TSharedRef<SWidget> Innermost = SNew(SRecordingWidget, Log).Name(TEXT("7"));
	TSharedRef<SWidget> Outer = Innermost;
	for (int32 Depth = 6; Depth >= 1; --Depth)
	{
		Outer = SNew(SRecordingWidget, Log).Name(FString::FromInt(Depth))[Outer];
	}
	const TSharedRef<SWindow> Window = SNew(SWindow)[Outer];
	for (int32 UserIndex = 0; UserIndex < 4; ++UserIndex)
	{
		ASSERT_TRUE(Application.SetUserFocus(UserIndex, Innermost));
	}

	// The counter sees allocations (the replacement is in use).
	bCounting = true;
	::operator delete(::operator new(16));
	bCounting = false;
	ASSERT_EQ(NumAllocations.load(), 1);

	Application.Tick();
	NumAllocations = 0;
	bCounting = true;
	Application.Tick();
	Application.Tick();
	bCounting = false;

	EXPECT_EQ(NumAllocations.load(), 0);
	EXPECT_EQ(PreTicks, 3);
	EXPECT_EQ(Processors[5]->NumTicks, 3);
}
