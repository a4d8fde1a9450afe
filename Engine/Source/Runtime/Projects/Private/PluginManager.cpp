/*
 * Keeps a list of plugins in memory and answers lookups over it, reading a plugin's descriptor
 * from disk when the plugin is added. AddPlugin passes the file through FPluginDescriptor::Load
 * and Read to a small recursive JSON reader, then stores the result in a shared FPlugin. One
 * static manager owns the list, the last completed loading phase and the phase event, and both
 * IPluginManager::Get and the StandIn functions work on it. A reset restores the two starting
 * plugins and drops the event's listeners, so listeners must bind again afterwards. Completing a
 * phase only records and announces it; no module is loaded here.
 */
#include "Interfaces/IPluginManager.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/PluginStandIn.h"

DEFINE_LOG_CATEGORY_STATIC(LogPluginManager, Log, All);

namespace
{
	// The order must follow the values of ELoadingPhase, because ToString indexes this table and
	// FromString casts the index back: "Default" is entry 6. The assertion below checks the count,
	// not the order.
	const TCHAR* const LoadingPhaseNames[] = {TEXT("EarliestPossible"), TEXT("PostConfigInit"), TEXT("PostSplashScreen"), TEXT("PreEarlyLoadingScreen"),
		TEXT("PreLoadingScreen"), TEXT("PreDefault"), TEXT("Default"), TEXT("PostDefault"), TEXT("PostEngineInit"), TEXT("None")};
	static_assert(UE_ARRAY_COUNT(LoadingPhaseNames) == ELoadingPhase::Max, "one name per loading phase");

	// A reader of the JSON subset that descriptors use: objects, arrays, strings, numbers, booleans.
	class FDescriptorReader
	{
	public:
		explicit FDescriptorReader(const FString& InText) : Text(InText) {}

		bool ReadDescriptor(FPluginDescriptor& Out)
		{
			// AtEnd runs only after the object was read. On failure Out may be partly filled, so
			// callers should pass a scratch descriptor, as FPluginDescriptor::Read does.
			return ReadObject([&](const FString& Key) { return ReadDescriptorField(Key, Out); }) && AtEnd();
		}

		FString Error;

	private:
		// A reference, not a copy: the text must outlive the reader.
		const FString& Text;
		int32 Pos = 0;

		// Moves past white space but leaves the character itself unread. At the end of the text it
		// returns 0, which matches none of the expected characters, so truncated input fails in
		// Expect.
		TCHAR Peek()
		{
			SkipSpace();
			return Pos < Text.Len() ? Text[Pos] : TCHAR(0);
		}

		void SkipSpace()
		{
			while (Pos < Text.Len() && (Text[Pos] == TCHAR(' ') || Text[Pos] == TCHAR('\t') || Text[Pos] == TCHAR('\r') || Text[Pos] == TCHAR('\n')))
			{
				++Pos;
			}
		}

		bool AtEnd()
		{
			SkipSpace();
			if (Pos != Text.Len())
			{
				return Fail(TEXT("text after the descriptor"));
			}
			return true;
		}

		bool Fail(const TCHAR* Message)
		{
			// The first message wins, because outer readers may fail again on the way out with a
			// vaguer one. Positions count from zero: "{ x}" gives "unexpected character at
			// character 2". The constant false result lets callers return Fail(...) directly.
			if (Error.IsEmpty())
			{
				Error = FString::Printf(TEXT("%s at character %d"), Message, Pos);
			}
			return false;
		}

		bool Expect(TCHAR Char)
		{
			if (Peek() != Char)
			{
				return Fail(TEXT("unexpected character"));
			}
			++Pos;
			return true;
		}

