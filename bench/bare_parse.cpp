// The floor of the command-line verbs on a long log: a plain C++ program that reads the whole file
// into a buffer of its size and parses every field of every line with std::from_chars (a time of
// day as its four numbers), then prints the sum of the numbers read.

#include <charconv>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file || std::fseek(file, 0, SEEK_END) != 0)
        return 1;
    const long size = std::ftell(file);
    std::rewind(file);
    std::vector<char> bytes(std::size_t(size > 0 ? size : 0));
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return 1;
    std::fclose(file);
    double sum = 0;
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* fieldEnd = p;
        while (fieldEnd < end && *fieldEnd != ';' && *fieldEnd != ':' && *fieldEnd != '\r' &&
               *fieldEnd != '\n')
            ++fieldEnd;
        double v = 0;
        if (std::from_chars(p, fieldEnd, v).ec == std::errc())
            sum += v;
        p = fieldEnd + 1;
    }
    std::printf("%.17g\n", sum);
    return 0;
}
