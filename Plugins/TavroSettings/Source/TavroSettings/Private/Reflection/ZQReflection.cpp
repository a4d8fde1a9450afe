// Calling reflected functions by name: class lookup, targets, parameter conversions and results.
#include "Reflection/ZQReflection.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>
#include <cstring>
#include <new>

namespace
{
	// Class paths already found, compared ignoring case; weak, so a class that goes away is found anew.
	TMap<FString, TWeakObjectPtr<UClass>>& GetClassCache()
	{
		static TMap<FString, TWeakObjectPtr<UClass>> Cache;
		return Cache;
	}

	// What calls by name look up again and again, kept on the game thread: a class's functions by
	// the names recipes use, and each function's name and parameters. Weak, so nothing is kept alive
	// and an entry whose class or function went away is rebuilt.
	struct FCachedParams
	{
		TWeakObjectPtr<UFunction> Function;
		FString FunctionName;
		// These point at properties the function owns, so they hold only as long as Function still
		// resolves; the lookups check that before giving out an entry.
		TArray<TPair<FString, FProperty*>> Params;
		FProperty* ReturnValue = nullptr;
	};
	struct FCachedFunction
	{
		// The name as the caller wrote it, not as the function spells it; two spellings that
		// differ in case get an entry each.
		FString Name;
		FCachedParams Params;
	};
	struct FCachedClass
	{
		// The map's key is a bare address that a later class may take over. This weak pointer
		// tells whether the entry still belongs to the class now asked for.
		TWeakObjectPtr<UClass> Class;
		TArray<FCachedFunction> Functions;
	};
	TMap<const UClass*, FCachedClass>& GetFunctionCache()
	{
		static TMap<const UClass*, FCachedClass> Cache;
		return Cache;
	}

