// tarvane-cli graph speed|accel LOG.log.txt [--second LOG2.log.txt] [--splits FILE.ini --reference
// start|split1] [--obd] [--laps CODE,CODE] -o OUT.png|OUT.pdf: the drawing of the "Vitesse" or
// "Acceleration" window, "Affiche tout" or, with --laps, "Affiche sélection", written to a picture
// or a PDF.
// tarvane-cli graph delta LOG.log.txt --lap1 N --lap2 M [--second LOG2.log.txt] [--obd]
// -o OUT.png|OUT.pdf: the drawing of the "Écart de temps" window after its "Affiche".

#include "app/sceneexport.h"
#include "cli/curveinputs.h"
#include "cli/deltainputs.h"
#include "cli/verbs.h"
#include "commands/graphcommands.h"
#include "files/textfile.h"

#include <cstdio>

namespace tarvane::cli {

namespace {

int writeScene(const Scene& scene, int widthTwips, int heightTwips, const QString& out) {
    const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    const QSize pixels(widthTwips / int(TwipsPerPixel), heightTwips / int(TwipsPerPixel));
    const QByteArray bytes =
        pdf ? scenePdf(scene, pixels, GraphBackground) : scenePng(scene, pixels, GraphBackground);
    return writeOutput(out, bytes);
}

// Options of one kind of graph that another kind refuses.
std::optional<QString> foreignOption(const Arguments& args, const QStringList& names, const QString& kind) {
    for (const QString& name : names)
        if (args.has(name))
            return QStringLiteral("--%1 ne sert pas au graphique %2").arg(name, kind);
    return std::nullopt;
}

} // namespace

int runGraph(const QStringList& rawArgs) {
    const QString usage =
        QStringLiteral("usage : tarvane-cli graph speed|accel LOG.log.txt [--second "
                       "LOG2.log.txt] [--splits FICHIER.ini --reference start|split1] "
                       "[--obd] [--laps CODE,CODE] [--keep-far yes|no] -o SORTIE.png|SORTIE.pdf\n"
                       "        tarvane-cli graph delta LOG.log.txt --lap1 N --lap2 M "
                       "[--second LOG2.log.txt] [--obd] [--keep-far yes|no] -o SORTIE.png|SORTIE.pdf");
    const QStringList curveOnly{QStringLiteral("splits"), QStringLiteral("reference"),
                                QStringLiteral("laps")};
    const QStringList deltaOnly{QStringLiteral("lap1"), QStringLiteral("lap2")};
    Arguments args;
    if (const auto error = args.parse(
            rawArgs, curveValueOptions() + deltaOnly + curveOnly + QStringList{QStringLiteral("o")},
            curveSwitches())) {
        printError(*error);
        return 2;
    }
    if (args.positional().size() != 2 || !args.has(QStringLiteral("o"))) {
        printError(usage);
        return 2;
    }
    const QString kindName = args.positional().at(0);
    const bool delta = kindName == QLatin1String("delta");
    if (!delta && kindName != QLatin1String("speed") && kindName != QLatin1String("accel")) {
        printError(QStringLiteral("le graphique est speed, accel ou delta, pas « %1 »").arg(kindName));
        return 2;
    }
    if (const auto error = foreignOption(args, delta ? curveOnly : deltaOnly, kindName)) {
        printError(*error);
        return 2;
    }
    const QString out = args.value(QStringLiteral("o"));
    if (!out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) &&
        !out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        printError(QStringLiteral("-o attend un fichier .png ou .pdf, pas « %1 »").arg(out));
        return 2;
    }

    Session session;
    if (delta) {
        DeltaState state;
        if (const int status = prepareDelta(session, args, args.positional().at(1), state))
            return status;
        return writeScene(state.scene, DeltaGraphWidthTwips, DeltaGraphHeightTwips, out);
    }

    QStringList laps;
    if (args.has(QStringLiteral("laps"))) {
        laps = args.value(QStringLiteral("laps")).split(QLatin1Char(','));
        if (laps.size() != 2) {
            printError(QStringLiteral("--laps attend deux codes de tour, CODE,CODE"));
            return 2;
        }
    }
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
    return writeScene(graph.scene, GraphWidthTwips, GraphHeightTwips, out);
}

} // namespace tarvane::cli
