// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Catalogue files for tests, put together byte by byte at the stored offsets, in a
// temporary directory that is removed afterwards.

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

namespace fixture {

class TempDir {
  public:
    TempDir() {
        std::string t = (std::filesystem::temp_directory_path() / "quillora-XXXXXX").string();
        path_ = ::mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(std::string_view name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs check in a child process as the ordinary user nobody (65534), so that file
// permissions hold as they do for a user also when the tests run as root. The exit
// status: 0 when check held, 1 when not, 2 when the child could not become nobody.
inline int asOrdinaryUser(const std::function<bool()>& check) {
    const pid_t pid = ::fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

// The number of a process that has ended, found by starting one.
inline pid_t deadProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

constexpr std::size_t recordSize = 394;

// Puts s at offset at of a 394-byte record; no NUL is added beyond the record's zeros.
inline void place(std::string& rec, std::size_t at, std::string_view s) {
    rec.replace(at, s.size(), s);
}

// The password record: a scrambled password buffer (up to 52 bytes) and the stored
// texts of count, memo counter, sort key, direction and memo directory.
struct PasswordFields {
    std::string passwort = std::string(1, '\x7f');  // the empty password, scrambled
    std::string datensatzzahl = "0";
    std::string MaxMemoZahl = "0";
    std::string sortkriterium = "1";
    std::string sortabwaerts = "1";
    std::string memodir{};
};

inline std::string passwordRecord(const PasswordFields& p = {}) {
    std::string rec(recordSize, '\0');
    place(rec, 0, p.passwort);
    place(rec, 52, p.datensatzzahl);
    place(rec, 104, p.MaxMemoZahl);
    place(rec, 136, p.memodir);
    place(rec, 188, p.sortkriterium);
    place(rec, 220, p.sortabwaerts);
    return rec;
}

// The fields of a catalogue record, Windows-1252 bytes; descriptors 1 to 5.
struct Fields {
    std::string Titel{}, Name{}, Vorname{}, Verlag{};
    std::string diskriptor[5]{};
    std::string ISBN{}, Abgdatum{}, signatur{};
    std::uint16_t nummer = 0;
};

inline std::string record(const Fields& f) {
    std::string rec(recordSize, '\0');
    place(rec, 0, f.Titel);
    place(rec, 52, f.Name);
    place(rec, 104, f.Vorname);
    place(rec, 136, f.Verlag);
    for (std::size_t i = 0; i < 5; ++i) place(rec, 188 + 32 * i, f.diskriptor[i]);
    place(rec, 348, f.ISBN);
    place(rec, 363, f.Abgdatum);
    place(rec, 373, f.signatur);
    rec[392] = static_cast<char>(f.nummer & 0xFF);
    rec[393] = static_cast<char>(f.nummer >> 8);
    return rec;
}

// A record that uses every field, with the characters that need care: a comma, a
// quote, LF, CR, a Euro sign and umlauts (Windows-1252), and a two-byte nummer.
inline Fields sample() {
    return {.Titel = "Faust, Teil 1",
            .Name = "Goe\"the",
            .Vorname = "J.\nW.",
            .Verlag = "Re\rclam",
            .diskriptor = {"Drama", "\x80", "d3", "d4", "\xe4\xf6\xfc"},
            .ISBN = "3-15",
            .Abgdatum = "24.12.99",
            .signatur = "G 1",
            .nummer = 0x0201};
}

inline std::string record(std::string_view titel, std::uint16_t nummer = 0) {
    Fields f;
    f.Titel = titel;
    f.nummer = nummer;
    return record(f);
}

}  // namespace fixture
