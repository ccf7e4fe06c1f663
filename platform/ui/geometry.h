/*
 * Value types for 2-D layout in points. Rect stores an origin and a size and derives its edges
 * from them. Transform maps a point as a row vector times a 3×3 affine matrix.
 */
#pragma once
// Points, sizes, rectangles, edge insets and affine transforms, in points.

#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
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
    // A zero or negative width or height counts as empty, so a rect that insetRect has over-inset
    // is empty too.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // The test is half-open: the min edges are inside and the max edges are not, so (0,0,10,10)
    // contains (0,0) but not (10,5).
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    Rect intersection(const Rect& o) const {
        double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        // Disjoint rects give a zero-size rect at the larger origins. For example, (0,0,10,10)
        // with (20,0,5,5) gives (20,0,0,0), which intersects reports as no overlap.
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool intersects(const Rect& o) const { return !intersection(o).isEmpty(); }
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

inline Rect insetRect(const Rect& r, const EdgeInsets& in) {
    return {r.x() + in.left, r.y() + in.top, r.width() - in.left - in.right, r.height() - in.top - in.bottom};
}

// A 2-D affine transform [a b 0; c d 0; tx ty 1].
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform identity() { return {}; }
    static Transform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Transform rotation(double radians) {
        double s = std::sin(radians), co = std::cos(radians);
        // At π/2 this maps (1, 0) to about (0, 1).
        return {co, s, -s, co, 0, 0};
    }
    // Compares all six fields exactly, so a transform equal to identity only up to rounding does
    // not count.
    bool isIdentity() const { return *this == Transform{}; }
    // This transform followed by `o`.
    Transform concat(const Transform& o) const {
        // For example, translation(10, 0).concat(scale(2, 2)) has a 2 and tx 20, so (1, 0) goes to
        // (22, 0): moved first, then scaled.
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx,
                tx * o.b + ty * o.d + o.ty};
    }
    // x' = a·x + c·y + tx and y' = b·x + d·y + ty, matching the row-vector layout.
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend bool operator==(const Transform&, const Transform&) = default;
};

}  // namespace platform
