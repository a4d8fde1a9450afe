// What the menus' text measure cache is keyed by, and the helper that empties such caches.
#pragma once

#include "CoreMinimal.h"

struct FZQTextStyle;

// A measured text's key: what is measured (a height or a balanced width), the style's facts that
// change the layout at fixed precisions (size and line height to a hundredth, tracking and layout
// scale to a thousandth, shadow and width to a tenth), and the text, shared rather than copied.
// Texts compare without regard to letter case.
struct FZQTextMeasureKey
{
	enum : uint8
	{
		Height = 0,
		BalancedWidth = 1,
	};

	uint8 Kind = Height;
	bool bUpper = false;
	int32 Font = 0;
	int32 Size = 0;
	int32 Tracking = 0;
	int32 ShadowY = 0;
	int32 LineHeight = 0;
	int32 Width = 0;
	int32 Scale = 0;
	FText Text;
	uint32 Hash = 0;

	static FZQTextMeasureKey MakeHeight(const FText& Text, const FZQTextStyle& Style, float LineHeight, float WrapWidth, float LayoutScale);
	static FZQTextMeasureKey MakeBalanced(const FText& Text, const FZQTextStyle& Style, float LineHeight, float MaxWidth);
	bool operator==(const FZQTextMeasureKey& Other) const;
	friend uint32 GetTypeHash(const FZQTextMeasureKey& Key) { return Key.Hash; }
};

namespace ZQCache
{
	// Empties a cache of measured numbers and keeps its storage for the next fill.
	template <typename KeyType>
	void ResetMap32(TMap<KeyType, float>& Map)
	{
		Map.Reset();
	}
}
