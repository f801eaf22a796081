#include "app/logwindow.h"

#include "platform/qt/designunits.h"

#include "commands/logtools.h"

#include <QPushButton>

namespace tarvane {

namespace {
QRect fromTwips(int left, int top, int width, int height) {
    return twipsToPixels(left, top, width, height);
}
} // namespace

LogWindow::LogWindow(CommandRunner run, QWidget* parent)
    // A tool window: a small caption, no minimise or maximise button, no task-bar entry, and it
    // stays with the main window that owns it. Its border can be resized.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      run_(std::move(run)) {
    setObjectName(QStringLiteral("log"));
    setWindowTitle(QStringLiteral("Fichier Log"));
    setFont(designedControlFont());
    resize(fromTwips(0, 0, 4335, 1560).size());

    const auto button = [this](const char* name, const QString& caption, int topTwips) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(fromTwips(120, topTwips, 4095, 375));
        return b;
    };
    concatenateButton_ = button("Command1", QStringLiteral("Concaténer 2 fichiers log"), 120);
    lapsFileButton_ =
        button("Command2", QStringLiteral("Générer un fichier résultat à partir d'un fichier log"), 600);
    subtitleButton_ = button("Command3", QStringLiteral("srt"), 1080);

    connect(concatenateButton_, &QPushButton::clicked, this, [this] { run_([](Context& c) { concatene_logs(c); }); });
    connect(lapsFileButton_, &QPushButton::clicked, this, [this] { run_([](Context& c) { genere_resultat(c); }); });
    connect(subtitleButton_, &QPushButton::clicked, this, [this] { run_([](Context& c) { genere_srt(c); }); });
}

} // namespace tarvane
