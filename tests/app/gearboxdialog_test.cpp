#include "../testsupport.h"
#include "platform/qt/gearboxdialog.h"
#include "platform/qt/gearboxkeyfilter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvane;

namespace {

QLineEdit* box(const QDialog& dialog, int gear) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("BV%1").arg(gear));
}

// Puts the cursor at the start of a box and deletes its "0" with Delete.
void clear(QLineEdit* edit) {
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Home);
    while (!edit->text().isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
}

} // namespace

TEST(GearboxDialog, ABoxThatTakesTheFocusHasItsTextSelectedSoThatTypingReplacesIt) {
    GearboxDialog dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit* second = box(dialog, 2);
    second->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(second->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(second, QStringLiteral("12"));
    EXPECT_EQ(second->text(), QStringLiteral("12"));
}

TEST(GearboxDialog, HasTheLayoutOfTheGearboxWindow) {
    GearboxDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("rapportBV"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rapport de boîte"));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog.size(), QSize(240, 190)); // 3600 x 2850 twips: room for the title

    const auto* title = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Vitesse en km/h à 1000 tr/min"));
    EXPECT_EQ(title->geometry(), QRect(16, 8, 208, 17));
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width());
    for (int gear = 1; gear <= 6; ++gear) {
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("Label%1").arg(gear + 1));
        ASSERT_NE(label, nullptr) << gear;
        EXPECT_EQ(label->text(), QString::number(gear));
        EXPECT_EQ(label->geometry(), QRect(24, 41 + 16 * (gear - 1), 33, 17));
        const QLineEdit* edit = box(dialog, gear);
        ASSERT_NE(edit, nullptr) << gear;
        // The row's number is level with its box.
        EXPECT_EQ(label->geometry().center().y(), edit->geometry().center().y()) << gear;
        EXPECT_EQ(edit->text(), QStringLiteral("0"));
        EXPECT_EQ(edit->geometry(), QRect(64, 40 + 16 * (gear - 1), 57, 19));
        EXPECT_FALSE(edit->acceptDrops()); // dropped text would pass by the key filter
    }
    const auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(ok->geometry(), QRect(24, 152, 97, 25));
    const auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("Annuler"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(cancel->geometry(), QRect(129, 152, 97, 25));
}

TEST(GearboxDialog, TypingUnderACommaLocaleKeepsDigitsAndOneComma) {
    test::ScopedLocale french("fr_FR.UTF-8");
    GearboxDialog dialog;
    dialog.show();
    QLineEdit* first = box(dialog, 1);
    clear(first);
    QTest::keyClicks(first, QStringLiteral("7,5"));
    EXPECT_EQ(first->text(), QStringLiteral("7,5"));
    QTest::keyClicks(first, QStringLiteral(",2")); // a second separator is refused
    EXPECT_EQ(first->text(), QStringLiteral("7,52"));
    QTest::keyClick(first, Qt::Key_Backspace); // deletes the 2
    EXPECT_EQ(first->text(), QStringLiteral("7,5"));
    QTest::keyClicks(first, QStringLiteral("2.a-e+ 1")); // a point is a second mark too; letters and signs go
    EXPECT_EQ(first->text(), QStringLiteral("7,521"));
    QTest::keyClick(first, Qt::Key_Return);
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());

    // Keys that type nothing are not filtered: the cursor moves and Delete deletes.
    QTest::keyClick(first, Qt::Key_Left);
    QTest::keyClick(first, Qt::Key_Left);
    QTest::keyClick(first, Qt::Key_Delete);
    EXPECT_EQ(first->text(), QStringLiteral("7,51"));

    // Each box keeps its own separator.
    QLineEdit* second = box(dialog, 2);
    clear(second);
    QTest::keyClicks(second, QStringLiteral(".25")); // the point is written as the user's comma
    EXPECT_EQ(second->text(), QStringLiteral(",25"));

    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.texts(),
              (UserInterface::GearboxTexts{QStringLiteral("7,51"), QStringLiteral(",25"), QStringLiteral("0"),
                                           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
}

TEST(GearboxDialog, UnderAPointLocaleACommaIsWrittenAsThePoint) {
    test::ScopedLocale c("C");
    GearboxDialog dialog;
    QLineEdit* edit = box(dialog, 6);
    clear(edit);
    QTest::keyClicks(edit, QStringLiteral("8,5.1,"));
    EXPECT_EQ(edit->text(), QStringLiteral("8.51"));
}

TEST(GearboxKeyFilter, AcceptsDigitsAndTheSeparatorOnce) {
    EXPECT_TRUE(GearboxKeyFilter::accepts(QLatin1Char('0'), QString(), QLatin1Char(',')));
    EXPECT_TRUE(GearboxKeyFilter::accepts(QLatin1Char('9'), QStringLiteral("1,5"), QLatin1Char(',')));
    EXPECT_TRUE(GearboxKeyFilter::accepts(QLatin1Char(','), QStringLiteral("15"), QLatin1Char(',')));
    EXPECT_FALSE(GearboxKeyFilter::accepts(QLatin1Char(','), QStringLiteral("1,5"), QLatin1Char(',')));
    EXPECT_FALSE(GearboxKeyFilter::accepts(QLatin1Char('.'), QStringLiteral("15"), QLatin1Char(',')));
    EXPECT_FALSE(GearboxKeyFilter::accepts(QChar(0x0663), QString(), QLatin1Char('.'))); // an Arabic-Indic 3
    EXPECT_EQ(GearboxKeyFilter::written(QLatin1Char('.'), QLatin1Char(',')), QLatin1Char(','));
    EXPECT_EQ(GearboxKeyFilter::written(QLatin1Char(','), QLatin1Char('.')), QLatin1Char('.'));
    EXPECT_EQ(GearboxKeyFilter::written(QLatin1Char('7'), QLatin1Char('.')), QLatin1Char('7'));
}

TEST(GearboxDialog, AskShowsZerosEachTimeAndReportsHowItClosed) {
    test::ScopedLocale c("C");
    // First opening: type into BV3 and press OK.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<GearboxDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QLineEdit* third = box(*dialog, 3);
        clear(third);
        QTest::keyClicks(third, QStringLiteral("23.63"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    const auto typed = GearboxDialog::ask(nullptr);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ((*typed)[2], QStringLiteral("23.63"));

    // Second opening: the boxes show "0" again; closing the window gives no texts.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<GearboxDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(box(*dialog, 3)->text(), QStringLiteral("0"));
        dialog->close();
    });
    EXPECT_FALSE(GearboxDialog::ask(nullptr).has_value());

    // "Annuler" closes it the same way, whatever was typed.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<GearboxDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(box(*dialog, 1), QStringLiteral("12"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Annuler")), Qt::LeftButton);
    });
    EXPECT_FALSE(GearboxDialog::ask(nullptr).has_value());
}
