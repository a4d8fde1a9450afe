// Blueprint events: native defaults, implementable events, and classes standing in for
// Blueprint subclasses that override them.

#include "EngineTestHarness.h"
#include "ReflectionTestSupport.h"
#include "SampleObject.h"
#include "StandIn/ObjectStandIn.h"
#include "UObject/UObjectIterator.h"

// Checks which body runs when a Blueprint event is called: the native default, nothing, or an
// override from a class built at run time. Tests build such a class with FBlueprintClassBuilder,
// create an instance of it, call the event through its C++ function or ProcessEvent, and read
// Received, RefreshCount and the return value. The prefixes "native:" and "bp:" in Received tell
// which body of PresentScreen ran. The last test uses the same built class to check what object
// iteration finds.
class FReflectionEventTest : public FEngineTest
{
protected:
	// Fields not set here keep the struct's defaults, so tests vary only the label and the count.
	static FSampleEntry Entry(const TCHAR* Label, int32 Count)
	{
		FSampleEntry Value;
		Value.Label = Label;
		Value.Count = Count;
		return Value;
	}

	// A Blueprint-like subclass that accepts every request and counts refreshes.
	static UClass* MakePresenterClass()
	{
		// Build returns null if an override is refused, so callers assert on the class before they
		// create instances of it.
		return StandIn::FBlueprintClassBuilder(USampleObject::StaticClass(), TEXT("BP_Presenter_C"))
			.Override(FName(TEXT("PresentScreen")),
				[](UObject* Self, const StandIn::FScriptCallParms& Parms) {
					USampleObject* Object = CastChecked<USampleObject>(Self);
					Object->Received.Add(FString::Printf(TEXT("bp:%s"), *Parms.Get<FSampleEntry>(TEXT("Request")).Label));
					// The result has to be set explicitly; an override that leaves it alone
					// returns false.
					Parms.SetReturnValue(true);
				})
			.Override(FName(TEXT("OnRefresh")),
				[](UObject* Self, const StandIn::FScriptCallParms& Parms) {
					USampleObject* Object = CastChecked<USampleObject>(Self);
					// Adds the Count parameter rather than one per call, so calls with 2 and 3
					// give 5.
					Object->RefreshCount += Parms.Get<int32>(TEXT("Count"));
					Object->Received.Add(Parms.Get<FText>(TEXT("Title")).ToString());
				})
			.Build();
	}
};

TEST_F(FReflectionEventTest, NativeClassesRunTheNativeDefaultAndIgnoreImplementableEvents)
{
	USampleObject* Object = NewObject<USampleObject>();
	// The native default refuses a count of 2 and accepts 4, and records the label both times.
	EXPECT_FALSE(Object->PresentScreen(Entry(TEXT("small"), 2)));
	EXPECT_TRUE(Object->PresentScreen(Entry(TEXT("large"), 4)));
	// With no override in the class, the implementable event does nothing: no title is recorded
	// and RefreshCount stays 0.
	Object->OnRefresh(FText::FromString(TEXT("Title")), 3);
	EXPECT_EQ(Object->Received, TArray<FString>({TEXT("native:small"), TEXT("native:large")}));
	EXPECT_EQ(Object->RefreshCount, 0);
}

TEST_F(FReflectionEventTest, BlueprintOverridesReplaceTheEventsOfTheirInstances)
{
	UClass* Presenter = MakePresenterClass();
	ASSERT_NE(Presenter, nullptr);
	EXPECT_TRUE(Presenter->IsChildOf(USampleObject::StaticClass()));
	EXPECT_FALSE(Presenter->IsNative());
	EXPECT_EQ(Presenter->GetPathName(), FString(TEXT("/Game/Blueprints.BP_Presenter_C")));
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Game/Blueprints.BP_Presenter_C")), Presenter);

	// The class is chosen at run time; the template argument only sets the C++ type of the
	// returned pointer.
	USampleObject* Object = NewObject<USampleObject>(GetTransientPackage(), Presenter);
	ASSERT_NE(Object, nullptr);
	EXPECT_EQ(Object->GetClass(), Presenter);
	// The native default returns false for a count of 1, as the direct call below shows, so true
	// can only come from the override.
	EXPECT_TRUE(Object->PresentScreen(Entry(TEXT("small"), 1)));
	Object->OnRefresh(FText::FromString(TEXT("Settings")), 2);
	Object->OnRefresh(FText::FromString(TEXT("Audio")), 3);
	EXPECT_EQ(Object->Received, TArray<FString>({TEXT("bp:small"), TEXT("Settings"), TEXT("Audio")}));
	EXPECT_EQ(Object->RefreshCount, 5);

	// Found by name on the object's class, the override is what runs...
	UFunction* Override = Object->FindFunction(FName(TEXT("PresentScreen")));
	EXPECT_EQ(Override->GetOuter(), Presenter);
	// The override keeps a link to the native function it replaces.
	EXPECT_EQ(Override->GetSuperFunction(), USampleObject::StaticClass()->FindFunctionByName(FName(TEXT("PresentScreen"))));
	EXPECT_EQ(DescribeSignature(Override), FString(TEXT("PresentScreen(Request: FSampleEntry (const)) -> bool")));
	// ...while the function of the native class runs the native default, result slot and all.
	UFunction* Native = USampleObject::StaticClass()->FindFunctionByName(FName(TEXT("PresentScreen")));
	FParameterBlock Parms(Native);
	ASSERT_TRUE(Parms.Set(TEXT("Request"), TEXT("(Label=\"direct\",Count=1)")));
	// ProcessEvent runs the function it is given and does not look the name up again, so the
	// object's own override is bypassed.
	Object->ProcessEvent(Native, Parms.Memory());
	// The block returns values as text, so the bool reads "False".
	EXPECT_EQ(Parms.Get(TEXT("ReturnValue")), FString(TEXT("False")));
	EXPECT_EQ(Object->Received.Last(), FString(TEXT("native:direct")));
}

