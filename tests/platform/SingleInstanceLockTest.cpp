/*
 * Tests CSingleInstanceLock. While a first holder lives, a second holder is refused, both in the
 * same process and in another one. The lock file goes in XDG_RUNTIME_DIR when that is set;
 * otherwise it goes in a per-user lumicord-<uid> folder inside TMPDIR. That folder must be a real
 * directory owned by the user alone and closed to others. PerUserLockFolder builds such a shared
 * temp folder and restores both variables afterwards, and RunAsUser repeats the checks as another
 * user.
 */
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RunAsUser.h"
#include "TempFolder.h"
#include "platform/SingleInstanceLock.h"

using lumicord::CSingleInstanceLock;
using lumicord::testing::kNobodyUid;
using lumicord::testing::kNogroupGid;
using lumicord::testing::RunAsUser;

namespace {
std::string UniqueName() {
    // The pid keeps the lock names of test runs that happen at the same time apart.
    return "lumicord-test-" + std::to_string(::getpid());
}
} // namespace

TEST(SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstEnds) {
    const std::string name = UniqueName();
    {
        CSingleInstanceLock first(name);
        ASSERT_TRUE(first.Acquired()) << first.Path();
        CSingleInstanceLock second(name);
        EXPECT_FALSE(second.Acquired());
        EXPECT_TRUE(first.Acquired()); // the refused attempt leaves the holder untouched
    }
    CSingleInstanceLock again(name);
    EXPECT_TRUE(again.Acquired());
}

TEST(SingleInstanceLock, AnotherProcessIsRefused) {
    const std::string name = UniqueName() + "-fork";
    CSingleInstanceLock held(name);
    ASSERT_TRUE(held.Acquired());
    // A forked child holds nothing but the name, so a refusal there shows that the lock holds
    // across processes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSingleInstanceLock other(name);
        ::_exit(other.Acquired() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child exits with 0 only when it was refused; 1 means it got the lock as well.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SingleInstanceLock, LivesInTheRuntimeDirectory) {
    ::setenv("XDG_RUNTIME_DIR", "/tmp", 1);
    EXPECT_EQ(CSingleInstanceLock::LockPath("Brimla_Lumicord"), "/tmp/Brimla_Lumicord.lock");
}

namespace {

// Points the lock at a temp folder of the test's own, shared like /tmp (sticky, open to all),
// with no runtime folder set; restores both afterwards.
class PerUserLockFolder {
public:
    PerUserLockFolder() {
        // 01777 is the sticky, world-writable mode of /tmp, so the ownership checks meet the same
        // conditions here.
        std::filesystem::permissions(m_tmp.Path(), std::filesystem::perms(01777));
        Save("TMPDIR", m_oldTmp);
        Save("XDG_RUNTIME_DIR", m_oldRuntime);
        ::setenv("TMPDIR", m_tmp.Path().c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    ~PerUserLockFolder() {
        Restore("TMPDIR", m_oldTmp);
        Restore("XDG_RUNTIME_DIR", m_oldRuntime);
    }
    std::string FolderOf(uid_t uid) const {
        return m_tmp.Path() + "lumicord-" + std::to_string(uid);
    }

private:
    // An unset variable leaves the optional empty, so Restore unsets it rather than setting it to
    // an empty text.
    static void Save(const char* name, std::optional<std::string>& value) {
        if (const char* v = std::getenv(name))
            value = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    TempFolder m_tmp;
    std::optional<std::string> m_oldTmp;
    std::optional<std::string> m_oldRuntime;
};

} // namespace

// A lock taken by root (a copy run with sudo) leaves every other user free to run theirs, and
// each user still runs one copy only.
TEST(SingleInstanceLock, EachUserHasTheirOwnLock) {
    PerUserLockFolder folder;
    const std::string name = UniqueName() + "-users";
    CSingleInstanceLock root(name);
    ASSERT_TRUE(root.Acquired()) << root.Error();
    // The lock of the current user goes into a folder named by the effective uid.
    EXPECT_EQ(root.Path(), folder.FolderOf(::geteuid()) + "/" + name + ".lock");
    const auto asNobody = RunAsUser(kNobodyUid, kNogroupGid, [&] {
        CSingleInstanceLock first(name);
        CSingleInstanceLock second(name);
        // Acquired prints as 1 or 0. The expected "1,0" also needs both Error texts to be empty,
        // so refusal by a live holder is not reported as an error.
        return std::to_string(first.Acquired()) + first.Error() + "," +
               std::to_string(second.Acquired()) + second.Error();
    });
    ASSERT_TRUE(asNobody.has_value()) << "could not run as nobody";
    EXPECT_EQ(*asNobody, "1,0");
    struct stat st {};
    // lstat looks at the path itself. The folder the lock made for nobody must belong to nobody
    // and have mode 0700.
    ASSERT_EQ(::lstat(folder.FolderOf(kNobodyUid).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobodyUid);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A per-user folder someone else prepared in the shared temp folder is never used.
TEST(SingleInstanceLock, RefusesALockFolderItDoesNotOwnAlone) {
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const std::string& elsewhere)> prepare;
        uid_t user;
        const char* error;
    };
    // Each case plants something at the user's lock folder path before the lock is tried, and the
    // error text must name why it was refused.
    const Case cases[] = {
        {"symbolic link",
         [](const std::string& folder, const std::string& elsewhere) {
             // The link points into a separate temp folder, which must stay empty afterwards, so
             // no lock file was written through the link.
             std::filesystem::create_directory_symlink(elsewhere, folder);
         },
         0, "is a symbolic link"},
        {"root's folder, for nobody",
         [](const std::string& folder, const std::string&) { ::mkdir(folder.c_str(), 0700); },
         kNobodyUid, "belongs to another user (uid 0)"},
        {"open to others",
         [](const std::string& folder, const std::string&) {
             ::mkdir(folder.c_str(), 0700);
             ::chmod(folder.c_str(), 0777);
         },
         0, "may be written by other users"},
    };
    for (const Case& c : cases) {
        PerUserLockFolder folder;
        TempFolder elsewhere;
        // A fresh PerUserLockFolder for each case keeps the folder of one case away from the next.
        c.prepare(folder.FolderOf(c.user), elsewhere.Path());
        // The uid is also passed as the group, so the root cases run as root.
        const auto result = RunAsUser(c.user, c.user, [] {
            CSingleInstanceLock lock(UniqueName() + "-refused");
            return std::to_string(lock.Acquired()) + lock.Error();
        });
        ASSERT_TRUE(result.has_value()) << c.what;
        // The first character is the Acquired flag, and the rest is the error text searched below.
        EXPECT_EQ(result->substr(0, 1), "0") << c.what;
        EXPECT_NE(result->find(c.error), std::string::npos) << c.what << ": " << *result;
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path())) << c.what;
    }
}
