// The catalog of font files a project's style edits may name: the fonts shipped with the plugin
// and those in the project's configuration folder.
#pragma once

#include "CoreMinimal.h"

namespace zq
{
	struct FontRegistry;
}

namespace ZQFontRegistry
{
	// Forgets the catalog; the next ScanPluginFonts reads every font file again.
	void Clear();
}

// The font families of the plugin's font folder and the project's "TavroSettings/fonts" folder,
// each face keyed "fonts/" + its file name (a project file replaces a shipped one of that name).
// The files are read again only after one was added, removed, resized or touched; the result is a
// copy, so a later rebuild leaves it as it is.
zq::FontRegistry ScanPluginFonts();
