// The style panel and the version badge over the game viewport, rebuilt from the current theme.
#include "STavroDemoOverlay.h"

#include "Brushes/SlateRoundedBoxBrush.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"
#include "TavroDemoStyles.h"
#include "TavroSettingsInputTypes.h"
#include "TavroSettingsLibrary.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

// The overlay is laid out once in Construct and filled by BuildPanel, which remakes the badge and,
// while the panel is shown, its rows and prompts. ApplyLook fetches colours, fonts and brushes
// from the theme and then rebuilds, because widgets copy colours and fonts when they are made. The
// highlight needs no rebuild: rows poll SelectedIndex, which hovering, pressing and MoveSelection
// change. Applying a style and closing are passed to the owner. Widgets hold the addresses of the
// brush members, so those brushes must live as long as the widgets do.
#define LOCTEXT_NAMESPACE "TavroSettingsDemo"

namespace
{
	// A style row: hovering highlights it, a button press on it is handled (the left button applies).
	class STavroDemoStyleRow final : public SCompoundWidget
	{
	public:
		SLATE_BEGIN_ARGS(STavroDemoStyleRow) {}
			SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs, TFunction<void()> InOnHovered, TFunction<void()> InOnLeftPressed)
		{
			OnHovered = MoveTemp(InOnHovered);
			OnLeftPressed = MoveTemp(InOnLeftPressed);
			ChildSlot[InArgs._Content.Widget];
		}

		void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override
		{
			SCompoundWidget::OnMouseEnter(MyGeometry, MouseEvent);
			OnHovered();
		}

		FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent) override
		{
			if (MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton)
			{
				OnLeftPressed();
			}
			// Handling every button ends the bubbling here, so the widgets around the row do not
			// see the press.
			return FReply::Handled();
		}

	private:
		// Both callbacks are called without a test, so Construct must receive callable ones.
		TFunction<void()> OnHovered;
		TFunction<void()> OnLeftPressed;
	};

	FLinearColor WithAlpha(FLinearColor Color, float Alpha)
	{
		Color.A = Alpha;
		return Color;
	}

	FSlateBrush RoundedBox(const FLinearColor& Fill, float Radius, const FLinearColor& Outline = FLinearColor::Transparent, float OutlineWidth = 0.0f)
	{
		// The return converts to a plain FSlateBrush, the type of the members it is assigned to.
		return FSlateRoundedBoxBrush(Fill, Radius, Outline, OutlineWidth);
	}

	const FKey ApplyKeyboardKey = EKeys::Enter;
	const FKey CloseKeyboardKey = EKeys::Escape;
}

STavroDemoOverlay::~STavroDemoOverlay() = default;

void STavroDemoOverlay::Construct(const FArguments& InArgs)
{
	Owner = InArgs._Owner;
	BackdropBrush = FSlateBrush();
	// Draws nothing: the backdrop is there only to catch presses, and unselected rows borrow the
	// same brush as their background.
	BackdropBrush.DrawAs = ESlateBrushDrawType::NoDrawType;
	// The overlay's own area lets the pointer through and leaves hit testing to its children.
	// While the panel is hidden none of them takes a press: backdrop and card are collapsed and
	// the badge is hit-test invisible.
	SetVisibility(EVisibility::SelfHitTestInvisible);

	// One bound attribute drives both backdrop and card, so a change of bShown shows or hides them
	// together.
	const TAttribute<EVisibility> PanelVisibility = TAttribute<EVisibility>::CreateSP(this, &STavroDemoOverlay::GetPanelVisibility);
	// Later slots lie on top of earlier ones, so the card covers the backdrop and only a press
	// around the card lands on the backdrop and closes the panel.
	ChildSlot
	[
		SNew(SOverlay)
		.Visibility(EVisibility::SelfHitTestInvisible)
		+ SOverlay::Slot()
		[
			SNew(SBorder)
			.BorderImage(&BackdropBrush)
			.Visibility(PanelVisibility)
			.OnMouseButtonDown_Lambda([WeakOwner = TWeakPtr<ITavroDemoOverlayOwner>(Owner)](const FGeometry&, const FPointerEvent&) {
				// The handler holds the owner weakly; the pin keeps it alive for the length of the
				// call.
				if (const TSharedPtr<ITavroDemoOverlayOwner> Pinned = WeakOwner.Pin())
				{
					Pinned->CloseOverlay();
				}
				return FReply::Handled();
			})
		]
		+ SOverlay::Slot()
		.HAlign(HAlign_Left)
		.VAlign(VAlign_Bottom)
		.Padding(FMargin(56.0f, 0.0f, 0.0f, 42.0f))
		[
			SAssignNew(BadgeBox, SVerticalBox)
			.Visibility(EVisibility::HitTestInvisible)
		]
		+ SOverlay::Slot()
		.HAlign(HAlign_Right)
		.VAlign(VAlign_Top)
		.Padding(FMargin(0.0f, 44.0f, 56.0f, 100.0f))
		[
			SAssignNew(PanelCard, SBox)
			.WidthOverride(440.0f)
			.Visibility(PanelVisibility)
			[
				SNew(SBorder)
				.BorderImage(&PanelBrush)
				.Padding(FMargin(0.0f, 22.0f, 0.0f, 18.0f))
				[
					SAssignNew(PanelBox, SVerticalBox)
				]
			]
		]
	];
	// Made once and held by the member, since BuildPanel takes this same scroll box out of the
	// panel and puts it back at each rebuild.
	StyleList = SNew(SScrollBox).ScrollBarThickness(FVector2D(4.0, 4.0));
	// Must come last: it ends in BuildPanel, which uses BadgeBox, PanelBox and StyleList without
	// testing them.
	ApplyLook(false);
}

