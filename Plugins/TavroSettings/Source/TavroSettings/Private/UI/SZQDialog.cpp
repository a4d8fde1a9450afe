// The modal dialog: its contents made usable, its tree, look, metrics, animation and countdown, its
// painters, and its keyboard, gamepad and pointer input.
#include "UI/SZQDialog.h"

#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/ZQInputProcessors.h"
#include "Input/ZQInputService.h"
#include "Misc/App.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQPaintBox.h"
#include "UI/SZQScaleRoot.h"
#include "UI/SZQToastStack.h"
#include "UI/ZQAnim.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQButtonRow.h"
#include "UI/ZQIcons.h"
#include "UI/ZQMenuKeys.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQRingPaint.h"
#include "UI/ZQRuntimeLook.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQUISettings.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"
#include "ZQEasing.h"
#include "ZQText.h"

namespace
{
	// Handed to StepDelta in Tick. The step that comes back drives the opening, the closing, the
	// focus fades and the dialog's own countdown alike, so a change here affects the timing of all
	// four.
	constexpr float DialogMaxStep = 0.1f;
	constexpr int32 DialogMaxButtons = 3;
	constexpr float DialogButtonGap = 16.0f;
	constexpr float DialogStackGap = 12.0f;

	// False for None even when a button has no id yet, so NormalizeDialogSpec has to fill in
	// missing ids before it checks the cancel, timeout and default names.
	bool DialogNamesButton(const TArray<FTavroDialogButton>& Buttons, FName Id)
	{
		return !Id.IsNone() && Buttons.ContainsByPredicate([Id](const FTavroDialogButton& Button) { return Button.Id == Id; });
	}

	// Gives the first match, so of two buttons that share an id the later one is not found by
	// name. INDEX_NONE for None or an unknown id.
	int32 DialogFindButton(const TArray<FTavroDialogButton>& Buttons, FName Id)
	{
		return Id.IsNone() ? INDEX_NONE : Buttons.IndexOfByPredicate([Id](const FTavroDialogButton& Button) { return Button.Id == Id; });
	}

	bool DialogIsDestructive(const FTavroDialogButton& Button)
	{
		return Button.Style == ETavroDialogButtonStyle::Destructive;
	}

	float DialogEase(zq::Easing Curve, float T)
	{
		return zq::Ease(Curve, FMath::Clamp(T, 0.0f, 1.0f));
	}
}

// Returns a copy the dialog can rely on: one to three buttons, ids and labels filled in, and
// cancel and timeout names that belong to a button in the list. The order of the steps matters:
// the list is cut and completed first, so the names are checked against the buttons that remain.
// Duplicate ids are left as they are.
FTavroDialogSpec NormalizeDialogSpec(const FTavroDialogSpec& Spec, const FText& ImplicitLabel)
{
	FTavroDialogSpec Out = Spec;
	if (Out.Buttons.Num() > DialogMaxButtons)
	{
		// Keeps the first three. If the fourth was the cancel button, its name no longer matches
		// below and cancel falls to the third.
		Out.Buttons.SetNum(DialogMaxButtons);
	}
	if (Out.Buttons.Num() == 0)
	{
		FTavroDialogButton Ok;
		Ok.Id = FName(TEXT("ok"));
		Ok.Label = ImplicitLabel;
		Ok.Style = ETavroDialogButtonStyle::Primary;
		Out.Buttons.Add(Ok);
	}
	for (int32 Index = 0; Index < Out.Buttons.Num(); ++Index)
	{
		FTavroDialogButton& Button = Out.Buttons[Index];
		if (Button.Id.IsNone())
		{
			// Numbered from 1 by position: the second of three buttons without an id becomes
			// "button2". The label below then falls back to this id, so it must be set first.
			Button.Id = FName(*FString::Printf(TEXT("button%d"), Index + 1));
		}
		if (Button.Label.IsEmpty())
		{
			Button.Label = FText::FromName(Button.Id);
		}
	}
	if (!DialogNamesButton(Out.Buttons, Out.CancelButton))
	{
		// An unknown or missing cancel name means the last button. This has to be settled before
		// the timeout name, which falls back to the cancel button.
		Out.CancelButton = Out.Buttons.Last().Id;
	}
	if (!DialogNamesButton(Out.Buttons, Out.TimeoutButton))
	{
		Out.TimeoutButton = Out.CancelButton;
	}
	if (!DialogNamesButton(Out.Buttons, Out.DefaultButton))
	{
		// Unlike cancel and timeout, the default may stay None; FindInitialButton then chooses the
		// focus by the buttons' styles.
		Out.DefaultButton = NAME_None;
	}
	// A NaN or an infinity never reaches the countdown.
	Out.TimeoutSeconds = FMath::IsFinite(Out.TimeoutSeconds) ? FMath::Max(Out.TimeoutSeconds, 0.0f) : 0.0f;
	return Out;
}

SZQDialog::SZQDialog() : Skin(MakeShared<FZQMenuSkin>())
{
}

SZQDialog::~SZQDialog()
{
	if (Runtime)
	{
		// Both handlers are lambdas that hold a bare pointer to this dialog, so they must be
		// removed before it goes; otherwise the runtime's next change would call into freed
		// memory.
		Runtime->OnScreenChanged().Remove(ScreenChangedHandle);
		Runtime->OnChanged().Remove(LookChangedHandle);
	}
	// The callbacks are dropped without being called: a dialog destroyed before its answer or
	// before the end of its closing reports neither.
	OnClosed = nullptr;
	OnButton = nullptr;
	CallerSecondsGetter = nullptr;
}

