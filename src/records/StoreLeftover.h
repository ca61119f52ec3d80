// What a start finds of an earlier run's store file: a run that was killed leaves data.mdb
// (and perhaps its journal) behind. A file that reads as a store is that run's and is deleted,
// as every start does; one that does not (torn, or not a database at all) is kept under a new
// name rather than deleted, since it may be something other than ours.
#pragma once

#include <string>

namespace lumicord {

// Moves the regular file at `path` (with its journal files) aside when it cannot be read as a
// result store: to "<path>.unreadable-<yyyymmdd-hhmmss>", with "-<n>" added when that name is
// taken. Returns the new name; empty when nothing was moved.
std::string SetAsideUnreadableStore(const std::string& path);

// Deletes the store file at `path` and the journal files the engine may keep beside it.
void DeleteStoreFiles(const std::string& path);

} // namespace lumicord
