#include "app/startarguments.h"

namespace tarvane {

StartArguments parseStartArguments(const QStringList& arguments) {
    StartArguments result;
    const auto fail = [&](const QString& error) {
        result.action = StartArguments::Action::Error;
        result.error = error;
        result.logPath.clear();
        return result;
    };
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            return StartArguments{StartArguments::Action::Help, {}, {}};
        }
        if (!optionsEnded && (argument == QLatin1String("--version") || argument == QLatin1String("-v"))) {
            return StartArguments{StartArguments::Action::Version, {}, {}};
        }
        // A lone "-" would be standard input, which a log is never read from.
        if (!optionsEnded && argument.startsWith(QLatin1Char('-')))
            return fail(QStringLiteral("option inconnue : %1").arg(argument));
        if (argument.isEmpty())
            return fail(QStringLiteral("nom de fichier vide"));
        if (!result.logPath.isEmpty())
            return fail(QStringLiteral("un seul fichier log à la fois (reçu «\u00a0%1\u00a0» et «\u00a0%2\u00a0»)")
                            .arg(result.logPath, argument));
        result.logPath = argument;
    }
    return result;
}

QString startHelpText() {
    return QStringLiteral(
        "usage : tarvane [OPTION] [FICHIER.log.txt]\n"
        "\n"
        "Analyse des enregistrements d'un chronomètre GPS embarqué : tracé du circuit, points de\n"
        "freinage, d'accélération et d'accélération latérale, temps partiels, rapports.\n"
        "\n"
        "Avec un FICHIER, la fenêtre s'ouvre avec ce log chargé comme le fait «\u00a0Charge\u00a0»\n"
        "(son fichier des tours, NOM.resultat.txt, doit se trouver à côté). Les fichiers d'autres\n"
        "chronomètres s'ouvrent aussi (VBO, CSV au format 3, NMEA, GPX) : leurs tours sont\n"
        "chronométrés à l'ouverture.\n"
        "\n"
        "Options :\n"
        "  -h, --help     affiche cette aide et quitte\n"
        "  -v, --version  affiche la version et quitte\n"
        "\n"
        "Sans fenêtre, les mêmes commandes sont offertes par tarvane-cli (tarvane-cli --help).\n");
}

QString startVersionText() {
    return QStringLiteral("Tarvane %1\n").arg(QStringLiteral(TARVANE_VERSION_TEXT));
}

} // namespace tarvane