// Sets up the state before the widgets, as the tree reads it: the normalized spec, then the
// initial focus, then the look. RefreshLook must come before HasIndicator is asked, since it reads
// the warning icon's size from the theme.
void SZQDialog::Construct(const FArguments& InArgs)
{
	Runtime = InArgs._Runtime;
	ThemeId = InArgs._ThemeId;
	UserIndex = InArgs._UserIndex;
	CallerSecondsLeft = InArgs._CallerSecondsLeft;
	bCountdownFromCaller = InArgs._bCountdownFromCaller;
	CallerSecondsGetter = InArgs._CallerSecondsGetter;
	bShowDim = InArgs._bShowDim;
	bOwnScale = InArgs._bOwnScale;
	OnButton = InArgs._OnButton;
	bMuteSounds = InArgs._bMute;
	SetCanTick(true);
	// The pad-accept processor gives the gamepad's accept to the dialog while the mouse leads.
	FZQPadAcceptTarget::Attach(*this, [this] { return DeviceTracker.Method == 0; });

	const FText OkLabel = Runtime ? Runtime->GetText(TEXT("ok"), TEXT("OK")) : FText::FromString(TEXT("OK"));
	const FTavroDialogSpec Spec = NormalizeDialogSpec(InArgs._Spec, OkLabel);
	Title = Spec.Title;
	Message = Spec.Message;
	Buttons = Spec.Buttons;
	DefaultButton = Spec.DefaultButton;
	CancelButton = Spec.CancelButton;
	TimeoutSeconds = Spec.TimeoutSeconds;
	TimeoutButton = Spec.TimeoutButton;

	FocusedButton = FindInitialButton();
	ButtonFocus.SetNumZeroed(Buttons.Num());
	// The index is valid because the normalized list holds at least one button. The focused button
	// starts at full weight, so it does not fade in when the dialog appears.
	ButtonFocus[FocusedButton] = 1.0f;
	SecondsLeft = TimeoutSeconds;
	// Fully open by default; StartOpening has to be called afterwards for the opening animation to
	// run.
	OpenT = 1.0f;

	Sounds.bMuted = bMuteSounds;
	DeviceTracker.Init(GetPromptWording(Runtime.Get(), UserIndex));
	if (Runtime)
	{
		const FVector2D Size = Runtime->GetScreen().LayoutSize;
		LayoutSize = FVector2f(float(Size.X), float(Size.Y));
	}
	RefreshLook();

	// The indicator is decided once: a countdown or a warning icon.
	const bool bIndicator = HasIndicator();
	TSharedRef<SWidget> Content = SNew(SOverlay).Visibility(EVisibility::SelfHitTestInvisible)
		+ SOverlay::Slot()
		[
			SAssignNew(DimBox, SZQPaintBox)
				.OnPaint([this](const FGeometry& G, const FSlateRect& C, FSlateWindowElementList& E, int32 L) { return PaintDim(G, C, E, L); })
		]
		+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)
		[
			SAssignNew(RootBox, SBox)
				.WidthOverride(TAttribute<FOptionalSize>::CreateLambda([this] { return FOptionalSize(GetWidth()); }))
			[
				SNew(SOverlay)
				+ SOverlay::Slot()
				[
					SAssignNew(FrameBox, SZQPaintBox)
						.OnPaint([this](const FGeometry& G, const FSlateRect& C, FSlateWindowElementList& E, int32 L) { return PaintFrame(G, C, E, L); })
				]
				+ SOverlay::Slot().Padding(TAttribute<FMargin>::CreateSP(this, &SZQDialog::GetPadding))
				[
					SNew(SVerticalBox)
					+ SVerticalBox::Slot().AutoHeight()
					[
						SNew(SHorizontalBox)
						+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0.0f, 0.0f, 24.0f, 0.0f)
						[
							SAssignNew(IndicatorBox, SZQPaintBox)
								.Visibility(bIndicator ? EVisibility::HitTestInvisible : EVisibility::Collapsed)
								.OnPaint([this](const FGeometry& G, const FSlateRect& C, FSlateWindowElementList& E, int32 L) { return PaintIndicator(G, C, E, L); })
								.OnDesiredSize([this](float) { return GetIndicatorSize(); })
						]
						+ SHorizontalBox::Slot().FillWidth(1.0f).VAlign(VAlign_Center)
						[
							SAssignNew(TitleText, STextBlock)
								.Text(Title)
								.AutoWrapText(false)
								.WrapTextAt(TAttribute<float>::CreateSP(this, &SZQDialog::GetTitleWrapWidth))
						]
					]
					+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 16.0f, 0.0f, 0.0f)
					[
						SAssignNew(MessageText, STextBlock)
							.Text(Message)
							.Visibility(Message.IsEmpty() ? EVisibility::Collapsed : EVisibility::HitTestInvisible)
							.WrapTextAt(TAttribute<float>::CreateSP(this, &SZQDialog::GetMessageWrapWidth))
					]
					+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 30.0f, 0.0f, 0.0f)
					[
						SAssignNew(ButtonRowBox, SZQPaintBox)
							.OnPaint([this](const FGeometry& G, const FSlateRect& C, FSlateWindowElementList& E, int32 L) { return PaintButtons(G, C, E, L); })
							.OnDesiredSize([this](float) { return GetButtonRowSize(); })
					]
				]
			]
		];
	DimBox->SetVisibility(bShowDim ? EVisibility::HitTestInvisible : EVisibility::Collapsed);
	// Neither the dim nor the box takes part in Slate's hit testing, so pointer events reach the
	// dialog itself, and HitTestButton finds the button from the rectangles painted last.
	RootBox->SetVisibility(EVisibility::HitTestInvisible);
	RootBox->SetRenderTransformPivot(FVector2D(0.5, 0.5));

	// With its own scale the contents sit inside a scale root. Tick has to convert the dialog's
	// size by the same menu scale and the same 0.05 limit, or the width limit would be worked out
	// in the wrong units.
	if (bOwnScale)
	{
		ChildSlot
		[
			SAssignNew(ScaleRoot, SZQScaleRoot)
				.SetScale([WeakRuntime = TWeakPtr<FZQRuntime>(Runtime)](float) {
					const TSharedPtr<FZQRuntime> Pinned = WeakRuntime.Pin();
					if (!Pinned || !Pinned->GetScreen().bAdaptive)
					{
						return 0.0f;
					}
					const float Scale = Pinned->GetScreen().MenuScale;
					return Scale > 0.05f ? Scale : 0.0f;
				})
			[
				Content
			]
		];
	}
	else
	{
		ChildSlot[Content];
	}
	// RefreshLook ran before the text blocks existed and could not style them, so the styles are
	// applied again here.
	ApplyTextStyles();

	if (Runtime)
	{
		ScreenChangedHandle = Runtime->OnScreenChanged().AddLambda([this] {
			if (ScaleRoot)
			{
				// A new menu scale changes the size of everything inside the scale root, so its
				// desired sizes have to be measured again as well as its layout.
				ScaleRoot->Invalidate(EInvalidateWidgetReason::LayoutAndVolatility | EInvalidateWidgetReason::Prepass);
			}
		});
		LookChangedHandle = Runtime->OnChanged().AddLambda([this] { RefreshLook(); });
	}
}