	void FillCachedParams(FCachedParams& Entry, const UFunction* Function)
	{
		Entry.Function = const_cast<UFunction*>(Function);
		Entry.FunctionName = Function->GetName();
		Entry.Params.Reset();
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			// A script function's locals are properties too, so the flag picks out the parameters.
			// The return value carries the flag as well, which lets an output parameter name it;
			// calls refuse it as an input.
			if (It->HasAnyPropertyFlags(CPF_Parm))
			{
				Entry.Params.Emplace(It->GetName(), *It);
			}
		}
		Entry.ReturnValue = Function->GetReturnProperty();
	}

	const FCachedParams& GetCachedParams(const UFunction* Function)
	{
		static TMap<const UFunction*, FCachedParams> Cache;
		FCachedParams& Entry = Cache.FindOrAdd(Function);
		// A new entry's weak pointer is null, so this one test both fills new entries and refills
		// those whose function went away.
		if (Entry.Function.Get() != Function)
		{
			FillCachedParams(Entry, Function);
		}
		return Entry;
	}

	// On the game thread: the function of that name with its parameters, found once per class and name.
	const FCachedParams* FindCachedFunction(const UClass* Class, const FString& Name)
	{
		FCachedClass& Cached = GetFunctionCache().FindOrAdd(Class);
		if (Cached.Class.Get() != Class)
		{
			Cached.Class = const_cast<UClass*>(Class);
			Cached.Functions.Reset();
		}
		for (const FCachedFunction& Entry : Cached.Functions)
		{
			// An entry whose function is gone is passed over here and removed below before its
			// replacement is added, so a name has at most one entry per class.
			if (Entry.Name.Equals(Name, ESearchCase::CaseSensitive) && Entry.Params.Function.Get())
			{
				return &Entry.Params;
			}
		}
		// FNAME_Find looks the name up without adding it to the global name table. A name that
		// exists nowhere cannot be a function's, and since a miss is not stored, a function that
		// appears later is still found.
		const FName FunctionName(*Name, FNAME_Find);
		UFunction* Function = FunctionName.IsNone() ? nullptr : Class->FindFunctionByName(FunctionName);
		if (!Function)
		{
			return nullptr;
		}
		Cached.Functions.RemoveAll([&Name](const FCachedFunction& Entry) { return Entry.Name.Equals(Name, ESearchCase::CaseSensitive); });
		FCachedFunction& Added = Cached.Functions.AddDefaulted_GetRef();
		Added.Name = Name;
		FillCachedParams(Added.Params, Function);
		return &Added.Params;
	}

	FProperty* FindCachedParam(const FCachedParams& Cached, const FString& Name)
	{
		for (const TPair<FString, FProperty*>& Param : Cached.Params)
		{
			if (Param.Key.Equals(Name, ESearchCase::IgnoreCase))
			{
				return Param.Value;
			}
		}
		return nullptr;
	}

	// The text without its leading and trailing blanks: the text itself when it has none, so that the
	// usual text is not copied; else a trimmed copy in Storage.
	const FString& TrimmedText(const FString& Text, FString& Storage)
	{
		// The result refers either to Text or to Storage, so both must outlive it.
		if (Text.IsEmpty() || (!FChar::IsWhitespace(Text[0]) && !FChar::IsWhitespace(Text[Text.Len() - 1])))
		{
			return Text;
		}
		Storage = Text.TrimStartAndEnd();
		return Storage;
	}

	// An optional sign, digits and at most one decimal point, with at least one digit.
	bool IsNumericText(const FString& Text)
	{
		// The digit test turns away texts such as "-", "." and the empty one, whatever the shape
		// test below says of them.
		bool bDigit = false;
		for (const TCHAR Char : Text)
		{
			bDigit |= FChar::IsDigit(Char);
		}
		return bDigit && FCString::IsNumeric(*Text);
	}

	// Parameter blocks of most functions fit here, so that a call by name needs no heap block.
	constexpr int32 InlineParmsSize = 256;

	// A zeroed heap block for the function's parameters; null when it cannot be had.
	uint8* AllocateParms(const UFunction* Function, int32& OutAlignment)
	{
		// A function without parameters may have size 0; asking for at least one byte keeps null
		// as the sign of a failed allocation.
		const int32 Size = FMath::Max(Function->GetStructureSize(), 1);
		OutAlignment = FMath::Max(Function->GetMinAlignment(), 1);
		// The alignment goes back to the caller because FreeParms must be given the same one as
		// this allocation.
		uint8* Memory = static_cast<uint8*>(::operator new(static_cast<size_t>(Size), std::align_val_t(static_cast<size_t>(OutAlignment)), std::nothrow));
		if (Memory)
		{
			std::memset(Memory, 0, static_cast<size_t>(Size));
		}
		return Memory;
	}

	void FreeParms(uint8* Memory, int32 Alignment)
	{
		::operator delete(Memory, std::align_val_t(static_cast<size_t>(Alignment)));
	}

	// A function's parameter block, initialised on construction and destroyed with the scope.
	class FParmsScope
	{
	public:
		explicit FParmsScope(const UFunction* InFunction) : Function(InFunction)
		{
			const int32 Size = FMath::Max(Function->GetStructureSize(), 1);
			Alignment = FMath::Max(Function->GetMinAlignment(), 1);
			// Both limits must hold: a small block with a stricter alignment than the inline
			// buffer offers also goes to the heap.
			if (Size <= InlineParmsSize && Alignment <= static_cast<int32>(alignof(std::max_align_t)))
			{
				Memory = Inline;
				std::memset(Memory, 0, static_cast<size_t>(Size));
			}
			else
			{
				Memory = AllocateParms(Function, Alignment);
				bHeap = true;
			}
			if (Memory)
			{
				// The zeroing comes first, then InitializeStruct constructs the values that need
				// more than zero bytes. The destructor reverses this: values destroyed first, then
				// the memory freed.
				Function->InitializeStruct(Memory);
			}
		}
		~FParmsScope()
		{
			if (!Memory)
			{
				return;
			}
			Function->DestroyStruct(Memory);
			if (bHeap)
			{
				FreeParms(Memory, Alignment);
			}
		}
		// A copy would destroy the same values twice, and its Memory could point into the other
		// object's inline buffer.
		FParmsScope(const FParmsScope&) = delete;
		FParmsScope& operator=(const FParmsScope&) = delete;

		uint8* Get() const { return Memory; }

	private:
		const UFunction* Function;
		// Left uninitialised on purpose of size: only the bytes the function's block covers are
		// zeroed in the constructor.
		alignas(std::max_align_t) uint8 Inline[InlineParmsSize];
		uint8* Memory = nullptr;
		int32 Alignment = 1;
		bool bHeap = false;
	};

	int64 RoundHalfUp(double Value)
	{
		// Floor after adding a half, so 2.5 gives 3 and -2.5 gives -2; a plain cast would cut
		// toward zero.
		return static_cast<int64>(std::floor(Value + 0.5));
	}

	FString ValueText(const zq::Value& Value, const FString& EnumName)
	{
		return EnumName.Len() > 0 ? EnumName : ZQText::ToFString(Value.ToText());
	}

	bool StoreEnumValue(const UEnum* Enum, const FNumericProperty* Underlying, const void* Memory, zq::Value& Out, FString& OutEnumName)
	{
		// The name goes out twice, as the value's text and as OutEnumName, which lets ValueText
		// prefer it when joining array elements.
		OutEnumName = Enum->GetNameStringByValue(Underlying->GetSignedIntPropertyValue(Memory));
		Out = zq::Value::FromString(ZQText::ToStdString(OutEnumName));
		return true;
	}

	UObject* FindSubsystemTarget(UClass* Class, EZQReflectScope Scope, ULocalPlayer* BindingPlayer)
	{
		if (Scope == EZQReflectScope::Engine)
		{
			// The parent class is tested in each scope before the subsystem is asked for, so a
			// class that does not fit the scope gives null.
			return Class->IsChildOf(UEngineSubsystem::StaticClass()) ? GEngine->GetEngineSubsystemBase(Class) : nullptr;
		}
		const FWorldContext* GameContext = nullptr;
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			// The first game or play-in-editor context decides; with several play sessions
			// running, the later ones are not looked at.
			if (Context.WorldType == EWorldType::Game || Context.WorldType == EWorldType::PIE)
			{
				GameContext = &Context;
				break;
			}
		}
		if (Scope == EZQReflectScope::GameInstance)
		{
			UGameInstance* GameInstance = GameContext ? GameContext->OwningGameInstance.Get() : nullptr;
			return GameInstance && Class->IsChildOf(UGameInstanceSubsystem::StaticClass()) ? GameInstance->GetSubsystemBase(Class) : nullptr;
		}
		if (Scope == EZQReflectScope::LocalPlayer)
		{
			// The binding's own player comes first; without one, the first local player of the
			// game instance stands in, and with no players the result is null.
			ULocalPlayer* Player = BindingPlayer;
			if (!Player && GameContext && GameContext->OwningGameInstance)
			{
				const TArray<ULocalPlayer*>& Players = GameContext->OwningGameInstance->GetLocalPlayers();
				Player = Players.Num() > 0 ? Players[0] : nullptr;
			}
			return Player && Class->IsChildOf(ULocalPlayerSubsystem::StaticClass()) ? Player->GetSubsystemBase(Class) : nullptr;
		}
		// Later world contexts are not tried.
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			// A context without a world is passed over here, whereas the game instance and player
			// lookups above take the first matching context even then.
			if ((Context.WorldType == EWorldType::Game || Context.WorldType == EWorldType::PIE) && Context.World())
			{
				return Class->IsChildOf(UWorldSubsystem::StaticClass()) ? Context.World()->GetSubsystemBase(Class) : nullptr;
			}
		}
		return nullptr;
	}

	// A call on the game thread with the function's cached parameters.
	FZQReflectCallResult CallCachedFunction(UObject* Target, UFunction* Function, const FCachedParams& Cached, const TArray<FZQReflectArg>& Args, const FString& OutputParam)
	{
		FZQReflectCallResult Result;
		const FString& FunctionName = Cached.FunctionName;
		// The checks run from here to the last argument before anything is called, so a failure on
		// the way leaves the target untouched and bCalled false.
		if (!ZQReflect::IsCallableFromBlueprints(Function))
		{
			Result.Error = FString::Printf(TEXT("%s is not callable from Blueprints"), *FunctionName);
			return Result;
		}
		// The return value is the result unless an output parameter is named. When a function has
		// neither, the call succeeds with no value read.
		FProperty* Out = Cached.ReturnValue;
		if (OutputParam.Len() > 0)
		{
			Out = FindCachedParam(Cached, OutputParam);
			if (!Out)
			{
				Result.Error = FString::Printf(TEXT("%s has no parameter named %s"), *FunctionName, *OutputParam);
				return Result;
			}
		}
		// Owned by this scope, so strings and other values already converted are destroyed on each
		// early return as well.
		FParmsScope Parms(Function);
		if (!Parms.Get())
		{
			Result.Error = TEXT("could not allocate the parameters");
			return Result;
		}
		for (const FZQReflectArg& Arg : Args)
		{
			FProperty* Param = FindCachedParam(Cached, Arg.Name);
			// The return value is listed among the parameters but cannot be given as an argument,
			// so it is reported like an unknown name.
			if (!Param || Param->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				Result.Error = FString::Printf(TEXT("%s has no parameter named %s"), *FunctionName, *Arg.Name);
				return Result;
			}
			FString Error;
			if (!ZQReflect::ParamFromValue(Param, Param->ContainerPtrToValuePtr<void>(Parms.Get()), Arg, Error))
			{
				Result.Error = FString::Printf(TEXT("%s.%s: %s"), *FunctionName, *Arg.Name, *Error);
				return Result;
			}
		}
		Target->ProcessEvent(Function, Parms.Get());
		// Set before the result is read: with bCalled true, an error means that the function ran
		// but its output could not be turned into a value.
		Result.bCalled = true;
		if (Out)
		{
			FString Error;
			if (!ZQReflect::PropertyToValue(Out, Out->ContainerPtrToValuePtr<void>(Parms.Get()), Result.Value, Result.EnumName, Error))
			{
				Result.Error = FString::Printf(TEXT("%s.%s: %s"), *FunctionName, *Out->GetName(), *Error);
			}
		}
		return Result;
	}

}

