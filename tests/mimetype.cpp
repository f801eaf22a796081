// Prints the MIME type that Qt's own database gives each file named on the command line, as a
// Qt-based file manager sees it: "FILE TYPE", one line each.

#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QMimeDatabase database;
    for (const QString& file : app.arguments().mid(1))
        std::printf("%s %s\n", qPrintable(file), qPrintable(database.mimeTypeForFile(file).name()));
    return 0;
}
