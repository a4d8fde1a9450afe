// The runtime-wide facts: the platform and project facts of this machine and project, the screen
// and menu facts, and how a name outside "cap." is answered.
#include "Runtime/ZQFacts.h"

#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProperties.h"
#include "Project/ZQProjectRendering.h"
#include "Screen/ZQScreenAdapter.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <iterator>

namespace
{
	// The platform facts are set in this order, which is also the order of PlatformTags.
	constexpr zq::Platform PlatformFactOrder[] = {zq::Platform::Desktop, zq::Platform::Console, zq::Platform::Handheld, zq::Platform::Mobile, zq::Platform::Windows,
		zq::Platform::Linux, zq::Platform::Mac, zq::Platform::Xbox, zq::Platform::PlayStation, zq::Platform::Switch, zq::Platform::SteamDeck};
	// Only the length is compared: a new zq::Platform value stops the build until the list grows,
	// but a word listed twice in place of another would pass.
	static_assert(std::size(PlatformFactOrder) == size_t(zq::Platform::Count), "every platform word has its fact");

	// The namespaces whose names read as false when nothing set them.
	const TCHAR* const KnownNamespaces[] = {TEXT("platform."), TEXT("project."), TEXT("menu."), TEXT("input."), TEXT("screen."), TEXT("player."), TEXT("game."), TEXT("net.")};

	// The facts that exist from configuration on, false until something sets them.
	const TCHAR* const DefaultFalseFacts[] = {TEXT("menu.ingame"), TEXT("menu.mainmenu"), TEXT("menu.compact"), TEXT("menu.detail_on_demand"), TEXT("input.gamepad")};
}

bool FZQFacts::IsTruthy(const TCHAR* Name) const
{
	// A fact that nothing set counts as false, the same as one set to a false value.
	const zq::Value* Value = Facts.Find(Name);
	return Value && Value->IsTruthy();
}

void FZQFacts::UpdatePlatformAndProject(const FZQProjectRendering& ProjectRendering)
{
	// Raising the revision makes ResolveUtf8 drop its kept answers the next time each name is
	// asked for.
	++Revision;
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

	// This method can run again on a reload, so the tags are rebuilt from nothing instead of
	// piling up.
	PlatformTags.clear();
	for (const zq::Platform Platform : PlatformFactOrder)
	{
		const char* Word = zq::kPlatformWords[size_t(Platform)];
		// Each platform word gets a fact, true or false, while only the true ones become tags. The
		// SteamDeck flag, for example, makes both the handheld and the Steam Deck facts true.
		Facts.Add(TEXT("platform.") + ZQText::ToFString(Word), zq::Value::FromBool(Values[size_t(Platform)]));
		if (Values[size_t(Platform)])
		{
			PlatformTags.push_back(Word);
		}
	}

	// Old project facts go first, so that a channel or rendering fact that no longer applies does
	// not linger as true. This also removes project facts that were added through Set.
	for (auto It = Facts.CreateIterator(); It; ++It)
	{
		if (It->Key.StartsWith(TEXT("project."), ESearchCase::CaseSensitive))
		{
			It.RemoveCurrent();
		}
	}
	if (ProjectRendering.bValid)
	{
		ZQProjectRendering::PublishFacts(ProjectRendering, Facts);
	}

	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (ProjectSettings)
	{
		Facts.Add(TEXT("project.fg_menu_suspend"), zq::Value::FromBool(ProjectSettings->bSuspendFrameGenerationInMenu));
		for (const FTavroSettingsAudioChannel& Row : ProjectSettings->AudioChannels)
		{
			// A channel with neither a sound class nor a control bus gets no fact, and Resolve
			// then answers false for it. A usable row named Music gives "project.audio.music".
			if (!Row.Channel.IsNone() && (Row.SoundClasses.Num() > 0 || Row.ControlBuses.Num() > 0))
			{
				Facts.Add(TEXT("project.audio.") + Row.Channel.ToString().ToLower(), zq::Value::FromBool(true));
			}
		}
		// A reload must not turn the menu flags false until the menu flow publishes them again.
		Facts.Add(TEXT("project.main_menu"), zq::Value::FromBool(ProjectSettings->bMainMenu));
		Facts.Add(TEXT("project.pause_menu"), zq::Value::FromBool(ProjectSettings->bPauseMenu));
	}

	for (const TCHAR* Name : DefaultFalseFacts)
	{
		// Only missing facts are filled in, so an update while a menu is open leaves its flags as
		// they are.
		if (!Facts.Contains(Name))
		{
			Facts.Add(Name, zq::Value::FromBool(false));
		}
	}
}

