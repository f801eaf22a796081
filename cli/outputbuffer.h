#pragma once

// Text written to a stream through a buffer of 64 kB, numbers formatted straight into it: for the
// verbs whose output grows with the log (a row per sample), so that it is neither built whole in
// memory nor made of a temporary string per field.

#include <cstdio>
#include <string_view>

namespace tarvane::cli {

// Writes the shortest text that reads back as the same double (zero as "0", never "-0") at `at`,
// which has room for 32 characters; returns the end of what it wrote.
char* writeFullPrecision(char* at, double value);

class OutputBuffer {
  public:
    explicit OutputBuffer(std::FILE* out) : out_(out) {}
    ~OutputBuffer() { flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    OutputBuffer& operator<<(std::string_view text);
    OutputBuffer& operator<<(char c);
    OutputBuffer& operator<<(int value);
    // As fullPrecision writes it.
    OutputBuffer& number(double value);
    void flush();

  private:
    static constexpr std::size_t Size = 1 << 16;
    static constexpr std::size_t LongestNumber = 32;
    void makeRoom(std::size_t bytes);

    std::FILE* out_;
    char buffer_[Size];
    std::size_t used_ = 0;
};

} // namespace tarvane::cli
