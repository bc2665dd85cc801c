/*
 * Turns a source tree into a list of files with their quoted includes, then checks that list
 * against an ordered list of layers. Reading and judging are separate, so LayerFaults touches no
 * disk and can be given a hand-made list. It first checks each include by itself while building a
 * graph of units, then searches that graph for loops.
 */
#include "architecture/include_layers.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

// Without a slash find gives npos and the whole path comes back, so callers test for the slash
// themselves; an include of plain "base" would otherwise pass as the folder base.
std::string folderOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// "media/playback.cpp" and "media/playback.h" are the unit "media/playback".
std::string unitOf(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

int layerIndex(const std::vector<std::string>& layers, const std::string& folder) {
    const auto found = std::find(layers.begin(), layers.end(), folder);
    return found == layers.end() ? -1 : static_cast<int>(found - layers.begin());
}

} // namespace

std::vector<SourceInclude> ProjectIncludes(const std::string& text) {
    // Anchored at the line start, so an include behind // is not matched.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    std::vector<SourceInclude> includes;
    const QStringList lines = QString::fromStdString(text).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = include.match(lines[i]);
        if (match.hasMatch()) includes.push_back({i + 1, match.captured(1).toStdString()});
    }
    return includes;
}

std::vector<SourceFile> ReadSourceTree(const std::string& root) {
    std::vector<SourceFile> files;
    const QString base = QString::fromStdString(root);
    QDirIterator it(base, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        QFile file(full);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const std::string relative = QDir(base).relativeFilePath(full).toStdString();
        files.push_back({relative, ProjectIncludes(file.readAll().toStdString())});
    }
    // QDirIterator promises no order; sorting keeps the faults in the same order from run to run.
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

std::vector<std::string> LayerFaults(const std::vector<SourceFile>& files,
                                     const std::vector<std::string>& layers) {
    std::vector<std::string> faults;
    std::set<std::string> present;
    // Filled completely before the checks, as an include may name a file later in the list.
    for (const SourceFile& file : files)
        present.insert(file.path);

    std::map<std::string, std::set<std::string>> uses; // unit -> units it includes
    for (const SourceFile& file : files) {
        const std::string folder = folderOf(file.path);
        const int own = layerIndex(layers, folder);
        if (file.path.find('/') == std::string::npos || own < 0) {
            faults.push_back(file.path + ": the folder is not one of the layers");
            continue;
        }
        // Makes an entry even for a unit without includes; the walk takes a unit's presence here
        // to mean that it has a file in a layer.
        uses[unitOf(file.path)];
        for (const SourceInclude& include : file.includes) {
            const std::string where = file.path + ":" + std::to_string(include.line) + ": ";
            const int target = layerIndex(layers, folderOf(include.target));
            // At most one fault per include, the first that applies. With layers base, controls,
            // app, a controls file (1) may include base (0) or controls (1), but app (2) is
            // reported as up.
            if (include.target.find('/') == std::string::npos || target < 0) {
                faults.push_back(where + "includes " + include.target + ", outside the layers");
            } else if (!present.count(include.target)) {
                faults.push_back(where + "includes " + include.target + ", which does not exist");
            } else if (target > own) {
                faults.push_back(where + "includes " + include.target + ", up from " + folder +
                                 " to " + folderOf(include.target));
            }
            // A .cpp including its own header would otherwise be a loop of one unit.
            if (unitOf(include.target) != unitOf(file.path))
                uses[unitOf(file.path)].insert(unitOf(include.target));
        }
    }

    // Loops: a depth-first walk over the units; a unit met again while it is on the path
    // closes a loop, reported once from its first unit.
    std::map<std::string, int> state; // 0 not seen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> walk = [&](const std::string& unit) {
        state[unit] = 1;
        path.push_back(unit);
        for (const std::string& next : uses[unit]) {
            if (state[next] == 1) {
                std::string loop;
                // With a/x and a/y including each other, path is a/x, a/y when a/x is met again,
                // giving "a/x -> a/y -> a/x".
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    loop += *it + " -> ";
                faults.push_back("include loop: " + loop + next);
            } else if (state[next] == 0 && uses.count(next)) {
                walk(next);
            }
        }
        path.pop_back();
        state[unit] = 2;
    };
    // One start may not reach every unit, so each one still unseen begins a walk of its own.
    for (const auto& [unit, targets] : uses)
        if (state[unit] == 0) walk(unit);
    return faults;
}
