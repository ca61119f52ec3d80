// Files and rows shared by the content tests.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/ConfigValueStu.h"

inline std::string ContentData(const std::string& name) {
    // Joins the name onto the folder given by the LUMICORD_CONTENT_DATA macro, which the build
    // must define; a name may climb out of that folder, as ../xls-cells.pl does.
    return std::string(LUMICORD_CONTENT_DATA) + "/" + name;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file without conversion; the extra parentheses keep the line from parsing as
    // a function declaration. A file that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The names of the files in `folder`, sorted.
inline std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted to make comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

// A row with a value in every field the sheet can carry.
inline lumicord::config_value_stu FilledRow(int wanCount) {
    using lumicord::SetField;
    lumicord::config_value_stu row{};
    SetField(row.mac, "02:00:00:00:00:01");
    row.wanCount = wanCount;
    // Every entry up to kMaxWanEntries is filled, whatever wanCount says, so a test can see which
    // entries a writer uses; entry 0 gets wan1, vid 101, u1 and p1.
    for (int e = 0; e < lumicord::kMaxWanEntries; ++e) {
        SetField(row.wanName[e], "wan" + std::to_string(e + 1));
        SetField(row.vid[e], std::to_string(101 + e));
        SetField(row.pppUser[e], "u" + std::to_string(e + 1));
        SetField(row.pppPassword[e], "p" + std::to_string(e + 1));
    }
    SetField(row.ssid5g, "S5");
    SetField(row.wlanPsk5g, "K5-12345");
    SetField(row.ssid24g, "S24");
    SetField(row.wlanPsk24g, "K24-1234");
    SetField(row.loid, "L9");
    SetField(row.loidPassword, "LP9");
    SetField(row.loginPassword, "G9");
    SetField(row.ploamPassword, "P9");
    return row;
}
