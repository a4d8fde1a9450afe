// The bridge to an optional loading-screen plugin: the contract both sides keep, and the calls
// into the plugin's bridge class.
#include "Flow/ZQLoadingScreen.h"

#include "Engine/World.h"
#include "Features/IModularFeatures.h"
#include "TavroSettingsLog.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectThreadContext.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"

#include <vector>

namespace
{
	// Finds another plugin's bridge class by path and calls its functions by reflection, so
	// nothing here links against that plugin. A call goes through CallBridge: ResolveBridge yields
	// a function and the class's default object, an FCallBlock holds the arguments, ProcessEvent
	// runs it and the answer is read from the same block. Before the first call on a class,
	// CheckContract compares its functions with the Contract table and asks its version. The
	// outcome is kept in one process-wide state, which ResetState clears. The names below pick the
	// parameters to fill.
	const FName WorldContextParameter(TEXT("WorldContextObject"));
	const FName HolderParameter(TEXT("Holder"));
	const FName ReasonParameter(TEXT("Reason"));
	const FName UrlParameter(TEXT("Url"));
	const FName KindParameter(TEXT("Kind"));

	const TCHAR* const BridgeClassPath = TEXT("/Script/TavroLoadingScreen.TavroLoadingScreenBridge");
	constexpr int32 MaxNestedCalls = 4;

