// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool/arguments.h"

namespace tool {

std::string rawArgument(int argc, char** argv, const QString& arg) {
    // Runs from the end, so of several arguments that decode alike the last one is taken; argv[0]
    // is never compared.
    for (int i = argc - 1; i > 0; --i)
        if (QString::fromLocal8Bit(argv[i]) == arg) return argv[i];
    return arg.toStdString();
}

}  // namespace tool
