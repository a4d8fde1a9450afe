// The runtime's facts: the names it answers for conditions, the condition function supported(),
// the platform, project, menu and screen facts it publishes, and the reports of unknown names.
#include "Drivers/ZQImageQualityResolver.h"
#include "Drivers/ZQSettingDriver.h"
#include "Project/ZQProjectRendering.h"
#include "Runtime/ZQRuntime.h"
#include "Screen/ZQScreenAdapter.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQText.h"


namespace
{
	// ResolveFact tests for the same prefix with a literal of its own; the two must stay equal, as
	// FindCapabilityName cuts off this one's length.
	const TCHAR* const CapPrefix = TEXT("cap.");

	// The entry, without its leading and trailing blanks, is the text ignoring case; nothing is copied.
	bool EqualsTrimmed(const FString& Entry, const FString& Text)
	{
		int32 First = 0;
		int32 End = Entry.Len();
		while (First < End && FChar::IsWhitespace(Entry[First]))
		{
			++First;
		}
		while (End > First && FChar::IsWhitespace(Entry[End - 1]))
		{
			--End;
		}
		// For the entry " abc " and the text "ABC", First ends at 1 and End at 4, so three
		// characters are compared and match. The length test comes first, so "abcd" does not match
		// on its first three letters.
		return End - First == Text.Len() && FCString::Strnicmp(*Entry + First, *Text, SIZE_T(Text.Len())) == 0;
	}

	// Reads the project settings on each call, so a change to the list counts from the next
	// question on.
	bool IsDisabledByProject(const FString& Provider)
	{
		const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
		return Settings && Settings->DisabledTechnologies.ContainsByPredicate([&Provider](const FString& Entry) { return EqualsTrimmed(Entry, Provider); });
	}
}

bool FZQRuntime::ServesEngine() const
{
	return bStarted && !HasStorageFolder();
}

// Names outside "cap." come straight from the published facts. For a capability the first source
// that answers wins: the project's disabled list, a published fact, then the image-quality
// resolver. If none does, the answer is false, or an empty text for a reason.
zq::Value FZQRuntime::ResolveFact(const std::string& Name)
{
	// Searching backwards from position 0 can only match at the very start, so this is a prefix
	// test that does not scan the rest of the name.
	if (Name.rfind("cap.", 0) != 0)
	{
		return Facts.ResolveUtf8(Name);
	}
	// A capability follows the project settings and the image-quality resolver as they are now:
	// only its name's parts are kept.
	++UnkeptAnswers;
	const FZQCapabilityName& Capability = FindCapabilityName(Name);
	const FString& Provider = Capability.Provider;
	const FString& Attribute = Capability.Attribute;
	const bool bReason = Capability.bReason;
	if (IsDisabledByProject(Provider))
	{
		// What the resolver published no longer holds for a technology the project turned off.
		return bReason ? zq::Value::FromString(ZQText::ToStdString(GetText(TEXT("disabled_by_project"), TEXT("Disabled by the project.")).ToString()))
					   : zq::Value::FromBool(false);
	}
	if (const zq::Value* Published = Facts.Find(Capability.Name))
	{
		return *Published;
	}
	// The resolver is asked only by a runtime that serves the engine, and only about providers the
	// model declares.
	if (ServesEngine() && GetModel().FindProvider(Capability.ProviderId))
	{
		if (const TOptional<FZQTechnologyState> State = ImageQuality->FindTechnology(Provider))
		{
			if (Attribute.IsEmpty())
			{
				// "cap.abc" answers whether the technology is present, "cap.abc.supported" needs
				// it both present and supported, and "cap.abc.reason" gives the resolver's text.
				// Any other attribute drops through to the false at the end.
				return zq::Value::FromBool(State->bPresent);
			}
			if (Attribute.Equals(TEXT("supported"), ESearchCase::IgnoreCase))
			{
				return zq::Value::FromBool(State->bPresent && State->bSupported);
			}
			if (bReason)
			{
				return zq::Value::FromString(ZQText::ToStdString(State->Reason.ToString()));
			}
		}
	}
	return bReason ? zq::Value::FromString(std::string()) : zq::Value::FromBool(false);
}

