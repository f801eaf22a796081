#include "testsupport.h"

#include "platform/decimalmark.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace tarvane::test {

namespace {

// The locale a ScopedLocale set, given to the command-line tool's runs; empty: the environment's.
QByteArray testLocale;

} // namespace

QString fixture(const QString& name) {
    return QStringLiteral(TARVANE_TEST_DATA "/") + name;
}
QString realData(const QString& name) {
    return QStringLiteral(TARVANE_REAL_DATA "/") + name;
}
QString importData(const QString& name) {
    return QStringLiteral(TARVANE_IMPORT_DATA "/") + name;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot read " + path.toUtf8() + ">";
    return file.readAll();
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}

CliRun runCli(const QStringList& args, const QString& folder, int timeoutMs) {
    QProcess process;
    process.setWorkingDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    if (!testLocale.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(testLocale));
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(TARVANE_CLI), args);
    CliRun run;
    if (!process.waitForFinished(timeoutMs))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

ScopedLocale::ScopedLocale(const char* name) : previous_(testLocale), previousSeparator_(separateur_decimal()) {
    testLocale = name;
    setDecimalSeparator(decimalSeparatorOfLocale(QString::fromLatin1(name)));
}

ScopedLocale::~ScopedLocale() {
    testLocale = previous_;
    setDecimalSeparator(previousSeparator_);
}

} // namespace tarvane::test
