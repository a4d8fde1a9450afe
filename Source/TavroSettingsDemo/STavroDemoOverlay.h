// The demo's widget over the game viewport: the style panel (title, hint, the twenty styles with
// swatches and the "In use" badge, Apply and Close prompts) and the version badge of the main menu,
// both in the colours and fonts of the current theme.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateBrush.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SScrollBox;
class SVerticalBox;
struct FKey;
struct FTavroInputGlyph;

// What the overlay sees of the demo subsystem that owns it; once the subsystem is gone the owner
// answers that it is not alive and its calls do nothing.
class ITavroDemoOverlayOwner
{
public:
	virtual ~ITavroDemoOverlayOwner() = default;
	virtual bool IsOwnerAlive() const = 0;
	virtual void ApplyStyleAt(int32 Index) = 0;
	virtual void CloseOverlay() = 0;
};

class STavroDemoOverlay : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(STavroDemoOverlay) {}
		SLATE_ARGUMENT(TSharedPtr<ITavroDemoOverlayOwner>, Owner)
	SLATE_END_ARGS()

	~STavroDemoOverlay() override;

	void Construct(const FArguments& InArgs);

	// Showing selects the current style's row (row 0 without one) and builds the panel; hiding
	// empties it.
	void SetShown(bool bInShown);
	// Moves the highlight by a signed step, wrapping both ways; applies nothing.
	void MoveSelection(int32 Step);
	// The current theme's colours and fonts again, the prompts for a controller or the keyboard.
	void ApplyLook(bool bInControllerPrompts);
	void SetVersionBadgeShown(bool bInShown);

	bool IsShown() const { return bShown; }
	int32 GetSelectedIndex() const { return SelectedIndex; }
	bool IsVersionBadgeShown() const { return bVersionBadgeShown; }
	bool ShowsControllerPrompts() const { return bControllerPrompts; }
	const TArray<TSharedRef<SWidget>>& GetRowWidgets() const { return RowWidgets; }
	// The panel's card, for telling a click on it from one around it.
	const TSharedPtr<SWidget>& GetPanelCard() const { return PanelCard; }

private:
	void BuildPanel();
	TSharedRef<SWidget> MakeStyleRow(int32 Index);
	TSharedRef<SWidget> MakePrompt(const FKey& Key, const FText& Label, const FSlateFontInfo& Font, float Size);
	TSharedRef<SWidget> MakeKeyGlyph(const FKey& Key, float Size);
	void ScrollSelectionIntoView();
	EVisibility GetPanelVisibility() const;
	bool IsOwnerAlive() const;

	TSharedPtr<ITavroDemoOverlayOwner> Owner;
	TSharedPtr<SVerticalBox> BadgeBox;
	TSharedPtr<SVerticalBox> PanelBox;
	TSharedPtr<SScrollBox> StyleList;
	TSharedPtr<SWidget> PanelCard;
	TArray<TSharedRef<SWidget>> RowWidgets;
	bool bShown = false;
	bool bControllerPrompts = false;
	bool bVersionBadgeShown = false;
	int32 SelectedIndex = 0;

	FLinearColor SurfaceColor;
	FLinearColor RaisedColor;
	FLinearColor LineColor;
	FLinearColor InkColor;
	FLinearColor TextColor;
	FLinearColor MutedColor;
	FLinearColor AccentColor;
	FSlateFontInfo TitleFont;
	FSlateFontInfo BodyFont;
	FSlateFontInfo SmallFont;

	FSlateBrush PanelBrush;
	FSlateBrush SelectedRowBrush;
	FSlateBrush BadgeBrush;
	FSlateBrush KeycapBrush;
	FSlateBrush DotBrush;
	FSlateBrush SwatchFrameBrush;
	FSlateBrush BackdropBrush;
	TArray<FLinearColor> SwatchColors;
	// They keep the glyphs' brushes alive while the prompts exist.
	TArray<TSharedRef<FTavroInputGlyph>> Glyphs;
};
