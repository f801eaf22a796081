#include "commands/chargefichier.h"
#include "commands/logtools.h"
#include "files/firstsplitline.h"
#include "files/logconcatenation.h"
#include "files/textfile.h"

namespace tarvane {

namespace {
std::optional<QString> chooseLog(Context& c, bool save, const QString& title) {
    return chooseFile(c, save ? FileDialogKind::Save : FileDialogKind::Open, LogFileFilter,
                      QStringLiteral("log.txt"), title);
}

bool fail(Context& c, const QString& description) {
    c.ui.message(LoadErrorPrefix + description);
    return false;
}
} // namespace

bool concatene_logs(Context& c) {
    const auto pathA = chooseLog(c, false, QStringLiteral("Premier fichier log à joindre"));
    if (!pathA)
        return false;
    const auto pathB = chooseLog(c, false, QStringLiteral("Second fichier log à joindre"));
    if (!pathB)
        return false;
    const auto output = chooseLog(c, true, QStringLiteral("Fichier log joint à écrire"));
    if (!output)
        return false;

    // Both logs are read whole before anything is written.
    LogLines a, b;
    if (!a.open(*pathA))
        return fail(c, a.error());
    if (!b.open(*pathB))
        return fail(c, b.error());
    const FirstDataTime startA = firstDataTime(a);
    if (!startA.error.isEmpty())
        return fail(c, startA.error);
    const FirstDataTime startB = firstDataTime(b);
    if (!startB.error.isEmpty())
        return fail(c, startB.error);

    StartText start;
    const auto choice = c.ui.askChoice(ConcatenationStartQuestion, ConcatenationStartButtons);
    if (!choice)
        return false; // the question was closed: nothing is written
    switch (*choice) {
    case StartFromIni: {
        const auto iniPath =
            chooseFile(c, FileDialogKind::Open, ConcatenationIniFilter, QStringLiteral("ini"),
                       QStringLiteral("Fichier ini de la ligne de départ"));
        if (!iniPath)
            return false;
        const FirstSplitLine line = readFirstSplitLine(*iniPath);
        if (!line.error.isEmpty())
            return fail(c, line.error);
        start.bytes = startTextFromLine(line.x1, line.y1, line.x2, line.y2);
        break;
    }
    case StartFromFirstLog:
        start = startTextFromLog(a);
        break;
    default:
        start = startTextFromLog(b);
        break;
    }
    if (!start.error.isEmpty())
        return fail(c, start.error);

    if (const auto error =
            writeBytesAtomically(*output, joinLogs(a, startA.seconds, b, startB.seconds, start.bytes)))
        return fail(c, *error);
    c.scene.infoText = QStringLiteral("Logs joints écrits : %1").arg(*output);
    c.scene.touch();
    return true;
}

} // namespace tarvane
