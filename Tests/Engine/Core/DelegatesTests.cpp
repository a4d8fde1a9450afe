/*
 * Checks the delegate types: how bindings are added, run, removed and carried in copies. FListener
 * records the numbers it receives, so the order and the payloads can be read back from its array.
 * Several expected results depend on a multicast running its newest binding first.
 */
#include "EngineTestHarness.h"

namespace
{
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnNumber, int32);
	DECLARE_DELEGATE_RetVal_OneParam(int32, FNumberToNumber, int32);

	struct FListener : TSharedFromThis<FListener>
	{
		TArray<int32> Seen;
		void OnNumber(int32 Number) { Seen.Add(Number); }
		// Arguments of the call come first and bound payloads after them, so broadcasting 1 with a
		// payload of 7 records 107.
		void OnNumberWithPayload(int32 Number, int32 Payload) { Seen.Add(Number * 100 + Payload); }
		int32 Twice(int32 Number) const { return Number * 2; }
	};
}

TEST(DelegatesTest, MulticastRemovesByHandleAndByObject)
{
	FOnNumber OnNumber;
	FListener First;
	FListener Second;
	TArray<FString> Order;
	// The raw bindings point at listeners on the stack and do not keep them alive, so the
	// listeners have to outlive each broadcast that reaches them.
	const FDelegateHandle RawHandle = OnNumber.AddRaw(&First, &FListener::OnNumber);
	OnNumber.AddRaw(&Second, &FListener::OnNumber);
	OnNumber.AddRaw(&Second, &FListener::OnNumberWithPayload, 7);
	const FDelegateHandle LambdaHandle = OnNumber.AddLambda([&Order](int32) { Order.Add(TEXT("lambda")); });

	OnNumber.Broadcast(1);
	EXPECT_TRUE(OnNumber.Remove(RawHandle));
	EXPECT_FALSE(OnNumber.Remove(RawHandle));
	// Removes both bindings of Second, with and without a payload, and returns how many went. The
	// lambda belongs to no object and stays.
	EXPECT_EQ(OnNumber.RemoveAll(&Second), 2);
	OnNumber.Broadcast(2);
	EXPECT_TRUE(OnNumber.Remove(LambdaHandle));
	EXPECT_FALSE(OnNumber.IsBound());
	OnNumber.Broadcast(3);

	EXPECT_EQ(First.Seen, TArray<int32>({1}));
	// The payload binding was added later and ran first, hence 107 before 1.
	EXPECT_EQ(Second.Seen, TArray<int32>({107, 1}));
	EXPECT_EQ(Order, TArray<FString>({TEXT("lambda"), TEXT("lambda")}));
}

TEST(DelegatesTest, SharedBindingsDieWithTheirOwner)
{
	FOnNumber OnNumber;
	TSharedPtr<FListener> Listener = MakeShared<FListener>();
	OnNumber.AddSP(Listener.ToSharedRef(), &FListener::OnNumber);
	int32 WeakCalls = 0;
	OnNumber.AddWeakLambda(Listener.Get(), [&WeakCalls](int32) { ++WeakCalls; });
	OnNumber.Broadcast(1);
	const TWeakPtr<FListener> Weak = Listener;
	// Drops the only strong reference. The weak pointer expiring shows that neither binding kept
	// the listener alive.
	Listener.Reset();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(OnNumber.IsBound());
	OnNumber.Broadcast(2);
	EXPECT_EQ(WeakCalls, 1);

	TSharedRef<FListener> Owner = MakeShared<FListener>();
	FNumberToNumber Twice = FNumberToNumber::CreateSP(Owner, &FListener::Twice);
	EXPECT_EQ(Twice.Execute(21), 42);
	FSimpleDelegate Simple = FSimpleDelegate::CreateSPLambda(Owner, []() {});
	EXPECT_TRUE(Simple.ExecuteIfBound());
	// A TSharedRef cannot be empty, so the first listener is released by assigning another. The
	// delegates do not move over to the new one.
	Owner = MakeShared<FListener>();
	EXPECT_FALSE(Twice.IsBound());
	EXPECT_FALSE(Simple.ExecuteIfBound());
}

TEST(DelegatesTest, BroadcastIsSynchronousAndReentrant)
{
	FOnNumber OnNumber;
	TArray<int32> Calls;
	FDelegateHandle Late;
	FDelegateHandle Victim;
	OnNumber.AddLambda([&](int32 Number) {
		Calls.Add(Number);
		if (Number == 1)
		{
			// A nested broadcast runs at once; a binding added now waits for the next broadcast.
			OnNumber.Broadcast(10);
			Late = OnNumber.AddLambda([&Calls](int32 Inner) { Calls.Add(Inner + 1000); });
		}
	});
	Victim = OnNumber.AddLambda([&Calls](int32 Number) { Calls.Add(Number + 500); });
	OnNumber.AddLambda([&](int32 Number) {
		Calls.Add(Number + 200);
		// Removing a binding that has not run yet in this broadcast keeps it from running.
		OnNumber.Remove(Victim);
	});

	OnNumber.Broadcast(1);
	// The newest lambda runs first, adds 201 and removes Victim. The oldest adds 1, and its nested
	// broadcast then adds 210 and 10 before the outer one returns.
	const TArray<int32> FirstRound = {201, 1, 210, 10};
	EXPECT_EQ(Calls, FirstRound);

	Calls.Reset();
	OnNumber.Broadcast(2);
	// Late is now the newest binding, so its 1002 leads, and Victim's 502 is absent.
	const TArray<int32> SecondRound = {1002, 202, 2};
	EXPECT_EQ(Calls, SecondRound);
}

TEST(DelegatesTest, SingleCastCarriesPayloadsAndCopiesShareTheHandle)
{
	FNumberToNumber Multiply = FNumberToNumber::CreateLambda([](int32 Number, int32 Factor) { return Number * Factor; }, 3);
	EXPECT_EQ(Multiply.Execute(5), 15);
	const FNumberToNumber Copy = Multiply;
	EXPECT_EQ(Copy.GetHandle(), Multiply.GetHandle());
	// Clears only this delegate. The copy has the same handle but its own binding, so it stays
	// bound.
	Multiply.Unbind();
	EXPECT_FALSE(Multiply.IsBound());
	EXPECT_TRUE(Copy.IsBound());

	FListener Listener;
	// A simple delegate takes no arguments, so both parameters come from the payload: 4 * 100 + 2
	// gives 402.
	FSimpleDelegate Bound = FSimpleDelegate::CreateRaw(&Listener, &FListener::OnNumberWithPayload, 4, 2);
	EXPECT_TRUE(Bound.IsBoundToObject(&Listener));
	Bound.Execute();
	EXPECT_EQ(Listener.Seen, TArray<int32>({402}));
}
