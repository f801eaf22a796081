#pragma once

// The preview of a print document (`PicA`): every page at true size, one under the other, one
// millimetre of the page a millimetre on the screen.

#include "print/prnmachine.h"

#include <QWidget>

#include <memory>

namespace tarvane {

class ReportPreview : public QWidget {
    Q_OBJECT

  public:
    // Height of the box of one page, mm: the page and a margin under it.
    static constexpr double PageBoxMm = 303.5;

    explicit ReportPreview(QWidget* parent);

    // Shows `document` (may be null: a blank page).
    void setDocument(std::shared_ptr<const PrnMachine> document);
    const PrnMachine* document() const { return document_.get(); }
    int pageCount() const;

    // Logical pixels in a millimetre of this screen.
    double pixelsPerMm() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void resizeToDocument();
    std::shared_ptr<const PrnMachine> document_;
};

} // namespace tarvane
