#pragma once

// The one drawing path of a print document: the same function draws a page onto the preview,
// the printer and a PDF. Positions in millimetres become device dots through the device's own
// resolution, and the report face is sized in points on that device, so one millimetre of the
// document is one millimetre on every device.

#include "print/prnmachine.h"

#include <QByteArray>

class QPainter;
class QPagedPaintDevice;

namespace tarvane {

struct PrnPage {
    int firstElement = 0; // 0-based index into Elements(), included
    int endElement = 0;   // excluded
    bool landscape = false;
};

// The pages of a document: elements between page breaks. The orientation of a page is the one
// in force at its last element (an orientation element turns the pages from that point on).
std::vector<PrnPage> prnPages(const PrnMachine& document);

// Draws page `page` (1-based) of `document` onto `painter`, whose device's logical resolution
// gives the size of a millimetre. A page that does not exist draws nothing; so does a picture
// file that cannot be loaded.
void renderPage(const PrnMachine& document, int page, QPainter& painter);

// Renders every page (or only page `onlyPage` when it is not 0) onto a paged device: a printer
// or a PDF writer, `copies` times over in the one job. False when the device cannot be painted
// on or the document is empty.
bool renderDocument(const PrnMachine& document, QPagedPaintDevice& device, int onlyPage = 0, int copies = 1);

// The PDF of the document (or of its page `onlyPage`), A4; empty when it cannot be made.
QByteArray documentPdf(const PrnMachine& document, int onlyPage = 0);

// The element list as CSV, one row per element: index, kind, x, y, w, h, text, font size,
// bold, italic, underline, alignment (H, V), colours (fore, back). A polyline's text is its
// points, "x y;x y;…" in mm.
QByteArray elementsCsv(const PrnMachine& document);

} // namespace tarvane
