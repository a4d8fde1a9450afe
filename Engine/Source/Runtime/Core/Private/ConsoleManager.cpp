/*
 * Keeps named console variables and commands, and settles which of several competing values a
 * variable has. Registration, ini entries and typed console input all end in a variable's Set,
 * which records the value by priority and tag and puts the strongest one in force. Values for
 * names not yet registered wait in Pending and are replayed by AddVariable. Unregistering moves an
 * object to a retired store instead of freeing it, and a later variable of the same name and type
 * takes it back. A reset returns to the objects present when the baseline was marked.
 */
#include "HAL/IConsoleManager.h"

#include "CoreState.h"

#include "Containers/Map.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDevice.h"
#include "Templates/UniquePtr.h"

#include <mutex>

namespace
{
	// Fixes which C++ type the storage behind Target has; the casts in Store and the Read methods
	// rely on it.
	enum class EVariableType : uint8
	{
		Bool,
		Int,
		Float,
		String
	};

	// Strips the other flag bits so that priorities can be compared as numbers.
	uint32 PriorityOf(uint32 SetBy)
	{
		return SetBy & ECVF_SetByMask;
	}

	// A value waiting for a variable that is not registered yet.
	struct FPendingValue
	{
		FString Value;
		// May carry other flag bits when it comes from an ini entry; Set masks them off on replay.
		uint32 SetBy = 0;
		FName Tag;
	};

	// Holds one entry per source and keeps the winner's value in typed storage. Entries[0] is the
	// default, with priority 0 and no tag, and is never removed, so there is a value to fall back
	// on.
	class FConsoleVariable final : public IConsoleVariable
	{
	public:
		struct FEntry
		{
			uint32 Priority = 0;
			FName Tag;
			FString Value;
		};

		// Priority bits are taken out of the flags here and in SetFlags, because GetFlags supplies
		// them from the winning entry. Store also writes the default through InRef.
		FConsoleVariable(EVariableType InType, const FString& InDefault, const TCHAR* InHelp, uint32 InFlags, void* InRef)
			: Type(InType), Help(InHelp ? InHelp : TEXT("")), Flags(InFlags & ~uint32(ECVF_SetByMask)), Ref(InRef)
		{
			Entries.Add({0, NAME_None, InDefault});
			Store(InDefault);
		}

		using IConsoleVariable::Set;

		const TCHAR* GetHelp() const override { return *Help; }
		void SetHelp(const TCHAR* Value) override { Help = Value ? Value : TEXT(""); }
		EConsoleVariableFlags GetFlags() const override { return EConsoleVariableFlags(Flags | Top().Priority); }
		void SetFlags(const EConsoleVariableFlags Value) override { Flags = uint32(Value) & ~uint32(ECVF_SetByMask); }
		bool IsVariableBool() const override { return Type == EVariableType::Bool; }
		bool IsVariableInt() const override { return Type == EVariableType::Int; }
		bool IsVariableFloat() const override { return Type == EVariableType::Float; }
		bool IsVariableString() const override { return Type == EVariableType::String; }

		void Set(const TCHAR* InValue, const FResolvedContext& Context) override
		{
			const FName Tag = Context.Tag;
			const uint32 Priority = PriorityOf(Context.Flags);
			// Read only refuses just the console priority; ini entries and code can still set the
			// variable.
			if ((Flags & ECVF_ReadOnly) && Priority == ECVF_SetByConsole)
			{
				UE_LOG(LogConsoleManager, Warning, TEXT("Console variable '%s' is read only."), *Name);
				return;
			}
			// Copied before the entries change, as InValue could point into text that is about to
			// be removed. Null becomes an empty string.
			const FString Value = InValue ? InValue : TEXT("");
			const uint32 PriorityBefore = Top().Priority;
			if (Priority == 0 && Tag.IsNone())
			{
				// With priority 0 and no tag the default itself changes, which GetDefaultValue
				// then returns.
				Entries[0].Value = Value;
			}
			else
			{
				// An earlier value from the same source is dropped and the new one goes to the
				// end, so position tells which is most recent. The last condition shields the
				// default entry.
				Entries.RemoveAll([Priority, Tag](const FEntry& Entry) { return Entry.Priority == Priority && Entry.Tag == Tag && !(Entry.Priority == 0 && Entry.Tag.IsNone()); });
				Entries.Add({Priority, Tag, Value});
			}
			// A value below the one in force waits until the higher ones are unset.
			if (Priority >= PriorityBefore)
			{
				// The winner is looked up again instead of using Value: a new default, for
				// example, still loses to a tagged entry of priority 0.
				ApplyTop();
			}
		}

