// Small rules the stages of the store share.
#pragma once

#include "ZQModel.h"
#include "ZQStore.h"
#include "Text/ZQTextLists.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zq::store_detail
{

// Toggles, sliders and choices keep values; buttons and info rows do not.
inline bool HasEntry(const Setting& setting)
{
    return setting.kind == SettingKind::Toggle || setting.kind == SettingKind::Slider ||
           setting.kind == SettingKind::Choice;
}

// Confirm and pending changes wait in Pending; every other mode applies at once.
inline bool IsWaitingMode(ApplyMode mode)
{
    return mode == ApplyMode::Confirm || mode == ApplyMode::Pending;
}

inline bool Contains(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

inline void AppendUnique(std::vector<std::string>& ids, const std::vector<std::string>& more)
{
    for (const std::string& id : more)
    {
        PushUnique(ids, id);
    }
}

// True when the text equals the provider id or begins with it and a ':' (a provider and its mode).
inline bool NamesProvider(const std::string& text, const std::string& provider)
{
    return !provider.empty() && text.compare(0, provider.size(), provider) == 0 &&
           (text.size() == provider.size() || text[provider.size()] == ':');
}

} // namespace zq::store_detail
