// SPDX-License-Identifier: GPL-3.0-or-later
// Text at the layer's edge: Windows-1252 bytes in and out, QString on the screen.

#include <algorithm>

#include "model/cp1252.h"
#include "platform/impl.h"

namespace platform {

namespace {
bool undefinedByte(char32_t c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}
}  // namespace

QString toQt(std::string_view cp1252) {
    QString s;
    s.reserve(static_cast<qsizetype>(cp1252.size()));
    for (char ch : cp1252) {
        const auto b = static_cast<unsigned char>(ch);
        const char32_t u = model::cp1252ToUnicode(b);
        s.append(QChar(static_cast<char16_t>(u == 0 && b != 0 ? b : u)));
    }
    return s;
}

Text fromQt(const QString& s) {
    Text out;
    out.reserve(static_cast<size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        if (undefinedByte(c)) {
            out.push_back(static_cast<char>(c));
        } else if (auto b = model::unicodeToCp1252(c)) {
            out.push_back(static_cast<char>(*b));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

bool representable(QChar c) {
    const char16_t u = c.unicode();
    return undefinedByte(u) || model::unicodeToCp1252(u).has_value();
}

bool typeable(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return false;  // control characters
    return representable(c);
}

QString fromUtf8(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

}  // namespace platform

namespace platform {

QString captionText(std::string_view title) {
    // A window's caption may be a path, and paths are UTF-8 here. Windows-1252 text
    // that also reads as UTF-8 with non-ASCII characters would need pairs like "Ã¼",
    // which no German title holds; everything else is read as Windows-1252.
    const QByteArray bytes(title.data(), static_cast<qsizetype>(title.size()));
    const QString utf8 = QString::fromUtf8(bytes);
    const bool ascii = std::all_of(title.begin(), title.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && utf8.toUtf8() == bytes && !utf8.contains(QChar::ReplacementCharacter))
        return utf8;
    return toQt(title);
}

}  // namespace platform

namespace platform {

// Volatile stores, so that the compiler cannot drop them as dead before the release.
void wipe(std::string& s) {
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i) p[i] = '\0';
}

void wipe(QString& s) {
    if (s.isEmpty()) return;
    volatile char16_t* p = reinterpret_cast<char16_t*>(s.data());  // detaches if shared
    for (qsizetype i = 0; i < s.size(); ++i) p[i] = u'\0';
}

}  // namespace platform
