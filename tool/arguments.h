// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

namespace tool {

// The raw bytes of the command-line argument that Qt decoded to arg, so that a file
// name that is not valid in the locale's encoding is still opened as given. The
// program and quillora-tool both take file names this way.
std::string rawArgument(int argc, char** argv, const QString& arg);

}  // namespace tool
