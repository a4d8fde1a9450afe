// Cancellable asynchronous actions: the game instance keeps a registered action alive until it is
// ready to be destroyed or cancelled.

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineGameTest.h"
#include "FrameworkFixtures.h"

// Tests that registering a cancellable action makes the game instance its owner for garbage
// collection. An action is created in the transient package, registered and activated; from then
// on the instance's reference is what carries it through a collection. Finishing it, by either
// route, drops that reference and the next collection destroys it. The second test moves an action
// between two games and tries contexts that lead to no game.
class FAsyncActionTest : public FEngineGameTest
{
};

TEST_F(FAsyncActionTest, ARegisteredActionLivesUntilItIsDoneOrCancelled)
{
	UGameInstance* GameInstance = StartGame(1);
	struct FCase
	{
		const char* Name;
		TFunction<void(UCountingAsyncAction&)> Finish;
	};
	const FCase Cases[] = {
		{"ready to destroy", [](UCountingAsyncAction& Action) { Action.SetReadyToDestroy(); }},
		{"cancelled", [](UCountingAsyncAction& Action) { Action.Cancel(); }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UCountingAsyncAction* Action = NewObject<UCountingAsyncAction>(GetTransientPackage());
		// A weak pointer does not keep the action alive, so its validity after each collection
		// shows whether the game instance still holds it.
		const TWeakObjectPtr<UCountingAsyncAction> Weak = Action;
		EXPECT_FALSE(Action->IsRegistered());
		// Registered through any object of the game's world.
		Action->RegisterWithGameInstance(GetLocalPlayer());
		Action->Activate();
		EXPECT_TRUE(Action->IsRegistered());
		EXPECT_TRUE(Action->IsActive());
		EXPECT_EQ(StandIn::GetReferencedObjects(GameInstance), TArray<UObject*>({Action}));

		CollectGarbage(RF_NoFlags);
		ASSERT_TRUE(Weak.IsValid());
		EXPECT_EQ(Weak->Activations, 1);

		Case.Finish(*Weak.Get());
		EXPECT_FALSE(Weak->IsActive());
		EXPECT_FALSE(Weak->ShouldBroadcastDelegates());
		// Finishing only releases the reference; the object itself stays until the collection
		// below, which is why Weak can still be read here.
		EXPECT_EQ(StandIn::GetReferencedObjects(GameInstance), TArray<UObject*>());
		CollectGarbage(RF_NoFlags);
		EXPECT_FALSE(Weak.IsValid());
	}
}

TEST_F(FAsyncActionTest, RegisteringWithAnotherGameInstanceLeavesTheFirst)
{
	UGameInstance* First = StartGame(1);
	UGameInstance* Second = StartGame(1, EWorldType::PIE);
	UCountingAsyncAction* Action = NewObject<UCountingAsyncAction>(GetTransientPackage());
	Action->RegisterWithGameInstance(First);
	// An action belongs to one game instance at a time: registering through the second game's
	// world takes it out of the first one's references.
	Action->RegisterWithGameInstance(Second->GetWorld());
	EXPECT_EQ(StandIn::GetReferencedObjects(First), TArray<UObject*>());
	EXPECT_EQ(StandIn::GetReferencedObjects(Second), TArray<UObject*>({Action}));

	// An object outside any game registers nowhere.
	UCountingAsyncAction* Loose = NewObject<UCountingAsyncAction>(GetTransientPackage());
	// The casts choose between the overloads for a context object and for a game instance. Action
	// is registered, but it sits in the transient package and so leads to no game.
	Loose->RegisterWithGameInstance(static_cast<const UObject*>(Action));
	EXPECT_FALSE(Loose->IsRegistered());
	Loose->RegisterWithGameInstance(static_cast<UGameInstance*>(nullptr));
	EXPECT_FALSE(Loose->IsRegistered());
}
