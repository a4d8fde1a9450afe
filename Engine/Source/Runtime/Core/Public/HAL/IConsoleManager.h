// Mirrors the engine's HAL/IConsoleManager.h: GetConsoleVariableSetByName, IConsoleObject, IConsoleVariable, IConsoleCommand, IConsoleManager, FAutoConsoleObject and more.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "UObject/NameTypes.h"

class IConsoleVariable;
class IConsoleCommand;
class IConsoleObject;
class FOutputDevice;
class UWorld;

enum EConsoleVariableFlags : uint32
{
	ECVF_FlagMask = 0x0000ffff,
	ECVF_Default = 0x0,
	ECVF_Cheat = 0x1,
	// Refused when set from the console; code and configuration may still set it.
	ECVF_ReadOnly = 0x4,
	ECVF_Unregistered = 0x8,
	ECVF_CreatedFromIni = 0x10,
	ECVF_RenderThreadSafe = 0x20,
	ECVF_Scalability = 0x40,
	ECVF_ScalabilityGroup = 0x80,
	ECVF_Preview = 0x100,
	ECVF_GeneralShaderChange = 0x200,
	ECVF_MobileShaderChange = 0x400,
	ECVF_DesktopShaderChange = 0x800,
	ECVF_ExcludeFromPreview = 0x1000,

	ECVF_SetFlagMask = 0x00ff0000,
	ECVF_Set_NoSinkCall_Unsafe = 0x00010000,

	// The set-by priority lives in the top byte; a higher priority wins over a lower one.
	ECVF_SetByMask = 0xff000000,
	ECVF_SetByConstructor = 0x00000000,
	ECVF_SetByScalability = 0x01000000,
	ECVF_SetByGameSetting = 0x02000000,
	ECVF_SetByProjectSetting = 0x03000000,
	ECVF_SetBySystemSettingsIni = 0x04000000,
	ECVF_SetByPluginLowPriority = 0x05000000,
	ECVF_SetByDeviceProfile = 0x06000000,
	ECVF_SetByPluginHighPriority = 0x07000000,
	ECVF_SetByGameOverride = 0x08000000,
	ECVF_SetByConsoleVariablesIni = 0x09000000,
	ECVF_SetByHotfix = 0x0A000000,
	ECVF_SetByPreview = 0x0B000000,
	ECVF_SetByCommandline = 0x0C000000,
	ECVF_SetByCode = 0x0D000000,
	ECVF_SetByConsole = 0x0E000000,
};

// "Constructor", "Scalability", … "Console" for the set-by part of the flags.
const TCHAR* GetConsoleVariableSetByName(EConsoleVariableFlags SetByFlags);

DECLARE_DELEGATE_OneParam(FConsoleVariableDelegate, IConsoleVariable*);
DECLARE_MULTICAST_DELEGATE_OneParam(FConsoleVariableMulticastDelegate, IConsoleVariable*);
DECLARE_DELEGATE(FConsoleCommandDelegate);
DECLARE_DELEGATE_OneParam(FConsoleCommandWithArgsDelegate, const TArray<FString>&);
DECLARE_DELEGATE_TwoParams(FConsoleCommandWithWorldAndArgsDelegate, const TArray<FString>&, UWorld*);
DECLARE_DELEGATE_TwoParams(FConsoleObjectVisitor, const TCHAR*, IConsoleObject*);

class IConsoleObject
{
public:
	IConsoleObject() = default;
	virtual ~IConsoleObject() = default;
	IConsoleObject(const IConsoleObject&) = delete;
	IConsoleObject& operator=(const IConsoleObject&) = delete;

