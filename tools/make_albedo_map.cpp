// make_albedo_map: the albedo map as the programs without an image decoder read it, a
// binary PGM (P5, 8-bit grey, rows from the top) of the JPEG's grey values as Qt decodes
// them, the same values tools/make_phase_sheet reads.
//
//   make_albedo_map ALBEDO.jpg OUT.pgm
//
// The build compiles the PGM's pixels into the disc renderer (tools/embed_albedo.cmake).
#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage: make_albedo_map ALBEDO.jpg OUT.pgm\n");
        return 2;
    }
    QCoreApplication App(argc, argv);
    QImage Image(QString::fromLocal8Bit(argv[1]));
    if (Image.isNull()) {
        std::fprintf(stderr, "make_albedo_map: cannot read the albedo map '%s'\n", argv[1]);
        return 1;
    }
    Image = Image.convertToFormat(QImage::Format_Grayscale8);
    const std::string Target = argv[2];
    const std::string Temporary = Target + ".tmp";
    {
        std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
        Out << "P5\n" << Image.width() << ' ' << Image.height() << "\n255\n";
        for (int y = 0; y < Image.height(); ++y)
            Out.write(reinterpret_cast<const char*>(Image.constScanLine(y)), Image.width());
        if (!Out.flush()) {
            std::fprintf(stderr, "make_albedo_map: cannot write '%s'\n", Temporary.c_str());
            std::remove(Temporary.c_str());
            return 1;
        }
    }
    if (std::rename(Temporary.c_str(), Target.c_str()) != 0) {
        std::fprintf(stderr, "make_albedo_map: cannot rename '%s' to '%s'\n", Temporary.c_str(), Target.c_str());
        std::remove(Temporary.c_str());
        return 1;
    }
    return 0;
}
