// The contract with a loading-screen plugin: the ten functions in their order with the signature
// texts both sides keep, what the framework's own bridge offers back, and a conforming bridge's
// functions described as the contract writes them.
#include "EngineTestHarness.h"
#include "Flow/ZQLoadingScreen.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "UObject/Class.h"

class FLoadingContractTest : public FEngineTest
{
};

namespace
{
	// The signature text repeats the name, so the first test sees a renamed function in both
	// fields.
	struct FContractRow
	{
		const TCHAR* Name;
		const TCHAR* Signature;
	};
	// Written out by hand instead of being read from GetContract, so a change to the framework's
	// table fails the first test until this copy changes too. Row order counts, because that test
	// compares the two lists index by index.
	const FContractRow ContractRows[] = {
		{TEXT("GetBridgeVersion"), TEXT("GetBridgeVersion() -> int")},
		{TEXT("ShowLoadingScreen"), TEXT("ShowLoadingScreen(WorldContextObject: object Object, Reason: text) -> void")},
		{TEXT("HideLoadingScreen"), TEXT("HideLoadingScreen(WorldContextObject: object Object) -> void")},
		{TEXT("AddLoadingScreenHold"), TEXT("AddLoadingScreenHold(Holder: object Object, Reason: string) -> void")},
		{TEXT("RemoveLoadingScreenHold"), TEXT("RemoveLoadingScreenHold(Holder: object Object) -> void")},
		{TEXT("IsLoadingScreenVisible"), TEXT("IsLoadingScreenVisible(WorldContextObject: object Object) -> bool")},
		{TEXT("GetLoadingPhase"), TEXT("GetLoadingPhase(WorldContextObject: object Object) -> uint8")},
		{TEXT("GetLoadingRevision"), TEXT("GetLoadingRevision(WorldContextObject: object Object) -> int")},
		{TEXT("TravelBehindLoadingScreen"), TEXT("TravelBehindLoadingScreen(WorldContextObject: object Object, Url: string, Kind: uint8) -> bool")},
		{TEXT("NotifyLookChanged"), TEXT("NotifyLookChanged() -> void")},
	};
}

TEST_F(FLoadingContractTest, TheTenFunctionsAndTheFiveCapabilitiesAreTheContractsInItsOrder)
{
	const TConstArrayView<ZQLoadingScreen::FContractFunction> Contract = ZQLoadingScreen::GetContract();
	// A fatal check, because the loop below uses Contract's indices on ContractRows and would run
	// past the end of it if Contract were longer.
	ASSERT_EQ(Contract.Num(), int32(UE_ARRAY_COUNT(ContractRows)));
	for (int32 Index = 0; Index < Contract.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_FSTREQ(FString(Contract[Index].Name), FString(ContractRows[Index].Name));
		EXPECT_FSTREQ(FString(Contract[Index].Signature), FString(ContractRows[Index].Signature));
	}
	// Array equality compares element by element, so two swapped capabilities fail just as an
	// added or dropped one does.
	EXPECT_EQ(ZQLoadingScreen::GetBridgeCapabilities(),
		TArray<FName>({FName(TEXT("YieldsLoading")), FName(TEXT("ExportLook")), FName(TEXT("ExportLayers")), FName(TEXT("ExportFacts")), FName(TEXT("SetupHost"))}));
	EXPECT_EQ(ZQLoadingScreen::BridgeVersion, 2);
}

TEST_F(FLoadingContractTest, AConformingBridgesFunctionsReadAsTheContractsTexts)
{
	ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(StandIn::ELoadingScreenBridge::Conforming));
	StandIn::RegisterLoadingScreenOwnerFeature();
	for (const FContractRow& Row : ContractRows)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Row.Name));
		// Set to null for each row, so a bridge found for an earlier row cannot satisfy the check
		// below.
		UObject* Bridge = nullptr;
		const UFunction* Function = ZQLoadingScreen::ResolveBridge(FName(Row.Name), Bridge);
		ASSERT_NE(Function, nullptr);
		EXPECT_NE(Bridge, nullptr);
		// Letter case is ignored because FName compares without it and may keep the spelling of an
		// earlier use of the same name, so reflected names need not match the literals letter for
		// letter.
		EXPECT_TRUE(ZQLoadingScreen::DescribeSignature(Function).Equals(Row.Signature, ESearchCase::IgnoreCase)) << TCHAR_TO_UTF8(*ZQLoadingScreen::DescribeSignature(Function));
	}
}
