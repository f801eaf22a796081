#include "platform/qt/gearboxdialog.h"

#include "platform/qt/designunits.h"

#include "platform/qt/gearboxkeyfilter.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tarvane {

namespace {

QRect twips(int left, int top, int width, int height) {
    return twipsToPixels(left, top, width, height);
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

// A box's text is selected whenever it takes the focus (by Tab or by a click), so that typing
// replaces the "0" instead of adding to it.
class SelectOnFocus : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, box, &QLineEdit::selectAll); // after the click has placed the caret
        }
        return false;
    }
};

} // namespace

GearboxDialog::GearboxDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("rapportBV"));
    setWindowTitle(QStringLiteral("Rapport de boîte"));
    // A sizable tool window: a close button only, and no entry in the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Wide enough for its title beside the close button.
    resize(twips(0, 0, 3600, 2850).size());
    // The window was designed for an 8-point sans-serif face, like the main window.
    setFont(designedControlFont());

    addLabel(this, "Label1", QStringLiteral("Vitesse en km/h à 1000 tr/min"), twips(240, 120, 3120, 255));
    auto* filter = new GearboxKeyFilter(this);
    auto* selectOnFocus = new SelectOnFocus(this);
    for (int g = 0; g < 6; ++g) {
        const int rowTop = 600 + 240 * g;
        // Each row's number sits level with its box: centred on the box's height.
        QLabel* number = addLabel(this, QStringLiteral("Label%1").arg(g + 2).toLatin1().constData(),
                                  QString::number(g + 1), twips(360, rowTop + 15, 495, 255));
        number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* box = new QLineEdit(QStringLiteral("0"), this);
        box->setObjectName(QStringLiteral("BV%1").arg(g + 1));
        box->setGeometry(twips(960, rowTop, 855, 285));
        box->installEventFilter(filter);
        box->installEventFilter(selectOnFocus);
        // Text may come in only through typed keys: no input-method composition, no dropped text.
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        box->setAcceptDrops(false);
        boxes_[std::size_t(g)] = box;
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(twips(360, 2280, 1455, 375));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // As closing the window: the log stays loaded, the gears follow the table as it was.
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("Annuler"));
    cancel->setGeometry(twips(1935, 2280, 1455, 375));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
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
