// The text type of the model's records: ids, keys, labels and the other words a recipe gives them.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zq
{

// A text of a model record. The compiler points it at texts the model keeps (its documents'
// sources and the texts kept beside them), which live as long as the model and its copies, so a
// copy of such a text is another view of them; set from any other text, it keeps bytes of its own,
// and a copy of it copies them. It still reads as the std::string it once was: it converts to one
// and to a view, compares with strings and joins them with +.
class ModelText
{
public:
    static constexpr std::size_t npos = std::string_view::npos;

    ModelText() noexcept = default;
    explicit ModelText(std::string_view text);
    // Explicit, so that a choice between a record's text and a string reads as the string.
    explicit ModelText(const std::string& text) : ModelText(std::string_view(text)) {}
    ModelText(const char* text) : ModelText(std::string_view(text)) {}
    ModelText(const ModelText& other);
    ModelText(ModelText&& other) noexcept : bytes(other.bytes), sizeAndOwned(other.sizeAndOwned)
    {
        other.bytes = nullptr;
        other.sizeAndOwned = 0;
    }
    ModelText& operator=(const ModelText& other)
    {
        ModelText copy(other);
        Swap(copy);
        return *this;
    }
    ModelText& operator=(ModelText&& other) noexcept
    {
        ModelText taken(std::move(other));
        Swap(taken);
        return *this;
    }
    ModelText& operator=(const std::string& text) { return *this = ModelText(text); }
    ModelText& operator=(const char* text) { return *this = ModelText(text); }
    ~ModelText();

    // A view of text that outlives every record that holds it: texts the model keeps, or constants.
    static ModelText Kept(std::string_view text) noexcept
    {
        ModelText kept;
        kept.bytes = text.data();
        kept.sizeAndOwned = text.size();
        return kept;
    }

    std::string_view View() const noexcept { return std::string_view(bytes, size()); }
    operator std::string_view() const noexcept { return View(); }
    operator std::string() const { return std::string(View()); }
    std::string str() const { return std::string(View()); }

    const char* data() const noexcept { return bytes; }
    std::size_t size() const noexcept { return sizeAndOwned & ~OwnedBit; }
    std::size_t length() const noexcept { return size(); }
    bool empty() const noexcept { return size() == 0; }
    const char* begin() const noexcept { return bytes; }
    const char* end() const noexcept { return bytes + size(); }
    char operator[](std::size_t index) const noexcept { return bytes[index]; }
    char front() const noexcept { return bytes[0]; }
    char back() const noexcept { return bytes[size() - 1]; }

    std::size_t find(std::string_view text, std::size_t from = 0) const noexcept { return View().find(text, from); }
    std::size_t find(char c, std::size_t from = 0) const noexcept { return View().find(c, from); }
    std::size_t rfind(std::string_view text, std::size_t from = npos) const noexcept
    {
        return View().rfind(text, from);
    }
    std::size_t rfind(char c, std::size_t from = npos) const noexcept { return View().rfind(c, from); }
    std::size_t find_first_of(std::string_view set, std::size_t from = 0) const noexcept
    {
        return View().find_first_of(set, from);
    }
    std::size_t find_first_not_of(std::string_view set, std::size_t from = 0) const noexcept
    {
        return View().find_first_not_of(set, from);
    }
    std::size_t find_last_of(std::string_view set, std::size_t from = npos) const noexcept
    {
        return View().find_last_of(set, from);
    }
    // As std::string's: a string of its own.
    std::string substr(std::size_t from = 0, std::size_t count = npos) const
    {
        return std::string(View().substr(from, count));
    }
    int compare(std::string_view other) const noexcept { return View().compare(other); }
    bool starts_with(std::string_view prefix) const noexcept { return View().starts_with(prefix); }
    bool starts_with(char c) const noexcept { return View().starts_with(c); }
    bool ends_with(std::string_view suffix) const noexcept { return View().ends_with(suffix); }
    bool ends_with(char c) const noexcept { return View().ends_with(c); }

    void clear() noexcept { *this = ModelText(); }

    friend bool operator==(const ModelText& a, const ModelText& b) noexcept { return a.View() == b.View(); }
    friend bool operator==(const ModelText& a, std::string_view b) noexcept { return a.View() == b; }
    friend bool operator==(const ModelText& a, const std::string& b) noexcept { return a.View() == b; }
    friend bool operator==(const ModelText& a, const char* b) noexcept { return a.View() == b; }
    friend std::strong_ordering operator<=>(const ModelText& a, const ModelText& b) noexcept
    {
        return a.View() <=> b.View();
    }
    friend std::strong_ordering operator<=>(const ModelText& a, std::string_view b) noexcept { return a.View() <=> b; }
    friend std::strong_ordering operator<=>(const ModelText& a, const std::string& b) noexcept
    {
        return a.View() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const ModelText& a, const char* b) noexcept
    {
        return a.View() <=> std::string_view(b);
    }

private:
    static constexpr std::size_t OwnedBit = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

    void Swap(ModelText& other) noexcept
    {
        std::swap(bytes, other.bytes);
        std::swap(sizeAndOwned, other.sizeAndOwned);
    }

    const char* bytes = nullptr;
    std::size_t sizeAndOwned = 0; // the size, with OwnedBit set when the bytes are this text's own
};

std::string operator+(const std::string& left, const ModelText& right);
std::string operator+(std::string&& left, const ModelText& right);
std::string operator+(const ModelText& left, const std::string& right);
std::string operator+(const char* left, const ModelText& right);
std::string operator+(const ModelText& left, const char* right);
std::string operator+(const ModelText& left, const ModelText& right);
std::string operator+(char left, const ModelText& right);
std::string operator+(const ModelText& left, char right);
std::ostream& operator<<(std::ostream& out, const ModelText& text);

} // namespace zq

template <>
struct std::hash<zq::ModelText>
{
    std::size_t operator()(const zq::ModelText& text) const noexcept { return std::hash<std::string_view>()(text.View()); }
};
