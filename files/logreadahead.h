#pragma once

// A log given when the program starts, read on a second thread while the window is being made.
// It is read as a load reads it, into tables of its own; the load that follows takes them instead
// of reading the file again, when it loads that very file and the file has not changed since.

#include "files/logreader.h"
#include "store/store.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>

namespace tarvane {

class LogReadAhead {
  public:
    struct Read {
        std::unique_ptr<Store> store; // the first log's tables, as readLogFileQuietly left them
        LogReadResult result;
    };

    // A file's times of change are kept at the grain of the file system's clock: a few milliseconds,
    // or one or two seconds on a memory card's FAT. A file changed again within the same tick keeps
    // its stamp, so a file changed less than this long before it is looked at may still change
    // unseen: it is left to the load.
    static constexpr std::chrono::milliseconds DefaultSettleTime{3000};

    // Starts reading the log at `path` (absolute), unless it is a recording of another logger or it
    // changed less than `settleTime` before.
    explicit LogReadAhead(const QString& path, std::chrono::milliseconds settleTime = DefaultSettleTime);
    // Waits for the reading, if it is still going.
    ~LogReadAhead();
    LogReadAhead(const LogReadAhead&) = delete;
    LogReadAhead& operator=(const LogReadAhead&) = delete;

    // Waits for the reading and gives it away, once: when `path` is the file read, it was read as a
    // log, and its size and times of change are what they were before it was read. Otherwise, or
    // when the reading failed for want of memory, nullopt, and what was read is freed: the load
    // reads the file itself.
    std::optional<Read> take(const QString& path);

    // Waits for the reading to end, if it is still going.
    void wait() const;

    // What tells that a file was not written to or replaced since it was read: the file it names
    // (device and inode), its size, and the times its content and its entry last changed, to the
    // nanosecond.
    struct FileStamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
        std::int64_t changedSeconds = 0, changedNanoseconds = 0;
        static FileStamp of(const QString& path);
        bool operator==(const FileStamp& other) const = default;
        // Whether both times of change lie at least `settleTime` before now (and not after it).
        bool settled(std::chrono::milliseconds settleTime) const;
    };

  private:
    struct StampedRead {
        FileStamp stamp; // as the file was before it was read
        Read read;
    };
    QString path_;
    std::future<std::optional<StampedRead>> reading_;
};

} // namespace tarvane
