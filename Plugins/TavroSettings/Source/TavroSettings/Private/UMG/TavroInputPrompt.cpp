// The input prompt: the key and family it shows, the look it takes from the skin, and the player
// and runtime events it follows.
#include "TavroInputPrompt.h"

#include "Blueprint/ZQLibraryContext.h"
#include "Engine/LocalPlayer.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQSkinRegistry.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQUISettings.h"
#include "UI/ZQWidgetSubscription.h"
#include "UMG/ZQInputPrompt.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Keycap and label text sizes follow the glyph size.
	constexpr float PromptTextFactor = 0.5625f;

	// The prompt's family index: 0 (the player's own) for keyboard and mouse, else the pad family.
	uint8 ToPromptFamilyIndex(ETavroGlyphFamily Family)
	{
		return Family == ETavroGlyphFamily::KeyboardMouse ? 0 : ZQGlyphs::ToPadFamily(Family);
	}
}

// Refresh reads Key only while Action is null, so passing null here brings the key given to SetKey
// back into view.
void UTavroInputPrompt::SetAction(UInputAction* NewAction)
{
	Action = NewAction;
	Refresh();
}

// The key is kept even while an action is set, but Refresh does not show it until the action is
// cleared.
void UTavroInputPrompt::SetKey(FKey NewKey)
{
	Key = NewKey;
	Refresh();
}

void UTavroInputPrompt::SetLabel(FText NewLabel)
{
	Label = NewLabel;
	Refresh();
}

void UTavroInputPrompt::HandleBindingsChanged()
{
	Refresh();
}

void UTavroInputPrompt::HandleGlyphFamilyChanged(ETavroGlyphFamily /*NewFamily*/)
{
	Refresh();
}

// Fires for each setting the player subsystem reports, so it filters. The id is resolved through
// the model and the setting's bind name is compared, which lets a project give the glyph setting
// whatever id it likes. Without a started runtime, or with an unknown id, nothing is redrawn.
void UTavroInputPrompt::HandleSettingChanged(FString ChangedSettingId, const FTavroSettingsValue& /*Value*/)
{
	const FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	const zq::Setting* Setting = Runtime ? Runtime->GetModel().FindSetting(ZQText::ToStdString(ChangedSettingId)) : nullptr;
	if (Setting && Setting->bind.kind == 1 && ZQText::EqualsIgnoringAsciiCase(Setting->bind.name, "input.glyphs"))
	{
		Refresh();
	}
}

// The Slate prompt has to exist before Refresh runs, since Refresh stops short of pushing key and
// style while MyPrompt is null.
TSharedRef<SWidget> UTavroInputPrompt::RebuildWidget()
{
	MyPrompt = SNew(SZQInputPrompt);
	BindPlayerEvents();
	SubscribeRuntime();
	Refresh();
	return MyPrompt.ToSharedRef();
}

// Runs again whenever properties are pushed to the widget, so both calls must bear repetition:
// BindPlayerEvents returns early for an unchanged subsystem, and Refresh rebuilds the whole style
// from the properties.
void UTavroInputPrompt::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	BindPlayerEvents();
	Refresh();
}

// Both event sources are cut before MyPrompt goes, and RebuildWidget connects them again if the
// widget is shown once more.
void UTavroInputPrompt::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	if (Subscription)
	{
		Subscription->Unbind();
		Subscription.Reset();
	}
	UnbindPlayerEvents();
	MyPrompt.Reset();
}

// Follows the widget's current player. An unchanged subsystem is left bound; a different one
// replaces the old; with no subsystem the old handlers are removed and BoundSubsystem stays null,
// so the next call tries again.
void UTavroInputPrompt::BindPlayerEvents()
{
	ULocalPlayer* Player = ZQLibrary::FindLocalPlayer(this);
	UTavroSettingsPlayerSubsystem* Subsystem = Player ? Player->GetSubsystem<UTavroSettingsPlayerSubsystem>() : nullptr;
	if (Subsystem && Subsystem == BoundSubsystem.Get())
	{
		return;
	}
	UnbindPlayerEvents();
	if (!Subsystem)
	{
		return;
	}
	BoundSubsystem = Subsystem;
	Subsystem->OnGlyphFamilyChanged.AddUniqueDynamic(this, &UTavroInputPrompt::HandleGlyphFamilyChanged);
	Subsystem->OnBindingsChanged.AddUniqueDynamic(this, &UTavroInputPrompt::HandleBindingsChanged);
	Subsystem->OnSettingChanged.AddUniqueDynamic(this, &UTavroInputPrompt::HandleSettingChanged);
}

// The subsystem is held weakly: if it is already gone there is nothing to remove handlers from,
// and clearing the pointer is enough.
void UTavroInputPrompt::UnbindPlayerEvents()
{
	if (UTavroSettingsPlayerSubsystem* Subsystem = BoundSubsystem.Get())
	{
		Subsystem->OnGlyphFamilyChanged.RemoveDynamic(this, &UTavroInputPrompt::HandleGlyphFamilyChanged);
		Subsystem->OnBindingsChanged.RemoveDynamic(this, &UTavroInputPrompt::HandleBindingsChanged);
		Subsystem->OnSettingChanged.RemoveDynamic(this, &UTavroInputPrompt::HandleSettingChanged);
	}
	BoundSubsystem.Reset();
}