	virtual const TCHAR* GetHelp() const = 0;
	virtual void SetHelp(const TCHAR* Value) = 0;
	// The flag bits with the current set-by priority in the top byte.
	virtual EConsoleVariableFlags GetFlags() const = 0;
	virtual void SetFlags(const EConsoleVariableFlags Value) = 0;
	void ClearFlags(const EConsoleVariableFlags Value) { SetFlags(EConsoleVariableFlags(uint32(GetFlags()) & ~uint32(Value))); }
	bool TestFlags(const EConsoleVariableFlags Value) const { return (uint32(GetFlags()) & uint32(Value)) != 0; }
	virtual IConsoleVariable* AsVariable() { return nullptr; }
	virtual IConsoleCommand* AsCommand() { return nullptr; }
	virtual bool IsVariableBool() const { return false; }
	virtual bool IsVariableInt() const { return false; }
	virtual bool IsVariableFloat() const { return false; }
	virtual bool IsVariableString() const { return false; }
};

// A console variable. It keeps one value per set-by priority and tag: the value of the highest
// priority is in force, and unsetting it brings back the next one. A Set at a lower priority than
// the one in force is kept for later but changes nothing now.
class IConsoleVariable : public IConsoleObject
{
public:
	// The priority and tag a Set writes at, once resolved against the variable.
	struct FResolvedContext
	{
		EConsoleVariableFlags Flags = ECVF_SetByCode;
		FName Tag;
	};

	// How a string Set chooses its priority: at Flags, or at the priority now in force.
	struct FSetContext
	{
		enum EPriorityMode
		{
			Set,
			ReplaceCurrent,
		};

		// Spelled out rather than defaulted, so that a default argument in the enclosing class can
		// make one.
		FSetContext() : Flags(ECVF_SetByCode), MaxPriority(ECVF_SetByConstructor), PriorityMode(Set) {}
		explicit FSetContext(EConsoleVariableFlags InFlags, FName InTag) : Flags(InFlags), Tag(InTag), MaxPriority(ECVF_SetByConstructor), PriorityMode(Set) {}

		EConsoleVariableFlags Flags;
		FName Tag;
		// Bounds ReplaceCurrent to this priority when set (not ECVF_SetByConstructor).
		EConsoleVariableFlags MaxPriority;
		EPriorityMode PriorityMode;
	};

	virtual void Set(const TCHAR* InValue, const FResolvedContext& Context) = 0;
	void Set(const TCHAR* InValue, const FSetContext& Context = FSetContext()) { Set(InValue, Resolve(Context)); }
	// The string forms take a set context in the releases the plugin is built for; an old-style
	// call must not turn into the bool overload here.
	void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy, FName Tag = NAME_None) = delete;
	// Removes the value set at this priority with this tag; the constructor's value cannot be unset.
	virtual void Unset(EConsoleVariableFlags SetBy, FName Tag = NAME_None) = 0;
	virtual bool GetBool() const = 0;
	virtual int32 GetInt() const = 0;
	virtual float GetFloat() const = 0;
	virtual FString GetString() const = 0;
	// The value the variable was registered with.
	virtual FString GetDefaultValue() = 0;
	virtual void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) = 0;
	virtual FConsoleVariableMulticastDelegate& OnChangedDelegate() = 0;

	void Set(bool InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode, FName Tag = NAME_None) { Set(InValue ? TEXT("1") : TEXT("0"), FResolvedContext{SetBy, Tag}); }
	void Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode, FName Tag = NAME_None) { Set(*FString::Printf(TEXT("%d"), InValue), FResolvedContext{SetBy, Tag}); }
	void Set(float InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode, FName Tag = NAME_None) { Set(*FString::SanitizeFloat(InValue), FResolvedContext{SetBy, Tag}); }
	void GetValue(int32& OutIntValue) const { OutIntValue = GetInt(); }
	void GetValue(bool& OutBoolValue) const { OutBoolValue = GetBool(); }
	void GetValue(float& OutFloatValue) const { OutFloatValue = GetFloat(); }
	void GetValue(FString& OutStringValue) const { OutStringValue = GetString(); }

	IConsoleVariable* AsVariable() override { return this; }

private:
	FResolvedContext Resolve(const FSetContext& Context) const
	{
		if (Context.PriorityMode == FSetContext::Set)
		{
			return {Context.Flags, Context.Tag};
		}
		uint32 Priority = uint32(GetFlags()) & ECVF_SetByMask;
		if (Context.MaxPriority != ECVF_SetByConstructor)
		{
			Priority = Priority < uint32(Context.MaxPriority) ? Priority : uint32(Context.MaxPriority);
		}
		return {EConsoleVariableFlags(Priority), Context.Tag};
	}
};

