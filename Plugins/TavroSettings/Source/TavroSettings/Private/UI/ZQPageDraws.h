// What the page painter keeps from frame to frame: each label it draws with what it was made from,
// the page items' looks, what the page, tab strip, rail, row list, focus frame and prompts bar read
// from the look, and the strip's page keys, so that a frame whose page texts, look, fonts and room
// are those of the last one only draws.
#pragma once

#include "CoreMinimal.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"

class FSlateWindowElementList;
class FZQMenuSkin;
struct FGeometry;

// What a kept label depends on beside its text: the skin's look revision, the process-wide fonts'
// generation, the text revision of the localization manager, the room it was fitted to and the
// painter's own inputs (blend weights, alignment) that chose its style.
struct FZQLabelInputs
{
	uint32 LookRevision = 0;
	uint32 FontGeneration = 0;
	uint16 TextRevision = 0;
	float Width = 0.0f;
	FVector4f Style = FVector4f(0.0f, 0.0f, 0.0f, 0.0f);

	// These inputs for a label fitted to the width and styled by the painter's inputs.
	FZQLabelInputs For(float InWidth, const FVector4f& InStyle) const
	{
		FZQLabelInputs Inputs = *this;
		Inputs.Width = InWidth;
		Inputs.Style = InStyle;
		return Inputs;
	}

	bool operator==(const FZQLabelInputs& Other) const = default;
};

// One label as last drawn: the text it shows, made ready in its style.
struct FZQLabelDraw
{
	// Whether the label can be drawn again as kept: the same inputs, the same text (the same text
	// data, or equal characters, which then become the kept text) and a prepared text still current
	// at the geometry.
	bool IsFor(const FText& Label, const FZQLabelInputs& Inputs, const FGeometry& Geometry);
	void Keep(const FText& Label, const FZQLabelInputs& Inputs);

	FText Label;
	FZQLabelInputs Inputs;
	FZQPreparedText Prepared;
	bool bKept = false;
};

// A tab's or rail item's look between its base, hover and selected looks, kept for its part (a
// page's item turns from rail item to tab when the layout changes with the size) and weights.
struct FZQItemLook
{
	FZQBoxStyle Box;
	bool bBoxVisible = false;
	FZQTextStyle Text;
	FName Part;
	float Selection = 0.0f;
	float Hover = 0.0f;
	uint32 LookRevision = 0;
	bool bKept = false;
};

// A page's item in the rail or tab strip: its look, its label, a rail item's number and the label
// width a tab is measured from.
struct FZQPageItemDraw
{
	FZQItemLook Look;
	FZQLabelDraw Label;
	FText Number;
	FZQLabelDraw NumberLabel;
	FText MeasuredLabel;
	FZQLabelInputs MeasuredInputs;
	float MeasuredWidth = 0.0f;
	bool bMeasured = false;
};

// The tab strip's numbers and words from the look, read again when the look changes.
struct FZQTabStripLook
{
	FZQBoxStyle Strip;
	FZQBoxStyle Indicator;
	float Gap = 0.0f;
	bool bCentred = true;
	float GlyphSize = 30.0f;
	float SidePadding = 12.0f;
	float MinWidth = 64.0f;
	float IconSize = 0.0f;
	float SelectedSize = 20.0f;
	float ChevronSize = 12.0f;
	FLinearColor ChevronColor = FLinearColor::White;
	// The indicator: its kind, bar thickness and inset, and whether the look gives a pill its radius.
	bool bBlock = false;
	bool bPill = false;
	bool bBar = false;
	bool bNotch = false;
	float Thickness = 3.0f;
	float Inset = 12.0f;
	bool bIndicatorRadius = false;
	uint32 LookRevision = 0;
	bool bKept = false;
};

// The rail's numbers and words from the look, and its item height measured in its fonts, read
// again when the look or the fonts change.
struct FZQRailLook
{
	FZQBoxStyle Rail;
	FZQBoxStyle Indicator;
	FZQTextStyle Text;
	float ItemHeight = 56.0f;
	float IconSize = 0.0f;
	bool bIndex = false;
	bool bBlock = false;
	bool bPill = false;
	bool bBar = false;
	bool bNotch = false;
	float Thickness = 4.0f;
	uint32 LookRevision = 0;
	uint32 FontGeneration = 0;
	bool bKept = false;
};

