// Dynamic delegates: bindings of objects and reflected function names, called with parameter blocks.

#include "EngineTestHarness.h"
#include "ReflectionTestSupport.h"
#include "SampleObject.h"
#include "StandIn/ObjectStandIn.h"

// Checks script delegates, multicast and single, by binding USampleObject handlers that append a
// line to Received when they run. A test creates an object that owns the delegate and others that
// handle it, binds by member pointer or by name, fires the delegate, then reads Received to see
// which calls arrived and with what values. The later tests go beneath the typed calls, to the
// signature function behind a delegate and to a property that adds, broadcasts and removes
// bindings through reflection.
class FReflectionDelegateTest : public FEngineTest
{
protected:
	// The function is given as text, so the compiler cannot check that it exists or fits. The
	// refusal tests depend on that to build bindings that a typed AddDynamic would not accept.
	static FScriptDelegate Binding(UObject* Object, const TCHAR* Function)
	{
		FScriptDelegate Delegate;
		Delegate.BindUFunction(Object, FName(Function));
		return Delegate;
	}
};

TEST_F(FReflectionDelegateTest, BroadcastCallsEveryBindingInOrder)
{
	USampleObject* Source = NewObject<USampleObject>();
	USampleObject* First = NewObject<USampleObject>();
	USampleObject* Second = NewObject<USampleObject>();
	Source->OnValueChanged.AddDynamic(First, &USampleObject::HandleValueChanged);
	// Bound by name, as engine code binds handlers it only knows by name.
	Source->OnValueChanged.Add(Binding(Second, TEXT("HandleValueChanged")));
	EXPECT_TRUE(Source->OnValueChanged.IsBound());
	EXPECT_TRUE(Source->OnValueChanged.IsAlreadyBound(First, &USampleObject::HandleValueChanged));
	EXPECT_TRUE(Source->OnValueChanged.Contains(Second, FName(TEXT("HandleValueChanged"))));
	// A binding is identified by object and function name together, so the right object with
	// another function does not match.
	EXPECT_FALSE(Source->OnValueChanged.Contains(Second, FName(TEXT("HandleSimple"))));

	// The handler writes its two parameters as "id=value", so one line in Received proves that
	// both arguments arrived intact.
	Source->OnValueChanged.Broadcast(TEXT("display.mode"), 2);
	Source->OnValueChanged.Broadcast(TEXT("audio.volume"), 80);
	EXPECT_EQ(First->Received, TArray<FString>({TEXT("display.mode=2"), TEXT("audio.volume=80")}));
	EXPECT_EQ(Second->Received, TArray<FString>({TEXT("display.mode=2"), TEXT("audio.volume=80")}));

	// Only First is unbound: it stays at 2 lines while Second goes from 2 to 3.
	Source->OnValueChanged.RemoveDynamic(First, &USampleObject::HandleValueChanged);
	Source->OnValueChanged.Broadcast(TEXT("x"), 1);
	EXPECT_EQ(First->Received.Num(), 2);
	EXPECT_EQ(Second->Received.Num(), 3);
}

// The steps share one delegate and one handler, so each expectation depends on the steps before
// it. Inserting or reordering a step changes the numbers of those that follow.
TEST_F(FReflectionDelegateTest, AddAppendsAddUniqueDoesNotAndRemoveTakesTheFirstMatch)
{
	USampleObject* Source = NewObject<USampleObject>();
	USampleObject* Handler = NewObject<USampleObject>();
	const FScriptDelegate Bound = Binding(Handler, TEXT("HandleSimple"));

	enum class EOperation
	{
		Add,
		AddUnique,
		Remove
	};
	struct FStep
	{
		EOperation Operation;
		int32 ExpectedBindings;
		// A running total, because Received is not cleared between steps: 1, then 1+2=3, 3+2=5,
		// 5+1=6, 6+0=6 and 6+1=7.
		int32 ExpectedCallsAfterBroadcast; // each broadcast calls the handler once per binding
	};
	// AddUnique appears twice on purpose: with the binding present it leaves the count at 2, and
	// with the list emptied it adds one.
	const FStep Steps[] = {
		{EOperation::Add, 1, 1},
		{EOperation::Add, 2, 3}, // the same binding twice is two bindings
		{EOperation::AddUnique, 2, 5},
		{EOperation::Remove, 1, 6},
		{EOperation::Remove, 0, 6},
		{EOperation::AddUnique, 1, 7},
	};
	int32 StepIndex = 0;
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(StepIndex++);
		switch (Step.Operation)
		{
		case EOperation::Add:
			Source->OnSimple.Add(Bound);
			break;
		case EOperation::AddUnique:
			Source->OnSimple.AddUnique(Bound);
			break;
		case EOperation::Remove:
			Source->OnSimple.Remove(Handler, FName(TEXT("HandleSimple")));
			break;
		}
		// Counted before the broadcast, so a mismatch here points to the operation and one below
		// points to the calls.
		EXPECT_EQ(Source->OnSimple.Num(), Step.ExpectedBindings);
		Source->OnSimple.Broadcast();
		EXPECT_EQ(Handler->Received.Num(), Step.ExpectedCallsAfterBroadcast);
	}
}