namespace ZQReflect
{
	UClass* FindClass(const FString& InPath, FString* OutError)
	{
		const FString Path = InPath.TrimStartAndEnd();
		// Off the game thread the answer is null as well, because the cache below has no lock.
		// Neither case fills OutError.
		if (Path.IsEmpty() || !IsInGameThread())
		{
			return nullptr;
		}
		TMap<FString, TWeakObjectPtr<UClass>>& Cache = GetClassCache();
		if (const TWeakObjectPtr<UClass>* Cached = Cache.Find(Path.ToLower()))
		{
			if (UClass* Class = Cached->Get())
			{
				return Class;
			}
			// The class went away, so the stale entry is dropped and the search below runs as on a
			// first call.
			Cache.Remove(Path.ToLower());
		}
		UClass* Found = nullptr;
		if (Path.StartsWith(TEXT("/")))
		{
			// FindObject sees only what is in memory; a class that is not loaded is not loaded
			// here.
			Found = FindObject<UClass>(nullptr, *Path);
		}
		else
		{
			const FName ShortName(*Path, FNAME_Find);
			if (ShortName.IsNone())
			{
				return nullptr;
			}
			for (TObjectIterator<UClass> It; It; ++It)
			{
				if (It->GetFName() != ShortName)
				{
					continue;
				}
				// The loop runs on after a hit to notice a second class of the same short name.
				// Taking the first would make the result depend on iteration order.
				if (Found)
				{
					if (OutError)
					{
						*OutError = FString::Printf(TEXT("class name %s is ambiguous; write its full path"), *Path);
					}
					return nullptr;
				}
				Found = *It;
			}
		}
		if (Found)
		{
			// Only hits are stored, so a class loaded later is found on the next try.
			Cache.Add(Path.ToLower(), Found);
		}
		return Found;
	}