TSharedPtr<SWidget> SZQDialog::GetRootBox() const
{
	return RootBox;
}

bool SZQDialog::HasIndicator() const
{
	return TimeoutSeconds > 0.0f || HasWarningIcon();
}

// Returns 0 for the mouse, 1 for the keyboard and 2 for the gamepad, as a starting value for the
// device tracker. The input flags give a first answer; the player's own device and then Slate's
// user indices can overrule it. Without a runtime the flags count as false, which gives 0 unless
// the Slate check applies.
uint8 SZQDialog::GetPromptWording(FZQRuntime* InRuntime, int32 InUserIndex)
{
	FSlateApplication* const Slate = FSlateApplication::IsInitialized() ? &FSlateApplication::Get() : nullptr;
	ULocalPlayer* Player = nullptr;
	if (InRuntime && InUserIndex >= 0)
	{
		TArray<ULocalPlayer*> All;
		InRuntime->CollectLocalPlayers(All);
		for (ULocalPlayer* Candidate : All)
		{
			// A negative controller id counts as 0 here, so such a player matches user 0. The
			// first match wins.
			if (Candidate && FMath::Max(Candidate->GetControllerId(), 0) == InUserIndex)
			{
				Player = Candidate;
				break;
			}
		}
	}
	// Reads from the player's own store when there is one, else from the runtime's shared facts.
	const auto ReadFlag = [InRuntime, Player](const char* Name) {
		if (!InRuntime)
		{
			return false;
		}
		if (zq::Store* Store = Player ? InRuntime->FindPlayerStore(Player) : nullptr)
		{
			return Store->Lookup(Name).IsTruthy();
		}
		return InRuntime->ResolveFact(Name).IsTruthy();
	};
	uint8 Method = ReadFlag("input.gamepad") ? 2 : ReadFlag("input.keyboard") ? 1 : 0;
	if (Player && InRuntime)
	{
		bool bFirstOfController = true;
		TArray<ULocalPlayer*> All;
		InRuntime->CollectLocalPlayers(All);
		for (ULocalPlayer* Other : All)
		{
			if (Other == Player)
			{
				break;
			}
			// The walk stops at the player itself, so just the players listed before it can clear
			// the flag. Of two players on one controller id, the first keeps it and the second
			// loses it.
			bFirstOfController &= !(Other && Other->GetControllerId() == Player->GetControllerId());
		}
		if (!(InRuntime->CanPlayerEditSharedValues(Player) && bFirstOfController))
		{
			uint8 DeviceKind = 0;
			if (InRuntime->GetInputService().FindUserDevice(Player->GetPlatformUserIndex(), DeviceKind))
			{
				// For a player who may not edit the shared values, or is not the first on its
				// controller, the device found for that user corrects the flags: kind 1 gives the
				// gamepad; another kind turns a gamepad answer into the keyboard and leaves 0 and
				// 1 alone.
				Method = DeviceKind == 1 ? 2 : Method == 2 ? 1 : Method;
			}
		}
	}
	// A user who owns neither Slate's keyboard nor its mouse is taken to be on a gamepad, whatever
	// was found above.
	if (Slate && InUserIndex >= 0 && InUserIndex != Slate->GetUserIndexForKeyboard() && InUserIndex != Slate->GetUserIndexForMouse())
	{
		Method = 2;
	}
	return Method;
}

