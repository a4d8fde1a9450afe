// The table of the menus' standard style parts.
#include "UI/ZQStyleKey.h"

// Fills the menus' one table of part names, so painters look styles up by ready-made FName values
// instead of building names from strings while painting. The constructor is private and runs once,
// inside Get. Each text must equal the selector a theme writes: a changed text names another part,
// and the theme's block for the old one is no longer found.
FZQStyleParts::FZQStyleParts()
	: Screen(TEXT("screen")), Panel(TEXT("panel")), Header(TEXT("header")), Title(TEXT("title")), Subtitle(TEXT("subtitle")), Tabs(TEXT("tabs")), Tab(TEXT("tab")),
	  TabIndicator(TEXT("tab.indicator")), Rail(TEXT("rail")), RailItem(TEXT("rail.item")), List(TEXT("list")), Section(TEXT("section")), Row(TEXT("row")),
	  RowLabel(TEXT("row.label")), RowValue(TEXT("row.value")), RowMarker(TEXT("row.marker")), Focus(TEXT("focus")), Toggle(TEXT("toggle")), Choice(TEXT("choice")),
	  Slider(TEXT("slider")), Keycap(TEXT("keycap")), Glyph(TEXT("glyph")), Button(TEXT("button")), ButtonPrimary(TEXT("button.primary")), Detail(TEXT("detail")),
	  DetailTitle(TEXT("detail.title")), DetailBody(TEXT("detail.body")), DetailReason(TEXT("detail.reason")), DetailCost(TEXT("detail.cost")), Badge(TEXT("badge")),
	  Prompts(TEXT("prompts")), Prompt(TEXT("prompt")), Modal(TEXT("modal")), ModalDim(TEXT("modal.dim")), ModalTitle(TEXT("modal.title")), ModalBody(TEXT("modal.body")),
	  Toast(TEXT("toast")), Scrollbar(TEXT("scrollbar")), Ornament(TEXT("ornament"))
{
}

const FZQStyleParts& FZQStyleParts::Get()
{
	// A function-local static is initialised once even when several threads arrive together.
	static const FZQStyleParts Parts;
	return Parts;
}
