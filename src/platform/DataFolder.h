// Where the program writes: its own directory when that is writable (a build tree, an unpacked
// folder), otherwise a per-user folder under $XDG_DATA_HOME, so the program itself may live in a
// read-only place.
#pragma once

#include <string>

namespace lumicord {

// The working folders the pages and the result log write into, made in every data folder.
inline constexpr const char* kDataSubfolders[] = {"Log",        "ModifyExcel",   "ModifyXml",
                                                  "ModifyJson", "ModifyPicture", "IniTemplate"};
// The anti-theft templates: shipped empty in the program directory, saved in the data folder.
inline constexpr const char* kTemplateFileName = "IniTemplate/Config.ini";

// What the choice reads from the environment; empty means unset.
struct DataFolderEnvironment {
    std::string xdgDataHome;
    std::string home; // $HOME, else the user's home from the password database

    static DataFolderEnvironment FromProcess();
};

// The data folder for `programDirectory` (ending in '/'): the directory itself when this
// process may write to it and it is not an installed one, else $XDG_DATA_HOME/lumicord/ (an
// absolute $XDG_DATA_HOME only), else <home>/.local/share/lumicord/. Empty when neither is known.
// Always ends in '/'.
std::string ChooseDataFolder(const std::string& programDirectory, const DataFolderEnvironment& env);

// The chosen and prepared data folder, or the folder that could not be made and why.
struct DataFolderResult {
    std::string folder; // ending in '/'; on failure the path that could not be made
    std::string error;  // empty on success, else the reason ("Permission denied")

    bool Ok() const { return error.empty(); }
};

// Makes `dataFolder` (mode 0700, its missing parents too) and its working folders, and copies
// the program directory's empty template file in when the data folder has none; an existing
// one is the user's and is never replaced.
DataFolderResult PrepareDataFolder(const std::string& dataFolder,
                                   const std::string& programDirectory);

// ChooseDataFolder from this process's environment, then PrepareDataFolder.
DataFolderResult OpenDataFolder(const std::string& programDirectory);

} // namespace lumicord
