#pragma once
// The include checker: reads the #include lines of a source tree and reports every include
// that runs up the layers, names a folder that is not a layer or a file that does not exist,
// and every loop between files. A file and its header are one unit ("media/playback").

#include <string>
#include <vector>

struct SourceInclude {
    int line = 0;
    std::string target; // as written, "media/playback.h"
};

struct SourceFile {
    std::string path; // under the tree, "media/playback.cpp"
    std::vector<SourceInclude> includes;
};

// The project's own includes ("folder/name.h") of a file's text; system and Qt includes in
// angle brackets are left out.
std::vector<SourceInclude> ProjectIncludes(const std::string& text);

// Every .h and .cpp under root, with their project includes, in path order.
std::vector<SourceFile> ReadSourceTree(const std::string& root);

// The faults of a tree against the layers, bottom first; each names the file and the line.
std::vector<std::string> LayerFaults(const std::vector<SourceFile>& files,
                                     const std::vector<std::string>& layers);
