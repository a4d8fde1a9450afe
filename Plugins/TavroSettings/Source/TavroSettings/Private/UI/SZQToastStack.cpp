// The toast stack: its look read from the theme, the toasts it shows, updates, queues and times,
// their slide and fade, and the text style every menu text block takes from a theme.
#include "UI/SZQToastStack.h"

#include "Runtime/ZQRuntime.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/SZQPaintBox.h"
#include "UI/SZQScaleRoot.h"
#include "UI/ZQAnim.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQColor.h"
#include "UI/ZQIcons.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQUI.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"
#include "ZQEasing.h"
#include "ZQResolvedTheme.h"

namespace
{
	constexpr float ToastFrameMaxStep = 0.1f;
	constexpr float ToastTextLineHeight = 1.15f;
	constexpr float ToastIconGap = 12.0f;
	constexpr uint8 ToastInQuad = uint8(zq::Easing::InQuad);
	constexpr uint8 ToastOutCubic = uint8(zq::Easing::OutCubic);
	constexpr uint8 ToastOutBack = uint8(zq::Easing::OutBack);
	// The order must match the toast kinds and the colour and icon arrays in BuildStyle, as one
	// index reads all of them.
	const char* const ToastKindClasses[4] = {"info", "success", "warning", "error"};

	// A kind beyond the known ones is treated as an error, which keeps the index inside the
	// four-element arrays.
	int32 ToastKindIndex(uint8 Kind)
	{
		return FMath::Min<int32>(Kind, 3);
	}

	// A duration of zero or less asks for a time worked out from the message's length.
	float ToastLifetime(const FTavroToast& Toast)
	{
		return Toast.DurationSeconds > 0.0f ? Toast.DurationSeconds : SZQToastStack::GetDefaultDuration(Toast);
	}
}

// Pushes the style's values into the block once, so a block already on screen must be passed
// through here again when the theme changes. Capitals come from the transform policy, which leaves
// the block's own text as written.
void ApplyTextStyle(STextBlock& Block, FZQMenuSkin& Skin, const FZQTextStyle& Style, float LineHeight)
{
	Block.SetFont(Skin.GetFont(Style, 1.0f));
	Block.SetColorAndOpacity(FSlateColor(Style.Color));
	Block.SetJustification(Style.Align == 1 ? ETextJustify::Center : Style.Align == 2 ? ETextJustify::Right : ETextJustify::Left);
	Block.SetTransformPolicy(Style.bUpper ? ETextTransformPolicy::ToUpper : ETextTransformPolicy::None);
	Block.SetLineHeightPercentage(LineHeight);
	Block.SetShadowOffset(FVector2D(Style.ShadowOffset));
	Block.SetShadowColorAndOpacity(Style.ShadowColor);
}

// StyleHolder is a shared box around the style pointer. Toast widgets capture the box instead of
// the stack, so they read whichever style is current and stay valid even if they outlive the
// stack.
SZQToastStack::SZQToastStack() : Skin(MakeShared<FZQMenuSkin>()), StyleHolder(MakeShared<TSharedPtr<FZQToastStyle>>())
{
}

SZQToastStack::~SZQToastStack()
{
	if (Runtime)
	{
		// The handlers capture a bare pointer to this stack, so they must be unhooked before it
		// goes away.
		Runtime->OnRecipesReloaded().Remove(RecipesHandle);
		Runtime->OnValuesChanged().Remove(ValuesHandle);
		Runtime->OnChanged().Remove(LookHandle);
		Runtime->OnScreenChanged().Remove(ScreenHandle);
	}
	// Only live entries are cleared, because queued ones have no widget yet.
	for (const TSharedPtr<FZQToastEntry>& Entry : Live)
	{
		Entry->Widget.Reset();
		Entry->TextBlock.Reset();
		Entry->ProjectToast.Reset();
	}
}