		bool ReadString(FString& Out)
		{
			if (!Expect(TCHAR('"')))
			{
				return false;
			}
			Out.Empty();
			// Reads Text directly instead of through Peek, which would swallow spaces inside the
			// string.
			while (Pos < Text.Len() && Text[Pos] != TCHAR('"'))
			{
				TCHAR Char = Text[Pos++];
				// An escaped character other than n or t stands for itself, which covers quotes,
				// backslashes and slashes. The length test stops a backslash at the very end from
				// reading past the text.
				if (Char == TCHAR('\\') && Pos < Text.Len())
				{
					const TCHAR Escaped = Text[Pos++];
					Char = Escaped == TCHAR('n') ? TCHAR('\n') : Escaped == TCHAR('t') ? TCHAR('\t') : Escaped;
				}
				Out.AppendChar(Char);
			}
			return Expect(TCHAR('"'));
		}

		// A number, true, false or null as its text.
		bool ReadScalar(FString& Out)
		{
			SkipSpace();
			Out.Empty();
			// Stops in front of the delimiter, which the enclosing object or array still has to
			// see: "12}" yields "12" and leaves the brace unread.
			while (Pos < Text.Len() && Text[Pos] != TCHAR(',') && Text[Pos] != TCHAR('}') && Text[Pos] != TCHAR(']') && Text[Pos] != TCHAR(' ')
				&& Text[Pos] != TCHAR('\r') && Text[Pos] != TCHAR('\n') && Text[Pos] != TCHAR('\t'))
			{
				Out.AppendChar(Text[Pos++]);
			}
			return !Out.IsEmpty() || Fail(TEXT("expected a value"));
		}

		// Reads a value and discards it, however deeply nested, so that the position ends up just
		// behind it.
		bool SkipValue()
		{
			const TCHAR Next = Peek();
			FString Ignored;
			if (Next == TCHAR('"'))
			{
				return ReadString(Ignored);
			}
			if (Next == TCHAR('{'))
			{
				return ReadObject([&](const FString&) { return SkipValue(); });
			}
			if (Next == TCHAR('['))
			{
				return ReadArray([&]() { return SkipValue(); });
			}
			return ReadScalar(Ignored);
		}

		// ReadField is called with the position just after the colon and must consume exactly one
		// value, or return false to stop. After a comma another quoted key is required, so
		// {"A":1,} is rejected.
		template <typename FieldReader>
		bool ReadObject(FieldReader&& ReadField)
		{
			if (!Expect(TCHAR('{')))
			{
				return false;
			}
			if (Peek() == TCHAR('}'))
			{
				++Pos;
				return true;
			}
			while (true)
			{
				FString Key;
				if (!ReadString(Key) || !Expect(TCHAR(':')) || !ReadField(Key))
				{
					return false;
				}
				if (Peek() == TCHAR(','))
				{
					++Pos;
					continue;
				}
				return Expect(TCHAR('}'));
			}
		}

		template <typename ElementReader>
		bool ReadArray(ElementReader&& ReadElement)
		{
			if (!Expect(TCHAR('[')))
			{
				return false;
			}
			if (Peek() == TCHAR(']'))
			{
				++Pos;
				return true;
			}
			while (true)
			{
				if (!ReadElement())
				{
					return false;
				}
				if (Peek() == TCHAR(','))
				{
					++Pos;
					continue;
				}
				return Expect(TCHAR(']'));
			}
		}

		bool ReadInt(int32& Out)
		{
			FString Value;
			if (!ReadScalar(Value) || !Value.IsNumeric())
			{
				// If ReadScalar has already failed, its own message stays, since Fail keeps the
				// first.
				return Fail(TEXT("expected a number"));
			}
			LexFromString(Out, *Value);
			return true;
		}

		bool ReadBool(bool& Out)
		{
			FString Value;
			if (!ReadScalar(Value) || (Value != TEXT("true") && Value != TEXT("false")))
			{
				return Fail(TEXT("expected true or false"));
			}
			Out = Value == TEXT("true");
			return true;
		}