bool STavroDemoOverlay::IsOwnerAlive() const
{
	// Also asked before the current style is looked up, so without a live owner no row counts as
	// in use.
	return Owner && Owner->IsOwnerAlive();
}

EVisibility STavroDemoOverlay::GetPanelVisibility() const
{
	return bShown ? EVisibility::Visible : EVisibility::Collapsed;
}

void STavroDemoOverlay::ApplyLook(bool bInControllerPrompts)
{
	bControllerPrompts = bInControllerPrompts;
	const FString CurrentTheme;
	SurfaceColor = UTavroSettingsLibrary::GetThemeColor(TEXT("surface"), CurrentTheme);
	RaisedColor = UTavroSettingsLibrary::GetThemeColor(TEXT("raised"), CurrentTheme);
	LineColor = UTavroSettingsLibrary::GetThemeColor(TEXT("line"), CurrentTheme);
	InkColor = UTavroSettingsLibrary::GetThemeColor(TEXT("ink"), CurrentTheme);
	TextColor = UTavroSettingsLibrary::GetThemeColor(TEXT("text"), CurrentTheme);
	MutedColor = UTavroSettingsLibrary::GetThemeColor(TEXT("muted"), CurrentTheme);
	AccentColor = UTavroSettingsLibrary::GetThemeColor(TEXT("accent"), CurrentTheme);
	TitleFont = UTavroSettingsLibrary::GetThemeFont(TEXT("title"), 30.0f, CurrentTheme);
	BodyFont = UTavroSettingsLibrary::GetThemeFont(TEXT("body"), 21.0f, CurrentTheme);
	SmallFont = UTavroSettingsLibrary::GetThemeFont(TEXT("body"), 17.0f, CurrentTheme);

	// The fill is made opaque and the outline's alpha is raised to at least 0.35: a theme line at
	// 0.1 is drawn at 0.35, one at 0.5 stays at 0.5.
	PanelBrush = RoundedBox(WithAlpha(SurfaceColor, 1.0f), 6.0f, WithAlpha(LineColor, FMath::Max(LineColor.A, 0.35f)), 1.0f);
	SelectedRowBrush = RoundedBox(WithAlpha(RaisedColor, 1.0f), 4.0f, AccentColor, 1.5f);
	BadgeBrush = RoundedBox(WithAlpha(SurfaceColor, 0.72f), 4.0f);
	// A fill with alpha 0 leaves just the outline, with the panel showing through the keycap.
	KeycapBrush = RoundedBox(WithAlpha(SurfaceColor, 0.0f), 4.0f, InkColor, 1.5f);
	// Radius 5 turns the 10 by 10 box in MakeStyleRow into a round dot.
	DotBrush = RoundedBox(AccentColor, 5.0f);
	SwatchFrameBrush = FSlateBrush();
	SwatchFrameBrush.TintColor = FSlateColor(WithAlpha(MutedColor, 0.6f));

	SwatchColors.Reset();
	for (const FTavroDemoStyle& Style : TavroDemoStyles::GetStyles())
	{
		// Each swatch takes the accent of its own style, not of the current theme. The order
		// follows GetStyles, so a row's index also finds its colour.
		SwatchColors.Add(UTavroSettingsLibrary::GetThemeColor(TEXT("accent"), Style.Id));
	}
	BuildPanel();
}

