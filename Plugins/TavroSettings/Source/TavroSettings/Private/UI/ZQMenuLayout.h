// The settings menu's layout record: where the panel, header, page strip, row list, detail pane
// and prompts lie in the menu's layout units, with the row figures and the arrangement's flags;
// the four arrangements of the theme and the compact fallback that compute it.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"

#include <string>

struct FZQMenuLayout;

// A rectangle from the viewport's top left; all 0 when not set.
struct FZQMenuRect
{
	float X = 0.0f;
	float Y = 0.0f;
	float W = 0.0f;
	float H = 0.0f;

	bool HasArea() const { return W > 0.0f && H > 0.0f; }
	float Right() const { return X + W; }
	float Bottom() const { return Y + H; }
};

// What the arrangements read of the menu's look: the theme's layout kind and metrics, the figures
// of a few style parts, and the row figures the menu measures.
class IZQMenuLayoutLook
{
public:
	virtual ~IZQMenuLayoutLook() = default;
	// "tabs" without a theme.
	virtual FString GetLayoutKind() const = 0;
	virtual float GetMetric(const std::string& Name, float Default) const = 0;
	// The padding of box part "panel".
	virtual FMargin GetPanelPadding() const = 0;
	// The height of "Ag" in the text style of part "subtitle" at scale 1.
	virtual float GetSubtitleTextHeight() const = 0;
	// The compact layout draws its panel: part "panel" is visible and the tab text stands out
	// poorly against the theme's background.
	virtual bool WantsCompactPanel() const = 0;
	// Row, section and gap figures and the margin into the layout; the prompts bar height.
	virtual void MeasureLayoutBasics(FZQMenuLayout& Layout, bool bDense, float& PromptsHeight) const = 0;
};

// What an arrangement is asked for.
struct FZQMenuLayoutOptions
{
	bool bHandheld = false;
	bool bNoTitle = false;
	bool bDense = false;
	bool bForceDetailsOnDemand = false;
	bool bAllowDetailsOnDemand = false;
	float MaxWidth = TNumericLimits<float>::Max();
	float MinRows = 4.0f;
};

struct FZQMenuLayout
{
	FVector2f ViewportSize = FVector2f(0.0f, 0.0f);
	// The theme's layout kind as read.
	FString Kind;
	bool bCompact = false;
	bool bDetailBand = false;
	// False: the pages show as a rail.
	bool bTabs = true;
	bool bIconRail = false;
	bool bNoTitle = false;
	bool bDetailsOnDemand = false;
	bool bDetailDrawer = false;
	bool bFactsOnRows = false;
	bool bHandheld = false;
	// The 16:9 stage inside the safe area.
	float ContentX = 0.0f;
	float ContentY = 0.0f;
	float ContentWidth = 0.0f;
	float ContentHeight = 0.0f;
	float Margin = 24.0f;
	float MinRows = 4.0f;
	float ColumnX = 0.0f;
	float ColumnWidth = 0.0f;
	float ColumnGap = 0.0f;
	FZQMenuRect Panel;
	FZQMenuRect Header;
	FZQMenuRect Title;
	FZQMenuRect PageHeader;
	FZQMenuRect Tabs;
	FZQMenuRect Rail;
	// Its height is the list viewport's.
	FZQMenuRect List;
	FZQMenuRect Detail;
	FZQMenuRect Band;
	float ListHeightBesideBand = 0.0f;
	float BandGrowth = 0.0f;
	FZQMenuRect Prompts;
	float RowHeight = 60.0f;
	float SectionHeight = 56.0f;
	float RowGap = 4.0f;
	float ValueColumnScale = 1.0f;

	// One arrangement of the theme's kind for the available size, else the compact layout.
	void Compute(float Width, float Height, const FZQMenuLayoutOptions& Options, const IZQMenuLayoutLook& Look);
	void ComputeCompact(float Width, float Height, const FZQMenuLayoutOptions& Options, const IZQMenuLayoutLook& Look);
	// The list holds MinRows rows under a section heading.
	bool HasRoomForRows() const;

	// "compact" or the kind, then ", icon rail", the detail phrase (", details on demand",
	// ", detail band" or ", detail column"), ", no title" and ", facts on the rows" as they hold.
	FString Describe() const;
};
