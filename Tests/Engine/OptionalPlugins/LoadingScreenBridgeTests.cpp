// The loading-screen plugin as the framework reaches it: its modular feature, and its bridge
// class found by path whose functions are called by name with their calls recorded.

#include "EngineTestHarness.h"
#include "Features/IModularFeatures.h"
#include "ReflectionTestSupport.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <thread>

namespace
{
	// Script classes are found as /Script/<module>.<class>, which lets a caller reach the bridge
	// without including its header.
	const TCHAR* const BridgePath = TEXT("/Script/TavroLoadingScreen.TavroLoadingScreenBridge");
	const TCHAR* const OwnerFeature = TEXT("TavroLoadingScreen.Owner");

	// A parameter's type as the loading-screen contract writes it.
	FString ContractType(const FProperty* Property)
	{
		// Objects are handled apart from the table because their text also names the class: a
		// UObject parameter becomes "object Object".
		if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
		{
			return TEXT("object ") + Object->PropertyClass->GetName();
		}
		const TPair<FFieldClass*, const TCHAR*> Names[] = {
			{FBoolProperty::StaticClass(), TEXT("bool")}, {FIntProperty::StaticClass(), TEXT("int")}, {FStrProperty::StaticClass(), TEXT("string")},
			{FTextProperty::StaticClass(), TEXT("text")}};
		for (const TPair<FFieldClass*, const TCHAR*>& Name : Names)
		{
			if (Property->IsA(Name.Key))
			{
				return Name.Value;
			}
		}
		// Types outside the table keep their C++ name, which is how Kind comes out as "uint8".
		return Property->GetCPPType();
	}

	// "Name(Param: type, ...) -> result", parameters in declaration order.
	FString ContractSignature(const UFunction* Function)
	{
		TArray<FString> Params;
		FString Result = TEXT("void");
		// Parameters come first in a function's property list, so the loop can stop at the first
		// property without CPF_Parm.
		for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			// The return value carries CPF_Parm as well. Without this branch it would be listed
			// among the arguments as "ReturnValue".
			if (It->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				Result = ContractType(*It);
			}
			else
			{
				Params.Add(It->GetName() + TEXT(": ") + ContractType(*It));
			}
		}
		return Function->GetName() + TEXT("(") + FString::Join(Params, TEXT(", ")) + TEXT(") -> ") + Result;
	}

	// One line per call, used for expected and recorded calls alike. A null object prints as
	// "null" and an empty text leaves a gap, as in "GetBridgeVersion(null, , 0)".
	FString DescribeCall(const StandIn::FLoadingScreenBridgeCall& Call)
	{
		return FString::Printf(TEXT("%s(%s, %s, %d)"), *Call.Function, Call.Object ? *Call.Object->GetName() : TEXT("null"), *Call.Text, Call.Kind);
	}
}

class FLoadingScreenBridgeTest : public FEngineTest
{
protected:
	// Calls the bridge's function by name, as the framework does: each argument by its parameter's
	// name, the object to WorldContextObject or Holder, the text to Reason or Url. Gives the return
	// value as text.
	FString Call(UClass* Bridge, const TCHAR* FunctionName, UObject* Object, const TCHAR* Text, uint8 Kind)
	{
		UFunction* Function = Bridge->FindFunctionByName(FName(FunctionName));
		if (!Function)
		{
			// A marker that no expected value equals, so a wrong name fails the comparison with
			// readable text instead of crashing on a null function.
			return TEXT("<no function>");
		}
		// One block serves both directions: the arguments are written into it by name, and the
		// return value is read from it after the call.
		FParameterBlock Parms(Function);
		// Names the function does not have are skipped, so one helper serves every signature of
		// the contract, including those with no parameters.
		for (const TCHAR* Name : {TEXT("WorldContextObject"), TEXT("Holder")})
		{
			if (Parms.Find(Name))
			{
				Parms.Value<UObject*>(Name) = Object;
			}
		}
		for (const TCHAR* Name : {TEXT("Reason"), TEXT("Url")})
		{
			if (const FProperty* Property = Parms.Find(Name))
			{
				// The declared type decides what is written. Reason is a text for
				// ShowLoadingScreen but a string for AddLoadingScreenHold and in the StringReason
				// variant, and writing an FText into a string's memory would corrupt the block.
				if (Property->IsA(FTextProperty::StaticClass()))
				{
					Parms.Value<FText>(Name) = FText::FromString(Text);
				}
				else
				{
					Parms.Value<FString>(Name) = Text;
				}
			}
		}
		if (Parms.Find(TEXT("Kind")))
		{
			Parms.Value<uint8>(TEXT("Kind")) = Kind;
		}
		// The call goes through the class default object, so no instance of the bridge has to be
		// made.
		Bridge->GetDefaultObject()->ProcessEvent(Function, Parms.Memory());
		// A function without a return value gives an empty string, which the void rows in the
		// tables expect.
		return Function->GetReturnProperty() ? Parms.Get(TEXT("ReturnValue")) : FString();
	}
};

