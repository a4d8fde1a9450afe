// Input relays: each event bound once per subsystem and only with its callback, moved to another
// subsystem and unbound, a gone player handed on as null; adding dynamic bindings by name; the
// binding to CommonInput's input-method event with and without the plugin.
#include "EnhancedInputSubsystems.h"
#include "EnhancedInputTest.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQDynamicDelegates.h"
#include "Input/ZQInputRelay.h"
#include "OptionalPluginFakes.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UObjectGlobals.h"

// Drives relays against the Enhanced Input subsystems of a started game and checks two things:
// which delegates hold the relay after a call, and what its callbacks receive. The helpers count
// the relay's entries in a subsystem's delegates, and each test collects callback arguments in a
// local array that it compares at the end. A callback has to be set before the bind call that
// should pick it up. The CommonInput test takes a separate path through free functions that bind a
// handler by name. Relays are held by strong pointers, so a garbage collection cannot take them in
// the middle of a test.
class FZQInputRelayTest : public FEnhancedInputTest
{
protected:
	// "<rebuilt bindings of the relay> <added bindings of the relay>" on the subsystem.
	static FString DescribeBindings(UEnhancedInputLocalPlayerSubsystem* Subsystem, const UZQInputRelay* Relay)
	{
		return FString::Printf(TEXT("rebuilt %d added %d"), Count(Subsystem->ControlMappingsRebuiltDelegate, Relay), Count(Subsystem->OnMappingContextAdded, Relay));
	}

	static int32 Count(const FMulticastScriptDelegate& Delegate, const UObject* Object)
	{
		// Counts entries by object and ignores the function name, so a relay bound twice to one
		// delegate gives 2 and a doubled binding shows up as a failure.
		int32 Found = 0;
		for (const UObject* Bound : Delegate.GetAllObjectsEvenIfUnreachable())
		{
			Found += Bound == Object ? 1 : 0;
		}
		return Found;
	}
};

