// In tarvane-cli, the verbs that draw are handed to tarvane-cli-draw, installed beside it: the
// process becomes that program with the same arguments, so its output and exit status are the
// verb's own.

#include "cli/session.h"
#include "cli/verbs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvane::cli {

namespace {

int runInDrawingTool(const char* verb) {
    // Only the program installed beside this one: never a name looked up in the current folder.
    const QString folder = QCoreApplication::applicationDirPath();
    const QString program = QDir(folder).filePath(QStringLiteral("tarvane-cli-draw"));
    if (folder.isEmpty() || !QDir::isAbsolutePath(program)) {
        printError(
            QStringLiteral("impossible de trouver le dossier de tarvane-cli, où se trouve tarvane-cli-draw, "
                           "qui dessine les graphiques et les rapports"));
        return 1;
    }
    // The verb and its arguments as the system gave them.
    std::vector<std::string> arguments{QFile::encodeName(program).toStdString()};
    const std::vector<std::string>& raw = rawArguments();
    if (raw.size() >= 2)
        arguments.insert(arguments.end(), raw.begin() + 1, raw.end());
    else
        arguments.push_back(verb);
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    execv(argv[0], argv.data());
    printError(QStringLiteral(
                   "impossible de lancer «\u00a0%1\u00a0», qui dessine les graphiques et les rapports : %2")
                   .arg(QDir::toNativeSeparators(program), QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}

} // namespace

int runGraph(const QStringList&) {
    return runInDrawingTool("graph");
}

int runReport(const QStringList&) {
    return runInDrawingTool("report");
}

} // namespace tarvane::cli