class IConsoleCommand : public IConsoleObject
{
public:
	virtual bool Execute(const TArray<FString>& Args, UWorld* InWorld, FOutputDevice& OutputDevice) = 0;
	IConsoleCommand* AsCommand() override { return this; }
};

// The registry of console variables and commands; names ignore letter case.
class IConsoleManager
{
public:
	static IConsoleManager& Get();

	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldAndArgsDelegate& Command, uint32 Flags = ECVF_Default) = 0;
	virtual void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState = true) = 0;
	virtual void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState = true) = 0;

	virtual IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	virtual IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	virtual void ForEachConsoleObjectThatStartsWith(const FConsoleObjectVisitor& Visitor, const TCHAR* ThatStartsWith = TEXT("")) const = 0;
	// "name value" sets the variable from the console; "name" alone prints it; commands run.
	virtual bool ProcessUserConsoleInput(const TCHAR* Input, FOutputDevice& OutputDevice, UWorld* InWorld) = 0;
	virtual void CallAllConsoleVariableSinks() = 0;
	virtual FDelegateHandle RegisterConsoleVariableSink_Handle(const FConsoleCommandDelegate& Command) = 0;
	virtual void UnregisterConsoleVariableSink_Handle(FDelegateHandle Handle) = 0;

	virtual ~IConsoleManager() = default;
};

class FAutoConsoleObject
{
public:
	IConsoleObject* AsObject() const { return Target; }
	IConsoleVariable* AsVariable() const { return Target ? Target->AsVariable() : nullptr; }

protected:
	explicit FAutoConsoleObject(IConsoleObject* InTarget) : Target(InTarget) {}
	~FAutoConsoleObject();
	FAutoConsoleObject(const FAutoConsoleObject&) = delete;
	FAutoConsoleObject& operator=(const FAutoConsoleObject&) = delete;

	IConsoleObject* Target;
};

// A console variable registered at static initialisation and unregistered at exit.
template <class T>
class TAutoConsoleVariable : public FAutoConsoleObject
{
public:
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
	{
	}
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, const FConsoleVariableDelegate& Callback, uint32 Flags = ECVF_Default)
		: TAutoConsoleVariable(Name, DefaultValue, Help, Flags)
	{
		AsVariable()->SetOnChangedCallback(Callback);
	}

	T GetValueOnGameThread() const { return Read(); }
	T GetValueOnRenderThread() const { return Read(); }
	T GetValueOnAnyThread(bool bForceGameThread = false) const
	{
		(void)bForceGameThread;
		return Read();
	}
	IConsoleVariable& operator*() const { return *AsVariable(); }
	IConsoleVariable* operator->() const { return AsVariable(); }

private:
	T Read() const
	{
		IConsoleVariable* Variable = AsVariable();
		if constexpr (std::is_same_v<T, bool>)
		{
			return Variable->GetBool();
		}
		else if constexpr (std::is_same_v<T, int32>)
		{
			return Variable->GetInt();
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			return Variable->GetFloat();
		}
		else
		{
			return Variable->GetString();
		}
	}
};

// A console variable whose value lives in a C++ variable.
class FAutoConsoleVariableRef : public FAutoConsoleObject
{
public:
	FAutoConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	template <typename T>
	FAutoConsoleVariableRef(const TCHAR* Name, T& RefValue, const TCHAR* Help, const FConsoleVariableDelegate& Callback, uint32 Flags = ECVF_Default)
		: FAutoConsoleVariableRef(Name, RefValue, Help, Flags)
	{
		AsVariable()->SetOnChangedCallback(Callback);
	}

	IConsoleVariable& operator*() const { return *AsVariable(); }
	IConsoleVariable* operator->() const { return AsVariable(); }
};

class FAutoConsoleCommand : public FAutoConsoleObject
{
public:
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
	{
	}
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
	{
	}
	FAutoConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldAndArgsDelegate& Command, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, Command, Flags))
	{
	}
};
