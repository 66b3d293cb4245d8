#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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

// A held file is the file's bytes, small or large (a large one is read into
// memory of its own), and nothing beyond the bound or for a folder.
TEST(StdFileSystem, HoldFileGivesTheBytesOfSmallAndLargeFiles) {
    StdFileSystem files;
    const std::string dir = files.tempFolder();
    for (size_t size : {size_t(10), size_t(5) << 20}) {
        const std::string path = dir + "/held-" + std::to_string(size);
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 4096);
        {
            std::ofstream out(path, std::ios::binary);
            out << bytes;
        }
        auto held = files.holdFile(path, size);
        ASSERT_TRUE(held) << size;
        EXPECT_TRUE(*held == bytes) << size;
        EXPECT_FALSE(files.holdFile(path, size - 1)) << size;
        std::remove(path.c_str());
    }
    EXPECT_FALSE(files.holdFile(dir));
}
