// Helpers for the condition tests.
#pragma once

#include "ZQCondition.h"
#include "ZQDiagnostics.h"
#include "ZQLexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq_test
{

struct ParsedCondition
{
    std::vector<zq::Token> tokens;
    zq::ExprPtr expr;
    zq::Diagnostics diagnostics;
};

inline std::vector<zq::Token> LexCondition(const std::string& text, zq::Diagnostics& diagnostics)
{
    std::vector<zq::Token> tokens;
    zq::Lexer lexer;
    lexer.text = text;
    lexer.diagnostics = &diagnostics;
    lexer.Run(tokens);
    return tokens;
}

// Parses the whole text, up to its End token, as one condition.
inline ParsedCondition ParseConditionText(const std::string& text)
{
    ParsedCondition parsed;
    zq::Diagnostics lexed;
    parsed.tokens = LexCondition(text, lexed);
    EXPECT_TRUE(lexed.empty()) << lexed.ToText();
    zq::ExprParser parser(parsed.tokens, 0, parsed.tokens.size() - 1, parsed.diagnostics);
    parsed.expr = parser.ParseCondition();
    return parsed;
}

} // namespace zq_test
