// The generic drivers behind console-variable and reflection bindings, and their registration.
#include "Drivers/ZQBuiltinDriver.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Drivers/ZQDriverValues.h"
#include "Engine/Engine.h"
#include "HAL/IConsoleManager.h"
#include "Reflection/ZQReflection.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsLog.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	FString SettingId(const FZQDriverContext& Context)
	{
		return ZQText::ToFString(Context.Setting->id);
	}

	uint32 SetByOf(const IConsoleVariable& Variable)
	{
		return static_cast<uint32>(Variable.GetFlags()) & ECVF_SetByMask;
	}

	// The value is the setting's default in the runtime's shared store.
	bool IsDefault(const IZQRuntimeServices& Runtime, const zq::Setting& Setting, const zq::Value& Value)
	{
		const TOptional<zq::Value> Default = Runtime.GetDefaultValue(Setting.id);
		return Default && zq::Value::Equals(Value, *Default);
	}
}

// Binds a setting to a console variable by name, through an optional map and scale.
class FZQCVarDriver final : public FZQSettingDriver
{
public:
	ZQ_DRIVER_KEY("cvar")

	static IConsoleVariable* FindVariable(const FZQDriverContext& Context)
	{
		if (!Context.Setting || Context.Setting->bind.name.empty())
		{
			return nullptr;
		}
		return IConsoleManager::Get().FindConsoleVariable(*ZQText::ToFString(Context.Setting->bind.name));
	}

	// A read-only or cheat variable is not the player's to change.
	bool IsAvailable(const FZQDriverContext& Context) const override
	{
		const IConsoleVariable* Variable = FindVariable(Context);
		return Variable && (static_cast<uint32>(Variable->GetFlags()) & (ECVF_ReadOnly | ECVF_Cheat)) == 0;
	}

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const IConsoleVariable* Variable = FindVariable(Context);
		if (!Variable)
		{
			return zq::Value();
		}
		const zq::Setting& Setting = *Context.Setting;
		const FString Text = Variable->GetString();
		if (!Setting.bind.map.empty())
		{
			for (const zq::StringPair& Entry : Setting.bind.map)
			{
				if (ZQDrivers::TextMatches(ZQText::ToFString(Entry.second), Text))
				{
					return ZQDrivers::ValueFromText(Setting, ZQText::ToFString(Entry.first));
				}
			}
			return zq::Value();
		}
		switch (Setting.kind)
		{
		case zq::SettingKind::Toggle:
		{
			const std::optional<double> Number = ZQDrivers::ParseNumberText(Text);
			return Number ? zq::Value::FromBool(*Number != 0.0) : zq::Value();
		}
		case zq::SettingKind::Slider:
		{
			const std::optional<double> Number = ZQDrivers::ParseNumberText(Text);
			return Number ? zq::Value::FromNumber(*Number / Scale(Setting)) : zq::Value();
		}
		default:
			return zq::Value::FromString(ZQText::ToStdString(Text.TrimStartAndEnd()));
		}
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		IConsoleVariable* Variable = FindVariable(Context);
		if (!Variable)
		{
			return false;
		}
		const zq::Setting& Setting = *Context.Setting;
		FString Wanted;
		if (!WantedText(Context, Value, Wanted))
		{
			return false;
		}
		const FName Tag = ZQDrivers::GetSetByTag();
		auto ReadsBack = [&]() { return ZQDrivers::TextMatches(Variable->GetString(), Wanted); };

		uint32 Priority = ECVF_SetByGameOverride;
		if (Setting.bind.priority == "game")
		{
			Priority = ECVF_SetByGameSetting;
		}
		else if (Setting.bind.priority == "current" && SetByOf(*Variable) != ECVF_SetByConstructor)
		{
			Variable->Set(*Wanted, IConsoleVariable::FSetContext(static_cast<EConsoleVariableFlags>(SetByOf(*Variable)), Tag));
			if (ReadsBack())
			{
				return true;
			}
		}

