// Mirrors the engine's SystemSettings.h: OnSetCVarFromIniEntry.
#pragma once

#include "CoreMinimal.h"

// Applies a value read from a configuration file. A variable that is not registered yet keeps the
// value (with its priority and tag) and takes it when it registers. Defined with the console
// variables in Core, which applies configuration sections through it.
void OnSetCVarFromIniEntry(const TCHAR* IniFile, const TCHAR* Key, const TCHAR* Value, uint32 SetBy, bool bAllowCheating = false, bool bNoLogging = false, FName Tag = NAME_None);
