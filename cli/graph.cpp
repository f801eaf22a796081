// tarvane-cli graph speed|accel LOG.log.txt [--second LOG2.log.txt] [--splits FILE.ini --reference
// start|split1] [--obd] [--laps CODE,CODE] -o OUT.png|OUT.pdf: the drawing of the "Vitesse" or
// "Acceleration" window, "Affiche tout" or, with --laps, "Affiche sélection", written to a picture
// or a PDF.
// tarvane-cli graph delta LOG.log.txt --lap1 N --lap2 M [--second LOG2.log.txt] [--obd]
// -o OUT.png|OUT.pdf: the drawing of the "Écart de temps" window after its "Affiche".
// tarvane-cli graph gg LOG.log.txt --lap N [--second LOG2.log.txt] [--obd] -o OUT.png|OUT.pdf: the
// drawing of the "Cercle d'adhérence" window for lap N.
// The speed, acceleration and delta graphs with [--from D --to D]: zoomed on that stretch (m), as a drag
// across the window zooms; and [--at D]: the cursor at that distance (m) drawn, and its values printed as the
// window's readout gives them, in full precision.

#include "app/sceneexport.h"
#include "cli/curveinputs.h"
#include "cli/deltainputs.h"
#include "cli/gginputs.h"
#include "cli/verbs.h"
#include "commands/graphcommands.h"
#include "files/textfile.h"

#include <cmath>
#include <cstdio>

