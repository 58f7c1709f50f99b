// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon files from its shapes: an SVG and PNGs of the sizes asked.
//   make_icons DIR NAME SIZE...   writes DIR/NAME.svg and DIR/NAME-SIZE.png

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "resources/book_icon.h"

namespace {

// The mask drops anything above the low 24 bits, so the result is a hash sign and six digits,
// which with the NUL fill buf exactly: 0x1A2B gives #001A2B.
std::string hex(unsigned rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFFu);
    return buf;
}

bool writeSvg(const std::string& path) {
    std::ofstream out(path);
    const int n = resources::bookIconSize;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << n << "\" height=\"" << n
        << "\" viewBox=\"0 0 " << n << ' ' << n << "\">\n";
    for (const resources::IconShape& s : resources::bookIcon)
        out << "  <rect x=\"" << s.x << "\" y=\"" << s.y << "\" width=\"" << s.w << "\" height=\""
            << s.h << "\" rx=\"" << s.radius << "\" fill=\"" << hex(s.rgb) << "\"/>\n";
    out << "</svg>\n";
    // The flush comes before the state is read, so that a write error still held back in the
    // buffer counts, as does a file that did not open.
    return static_cast<bool>(out.flush());
}

bool writePng(const std::string& path, int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The shapes are given in units of bookIconSize; a size of twice that gives k = 2, and
    // positions, widths and corner radii all grow alike.
    const double k = static_cast<double>(size) / resources::bookIconSize;
    p.scale(k, k);
    for (const resources::IconShape& s : resources::bookIcon) {
        // A QColor made from a QRgb ignores its alpha byte, so the shapes are opaque whatever the
        // top byte holds.
        p.setBrush(QColor(QRgb(s.rgb)));
        p.drawRoundedRect(QRectF(s.x, s.y, s.w, s.h), s.radius, s.radius);
    }
    p.end();
    return img.save(QString::fromStdString(path), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: make_icons VERZEICHNIS NAME GRÖSSE...\n");
        return 1;
    }
    const std::string base = std::string(argv[1]) + "/" + argv[2];
    bool ok = writeSvg(base + ".svg");
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // The result so far stands last, so a failed size does not keep the later ones from being
        // written. Text that is no number gives 0 and fails without a file.
        ok = size > 0 && writePng(base + "-" + argv[i] + ".png", size) && ok;
    }
    return ok ? 0 : 1;
}