		bool ReadDescriptorField(const FString& Key, FPluginDescriptor& Out)
		{
			// Pairs a key with a pointer to the member it fills, so a further text field needs
			// only a new row in the table.
			struct FStringField
			{
				const TCHAR* Key;
				FString FPluginDescriptor::*Member;
			};
			static const FStringField StringFields[] = {
				{TEXT("VersionName"), &FPluginDescriptor::VersionName},
				{TEXT("FriendlyName"), &FPluginDescriptor::FriendlyName},
				{TEXT("Description"), &FPluginDescriptor::Description},
				{TEXT("Category"), &FPluginDescriptor::Category},
				{TEXT("CreatedBy"), &FPluginDescriptor::CreatedBy},
				{TEXT("CreatedByURL"), &FPluginDescriptor::CreatedByURL},
			};
			for (const FStringField& Field : StringFields)
			{
				if (Key == Field.Key)
				{
					return ReadString(Out.*Field.Member);
				}
			}
			if (Key == TEXT("FileVersion"))
			{
				return ReadInt(Out.FileVersion);
			}
			if (Key == TEXT("Version"))
			{
				return ReadInt(Out.Version);
			}
			if (Key == TEXT("CanContainContent"))
			{
				return ReadBool(Out.bCanContainContent);
			}
			if (Key == TEXT("IsBetaVersion"))
			{
				return ReadBool(Out.bIsBetaVersion);
			}
			if (Key == TEXT("IsExperimentalVersion"))
			{
				return ReadBool(Out.bIsExperimentalVersion);
			}
			if (Key == TEXT("EnabledByDefault"))
			{
				return ReadBool(Out.bEnabledByDefault);
			}
			if (Key == TEXT("Modules"))
			{
				return ReadArray([&]() {
					// A fresh module for each element, so a field missing from one entry takes its
					// default and not the value of the entry before.
					FModuleDescriptor Module;
					const bool bRead = ReadObject([&](const FString& ModuleKey) {
						FString Value;
						if (ModuleKey == TEXT("Name"))
						{
							if (!ReadString(Value))
							{
								return false;
							}
							Module.Name = FName(*Value);
							return true;
						}
						if (ModuleKey == TEXT("LoadingPhase"))
						{
							if (!ReadString(Value))
							{
								return false;
							}
							// An unknown phase name is not a read error: it is stored as
							// ELoadingPhase::Max, so code that uses the phase must expect that
							// value.
							Module.LoadingPhase = ELoadingPhase::FromString(*Value);
							return true;
						}
						return SkipValue();
					});
					Out.Modules.Add(Module);
					return bRead;
				});
			}
			// Unknown keys are skipped, so descriptors with additional fields still load.
			return SkipValue();
		}
	};

	// A snapshot with no setters: changing a plugin means replacing it through AddPlugin. Whoever
	// holds a shared pointer to a replaced or removed plugin keeps the old data alive.
	class FPlugin final : public IPlugin
	{
	public:
		FPlugin(const FString& InName, const FString& InBaseDir, bool bInEnabled, const FPluginDescriptor& InDescriptor, EPluginLoadedFrom InLoadedFrom)
			: Name(InName), BaseDir(InBaseDir), bEnabled(bInEnabled), Descriptor(InDescriptor), LoadedFrom(InLoadedFrom)
		{
			FriendlyName = Descriptor.FriendlyName.IsEmpty() ? Name : Descriptor.FriendlyName;
		}

		const FString& GetName() const override { return Name; }
		const FString& GetFriendlyName() const override { return FriendlyName; }
		FString GetDescriptorFileName() const override { return BaseDir / (Name + TEXT(".uplugin")); }
		FString GetBaseDir() const override { return BaseDir; }
		FString GetContentDir() const override { return BaseDir / TEXT("Content"); }
		// The plugin name between slashes, so a plugin called Foo gives "/Foo/".
		FString GetMountedAssetPath() const override { return FString(TEXT("/")) + Name + TEXT("/"); }
		bool IsEnabled() const override { return bEnabled; }
		bool IsMounted() const override { return bEnabled; }
		bool CanContainContent() const override { return Descriptor.bCanContainContent; }
		EPluginLoadedFrom GetLoadedFrom() const override { return LoadedFrom; }
		EPluginType GetType() const override { return LoadedFrom == EPluginLoadedFrom::Engine ? EPluginType::Engine : EPluginType::Project; }
		const FPluginDescriptor& GetDescriptor() const override { return Descriptor; }