		// A setting whose default is the engine's own value gives the engine its value back.
		const bool bEngineDefault = Setting.defaultValue.kind == zq::ValueKind::None && Setting.platformDefaults.empty();
		if (bEngineDefault && Context.Runtime && IsDefault(*Context.Runtime, Setting, Value))
		{
			Variable->Unset(static_cast<EConsoleVariableFlags>(Priority), Tag);
			if (ReadsBack())
			{
				return true;
			}
		}

		// A value set at a higher priority (console, command line, code, hotfix) stays.
		if (SetByOf(*Variable) > Priority)
		{
			return false;
		}
		Variable->Set(*Wanted, IConsoleVariable::FSetContext(static_cast<EConsoleVariableFlags>(Priority), Tag));
		return ReadsBack();
	}

private:
	static double Scale(const zq::Setting& Setting)
	{
		return Setting.bind.scale == 0.0 ? 1.0 : Setting.bind.scale;
	}

	static bool WantedText(const FZQDriverContext& Context, const zq::Value& Value, FString& OutText)
	{
		const zq::Setting& Setting = *Context.Setting;
		if (Setting.bind.map.empty())
		{
			switch (Setting.kind)
			{
			case zq::SettingKind::Toggle:
				OutText = Value.IsTruthy() ? TEXT("1") : TEXT("0");
				break;
			case zq::SettingKind::Slider:
				OutText = ZQDrivers::FloatText(Value.ToNumber() * Scale(Setting));
				break;
			default:
				OutText = ZQText::ToFString(Value.ToText());
				break;
			}
			return true;
		}
		const TArray<FString> Texts = ZQDrivers::ValueTexts(Setting, Value);
		for (const zq::StringPair& Entry : Setting.bind.map)
		{
			const FString Key = ZQText::ToFString(Entry.first);
			const bool bMatches = Setting.kind == zq::SettingKind::Slider
				? ZQDrivers::TextMatches(Key, Texts[0])
				: Texts.ContainsByPredicate([&Key](const FString& Text) { return Text.Equals(Key, ESearchCase::IgnoreCase); });
			if (bMatches)
			{
				OutText = ZQText::ToFString(Entry.second);
				return true;
			}
		}
		UE_LOG(LogTavroSettings, Warning, TEXT("%s: no map entry for %s."), *SettingId(Context), *Texts[0]);
		return false;
	}
};

namespace ZQReflectDriver
{
	// The binding's parameters that name a parameter of the function, except the excluded one.
	TArray<FZQReflectArg> CollectCallArguments(const UFunction* Function, const std::vector<zq::Parameter>& Params, const FString& Excluded)
	{
		TArray<FZQReflectArg> Args;
		for (const zq::Parameter& Param : Params)
		{
			const FString Name = ZQText::ToFString(Param.name);
			if (Name.IsEmpty() || Name.Equals(Excluded, ESearchCase::IgnoreCase))
			{
				continue;
			}
			const FProperty* Property = ZQReflect::FindParam(Function, Name);
			if (Property && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				FZQReflectArg& Arg = Args.AddDefaulted_GetRef();
				Arg.Name = Name;
				Arg.Value = ZQText::ToFString(Param.value.text);
			}
		}
		return Args;
	}
}

// One of a reflect binding's two calls, prepared for the class of the target last met. The
// function is kept with the driver's count of garbage collections when it was last known to be
// there: no object goes away between two collections, so while the count holds it is still there.
struct FZQReflectBindingCall
{
	FZQPreparedCall Call;
	const UClass* PreparedClass = nullptr;
	UFunction* Function = nullptr;
	uint32 FunctionCollection = 0;
	// A class default object the call was last prepared for, with the count of collections then:
	// the object of its class while no collection ran, so a later call goes to it without a look-up.
	UObject* KeptTarget = nullptr;
	uint32 KeptTargetCollection = 0;
};

