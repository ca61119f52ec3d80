/*
 * Turns a stored transmit job into one or two transfers on the shared path of its capture device.
 * RunTransmitJob builds a frame template from the job's leading bytes, sets the message type, op
 * code and file count per job kind, and hands it to SendFile or SendCommand; each of those joins
 * the path, wraps the file or command in a frame source and runs it to the end. The status mark is
 * taken before each transfer and the result code written after it, so an outcome the device
 * reports meanwhile is kept.
 */
#include "link/Transmitter.h"

#include <cstring>
#include <memory>

#include "link/FileChunker.h"
#include "link/FrameSources.h"
#include "link/TransferPaths.h"
#include "platform/FixedField.h"
#include "records/OperateStatus.h"

namespace lumicord {
namespace {

// Joins the shared path of the link's device: up to 10 tries 100 ms apart. Null when every
// try failed or a stop was asked for.
std::shared_ptr<CTransferPath> JoinTransferPath(const TransferLink& link, bool& stopped) {
    stopped = false;
    for (int attempt = 0; attempt < kEndpointTries; ++attempt) {
        std::shared_ptr<CTransferPath> path;
        const CTransferPaths::JoinResult joined = link.paths != nullptr
                                                      ? link.paths->Join(link.captureDevice, path)
                                                      : CTransferPaths::JoinResult::Failed;
        if (joined == CTransferPaths::JoinResult::Joined)
            return path;
        if (joined == CTransferPaths::JoinResult::Stopped) {
            stopped = true;
            return nullptr;
        }
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndpointRetryMs);
        // No endpoint fd is watched, so this only sleeps out the retry interval unless the stop fd
        // becomes readable first.
        if (WaitReadable(-1, link.stopFd, &until) == PollWake::Woken) {
            stopped = true;
            return nullptr;
        }
    }
    return nullptr;
}

MacAddress DeviceOf(const LinkFrame& templ) {
    MacAddress device;
    // The destination MAC of the frames sent is the device whose replies the path matches by their
    // source MAC.
    std::memcpy(device.data(), templ.dst_mac, device.size());
    return device;
}

TransferResult FromWait(WaitResult result) {
    switch (result) {
    case WaitResult::Acknowledged:
        return TransferResult::Finished;
    case WaitResult::Stopped:
        return TransferResult::Stopped;
    case WaitResult::Failed:
        break;
    }
    // Failed, and any value outside the enum, end up here.
    return TransferResult::Failed;
}

int Code(TransferResult result) {
    // Only Finished gives TransmitFinish; Stopped is written as TransmitFail, like Failed.
    return result == TransferResult::Finished ? TransmitFinish : TransmitFail;
}

} // namespace

TransferResult SendFile(const TransferLink& link, const LinkFrame& templ,
                        std::uint16_t expectedMsgType, const std::string& path) {
    // A stop already asked for returns before a path is joined or a file opened.
    if (FdSignalled(link.stopFd))
        return TransferResult::Stopped;
    bool stopped = false;
    const auto shared = JoinTransferPath(link, stopped);
    if (!shared)
        return stopped ? TransferResult::Stopped : TransferResult::Failed;
    CFileChunker file;
    if (!file.Open(path))
        return TransferResult::Failed;
    CFileSource source(file, templ, expectedMsgType);
    // `shared` keeps the path alive until Run has returned, and `source` lives on this stack for
    // the whole transfer.
    return FromWait(shared->Run(DeviceOf(templ), source));
}

TransferResult SendCommand(const TransferLink& link, const LinkFrame& templ,
                           const std::string& commandText) {
    if (FdSignalled(link.stopFd))
        return TransferResult::Stopped;
    bool stopped = false;
    const auto shared = JoinTransferPath(link, stopped);
    if (!shared)
        return stopped ? TransferResult::Stopped : TransferResult::Failed;
    CCommandSource source(BuildAntiTheftCommand(templ, commandText));
    return FromWait(shared->Run(DeviceOf(templ), source));
}

void RunTransmitJob(const TransmitJob& job, const TransferLink& link, CTransferStatus& status) {
    const std::string mac = MacText(job.dst_mac);
    LinkFrame templ = EmptyFrame();
    // The copy below must stay within the fields that come before `kind`, so the kind itself never
    // lands in the frame.
    static_assert(offsetof(TransmitJob, kind) >= 14);
    std::memcpy(&templ, &job, 14);

    const auto text = [](const char* field, std::size_t size) {
        return std::string(FieldText(field, size));
    };
    const auto transfer = [&](std::uint16_t msgType, std::uint16_t opCode, std::uint16_t fileCount,
                              const std::string& path, StatusColumn column) {
        LinkFrame frame = templ;
        frame.msg_type.set(msgType);
        frame.op_code.set(opCode);
        frame.file_count.set(fileCount);
        // Any outcome recorded after this point makes the Write below leave the column as the
        // device reported it.
        const std::uint64_t mark = status.Mark();
        const TransferResult result = SendFile(link, frame, msgType, path);
        status.Write(column, mac, Code(result), mark);
        return result;
    };
    const std::string logo = text(job.logo_path, sizeof job.logo_path);
    const std::string config = text(job.config_path, sizeof job.config_path);

    switch (job.kind) {
    case JobLogo:
        transfer(MsgLogo, OpLogoChunk, 1, logo, StatusColumn::Logo);
        return;
    case JobConfigFile:
        transfer(MsgConfigFile, OpConfigChunk, 1, config, StatusColumn::Para);
        return;
    case JobAntiTheft: {
        LinkFrame frame = templ;
        frame.msg_type.set(MsgAntiTheft);
        frame.op_code.set(OpAntiTheftCommand);
        frame.file_count.set(1);
        const std::uint64_t mark = status.Mark();
        const TransferResult result =
            SendCommand(link, frame, text(job.command_text, sizeof job.command_text));
        status.Write(StatusColumn::AntiTheft, mac, Code(result), mark);
        return;
    }
    default:
        // Both files carry a file count of 2; a stop after the logo skips the config file, while a
        // failed logo still lets it be sent.
        if (transfer(MsgLogo, OpLogoChunk, 2, logo, StatusColumn::Logo) == TransferResult::Stopped)
            return;
        transfer(MsgConfigFile, OpConfigChunk, 2, config, StatusColumn::Para);
        return;
    }
}

} // namespace lumicord