	bool IsCallableFromBlueprints(const UFunction* Function)
	{
		// One of the first two flags is enough, but an editor-only or exec function is refused
		// even when it has them.
		return Function->HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_BlueprintPure) && !Function->HasAnyFunctionFlags(FUNC_EditorOnly | FUNC_Exec);
	}

	UFunction* FindFunction(const UClass* Class, const FString& Name)
	{
		if (!Class)
		{
			return nullptr;
		}
		// The static caches are read and filled on the game thread alone; other threads take the
		// plain lookup below, which leaves them untouched.
		if (IsInGameThread())
		{
			const FCachedParams* Cached = FindCachedFunction(Class, Name);
			return Cached ? Cached->Function.Get() : nullptr;
		}
		const FName FunctionName(*Name, FNAME_Find);
		return FunctionName.IsNone() ? nullptr : Class->FindFunctionByName(FunctionName);
	}

	FProperty* FindParam(const UFunction* Function, const FString& Name)
	{
		// Gives the same match as the cached lookup, by name ignoring case, but walks the
		// properties so that the shared cache is not used off the game thread.
		if (!IsInGameThread())
		{
			for (TFieldIterator<FProperty> It(Function); It; ++It)
			{
				if (It->HasAnyPropertyFlags(CPF_Parm) && It->GetName().Equals(Name, ESearchCase::IgnoreCase))
				{
					return *It;
				}
			}
			return nullptr;
		}
		return FindCachedParam(GetCachedParams(Function), Name);
	}

	FProperty* FindFirstInputParam(const UFunction* Function)
	{
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			// Out parameters count as inputs here; only the return value is passed over. A
			// function without parameters gives null.
			if (It->HasAnyPropertyFlags(CPF_Parm) && !It->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				return *It;
			}
		}
		return nullptr;
	}

	FZQReflectCallResult CallFunction(UObject* Target, UFunction* Function, const TArray<FZQReflectArg>& Args, const FString& OutputParam)
	{
		if (!Target || !Function)
		{
			FZQReflectCallResult Result;
			Result.Error = TEXT("no target or function");
			return Result;
		}
		// Checked before GetCachedParams, whose static map has no lock.
		if (!IsInGameThread())
		{
			FZQReflectCallResult Result;
			Result.Error = TEXT("reflection calls run on the game thread only");
			return Result;
		}
		return CallCachedFunction(Target, Function, GetCachedParams(Function), Args, OutputParam);
	}

	bool ParseBoolWord(const FString& InText, bool& bOut)
	{
		FString Storage;
		const FString& Text = TrimmedText(InText, Storage);
		// bOut is written only when a word matches, so a caller's default survives a false result.
		for (const TCHAR* Word : {TEXT("true"), TEXT("1"), TEXT("on"), TEXT("yes")})
		{
			if (Text.Equals(Word, ESearchCase::IgnoreCase))
			{
				bOut = true;
				return true;
			}
		}
		for (const TCHAR* Word : {TEXT("false"), TEXT("0"), TEXT("off"), TEXT("no")})
		{
			if (Text.Equals(Word, ESearchCase::IgnoreCase))
			{
				bOut = false;
				return true;
			}
		}
		return false;
	}

	bool Parse2D(const FString& InText, double& OutX, double& OutY)
	{
		const FString Text = InText.TrimStartAndEnd();
		FString Left;
		FString Right;
		// The "x" is tried before the comma, so both "1920 X 1080" and "0.5,0.5" are read. The
		// split is at the first separator; "1x2x3" leaves "2x3" on the right, which fails the
		// number test.
		if (!Text.Split(TEXT("x"), &Left, &Right, ESearchCase::IgnoreCase) && !Text.Split(TEXT(","), &Left, &Right))
		{
			return false;
		}
		Left.TrimStartAndEndInline();
		Right.TrimStartAndEndInline();
		if (!IsNumericText(Left) || !IsNumericText(Right))
		{
			return false;
		}
		OutX = FCString::Atod(*Left);
		OutY = FCString::Atod(*Right);
		return true;
	}

	bool ParseEnumValue(const UEnum* Enum, const FNumericProperty* Underlying, void* Memory, const FString& InText, FString& OutError)
	{
		if (!Enum || !Underlying)
		{
			OutError = TEXT("enum parameter without enum type");
			return false;
		}
		FString Storage;
		const FString& Text = TrimmedText(InText, Storage);
		// Names come first; a number is accepted as a second form, and then only when the enum
		// really has that value. A fraction is cut off, so "1.9" is looked up as 1.
		const int32 Index = Enum->GetIndexByNameString(Text);
		if (Index != INDEX_NONE)
		{
			Underlying->SetIntPropertyValue(Memory, Enum->GetValueByIndex(Index));
			return true;
		}
		if (IsNumericText(Text))
		{
			const int64 Number = static_cast<int64>(FCString::Atod(*Text));
			if (Enum->IsValidEnumValue(Number))
			{
				Underlying->SetIntPropertyValue(Memory, Number);
				return true;
			}
		}
		OutError = FString::Printf(TEXT("'%s' is not a value of %s"), *Text, *Enum->GetName());
		return false;
	}

	bool Parse2DValue(const FStructProperty* Property, void* Memory, const FZQReflectArg& Arg, FString& OutError)
	{
		// For the output size the numbers come straight from the argument; otherwise they are
		// parsed from its text, and both are overwritten.
		double X = Arg.OutputX;
		double Y = Arg.OutputY;
		if (!Arg.bOutput && !Parse2D(Arg.Value, X, Y))
		{
			OutError = FString::Printf(TEXT("'%s' is not a 2D value (write 1920x1080)"), *Arg.Value);
			return false;
		}
		// Memory is cast by the struct's identity, so each supported type needs its own exact
		// match. For an integer point the halves round up: 1279.5 becomes 1280.
		const UScriptStruct* Struct = Property->Struct;
		if (Struct == TBaseStructure<FVector2D>::Get())
		{
			*static_cast<FVector2D*>(Memory) = FVector2D(X, Y);
		}
		else if (Struct == TBaseStructure<FVector2f>::Get())
		{
			*static_cast<FVector2f*>(Memory) = FVector2f(static_cast<float>(X), static_cast<float>(Y));
		}
		else if (Struct == TBaseStructure<FIntPoint>::Get())
		{
			*static_cast<FIntPoint*>(Memory) = FIntPoint(static_cast<int32>(RoundHalfUp(X)), static_cast<int32>(RoundHalfUp(Y)));
		}
		else
		{
			OutError = FString::Printf(TEXT("struct parameter of type %s is not supported"), Struct ? *Struct->GetName() : TEXT("None"));
			return false;
		}
		return true;
	}

	// A bool parameter from "true" or "false" (any case) or a number, not zero being true.
	static bool BoolParamFromText(const FBoolProperty* Bool, void* Memory, const FString& Text, FString& OutError)
	{
		bool bValue = false;
		FString Storage;
		const FString& Trimmed = TrimmedText(Text, Storage);
		// The words are tried first and already settle "1" and "0". The number test is left with
		// texts such as "2", which is true, and "0.0", which is false.
		if (ParseBoolWord(Text, bValue))
		{
			Bool->SetPropertyValue(Memory, bValue);
			return true;
		}
		if (IsNumericText(Trimmed))
		{
			Bool->SetPropertyValue(Memory, FCString::Atod(*Trimmed) != 0.0);
			return true;
		}
		OutError = FString::Printf(TEXT("'%s' is not true or false"), *Text);
		return false;
	}

	// A number parameter from a number or "true" or "false"; whole-number types round half up.
	static bool NumericParamFromText(const FNumericProperty* Numeric, void* Memory, const FString& Text, FString& OutError)
	{
		// A byte property may carry an enum; it then takes the enum's names, and numbers only if
		// they are among its values.
		if (const UEnum* ByteEnum = Numeric->GetIntPropertyEnum())
		{
			return ParseEnumValue(ByteEnum, Numeric, Memory, Text, OutError);
		}
		FString Storage;
		const FString& Trimmed = TrimmedText(Text, Storage);
		double Number = 0.0;
		bool bWord = false;
		// Numbers come first; words such as "on" and "off" then give 1 and 0, so a toggle can
		// drive a number parameter.
		if (IsNumericText(Trimmed))
		{
			Number = FCString::Atod(*Trimmed);
		}
		else if (ParseBoolWord(Text, bWord))
		{
			Number = bWord ? 1.0 : 0.0;
		}
		else
		{
			OutError = FString::Printf(TEXT("'%s' is not a number"), *Text);
			return false;
		}
		if (Numeric->IsFloatingPoint())
		{
			Numeric->SetFloatingPointPropertyValue(Memory, Number);
		}
		else
		{
			// Rounded, not cut, so a slider's 2.5 arrives as 3.
			Numeric->SetIntPropertyValue(Memory, RoundHalfUp(Number));
		}
		return true;
	}

	// An object parameter takes the argument's object, or none for an empty text or "none".
	static bool ObjectParamFromArg(const FObjectPropertyBase* Object, void* Memory, const FZQReflectArg& Arg, FString& OutError)
	{
		if (Arg.Object)
		{
			// The raw write below is given a bare object pointer, so the class is compared here;
			// an object of another class would break the type the function expects.
			if (Object->PropertyClass && !Arg.Object->IsA(Object->PropertyClass))
			{
				OutError = FString::Printf(TEXT("%s is not a %s"), *Arg.Object->GetName(), *Object->PropertyClass->GetName());
				return false;
			}
			Object->SetObjectPropertyValue(Memory, Arg.Object);
			return true;
		}
		// PropertyToValue writes a null object as "None", which this accepts again as no object.
		if (Arg.Value.IsEmpty() || Arg.Value.Equals(TEXT("none"), ESearchCase::IgnoreCase))
		{
			Object->SetObjectPropertyValue(Memory, nullptr);
			return true;
		}
		OutError = TEXT("object parameters take an object, not a literal");
		return false;
	}

	bool ParamFromValue(const FProperty* Property, void* Memory, const FZQReflectArg& Arg, FString& OutError)
	{
		return ParamFromText(ClassifyParam(Property), Property, Memory, Arg, OutError);
	}

	EZQParamKind ClassifyParam(const FProperty* Property)
	{
		// In this order: an enum property is no numeric one, and a byte enum's is.
		if (CastField<FStrProperty>(Property))
		{
			return EZQParamKind::String;
		}
		if (CastField<FBoolProperty>(Property))
		{
			return EZQParamKind::Bool;
		}
		if (CastField<FEnumProperty>(Property))
		{
			return EZQParamKind::Enum;
		}
		if (CastField<FNumericProperty>(Property))
		{
			return EZQParamKind::Numeric;
		}
		if (CastField<FNameProperty>(Property))
		{
			return EZQParamKind::Name;
		}
		if (CastField<FTextProperty>(Property))
		{
			return EZQParamKind::Text;
		}
		if (CastField<FStructProperty>(Property))
		{
			return EZQParamKind::Struct;
		}
		if (CastField<FObjectPropertyBase>(Property))
		{
			return EZQParamKind::Object;
		}
		return EZQParamKind::Unsupported;
	}

	bool ParamFromText(EZQParamKind Kind, const FProperty* Property, void* Memory, const FZQReflectArg& Arg, FString& OutError)
	{
		const FString& Text = Arg.Value;
		// Known placeholders were replaced before this point, so a leading '$' means a variable
		// nobody filled in. The output size is exempt because it carries its numbers separately.
		if (!Arg.bOutput && Text.Len() > 0 && Text[0] == TEXT('$'))
		{
			OutError = FString::Printf(TEXT("unresolved variable %s"), *Text);
			return false;
		}
		// The casts below are unchecked and rely on Kind being what ClassifyParam gave for this
		// same property. A new kind needs a matching case both there and here.
		switch (Kind)
		{
		case EZQParamKind::String:
			static_cast<const FStrProperty*>(Property)->SetPropertyValue(Memory, Text);
			return true;
		case EZQParamKind::Bool:
			return BoolParamFromText(static_cast<const FBoolProperty*>(Property), Memory, Text, OutError);
		case EZQParamKind::Enum:
		{
			const FEnumProperty* Enum = static_cast<const FEnumProperty*>(Property);
			return ParseEnumValue(Enum->GetEnum(), Enum->GetUnderlyingProperty(), Memory, Text, OutError);
		}
		case EZQParamKind::Numeric:
			return NumericParamFromText(static_cast<const FNumericProperty*>(Property), Memory, Text, OutError);
		case EZQParamKind::Name:
			static_cast<const FNameProperty*>(Property)->SetPropertyValue(Memory, FName(*Text));
			return true;
		case EZQParamKind::Text:
			// Marks the text as culture invariant, so it is not picked up for translation.
			static_cast<const FTextProperty*>(Property)->SetPropertyValue(Memory, FText::AsCultureInvariant(Text));
			return true;
		case EZQParamKind::Struct:
			return Parse2DValue(static_cast<const FStructProperty*>(Property), Memory, Arg, OutError);
		case EZQParamKind::Object:
			return ObjectParamFromArg(static_cast<const FObjectPropertyBase*>(Property), Memory, Arg, OutError);
		case EZQParamKind::Unsupported:
			break;
		}
		OutError = FString::Printf(TEXT("parameter type %s is not supported"), *Property->GetCPPType());
		return false;
	}

	bool PropertyToValue(const FProperty* Property, const void* Memory, zq::Value& Out, FString& OutEnumName, FString& OutError)
	{
		OutEnumName.Reset();
		if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
		{
			Out = zq::Value::FromBool(Bool->GetPropertyValue(Memory));
			return true;
		}
		// Comes before the numeric branch for enum class properties; byte enums are numeric
		// properties and are caught inside that branch.
		if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
		{
			if (!Enum->GetEnum() || !Enum->GetUnderlyingProperty())
			{
				OutError = TEXT("enum value without enum type");
				return false;
			}
			return StoreEnumValue(Enum->GetEnum(), Enum->GetUnderlyingProperty(), Memory, Out, OutEnumName);
		}
		if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
		{
			if (const UEnum* ByteEnum = Numeric->GetIntPropertyEnum())
			{
				return StoreEnumValue(ByteEnum, Numeric, Memory, Out, OutEnumName);
			}
			// Whole numbers pass through a double, which is exact up to 2^53 in size.
			Out = zq::Value::FromNumber(Numeric->IsFloatingPoint() ? Numeric->GetFloatingPointPropertyValue(Memory) : static_cast<double>(Numeric->GetSignedIntPropertyValue(Memory)));
			return true;
		}
		if (const FStrProperty* String = CastField<FStrProperty>(Property))
		{
			Out = zq::Value::FromString(ZQText::ToStdString(String->GetPropertyValue(Memory)));
			return true;
		}
		if (const FNameProperty* Name = CastField<FNameProperty>(Property))
		{
			Out = zq::Value::FromString(ZQText::ToStdString(Name->GetPropertyValue(Memory).ToString()));
			return true;
		}
		if (const FTextProperty* TextProperty = CastField<FTextProperty>(Property))
		{
			Out = zq::Value::FromString(ZQText::ToStdString(TextProperty->GetPropertyValue(Memory).ToString()));
			return true;
		}
		if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			if (Struct->Struct == TBaseStructure<FIntPoint>::Get())
			{
				const FIntPoint& Point = *static_cast<const FIntPoint*>(Memory);
				// The same "1920x1080" form that Parse2D reads, so a value read here can be passed
				// back as an argument.
				Out = zq::Value::FromString(ZQText::ToStdString(FString::Printf(TEXT("%dx%d"), Point.X, Point.Y)));
				return true;
			}
			if (Struct->Struct == TBaseStructure<FVector2D>::Get())
			{
				const FVector2D& Vector = *static_cast<const FVector2D*>(Memory);
				// %g drops trailing zeros, so 0.5 and 0.25 give "0.5x0.25"; it keeps six
				// significant digits.
				Out = zq::Value::FromString(ZQText::ToStdString(FString::Printf(TEXT("%gx%g"), Vector.X, Vector.Y)));
				return true;
			}
			OutError = FString::Printf(TEXT("struct value of type %s is not supported"), Struct->Struct ? *Struct->Struct->GetName() : TEXT("None"));
			return false;
		}
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			FScriptArrayHelper Helper(Array, Memory);
			FString Joined;
			for (int32 Index = 0; Index < Helper.Num(); ++Index)
			{
				zq::Value Element;
				FString ElementEnum;
				// Calls itself for each element, so nested types follow the same rules. One
				// unreadable element fails the whole array and Out stays as it was.
				if (!PropertyToValue(Array->Inner, Helper.GetRawPtr(Index), Element, ElementEnum, OutError))
				{
					return false;
				}
				// Enum elements go in by name and others by their text: three numbers give
				// "1,2,3", and an empty array gives an empty text.
				Joined += (Index > 0 ? TEXT(",") : TEXT("")) + ValueText(Element, ElementEnum);
			}
			Out = zq::Value::FromString(ZQText::ToStdString(Joined));
			return true;
		}
		if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
		{
			const UObject* Value = Object->GetObjectPropertyValue(Memory);
			Out = zq::Value::FromString(ZQText::ToStdString(Value ? Value->GetPathName() : FString(TEXT("None"))));
			return true;
		}
		OutError = FString::Printf(TEXT("value type %s is not supported"), *Property->GetCPPType());
		return false;
	}
}

