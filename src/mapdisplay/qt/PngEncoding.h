#pragma once
// A picture as the bytes of a PNG file, written for speed: a map is mostly
// runs of one colour, which the left-neighbour filter turns into runs of
// zeros that the fastest compression packs well, and bands of its rows are
// packed on threads of their own at once. The picture is kept exactly (8
// bits a channel; alpha only when the image has it).

#include <QByteArray>

class QImage;

namespace corvex {

// The PNG file of `image`; empty when the compressor fails or the image is
// null.
QByteArray EncodePng(const QImage& image);

}  // namespace corvex
