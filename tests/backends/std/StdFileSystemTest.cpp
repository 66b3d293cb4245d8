#include <gtest/gtest.h>

#include <string>

#include "backends/std/StdFileSystem.h"

using namespace kl;

TEST(StdFileSystem, ExecutablePathNamesTheRunningProgram) {
    StdFileSystem files;
    const std::string exe = files.executablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(files.exists(exe)) << exe;
    EXPECT_FALSE(files.isDirectory(exe)) << exe;
    EXPECT_EQ(exe.substr(exe.find_last_of('/') + 1), "test_backends_std") << exe;
}