	// Each signature must equal what DescribeSignature builds from the reflected function, letter
	// case aside. A changed parameter name, type or order in one entry makes CheckContract refuse
	// the whole bridge, not just that function.
	const ZQLoadingScreen::FContractFunction Contract[] = {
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

	// The process's view of the plugin's bridge.
	struct FZQLoadingBridgeState
	{
		// Weak, so the state does not keep the plugin's class alive; a class that was collected or
		// replaced no longer compares equal and is examined again.
		TWeakObjectPtr<UClass> ExaminedClass;
		bool bContractPassed = false;
		// Filled while the contract is checked and emptied again on any failure, so entries remain
		// only for a bridge that passed.
		TMap<FName, TWeakObjectPtr<UFunction>> Functions;
		bool bWarned = false;
		// Counts the ProcessEvent calls now on the stack. ResolveBridge refuses at MaxNestedCalls:
		// with four running, a fifth made from inside them gets no function.
		int32 CallsInProgress = 0;
	};

	FZQLoadingBridgeState& GetState()
	{
		static FZQLoadingBridgeState State;
		return State;
	}

	// Logs the first reason and stays silent afterwards, since an unusable bridge would otherwise
	// warn on each call. ResetState allows the message again.
	void WarnUnusable(const FString& Reason)
	{
		FZQLoadingBridgeState& State = GetState();
		if (State.bWarned)
		{
			return;
		}
		State.bWarned = true;
		UE_LOG(LogTavroSettings, Warning,
			TEXT("Tavro Loading Screen draws the loading screens (its plugin is enabled), but its bridge %s cannot be used: %s. Show and Hide Loading Screen, the loading screen holds, the menus' wait for its screen and the travels behind it do nothing. Install versions of Tavro Settings and Tavro Loading Screen made for each other."),
			BridgeClassPath, *Reason);
	}

	// A zeroed parameter block laid out for the function, its parameters constructed and destroyed.
	class FCallBlock
	{
	public:
		// Storage is sized with Alignment, so Alignment has to be declared, and thereby
		// initialized, before it. The extra Alignment bytes leave room for Memory to round the
		// address up, and the minimum of one byte covers functions without parameters.
		explicit FCallBlock(UFunction* InFunction)
			: Function(InFunction), Alignment(SIZE_T(FMath::Max(16, InFunction->GetMinAlignment()))),
			  Storage(SIZE_T(FMath::Max<int32>(1, InFunction->ParmsSize)) + Alignment, 0)
		{
			for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
			{
				// The storage is zero-filled already, which is all that a zero-constructible
				// property needs; the others run their constructor in place.
				if (!It->HasAnyPropertyFlags(CPF_ZeroConstructor))
				{
					It->InitializeValue_InContainer(Memory());
				}
			}
		}
		// Destroys what the constructor built, the return value included, so an answer must be
		// copied out while the block lives.
		~FCallBlock()
		{
			for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
			{
				if (!It->HasAnyPropertyFlags(CPF_NoDestructor))
				{
					It->DestroyValue_InContainer(Memory());
				}
			}
		}
		// A copy would share the strings and texts constructed in the raw bytes, and both blocks
		// would destroy them.
		FCallBlock(const FCallBlock&) = delete;
		FCallBlock& operator=(const FCallBlock&) = delete;

		// Rounds the buffer's address up to the alignment, a power of two. With alignment 16,
		// 0x1008 becomes (0x1008 + 15) & ~15 = 0x1010. The vector is never resized, so each call
		// gives the same address.
		void* Memory()
		{
			const UPTRINT Address = reinterpret_cast<UPTRINT>(Storage.data());
			return reinterpret_cast<void*>((Address + Alignment - 1) & ~(UPTRINT(Alignment) - 1));
		}

		// ProcessEvent may run code that calls the bridge again; the counter around it is how
		// ResolveBridge sees that depth.
		void Invoke(UObject* Object)
		{
			FZQLoadingBridgeState& State = GetState();
			++State.CallsInProgress;
			Object->ProcessEvent(Function, Memory());
			--State.CallsInProgress;
		}

		// The int return value; 0 when the function returns something else.
		int32 ReadInt()
		{
			const FIntProperty* Return = CastField<FIntProperty>(Function->GetReturnProperty());
			return Return ? *Return->ContainerPtrToValuePtr<int32>(Memory()) : 0;
		}
		bool ReadBool()
		{
			// Read through the property and not as a plain bool, because a reflected bool can be a
			// single bit of a byte.
			const FBoolProperty* Return = CastField<FBoolProperty>(Function->GetReturnProperty());
			return Return && Return->GetPropertyValue_InContainer(Memory());
		}
		uint8 ReadByte()
		{
			const FByteProperty* Return = CastField<FByteProperty>(Function->GetReturnProperty());
			return Return ? *Return->ContainerPtrToValuePtr<uint8>(Memory()) : 0;
		}

		// Each argument goes only to a parameter of its name and of its kind; others stay zero.
		void SetObject(FName Name, UObject* Value)
		{
			if (const FObjectPropertyBase* Parameter = CastField<FObjectPropertyBase>(FindParameter(Name)))
			{
				Parameter->SetObjectPropertyValue_InContainer(Memory(), Value);
			}
		}
		void SetString(FName Name, const FString& Value)
		{
			if (const FStrProperty* Parameter = CastField<FStrProperty>(FindParameter(Name)))
			{
				*Parameter->ContainerPtrToValuePtr<FString>(Memory()) = Value;
			}
		}
		void SetText(FName Name, const FText& Value)
		{
			if (const FTextProperty* Parameter = CastField<FTextProperty>(FindParameter(Name)))
			{
				*Parameter->ContainerPtrToValuePtr<FText>(Memory()) = Value;
			}
		}
		void SetByte(FName Name, uint8 Value)
		{
			if (const FByteProperty* Parameter = CastField<FByteProperty>(FindParameter(Name)))
			{
				*Parameter->ContainerPtrToValuePtr<uint8>(Memory()) = Value;
			}
		}

	private:
		// A parameter other than the return value; names compare as engine names do, ignoring case.
		const FProperty* FindParameter(FName Name) const
		{
			// Parameters come first among a function's properties, so the walk ends at the first
			// one without CPF_Parm and does not reach local variables.
			for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
			{
				if (!It->HasAnyPropertyFlags(CPF_ReturnParm) && It->GetFName() == Name)
				{
					return *It;
				}
			}
			return nullptr;
		}

		UFunction* Function;
		SIZE_T Alignment;
		std::vector<uint8> Storage;
	};
}

namespace
{
	// One call: resolve the contract function, fill its arguments, invoke it on the default object
	// and read its answer; false when the function cannot be resolved.
	bool CallBridge(const TCHAR* Name, TFunctionRef<void(FCallBlock&)> SetArguments, TFunctionRef<void(FCallBlock&)> ReadAnswer = [](FCallBlock&) {})
	{
		// The answer is read after Invoke and before Block is destroyed at the end of the scope.
		// Both callbacks run before this returns, which is why callers may capture their locals by
		// reference.
		UObject* Object = nullptr;
		UFunction* Function = ZQLoadingScreen::ResolveBridge(FName(Name), Object);
		if (!Function)
		{
			return false;
		}
		FCallBlock Block(Function);
		SetArguments(Block);
		Block.Invoke(Object);
		ReadAnswer(Block);
		return true;
	}
}

namespace ZQLoadingScreen
{
	TConstArrayView<FContractFunction> GetContract()
	{
		return TConstArrayView<FContractFunction>(Contract, UE_ARRAY_COUNT(Contract));
	}