namespace ZQDrivers
{
	FString ExpandValuePlaceholders(const FString& ValueSource, const FZQValueContext& Context)
	{
		// A placeholder must be the whole text, in any case. "$value ms" matches nothing, is
		// returned unchanged and is later refused by ParamFromText for its leading '$'.
		if (ValueSource.Equals(TEXT("$output"), ESearchCase::IgnoreCase))
		{
			return FString::Printf(TEXT("%dx%d"), Context.OutputX, Context.OutputY);
		}
		if (ValueSource.Equals(TEXT("$percent"), ESearchCase::IgnoreCase))
		{
			return ZQText::ToFString(zq::FormatNumber(Context.Percent));
		}
		if (ValueSource.Equals(TEXT("$value"), ESearchCase::IgnoreCase))
		{
			return ZQText::ToFString(zq::FormatNumber(Context.Value));
		}
		if (ValueSource.Equals(TEXT("true"), ESearchCase::IgnoreCase))
		{
			// The words become "1" and "0", which the bool and number conversions both accept; a
			// string parameter receives the digit as well.
			return TEXT("1");
		}
		if (ValueSource.Equals(TEXT("false"), ESearchCase::IgnoreCase))
		{
			return TEXT("0");
		}
		return ValueSource;
	}
}

UObject* FZQReflectBinding::ResolveTarget() const
{
	if (!Bind || !GEngine)
	{
		return nullptr;
	}
	UClass* Class = ZQReflect::FindClass(ZQText::ToFString(Bind->name));
	return Class ? ZQReflect::FindScopedTarget(Class, ZQReflect::ResolveScope(Class, ZQText::ToFString(Bind->reflectScope)), Player) : nullptr;
}

