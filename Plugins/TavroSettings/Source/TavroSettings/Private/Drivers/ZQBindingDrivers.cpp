// The generic drivers behind console-variable and reflection bindings, and their registration.
#include "Drivers/ZQBuiltinDriver.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Drivers/ZQDriverValues.h"
#include "HAL/IConsoleManager.h"
#include "Reflection/ZQReflection.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsLog.h"
#include "UObject/Class.h"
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

// Binds a setting to a getter and a setter of a reflected object, with an optional follow-up call
// made once per batch of applies.
class FZQReflectDriver final : public FZQSettingDriver
{
public:
	ZQ_DRIVER_KEY("reflect")

	bool IsAvailable(const FZQDriverContext& Context) const override
	{
		if (!Context.Setting)
		{
			return false;
		}
		const zq::BindSpec& Bind = Context.Setting->bind;
		FString ClassError;
		const UClass* Class = ZQReflect::FindClass(ZQText::ToFString(Bind.name), &ClassError);
		if (!Class)
		{
			// An ambiguous class name is the recipe's fault: said once per compile.
			if (!ClassError.IsEmpty() && Context.Runtime && Context.Runtime->NoteMissingAdapter(TEXT("reflect:") + ZQText::ToFString(Bind.name)))
			{
				UE_LOG(LogTavroSettings, Warning, TEXT("%s: %s"), *SettingId(Context), *ClassError);
			}
			return false;
		}
		if (!Bind.getter.empty() && !ZQReflect::FindFunction(Class, ZQText::ToFString(Bind.getter)))
		{
			return false;
		}
		if (Bind.setter.empty())
		{
			return !Bind.getter.empty();
		}
		return ZQReflect::FindFunction(Class, ZQText::ToFString(Bind.setter)) != nullptr;
	}

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		if (!Context.Setting)
		{
			return zq::Value();
		}
		const zq::Setting& Setting = *Context.Setting;
		const zq::BindSpec& Bind = Setting.bind;
		UObject* Target = Bind.getter.empty() ? nullptr : FZQReflectBinding{&Bind, Context.Player}.ResolveTarget();
		const FString Getter = ZQText::ToFString(Bind.getter);
		const UFunction* Function = Target ? ZQReflect::FindFunction(Target->GetClass(), Getter) : nullptr;
		if (!Function)
		{
			return zq::Value();
		}
		const FZQReflectCallResult Result = FZQReflectCall::CallOnObject(Target, Getter, ZQReflectDriver::CollectCallArguments(Function, Bind.params, FString()), FString());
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
		UObject* Target = Bind.setter.empty() ? nullptr : FZQReflectBinding{&Bind, Context.Player}.ResolveTarget();
		const FString Setter = ZQText::ToFString(Bind.setter);
		const UFunction* Function = Target ? ZQReflect::FindFunction(Target->GetClass(), Setter) : nullptr;
		const FProperty* ValueParam = Function ? ZQReflect::FindFirstInputParam(Function) : nullptr;
		if (!ValueParam)
		{
			return false;
		}
		FZQReflectArg ValueArg;
		ValueArg.Name = ValueParam->GetName();
		switch (Setting.kind)
		{
		case zq::SettingKind::Toggle:
			ValueArg.Value = Value.IsTruthy() ? TEXT("true") : TEXT("false");
			break;
		case zq::SettingKind::Slider:
			ValueArg.Value = ZQDrivers::FloatText(Value.ToNumber());
			break;
		default:
			ValueArg.Value = ZQText::ToFString(Value.ToText());
			break;
		}
		TArray<FZQReflectArg> Args = ZQReflectDriver::CollectCallArguments(Function, Bind.params, ValueArg.Name);
		Args.Insert(MoveTemp(ValueArg), 0);
		const FZQReflectCallResult Result = FZQReflectCall::CallOnObject(Target, Setter, Args, FString());
		if (!Result.Error.IsEmpty())
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("%s: %s"), *SettingId(Context), *Result.Error);
			return false;
		}
		if (!Bind.save.empty())
		{
			const FString FollowUp = ZQText::ToFString(Bind.save);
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
		const TArray<FPendingCall> Calls = MoveTemp(PendingCalls);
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
	}

private:
	struct FPendingCall
	{
		TWeakObjectPtr<UObject> Target;
		FString Function;
	};
	TArray<FPendingCall> PendingCalls;
};

namespace ZQBuiltinDrivers
{
	void RegisterBindingDrivers(IZQRuntimeServices& Runtime)
	{
		Runtime.RegisterDriver(MakeShared<FZQCVarDriver>());
		Runtime.RegisterDriver(MakeShared<FZQReflectDriver>());
	}
}
