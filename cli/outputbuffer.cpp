#include "cli/outputbuffer.h"

#include <charconv>
#include <cstring>

namespace tarvane::cli {

char* writeFullPrecision(char* at, double value) {
    if (value == 0)
        value = 0; // a zero is written "0", whatever its sign
    return std::to_chars(at, at + 32, value).ptr;
}

void OutputBuffer::makeRoom(std::size_t bytes) {
    if (used_ + bytes > Size)
        flush();
}

void OutputBuffer::flush() {
    std::fwrite(buffer_, 1, used_, out_);
    used_ = 0;
}

OutputBuffer& OutputBuffer::operator<<(std::string_view text) {
    if (text.size() > Size) {
        flush();
        std::fwrite(text.data(), 1, text.size(), out_);
        return *this;
    }
    makeRoom(text.size());
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
    return *this;
}

OutputBuffer& OutputBuffer::operator<<(char c) {
    makeRoom(1);
    buffer_[used_++] = c;
    return *this;
}

OutputBuffer& OutputBuffer::operator<<(int value) {
    makeRoom(LongestNumber);
    used_ = std::size_t(std::to_chars(buffer_ + used_, buffer_ + Size, value).ptr - buffer_);
    return *this;
}

OutputBuffer& OutputBuffer::number(double value) {
    makeRoom(LongestNumber);
    used_ = std::size_t(writeFullPrecision(buffer_ + used_, value) - buffer_);
    return *this;
}

} // namespace tarvane::cli
