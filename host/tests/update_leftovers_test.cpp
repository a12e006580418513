#include "core/update_leftovers.hpp"
#include "test_support.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace noctavo {
namespace {

void touch(const std::filesystem::path& path) {
    std::ofstream(path) << "x";
}

TEST(UpdateLeftovers, RemovesOldAndNewBesideTheExecutable) {
    testing::TempDir dir;
    const auto exe = dir.path() / "noctavo";
    touch(exe);
    touch(dir.path() / "noctavo.old");
    touch(dir.path() / "noctavo.new");
    touch(dir.path() / "other.old");
    removeUpdateLeftovers(exe);
    EXPECT_TRUE(std::filesystem::exists(exe));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "noctavo.old"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "noctavo.new"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "other.old"));
    removeUpdateLeftovers(exe); // nothing left: still fine
}

TEST(UpdateLeftovers, AnUndeletableLeftoverIsIgnored) {
    testing::TempDir dir;
    const auto exe = dir.path() / "noctavo";
    touch(exe);
    // A folder by that name cannot be removed as a file; it stands in for a locked file.
    std::filesystem::create_directories(dir.path() / "noctavo.old" / "inside");
    touch(dir.path() / "noctavo.new");
    removeUpdateLeftovers(exe);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "noctavo.old" / "inside"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "noctavo.new"));
}

} // namespace
} // namespace noctavo
