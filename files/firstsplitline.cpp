#include "files/firstsplitline.h"

#include "files/datalineparser.h"
#include "files/numbers.h"
#include "files/textfile.h"

#include <vector>

namespace tarvane {

namespace {
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The comma-separated fields of one line; a comma inside double quotes belongs to the field.
void appendFields(std::string_view line, std::vector<std::string_view>& fields) {
    std::size_t begin = 0;
    bool quoted = false;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '"')
            quoted = !quoted;
        if (i == line.size() || (line[i] == ',' && !quoted)) {
            std::string_view field = trimmed(line.substr(begin, i - begin));
            if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
                field = field.substr(1, field.size() - 2);
            fields.push_back(field);
            begin = i + 1;
        }
    }
}
} // namespace

FirstSplitLine readFirstSplitLine(const QString& path) {
    FirstSplitLine result;
    TextFileReader reader;
    if (!reader.open(path)) {
        result.error = reader.error();
        return result;
    }
    std::vector<std::string_view> fields;
    std::string_view line;
    while (fields.size() < 5 && reader.nextLine(line))
        appendFields(line, fields);
    if (fields.size() < 5) {
        result.error =
            QStringLiteral("le fichier de partiels « %1 » n'a pas de premier partiel (il faut le nom du "
                           "circuit puis quatre coordonnées)")
                .arg(path);
        return result;
    }
    result.circuitName = fromAnsi(fields[0]);
    double* values[4] = {&result.x1, &result.y1, &result.x2, &result.y2};
    for (int i = 0; i < 4; ++i) {
        const auto value = readLocaleNumber(fields[std::size_t(i) + 1], '.');
        if (!value) {
            result.error =
                QStringLiteral("le fichier de partiels « %1 » : la coordonnée %2 du premier partiel n'est "
                               "pas un nombre")
                    .arg(path, quoteField(fields[std::size_t(i) + 1]));
            return result;
        }
        *values[i] = *value;
    }
    return result;
}

} // namespace tarvane
