/*
 * Checks two SystemUtil helpers. The user-agent helper adds the word "pelvar" after a space unless
 * the agent already ends with that word. The version string is the main bundle's short version, or
 * empty when the bundle has none.
 */
#include <gtest/gtest.h>

#include "core/system_util.h"
#include "platform/foundation/bundle.h"

namespace pelvar {
namespace {

TEST(SystemUtilUserAgent, ProductWordAppendedOnce) {
    EXPECT_EQ(SystemUtil::userAgentWithProductWord("Mozilla/5.0 (iPhone)"), "Mozilla/5.0 (iPhone) pelvar");
    EXPECT_EQ(SystemUtil::userAgentWithProductWord("Mozilla/5.0 (iPhone) pelvar"), "Mozilla/5.0 (iPhone) pelvar");
    // An empty agent still gets the separating space, so the result starts with a blank.
    EXPECT_EQ(SystemUtil::userAgentWithProductWord(""), " pelvar");
    // "pelvarx" is not the word itself, so the suffix is still appended.
    EXPECT_EQ(SystemUtil::userAgentWithProductWord("Mozilla pelvarx"), "Mozilla pelvarx pelvar");
}

TEST(SystemUtilVersion, ShortVersionOfTheBundle) {
    // The main bundle is reset before and after, so the version set here cannot reach other tests
    // that read it.
    platform::Bundle::resetMain();
    platform::Bundle::main().setShortVersion("2.3.1");
    EXPECT_EQ(SystemUtil::getInstance().getOriginalVersionStr(), "2.3.1");
    platform::Bundle::main().setShortVersion(std::nullopt);
    EXPECT_EQ(SystemUtil::getInstance().getOriginalVersionStr(), "");
    platform::Bundle::resetMain();
}

}  // namespace
}  // namespace pelvar
