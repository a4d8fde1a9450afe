// The runtime's facts: the names it answers for conditions, the condition function supported(),
// the platform, project, menu and screen facts it publishes, and the reports of unknown names.
#include "Drivers/ZQSettingDriver.h"
#include "Flow/ZQMenuFacts.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProperties.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQImageQualityResolver.h"
#include "ZQModel.h"
#include "ZQProjectRendering.h"
#include "ZQRuntime.h"
#include "ZQScreenAdapter.h"
#include "ZQText.h"

#include <iterator>

namespace
{
	// The platform facts are set in this order, which is also the order of PlatformTags.
	constexpr zq::Platform PlatformFactOrder[] = {zq::Platform::Desktop, zq::Platform::Console, zq::Platform::Handheld, zq::Platform::Mobile, zq::Platform::Windows,
		zq::Platform::Linux, zq::Platform::Mac, zq::Platform::Xbox, zq::Platform::PlayStation, zq::Platform::Switch, zq::Platform::SteamDeck};
	// Adding a platform to the enum without extending the list above stops the build here. The
	// check compares counts, so each platform must still be listed exactly once.
	static_assert(std::size(PlatformFactOrder) == size_t(zq::Platform::Count), "every platform word has its fact");

	// The namespaces whose names read as false when nothing set them.
	const TCHAR* const KnownNamespaces[] = {TEXT("platform."), TEXT("project."), TEXT("menu."), TEXT("input."), TEXT("screen."), TEXT("player."), TEXT("game."), TEXT("net.")};

	// The facts that exist from configuration on, false until something sets them.
	const TCHAR* const DefaultFalseFacts[] = {TEXT("menu.ingame"), TEXT("menu.mainmenu"), TEXT("menu.compact"), TEXT("menu.detail_on_demand"), TEXT("input.gamepad")};

	// Names under this prefix take their own path in ResolveFact, which is why the prefix is not
	// among KnownNamespaces.
	const TCHAR* const CapPrefix = TEXT("cap.");

	// Entries are trimmed and compared without regard to case, so an entry " Alpha " turns off
	// "alpha". Provider itself is not trimmed.
	bool IsDisabledByProject(const FString& Provider)
	{
		const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
		return Settings && Settings->DisabledTechnologies.ContainsByPredicate([&Provider](const FString& Entry) {
			return Entry.TrimStartAndEnd().Equals(Provider, ESearchCase::IgnoreCase);
		});
	}

	// A fact that was never set counts as false, so callers need not check that it exists.
	bool IsTruthyFact(const FZQFactMap& Facts, const TCHAR* Name)
	{
		const zq::Value* Value = Facts.Find(Name);
		return Value && Value->IsTruthy();
	}
}

// ResolveFact and CallConditionFunction ask ImageQuality only behind this test. Before the start,
// or with a storage folder, they answer without it.
bool FZQRuntime::ServesEngine() const
{
	return bStarted && !HasStorageFolder();
}

