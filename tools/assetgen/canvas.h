// A small anti-aliased painter for the generated textures: shapes are signed
// distance fields in pixels (negative inside), painted one over another.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "simhost/formats/txd_format.h"

namespace tarn::assetgen {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
    double r = 1, g = 1, b = 1, a = 1;  // straight alpha, 0 to 1
};

constexpr Colour grey(double v, double a = 1.0) { return Colour{v, v, v, a}; }
constexpr Colour withAlpha(Colour c, double a) { return Colour{c.r, c.g, c.b, a}; }
Colour mix(Colour a, Colour b, double t);

struct Vec {
    double x, y;
};

// Signed distance in pixels at a point; negative inside the shape.
using Field = std::function<double(double x, double y)>;
// The colour to paint at a point.
using Paint = std::function<Colour(double x, double y)>;

// ---- Shapes
Field circle(double cx, double cy, double r);
Field ellipse(double cx, double cy, double rx, double ry);  // approximate distance, exact edge
Field box(double x0, double y0, double x1, double y1, double radius = 0);
Field capsule(double ax, double ay, double bx, double by, double r);
Field polygon(std::vector<Vec> points);
Field ring(double cx, double cy, double r, double halfWidth);
// A polyline stroked with half width r.
Field stroke(std::vector<Vec> points, double r);

// ---- Combining and moving shapes
Field unite(std::initializer_list<Field> fields);
Field intersect(std::initializer_list<Field> fields);
Field subtract(Field a, Field b);
Field grow(Field a, double by);                                // dilates (negative: erodes)
Field outline(Field a, double halfWidth);                      // a band along the edge
Field rotated(Field a, double cx, double cy, double radians);  // the shape turned about (cx, cy)
Field mirroredX(Field a, double axisX);                        // the shape and its mirror image

// ---- Paints
Paint solid(Colour c);
Paint verticalGradient(double y0, Colour top, double y1, Colour bottom);
Paint radialGradient(double cx, double cy, double r0, Colour inner, double r1, Colour outer);

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Paints `paint` over the canvas where `shape` covers it (coverage from
    // the distance at each pixel centre, one pixel of soft edge).
    void fill(const Field& shape, const Paint& paint);
    void fill(const Field& shape, Colour colour) { fill(shape, solid(colour)); }

    // The canvas as a texture with straight alpha.
    tarn::simhost::txd::TextureImage texture(std::string name) const;
    // For additive drawing: colour premultiplied by coverage, alpha the
    // brightest channel, so what is not painted adds nothing.
    tarn::simhost::txd::TextureImage emissiveTexture(std::string name) const;

private:
    int width_;
    int height_;
    std::vector<double> premultiplied_;  // r, g, b, a per pixel
};

}  // namespace tarn::assetgen
