// The layers of the source tree, and the checker on small trees that show each fault.

#include "architecture/include_layers.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The layer names come from the VANDOREL_LAYERS macro as one comma-separated text and keep their
// written order. LayerFaults reads that order as lowest first, so moving a name changes which
// includes are allowed.
std::vector<std::string> programLayers() {
    std::vector<std::string> layers;
    for (const QString& layer : QString::fromUtf8(VANDOREL_LAYERS).split(','))
        layers.push_back(layer.toStdString());
    return layers;
}

// Lowest layer first: base may include platform, but not media or app.
const std::vector<std::string> kLayers = {"platform", "base", "media", "app"};

SourceFile file(const std::string& path, std::vector<std::string> includes) {
    SourceFile f{path, {}};
    int line = 1;
    for (std::string& target : includes)
        f.includes.push_back({line++, std::move(target)});
    return f;
}

} // namespace

TEST(IncludeLayers, TheProgramsSourcesIncludeOnlyTheirOwnLayerAndTheLayersBelow) {
    const std::vector<SourceFile> files = ReadSourceTree(VANDOREL_SOURCE_DIR);
    // A wrong source folder would give few or no files, and then no faults. This check keeps the
    // test from passing on an empty tree.
    ASSERT_GT(files.size(), 50u);
    const std::vector<std::string> faults = LayerFaults(files, programLayers());
    std::string all;
    for (const std::string& fault : faults)
        all += fault + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

TEST(IncludeLayers, ReadsOnlyTheProjectsOwnIncludes) {
    const auto includes = ProjectIncludes(
        "#include \"media/playback.h\"\n#include <QTimer>\n\n  #  include \"base/g.h\"\n"
        "// #include in a comment \"x/y.h\"\n");
    ASSERT_EQ(includes.size(), 2u);
    EXPECT_EQ(includes[0].target, "media/playback.h");
    EXPECT_EQ(includes[0].line, 1);
    EXPECT_EQ(includes[1].target, "base/g.h");
    EXPECT_EQ(includes[1].line, 4);
}

TEST(IncludeLayers, ReportsEachFaultWithItsFileAndLine) {
    struct Case {
        const char* name;
        std::vector<SourceFile> tree;
        std::vector<std::string> faults;
    };
    // Whole lists are compared, so the order of the faults matters too. In the last case neither
    // header includes anything; the loop appears because a.h and a.cpp count as one unit, media/a,
    // and the same holds for media/b.
    const std::vector<Case> cases = {
        {"down and across is allowed",
         {file("platform/p.h", {}), file("base/b.h", {"platform/p.h"}),
          file("base/c.cpp", {"base/b.h"}), file("app/a.cpp", {"media/m.h", "base/b.h"}),
          file("media/m.h", {"platform/p.h"})},
         {}},
        {"an include up the layers",
         {file("base/b.cpp", {"platform/p.h", "media/m.h"}), file("platform/p.h", {}),
          file("media/m.h", {})},
         {"base/b.cpp:2: includes media/m.h, up from base to media"}},
        {"a file that is not there",
         {file("media/m.cpp", {"media/gone.h"})},
         {"media/m.cpp:1: includes media/gone.h, which does not exist"}},
        {"a folder that is not a layer",
         {file("extra/x.cpp", {}), file("app/a.cpp", {"extra/x.h"})},
         {"extra/x.cpp: the folder is not one of the layers",
          "app/a.cpp:1: includes extra/x.h, outside the layers"}},
        {"two files that include each other in one layer",
         {file("media/a.cpp", {"media/a.h", "media/b.h"}), file("media/a.h", {}),
          file("media/b.cpp", {"media/b.h", "media/a.h"}), file("media/b.h", {})},
         {"include loop: media/a -> media/b -> media/a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerFaults(c.tree, kLayers), c.faults) << c.name;
}
