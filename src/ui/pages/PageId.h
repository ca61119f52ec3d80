// The main window's pages, valued by their dialog template numbers.
#pragma once

namespace lumicord {

enum class PageId { SelectAdapter = 160, Devices = 161, Customization = 162, AntiTheft = 163 };

} // namespace lumicord
