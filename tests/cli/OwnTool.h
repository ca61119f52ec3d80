// The command-line tool run as a process from a program directory of this test process's own:
// a hard link (or a copy) of the built tool beside copies of the folders it reads, and a lock
// folder of its own, so tool runs of tests running in parallel never share a data.mdb or the
// single-instance lock.
#pragma once

#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace lumicord::testing {

inline const TempFolder& OwnToolFolder() {
    static const TempFolder folder;
    return folder;
}

// The runtime folder the tool's single-instance lock lives in.
inline std::string OwnToolRuntimeDir() {
    return OwnToolFolder().Path() + "run";
}

// "XDG_RUNTIME_DIR=<own> <own program directory>/lumicord-cli", to put in front of arguments.
inline const std::string& OwnToolCommand() {
    static const std::string command = [] {
        const TempFolder& folder = OwnToolFolder();
        namespace fs = std::filesystem;
        const fs::path built = LUMICORD_CLI_PATH;
        const fs::path dir = folder.Path();
        std::error_code error;
        fs::create_hard_link(built, dir / "lumicord-cli", error);
        if (error)
            fs::copy_file(built, dir / "lumicord-cli", error);
        for (const char* sub : {"ExcelTemplate", "IniTemplate", "Languages", "Skin"})
            if (fs::exists(built.parent_path() / sub))
                fs::copy(built.parent_path() / sub, dir / sub, fs::copy_options::recursive, error);
        for (const char* sub : {"ModifyExcel", "ModifyXml", "ModifyJson", "ModifyPicture", "run"})
            fs::create_directories(dir / sub, error);
        return "XDG_RUNTIME_DIR=" + OwnToolRuntimeDir() + " " + (dir / "lumicord-cli").string();
    }();
    return command;
}

} // namespace lumicord::testing
