// The line reader's keyword checks: a line that is not a keyword, or one the block does not take.
#include "Recipe/ZQLineReader.h"

#include "ZQHints.h"

#include <utility>

namespace zq::model_detail
{

namespace
{

// What the hint says when no keyword of the block is close to the word.
std::string NoSuggestionHint(const std::string& word, const std::vector<std::string>& keywords)
{
    if (FindSettingProperty(word) != nullptr)
    {
        return Quote(word) + " is a setting property: write it inside the block of a setting";
    }
    SettingKind kind{};
    if (ParseSettingKind(word, kind))
    {
        return "settings are declared in a page or a section, not here";
    }
    return "the keywords here are: " + JoinNames(keywords, 12);
}

} // namespace

bool LineReader::ExpectKeyword(const Statement& statement, const char* where)
{
    if (statement.head.kind == TokenKind::Word)
    {
        return true;
    }
    Error(statement.where, Diag::UnknownKeyword,
          std::string("expected a keyword ") + where + ", found " + statement.head.Describe(),
          "a statement starts with a keyword, e.g. toggle, page, desc");
    return false;
}

void LineReader::ReportUnknownKeyword(const Statement& statement, const char* where, const char* const* keywords,
                                      std::size_t count)
{
    const std::string& word = statement.head.text;
    const std::vector<std::string> candidates(keywords, keywords + count);
    std::string hint = DidYouMeanHint(word, candidates, std::string());
    if (hint.empty())
    {
        hint = NoSuggestionHint(word, candidates);
    }
    Error(statement.where, Diag::UnknownKeyword, "unknown keyword " + Quote(word) + " " + where, std::move(hint));
}

} // namespace zq::model_detail
