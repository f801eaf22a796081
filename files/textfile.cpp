#include "files/textfile.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstring>

namespace tarvane {

namespace {
// Code points of bytes 0x80..0x9F in Windows-1252 (0 where the byte is undefined; it then maps
// to the same code point, as Windows does).
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString fromAnsi(std::string_view bytes) {
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (unsigned char c : bytes) {
        if (c >= 0x80 && c <= 0x9F)
            *out++ = QChar(HighControls[c - 0x80]);
        else
            *out++ = QChar(c);
    }
    return text;
}

QByteArray toAnsi(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        char mapped = '?';
        for (std::size_t i = 0; i < HighControls.size(); ++i) {
            if (HighControls[i] == u) {
                mapped = char(0x80 + i);
                break;
            }
        }
        bytes.append(mapped);
    }
    return bytes;
}

QString describeOpenFailure(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("le fichier « %1 » est introuvable").arg(path);
    if (info.isDir())
        return QStringLiteral("« %1 » est un dossier, pas un fichier").arg(path);
    if (!info.isFile())
        return QStringLiteral("« %1 » n'est pas un fichier ordinaire (tube, périphérique ou socket) : il ne "
                              "peut pas être lu")
            .arg(path);
    return QStringLiteral("le fichier « %1 » ne peut pas être lu (accès refusé)").arg(path);
}

std::optional<QString> readFileBytes(const QString& path, QByteArray& bytes, qsizetype longestFirstLine) {
    // Only regular files are opened: a pipe or a device could block or never end.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return describeOpenFailure(path);
    noteFileRead(file.handle());
    if (longestFirstLine >= 0) {
        const QByteArray head = file.peek(longestFirstLine + 1);
        if (head.size() > longestFirstLine && !head.contains('\n'))
            return QStringLiteral("ligne 1 du fichier « %1 » : plus de %2 octets sans fin de ligne, ce n'est pas "
                                  "un fichier texte")
                .arg(path)
                .arg(longestFirstLine);
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("le fichier « %1 » ne peut pas être lu : %2").arg(path, file.errorString());
    return std::nullopt;
}

bool TextFileReader::open(const QString& path, qsizetype longestFirstLine) {
    if (auto error = readFileBytes(path, data_, longestFirstLine)) {
        error_ = std::move(*error);
        return false;
    }
    position_ = 0;
    lineNumber_ = 0;
    return true;
}

qsizetype TextFileReader::lineFeedCount() const {
    return std::count(data_.cbegin(), data_.cend(), '\n');
}

bool TextFileReader::nextLine(std::string_view& line) {
    if (position_ >= data_.size())
        return false;
    const char* begin = data_.constData() + position_;
    const qsizetype remaining = data_.size() - position_;
    const void* found = std::memchr(begin, '\n', std::size_t(remaining));
    qsizetype length = found ? static_cast<const char*>(found) - begin : remaining;
    position_ += found ? length + 1 : length;
    if (length > 0 && begin[length - 1] == '\r')
        --length;
    line = std::string_view(begin, std::size_t(length));
    ++lineNumber_;
    return true;
}

std::optional<QString> writeTextFileAtomically(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toAnsi(line);
        bytes += "\r\n";
    }
    return writeBytesAtomically(path, bytes);
}

} // namespace tarvane