		void Unset(EConsoleVariableFlags SetBy, FName Tag) override
		{
			const uint32 Priority = PriorityOf(SetBy);
			const FEntry* TopBefore = &Top();
			// TopBefore points into Entries, so it must be read before the removal below.
			const bool bWasTop = TopBefore->Priority == Priority && TopBefore->Tag == Tag;
			const int32 Removed = Entries.RemoveAll([Priority, Tag](const FEntry& Entry) { return Entry.Priority == Priority && Entry.Tag == Tag && !(Entry.Priority == 0 && Entry.Tag.IsNone()); });
			// Removing a waiting value changes nothing in force, so storage is rewritten and
			// callbacks run only when the winner went. With 3 and 5 set, unsetting 5 brings back
			// the value of 3.
			if (Removed > 0 && bWasTop)
			{
				ApplyTop();
			}
		}

		// The getters convert from typed storage, not from the entry text, so a direct write to a
		// referenced variable is seen here too.
		bool GetBool() const override
		{
			switch (Type)
			{
			case EVariableType::Bool:
				return ReadBool();
			case EVariableType::Int:
				return ReadInt() != 0;
			case EVariableType::Float:
				return ReadFloat() != 0.0f;
			case EVariableType::String:
				return FCString::ToBool(*ReadString());
			}
			return false;
		}
		int32 GetInt() const override
		{
			switch (Type)
			{
			case EVariableType::Bool:
				return ReadBool() ? 1 : 0;
			case EVariableType::Int:
				return ReadInt();
			case EVariableType::Float:
				// Drops the fraction: 2.9 gives 2.
				return int32(ReadFloat());
			case EVariableType::String:
				return FCString::Atoi(*ReadString());
			}
			return 0;
		}
		float GetFloat() const override
		{
			switch (Type)
			{
			case EVariableType::Bool:
				return ReadBool() ? 1.0f : 0.0f;
			case EVariableType::Int:
				return float(ReadInt());
			case EVariableType::Float:
				return ReadFloat();
			case EVariableType::String:
				return FCString::Atof(*ReadString());
			}
			return 0.0f;
		}
		FString GetString() const override
		{
			switch (Type)
			{
			case EVariableType::Bool:
				return ReadBool() ? TEXT("true") : TEXT("false");
			case EVariableType::Int:
				return FString::Printf(TEXT("%d"), ReadInt());
			case EVariableType::Float:
				return FString::SanitizeFloat(ReadFloat());
			case EVariableType::String:
				return ReadString();
			}
			return FString();
		}
		// Returns the text as stored, so a bool registered as true gives 1 here but true from
		// GetString.
		FString GetDefaultValue() override { return Entries[0].Value; }
		// Replaces all callbacks, including those added through OnChangedDelegate.
		void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) override
		{
			OnChanged.Clear();
			OnChanged.Add(Callback);
		}
		FConsoleVariableMulticastDelegate& OnChangedDelegate() override { return OnChanged; }

		// Taken out of the manager: the object stays, flagged, for pointers code keeps to it.
		void MarkUnregistered() { Flags |= ECVF_Unregistered; }
		// Checked before Revive, which leaves Type as it is.
		bool IsType(EVariableType InType) const { return Type == InType; }
		// Registered again under its old name: a fresh variable at the same address.
		void Revive(const FString& InDefault, const TCHAR* InHelp, uint32 InFlags, void* InRef)
		{
			Help = InHelp ? InHelp : TEXT("");
			// Replacing the flags as a whole also takes off the unregistered mark.
			Flags = InFlags & ~uint32(ECVF_SetByMask);
			// Must come before Store, which would otherwise write the new default into the storage
			// of the earlier registration.
			Ref = InRef;
			Entries.Reset();
			Entries.Add({0, NAME_None, InDefault});
			Store(InDefault);
			OnChanged.Clear();
			BaselineCallbacks.Clear();
		}

