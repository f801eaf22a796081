#pragma once

// Loading a recording of another logger (VBO text, phone-app CSV, NMEA, GPX) as a log of ours:
// its fixes projected onto the plane around its start line, the start line chosen in this order
// (the one the user gave, the file's own, else a line placed across the track at the fastest fix,
// or taken from a split-line file, as the user answers), and its laps timed by the crossings of
// that line as the laps-file generation times them.

#include "commands/context.h"
#include "files/lapsfilewriter.h"
#include "files/logreader.h"
#include "files/positionfile.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tarvane {

inline const QString NoStartLineQuestion = QStringLiteral(
    "Le fichier «\u00a0%1\u00a0» ne donne pas de ligne de départ. Faut-il la placer automatiquement (30 m en travers "
    "de la trajectoire, au point le plus rapide de la session) ou la prendre dans un fichier de partiels "
    "(*.ini, sa première ligne) ?");
// The question's buttons, in this order.
enum NoStartLineChoice : int { PlaceLineAutomatically = 0, LineFromSplitFile = 1 };
inline const QStringList NoStartLineButtons{QStringLiteral("Placer automatiquement"),
                                            QStringLiteral("Fichier de partiels")};
inline const QString NeverCrossedMessage = QStringLiteral("aucun tour : la ligne de départ n'est jamais franchie");

// The file filters of the log dialogs: every position file, our logs, then each format.
QString positionFileFilter();

struct ImportOutcome {
    bool opened = false;    // the file could be read
    bool cancelled = false; // the user closed the start-line question or its file dialog
    QString error;          // French; empty on success
    bool engineSpeedSeen = false;
    bool obdSpeedSeen = false;
    std::vector<GeneratedLap> lapsLatestFirst; // complete laps by the start line
    bool lapsStoppedAtTableEnd = false;
};

// Reads the recording at `path` into the tables of `slot` of `f` (which the caller adopts once all
// went well): points, the start line (and the finish line, the same), and the plane it lies on
// (PlaneKnown and its origin). It is projected onto the plane around `planeOrigin` when one is
// given (a second recording onto the first one's), else around the middle of its start line.
// Shows what the reader left out, where the line was placed and a session without a lap, through
// the user interface.
ImportOutcome importRecording(Context& c, const QString& path, PositionFormat format, Store& f, LogSlot slot,
                              std::optional<GeoPoint> planeOrigin = std::nullopt);

// The origin of the plane that log 1 of `s` lies on, when it lies on the Earth.
std::optional<GeoPoint> planeOriginOf(const Store& s);

// Puts the laps in the lap table: after the existing rows, numbers plus `numberOffset`; false when
// they do not fit in its 500 rows (the rows that fit are kept).
bool appendLapRows(Store& store, const std::vector<GeneratedLap>& lapsLatestFirst, int numberOffset);

// "tarvane-cli import": loads the recording at `path` as "Charge" does, then writes it as the log
// `outLog` with its laps file beside it (named from it as a laps file is), both whole or not at
// all, so that the log loads back with the same points and laps. Returns the two paths written;
// nullopt once a message has said what went wrong.
std::optional<QStringList> importAsLog(Context& c, const QString& path, const QString& outLog);

// The laps file that the laps-file generation writes beside a recording of another logger: its
// path without the last extension, then ".resultat.txt".
QString lapsFilePathForRecording(const QString& path);

} // namespace tarvane