TEST_F(FLoadingScreenBridgeTest, EachContractFunctionIsReachedByNameAnswersFromTheStateAndIsRecorded)
{
	// Checks that the class is absent beforehand, so finding it below is due to the registration.
	EXPECT_EQ(FindObject<UClass>(nullptr, BridgePath), nullptr);
	ASSERT_TRUE(StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::TavroLoadingScreen));
	UClass* Bridge = FindObject<UClass>(nullptr, BridgePath);
	ASSERT_NE(Bridge, nullptr);
	EXPECT_FALSE(IModularFeatures::Get().IsModularFeatureAvailable(FName(OwnerFeature))) << "the class alone does not announce the plugin";

	UObject* Game = NewObject<UObject>(GetTransientPackage(), UObject::StaticClass(), TEXT("Game"));
	UObject* World = NewObject<UObject>(GetTransientPackage(), UObject::StaticClass(), TEXT("World"));
	// Sets the answer that TravelBehindLoadingScreen is expected to return in the table.
	StandIn::GetLoadingScreenBridgeState().bTravelAnswer = true;

	struct FCase
	{
		const TCHAR* Function;
		UObject* Object;
		const TCHAR* Text;
		uint8 Kind;
		const TCHAR* Signature;
		const TCHAR* Returns;
	};
	// The rows run in order on one shared state, so moving one changes what later rows expect. The
	// revision reads 1 after the show and 3 once Game has placed its hold twice and World has
	// tried to remove one. Hiding makes the screen invisible although Game's hold is still there.
	const FCase Cases[] = {
		{TEXT("GetBridgeVersion"), nullptr, TEXT(""), 0, TEXT("GetBridgeVersion() -> int"), TEXT("2")},
		{TEXT("ShowLoadingScreen"), Game, TEXT("Travel"), 0, TEXT("ShowLoadingScreen(WorldContextObject: object Object, Reason: text) -> void"), TEXT("")},
		{TEXT("IsLoadingScreenVisible"), Game, TEXT(""), 0, TEXT("IsLoadingScreenVisible(WorldContextObject: object Object) -> bool"), TEXT("True")},
		{TEXT("GetLoadingPhase"), Game, TEXT(""), 0, TEXT("GetLoadingPhase(WorldContextObject: object Object) -> uint8"), TEXT("2")},
		{TEXT("GetLoadingRevision"), Game, TEXT(""), 0, TEXT("GetLoadingRevision(WorldContextObject: object Object) -> int"), TEXT("1")},
		{TEXT("AddLoadingScreenHold"), Game, TEXT("Saving"), 0, TEXT("AddLoadingScreenHold(Holder: object Object, Reason: string) -> void"), TEXT("")},
		{TEXT("AddLoadingScreenHold"), Game, TEXT("Still saving"), 0, TEXT("AddLoadingScreenHold(Holder: object Object, Reason: string) -> void"), TEXT("")},
		{TEXT("RemoveLoadingScreenHold"), World, TEXT(""), 0, TEXT("RemoveLoadingScreenHold(Holder: object Object) -> void"), TEXT("")},
		{TEXT("GetLoadingRevision"), Game, TEXT(""), 0, TEXT("GetLoadingRevision(WorldContextObject: object Object) -> int"), TEXT("3")},
		{TEXT("HideLoadingScreen"), Game, TEXT(""), 0, TEXT("HideLoadingScreen(WorldContextObject: object Object) -> void"), TEXT("")},
		{TEXT("IsLoadingScreenVisible"), Game, TEXT(""), 0, TEXT("IsLoadingScreenVisible(WorldContextObject: object Object) -> bool"), TEXT("False")},
		{TEXT("GetLoadingPhase"), Game, TEXT(""), 0, TEXT("GetLoadingPhase(WorldContextObject: object Object) -> uint8"), TEXT("0")},
		{TEXT("TravelBehindLoadingScreen"), World, TEXT("/Game/Maps/Arena"), 1, TEXT("TravelBehindLoadingScreen(WorldContextObject: object Object, Url: string, Kind: uint8) -> bool"),
			TEXT("True")},
		{TEXT("NotifyLookChanged"), nullptr, TEXT(""), 0, TEXT("NotifyLookChanged() -> void"), TEXT("")},
	};
	TArray<FString> Expected;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Function));
		const UFunction* Function = Bridge->FindFunctionByName(FName(Case.Function));
		// Stops the test here, because ContractSignature reads through the pointer.
		ASSERT_NE(Function, nullptr);
		EXPECT_FSTREQ(ContractSignature(Function), Case.Signature);
		EXPECT_FSTREQ(Call(Bridge, Case.Function, Case.Object, Case.Text, Case.Kind), Case.Returns);
		// The expected record comes from the same row that made the call, so object, text and kind
		// must all arrive unchanged.
		Expected.Add(DescribeCall(StandIn::FLoadingScreenBridgeCall{Case.Function, Case.Object, Case.Text, Case.Kind}));
	}
	TArray<FString> Recorded;
	for (const StandIn::FLoadingScreenBridgeCall& Entry : StandIn::GetLoadingScreenBridgeState().Calls)
	{
		Recorded.Add(DescribeCall(Entry));
	}
	// Comparing the joined lists checks the number, order and content of the calls at once, and a
	// failure prints both in full.
	EXPECT_FSTREQ(FString::Join(Recorded, TEXT(" | ")), *FString::Join(Expected, TEXT(" | ")));
	// One hold per holder, the later reason kept; removing another holder's hold changed nothing.
	const TArray<StandIn::FLoadingScreenHold>& Holds = StandIn::GetLoadingScreenBridgeState().Holds;
	// Has to hold before Holds[0] is read below.
	ASSERT_EQ(Holds.Num(), 1);
	EXPECT_EQ(Holds[0].Holder, Game);
	EXPECT_FSTREQ(Holds[0].Reason, TEXT("Still saving"));
}

