/*
 * Plain value types for layout in points: points, sizes, rectangles, insets and a 2D affine
 * transform. Rect stores an origin plus a size, and every edge or centre is derived from those two
 * fields. Rectangles are half-open, so a point on the max edge lies outside. AffineTransform
 * composes transforms with concat and maps points with apply, using the row-vector convention
 * given at the struct.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace graphics {

// Points, sizes and rectangles in points (not pixels), y growing downwards as on the phone.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    // A negative width or height also counts as empty, so a Rect inset past its own size reports
    // itself empty.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    static EdgeInsets zero() { return {}; }
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.isEmpty(); }

    // Half-open test: Rect(0, 0, 10, 10) contains (0, 0) but not (10, 5).
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(const Rect& other) const {
        // Strict comparisons, so two rectangles that only share an edge do not intersect.
        return minX() < other.maxX() && other.minX() < maxX() && minY() < other.maxY() &&
               other.minY() < maxY();
    }
    Rect intersection(const Rect& other) const {
        double x0 = std::max(minX(), other.minX()), y0 = std::max(minY(), other.minY());
        double x1 = std::min(maxX(), other.maxX()), y1 = std::min(maxY(), other.maxY());
        // No overlap, or only a shared edge, gives the default Rect: zero size at the origin, not
        // at the meeting point.
        if (x1 <= x0 || y1 <= y0)
            return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // No clamping: insets larger than the size leave a negative width or height, which isEmpty
    // then reports.
    Rect inset(const EdgeInsets& i) const {
        return {origin.x + i.left, origin.y + i.top, size.width - i.left - i.right,
                size.height - i.top - i.bottom};
    }
    Rect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// An affine transform [a b 0; c d 0; tx ty 1], applied as x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // With y growing downwards, a positive angle turns clockwise on screen: rotation(pi/2) maps
    // (1, 0) to about (0, 1).
    static AffineTransform rotation(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Exact comparison of doubles, so a rotation by 2π, whose sine is not exactly zero, is not
    // identity.
    bool isIdentity() const { return *this == AffineTransform{}; }
    // This transform followed by the other.
    AffineTransform concat(const AffineTransform& o) const {
        // The row-vector product this × o. For example, translation(1, 0).concat(scale(2, 2)) maps
        // (0, 0) to (2, 0): the translation applies first, then the scale.
        return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
                c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace graphics
