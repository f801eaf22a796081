// tarvane-cli graph speed|accel LOG.log.txt [--second LOG2.log.txt] [--splits FILE.ini --reference
// start|split1] [--obd]
// [--laps CODE,CODE] -o OUT.png|OUT.pdf: the drawing of the "Vitesse" or "Acceleration" window,
// "Affiche tout" or, with --laps, "Affiche sélection", written to a picture or a PDF.

#include "app/sceneexport.h"
#include "cli/curveinputs.h"
#include "cli/verbs.h"
#include "commands/graphcommands.h"
#include "files/textfile.h"

#include <cstdio>

namespace tarvane::cli {

int runGraph(const QStringList& rawArgs) {
    const QString usage = QStringLiteral("usage : tarvane-cli graph speed|accel LOG.log.txt [--second "
                                         "LOG2.log.txt] [--splits FICHIER.ini --reference start|split1] "
                                         "[--obd] [--laps CODE,CODE] [--keep-far yes|no] -o SORTIE.png|SORTIE.pdf");
    Arguments args;
    if (const auto error = args.parse(
            rawArgs, curveValueOptions() + QStringList{QStringLiteral("laps"), QStringLiteral("o")},
            curveSwitches())) {
        printError(*error);
        return 2;
    }
    if (args.positional().size() != 2 || !args.has(QStringLiteral("o"))) {
        printError(usage);
        return 2;
    }
    const QString kindName = args.positional().at(0);
    if (kindName != QLatin1String("speed") && kindName != QLatin1String("accel")) {
        printError(QStringLiteral("le graphique est speed ou accel, pas « %1 »").arg(kindName));
        return 2;
    }
    const QString out = args.value(QStringLiteral("o"));
    const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!pdf && !out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        printError(QStringLiteral("-o attend un fichier .png ou .pdf, pas « %1 »").arg(out));
        return 2;
    }
    QStringList laps;
    if (args.has(QStringLiteral("laps"))) {
        laps = args.value(QStringLiteral("laps")).split(QLatin1Char(','));
        if (laps.size() != 2) {
            printError(QStringLiteral("--laps attend deux codes de tour, CODE,CODE"));
            return 2;
        }
    }

    Session session;
    if (const int status = prepareCurves(session, args, args.positional().at(1)))
        return status;

    GraphState graph(kindName == QLatin1String("speed") ? GraphKind::Speed : GraphKind::Accel);
    affiche_tout(session.store(), graph);
    if (!laps.isEmpty()) {
        graph.combo1Text = laps.at(0);
        graph.combo2Text = laps.at(1);
        const int before = session.ui.messages.size();
        affiche_selection(session.store(), graph, session.ui);
        if (session.ui.messages.size() != before)
            return 1; // the message is printed already
    }

    const QSize pixels(GraphWidthTwips / int(TwipsPerPixel), GraphHeightTwips / int(TwipsPerPixel));
    const QByteArray bytes =
        pdf ? scenePdf(graph.scene, pixels, GraphBackground) : scenePng(graph.scene, pixels, GraphBackground);
    return writeOutput(out, bytes);
}

} // namespace tarvane::cli