namespace ZQReflect
{
	EZQReflectScope ResolveScope(const UClass* Class, const FString& WrittenScope)
	{
		// A written scope wins over the class's own kind, and a word that is not in the list means
		// the class default object, not a guess from the class.
		if (!WrittenScope.IsEmpty())
		{
			const TPair<const TCHAR*, EZQReflectScope> Words[] = {{TEXT("engine"), EZQReflectScope::Engine}, {TEXT("gameinstance"), EZQReflectScope::GameInstance},
				{TEXT("localplayer"), EZQReflectScope::LocalPlayer}, {TEXT("world"), EZQReflectScope::World}};
			for (const TPair<const TCHAR*, EZQReflectScope>& Word : Words)
			{
				if (WrittenScope.Equals(Word.Key, ESearchCase::IgnoreCase))
				{
					return Word.Value;
				}
			}
			return EZQReflectScope::ClassDefault;
		}
		// With nothing written, the subsystem base class decides; a class that is no subsystem is
		// called on its default object.
		if (Class->IsChildOf(UEngineSubsystem::StaticClass()))
		{
			return EZQReflectScope::Engine;
		}
		if (Class->IsChildOf(UGameInstanceSubsystem::StaticClass()))
		{
			return EZQReflectScope::GameInstance;
		}
		if (Class->IsChildOf(ULocalPlayerSubsystem::StaticClass()))
		{
			return EZQReflectScope::LocalPlayer;
		}
		return Class->IsChildOf(UWorldSubsystem::StaticClass()) ? EZQReflectScope::World : EZQReflectScope::ClassDefault;
	}

	UObject* FindScopedTarget(UClass* Class, EZQReflectScope Scope, ULocalPlayer* Player)
	{
		if (!GEngine)
		{
			return nullptr;
		}
		return Scope == EZQReflectScope::ClassDefault ? Class->GetDefaultObject() : FindSubsystemTarget(Class, Scope, Player);
	}
}

TArray<FZQReflectArg> FZQReflectCall::MakeParams(const std::vector<zq::Parameter>& Params, const FZQValueContext& Context)
{
	TArray<FZQReflectArg> Args;
	Args.Reserve(static_cast<int32>(Params.size()));
	for (const zq::Parameter& Param : Params)
	{
		FZQReflectArg& Arg = Args.AddDefaulted_GetRef();
		Arg.Name = ZQText::ToFString(Param.name);
		const FString Source = ZQText::ToFString(Param.value.text);
		// The flag and the numbers travel beside the text, so a 2D parameter takes them directly
		// while a string parameter gets the expanded "1920x1080".
		Arg.bOutput = Source.Equals(TEXT("$output"), ESearchCase::IgnoreCase);
		Arg.OutputX = Context.OutputX;
		Arg.OutputY = Context.OutputY;
		Arg.Value = ZQDrivers::ExpandValuePlaceholders(Source, Context);
	}
	return Args;
}

