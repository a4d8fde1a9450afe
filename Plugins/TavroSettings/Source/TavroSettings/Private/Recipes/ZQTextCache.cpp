// The text cache: keys hashed and compared with ASCII letters folded, read in place.
#include "Recipes/ZQTextCache.h"

namespace
{
	char FoldCase(char Byte)
	{
		return Byte >= 'A' && Byte <= 'Z' ? char(Byte - 'A' + 'a') : Byte;
	}

	// FNV-1a over the folded bytes.
	constexpr std::size_t HashSeed = std::size_t(14695981039346656037ull);

	std::size_t HashBytes(std::size_t Hash, std::string_view Bytes)
	{
		for (const char Byte : Bytes)
		{
			Hash = (Hash ^ std::size_t(static_cast<unsigned char>(FoldCase(Byte)))) * std::size_t(1099511628211ull);
		}
		return Hash;
	}

	bool EqualFolded(std::string_view A, std::string_view B)
	{
		if (A.size() != B.size())
		{
			return false;
		}
		for (std::size_t Index = 0; Index < A.size(); ++Index)
		{
			if (FoldCase(A[Index]) != FoldCase(B[Index]))
			{
				return false;
			}
		}
		return true;
	}
}

std::size_t FZQTextCache::FHash::operator()(std::string_view Joined) const
{
	return HashBytes(HashSeed, Joined);
}

std::size_t FZQTextCache::FHash::operator()(const FKey& Key) const
{
	return HashBytes(HashBytes(HashBytes(HashSeed, Key.Namespace), ":"), Key.Key);
}

bool FZQTextCache::FEqual::operator()(std::string_view A, std::string_view B) const
{
	return EqualFolded(A, B);
}

bool FZQTextCache::FEqual::operator()(const FKey& A, std::string_view B) const
{
	return B.size() == A.Namespace.size() + 1 + A.Key.size() && B[A.Namespace.size()] == ':' && EqualFolded(A.Namespace, B.substr(0, A.Namespace.size())) &&
		EqualFolded(A.Key, B.substr(A.Namespace.size() + 1));
}

const FText* FZQTextCache::Find(const FKey& Key) const
{
	const auto Found = Texts.find(Key);
	return Found == Texts.end() ? nullptr : &Found->second;
}

void FZQTextCache::Add(const FKey& Key, const FText& Text)
{
	std::string Joined;
	Joined.reserve(Key.Namespace.size() + 1 + Key.Key.size());
	Joined.append(Key.Namespace).append(1, ':').append(Key.Key);
	Texts.insert_or_assign(MoveTemp(Joined), Text);
}

void FZQTextCache::Add(std::string_view JoinedKey, const FText& Text)
{
	Texts.insert_or_assign(std::string(JoinedKey), Text);
}
