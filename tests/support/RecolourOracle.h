#pragma once

#include "editors/TribePreview.h"

#include <QImage>

// The tribe preview's reference pass, the oracle for TribePreview::recolour: every pixel of the
// picture against all 32 standard shades, shade by shade and within a shade tribe by tribe; where one
// colour is a standard shade twice, the later match, the higher shade number, wins. Every other pixel
// keeps its colour.
QImage recolourLiteral(const QImage &picture,
                       const TribePreview::ShadeTable &standardShades,
                       const TribePreview::Strip &strip);
