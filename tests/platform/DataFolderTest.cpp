/*
 * Tests how the data folder is chosen and prepared. ChooseDataFolder takes the program directory
 * when it is writable and has no installed marker; otherwise it builds a folder from the data and
 * home variables. PrepareDataFolder makes that folder with its subfolders and copies the shipped
 * template only when none is there yet. The read-only case runs as nobody, because root could
 * write to any directory.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "RunAsUser.h"
#include "TempFolder.h"
#include "platform/DataFolder.h"
#include "platform/InstalledProgram.h"

using namespace lumicord;
using lumicord::testing::kNobodyUid;
using lumicord::testing::kNogroupGid;
using lumicord::testing::RunAsUser;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Masking with 07777 keeps the permission and special bits so 0700 compares directly; 0 also
// stands for a failed stat.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

TEST(DataFolder, WritableProgramDirectoryIsTheDataFolder) {
    TempFolder program;
    const DataFolderEnvironment env{"/elsewhere/data", "/elsewhere/home"};
    EXPECT_EQ(ChooseDataFolder(program.Path(), env), program.Path());
}

// An installed program directory is written by nobody, not even root, who may write to it.
TEST(DataFolder, InstalledProgramDirectoryIsNeverTheDataFolder) {
    TempFolder program;
    // The marker alone makes the directory count as installed, even though the test can still
    // write to it.
    program.Write(kInstalledMarkerName, "");
    const DataFolderEnvironment env{"/elsewhere/data", "/elsewhere/home"};
    EXPECT_EQ(ChooseDataFolder(program.Path(), env), "/elsewhere/data/lumicord/");
}

// A program directory the user cannot write to (root's, 0555): the data folder comes from the
// environment, checked as an unprivileged user.
TEST(DataFolder, ReadOnlyProgramDirectoryChoosesTheUsersFolder) {
    TempFolder top;
    // The parent is opened to others so that nobody can reach program/ beneath it and find it
    // unwritable.
    fs::permissions(top.Path(), fs::perms(0755));
    const std::string program = top.Path() + "program/";
    fs::create_directory(program);
    fs::permissions(program, fs::perms(0555));
    struct Case {
        DataFolderEnvironment env;
        const char* expected;
    };
    // A data variable that is empty or relative is passed over for home plus .local/share. A
    // trailing slash is not doubled. With both variables empty the result is empty.
    const Case cases[] = {
        {{"/x/data", "/h/me"}, "/x/data/lumicord/"},
        {{"/x/data/", "/h/me"}, "/x/data/lumicord/"},
        {{"", "/h/me"}, "/h/me/.local/share/lumicord/"},
        {{"relative/data", "/h/me"}, "/h/me/.local/share/lumicord/"},
        {{"", ""}, ""},
    };
    const auto chosen = RunAsUser(kNobodyUid, kNogroupGid, [&] {
        std::string lines;
        for (const Case& c : cases)
            lines += ChooseDataFolder(program, c.env) + "\n";
        // Without HOME the home folder comes from the password database.
        ::unsetenv("HOME");
        lines += DataFolderEnvironment::FromProcess().home;
        return lines;
    });
    ASSERT_TRUE(chosen.has_value()) << "could not run as nobody";
    std::string expected;
    for (const Case& c : cases)
        expected += std::string(c.expected) + "\n";
    // The expected home is the password database's entry for nobody.
    expected += "/nonexistent";
    EXPECT_EQ(*chosen, expected);
}

TEST(DataFolder, FirstStartMakesTheFolderAndCopiesTheEmptyTemplate) {
    TempFolder program;
    // The CRLF content shows that the template is copied byte for byte.
    program.Write(kTemplateFileName, "[Shipped]\r\n");
    TempFolder home;
    const std::string data = home.Path() + ".local/share/lumicord/";

    const DataFolderResult made = PrepareDataFolder(data, program.Path());
    ASSERT_TRUE(made.Ok()) << made.folder << ": " << made.error;
    EXPECT_EQ(made.folder, data);
    EXPECT_EQ(ModeOf(data), 0700u);
    // The parents that had to be created get 0700 as well, not only the data folder itself.
    EXPECT_EQ(ModeOf(home.Path() + ".local"), 0700u);
    for (const char* sub : kDataSubfolders)
        EXPECT_TRUE(fs::is_directory(data + sub)) << sub;
    EXPECT_EQ(ReadFile(data + kTemplateFileName), "[Shipped]\r\n");

    // The user's saved templates survive every later start.
    std::ofstream(data + kTemplateFileName, std::ios::binary) << "[Mine]\r\nLockCode=1\r\n";
    ASSERT_TRUE(PrepareDataFolder(data, program.Path()).Ok());
    EXPECT_EQ(ReadFile(data + kTemplateFileName), "[Mine]\r\nLockCode=1\r\n");
}

TEST(DataFolder, ProgramDirectoryAsDataFolderKeepsItsTemplate) {
    TempFolder program;
    program.Write(kTemplateFileName, "[Saved]\r\n");
    const DataFolderResult made = PrepareDataFolder(program.Path(), program.Path());
    ASSERT_TRUE(made.Ok()) << made.error;
    EXPECT_EQ(ReadFile(program.Path() + kTemplateFileName), "[Saved]\r\n");
    EXPECT_TRUE(fs::is_directory(program.Path() + "Log"));
}

TEST(DataFolder, FolderThatCannotBeMadeNamesPathAndReason) {
    TempFolder program;
    TempFolder home;
    // A plain file where a parent folder should be makes creation fail with "Not a directory". The
    // reported folder is the path that could not be made, not the one requested.
    const std::string file = home.Write("share", "not a folder");
    const DataFolderResult made = PrepareDataFolder(file + "/lumicord/", program.Path());
    EXPECT_FALSE(made.Ok());
    EXPECT_EQ(made.folder, file);
    EXPECT_EQ(made.error, "Not a directory");

    // An empty path is what ChooseDataFolder returns when neither variable is set, so the error
    // points at HOME.
    const DataFolderResult nowhere = PrepareDataFolder("", program.Path());
    EXPECT_FALSE(nowhere.Ok());
    EXPECT_NE(nowhere.error.find("HOME"), std::string::npos) << nowhere.error;
}
