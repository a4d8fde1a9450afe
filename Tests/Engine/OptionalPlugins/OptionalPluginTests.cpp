// The optional plugins as the plugin reaches them: by class path and reflection, present only in
// tests that register them.

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "EngineTestHarness.h"
#include "Misc/ConfigCacheIni.h"
#include "ReflectionTestSupport.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	// Calls a function of the class's default object by name, with parameters as text.
	FString CallOnDefault(UClass* Class, const TCHAR* FunctionName, const TCHAR* ParameterName = nullptr, const TCHAR* ParameterText = nullptr)
	{
		// A null class and an unknown function name both end in the text "<no function>", so a
		// comparison at the call site fails with a readable value instead of a crash.
		UFunction* Function = Class ? Class->FindFunctionByName(FName(FunctionName)) : nullptr;
		if (!Function)
		{
			return TEXT("<no function>");
		}
		// The block holds the arguments and the return value together: ProcessEvent reads the one
		// and writes the other in this memory, so the result can be read only after the call.
		FParameterBlock Parms(Function);
		if (ParameterName)
		{
			// A name or text that the block does not accept fails the test here, but the failure
			// is not fatal and the call below still runs.
			EXPECT_TRUE(Parms.Set(ParameterName, ParameterText));
		}
		Class->GetDefaultObject()->ProcessEvent(Function, Parms.Memory());
		// A function without a return value gives an empty string. Otherwise the value comes back
		// as text, which is why the tests compare with "True", "False" or the name of an enum
		// value.
		return Function->GetReturnProperty() ? Parms.Get(TEXT("ReturnValue")) : FString();
	}
}

class FOptionalPluginTest : public FEngineTest
{
};

TEST_F(FOptionalPluginTest, ClassPathsFindTheirClassesOnlyWhileThePluginIsRegistered)
{
	struct FCase
	{
		StandIn::EOptionalPlugin Plugin;
		const TCHAR* Path;
		// The class that the loaded one must derive from. UObject stands in the rows where nothing
		// narrower is required.
		UClass* Base;
	};
	// CommonUI appears in two rows because the plugin brings two classes, so the seven rows cover
	// six plugins.
	const FCase Cases[] = {
		{StandIn::EOptionalPlugin::CommonUI, TEXT("/Script/CommonUI.CommonGameViewportClient"), UGameViewportClient::StaticClass()},
		{StandIn::EOptionalPlugin::CommonUI, TEXT("/Script/CommonUI.CommonUIActionRouterBase"), ULocalPlayerSubsystem::StaticClass()},
		{StandIn::EOptionalPlugin::CommonInput, TEXT("/Script/CommonInput.CommonInputSubsystem"), ULocalPlayerSubsystem::StaticClass()},
		{StandIn::EOptionalPlugin::AudioModulation, TEXT("/Script/AudioModulation.AudioModulationStatics"), UObject::StaticClass()},
		{StandIn::EOptionalPlugin::DLSS, TEXT("/Script/DLSSBlueprint.DLSSLibrary"), UObject::StaticClass()},
		{StandIn::EOptionalPlugin::WindowsTargetPlatform, TEXT("/Script/WindowsTargetPlatform.WindowsTargetSettings"), UObject::StaticClass()},
		{StandIn::EOptionalPlugin::TavroLoadingScreen, TEXT("/Script/TavroLoadingScreen.TavroLoadingScreenBridge"), UObject::StaticClass()},
	};
	// Absence is checked for the whole table before anything is registered. With both steps in one
	// loop, the second CommonUI row would find its class already present and fail.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Path));
		EXPECT_EQ(FindObject<UClass>(nullptr, Case.Path), nullptr);
		// A failed load is the expected result here, so the flags ask the loader not to warn about
		// it.
		EXPECT_EQ(StaticLoadClass(UObject::StaticClass(), nullptr, Case.Path, nullptr, LOAD_Quiet | LOAD_NoWarn), nullptr);
	}
	for (const FCase& Case : Cases)
	{
		// The result is ignored on purpose: the second CommonUI row asks for a plugin that is
		// already registered and gets false, as the check after the loop shows.
		StandIn::RegisterOptionalPlugin(Case.Plugin);
	}
	EXPECT_FALSE(StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::CommonUI)) << "a plugin registers once";
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Path));
		UClass* Class = StaticLoadClass(UObject::StaticClass(), nullptr, Case.Path);
		// Fatal, because the checks below dereference the class.
		ASSERT_NE(Class, nullptr);
		// Finding and loading must give the same object, so code may use either way to reach the
		// class.
		EXPECT_EQ(FindObject<UClass>(nullptr, Case.Path), Class);
		EXPECT_FSTREQ(Class->GetPathName(), Case.Path);
		EXPECT_TRUE(Class->IsChildOf(Case.Base));
		EXPECT_FALSE(Class->HasAnyClassFlags(CLASS_Abstract));
	}
	// The reset takes away the registrations and the classes with them. Class pointers obtained in
	// the loop above must not be used after this.
	StandIn::ResetWorld();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Path));
		EXPECT_EQ(FindObject<UClass>(nullptr, Case.Path), nullptr);
		EXPECT_FALSE(StandIn::IsOptionalPluginRegistered(Case.Plugin));
	}
}

