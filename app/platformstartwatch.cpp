#include "app/platformstartwatch.h"

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tarvane {

namespace {

// A message handler is a plain function: what it holds lives here, for the one watch at a time.
struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};
std::vector<HeldMessage> held;
QtMessageHandler forward = nullptr;

QString heldText() {
    QString all;
    for (const HeldMessage& message : held) {
        if (!message.category.isEmpty() && message.category != QLatin1String("default"))
            all += message.category + QStringLiteral(": ");
        all += message.text + QLatin1Char('\n');
    }
    return all;
}

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    held.push_back({type, QString::fromUtf8(context.category), text});
    if (type != QtFatalMsg)
        return;
    const QString report = platformFailureText(heldText(), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")) +
                           QStringLiteral("\nDétail, en anglais :\n") + heldText();
    std::fputs(report.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // No return to Qt, which would abort and leave a core file.
    std::_Exit(1);
}

} // namespace

PlatformStartWatch::PlatformStartWatch() : previous_(qInstallMessageHandler(holdOrFail)) {
    held.clear();
    forward = previous_;
}

PlatformStartWatch::~PlatformStartWatch() {
    qInstallMessageHandler(previous_);
    const std::vector<HeldMessage> messages = std::move(held);
    held.clear();
    for (const HeldMessage& message : messages) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        if (forward != nullptr)
            forward(message.type, context, message.text);
        else
            std::fprintf(stderr, "%s\n", message.text.toLocal8Bit().constData());
    }
}

QString platformFailureText(const QString& qtMessages, const QByteArray& display,
                            const QByteArray& waylandDisplay) {
    const bool unreachable = qtMessages.contains(QLatin1String("could not connect to display")) ||
                             qtMessages.contains(QLatin1String("Failed to create wl_display"));
    const bool noDisplay = display.isEmpty() && waylandDisplay.isEmpty();
    const QRegularExpression pluginName(QStringLiteral("platform plugin \"([^\"]*)\""));
    const QRegularExpressionMatch match = pluginName.match(qtMessages);
    const QString plugin = match.hasMatch() ? match.captured(1) : QString();
    if (unreachable || (noDisplay && (plugin.isEmpty() || plugin == QLatin1String("xcb") ||
                                      plugin.startsWith(QLatin1String("wayland"))))) {
        const QString why =
            noDisplay ? QStringLiteral("les variables DISPLAY et WAYLAND_DISPLAY sont vides")
                      : QStringLiteral("le serveur d'affichage «\u00a0%1\u00a0» ne répond pas")
                            .arg(QString::fromLocal8Bit(display.isEmpty() ? waylandDisplay : display));
        return QStringLiteral("tarvane : impossible d'ouvrir la fenêtre, aucun affichage graphique n'est "
                              "accessible (%1).\n"
                              "Lancez Tarvane depuis une session graphique, ou travaillez sans fenêtre avec "
                              "tarvane-cli.\n")
            .arg(why);
    }
    return QStringLiteral(
               "tarvane : impossible d'ouvrir la fenêtre, le module d'affichage de Qt «\u00a0%1\u00a0» est absent "
               "ou ne peut pas se charger.\n"
               "Vérifiez l'installation de Qt 6 (paquets libqt6gui6 et qt6-qpa-plugins) ou choisissez un "
               "autre module avec la variable QT_QPA_PLATFORM (par exemple xcb ou wayland).\n")
        .arg(plugin.isEmpty() ? QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")) : plugin);
}

} // namespace tarvane
