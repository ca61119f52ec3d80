/*
 * Rebuilds a BIFF8 workbook record stream whose shared string table holds empty strings. The
 * stream is first split into RawRecords. StringReader then walks the SST and its CONTINUE records
 * to collect every string and note the indices of the empty ones. Finally the records are laid out
 * again: SharedStringRecords builds a new table in which each empty string is a single space,
 * EXTSST records and LABELSST cells that point at an empty string are dropped, and each BOUNDSHEET
 * offset is remapped through a table from old record offsets to new ones.
 */
#include "content/EmptySharedStrings.h"

#include <map>
#include <set>
#include <string>

#include "content/Biff8Stream.h"

namespace lumicord {
namespace {

constexpr std::uint16_t kSst = 0x00FC, kContinue = 0x003C, kExtSst = 0x00FF, kLabelSst = 0x00FD,
                        kBoundSheet = 0x0085;

// One record as split from the stream; its header offset is kept so that BOUNDSHEET offsets, which
// point at record headers, can be remapped once records have moved.
struct RawRecord {
    std::uint16_t type;
    std::size_t offset; // of its header in the stream
    std::vector<std::uint8_t> data;
};

// Little-endian read of `size` bytes (at most 4) starting at `at`; bytes 0x34 0x12 with size 2
// give 0x1234. The caller must keep at + size within `bytes`.
std::uint32_t Get(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// Walks the strings of an SST record and its CONTINUE records.
class StringReader {
public:
    explicit StringReader(const std::vector<const std::vector<std::uint8_t>*>& records)
        : m_records(records) {}

    // Bytes still unread in the current record, or 0 once every record has been passed.
    std::size_t Left() const {
        return m_record < m_records.size() ? m_records[m_record]->size() - m_at : 0;
    }
    // A value is never split across records: with fewer than `size` bytes left in the current
    // record this fails without moving.
    bool Take(std::size_t size, std::uint32_t& value) {
        if (Left() < size)
            return false;
        value = Get(*m_records[m_record], m_at, size);
        m_at += size;
        return true;
    }
    bool Next() {
        ++m_record;
        m_at = 0;
        return m_record < m_records.size();
    }
    // Steps over bytes that may run on into the following records.
    bool Skip(std::size_t size) {
        while (size > 0) {
            if (Left() == 0 && !Next())
                return false;
            const std::size_t step = size < Left() ? size : Left();
            m_at += step;
            size -= step;
        }
        return true;
    }
    // One string: its header, its characters (a continuation repeats the option byte), then
    // its formatting runs and phonetic block, which are dropped.
    bool String(std::u16string& text) {
        if (Left() == 0 && !Next())
            return false;
        // `length` counts characters, not bytes. Option bit 0x08 adds a two-byte count of
        // formatting runs and bit 0x04 a four-byte size of the trailing block; both are read
        // before the characters.
        std::uint32_t length = 0, flags = 0, runs = 0, extra = 0;
        if (!Take(2, length) || !Take(1, flags))
            return false;
        if ((flags & 0x08) != 0 && !Take(2, runs))
            return false;
        if ((flags & 0x04) != 0 && !Take(4, extra))
            return false;
        text.clear();
        while (text.size() < length) {
            const std::size_t width = (flags & 0x01) != 0 ? 2 : 1;
            // When the current record cannot hold the next character, the string carries on in the
            // next record, which starts with a fresh option byte. Its bit 0x01 can change the
            // width of the remaining characters.
            if (Left() < width) {
                if (!Next() || !Take(1, flags))
                    return false;
                continue;
            }
            std::uint32_t c = 0;
            Take(width, c);
            text.push_back(static_cast<char16_t>(c));
        }
        // Each formatting run takes 4 bytes, so 2 runs and a 6-byte block mean 14 bytes are
        // stepped over, possibly into later records.
        return Skip(4 * static_cast<std::size_t>(runs) + extra);
    }

private:
    const std::vector<const std::vector<std::uint8_t>*>& m_records;
    std::size_t m_record = 0;
    std::size_t m_at = 0;
};

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

} // namespace

bool WithoutEmptySharedStrings(const std::vector<std::uint8_t>& stream,
                               std::vector<std::uint8_t>& out) {
    std::vector<RawRecord> records;
    // Each record is a 4-byte header (type, then data size) followed by its data. A record whose
    // data would run past the end stops the split, so neither it nor anything after it is kept.
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const std::size_t size = Get(stream, at + 2, 2);
        if (at + 4 + size > stream.size())
            break;
        records.push_back(
            {static_cast<std::uint16_t>(Get(stream, at, 2)), at,
             std::vector<std::uint8_t>(stream.begin() + static_cast<long>(at + 4),
                                       stream.begin() + static_cast<long>(at + 4 + size))});
        at += 4 + size;
    }
    std::size_t sst = 0;
    while (sst < records.size() && records[sst].type != kSst)
        ++sst;
    // The SST's first 8 bytes are two 32-bit counts, so a shorter SST cannot be walked.
    if (sst == records.size() || records[sst].data.size() < 8)
        return false;
    std::size_t sstEnd = sst + 1;
    // These pointers address data inside `records`, which must not be resized from here on or the
    // pointers would dangle.
    std::vector<const std::vector<std::uint8_t>*> tableRecords = {&records[sst].data};
    while (sstEnd < records.size() && records[sstEnd].type == kContinue)
        tableRecords.push_back(&records[sstEnd++].data);

