#pragma once

// The three commands of the log-tools window: joining two logs, generating a log's laps file
// from its start-line crossings, and exporting the speed as subtitles.

#include "commands/context.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvane {

inline const QString ConcatenationStartQuestion =
    QStringLiteral("Voulez vous utiliser comme ligne de départ, celle d'un fichier ini (oui), celle du 1er "
                   "fichier log (Non) ou "
                   "du 2ème fichier log (Cancel) ?");
// The question's buttons, in this order; closing the box writes nothing.
enum ConcatenationStart : int { StartFromIni = 0, StartFromFirstLog = 1, StartFromSecondLog = 2 };
inline const QStringList ConcatenationStartButtons{QStringLiteral("Fichier ini"), QStringLiteral("1er log"),
                                                   QStringLiteral("2ème log")};
inline const QString ConcatenationIniFilter = QStringLiteral("Fichier ini (*.ini)|*.ini");
inline const QString SubtitleNamePrompt = QStringLiteral("Nom du circuit");
inline const QString SubtitleNameTitle = QStringLiteral("Génération fichier srt");

// "Concaténer 2 fichiers log": asks for log A, log B and the output, then where the start line
// comes from, and writes the joined log. The output replaces any file of that name only once
// the whole join has succeeded, so an input chosen as output is not lost. True when written.
bool concatene_logs(Context& c);

// "Générer un fichier résultat à partir d'un fichier log": loads a log without its laps file,
// times its laps by the crossings of its start line and writes the laps file beside it. The log
// is read apart: the loaded log, its laps, split lines and drawing are left as they are; only the
// information label says what was written. Returns the path written; nullopt when the dialog
// was cancelled or nothing could be written.
std::optional<QString> genere_resultat(Context& c);

// The same work done in `c` itself: the log chosen replaces the points of c.store (its lap
// detection fills the store's split tables as timing does), and the label of c.scene says what
// was written.
std::optional<QString> genereResultatDans(Context& c);

// "srt": asks for the circuit name and writes CIRCUITNAME.srt in the current folder.
// Returns the path written, nullopt otherwise.
std::optional<QString> genere_srt(Context& c);

// The subtitle export of "srt" once the name is known: checks CircuitName and writes the file
// in `folder`, showing a message on failure. Returns the path written.
std::optional<QString> exportSpeedSubtitles(Context& c, const QString& folder);

} // namespace tarvane