// Runs once from Construct and again on each change the runtime reports. It rebuilds the skin and
// then the values copied from it into members, which the measuring and painting code reads without
// asking the theme again.
void SZQDialog::RefreshLook()
{
	if (!Runtime)
	{
		Skin->Reset();
		return;
	}
	bReduceMotion = ZQUI::GetBoolSetting(Runtime.Get(), TEXT("access.reduce_motion"));
	const bool bContrast = ZQUI::GetBoolSetting(Runtime.Get(), TEXT("access.high_contrast"));
	const bool bContrastChanged = bContrast != bHighContrast;
	bHighContrast = bContrast;
	// The palette cross-fades only in a hosted runtime; a game switches the look at once.
	const bool bCapture = ZQRuntimeLook::IsHosted(*Runtime) && Skin->HasTheme() && !bContrastChanged;
	const FString PreviousTheme = Skin->GetThemeId();
	// The old palette must be taken before Build replaces it. On the first run the skin has no
	// theme yet, so nothing is captured and nothing fades.
	const FZQPalette Captured = bCapture ? Skin->CapturePalette() : FZQPalette();
	if (!Skin->Build(*Runtime, ThemeId, bHighContrast))
	{
		// When the build fails, the fonts, the sounds and the members copied below keep their
		// earlier values.
		return;
	}
	// The fade is for changes within one theme. When the build ends on a different theme id, the
	// new palette shows at once.
	if (bCapture && Skin->GetThemeId().Equals(PreviousTheme, ESearchCase::IgnoreCase))
	{
		Skin->BeginCrossFade(Captured, Skin->GetValueAnimSeconds());
	}
	FontResolver = Skin->MakeFontResolver();
	if (!bMuteSounds)
	{
		Sounds.Rebuild(Runtime.Get(), Skin->GetResolvedTheme(), true);
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	// Remembers whether the theme has a style of its own for destructive buttons; if not,
	// ResolveButtonStyle tints an ordinary one with DestructiveColor.
	bHasDestructivePart = !Skin->ResolveStyle(FName(TEXT("button.destructive"))).empty();
	DestructiveColor = Skin->GetColor("danger", FLinearColor(1.0f, 0.2f, 0.16f, 1.0f));
	bFrameOrnaments = Skin->GetLayoutKind().Equals(TEXT("frame"), ESearchCase::IgnoreCase);
	WarningIconSize = FMath::Clamp(Skin->GetNumber(Parts.Modal, "icon_size", 0.0f), 0.0f, 96.0f);
	// Reduced motion takes away the slide and the scaling here, so the transform in Tick comes out
	// as no change and just the fade remains.
	OpenDistance = bReduceMotion ? 0.0f : FMath::Clamp(Skin->GetParam("open_distance", 16.0f), 0.0f, 48.0f);
	OpenScale = bReduceMotion ? 1.0f : FMath::Clamp(Skin->GetParam("open_scale", 1.0f), 0.9f, 1.0f);
	ApplyTextStyles();
	if (RootBox)
	{
		RootBox->Invalidate(EInvalidateWidgetReason::Layout);
	}
}

void SZQDialog::ApplyTextStyles()
{
	if (!Skin->HasTheme())
	{
		return;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	if (TitleText)
	{
		ApplyTextStyle(*TitleText, *Skin, Skin->GetTextStyle(Parts.ModalTitle), 1.05f);
	}
	if (MessageText)
	{
		ApplyTextStyle(*MessageText, *Skin, Skin->GetTextStyle(Parts.ModalBody), 1.25f);
	}
}

// Keeps a destructive button from being focused first unless there is no other kind. A harmless
// default wins; then, if the list has a destructive button, a harmless cancel; then the first
// harmless one. With "delete" (destructive) and "keep" as cancel and no default, focus starts on
// 1. With two harmless buttons and no default it starts on 0, as cancel is preferred just when
// something destructive is present.
int32 SZQDialog::FindInitialButton() const
{
	const int32 Default = DialogFindButton(Buttons, DefaultButton);
	if (Buttons.IsValidIndex(Default) && !DialogIsDestructive(Buttons[Default]))
	{
		return Default;
	}
	const int32 Cancel = DialogFindButton(Buttons, CancelButton);
	if (Buttons.ContainsByPredicate(DialogIsDestructive) && Buttons.IsValidIndex(Cancel) && !DialogIsDestructive(Buttons[Cancel]))
	{
		return Cancel;
	}
	const int32 First = Buttons.IndexOfByPredicate([](const FTavroDialogButton& Button) { return !DialogIsDestructive(Button); });
	return First != INDEX_NONE ? First : 0;
}

// A countdown takes the place of the icon, and an icon size of 0 turns the icon off.
bool SZQDialog::HasWarningIcon() const
{
	return TimeoutSeconds <= 0.0f && WarningIconSize > 0.0f && Buttons.ContainsByPredicate(DialogIsDestructive);
}

float SZQDialog::GetWidth() const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const float Wanted = Skin->GetNumber(Parts.Modal, "width", 680.0f);
	const float Margin = Skin->GetMetric("margin_min", 24.0f);
	// Shrinks to fit narrow screens, down to 240. With the fallbacks, a layout 600 wide gives 600
	// - 48 = 552 instead of 680; one 200 wide gives 240, so there the floor wins over the margin.
	return FMath::Min(Wanted, FMath::Max(LayoutSize.X - 2.0f * Margin, 240.0f));
}

FMargin SZQDialog::GetPadding() const
{
	const FMargin Padding = Skin->HasTheme() ? Skin->GetBoxStyle(FZQStyleParts::Get().Modal).Padding : FMargin();
	// Padding that adds up to 0 counts as not set by the theme and gets the default below.
	if (Padding.Left + Padding.Top + Padding.Right + Padding.Bottom > 0.0f)
	{
		return Padding;
	}
	return FMargin(40.0f, 36.0f, 40.0f, 36.0f);
}

float SZQDialog::GetMessageWrapWidth() const
{
	const FMargin Padding = GetPadding();
	return FMath::Max(GetWidth() - Padding.Left - Padding.Right, 40.0f);
}

float SZQDialog::GetTitleWrapWidth() const
{
	// The 24 repeats the gap to the right of the indicator in Construct; the two must stay equal.
	// At width 680 with 40 of padding on both sides, a ring of 64 leaves the title 600 - 64 - 24 =
	// 512.
	const float Indicator = HasIndicator() ? float(GetIndicatorSize().X) + 24.0f : 0.0f;
	return FMath::Max(GetMessageWrapWidth() - Indicator, 40.0f);
}

// Stacks the buttons when their widths and gaps do not fit on one line. Three of 190 need 570 + 32
// = 602, over 600.5, so they stack. GetButtonRowSize and PaintButtons both ask here, which keeps
// the reserved height in line with what is painted. The half unit keeps rounding from stacking a
// row that just fits.
bool SZQDialog::MustStackButtons() const
{
	const int32 Count = Buttons.Num();
	if (Count < 2)
	{
		return false;
	}
	float Need = DialogButtonGap * float(Count - 1);
	for (const float Width : MeasureButtonWidths())
	{
		Need += Width;
	}
	return Need > GetMessageWrapWidth() + 0.5f;
}

FVector2D SZQDialog::GetIndicatorSize() const
{
	if (TimeoutSeconds > 0.0f)
	{
		const float Ring = Skin->GetNumber(FZQStyleParts::Get().Modal, "ring_size", 64.0f);
		return FVector2D(Ring, Ring);
	}
	return HasWarningIcon() ? FVector2D(WarningIconSize, WarningIconSize) : FVector2D(0.0, 0.0);
}

FVector2D SZQDialog::GetButtonRowSize() const
{
	if (!Skin->HasTheme() || Buttons.Num() == 0)
	{
		return FVector2D(0.0, 0.0);
	}
	const float BoxHeight = Skin->GetBoxStyle(FZQStyleParts::Get().Button).Height;
	const float H = FMath::Max(BoxHeight > 0.0f ? BoxHeight : 52.0f, 48.0f);
	const int32 Count = Buttons.Num();
	// The extra 12 is the 6 above and below the buttons that PaintButtons leaves free. Three
	// stacked buttons of 52 ask for 156 + 24 + 12 = 192, and the painter gets back (192 - 12 - 24)
	// / 3 = 52.
	const float Height = MustStackButtons() ? float(Count) * H + float(Count - 1) * DialogStackGap + 12.0f : H + 12.0f;
	// The width is nominal: the row fills the dialog, whose width is set by GetWidth.
	return FVector2D(200.0, Height);
}

void SZQDialog::ResolveButtonStyle(int32 Index, float Hover, float Focus, float Pressed, FZQBoxStyle& OutBox, FZQTextStyle& OutText) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FTavroDialogButton& Button = Buttons[Index];
	const bool bDestructive = DialogIsDestructive(Button);
	if (bDestructive && bHasDestructivePart)
	{
		const FName Part(TEXT("button.destructive"));
		OutBox = Skin->BlendBoxStyle(Part, EZQStyleState::None, Hover, Focus, Pressed);
		OutText = Skin->BlendTextStyle(Part, EZQStyleState::None, Hover, Focus, Pressed);
		return;
	}
	const FName Part = Button.Style == ETavroDialogButtonStyle::Primary ? Parts.ButtonPrimary : Parts.Button;
	OutBox = Skin->BlendBoxStyle(Part, EZQStyleState::None, Hover, Focus, Pressed);
	OutText = Skin->BlendTextStyle(Part, EZQStyleState::None, Hover, Focus, Pressed);
	if (bDestructive)
	{
		OutText.Color = DestructiveColor;
		// The border is tinted just where the theme draws one, so a button without a border does
		// not gain one.
		if (OutBox.Border.Width > 0.0f && OutBox.Border.Fill.IsVisible())
		{
			OutBox.Border.Fill = FZQFill::MakeSolid(DestructiveColor);
		}
	}
}

