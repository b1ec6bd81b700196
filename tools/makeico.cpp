// Packs pictures into a Windows icon file, each as a PNG entry (what Explorer reads since
// Vista), for the program's resource file:
//   ravelo-makeico OUT.ico PICTURE SIZE...
// PICTURE is drawn at each SIZE, "%1" in its name standing for the size: the rendered PNG
// of that size ("icons/%1.png"), or the SVG drawing itself through Qt's SVG image plugin
// where no sizes were rendered (Windows with Qt's packages). A picture of another size is
// scaled.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>
#include <QtEndian>
#include <cstdio>

namespace {

QByteArray littleEndian16(int value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

QByteArray littleEndian32(qint64 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(quint32(value), bytes.data());
    return bytes;
}

// The picture at size × size, as PNG bytes; empty when it cannot be read.
QByteArray pngAt(QString picture, int size) {
    if (picture.contains(QLatin1String("%1"))) picture = picture.arg(size);
    QImageReader reader(picture);
    if (picture.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        reader.setScaledSize(QSize(size, size));
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (image.size() != QSize(size, size))
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");  // a build step: no display
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: ravelo-makeico OUT.ico PICTURE SIZE...\n", stderr);
        return 2;
    }
    QList<QByteArray> images;
    QList<int> sizes;
    for (const QString& text : arguments.mid(3)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size < 1 || size > 256) {
            std::fprintf(stderr, "ravelo-makeico: not a size from 1 to 256: %s\n",
                         qPrintable(text));
            return 2;
        }
        const QByteArray png = pngAt(arguments[2], size);
        if (png.isEmpty()) {
            std::fprintf(stderr, "ravelo-makeico: cannot read %s\n", qPrintable(arguments[2]));
            return 1;
        }
        images << png;
        sizes << size;
    }
    // ICONDIR, then one ICONDIRENTRY a picture, then the pictures; 256 is written as 0.
    QByteArray icon = littleEndian16(0) + littleEndian16(1) + littleEndian16(int(images.size()));
    qint64 offset = 6 + 16 * images.size();
    for (qsizetype i = 0; i < images.size(); ++i) {
        const char side = char(sizes[i] == 256 ? 0 : sizes[i]);
        icon += QByteArray(1, side) + QByteArray(1, side) + QByteArray(2, '\0');
        icon += littleEndian16(1) + littleEndian16(32);  // planes, bits a pixel
        icon += littleEndian32(images[i].size()) + littleEndian32(offset);
        offset += images[i].size();
    }
    for (const QByteArray& png : images) icon += png;
    QSaveFile out(arguments[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(icon) != icon.size() || !out.commit()) {
        std::fprintf(stderr, "ravelo-makeico: cannot write %s\n", qPrintable(arguments[1]));
        return 1;
    }
    return 0;
}
