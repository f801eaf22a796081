#include "files/logreadahead.h"

#include "files/positionfile.h"

#include <QFile>
#include <QThread>

#include <sys/stat.h>

#include <system_error>
#include <utility>

namespace tarvane {

LogReadAhead::FileStamp LogReadAhead::FileStamp::of(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return {true,
            std::uint64_t(status.st_dev),
            std::uint64_t(status.st_ino),
            std::int64_t(status.st_size),
            std::int64_t(status.st_mtim.tv_sec),
            std::int64_t(status.st_mtim.tv_nsec),
            std::int64_t(status.st_ctim.tv_sec),
            std::int64_t(status.st_ctim.tv_nsec)};
}

LogReadAhead::LogReadAhead(const QString& path) : path_(path) {
    // The reading makes Qt objects (files): Qt takes the first thread that makes one for its main
    // thread, so this one makes itself known first.
    QThread::currentThread();
    try {
        reading_ = std::async(std::launch::async, [path]() -> std::optional<StampedRead> {
            StampedRead stamped{FileStamp::of(path), {std::make_unique<Store>(), {}}};
            // A recording of another logger is read by its own reader, at the load.
            if (!stamped.stamp.exists || positionFormatOfFile(path))
                return std::nullopt;
            stamped.read.result = readLogFileQuietly(path, *stamped.read.store);
            return stamped;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the load reads the log itself.
    }
}

LogReadAhead::~LogReadAhead() {
    wait();
}

void LogReadAhead::wait() const {
    if (reading_.valid())
        reading_.wait();
}

std::optional<LogReadAhead::Read> LogReadAhead::take(const QString& path) {
    if (!reading_.valid())
        return std::nullopt;
    std::optional<StampedRead> stamped = reading_.get();
    if (!stamped || path != path_ || !(FileStamp::of(path) == stamped->stamp))
        return std::nullopt;
    return std::move(stamped->read);
}

} // namespace tarvane