		// Back to the constructor's value with no other entries and the callbacks it started with.
		void ResetToBaseline()
		{
			// Cuts the list back to the default entry. Store is then called directly, so no
			// callbacks run.
			Entries.SetNum(1);
			Store(Entries[0].Value);
			OnChanged = BaselineCallbacks;
		}
		// Remembers the callbacks bound at this moment for ResetToBaseline.
		void MarkBaseline() { BaselineCallbacks = OnChanged; }
		// Returns copies and leaves Entries as it is.
		TArray<FEntry> TakeNonDefaultEntries()
		{
			TArray<FEntry> Result;
			for (int32 Index = 1; Index < Entries.Num(); ++Index)
			{
				Result.Add(Entries[Index]);
			}
			return Result;
		}

		// Filled in by AddVariable after construction and used in the read only warning.
		FString Name;

	private:
		// With priorities 0, 5, 3, 5 in the list, the last 5 wins. The reference is good until
		// Entries changes.
		const FEntry& Top() const
		{
			const FEntry* Best = &Entries[0];
			for (const FEntry& Entry : Entries)
			{
				// Among equal priorities the latest Set wins.
				if (Entry.Priority >= Best->Priority)
				{
					Best = &Entry;
				}
			}
			return *Best;
		}
		// Stores first, so callbacks read the new value. They run on every call, even if the text
		// is the same as before.
		void ApplyTop()
		{
			Store(Top().Value);
			// Broadcasting a copy lets a callback bind or unbind on the variable while it runs.
			const FConsoleVariableMulticastDelegate Callbacks = OnChanged;
			Callbacks.Broadcast(this);
		}
		void Store(const FString& Text)
		{
			switch (Type)
			{
			case EVariableType::Bool:
				*static_cast<bool*>(Target()) = FCString::ToBool(*Text);
				break;
			case EVariableType::Int:
				*static_cast<int32*>(Target()) = FCString::Atoi(*Text);
				break;
			case EVariableType::Float:
				*static_cast<float*>(Target()) = FCString::Atof(*Text);
				break;
			case EVariableType::String:
				*static_cast<FString*>(Target()) = Text;
				break;
			}
		}
		// Points to the caller's variable if there is one, otherwise to the member that matches
		// Type. The readers are const and the writer is not, hence the casts.
		void* Target() const
		{
			if (Ref)
			{
				return Ref;
			}
			switch (Type)
			{
			case EVariableType::Bool:
				return const_cast<bool*>(&OwnBool);
			case EVariableType::Int:
				return const_cast<int32*>(&OwnInt);
			case EVariableType::Float:
				return const_cast<float*>(&OwnFloat);
			case EVariableType::String:
				return const_cast<FString*>(&OwnString);
			}
			return nullptr;
		}
		bool ReadBool() const { return *static_cast<const bool*>(Target()); }
		int32 ReadInt() const { return *static_cast<const int32*>(Target()); }
		float ReadFloat() const { return *static_cast<const float*>(Target()); }
		const FString& ReadString() const { return *static_cast<const FString*>(Target()); }

