// A whole log as "Charge" reads it, then everything computed from its points: the track
// drawing and markers in the four orientations, lap detection with the laps file's text, split
// timing over the start line, and the speed subtitles. No output may hold "nan" or "inf".

#include "analysis/lapdetection.h"
#include "analysis/splittiming.h"
#include "files/lapsfilewriter.h"
#include "files/logreader.h"
#include "files/subtitlefile.h"
#include "fuzzsupport.h"
#include "platform/scripteduserinterface.h"
#include "track/markertext.h"
#include "track/trackview.h"

#include <memory>

using namespace tarvane;

namespace {

void requireClean(const QStringList& lines, const char* what) {
    for (const QString& line : lines) {
        const QString lower = line.toLower();
        fuzz::require(!lower.contains(QLatin1String("nan")) && !lower.contains(QLatin1String("inf")), what);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The store is large: one for the whole run, as the application keeps one.
    static const auto store = std::make_unique<Store>();
    static const auto scene = std::make_unique<Scene>();
    Store& s = *store;
    const QString path = fuzz::writeInput("run.log.txt", data, size);
    ScriptedUserInterface ui;
    ui.defaultYesNo = size % 2 ? Answer::Yes : Answer::No; // keep or drop far points
    s.LapCount = 0;
    const LogReadResult read = readLogFile(path, s, ui);
    fuzz::require(s.PointCount >= 0 && s.PointCount <= capacity::MaxLogPoints &&
                      s.PointX.size() == std::size_t(s.PointCount) + 1,
                  "points past the tables");
    if (!read.error.isEmpty() || s.PointCount < 2)
        return 0;

    for (Orientation orientation :
         {Orientation::Deg0, Orientation::Deg180, Orientation::Deg90, Orientation::DegMinus90}) {
        redessine_vue(s, orientation, read.obdSpeedSeen && orientation == Orientation::Deg0, *scene);
        fuzz::require(s.BrakeX.size() == std::size_t(s.BrakeCount) + 1 &&
                          s.AccelX.size() == std::size_t(s.AccelCount) + 1 &&
                          s.GLatX.size() == std::size_t(s.GLatCount) + 1,
                      "tables not sized by their content");
    }
    QStringList texts;
    for (int slot = 1; slot <= s.BrakeCount; ++slot)
        texts << texte_marqueur(s, PictureKind::Brake, slot);
    for (int slot = 1; slot <= s.AccelCount; ++slot)
        texts << texte_marqueur(s, PictureKind::Accel, slot);
    for (int slot = 1; slot <= s.GLatCount; ++slot)
        texts << texte_marqueur(s, PictureKind::GLat, slot);
    requireClean(texts, "a marker text holds nan or inf");

    const LapDetection laps = detecte_tours(s, read.obdSpeedSeen);
    requireClean(lapsFileLines(StartLine{s.StartX1, s.StartY1, s.StartX2, s.StartY2}, laps.lapsLatestFirst),
                 "the laps file holds nan or inf");
    requireClean(speedSubtitleLines(s), "the subtitles hold nan or inf");

    s.SplitCount = 1;
    s.SplitX1[1] = s.StartX1;
    s.SplitY1[1] = s.StartY1;
    s.SplitX2[1] = s.StartX2;
    s.SplitY2[1] = s.StartY2;
    calcul_partiels(s, false);
    return 0;
}