	private:
		FString Name;
		FString FriendlyName;
		FString BaseDir;
		bool bEnabled;
		FPluginDescriptor Descriptor;
		EPluginLoadedFrom LoadedFrom;
	};

	class FPluginManager final : public IPluginManager
	{
	public:
		FPluginManager()
		{
			Reset();
			// The callback captures this, which works because the one manager is a static object
			// and not a temporary.
			StandIn::RegisterWorldReset(TEXT("Projects"), 10, [this]() { Reset(); });
		}

		void Reset()
		{
			Plugins.Empty();
			LastCompletedPhase = ELoadingPhase::None;
			LoadingPhaseComplete.Clear();
			AddPlugin(TEXT("TavroSettings"), TEXT(TAVRO_PLUGIN_SOURCE_DIR), true, FString());
			// The engine plugins the stand-in builds, enabled as a new project has them.
			AddPlugin(TEXT("EnhancedInput"), TEXT(TAVRO_ENGINE_PLUGINS_DIR) TEXT("/EnhancedInput"), true, FString(), EPluginLoadedFrom::Engine);
		}

		void AddPlugin(const FString& Name, const FString& BaseDir, bool bEnabled, const FString& VersionName, EPluginLoadedFrom LoadedFrom = EPluginLoadedFrom::Project)
		{
			FString Dir = BaseDir;
			// Normalised before the file name is built, so a trailing slash does not end up in the
			// paths FPlugin derives from it.
			FPaths::NormalizeDirectoryName(Dir);
			FPluginDescriptor Descriptor;
			const FString DescriptorFile = Dir / (Name + TEXT(".uplugin"));
			if (FPaths::FileExists(DescriptorFile))
			{
				FText Reason;
				// A missing file is accepted silently and a bad one only logs a warning. The
				// plugin is added in both cases, with default values, because a failed Load leaves
				// Descriptor untouched.
				if (!Descriptor.Load(DescriptorFile, Reason))
				{
					UE_LOG(LogPluginManager, Warning, TEXT("%s"), *Reason.ToString());
				}
			}
			// Applied after loading so that the caller's version wins over the file's; an empty
			// string keeps the file's.
			if (!VersionName.IsEmpty())
			{
				Descriptor.VersionName = VersionName;
			}
			// Removing first keeps names unique without regard to case, which FindPlugin relies
			// on. A plugin added again moves to the end of the list.
			RemovePlugin(Name);
			Plugins.Add(MakeShared<FPlugin>(Name, Dir, bEnabled, Descriptor, LoadedFrom));
		}

		void RemovePlugin(const FString& Name)
		{
			Plugins.RemoveAll([&Name](const TSharedRef<FPlugin>& Plugin) { return Plugin->GetName().Equals(Name, ESearchCase::IgnoreCase); });
		}

		void CompleteLoadingPhase(ELoadingPhase::Type Phase, bool bSuccess)
		{
			// Stored before the broadcast, so a listener that asks for the last completed phase
			// gets this one. The success flag goes to the listeners only.
			LastCompletedPhase = Phase;
			LoadingPhaseComplete.Broadcast(Phase, bSuccess);
		}

		TSharedPtr<IPlugin> FindPlugin(const FStringView Name) override
		{
			// Copied once before the loop because Equals needs an FString and a view need not be
			// null-terminated.
			const FString Wanted(Name);
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (Plugin->GetName().Equals(Wanted, ESearchCase::IgnoreCase))
				{
					return Plugin;
				}
			}
			return nullptr;
		}

		TSharedPtr<IPlugin> FindEnabledPlugin(const FStringView Name) override
		{
			TSharedPtr<IPlugin> Plugin = FindPlugin(Name);
			return Plugin && Plugin->IsEnabled() ? Plugin : nullptr;
		}