// The page's boxes, title styles, page motion and distance from the look, read again when the look
// changes.
struct FZQPageLook
{
	FZQBoxStyle Panel;
	FZQBoxStyle Header;
	FZQTextStyle Title;
	FZQTextStyle Subtitle;
	FZQTextStyle Badge;
	FZQBoxStyle BadgeBox;
	bool bTitleAligned = false;
	uint8 PageCurve = 0;
	float PageDistance = 20.0f;
	uint32 LookRevision = 0;
	bool bKept = false;
};

// The restart notice: its text as given, its box's size measured in the badge style, its label.
struct FZQNoticeDraw
{
	FText Source;
	FZQLabelInputs Inputs;
	float Width = 0.0f;
	float Height = 0.0f;
	FZQLabelDraw Label;
	bool bKept = false;
};

// The row focus frame's numbers, sweep and decoration from the look, read again when the look
// changes.
struct FZQFocusLook
{
	// The decoration's kind word.
	enum class EKind : uint8
	{
		Other,
		Brackets,
		Bar,
		Underline,
		Ring,
		Outline,
		Fill,
	};
	// The marks at the decoration's ends.
	enum class EEnds : uint8
	{
		None,
		Dot,
		Diamond,
	};

	float Inset = 0.0f;
	bool bSweep = false;
	FZQFill Sweep;
	float SweepPeriod = 2.6f;
	float SweepWidth = 160.0f;
	FLinearColor Colour = FLinearColor::White;
	EKind Kind = EKind::Fill;
	float Width = 3.0f;
	float BracketLength = 14.0f;
	FZQFill RingBorder;
	EEnds Ends = EEnds::None;
	float EndsSize = 10.0f;
	uint32 LookRevision = 0;
	bool bKept = false;
};

// The row list's motion from the look, read again when the look changes.
struct FZQListLook
{
	float StaggerStep = 0.02f;
	float OpenSeconds = 0.24f;
	int32 StaggerCap = 10;
	float PressScale = 0.98f;
	uint32 LookRevision = 0;
	bool bKept = false;
};

// The prompts bar's alignment from the look (0 left, 1 centre, 2 right), read again when the look
// changes.
struct FZQPromptsLook
{
	uint8 Align = 2;
	uint32 LookRevision = 0;
	bool bKept = false;
};

// What the page painter keeps from frame to frame.
struct FZQPageDraws
{
	TArray<FZQPageItemDraw> Items;
	FZQPageLook Page;
	FZQTabStripLook TabStrip;
	FZQRailLook Rail;
	// The tab strip's previous and next page keys.
	FZQKeptKeyGlyph PreviousKey;
	FZQKeptKeyGlyph NextKey;
	FZQLabelDraw Title;
	FZQLabelDraw PageTitle;
	FZQNoticeDraw Notice;
	FZQFocusLook Focus;
	FZQListLook List;
	FZQPromptsLook Prompts;
};

namespace ZQLabelDraws
{
	// The inputs of this frame's labels of the skin, before their room and style.
	FZQLabelInputs MakeInputs(const FZQMenuSkin& Skin);
	// Whether two texts show the same characters: the same text data, or equal strings.
	bool IsSameText(const FText& A, const FText& B);
	// Draws the label as kept; when it is not kept for the text and inputs, Prepare makes it ready
	// first and it is kept.
	void DrawLabel(FZQLabelDraw& Draw, FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size,
		const FText& Label, const FZQLabelInputs& Inputs, float Opacity, TFunctionRef<void(FZQPreparedText&)> Prepare);
	// Makes a text the styled-text cache gave ready in its style: its case is applied already.
	void PrepareShown(FZQPreparedText& Out, const FGeometry& Geometry, const FText& Shown, const FZQTextStyle& Style, const FZQFontResolver& Resolver);
}