// Subscribes for any player and acts on reloads alone, because setting, binding and glyph family
// changes already arrive through the player subsystem. A subscription to an earlier runtime is
// replaced.
void UTavroInputPrompt::SubscribeRuntime()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (!Runtime)
	{
		Subscription.Reset();
		return;
	}
	const TSharedPtr<FZQRuntime> Shared = Runtime->AsShared();
	if (Subscription && Subscription->IsBoundTo(Runtime, nullptr))
	{
		return;
	}
	Subscription = MakeShared<FZQWidgetSubscription>();
	// The callback holds the prompt weakly, so the subscription does not keep it alive or call
	// into a destroyed one.
	const TWeakObjectPtr<UTavroInputPrompt> WeakThis(this);
	Subscription->Bind(Shared, nullptr, [WeakThis](uint8 Reason, const FString&) {
		if (UTavroInputPrompt* Prompt = WeakThis.Get(); Prompt && Reason == FZQWidgetSubscription::Reload)
		{
			Prompt->Refresh();
		}
	});
}

// Works out key and family first, then the style. An action takes precedence over Key, and its
// glyph supplies both key and family.
void UTavroInputPrompt::Refresh()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	FKey NewKey;
	ETavroGlyphFamily NewFamily = ETavroGlyphFamily::KeyboardMouse;
	if (Action)
	{
		const FTavroInputGlyph Glyph = UTavroSettingsLibrary::GetInputGlyphForAction(this, Action, Family, Size, nullptr);
		NewKey = Glyph.Key;
		NewFamily = Glyph.Family;
	}
	else
	{
		NewKey = Key;
		// The plain lookup serves keys that are not gamepad keys and families fixed by the
		// designer. A gamepad key with Auto or Controller needs the player's own pad, which the
		// lookup by key has no context object to find.
		if (!Key.IsGamepadKey() || (Family != ETavroGlyphFamily::Auto && Family != ETavroGlyphFamily::Controller))
		{
			NewFamily = UTavroSettingsLibrary::GetInputGlyph(Key, Family, Size).Family;
		}
		else
		{
			// A pad key shown in the player's pad family; Xbox stands in for any other.
			const ETavroGlyphFamily PadFamily = UTavroSettingsLibrary::GetInputGlyphForAction(this, nullptr, ETavroGlyphFamily::Controller, 32.0f, nullptr).Family;
			// For example, a resolved Nintendo family is kept, while a result of KeyboardMouse
			// becomes Xbox.
			const bool bKept = PadFamily == ETavroGlyphFamily::PlayStation || PadFamily == ETavroGlyphFamily::Nintendo || PadFamily == ETavroGlyphFamily::Generic;
			NewFamily = bKept ? PadFamily : ETavroGlyphFamily::Xbox;
		}
	}
	// Stored before the null check, so the shown key and family are current even while no Slate
	// widget exists.
	ShownKey = NewKey;
	ShownFamily = NewFamily;
	if (!MyPrompt)
	{
		return;
	}
	MyPrompt->SetKey(ShownKey, ToPromptFamilyIndex(ShownFamily));

	FZQInputPromptStyle Style;
	// The glyph size is held to 8 to 256 before the text sizes are derived from it: a Size of 4 is
	// drawn as 8.
	Style.Size = FMath::Clamp(Size, 8.0f, 256.0f);
	Style.Tint = Tint;
	Style.PlateTint = PlateTint;
	Style.Label = Label;
	Style.bShowLabel = bShowLabel;
	Style.bHideWhenUnbound = bHideWhenUnbound;
	// Without a runtime there is no skin to find. The style then keeps its default text styles and
	// needs the default font resolver set below.
	const TSharedPtr<FZQMenuSkin> Skin = Runtime ? FZQSkinRegistry::FindOrCreate(*Runtime, FString()) : nullptr;
	if (Skin)
	{
		const FZQStyleParts& Parts = FZQStyleParts::Get();
		Style.KeycapText = Skin->GetTextStyle(Parts.Keycap);
		Style.LabelText = Skin->GetTextStyle(Parts.Prompt);
		Style.FontResolver = Skin->MakeFontResolver();
	}
	else
	{
		Style.FontResolver = &ZQUI::DefaultFontResolver;
	}
	// These overrides must follow the skin's text styles, which would otherwise overwrite them. A
	// glyph size of 32 gives text of 32 * 0.5625 = 18.
	Style.KeycapText.bUpper = false;
	Style.KeycapText.Size = Style.Size * PromptTextFactor;
	Style.LabelText.Size = Style.Size * PromptTextFactor;
	MyPrompt->SetStyle(Style);
}