void SZQToastStack::Construct(const FArguments& InArgs)
{
	Runtime = InArgs._Runtime;
	ThemeId = InArgs._ThemeId;
	SafeArea = InArgs._SafeArea;
	MakeToastWidget = InArgs._MakeToastWidget;
	bMuted = InArgs._bMuted;
	Sounds.bMuted = bMuted;
	SetCanTick(true);

	// Runs before the widgets are made so that the alignments below can use the theme's corner.
	// Box and List don't exist yet, so it skips their part.
	UpdateLayout(false);

	const FZQToastStyle& Shown = GetStyle();
	ChildSlot
	[
		SAssignNew(ScaleRoot, SZQScaleRoot)
			.SetScale([WeakRuntime = TWeakPtr<FZQRuntime>(Runtime)](float) {
				// The weak pointer keeps the widget from holding the runtime alive. With the
				// runtime gone, or a menu scale of 0.05 or less, the scale is reported as 0.
				const TSharedPtr<FZQRuntime> Pinned = WeakRuntime.Pin();
				const float Scale = Pinned ? Pinned->GetScreen().MenuScale : 0.0f;
				return Scale > 0.05f ? Scale : 0.0f;
			})
		[
			SAssignNew(Box, SBox)
				.HAlign(Style && Shown.IsLeft() ? HAlign_Left : HAlign_Right)
				.VAlign(Style && Shown.IsTop() ? VAlign_Top : VAlign_Bottom)
				.Padding(TAttribute<FMargin>::CreateSP(this, &SZQToastStack::GetStackPadding))
			[
				SAssignNew(List, SVerticalBox)
			]
		]
	];

	if (Runtime)
	{
		RecipesHandle = Runtime->OnRecipesReloaded().AddLambda([this] {
			// Dropping Style makes the next UpdateLayout a full rebuild, which waits for the next
			// Tick. StyleHolder keeps the previous style, so toasts on screen draw normally in
			// between.
			Style.Reset();
			bLayoutDirty = true;
		});
		// Style is kept here, so a changed setting leads to a full rebuild only if it switched
		// high contrast.
		ValuesHandle = Runtime->OnValuesChanged().AddLambda([this] { bLayoutDirty = true; });
		LookHandle = Runtime->OnChanged().AddLambda([this] {
			Style.Reset();
			UpdateLayout(true);
		});
		ScreenHandle = Runtime->OnScreenChanged().AddLambda([this] {
			// The scale is read from the runtime on demand, so a new screen only needs a fresh
			// layout and no new style.
			if (ScaleRoot)
			{
				ScaleRoot->Invalidate(EInvalidateWidgetReason::LayoutAndVolatility | EInvalidateWidgetReason::Prepass);
			}
		});
	}
}

// Gives built-in defaults while no style exists, so callers needn't check. The reference belongs
// to the holder's style and shouldn't be kept across InstallStyle.
const FZQToastStyle& SZQToastStack::GetStyle(const TSharedPtr<FZQToastStyle>& Holder)
{
	static const FZQToastStyle Defaults;
	return Holder ? *Holder : Defaults;
}

// Allows 1.5 seconds plus one for every 15 characters: 60 characters give 5.5 seconds. Up to 22
// characters stay at the 3 second minimum, and from 128 on the 10 second maximum applies.
float SZQToastStack::GetDefaultDuration(const FTavroToast& Toast)
{
	const float Characters = float(Toast.Message.ToString().Len());
	return FMath::Clamp(1.5f + Characters * 0.06666667f, 3.0f, 10.0f);
}

int32 SZQToastStack::GetVisibleLimit()
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	// At least one toast is always allowed, or the queue could never empty.
	return Settings ? FMath::Clamp(Settings->MaxVisibleToasts, 1, 5) : 3;
}

FMargin SZQToastStack::GetStackPadding() const
{
	const FMargin Safe = SafeArea.IsSet() ? SafeArea.Get() : FMargin();
	const float Margin = Style ? Style->Margin : 24.0f;
	return FMargin(Safe.Left + Margin, Safe.Top + Margin, Safe.Right + Margin, Safe.Bottom + Margin);
}

void SZQToastStack::SetThemeId(const FString& InThemeId)
{
	// Ids differing only in case are the same theme, so setting one again costs no rebuild.
	if (ThemeId.Equals(InThemeId, ESearchCase::IgnoreCase))
	{
		return;
	}
	ThemeId = InThemeId;
	// Without this reset UpdateLayout could take its short path and keep the old theme's look.
	Style.Reset();
	UpdateLayout(false);
}