FZQReflectCallResult FZQReflectCall::CallOnObject(UObject* Target, const FString& Function, const TArray<FZQReflectArg>& Args, const FString& OutputParam)
{
	FZQReflectCallResult Result;
	// An object already marked for collection counts as missing, since the pointer may still be
	// set while the object is on its way out.
	if (!Target || Target->IsGarbage() || Target->IsUnreachable())
	{
		Result.Error = TEXT("no target object");
		return Result;
	}
	if (!IsInGameThread())
	{
		Result.Error = TEXT("reflection calls run on the game thread only");
		return Result;
	}
	// The class entry already holds the parameters, so the call goes on with them and skips the
	// second cache keyed by function.
	const FCachedParams* Cached = FindCachedFunction(Target->GetClass(), Function);
	UFunction* Found = Cached ? Cached->Function.Get() : nullptr;
	if (!Found)
	{
		Result.Error = FString::Printf(TEXT("%s has no function %s"), *Target->GetClass()->GetName(), *Function);
		return Result;
	}
	return CallCachedFunction(Target, Found, *Cached, Args, OutputParam);
}

FZQReflectCallResult FZQReflectCall::CallOnClassDefault(const FString& ClassPath, const FString& Function, const TArray<FZQReflectArg>& Args, const FString& OutputParam)
{
	FZQReflectCallResult Result;
	if (!IsInGameThread())
	{
		Result.Error = TEXT("reflection calls run on the game thread only");
		return Result;
	}
	FString ClassError;
	UClass* Class = ZQReflect::FindClass(ClassPath, &ClassError);
	if (!Class)
	{
		// FindClass fills the error only for an ambiguous short name; with no text from it, the
		// class was not found in memory.
		Result.Error = ClassError.Len() > 0 ? ClassError : FString::Printf(TEXT("class %s is not loaded"), *ClassPath);
		return Result;
	}
	UFunction* Found = ZQReflect::FindFunction(Class, Function);
	if (!Found)
	{
		Result.Error = FString::Printf(TEXT("%s has no function %s"), *ClassPath, *Function);
		return Result;
	}
	UObject* Default = Class->GetDefaultObject();
	if (!Default)
	{
		Result.Error = FString::Printf(TEXT("%s has no default object"), *ClassPath);
		return Result;
	}
	return ZQReflect::CallFunction(Default, Found, Args, OutputParam);
}

FZQPreparedCall::~FZQPreparedCall()
{
	// Runs first because it destroys the block's values and takes this object off the collection
	// delegate. That binding is a raw pointer and would otherwise be called after the object is
	// gone.
	EmptyParms();
	if (Parms)
	{
		FreeParms(Parms, ParmsAlignment);
	}
}

void FZQPreparedCall::Prepare(UFunction* Function, const FProperty* ValueParam, const std::vector<zq::Parameter>& Params)
{
	// Must come before PreparedFunction changes, because the old function is needed to destroy the
	// old values. The memory goes too, as the new function may need another size or alignment.
	EmptyParms();
	if (Parms)
	{
		FreeParms(Parms, ParmsAlignment);
		Parms = nullptr;
	}
	PreparedFunction = Function;
	// Off until FillParms has converted the constants and knows whether the short path applies.
	bOnlyValueEachCall = false;
	FunctionName = Function->GetName();
	bCallable = ZQReflect::IsCallableFromBlueprints(Function);
	ReturnValue = Function->GetReturnProperty();
	const bool bNative = Function->HasAnyFunctionFlags(FUNC_Native);
	auto MakeArgument = [bNative](FArgument& Argument, FProperty* Property) {
		Argument.Property = Property;
		Argument.Kind = Property ? ZQReflect::ClassifyParam(Property) : EZQParamKind::Unsupported;
		// A converted constant is reused between calls only for a native function and a parameter
		// it does not write to. Const references carry the out flag as well, hence the second flag
		// test; other out parameters and script functions get their arguments written anew.
		Argument.bConvertEachCall = !bNative || (Property && Property->HasAnyPropertyFlags(CPF_OutParm) && !Property->HasAnyPropertyFlags(CPF_ConstParm));
	};

	bHasValue = ValueParam != nullptr;
	Value = FArgument();
	bValueTakesText = false;
	if (bHasValue)
	{
		Value.Arg.Name = ValueParam->GetName();
		// Found again by its name, as a call by name finds it.
		MakeArgument(Value, ZQReflect::FindParam(Function, Value.Arg.Name));
		// Lets Invoke write a UTF-8 value straight into the parameter's string. The kind can be
		// String only when the property was found, so reading its flags is fine.
		bValueTakesText = Value.Kind == EZQParamKind::String && !Value.Property->HasAnyPropertyFlags(CPF_ReturnParm);
	}
	Constants.Reset();
	for (const FZQReflectArg& Arg : ZQReflectDriver::CollectCallArguments(Function, Params, bHasValue ? Value.Arg.Name : FString()))
	{
		FArgument& Constant = Constants.AddDefaulted_GetRef();
		Constant.Arg = Arg;
		MakeArgument(Constant, ZQReflect::FindParam(Function, Arg.Name));
	}
}

bool FZQPreparedCall::ConvertArgument(const FArgument& Argument, FString& OutError) const
{
	// An unknown name is not reported while preparing; its null property turns into an error here,
	// when a call converts the argument.
	if (!Argument.Property || Argument.Property->HasAnyPropertyFlags(CPF_ReturnParm))
	{
		OutError = FString::Printf(TEXT("%s has no parameter named %s"), *FunctionName, *Argument.Arg.Name);
		return false;
	}
	FString Error;
	if (!ZQReflect::ParamFromText(Argument.Kind, Argument.Property, Argument.Property->ContainerPtrToValuePtr<void>(Parms), Argument.Arg, Error))
	{
		OutError = FString::Printf(TEXT("%s.%s: %s"), *FunctionName, *Argument.Arg.Name, *Error);
		return false;
	}
	return true;
}