const FZQRuntime::FZQCapabilityName& FZQRuntime::FindCapabilityName(const std::string& Name)
{
	// The lookup adds an empty record for a name seen for the first time. The empty Name marks it
	// as not yet split, so the parsing below runs once for each name.
	FZQCapabilityName& Capability = CapabilityNames[Name];
	if (Capability.Name.IsEmpty())
	{
		Capability.Name = ZQText::ToFString(Name);
		const FString Rest = Capability.Name.RightChop(FCString::Strlen(CapPrefix));
		// Split leaves its outputs alone when there is no dot, so the provider is set beforehand.
		// "cap.abc" gives provider "abc" and no attribute, "cap.abc.reason" gives "abc" and
		// "reason", and "cap.abc.x.y" is cut at the first dot into "abc" and "x.y".
		Capability.Provider = Rest;
		Rest.Split(TEXT("."), &Capability.Provider, &Capability.Attribute, ESearchCase::CaseSensitive, ESearchDir::FromStart);
		Capability.ProviderId = ZQText::ToStdString(Capability.Provider);
		Capability.bReason = Capability.Attribute.Equals(TEXT("reason"), ESearchCase::IgnoreCase);
	}
	return Capability;
}

// Answers supported(provider) and supported(provider, mode). Another function name, or a call
// without arguments, gives an empty value and not false.
zq::Value FZQRuntime::CallConditionFunction(const std::string& Name, const std::vector<zq::Value>& Args)
{
	if (Args.empty() || Name != "supported")
	{
		return zq::Value();
	}
	++UnkeptAnswers;
	const FString Provider = ZQText::ToFString(Args[0].ToText());
	// The state stays unset when this runtime does not serve the engine or the project turned the
	// provider off; the test below then reads it as not supported.
	const TOptional<FZQTechnologyState> State = ServesEngine() && !IsDisabledByProject(Provider) ? ImageQuality->FindTechnology(Provider) : TOptional<FZQTechnologyState>();
	if (!State || !State->bPresent || !State->bSupported || !ZQDrivers::IsTechnologyAllowed(Provider))
	{
		return zq::Value::FromBool(false);
	}
	if (Args.size() == 1)
	{
		return zq::Value::FromBool(true);
	}
	const FString Mode = ZQText::ToFString(Args[1].ToText());
	TArray<FZQDriverOption> Modes;
	ImageQuality->GetModeAvailability(Provider, Modes);
	// The mode must be listed by the resolver and be available now. Its id is compared with case,
	// unlike the names in the project's disabled list.
	return zq::Value::FromBool(Modes.ContainsByPredicate([&Mode](const FZQDriverOption& Row) { return Row.bAvailable && Row.Id.Equals(Mode, ESearchCase::CaseSensitive); }));
}

void FZQRuntime::SetFactValue(const FString& Name, const zq::Value& Value)
{
	Facts.Set(Name, Value);
}

void FZQRuntime::UpdatePlatformFacts()
{
	Facts.UpdatePlatformAndProject(ProjectRendering);
	UpdateScreenFacts();
}

void FZQRuntime::PublishMenuFlags()
{
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (ProjectSettings)
	{
		SetFactValue(TEXT("project.main_menu"), zq::Value::FromBool(ProjectSettings->bMainMenu));
		SetFactValue(TEXT("project.pause_menu"), zq::Value::FromBool(ProjectSettings->bPauseMenu));
	}
}

void FZQRuntime::UpdateScreenFacts()
{
	Facts.UpdateScreen(Screen.Profile);
}

