// Mirrors the engine's Internationalization/TextLocalizationManager.h: FTextLocalizationManager.
#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Internationalization.h"

// Translations of localized texts. Tests add them through the stand-in's state functions.
class FTextLocalizationManager
{
public:
	static FTextLocalizationManager& Get();
	DECLARE_EVENT(FTextLocalizationManager, FTextRevisionChangedEvent);
	FTextRevisionChangedEvent OnTextRevisionChangedEvent;
	uint16 GetTextRevision() const;
};
