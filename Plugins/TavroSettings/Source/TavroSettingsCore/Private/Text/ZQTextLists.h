// Small helpers for lists of texts kept in first-seen order.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace zq
{

// Appends the text unless the list already holds it; lists built this way keep first-seen order.
inline void PushUnique(std::vector<std::string>& list, const std::string& text)
{
    if (std::find(list.begin(), list.end(), text) == list.end())
    {
        list.push_back(text);
    }
}

} // namespace zq
