// The bridge to an optional loading-screen plugin: the contract both sides keep, and the calls
// into the plugin's bridge class.
#include "Flow/ZQLoadingScreen.h"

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
	const TCHAR* const BridgeClassPath = TEXT("/Script/TavroLoadingScreen.TavroLoadingScreenBridge");
	constexpr int32 MaxNestedCalls = 4;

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
		TWeakObjectPtr<UClass> ExaminedClass;
		bool bContractPassed = false;
		TMap<FName, TWeakObjectPtr<UFunction>> Functions;
		bool bWarned = false;
		int32 CallsInProgress = 0;
	};

	FZQLoadingBridgeState& GetState()
	{
		static FZQLoadingBridgeState State;
		return State;
	}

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
		explicit FCallBlock(UFunction* InFunction)
			: Function(InFunction), Alignment(SIZE_T(FMath::Max(16, InFunction->GetMinAlignment()))),
			  Storage(SIZE_T(FMath::Max<int32>(1, InFunction->ParmsSize)) + Alignment, 0)
		{
			for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
			{
				if (!It->HasAnyPropertyFlags(CPF_ZeroConstructor))
				{
					It->InitializeValue_InContainer(Memory());
				}
			}
		}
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
		FCallBlock(const FCallBlock&) = delete;
		FCallBlock& operator=(const FCallBlock&) = delete;

		void* Memory()
		{
			const UPTRINT Address = reinterpret_cast<UPTRINT>(Storage.data());
			return reinterpret_cast<void*>((Address + Alignment - 1) & ~(UPTRINT(Alignment) - 1));
		}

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

	private:
		UFunction* Function;
		SIZE_T Alignment;
		std::vector<uint8> Storage;
	};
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
		if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
		{
			return TEXT("object ") + (Object->PropertyClass ? Object->PropertyClass->GetName() : FString(TEXT("?")));
		}
		if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			return TEXT("struct ") + (Struct->Struct ? Struct->Struct->GetName() : FString(TEXT("?")));
		}
		return Property->GetCPPType();
	}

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
		FCallBlock Block(Version->Get());
		Block.Invoke(Default);
		const int32 Answer = Block.ReadInt();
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
		if (!IsInGameThread() || FUObjectThreadContext::Get().IsRoutingPostLoad || IsSavingPackage() || IsGarbageCollecting()
			|| State.CallsInProgress >= MaxNestedCalls || !IsAvailable())
		{
			return nullptr;
		}
		UClass* Class = FindObject<UClass>(nullptr, BridgeClassPath);
		if (!Class)
		{
			WarnUnusable(TEXT("its class is not loaded"));
			return nullptr;
		}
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
		OutObject = Class->GetDefaultObject();
		return OutObject ? Function : nullptr;
	}

	bool CallNotifyLookChanged()
	{
		static const FName Name(TEXT("NotifyLookChanged"));
		UObject* Object = nullptr;
		UFunction* Function = ResolveBridge(Name, Object);
		if (!Function)
		{
			return false;
		}
		FCallBlock Block(Function);
		Block.Invoke(Object);
		return true;
	}
}
