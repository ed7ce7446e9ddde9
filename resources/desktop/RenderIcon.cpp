// Renders the application's scalable icon into a square PNG at build time:
// VellumtideIconRender <icon.svg> <size> <out.png>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Returns 2 for a wrong argument count and 1 for an unusable SVG or size, or a failed write, so a
// build step can stop on any of them.
int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fputs("usage: VellumtideIconRender <icon.svg> <size> <out.png>\n", stderr);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    // toInt gives 0 for text that is not a number, so "abc" fails the check below just as "0" and
    // "-5" do.
    const int size = QByteArray(argv[2]).toInt();
    if (!svg.isValid() || size <= 0) {
        std::fprintf(stderr, "VellumtideIconRender: cannot render %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, which would show wherever the icon paints
    // nothing.
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "VellumtideIconRender: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
