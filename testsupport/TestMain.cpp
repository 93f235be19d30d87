#include "TestLocale.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!TakeLocaleFromEnvironment())
        return 1;
    const TestTempFolder temporary;
    if (!temporary.IsMade())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
