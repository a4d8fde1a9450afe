// The runtime's cache of made texts: "namespace:key" (letter case ignored) to the text made for the
// current culture. A lookup of a cached text allocates nothing.
#pragma once

#include "CoreMinimal.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

class FZQTextCache
{
public:
	// A cache key read in place as Namespace, ":" and Key.
	struct FKey
	{
		std::string_view Namespace;
		std::string_view Key;
	};

	// Null when the key holds no text.
	const FText* Find(const FKey& Key) const;
	void Add(const FKey& Key, const FText& Text);
	// A key already joined as "namespace:key".
	void Add(std::string_view JoinedKey, const FText& Text);
	void Empty() { Texts.clear(); }
	int32 Num() const { return int32(Texts.size()); }

private:
	struct FHash
	{
		using is_transparent = void;
		std::size_t operator()(std::string_view Joined) const;
		std::size_t operator()(const FKey& Key) const;
	};
	struct FEqual
	{
		using is_transparent = void;
		bool operator()(std::string_view A, std::string_view B) const;
		bool operator()(const FKey& A, std::string_view B) const;
		bool operator()(std::string_view A, const FKey& B) const { return (*this)(B, A); }
	};

	std::unordered_map<std::string, FText, FHash, FEqual> Texts;
};