		TArray<TSharedRef<IPlugin>> GetEnabledPlugins() override
		{
			// The caller gets its own array, so adding or removing plugins while walking it does
			// no harm to the walk.
			TArray<TSharedRef<IPlugin>> Result;
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				if (Plugin->IsEnabled())
				{
					Result.Add(Plugin);
				}
			}
			return Result;
		}

		TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() override
		{
			TArray<TSharedRef<IPlugin>> Result;
			for (const TSharedRef<FPlugin>& Plugin : Plugins)
			{
				Result.Add(Plugin);
			}
			return Result;
		}

		bool AreRequiredPluginsAvailable() override { return true; }
		FLoadingPhaseCompleteEvent& OnLoadingPhaseComplete() override { return LoadingPhaseComplete; }
		ELoadingPhase::Type GetLastCompletedLoadingPhase() const override { return LastCompletedPhase; }

		bool LoadModulesForEnabledPlugins(const ELoadingPhase::Type LoadingPhase) override
		{
			CompleteLoadingPhase(LoadingPhase, true);
			return true;
		}

	private:
		TArray<TSharedRef<FPlugin>> Plugins;
		ELoadingPhase::Type LastCompletedPhase = ELoadingPhase::None;
		FLoadingPhaseCompleteEvent LoadingPhaseComplete;
	};

	FPluginManager& GetPluginManager()
	{
		// Built on the first call, which therefore also reads the starting plugins' descriptors.
		// The constructor must not reach this function again, as the object is still being
		// initialised.
		static FPluginManager Manager;
		return Manager;
	}
}

const TCHAR* ELoadingPhase::ToString(const ELoadingPhase::Type Value)
{
	// The range check also covers Max, which FromString returns for an unknown name, so that value
	// prints as "Unknown".
	return Value >= 0 && Value < ELoadingPhase::Max ? LoadingPhaseNames[Value] : TEXT("Unknown");
}

ELoadingPhase::Type ELoadingPhase::FromString(const TCHAR* Text)
{
	for (int32 Index = 0; Index < ELoadingPhase::Max; ++Index)
	{
		if (FString(Text).Equals(LoadingPhaseNames[Index], ESearchCase::IgnoreCase))
		{
			return static_cast<ELoadingPhase::Type>(Index);
		}
	}
	return ELoadingPhase::Max;
}

bool FPluginDescriptor::Read(const FString& Text, FText& OutFailReason)
{
	// Parsed into a scratch object and assigned only on success, so a failure leaves this
	// descriptor as it was. On success, fields absent from the text end up with defaults, not
	// their earlier values.
	FPluginDescriptor Read;
	FDescriptorReader Reader(Text);
	if (!Reader.ReadDescriptor(Read))
	{
		OutFailReason = FText::FromString(FString::Printf(TEXT("Cannot read the plugin descriptor: %s"), *Reader.Error));
		return false;
	}
	*this = Read;
	return true;
}

bool FPluginDescriptor::Load(const FString& FileName, FText& OutFailReason)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *FileName))
	{
		OutFailReason = FText::FromString(FString::Printf(TEXT("Cannot open the plugin descriptor %s"), *FileName));
		return false;
	}
	if (!Read(Text, OutFailReason))
	{
		// Puts the file name in front of the reason from Read, which knows only the text.
		OutFailReason = FText::FromString(FileName + TEXT(": ") + OutFailReason.ToString());
		return false;
	}
	return true;
}

IPluginManager& IPluginManager::Get()
{
	return GetPluginManager();
}

void StandIn::AddPlugin(const FString& Name, const FString& BaseDir, bool bEnabled, const FString& VersionName)
{
	// Leaves the origin at its default, so plugins added this way report themselves as project
	// plugins.
	GetPluginManager().AddPlugin(Name, BaseDir, bEnabled, VersionName);
}

void StandIn::RemovePlugin(const FString& Name)
{
	// Does nothing when no plugin has that name.
	GetPluginManager().RemovePlugin(Name);
}

void StandIn::CompleteLoadingPhase(ELoadingPhase::Type Phase, bool bSuccess)
{
	GetPluginManager().CompleteLoadingPhase(Phase, bSuccess);
}
