// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the password the user types. The text comes in the terminal's encoding,
// UTF-8.

#include <optional>
#include <string>

namespace tool {

// The first line of standard input without its line end (LF or CR LF).
std::string passwordFromStdin();
// Asks on the terminal with the echo off; nothing when there is no terminal.
std::optional<std::string> passwordFromTerminal(const char* prompt = "Passwort: ");

}  // namespace tool
