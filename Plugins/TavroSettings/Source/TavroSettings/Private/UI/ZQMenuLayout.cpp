// The settings menu's layout record: its summary text.
#include "UI/ZQMenuLayout.h"

FString FZQMenuLayout::Describe() const
{
	FString Text = bCompact ? FString(TEXT("compact")) : Kind;
	if (bIconRail)
	{
		Text += TEXT(", icon rail");
	}
	Text += bDetailsOnDemand ? TEXT(", details on demand") : bDetailBand ? TEXT(", detail band") : TEXT(", detail column");
	if (bNoTitle)
	{
		Text += TEXT(", no title");
	}
	if (bFactsOnRows)
	{
		Text += TEXT(", facts on the rows");
	}
	return Text;
}