// Brings the style up to date by one of two ways: a light one that refreshes only the motion, and
// a full one that rebuilds the skin, sounds and style and restyles the toasts. A caller that needs
// the full one resets Style first.
void SZQToastStack::UpdateLayout(bool bAllowCrossFade)
{
	// Cleared before anything can fail, so a theme that won't build isn't tried again on every
	// tick.
	bLayoutDirty = false;
	if (!Runtime)
	{
		return;
	}
	bReduceMotion = ZQUI::GetBoolSetting(Runtime.Get(), TEXT("access.reduce_motion"));
	const bool bContrast = ZQUI::GetBoolSetting(Runtime.Get(), TEXT("access.high_contrast"));
	if (Style && Skin->HasTheme() && bContrast == bHighContrast)
	{
		// Only the motion follows the accessibility settings; the look stays.
		const TSharedPtr<FZQToastStyle> Fresh = BuildStyle();
		// Written into the existing style object, which StyleHolder shares, so no new style has to
		// be installed.
		Style->MotionSeconds = Fresh->MotionSeconds;
		Style->SlideDistance = Fresh->SlideDistance;
		return;
	}
	const bool bCapture = bAllowCrossFade && Runtime->GetOptions().bCommandlet && Skin->HasTheme() && bContrast == bHighContrast;
	const FString PreviousTheme = Skin->GetThemeId();
	// The palette has to be taken before Build, which replaces the colours the fade starts from.
	const FZQPalette Captured = bCapture ? Skin->CapturePalette() : FZQPalette();
	bHighContrast = bContrast;
	if (!Skin->Build(*Runtime, ThemeId, bHighContrast))
	{
		return;
	}
	// Colours fade only when the same theme was rebuilt; a switch to another theme shows at once.
	if (bCapture && Skin->GetThemeId().Equals(PreviousTheme, ESearchCase::IgnoreCase))
	{
		Skin->BeginCrossFade(Captured, Skin->GetValueAnimSeconds());
	}
	if (!bMuted)
	{
		Sounds.Rebuild(Runtime.Get(), Skin->GetResolvedTheme(), true);
	}
	// Must come before the alignment and the restyling below, as both read the new style.
	InstallStyle(BuildStyle());
	if (Box)
	{
		Box->SetHAlign(Style->IsLeft() ? HAlign_Left : HAlign_Right);
		Box->SetVAlign(Style->IsTop() ? VAlign_Top : VAlign_Bottom);
	}
	RestyleToasts();
}

// Style and StyleHolder must change together: the stack reads the first, the toast widgets'
// callbacks the second.
void SZQToastStack::InstallStyle(const TSharedPtr<FZQToastStyle>& NewStyle)
{
	Style = NewStyle;
	*StyleHolder = NewStyle;
}

