// Every reflected type of the plugin's Blueprint API in one include, for game code that uses many of
// them; the plugin's own files include the header of the feature they use.
#pragma once

#include "TavroSettingsInputTypes.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsPageTypes.h"
#include "TavroSettingsProjectTypes.h"
#include "TavroSettingsScreenTypes.h"
#include "TavroSettingsStyleTypes.h"
#include "TavroSettingsValueTypes.h"