TEST_F(FOptionalPluginTest, CommonInputGivesEachPlayerASubsystemThatReportsTheInputMethod)
{
	UClass* Unregistered = FindObject<UClass>(nullptr, TEXT("/Script/CommonInput.CommonInputSubsystem"));
	EXPECT_EQ(Unregistered, nullptr);
	// Registration comes before StartGame, so the class already exists when the game instance and
	// its players are set up.
	StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::CommonInput);
	StandIn::FGameStartOptions Options;
	// Two players are needed to show that they do not share one subsystem; index 1 below relies on
	// this number.
	Options.NumLocalPlayers = 2;
	UGameInstance* GameInstance = StandIn::StartGame(Options);
	UClass* Class = FindObject<UClass>(nullptr, TEXT("/Script/CommonInput.CommonInputSubsystem"));
	ASSERT_NE(Class, nullptr);

	ULocalPlayer* Player = GameInstance->GetLocalPlayers()[1];
	UFakeCommonInputSubsystem* Input = Cast<UFakeCommonInputSubsystem>(Player->GetSubsystemBase(Class));
	ASSERT_NE(Input, nullptr);
	EXPECT_EQ(Input->GetClass(), Class);
	EXPECT_NE(GameInstance->GetLocalPlayers()[0]->GetSubsystemBase(Class), Input) << "one per player";

	UFunction* GetType = Class->FindFunctionByName(TEXT("GetCurrentInputType"));
	ASSERT_NE(GetType, nullptr);
	// The width matters because the result is read below as a uint8; a wider return value would be
	// read only in part.
	EXPECT_EQ(GetType->GetReturnProperty()->GetSize(), 1) << "the input type is one byte wide";
	// Checks only that the property exists under this name and is a multicast delegate, not that
	// it is broadcast.
	EXPECT_NE(CastField<FMulticastDelegateProperty>(Class->FindPropertyByName(TEXT("OnInputMethodChanged"))), nullptr);

	// The calls before and after the change use a block each, so the second result cannot be a
	// value left over from the first.
	FParameterBlock Before(GetType);
	Input->ProcessEvent(GetType, Before.Memory());
	// Without any change the method reads as 0; after the switch to Gamepad it reads as 1.
	EXPECT_EQ(Before.Value<uint8>(TEXT("ReturnValue")), 0);
	Input->SetCurrentInputType(ECommonInputType::Gamepad);
	FParameterBlock After(GetType);
	Input->ProcessEvent(GetType, After.Memory());
	EXPECT_EQ(After.Value<uint8>(TEXT("ReturnValue")), 1);
}

TEST_F(FOptionalPluginTest, TheDLSSLibraryAnswersFromItsStateAndEnablesOnlyWhereSupported)
{
	StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::DLSS);
	UClass* Library = FindObject<UClass>(nullptr, TEXT("/Script/DLSSBlueprint.DLSSLibrary"));
	ASSERT_NE(Library, nullptr);
	// Held by reference, so the assignments below change the state that the library's functions
	// answer from.
	StandIn::FDLSSState& State = StandIn::GetDLSSState();

	State.RRSupport = EDLSSSupport::NotSupportedDriverOutOfDate;
	EXPECT_FSTREQ(CallOnDefault(Library, TEXT("IsDLSSRRSupported")), TEXT("False"));
	EXPECT_FSTREQ(CallOnDefault(Library, TEXT("QueryDLSSRRSupport")), TEXT("NotSupportedDriverOutOfDate"));
	// Enabling without support leaves the feature off, yet the call is still counted, as the total
	// at the end shows.
	CallOnDefault(Library, TEXT("EnableDLSSRR"), TEXT("bEnabled"), TEXT("true"));
	EXPECT_FSTREQ(CallOnDefault(Library, TEXT("IsDLSSRREnabled")), TEXT("False"));

	// The flag and the support value are separate fields behind separate functions, so both are
	// set to describe a supported system.
	State.bRRSupported = true;
	State.RRSupport = EDLSSSupport::Supported;
	CallOnDefault(Library, TEXT("EnableDLSSRR"), TEXT("bEnabled"), TEXT("true"));
	EXPECT_FSTREQ(CallOnDefault(Library, TEXT("IsDLSSRREnabled")), TEXT("True"));
	// One refused call and one that took effect make 2.
	EXPECT_EQ(State.NumEnableCalls, 2);
}

