#pragma once

// Reads a log file into the log-1 tables: start-line records, data lines with their channel
// pairs, the 20 km question and the size limit.

#include "platform/userinterface.h"
#include "store/store.h"

#include <QString>

namespace tarvane {

inline const QString TooBigMessage = QStringLiteral("fichier log trop gros, diminuez sa taille");
inline const QString FarPointQuestion = QStringLiteral(
    "Ce point est à plus de 20km de la ligne de départ, voulez vous concerver ses points ?");

struct LogReadResult {
    bool opened = false;          // false: nothing was reset or read
    QString error;                // empty on success; a French description otherwise
    bool engineSpeedSeen = false; // some data line carried key 12
    bool obdSpeedSeen = false;    // some data line carried key 13
    int farPointsDropped = 0;     // points left out after the 20 km question was answered No
};

// Opens `path`, resets the start line, PointCount, Point2Count and the split lines, and reads
// every line. On a failure the points read before it stay in the store.
LogReadResult readLogFile(const QString& path, Store& store, UserInterface& ui);

} // namespace tarvane
