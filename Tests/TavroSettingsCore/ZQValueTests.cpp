/*
 * Checks that a value-initialised Value has the kind None.
 */
#include "ZQValue.h"

#include <gtest/gtest.h>

TEST(Value, DefaultIsNone)
{
    EXPECT_EQ(zq::Value{}.kind, zq::ValueKind::None);
}
