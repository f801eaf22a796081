// The floor of the command-line start: a bare Qt command-line program, built with the same flags,
// that makes its application object and ends.

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    return 0;
}