	TArray<FName> GetBridgeCapabilities()
	{
		return {FName(TEXT("YieldsLoading")), FName(TEXT("ExportLook")), FName(TEXT("ExportLayers")), FName(TEXT("ExportFacts")), FName(TEXT("SetupHost"))};
	}

	bool IsAvailable()
	{
		// The watch listens for this same feature name; the two must stay equal, or a provider
		// would count as present without starting the poll.
		static const FName OwnerFeature(TEXT("TavroLoadingScreen.Owner"));
		return IModularFeatures::Get().GetModularFeatureImplementationCount(OwnerFeature) > 0;
	}

	FString DescribeType(const FProperty* Property)
	{
		if (Property->IsA(FBoolProperty::StaticClass()))
		{
			return TEXT("bool");
		}
		if (Property->IsA(FFloatProperty::StaticClass()))
		{
			return TEXT("float");
		}
		if (Property->IsA(FDoubleProperty::StaticClass()))
		{
			return TEXT("double");
		}
		if (Property->IsA(FIntProperty::StaticClass()))
		{
			return TEXT("int");
		}
		if (Property->IsA(FStrProperty::StaticClass()))
		{
			return TEXT("string");
		}
		if (Property->IsA(FNameProperty::StaticClass()))
		{
			return TEXT("name");
		}
		if (Property->IsA(FTextProperty::StaticClass()))
		{
			return TEXT("text");
		}
		// Also takes in properties derived from FObjectProperty. The declared class is part of the
		// text, so a parameter narrowed from Object to Actor reads "object Actor" and fails the
		// contract.
		if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
		{
			return TEXT("object ") + (Object->PropertyClass ? Object->PropertyClass->GetName() : FString(TEXT("?")));
		}
		if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			return TEXT("struct ") + (Struct->Struct ? Struct->Struct->GetName() : FString(TEXT("?")));
		}
		// Types without a word of their own use their C++ name; a plain byte gives the "uint8"
		// that the contract expects.
		return Property->GetCPPType();
	}

