// Writes the gettext template of each shipped recipe set from the compiled recipes; run by
// tools/update-translations with the project's root.
#include "../ShippedTextTemplates.h"

#include <cstdio>
#include <fstream>

// Exits with 2 for wrong arguments, 1 for the first set that fails and 0 once all are written. The
// sets before a failing one have their templates rewritten by then.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <project root>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    for (const zq::shipped::TextSet& set : zq::shipped::ShippedTextSets())
    {
        zq::Compilation compilation;
        // Compiled before the file is opened, because opening truncates it: recipes that do not
        // compile leave the old template as it was.
        if (!zq::shipped::CompileTextSet(root, set, compilation))
        {
            std::fprintf(stderr, "the %s recipes do not compile:\n%s\n", set.name.c_str(), compilation.diagnostics.ToText().c_str());
            return 1;
        }
        const std::filesystem::path file = root / set.templateFile;
        // An output stream creates the file but not its folders.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << zq::shipped::WriteTemplate(zq::shipped::TemplateTexts(compilation.model, set.textNamespace), set.textNamespace);
        // A failed open leaves the stream in a failed state through the write, so this one check
        // covers both.
        if (!out)
        {
            std::fprintf(stderr, "could not write %s\n", file.string().c_str());
            return 1;
        }
        std::printf("wrote %s\n", set.templateFile.c_str());
    }
    return 0;
}
