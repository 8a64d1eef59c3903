#pragma once
// A new picture whose pixels lie on huge pages (foundation/HugePages.h): a
// map's picture is megabytes, cleared as soon as it is made.

#include <QImage>

namespace corvex {

// A picture of `width` x `height` pixels in `format`, laid out as QImage
// lays out one of its own; an ordinary one when the huge pages' buffer
// cannot be had.
QImage PictureOnHugePages(int width, int height, QImage::Format format);

}  // namespace corvex
