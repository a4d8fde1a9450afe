// The runtime-wide facts that conditions read: the platform, project, menu, input and screen facts
// by name (ignoring case), with the platform tags the stores take and whether a settings menu is open.
#pragma once

#include "CoreMinimal.h"
#include "Runtime/ZQFactMap.h"
#include "TavroSettingsScreenTypes.h"

#include <string>
#include <unordered_map>
#include <vector>

struct FZQProjectRendering;

class FZQFacts
{
public:
	void Set(const FString& Name, const zq::Value& Value)
	{
		Facts.Add(Name, Value);
		++Revision;
	}
	void Remove(const FString& Name)
	{
		Facts.Remove(Name);
		++Revision;
	}
	// Null when nothing set the fact.
	const zq::Value* Find(const FString& Name) const { return Facts.Find(Name); }
	zq::Value FindRef(const FString& Name) const { return Facts.FindRef(Name); }
	bool Contains(const FString& Name) const { return Facts.Contains(Name); }
	int32 Num() const { return Facts.Num(); }
	bool IsTruthy(const TCHAR* Name) const;
	// The record of the project's rendering set-up publishes its facts here; what Resolve gave
	// before is then asked anew.
	FZQFactMap& GetMap()
	{
		++Revision;
		return Facts;
	}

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
	// Grows with every change of the facts, so that an answer read from them can be kept by it.
	uint32 GetRevision() const { return Revision; }
	// The facts of a name outside "cap.": the fact, the keyboard and mouse as the opposite of the
	// gamepad, false in a known namespace; none for a name outside them.
	zq::Value Resolve(const FString& Name) const;
	// What Resolve gives for a UTF-8 name, as conditions ask for it: kept by that name until a fact
	// changes, so that asking again converts and hashes no engine string.
	const zq::Value& ResolveUtf8(const std::string& Name);

private:
	struct FResolvedFact
	{
		uint32 Revision = 0;
		zq::Value Value;
	};
	FZQFactMap Facts;
	// Grows with every change of Facts; an answer of an older revision is made again.
	uint32 Revision = 1;
	std::unordered_map<std::string, FResolvedFact> Resolved;
	std::vector<std::string> PlatformTags;
	bool bMenuOpen = false;
};