TEST_F(FReflectionDelegateTest, BindingsOfDestroyedObjectsAreSkippedThenDropped)
{
	USampleObject* Source = NewObject<USampleObject>();
	USampleObject* Leaving = NewObject<USampleObject>();
	USampleObject* Staying = NewObject<USampleObject>();
	// Leaving is bound first, so the broadcast has to get past its dead binding to reach Staying.
	Source->OnSimple.AddDynamic(Leaving, &USampleObject::HandleSimple);
	Source->OnSimple.AddDynamic(Staying, &USampleObject::HandleSimple);
	StandIn::DestroyObject(Leaving);

	Source->OnSimple.Broadcast();
	EXPECT_EQ(Staying->Received, TArray<FString>({TEXT("simple")}));
	// Broadcasting skips the dead binding but leaves it in the list, so Num still counts both.
	EXPECT_EQ(Source->OnSimple.Num(), 2);
	// Adding drops the bindings whose object is gone before it appends.
	Source->OnSimple.Add(Binding(Staying, TEXT("HandleSimple")));
	// Two bindings, less the dead one, plus the new one makes 2 again. The count alone would not
	// show the cleanup, so the objects are compared as well.
	EXPECT_EQ(Source->OnSimple.Num(), 2);
	EXPECT_EQ(Source->OnSimple.GetAllObjects(), TArray<UObject*>({Staying, Staying}));
}

TEST_F(FReflectionDelegateTest, BindingsToMissingOrMismatchedFunctionsAreRefused)
{
	USampleObject* Source = NewObject<USampleObject>();
	USampleObject* Handler = NewObject<USampleObject>();
	struct FCase
	{
		const TCHAR* Function;
		// A fragment of the expected log line, matched by containment.
		const TCHAR* Message;
	};
	const FCase Cases[] = {
		{TEXT("AddNumbersTypo"), TEXT("has no reflected function of that name")},
		// HandleSimple takes nothing; the delegate passes a string and a number.
		{TEXT("HandleSimple"), TEXT("its parameters differ from the delegate's")},
		{TEXT("Score"), TEXT("its parameters differ from the delegate's")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Function));
		// The last two cases expect the same message, so without clearing, the third would count 2
		// lines instead of 1.
		ClearLog();
		Source->OnValueChanged.Add(Binding(Handler, Case.Function));
		EXPECT_EQ(Source->OnValueChanged.Num(), 0);
		EXPECT_EQ(CountLogLinesContaining(Case.Message), 1) << TCHAR_TO_UTF8(*DescribeLog());
	}
	// Broadcasting with no bindings does nothing, and a handler that had slipped in would show up
	// in Received.
	Source->OnValueChanged.Broadcast(TEXT("ignored"), 0);
	EXPECT_EQ(Handler->Received.Num(), 0);
}

TEST_F(FReflectionDelegateTest, SingleDelegatesReturnTheirHandlersResult)
{
	USampleObject* Owner = NewObject<USampleObject>();
	USampleObject* Handler = NewObject<USampleObject>();
	EXPECT_FALSE(Owner->Scorer.IsBound());
	Owner->Scorer.BindDynamic(Handler, &USampleObject::Score);
	EXPECT_TRUE(Owner->Scorer.IsBound());
	EXPECT_EQ(Owner->Scorer.GetUObject(), Handler);
	EXPECT_EQ(Owner->Scorer.GetFunctionName(), FName(TEXT("Score")));
	// The handler's return value comes back to the caller: 7 goes in and 70 comes out.
	EXPECT_EQ(Owner->Scorer.Execute(7), 70);

	StandIn::DestroyObject(Handler);
	// Nothing unbound the delegate. IsBound also depends on the handler still being alive, so
	// destroying the object is enough to make it false.
	EXPECT_FALSE(Owner->Scorer.IsBound());

	// The multicast type's FDelegate is its single form, with the same parameters but at most one
	// binding.
	FSampleValueChanged::FDelegate Single;
	USampleObject* Listener = NewObject<USampleObject>();
	// Nothing is bound yet, so this call is a no-op and "nobody" must be missing from the result
	// below.
	Single.ExecuteIfBound(TEXT("nobody"), 1);
	Single.BindUFunction(Listener, FName(TEXT("HandleValueChanged")));
	Single.ExecuteIfBound(TEXT("somebody"), 2);
	EXPECT_EQ(Listener->Received, TArray<FString>({TEXT("somebody=2")}));
}