TArray<float> SZQDialog::MeasureButtonWidths() const
{
	TArray<float> Widths;
	Widths.Reserve(Buttons.Num());
	for (int32 Index = 0; Index < Buttons.Num(); ++Index)
	{
		FZQBoxStyle Box;
		FZQTextStyle Text;
		// Measured with full focus and no hover or press, whatever the button's real state, so the
		// widths do not shift while the focus fades from one button to the next.
		ResolveButtonStyle(Index, 0.0f, 1.0f, 0.0f, Box, Text);
		const float Label = ZQPaint::MeasureText(Buttons[Index].Label, Text, FontResolver, 1.0f).X;
		const float MinWidth = Box.MinWidth > 0.0f ? Box.MinWidth : 136.0f;
		// A label of 90 with 20 of padding on both sides comes to 130, which the fallback minimum
		// raises to 136.
		Widths.Add(FMath::Max(FMath::Max(float(Box.Padding.Left + Box.Padding.Right), 24.0f) + Label, MinWidth));
	}
	return Widths;
}

// With a theme the result lies between 0.15 and 0.3 seconds, and reduced motion brings it down to
// 0.1. It does not reach 0, which Tick needs because it divides by it.
float SZQDialog::GetOpenSeconds() const
{
	float Seconds = 0.2f;
	if (Skin->HasTheme())
	{
		Seconds = FMath::Clamp(Skin->GetMotionSeconds("modal", 0.2f), 0.15f, 0.3f);
	}
	return bReduceMotion ? FMath::Min(Seconds, 0.1f) : Seconds;
}

// Used for the dim and for the dialog box, so both fade together. The closing multiplies the
// opening's value, so a dialog closed halfway through its opening fades out from where it stands
// instead of jumping to full.
float SZQDialog::GetDimOpacity() const
{
	const float Opened = DialogEase(zq::Easing::OutCubic, OpenT);
	return bClosing ? Opened * (1.0f - DialogEase(zq::Easing::InQuad, CloseT)) : Opened;
}

// With a caller's countdown the dialog just shows the time: the getter is asked at each call if
// there is one, else the fixed value from Construct is used.
float SZQDialog::GetShownSeconds() const
{
	if (bCountdownFromCaller)
	{
		return CallerSecondsGetter ? CallerSecondsGetter() : CallerSecondsLeft;
	}
	return SecondsLeft;
}

void SZQDialog::StartOpening()
{
	OpenT = 0.0f;
	bOpening = true;
}

// Moves everything that changes over time: the theme fade, the layout size, pending focus, opening
// and closing, button focus and the countdown. The box's opacity and transform come last, so they
// use this tick's values.
void SZQDialog::Tick(const FGeometry& AllottedGeometry, const double, const float)
{
	const float Step = ZQAnim::StepDelta(LastTickTime, DialogMaxStep);
	if (Skin->IsCrossFading() && Skin->TickCrossFade(FApp::GetCurrentTime()))
	{
		// The destructive colour and the text styles are copies of theme values, so they have to
		// be fetched again while the palette moves.
		DestructiveColor = Skin->GetColor("danger", FLinearColor(1.0f, 0.2f, 0.16f, 1.0f));
		ApplyTextStyles();
	}
	FVector2f Local(AllottedGeometry.GetLocalSize());
	const float MenuScale = Runtime && Runtime->GetScreen().bAdaptive ? Runtime->GetScreen().MenuScale : 0.0f;
	if (bOwnScale && MenuScale > 0.05f)
	{
		// The dialog's own geometry lies outside the scale root. Its size is turned into pixels
		// and then into the units of the contents: 1920 wide at a scale of 1 with a menu scale of
		// 1.5 gives 1280.
		Local = Local * AllottedGeometry.GetAccumulatedLayoutTransformScale() / MenuScale;
	}
	if (Local.X > 1.0f && Local.Y > 1.0f)
	{
		LayoutSize = Local;
	}
	if (bFocusPending && !bAnswered)
	{
		// A second attempt at the focus FocusForUser asked for: Slate cannot focus a widget that
		// is not in a window yet, but one that ticks is being shown.
		bFocusPending = false;
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().SetUserFocus(uint32(FMath::Max(FocusUser, 0)), SharedThis(this), EFocusCause::SetDirectly);
		}
	}
	const float OpenSeconds = GetOpenSeconds();
	if (bOpening)
	{
		OpenT = FMath::Min(1.0f, OpenT + Step / OpenSeconds);
		bOpening = OpenT < 1.0f;
	}
	if (bClosing && CloseT < 1.0f)
	{
		// Closing takes three quarters of the opening time: 0.15 seconds against 0.2.
		CloseT = FMath::Min(1.0f, CloseT + Step * 1.3333334f / OpenSeconds);
		if (CloseT >= 1.0f && OnClosed)
		{
			// Moved out and cleared before the call, so the completion runs once.
			TFunction<void()> Completion = MoveTemp(OnClosed);
			OnClosed = nullptr;
			Completion();
		}
	}
	const float Rate = Step / FMath::Max(Skin->GetMotionSeconds("hover", 0.12f), 0.05f);
	for (int32 Index = 0; Index < ButtonFocus.Num(); ++Index)
	{
		const float Target = Index == FocusedButton ? 1.0f : 0.0f;
		float& Weight = ButtonFocus[Index];
		// Moves straight towards the target and stops on it. With the fallback of 0.12 seconds, a
		// step of 0.03 changes the weight by 0.25, so a full change takes four such ticks.
		Weight = Weight < Target ? FMath::Min(Target, Weight + Rate) : FMath::Max(Target, Weight - Rate);
	}
	// Skipped when the caller keeps the time; the dialog then does not answer on its own, and a
	// timeout is the caller's to act on. An answer or a closing stops the count.
	if (TimeoutSeconds > 0.0f && !bCountdownFromCaller && !bAnswered && !bClosing)
	{
		SecondsLeft -= Step;
		if (SecondsLeft <= 0.0f)
		{
			SecondsLeft = 0.0f;
			Answer(TimeoutButton);
		}
	}
	if (RootBox)
	{
		RootBox->SetRenderOpacity(GetDimOpacity());
		// G is the distance from the resting place: 1 to 0 while opening, 0 to 0.5 while closing.
		// With an open distance of 16 the box rises from 16 below and sinks 8 on its way out; an
		// open scale of 0.96 ends the closing at 0.98.
		const float G = bClosing ? DialogEase(zq::Easing::InQuad, CloseT) * 0.5f : 1.0f - DialogEase(zq::Easing::OutCubic, OpenT);
		const float Scale = (OpenScale - 1.0f) * G + 1.0f;
		RootBox->SetRenderTransform(TOptional<FSlateRenderTransform>(FSlateRenderTransform(FScale2D(Scale), FVector2D(0.0, G * OpenDistance))));
	}
}