void STavroDemoOverlay::SetVersionBadgeShown(bool bInShown)
{
	if (bVersionBadgeShown != bInShown)
	{
		bVersionBadgeShown = bInShown;
		// The badge has no rebuild of its own, so an open panel is remade along with it.
		BuildPanel();
	}
}

void STavroDemoOverlay::SetShown(bool bInShown)
{
	// Returning early keeps the highlight where it is when an open panel is shown again.
	if (bShown == bInShown)
	{
		return;
	}
	bShown = bInShown;
	if (bShown)
	{
		const int32 Current = IsOwnerAlive() ? TavroDemoStyles::GetCurrentIndex() : INDEX_NONE;
		SelectedIndex = Current == INDEX_NONE ? 0 : Current;
	}
	// Comes after the selection is set, because the rebuild scrolls to that row. On hiding it
	// empties the card.
	BuildPanel();
}

void STavroDemoOverlay::MoveSelection(int32 Step)
{
	const int32 Count = TavroDemoStyles::GetStyles().Num();
	if (Count < 1)
	{
		return;
	}
	// The inner remainder can be negative, so Count is added before the second one. With 20
	// styles, a step of -1 from row 0 gives -1, then 19; a step of 1 from row 19 gives 0.
	SelectedIndex = (Count + (SelectedIndex + Step) % Count) % Count;
	ScrollSelectionIntoView();
}

void STavroDemoOverlay::ScrollSelectionIntoView()
{
	// There are no rows while the panel is hidden, so moving the selection then changes only the
	// index. The false argument makes the list jump without animation.
	if (StyleList && RowWidgets.IsValidIndex(SelectedIndex))
	{
		StyleList->ScrollDescendantIntoView(RowWidgets[SelectedIndex], false);
	}
}

void STavroDemoOverlay::BuildPanel()
{
	Glyphs.Reset();
	// The badge is handled ahead of the bShown test because it can be visible while the panel is
	// not.
	BadgeBox->ClearChildren();
	if (bVersionBadgeShown)
	{
		const FText Version = FText::FromString(TavroDemoStyles::GetPluginVersion());
		BadgeBox->AddSlot()
		.AutoHeight()
		[
			SNew(SBorder)
			.BorderImage(&BadgeBrush)
			.Padding(FMargin(14.0f, 10.0f, 14.0f, 10.0f))
			[
				SNew(STextBlock)
				.Text(FText::Format(LOCTEXT("VersionLine", "Tavro Settings demo {0}"), Version))
				.Font(SmallFont)
				.ColorAndOpacity(MutedColor)
			]
		];
	}

	// Cleared before the test as well, so hiding drops the rows instead of leaving them in a
	// collapsed card.
	PanelBox->ClearChildren();
	RowWidgets.Reset();
	StyleList->ClearChildren();
	if (!bShown)
	{
		return;
	}
	const int32 Count = TavroDemoStyles::GetStyles().Num();
	PanelBox->AddSlot()
	.AutoHeight()
	.Padding(24.0f, 0.0f, 24.0f, 4.0f)
	[
		SNew(STextBlock)
		.Text(LOCTEXT("ListTitle", "Styles"))
		.Font(TitleFont)
		.ColorAndOpacity(InkColor)
	];
	PanelBox->AddSlot()
	.AutoHeight()
	.Padding(24.0f, 0.0f, 24.0f, 14.0f)
	[
		SNew(STextBlock)
		.Text(FText::Format(LOCTEXT("ListHint", "{0} styles ship with Tavro Settings. Each one applies at once."), FText::AsNumber(Count)))
		.Font(SmallFont)
		.ColorAndOpacity(MutedColor)
		.AutoWrapText(true)
	];
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const TSharedRef<SWidget> Row = MakeStyleRow(Index);
		// Added in style order, which lets SelectedIndex address a style and its row alike.
		RowWidgets.Add(Row);
		StyleList->AddSlot()[Row];
	}
	// The list gets the height that the title, hint and prompts leave over, so a long list scrolls
	// and the prompts stay in view.
	PanelBox->AddSlot()
	.FillHeight(1.0f)
	[
		StyleList.ToSharedRef()
	];
	// The prompts only picture the keys; this widget handles no key input itself.
	PanelBox->AddSlot()
	.AutoHeight()
	.Padding(24.0f, 16.0f, 24.0f, 0.0f)
	[
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		[
			MakePrompt(bControllerPrompts ? EKeys::Gamepad_FaceButton_Bottom : ApplyKeyboardKey, LOCTEXT("ApplyPrompt", "Apply"), SmallFont, 28.0f)
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.Padding(24.0f, 0.0f, 0.0f, 0.0f)
		[
			MakePrompt(bControllerPrompts ? EKeys::Gamepad_FaceButton_Right : CloseKeyboardKey, LOCTEXT("ClosePrompt", "Close"), SmallFont, 28.0f)
		]
	];
	// Scrolling has to wait until the new rows are in the list and the list is back in the panel.
	ScrollSelectionIntoView();
}