namespace tarvane::cli {

namespace {

// The drawing with what lies over it (the cursor), as the window paints them.
int writeScene(const Scene& drawing, const Scene& overlay, int widthTwips, int heightTwips,
               const QString& out) {
    Scene scene = graphScene();
    scene.lines = drawing.lines;
    scene.texts = drawing.texts;
    scene.lines.insert(scene.lines.end(), overlay.lines.begin(), overlay.lines.end());
    scene.texts.insert(scene.texts.end(), overlay.texts.begin(), overlay.texts.end());
    const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    const QSize pixels(widthTwips / int(TwipsPerPixel), heightTwips / int(TwipsPerPixel));
    const QByteArray bytes =
        pdf ? scenePdf(scene, pixels, GraphBackground) : scenePng(scene, pixels, GraphBackground);
    return writeOutput(out, bytes);
}

// A distance option in metres: nullopt when absent; `error` set when it is not a finite number.
std::optional<double> metres(const Arguments& args, const QString& name, QString& error) {
    if (!args.has(name))
        return std::nullopt;
    bool ok = false;
    const double value = args.value(name).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        error = QStringLiteral("--%1 attend une distance en mètres, pas « %2 »").arg(name, args.value(name));
        return std::nullopt;
    }
    return value;
}

// "--from D --to D": the zoom, as a drag sets it once the logs are loaded (loading a log shows the
// whole lap). False with the error printed when the options are wrong.
bool readZoom(const Arguments& args, std::optional<DistanceRange>& zoom) {
    QString error;
    const std::optional<double> from = metres(args, QStringLiteral("from"), error);
    const std::optional<double> to = metres(args, QStringLiteral("to"), error);
    if (error.isEmpty() && from.has_value() != to.has_value())
        error = QStringLiteral("--from et --to vont ensemble");
    if (error.isEmpty() && from && !(*to - *from >= 1))
        error = QStringLiteral("--to doit dépasser --from d'un mètre au moins");
    if (!error.isEmpty()) {
        printError(error);
        return false;
    }
    if (from)
        zoom = DistanceRange{*from, *to};
    return true;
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
                       "[--obd] [--laps CODE,CODE] [--from D --to D] [--at D] [--keep-far yes|no] "
                       "-o SORTIE.png|SORTIE.pdf\n"
                       "        tarvane-cli graph delta LOG.log.txt --lap1 N --lap2 M "
                       "[--second LOG2.log.txt] [--obd] [--from D --to D] [--at D] [--keep-far yes|no] "
                       "-o SORTIE.png|SORTIE.pdf\n"
                       "        tarvane-cli graph gg LOG.log.txt --lap N [--second LOG2.log.txt] [--obd] "
                       "[--keep-far yes|no] -o SORTIE.png|SORTIE.pdf");
    const QStringList curveOnly{QStringLiteral("splits"), QStringLiteral("reference"),
                                QStringLiteral("laps")};
    const QStringList deltaOnly{QStringLiteral("lap1"), QStringLiteral("lap2")};
    const QStringList ggOnly{QStringLiteral("lap")};
    const QStringList zoomOnly{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("at")};
    Arguments args;
    if (const auto error = args.parse(rawArgs,
                                      curveValueOptions() + deltaOnly + curveOnly + ggOnly + zoomOnly +
                                          QStringList{QStringLiteral("o")},
                                      curveSwitches())) {
        printError(*error);
        return 2;
    }
    if (args.positional().size() != 2 || !args.has(QStringLiteral("o"))) {
        printError(usage);
        return 2;
    }
    const QString kindName = args.positional().at(0);
    const bool delta = kindName == QLatin1String("delta"), gg = kindName == QLatin1String("gg");
    if (!delta && !gg && kindName != QLatin1String("speed") && kindName != QLatin1String("accel")) {
        printError(QStringLiteral("le graphique est speed, accel, delta ou gg, pas « %1 »").arg(kindName));
        return 2;
    }
    const QStringList foreign = gg      ? curveOnly + deltaOnly + zoomOnly
                                : delta ? curveOnly + ggOnly
                                        : deltaOnly + ggOnly;
    if (const auto error = foreignOption(args, foreign, kindName)) {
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
    if (gg) {
        GripState grip;
        if (const int status = prepareGrip(session, args, args.positional().at(1), grip))
            return status;
        return writeScene(grip.scene, graphScene(), GripWidthTwips, GripHeightTwips, out);
    }
    std::optional<DistanceRange> zoom;
    if (!readZoom(args, zoom))
        return 2;
    QString atError;
    const std::optional<double> at = metres(args, QStringLiteral("at"), atError);
    // The window's cursor stays on the zoomed plot.
    if (atError.isEmpty() && at && zoom && !(*at >= zoom->fromM && *at <= zoom->toM))
        atError = QStringLiteral("--at doit être entre --from et --to");
    if (!atError.isEmpty()) {
        printError(atError);
        return 2;
    }
    if (delta) {
        DeltaState state;
        if (const int status = prepareDelta(session, args, args.positional().at(1), state, zoom))
            return status;
        if (at) {
            Context c = session.context();
            ecart_curseur(c, state, *at);
            const DeltaAt values = ecart_a_distance(*state.delta, *at);
            QByteArray text = "distance,delta,x1,y1,x2,y2\n" + fullPrecision(values.distance);
            for (const double v : {values.delta, values.x1, values.y1, values.x2, values.y2})
                text += ',' + fullPrecision(v);
            text += '\n';
            std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
        }
        return writeScene(state.scene, state.overlay, DeltaGraphWidthTwips, DeltaGraphHeightTwips, out);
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
    session.view.graphZoom = zoom;

    GraphState graph(kindName == QLatin1String("speed") ? GraphKind::Speed : GraphKind::Accel);
    affiche_tout(session.store(), graph, session.view.graphZoom);
    if (!laps.isEmpty()) {
        graph.combo1Text = laps.at(0);
        graph.combo2Text = laps.at(1);
        const int before = session.ui.messages.size();
        affiche_selection(session.store(), graph, session.ui, session.view.graphZoom);
        if (session.ui.messages.size() != before)
            return 1; // the message is printed already
    }
    if (at) {
        Context c = session.context();
        curseur_graphique(c, graph, *at);
        QByteArray text = "code,distance,value,x,y\n";
        for (const CursorLap& lap : graph.cursor->laps) {
            text += QByteArray::number(lap.code) + ',' + fullPrecision(graph.cursor->distance) + ',' +
                    fullPrecision(lap.value) + ',';
            if (lap.placed)
                text += fullPrecision(lap.x) + ',' + fullPrecision(lap.y);
            else
                text += ',';
            text += '\n';
        }
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    }
    return writeScene(graph.scene, graph.overlay, GraphWidthTwips, GraphHeightTwips, out);
}

} // namespace tarvane::cli