// Starts the closing; Tick carries it on and calls the completion at its end. A second call while
// the first completion is still waiting does not restart the fade: its completion is joined on and
// runs after the first.
void SZQDialog::Close(TFunction<void()> Completion)
{
	if (bClosing && OnClosed)
	{
		OnClosed = [First = MoveTemp(OnClosed), Second = MoveTemp(Completion)]() {
			First();
			if (Second)
			{
				Second();
			}
		};
		return;
	}
	if (!bClosing)
	{
		bClosing = true;
		CloseT = 0.0f;
	}
	OnClosed = MoveTemp(Completion);
}

// The one way an answer leaves the dialog, shared by buttons, cancel and timeout; the first wins
// and later ones are ignored. It does not start the closing, which is left to whoever calls Close.
void SZQDialog::Answer(FName ButtonId)
{
	if (bAnswered)
	{
		return;
	}
	// Set before the callback, so an answer given from inside it returns at once.
	bAnswered = true;
	PressedButton = -1;
	// The callback may drop the owner's last reference to the dialog; this one holds it until the
	// function returns.
	const TSharedRef<SZQDialog> KeepAlive = SharedThis(this);
	FOnButton Callback = MoveTemp(OnButton);
	OnButton = nullptr;
	if (Callback)
	{
		Callback(ButtonId);
	}
}

bool SZQDialog::Cancel()
{
	if (bAnswered || bClosing)
	{
		return false;
	}
	Sounds.Play(TEXT("back"));
	Answer(CancelButton);
	return true;
}

void SZQDialog::PressButton(int32 Index)
{
	if (!Buttons.IsValidIndex(Index) || bAnswered)
	{
		return;
	}
	Sounds.Play(TEXT("confirm"));
	Answer(Buttons[Index].Id);
}

void SZQDialog::MoveButtonFocus(int32 Step)
{
	const int32 Count = Buttons.Num();
	if (Count < 2)
	{
		return;
	}
	// The remainder of a negative number is negative in C++, hence the added Count. From 0 of 3
	// with a step of -1: -1 % 3 = -1, plus 3 is 2, the last button.
	FocusedButton = (Count + (Step + FocusedButton) % Count) % Count;
	Sounds.Play(TEXT("move"), 0.8f);
}

// Tries at once and leaves the request pending for the next Tick, so it also works when called
// before the dialog is on screen. A negative user counts as 0.
void SZQDialog::FocusForUser(int32 User)
{
	bFocusPending = true;
	FocusUser = User;
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().SetUserFocus(uint32(FMath::Max(User, 0)), SharedThis(this), EFocusCause::SetDirectly);
	}
}

// ---- Painters ----

int32 SZQDialog::PaintDim(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	if (!Skin->HasTheme())
	{
		return Layer;
	}
	const FZQFill Dim = Skin->GetStyleFill(FZQStyleParts::Get().ModalDim, "bg", FZQFill::MakeSolid(FLinearColor(0.0f, 0.0f, 0.0f, 0.6f)));
	ZQPaint::FillRect(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), FVector2f(Geometry.GetLocalSize()), Dim, FVector4f(0.0f, 0.0f, 0.0f, 0.0f), GetDimOpacity());
	return Layer + 1;
}

int32 SZQDialog::PaintFrame(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	if (!Skin->HasTheme())
	{
		return Layer;
	}
	const FVector2f Size(Geometry.GetLocalSize());
	int32 Next = ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), Size, Skin->GetBoxStyle(FZQStyleParts::Get().Modal), 1.0f);
	if (bFrameOrnaments)
	{
		Next = FMath::Max(Next, Skin->DrawOrnament(Elements, Next, Geometry, FVector2f(0.0f, 0.0f), Size, 1.0f));
	}
	return Next;
}