		EVariableType Type;
		FString Help;
		uint32 Flags;
		// Owned by whoever registered it and null for variables that store their own value. It
		// must stay alive as long as this object can be read or written.
		void* Ref;
		bool OwnBool = false;
		int32 OwnInt = 0;
		float OwnFloat = 0.0f;
		FString OwnString;
		// The default first, then at most one entry per priority and tag, ordered by when each was
		// last set.
		TArray<FEntry> Entries;
		FConsoleVariableMulticastDelegate OnChanged;
		FConsoleVariableMulticastDelegate BaselineCallbacks;
	};

	// Holds one handler in one of three signatures; the registration overload that created the
	// command decides which.
	class FConsoleCommand final : public IConsoleCommand
	{
	public:
		FConsoleCommand(const TCHAR* InHelp, uint32 InFlags) : Help(InHelp ? InHelp : TEXT("")), Flags(InFlags) {}

		const TCHAR* GetHelp() const override { return *Help; }
		void SetHelp(const TCHAR* Value) override { Help = Value ? Value : TEXT(""); }
		EConsoleVariableFlags GetFlags() const override { return EConsoleVariableFlags(Flags); }
		void SetFlags(const EConsoleVariableFlags Value) override { Flags = Value; }
		// Runs the first delegate that is bound. False means none was, and ProcessUserConsoleInput
		// passes that on to its caller.
		bool Execute(const TArray<FString>& Args, UWorld* InWorld, FOutputDevice& OutputDevice) override
		{
			(void)OutputDevice;
			if (Plain.IsBound())
			{
				Plain.Execute();
				return true;
			}
			if (WithArgs.IsBound())
			{
				WithArgs.Execute(Args);
				return true;
			}
			if (WithWorldAndArgs.IsBound())
			{
				WithWorldAndArgs.Execute(Args, InWorld);
				return true;
			}
			return false;
		}

		FConsoleCommandDelegate Plain;
		FConsoleCommandWithArgsDelegate WithArgs;
		FConsoleCommandWithWorldAndArgsDelegate WithWorldAndArgs;

	private:
		FString Help;
		uint32 Flags;
	};

	// Owns all console objects, so the pointers it hands out are not the caller's to delete. Mutex
	// guards the maps.
	class FConsoleManager final : public IConsoleManager
	{
	public:
		// Defaults become text because entries are kept as text; the type passed along decides how
		// it is parsed back.
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable(Name, EVariableType::Bool, DefaultValue ? TEXT("1") : TEXT("0"), Help, Flags, nullptr);
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable(Name, EVariableType::Int, FString::Printf(TEXT("%d"), DefaultValue), Help, Flags, nullptr);
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable(Name, EVariableType::Float, FString::SanitizeFloat(DefaultValue), Help, Flags, nullptr);
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable(Name, EVariableType::String, DefaultValue ? DefaultValue : TEXT(""), Help, Flags, nullptr);
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable(Name, EVariableType::String, DefaultValue, Help, Flags, nullptr);
		}
		// The variable's current value becomes the default, and its address becomes the storage,
		// so it has to outlive the console variable.
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable(Name, EVariableType::Bool, RefValue ? TEXT("1") : TEXT("0"), Help, Flags, &RefValue);
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable(Name, EVariableType::Int, FString::Printf(TEXT("%d"), RefValue), Help, Flags, &RefValue);
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable(Name, EVariableType::Float, FString::SanitizeFloat(RefValue), Help, Flags, &RefValue);
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags) override
		{
			return AddVariable(Name, EVariableType::String, RefValue, Help, Flags, &RefValue);
		}
		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandDelegate& Command, uint32 Flags) override
		{
			FConsoleCommand* Added = AddCommand(Name, Help, Flags);
			Added->Plain = Command;
			return Added;
		}
		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithArgsDelegate& Command, uint32 Flags) override
		{
			FConsoleCommand* Added = AddCommand(Name, Help, Flags);
			Added->WithArgs = Command;
			return Added;
		}
		IConsoleCommand* RegisterConsoleCommand(const TCHAR* Name, const TCHAR* Help, const FConsoleCommandWithWorldAndArgsDelegate& Command, uint32 Flags) override
		{
			FConsoleCommand* Added = AddCommand(Name, Help, Flags);
			Added->WithWorldAndArgs = Command;
			return Added;
		}

		void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState) override
		{
			if (!ConsoleObject)
			{
				return;
			}
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			for (const auto& Pair : Objects)
			{
				if (Pair.Value.Get() == ConsoleObject)
				{
					// The key lives in the map entry that is about to be removed, so it is copied.
					// Returning at once matters too, because the removal would upset the
					// iteration.
					const FString Name = Pair.Key;
					UnregisterLocked(Name, bKeepState);
					return;
				}
			}
		}
		void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState) override
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			UnregisterLocked(Name, bKeepState);
		}

		IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls) const override
		{
			IConsoleObject* Object = FindConsoleObject(Name, bTrackFrequentCalls);
			return Object ? Object->AsVariable() : nullptr;
		}
		// The lock covers just the lookup. Retired objects are not found here, though pointers to
		// them stay valid.
		IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls) const override
		{
			(void)bTrackFrequentCalls;
			if (!Name)
			{
				return nullptr;
			}
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			const TUniquePtr<IConsoleObject>* Found = Objects.Find(Name);
			return Found ? Found->Get() : nullptr;
		}
		void ForEachConsoleObjectThatStartsWith(const FConsoleObjectVisitor& Visitor, const TCHAR* ThatStartsWith) const override
		{
			// Matches are copied under the lock and visited after it is released, so a visitor may
			// register or unregister objects without disturbing the loop.
			TArray<TPair<FString, IConsoleObject*>> Matches;
			{
				std::lock_guard<std::recursive_mutex> Lock(Mutex);
				for (const auto& Pair : Objects)
				{
					if (Pair.Key.StartsWith(ThatStartsWith ? ThatStartsWith : TEXT("")))
					{
						Matches.Add({Pair.Key, Pair.Value.Get()});
					}
				}
			}
			for (const auto& Match : Matches)
			{
				Visitor.ExecuteIfBound(*Match.Key, Match.Value);
			}
		}
		// Takes the text up to the first whitespace as the name. For r.Foo "a b" the name is r.Foo
		// and the value set is a b. False means an unknown name or a command with nothing bound.
		bool ProcessUserConsoleInput(const TCHAR* Input, FOutputDevice& OutputDevice, UWorld* InWorld) override
		{
			FString Line = FString(Input).TrimStartAndEnd();
			FString Name = Line;
			FString Rest;
			int32 Space = INDEX_NONE;
			for (int32 Index = 0; Index < Line.Len(); ++Index)
			{
				if (FChar::IsWhitespace(Line[Index]))
				{
					Space = Index;
					break;
				}
			}
			if (Space != INDEX_NONE)
			{
				Name = Line.Left(Space);
				Rest = Line.Mid(Space + 1).TrimStartAndEnd();
			}
			IConsoleObject* Object = FindConsoleObject(*Name, true);
			if (!Object)
			{
				return false;
			}
			if (IConsoleCommand* Command = Object->AsCommand())
			{
				TArray<FString> Args;
				Rest.ParseIntoArrayWS(Args);
				return Command->Execute(Args, InWorld, OutputDevice);
			}
			IConsoleVariable* Variable = Object->AsVariable();
			// A name alone or followed by a question mark prints the value and leaves it
			// unchanged.
			if (Rest.IsEmpty() || Rest == TEXT("?"))
			{
				OutputDevice.Log(FString::Printf(TEXT("%s = \"%s\""), *Name, *Variable->GetString()));
				return true;
			}
			Variable->Set(*Rest.TrimQuotes(), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
			// Prints what is in force, not what was typed: a bool set to 1 shows true, and a
			// refused write shows the old value.
			OutputDevice.Log(FString::Printf(TEXT("%s = \"%s\""), *Name, *Variable->GetString()));
			return true;
		}
		void CallAllConsoleVariableSinks() override
		{
			// A copy is broadcast so that a sink can remove itself while it runs.
			const FSimpleMulticastDelegate Copy = Sinks;
			Copy.Broadcast();
		}
		FDelegateHandle RegisterConsoleVariableSink_Handle(const FConsoleCommandDelegate& Command) override { return Sinks.Add(Command); }
		void UnregisterConsoleVariableSink_Handle(FDelegateHandle Handle) override { Sinks.Remove(Handle); }

		// Sets a registered variable straight away, or else queues the value for AddVariable.
		// Several values for one name are all kept, since their priorities are only compared on
		// replay.
		void SetFromIni(const TCHAR* Name, const TCHAR* Value, uint32 SetBy, FName Tag)
		{
			IConsoleVariable* Variable = FindConsoleVariable(Name, false);
			if (Variable)
			{
				Variable->Set(Value, IConsoleVariable::FSetContext(EConsoleVariableFlags(SetBy), Tag));
				return;
			}
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			Pending.FindOrAdd(Name).Add({Value ? Value : TEXT(""), SetBy, Tag});
		}

		// Objects present now stay across resets; everything else is removed by ResetToBaseline.
		void MarkBaseline()
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			for (auto& Pair : Objects)
			{
				BaselineNames.Add(Pair.Key);
				if (IConsoleVariable* Variable = Pair.Value->AsVariable())
				{
					// Variables get into Objects only through AddVariable, which makes them
					// FConsoleVariable, so this cast holds here and below.
					static_cast<FConsoleVariable*>(Variable)->MarkBaseline();
				}
			}
			bBaselineMarked = true;
		}
		bool IsBaselineMarked() const { return bBaselineMarked; }
		void ResetToBaseline()
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			Pending.Empty();
			Sinks.Clear();
			// Names are copied because Retire takes entries out of Objects during the loop.
			TArray<FString> Names;
			Objects.GetKeys(Names);
			for (const FString& Name : Names)
			{
				if (!BaselineNames.Contains(Name))
				{
					Retire(Name);
				}
				else if (IConsoleVariable* Variable = Objects.FindChecked(Name)->AsVariable())
				{
					static_cast<FConsoleVariable*>(Variable)->ResetToBaseline();
				}
			}
		}

	private:
		// Shared path of the variable registrations: reuse or create the object, publish it under
		// its name, then apply the values that were waiting for it.
		IConsoleVariable* AddVariable(const TCHAR* Name, EVariableType Type, const FString& Default, const TCHAR* Help, uint32 Flags, void* Ref)
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			// The first registration stands: its default, help and flags stay, and Ref is not
			// attached.
			if (const TUniquePtr<IConsoleObject>* Existing = Objects.Find(Name))
			{
				UE_LOG(LogConsoleManager, Warning, TEXT("Console object named '%s' already exists but is being registered again."), Name);
				return (*Existing)->AsVariable();
			}
			FConsoleVariable* Raw = nullptr;
			TUniquePtr<IConsoleObject> Object;
			// The object leaves Retired even if the type check fails, so the other branch can
			// still find itself holding it.
			if (Retired.RemoveAndCopyValue(Name, Object) && Object->AsVariable() && static_cast<FConsoleVariable*>(Object->AsVariable())->IsType(Type))
			{
				Raw = static_cast<FConsoleVariable*>(Object->AsVariable());
				Raw->Revive(Default, Help, Flags, Ref);
			}
			else
			{
				if (Object.IsValid())
				{
					// Object is assigned a new variable below, which would destroy the old one
					// while code may still point to it.
					RetiredOtherwise.Add(MoveTemp(Object));
				}
				TUniquePtr<FConsoleVariable> Variable = MakeUnique<FConsoleVariable>(Type, Default, Help, Flags, Ref);
				// Name belongs to the concrete class, so it is set before ownership passes to the
				// base pointer.
				Variable->Name = Name;
				Raw = Variable.Get();
				Object = TUniquePtr<IConsoleObject>(Variable.Release());
			}
			Objects.Add(Name, MoveTemp(Object));
			TArray<FPendingValue> Waiting;
			if (Pending.RemoveAndCopyValue(Name, Waiting))
			{
				// Replayed in order of arrival, so ties end as if the variable had been there all
				// along. With 3:a, 5:b and 3:c under one tag, b is in force and c waits. No
				// callbacks are bound yet.
				for (const FPendingValue& Value : Waiting)
				{
					Raw->Set(*Value.Value, IConsoleVariable::FSetContext(EConsoleVariableFlags(Value.SetBy), Value.Tag));
				}
			}
			return Raw;
		}
		FConsoleCommand* AddCommand(const TCHAR* Name, const TCHAR* Help, uint32 Flags)
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			TUniquePtr<FConsoleCommand> Command = MakeUnique<FConsoleCommand>(Help, Flags);
			// Release empties the owning pointer, so the address is taken first.
			FConsoleCommand* Raw = Command.Get();
			Objects.Add(Name, TUniquePtr<IConsoleObject>(Command.Release()));
			return Raw;
		}
		// Expects the caller to hold Mutex. Unknown names are ignored.
		void UnregisterLocked(const FString& Name, bool bKeepState)
		{
			TUniquePtr<IConsoleObject>* Found = Objects.Find(Name);
			if (!Found)
			{
				return;
			}
			if (bKeepState)
			{
				// Values set while registered come back if the variable registers again.
				if (IConsoleVariable* Variable = (*Found)->AsVariable())
				{
					// The default is left out because the next registration brings its own.
					for (const FConsoleVariable::FEntry& Entry : static_cast<FConsoleVariable*>(Variable)->TakeNonDefaultEntries())
					{
						Pending.FindOrAdd(Name).Add({Entry.Value, Entry.Priority, Entry.Tag});
					}
				}
			}
			Retire(Name);
			// The name loses its baseline standing, so if it is registered again the next reset
			// retires it.
			BaselineNames.Remove(Name);
		}
		// Unregistered objects are found by nothing but stay allocated, as the engine keeps them, so
		// that a pointer looked up once never dangles; a variable registered again is the same object.
		void Retire(const FString& Name)
		{
			TUniquePtr<IConsoleObject> Object;
			if (!Objects.RemoveAndCopyValue(Name, Object))
			{
				return;
			}
			if (IConsoleVariable* Variable = Object->AsVariable())
			{
				static_cast<FConsoleVariable*>(Variable)->MarkUnregistered();
			}
			// Happens when a command took the name of a retired object, since AddCommand does not
			// look in Retired. Adding over the earlier object would destroy it, so it is moved
			// aside.
			if (TUniquePtr<IConsoleObject>* Earlier = Retired.Find(Name))
			{
				RetiredOtherwise.Add(MoveTemp(*Earlier));
			}
			Retired.Add(Name, MoveTemp(Object));
		}

		mutable std::recursive_mutex Mutex;
		TMap<FString, TUniquePtr<IConsoleObject>> Objects;
		// At most one object per name, the one AddVariable can take back.
		TMap<FString, TUniquePtr<IConsoleObject>> Retired;
		// Retired objects a later registration of their name could not take back.
		TArray<TUniquePtr<IConsoleObject>> RetiredOtherwise;
		TMap<FString, TArray<FPendingValue>> Pending;
		// Names that survive ResetToBaseline; objects under other names are retired by it.
		TSet<FString> BaselineNames;
		bool bBaselineMarked = false;
		FSimpleMulticastDelegate Sinks;
	};

	// Built on first use, so registrations made during static initialization of other files find
	// it ready.
	FConsoleManager& GetConsoleManager()
	{
		static FConsoleManager Manager;
		return Manager;
	}
}

