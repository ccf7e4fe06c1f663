#pragma once
// The platform alone, below the application: a data directory of the test's
// own rather than the test support's device, which brings the application.

#include <gtest/gtest.h>

#include "platform/base/instance_registry.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/sandbox.h"

class StoredFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstanceRegistry::resetAll();
        platform::Sandbox::setDataDirectory(dir.path());
    }
    void TearDown() override { platform::InstanceRegistry::resetAll(); }
    platform::TemporaryDirectory dir;
};