TSharedRef<SWidget> STavroDemoOverlay::MakeStyleRow(int32 Index)
{
	// Fixed when the row is built, unlike the highlight, so the mark moves to another style only
	// at the next rebuild.
	const bool bInUse = IsOwnerAlive() && Index == TavroDemoStyles::GetCurrentIndex();
	const FLinearColor Swatch = SwatchColors.IsValidIndex(Index) ? SwatchColors[Index] : AccentColor;
	const TArray<FTavroDemoStyle>& Styles = TavroDemoStyles::GetStyles();
	const FText Name = Styles.IsValidIndex(Index) ? Styles[Index].Name : FText::GetEmpty();
	// The overlay holds its rows and the rows hold these callbacks; a shared pointer here would
	// close a cycle and keep the overlay alive.
	TWeakPtr<STavroDemoOverlay> WeakSelf = StaticCastSharedRef<STavroDemoOverlay>(AsShared());

	auto OnHovered = [WeakSelf, Index]() {
		if (const TSharedPtr<STavroDemoOverlay> Self = WeakSelf.Pin())
		{
			// Hovering sets the index that MoveSelection steps from, but does not scroll, so the
			// list stays still under the pointer.
			Self->SelectedIndex = Index;
		}
	};
	auto OnLeftPressed = [WeakSelf, Index]() {
		if (const TSharedPtr<STavroDemoOverlay> Self = WeakSelf.Pin())
		{
			Self->SelectedIndex = Index;
			if (Self->IsOwnerAlive())
			{
				Self->Owner->ApplyStyleAt(Index);
			}
		}
	};
	// Polled by the row's border, so the highlight follows SelectedIndex. It captures the raw this
	// and returns addresses of members, so a row must not be drawn once the overlay is gone.
	auto RowBrush = [this, Index]() { return SelectedIndex == Index ? &SelectedRowBrush : &BackdropBrush; };
	// Being in use outranks being selected: the applied style keeps the accent colour even under
	// the highlight.
	auto NameColor = [this, Index, bInUse]() { return FSlateColor(bInUse ? AccentColor : SelectedIndex == Index ? InkColor : TextColor); };

	// The swatch is a 14 by 14 frame whose padding of 1 leaves a 12 by 12 square of the style's
	// accent. Every row contains the "In use" label and dot, collapsed where they do not apply.
	return SNew(SBox)
		.HeightOverride(34.0f)
		.Padding(FMargin(10.0f, 1.0f, 10.0f, 1.0f))
		[
			SNew(STavroDemoStyleRow, OnHovered, OnLeftPressed)
			[
				SNew(SBorder)
				.BorderImage_Lambda(RowBrush)
				.Padding(FMargin(14.0f, 0.0f, 14.0f, 0.0f))
				.VAlign(VAlign_Center)
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot()
					.AutoWidth()
					.VAlign(VAlign_Center)
					.Padding(0.0f, 0.0f, 14.0f, 0.0f)
					[
						SNew(SBox)
						.WidthOverride(14.0f)
						.HeightOverride(14.0f)
						[
							SNew(SBorder)
							.BorderImage(&SwatchFrameBrush)
							.Padding(1.0f)
							[
								SNew(SImage)
								.Image(FCoreStyle::Get().GetBrush(TEXT("WhiteBrush")))
								.ColorAndOpacity(FSlateColor(WithAlpha(Swatch, 1.0f)))
							]
						]
					]
					+ SHorizontalBox::Slot()
					.FillWidth(1.0f)
					.VAlign(VAlign_Center)
					[
						SNew(STextBlock)
						.Text(Name)
						.Font(BodyFont)
						.ColorAndOpacity_Lambda(NameColor)
					]
					+ SHorizontalBox::Slot()
					.AutoWidth()
					.VAlign(VAlign_Center)
					[
						SNew(SHorizontalBox)
						.Visibility(bInUse ? EVisibility::HitTestInvisible : EVisibility::Collapsed)
						+ SHorizontalBox::Slot()
						.AutoWidth()
						.VAlign(VAlign_Center)
						[
							SNew(STextBlock)
							.Text(LOCTEXT("InUse", "In use"))
							.Font(SmallFont)
							.ColorAndOpacity(MutedColor)
						]
						+ SHorizontalBox::Slot()
						.AutoWidth()
						.VAlign(VAlign_Center)
						.Padding(10.0f, 0.0f, 0.0f, 0.0f)
						[
							SNew(SBox)
							.WidthOverride(10.0f)
							.HeightOverride(10.0f)
							[
								SNew(SImage)
								.Image(&DotBrush)
							]
						]
					]
				]
			]
		];
}