void FZQRuntime::SetMenuFacts(bool bOpen, bool bMainMenu)
{
	// SetMenu tells whether the facts changed. Setting the same state again stops here, without
	// another screen update or broadcast.
	if (!Facts.SetMenu(bOpen, bMainMenu))
	{
		return;
	}
	// The monitor is watched only while the menu is open, so this call has to run on closing as
	// well as on opening.
	ScreenAdapter->WatchMonitor(bOpen);
	if (bOpen)
	{
		RefreshEngineValues();
		UpdateScreen();
		if (!bLastScreenApplyChanged)
		{
			// The facts follow the record even when the computation found nothing new.
			ApplyScreenInfo(Screen);
		}
	}
	OnValuesChanged().Broadcast();
}

void FZQRuntime::ReportUnknownNames(zq::Store& Store)
{
	for (const std::string& Name : Store.UnknownNames)
	{
		bool bReported = false;
		// Add reports whether the key was there before, so each name is logged once for this
		// runtime even if several stores or later evaluations meet it.
		ReportedNotices.Add(TEXT("path:") + ZQText::ToFString(Name), &bReported);
		if (!bReported)
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("Unknown name '%s' in a condition: read as false."), *ZQText::ToFString(Name));
		}
	}
	// Emptied so that the next call looks only at names met since this one.
	Store.UnknownNames.clear();
}

// Null means that the player has no entry. An entry without a store of its own gets the shared
// store instead.
zq::Store* FZQRuntime::FindPlayerStore(const ULocalPlayer* Player) const
{
	const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	if (!Entry)
	{
		return nullptr;
	}
	return Entry->Store ? Entry->Store.Get() : SharedValues.Store.Get();
}

void FZQRuntime::NoteEffectSeen(const FString& Effect)
{
	// Conditions on "project.bloom_off" and its siblings are asked anew only when the claim changed them.
	if (ProjectRendering.ClaimFeature(Effect))
	{
		// The facts are written before the broadcast, so listeners that evaluate conditions again
		// read the new ones.
		ZQProjectRendering::PublishFacts(ProjectRendering, Facts.GetMap());
		OnValuesChanged().Broadcast();
	}
}

// Takes the bare provider name, without "cap.". A technology the project disabled returns at once
// with only the reason filled in.
FTavroSettingsCapability FZQRuntime::GetCapability(const FString& Name) const
{
	FTavroSettingsCapability Capability;
	if (IsDisabledByProject(Name))
	{
		Capability.Reason = GetText(TEXT("disabled_by_project"), TEXT("Disabled by the project."));
		return Capability;
	}
	// The resolver's current state answers first; the published facts below serve a runtime that
	// does not serve the engine, a provider the model lacks, or one the resolver does not know.
	if (ServesEngine() && !Name.IsEmpty() && GetModel().FindProvider(ZQText::ToStdString(Name)))
	{
		if (const TOptional<FZQTechnologyState> State = ImageQuality->FindTechnology(Name))
		{
			Capability.bPresent = State->bPresent;
			Capability.bSupported = State->bPresent && State->bSupported;
			Capability.Reason = State->Reason;
			return Capability;
		}
	}
	const FString Fact = CapPrefix + Name;
	const zq::Value* Present = Facts.Find(Fact);
	Capability.bPresent = Present && Present->IsTruthy();
	const zq::Value* Supported = Facts.Find(Fact + TEXT(".supported"));
	// Support that was never published counts as given: with only "cap.abc" true, both flags are
	// true. A false "cap.abc.supported" clears the second flag, and a technology that is not
	// present is never supported.
	Capability.bSupported = Capability.bPresent && (!Supported || Supported->IsTruthy());
	const zq::Value* Reason = Facts.Find(Fact + TEXT(".reason"));
	// A reason published as anything but a string is passed over, and the text stays empty.
	if (Reason && Reason->kind == zq::ValueKind::String)
	{
		Capability.Reason = FText::FromString(ZQText::ToFString(Reason->text));
	}
	return Capability;
}
