// A spreadsheet row and its columns taken from the head of a fuzz input: four bytes of flags,
// then the row's texts separated by '|' up to the first NUL; the rest is the file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "content/DeviceContent.h"

namespace lumicord::fuzz {

// Holds what SplitRowInput fills in; file is a view into the caller's input bytes, so it stays
// valid only as long as that buffer does.
struct RowInput {
    config_value_stu row{};
    SheetColumns columns;
    bool has5g = false;
    std::string_view file;
};

// Returns false only for inputs shorter than the four flag bytes; any longer input gives a row,
// even one with no texts.
inline bool SplitRowInput(const std::uint8_t* data, std::size_t size, RowInput& out) {
    if (size < 4)
        return false;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::uint8_t flags = data[0], vidBits = data[1], pppBits = data[2];
    out.has5g = (flags & 1) != 0;
    out.columns.wireless = (flags & 2) != 0;
    out.columns.wireless5g = (flags & 4) != 0;
    // Bits 3 to 7 of flags, taken modulo kMaxWanEntries + 2, so wanGroups ranges from 0 to
    // kMaxWanEntries + 1.
    out.columns.wanGroups = (flags >> 3) % (kMaxWanEntries + 2);
    for (int i = 0; i < kMaxWanEntries; ++i) {
        // Entry i reads bit i % 8, so with more than eight entries the pattern repeats every
        // eight.
        out.columns.vid[i] = ((vidBits >> (i % 8)) & 1) != 0;
        out.columns.ppp[i] = ((pppBits >> (i % 8)) & 1) != 0;
    }
    // Any count, negative and too large ones too, as a damaged record would hold.
    out.row.wanCount = static_cast<std::int8_t>(data[3]);

    std::string_view rest = bytes.substr(4);
    const std::size_t nul = rest.find('\0');
    // Without a NUL there are no texts and everything after the flags is the file; with one, the
    // file starts just past it.
    const std::string_view texts =
        nul == std::string_view::npos ? std::string_view() : rest.substr(0, nul);
    out.file = nul == std::string_view::npos ? rest : rest.substr(nul + 1);
    std::vector<std::string_view> pieces;
    // The loop runs while at <= size, so pieces is never empty and the modulo in piece never
    // divides by zero; "a||b" gives "a", "", "b", and a trailing '|' adds a final empty piece.
    for (std::size_t at = 0; at <= texts.size();) {
        const std::size_t bar = std::min(texts.find('|', at), texts.size());
        pieces.push_back(texts.substr(at, bar - at));
        at = bar + 1;
    }
    std::size_t next = 0;
    // Pieces are reused in turn: with "a" and "b", mac gets "a", wanName[0] "b", vid[0] "a", and
    // so on.
    const auto piece = [&] {
        return pieces[next++ % pieces.size()];
    };
    config_value_stu& r = out.row;
    SetField(r.mac, piece());
    for (int i = 0; i < kMaxWanEntries; ++i) {
        SetField(r.wanName[i], piece());
        SetField(r.vid[i], piece());
        SetField(r.pppUser[i], piece());
        SetField(r.pppPassword[i], piece());
        SetField(r.channelMode[i], piece());
    }
    SetField(r.ssid5g, piece());
    SetField(r.wlanPsk5g, piece());
    SetField(r.ssid24g, piece());
    SetField(r.wlanPsk24g, piece());
    SetField(r.loid, piece());
    SetField(r.loidPassword, piece());
    SetField(r.loginPassword, piece());
    SetField(r.ploamPassword, piece());
    r.has5g = out.has5g ? 1 : 0;
    return true;
}

// Whether every text field of the record ends inside its field.
inline bool Terminated(const config_value_stu& r) {
    // True when a NUL appears anywhere within the field's size bytes.
    const auto ok = [](const char* field, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i)
            if (field[i] == '\0')
                return true;
        return false;
    };
    bool all = ok(r.mac, sizeof r.mac) && ok(r.ssid5g, sizeof r.ssid5g) &&
               ok(r.wlanPsk5g, sizeof r.wlanPsk5g) && ok(r.ssid24g, sizeof r.ssid24g) &&
               ok(r.wlanPsk24g, sizeof r.wlanPsk24g) && ok(r.loid, sizeof r.loid) &&
               ok(r.loidPassword, sizeof r.loidPassword) &&
               ok(r.loginPassword, sizeof r.loginPassword) &&
               ok(r.ploamPassword, sizeof r.ploamPassword);
    for (int i = 0; i < kMaxWanEntries; ++i)
        all = all && ok(r.wanName[i], sizeof r.wanName[i]) && ok(r.vid[i], sizeof r.vid[i]) &&
              ok(r.pppUser[i], sizeof r.pppUser[i]) &&
              ok(r.pppPassword[i], sizeof r.pppPassword[i]) &&
              ok(r.channelMode[i], sizeof r.channelMode[i]);
    return all;
}

} // namespace lumicord::fuzz
