// make-editor-mask MASK MARGIN RUN.png... : writes the mask of the pixels that every run drew alike,
// less MARGIN pixels around each that one of them changed (scripts/remake-editor-reference.sh).

#include "Host/EditorWindow/EditorPicture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: make-editor-mask MASK MARGIN RUN.png RUN.png...\n");
        return 2;
    }
    const int margin = std::atoi(argv[2]);
    std::vector<EditorPicture::SRgba> runs;
    for (int i = 3; i < argc; ++i)
    {
        runs.push_back(EditorPicture::Read(argv[i]));
        if (runs.back().Empty())
        {
            std::fprintf(stderr, "make-editor-mask: '%s' is no picture\n", argv[i]);
            return 1;
        }
    }
    const EditorPicture::SRgba mask = EditorPicture::MakeMask(runs, margin);
    if (mask.Empty())
    {
        std::fprintf(stderr, "make-editor-mask: the runs' pictures differ in size\n");
        return 1;
    }
    if (!EditorPicture::Write(argv[1], mask))
    {
        std::fprintf(stderr, "make-editor-mask: cannot write '%s'\n", argv[1]);
        return 1;
    }
    int compared = 0;
    for (const uint32_t pixel : mask.pixels)
        compared += EditorPicture::IsCompared(pixel) ? 1 : 0;
    std::printf("make-editor-mask: %d of %zu pixels compared\n", compared, mask.pixels.size());
    return 0;
}