// What a reflect binding found on its first use after a compile: its class and the scope its
// target lives in, its texts as engine strings, and its getter's and setter's calls. The target
// itself is looked up for every call, as it may change.
struct FZQReflectBindingState
{
	// The class the binding names, looked up again once it is gone; none off the game thread (which
	// a caller that knows where it runs need not have asked). Collections is the driver's count.
	UClass* FindClass(uint32 Collections, FString* OutError, bool bOnGameThread = false)
	{
		if (!bOnGameThread && !IsInGameThread())
		{
			return nullptr;
		}
		if (FoundClass && FoundClassCollection == Collections)
		{
			return FoundClass;
		}
		UClass* Found = Class.Get();
		if (!Found)
		{
			Found = ZQReflect::FindClass(ClassPath, OutError);
			if (Found)
			{
				Class = Found;
				Scope = ZQReflect::ResolveScope(Found, ScopeName);
			}
		}
		FoundClass = Found;
		FoundClassCollection = Collections;
		return Found;
	}

	// The object a call reaches: the scope's subsystem, else the class default object.
	UObject* ResolveTarget(uint32 Collections, ULocalPlayer* Player)
	{
		if (!GEngine || !IsInGameThread())
		{
			return nullptr;
		}
		UClass* Found = FindClass(Collections, nullptr, true);
		if (!Found)
		{
			return nullptr;
		}
		return Scope == EZQReflectScope::ClassDefault ? Found->GetDefaultObject() : ZQReflect::FindScopedTarget(Found, Scope, Player);
	}

	// The setter's call on its class default object, kept from the last call while no collection
	// ran since and the call is not in use; false when it has to be found again.
	bool FindKeptSetter(uint32 Collections, UObject*& OutTarget, UFunction*& OutFunction, FZQPreparedCall*& OutCall)
	{
		if (!Setter.KeptTarget || Setter.KeptTargetCollection != Collections || Setter.FunctionCollection != Collections || Setter.Call.IsInCall() ||
			!GEngine || !IsInGameThread())
		{
			return false;
		}
		OutTarget = Setter.KeptTarget;
		OutFunction = Setter.Function;
		OutCall = &Setter.Call;
		return true;
	}

	// The call of the getter or setter on the target's class, prepared again when that class or its
	// function changed; null when the class has no such function. A call reached again from its own
	// call, whose block is in use, gets a call of its own in Nested.
	// A class that went away takes its functions with it, so the prepared function's being there
	// tells that PreparedClass, met again at that address, is the same class.
	static FZQPreparedCall* PrepareCall(FZQReflectBindingCall& Slot, const FString& Name, const UClass* TargetClass, const zq::Setting& Setting, bool bTakesValue,
		uint32 Collections, TUniquePtr<FZQPreparedCall>& Nested, UFunction*& OutFunction)
	{
		FZQPreparedCall& Call = Slot.Call;
		if (!Call.IsInCall() && Slot.PreparedClass == TargetClass)
		{
			if (Slot.Function && Slot.FunctionCollection == Collections)
			{
				OutFunction = Slot.Function;
				return &Call;
			}
			if ((OutFunction = Call.GetFunction()) != nullptr)
			{
				Slot.Function = OutFunction;
				Slot.FunctionCollection = Collections;
				return &Call;
			}
		}
		OutFunction = ZQReflect::FindFunction(TargetClass, Name);
		if (!OutFunction)
		{
			return nullptr;
		}
		FZQPreparedCall* Prepared = &Call;
		if (Call.IsInCall())
		{
			Nested = MakeUnique<FZQPreparedCall>();
			Prepared = Nested.Get();
		}
		else
		{
			Slot.PreparedClass = TargetClass;
			Slot.Function = OutFunction;
			Slot.FunctionCollection = Collections;
			Slot.KeptTarget = nullptr;
		}
		Prepared->Prepare(OutFunction, bTakesValue ? ZQReflect::FindFirstInputParam(OutFunction) : nullptr, Setting.bind.params);
		return Prepared;
	}

