// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own settings, in the user's configuration folder
// (~/.config/quillora/quillora.conf). Values are stored as bytes, so a file name
// that is not valid UTF-8 comes back as it went in.

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "platform/impl.h"

namespace platform {

namespace {

QSettings store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quillora"),
                     QStringLiteral("quillora"));
}

QString keyOf(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

std::vector<std::string> ReadSettingList(std::string_view key) {
    std::vector<std::string> values;
    const QVariantList list = store().value(keyOf(key)).toList();
    for (const QVariant& v : list) {
        const QByteArray bytes = v.toByteArray();
        values.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return values;
}

void WriteSettingList(std::string_view key, const std::vector<std::string>& values) {
    QVariantList list;
    for (const std::string& v : values)
        list.append(QByteArray(v.data(), static_cast<qsizetype>(v.size())));
    QSettings s = store();
    s.setValue(keyOf(key), list);
    s.sync();
}

void clearSettings() {
    QSettings s = store();
    s.clear();
    s.sync();
}

}  // namespace platform
