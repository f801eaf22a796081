#include "platform/qt/gearboxdialog.h"

#include "platform/qt/designunits.h"

#include "platform/qt/gearboxkeyfilter.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvane {

namespace {

QRect twips(int left, int top, int width, int height) { return twipsToPixels(left, top, width, height); }

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

} // namespace

GearboxDialog::GearboxDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("rapportBV"));
    setWindowTitle(QStringLiteral("Rapport de boîte"));
    // A sizable tool window: a close button only, and no entry in the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(twips(0, 0, 2430, 2850).size());
    // The window was designed for an 8-point sans-serif face, like the main window.
    setFont(designedControlFont());

    addLabel(this, "Label1", QStringLiteral("Vitesse à 1000 tr/min"), twips(240, 120, 1815, 255));
    auto* filter = new GearboxKeyFilter(this);
    for (int g = 0; g < 6; ++g) {
        const int rowTop = 600 + 240 * g;
        addLabel(this, QStringLiteral("Label%1").arg(g + 2).toLatin1().constData(), QString::number(g + 1),
                 twips(360, rowTop + 120, 495, 255));
        auto* box = new QLineEdit(QStringLiteral("0"), this);
        box->setObjectName(QStringLiteral("BV%1").arg(g + 1));
        box->setGeometry(twips(960, rowTop, 855, 285));
        box->installEventFilter(filter);
        // Text may come in only through typed keys: no input-method composition, no dropped text.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setAcceptDrops(false);
        boxes_[std::size_t(g)] = box;
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(twips(360, 2280, 1455, 375));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

UserInterface::GearboxTexts GearboxDialog::texts() const {
    UserInterface::GearboxTexts result;
    for (std::size_t g = 0; g < boxes_.size(); ++g)
        result[g] = boxes_[g]->text();
    return result;
}

std::optional<UserInterface::GearboxTexts> GearboxDialog::ask(QWidget* parent) {
    GearboxDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.texts();
}

} // namespace tarvane