int32 SZQDialog::PaintIndicator(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	if (!Skin->HasTheme())
	{
		return Layer;
	}
	const FVector2f Size(Geometry.GetLocalSize());
	const float Side = FMath::Min(Size.X, Size.Y);
	if (TimeoutSeconds <= 0.0f)
	{
		if (!HasWarningIcon())
		{
			return Layer;
		}
		ZQPaint::DrawIcon(Elements, Layer, Geometry, FName(TEXT("warning")), (Size - FVector2f(Side, Side)) * 0.5f, Side, DestructiveColor);
		return Layer + 1;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const float Seconds = GetShownSeconds();
	FZQRingLook Ring;
	// Kept 4 inside the edge: a ring of 64 has a radius of 28, which makes the digits 21 high.
	Ring.Radius = Side * 0.5f - 4.0f;
	Ring.Thickness = Skin->GetNumber(Parts.Modal, "ring_width", 4.0f);
	Ring.Color = Skin->GetStyleColor(Parts.Modal, "ring_color", Skin->GetColor("accent", FLinearColor::White));
	FZQTextStyle Digits = Skin->GetTextStyle(Parts.ModalTitle);
	Digits.Font = FName(TEXT("mono"));
	Digits.Align = 1;
	Digits.Size = FMath::Max(0.75f * Ring.Radius, 18.0f);
	// The fraction runs smoothly while the number is rounded up: 7.2 of 10 seconds fills 0.72 and
	// shows 8, and 0 appears just when the time is up. TimeoutSeconds is above 0 here because the
	// other case has returned.
	return ZQPaint::DrawCountdownRing(Elements, Layer, Geometry, Size * 0.5f, Ring, FMath::Clamp(FMath::Max(Seconds, 0.0f) / TimeoutSeconds, 0.0f, 1.0f),
		FMath::Max(FMath::CeilToInt(Seconds), 0), Digits, FontResolver);
}

// Paints the buttons and records where they lie, in the row's own coordinates, for HitTestButton.
// The rectangles are cleared first, so a paint that returns early leaves nothing to click.
int32 SZQDialog::PaintButtons(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	ButtonRects.SetNum(Buttons.Num());
	for (FZQDialogButtonRect& Rect : ButtonRects)
	{
		Rect = FZQDialogButtonRect();
	}
	if (!Skin->HasTheme() || Buttons.Num() == 0)
	{
		return Layer;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FVector2f Cell(Geometry.GetLocalSize());
	const int32 Count = Buttons.Num();
	const bool bStacked = MustStackButtons();
	const float Height = bStacked ? (Cell.Y - 12.0f - float(Count - 1) * DialogStackGap) / float(Count) : Cell.Y - 12.0f;
	TArray<float> Widths = MeasureButtonWidths();
	const float Total = ZQButtonRow::FitWidths(Widths, Cell.X, DialogButtonGap, bStacked);
	const bool bCentred = Skin->GetTextStyle(Parts.ModalTitle).Align == 1;
	// A side-by-side row follows the title: centred under a centred title, else against the right
	// edge. In a row of 600 with 400 of buttons it starts at 100 or at 200.
	float X = bStacked ? 0.0f : bCentred ? (Cell.X - Total) * 0.5f : Cell.X - Total;
	float Y = 6.0f;
	const float PressScale = bReduceMotion ? 1.0f : Skin->GetParam("press_scale", 0.98f);
	const bool bMouse = DeviceTracker.Method == 0;
	int32 Top = Layer;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const float Focus = DialogEase(zq::Easing::OutCubic, ButtonFocus.IsValidIndex(Index) ? ButtonFocus[Index] : (Index == FocusedButton ? 1.0f : 0.0f));
		const bool bPressed = Index == PressedButton;
		FZQBoxStyle Box;
		FZQTextStyle Text;
		// Hover shows just while the mouse leads, so a resting pointer does not light a second
		// button during keyboard or gamepad use.
		ResolveButtonStyle(Index, bMouse && Index == HoveredButton ? 1.0f : 0.0f, Focus, bPressed ? 1.0f : 0.0f, Box, Text);
		Text.Align = 1;
		if (bPressed)
		{
			Box.Scale *= PressScale;
		}
		const FVector2f Position(X, Y);
		const FVector2f Size(Widths[Index], Height);
		const int32 AfterBox = ZQPaint::DrawBox(Elements, Layer, Geometry, Position, Size, Box, 1.0f);
		// Text goes two layers above the box and the focus mark four, so the order holds within a
		// button. The return value stays above the highest layer used.
		ZQPaint::DrawText(Elements, Layer + 2, Geometry, Position + FVector2f(8.0f, 0.0f), FVector2f(FMath::Max(Size.X - 16.0f, 1.0f), Size.Y), Buttons[Index].Label, Text, FontResolver,
			1.0f, 1.0f);
		Top = FMath::Max(Top, FMath::Max(AfterBox, Layer + 3));
		if (Index == FocusedButton)
		{
			Top = FMath::Max(Top, Skin->DrawFocus(Elements, Layer + 4, Geometry, Position, Size, Focus, true, FApp::GetCurrentTime(), bReduceMotion));
		}
		FZQDialogButtonRect& Rect = ButtonRects[Index];
		// Taken from the unscaled position and size, so a pressed button drawn smaller keeps its
		// full click area and a release near its edge still counts.
		Rect.Left = Position.X;
		Rect.Top = Position.Y;
		Rect.Right = Position.X + Size.X;
		Rect.Bottom = Position.Y + Size.Y;
		Rect.bValid = true;
		if (bStacked)
		{
			Y += Height + DialogStackGap;
		}
		else
		{
			X += Widths[Index] + DialogButtonGap;
		}
	}
	return FMath::Max(Layer + 6, Top) + 1;
}

// ---- Input ----

bool SZQDialog::AcceptsUser(int32 User) const
{
	// A negative UserIndex lets any user answer. After the answer or once closing has begun, input
	// is no longer taken.
	return !bAnswered && !bClosing && (UserIndex < 0 || UserIndex == User);
}

void SZQDialog::NoteMethodChange(bool bChanged)
{
	if (!bChanged)
	{
		return;
	}
	if (DeviceTracker.Method != 0)
	{
		// Away from the mouse the hover is forgotten, so the next mouse move over the same button
		// counts as a new one and can take the focus again.
		HoveredButton = -1;
	}
	if (FSlateApplication::IsInitialized())
	{
		// Makes Slate ask OnCursorQuery again, so the cursor hides or returns at once instead of
		// at the next mouse move.
		FSlateApplication::Get().QueryCursor();
	}
}

int32 SZQDialog::HitTestButton(const FVector2D& ScreenPosition) const
{
	if (!ButtonRowBox || !ButtonRowBox->HasPainted())
	{
		return -1;
	}
	// The rectangles are local to the button row, so the screen position is converted with the
	// geometry the row was last painted with.
	const FVector2f Local(ButtonRowBox->GetPaintedGeometry().AbsoluteToLocal(ScreenPosition));
	for (int32 Index = 0; Index < ButtonRects.Num(); ++Index)
	{
		const FZQDialogButtonRect& Rect = ButtonRects[Index];
		if (Rect.bValid && Rect.Left < Local.X && Local.X < Rect.Right && Rect.Top < Local.Y && Local.Y < Rect.Bottom)
		{
			return Index;
		}
	}
	return -1;
}

FReply SZQDialog::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	if (!AcceptsUser(int32(InKeyEvent.GetUserIndex())) || ZQKeys::IsIgnoredKey(InKeyEvent))
	{
		return FReply::Unhandled();
	}
	NoteMethodChange(DeviceTracker.HandleKeyDown(InKeyEvent));
	const FKey Key = InKeyEvent.GetKey();
	const bool bRepeat = InKeyEvent.IsRepeat();
	if (ZQKeys::IsBackKey(InKeyEvent))
	{
		// Repeats are ignored for back and accept, so a key still held from before the dialog
		// opened does not answer it. The direction keys below do repeat.
		if (!bRepeat)
		{
			Cancel();
		}
	}
	else if (ZQKeys::IsAcceptKey(InKeyEvent))
	{
		if (!bRepeat)
		{
			PressButton(FocusedButton);
		}
	}
	else if (Key == EKeys::Left || Key == EKeys::Up || Key == EKeys::Gamepad_DPad_Left || Key == EKeys::Gamepad_DPad_Up || (Key == EKeys::Tab && InKeyEvent.IsShiftDown()))
	{
		MoveButtonFocus(-1);
	}
	else if (Key == EKeys::Right || Key == EKeys::Down || Key == EKeys::Gamepad_DPad_Right || Key == EKeys::Gamepad_DPad_Down || Key == EKeys::Tab)
	{
		MoveButtonFocus(1);
	}
	// Keys without a meaning here are handled too, so they do not reach what lies behind the
	// dialog.
	return FReply::Handled();
}