IConsoleManager& IConsoleManager::Get()
{
	return GetConsoleManager();
}

namespace UE::Core::Private
{
	// The first call defines the baseline from what is registered by then. That call resets as
	// well, so waiting values and sinks are cleared and variables return to their defaults.
	void ResetConsoleVariables()
	{
		FConsoleManager& Manager = GetConsoleManager();
		if (!Manager.IsBaselineMarked())
		{
			Manager.MarkBaseline();
		}
		Manager.ResetToBaseline();
	}
}

void OnSetCVarFromIniEntry(const TCHAR* IniFile, const TCHAR* Key, const TCHAR* Value, uint32 SetBy, bool bAllowCheating, bool bNoLogging, FName Tag)
{
	(void)IniFile;
	(void)bAllowCheating;
	(void)bNoLogging;
	// An empty name is dropped here, before it could be queued in Pending.
	if (!Key || !*Key)
	{
		return;
	}
	GetConsoleManager().SetFromIni(Key, Value, SetBy, Tag);
}

FAutoConsoleObject::~FAutoConsoleObject()
{
	// Passing false discards values set on the object, so a later registration of the name starts
	// from its own default.
	IConsoleManager::Get().UnregisterConsoleObject(Target, false);
}

const TCHAR* GetConsoleVariableSetByName(EConsoleVariableFlags SetByFlags)
{
	// Other flag bits are masked off, so the result of GetFlags can be passed in as it is.
	switch (uint32(SetByFlags) & ECVF_SetByMask)
	{
	case ECVF_SetByConstructor: return TEXT("Constructor");
	case ECVF_SetByScalability: return TEXT("Scalability");
	case ECVF_SetByGameSetting: return TEXT("GameSetting");
	case ECVF_SetByProjectSetting: return TEXT("ProjectSetting");
	case ECVF_SetBySystemSettingsIni: return TEXT("SystemSettingsIni");
	case ECVF_SetByPluginLowPriority: return TEXT("PluginLowPriority");
	case ECVF_SetByDeviceProfile: return TEXT("DeviceProfile");
	case ECVF_SetByPluginHighPriority: return TEXT("PluginHighPriority");
	case ECVF_SetByGameOverride: return TEXT("GameOverride");
	case ECVF_SetByConsoleVariablesIni: return TEXT("ConsoleVariablesIni");
	case ECVF_SetByHotfix: return TEXT("Hotfix");
	case ECVF_SetByPreview: return TEXT("Preview");
	case ECVF_SetByCommandline: return TEXT("Commandline");
	case ECVF_SetByCode: return TEXT("Code");
	case ECVF_SetByConsole: return TEXT("Console");
	default: return TEXT("Unknown");
	}
}
