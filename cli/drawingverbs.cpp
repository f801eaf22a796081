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

int runInDrawingTool(const char* verb, const QStringList& args) {
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarvane-cli-draw"));
    std::vector<std::string> arguments{QFile::encodeName(program).toStdString(), verb};
    for (const QString& arg : args)
        arguments.push_back(QFile::encodeName(arg).toStdString());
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

int runGraph(const QStringList& args) {
    return runInDrawingTool("graph", args);
}

int runReport(const QStringList& args) {
    return runInDrawingTool("report", args);
}

} // namespace tarvane::cli