    const std::uint32_t total = Get(records[sst].data, 0, 4);
    const std::uint32_t unique = Get(records[sst].data, 4, 4);
    StringReader reader(tableRecords);
    std::uint32_t skipHeader = 0;
    // Moves the reader past the two counts so that it starts at the first string.
    reader.Take(4, skipHeader);
    reader.Take(4, skipHeader);
    std::vector<std::u16string> strings;
    std::set<std::uint32_t> empty;
    // A count larger than the strings that follow stops at the last one there is.
    for (std::uint32_t i = 0; i < unique; ++i) {
        std::u16string text;
        if (!reader.String(text))
            break;
        // An empty string is recorded by its index in the table, the same index a LABELSST cell
        // refers to.
        if (text.empty()) {
            empty.insert(i);
            // Appended: gcc 12's release build misreads assigning a literal here as an
            // overlapping copy.
            text.push_back(u' ');
        }
        strings.push_back(std::move(text));
    }
    if (empty.empty())
        return false;

    std::vector<std::uint8_t> laid;
    std::map<std::size_t, std::size_t> moved; // old record offset -> new
    std::vector<std::size_t> boundSheets;     // new offsets of BOUNDSHEET records
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RawRecord& record = records[i];
        // Every record, kept or dropped, maps its old header offset to the output position where
        // it starts or would have started. A BOUNDSHEET pointing at any of them therefore still
        // resolves.
        moved[record.offset] = laid.size();
        if (i == sst) {
            const std::vector<std::uint8_t> table = SharedStringRecords(strings, total);
            laid.insert(laid.end(), table.begin(), table.end());
            continue;
        }
        // The old table's CONTINUE records are already covered by the regenerated table.
        if ((i > sst && i < sstEnd) || record.type == kExtSst)
            continue;
        // The four bytes at data offset 6 are read as the cell's SST index; a cell pointing at an
        // empty string is left out.
        if (record.type == kLabelSst && record.data.size() >= 10 &&
            empty.count(Get(record.data, 6, 4)) != 0)
            continue;
        if (record.type == kBoundSheet && record.data.size() >= 4)
            boundSheets.push_back(laid.size());
        Put16(laid, record.type);
        Put16(laid, static_cast<std::uint32_t>(record.data.size()));
        laid.insert(laid.end(), record.data.begin(), record.data.end());
    }
    // Each sheet's entry in the directory gives the offset of its BOF record.
    for (const std::size_t at : boundSheets) {
        // at + 4 steps over the record header to the 4-byte offset at the start of the BOUNDSHEET
        // data. An offset that matches no old record header makes the whole rewrite fail, and
        // `out` stays as it was.
        const auto found = moved.find(Get(laid, at + 4, 4));
        if (found == moved.end())
            return false;
        for (std::size_t b = 0; b < 4; ++b)
            laid[at + 4 + b] = static_cast<std::uint8_t>(found->second >> (8 * b));
    }
    out = std::move(laid);
    return true;
}

} // namespace lumicord