TEST_F(FOptionalPluginTest, BusMixCallsByNameAreRecordedWithTheirArguments)
{
	StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::AudioModulation);
	UClass* Statics = FindObject<UClass>(nullptr, TEXT("/Script/AudioModulation.AudioModulationStatics"));
	UClass* BusClass = FindObject<UClass>(nullptr, TEXT("/Script/AudioModulation.SoundControlBus"));
	ASSERT_NE(Statics, nullptr);
	ASSERT_NE(BusClass, nullptr);
	// The bus class is known only by its path, so the object is created through the UClass and
	// held as a plain UObject.
	UObject* Bus = NewObject<UObject>(GetTransientPackage(), BusClass);
	// Any object will do as the world context: the test compares only the pointer.
	UObject* World = NewObject<UObject>();

	UFunction* Set = Statics->FindFunctionByName(TEXT("SetGlobalBusMixValue"));
	ASSERT_NE(Set, nullptr);
	FParameterBlock Parms(Set);
	// Typed access puts the pointers and floats into the block without a detour through text, so
	// the recorded call can be compared exactly, even for 0.1f.
	Parms.Value<UObject*>(TEXT("WorldContextObject")) = World;
	Parms.Value<UObject*>(TEXT("Bus")) = Bus;
	Parms.Value<float>(TEXT("Value")) = 0.5f;
	Parms.Value<float>(TEXT("FadeTime")) = 0.1f;
	Statics->GetDefaultObject()->ProcessEvent(Set, Parms.Memory());

	// Fatal, because the first entry is read next.
	ASSERT_EQ(StandIn::GetBusMixCalls().Num(), 1);
	const StandIn::FBusMixCall& Call = StandIn::GetBusMixCalls()[0];
	EXPECT_FSTREQ(Call.Function, TEXT("SetGlobalBusMixValue"));
	EXPECT_EQ(Call.WorldContextObject, World);
	EXPECT_EQ(Call.Bus, Bus);
	EXPECT_EQ(Call.Value, 0.5f);
	EXPECT_EQ(Call.FadeTime, 0.1f);
}

TEST_F(FOptionalPluginTest, WindowsTargetSettingsReadTheirShaderFormatsFromTheEngineConfiguration)
{
	// The file is written before the plugin is registered, so the values are there when the class
	// and its default object appear. Each "+" line appends one element, which gives the D3D12 list
	// PCD3D_SM6, PCD3D_SM5 in file order.
	WriteProjectFile(TEXT("Config/DefaultEngine.ini"),
		TEXT("[/Script/WindowsTargetPlatform.WindowsTargetSettings]\n")
		TEXT("+D3D12TargetedShaderFormats=PCD3D_SM6\n")
		TEXT("+D3D12TargetedShaderFormats=PCD3D_SM5\n")
		TEXT("+VulkanTargetedShaderFormats=SF_VULKAN_SM6\n"));
	StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::WindowsTargetPlatform);
	UClass* Class = FindObject<UClass>(nullptr, TEXT("/Script/WindowsTargetPlatform.WindowsTargetSettings"));
	ASSERT_NE(Class, nullptr);
	const UFakeWindowsTargetSettings* Settings = Cast<UFakeWindowsTargetSettings>(Class->GetDefaultObject());
	ASSERT_NE(Settings, nullptr);
	EXPECT_EQ(Settings->D3D12TargetedShaderFormats, (TArray<FString>{TEXT("PCD3D_SM6"), TEXT("PCD3D_SM5")}));
	// No line in the file names this list, so it stays empty and takes nothing from the D3D12 or
	// Vulkan lines.
	EXPECT_TRUE(Settings->D3D11TargetedShaderFormats.IsEmpty());
	EXPECT_EQ(Settings->VulkanTargetedShaderFormats, (TArray<FString>{TEXT("SF_VULKAN_SM6")}));
}