TEST_F(FZQInputRelayTest, ARelayBindsOnlyTheEventsItHasACallbackForEachOncePerSubsystem)
{
	StartGame(2);
	UEnhancedInputLocalPlayerSubsystem* First = GetSubsystem(0);
	UEnhancedInputLocalPlayerSubsystem* Second = GetSubsystem(1);
	const TStrongObjectPtr<UZQInputRelay> Relay(NewObject<UZQInputRelay>());
	TArray<FString> Calls;
	// Set before the first Bind while OnContextAdded stays empty, which is why the first two cases
	// expect "rebuilt 1 added 0". A null player is written as -1.
	Relay->OnMappingsRebuilt = [&Calls](ULocalPlayer* Player) { Calls.Add(FString::Printf(TEXT("rebuilt %d"), Player ? Player->GetLocalPlayerIndex() : -1)); };

	struct FCase
	{
		const char* Name;
		TFunction<void()> Do;
		const TCHAR* OnFirst;
		const TCHAR* OnSecond;
	};
	ULocalPlayer* Player0 = GetLocalPlayer(0);
	ULocalPlayer* Player1 = GetLocalPlayer(1);
	// The cases run in order on one relay and each starts from the state the one before it left.
	// "moved" begins with the relay on First and must leave nothing there, and "bound after none"
	// shows that binding to null does not stop a later bind.
	const FCase Cases[] = {
		{"bound", [&] { Relay->Bind(First, Player0); }, TEXT("rebuilt 1 added 0"), TEXT("rebuilt 0 added 0")},
		{"bound again", [&] { Relay->Bind(First, Player0); }, TEXT("rebuilt 1 added 0"), TEXT("rebuilt 0 added 0")},
		{"a context callback added", [&] {
			 Relay->OnContextAdded = [&Calls](ULocalPlayer*, const UInputMappingContext* Context) { Calls.Add(TEXT("added ") + Context->GetName()); };
			 // The same subsystem is bound again after the new callback was set: the missing
			 // binding is added, going from 0 to 1, and the existing one stays at 1.
			 Relay->Bind(First, Player0);
		 }, TEXT("rebuilt 1 added 1"), TEXT("rebuilt 0 added 0")},
		{"moved", [&] { Relay->Bind(Second, Player1); }, TEXT("rebuilt 0 added 0"), TEXT("rebuilt 1 added 1")},
		{"unbound", [&] { Relay->Unbind(); }, TEXT("rebuilt 0 added 0"), TEXT("rebuilt 0 added 0")},
		{"unbound twice", [&] { Relay->Unbind(); }, TEXT("rebuilt 0 added 0"), TEXT("rebuilt 0 added 0")},
		{"bound to none", [&] { Relay->Bind(nullptr, Player1); }, TEXT("rebuilt 0 added 0"), TEXT("rebuilt 0 added 0")},
		{"bound after none", [&] { Relay->Bind(Second, Player1); }, TEXT("rebuilt 0 added 0"), TEXT("rebuilt 1 added 1")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Do();
		EXPECT_EQ(DescribeBindings(First, Relay.Get()), Case.OnFirst);
		EXPECT_EQ(DescribeBindings(Second, Relay.Get()), Case.OnSecond);
	}
	EXPECT_EQ(Relay->Player.Get(), Player1);

	// One call per event on the bound subsystem, none from the other.
	FModifyContextOptions Now;
	// Applies mapping changes during the call instead of at the end of the frame.
	Now.bForceImmediately = true;
	First->RequestRebuildControlMappings(Now);
	Second->RequestRebuildControlMappings(Now);
	UInputMappingContext* Context = MakeContext(TEXT("IMC_Vehicle"));
	Second->AddMappingContext(Context, 0, Now);
	TickFrames(1);
	EXPECT_EQ(Calls.FilterByPredicate([](const FString& Call) { return Call == TEXT("added IMC_Vehicle"); }).Num(), 1);
	// First is player 0's subsystem, so a binding left behind by the move would have logged
	// "rebuilt 0" during its rebuild above.
	EXPECT_FALSE(Calls.Contains(TEXT("rebuilt 0")));
}

TEST_F(FZQInputRelayTest, ARebuildAfterThePlayerWentCallsTheCallbackWithNull)
{
	StartGame();
	UEnhancedInputLocalPlayerSubsystem* Subsystem = GetSubsystem(0);
	const TStrongObjectPtr<UZQInputRelay> Relay(NewObject<UZQInputRelay>());
	TArray<ULocalPlayer*> Players;
	Relay->OnMappingsRebuilt = [&Players](ULocalPlayer* Player) { Players.Add(Player); };
	Relay->OnInputTypeChanged = [&Players](ULocalPlayer* Player, uint8) { Players.Add(Player); };
	ULocalPlayer* Gone = NewObject<ULocalPlayer>();
	Relay->Bind(Subsystem, Gone);
	// No collection runs before the handlers are called. Being marked as garbage must be enough
	// for the relay to hand on null instead of the old pointer.
	Gone->MarkAsGarbage();
	Relay->HandleControlMappingsRebuilt();
	Relay->HandleInputMethodChanged(1);
	EXPECT_EQ(Players, TArray<ULocalPlayer*>({nullptr, nullptr}));
	// Without callbacks nothing runs.
	Relay->OnMappingsRebuilt = nullptr;
	Relay->OnInputTypeChanged = nullptr;
	Relay->HandleControlMappingsRebuilt();
	Relay->HandleInputMethodChanged(1);
	Relay->HandleMappingContextAdded(nullptr);
	// Still the two entries from before: the three handler calls without callbacks added nothing,
	// and the null context did no harm.
	EXPECT_EQ(Players.Num(), 2);
	Relay->Unbind();
}

TEST_F(FZQInputRelayTest, AddUniqueDynamicDropsDeadBindingsThenAppendsEvenAnEqualOne)
{
	const TStrongObjectPtr<UTestInputListener> Kept(NewObject<UTestInputListener>());
	UTestInputListener* Dying = NewObject<UTestInputListener>();
	FMulticastScriptDelegate Delegate;
	(ZQ::AddUniqueDynamic)(Delegate, Dying, TEXT("OnControlMappingsRebuilt"));
	(ZQ::AddUniqueDynamic)(Delegate, Kept.Get(), NAME_None);
	EXPECT_EQ(Delegate.Num(), 2);
	// The nameless binding and the collected object's go before the next one is appended.
	Dying->MarkAsGarbage();
	// With no flags to keep objects by, the unreferenced listener is destroyed, while Kept
	// survives through its strong pointer.
	CollectGarbage(RF_NoFlags);
	(ZQ::AddUniqueDynamic)(Delegate, Kept.Get(), TEXT("OnControlMappingsRebuilt"));
	EXPECT_EQ(Delegate.Num(), 1);
	(ZQ::AddUniqueDynamic)(Delegate, Kept.Get(), TEXT("OnControlMappingsRebuilt"));
	// An equal binding is not merged: the count goes 2, then 1 after the two dead ones are
	// dropped, then 2 again.
	EXPECT_EQ(Delegate.Num(), 2);
	EXPECT_EQ(Delegate.GetAllObjects(), TArray<UObject*>({Kept.Get(), Kept.Get()}));
}

TEST_F(FZQInputRelayTest, TheInputMethodBindingNeedsCommonInputItsSubsystemAndTheFunction)
{
	struct FCase
	{
		const char* Name;
		bool bCommonInput;
		bool bPlayer;
		const TCHAR* Function;
		bool bBound;
	};
	const FCase Cases[] = {
		{"bound", true, true, TEXT("HandleInputMethodChanged"), true},
		{"no CommonInput", false, true, TEXT("HandleInputMethodChanged"), false},
		{"no player", true, false, TEXT("HandleInputMethodChanged"), false},
		{"no such function", true, true, TEXT("HandleNothing"), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Clears what the previous case registered, so "no CommonInput" does not inherit the
		// plugin from "bound".
		StandIn::ResetWorld();
		if (Case.bCommonInput)
		{
			StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::CommonInput);
		}
		StartGame();
		ULocalPlayer* Player = GetLocalPlayer(0);
		const TStrongObjectPtr<UZQInputRelay> Relay(NewObject<UZQInputRelay>());
		TArray<FString> Types;
		Relay->OnInputTypeChanged = [&Types](ULocalPlayer* For, uint8 Type) { Types.Add(FString::Printf(TEXT("%d:%d"), For ? For->GetLocalPlayerIndex() : -1, Type)); };
		// Set by hand because Bind is not called here. The "0" in "0:1" comes from this player and
		// not from the argument of the bind call.
		Relay->Player = Player;
		EXPECT_EQ(ZQInput::BindInputMethodChanged(Case.bPlayer ? Player : nullptr, Relay.Get(), Case.Function), Case.bBound);
		if (Case.bCommonInput)
		{
			UClass* Class = StandIn::FindOptionalPluginClass(TEXT("/Script/CommonInput.CommonInputSubsystem"));
			UFakeCommonInputSubsystem* CommonInput = Cast<UFakeCommonInputSubsystem>(Player->GetSubsystemBase(Class));
			ASSERT_NE(CommonInput, nullptr);
			CommonInput->SetCurrentInputType(ECommonInputType::Gamepad);
			// Unbinding comes between two changes of input type, so a bound relay records Gamepad
			// and misses Touch. In the cases that did not bind, the call has nothing to remove and
			// must still be harmless.
			ZQInput::UnbindInputMethodChanged(Player, Relay.Get(), Case.Function);
			CommonInput->SetCurrentInputType(ECommonInputType::Touch);
		}
		EXPECT_EQ(Types, Case.bBound ? TArray<FString>({TEXT("0:1")}) : TArray<FString>());
		StopGame();
	}
}
