// udfgen OUT                   writes the built-in update file
// udfgen --variants DIR        writes every small test variant as DIR/<name>
#include "UdfGenerator.h"

#include <cstdio>
#include <cstring>
#include <string>

// Exit status tells a calling script what happened: 0 when everything was written, 1 when a file
// could not be written, 2 for wrong arguments.
int main(int argc, char** argv)
{
    // A lone "--variants" is refused as an output name, so forgetting DIR ends in the usage text.
    if (argc == 2 && std::strcmp(argv[1], "--variants") != 0) {
        if (UdfGen::writeFile(argv[1], UdfGen::build(UdfGen::builtInGeometry()))) return 0;
        std::fprintf(stderr, "udfgen: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--variants") == 0) {
        for (const auto& v : UdfGen::variants()) {
            const std::string path = std::string(argv[2]) + "/" + v.name;
            // The first failure ends the run; variants written before it stay in DIR.
            if (!UdfGen::writeFile(path, UdfGen::variant(v.variant))) {
                std::fprintf(stderr, "udfgen: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        return 0;
    }
    std::fprintf(stderr, "usage: udfgen OUT | udfgen --variants DIR\n");
    return 2;
}
