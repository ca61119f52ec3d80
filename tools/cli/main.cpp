// lumicord-cli: the program's link for scripts and production lines. It holds the desktop
// program's single-instance lock, because the store it opens replaces the data folder's data.mdb.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CliArguments.h"
#include "CliChecks.h"
#include "CliRunner.h"
#include "base/DiagnosticLog.h"
#include "content/AntiTheftTemplate.h"
#include "link/AcTransmitManage.h"
#include "platform/DataFolder.h"
#include "platform/ProgramDirectory.h"
#include "platform/ProgramVersion.h"
#include "platform/SingleInstanceLock.h"
#include "records/CSqlManagement.h"
#include "records/ResultLog.h"

using namespace lumicord;
using namespace lumicord::cli;

// Argument errors, --version and --help all return before the data folder is made or the lock is
// taken. --version is checked first, so it wins when both flags are given.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CliOptions options;
    std::vector<std::string> errors;
    // On a parse failure every collected error line is printed, then the hint, and the exit code
    // is ExitUsage.
    if (!ParseCliArguments(args, options, errors)) {
        for (const std::string& line : errors)
            std::fprintf(stderr, "lumicord-cli: %s\n", line.c_str());
        std::fprintf(stderr, "Try 'lumicord-cli --help'.\n");
        return ExitUsage;
    }
    if (options.version) {
        std::printf("lumicord-cli %s\n", ProgramVersion());
        return ExitOk;
    }
    if (options.help) {
        std::fputs(CliUsage(options.command).c_str(), stdout);
        return ExitOk;
    }
    // What the tool writes (data.mdb, Log/, Modify*/, the saved templates) goes to the data
    // folder; the program directory is only read.
    const DataFolderResult data = OpenDataFolder(ProgramDirectory());
    if (!data.Ok()) {
        std::fprintf(stderr, "lumicord-cli: cannot make the data folder %s: %s\n",
                     data.folder.c_str(), data.error.c_str());
        return ExitStore;
    }
    // From here on, diagnostics go to a file in the data folder; anything logged earlier does not.
    SetDiagnosticLogPath(data.folder + "Diagnostic.log");
    // A data folder given on the command line is kept; only an empty one takes the folder just
    // opened.
    if (options.dataFolder.empty())
        options.dataFolder = data.folder;
    if (options.antiTheft.templateFile.empty())
        options.antiTheft.templateFile = TemplateFilePath(data.folder);
    // The lock is declared outside the inner block, so it is still held while the store, log and
    // manager are destroyed, including on the early return at the store error.
    CSingleInstanceLock lock(kInstanceMutexName);
    if (!lock.Acquired()) {
        // A lock that failed with error text and a lock held by another copy give the same exit
        // code; only the message differs.
        if (!lock.Error().empty()) {
            std::fprintf(stderr, "lumicord-cli: %s\n", lock.Error().c_str());
            return ExitInstanceRunning;
        }
        std::fprintf(stderr,
                     "lumicord-cli: another copy of Lumicord (the desktop program or this tool) "
                     "is running; it owns %sdata.mdb\n",
                     data.folder.c_str());
        return ExitInstanceRunning;
    }
    int exitCode = ExitOk;
    {
        CSqlManagement store(data.folder + kStoreFileName);
        // Open returns error text only on failure; an empty optional means the store is usable.
        if (const std::optional<std::string> error = store.Open()) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return ExitStore;
        }
        // A non-empty set-aside path means the old file was unreadable and was moved aside; the
        // run continues with the store that was opened.
        if (!store.SetAsidePath().empty())
            std::fprintf(stderr,
                         "lumicord-cli: %s could not be read as a result store; kept as %s\n",
                         store.DatabasePath().c_str(), store.SetAsidePath().c_str());
        CResultLog resultLog(data.folder + "Log/");
        AcTransmitManage manager(store, resultLog);
        exitCode = RunCli(options, manager, store, stdout, stderr);
        // Runs after RunCli so it can look at the exit code and the manager's state from the
        // finished command.
        NoteEmptyScan(options, manager, exitCode, stderr);
        // Transfers end before the manager's threads, and both before the store goes.
        manager.StopTransfers(std::chrono::seconds(2));
        manager.StopThreads();
    }
    return exitCode;
}
