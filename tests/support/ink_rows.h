#pragma once

#include <QImage>

#include <utility>

// The first and the last row of `image` that hold ink: a pixel clearly off the ground (the
// colour `border` pixels in from the top left corner), looking `border` pixels in from every
// edge. {-1, -1} when nothing is drawn. Tests read from it how large text was drawn.
std::pair<int, int> inkRows(const QImage &image, int border = 0);
