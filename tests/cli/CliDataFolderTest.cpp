// Where lumicord-cli writes: a program directory its user cannot write to (an installed copy)
// sends data.mdb, Log/ and the working folders to the user's data folder and stays untouched;
// a writable one (a build tree, an unpacked folder) keeps them, as it always has.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/stat.h>

#include "RunAsUser.h"
#include "ShellRun.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using lumicord::testing::kNobodyUid;
using lumicord::testing::kNogroupGid;

namespace {

// Every path under `folder` with its size and change time: what "untouched" compares.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        entries[entry.path().string()] = std::to_string(st.st_size) + "/" +
                                         std::to_string(st.st_ctim.tv_sec) + "." +
                                         std::to_string(st.st_ctim.tv_nsec);
    }
    return entries;
}

// A program directory as an installer lays it out: root's, 0755, the tool beside the folders
// it reads and the shipped (empty) template file.
std::string InstallProgram(const TempFolder& top) {
    const fs::path built = LUMICORD_CLI_PATH;
    const std::string program = top.Path() + "program/";
    fs::create_directories(program);
    fs::copy_file(built, program + "lumicord-cli");
    for (const char* sub : {"ExcelTemplate", "IniTemplate", "Languages"})
        fs::copy(built.parent_path() / sub, program + sub, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(program))
        fs::permissions(entry.path(),
                        entry.is_directory()
                            ? fs::perms(0755)
                            : fs::perms(0644) |
                                  (entry.path().filename() == "lumicord-cli" ? fs::perms(0111)
                                                                             : fs::perms::none));
    fs::permissions(program, fs::perms(0755));
    return program;
}

std::string ChownedFolder(const std::string& path, uid_t uid, gid_t gid) {
    fs::create_directories(path);
    ::chown(path.c_str(), uid, gid);
    ::chmod(path.c_str(), 0700);
    return path;
}

} // namespace

TEST(CliDataFolder, ReadOnlyProgramDirectoryWritesToTheUsersDataFolder) {
    TempFolder top;
    fs::permissions(top.Path(), fs::perms(0755));
    const std::string program = InstallProgram(top);
    const std::string home = ChownedFolder(top.Path() + "home/", kNobodyUid, kNogroupGid);
    ChownedFolder(home + "run", kNobodyUid, kNogroupGid);
    fs::copy_file(std::string(LUMICORD_CONTENT_DATA) + "/one-radio.xml", home + "source.xml");
    const auto before = Snapshot(program);

    struct Case {
        const char* what;
        std::string environment;
        std::string dataFolder;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", "XDG_DATA_HOME=" + home + "data", home + "data/lumicord/"},
        {"only HOME", "", home + ".local/share/lumicord/"},
    };
    for (const Case& c : cases) {
        const std::string tool =
            "env -i HOME=" + home + " XDG_RUNTIME_DIR=" + home + "run " + c.environment +
            " setpriv --reuid=nobody --regid=nogroup --clear-groups " + program + "lumicord-cli ";
        const std::string sheet = tool + "sheet --config " + home + "source.xml --out " + home +
                                  "out.xls 02:00:00:00:00:01";
        ShellRun run = RunShell(sheet);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.output;
        EXPECT_TRUE(fs::exists(home + "out.xls")) << c.what;
        struct stat st {};
        ASSERT_EQ(::stat(c.dataFolder.c_str(), &st), 0) << c.what;
        EXPECT_EQ(st.st_uid, kNobodyUid) << c.what;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << c.what;
        for (const char* sub : {"Log", "ModifyExcel", "ModifyXml", "ModifyJson", "ModifyPicture"})
            EXPECT_TRUE(fs::is_directory(c.dataFolder + sub)) << c.what << ": " << sub;
        EXPECT_TRUE(fs::is_regular_file(c.dataFolder + "IniTemplate/Config.ini")) << c.what;
        EXPECT_EQ(Snapshot(program), before) << c.what;

        // The store is the data folder's: where its data.mdb cannot be made, the tool says so.
        ChownedFolder(c.dataFolder + "data.mdb/in-the-way", kNobodyUid, kNogroupGid);
        run = RunShell(sheet);
        EXPECT_EQ(run.status, 5) << c.what << ": " << run.output;
        fs::remove_all(c.dataFolder + "data.mdb");

        // Another copy of this user's holds the lock: the message names the data folder.
        run = RunShell("flock -n " + home + "run/Brimla_Lumicord.lock " + sheet);
        EXPECT_EQ(run.status, 3) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find("owns " + c.dataFolder + "data.mdb"), std::string::npos)
            << c.what << ": " << run.output;
    }

    // A data folder that cannot be made stops the tool before it touches anything.
    const ShellRun run =
        RunShell("env -i HOME=" + home + " XDG_DATA_HOME=" + home + "source.xml/data " +
                 "setpriv --reuid=nobody --regid=nogroup --clear-groups " + program +
                 "lumicord-cli sheet --config " + home + "source.xml --out " + home +
                 "other.xls 02:00:00:00:00:01");
    EXPECT_EQ(run.status, 5) << run.output;
    EXPECT_EQ(run.output, "lumicord-cli: cannot make the data folder " + home +
                              "source.xml: Not a directory\n");
    EXPECT_FALSE(fs::exists(home + "other.xls"));
}

TEST(CliDataFolder, WritableProgramDirectoryKeepsItsData) {
    TempFolder top;
    const std::string program = InstallProgram(top);
    fs::copy_file(std::string(LUMICORD_CONTENT_DATA) + "/one-radio.xml", top.Path() + "source.xml");
    const std::string sheet = "env XDG_DATA_HOME=" + top.Path() +
                              "data XDG_RUNTIME_DIR=" + ChownedFolder(top.Path() + "run", 0, 0) +
                              " " + program + "lumicord-cli sheet --config " + top.Path() +
                              "source.xml --out " + top.Path() + "out.xls 02:00:00:00:00:01";
    const ShellRun run = RunShell(sheet);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::is_directory(program + "Log"));
    EXPECT_FALSE(fs::exists(top.Path() + "data"));
    // data.mdb in the program directory: CliProcess.AStoreThatCannotOpenEndsTheRun.
}
