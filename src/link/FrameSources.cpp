/*
 * A file source remembers the seq_no of the chunk it last handed out, so the acknowledgement test
 * matches against that chunk.
 */
#include "link/FrameSources.h"

namespace lumicord {

const LinkFrame* CFileSource::Next() {
    if (!m_file.NextChunk(m_frame))
        return nullptr;
    m_seqNo = m_frame.seq_no.get();
    return &m_frame;
}

bool CFileSource::IsAcknowledgement(const LinkFrame& reply) const {
    return IsChunkAcknowledgement(reply, m_expectedMsgType, m_seqNo);
}

bool CCommandSource::IsAcknowledgement(const LinkFrame& reply) const {
    return IsAntiTheftAcknowledgement(reply);
}

} // namespace lumicord
