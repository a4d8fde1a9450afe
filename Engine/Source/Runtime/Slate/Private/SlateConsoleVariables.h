// The Slate module's console variables that its widgets read; the application's file registers them.
#pragma once

namespace UE::Slate::Private
{
	// Slate.AllowBackgroundBlurWidgets: 0 turns background blurs into their fallback.
	bool AllowBackgroundBlurWidgets();
}
