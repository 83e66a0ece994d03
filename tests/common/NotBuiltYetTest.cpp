/*
 * Checks that repeated calls to NotBuiltYet log one line per name. Three rounds over two names
 * make six calls but two lines, counted by a sink that is removed before the checks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/NotBuiltYet.h"
#include "engine/core/Debug.h"

namespace isles {
namespace {

TEST(NotBuiltYet, LogsEachMemberOnceUnderItsName) {
    auto capture = std::make_shared<CaptureSink>();
    Debug::AddSink(capture);
    for (int i = 0; i < 3; ++i) {
        NotBuiltYet("Test.First");
        NotBuiltYet("Test.Second");
    }
    Debug::RemoveSink(capture);
    EXPECT_EQ(capture->Count("Test.First not built yet"), 1);
    EXPECT_EQ(capture->Count("Test.Second not built yet"), 1);
    EXPECT_EQ(capture->Count("not built yet"), 2);
}

}  // namespace
}  // namespace isles
