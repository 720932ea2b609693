// The shape viewer's drawing without its window: the point records of a shapefile whose
// name attribute holds a value, drawn on a picture for a window.
#pragma once

#include <string>

class QImage;

namespace korvat {

class VError;

// Draws on img (red outline, yellow fill, the whole picture) the point records of
// fileName's shapefile (any extension) whose name field (found whatever its case) equals
// value. The number of points drawn, or -kMsgShapeNotShown after a message when the files cannot be
// used: not found, not a point layer, no name field, a filter the reader refuses.
int ViewShpPoints(const std::string& fileName, const std::string& value, QImage* img, float west,
                  float south, float east, float north, VError* err);

}  // namespace korvat