// The first source that knows the name wins: the cap. branch, then the stored facts, then the
// derived keyboard and mouse facts, then false for a known namespace. Other names get an empty
// value, which keeps them apart from a known name that nothing set.
zq::Value FZQRuntime::ResolveFact(const std::string& Name)
{
	const FString FactName = ZQText::ToFString(Name);
	if (FactName.StartsWith(CapPrefix, ESearchCase::CaseSensitive))
	{
		const FString Rest = FactName.RightChop(FCString::Strlen(CapPrefix));
		FString Provider = Rest;
		FString Attribute;
		// The split is at the first dot: "cap.alpha.reason" gives Provider "alpha" and Attribute
		// "reason". Without a second dot, as in "cap.alpha", Split leaves both outputs untouched,
		// so Provider must already hold Rest.
		Rest.Split(TEXT("."), &Provider, &Attribute, ESearchCase::CaseSensitive, ESearchDir::FromStart);
		const bool bReason = Attribute.Equals(TEXT("reason"), ESearchCase::IgnoreCase);

		if (IsDisabledByProject(Provider))
		{
			// What the resolver published no longer holds for a technology the project turned off.
			return bReason ? zq::Value::FromString(ZQText::ToStdString(GetText(TEXT("disabled_by_project"), TEXT("Disabled by the project.")).ToString()))
						   : zq::Value::FromBool(false);
		}
		// A published fact wins over the resolver's current state, and is answered even when the
		// runtime does not serve the engine.
		if (const zq::Value* Published = Facts.Find(FactName))
		{
			return *Published;
		}
		if (ServesEngine() && Compilation.model.FindProvider(ZQText::ToStdString(Provider)))
		{
			if (const TOptional<FZQTechnologyState> State = ImageQuality->FindTechnology(Provider))
			{
				if (Attribute.IsEmpty())
				{
					return zq::Value::FromBool(State->bPresent);
				}
				// A technology that is absent is never reported as supported, whatever its
				// bSupported says.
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
		// Unknown providers and unknown attributes end here too, so the type stays predictable:
		// text for a reason, a bool for the rest.
		return bReason ? zq::Value::FromString(std::string()) : zq::Value::FromBool(false);
	}

	if (const zq::Value* Fact = Facts.Find(FactName))
	{
		return *Fact;
	}
	// Must come before the namespace loop, where "input." would turn both names false. They are
	// the opposite of input.gamepad, so both are true while that fact is unset.
	if (FactName.Equals(TEXT("input.keyboard"), ESearchCase::IgnoreCase) || FactName.Equals(TEXT("input.mouse"), ESearchCase::IgnoreCase))
	{
		return zq::Value::FromBool(!IsTruthyFact(Facts, TEXT("input.gamepad")));
	}
	for (const TCHAR* Namespace : KnownNamespaces)
	{
		if (FactName.StartsWith(Namespace, ESearchCase::CaseSensitive))
		{
			return zq::Value::FromBool(false);
		}
	}
	return zq::Value();
}

// Answers supported(provider) and supported(provider, mode); arguments after the second are
// ignored. Another function name or an empty argument list gives an empty value, not false.
zq::Value FZQRuntime::CallConditionFunction(const std::string& Name, const std::vector<zq::Value>& Args)
{
	if (Args.empty() || Name != "supported")
	{
		return zq::Value();
	}
	const FString Provider = ZQText::ToFString(Args[0].ToText());
	// The condition is evaluated first, so ImageQuality is not touched when the runtime does not
	// serve the engine or the project disabled the provider.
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
	// The mode must be listed and available, and its id must match in case, unlike the entries of
	// the project's disabled list.
	return zq::Value::FromBool(Modes.ContainsByPredicate([&Mode](const FZQDriverOption& Row) { return Row.bAvailable && Row.Id.Equals(Mode, ESearchCase::CaseSensitive); }));
}

// Replaces an earlier value of the same name. OnValuesChanged is not broadcast from here.
void FZQRuntime::SetFactValue(const FString& Name, const zq::Value& Value)
{
	Facts.Add(Name, Value);
}

// Can run again on a reload: tags and project facts are rebuilt from nothing, while menu and input
// facts that already have a value keep it.
void FZQRuntime::UpdatePlatformFacts()
{
	const bool bSteamDeck = ZQScreen::IsEnvironmentFlagSet(TEXT("SteamDeck"));
	const FString PlatformName = FPlatformProperties::PlatformName();
	bool Values[size_t(zq::Platform::Count)] = {};
	Values[size_t(zq::Platform::Desktop)] = true;
	Values[size_t(zq::Platform::Handheld)] = bSteamDeck || FPlatformMisc::IsDeviceGamingHandheld();
	Values[size_t(zq::Platform::Windows)] = true;
	Values[size_t(zq::Platform::Xbox)] = PlatformName.StartsWith(TEXT("XSX")) || PlatformName.StartsWith(TEXT("XB1"));
	Values[size_t(zq::Platform::PlayStation)] = PlatformName.StartsWith(TEXT("PS"));
	Values[size_t(zq::Platform::Switch)] = PlatformName.StartsWith(TEXT("Switch"));
	Values[size_t(zq::Platform::SteamDeck)] = bSteamDeck;

	// Without this, a second run would append every tag again.
	PlatformTags.clear();
	for (const zq::Platform Platform : PlatformFactOrder)
	{
		const char* Word = zq::kPlatformWords[size_t(Platform)];
		Facts.Add(TEXT("platform.") + ZQText::ToFString(Word), zq::Value::FromBool(Values[size_t(Platform)]));
		if (Values[size_t(Platform)])
		{
			PlatformTags.push_back(Word);
		}
	}

	// Old project facts go before the new ones are published; otherwise a channel removed from the
	// settings would stay true. Removing through the iterator keeps the walk valid.
	for (auto It = Facts.CreateIterator(); It; ++It)
	{
		if (It->Key.StartsWith(TEXT("project."), ESearchCase::CaseSensitive))
		{
			It.RemoveCurrent();
		}
	}
	if (ProjectRendering.bSet)
	{
		ZQProjectRendering::PublishFacts(ProjectRendering, Facts);
	}

	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (ProjectSettings)
	{
		Facts.Add(TEXT("project.fg_menu_suspend"), zq::Value::FromBool(ProjectSettings->bSuspendFrameGenerationInMenu));
		for (const FTavroSettingsAudioChannel& Row : ProjectSettings->AudioChannels)
		{
			// A channel counts only when it is named and has something to control. "Music" with
			// one sound class sets project.audio.music; with neither classes nor buses it sets
			// nothing, and ResolveFact then answers false through "project.".
			if (!Row.Channel.IsNone() && (Row.SoundClasses.Num() > 0 || Row.ControlBuses.Num() > 0))
			{
				Facts.Add(TEXT("project.audio.") + Row.Channel.ToString().ToLower(), zq::Value::FromBool(true));
			}
		}
	}
	// A reload must not turn the menu flags false until the menu flow publishes them again.
	ZQMenuFacts::SetProjectFlags(*this);

	for (const TCHAR* Name : DefaultFalseFacts)
	{
		// Only missing facts are filled in, so a menu that is open during a reload keeps its
		// flags.
		if (!Facts.Contains(Name))
		{
			Facts.Add(Name, zq::Value::FromBool(false));
		}
	}
	UpdateScreenFacts();
}

// All three are written each time, so the previous profile's fact turns false when the profile
// changes.
void FZQRuntime::UpdateScreenFacts()
{
	Facts.Add(TEXT("screen.desktop"), zq::Value::FromBool(Screen.Profile == ETavroScreenProfile::Desktop));
	Facts.Add(TEXT("screen.handheld"), zq::Value::FromBool(Screen.Profile == ETavroScreenProfile::Handheld));
	Facts.Add(TEXT("screen.tv"), zq::Value::FromBool(Screen.Profile == ETavroScreenProfile::TV));
}

// Turns the menu state into facts and, on a real change, refreshes the values and tells the
// listeners.
void FZQRuntime::SetMenuFacts(bool bOpen, bool bMainMenu)
{
	// Read before the facts below are overwritten, since the old flag lives only in Facts.
	const bool bWasMainMenu = IsTruthyFact(Facts, TEXT("menu.mainmenu"));
	// While the menu stays closed, bMainMenu does not matter: a repeated (false, true) returns
	// here. Going from (true, false) to (true, true) counts as a change and continues.
	if (bOpen == bMenuOpen && (!bOpen || bMainMenu == bWasMainMenu))
	{
		return;
	}
	bMenuOpen = bOpen;
	Facts.Add(TEXT("menu.ingame"), zq::Value::FromBool(bOpen && !bMainMenu));
	Facts.Add(TEXT("menu.mainmenu"), zq::Value::FromBool(bOpen && bMainMenu));
	if (!bOpen)
	{
		Facts.Add(TEXT("menu.compact"), zq::Value::FromBool(false));
		Facts.Add(TEXT("menu.detail_on_demand"), zq::Value::FromBool(false));
		ScreenAdapter->WatchMonitor(false);
	}
	else
	{
		ScreenAdapter->WatchMonitor(true);
		RefreshEngineValues();
		UpdateScreen();
		if (!bLastScreenApplyChanged)
		{
			// The facts follow the record even when the computation found nothing new.
			ApplyScreenInfo(Screen);
		}
	}
	// Sent last, so listeners read the new menu facts and the refreshed values together.
	OnValuesChanged.Broadcast();
}

// Warns once for each name however often conditions are evaluated, because ReportedNotices
// outlives the store's list, which is emptied at the end.
void FZQRuntime::ReportUnknownNames(zq::Store& Store)
{
	for (const std::string& Name : Store.UnknownNames)
	{
		bool bReported = false;
		// The "path:" prefix keeps these keys apart from other notices in the same set. Add sets
		// bReported when the key was already there.
		ReportedNotices.Add(TEXT("path:") + ZQText::ToFString(Name), &bReported);
		if (!bReported)
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("Unknown name '%s' in a condition: read as false."), *ZQText::ToFString(Name));
		}
	}
	Store.UnknownNames.clear();
}

// Null means the player has no entry. An entry without a store of its own uses the shared one; the
// pointer does not pass ownership.
zq::Store* FZQRuntime::FindPlayerStore(const ULocalPlayer* Player) const
{
	const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	if (!Entry)
	{
		return nullptr;
	}
	return Entry->Store ? Entry->Store.Get() : SharedStore.Get();
}
