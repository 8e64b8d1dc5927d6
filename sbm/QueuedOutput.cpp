/*
 * Writes bytes to a descriptor in the order given, from two buffers that take turns. Write and
 * Space gather bytes in the current buffer; Submit turns them into a job, starts the writer thread
 * if there is none yet, and moves on to the other buffer. While that thread runs, lock guards
 * jobs, busy, failed and stopping, and changed wakes both sides; current and pending belong to the
 * caller alone. Finish or Abandon ends the thread.
 */
#include "sbm/QueuedOutput.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace MeshImporterExporter_sbm {

// The buffers are left unset: only the bytes put in them are written.
QueuedOutput::QueuedOutput(int fd) : fd(fd), storage(new unsigned char[kBuffers * kBufferSize]) {}

// Changes parts as it goes, because writev may take only some of the bytes. With parts of 100 and
// 50 bytes and 120 written, the first is dropped and the second moves on by 20, leaving 30.
bool QueuedOutput::WriteAll(iovec* parts, int count) noexcept {
    while (count > 0) {
        const ssize_t done = ::writev(fd, parts, count > IOV_MAX ? IOV_MAX : count);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (done == 0) return false;
        auto left = static_cast<std::size_t>(done);
        while (count > 0 && left >= parts->iov_len) {
            left -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<unsigned char*>(parts->iov_base) + left;
            parts->iov_len -= left;
        }
    }
    return true;
}

void QueuedOutput::Run(const Job& job) noexcept {
    iovec parts[2];
    int count = 0;
    if (job.bufferBytes > 0) parts[count++] = {storage.get() + std::size_t(job.buffer) * kBufferSize, job.bufferBytes};
    if (job.directBytes > 0) parts[count++] = {const_cast<void*>(job.direct), job.directBytes};
    if (!WriteAll(parts, count)) {
        const std::lock_guard<std::mutex> hold(lock);
        failed = true;
    }
}

void QueuedOutput::WriterLoop() noexcept {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [&] { return !jobs.empty() || stopping; });
        // No jobs at this point means stopping is set; jobs queued before the stop are taken
        // first.
        if (jobs.empty()) return;
        const Job job = jobs.front();
        jobs.pop_front();
        const bool skip = failed;
        // The write runs without the lock, so the caller can fill and queue the next buffer
        // meanwhile.
        hold.unlock();
        if (!skip) Run(job);
        hold.lock();
        // Freed even when the write failed or was skipped, or Submit would wait forever for this
        // buffer.
        if (job.buffer >= 0) busy[job.buffer] = false;
        changed.notify_all();
    }
}

void QueuedOutput::Submit(const void* direct, std::size_t directBytes) {
    // With nothing pending the job names no buffer, so none is marked busy.
    const Job job{pending > 0 ? current : -1, pending, direct, directBytes};
    if (job.bufferBytes == 0 && job.directBytes == 0) return;
    if (!writer.joinable()) {
        try {
            writer = std::thread([this] { WriterLoop(); });
        } catch (...) {
            // No thread: the caller writes, and waits for each write.
        }
    }
    if (!writer.joinable()) {
        if (!Failed()) Run(job);
        pending = 0;
        return;
    }
    std::unique_lock<std::mutex> hold(lock);
    if (job.buffer >= 0) busy[job.buffer] = true;
    jobs.push_back(job);
    changed.notify_all();
    if (job.buffer < 0) return; // the current buffer stays free
    current = (current + 1) % kBuffers;
    pending = 0;
    // Holds the caller back while the other buffer still waits to be written.
    changed.wait(hold, [&] { return !busy[current]; });
}

void QueuedOutput::Write(const void* source, std::size_t n) {
    if (n >= kDirectSize) {
        // Bytes already gathered go out in the same job ahead of source, which keeps the file
        // order.
        Submit(source, n);
        return;
    }
    std::memcpy(Space(n), source, n);
    pending += n;
}

unsigned char* QueuedOutput::Space(std::size_t n) {
    // A gathered piece is not split: with 4,194,300 bytes pending, 8 more first send the buffer
    // off.
    if (pending + n > kBufferSize) Submit(nullptr, 0);
    return storage.get() + std::size_t(current) * kBufferSize + pending;
}

bool QueuedOutput::Failed() const noexcept {
    const std::lock_guard<std::mutex> hold(lock);
    return failed;
}

bool QueuedOutput::Finish() noexcept {
    if (!writer.joinable()) {
        // No thread was needed (everything fitted in one buffer), or none
        // could be started: the caller writes the rest.
        if (pending > 0 && !failed) Run({current, pending, nullptr, 0});
        pending = 0;
        return !failed;
    }
    try {
        // Queues the last bytes before stopping is set, so the loop still writes them.
        Submit(nullptr, 0);
    } catch (...) {
        Abandon();
        return false;
    }
    {
        const std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    changed.notify_all();
    writer.join();
    return !Failed();
}

void QueuedOutput::Abandon() noexcept {
    pending = 0;
    if (!writer.joinable()) return;
    {
        const std::lock_guard<std::mutex> hold(lock);
        failed = true; // nothing more reaches the file
        stopping = true;
    }
    changed.notify_all();
    writer.join();
}

} // namespace MeshImporterExporter_sbm
