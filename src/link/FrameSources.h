// The frames of the two kinds of transfer as the transfer path sends them: a file's chunks,
// and the anti-theft command's one frame, each with the rule for its acknowledgement.
#pragma once

#include <cstdint>

#include "link/FileChunker.h"
#include "link/LinkFrame.h"
#include "link/TransferSchedule.h"

namespace lumicord {

// A file's chunks, built on `templ` (addresses, msg_type, op_code, file_count set).
class CFileSource : public CFrameSource {
public:
    CFileSource(CFileChunker& file, const LinkFrame& templ, std::uint16_t expectedMsgType)
        : m_file(file), m_frame(templ), m_expectedMsgType(expectedMsgType) {}

    const LinkFrame* Next() override;
    bool IsAcknowledgement(const LinkFrame& reply) const override;
    bool AtEnd() const override { return m_file.AtEnd(); }

private:
    CFileChunker& m_file;
    LinkFrame m_frame;
    std::uint16_t m_expectedMsgType;
    std::uint16_t m_seqNo = 0;
};

// The anti-theft command: one frame.
class CCommandSource : public CFrameSource {
public:
    explicit CCommandSource(const LinkFrame& frame) : m_frame(frame) {}
    const LinkFrame* Next() override { return &m_frame; }
    bool IsAcknowledgement(const LinkFrame& reply) const override;
    bool AtEnd() const override { return true; }

private:
    LinkFrame m_frame;
};

} // namespace lumicord
