/*
 * Tests where database backups may be written and which old ones are removed. Names are checked
 * first on their own, then through the "backup_path" command, which prunes the folder and answers
 * with a path, and last through a real VACUUM INTO on an open database. The tests work in
 * temporary directories and compare the files left on disk, so a refused request must also leave
 * no trace there.
 */
#include "core/backups.hpp"
#include "core/command_router.hpp"
#include "core/host_commands.hpp"
#include "core/sql_bridge.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace noctavo {
namespace {

namespace fs = std::filesystem;

struct NameCase {
    const char* name;
    bool valid;
};

class BackupName : public ::testing::TestWithParam<NameCase> {};

TEST_P(BackupName, AcceptsOnlyPlainDbFileNames) {
    EXPECT_EQ(isValidBackupName(GetParam().name), GetParam().valid) << GetParam().name;
}

// Names with separators, colons, spaces or control characters are refused, and so are Windows
// device names, even with a further extension as in "LPT9.x.db". The device name must be the whole
// first part: "console.db" passes although it starts with "con".
INSTANTIATE_TEST_SUITE_P(Backups, BackupName,
                         ::testing::Values(NameCase{"2026-11-02T10-15-30-123Z_v0.5.0.db", true},
                                           NameCase{"a.db", true}, NameCase{".db", false},
                                           NameCase{"a.DB", false}, NameCase{"a.db.txt", false},
                                           NameCase{"a.sqlite", false}, NameCase{"../a.db", false},
                                           NameCase{"..\\a.db", false}, NameCase{"sub/a.db", false},
                                           NameCase{"..db", false}, NameCase{"a..db", false},
                                           NameCase{".hidden.db", false}, NameCase{"C:a.db", false},
                                           NameCase{"a.db:stream.db", false},
                                           NameCase{"nul.db", false}, NameCase{"COM1.db", false},
                                           NameCase{"LPT9.x.db", false}, NameCase{"a\n.db", false},
                                           NameCase{"a?.db", false}, NameCase{"a .db", false},
                                           NameCase{"console.db", true}));

class BackupPath : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(registerHostCommands(router_, {sql_, nullptr}, {dir_.path(), nullptr}));
    }
    void touch(const std::string& name) { std::ofstream(backups() / name) << "x"; }
    fs::path backups() const { return dir_.path() / "backups"; }
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(backups())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    Result<std::string> call(const std::string& name) {
        return router_.dispatch("backup_path", nlohmann::json{{"name", name}}.dump());
    }

    // The order matters: sql_ is built from dir_'s path, and destruction runs in reverse, so the
    // directory outlives the bridge and the router.
    testing::TempDir dir_;
    SqlBridge sql_{dir_.path()};
    CommandRouter router_;
};

// Six dated backups exist before the call, and 03 to 06 survive it. They are created out of order,
// so the outcome follows from the names and not from the time of writing. The folder and the
// journal file look similar to backups but neither count nor disappear.
TEST_F(BackupPath, KeepsTheFourNewestAndLeavesOtherFilesAlone) {
    fs::create_directories(backups() / "folder.db");
    for (const char* name : {"2026-01-06_v0.5.0.db", "2026-01-01_v0.5.0.db", "2026-01-03_v0.5.0.db",
                             "2026-01-02_v0.5.0.db", "2026-01-05_v0.5.0.db", "2026-01-04_v0.5.0.db",
                             "notes.txt", "2026-01-01.db-journal"}) {
        touch(name);
    }
    auto path = call("2026-01-07_v0.5.0.db");
    ASSERT_TRUE(path) << path.error().message;
    // The command replies with a JSON string, so it is parsed before the comparison. The listing
    // below lacks 2026-01-07 because the command names the new file without creating it.
    EXPECT_EQ(nlohmann::json::parse(path.value()).get<std::string>(),
              (backups() / "2026-01-07_v0.5.0.db").string());
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"2026-01-01.db-journal", "2026-01-03_v0.5.0.db",
                                        "2026-01-04_v0.5.0.db", "2026-01-05_v0.5.0.db",
                                        "2026-01-06_v0.5.0.db", "folder.db", "notes.txt"}));
}

TEST_F(BackupPath, RefusesABadNameWithoutTouchingAnything) {
    fs::create_directories(backups());
    // Six files exceed the four that pruning keeps, so a refusal that came after pruning would
    // show in the count.
    for (int i = 0; i < 6; ++i) {
        touch("2026-01-0" + std::to_string(i) + ".db");
    }
    for (const char* name : {"../escape.db", "C:\\x.db", "a.txt", "x:y.db"}) {
        auto refused = call(name);
        ASSERT_FALSE(refused) << name;
        EXPECT_EQ(refused.error().message, "Некорректное имя резервной копии");
    }
    EXPECT_EQ(listing().size(), 6u);
}

TEST_F(BackupPath, CreatesTheFolderWithItsParents) {
    // The temporary directory itself goes too, so two levels have to be created.
    fs::remove_all(dir_.path());
    auto path = call("first.db");
    ASSERT_TRUE(path) << path.error().message;
    EXPECT_TRUE(fs::is_directory(backups()));
}

} // namespace
} // namespace noctavo

namespace noctavo {
namespace {

// The page's SQL may write a copy of the database only as a new backup file.
TEST(BackupCopy, VacuumIntoOnlyReachesANewFileInTheBackupsFolder) {
    testing::TempDir dir;
    SqlBridge sql(dir.path());
    ASSERT_TRUE(sql.load("sqlite:noctavo.db"));
    ASSERT_TRUE(sql.execute("sqlite:noctavo.db", "CREATE TABLE t (x)", nlohmann::json::array()));
    // VACUUM INTO does not create directories, so the backups folder is prepared before the first
    // copy.
    auto folder = prepareBackupPath(dir.path(), "first.db");
    ASSERT_TRUE(folder);
    const auto backups = dir.path() / "backups";
    const std::string allowed = (backups / "first.db").string();
    // One target per rule: outside the folder, leaving it through "..", a file that already
    // exists, and a wrong extension.
    const std::string refused[] = {(dir.path() / "outside.db").string(),
                                   (backups / ".." / "outside.db").string(),
                                   (backups / "first.db").string(), // exists by now
                                   (backups / "notes.txt").string()};
    auto vacuum = [&](const std::string& target) {
        // The target is a bound parameter and the SQL text stays the same, so the decision has to
        // depend on the bound value.
        return sql.execute("sqlite:noctavo.db", "VACUUM INTO $1", nlohmann::json::array({target}));
    };
    // This copy must come before the loop, since it creates the file that the third refused target
    // expects to find.
    auto made = vacuum(allowed);
    ASSERT_TRUE(made) << made.error().message;
    EXPECT_TRUE(fs::exists(allowed));
    for (const auto& target : refused) {
        EXPECT_FALSE(vacuum(target)) << target;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "outside.db"));
    // ATTACH could also create a database file at a chosen path, so it is refused as well.
    EXPECT_FALSE(sql.execute("sqlite:noctavo.db", "ATTACH $1 AS other",
                             nlohmann::json::array({(dir.path() / "other.db").string()})));
}

} // namespace
} // namespace noctavo
