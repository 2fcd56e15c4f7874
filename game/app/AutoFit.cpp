// Computing the screen fit of a frame over the design size.
#include "game/app/AutoFit.h"

#include <algorithm>

AutoFit AutoFit::compute(float fw, float fh, float dw, float dh) {
    AutoFit fit;
    if (fw <= 0 || fh <= 0 || dw <= 0 || dh <= 0) return fit;  // nothing sensible to fit
    float rx = fw / dw, ry = fh / dh;
    if (rx > ry) {  // a wider screen than the design
        float s = rx / ry;
        fit.scale = s;
        fit.offsetX = 0;
        fit.offsetY = (dh * s - dh) / 2;
        if (fit.offsetY == 0) {
            fit.marginX = 0;
            fit.marginY = std::max(0.0f, (s - 1) * dh / 2);
        } else {
            fit.marginX = std::max(0.0f, (s - 1) * dw / 2);
            fit.marginY = std::max(0.0f, fit.offsetY);
        }
    } else {
        float s = ry / rx;
        fit.scale = s;
        fit.offsetX = (dw * s - dw) / 2;
        fit.offsetY = 0;
        fit.marginX = fit.offsetX;
        fit.marginY = std::max(0.0f, (s - 1) * dh / 2);
    }
    return fit;
}
