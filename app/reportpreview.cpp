#include "app/reportpreview.h"

#include "print/prnrender.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace tarvane {

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PicA"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    resizeToDocument();
}

void ReportPreview::setDocument(std::shared_ptr<const PrnMachine> document) {
    document_ = std::move(document);
    resizeToDocument();
    update();
}

int ReportPreview::pageCount() const {
    return document_ ? std::max<int>(1, document_->GetNumPages()) : 1;
}

double ReportPreview::pixelsPerMm() const {
    const QScreen* s = screen();
    const double dpi = s != nullptr && s->physicalDotsPerInchX() > 0 ? s->physicalDotsPerInchX() : 96.0;
    return dpi / 25.4;
}

void ReportPreview::resizeToDocument() {
    const double mm = pixelsPerMm();
    resize(int(std::ceil(210.0 * mm)), int(std::ceil(PageBoxMm * pageCount() * mm)));
}

void ReportPreview::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().base());
    if (!document_ || document_->ElementCount() <= 0)
        return;
    const double mm = pixelsPerMm();
    const double ratio = devicePixelRatioF();
    const std::vector<PrnPage> pages = prnPages(*document_);
    for (int page = 1; page <= int(pages.size()); ++page) {
        const double top = (page - 1) * PageBoxMm * mm;
        const QRectF box(0, top, width(), PageBoxMm * mm);
        if (!box.intersects(event->rect()))
            continue;
        // Drawn into a picture whose resolution is this screen's, so that the one drawing path
        // sizes millimetres and points alike.
        QImage picture(QSize(int(std::ceil(width() * ratio)), int(std::ceil(PageBoxMm * mm * ratio))),
                       QImage::Format_ARGB32_Premultiplied);
        picture.setDotsPerMeterX(int(std::lround(mm * ratio * 1000.0)));
        picture.setDotsPerMeterY(int(std::lround(mm * ratio * 1000.0)));
        picture.fill(Qt::transparent);
        {
            QPainter onPicture(&picture);
            document_->GeneApercu(onPicture, page);
        }
        picture.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(0, top), picture);
        if (page > 1)
            painter.fillRect(QRectF(0, top - 3.25 * mm, width(), 1), Qt::gray);
    }
}

} // namespace tarvane