TEST_F(FReflectionEventTest, OverridesStartWithAnEmptyResultAndMayCallTheParent)
{
	UClass* Silent = StandIn::FBlueprintClassBuilder(USampleObject::StaticClass(), TEXT("BP_Silent_C"))
						 .Override(FName(TEXT("PresentScreen")), [](UObject*, const StandIn::FScriptCallParms&) {})
						 .Build();
	UClass* Forwarding = StandIn::FBlueprintClassBuilder(USampleObject::StaticClass(), TEXT("BP_Forwarding_C"))
							 .Override(FName(TEXT("PresentScreen")), [](UObject* Self, const StandIn::FScriptCallParms& Parms) { StandIn::CallParentFunction(Self, Parms); })
							 .Build();
	ASSERT_NE(Silent, nullptr);
	ASSERT_NE(Forwarding, nullptr);
	USampleObject* Quiet = NewObject<USampleObject>(GetTransientPackage(), Silent);
	USampleObject* Loud = NewObject<USampleObject>(GetTransientPackage(), Forwarding);
	// A count of 9 is accepted by the native default, as Loud shows below, so false here is the
	// untouched result of the empty override.
	EXPECT_FALSE(Quiet->PresentScreen(Entry(TEXT("any"), 9)));
	// The parent does not run by itself; an override has to call it.
	EXPECT_TRUE(Quiet->Received.IsEmpty());
	EXPECT_TRUE(Loud->PresentScreen(Entry(TEXT("any"), 9)));
	EXPECT_EQ(Loud->Received, TArray<FString>({TEXT("native:any")}));
}

TEST_F(FReflectionEventTest, OnlyEventsCanBeOverridden)
{
	// AddNumbers is a reflected function but not an event. One refused override makes the whole
	// build fail, with a single log line naming the function.
	UClass* Class = StandIn::FBlueprintClassBuilder(USampleObject::StaticClass(), TEXT("BP_Wrong_C"))
						.Override(FName(TEXT("AddNumbers")), [](UObject*, const StandIn::FScriptCallParms&) {})
						.Build();
	EXPECT_EQ(Class, nullptr);
	EXPECT_EQ(CountLogLinesContaining(TEXT("SampleObject has no Blueprint event AddNumbers to override")), 1) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FReflectionEventTest, IterationFindsInstancesOfSubclassesButNotDefaultsOrGarbage)
{
	UClass* Presenter = MakePresenterClass();
	USampleObject* Plain = NewObject<USampleObject>();
	USampleObject* Derived = NewObject<USampleObject>(GetTransientPackage(), Presenter);
	USampleObject* Doomed = NewObject<USampleObject>();
	// The object is only marked, not destroyed, so it is the iterator that has to leave it out.
	Doomed->MarkAsGarbage();
	// Both default objects must exist before iterating, or their absence from Found would prove
	// nothing.
	ASSERT_NE(Presenter->GetDefaultObject(), nullptr);

	TArray<UObject*> Found;
	for (TObjectIterator<USampleObject> It; It; ++It)
	{
		Found.Add(*It);
	}
	// The whole array is compared, so a leftover instance from elsewhere or a change in iteration
	// order would fail here.
	EXPECT_EQ(Found, TArray<UObject*>({Plain, Derived}));

	TArray<UObject*> WithDefaults;
	// The argument replaces the iterator's default exclusion of class default objects; RF_NoFlags
	// excludes nothing by flag.
	for (TObjectIterator<USampleObject> It(RF_NoFlags); It; ++It)
	{
		WithDefaults.Add(*It);
	}
	EXPECT_TRUE(WithDefaults.Contains(USampleObject::StaticClass()->GetDefaultObject()));
	EXPECT_TRUE(WithDefaults.Contains(Presenter->GetDefaultObject()));
}