// Builds a complete style from the skin without installing it. It reads bReduceMotion, so that
// flag has to be current before the call.
TSharedPtr<FZQToastStyle> SZQToastStack::BuildStyle() const
{
	const FZQMenuSkin& Look = *Skin;
	const zq::ResolvedTheme& Theme = Look.GetResolvedTheme();
	const bool bTheme = Look.HasTheme();
	const FLinearColor Accent = Look.GetColor("accent", FLinearColor(0.1f, 0.4f, 1.0f, 1.0f));
	const FLinearColor KindColors[4] = {
		Accent,
		Look.GetColor("success", Accent),
		Look.GetColor("warning", FLinearColor(0.89f, 0.48f, 0.07f, 1.0f)),
		Look.GetColor("danger", FLinearColor(1.0f, 0.2f, 0.16f, 1.0f)),
	};
	static const FName Icons[4] = {FName(TEXT("info")), FName(TEXT("check")), FName(TEXT("warning")), FName(TEXT("error"))};

	TSharedPtr<FZQToastStyle> Built = MakeShared<FZQToastStyle>();
	for (int32 Kind = 0; Kind < 4; ++Kind)
	{
		FZQToastKindStyle& Each = Built->Kinds[Kind];
		const std::vector<std::string> Class{ToastKindClasses[Kind]};
		// Without a theme the box and text keep their default styles, while sizes, colours and
		// motion still get the fallbacks below.
		if (bTheme)
		{
			const zq::ResolvedStyle Match = Theme.ResolveStyle("toast", Class);
			Each.Box = FZQBoxStyle::Read(Match);
			Each.Text = FZQTextStyle::Read(Match);
		}
		const zq::ThemeColor Icon = bTheme ? Theme.GetStyleColor("toast.icon", "color", zq::ThemeColor{0.0f, 0.0f, 0.0f, 0.0f}, Class) : zq::ThemeColor{0.0f, 0.0f, 0.0f, 0.0f};
		// The lookup's fallback has an alpha of 0, which here means no colour was set, so the
		// kind's own colour is used. A theme colour is converted from sRGB to linear first.
		Each.IconColor = Icon.A > 0.0f ? ZQColor::SRGBToLinear(FLinearColor(Icon.R, Icon.G, Icon.B, Icon.A)) : KindColors[Kind];
		Each.Icon = Icons[Kind];
	}
	Built->IconSize = FMath::Max(bTheme ? Theme.GetStyleNumber("toast.icon", "size", 22.0f, {}) : 22.0f, 18.0f);
	const FZQBoxStyle& Toast = Look.GetBoxStyle(FZQStyleParts::Get().Toast);
	const FMargin& Pad = Toast.Padding;
	// Padding that adds up to zero counts as not set and gets the default.
	Built->Padding = Pad.Left + Pad.Top + Pad.Right + Pad.Bottom > 0.0f ? Pad : FMargin(24.0f, 12.0f, 24.0f, 12.0f);
	Built->Width = Toast.MaxWidth > 0.0f ? Toast.MaxWidth : 520.0f;
	Built->Gap = Toast.Gap > 0.0f ? Toast.Gap : 10.0f;
	Built->Margin = FMath::Max(Look.GetMetric("margin_min", 24.0f), 16.0f);
	const float Seconds = FMath::Clamp(Look.GetMotionSeconds("toast", 0.24f), 0.15f, 0.4f);
	// The theme's time is held between 0.15 and 0.4 seconds, so reduced motion always comes out at
	// 0.1.
	Built->MotionSeconds = bReduceMotion ? FMath::Min(Seconds, 0.1f) : Seconds;
	uint8 Curve = Look.GetMotion("toast", Seconds, ToastOutCubic).Easing;
	// These curves don't slow down smoothly into place, so OutCubic stands in for them. OutBack is
	// let through, and Tick limits it to success toasts.
	if (Curve == uint8(zq::Easing::Linear) || Curve == uint8(zq::Easing::InQuad) || Curve == uint8(zq::Easing::InCubic) || Curve == uint8(zq::Easing::Spring))
	{
		Curve = ToastOutCubic;
	}
	Built->Easing = Curve;
	// With no distance a toast only fades, which is what reduced motion leaves of the movement.
	Built->SlideDistance = bReduceMotion ? 0.0f : FMath::Clamp(Look.GetParam("toast_distance", 24.0f), 0.0f, 64.0f);
	Built->Corner = Look.GetString(FZQStyleParts::Get().Toast, "corner", TEXT("bottom_right"));
	return Built;
}

// Boxes, icons and paddings read the current style through StyleHolder, but fonts, text colours
// and slot alignments were set once when a toast was built, so they are set again here.
void SZQToastStack::RestyleToasts()
{
	if (!Style || !Skin->HasTheme())
	{
		return;
	}
	for (const TSharedPtr<FZQToastEntry>& Entry : Live)
	{
		// A toast supplied by the project has no text block here and keeps its own look.
		if (Entry->TextBlock)
		{
			ApplyTextStyle(*Entry->TextBlock, *Skin, Style->Kinds[ToastKindIndex(Entry->Kind)].Text, ToastTextLineHeight);
		}
	}
	if (List)
	{
		const EHorizontalAlignment Align = Style->IsLeft() ? HAlign_Left : HAlign_Right;
		for (int32 Index = 0; Index < List->NumSlots(); ++Index)
		{
			SVerticalBox::FSlot& Slot = List->GetSlot(Index);
			if (Slot.GetHorizontalAlignment() != Align)
			{
				Slot.SetHorizontalAlignment(Align);
			}
		}
		List->Invalidate(EInvalidateWidgetReason::Layout | EInvalidateWidgetReason::Paint);
	}
}

// Only marks the entry. Tick plays the exit and then removes it, so the entry stays in Live and
// takes up a visible place until then. As Live isn't changed, this can be called while looping
// over it.
void SZQToastStack::Dismiss(FZQToastEntry& Entry)
{
	Entry.bDismissed = true;
	if (Entry.ProjectToast)
	{
		Entry.ProjectToast->Hide();
	}
}

