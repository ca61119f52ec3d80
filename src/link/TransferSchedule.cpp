/*
 * Keeps each transfer once in an id map and points to it from a multimap keyed by device MAC;
 * Begin sends a transfer's first frame, OnFrame matches each read frame to the transfers of its
 * source MAC and either resends, moves to the next frame or finishes, and OnTime works off a
 * min-heap of deadlines. Finish takes a transfer out of both maps before telling its Ended
 * callback, so every path that ends a transfer goes through it.
 */
#include "link/TransferSchedule.h"

namespace lumicord {

void CTransferSchedule::Begin(const MacAddress& device, CFrameSource& source, Ended ended,
                              Clock::time_point now) {
    const std::uint64_t id = m_nextId++;
    // The reference stays valid after later insertions because an unordered_map never moves its
    // nodes.
    Transfer& transfer = m_byId[id];
    transfer.key = MacKey(device.data());
    transfer.id = id;
    transfer.source = &source;
    transfer.ended = std::move(ended);
    m_byDevice.emplace(transfer.key, &transfer);
    // May already finish the transfer (a source with no first frame), after which `transfer` must
    // not be touched.
    NextFrame(transfer, now);
}

void CTransferSchedule::NextFrame(Transfer& transfer, Clock::time_point now) {
    transfer.frame = transfer.source->Next();
    if (transfer.frame == nullptr) {
        Finish(transfer, WaitResult::Failed);
        return;
    }
    transfer.wait.Start(now);
    m_send(*transfer.frame);
    // While a timer is already queued this adds none; that older timer later finds the new
    // deadline in OnTime and re-arms.
    Arm(transfer);
}

void CTransferSchedule::OnFrame(const LinkFrame& frame, Clock::time_point now) {
    const auto [first, last] = m_byDevice.equal_range(MacKey(frame.src_mac));
    if (first == last)
        return;
    // Finishing a transfer takes it out of the map; work on a copy of the matches.
    m_matched.clear();
    for (auto it = first; it != last; ++it)
        m_matched.push_back(it->second);
    // Each match is handled on its own, so two transfers to one device both see every frame from
    // it.
    for (Transfer* transfer : m_matched) {
        if (!transfer->source->IsAcknowledgement(frame)) {
            Step(*transfer, transfer->wait.OnStray());
        } else if (transfer->source->AtEnd()) {
            Finish(*transfer, WaitResult::Acknowledged);
        } else {
            NextFrame(*transfer, now);
        }
    }
}

void CTransferSchedule::OnTime(Clock::time_point now) {
    while (!m_timers.empty() && m_timers.top().first <= now) {
        const std::uint64_t id = m_timers.top().second;
        m_timers.pop();
        const auto found = m_byId.find(id);
        // Timers are never removed from the heap when a transfer ends; a stale id is simply
        // dropped here.
        if (found == m_byId.end())
            continue; // ended since
        Transfer& transfer = found->second;
        transfer.armed = false;
        // A timer queued for an earlier frame of the transfer finds a later deadline.
        if (transfer.wait.Deadline() <= now && !Step(transfer, transfer.wait.OnTime(now)))
            continue;
        // Queues one timer at the transfer's current deadline, whether it was just stepped or had
        // a later deadline than this timer.
        Arm(transfer);
    }
}

bool CTransferSchedule::Step(Transfer& transfer, CAckWait::Step step) {
    if (step == CAckWait::Step::Fail) {
        Finish(transfer, WaitResult::Failed);
        return false;
    }
    if (step == CAckWait::Step::Resend) {
        m_send(*transfer.frame);
        transfer.wait.Resent();
    }
    return true;
}

CTransferSchedule::Clock::time_point CTransferSchedule::NextDue() const {
    return m_timers.empty() ? Clock::time_point::max() : m_timers.top().first;
}

void CTransferSchedule::Arm(Transfer& transfer) {
    if (transfer.armed)
        return;
    m_timers.emplace(transfer.wait.Deadline(), transfer.id);
    transfer.armed = true;
}

void CTransferSchedule::Finish(Transfer& transfer, WaitResult result) {
    const auto [first, last] = m_byDevice.equal_range(transfer.key);
    for (auto it = first; it != last; ++it) {
        if (it->second == &transfer) {
            m_byDevice.erase(it);
            break;
        }
    }
    const WaitCounters counters = transfer.wait.Counters();
    // Counters and callback are taken out first because erasing the id entry destroys the
    // Transfer.
    Ended ended = std::move(transfer.ended);
    m_byId.erase(transfer.id);
    if (ended)
        ended(result, counters);
}

void CTransferSchedule::EndAll(WaitResult result) {
    std::vector<Transfer*> running;
    running.reserve(m_byId.size());
    // Pointers are gathered first since Finish erases from m_byId, which would break this loop.
    for (auto& [id, transfer] : m_byId)
        running.push_back(&transfer);
    for (Transfer* transfer : running)
        Finish(*transfer, result);
}

} // namespace lumicord
