// The runtime-wide facts that conditions read: the platform, project, menu, input and screen facts
// by name (ignoring case), with the platform tags the stores take and whether a settings menu is open.
#pragma once

#include "CoreMinimal.h"
#include "Runtime/ZQFactMap.h"
#include "TavroSettingsScreenTypes.h"

#include <string>
#include <vector>

struct FZQProjectRendering;

class FZQFacts
{
public:
	void Set(const FString& Name, const zq::Value& Value) { Facts.Add(Name, Value); }
	void Remove(const FString& Name) { Facts.Remove(Name); }
	// Null when nothing set the fact.
	const zq::Value* Find(const FString& Name) const { return Facts.Find(Name); }
	zq::Value FindRef(const FString& Name) const { return Facts.FindRef(Name); }
	bool Contains(const FString& Name) const { return Facts.Contains(Name); }
	int32 Num() const { return Facts.Num(); }
	bool IsTruthy(const TCHAR* Name) const;
	// The record of the project's rendering set-up publishes its facts here.
	FZQFactMap& GetMap() { return Facts; }

	// The platform words that hold here, in the order of the platform facts.
	const std::vector<std::string>& GetPlatformTags() const { return PlatformTags; }
	void SetPlatformTags(std::vector<std::string> Tags) { PlatformTags = MoveTemp(Tags); }

	// The platform facts and tags of this machine; the project facts from the rendering record and
	// the project settings, the project's menu flags among them; the facts that are false until set.
	void UpdatePlatformAndProject(const FZQProjectRendering& ProjectRendering);
	// The three screen facts of the profile.
	void UpdateScreen(ETavroScreenProfile Profile);
	// The menu facts for a settings menu that opened (of the main menu or a running game) or closed;
	// false when nothing changed.
	bool SetMenu(bool bOpen, bool bMainMenu);
	bool IsMenuOpen() const { return bMenuOpen; }
	// The facts of a name outside "cap.": the fact, the keyboard and mouse as the opposite of the
	// gamepad, false in a known namespace; none for a name outside them.
	zq::Value Resolve(const FString& Name) const;

private:
	FZQFactMap Facts;
	std::vector<std::string> PlatformTags;
	bool bMenuOpen = false;
};