// Shows a toast, queues it, or folds it into an earlier one with the same key. A key of 0 means
// the toast stands alone and replaces nothing.
void SZQToastStack::Push(const FTavroToast& Toast, uint64 ReplaceKey, bool bSticky)
{
	const uint8 Kind = uint8(Toast.Kind);
	if (ReplaceKey != 0)
	{
		for (const TSharedPtr<FZQToastEntry>& Entry : Live)
		{
			if (Entry->ReplaceKey != ReplaceKey || Entry->bDismissed)
			{
				continue;
			}
			// A built-in toast can take a new message in place. One supplied by the project can't
			// be given new text from here, so it is reused only if the message is the same. A new
			// kind always needs a new widget.
			if (Entry->Kind == Kind && (!Entry->ProjectToast || Entry->Message.EqualTo(Toast.Message)))
			{
				// The same toast again: it stays where it is and its time starts over.
				Entry->Message = Toast.Message;
				Entry->Kind = Kind;
				Entry->Duration = Toast.DurationSeconds;
				Entry->bSticky = bSticky;
				// Only the age restarts. The entering progress is kept, so the toast doesn't slide
				// in again.
				Entry->Age = 0.0f;
				Entry->Lifetime = ToastLifetime(Toast);
				if (Entry->TextBlock)
				{
					Entry->TextBlock->SetText(Toast.Message);
				}
				return;
			}
			// The outdated toast leaves and the new one is added below. The old one still holds
			// its place for now, so with the stack full the new one waits in the queue.
			Dismiss(*Entry);
			break;
		}
		for (const TSharedPtr<FZQToastEntry>& Entry : Queue)
		{
			// A waiting toast is rewritten where it stands and keeps its turn. Its age needs no
			// reset, since time runs only for live toasts.
			if (Entry->ReplaceKey == ReplaceKey)
			{
				Entry->Message = Toast.Message;
				Entry->Kind = Kind;
				Entry->Duration = Toast.DurationSeconds;
				Entry->bSticky = bSticky;
				Entry->Lifetime = ToastLifetime(Toast);
				return;
			}
		}
	}
	const TSharedPtr<FZQToastEntry> Entry = MakeShared<FZQToastEntry>();
	Entry->Message = Toast.Message;
	Entry->Kind = Kind;
	Entry->Duration = Toast.DurationSeconds;
	Entry->ReplaceKey = ReplaceKey;
	Entry->bSticky = bSticky;
	Entry->Lifetime = ToastLifetime(Toast);
	if (Live.Num() < GetVisibleLimit())
	{
		BuildToastWidget(Entry);
	}
	else
	{
		Queue.Add(Entry);
	}
}

void SZQToastStack::RemoveByKey(uint64 ReplaceKey)
{
	// Toasts without a key all carry 0, so letting it through would remove every one of them.
	if (ReplaceKey == 0)
	{
		return;
	}
	// Waiting toasts can go at once as nothing of them is on screen; live ones leave through
	// Dismiss and its exit animation.
	Queue.RemoveAll([ReplaceKey](const TSharedPtr<FZQToastEntry>& Entry) { return Entry->ReplaceKey == ReplaceKey; });
	for (const TSharedPtr<FZQToastEntry>& Entry : Live)
	{
		if (Entry->ReplaceKey == ReplaceKey && !Entry->bDismissed)
		{
			Dismiss(*Entry);
		}
	}
}

