// The painter behind the generated textures.
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <limits>

namespace tarn::assetgen {

// Blends each channel, alpha too, in straight and not premultiplied form. The clamp on t is what
// makes the gradients below hold their end colours beyond their ends.
Colour mix(Colour a, Colour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Like the other shapes, returns a closure that holds its numbers by value, so it stays valid
// after the call.
Field circle(double cx, double cy, double r) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

Field ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double dx = (x - cx) / rx;
        const double dy = (y - cy) / ry;
        const double k = std::hypot(dx, dy);
        // The centre has no direction and dx / k would be 0 / 0; the answer there is the depth to
        // the nearest edge.
        if (k == 0) return -std::min(rx, ry);
        // Distance along the radius scaled by the local radius: exact on the edge.
        const double localRadius = std::hypot(dx / k * rx, dy / k * ry);
        // With rx 10 and ry 5, the point 20 to the right of the centre has k = 2 and a local
        // radius of 10, giving 10; the point 10 below it has k = 2 and 5, giving 5.
        return (k - 1.0) * localRadius;
    };
}

Field box(double x0, double y0, double x1, double y1, double radius) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The half sizes of the inner box, which the radius then grows back with round corners. The
    // radius may be at most half the shorter side, or these turn negative.
    const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return [=](double x, double y) {
        const double qx = std::abs(x - cx) - hx;
        const double qy = std::abs(y - cy) - hy;
        // The first term is the distance outside the inner box, the second the negative depth
        // inside it. For box(0, 0, 10, 6, 2), the corner (10, 6) gives 2.83 - 2 = 0.83, outside
        // the rounding, and (10, 3) gives 2 - 2 = 0, on the edge.
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
    };
}

Field capsule(double ax, double ay, double bx, double by, double r) {
    return [=](double x, double y) {
        const double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        const double len2 = dx * dx + dy * dy;
        // The nearest point of the segment as a fraction of its length; clamping it makes the
        // round ends. When both ends coincide, t is 0 and the shape is a circle.
        const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(px - dx * t, py - dy * t) - r;
    };
}

Field polygon(std::vector<Vec> v) {
    return [v](double x, double y) {
        double d = std::numeric_limits<double>::max();
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included. Don't repeat
        // the first point at the end: an edge of no length would divide 0 by 0 below.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            const double wx = x - v[i].x, wy = y - v[i].y;
            const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
            d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
            // Even-odd rule: each edge crossed to the right of the point flips inside. Taking one
            // end as strictly above y and the other as not counts a shared corner once, and skips
            // level edges, which would divide by zero.
            if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
                inside = !inside;
            }
        }
        return inside ? -d : d;
    };
}

Field ring(double cx, double cy, double r, double halfWidth) {
    return [=](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - r) - halfWidth; };
}

Field stroke(std::vector<Vec> points, double r) {
    // The nearest of the capsules between neighbouring points, so joints and ends are round. Fewer
    // than two points paint nothing.
    return [points, r](double x, double y) {
        double d = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            d = std::min(d, capsule(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, r)(x, y));
        }
        return d;
    };
}

Field unite(std::initializer_list<Field> fields) {
    // Copied because the initializer list's array ends with the call, while the closure lives on.
    std::vector<Field> all(fields);
    return [all](double x, double y) {
        double d = std::numeric_limits<double>::max();
        for (const Field& f : all) d = std::min(d, f(x, y));
        return d;
    };
}

Field intersect(std::initializer_list<Field> fields) {
    std::vector<Field> all(fields);
    return [all](double x, double y) {
        // Starts at the lowest value, so an empty list covers everything, whereas an empty unite
        // covers nothing.
        double d = -std::numeric_limits<double>::max();
        for (const Field& f : all) d = std::max(d, f(x, y));
        return d;
    };
}

Field subtract(Field a, Field b) {
    return [a, b](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

Field grow(Field a, double by) {
    return [a, by](double x, double y) { return a(x, y) - by; };
}

Field outline(Field a, double halfWidth) {
    return [a, halfWidth](double x, double y) { return std::abs(a(x, y)) - halfWidth; };
}

Field rotated(Field a, double cx, double cy, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return [=](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        // Turns the sample point back instead of the shape forward. At a quarter turn, what lay
        // right of the centre appears below it, as y grows downwards.
        return a(cx + dx * c + dy * s, cy - dx * s + dy * c);
    };
}

Field mirroredX(Field a, double axisX) {
    return [a, axisX](double x, double y) { return std::min(a(x, y), a(2 * axisX - x, y)); };
}

Paint solid(Colour c) {
    return [c](double, double) { return c; };
}

Paint verticalGradient(double y0, Colour top, double y1, Colour bottom) {
    // y0 and y1 must differ. From 10 to 30, y = 15 gives 0.25.
    return [=](double, double y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}

Paint radialGradient(double cx, double cy, double r0, Colour inner, double r1, Colour outer) {
    return [=](double x, double y) { return mix(inner, outer, (std::hypot(x - cx, y - cy) - r0) / (r1 - r0)); };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), premultiplied_(static_cast<std::size_t>(width) * height * 4, 0.0) {}

void Canvas::fill(const Field& shape, const Paint& paint) {
    for (int py = 0; py < height_; ++py) {
        for (int px = 0; px < width_; ++px) {
            const double x = px + 0.5, y = py + 0.5;
            // Full at 0.5 inside the edge, half on it, none from 0.5 outside.
            const double coverage = std::clamp(0.5 - shape(x, y), 0.0, 1.0);
            if (coverage <= 0) continue;
            const Colour c = paint(x, y);
            const double a = std::clamp(c.a, 0.0, 1.0) * coverage;
            double* p = &premultiplied_[(static_cast<std::size_t>(py) * width_ + px) * 4];
            // The canvas is already premultiplied, so only the new colour is multiplied by a. Two
            // half-covering fills leave alpha 0.5 + 0.5 * 0.5 = 0.75.
            p[0] = c.r * a + p[0] * (1 - a);
            p[1] = c.g * a + p[1] * (1 - a);
            p[2] = c.b * a + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
    }
}

namespace {

std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

}  // namespace

tarn::simhost::txd::TextureImage Canvas::texture(std::string name) const {
    tarn::simhost::txd::TextureImage t{
        std::move(name), static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_), {}};
    t.rgba.reserve(premultiplied_.size());
    for (std::size_t i = 0; i < premultiplied_.size(); i += 4) {
        const double a = premultiplied_[i + 3];
        const std::uint8_t alpha = toByte(a);
        // Divides the coverage back out: 0.25 at alpha 0.5 becomes 0.5, stored as 128. Testing the
        // rounded alpha avoids dividing by zero and leaves invisible pixels black.
        for (int c = 0; c < 3; ++c) t.rgba.push_back(alpha == 0 ? 0 : toByte(premultiplied_[i + c] / a));
        t.rgba.push_back(alpha);
    }
    return t;
}

tarn::simhost::txd::TextureImage Canvas::emissiveTexture(std::string name) const {
    tarn::simhost::txd::TextureImage t{
        std::move(name), static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_), {}};
    t.rgba.reserve(premultiplied_.size());
    for (std::size_t i = 0; i < premultiplied_.size(); i += 4) {
        const double* p = &premultiplied_[i];
        for (int c = 0; c < 3; ++c) t.rgba.push_back(toByte(p[c]));
        // Orange (1, 0.5, 0) at half coverage is stored as 128, 64, 0 with alpha 128. Black paint
        // ends with alpha 0, however opaque it was.
        t.rgba.push_back(toByte(std::max({p[0], p[1], p[2]})));
    }
    return t;
}

}  // namespace tarn::assetgen
