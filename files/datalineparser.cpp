#include "files/datalineparser.h"

#include "files/fieldcursor.h"
#include "files/numbers.h"
#include "files/textfile.h"
#include "files/timeofday.h"

#include <cmath>

namespace tarvane {

QString quoteField(std::string_view field) {
    constexpr std::size_t Longest = 40;
    QString text = fromAnsi(field.substr(0, Longest));
    for (QChar& ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            ch = QLatin1Char('?'); // keep control bytes of a binary file out of the message
    }
    if (field.size() > Longest)
        text += QStringLiteral("…");
    return QStringLiteral("«\u00a0%1\u00a0»").arg(text);
}

namespace {
QString missingSeparator(int field) {
    return QStringLiteral("il manque le «\u00a0;\u00a0» qui doit suivre le champ %1").arg(field);
}
QString notANumber(int field, std::string_view text) {
    if (text.empty())
        return QStringLiteral("le champ %1 est vide au lieu d'être un nombre").arg(field);
    return QStringLiteral("le champ %1 %2 n'est pas un nombre").arg(field).arg(quoteField(text));
}
} // namespace

QString parseDataLine(std::string_view line, char separator, DataLine& out) {
    FieldCursor cursor(line);
    std::string_view field;
    double* leading[3] = {&out.field1, &out.field2, &out.field3};
    for (int f = 1; f <= 3; ++f) {
        if (!cursor.next(field))
            return missingSeparator(f);
        const auto value = readFileNumber(field, separator);
        if (!value)
            return notANumber(f, field);
        *leading[f - 1] = *value;
    }
    if (!cursor.next(field))
        return missingSeparator(4);
    const auto time = parseTimeOfDay(field);
    if (!time)
        return QStringLiteral("le champ 4 %1 n'est pas une heure (hh:mm:ss ou hh:mm:ss:cc)")
            .arg(quoteField(field));
    out.time = *time;

    double* position[2] = {&out.x, &out.y};
    for (int f = 5; f <= 6; ++f) {
        if (!cursor.next(field))
            return missingSeparator(f);
        const auto value = readFileNumber(field, separator);
        if (!value)
            return notANumber(f, field);
        *position[f - 5] = *value;
    }
    field = cursor.nextOrRest();
    const auto speed = readFileNumber(field, separator);
    if (!speed)
        return notANumber(7, field);
    out.speed = *speed;

    out.channels.fill(0.0);
    out.hasEngineSpeed = false;
    out.hasObdSpeed = false;
    // Channel pairs: while a ";" is left, the text before it is a key and the text after it,
    // up to the next ";" or the end of the line, its value.
    int fieldNumber = 8;
    while (cursor.hasSeparator()) {
        std::string_view keyText;
        cursor.next(keyText);
        const std::string_view valueText = cursor.nextOrRest();
        const auto key = readFileNumber(keyText, separator);
        if (!key)
            return QStringLiteral("la clé de voie %1 (champ %2) n'est pas un nombre")
                .arg(quoteField(keyText))
                .arg(fieldNumber);
        const double index = roundHalfEven(*key);
        if (!(index >= 0 && index < capacity::ChannelKeys))
            return QStringLiteral("la clé de voie %1 (champ %2) est hors des limites 0 à 17")
                .arg(quoteField(keyText))
                .arg(fieldNumber);
        // A key left without a value (a line cut short after "key;") reads as 0.
        double value = 0;
        if (!valueText.empty()) {
            const auto parsed = readFileNumber(valueText, separator);
            if (!parsed)
                return notANumber(fieldNumber + 1, valueText);
            value = *parsed;
        }
        const int k = int(index);
        out.channels[std::size_t(k)] = value;
        if (k == EngineSpeedKey)
            out.hasEngineSpeed = true;
        if (k == ObdSpeedKey)
            out.hasObdSpeed = true;
        fieldNumber += 2;
    }
    return {};
}

} // namespace tarvane