FReply SZQDialog::OnKeyUp(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	return AcceptsUser(int32(InKeyEvent.GetUserIndex())) && !ZQKeys::IsIgnoredKey(InKeyEvent) ? FReply::Handled() : FReply::Unhandled();
}

FReply SZQDialog::OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent& InAnalogInputEvent)
{
	if (!AcceptsUser(int32(InAnalogInputEvent.GetUserIndex())))
	{
		return FReply::Unhandled();
	}
	NoteMethodChange(DeviceTracker.HandleAnalog(InAnalogInputEvent));
	const FKey Key = InAnalogInputEvent.GetKey();
	const float Value = InAnalogInputEvent.GetAnalogValue();
	const bool bX = Key == EKeys::Gamepad_LeftX;
	if (bX || Key == EKeys::Gamepad_LeftY)
	{
		bool& bArmed = bX ? bStickXArmed : bStickYArmed;
		// Two limits keep a trembling stick from moving twice: a move needs 0.5, and the next one
		// waits until the axis has fallen below 0.35. The values 0.6, 0.45, 0.6 give one move;
		// 0.6, 0.2, 0.6 give two. The axes are armed separately.
		if (FMath::Abs(Value) < 0.35f)
		{
			bArmed = true;
		}
		else if (FMath::Abs(Value) >= 0.5f && bArmed)
		{
			bArmed = false;
			// Pushing the stick up gives a positive Y, which means the previous button, hence the
			// opposite sign from X.
			MoveButtonFocus(bX ? (Value > 0.0f ? 1 : -1) : (Value > 0.0f ? -1 : 1));
		}
	}
	return FReply::Handled();
}

FReply SZQDialog::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!AcceptsUser(int32(MouseEvent.GetUserIndex())))
	{
		return FReply::Unhandled();
	}
	NoteMethodChange(DeviceTracker.HandleMouseButton());
	const FKey Button = MouseEvent.GetEffectingButton();
	if (Button == EKeys::ThumbMouseButton)
	{
		Cancel();
	}
	else if (Button == EKeys::LeftMouseButton)
	{
		// The press is just remembered here; the button answers in OnMouseButtonUp if the release
		// is on the same one, so dragging off it takes the click back.
		PressedButton = HitTestButton(MouseEvent.GetScreenSpacePosition());
		if (Buttons.IsValidIndex(PressedButton))
		{
			FocusedButton = PressedButton;
		}
	}
	return FReply::Handled();
}

FReply SZQDialog::OnMouseButtonDoubleClick(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// Slate sends a double click in place of the second press, so without this a quick second
	// click would not register.
	return OnMouseButtonDown(MyGeometry, MouseEvent);
}

FReply SZQDialog::OnMouseButtonUp(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!AcceptsUser(int32(MouseEvent.GetUserIndex())))
	{
		return FReply::Unhandled();
	}
	const int32 Pressed = PressedButton;
	// Cleared before the release is judged, so a press does not outlive its release, wherever that
	// lands and whichever mouse button it was.
	PressedButton = -1;
	if (MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton && Pressed >= 0 && HitTestButton(MouseEvent.GetScreenSpacePosition()) == Pressed)
	{
		PressButton(Pressed);
	}
	return FReply::Handled();
}

FReply SZQDialog::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!AcceptsUser(int32(MouseEvent.GetUserIndex())))
	{
		return FReply::Unhandled();
	}
	const float Scale = MyGeometry.GetAccumulatedLayoutTransformScale() > 0.0f ? MyGeometry.GetAccumulatedLayoutTransformScale() : 1.0f;
	NoteMethodChange(DeviceTracker.HandleMouseMove(MouseEvent, FApp::GetCurrentTime(), Scale));
	const int32 Hovered = HitTestButton(MouseEvent.GetScreenSpacePosition());
	if (Hovered != HoveredButton)
	{
		HoveredButton = Hovered;
		// The focus follows the pointer just when it enters another button, the mouse leads and no
		// button is held. A pointer at rest therefore does not pull the focus back from the
		// keyboard.
		if (DeviceTracker.Method == 0 && Hovered >= 0 && PressedButton < 0 && Hovered != FocusedButton)
		{
			FocusedButton = Hovered;
			Sounds.Play(TEXT("hover"), 0.7f);
		}
	}
	return FReply::Handled();
}

FReply SZQDialog::OnMouseWheel(const FGeometry&, const FPointerEvent& MouseEvent)
{
	return AcceptsUser(int32(MouseEvent.GetUserIndex())) ? FReply::Handled() : FReply::Unhandled();
}

FCursorReply SZQDialog::OnCursorQuery(const FGeometry&, const FPointerEvent&) const
{
	return DeviceTracker.Method == 2 ? FCursorReply::Cursor(EMouseCursor::None) : FCursorReply::Unhandled();
}

FNavigationReply SZQDialog::OnNavigation(const FGeometry&, const FNavigationEvent&)
{
	// Slate's own navigation is stopped so it cannot carry the focus out of the dialog; OnKeyDown
	// and the stick move it between the buttons.
	return FNavigationReply::Stop();
}