bool FZQPreparedCall::ConvertValue(FString& OutError)
{
	const std::string* Utf8 = ValueUtf8;
	// Cleared before the conversion, so the pointer serves one call even if that fails, and the
	// text it points to need not live longer.
	ValueUtf8 = nullptr;
	if (!Utf8)
	{
		return ConvertArgument(Value, OutError);
	}
	// Written into the argument's existing string, which stays behind as the value for a later
	// call that sets no new text.
	ZQText::ToFString(*Utf8, Value.Arg.Value);
	return ConvertArgument(Value, OutError);
}

bool FZQPreparedCall::FillParms(const UFunction* Function)
{
	if (!Parms)
	{
		Parms = AllocateParms(Function, ParmsAlignment);
		if (!Parms)
		{
			return false;
		}
	}
	else
	{
		// The memory is kept from the last fill and zeroed again, so InitializeStruct starts from
		// the same state as on a new block.
		std::memset(Parms, 0, static_cast<size_t>(FMath::Max(Function->GetStructureSize(), 1)));
	}
	Function->InitializeStruct(Parms);
	bParmsFilled = true;
	// The collector does not see object references inside this raw block, so the values are
	// destroyed before each collection; the next Invoke fills the block again.
	PreGarbageCollectHandle = FCoreUObjectDelegates::GetPreGarbageCollectDelegate().AddRaw(this, &FZQPreparedCall::EmptyParms);
	ConstantError.Reset();
	for (const FArgument& Constant : Constants)
	{
		// The first failure is kept and the function still returns true: false means only that
		// there was no memory. Invoke then reports the kept text and calls nothing.
		if (!ConvertArgument(Constant, ConstantError))
		{
			break;
		}
	}
	// All four conditions are needed for the short path, which skips the callable check, the
	// constants and the result. One constant to be written anew or a return value is enough to
	// rule it out.
	bOnlyValueEachCall = bCallable && ConstantError.IsEmpty() && !ReturnValue &&
		!Constants.ContainsByPredicate([](const FArgument& Constant) { return Constant.bConvertEachCall; });
	return true;
}

void FZQPreparedCall::EmptyParms()
{
	// A collection may start while the function runs; the parameters are then in use and must not
	// be destroyed, so the block stays filled.
	if (!bParmsFilled || bInCall)
	{
		return;
	}
	// Only the values go; the memory stays for the next FillParms, which sees by this flag that it
	// has to run again.
	bParmsFilled = false;
	FCoreUObjectDelegates::GetPreGarbageCollectDelegate().Remove(PreGarbageCollectHandle);
	PreGarbageCollectHandle.Reset();
	// The function outlives the block's values but when the object system went away without a
	// collection; those values are then left as they are.
	if (const UFunction* Function = PreparedFunction.GetEvenIfUnreachable())
	{
		Function->DestroyStruct(Parms);
	}
}

FZQReflectCallResult FZQPreparedCall::Call(UObject* Target, UFunction* Function)
{
	FZQReflectCallResult Result;
	// Error can be set although bCalled is true, when the function ran but its return value could
	// not be read.
	Result.bCalled = Invoke(Target, Function, Result.Error, &Result);
	return Result;
}

bool FZQPreparedCall::Invoke(UObject* Target, UFunction* Function, FString& OutError, FZQReflectCallResult* OutResult)
{
	if (!Target || Target->HasAnyInternalFlags(EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable))
	{
		OutError = TEXT("no target object");
		return false;
	}
	// The value into its parameter. A text parameter takes a UTF-8 text as it is, unless it would
	// read as a variable.
	auto WriteValue = [this](FString& OutValueError) {
		// Overwrites the string in the block without a temporary copy. A text starting with '$'
		// takes the longer way through ParamFromText, which refuses it.
		if (ValueUtf8 && bValueTakesText && (ValueUtf8->empty() || (*ValueUtf8)[0] != '$'))
		{
			ZQText::ToFString(*ValueUtf8, *FStrProperty::GetPropertyValuePtr(Value.Property->ContainerPtrToValuePtr<void>(Parms)));
			ValueUtf8 = nullptr;
			return true;
		}
		return !bHasValue || ConvertValue(OutValueError);
	};
	// A call whose block holds the binding's texts and that gives nothing back, the usual setter,
	// needs only its value.
	if (bParmsFilled && bOnlyValueEachCall)
	{
		if (!WriteValue(OutError))
		{
			return false;
		}
		// Keeps EmptyParms away from the block during the call. The guard restores the earlier
		// state, so a nested call through the same object does not clear the outer one's mark.
		TGuardValue<bool> InCall(bInCall, true);
		Target->ProcessEvent(Function, Parms);
		return true;
	}
	if (!bCallable)
	{
		OutError = FString::Printf(TEXT("%s is not callable from Blueprints"), *FunctionName);
		return false;
	}
	// Fills the block on the first call and again after a collection has emptied it.
	if (!bParmsFilled && !FillParms(Function))
	{
		OutError = TEXT("could not allocate the parameters");
		return false;
	}
	// In the order of a call by name: the value, then the binding's texts.
	if (!WriteValue(OutError))
	{
		return false;
	}
	// Looked at after the value, so when both are wrong the value's error is the one reported.
	if (!ConstantError.IsEmpty())
	{
		OutError = ConstantError;
		return false;
	}
	// Writes again the constants the last call may have changed; the others still stand in the
	// block from FillParms.
	for (const FArgument& Constant : Constants)
	{
		if (Constant.bConvertEachCall && !ConvertArgument(Constant, OutError))
		{
			return false;
		}
	}
	{
		TGuardValue<bool> InCall(bInCall, true);
		Target->ProcessEvent(Function, Parms);
	}
	if (ReturnValue)
	{
		// A return value that cannot be read is an error even where nobody reads it, as in a call by name.
		FZQReflectCallResult Unread;
		// The caller's result is filled directly; without one, the value is read into a local and
		// dropped, which still brings out a read error.
		FZQReflectCallResult& Result = OutResult ? *OutResult : Unread;
		FString Error;
		if (!ZQReflect::PropertyToValue(ReturnValue, ReturnValue->ContainerPtrToValuePtr<void>(Parms), Result.Value, Result.EnumName, Error))
		{
			OutError = FString::Printf(TEXT("%s.%s: %s"), *FunctionName, *ReturnValue->GetName(), *Error);
		}
	}
	// True means that the function ran, even when OutError now says its return value was
	// unreadable.
	return true;
}