TEST_F(FLoadingScreenBridgeTest, ACallbackNestsCallsAndAWorkerThreadsFeatureIsSeenOnTheGameThread)
{
	StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::TavroLoadingScreen);
	UClass* Bridge = FindObject<UClass>(nullptr, BridgePath);
	ASSERT_NE(Bridge, nullptr);
	StandIn::FLoadingScreenBridgeState& State = StandIn::GetLoadingScreenBridgeState();
	// Differs from the 2 that the bridge answers by default, so the "1" below must come from this
	// state.
	State.Version = 1;
	int32 Depth = 0;
	// The callback makes a call that runs the callback again, and Depth ends this: the outer call
	// raises it to 1, the first nested call to 2, and the second nested call adds none, which
	// makes three calls. It captures locals by reference, so it is valid only while this test
	// runs.
	State.OnCall = [&](const FString& Function) {
		if (Function == TEXT("GetBridgeVersion") && Depth < 2)
		{
			++Depth;
			Call(Bridge, TEXT("GetBridgeVersion"), nullptr, TEXT(""), 0);
		}
	};
	EXPECT_FSTREQ(Call(Bridge, TEXT("GetBridgeVersion"), nullptr, TEXT(""), 0), TEXT("1"));
	EXPECT_EQ(State.Calls.Num(), 3) << "the outer call and two nested in it";

	std::thread Worker([] { StandIn::RegisterLoadingScreenOwnerFeature(); });
	// Joining first guarantees that the worker's registration is complete before this thread looks
	// for it.
	Worker.join();
	EXPECT_TRUE(IModularFeatures::Get().IsModularFeatureAvailable(FName(OwnerFeature)));
	StandIn::UnregisterLoadingScreenOwnerFeature();
	EXPECT_FALSE(IModularFeatures::Get().IsModularFeatureAvailable(FName(OwnerFeature)));
	// Registered once more so that ResetWorld has a feature to remove. After the line above, the
	// next check would otherwise pass without it.
	StandIn::RegisterLoadingScreenOwnerFeature();
	StandIn::ResetWorld();
	EXPECT_FALSE(IModularFeatures::Get().IsModularFeatureAvailable(FName(OwnerFeature))) << "gone with the world";
	EXPECT_EQ(FindObject<UClass>(nullptr, BridgePath), nullptr);
}

