// The floor of the command-line verbs on a long log: a plain C++ program that reads the whole file
// into a buffer of its size and parses every field of every line with std::from_chars (a time of
// day as its four numbers), then prints the sum of the numbers read.

#include "bench/plainparse.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    const auto bytes = tarvane::bench::readWholeFile(argv[1]);
    if (!bytes)
        return 1;
    std::printf("%.17g\n", tarvane::bench::sumOfFields(bytes->data(), bytes->data() + bytes->size()));
    return 0;
}
