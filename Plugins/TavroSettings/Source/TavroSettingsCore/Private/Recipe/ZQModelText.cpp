// The texts of model records: bytes of their own or views of the texts the model keeps, and the
// string operations they keep from the std::string they replace.
#include "ZQModelText.h"

#include <cstring>
#include <ostream>

namespace zq
{

// Makes a text that owns its bytes. An empty text allocates nothing and does not set OwnedBit.
ModelText::ModelText(std::string_view text)
{
    if (!text.empty())
    {
        // Exactly the text's bytes are copied, with no terminating zero, so they must be read
        // together with the size.
        char* const copy = new char[text.size()];
        std::memcpy(copy, text.data(), text.size());
        bytes = copy;
        // Size and ownership share one word, so a size must never reach OwnedBit.
        sizeAndOwned = text.size() | OwnedBit;
    }
}

ModelText::ModelText(const ModelText& other)
{
    // An owner is copied in full, or two destructors would free the same bytes. A view copies only
    // the pointer, so the viewed bytes must outlive both.
    if ((other.sizeAndOwned & OwnedBit) != 0)
    {
        ModelText copy(other.View());
        Swap(copy);
    }
    else
    {
        bytes = other.bytes;
        sizeAndOwned = other.sizeAndOwned;
    }
}

ModelText::~ModelText()
{
    // A view's bytes belong to someone else and are left alone.
    if ((sizeAndOwned & OwnedBit) != 0)
    {
        delete[] bytes;
    }
}

std::string operator+(const std::string& left, const ModelText& right)
{
    std::string joined;
    joined.reserve(left.size() + right.size());
    joined.append(left).append(right.View());
    return joined;
}

// Appends to the temporary's own buffer, so a chain of + does not build a new string at each step.
std::string operator+(std::string&& left, const ModelText& right)
{
    left.append(right.View());
    return std::move(left);
}

std::string operator+(const ModelText& left, const std::string& right)
{
    std::string joined;
    joined.reserve(left.size() + right.size());
    joined.append(left.View()).append(right);
    return joined;
}

std::string operator+(const char* left, const ModelText& right)
{
    // The temporary string selects the overload that appends in place.
    return std::string(left) + right;
}

std::string operator+(const ModelText& left, const char* right)
{
    return left + std::string(right);
}

std::string operator+(const ModelText& left, const ModelText& right)
{
    std::string joined;
    joined.reserve(left.size() + right.size());
    joined.append(left.View()).append(right.View());
    return joined;
}

std::string operator+(char left, const ModelText& right)
{
    return std::string(1, left) + right;
}

std::string operator+(const ModelText& left, char right)
{
    std::string joined = left;
    joined += right;
    return joined;
}

std::ostream& operator<<(std::ostream& out, const ModelText& text)
{
    return out << text.View();
}

} // namespace zq
