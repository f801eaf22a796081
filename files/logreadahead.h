#pragma once

// A log given when the program starts, read on a second thread while the window is being made.
// It is read as a load reads it, into tables of its own; the load that follows takes them instead
// of reading the file again, when it loads that very file and the file has not changed since.

#include "files/logreader.h"
#include "store/store.h"

#include <QString>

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

    // Starts reading the log at `path` (absolute). A recording of another logger is not read here.
    explicit LogReadAhead(const QString& path);
    // Waits for the reading, if it is still going.
    ~LogReadAhead();
    LogReadAhead(const LogReadAhead&) = delete;
    LogReadAhead& operator=(const LogReadAhead&) = delete;

    // Waits for the reading and gives it away, once: when `path` is the file read, it was read as a
    // log, and its size and times of change are what they were before it was read. Otherwise
    // nullopt, and what was read is freed: the load reads the file itself.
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
