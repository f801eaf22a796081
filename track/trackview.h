#pragma once

// The whole track view rebuilt from the store: drawing values, segments, start and finish
// lines, markers, and the information line brought to the front.

#include "platform/scene.h"
#include "platform/viewstate.h"
#include "store/store.h"

namespace tarvane {

// Redraws the view of a loaded first log (at least 2 points). Returns false, with nothing in
// the store or the scene changed, when the drawing values cannot be computed.
bool redessine_vue(Store& s, Orientation orientation, bool obdSpeed, Scene& scene);

} // namespace tarvane
