#pragma once
// A picture as the bytes of a PNG file, written for speed: a map is mostly
// runs of one colour, which the left-neighbour filter turns into runs of
// zeros, and a deflate of its own sends each run as a few copies found a
// pixel at a time; bands of the rows are packed on threads of their own at
// once. The picture is kept exactly (8 bits a channel; alpha only when the
// image has it).

#include <QByteArray>

class QImage;

namespace corvex {

// The PNG file of `image`; empty when there is no memory for its packing
// or the image is null.
QByteArray EncodePng(const QImage& image);

}  // namespace corvex
