// Waiting for the spreadsheet application's lock file beside a sheet to go, without being held
// for good by a lock that its owner left behind.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace lumicord {

// The process names of the application instances that write ".~lock.NAME#" files.
std::vector<std::string> DefaultLockOwnerNames();

// Waits until `lockPath` does not exist. When it does not exist yet, waits up to `appears`
// for it to be created first. Blocks on inotify and on the owners' process descriptors, never
// polls.
//
// A lock file holds "name,user,host,date,url;". A lock naming this host is taken as stale, and
// the wait ends, as soon as no process of this user named one of `ownerNames` is running: an
// instance that crashed leaves its lock behind for good. A lock naming another host, or one
// that cannot be read, is waited for as it stands: its owner cannot be seen from here.
void WaitForLockFileGone(const std::string& lockPath, std::chrono::milliseconds appears,
                         const std::vector<std::string>& ownerNames = DefaultLockOwnerNames());

// The host field of a lock file's text; empty when the text does not have one.
std::string LockFileHost(const std::string& text);

} // namespace lumicord