// Size sets only the glyph; the label keeps the size of its own font.
TSharedRef<SWidget> STavroDemoOverlay::MakePrompt(const FKey& Key, const FText& Label, const FSlateFontInfo& Font, float Size)
{
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			MakeKeyGlyph(Key, Size)
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(10.0f, 0.0f, 0.0f, 0.0f)
		[
			SNew(STextBlock)
			.Text(Label)
			.Font(Font)
			.ColorAndOpacity(TextColor)
		];
}

TSharedRef<SWidget> STavroDemoOverlay::MakeKeyGlyph(const FKey& Key, float Size)
{
	// Each glyph is allocated separately, so the brush addresses given to the images stay valid
	// when the Glyphs array grows.
	const TSharedRef<FTavroInputGlyph> Glyph = MakeShared<FTavroInputGlyph>(UTavroSettingsLibrary::GetInputGlyph(Key, ETavroGlyphFamily::Auto, Size));
	Glyphs.Add(Glyph);
	const FSlateFontInfo GlyphFont = UTavroSettingsLibrary::GetThemeFont(TEXT("bold"), Size * 0.5f, FString());
	if (Glyph->bKeycap)
	{
		// Both branches are cast to SWidget because the conditional operator needs one common
		// type.
		TSharedRef<SWidget> Content = Glyph->bHasBrush
			? StaticCastSharedRef<SWidget>(SNew(SImage).Image(&Glyph->Brush).ColorAndOpacity(FSlateColor(InkColor)))
			: StaticCastSharedRef<SWidget>(SNew(STextBlock).Text(Glyph->Text).Font(GlyphFont).ColorAndOpacity(InkColor));
		// KeycapWidth is a multiple of the height and never narrows the cap below a square: at
		// size 28, a width of 1.5 gives 42 and one of 0.5 still gives 28.
		return SNew(SBox)
			.HeightOverride(Size)
			.WidthOverride(Size * FMath::Max(Glyph->KeycapWidth, 1.0f))
			[
				SNew(SBorder)
				.BorderImage(&KeycapBrush)
				.Padding(FMargin(0.22f * Size, 0.0f, 0.22f * Size, 0.0f))
				.HAlign(HAlign_Center)
				.VAlign(VAlign_Center)
				[
					Content
				]
			];
	}
	// Without a keycap the glyph is stacked: the plate, if there is one, goes in first so that the
	// icon or text is drawn over it.
	const TSharedRef<SOverlay> Layers = SNew(SOverlay);
	if (Glyph->bHasPlate)
	{
		Layers->AddSlot()[SNew(SImage).Image(&Glyph->Plate).ColorAndOpacity(FSlateColor(InkColor))];
	}
	if (Glyph->bHasBrush)
	{
		// On a plate the icon reads as cut out of it.
		Layers->AddSlot()[SNew(SImage).Image(&Glyph->Brush).ColorAndOpacity(FSlateColor(Glyph->bHasPlate ? SurfaceColor : InkColor))];
	}
	else
	{
		Layers->AddSlot()
		.HAlign(HAlign_Center)
		.VAlign(VAlign_Center)
		[
			SNew(STextBlock).Text(Glyph->Text).Font(GlyphFont).ColorAndOpacity(InkColor)
		];
	}
	return SNew(SBox)
		.WidthOverride(Size)
		.HeightOverride(Size)
		[
			Layers
		];
}

#undef LOCTEXT_NAMESPACE