	FString ClassPath;
	FString ScopeName;
	FString GetterName;
	FString SetterName;
	FString SaveName;
	TWeakObjectPtr<UClass> Class;
	// The class as last found, and the count of collections then.
	UClass* FoundClass = nullptr;
	uint32 FoundClassCollection = 0;
	EZQReflectScope Scope = EZQReflectScope::ClassDefault;
	FZQReflectBindingCall Getter;
	FZQReflectBindingCall Setter;
};

// Binds a setting to a getter and a setter of a reflected object, with an optional follow-up call
// made once per batch of applies.
class FZQReflectDriver final : public FZQSettingDriver
{
public:
	ZQ_DRIVER_KEY("reflect")

	FZQReflectDriver()
	{
		CollectionHandle = FCoreUObjectDelegates::GetPreGarbageCollectDelegate().AddLambda([this]() { ++Collections; });
	}

	~FZQReflectDriver()
	{
		FCoreUObjectDelegates::GetPreGarbageCollectDelegate().Remove(CollectionHandle);
	}

	bool IsAvailable(const FZQDriverContext& Context) const override
	{
		if (!Context.Setting)
		{
			return false;
		}
		const zq::BindSpec& Bind = Context.Setting->bind;
		TUniquePtr<FZQReflectBindingState> OneCall;
		FZQReflectBindingState& State = FindState(Context, OneCall);
		FString ClassError;
		const UClass* Class = State.FindClass(Collections, &ClassError);
		if (!Class)
		{
			// An ambiguous class name is the recipe's fault: said once per compile.
			if (!ClassError.IsEmpty() && Context.Runtime && Context.Runtime->NoteMissingAdapter(TEXT("reflect:") + State.ClassPath))
			{
				UE_LOG(LogTavroSettings, Warning, TEXT("%s: %s"), *SettingId(Context), *ClassError);
			}
			return false;
		}
		if (!Bind.getter.empty() && !ZQReflect::FindFunction(Class, State.GetterName))
		{
			return false;
		}
		if (Bind.setter.empty())
		{
			return !Bind.getter.empty();
		}
		return ZQReflect::FindFunction(Class, State.SetterName) != nullptr;
	}

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		if (!Context.Setting)
		{
			return zq::Value();
		}
		const zq::Setting& Setting = *Context.Setting;
		const zq::BindSpec& Bind = Setting.bind;
		TUniquePtr<FZQReflectBindingState> OneCall;
		FZQReflectBindingState& State = FindState(Context, OneCall);
		UObject* Target = Bind.getter.empty() ? nullptr : State.ResolveTarget(Collections, Context.Player);
		TUniquePtr<FZQPreparedCall> Nested;
		UFunction* Function = nullptr;
		FZQPreparedCall* Getter = Target ? State.PrepareCall(State.Getter, State.GetterName, Target->GetClass(), Setting, false, Collections, Nested, Function) : nullptr;
		if (!Getter)
		{
			return zq::Value();
		}
		const FZQReflectCallResult Result = CallPrepared(*Getter, Target, Function);
		if (!Result.Error.IsEmpty())
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("%s: %s"), *SettingId(Context), *Result.Error);
			return zq::Value();
		}
		switch (Setting.kind)
		{
		case zq::SettingKind::Toggle:
			return zq::Value::FromBool(Result.Value.IsTruthy());
		case zq::SettingKind::Slider:
			return zq::Value::FromNumber(Result.Value.ToNumber());
		default:
			break;
		}
		const std::string Text = Result.EnumName.Len() > 0 ? ZQText::ToStdString(Result.EnumName) : Result.Value.ToText();
		const FString Wide = ZQText::ToFString(Text);
		const zq::Option* CaseMatch = nullptr;
		for (const zq::Option& Option : Setting.options)
		{
			if (Option.id == Text)
			{
				return zq::Value::FromString(Text);
			}
			if (!CaseMatch && ZQText::ToFString(Option.id).Equals(Wide, ESearchCase::IgnoreCase))
			{
				CaseMatch = &Option;
			}
		}
		return zq::Value::FromString(CaseMatch ? CaseMatch->id : Text);
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		if (!Context.Setting)
		{
			return false;
		}
		const zq::Setting& Setting = *Context.Setting;
		const zq::BindSpec& Bind = Setting.bind;
		if (Bind.setter.empty())
		{
			return false;
		}
		TUniquePtr<FZQReflectBindingState> OneCall;
		FZQReflectBindingState& State = IsLastState(Context) ? *LastState : FindOrMakeState(Context, OneCall);
		UObject* Target = nullptr;
		UFunction* Function = nullptr;
		FZQPreparedCall* Setter = nullptr;
		TUniquePtr<FZQPreparedCall> Nested;
		if (!State.FindKeptSetter(Collections, Target, Function, Setter))
		{
			Target = State.ResolveTarget(Collections, Context.Player);
			Setter = Target ? State.PrepareCall(State.Setter, State.SetterName, Target->GetClass(), Setting, true, Collections, Nested, Function) : nullptr;
			if (Setter == &State.Setter.Call && State.Scope == EZQReflectScope::ClassDefault)
			{
				State.Setter.KeptTarget = Target;
				State.Setter.KeptTargetCollection = Collections;
			}
		}
		// A setter without a parameter has nowhere to put the value.
		if (!Setter || !Setter->TakesValue())
		{
			return false;
		}
		// The value's text: "true" or "false", a number's, a choice's as it is.
		switch (Setting.kind)
		{
		case zq::SettingKind::Toggle:
			Setter->GetValueText() = Value.IsTruthy() ? TEXT("true") : TEXT("false");
			break;
		case zq::SettingKind::Slider:
			ZQDrivers::FloatText(Value.ToNumber(), Setter->GetValueText());
			break;
		default:
			if (Value.kind != zq::ValueKind::String)
			{
				ZQText::ToFString(Value.ToText(), Setter->GetValueText());
			}
			else
			{
				Setter->SetValueUtf8(Value.text);
			}
			break;
		}
		FString Error;
		{
			TGuardValue<int32> Depth(CallDepth, CallDepth + 1);
			Setter->Invoke(Target, Function, Error);
		}
		if (!Error.IsEmpty())
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("%s: %s"), *SettingId(Context), *Error);
			return false;
		}
		if (!Bind.save.empty())
		{
			const FString& FollowUp = State.SaveName;
			const bool bQueued = PendingCalls.ContainsByPredicate([&](const FPendingCall& Call) { return Call.Target.Get() == Target && Call.Function.Equals(FollowUp, ESearchCase::IgnoreCase); });
			if (!bQueued)
			{
				PendingCalls.Add(FPendingCall{Target, FollowUp});
			}
		}
		return true;
	}

	// Each queued follow-up runs once per batch, however many settings named it.
	void FinishApply(IZQRuntimeServices&) override
	{
		TArray<FPendingCall> Calls = MoveTemp(PendingCalls);
		PendingCalls.Reset();
		for (const FPendingCall& Call : Calls)
		{
			UObject* Target = Call.Target.Get();
			if (!Target)
			{
				continue;
			}
			const FZQReflectCallResult Result = FZQReflectCall::CallOnObject(Target, Call.Function, {}, FString());
			if (!Result.Error.IsEmpty())
			{
				UE_LOG(LogTavroSettings, Warning, TEXT("%s.%s: %s"), *Target->GetClass()->GetName(), *Call.Function, *Result.Error);
			}
		}
		// The list's room serves the next batch, unless a follow-up began one.
		if (PendingCalls.Num() == 0)
		{
			Calls.Reset();
			PendingCalls = MoveTemp(Calls);
		}
	}

