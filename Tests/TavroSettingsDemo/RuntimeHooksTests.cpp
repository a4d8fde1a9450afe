// The runtime's look-change hooks: subscribing before and after the runtime exists, each subscriber
// hearing a reload once, removal, subscribers that died, a second subscription, and a new runtime.
#include "DemoTest.h"
#include "ZQRuntimeHooks.h"

#include <gtest/gtest.h>

class FRuntimeHooksTest : public FDemoTest
{
protected:
	FDelegateHandle Count(int32& Counter)
	{
		const FDelegateHandle Handle = FZQRuntimeHooks::Subscribe(FSimpleDelegate::CreateLambda([&Counter]() { ++Counter; }));
		if (Handle.IsValid())
		{
			Handles.Add(Handle);
		}
		return Handle;
	}

	void TearDown() override
	{
		for (const FDelegateHandle& Handle : Handles)
		{
			FZQRuntimeHooks::RemoveHook(Handle);
		}
		FDemoTest::TearDown();
	}

	TArray<FDelegateHandle> Handles;
};

TEST_F(FRuntimeHooksTest, ASubscriptionNeedsARuntimeAndABoundDelegate)
{
	int32 Heard = 0;
	EXPECT_FALSE(FZQRuntimeHooks::AttachToRuntime());
	EXPECT_FALSE(Count(Heard).IsValid());
	StartGame(1);
	EXPECT_FALSE(FZQRuntimeHooks::Subscribe(FSimpleDelegate()).IsValid());
	EXPECT_TRUE(Count(Heard).IsValid());
	EXPECT_TRUE(ZQReloadRecipes());
	EXPECT_EQ(Heard, 1);
	// An invalid handle, or one that names no subscriber, removes nothing.
	FZQRuntimeHooks::RemoveHook(FDelegateHandle());
	FZQRuntimeHooks::RemoveHook(FSimpleDelegate::CreateLambda([]() {}).GetHandle());
	ZQReloadRecipes();
	EXPECT_EQ(Heard, 2);
}

TEST_F(FRuntimeHooksTest, EachSubscriberHearsEachReloadOnceUntilRemovedOrGone)
{
	StartGame(1);
	int32 First = 0;
	int32 Second = 0;
	int32 OfGone = 0;
	const FDelegateHandle FirstHandle = Count(First);
	Count(Second);
	// Subscribing again with the runtime unchanged hooks the registry on only once.
	Count(Second);
	TSharedPtr<int32> Owner = MakeShared<int32>(0);
	Handles.Add(FZQRuntimeHooks::Subscribe(FSimpleDelegate::CreateSPLambda(Owner, [&OfGone]() { ++OfGone; })));
	const struct
	{
		const char* Step;
		std::function<void()> Act;
		int32 First;
		int32 Second;
		int32 OfGone;
	} Steps[] = {
		{"a reload", [] {}, 1, 2, 1},
		{"the first removed", [&] { FZQRuntimeHooks::RemoveHook(FirstHandle); }, 1, 4, 2},
		{"an owner gone", [&] { Owner.Reset(); }, 1, 6, 2},
	};
	for (const auto& Step : Steps)
	{
		SCOPED_TRACE(Step.Step);
		Step.Act();
		ZQReloadRecipes();
		EXPECT_EQ(First, Step.First);
		EXPECT_EQ(Second, Step.Second);
		EXPECT_EQ(OfGone, Step.OfGone);
	}
}

TEST_F(FRuntimeHooksTest, ANewRuntimeIsHeardFromTheNextSubscriptionOn)
{
	StartGame(1);
	int32 Early = 0;
	Count(Early);
	StopGame();
	StartGame(1);
	ZQReloadRecipes();
	EXPECT_EQ(Early, 0);
	int32 Late = 0;
	Count(Late);
	ZQReloadRecipes();
	EXPECT_EQ(Early, 1);
	EXPECT_EQ(Late, 1);
}