// The order matters: the style is refreshed first, then each toast moves on, then finished ones
// are removed, and last the queue fills the places they left in the same tick.
void SZQToastStack::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	const float Step = ZQAnim::StepDelta(LastTickSeconds, ToastFrameMaxStep);
	if (bLayoutDirty)
	{
		UpdateLayout(false);
	}
	if (Style && Skin->IsCrossFading() && Skin->TickCrossFade(LastTickSeconds))
	{
		const TSharedPtr<FZQToastStyle> Faded = BuildStyle();
		// The colours are rebuilt while the fade runs, but the motion time is carried over so that
		// moving toasts keep their speed.
		Faded->MotionSeconds = Style->MotionSeconds;
		InstallStyle(Faded);
		RestyleToasts();
	}

	// The lower bound keeps the divisions by this time below from reaching zero.
	const float Seconds = Style ? FMath::Max(Style->MotionSeconds, 0.05f) : 0.24f;
	const uint8 Curve = Style ? Style->Easing : ToastOutCubic;
	// Toasts slide in from the side they are aligned to, so a left stack needs a negative
	// distance.
	const float Distance = Style ? (Style->IsLeft() ? -Style->SlideDistance : Style->SlideDistance) : 0.0f;
	for (const TSharedPtr<FZQToastEntry>& Entry : Live)
	{
		if (Entry->bDismissed)
		{
			// A toast leaves in three quarters of its entering time.
			const float Rate = Entry->ProjectToast ? 5.0f : 1.3333334f / Seconds;
			// With an entering time of 0.24 seconds the exit takes 0.18. A project's toast gets a
			// fixed 0.2 seconds after Hide before it is removed.
			Entry->ExitProgress = FMath::Min(1.0f, Entry->ExitProgress + Step * Rate);
			if (Entry->ExitProgress >= 1.0f)
			{
				// Collected for later because RemoveEntry takes the entry out of Live, which this
				// loop is still walking.
				Leaving.Add(Entry);
			}
		}
		else
		{
			Entry->EnterProgress = FMath::Min(1.0f, Entry->EnterProgress + Step / Seconds);
			Entry->Age += Step;
			if (!Entry->bSticky && Entry->Age >= Entry->Lifetime)
			{
				Dismiss(*Entry);
			}
		}
		// A project's toast animates itself. Its progress is still counted above, as that decides
		// when it is removed.
		if (Entry->ProjectToast || !Entry->Widget)
		{
			continue;
		}
		const float Opacity = Entry->bDismissed ? 1.0f - zq::Ease(ToastInQuad, Entry->ExitProgress) : zq::Ease(ToastOutCubic, Entry->EnterProgress);
		if (Entry->Widget->GetRenderOpacity() != Opacity)
		{
			Entry->Widget->SetRenderOpacity(Opacity);
		}
		// Only a success toast overshoots on its way in.
		const uint8 Slide = Curve == ToastOutBack && Entry->Kind != uint8(ETavroToastKind::Success) ? ToastOutCubic : Curve;
		// The share of the slide distance still to go: 1 at the start, 0 in place, and back to 1
		// on the way out. With a distance of 24 and an eased progress of 0.75 the toast is 6 units
		// off. An overshooting curve passes 1 and makes this negative, carrying the toast past its
		// place.
		const float Factor = Entry->bDismissed ? zq::Ease(ToastInQuad, Entry->ExitProgress) : 1.0f - zq::Ease(Slide, Entry->EnterProgress);
		Entry->Widget->SetRenderTransform(TOptional<FSlateRenderTransform>(FSlateRenderTransform(FVector2D(Distance * Factor, 0.0))));
	}
	for (const TSharedPtr<FZQToastEntry>& Entry : Leaving)
	{
		RemoveEntry(Entry);
	}
	Leaving.Reset();

	const int32 Limit = GetVisibleLimit();
	while (!Queue.IsEmpty() && Live.Num() < Limit)
	{
		// The oldest waiting toast goes first, and its lifetime starts counting only from here.
		const TSharedPtr<FZQToastEntry> Next = Queue[0];
		Queue.RemoveAt(0);
		BuildToastWidget(Next);
	}
}

void SZQToastStack::RemoveEntry(const TSharedPtr<FZQToastEntry>& Entry)
{
	if (List && Entry->Widget)
	{
		List->RemoveSlot(Entry->Widget.ToSharedRef());
	}
	Entry->Widget.Reset();
	Entry->TextBlock.Reset();
	Entry->ProjectToast.Reset();
	Live.Remove(Entry);
}

// Puts an entry on screen and into Live. The content is made first because that step decides
// whether the project supplies the toast and loads a missing style, and the rest depends on both.
void SZQToastStack::BuildToastWidget(const TSharedPtr<FZQToastEntry>& Entry)
{
	const TSharedRef<SWidget> Content = MakeToastContent(Entry);
	const bool bProject = Entry->ProjectToast.IsValid();
	const TSharedRef<TSharedPtr<FZQToastStyle>> Holder = StyleHolder;
	const TSharedRef<SBox> Outer = SNew(SBox)
		.MaxDesiredWidth(TAttribute<FOptionalSize>::CreateLambda([Holder, bProject] { return bProject ? FOptionalSize() : FOptionalSize(GetStyle(*Holder).Width); }))
	[
		Content
	];
	if (!bProject)
	{
		// Starts invisible so it doesn't flash at full strength before the first Tick sets its
		// opacity. Tick leaves a project's toast alone, so that one would stay hidden.
		Outer->SetRenderOpacity(0.0f);
	}
	Entry->Widget = Outer;
	const FZQToastStyle& Shown = GetStyle();
	// A top stack inserts at the front and a bottom stack at the end, so the newest toast is
	// always nearest the screen's edge.
	List->InsertSlot(Shown.IsTop() ? 0 : INDEX_NONE)
		.AutoHeight()
		.HAlign(Shown.IsLeft() ? HAlign_Left : HAlign_Right)
		.Padding(TAttribute<FMargin>::CreateLambda([Holder] {
			// Half the gap goes on each side of a toast, so two neighbours are one full gap apart:
			// 5 and 5 make 10.
			const float Half = GetStyle(*Holder).Gap * 0.5f;
			return FMargin(0.0f, Half, 0.0f, Half);
		}))
	[
		Outer
	];
	Live.Add(Entry);
	if (Entry->ProjectToast)
	{
		// Show comes once the widget is in the list and the entry is live.
		Entry->ProjectToast->Show();
	}
	Sounds.Play(TEXT("toast"), 1.0f);
}