TEST_F(FReflectionDelegateTest, DelegatesDeclaredInAClassBelongToIt)
{
	USampleObject* Owner = NewObject<USampleObject>();
	Owner->CodeHandler.BindDynamic(Owner, &USampleObject::HandleCode);
	Owner->CodeHandler.ExecuteIfBound(5);
	EXPECT_EQ(Owner->Received, TArray<FString>({TEXT("code:5")}));
	UFunction* Signature = USampleObject::FSampleCodeHandler::StaticSignatureFunction();
	// The signature function lives inside the class that declares the delegate, which is why the
	// path below puts it after the class name and a colon.
	EXPECT_EQ(Signature->GetOuter(), USampleObject::StaticClass());
	EXPECT_EQ(Signature->GetPathName(), FString(TEXT("/Script/ReflectionSample.SampleObject:SampleCodeHandler__DelegateSignature")));
	// The property must point to the very same function object, not to an equal description of it.
	EXPECT_EQ(CastField<FDelegateProperty>(USampleObject::StaticClass()->FindPropertyByName(FName(TEXT("CodeHandler"))))->SignatureFunction, Signature);
}

TEST_F(FReflectionDelegateTest, DelegatePropertiesAreBoundAndBroadcastByName)
{
	USampleObject* Source = NewObject<USampleObject>();
	USampleObject* Handler = NewObject<USampleObject>();
	// CastField gives null for a property of another kind, so the assertion below covers a wrong
	// type as well as a missing name.
	FMulticastDelegateProperty* Property = CastField<FMulticastDelegateProperty>(Source->GetClass()->FindPropertyByName(FName(TEXT("OnValueChanged"))));
	ASSERT_NE(Property, nullptr);
	EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_BlueprintAssignable));
	ASSERT_NE(Property->SignatureFunction, nullptr);
	EXPECT_EQ(Property->SignatureFunction->GetName(), FString(TEXT("SampleValueChanged__DelegateSignature")));
	EXPECT_TRUE(Property->SignatureFunction->HasAllFunctionFlags(FUNC_Delegate | FUNC_MulticastDelegate));
	EXPECT_EQ(DescribeSignature(Property->SignatureFunction), FString(TEXT("SampleValueChanged__DelegateSignature(SettingId: FString (const), Value: int32) -> void")));

	// Source is the object that holds the delegate; the property finds the value inside it by its
	// own offset.
	Property->AddDelegate(Binding(Handler, TEXT("HandleValueChanged")), Source);
	// A mismatched handler is refused here too.
	Property->AddDelegate(Binding(Handler, TEXT("HandleSimple")), Source);
	// GetMulticastDelegate wants the address of the delegate value, not of the object, hence the
	// conversion from container to value.
	const FMulticastScriptDelegate* Value = Property->GetMulticastDelegate(Property->ContainerPtrToValuePtr<void>(Source));
	ASSERT_EQ(Value->Num(), 1);

	// The parameter block is laid out by the signature, as reflected callers build it.
	FParameterBlock Parms(Property->SignatureFunction);
	// Values are set as text and parsed by parameter type, so "125" becomes an int32. A failed Set
	// stops the test before the block is used.
	ASSERT_TRUE(Parms.Set(TEXT("SettingId"), TEXT("ui.scale")));
	ASSERT_TRUE(Parms.Set(TEXT("Value"), TEXT("125")));
	// The block is passed as raw memory, so the compiler cannot check it against the signature. It
	// fits because it was built from the same SignatureFunction.
	Value->ProcessMulticastDelegate<UObject>(Parms.Memory());
	EXPECT_EQ(Handler->Received, TArray<FString>({TEXT("ui.scale=125")}));

	// A newly built binding removes the earlier one, since matching goes by object and function
	// name.
	Property->RemoveDelegate(Binding(Handler, TEXT("HandleValueChanged")), Source);
	EXPECT_FALSE(Source->OnValueChanged.IsBound());
}