TEST_F(FLoadingScreenBridgeTest, EachBridgeVariantIsFoundByPathWithItsSignaturesAndVersion)
{
	// The loop below takes each function's name from the text before the bracket, so every entry
	// must keep the "Name(" form.
	const TCHAR* const Contract[] = {TEXT("GetBridgeVersion() -> int"), TEXT("ShowLoadingScreen(WorldContextObject: object Object, Reason: text) -> void"),
		TEXT("HideLoadingScreen(WorldContextObject: object Object) -> void"), TEXT("AddLoadingScreenHold(Holder: object Object, Reason: string) -> void"),
		TEXT("RemoveLoadingScreenHold(Holder: object Object) -> void"), TEXT("IsLoadingScreenVisible(WorldContextObject: object Object) -> bool"),
		TEXT("GetLoadingPhase(WorldContextObject: object Object) -> uint8"), TEXT("GetLoadingRevision(WorldContextObject: object Object) -> int"),
		TEXT("TravelBehindLoadingScreen(WorldContextObject: object Object, Url: string, Kind: uint8) -> bool"), TEXT("NotifyLookChanged() -> void")};
	struct FCase
	{
		StandIn::ELoadingScreenBridge Variant;
		// Used only to label failures in the trace.
		const TCHAR* Name;
		// The one signature that differs from the contract's, or null.
		const TCHAR* Differs;
		// Held as text because Call gives return values as text.
		const TCHAR* Version;
		// The calls recorded by GetBridgeVersion then ShowLoadingScreen.
		const TCHAR* Calls;
	};
	// The letter case row has no differing signature because signatures are compared in lower
	// case. In the nesting row each outer call stands before its NotifyLookChanged, so a call is
	// recorded before its callback runs.
	const FCase Cases[] = {
		{StandIn::ELoadingScreenBridge::Conforming, TEXT("conforming"), nullptr, TEXT("2"), TEXT("GetBridgeVersion(null, , 0) | ShowLoadingScreen(Game, Travel, 0)")},
		{StandIn::ELoadingScreenBridge::StringReason, TEXT("string reason"), TEXT("ShowLoadingScreen(WorldContextObject: object Object, Reason: string) -> void"), TEXT("2"),
			TEXT("GetBridgeVersion(null, , 0) | ShowLoadingScreen(Game, Travel, 0)")},
		{StandIn::ELoadingScreenBridge::Version1, TEXT("version 1"), nullptr, TEXT("1"), TEXT("GetBridgeVersion(null, , 0) | ShowLoadingScreen(Game, Travel, 0)")},
		{StandIn::ELoadingScreenBridge::LetterCase, TEXT("letter case"), nullptr, TEXT("2"), TEXT("GetBridgeVersion(null, , 0) | ShowLoadingScreen(Game, Travel, 0)")},
		{StandIn::ELoadingScreenBridge::Nesting, TEXT("nesting"), nullptr, TEXT("2"),
			TEXT("GetBridgeVersion(null, , 0) | NotifyLookChanged(null, , 0) | ShowLoadingScreen(Game, Travel, 0) | NotifyLookChanged(null, , 0)")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		// All variants use the same path, so the bridge from the previous round has to go before
		// the next can be registered.
		StandIn::ResetWorld();
		UClass* Bridge = nullptr;
		// Bridge is still null here and is set only after the registration. The capture by
		// reference lets the callback see the class by the time a call comes in; a copy would stay
		// null.
		ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(Case.Variant, [&Bridge, this](const FString& Function) {
			// Leaves out NotifyLookChanged itself, which would otherwise call itself without end.
			if (Function != TEXT("NotifyLookChanged"))
			{
				Call(Bridge, TEXT("NotifyLookChanged"), nullptr, TEXT(""), 0);
			}
		}));
		EXPECT_FALSE(StandIn::RegisterLoadingScreenBridge(Case.Variant)) << "one bridge at the path";
		Bridge = FindObject<UClass>(nullptr, BridgePath);
		ASSERT_NE(Bridge, nullptr);
		for (const TCHAR* Signature : Contract)
		{
			// Everything before the first bracket: "GetBridgeVersion() -> int" gives
			// "GetBridgeVersion".
			const FString Name = FString(Signature).Left(FString(Signature).Find(TEXT("(")));
			const UFunction* Function = Bridge->FindFunctionByName(FName(*Name));
			ASSERT_NE(Function, nullptr) << TCHAR_TO_UTF8(*Name);
			// The bracket is added so that only the whole name matches, not a longer one that
			// starts the same way.
			const bool bDiffers = Case.Differs && FString(Case.Differs).StartsWith(Name + TEXT("("));
			// Letter case aside, as the framework compares them.
			EXPECT_EQ(ContractSignature(Function).ToLower(), FString(bDiffers ? Case.Differs : Signature).ToLower());
		}
		// Made anew after each reset, with the name that the expected calls print.
		UObject* Game = NewObject<UObject>(GetTransientPackage(), UObject::StaticClass(), TEXT("Game"));
		EXPECT_FSTREQ(Call(Bridge, TEXT("GetBridgeVersion"), nullptr, TEXT(""), 0), Case.Version);
		Call(Bridge, TEXT("ShowLoadingScreen"), Game, TEXT("Travel"), 0);
		// Holds for each variant, so the one that takes Reason as a string must show the screen as
		// well.
		EXPECT_TRUE(StandIn::GetLoadingScreenBridgeState().bVisible);
		TArray<FString> Recorded;
		for (const StandIn::FLoadingScreenBridgeCall& Entry : StandIn::GetLoadingScreenBridgeState().Calls)
		{
			Recorded.Add(DescribeCall(Entry));
		}
		// The callback is handed to every variant, but only the nesting row expects its extra
		// calls, so this also checks that the others never run it.
		EXPECT_FSTREQ(FString::Join(Recorded, TEXT(" | ")), Case.Calls);
	}
}