private:
	// The state of the context's binding: kept per setting of the model in force and made anew once
	// a compile or another model replaced it. A setting of no model in force, or one met while the
	// states wait to be made anew under a call that runs, gets OneCall.
	FZQReflectBindingState& FindState(const FZQDriverContext& Context, TUniquePtr<FZQReflectBindingState>& OneCall) const
	{
		return IsLastState(Context) ? *LastState : FindOrMakeState(Context, OneCall);
	}

	// The context's setting is the one met last, the usual case, within the same compile.
	bool IsLastState(const FZQDriverContext& Context) const
	{
		return Context.Setting == LastSetting && Context.Runtime == StatesRuntime && Context.Runtime->GetRecipeRevision() == StatesRevision;
	}

	FZQReflectBindingState& FindOrMakeState(const FZQDriverContext& Context, TUniquePtr<FZQReflectBindingState>& OneCall) const
	{
		const zq::Setting& Setting = *Context.Setting;
		const IZQRuntimeServices* Runtime = Context.Runtime;
		const std::vector<zq::Setting>* Settings = Runtime ? &Runtime->GetModel().settings : nullptr;
		const size_t Position = Settings ? size_t(&Setting - Settings->data()) : 0;
		FZQReflectBindingState* State = nullptr;
		if (Settings && &Setting >= Settings->data() && Position < Settings->size())
		{
			const bool bCurrent = StatesRuntime == Runtime && StatesRevision == Runtime->GetRecipeRevision() && StatesSettings == Settings->data() &&
				States.Num() == int32(Settings->size());
			if (!bCurrent && CallDepth == 0)
			{
				LastSetting = nullptr;
				States.Reset();
				States.SetNum(int32(Settings->size()));
				StatesRuntime = Runtime;
				StatesRevision = Runtime->GetRecipeRevision();
				StatesSettings = Settings->data();
			}
			if (bCurrent || CallDepth == 0)
			{
				TUniquePtr<FZQReflectBindingState>& Kept = States[int32(Position)];
				if (!Kept)
				{
					Kept = MakeUnique<FZQReflectBindingState>();
				}
				State = Kept.Get();
				LastSetting = &Setting;
				LastState = State;
			}
		}
		if (!State)
		{
			OneCall = MakeUnique<FZQReflectBindingState>();
			State = OneCall.Get();
		}
		if (State->ClassPath.IsEmpty() && !Setting.bind.name.empty())
		{
			const zq::BindSpec& Bind = Setting.bind;
			State->ClassPath = ZQText::ToFString(Bind.name);
			State->GetterName = ZQText::ToFString(Bind.getter);
			State->SetterName = ZQText::ToFString(Bind.setter);
			State->SaveName = ZQText::ToFString(Bind.save);
			State->ScopeName = ZQText::ToFString(Bind.reflectScope);
		}
		return *State;
	}

	// A prepared call, counted so that no state it belongs to is replaced while it runs.
	FZQReflectCallResult CallPrepared(FZQPreparedCall& Call, UObject* Target, UFunction* Function) const
	{
		TGuardValue<int32> Depth(CallDepth, CallDepth + 1);
		return Call.Call(Target, Function);
	}

	struct FPendingCall
	{
		TWeakObjectPtr<UObject> Target;
		FString Function;
	};
	TArray<FPendingCall> PendingCalls;
	mutable TArray<TUniquePtr<FZQReflectBindingState>> States;
	mutable const IZQRuntimeServices* StatesRuntime = nullptr;
	mutable uint32 StatesRevision = 0;
	mutable const zq::Setting* StatesSettings = nullptr;
	// The state found last, and its setting.
	mutable const zq::Setting* LastSetting = nullptr;
	mutable FZQReflectBindingState* LastState = nullptr;
	// The prepared calls that run now, one inside another.
	mutable int32 CallDepth = 0;
	// Garbage collections begun while the driver was there, counted from one.
	uint32 Collections = 1;
	FDelegateHandle CollectionHandle;
};

namespace ZQBuiltinDrivers
{
	void RegisterBindingDrivers(IZQRuntimeServices& Runtime)
	{
		Runtime.RegisterDriver(MakeShared<FZQCVarDriver>());
		Runtime.RegisterDriver(MakeShared<FZQReflectDriver>());
	}
}