// The project's own maker is asked first; if it returns nothing, the built-in box, icon and text
// are used.
TSharedRef<SWidget> SZQToastStack::MakeToastContent(const TSharedPtr<FZQToastEntry>& Entry)
{
	if (MakeToastWidget)
	{
		Entry->ProjectToast = MakeToastWidget(*Entry);
		if (Entry->ProjectToast)
		{
			return Entry->ProjectToast->GetWidget();
		}
	}
	if (!Style)
	{
		// The style may have been dropped by a recipe reload and not rebuilt yet, and the text
		// below is styled from it.
		UpdateLayout(false);
	}
	// The callbacks below copy this index, so a widget keeps its kind for life. That is why Push
	// updates a toast in place only if the kind matches.
	const int32 Kind = ToastKindIndex(Entry->Kind);
	const TSharedRef<TSharedPtr<FZQToastStyle>> Holder = StyleHolder;
	const TSharedRef<STextBlock> Text = SNew(STextBlock)
		.Text(Entry->Message)
		.WrapTextAt(TAttribute<float>::CreateLambda([Holder] {
			const FZQToastStyle& Shown = GetStyle(*Holder);
			// What the toast's width leaves for text: 520 less paddings of 24 and 24, an icon of
			// 22 and a gap of 12 gives 438. The minimum of 120 keeps a narrow theme from wrapping
			// at almost every word.
			return FMath::Max(Shown.Width - Shown.Padding.Left - Shown.Padding.Right - Shown.IconSize - ToastIconGap, 120.0f);
		}));
	if (Skin->HasTheme())
	{
		ApplyTextStyle(*Text, *Skin, GetStyle().Kinds[Kind].Text, ToastTextLineHeight);
	}
	// Kept so that Push can change the words and RestyleToasts the look without building the
	// widget again.
	Entry->TextBlock = Text;
	return SNew(SOverlay)
		+ SOverlay::Slot()
		[
			SNew(SZQPaintBox)
				.OnPaint([Holder, Kind](const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) {
					const FVector2f Size(Geometry.GetLocalSize());
					// Drawn at full opacity, because the fade is applied to the whole toast
					// through its render opacity.
					return FMath::Max(Layer, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), Size, GetStyle(*Holder).Kinds[Kind].Box, 1.0f));
				})
		]
		+ SOverlay::Slot()
			.Padding(TAttribute<FMargin>::CreateLambda([Holder] { return GetStyle(*Holder).Padding; }))
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
				.AutoWidth()
				.VAlign(VAlign_Center)
				.Padding(0.0f, 0.0f, ToastIconGap, 0.0f)
			[
				SNew(SZQPaintBox)
					.OnDesiredSize([Holder](float) {
						const float Size = GetStyle(*Holder).IconSize;
						return FVector2D(Size, Size);
					})
					.OnPaint([Holder, Kind](const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) {
						const FZQToastStyle& Shown = GetStyle(*Holder);
						const FZQToastKindStyle& Look = Shown.Kinds[Kind];
						if (!Look.Icon.IsNone())
						{
							ZQPaint::DrawIcon(Elements, Layer, Geometry, Look.Icon, FVector2f(0.0f, 0.0f), Shown.IconSize, Look.IconColor);
						}
						return Layer + 1;
					})
			]
			+ SHorizontalBox::Slot()
				.AutoWidth()
				.VAlign(VAlign_Center)
			[
				Text
			]
		];
}