	// Walks the parameters in declaration order and takes the return value out of the list. A bool
	// function with one object parameter gives "IsLoadingScreenVisible(WorldContextObject: object
	// Object) -> bool". Const and reference qualifiers do not show.
	FString DescribeSignature(const UFunction* Function)
	{
		FString Parameters;
		FString Result = TEXT("void");
		for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				Result = DescribeType(*It);
				continue;
			}
			if (!Parameters.IsEmpty())
			{
				Parameters += TEXT(", ");
			}
			const FString Name = It->GetName();
			Parameters += (Name.IsEmpty() ? FString(TEXT("None")) : Name) + TEXT(": ") + DescribeType(*It);
		}
		return FString::Printf(TEXT("%s(%s) -> %s"), *Function->GetName(), *Parameters, *Result);
	}

	void CheckContract(UClass* Class)
	{
		FZQLoadingBridgeState& State = GetState();
		// Recorded before anything can fail or call out. A refused class is thus not examined on
		// each call, and a bridge call made from within GetBridgeVersion finds the contract not
		// passed instead of starting another check.
		State.ExaminedClass = Class;
		State.bContractPassed = false;
		State.Functions.Empty();
		TArray<FString> Mismatches;
		for (const FContractFunction& Entry : Contract)
		{
			UFunction* Function = Class->FindFunctionByName(FName(Entry.Name));
			const FString Found = Function ? DescribeSignature(Function) : FString(TEXT("(no such function)"));
			if (Function && Found.Equals(Entry.Signature, ESearchCase::IgnoreCase))
			{
				State.Functions.Add(FName(Entry.Name), Function);
			}
			else
			{
				// Mismatches are collected and not reported one by one, because WarnUnusable logs
				// only once and should name them all.
				Mismatches.Add(FString::Printf(TEXT("%s: expected %s; found %s"), Entry.Name, Entry.Signature, *Found));
			}
		}
		if (Mismatches.Num() > 0)
		{
			State.Functions.Empty();
			WarnUnusable(FString::Join(Mismatches, TEXT("; ")));
			return;
		}
		const TWeakObjectPtr<UFunction>* Version = State.Functions.Find(FName(TEXT("GetBridgeVersion")));
		UObject* Default = Class->GetDefaultObject();
		if (!Version || !Version->Get() || !Default)
		{
			State.Functions.Empty();
			WarnUnusable(TEXT("its class has no default object"));
			return;
		}
		// Invoked directly, since CallBridge would go through ResolveBridge, which refuses until
		// bContractPassed is set.
		FCallBlock Block(Version->Get());
		Block.Invoke(Default);
		const int32 Answer = Block.ReadInt();
		// An answer of 1 or less is refused; 2 and anything later passes.
		if (Answer > 1)
		{
			State.bContractPassed = true;
			return;
		}
		State.Functions.Empty();
		WarnUnusable(FString::Printf(TEXT("GetBridgeVersion gives %d, expected %d or later"), Answer, BridgeVersion));
	}

	UFunction* ResolveBridge(FName FunctionName, UObject*& OutObject)
	{
		OutObject = nullptr;
		FZQLoadingBridgeState& State = GetState();
		// The thread test comes first, so off the game thread the shared state is not read. The
		// other tests cover moments when the engine does not allow script calls or when calls nest
		// too deeply.
		if (!IsInGameThread() || FUObjectThreadContext::Get().IsRoutingPostLoad || IsSavingPackage() || IsGarbageCollecting()
			|| State.CallsInProgress >= MaxNestedCalls || !IsAvailable())
		{
			return nullptr;
		}
		// Only finds a class already in memory and loads nothing. A miss is not remembered, so a
		// class that appears later is picked up by the next call.
		UClass* Class = FindObject<UClass>(nullptr, BridgeClassPath);
		if (!Class)
		{
			WarnUnusable(TEXT("its class is not loaded"));
			return nullptr;
		}
		// True on the first use and again when the path leads to a different class object than the
		// one examined.
		if (State.ExaminedClass.Get() != Class)
		{
			CheckContract(Class);
		}
		if (!State.bContractPassed)
		{
			return nullptr;
		}
		const TWeakObjectPtr<UFunction>* Entry = State.Functions.Find(FunctionName);
		UFunction* Function = Entry ? Entry->Get() : nullptr;
		if (!Function)
		{
			return nullptr;
		}
		// The bridge functions run on the class default object, so no instance is created or owned
		// here.
		OutObject = Class->GetDefaultObject();
		return OutObject ? Function : nullptr;
	}

	bool CallNotifyLookChanged()
	{
		return CallBridge(TEXT("NotifyLookChanged"), [](FCallBlock&) {});
	}

	bool CallShow(UObject* WorldContextObject, const FText& Reason)
	{
		return CallBridge(TEXT("ShowLoadingScreen"), [&](FCallBlock& Block) {
			Block.SetObject(WorldContextParameter, WorldContextObject);
			Block.SetText(ReasonParameter, Reason);
		});
	}

	bool CallHide(UObject* WorldContextObject)
	{
		return CallBridge(TEXT("HideLoadingScreen"), [&](FCallBlock& Block) { Block.SetObject(WorldContextParameter, WorldContextObject); });
	}

	bool CallAddHold(UObject* Holder, const FString& Reason)
	{
		return CallBridge(TEXT("AddLoadingScreenHold"), [&](FCallBlock& Block) {
			Block.SetObject(HolderParameter, Holder);
			Block.SetString(ReasonParameter, Reason);
		});
	}

	bool CallRemoveHold(UObject* Holder)
	{
		return CallBridge(TEXT("RemoveLoadingScreenHold"), [&](FCallBlock& Block) { Block.SetObject(HolderParameter, Holder); });
	}

	bool CallIsVisible(UObject* WorldContextObject, bool& bOutVisible)
	{
		// Cleared first, so a caller that ignores the result reads false when the call was not
		// made.
		bOutVisible = false;
		return CallBridge(TEXT("IsLoadingScreenVisible"), [&](FCallBlock& Block) { Block.SetObject(WorldContextParameter, WorldContextObject); },
			[&](FCallBlock& Block) { bOutVisible = Block.ReadBool(); });
	}

	bool CallGetPhase(UObject* WorldContextObject, uint8& OutPhase)
	{
		OutPhase = 0;
		return CallBridge(TEXT("GetLoadingPhase"), [&](FCallBlock& Block) { Block.SetObject(WorldContextParameter, WorldContextObject); },
			[&](FCallBlock& Block) { OutPhase = Block.ReadByte(); });
	}

	bool CallGetRevision(UObject* WorldContextObject, int32& OutRevision)
	{
		OutRevision = 0;
		return CallBridge(TEXT("GetLoadingRevision"), [&](FCallBlock& Block) { Block.SetObject(WorldContextParameter, WorldContextObject); },
			[&](FCallBlock& Block) { OutRevision = Block.ReadInt(); });
	}

	bool CallTravelBehindLoadingScreen(UWorld* World, const FString& Url, uint8 Kind)
	{
		bool bTravels = false;
		// The result is not needed: if the call is not made, bTravels stays false, the same answer
		// as when the plugin declines.
		CallBridge(
			TEXT("TravelBehindLoadingScreen"),
			[&](FCallBlock& Block) {
				Block.SetObject(WorldContextParameter, World);
				Block.SetString(UrlParameter, Url);
				Block.SetByte(KindParameter, Kind);
			},
			[&](FCallBlock& Block) { bTravels = Block.ReadBool(); });
		return bTravels;
	}

	ETavroSettingsLoadingPhase ToPhase(uint8 RawPhase)
	{
		// The range check keeps the cast inside the enum. A value above Closing, as a newer plugin
		// might send, is taken as Covering.
		return RawPhase <= uint8(ETavroSettingsLoadingPhase::Closing) ? ETavroSettingsLoadingPhase(RawPhase) : ETavroSettingsLoadingPhase::Covering;
	}

	bool IsOpeningOrCovering(UObject* WorldContextObject)
	{
		uint8 Phase = 0;
		// Compares the raw byte, so an unknown larger value counts as covering here too, in line
		// with ToPhase. A call that was not made gives false, and nobody waits on it.
		return IsAvailable() && CallGetPhase(WorldContextObject, Phase) && Phase != uint8(ETavroSettingsLoadingPhase::Hidden)
			&& Phase != uint8(ETavroSettingsLoadingPhase::Closing);
	}

	bool IsVisible(UObject* WorldContextObject)
	{
		bool bVisible = false;
		return IsAvailable() && CallIsVisible(WorldContextObject, bVisible) && bVisible;
	}

	void WarnNoProvider()
	{
		UE_LOG(LogTavroSettings, Warning,
			TEXT("Show Loading Screen (or a loading screen hold) was called, but no loading screen provider is enabled in this project; nothing is shown."));
	}

	void ResetState()
	{
		// Drops the examined class as well, so the next resolved call checks the contract afresh.
		GetState() = FZQLoadingBridgeState();
	}
}