void FZQFacts::UpdateScreen(ETavroScreenProfile Profile)
{
	++Revision;
	// All three facts are written each time, so a switch from Desktop to TV also turns the old one
	// false.
	Facts.Add(TEXT("screen.desktop"), zq::Value::FromBool(Profile == ETavroScreenProfile::Desktop));
	Facts.Add(TEXT("screen.handheld"), zq::Value::FromBool(Profile == ETavroScreenProfile::Handheld));
	Facts.Add(TEXT("screen.tv"), zq::Value::FromBool(Profile == ETavroScreenProfile::TV));
}

bool FZQFacts::SetMenu(bool bOpen, bool bMainMenu)
{
	const bool bWasMainMenu = IsTruthy(TEXT("menu.mainmenu"));
	// The kind of menu matters only while one is open: closing twice changes nothing whatever
	// bMainMenu says, but going from the in-game menu to the main menu counts as a change.
	if (bOpen == bMenuOpen && (!bOpen || bMainMenu == bWasMainMenu))
	{
		return false;
	}
	bMenuOpen = bOpen;
	++Revision;
	Facts.Add(TEXT("menu.ingame"), zq::Value::FromBool(bOpen && !bMainMenu));
	Facts.Add(TEXT("menu.mainmenu"), zq::Value::FromBool(bOpen && bMainMenu));
	if (!bOpen)
	{
		// These two describe an open menu, so they are cleared on closing; opening leaves them to
		// whoever sets them.
		Facts.Add(TEXT("menu.compact"), zq::Value::FromBool(false));
		Facts.Add(TEXT("menu.detail_on_demand"), zq::Value::FromBool(false));
	}
	return true;
}

zq::Value FZQFacts::Resolve(const FString& Name) const
{
	// A fact that was set wins over the rules below, even for "input.keyboard" or a name in a
	// known namespace.
	if (const zq::Value* Fact = Facts.Find(Name))
	{
		return *Fact;
	}
	if (Name.Equals(TEXT("input.keyboard"), ESearchCase::IgnoreCase) || Name.Equals(TEXT("input.mouse"), ESearchCase::IgnoreCase))
	{
		return zq::Value::FromBool(!IsTruthy(TEXT("input.gamepad")));
	}
	for (const TCHAR* Namespace : KnownNamespaces)
	{
		// The prefix is matched by exact case, unlike the lookup above: an unset "screen.other" is
		// false, while an unset "Screen.other" falls through to the empty value.
		if (Name.StartsWith(Namespace, ESearchCase::CaseSensitive))
		{
			return zq::Value::FromBool(false);
		}
	}
	return zq::Value();
}

const zq::Value& FZQFacts::ResolveUtf8(const std::string& Name)
{
	// A name asked for the first time gets an entry with revision 0. Revision starts at 1, so the
	// entry counts as outdated and is resolved below.
	FResolvedFact& Fact = Resolved[Name];
	if (Fact.Revision != Revision)
	{
		Fact.Value = Resolve(ZQText::ToFString(Name));
		Fact.Revision = Revision;
	}
	// The reference points into the kept entry and stays valid as other names are added, but its
	// value is overwritten when the name is asked for again after a fact changed.
	return Fact.Value;
}
