// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/recent.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "resources/ids.h"

namespace ui {

namespace {

constexpr char key[] = "recentCatalogues";
constexpr std::array<int, recentCount> commands{ids::cm_zuletzt_1, ids::cm_zuletzt_2,
                                                ids::cm_zuletzt_3, ids::cm_zuletzt_4};

// What the menu shows now: an item opens the path it names, whatever another run has
// stored since.
std::vector<std::string> shown;

void store(std::vector<std::string> list) {
    if (list.size() > recentCount) list.resize(recentCount);
    platform::WriteSettingList(key, list);
}

// A menu text shows '&' as it stands only when doubled.
std::string itemText(std::size_t k, const std::string& path) {
    std::string t = "&" + std::to_string(k + 1) + " ";
    for (char c : path) {
        if (c == '&') t += '&';
        t += c;
    }
    return t;
}

}  // namespace

std::vector<std::string> recentCatalogues() {
    std::vector<std::string> list = platform::ReadSettingList(key);
    // Another run (or a hand-edited file) may have left more, or one path twice.
    std::vector<std::string> clean;
    for (std::string& p : list)
        if (!p.empty() && std::find(clean.begin(), clean.end(), p) == clean.end() &&
            clean.size() < recentCount)
            clean.push_back(std::move(p));
    return clean;
}

void rememberRecent(platform::HMENU menu, const std::string& path) {
    // Read anew: another Quillora may have opened catalogues since this one started.
    std::vector<std::string> list = recentCatalogues();
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    store(list);
    showRecent(menu);
}

void forgetRecent(platform::HMENU menu, const std::string& path) {
    std::vector<std::string> list = recentCatalogues();
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    store(list);
    showRecent(menu);
}

void showRecent(platform::HMENU menu) {
    const std::vector<std::string> list = recentCatalogues();
    shown = list;
    for (std::size_t k = 0; k < recentCount; ++k) {
        const bool used = k < list.size();
        platform::SetMenuItemText(menu, commands[k], used ? itemText(k, list[k]) : "");
        platform::ShowMenuItem(menu, commands[k], used);
    }
    platform::DrawMenuBar(menu);
}

std::string recentFile(int command) {
    const auto it = std::find(commands.begin(), commands.end(), command);
    if (it == commands.end()) return {};
    const auto k = static_cast<std::size_t>(it - commands.begin());
    return k < shown.size() ? shown[k] : std::string();
}

std::string lastCatalogueFolder() {
    // The newest entry is the catalogue opened or saved last; one whose folder has gone
    // (an unplugged disk) gives way to the next.
    for (const std::string& path : recentCatalogues()) {
        std::error_code ec;
        const std::filesystem::path folder =
            std::filesystem::absolute(std::filesystem::path(path), ec).parent_path();
        if (!ec && std::filesystem::is_directory(folder, ec)) {
            std::string f = folder.string();
            if (f.empty() || f.back() != '/') f += '/';
            return f;
        }
    }
    return {};
}

std::string inLastFolder(const std::string& name) {
    return lastCatalogueFolder() + name;
}

}  // namespace ui
